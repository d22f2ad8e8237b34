# Runs marrowby-emoji twice into two fresh folders and fails unless both runs wrote the same
# files with the same bytes.
# Usage: cmake -DTOOL=exe -DMAP=file -DFONT=file -DWORK_DIR=dir -P CompareRuns.cmake
if(NOT TOOL OR NOT MAP OR NOT FONT OR NOT WORK_DIR)
    message(FATAL_ERROR "CompareRuns.cmake needs -DTOOL, -DMAP, -DFONT and -DWORK_DIR")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
foreach(run a b)
    execute_process(COMMAND ${TOOL} --map ${MAP} --out ${WORK_DIR}/${run} --font ${FONT}
                    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE log)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${TOOL} failed on run ${run} (exit ${rc}):\n${log}")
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
if(count LESS 2)
    message(FATAL_ERROR "${TOOL} wrote no index and page")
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
