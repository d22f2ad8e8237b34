/*
 * Runs the visible side of the poker table: it seats the opponents, moves bets onto the pot piles
 * and sends pots to the winners. GatherChipsToPot takes the chips out of the seats' lists, records
 * them in chipsInPot and queues their flights on the board's animator; CollectChipsForWinner
 * queues flights on the winner's own animator instead. Both work out the final amount before
 * queueing and attach it to the last chip, so the labels follow the landings. The static functions
 * reach the open board and its animators through static Refs that start fills, and they test these
 * for null before use.
 */
#include "table/GameBoard.h"

#include "engine/Game.h"
#include "engine/Opponents.h"
#include "engine/Statistics.h"
#include "foundation/StringUtils.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Statics.h"
#include "platform/core/TextLayout.h"
#include "platform/core/Visuals.h"
#include "table/CardAnimator.h"
#include "table/ChipAnimator.h"
#include "table/Opponent.h"
#include "table/OpponentCatalogue.h"
#include "table/Player.h"
#include "table/Sounds.h"
#include "table/TableVisit.h"
#include "ui/Iris.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

namespace marrowby {

Ref<GameBoard> GameBoard::singleton;
std::array<int, 4> GameBoard::chipValues{10, 50, 100, 500};
std::optional<std::array<int, GameBoard::NUM_PILES>> GameBoard::chipCounts;
std::optional<std::array<int, GameBoard::NUM_PILES>> GameBoard::chipTypes;
int GameBoard::currentPot = 0;
int GameBoard::dealerIndex = 0;
Ref<CardAnimator> GameBoard::cardAnimator;
Ref<ChipAnimator> GameBoard::chipAnimator;
ChipList GameBoard::chipsInPot;

namespace {

// Before any table opens the board shows the middle table's chips, as the blinds do.
constexpr std::array<int, 4> DEFAULT_CHIP_VALUES{10, 50, 100, 500};

// Gives Statics a function that puts the board's shared state back to its initial values. A new
// static member of GameBoard needs a line here too, or it would keep its value through such a
// reset.
const bool registered = Statics::add([] {
    GameBoard::singleton.reset();
    GameBoard::chipValues = DEFAULT_CHIP_VALUES;
    GameBoard::chipCounts.reset();
    GameBoard::chipTypes.reset();
    GameBoard::currentPot = 0;
    GameBoard::dealerIndex = 0;
    GameBoard::cardAnimator.reset();
    GameBoard::chipAnimator.reset();
    GameBoard::chipsInPot.clear();
});

// One row per table number, smallest value first, because a chip's type is its index in the row. A
// new value also needs its face picture in ChipStack::SpriteNames.
constexpr std::array<std::array<int, 4>, 5> TABLE_CHIP_VALUES{{
    {1, 5, 10, 25},
    {5, 10, 25, 100},
    {10, 50, 100, 500},
    {25, 100, 500, 1000},
    {100, 500, 1000, 5000},
}};

// Every seat shows this many big blinds until the controller sets the real stacks.
constexpr int BUY_IN_BIG_BLINDS = 50;
// Where pot piles start relative to the pot location: two rows of six, 0.55 apart, centred.
constexpr Vec3 PILES_ORIGIN{-1.375f, 0.225f, 0};
constexpr float PILE_SPACING = 0.55f;
constexpr float PILE_ROW_DROP = 0.5f;
// Within a pile, each further chip lies 0.02 higher in y and 0.1 lower in z than the one under it.
constexpr float CHIP_RISE = 0.02f;
constexpr float CHIP_NEARER = 0.1f;
constexpr float DEALER_BUTTON_SECONDS = 0.2f;
// The seating flags cover every identity index a catalogue may hold.
constexpr int IDENTITY_FLAGS = 200;

// Stream output drops trailing zeros, so the log shows 0.02 where std::to_string would give
// 0.020000.
std::string decimal(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

void setText(Label* label, std::string_view text) {
    if (label) label->text = toUtf16(text);
}

// A world sprite takes precedence over an Image; an element with neither is left as it is.
void putSprite(Element* e, SpritePtr sprite) {
    if (auto* s = e->findComponent<WorldSprite>())
        s->sprite = std::move(sprite);
    else if (auto* i = e->findComponent<Image>())
        i->sprite = std::move(sprite);
}

Player* hero() {
    return Player::singleton.get();
}

} // namespace

// ================= Operations =================

void GameBoard::SetPot(int numChips) {
    currentPot = numChips;
    Label* label = potText.get();
    if (currentPot != 0) {
        Util::SetAlpha(label, POT_TEXT_ALPHA);
    } else {
        Util::SetAlpha(label, 0);
        // The list holds Refs, not the chips themselves, so clearing it forgets the chips without
        // destroying their elements.
        chipsInPot.clear();
        Log::line("CLEARING POT");
    }
    setText(label, "$" + StringUtils::NumericAbbreviation(currentPot));
}

void GameBoard::SetMessage(std::string_view m) {
    Label* label = message.get();
    if (!label) return;
    // Remembers the size before anything shrinks the label. Later messages start from this stored
    // size, so one long text does not leave the next one small.
    if (messageFontSize_ <= 0) messageFontSize_ = label->fontSize;
    label->text = toUtf16(m);
    label->fontSize = messageFontSize_;
    // Names and shares make some results long: fit the whole text, unwrapped, in the box.
    const Vec2 box = label->element()->rect().size();
    if (m.empty() || box.x <= 0 || box.y <= 0) return;
    TextRequest request;
    request.text = label->text;
    request.font = label->font;
    request.size = messageFontSize_;
    // Measured unwrapped, so preferredWidth is the width of the longest line as written and can be
    // compared with the box.
    request.wrap = false;
    request.width = box.x;
    request.height = box.y;
    const TextLayoutResult laid = Engine::current().textLayout().layout(request);
    // The tighter of the two ratios wins. For a box 300 wide and text 400 wide that fits in
    // height, the scale is 0.75 and a font size of 40 becomes 30. Rounding down keeps the text
    // from growing past the fit.
    float scale = 1;
    if (laid.preferredWidth > box.x) scale = std::min(scale, box.x / laid.preferredWidth);
    if (laid.preferredHeight > box.y) scale = std::min(scale, box.y / laid.preferredHeight);
    label->fontSize = std::floor(messageFontSize_ * scale);
}

void GameBoard::MoveDealerButton(int playerNum) {
    Element* button = dealerButton.get();
    if (playerNum == -1) {
        if (button) button->setActive(false);
        return;
    }
    if (playerNum < 0 || playerNum >= static_cast<int>(dealerButtons.size())) {
        Log::line("DEALER BUTTON: NO SEAT " + std::to_string(playerNum));
        return;
    }
    if (!button) return;
    button->setActive(true);
    Log::line("Placing dealer button: " + std::to_string(playerNum));
    ChipAnimator* animator = chipAnimator.get();
    const Element* marker = dealerButtons[static_cast<size_t>(playerNum)].get();
    if (!animator || !marker) return;
    auto step = std::make_shared<CustomAnimation>(button, DEALER_BUTTON_SECONDS);
    // The marker's local position is used as the button's target, so the button and the markers
    // must share one parent space.
    step->position2 = marker->localPosition();
    animator->AddAnimation(std::move(step));
}

void GameBoard::SetChipValuesForTable(int tableNum) {
    if (tableNum >= 0 && tableNum < static_cast<int>(TABLE_CHIP_VALUES.size()))
        chipValues = TABLE_CHIP_VALUES[static_cast<size_t>(tableNum)];
    Log::line("TABLE NUM: " + std::to_string(tableNum));
}

// The Refs are copied before SetPushChips(0) makes a seat forget its chips; the other way round
// there would be nothing left to return. Chips already destroyed stay in the list as empty Refs,
// so callers have to test the entries.
ChipList GameBoard::ReturnAllPushChipsAndClear(bool clear) {
    ChipList list;
    if (GameBoard* board = singleton.get()) {
        for (const Ref<Opponent>& seat : board->opponents) {
            Opponent* o = seat.get();
            if (!o) continue;
            for (const auto& chip : o->chipsOnTable) list.push_back(chip);
            if (clear) o->SetPushChips(0);
        }
    }
    // The hero's chip list is static, so it is returned even when no board is open.
    for (const auto& chip : Player::chipsOnTable) list.push_back(chip);
    if (clear)
        if (Player* p = hero()) p->SetPushChips(0);
    return list;
}

Opponent* GameBoard::ReturnOpponent(int opponentNum) {
    GameBoard* board = singleton.get();
    if (!board || opponentNum < 0 || opponentNum >= static_cast<int>(board->opponents.size()))
        return nullptr;
    return board->opponents[static_cast<size_t>(opponentNum)].get();
}

// Piles 0 to 5 form the first row and 6 to 11 the second, which is shifted by 0.5 down in both y
// and z. For pile 7 and n = 3, column and row are both 1: x = -1.375 + 0.55 = -0.825, y = 0.225 -
// 0.5 + 0.04 = -0.235, z = -0.5 - 0.3 = -0.8.
Vec3 GameBoard::PileOffset(int pile, int n) {
    const float column = static_cast<float>(pile % 6);
    const float row = static_cast<float>(pile / 6);
    return PILES_ORIGIN + Vec3{column * PILE_SPACING, -row * PILE_ROW_DROP, -row * PILE_ROW_DROP} +
           Vec3{0, static_cast<float>(n - 1) * CHIP_RISE, -static_cast<float>(n) * CHIP_NEARER};
}

void GameBoard::GatherChipsToPot() {
    Log::line("GATHER CHIPS TO POT");
    // The piles persist between the gatherings of one hand, so later bets continue on the piles
    // already begun. Counts and types are created together, which is why testing one of them is
    // enough.
    if (!chipCounts) {
        chipCounts.emplace();
        chipTypes.emplace();
        chipCounts->fill(0);
        chipTypes->fill(0);
    }
    ChipList list;
    // Destroyed chips are dropped here, so the loops below can use the elements without testing
    // them and the last index is sure to be a chip that flies.
    for (Ref<Element>& chip : ReturnAllPushChipsAndClear(true))
        if (chip) list.push_back(std::move(chip));

    // The whole sum is needed before the first flight is queued, because the total travels with
    // the flights.
    int total = 0;
    for (const Ref<Element>& chip : list) {
        total += ChipStack::ChipValue(chip.get());
        chipsInPot.push_back(chip);
    }

    GameBoard* board = singleton.get();
    ChipAnimator* animator = chipAnimator.get();
    if (!list.empty() && animator)
        Sounds::ChipSound(static_cast<int>(list.size()), *animator, false);

    const Element* pot = board ? board->potLoc.get() : nullptr;
    const Vec3 potAt = pot ? pot->localPosition() : Vec3{};
    std::array<int, NUM_PILES>& counts = *chipCounts;
    std::array<int, NUM_PILES>& types = *chipTypes;
    for (size_t k = 0; k < list.size(); ++k) {
        Element* chip = list[k].get();
        // Keeps the type usable for the piles: a chip without a type is piled as type 0.
        const int type = std::max(0, ChipStack::ChipType(chip));
        // One chip type per pile and at most a pile's worth; the last pile takes whatever
        // finds no other place.
        size_t p = 0;
        // Takes the first pile that is empty or has room for this type. Thirty chips of one type
        // on an empty table put 25 on pile 0 and 5 on pile 1. When no pile before the last fits,
        // the loop ends at p = 11 without a test, so that pile may exceed 25 and mix types.
        for (; p < NUM_PILES - 1; ++p)
            if (counts[p] == 0 || (counts[p] < CHIPS_PER_PILE && types[p] == type)) break;
        counts[p] += 1;
        types[p] = type;
        const int n = counts[p];
        const Vec3 target = potAt + PileOffset(static_cast<int>(p), n);
        Log::line("CHIP COUNTS: " + std::to_string(counts[0]) + "\t" +
                  decimal(static_cast<float>(n - 1) * CHIP_RISE));
        chip->setAsLastSibling();
        // currentPot is still the amount from before this gathering, as the label changes only on
        // landing. With 300 in the pot and bets worth 150, the last chip sets 450.
        if (animator)
            animator->AnimatePotCollect(chip, k + 1 == list.size(), currentPot + total, target);
    }
}

// Works in three steps: find the seat's stack, target and animator; fix the final stack; queue the
// living chips from the end of the list to its front. Without an animator the stack is set
// directly, and for a seat that does not exist nothing changes.
ChipAnimator* GameBoard::CollectChipsForWinner(const ChipList& chips, int playerIndex,
                                               int realPushTotal) {
    const bool isPlayer = playerIndex == 0;
    Player* p = isPlayer ? hero() : nullptr;
    Opponent* o = isPlayer ? nullptr : ReturnOpponent(playerIndex - 1);
    int stack = 0;
    Vec3 target;
    ChipAnimator* animator = nullptr;
    if (isPlayer) {
        stack = Player::chipsInStack;
        if (p)
            if (const Element* e = p->playerStack.get()) target = e->localPosition();
        animator = Player::animator.get();
    } else if (o) {
        stack = o->chipsInStack;
        if (const Element* e = o->stackCenter.get()) target = e->localPosition();
        animator = o->animator.get();
    }
    // Chips of an earlier pot layer may still be flying to this seat: its old value is the
    // stack it has once they have landed.
    if (animator)
        if (const std::optional<int> promised = animator->PromisedStack()) stack = *promised;
    // If a stack of 1000 is already promised 500 from a first pot layer, a second layer of 200
    // must end at 1700, not 1200.
    const int finalStack = realPushTotal + stack;
    Log::line("COLLECTING CHIPS: " + std::to_string(playerIndex) + " " + std::to_string(stack) +
              " " + std::to_string(realPushTotal));

    // The last chip to fly (normally the list's first) carries the exact final stack, so the
    // stack ends right even when the chips' face values do not add up to the share.
    int lastAlive = -1;
    // Finds the living chip with the lowest index. The flight loop runs backwards, so this chip is
    // queued last.
    for (size_t i = 0; i < chips.size(); ++i)
        if (chips[i]) {
            lastAlive = static_cast<int>(i);
            break;
        }
    int animated = 0;
    if (animator) {
        // Must come before the first AnimatePlayerCollect, since only chips queued between here
        // and EndCollection belong to this collection.
        animator->BeginCollection(isPlayer, finalStack);
        int stackSoFar = stack;
        for (int i = static_cast<int>(chips.size()) - 1; i >= lastAlive && lastAlive >= 0; --i) {
            Element* chip = chips[static_cast<size_t>(i)].get();
            if (!chip) continue;
            const bool isLast = i == lastAlive;
            // Running totals follow the face values until the last chip, which takes the exact
            // result. With stack 1000, a share of 300 and chips worth 100, 100 and 50, the totals
            // are 1050, 1150 and then 1300, although the faces add up to only 250.
            const int running = isLast ? finalStack : stackSoFar + ChipStack::ChipValue(chip);
            stackSoFar = running;
            // animated counts the chips queued so far, not list positions, so destroyed chips
            // leave no gaps in the numbering.
            animator->AnimatePlayerCollect(isPlayer, animated, chip, isLast, running, target);
            ++animated;
        }
        animator->EndCollection();
        // Nothing flies: the stack is set at once (through the landing callback, so the stored
        // table stack follows too), and chips of an earlier layer still in the air land
        // without changing it.
        if (animated == 0) animator->SettleCollections();
    } else if (isPlayer) {
        if (p) p->SetStack(finalStack);
    } else if (o) {
        o->SetStack(finalStack);
    }
    return animator;
}

void GameBoard::ShowRules() {
    Iris::ShowMessageWithTitle(
        "Tournament Rules",
        "Play 10 poker hands and grow your chip stack as large as possible.\n\nYour match "
        "opponent (a real person) will face the exact same AI bots as you and ALL dealt cards "
        "will be exactly the same.\n\nFor you to win, you will have to outplay your match "
        "opponent.");
}

// ================= Lifecycle =================

void GameBoard::start() {
    (void)registered;
    Statistics::Init();
    singleton = this;
    dealerIndex = 0;
    cardAnimator = element()->findComponent<CardAnimator>();
    if (CardAnimator* c = cardAnimator.get()) c->dealerIndex = 0;
    chipAnimator = element()->findComponent<ChipAnimator>();

    // Done before any chip is valued here, because chip values and face names are read from
    // chipValues.
    SetChipValuesForTable(TableVisit::tableNum);
    setText(potText.get(), "");
    chipsInPot.clear();

    // With a big blind of 20 every seat opens at 1000.
    const int buyIn = Game::bigBlind * BUY_IN_BIG_BLINDS;
    for (const Ref<Opponent>& seat : opponents)
        if (Opponent* o = seat.get()) o->SetStack(buyIn);
    if (Player* p = player.get()) p->SetStack(buyIn);

    // Has to follow the buy-in loop, which would otherwise overwrite the zero stacks. Index 2 is
    // the middle seat.
    if (Engine::current().prefs().GetInt("prefs_opponents", 0) == 1) {
        // Heads-up: only the middle seat stays; the others' empty stacks make the table
        // controller count them gone from the first hand.
        for (size_t i : {0u, 1u, 3u, 4u})
            if (Opponent* o = opponents[i].get()) {
                o->SetStack(0);
                o->element()->setActive(false);
            }
    }

    // Leaving -1 starts the fade in update, which counts on while LateStart is still waiting to
    // seat the identities.
    updateCount = 0;
    startRoutine(LateStart());
}

Routine GameBoard::LateStart() {
    co_await Wait(0.1f);
    seatOpponents();
}

void GameBoard::seatOpponents() {
    const int numIdentities = Opponents::numOpponents;
    if (numIdentities < 5) {
        Log::line("SEATING: ONLY " + std::to_string(numIdentities) + " OPPONENT IDENTITIES");
        if (numIdentities <= 0) return;
    }
    // Marks the identities already seated, so that no two seats show the same one while enough are
    // available.
    std::array<bool, IDENTITY_FLAGS> taken{};
    Game* game = Game::singleton;
    for (size_t i = 0; i < opponents.size(); ++i) {
        // The weighted draw repeats until it finds an identity no earlier seat took. The
        // bound only matters for a catalogue smaller than the table, which then repeats.
        int index = OpponentCatalogue::RandomOpponentIndex();
        for (int tries = 0; tries < 10000; ++tries) {
            // An index outside the flags can't be checked for repeats and counts as a failed try;
            // if the tries run out, the last index drawn is used.
            if (index >= 0 && index < IDENTITY_FLAGS && !taken[static_cast<size_t>(index)]) break;
            index = OpponentCatalogue::RandomOpponentIndex();
        }
        // A negative index means no identity was drawn, and the seat keeps its current picture,
        // name and skew.
        if (index < 0) continue;
        if (index < IDENTITY_FLAGS) taken[static_cast<size_t>(index)] = true;

        if (Opponent* o = opponents[i].get()) {
            putSprite(o->element(), OpponentCatalogue::ReturnSprite(index));
            Util::SetAlpha(o->element(), 0);
        }
        setText(opponentNames[i].get(), OpponentCatalogue::ReturnName(index));
        // Picture, name and skew use the same i, so opponents, opponentNames and aiSkews must list
        // the seats in the same order.
        if (game) game->aiSkews[i] = Opponents::skewNumberOf(index);
    }
}

void GameBoard::update() {
    // Negative values mean idle, either before start or after the fade.
    if (updateCount < 0) return;
    // The first frame gives 1/60 and the sixtieth gives 1, the full seat alpha. The next frame
    // exceeds 1, sets the full alpha once more and ends the fade. Halfway, at updateCount 29, the
    // alpha is 0.5 * 203/255, about 0.4.
    const float a = static_cast<float>(updateCount + 1) / FADE_IN_FRAMES;
    float alpha;
    if (a > 1) {
        updateCount = -999;
        alpha = SEAT_PICTURE_ALPHA;
    } else {
        ++updateCount;
        alpha = a * SEAT_PICTURE_ALPHA;
    }
    for (const Ref<Opponent>& seat : opponents)
        if (Opponent* o = seat.get()) Util::SetAlpha(o->element(), alpha);
}

} // namespace marrowby
