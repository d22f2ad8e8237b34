# marrowby-server and the library the game starts in-process: server/*.cpp but main.cpp make
# marrowby_server, linking the engine (the hands its computer members play, and through it the
# foundation: the message format, the cipher, the protocol), SQLite and libpq; the engine knows
# nothing of the server; server/main.cpp makes the program. Its tests are in server/tests (test_server;
# *_slow.cpp make test_server_slow, labelled slow), with helpers in server/tests/support.
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)

file(GLOB server_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/server/*.cpp)
list(FILTER server_sources EXCLUDE REGEX "/main\\.cpp$")
add_library(marrowby_server STATIC ${server_sources})
target_include_directories(marrowby_server PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(marrowby_server PUBLIC marrowby_engine
                      PRIVATE SQLite::SQLite3 PkgConfig::LIBPQ Threads::Threads)
marrowby_warnings(marrowby_server)

add_executable(marrowby-server ${CMAKE_SOURCE_DIR}/server/main.cpp)
target_link_libraries(marrowby-server PRIVATE marrowby_server)
marrowby_warnings(marrowby-server)

file(GLOB server_support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/server/tests/support/*.cpp)
file(GLOB server_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/server/tests/*.cpp)
set(server_fast "")
set(server_slow "")
foreach(t ${server_tests})
    if(t MATCHES "_slow\\.cpp$")
        list(APPEND server_slow ${t})
    else()
        list(APPEND server_fast ${t})
    endif()
endforeach()
foreach(kind fast slow)
    if(NOT server_${kind})
        continue()
    endif()
    if(kind STREQUAL "slow")
        set(exe test_server_slow)
    else()
        set(exe test_server)
    endif()
    add_executable(${exe} ${server_${kind}} ${server_support})
    target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR})
    target_link_libraries(${exe} PRIVATE marrowby_server SQLite::SQLite3 PkgConfig::LIBPQ GTest::gtest
                          GTest::gtest_main)
    target_compile_definitions(${exe} PRIVATE
                               MARROWBY_SERVER_EXE="$<TARGET_FILE:marrowby-server>"
                               MARROWBY_ASSETS_DIR="${MARROWBY_ASSETS_DIR}")
    add_dependencies(${exe} marrowby-server)
    marrowby_warnings(${exe})
    marrowby_test_options(${exe})
    if(kind STREQUAL "slow")
        gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS slow)
    else()
        gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60)
    endif()
endforeach()

# The load benchmark: loopback clients against marrowby-server processes it starts itself,
# with the tests' helpers for the processes and the throwaway PostgreSQL cluster.
if(MARROWBY_BUILD_BENCH)
    add_executable(bench_server_load ${CMAKE_SOURCE_DIR}/bench/serverload/main.cpp
                   ${server_support})
    target_include_directories(bench_server_load PRIVATE ${CMAKE_SOURCE_DIR}/server/tests
                               ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(bench_server_load PRIVATE marrowby_server PkgConfig::LIBPQ)
    add_dependencies(bench_server_load marrowby-server)
    marrowby_warnings(bench_server_load)
endif()
