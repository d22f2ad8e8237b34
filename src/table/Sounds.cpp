/*
 * Turns a sound name into a delayed clip at a chosen distance. play looks the name up in a
 * constant table, picks a clip from the family and starts a routine that waits and then plays it.
 * ChipSound works at the other end: it only queues a name on an animator, and that name has to
 * match a table entry to be heard. The deal rotation is static state shared by every deal sound.
 */
#include "table/Sounds.h"

#include "anim/CustomAnimator.h"
#include "engine/CryptoUtil.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"

#include <string_view>

namespace marrowby {

int Sounds::lastDealSound = 0;

namespace {

// Initialising this constant is what registers the reset, so it must stay even though its value
// carries no information.
const bool registered = Statics::add([] { Sounds::lastDealSound = 0; });

// How each name is heard: which family, after how long, and from how near (smaller z is nearer
// the listener). The hero's sounds are the nearest, the opponents' the farthest.
enum class Family { Chip1, Chip2, Chip3, AnyChip, Chips, Check, Fold, Deal };

struct SoundSpec {
    std::string_view name;
    Family family;
    float delay;
    int z;
};

// A bet's clink comes about a quarter second after its step, while the chips are in the air.
constexpr SoundSpec SOUNDS[] = {
    {"chip1_player", Family::Chip1, 0.24f, -6},  {"chip2_player", Family::Chip2, 0.24f, -6},
    {"chip3_player", Family::Chip3, 0.24f, -6},  {"chip1_opponent", Family::Chip1, 0.23f, 0},
    {"chip2_opponent", Family::Chip2, 0.23f, 0}, {"chip3_opponent", Family::Chip3, 0.23f, 0},
    {"chips", Family::Chips, 0.23f, -4},         {"chip_player", Family::AnyChip, 0, -5},
    {"check_opponent", Family::Check, 0, -5},    {"check_hero", Family::Check, 0, -7},
    {"fold_hero", Family::Fold, 0.25f, 0},       {"fold_opponent", Family::Fold, 0, 1},
    {"deal_opponent", Family::Deal, 0, 0},       {"deal_community", Family::Deal, 0, -3},
    {"deal_hero", Family::Deal, 0, -6},
};

// Returns null for a name not in the table, which play takes as nothing to do. The match is exact,
// including the suffix.
const SoundSpec* find(std::string_view name) {
    for (const SoundSpec& s : SOUNDS)
        if (s.name == name) return &s;
    return nullptr;
}

} // namespace

void Sounds::start() {
    (void)registered;
    claimInstance();
}

void Sounds::play(const std::string& soundName) {
    const SoundSpec* spec = find(soundName);
    if (!spec) return;
    const float delay = HardwareDelay(spec->delay);
    const int z = spec->z;
    switch (spec->family) {
    case Family::Chip1: startRoutine(PlayAfter(chip1, delay, z)); break;
    case Family::Chip2: startRoutine(PlayAfter(chip2, delay, z)); break;
    case Family::Chip3: startRoutine(PlayAfter(chip3, delay, z)); break;
    case Family::Chips: startRoutine(PlayAfter(chips, delay, z)); break;
    case Family::AnyChip: {
        const double r = CryptoUtil::random();
        startRoutine(PlayAfter(r < 0.33 ? chip1 : (r < 0.66 ? chip2 : chip3), delay, z));
        break;
    }
    case Family::Check: {
        const double r = CryptoUtil::random();
        startRoutine(PlayAfter(r < 0.33 ? check1 : (r < 0.66 ? check2 : check3), delay, z));
        break;
    }
    case Family::Fold: {
        // Each comparison is reached only when the earlier ones failed, so the five clips get
        // equal bands of 0.2; r = 0.5 gives fold3.
        const double r = CryptoUtil::random();
        const AudioClip& clip =
            r < 0.2 ? fold1 : (r < 0.4 ? fold2 : (r < 0.6 ? fold3 : (r < 0.8 ? fold4 : fold5)));
        startRoutine(PlayAfter(clip, delay, z));
        break;
    }
    case Family::Deal: startRoutine(DealSound(delay, z)); break;
    }
}

// The mute switch is read when the sound is queued. Four chips from the hero queue "chip2_player",
// which the table plays after 0.24 seconds at z -6.
void Sounds::ChipSound(int numChips, CustomAnimator& animator, bool isPlayer) {
    if (noSound) return;
    std::string name = numChips < 3 ? "chip1" : (numChips < 6 ? "chip2" : "chip3");
    name += isPlayer ? "_player" : "_opponent";
    animator.AddSound(std::move(name));
}

// The clip is taken by value because the routine outlives the call that started it; a reference
// parameter could dangle after the wait.
Routine Sounds::PlayAfter(AudioClip clip, float delay, int z) {
    co_await Wait(delay);
    Engine::current().audio().playClipAtPoint(clip, Vec3{0, 0, static_cast<float>(z)});
}

Routine Sounds::DealSound(float delay, int z) {
    // Advanced before use, so after a reset to 0 the first deal plays deal2, then deal3, then
    // deal1. The local copy keeps this routine's choice when another deal starts during its wait.
    lastDealSound = (lastDealSound + 1) % 3;
    const int which = lastDealSound;
    co_await Wait(delay);
    Log::line("Playing deal" + std::to_string(which + 1));
    const AudioClip& clip = which == 0 ? deal1 : (which == 1 ? deal2 : deal3);
    Engine::current().audio().playClipAtPoint(clip, Vec3{0, 0, static_cast<float>(z)});
}

} // namespace marrowby
