# The demo of the windowed backend (marrowby_platform_sdl: SDL2 for the window, rendering, input
# and events, SDL2_image for pictures and PNG screenshots, SDL2_mixer for sound).

# Where the art and sound generators write the game's pictures and clips.
if(NOT DEFINED MARROWBY_GENERATED_ASSETS_DIR)
    set(MARROWBY_GENERATED_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
endif()

# --- the demo: a window with a small scene, and the screenshot mode ---------------------------
file(GLOB demo_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/demo/*.cpp)
if(demo_sources)
    add_executable(marrowby-demo ${demo_sources})
    target_include_directories(marrowby-demo PRIVATE ${CMAKE_SOURCE_DIR}/tools)
    # The demo shows the platform alone, so it links nothing above it but the foundation's
    # argument parser, which every program reads its command line with.
    target_link_libraries(marrowby-demo PRIVATE marrowby_platform_sdl marrowby_foundation)
    target_compile_definitions(marrowby-demo PRIVATE
                               MARROWBY_DEMO_ASSETS_DIR="${MARROWBY_GENERATED_ASSETS_DIR}")
    marrowby_warnings(marrowby-demo)
    if(TARGET marrowby_assets)
        add_dependencies(marrowby-demo marrowby_assets)
    endif()

    # The demo's screenshot mode needs no display; a blank or single-coloured picture fails.
    enable_testing()
    add_test(NAME marrowby-demo.Screenshot
             COMMAND marrowby-demo --screenshot ${CMAKE_BINARY_DIR}/demo-screenshot.png
                     --frames 45 --size 270x480 --require-content)
endif()
