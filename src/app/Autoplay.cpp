/*
 * Plays a set number of hands on a headless engine and audits the table's chips while doing so.
 * The command entry parses its arguments and hands them to the headless run, which builds the
 * engine, brings up the lobby and calls the main loop. That loop alternates between lobby and
 * table: it sits down, adds a bot, then advances frame by frame until the visit closes or the
 * hands are done. Checks run during play and again after each hand, once the table is idle. The
 * first problem found goes into the summary, which decides the exit status.
 */
#include "app/Autoplay.h"

#include "app/AppArgs.h"
#include "app/LayerHooks.h"
#include "app/Scenes.h"
#include "engine/Game.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/headless/Harness.h"
#include "shell/Bankroll.h"
#include "shell/SceneStack.h"
#include "table/CardAnimator.h"
#include "table/GameBoard.h"
#include "table/GameComponent.h"
#include "table/HeroBot.h"
#include "table/Opponent.h"
#include "table/Player.h"
#include "table/TableVisit.h"

#include <numeric>
#include <optional>

namespace marrowby {

namespace {

// Frames the lobby gets to start (it hands the table chips back) and a table to open.
constexpr int LOBBY_FRAMES = 3;
// An upper bound: the wait ends as soon as the table reports that it has started.
constexpr int OPENING_FRAMES = 10;

// Counts the element itself plus everything below it, so a leaf counts as 1.
int countElements(const Element* e) {
    int n = 1;
    for (const Element* c : e->children()) n += countElements(c);
    return n;
}

// Elements alive now, the dealt cards (which stay on the cloth until the next deal) left out.
int steadyElements() {
    // Whole trees are counted from the roots first, then each dealt card's subtree is taken off
    // again. Both card lists are read with one index, so dealtCards2 must be at least as long as
    // dealtCards.
    int n = 0;
    for (const Element* root : Engine::current().roots()) n += countElements(root);
    if (CardAnimator* cards = GameBoard::cardAnimator.get()) {
        for (size_t i = 0; i < cards->dealtCards.size(); ++i) {
            if (cards->dealtCards[i]) n -= countElements(cards->dealtCards[i].get());
            if (cards->dealtCards2[i]) n -= countElements(cards->dealtCards2[i].get());
        }
    }
    return n;
}

// The seats' own stacks, as their labels show them.
std::array<int, Game::MAX_PLAYERS> seatStacks(const GameComponent& table) {
    // Index 0 is the hero and opponent v sits at v + 1, the order in which the audit compares this
    // array with the rules' stacks. An empty seat counts as 0.
    std::array<int, Game::MAX_PLAYERS> s{};
    s[0] = Player::chipsInStack;
    for (int v = 0; v < Game::MAX_PLAYERS - 1; ++v)
        s[v + 1] = table.opponents[v] ? table.opponents[v]->chipsInStack : 0;
    return s;
}

int sum(const std::array<int, Game::MAX_PLAYERS>& a) {
    return std::accumulate(a.begin(), a.end(), 0);
}

// Keeps the wall clock in step with game time, so the double-tap guard and blind increases
// see the minutes the hands took.
class FrameClock {
public:
    explicit FrameClock(Harness& h) : h_(h) {}
    void frame() {
        const int fps = h_.engine().fixedFrameRate();
        ++frames_;
        // Worked out from the total frame count, so rounding never builds up: at 60 frames a
        // second the clock stands at 16, 33 and 50 ms after three frames, where adding 16 each
        // time would give 48.
        const int64_t ms = frames_ * 1000 / fps;
        h_.clock().advance(ms - shown_);
        shown_ = ms;
        h_.runFrames(1);
    }
    int64_t frames() const { return frames_; }

private:
    Harness& h_;
    int64_t frames_ = 0;
    int64_t shown_ = 0;
};

std::string yesNo(bool b) {
    return b ? "yes" : "no";
}

} // namespace

int AutoplaySitDown(int table, bool topUp) {
    const int buyIn = TableVisit::BuyInForTable(table);
    const int bankroll = Bankroll::ReturnBankroll();
    int added = 0;
    // With a buy-in of 500 and a bankroll of 120, 380 is added. The chips must be there before
    // OpenTable is called below.
    if (topUp && bankroll < buyIn) {
        added = buyIn - bankroll;
        Log::line("AUTOPLAY: BANKROLL TOPPED UP BY " + std::to_string(added));
        Bankroll::AddChips(added, false);
    }
    TableVisit::OpenTable(table);
    return added;
}

HeroBot* AddAutoplayBot(int64_t seed) {
    return Element::create("HeroBot")->addComponent<HeroBot>([seed](HeroBot& a) { a.seed = seed; });
}

AutoplaySummary RunAutoplay(Harness& h, const AutoplayOptions& options,
                            const std::function<void(std::string_view)>& print,
                            const std::function<void(const AutoplayHandReport&)>& onHand) {
    AutoplaySummary out;
    Prefs& prefs = h.engine().prefs();
    prefs.SetInt("prefs_animation", options.animation);
    prefs.SetInt("prefs_sound", 1);
    // Nobody watches the drag hint; it would only hold the first turn.
    prefs.SetInt(Player::RAISE_HELP_PREF, 1);
    // These preferences are stored before the first table is opened.
    prefs.Save();
    TableVisitHooks& hooks = TableVisit::Hooks();
    FrameClock clock(h);
    auto say = [&](const std::string& line) {
        if (print) print(line);
    };
    // Keeps only the first problem, as later ones may just follow from it. The outer loop stops on
    // it, but the visit in progress still plays on until its own loop ends.
    auto fail = [&](const std::string& problem) {
        if (out.problem.empty()) out.problem = problem;
    };

    while (out.hands < options.hands && !out.stuck && out.problem.empty()) {
        for (int i = 0; i < LOBBY_FRAMES; ++i) clock.frame();
        // The lobby hands the table chips back when it starts; one that does not yet is
        // stood in for here, so nothing is counted twice or lost.
        if (const int left = TableVisit::ChipsOnTable(); left != 0 && hooks.addChips) {
            hooks.addChips(left);
            TableVisit::StoreChipsOnTable(0);
        }
        // Moves the wall clock past the double-tap guard, so that opening a table soon after the
        // last one is not taken for a second tap. FrameClock adds only differences, so this jump
        // stays in the clock.
        h.clock().advance(TableVisit::DOUBLE_TAP_MS);
        out.chipsAdded += AutoplaySitDown(options.table, true);
        for (int i = 0; i < OPENING_FRAMES &&
                        !(GameComponent::singleton && GameComponent::singleton->started());
             ++i)
            clock.frame();
        // The Ref goes empty when the table closes, which is how the loop below notices the end of
        // a visit.
        Ref<GameComponent> table = GameComponent::singleton;
        if (!table || !table->started()) {
            fail("table " + std::to_string(options.table) + " did not open");
            break;
        }
        ++out.visits;

        // The plain scenes registered for this run bring no bot, so each visit gets one here. With
        // run seed 1, the second visit's bot is seeded with 7921.
        HeroBot* bot = AddAutoplayBot(AutoplayBotSeed(options.seed, out.visits));
        // The sum every later check of this visit is held against; a new visit takes a new one.
        const int total = sum(seatStacks(*table));
        int ended = 0;
        // Negative until the visit's first audited hand sets it.
        int baseline = -1;
        bool auditPending = false;
        int framesInHand = 0;
        while (table) {
            // Counts the hand in progress as played, so no extra one starts: with 100 wanted, 99
            // audited and one running, 100 < 100 is false.
            bot->startHands = out.hands + (table->handInProgress() ? 1 : 0) < options.hands;
            // The table may close during this frame, so it must not be touched again before the
            // check that follows.
            clock.frame();
            ++framesInHand;
            if (!table) break; // the visit is over: back in the lobby
            const Game& g = table->game();
            // Killing the app at any frame may lose the chips in the pot, never the stack.
            if (TableVisit::ChipsOnTable() != Player::chipsInStack)
                fail("hand " + std::to_string(out.hands + 1) + ": the stored table chips " +
                     std::to_string(TableVisit::ChipsOnTable()) + " are not the hero's stack " +
                     std::to_string(Player::chipsInStack));
            if (g.heroTurnPending()) {
                // Mid-hand the rules' stacks and the pot hold every chip of the table.
                const int inPlay =
                    std::accumulate(g.stacks.begin(), g.stacks.end(), 0) + g.currentPot;
                if (inPlay != total) {
                    out.conserved = false;
                    fail("hand " + std::to_string(out.hands + 1) + ": " + std::to_string(inPlay) +
                         " chips in play of " + std::to_string(total));
                }
            }
            if (table->handsEnded() > ended) {
                ended = table->handsEnded();
                // A hand can end while its chips are still moving to the seats, so the audit waits
                // for an idle table.
                auditPending = true;
            }
            if (auditPending && HeroBot::TableIdle(*table)) {
                auditPending = false;
                AutoplayHandReport r;
                r.hand = ++out.hands;
                r.visit = out.visits;
                const auto stacks = seatStacks(*table);
                r.tableChips = sum(stacks);
                // Three views must agree: the visit's starting total, the rules' stacks seat by
                // seat, and the stored table chips. Comparing seats also catches chips that
                // reached the wrong player while the sum still fits.
                r.conserved = r.tableChips == total && stacks == g.stacks &&
                              TableVisit::ChipsOnTable() == Player::chipsInStack;
                r.steadyElements = steadyElements();
                r.framesInHand = framesInHand;
                // The first hand sets the baseline, so whatever the table creates once while
                // starting up does not count as growth.
                if (baseline < 0) baseline = r.steadyElements;
                if (r.steadyElements != baseline) {
                    out.steady = false;
                    fail("hand " + std::to_string(r.hand) + ": " +
                         std::to_string(r.steadyElements) + " elements between hands, " +
                         std::to_string(baseline) + " after the first");
                }
                if (!r.conserved) {
                    out.conserved = false;
                    fail("hand " + std::to_string(r.hand) + ": the table holds " +
                         std::to_string(r.tableChips) + " of " + std::to_string(total) + " chips");
                }
                // Reset at the audit rather than at the hand's end, so the time the chips take to
                // settle belongs to the hand just finished.
                framesInHand = 0;
                if (onHand) onHand(r);
                if (options.reportEvery > 0 && r.hand % options.reportEvery == 0)
                    say("hands " + std::to_string(r.hand) + ": bankroll " +
                        std::to_string(hooks.returnBankroll ? hooks.returnBankroll() : 0) +
                        ", table " + std::to_string(Player::chipsInStack) + ", added " +
                        std::to_string(out.chipsAdded) + ", visits " + std::to_string(out.visits) +
                        ", conserved " + yesNo(out.conserved));
                // Leaves with the table still open; the hero's chips there are picked up by the
                // summary.
                if (out.hands >= options.hands) break;
            }
            // Also ends a visit in which no further hand gets going, since the count runs on
            // between hands.
            if (framesInHand > options.maxFramesPerHand) {
                out.stuck = true;
                fail("hand " + std::to_string(out.hands + 1) + " did not end within " +
                     std::to_string(options.maxFramesPerHand) + " frames");
                break;
            }
        }
    }
    out.frames = clock.frames();
    out.bankroll = hooks.returnBankroll ? hooks.returnBankroll() : 0;
    // Reported beside the bankroll because the last visit usually ends with chips still on the
    // table.
    out.tableChips = TableVisit::ChipsOnTable();
    say("autoplay: " + std::to_string(out.hands) + " hands at table " +
        std::to_string(options.table) + " in " + std::to_string(out.visits) +
        " visits, bankroll + table chips " + std::to_string(out.bankroll + out.tableChips) + " (" +
        std::to_string(out.chipsAdded) +
        " added for re-buys), chips conserved every hand: " + yesNo(out.conserved && !out.stuck));
    if (!out.problem.empty()) say("autoplay problem: " + out.problem);
    return out;
}

int AutoplayCommand(CliArgs args, CliIo& io, const std::filesystem::path& assets) {
    const std::vector<std::string> line(args.begin(), args.end());
    const AppArgs parsed = ParseAppArgs(line);
    switch (parsed.outcome) {
    case AppArgs::Outcome::Help: io.out(parsed.text); return 0;
    case AppArgs::Outcome::Bad: io.err(parsed.text); return CLI_BAD_ARGUMENTS;
    case AppArgs::Outcome::Run: break;
    }
    // A line can parse well and still ask for another way of running, which this command does not
    // offer.
    if (parsed.options.mode != AppMode::Headless) {
        io.err("marrowby: the headless autoplay runs with --headless --autoplay --hands N\n");
        return CLI_BAD_ARGUMENTS;
    }
    AutoplayOptions options;
    options.hands = parsed.options.hands;
    // Without a seed on the line, the default of AutoplayOptions stays.
    options.seed = parsed.options.seed.value_or(options.seed);
    options.table = parsed.options.table;
    return RunHeadlessAutoplay(options, io, assets);
}

int RunHeadlessAutoplay(const AutoplayOptions& options, CliIo& io,
                        const std::filesystem::path& assets) {
    Harness::Options ho;
    ho.assets = assets;
    ho.seed = static_cast<uint64_t>(options.seed);
    Harness h(ho);
    // Thousands of hands write millions of diagnostic lines; the summary is what counts.
    Log::setSink([](std::string_view) {});
    InstallLayerHooks();
    RegisterScenes(h.engine().scenes());
    SceneStack::SwitchToScene(LOBBY_SCENE);
    // One frame brings the lobby up, which RunAutoplay expects to find.
    h.runFrames(1);
    const AutoplaySummary s =
        RunAutoplay(h, options, [&](std::string_view line) { io.out(std::string(line) + "\n"); });
    // The problem text also covers failures the two flags do not, such as a table that did not
    // open or a changed element count.
    return s.conserved && !s.stuck && s.problem.empty() ? 0 : 1;
}

} // namespace marrowby
