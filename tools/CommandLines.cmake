# Runs a program on every command line of a table and fails unless each ends as the table says.
# Usage: cmake -DPROGRAM=exe -DCASES=file -DWORK_DIR=dir [-DASSETS=dir] -P CommandLines.cmake
#
# One case a line: the expected outcome, then the arguments, separated by spaces ("#" starts a
# comment). @WORK@ stands for a scratch folder (holding "garbage", a file that is nothing the
# programs read), @ASSETS@ for the built assets. The outcomes:
#   2      a bad line: exit status 2, exactly one line on stderr, nothing on stdout
#   0      a good line: exit status 0 and nothing on stderr
#   help   exit status 0, the usage on stdout ("usage: ..."), nothing on stderr
#   usage  no arguments at all: exit status 2 and the usage on stderr
cmake_policy(VERSION 3.25)
if(NOT PROGRAM OR NOT CASES OR NOT WORK_DIR)
    message(FATAL_ERROR "CommandLines.cmake needs -DPROGRAM=..., -DCASES=... and -DWORK_DIR=...")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/garbage "not a file any of the programs reads\n")

file(STRINGS ${CASES} lines)
set(failures "")
set(count 0)
foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
        continue()
    endif()
    string(REPLACE "@WORK@" "${WORK_DIR}" line "${line}")
    string(REPLACE "@ASSETS@" "${ASSETS}" line "${line}")
    separate_arguments(words UNIX_COMMAND "${line}")
    list(POP_FRONT words expect)
    math(EXPR count "${count} + 1")

    execute_process(COMMAND ${PROGRAM} ${words} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                    ERROR_VARIABLE err WORKING_DIRECTORY ${WORK_DIR})
    string(REGEX MATCHALL "\n" err_newlines "${err}")
    list(LENGTH err_newlines err_lines)
    set(problem "")
    if(expect STREQUAL "2")
        if(NOT rc EQUAL 2 OR NOT err_lines EQUAL 1 OR NOT out STREQUAL "")
            set(problem "wanted status 2 and one line on stderr")
        endif()
    elseif(expect STREQUAL "0")
        if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
            set(problem "wanted status 0 and nothing on stderr")
        endif()
    elseif(expect STREQUAL "help")
        if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "^usage: ")
            set(problem "wanted status 0 and the usage on stdout")
        endif()
    elseif(expect STREQUAL "usage")
        if(NOT rc EQUAL 2 OR NOT err MATCHES "^usage: ")
            set(problem "wanted status 2 and the usage on stderr")
        endif()
    else()
        message(FATAL_ERROR "${CASES}: unknown outcome '${expect}' in: ${line}")
    endif()
    if(problem)
        string(APPEND failures "\n  [${words}]: ${problem}; got status ${rc}, "
                               "${err_lines} lines on stderr:\n${err}  stdout:\n${out}")
    endif()
endforeach()

if(failures)
    message(FATAL_ERROR "${PROGRAM}:${failures}")
endif()
message(STATUS "${PROGRAM}: ${count} command lines as expected")
