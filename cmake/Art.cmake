# The generated art and sounds: two generators under tools/, run at build time into
# ${CMAKE_BINARY_DIR}/assets/. Each run is recorded by a stamp file that depends on its
# generator's executable, so the outputs are made again only when a generator changes.

pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)

set(MARROWBY_GENERATED_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)

# --- the drawing and synthesis code, as libraries shared by the tools and their tests -------
file(GLOB art_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/art/*.cpp)
list(FILTER art_sources EXCLUDE REGEX "/main\\.cpp$")
add_library(marrowby_art_draw STATIC ${art_sources})
target_include_directories(marrowby_art_draw PUBLIC ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(marrowby_art_draw PUBLIC PkgConfig::CAIRO Freetype::Freetype marrowby_engine)
marrowby_warnings(marrowby_art_draw)

file(GLOB sound_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/sound/*.cpp)
list(FILTER sound_sources EXCLUDE REGEX "/main\\.cpp$")
add_library(marrowby_sound_synth STATIC ${sound_sources})
target_include_directories(marrowby_sound_synth PUBLIC ${CMAKE_SOURCE_DIR}/tools)
marrowby_warnings(marrowby_sound_synth)

add_executable(marrowby-art ${CMAKE_SOURCE_DIR}/tools/art/main.cpp)
target_link_libraries(marrowby-art PRIVATE marrowby_art_draw)
marrowby_warnings(marrowby-art)

add_executable(marrowby-sound ${CMAKE_SOURCE_DIR}/tools/sound/main.cpp)
target_link_libraries(marrowby-sound PRIVATE marrowby_sound_synth marrowby_foundation)
marrowby_warnings(marrowby-sound)

# --- running them at build time --------------------------------------------------------------
set(art_stamp ${MARROWBY_GENERATED_ASSETS_DIR}/.marrowby-art.stamp)
set(sound_stamp ${MARROWBY_GENERATED_ASSETS_DIR}/.marrowby-sound.stamp)
add_custom_command(
    OUTPUT ${art_stamp}
    COMMAND marrowby-art ${MARROWBY_GENERATED_ASSETS_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${art_stamp}
    DEPENDS marrowby-art
    COMMENT "Drawing the game's pictures"
    VERBATIM)
add_custom_command(
    OUTPUT ${sound_stamp}
    COMMAND marrowby-sound ${MARROWBY_GENERATED_ASSETS_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${sound_stamp}
    DEPENDS marrowby-sound
    COMMENT "Synthesising the game's sounds"
    VERBATIM)
add_custom_target(marrowby_assets ALL DEPENDS ${art_stamp} ${sound_stamp})

# Contact sheets for docs/art/ are made on request, not by every build.
add_custom_target(marrowby_contact_sheets
    COMMAND marrowby-art --contact-sheets ${MARROWBY_GENERATED_ASSETS_DIR}
            ${CMAKE_SOURCE_DIR}/docs/art
    DEPENDS marrowby_assets
    COMMENT "Writing contact sheets to docs/art"
    VERBATIM)

# --- checks ----------------------------------------------------------------------------------
enable_testing()
include(GoogleTest)

foreach(tool marrowby-art marrowby-sound)
    add_test(NAME ${tool}.Deterministic
             COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:${tool}>
                     -DWORK_DIR=${CMAKE_BINARY_DIR}/generator-runs/${tool}
                     -P ${CMAKE_SOURCE_DIR}/tools/CompareRuns.cmake)
endforeach()
add_test(NAME marrowby-art.OutputsComplete
         COMMAND marrowby-art --check ${MARROWBY_GENERATED_ASSETS_DIR})
add_test(NAME marrowby-sound.OutputsComplete
         COMMAND marrowby-sound --check ${MARROWBY_GENERATED_ASSETS_DIR})

file(GLOB generator_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/art/tests/*.cpp
     ${CMAKE_SOURCE_DIR}/tools/sound/tests/*.cpp)
if(generator_tests)
    add_executable(test_generators ${generator_tests})
    # marrowby_ui for the names of the pictures the game loads.
    target_link_libraries(test_generators PRIVATE marrowby_art_draw marrowby_sound_synth
                          marrowby_ui GTest::gtest GTest::gtest_main)
    marrowby_warnings(test_generators)
    marrowby_test_options(test_generators)
    gtest_discover_tests(test_generators DISCOVERY_TIMEOUT 60)
endif()
