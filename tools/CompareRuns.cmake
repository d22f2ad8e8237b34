# Runs a generator twice into two fresh folders and fails unless both runs wrote the same
# files with the same bytes.
# Usage: cmake -DGENERATOR=exe -DWORK_DIR=dir [-DARGS=a|b|@OUT@] [-DMIN_FILES=n] -P CompareRuns.cmake
# ARGS are the generator's arguments separated by "|", with @OUT@ for the output folder
# (default: the output folder alone); MIN_FILES is how many files a run must write (default 1).
if(NOT GENERATOR OR NOT WORK_DIR)
    message(FATAL_ERROR "CompareRuns.cmake needs -DGENERATOR=... and -DWORK_DIR=...")
endif()
if(NOT DEFINED ARGS)
    set(ARGS "@OUT@")
endif()
if(NOT DEFINED MIN_FILES)
    set(MIN_FILES 1)
endif()

file(REMOVE_RECURSE ${WORK_DIR})
foreach(run a b)
    string(REPLACE "@OUT@" "${WORK_DIR}/${run}" run_args "${ARGS}")
    string(REPLACE "|" ";" run_args "${run_args}")
    execute_process(COMMAND ${GENERATOR} ${run_args} RESULT_VARIABLE rc OUTPUT_QUIET
                    ERROR_VARIABLE log)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${GENERATOR} failed on run ${run} (exit ${rc}):\n${log}")
    endif()
endforeach()

file(GLOB_RECURSE files_a RELATIVE ${WORK_DIR}/a ${WORK_DIR}/a/*)
file(GLOB_RECURSE files_b RELATIVE ${WORK_DIR}/b ${WORK_DIR}/b/*)
list(SORT files_a)
list(SORT files_b)
if(NOT files_a STREQUAL files_b)
    message(FATAL_ERROR "the two runs wrote different sets of files")
endif()
list(LENGTH files_a count)
if(count LESS MIN_FILES)
    message(FATAL_ERROR "${GENERATOR} wrote ${count} files, expected at least ${MIN_FILES}")
endif()

set(differ "")
foreach(f ${files_a})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/a/${f} ${WORK_DIR}/b/${f}
                    RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
        list(APPEND differ ${f})
    endif()
endforeach()
if(differ)
    message(FATAL_ERROR "runs differ in: ${differ}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "${count} files identical across two runs")
