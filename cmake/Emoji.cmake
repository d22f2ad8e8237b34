# The emoji resources. marrowby-emoji-catalog reads Unicode's emoji test data (Debian's
# unicode-data) and writes the emoji panel's catalogue (emoji_catalog), the text conversion's
# code-point map (emoji-0, emoji-1, emoji-2) and the full glyph map, emoji_glyphs.txt, keeping the
# keyboard's icon glyphs from the starter map tools/emoji/default_map.txt. marrowby-emoji then
# draws the glyphs that map names (colour emoji from Noto Color Emoji, icons from the art
# generator's drawings) as emoji_atlas.txt and emoji_atlas_N.png. All of it goes to
# ${CMAKE_BINARY_DIR}/assets/, where the game finds its resources. Each step has a stamp or its
# outputs depending on its tool and inputs, so it runs again only when one of them changes.

if(NOT TARGET marrowby_art_draw)
    message(FATAL_ERROR "cmake/Emoji.cmake draws its icons with marrowby_art_draw (cmake/Art.cmake)")
endif()
if(NOT DEFINED MARROWBY_GENERATED_ASSETS_DIR)
    set(MARROWBY_GENERATED_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
endif()

set(MARROWBY_EMOJI_FONT /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf
    CACHE FILEPATH "The colour emoji font the atlas is drawn from (fonts-noto-color-emoji)")
set(MARROWBY_EMOJI_TEST_DATA /usr/share/unicode/emoji/emoji-test.txt
    CACHE FILEPATH "Unicode's emoji test data the catalogue is made from (unicode-data)")
# The starter map: the keyboard's icons (kept in the full map) and a few emoji, which the
# tool's own tests draw.
set(MARROWBY_EMOJI_STARTER_MAP ${CMAKE_SOURCE_DIR}/tools/emoji/default_map.txt)
# Glyph height in the atlas: 64 pixels keep the full set on a few 2048-pixel pages.
set(MARROWBY_EMOJI_HEIGHT 64 CACHE STRING "Height in pixels of the atlas's glyphs")

# --- the tool's logic as a library shared by the tool and its tests ---------------------------
file(GLOB emoji_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/emoji/*.cpp)
list(FILTER emoji_sources EXCLUDE REGEX "/main\\.cpp$")
add_library(marrowby_emoji_build STATIC ${emoji_sources})
target_include_directories(marrowby_emoji_build PUBLIC ${CMAKE_SOURCE_DIR}/tools)
# marrowby_platform_sdl for the index format the game reads (EmojiAtlas).
target_link_libraries(marrowby_emoji_build PUBLIC marrowby_art_draw marrowby_platform_sdl
                      PkgConfig::CAIRO Freetype::Freetype)
marrowby_warnings(marrowby_emoji_build)

add_executable(marrowby-emoji ${CMAKE_SOURCE_DIR}/tools/emoji/main.cpp)
target_link_libraries(marrowby-emoji PRIVATE marrowby_emoji_build)
marrowby_warnings(marrowby-emoji)

add_executable(marrowby-emoji-catalog ${CMAKE_SOURCE_DIR}/tools/emoji/catalog/main.cpp)
target_link_libraries(marrowby-emoji-catalog PRIVATE marrowby_emoji_build)
marrowby_warnings(marrowby-emoji-catalog)

# --- running them at build time ----------------------------------------------------------------
set(catalog_outputs "")
foreach(f emoji_catalog emoji-0 emoji-1 emoji-2 emoji_glyphs.txt)
    list(APPEND catalog_outputs ${MARROWBY_GENERATED_ASSETS_DIR}/${f})
endforeach()
set(catalog_args --icons ${MARROWBY_EMOJI_STARTER_MAP} --out ${MARROWBY_GENERATED_ASSETS_DIR})
set(catalog_inputs marrowby-emoji-catalog ${MARROWBY_EMOJI_STARTER_MAP})
if(EXISTS ${MARROWBY_EMOJI_TEST_DATA})
    list(APPEND catalog_args --test-data ${MARROWBY_EMOJI_TEST_DATA})
    list(APPEND catalog_inputs ${MARROWBY_EMOJI_TEST_DATA})
else()
    message(WARNING "No emoji test data at ${MARROWBY_EMOJI_TEST_DATA} (scripts/setup installs "
                    "unicode-data): the emoji panel will be empty")
endif()
if(EXISTS ${MARROWBY_EMOJI_FONT})
    list(APPEND catalog_args --font ${MARROWBY_EMOJI_FONT})
endif()
add_custom_command(
    OUTPUT ${catalog_outputs}
    COMMAND marrowby-emoji-catalog ${catalog_args}
    DEPENDS ${catalog_inputs}
    COMMENT "Making the emoji catalogue and code-point map"
    VERBATIM)
set(MARROWBY_EMOJI_MAP ${MARROWBY_GENERATED_ASSETS_DIR}/emoji_glyphs.txt)

set(emoji_stamp ${MARROWBY_GENERATED_ASSETS_DIR}/.marrowby-emoji.stamp)
set(emoji_inputs marrowby-emoji ${MARROWBY_EMOJI_MAP})
if(EXISTS ${MARROWBY_EMOJI_FONT})
    list(APPEND emoji_inputs ${MARROWBY_EMOJI_FONT})
else()
    message(WARNING "No emoji font at ${MARROWBY_EMOJI_FONT} (scripts/setup installs "
                    "fonts-noto-color-emoji): the atlas will hold the icon glyphs only")
endif()
add_custom_command(
    OUTPUT ${emoji_stamp}
    COMMAND marrowby-emoji --map ${MARROWBY_EMOJI_MAP} --out ${MARROWBY_GENERATED_ASSETS_DIR}
            --font ${MARROWBY_EMOJI_FONT} --height ${MARROWBY_EMOJI_HEIGHT}
    COMMAND ${CMAKE_COMMAND} -E touch ${emoji_stamp}
    DEPENDS ${emoji_inputs}
    COMMENT "Drawing the emoji and icon atlas"
    VERBATIM)
add_custom_target(marrowby_emoji_atlas ALL DEPENDS ${emoji_stamp} ${catalog_outputs})

# --- checks ------------------------------------------------------------------------------------
enable_testing()
include(GoogleTest)

add_test(NAME marrowby-emoji.Deterministic
         COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:marrowby-emoji>
                 "-DARGS=--map|${MARROWBY_EMOJI_STARTER_MAP}|--out|@OUT@|--font|${MARROWBY_EMOJI_FONT}"
                 -DMIN_FILES=2 -DWORK_DIR=${CMAKE_BINARY_DIR}/generator-runs/marrowby-emoji
                 -P ${CMAKE_SOURCE_DIR}/tools/CompareRuns.cmake)
string(REPLACE ";" "|" catalog_run_args "${catalog_args}")
string(REPLACE "${MARROWBY_GENERATED_ASSETS_DIR}" "@OUT@" catalog_run_args "${catalog_run_args}")
add_test(NAME marrowby-emoji-catalog.Deterministic
         COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:marrowby-emoji-catalog>
                 "-DARGS=${catalog_run_args}" -DMIN_FILES=5
                 -DWORK_DIR=${CMAKE_BINARY_DIR}/generator-runs/marrowby-emoji-catalog
                 -P ${CMAKE_SOURCE_DIR}/tools/CompareRuns.cmake)

file(GLOB emoji_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/emoji/tests/*.cpp)
# The glyphs drawn by the real renderer, with the SDL tests' offscreen view when it is there.
set(offscreen ${CMAKE_SOURCE_DIR}/tests/platform/sdl/support/Offscreen.cpp)
if(EXISTS ${offscreen})
    file(GLOB render_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/emoji/tests/render/*.cpp)
    list(APPEND emoji_tests ${render_tests} ${offscreen})
endif()
if(emoji_tests)
    add_executable(test_emoji ${emoji_tests})
    target_include_directories(test_emoji PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(test_emoji PRIVATE marrowby_emoji_build marrowby_platform_headless
                          PkgConfig::SDL2 GTest::gtest GTest::gtest_main)
    target_compile_definitions(test_emoji PRIVATE MARROWBY_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                               MARROWBY_EMOJI_FONT="${MARROWBY_EMOJI_FONT}")
    marrowby_warnings(test_emoji)
    marrowby_test_options(test_emoji PCH_GROUP sdl)
    gtest_discover_tests(test_emoji DISCOVERY_TIMEOUT 60)
endif()
