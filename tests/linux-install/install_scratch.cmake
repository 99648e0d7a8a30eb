# Installs a build tree into an emptied scratch prefix and compares the files installed with
# those expected, as a package would hold them.
#   cmake -DBUILD_DIR=... -DPREFIX=... "-DEXPECTED=bin/kelvane|share/..." -P install_scratch.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
string(REPLACE "|" ";" expected "${EXPECTED}")
list(SORT found)
list(SORT expected)
if(NOT found STREQUAL expected)
    list(JOIN found "\n  " found_text)
    list(JOIN expected "\n  " expected_text)
    message(FATAL_ERROR "installed:\n  ${found_text}\nexpected:\n  ${expected_text}")
endif()
list(LENGTH found count)
message(STATUS "installed the ${count} files expected into ${PREFIX}")
