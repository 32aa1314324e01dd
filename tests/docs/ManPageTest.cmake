# Fills every man page template as the build does and checks the pages:
# - the title line carries the version and SOURCE_DATE_EPOCH's date, and no field is left as
#   "@NAME@" anywhere in the page;
# - each English page (docs/) has a Japanese one (docs/ja/) and the other way round, and both
#   document the same switches, so that neither falls behind;
# - where groff is installed, each page renders in a UTF-8 terminal without a warning (a line
#   too long to break, an unknown request, a character groff cannot show) and shows its name
#   line under its NAME heading; where lexgrog is installed, it finds that line (what mandb
#   indexes for whatis and apropos).
# Run with -DSOURCE_DIR=project -DWORK=scratch-folder.
cmake_minimum_required(VERSION 3.22)

find_program(GROFF groff)
find_program(PRECONV preconv)
find_program(LEXGROG lexgrog)

# The switches a page source names: "\-\-long\-name" and "\-x" standing on their own (not the
# "\-" inside "user\-dirs", "[a\-z]" or a date).
function(page_switches source out)
    file(READ ${source} text)
    string(REGEX REPLACE "\\\\f[BIRP]" "" text " ${text}")
    string(REGEX MATCHALL "\\\\-\\\\-[A-Za-z]([A-Za-z0-9]|\\\\-)*" long "${text}")
    string(REGEX REPLACE "\\\\-\\\\-[A-Za-z]([A-Za-z0-9]|\\\\-)*" " " text "${text}")
    string(REGEX MATCHALL "[^A-Za-z0-9\\\\]\\\\-[A-Za-z][A-Za-z0-9]*" short "${text}")
    set(switches "")
    foreach(switch IN LISTS long short)
        string(REGEX REPLACE "^[^\\\\]" "" switch "${switch}")
        string(REPLACE "\\-" "-" switch "${switch}")
        list(APPEND switches "${switch}")
    endforeach()
    list(REMOVE_DUPLICATES switches)
    list(SORT switches)
    set(${out} "${switches}" PARENT_SCOPE)
endfunction()

file(GLOB english ${SOURCE_DIR}/docs/*.1.in)
file(GLOB japanese ${SOURCE_DIR}/docs/ja/*.1.in)
if(NOT english)
    message(FATAL_ERROR "no man page templates in ${SOURCE_DIR}/docs")
endif()

foreach(template IN LISTS english japanese)
    get_filename_component(name ${template} NAME_WE)
    get_filename_component(folder ${template} DIRECTORY)
    get_filename_component(language ${folder} NAME)
    if(language STREQUAL "ja")
        set(label "ja/${name}")
        set(heading "名前")
        set(other ${SOURCE_DIR}/docs/${name}.1.in)
    else()
        set(label "${name}")
        set(heading "NAME")
        set(other ${SOURCE_DIR}/docs/ja/${name}.1.in)
    endif()
    if(NOT EXISTS ${other})
        message(FATAL_ERROR "${label}: no counterpart ${other}")
    endif()

    set(page ${WORK}/man/${label}.1)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=1000000000 ${CMAKE_COMMAND}
                -DIN=${template} -DOUT=${page} -DVERSION=7.8.9
                -P ${SOURCE_DIR}/docs/GenerateManPage.cmake
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${label}: the generator failed (${status})")
    endif()
    file(READ ${page} text)
    string(REGEX MATCH "\\.TH [^\n]*" title "${text}")
    if(NOT title MATCHES "\"2001-09-09\" \"Tivorn 7\\.8\\.9\"")
        message(FATAL_ERROR "${label}: title line '${title}'")
    endif()
    if(text MATCHES "@[A-Z_]+@")
        message(FATAL_ERROR "${label}: unfilled field ${CMAKE_MATCH_0}")
    endif()

    # Each direction is checked when the other page's turn comes.
    page_switches(${template} switches)
    page_switches(${other} other_switches)
    set(missing ${switches})
    list(REMOVE_ITEM missing ${other_switches})
    if(missing)
        message(FATAL_ERROR "${label}: ${other} does not document ${missing}")
    endif()

    if(GROFF AND PRECONV)
        # Plain text (no SGR, bold or underline), so that the name line can be looked for.
        execute_process(
            COMMAND ${PRECONV} ${page}
            COMMAND ${GROFF} -man -Tutf8 -ww -P-c -P-b -P-u
            RESULT_VARIABLE status
            OUTPUT_VARIABLE rendered
            ERROR_VARIABLE warnings)
        if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
            message(FATAL_ERROR "${label}: groff (${status}):\n${warnings}")
        endif()
        if(NOT rendered MATCHES "\n${heading}\n +${name} - [^\n]+")
            message(FATAL_ERROR "${label}: no '${heading}' heading with the name line:\n"
                                "${rendered}")
        endif()
    else()
        message(STATUS "${label}: groff or preconv missing, rendering not checked")
    endif()
    if(LEXGROG)
        execute_process(COMMAND ${LEXGROG} ${page} RESULT_VARIABLE status OUTPUT_VARIABLE whatis)
        if(NOT status EQUAL 0 OR NOT whatis MATCHES ": \"${name} - [^\"]+\"")
            message(FATAL_ERROR "${label}: lexgrog finds no name line (${status}): ${whatis}")
        endif()
    endif()
    message(STATUS "${label}: ${title}; switches ${switches}")
endforeach()
