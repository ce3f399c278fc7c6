# Finds what the Python module needs and sets VELMORA_PYTHON_FOUND. Debian's
# pybind11, NumPy and Dask are installed for the system interpreter, so that is
# the one to use unless Python_EXECUTABLE names another (a pyenv or virtualenv
# python3 first on the PATH lacks them). A sanitizer build leaves the module
# out: the interpreter does not load the sanitizer runtime.
set(VELMORA_PYTHON_FOUND OFF)
if(NOT DEFINED Python_EXECUTABLE AND EXISTS /usr/bin/python3)
    set(Python_EXECUTABLE /usr/bin/python3)
endif()
find_package(Python 3 COMPONENTS Interpreter)
if(VELMORA_PYTHON AND NOT VELMORA_SANITIZE AND Python_FOUND)
    find_package(Python 3 COMPONENTS Interpreter Development.Module)
    set(PYBIND11_FINDPYTHON ON)
    find_package(pybind11 CONFIG QUIET)
    execute_process(COMMAND ${Python_EXECUTABLE} -c "import numpy"
                    RESULT_VARIABLE numpy_missing OUTPUT_QUIET ERROR_QUIET)
    if(pybind11_FOUND AND Python_Development.Module_FOUND AND NOT numpy_missing)
        set(VELMORA_PYTHON_FOUND ON)
    else()
        message(STATUS "Python module left out: needs pybind11-dev, python3-dev, python3-numpy")
    endif()
endif()
# Where Debian's python3 looks for packages, under the install prefix.
set(VELMORA_PYTHON_INSTALL_DIR lib/python3/dist-packages CACHE STRING
    "Folder under the prefix for the Python module velmora and the sweep's module")
