/*
 * Makes players through one installed factory; while none is installed, or an empty one is, create
 * returns null.
 */
#include "platform/core/VideoPlayer.h"

namespace marrowby {

namespace {
VideoPlayer::Factory& factory() {
    static VideoPlayer::Factory f;
    return f;
}
} // namespace

void VideoPlayer::installFactory(Factory f) {
    factory() = std::move(f);
}

std::unique_ptr<VideoPlayer> VideoPlayer::create(std::string_view clip) {
    return factory() ? factory()(clip) : nullptr;
}

} // namespace marrowby
