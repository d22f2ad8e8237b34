# The hand evaluator's lookup tables, made at build time: marrowby-evaltables builds them from the
# reference evaluator and writes them as a source file that marrowby_engine compiles, so the game
# starts with them ready. The generator compiles the reference evaluator itself rather than
# linking marrowby_engine, which needs its output.

set(MARROWBY_EVALTABLES_SOURCE ${CMAKE_BINARY_DIR}/generated/engine/HandRankingTablesData.cpp)

add_library(marrowby_evaltables_builder OBJECT
            ${CMAKE_SOURCE_DIR}/tools/evaltables/HandRankingTablesBuilder.cpp)
target_include_directories(marrowby_evaltables_builder PUBLIC ${CMAKE_SOURCE_DIR}/src
                           ${CMAKE_SOURCE_DIR}/tools)
marrowby_warnings(marrowby_evaltables_builder)

add_executable(marrowby-evaltables ${CMAKE_SOURCE_DIR}/tools/evaltables/main.cpp
               ${CMAKE_SOURCE_DIR}/src/engine/HandRankingReference.cpp)
target_link_libraries(marrowby-evaltables PRIVATE marrowby_evaltables_builder)
marrowby_warnings(marrowby-evaltables)

add_custom_command(
    OUTPUT ${MARROWBY_EVALTABLES_SOURCE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/engine
    COMMAND marrowby-evaltables ${MARROWBY_EVALTABLES_SOURCE}
    DEPENDS marrowby-evaltables
    COMMENT "Building the hand evaluator's tables"
    VERBATIM)
target_sources(marrowby_engine PRIVATE ${MARROWBY_EVALTABLES_SOURCE})

# The compiled tables against a fresh build of them.
file(GLOB evaltables_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/evaltables/tests/*.cpp)
if(evaltables_tests)
    add_executable(test_evaltables ${evaltables_tests})
    target_link_libraries(test_evaltables PRIVATE marrowby_evaltables_builder marrowby_engine
                          GTest::gtest GTest::gtest_main)
    marrowby_warnings(test_evaltables)
    marrowby_test_options(test_evaltables)
    gtest_discover_tests(test_evaltables DISCOVERY_TIMEOUT 60)
endif()
