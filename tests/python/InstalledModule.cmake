# The Python module as a user meets it: libtivorn and python3-tivorn installed into a folder of
# their own (cmake --install, the package components), imported from there by Debian's Python
# and tested with pytest over containers written by make_fixtures.
# -DBUILD_DIR, -DSOURCE_DIR, -DWORK, -DFIXTURES_PROGRAM, -DPYTHON, -DSANITIZE, -DCC
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/fixtures)
foreach(component libtivorn python3-tivorn)
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                            --component ${component}
                    RESULT_VARIABLE result OUTPUT_QUIET)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "cmake --install --component ${component}: ${result}")
    endif()
endforeach()
execute_process(COMMAND ${FIXTURES_PROGRAM} ${WORK}/fixtures RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "make_fixtures: ${result}")
endif()
file(GLOB_RECURSE libraries ${prefix}/*/libtivorn.so.0)
get_filename_component(lib_dir "${libraries}" DIRECTORY)
set(ENV{LD_LIBRARY_PATH} ${lib_dir})
set(ENV{PYTHONPATH} ${prefix}/lib/python3/dist-packages)
set(ENV{TIVORN_FIXTURES} ${WORK}/fixtures)
set(ENV{TIVORN_SAMPLE} ${SOURCE_DIR}/examples/sample.qbox)
set(ENV{PYTHONDONTWRITEBYTECODE} 1)
if(SANITIZE)
    # The interpreter is not instrumented: the sanitizers' run-times come first, and its own
    # allocations at exit are not the library's leaks.
    foreach(runtime libasan.so libubsan.so)
        execute_process(COMMAND ${CC} -print-file-name=${runtime}
                        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        list(APPEND preload ${path})
    endforeach()
    string(REPLACE ";" ":" preload "${preload}")
    set(ENV{LD_PRELOAD} ${preload})
    set(ENV{ASAN_OPTIONS} "detect_leaks=0:abort_on_error=1")
endif()
execute_process(COMMAND ${PYTHON} -m pytest -q -p no:cacheprovider
                        ${SOURCE_DIR}/tests/python/test_tivorn.py
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "pytest: ${result}")
endif()
