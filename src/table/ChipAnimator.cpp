#include "table/ChipAnimator.h"

#include "engine/CryptoUtil.h"
#include "foundation/StringUtils.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "table/GameBoard.h"
#include "table/Opponent.h"
#include "table/Player.h"

#include <algorithm>
#include <memory>

namespace marrowby {

namespace {

// The number an end callback carries, or -1 when it carries none.
int amountOf(const std::string& arg) {
    return StringUtils::toInt(arg, -1);
}

} // namespace

std::array<int, 4> ChipAnimator::ChipBreakdown(int amount) {
    std::array<int, 4> counts{};
    if (amount <= 0) return counts;
    // Largest chips first; the division does in one step what taking one chip at
    // a time would, and keeps a big stack of small chips cheap.
    for (int t = 3; t >= 0; --t) {
        const int value = GameBoard::chipValues[static_cast<size_t>(t)];
        if (value <= 0) continue;
        counts[static_cast<size_t>(t)] += amount / value;
        amount %= value;
    }
    // What is left lies below the smallest chip: one more smallest chip stands
    // for it, so an odd amount still shows and the loop of taking chips always
    // ends.
    if (amount > 0) ++counts[0];
    return counts;
}

int ChipAnimator::BreakdownValue(const std::array<int, 4>& counts) {
    int total = 0;
    for (size_t t = 0; t < 4; ++t) total += counts[t] * GameBoard::chipValues[t];
    return total;
}

int ChipAnimator::BreakdownCount(const std::array<int, 4>& counts) {
    return counts[0] + counts[1] + counts[2] + counts[3];
}

void ChipAnimator::AnimateChip(bool isPlayer, Element* chip, int totalChips, int chipNum,
                               bool isLast, int pushedChipsAndChipsToPush, Vec3 scale1, Vec3 scale2,
                               Vec3 endLoc, int numChipsOnTable) {
    const int n = std::max(1, std::min(totalChips, CHIPS_PER_ROW));
    // A little scatter, so a bet looks tossed rather than laid out.
    const float r1 = static_cast<float>(CryptoUtil::random(-0.03f, 0.03f));
    const float r2 = static_cast<float>(CryptoUtil::random(-0.15f, 0.15f));
    const Vec3 target = endLoc + Vec3{static_cast<float>(chipNum % n) * 0.05f -
                                          static_cast<float>(n) * 0.05f * 0.5f + r1,
                                      static_cast<float>(chipNum / n) * 0.25f + r2,
                                      static_cast<float>(numChipsOnTable) * -0.01f - 3.01f};

    auto step = std::make_shared<CustomAnimation>(chip, BET_FLIGHT_SECONDS);
    step->position2 = target;
    step->scale1 = scale1;
    step->scale2 = scale2;
    step->alpha1 = step->alpha2 = 1;
    step->async = !isLast;
    if (isLast) {
        if (isPlayer)
            step->endMethod = [this](const std::string& a) { SetPlayerPushChips(a); };
        else
            step->endMethod = [this](const std::string& a) { SetPushChips(a); };
        step->endArg = std::to_string(pushedChipsAndChipsToPush);
    }
    AddAnimation(std::move(step));
}

void ChipAnimator::AnimatePotCollect(Element* chip, bool isLast, int newChipTotal, Vec3 endLoc) {
    auto step = std::make_shared<CustomAnimation>(chip, POT_FLIGHT_SECONDS);
    step->position2 = endLoc;
    step->async = !isLast;
    if (isLast) {
        step->endMethod = [this](const std::string& a) { SetPotChips(a); };
        step->endArg = std::to_string(newChipTotal);
    }
    // After the step took its alphas, so the flight leaves the fainter shadow
    // alone.
    Util::SetAlpha(chip, POT_SHADOW_ALPHA);
    AddAnimation(std::move(step));
}

void ChipAnimator::AnimatePlayerCollect(bool isPlayer, int chipNum, Element* chip, bool isLast,
                                        int newChipTotal, Vec3 endLoc) {
    const Vec3 from = chip ? chip->localPosition() : endLoc;
    const Vec3 scale = chip ? chip->localScale() : Vec3{1, 1, 1};
    if (isPlayer) {
        const float duration = HERO_COLLECT_SECONDS_PER_UNIT * (from - endLoc).length();
        if (chipNum == 0) AddSound("chips");
        // Each chip is heard as it lands, one every other frame.
        AddSound("chip_player", 2 * chipNum + 2);
        auto step = std::make_shared<CustomAnimation>(chip, duration);
        step->position2 = endLoc;
        step->scale2 = scale / 0.75f;
        step->idleFrames = 2 * chipNum;
        step->destroyWhenDone = true;
        step->async = !isLast;
        // Every landing shows its running total, so the stack counts up chip by
        // chip.
        if (collecting_ != 0)
            step->endMethod = [this, c = collecting_, f = collectingFinal_, isLast,
                               newChipTotal](const std::string&) {
                LandCollectedChip(true, c, f, isLast, newChipTotal);
            };
        else
            step->endMethod = [this](const std::string& a) { SetPlayerStack(a); };
        step->endArg = std::to_string(newChipTotal);
        AddAnimation(std::move(step));
        return;
    }
    if (chipNum == 0) AddSound("chips");
    auto step = std::make_shared<CustomAnimation>(chip, OPPONENT_COLLECT_SECONDS);
    step->position2 = endLoc;
    step->scale2 = Vec3{scale.x * 0.25f, scale.y * 0.25f, 10};
    step->destroyWhenDone = true;
    step->async = !isLast;
    if (isLast) {
        if (collecting_ != 0)
            step->endMethod = [this, c = collecting_, f = collectingFinal_,
                               newChipTotal](const std::string&) {
                LandCollectedChip(false, c, f, true, newChipTotal);
            };
        else
            step->endMethod = [this](const std::string& a) { SetOpponentStack(a); };
        step->endArg = std::to_string(newChipTotal);
    }
    AddAnimation(std::move(step));
}

// ---- winnings on their way to this animator's seat ----

void ChipAnimator::BeginCollection(bool isPlayer, int finalStack) {
    collecting_ = ++collectionsBegun_;
    collectingFinal_ = finalStack;
    promisedStack_ = finalStack;
    promisedToHero_ = isPlayer;
}

void ChipAnimator::EndCollection() {
    collecting_ = 0;
}

std::optional<int> ChipAnimator::PromisedStack() const {
    if (collectionsLanded_ >= collectionsBegun_) return std::nullopt;
    return promisedStack_;
}

void ChipAnimator::SettleCollections() {
    if (collectionsLanded_ >= collectionsBegun_) return;
    collectionsLanded_ = collectionsBegun_;
    ShowSeatStack(promisedToHero_, promisedStack_);
}

void ChipAnimator::LandCollectedChip(bool isPlayer, int collection, int finalStack, bool isLast,
                                     int newChipTotal) {
    // Settled already, by this collection's last chip, a later one's, or before a new hand.
    if (collection <= collectionsLanded_) return;
    if (isLast) {
        collectionsLanded_ = collection;
        ShowSeatStack(isPlayer, finalStack);
        return;
    }
    const int current = SeatStack(isPlayer);
    const int shown = std::max(current, std::min(newChipTotal, finalStack));
    if (shown != current) ShowSeatStack(isPlayer, shown);
}

int ChipAnimator::SeatStack(bool isPlayer) const {
    if (isPlayer) return Player::chipsInStack;
    const Opponent* o = element()->findComponent<Opponent>();
    return o ? o->chipsInStack : 0;
}

void ChipAnimator::ShowSeatStack(bool isPlayer, int stack) {
    if (isPlayer)
        SetPlayerStack(std::to_string(stack));
    else
        SetOpponentStack(std::to_string(stack));
}

void ChipAnimator::SetPushChips(const std::string& arg) {
    const int n = amountOf(arg);
    if (n == -1) return;
    if (Opponent* o = element()->findComponent<Opponent>()) o->SetPushChips(n);
}

void ChipAnimator::SetPlayerPushChips(const std::string& arg) {
    Log::line("SET PLAYER PUSH CHIPS: " + arg);
    const int n = amountOf(arg);
    if (n == -1) return;
    if (Player* p = Player::singleton.get()) p->SetPushChips(n);
}

void ChipAnimator::SetPotChips(const std::string& arg) {
    const int n = amountOf(arg);
    if (n == -1) return;
    if (GameBoard* b = GameBoard::singleton.get()) b->SetPot(n);
}

void ChipAnimator::SetOpponentStack(const std::string& arg) {
    const int n = amountOf(arg);
    if (n == -1) return;
    if (Opponent* o = element()->findComponent<Opponent>()) o->SetStack(n);
}

void ChipAnimator::SetPlayerStack(const std::string& arg) {
    const int n = amountOf(arg);
    if (n == -1) return;
    if (Player* p = Player::singleton.get()) p->SetStack(n);
    // The stored table stack always follows the hero's stack, so closing the app
    // now loses nothing that has landed.
    Prefs& prefs = Engine::current().prefs();
    prefs.SetInt("chips_on_table", Player::chipsInStack);
    prefs.Save();
}

} // namespace marrowby
