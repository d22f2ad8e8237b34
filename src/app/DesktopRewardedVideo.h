// The rewarded video of a desktop build: the "ad" is the house clip. Loading prepares it;
// showing it covers the window with the clip, a count-down to the reward and a close control,
// and fires the events in the order a mobile ad service does: opening and started when shown,
// rewarded only when it has been watched for WATCH_SECONDS, then closed; closed alone when it is
// closed early. A clip that cannot be played fails to load.
//
// The service lives for the run; its view (a component on a root element that survives scene
// loads, made at the first load) polls the player and draws the overlay. Main thread only.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/RewardedVideo.h"
#include "platform/core/VideoPlayer.h"

#include <functional>
#include <memory>

namespace marrowby {

class Element;
class HouseVideoView;

class DesktopRewardedVideo : public RewardedVideo {
public:
    // The house clip in the assets folder, made by the build.
    static constexpr const char* HOUSE_CLIP = "promo_clip.mp4";
    static constexpr float WATCH_SECONDS = 10;
    using PlayerSource = std::function<std::unique_ptr<VideoPlayer>()>;

    explicit DesktopRewardedVideo(PlayerSource players) : players_(std::move(players)) {}
    ~DesktopRewardedVideo() override;

    bool initialize(std::string_view appId, std::string& error) override;
    void setListener(Listener listener) override { listener_ = std::move(listener); }
    bool isLoaded() const override { return loaded_; }
    void load(std::string_view adUnitId) override;
    void show() override;

    // The overlay, while a video is showing (tests read and tap it).
    Element* overlay() const;

private:
    friend class HouseVideoView;
    void poll(float deltaTime);
    void close(bool watched);
    void buildOverlay();
    static void fire(const std::function<void()>& f) {
        if (f) f();
    }

    PlayerSource players_;
    Listener listener_;
    std::unique_ptr<VideoPlayer> player_;
    Ref<Element> view_;
    Ref<Element> overlay_;
    bool loading_ = false;
    bool loaded_ = false;
    bool showing_ = false;
    float watched_ = 0;
};

} // namespace marrowby
