/*
 * Sets up board, seats and a rules game so that a test can dictate the betting state directly. The
 * game is published through Game::singleton before the first frame, and beforeStart runs between
 * the two, so it sees the finished parts and the game but not yet the chip values for tableNum.
 */
#include "table/support/SeatFixture.h"

#include "anim/CustomAnimator.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/CanvasScaler.h"
#include "platform/core/Visuals.h"
#include "table/CardAnimator.h"
#include "table/GameBoard.h"
#include "table/Player.h"

namespace marrowby {

SeatFixture::SeatFixture(Harness::Options options, int tableNum,
                         const std::function<void(SeatFixture&)>& beforeStart)
    : h(options) {
    world = Element::create("World");
    canvas = Element::create("Canvas");
    canvas->addComponent<CanvasScaler>();
    board = BoardBuilder::buildBoard(world, canvas);
    seats = SeatBuilder::buildSeats(board, canvas);
    game = std::make_unique<Game>(view);
    Game::singleton = game.get();
    if (beforeStart) beforeStart(*this);
    h.runFrames(1);
    GameBoard::SetChipValuesForTable(tableNum);
}

// Clears the singleton only while it still points at this fixture's game, so a game installed
// since then stays in place.
SeatFixture::~SeatFixture() {
    if (Game::singleton == game.get()) Game::singleton = nullptr;
}

// The investment is not taken out of the stack: stage(1000, 20, 60) leaves the hero 1000 chips
// with 20 more pushed. Nobody counts as folded or gone afterwards.
void SeatFixture::stage(int stack, int heroInvested, int callLevel, int lastRaise, int smallBlind,
                        int bigBlind) {
    Game::smallBlind = smallBlind;
    Game::bigBlind = bigBlind;
    Game& g = *game;
    g.stacks.fill(stack);
    g.investmentInStage.fill(0);
    g.investmentInStage[0] = heroInvested;
    g.callLevel = callLevel;
    g.lastRaiseAmount = lastRaise;
    g.folded.fill(false);
    g.playerGone.fill(false);
    if (Player* p = seats.player) {
        p->SetStack(stack);
        p->SetPushChips(heroInvested);
    }
}

void SeatFixture::dealHeroCards() {
    board.cardAnimator->DealCard(5, (14 + 1) * 16 + 3);
    board.cardAnimator->DealCard(6, (13 + 1) * 16 + 1);
    // The deal counts as finished once no card animation is left, with 600 as the limit on the
    // wait.
    h.runUntil([&] { return board.cardAnimator->animations.empty(); }, 600);
}

std::string SeatFixture::text(const Label* label) {
    return label ? toUtf8(label->text) : std::string("<no label>");
}

float SeatFixture::alpha(const Element* e) {
    return Util::GetAlpha(e);
}

// A missing label gives -1, which cannot be mistaken for the 0 of a fully transparent one.
float SeatFixture::alpha(const Label* l) {
    return l ? l->color.a : -1.0f;
}

} // namespace marrowby
