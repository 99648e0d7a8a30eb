# Size of the Windows programs, for every Windows target. Each program is one static file, so
# what it does not use must not be linked in.
#
# - Every function and datum in its own section, and the linker drops the sections that nothing
#   reaches. The MinGW linker keeps every section of unwind tables, and with them the functions
#   they describe, so this trims mostly our own code and the C runtime.
# - Release builds optimise for size: a dialog program spends its time waiting for the user.
# - Each program's link map lands next to it (bin/NAME.map): it shows what pulls code in.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-ffunction-sections;-fdata-sections>")
add_link_options(-Wl,--gc-sections "-Wl,-Map=${CMAKE_BINARY_DIR}/bin/$<TARGET_PROPERTY:NAME>.map")
string(REGEX REPLACE "-O[0-9s]" "-Os" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")

