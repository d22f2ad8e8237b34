# The promotional clip: marrowby-clip draws its frames, the ffmpeg tool encodes them (MPEG-4 in
# an .mp4) into ${CMAKE_BINARY_DIR}/assets/promo_clip.mp4. Its tests and benchmark find it there.

find_program(MARROWBY_FFMPEG ffmpeg REQUIRED)

add_executable(marrowby-clip ${CMAKE_SOURCE_DIR}/tools/clip/main.cpp)
marrowby_warnings(marrowby-clip)

set(MARROWBY_CLIP ${CMAKE_BINARY_DIR}/assets/promo_clip.mp4)
set(clip_frames ${CMAKE_BINARY_DIR}/clip/promo_clip.rgb)
add_custom_command(
    OUTPUT ${MARROWBY_CLIP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/clip ${CMAKE_BINARY_DIR}/assets
    COMMAND marrowby-clip ${clip_frames}
    COMMAND ${MARROWBY_FFMPEG} -loglevel error -y -f rawvideo -pix_fmt rgb24 -s 320x180 -r 30
            -i ${clip_frames} -c:v mpeg4 -q:v 3 -pix_fmt yuv420p -bitexact ${MARROWBY_CLIP}
    DEPENDS marrowby-clip
    COMMENT "Encoding the promotional clip"
    VERBATIM)
add_custom_target(marrowby_clip ALL DEPENDS ${MARROWBY_CLIP})
