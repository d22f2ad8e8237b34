# Holds every source of every layer to what its layer may include, and fails naming each file and
# include that breaks the rule. The layer table (written by CMakeLists.txt at configure time) gives
# each layer its folder, the folders in its reach (its own and those of the layers it uses, and
# theirs) and the guarded outside headers (SDL, curl, SQLite, FreeType, POSIX...) it may include.
# Usage: cmake -DLAYERS=layers.cmake -DSOURCE_DIR=dir -P CheckLayers.cmake
cmake_policy(VERSION 3.25)
if(NOT LAYERS OR NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckLayers.cmake needs -DLAYERS=... and -DSOURCE_DIR=...")
endif()
include(${LAYERS})
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

# The layer whose folder holds an include path ("platform/sdl/X.h" is src/platform/sdl's), the
# longest folder winning; empty for a path in no layer (a header of the include's own folder).
function(owning_layer path out)
    set(best "")
    set(best_length 0)
    foreach(layer ${LAYERS})
        string(REGEX REPLACE "^src/" "" folder "${LAYER_${layer}_DIR}")
        string(LENGTH "${folder}/" length)
        string(SUBSTRING "${path}" 0 ${length} head)
        if(head STREQUAL "${folder}/" AND length GREATER best_length)
            set(best ${layer})
            set(best_length ${length})
        endif()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(findings "")
set(files_checked 0)
foreach(layer ${LAYERS})
    file(GLOB_RECURSE sources ${SOURCE_DIR}/${LAYER_${layer}_DIR}/*.h
         ${SOURCE_DIR}/${LAYER_${layer}_DIR}/*.cpp)
    list(SORT sources)
    foreach(source ${sources})
        math(EXPR files_checked "${files_checked} + 1")
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
        file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line ${includes})
            if(line MATCHES "include[ \t]*\"([^\"]+)\"")
                owning_layer("${CMAKE_MATCH_1}" owner)
                if(owner AND NOT LAYER_${owner}_DIR IN_LIST LAYER_${layer}_REACH)
                    string(APPEND findings "  ${shown} includes \"${CMAKE_MATCH_1}\": layer ${layer} "
                           "does not use ${owner}\n")
                endif()
            elseif(line MATCHES "include[ \t]*<([^>]+)>")
                set(header "${CMAKE_MATCH_1}")
                if(header MATCHES "${GUARDED_HEADERS}")
                    if(NOT LAYER_${layer}_HEADERS OR NOT header MATCHES "${LAYER_${layer}_HEADERS}")
                        string(APPEND findings "  ${shown} includes <${header}>: only the "
                               "platform layer that wraps it may\n")
                    endif()
                endif()
            endif()
        endforeach()
    endforeach()
endforeach()

if(findings)
    message(FATAL_ERROR "Includes across the layers' rules (CMakeLists.txt, marrowby_layer):\n"
                        "${findings}")
endif()
message(STATUS "layers: ${files_checked} files keep to their layers")
