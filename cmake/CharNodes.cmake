# The keyboard's character-prediction tree, made at build time: marrowby-charnodes counts which
# character follows which context in English text (Debian's fortune files, plus our own phrases
# in tools/charnodes/phrases.txt) and writes ${MARROWBY_GENERATED_ASSETS_DIR}/char_nodes_exp.
# A stamp depends on the tool and its inputs, so the tree is counted again only when one of them
# changes. Every tenth record is held out of the tree for the tap simulation (test and README).

if(NOT DEFINED MARROWBY_GENERATED_ASSETS_DIR)
    set(MARROWBY_GENERATED_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
endif()

set(MARROWBY_FORTUNES_DIR /usr/share/games/fortunes
    CACHE PATH "Where the fortune files of the prediction corpus are (the fortunes package)")
# Prose and quotations; the files of program code, chat logs and pictures are left out.
set(charnodes_fortunes art cookie definitions education food fortunes humorists kids law literature
    love magic medicine men-women miscellaneous news people pets platitudes politics riddles science
    songs-poems sports wisdom work)
set(MARROWBY_CHARNODES_PHRASES ${CMAKE_SOURCE_DIR}/tools/charnodes/phrases.txt)
set(MARROWBY_CHARNODES_HOLDOUT 10)

# --- the tool's logic as a library shared by the tool and its tests ---------------------------
file(GLOB charnodes_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/charnodes/*.cpp)
list(FILTER charnodes_sources EXCLUDE REGEX "/main\\.cpp$")
add_library(marrowby_charnodes_build STATIC ${charnodes_sources})
target_include_directories(marrowby_charnodes_build PUBLIC ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(marrowby_charnodes_build PUBLIC marrowby_text)
marrowby_warnings(marrowby_charnodes_build)

add_executable(marrowby-charnodes ${CMAKE_SOURCE_DIR}/tools/charnodes/main.cpp)
target_link_libraries(marrowby-charnodes PRIVATE marrowby_charnodes_build)
marrowby_warnings(marrowby-charnodes)

# --- running it at build time ------------------------------------------------------------------
set(charnodes_corpus "")
set(charnodes_args "")
set(charnodes_missing "")
foreach(name ${charnodes_fortunes})
    set(file ${MARROWBY_FORTUNES_DIR}/${name})
    list(APPEND charnodes_corpus ${file})
    list(APPEND charnodes_args ${file})
    if(NOT EXISTS ${file})
        list(APPEND charnodes_missing ${file})
    endif()
endforeach()
set(charnodes_inputs marrowby-charnodes ${MARROWBY_CHARNODES_PHRASES})
if(charnodes_missing)
    # The build stops at the tool, which names the missing file; say it here too.
    message(WARNING "The prediction corpus is missing (${charnodes_missing}): run scripts/setup, "
                    "which installs the fortunes package, or building char_nodes_exp fails")
else()
    list(APPEND charnodes_inputs ${charnodes_corpus})
endif()

set(charnodes_out ${MARROWBY_GENERATED_ASSETS_DIR}/char_nodes_exp)
set(charnodes_stamp ${MARROWBY_GENERATED_ASSETS_DIR}/.marrowby-charnodes.stamp)
add_custom_command(
    OUTPUT ${charnodes_stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MARROWBY_GENERATED_ASSETS_DIR}
    COMMAND marrowby-charnodes build --out ${charnodes_out} --phrases ${MARROWBY_CHARNODES_PHRASES}
            --holdout ${MARROWBY_CHARNODES_HOLDOUT} ${charnodes_args}
    COMMAND ${CMAKE_COMMAND} -E touch ${charnodes_stamp}
    DEPENDS ${charnodes_inputs}
    BYPRODUCTS ${charnodes_out}
    COMMENT "Counting the keyboard's prediction tree"
    VERBATIM)
add_custom_target(marrowby_charnodes ALL DEPENDS ${charnodes_stamp})

# --- checks ------------------------------------------------------------------------------------
enable_testing()
include(GoogleTest)

string(REPLACE ";" "|" charnodes_run_args "build;--out;@OUT@/char_nodes_exp;--phrases;${MARROWBY_CHARNODES_PHRASES};${charnodes_args}")
add_test(NAME marrowby-charnodes.Deterministic
         COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:marrowby-charnodes> "-DARGS=${charnodes_run_args}"
                 -DWORK_DIR=${CMAKE_BINARY_DIR}/generator-runs/marrowby-charnodes
                 -P ${CMAKE_SOURCE_DIR}/tools/CompareRuns.cmake)

file(GLOB charnodes_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/charnodes/tests/*.cpp)
if(charnodes_tests)
    add_executable(test_charnodes ${charnodes_tests})
    target_include_directories(test_charnodes PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(test_charnodes PRIVATE marrowby_charnodes_build marrowby_platform_headless
                          GTest::gtest GTest::gtest_main)
    # One test reads the tree this build made.
    target_compile_definitions(test_charnodes PRIVATE MARROWBY_CHARNODES_RESOURCE="${charnodes_out}")
    add_dependencies(test_charnodes marrowby_charnodes)
    marrowby_warnings(test_charnodes)
    marrowby_test_options(test_charnodes)
    gtest_discover_tests(test_charnodes DISCOVERY_TIMEOUT 60)
endif()
