# The same commit builds the same bytes, wherever and whenever it is built and by whom.
#
# Every time stamp is SOURCE_DATE_EPOCH: taken from the environment when set there, else the
# commit's time from git, else the time that `git archive` wrote into source-date-epoch.txt of
# an exported tree, else midnight (UTC) of the release date.
set(KELVANE_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
set(KELVANE_SOURCE_DATE_EPOCH_FROM "the environment")
if(NOT KELVANE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    find_package(Git QUIET)
    set(KELVANE_SOURCE_DATE_EPOCH "")
    if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                        OUTPUT_VARIABLE KELVANE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                        ERROR_QUIET)
        set(KELVANE_SOURCE_DATE_EPOCH_FROM "the commit")
    endif()
endif()
if(NOT KELVANE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/source-date-epoch.txt KELVANE_SOURCE_DATE_EPOCH LIMIT_COUNT 1)
    set(KELVANE_SOURCE_DATE_EPOCH_FROM "the exported tree")
endif()
if(NOT KELVANE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    # Days from 1970-01-01 to the release date (the civil calendar's count of days).
    string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" date "${KELVANE_RELEASE_DATE}")
    set(y ${CMAKE_MATCH_1})
    math(EXPR m "${CMAKE_MATCH_2}")
    math(EXPR d "${CMAKE_MATCH_3}")
    if(m LESS_EQUAL 2)
        math(EXPR y "${y} - 1")
    endif()
    math(EXPR era "${y} / 400")
    math(EXPR yoe "${y} - ${era} * 400")
    if(m GREATER 2)
        math(EXPR mp "${m} - 3")
    else()
        math(EXPR mp "${m} + 9")
    endif()
    math(EXPR doy "(153 * ${mp} + 2) / 5 + ${d} - 1")
    math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
    math(EXPR KELVANE_SOURCE_DATE_EPOCH "(${era} * 146097 + ${doe} - 719468) * 86400")
    set(KELVANE_SOURCE_DATE_EPOCH_FROM "the release date")
endif()
message(STATUS "SOURCE_DATE_EPOCH ${KELVANE_SOURCE_DATE_EPOCH}, from ${KELVANE_SOURCE_DATE_EPOCH_FROM}")

if(NOT MSVC)
    # No path of the source or build folder inside what is built (assertions' __FILE__, debug
    # information).
    add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                        -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endif()
# The linker reads SOURCE_DATE_EPOCH from its environment for the PE header's time stamp, and
# the build step's environment is not the configure step's.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${KELVANE_SOURCE_DATE_EPOCH})
