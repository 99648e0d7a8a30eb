# Renders the program's icon at each size of the Windows icon and packs the images into one .ico:
#   cmake -DSVG=kelvane.svg -DOUTPUT=kelvane.ico -DRSVG_CONVERT=rsvg-convert -DICOTOOL=icotool
#         -P windows_icon.cmake
# The images are written beside OUTPUT, in OUTPUT.images. Both tools give the same bytes on every
# run: no time stamp goes into the PNG files or the icon.
#
# Only 32-bit images with alpha: every Windows the program runs on (Windows 7 and later; XP
# already did) shows them, at any display colour depth, so the 16- and 256-colour images of
# older icons are left out. 256 px is stored as PNG, as Windows Vista and later read it; 48, 32,
# 24 and 16 px are bitmaps, their mask set exactly where the picture is fully transparent.
set(png_size 256)
set(bitmap_sizes 48 32 24 16)

foreach(name SVG OUTPUT RSVG_CONVERT ICOTOOL)
    if(NOT DEFINED ${name})
        message(FATAL_ERROR "windows_icon.cmake needs -D${name}=...")
    endif()
endforeach()

set(folder ${OUTPUT}.images)
file(REMOVE_RECURSE ${folder})
file(MAKE_DIRECTORY ${folder})
set(bitmaps)
foreach(size IN LISTS png_size bitmap_sizes)
    execute_process(
        COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --format=png --output=${folder}/${size}.png ${SVG}
        COMMAND_ERROR_IS_FATAL ANY)
    if(NOT size EQUAL png_size)
        list(APPEND bitmaps ${folder}/${size}.png)
    endif()
endforeach()
execute_process(
    COMMAND ${ICOTOOL} --create --output=${OUTPUT} --raw=${folder}/${png_size}.png
            --bit-depth=32 --alpha-threshold=0 ${bitmaps}
    COMMAND_ERROR_IS_FATAL ANY)
