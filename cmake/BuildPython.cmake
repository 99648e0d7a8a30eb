# The Python that runs the build's scripts. They read and write .po files with polib (Debian's
# python3-polib), which Debian's own python3 sees; another python3 first on the PATH (pyenv's,
# a virtual environment's) is taken only when it has polib too. -DPython3_EXECUTABLE=... chooses.
if(NOT Python3_EXECUTABLE)
    find_program(KELVANE_PATH_PYTHON NAMES python3 python)
    foreach(candidate IN ITEMS ${KELVANE_PATH_PYTHON} /usr/bin/python3)
        execute_process(COMMAND ${candidate} -c "import polib"
                        RESULT_VARIABLE missing OUTPUT_QUIET ERROR_QUIET)
        if(missing EQUAL 0)
            set(Python3_EXECUTABLE ${candidate} CACHE FILEPATH "The Python that runs the build's scripts")
            break()
        endif()
    endforeach()
    if(NOT Python3_EXECUTABLE)
        message(FATAL_ERROR "The build's scripts need Python 3 with polib: "
                            "apt-get install python3-polib (or pip install polib)")
    endif()
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
