// The league screen's video panel: prepares the player, keeps the panel invisible until the
// clip is ready, fades it in over a second on the league screen's animation queue, then shows
// the player's picture in `image` and plays. With no league screen to fade on, the panel
// appears at once. A clip that never becomes ready leaves the panel empty (the player logs why).
// The component owns its player; the scene sets it (none: a platform without video).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/VideoPlayer.h"

#include <memory>

namespace marrowby {

class RawImage;

class StreamVideo : public Component {
public:
    static constexpr float FADE_SECONDS = 1;

    Ref<RawImage> image;
    std::unique_ptr<VideoPlayer> videoPlayer;

    // Prepares (again) and plays.
    void Play();
    void StopVideo();

protected:
    void start() override;
    // The picture follows the player's newest frame.
    void update() override;
    std::unique_ptr<Component> clone() const override;

private:
    Routine PlayVideo();
    bool showing_ = false;
};

} // namespace marrowby
