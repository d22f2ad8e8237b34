/*
 * Carries one clip through loading, showing and closing, with loading_, loaded_ and showing_
 * marking the phase. load() starts a player and returns; the view's poll() then notices each frame
 * whether the player is ready or has failed, and during a showing adds up the seconds watched.
 * show() works only once poll() has set loaded_, and close() ends a showing either from the
 * count-down or from the close control. Listener events are fired from inside these calls, so the
 * state is brought up to date before them.
 */
#include "app/DesktopRewardedVideo.h"

#include "app/Scenes.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/CanvasScaler.h"
#include "platform/core/Component.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Visuals.h"

#include <cmath>
#include <string>

namespace marrowby {

// Polls the service every frame; owned by the service's persistent root element.
class HouseVideoView : public Component {
public:
    DesktopRewardedVideo* service = nullptr;

protected:
    void update() override {
        if (service) service->poll(Engine::current().deltaTime());
    }
};

// The view sits on an element that survives scene loads and may still be updated after the service
// has gone, so its bare pointer is cleared here and update() then does nothing.
DesktopRewardedVideo::~DesktopRewardedVideo() {
    if (Element* v = view_.get()) {
        if (auto* c = v->findComponent<HouseVideoView>()) c->service = nullptr;
    }
}

bool DesktopRewardedVideo::initialize(std::string_view appId, std::string& error) {
    Log::line("HOUSE VIDEO SERVICE FOR " + std::string(appId));
    return true;
}

void DesktopRewardedVideo::load(std::string_view) {
    // A call while a clip is loading, waiting or on screen changes nothing and fires no event.
    if (loaded_ || loading_ || showing_) return;
    if (!view_) {
        Element* root = Element::create("House video");
        root->surviveSceneLoads();
        root->addComponent<HouseVideoView>()->service = this;
        view_ = root;
    }
    player_ = players_ ? players_() : nullptr;
    if (!player_) {
        fire([this] {
            if (listener_.failedToLoad) listener_.failedToLoad("no video player on this build");
        });
        return;
    }
    player_->prepare();
    loading_ = true;
}

void DesktopRewardedVideo::poll(float deltaTime) {
    if (loading_ && player_) {
        if (player_->hasFailed()) {
            // The flag and the player are cleared before the event, so a listener that calls
            // load() from it starts a fresh attempt instead of being turned away.
            loading_ = false;
            player_.reset();
            if (listener_.failedToLoad) listener_.failedToLoad("the house video cannot be played");
        } else if (player_->isPrepared()) {
            loading_ = false;
            loaded_ = true;
            fire(listener_.loaded);
        }
        return;
    }
    if (!showing_ || !player_) return;
    watched_ += deltaTime;
    Element* o = overlay_.get();
    if (o) {
        // In front of everything, the pages a reload brings in behind it included.
        const auto& roots = Engine::current().roots();
        if (!roots.empty() && roots.back() != o) o->setAsLastSibling();
        if (Element* picture = o->findChild("Picture")) {
            if (auto* raw = picture->findComponent<RawImage>()) raw->texture = player_->texture();
        }
        if (Element* count = o->findChild("Count-down")) {
            // Rounded up: 3.4 seconds watched leave 6.6 and show 7, and the 1 stays until the full
            // 10 are reached.
            const int left = static_cast<int>(std::ceil(WATCH_SECONDS - watched_));
            count->findComponent<Label>()->text =
                toUtf16(left > 0 ? "Reward in " + std::to_string(left) : "Reward earned");
        }
    }
    // Comes last because close() releases the player and destroys the overlay used above.
    if (watched_ >= WATCH_SECONDS) close(true);
}

void DesktopRewardedVideo::show() {
    if (!loaded_ || showing_) return;
    // Showing uses up the loaded clip, so another showing needs its own load().
    loaded_ = false;
    showing_ = true;
    watched_ = 0;
    buildOverlay();
    player_->play();
    fire(listener_.opening);
    fire(listener_.started);
}

void DesktopRewardedVideo::close(bool watched) {
    if (!showing_) return;
    // With this cleared and the player released before the events, a listener can call load() for
    // the next clip from rewarded or closed.
    showing_ = false;
    if (player_) player_->stop();
    player_.reset();
    if (Element* o = overlay_.get()) o->destroy();
    overlay_ = nullptr;
    if (watched) fire(listener_.rewarded);
    fire(listener_.closed);
}

Element* DesktopRewardedVideo::overlay() const {
    return overlay_.get();
}

void DesktopRewardedVideo::buildOverlay() {
    Element* o = Element::create("House video overlay");
    o->surviveSceneLoads();
    o->addComponent<CanvasScaler>(
        [](CanvasScaler& c) { c.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand; });
    // The backdrop takes every tap, so nothing behind the video is pressed.
    o->addComponent<Image>([](Image& i) { i.color = {0, 0, 0, 1}; });

    Element* picture = AddPlaced(o, "Picture", {0, 0}, {640, 360});
    picture->addComponent<RawImage>();
    AddText(o, "Count-down", "Reward in " + std::to_string(static_cast<int>(WATCH_SECONDS)),
            {0, 240}, {400, 50}, 30);
    Element* closeBox = AddPicture(o, "Close video", "close_box", {260, 240}, {60, 60}, true);
    Util::AddEventTriggerListener(closeBox, PointerEventKind::Click, [this] { close(false); });
    overlay_ = o;
}

} // namespace marrowby
