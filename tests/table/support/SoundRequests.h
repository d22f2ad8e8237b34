// Without the table's Sounds component a sequencer's sound is heard by nobody; its log line
// says which name was asked for and on what frame, which is what the sequencer tests time.
#pragma once

#include "platform/headless/Harness.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marrowby::testing {

// The frames on which a step asked for the sound name, in order.
inline std::vector<int64_t> soundRequests(const Harness& h, const std::string& name) {
    return h.framesLogged("SOUND " + name + ": no table sounds");
}

// Every sound asked for, whatever its name.
inline int soundRequestCount(const Harness& h) {
    return h.countLogged(": no table sounds");
}

} // namespace marrowby::testing
