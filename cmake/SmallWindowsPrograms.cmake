# Size of the Windows programs, for every Windows target. Each program is one static file, so
# what it does not use must not be linked in.
#
# - Every function and datum in its own section, and the linker drops the sections that nothing
#   reaches. The MinGW linker keeps every section of unwind tables, and with them the functions
#   they describe, so this trims mostly our own code and the C runtime; libstdc++ is trimmed by
#   the lean runtime below.
# - Release builds optimise for size: a dialog program spends its time waiting for the user.
# - Each program's link map lands next to it (bin/NAME.map): it shows what pulls code in.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-ffunction-sections;-fdata-sections>")
add_link_options(-Wl,--gc-sections "-Wl,-Map=${CMAKE_BINARY_DIR}/bin/$<TARGET_PROPERTY:NAME>.map")
string(REGEX REPLACE "-O[0-9s]" "-Os" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")

# kelvane.exe takes the lighter terminate handler and throw helpers of LeanRuntime.cpp in place
# of libstdc++'s (about 160 KB less). The link is made once the whole project is read, wherever
# the program's target is defined.
add_library(kelvane_lean_runtime OBJECT ${PROJECT_SOURCE_DIR}/src/windows/win32/LeanRuntime.cpp)
target_compile_options(kelvane_lean_runtime PRIVATE -Wall -Wextra)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}
               CALL target_link_libraries kelvane PRIVATE kelvane_lean_runtime)
