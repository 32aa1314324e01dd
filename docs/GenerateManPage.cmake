# Fills a man page template's @VERSION@ and @DATE@. Run with -DIN=template -DOUT=page
# -DVERSION=x.y.z, and -DSOURCE_DIR=folder -DGIT=git-program for the date. The date is
# SOURCE_DATE_EPOCH's when set (reproducible packages), else the last commit's, else today's.
# The policies of this version keep "@...@" in the lines below as written: with none set,
# script mode reads them as variable references.
cmake_minimum_required(VERSION 3.22)

# string(TIMESTAMP) gives SOURCE_DATE_EPOCH's time when it is set.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND GIT AND SOURCE_DIR)
    execute_process(
        COMMAND "${GIT}" -C "${SOURCE_DIR}" log -1 --format=%ct
        RESULT_VARIABLE status
        OUTPUT_VARIABLE committed
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(status EQUAL 0 AND committed MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} "${committed}")
    endif()
endif()
string(TIMESTAMP DATE "%Y-%m-%d" UTC)

file(READ "${IN}" page)
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
string(REPLACE "@DATE@" "${DATE}" page "${page}")
file(WRITE "${OUT}" "${page}")
