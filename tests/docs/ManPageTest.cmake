# Fills every man page template as the build does and checks the title line: the version and
# SOURCE_DATE_EPOCH's date, and no field left as "@NAME@" anywhere in the page.
# Run with -DSOURCE_DIR=project -DWORK=scratch-folder.
cmake_minimum_required(VERSION 3.22)

file(GLOB templates ${SOURCE_DIR}/docs/*.1.in)
if(NOT templates)
    message(FATAL_ERROR "no man page templates in ${SOURCE_DIR}/docs")
endif()
foreach(template IN LISTS templates)
    get_filename_component(name ${template} NAME_WE)
    set(page ${WORK}/${name}.1)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=1000000000 ${CMAKE_COMMAND}
                -DIN=${template} -DOUT=${page} -DVERSION=7.8.9
                -P ${SOURCE_DIR}/docs/GenerateManPage.cmake
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${name}: the generator failed (${status})")
    endif()
    file(READ ${page} text)
    string(REGEX MATCH "\\.TH [^\n]*" title "${text}")
    if(NOT title MATCHES "\"2001-09-09\" \"Tivorn 7\\.8\\.9\"")
        message(FATAL_ERROR "${name}: title line '${title}'")
    endif()
    if(text MATCHES "@[A-Z_]+@")
        message(FATAL_ERROR "${name}: unfilled field ${CMAKE_MATCH_0}")
    endif()
    message(STATUS "${name}: ${title}")
endforeach()
