/*
 * Prepares the clip in a routine that polls the player once a frame, while update passes the
 * player's current texture to the image. The flag showing_ joins the two: PlayVideo clears it
 * before preparing and sets it once the clip is ready, so update leaves the picture alone in
 * between. Play stops a running routine before starting another, so two never drive the player
 * together.
 */
#include "shell/StreamVideo.h"

#include "anim/CustomAnimation.h"
#include "anim/CustomAnimator.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Log.h"
#include "platform/core/Visuals.h"
#include "shell/Bankroll.h"

namespace marrowby {

std::unique_ptr<Component> StreamVideo::clone() const {
    // A copy gets no player of its own: the scene gives each panel one.
    auto copy = std::make_unique<StreamVideo>();
    copy->image = image;
    return copy;
}

void StreamVideo::start() {
    startRoutine(PlayVideo());
}

void StreamVideo::Play() {
    stopAllRoutines();
    startRoutine(PlayVideo());
}

void StreamVideo::StopVideo() {
    if (videoPlayer) videoPlayer->stop();
}

void StreamVideo::update() {
    if (!showing_ || !videoPlayer) return;
    if (RawImage* raw = image.get()) {
        TexturePtr t = videoPlayer->texture();
        // Without a texture the last picture stays, and an unchanged one is not assigned again.
        if (t && t != raw->texture) raw->texture = std::move(t);
    }
}

Routine StreamVideo::PlayVideo() {
    if (!videoPlayer) {
        Log::line("NO VIDEO PLAYER");
        co_return;
    }
    showing_ = false;
    videoPlayer->prepare();
    Util::SetAlpha(element(), 0);
    while (!videoPlayer->isPrepared()) {
        // A clip that cannot be prepared leaves the panel empty; waiting on costs nothing.
        if (videoPlayer->hasFailed()) co_return;
        co_await NextFrame();
    }
    // The cast gives null both for no animator and for one of another type; either way the panel
    // appears at once.
    if (auto* queue = dynamic_cast<CustomAnimator*>(Bankroll::leagueAnimator.get())) {
        auto fade = std::make_shared<CustomAnimation>(element(), FADE_SECONDS);
        fade->alpha1 = 0;
        fade->alpha2 = 1;
        fade->async = true;
        queue->AddAnimation(fade);
    } else {
        Util::SetAlpha(element(), 1);
    }
    Log::line("Done Preparing Video");
    showing_ = true;
    if (RawImage* raw = image.get()) raw->texture = videoPlayer->texture();
    videoPlayer->play();
}

} // namespace marrowby
