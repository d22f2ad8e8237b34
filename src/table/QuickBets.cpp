/*
 * Turns a tap on one of four bet sizes into an amount staged on the raise control. Build lays out
 * the bar and wires each button's click to Choose; lateUpdate then shows or hides the bar and dims
 * its buttons each frame. Both Choose and lateUpdate ask OfferFor, which works from the current
 * game state, so what is drawn and what a tap stages follow the same rule.
 */
#include "table/QuickBets.h"

#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/PointerEvents.h"
#include "platform/core/Prefs.h"
#include "platform/core/Visuals.h"
#include "table/RaiseButton.h"
#include "ui/Pictures.h"

#include <algorithm>
#include <string>

namespace marrowby {

namespace {

// A row over the hero's cards and action text, left of the bet: the right of the seat belongs
// to the preview chips (whose largest column grows upwards with the amount), the raise
// control's path and the action button.
constexpr float BAR_Y = -207;
constexpr float FIRST_X = -268, PITCH = 67;
constexpr Vec2 BUTTON_SIZE{63, 34};
constexpr float FONT = 15;

} // namespace

QuickBets::Offer QuickBets::OfferFor(const Game& g, Size size) {
    const RaiseButton::Range r = RaiseButton::RaiseRange(g);
    if (r.hi <= 0) return {};
    if (size == ALL_IN) return {r.hi, true};
    int raw = r.lo;
    if (size == HALF_POT || size == POT) {
        // A pot-sized raise puts in, above the call, the pot as it stands once the hero called.
        const double pot = g.currentPot + (g.callLevel - g.investmentInStage[0]);
        // With 60 in the pot, a call level of 40 and 20 already in, the pot after the call is 80.
        // At a small blind of 15 that snaps down to 75, and half of it, 40, to 30.
        raw = RaiseButton::SnapToSmallBlind(size == POT ? pot : pot / 2, Game::smallBlind);
    }
    // The offer is judged on the amount before clamping: one below the range is lifted to r.lo and
    // stays enabled, one at or above r.hi is dimmed. When r.lo equals r.hi, MIN is dimmed too and
    // only the all-in is left.
    return {std::clamp(raw, r.lo, r.hi), raw < r.hi};
}

bool QuickBets::Enabled() {
    return Engine::current().prefs().GetInt(PREF, 0) != 1;
}

void QuickBets::Choose(Size size) {
    const Game* g = Game::singleton;
    RaiseButton* control = raiseButton.get();
    if (!on_ || !g || !control || size < 0 || size >= SIZES) return;
    if (!g->heroTurnPending() || g->folded[0]) return;
    // Worked out afresh, because dimming only changes the alpha and a dimmed button still passes
    // its click here.
    const Offer offer = OfferFor(*g, size);
    if (offer.enabled) control->SetRaise(offer.raise);
}

QuickBets* QuickBets::Build(Element* canvas, RaiseButton* raiseButton) {
    Element* holder = Element::create("QuickBets", canvas);
    holder->setSizeDelta({0, 0});
    holder->setAnchoredPosition({0, 0});
    Element* bar = Element::create("QuickBetBar", holder);
    bar->setSizeDelta({0, 0});
    bar->setAnchoredPosition({0, BAR_Y});
    std::array<Element*, SIZES> made{};
    std::array<Label*, SIZES> labels{};
    for (int s = 0; s < SIZES; ++s) {
        Element* b = Element::create(std::string("Quick ") + CAPTIONS[s], bar);
        b->setSizeDelta(BUTTON_SIZE);
        b->setAnchoredPosition({FIRST_X + PITCH * static_cast<float>(s), 0});
        b->addComponent<Image>([](Image& i) { i.sprite = Pictures::Get("button_quick_bet"); });
        Element* text = Element::create("Text", b);
        text->setAnchors({0, 0}, {1, 1});
        text->setSizeDelta({0, 0});
        labels[s] = text->addComponent<Label>([&](Label& l) {
            l.text = toUtf16(CAPTIONS[s]);
            l.fontSize = FONT;
            l.hAlign = HAlign::Center;
            l.vAlign = VAlign::Middle;
            l.wrap = false;
            l.raycastTarget = false;
        });
        made[s] = b;
    }
    bar->setActive(false);
    // The component goes on the holder and not on the bar, so that hiding the bar does not switch
    // off the element whose lateUpdate has to show it again.
    QuickBets* q = holder->addComponent<QuickBets>([&](QuickBets& c) {
        for (int s = 0; s < SIZES; ++s) {
            c.buttons[s] = made[s];
            c.captions[s] = labels[s];
        }
        c.raiseButton = raiseButton;
    });
    const Ref<QuickBets> ref(q);
    for (int s = 0; s < SIZES; ++s) {
        // The click holds a Ref and looks it up each time, so a tap after the component is gone
        // does nothing.
        Util::AddEventTriggerListener(made[s], PointerEventKind::Click, [ref, s] {
            if (QuickBets* c = ref.get()) c->Choose(static_cast<Size>(s));
        });
    }
    return q;
}

void QuickBets::start() {
    // Read once, so a change of the preference does not reach a bar that has already started.
    on_ = Enabled();
}

void QuickBets::lateUpdate() {
    const Game* g = Game::singleton;
    const RaiseButton* control = raiseButton.get();
    const bool showing = on_ && g && control && control->element()->activeInHierarchy() &&
                         control->accepting() && g->heroTurnPending() && !g->folded[0];
    // The bar is not stored; it is found as the parent the buttons share, and any button still
    // there will do.
    Element* bar = nullptr;
    for (const Ref<Element>& b : buttons)
        if (b) bar = b->parent();
    if (!bar) return;
    if (bar->activeSelf() != showing) bar->setActive(showing);
    if (!showing) return;
    for (int s = 0; s < SIZES; ++s) {
        if (!buttons[s]) continue;
        const bool offered = OfferFor(*g, static_cast<Size>(s)).enabled;
        const float alpha = offered ? 1.0f : DIMMED_ALPHA;
        Util::SetAlpha(buttons[s].get(), alpha);
        if (captions[s]) Util::SetAlpha(captions[s].get(), alpha);
    }
}

} // namespace marrowby
