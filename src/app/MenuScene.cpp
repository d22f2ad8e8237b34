// The menu: the way to every page — options, cashier, rankings, the online profile, the hand
// history — and the rules of the game in a dialog; each page closes back here with its close
// box or the back key. The bonus screen's three hidden buttons live here too (the title is the
// arming one, the two cards pay), named by the build's settings.
#include "app/Scenes.h"

#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Settings.h"
#include "platform/core/Visuals.h"
#include "shell/Bonus.h"
#include "shell/SceneStack.h"
#include "shell/SceneSwitcher.h"
#include "ui/Iris.h"
#include "ui/Pictures.h"

#include <string>

namespace marrowby {

namespace {
constexpr const char* RULES_TITLE = "Rules of the Game";
constexpr const char* RULES =
    "Each player gets two cards of their own; five shared cards are dealt face up in the "
    "middle: three (the flop), then one (the turn), then one more (the river).\n\n"
    "Before the first cards the two players after the dealer put in the small and the big "
    "blind. In each round of betting you fold, check or call, or raise.\n\n"
    "Your hand is the best five of your two cards and the five shared ones: straight flush, "
    "four of a kind, full house, flush, straight, three of a kind, two pair, pair, high card. "
    "The best hand at the end, or the last player left, wins the pot.";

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
    return AddPicture(page, picture, picture, {x, -360}, {90, 126});
}

void ShowRules() {
    Iris::ShowMessageWithTitle(RULES_TITLE, RULES);
}
} // namespace

void BuildMenuScene() {
    Element* body = BuildPage("Menu");
    AddPageButton(body, "Options", 275, SceneSwitcher::OpenOptions);
    AddPageButton(body, "Cashier", 170, SceneSwitcher::OpenCashier);
    AddPageButton(body, "Rankings", 65, SceneSwitcher::OpenRankings);
    AddPageButton(body, "Online Profile", -40, SceneSwitcher::OpenOnlineProfile);
    AddPageButton(body, "History", -145, [] { SceneStack::PushScene(HISTORY_SCENE); });
    AddPageButton(body, RULES_TITLE, -250, ShowRules);

    const Settings& settings = Engine::current().settings();
    auto* bonus = body->root()->addComponent<Bonus>();
    Element* title = body->parent()->findChild("Title");
    // Page titles ignore taps; this one is the arming button.
    if (auto* l = title->findComponent<Label>()) l->raycastTarget = true;
    bonusButton(title, bonus, settings.bonusArmName);
    bonusButton(card(body, "As", -60), bonus, settings.bonusFirstRewardName);
    bonusButton(card(body, "Kh", 60), bonus, settings.bonusSecondRewardName);
}

} // namespace marrowby
