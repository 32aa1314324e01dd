# The C interface as a user meets it: libtivorn and its development files installed into a
# folder of their own (cmake --install, the two package components), examples/tivorn_list.c
# compiled as C with pkg-config --cflags --libs tivorn, run on the sample container.
# -DBUILD_DIR, -DSOURCE_DIR, -DWORK, -DCC, -DSANITIZE
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
foreach(component libtivorn libtivorn-dev)
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                            --component ${component}
                    RESULT_VARIABLE result OUTPUT_QUIET)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "cmake --install --component ${component}: ${result}")
    endif()
endforeach()
file(GLOB_RECURSE pc_files ${prefix}/*/tivorn.pc)
list(LENGTH pc_files count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "tivorn.pc installed ${count} times: ${pc_files}")
endif()
get_filename_component(pc_dir ${pc_files} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pc_dir})
execute_process(COMMAND pkg-config --cflags --libs tivorn OUTPUT_VARIABLE flags
                RESULT_VARIABLE result OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "pkg-config --cflags --libs tivorn: ${result}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
# A library built with sanitizers needs their run-time in the program too.
set(extra)
if(SANITIZE)
    set(extra -fsanitize=address,undefined)
endif()
execute_process(COMMAND ${CC} -std=c11 -Wall -Wextra -Werror ${extra}
                        ${SOURCE_DIR}/examples/tivorn_list.c ${flags} -o ${WORK}/tivorn_list
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "compiling the C example failed:\n${errors}")
endif()
# Nothing but the installed copy: the program finds the library through the prefix.
get_filename_component(lib_dir ${pc_dir} DIRECTORY)
set(ENV{LD_LIBRARY_PATH} ${lib_dir})
execute_process(COMMAND ${WORK}/tivorn_list ${SOURCE_DIR}/examples/sample.qbox tivorn
                        ${WORK}/out
                RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "tivorn_list: ${result}\n${errors}")
endif()
message(STATUS "${listing}")
foreach(line "f 29 " "d 資料" "f 2000 " "f 38 ")
    string(FIND "${listing}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "missing \"${line}\" in:\n${listing}")
    endif()
endforeach()
file(SIZE ${WORK}/out/資料/メモ.txt size)
if(NOT size EQUAL 2000)
    message(FATAL_ERROR "extracted メモ.txt has ${size} bytes")
endif()
# A wrong password is a message and a failing status, not a crash.
execute_process(COMMAND ${WORK}/tivorn_list ${SOURCE_DIR}/examples/sample.qbox wrong
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 1)
    message(FATAL_ERROR "a wrong password gave ${result}:\n${errors}")
endif()
