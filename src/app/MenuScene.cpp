// The menu: the way to every page, and the bonus screen's three hidden buttons (the title is
// the arming one, the two cards pay), named by the build's settings.
#include "app/Scenes.h"

#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Settings.h"
#include "platform/core/Visuals.h"
#include "shell/Bonus.h"
#include "shell/SceneSwitcher.h"
#include "ui/Pictures.h"

#include <string>

namespace marrowby {

namespace {
// A tappable element that tells the bonus its name.
void bonusButton(Element* e, Bonus* bonus, const std::string& name) {
    e->setName(name);
    Ref<Bonus> target = bonus;
    Util::AddEventTriggerListener(
        e, PointerEventKind::Click,
        [target](const std::string& s) {
            if (Bonus* b = target.get()) b->buttonPressed(s);
        },
        name);
}

Element* card(Element* page, const char* picture, float x) {
    Element* e = Element::create(picture, page);
    e->setSizeDelta({90, 126});
    e->setAnchoredPosition({x, -340});
    e->addComponent<Image>([&](Image& i) { i.sprite = Pictures::Get(picture); });
    return e;
}
} // namespace

void BuildMenuScene() {
    Element* page = BuildPage("Menu");
    AddPageButton(page, "Options", 220, SceneSwitcher::OpenOptions);
    AddPageButton(page, "Cashier", 110, SceneSwitcher::OpenCashier);
    AddPageButton(page, "Rankings", 0, SceneSwitcher::OpenRankings);
    AddPageButton(page, "Online Profile", -110, SceneSwitcher::OpenOnlineProfile);

    const Settings& settings = Engine::current().settings();
    auto* bonus = page->addComponent<Bonus>();
    Element* title = page->findChild("Title");
    // Page titles ignore taps; this one is the arming button.
    if (auto* l = title->findComponent<Label>()) l->raycastTarget = true;
    bonusButton(title, bonus, settings.bonusArmName);
    bonusButton(card(page, "As", -60), bonus, settings.bonusFirstRewardName);
    bonusButton(card(page, "Kh", 60), bonus, settings.bonusSecondRewardName);
}

} // namespace marrowby
