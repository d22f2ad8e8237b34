// The debug log: plain diagnostic lines, one call per line.
// Lines go to stderr until someone installs a sink (the platform's own log view, or a test that
// wants to read what was written). Safe to call from any thread; a sink is called under the
// log's lock, so it sees one line at a time and may itself log without deadlocking.
#pragma once

#include <functional>
#include <string_view>

namespace marrowby {

class Log {
public:
    using Sink = std::function<void(std::string_view)>;

    // Writes one line (without a trailing newline; the sink or stderr adds what it needs).
    static void line(std::string_view text);
    // Sends every later line to sink instead of stderr. An empty function restores stderr.
    static void setSink(Sink sink);
    // Back to stderr.
    static void resetSink();
    // Installs sink and gives back the one it replaces (empty: stderr), to put back later.
    static Sink exchangeSink(Sink sink);
};

} // namespace marrowby
