// Without a StepSounds component (the table's Sounds) a sequencer's sound is heard by nobody; its
// log line says which name was asked for and on what frame, which is what sequencer tests time.
#pragma once

#include "platform/headless/Harness.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marrowby::testing {

// The frames on which a step asked for the sound name, in order.
inline std::vector<int64_t> soundRequests(const Harness& h, const std::string& name) {
    return h.framesLogged("SOUND " + name + ": no sound player");
}

// Every sound asked for, whatever its name.
inline int soundRequestCount(const Harness& h) {
    return h.countLogged(": no sound player");
}

} // namespace marrowby::testing
