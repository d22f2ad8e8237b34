// The lobby: the scene the app starts in, at the bottom of the history (the back key quits
// here). The bankroll along the top, the five tables with their stakes, the way to the menu,
// the options, the cashier, the rankings and the hand history, and the sibling app's banner with
// its close box. Everything sits in the page's 640 × 960 body, below the title.
#include "app/Scenes.h"

#include "components/BackgroundIdler.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Services.h"
#include "platform/core/Settings.h"
#include "platform/core/Visuals.h"
#include "shell/AdmobManager.h"
#include "shell/Bankroll.h"
#include "shell/CashierStore.h"
#include "shell/SceneStack.h"
#include "shell/SceneSwitcher.h"
#include "shell/Tables.h"
#include "table/TableVisit.h"
#include "ui/Iris.h"
#include "ui/Pictures.h"

#include <functional>
#include <string>

namespace marrowby {

namespace {
// The table buttons' pictures carry their stakes and buy-in, 560 × 160 at twice the density.
constexpr float TABLE_W = 350, TABLE_H = 100, TABLE_TOP = 240, TABLE_PITCH = 110;
constexpr float NAV_Y = -300, NAV_W = 110, NAV_H = 90, NAV_PITCH = 120;
constexpr float BANNER_Y = -405, BANNER_W = 400, BANNER_H = 100, BANNER_X = -30;
constexpr float BANNER_CLOSE = 50;

// An icon with its name under it, opening a page.
void navButton(Element* body, const char* text, const char* icon, float x,
               std::function<void()> open) {
    Element* b = Element::create(text, body);
    b->setSizeDelta({NAV_W, NAV_H});
    b->setAnchoredPosition({x, NAV_Y});
    // A faint plate catches the tap over the whole button, caption included.
    b->addComponent<Image>([](Image& i) { i.color = {1, 1, 1, 0.08f}; });
    Element* pic = AddPicture(b, "Icon", icon, {0, 12}, {56, 56}, true);
    pic->findComponent<Image>()->raycastTarget = false;
    AddText(b, "Caption", text, {0, -30}, {NAV_W, 26}, 20);
    Util::AddEventTriggerListener(b, PointerEventKind::Click, std::move(open));
}
} // namespace

void BuildLobbyScene() {
    Element* body = BuildPage("Marrowby Hold'em", true);
    auto* tables = body->root()->addComponent<Tables>();
    // The run starts here: the first idler keeps the frame rate for every later scene too.
    Element::create("BackgroundIdler")->addComponent<BackgroundIdler>();
    // Keeps a rewarded video loaded for the cashier from the start of the run.
    tables->admob = Element::create("AdmobManager")->addComponent<AdmobManager>();
    // Credits a chip pack bought before the app was last closed.
    Element::create("CashierStore")->addComponent<CashierStore>();

    Element* bankroll = AddText(body, "Bankroll", "", {0, 330}, {560, 50}, 30);
    bankroll->addComponent<Bankroll>();

    for (int t = 0; t < TableVisit::NUM_TABLES; ++t) {
        const std::string name = "Table " + std::to_string(t);
        Element* b = AddPicture(body, name, "table_" + std::to_string(t),
                                {0, TABLE_TOP - TABLE_PITCH * static_cast<float>(t)},
                                {TABLE_W, TABLE_H}, true);
        Util::AddEventTriggerListener(
            b, PointerEventKind::Click, [](int n) { TableVisit::OpenTable(n); }, t);
    }

    navButton(body, "Menu", "icon_menu", -2 * NAV_PITCH, SceneSwitcher::OpenMenu);
    navButton(body, "Options", "icon_options", -1 * NAV_PITCH, SceneSwitcher::OpenOptions);
    navButton(body, "Cashier", "icon_cashier", 0, SceneSwitcher::OpenCashier);
    navButton(body, "Rankings", "icon_rankings", 1 * NAV_PITCH, SceneSwitcher::OpenRankings);
    navButton(body, "History", "icon_history", 2 * NAV_PITCH,
              [] { SceneStack::PushScene(HISTORY_SCENE); });

    // The sibling app's banner, with its own close box beside it (not over it, so a tap on
    // either never lands on the other). Without a store identifier there is nothing to show.
    const std::string sibling = Engine::current().settings().siblingAppBanner;
    Element* promo = Element::create("CrossPromotion", body);
    promo->setAnchors({0, 0}, {1, 1});
    promo->setSizeDelta({0, 0});
    Element* banner = AddPicture(promo, "Banner", "banner_cross_promo", {BANNER_X, BANNER_Y},
                                 {BANNER_W, BANNER_H}, true);
    // A desktop opens the store's web page in the browser; where nothing can open it the
    // player is told, rather than the tap doing nothing.
    Util::AddEventTriggerListener(banner, PointerEventKind::Click, [sibling] {
        if (!Engine::current().services().openUrl("market://details?id=" + sibling))
            Iris::ShowMessageWithoutTitle(Tables::NO_STORE_PAGE);
    });
    Element* close = AddPicture(promo, "Close", "close_box",
                                {BANNER_X + BANNER_W / 2 + 15 + BANNER_CLOSE / 2, BANNER_Y + 25},
                                {BANNER_CLOSE, BANNER_CLOSE}, true);
    Ref<Tables> lobby = tables;
    Util::AddEventTriggerListener(close, PointerEventKind::Click, [lobby] {
        if (Tables* t = lobby.get()) t->crossPromo();
    });
    tables->crossPromotion = promo;
    if (sibling.empty()) promo->setActive(false);
}

} // namespace marrowby
