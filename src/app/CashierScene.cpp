// The cashier page: the bankroll, and the ways to more chips — a rewarded video (with the
// count-down to the next reward), a survey, and rating the app.
#include "app/Scenes.h"

#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/Visuals.h"
#include "shell/AdViewTimer.h"
#include "shell/AdmobManager.h"
#include "shell/Bankroll.h"
#include "shell/Cashier.h"
#include "shell/CashierStore.h"
#include "shell/SurveyNetworking.h"

namespace marrowby {

namespace {
// Runs an operation of the page's cashier while it lives.
std::function<void()> on(Cashier* cashier, void (Cashier::*op)()) {
    Ref<Cashier> held = cashier;
    return [held, op] {
        if (Cashier* c = held.get()) (c->*op)();
    };
}
} // namespace

void BuildCashierScene() {
    Element* body = BuildPage("Cashier");
    auto* cashier = body->root()->addComponent<Cashier>();
    // The survey button asks through the component on the cashier's own element.
    body->root()->addComponent<SurveyNetworking>();
    Cashier::surveyRequest = [](Element& e) {
        if (SurveyNetworking* s = e.findComponent<SurveyNetworking>()) s->RequestSurveyURL();
    };
    // The run's video service keeper, if the lobby has not made it yet.
    Element::create("AdmobManager")->addComponent<AdmobManager>();
    Element::create("CashierStore")->addComponent<CashierStore>();

    Element* bankroll = AddText(body, "Bankroll", "", {0, 300}, {560, 50}, 30);
    bankroll->addComponent<Bankroll>();
    AddText(body, "Free chips text",
            "Watch a video for " + std::to_string(AdmobManager::REWARD_CHIPS) +
                " chips, or rate the app for 2000.",
            {0, 225}, {560, 70}, 24);

    AddPageButton(body, "Watch a Video", 130, on(cashier, &Cashier::ViewAd));
    Element* timer = AddPlaced(body, "Ad Timer", {0, 60}, {400, 40});
    AddText(timer, "Caption", "Next reward in", {-50, 0}, {220, 40}, 22);
    Element* clock = AddText(timer, "Time", "", {110, 0}, {100, 40}, 24);
    timer->addComponent<AdViewTimer>()->timerText = clock->findComponent<Label>();

    Element* survey =
        AddPageButton(body, "Take a Survey", -40, on(cashier, &Cashier::SurveyAction));
    survey->setActive(bool(Cashier::surveyRequest));

    Element* rate = AddPageButton(body, "Rate the App", -150, on(cashier, &Cashier::RateAction));
    cashier->rateButton = rate;
    // Rating pays once: after the store page has been opened from here the button is gone.
    rate->setActive(Engine::current().prefs().GetInt(Cashier::REVIEWED, 0) == 0);

    AddText(body, "Chip packs text", "Chip packs", {0, -255}, {400, 40}, 26);
    for (int i = 0; i < static_cast<int>(CashierStore::PACKS.size()); ++i) {
        const std::string caption = std::to_string(CashierStore::PACKS[i].chips / 1000) + "k Chips";
        Element* pack = AddPicture(body, "Pack " + std::to_string(i), "dialog_button",
                                   {(static_cast<float>(i) - 1) * 200, -320}, {190, 86});
        AddCentredLabel(AddFill(pack, "Label"), caption, 30);
        Util::AddEventTriggerListener(pack, PointerEventKind::Click, [i] { CashierStore::Buy(i); });
    }
}

} // namespace marrowby
