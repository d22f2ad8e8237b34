/*
 * Registers the scenes under their names, starts the game in the lobby, and supplies the pieces
 * that page builders put together. A scene's builder typically calls BuildPage and hangs its
 * content on the body it returns, using the Add helpers, which build on one another from a bare
 * placed element up to a captioned button. RegisterScenes has to run before StartGame, which
 * switches to the lobby by its name.
 */
#include "app/Scenes.h"

#include "app/LeagueSignupPanel.h"
#include "components/ApplySafeArea.h"
#include "components/FPSPanel.h"
#include "components/SetDragThreshold.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/CanvasScaler.h"
#include "platform/core/Element.h"
#include "platform/core/SoundPlayer.h"
#include "platform/core/Visuals.h"
#include "shell/AndroidBackButton.h"
#include "shell/RedCloseBox.h"
#include "shell/SceneStack.h"
#include "shell/SceneSwitcher.h"
#include "table/PersistentSound.h"
#include "text/KeyboardBuilder.h"
#include "ui/IrisPanel.h"
#include "ui/Pictures.h"

#include <string>

namespace marrowby {

// The builder is moved into a wrapper that runs it first and the two Ensure calls after it, each
// time the scene is built. An empty builder is allowed and leaves a scene with just what those
// calls make.
void AddScene(Scenes& scenes, std::string name, std::function<void()> builder) {
    scenes.add(std::move(name), [builder = std::move(builder)] {
        if (builder) builder();
        IrisPanel::Ensure();
        KeyboardBuilder::Ensure();
    });
}

void RegisterScenes(Scenes& scenes) {
    AddScene(scenes, LOBBY_SCENE, BuildLobbyScene);
    AddScene(scenes, SCROLLER_SCENE, BuildScrollerScene);
    AddScene(scenes, SceneSwitcher::MENU, BuildMenuScene);
    AddScene(scenes, SceneSwitcher::OPTIONS, BuildOptionsScene);
    AddScene(scenes, SceneSwitcher::CASHIER, BuildCashierScene);
    AddScene(scenes, SceneSwitcher::RANKINGS, BuildRankingsScene);
    AddScene(scenes, SceneSwitcher::ONLINE_PROFILE, BuildOnlineProfileScene);
    AddScene(scenes, SceneSwitcher::GAME_BOARD, BuildGameBoardScene);
    AddScene(scenes, KEYBOARD_SCENE, BuildKeyboardScene);
    AddScene(scenes, LEAGUE_SIGNUP_SCENE, BuildLeagueSignupScene);
    AddScene(scenes, HISTORY_SCENE, BuildHistoryScene);
}

void StartGame() {
    // Made before the first scene loads, so it is kept from the start; the component takes
    // the singleton on its first frame.
    Element* sounds = Element::create("PersistentSound");
    sounds->surviveSceneLoads();
    // Makes one child of sounds per clip, named after the clip, so each sound has a player of its
    // own.
    auto player = [sounds](const char* clip) {
        return Element::create(clip, sounds)->addComponent<SoundPlayer>([clip](SoundPlayer& p) {
            p.clip = AudioClip(clip);
        });
    };
    SoundPlayer* press = player("clickPress");
    SoundPlayer* release = player("clickRelease");
    SoundPlayer* open = player("openScene");
    sounds->addComponent<PersistentSound>([&](PersistentSound& s) {
        s.clickPress = press;
        s.clickRelease = release;
        s.openScene = open;
    });
    SceneStack::SwitchToScene(LOBBY_SCENE);
}

// The anchors sit on the parent's opposite corners and the size is a difference from that span, so
// zero means exactly the parent's size, also after the parent is resized.
Element* AddFill(Element* parent, const std::string& name) {
    Element* e = Element::create(name, parent);
    e->setAnchors({0, 0}, {1, 1});
    e->setSizeDelta({0, 0});
    return e;
}

// Anchors and pivot stay as Element::create sets them; measuring positions from the parent's
// centre rests on those defaults.
Element* AddPlaced(Element* parent, const std::string& name, Vec2 at, Vec2 size) {
    Element* e = Element::create(name, parent);
    e->setSizeDelta(size);
    e->setAnchoredPosition(at);
    return e;
}

Label* AddCentredLabel(Element* e, std::string_view text, float fontSize, bool catchesTaps) {
    // The setup function holds text by reference, so it has to run before addComponent returns;
    // the label keeps its own UTF-16 copy.
    return e->addComponent<Label>([&](Label& l) {
        l.text = toUtf16(text);
        l.fontSize = fontSize;
        l.hAlign = HAlign::Center;
        l.vAlign = VAlign::Middle;
        l.raycastTarget = catchesTaps;
    });
}

Element* AddPicture(Element* parent, const std::string& name, std::string_view picture, Vec2 at,
                    Vec2 size, bool preserveAspect) {
    Element* e = AddPlaced(parent, name, at, size);
    e->addComponent<Image>([&](Image& i) {
        i.sprite = Pictures::Get(picture);
        i.preserveAspect = preserveAspect;
    });
    return e;
}

Element* AddText(Element* parent, const std::string& name, std::string_view text, Vec2 at,
                 Vec2 size, float fontSize) {
    Element* e = AddPlaced(parent, name, at, size);
    AddCentredLabel(e, text, fontSize);
    return e;
}

Element* AddCaptionedPicture(Element* parent, const std::string& name, std::string_view picture,
                             Vec2 at, Vec2 size, std::string_view caption, float fontSize) {
    Element* e = AddPicture(parent, name, picture, at, size);
    // With an empty caption there is no "Text" child at all, so code that looks for one must allow
    // for its absence.
    if (!caption.empty()) AddCentredLabel(AddFill(e, "Text"), caption, fontSize);
    return e;
}

Element* AddFpsPanel(Vec2 corner) {
    // In screen pixels, off any canvas: the panel scales itself to the screen's height.
    Element* panel = Element::create("FPSPanel");
    // Anchors and pivot share the corner, so the panel's own corner is what gets placed and the
    // panel grows inwards from it.
    panel->setAnchors(corner, corner);
    panel->setPivot(corner);
    panel->setSizeDelta({110, 28});
    // Six pixels in from both edges, with y pointing up: corner (0, 1) gives (6, -6), right and
    // down, and (1, 1) gives (-6, -6), left and down.
    panel->setAnchoredPosition({corner.x > 0.5f ? -6.0f : 6.0f, corner.y > 0.5f ? -6.0f : 6.0f});
    Element* text = Element::create("Text", panel);
    text->setAnchors({0, 0}, {1, 1});
    text->setSizeDelta({0, 0});
    text->addComponent<Label>([&](Label& l) {
        l.fontSize = 18;
        l.color = Color{1, 1, 1, 0.7f};
        // Aligned to the nearer side of the screen, so the text stays at the edge as its length
        // changes.
        l.hAlign = corner.x > 0.5f ? HAlign::Right : HAlign::Left;
        l.vAlign = VAlign::Middle;
        l.raycastTarget = false;
    });
    panel->addComponent<FPSPanel>();
    return panel;
}

Element* BuildPage(std::string_view title, bool bottomScene) {
    // The canvas always holds the whole 640 × 960 reference: it matches the width on screens
    // narrower than that shape (tall phones) and the height on wider ones (tablets, a desktop
    // window made wide), so the body's content keeps its size and proportions and the extra
    // room goes to the margins. It chooses again whenever the window changes size. The safe
    // area takes out notches, rounded corners and home bars.
    Element* page = Element::create("Page");
    page->addComponent<CanvasScaler>(
        [](CanvasScaler& c) { c.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand; });
    // The backdrop is on the page and not on the safe area inside it, so the colour also fills the
    // margins around notches and bars.
    page->addComponent<Image>([](Image& i) { i.color = {0.09f, 0.27f, 0.18f}; });
    page->addComponent<SetDragThreshold>();

    Element* safe = Element::create("Safe", page);
    safe->setAnchors({0, 0}, {1, 1});
    safe->setSizeDelta({0, 0});
    safe->addComponent<ApplySafeArea>();

    Element* heading = Element::create("Title", safe);
    heading->setAnchors({0, 1}, {1, 1});
    heading->setPivot({0.5f, 1});
    // The width is the safe area's less 200 units, which leaves 100 free at each side for what
    // sits in the corners. Hung by its top edge 20 units down and 80 tall, the title ends 100
    // units below the top.
    heading->setSizeDelta({-200, 80});
    heading->setAnchoredPosition({0, -20});
    AddCentredLabel(heading, title, 40);

    Element* body = Element::create("Body", safe);
    // A fixed size and not a fill, so content placed from the centre keeps its coordinates
    // whatever shape the safe area takes.
    body->setSizeDelta({640, 960});

    // bottomScene decides two things that must agree: the back key quits there, and no close box
    // is made, as there is no earlier scene to return to.
    page->addComponent<AndroidBackButton>(
        [&](AndroidBackButton& b) { b.quitApplicationOnBack = bottomScene; });
    if (!bottomScene) RedCloseBox::Create(safe);
    // The top right holds the close box.
    AddFpsPanel({0, 1});
    return body;
}

Element* AddPageButton(Element* page, std::string_view text, float y,
                       std::function<void()> action) {
    // The text doubles as the element's name, which is what a screenshot run's --tap and --hold
    // look up, so rewording a button changes the name to pass. Buttons are 86 units tall: give
    // neighbours y values further apart than that.
    Element* button = AddPicture(page, std::string(text), "dialog_button", {0, y}, {360, 86});
    // The label lets taps through, so they reach the picture beneath it, where the click listener
    // is.
    AddCentredLabel(AddFill(button, "Label"), text, 32);
    Util::AddEventTriggerListener(button, PointerEventKind::Click, std::move(action));
    return button;
}

} // namespace marrowby
