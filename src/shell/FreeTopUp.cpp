/*
 * Decides when a player short of chips may have more for free, and pays them out. Check weighs the
 * chips held against the cheapest buy-in, then the stored time of the last top-up; Amount and
 * Claim go through it, so a claim obeys the same rule as the page. The offer component asks Check
 * on each update and sets the button and the text from the answer.
 */
#include "shell/FreeTopUp.h"

#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Visuals.h"
#include "shell/Bankroll.h"
#include "table/TableVisit.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace marrowby {

int FreeTopUp::SmallestBuyIn() {
    int least = INT_MAX;
    for (int t = 0; t < TableVisit::NUM_TABLES; ++t)
        least = std::min(least, TableVisit::BuyInForTable(t));
    return least;
}

int FreeTopUp::ChipsHeld() {
    // Added in 64 bits and then clamped, as the sum of two ints can overflow an int. A negative
    // table figure counts as nothing owed.
    const int64_t held =
        int64_t{Bankroll::ReturnBankroll()} + std::max(0, TableVisit::ChipsOnTable());
    return static_cast<int>(std::clamp<int64_t>(held, INT_MIN, INT_MAX));
}

int FreeTopUp::SecondsUntilNext() {
    const int32_t last = Engine::current().prefs().GetInt(LAST_TOP_UP, 0);
    if (last == 0) return 0;
    const int32_t since = Util::SecondsBetween(last, Util::NowInSeconds());
    // A clock put back (since < 0) must not hold the player for longer than a period.
    if (since < 0 || since >= PERIOD_SECONDS) return 0;
    // With 150 of the 600 seconds gone by, 450 are left.
    return PERIOD_SECONDS - since;
}

FreeTopUp::State FreeTopUp::Check() {
    if (ChipsHeld() >= SmallestBuyIn()) return State::NotNeeded;
    return SecondsUntilNext() == 0 ? State::Available : State::Waiting;
}

int FreeTopUp::Amount() {
    if (Check() != State::Available) return 0;
    // Fills up to the default rather than adding it: whoever holds more gets less.
    return std::max(0, Bankroll::DEFAULT_CHIPS - ChipsHeld());
}

bool FreeTopUp::Claim() {
    const int amount = Amount();
    if (amount <= 0) return false;
    Log::line("FREE TOP-UP: " + std::to_string(amount));
    // The time first: the bankroll's save below stores both together.
    Engine::current().prefs().SetInt(LAST_TOP_UP, Util::NowInSeconds());
    Bankroll::AddChips(amount, true);
    return true;
}

void FreeTopUpOffer::Take() {
    FreeTopUp::Claim();
}

void FreeTopUpOffer::update() {
    const FreeTopUp::State state = FreeTopUp::Check();
    if (Element* b = button.get()) b->setActive(state == FreeTopUp::State::Available);
    Element* e = text.get();
    Label* label = e ? e->findComponent<Label>() : nullptr;
    if (!label) return;
    std::string line;
    switch (state) {
    case FreeTopUp::State::NotNeeded: line = NOT_NEEDED_TEXT; break;
    case FreeTopUp::State::Available: line = BROKE_TEXT; break;
    case FreeTopUp::State::Waiting: {
        const int s = FreeTopUp::SecondsUntilNext();
        char clock[16];
        // 125 seconds reads "2:05".
        std::snprintf(clock, sizeof clock, "%d:%02d", s / 60, s % 60);
        line = std::string(WAITING_TEXT) + clock + ".";
        break;
    }
    }
    std::u16string text16 = toUtf16(line);
    if (label->text != text16) label->text = std::move(text16);
}

} // namespace marrowby
