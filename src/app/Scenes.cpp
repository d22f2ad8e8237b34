#include "app/Scenes.h"

#include "components/ApplySafeArea.h"
#include "components/FixedScale.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/CanvasScaler.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "shell/AndroidBackButton.h"
#include "shell/RedCloseBox.h"
#include "shell/SceneStack.h"
#include "shell/SceneSwitcher.h"
#include "ui/IrisPanel.h"
#include "ui/Pictures.h"

#include <string>

namespace marrowby {

void AddScene(Scenes& scenes, std::string name, std::function<void()> builder) {
    scenes.add(std::move(name), [builder = std::move(builder)] {
        if (builder) builder();
        IrisPanel::Ensure();
    });
}

void RegisterScenes(Scenes& scenes) {
    SceneStack::ConnectDialog();
    AddScene(scenes, LOBBY_SCENE, BuildLobbyScene);
    AddScene(scenes, SceneSwitcher::MENU, BuildMenuScene);
    AddScene(scenes, SceneSwitcher::OPTIONS, BuildOptionsScene);
    AddScene(scenes, SceneSwitcher::CASHIER, BuildCashierScene);
    AddScene(scenes, SceneSwitcher::RANKINGS, BuildRankingsScene);
    AddScene(scenes, SceneSwitcher::ONLINE_PROFILE, BuildOnlineProfileScene);
    AddScene(scenes, SceneSwitcher::GAME_BOARD, BuildGameBoardScene);
}

Element* BuildPage(std::string_view title, bool bottomScene) {
    // The canvas keeps the reference height; the safe area takes out notches and home bars, and
    // the body (640 × 960 reference units, shrunk on screens narrower than that shape) keeps
    // the content's proportions from a tall phone to a tablet.
    Element* page = Element::create("Page");
    page->addComponent<CanvasScaler>([](CanvasScaler& c) { c.matchWidthOrHeight = 1; });
    page->addComponent<Image>([](Image& i) { i.color = {0.09f, 0.27f, 0.18f}; });

    Element* safe = Element::create("Safe", page);
    safe->setAnchors({0, 0}, {1, 1});
    safe->setSizeDelta({0, 0});
    safe->addComponent<ApplySafeArea>();

    Element* heading = Element::create("Title", safe);
    heading->setAnchors({0, 1}, {1, 1});
    heading->setPivot({0.5f, 1});
    heading->setSizeDelta({-200, 80});
    heading->setAnchoredPosition({0, -20});
    heading->addComponent<Label>([&](Label& l) {
        l.text = toUtf16(title);
        l.fontSize = 40;
        l.hAlign = HAlign::Center;
        l.vAlign = VAlign::Middle;
        l.raycastTarget = false;
    });

    Element* body = Element::create("Body", safe);
    body->setSizeDelta({640, 960});
    body->addComponent<FixedScale>();

    page->addComponent<AndroidBackButton>(
        [&](AndroidBackButton& b) { b.quitApplicationOnBack = bottomScene; });
    if (!bottomScene) RedCloseBox::Create(safe);
    return body;
}

Element* AddPageButton(Element* page, std::string_view text, float y,
                       std::function<void()> action) {
    Element* button = Element::create(std::string(text), page);
    button->setSizeDelta({360, 86});
    button->setAnchoredPosition({0, y});
    button->addComponent<Image>([](Image& i) { i.sprite = Pictures::Get("dialog_button"); });
    Element* caption = Element::create("Label", button);
    caption->setAnchors({0, 0}, {1, 1});
    caption->setSizeDelta({0, 0});
    caption->addComponent<Label>([&](Label& l) {
        l.text = toUtf16(text);
        l.fontSize = 32;
        l.hAlign = HAlign::Center;
        l.vAlign = VAlign::Middle;
        l.raycastTarget = false;
    });
    Util::AddEventTriggerListener(button, PointerEventKind::Click, std::move(action));
    return button;
}

} // namespace marrowby
