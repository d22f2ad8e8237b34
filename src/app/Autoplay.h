// Autoplay without a window: `marrowby --headless --autoplay --hands N [--seed S] [--table T]`
// opens the lobby's table T (default 2) through OpenTable and lets the hero's bot play N hands
// at instant animation, re-buying through the lobby when the hero busts (first adding to the
// bankroll whatever the buy-in lacks). It prints a summary line every 100 hands and a final
// line: hands played, bankroll plus table chips, and whether the table's chips were conserved
// after every hand.
//
// The run has its own in-memory preference store and a temporary data folder, so none of it
// reaches the user's bankroll or statistics.
#pragma once

#include "foundation/CliIo.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace marrowby {

class HeroBot;
class Harness;

struct AutoplayOptions {
    int hands = 100;
    int64_t seed = 1;
    int table = 2;
    // Hands between summary lines.
    int reportEvery = 100;
    // A hand still running after this many frames is stuck.
    int maxFramesPerHand = 6000;
    // "prefs_animation" for the run: 0 quick, 1 slow, 2 none.
    int animation = 2;
};

// What the run saw after one hand, once every chip had landed.
struct AutoplayHandReport {
    int hand = 0;  // hands played so far, this one included
    int visit = 0; // table visits so far, this one included
    // Every seat's chips add up to what the visit started with, the rules' stacks agree with
    // the seats', and "chips_on_table" holds the hero's stack.
    bool conserved = true;
    int tableChips = 0;
    // Elements alive between hands, the dealt cards not counted.
    int steadyElements = 0;
    int framesInHand = 0;
};

struct AutoplaySummary {
    int hands = 0;
    int visits = 0;
    // Chips added to the bankroll so that a busted hero could buy in again.
    int chipsAdded = 0;
    int bankroll = 0;
    int tableChips = 0;
    bool conserved = true;
    // Elements between hands stayed at their first value in every visit.
    bool steady = true;
    bool stuck = false;
    int64_t frames = 0;
    std::string problem;
};

// ---- the steps every run that plays by itself takes ------------------------------------------

// Sits down at table from the lobby: first, when topUp allows, adds to the bankroll whatever
// the buy-in lacks (logged), then opens the table as its lobby button does. Returns the chips
// added.
int AutoplaySitDown(int table, bool topUp);
// The seed of the hero's bot on a run's visit-th visit (from 1).
constexpr int64_t AutoplayBotSeed(int64_t runSeed, int visit) {
    return runSeed * 7919 + visit;
}
// Puts the hero's bot, seeded with seed, on an element of its own in the current scene.
HeroBot* AddAutoplayBot(int64_t seed);

// ---- the headless run -------------------------------------------------------------------------

// Plays on h's engine, whose scenes are registered and whose history has started (the lobby
// is up). Writes the summary lines to print; onHand sees every hand.
AutoplaySummary RunAutoplay(Harness& h, const AutoplayOptions& options,
                            const std::function<void(std::string_view)>& print,
                            const std::function<void(const AutoplayHandReport&)>& onHand = {});

// The headless autoplay: builds a headless engine on assets, registers the game's scenes, runs,
// prints. 0 when every hand ended with the table's chips conserved.
int RunHeadlessAutoplay(const AutoplayOptions& options, CliIo& io,
                        const std::filesystem::path& assets);
// The same from the game's command line ("--headless --autoplay --hands N ..."), read as the
// game reads it: a bad line is one line on io.err and status 2, --help the usage.
int AutoplayCommand(CliArgs args, CliIo& io, const std::filesystem::path& assets);

} // namespace marrowby
