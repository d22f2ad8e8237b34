/*
 * Builds the settings by laying the accepted key = value lines of a text file over built-in
 * defaults. Locate() picks the path, Load() reads the file, and Parse() hands each value to the
 * setter its key has in a table, or to setAds() for keys with the ads prefix. A setter writes only
 * after its value has passed, so a refused line is logged and leaves the default or an earlier
 * line's value standing.
 */
#include "platform/core/Settings.h"

#include "platform/core/Log.h"
#include "platform/core/SmallFile.h"

#include <charconv>
#include <functional>
#include <system_error>

namespace marrowby {

namespace {

// The result is a view into s, so it must not outlive the text behind s. Input of nothing but
// blanks gives an empty view.
std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// A setter returns false when the value does not fit its key.
using Setter = std::function<bool(Settings&, std::string_view)>;

// Takes any value, the empty one included, so a line such as "bonus.arm =" clears the default.
Setter text(std::string Settings::*field) {
    return [field](Settings& s, std::string_view v) {
        s.*field = std::string(v);
        return true;
    };
}

// The index is not checked when the setter runs; the table below passes 0 to 4, matching the five
// defaults. serversNamed records that a line supplied a server.
Setter server(size_t i) {
    return [i](Settings& s, std::string_view v) {
        if (v.empty()) return false;
        s.servers[i] = std::string(v);
        s.serversNamed = true;
        return true;
    };
}

// A whole decimal number in [low, high].
Setter number(int Settings::*field, int low, int high) {
    return [=](Settings& s, std::string_view v) {
        int n = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        // from_chars stops at the first character it cannot use, so "80x" yields 80 with end short
        // of the text and is refused. An empty value or an overflow is reported through ec.
        if (ec != std::errc() || end != v.data() + v.size() || n < low || n > high) return false;
        s.*field = n;
        return true;
    };
}

// Parsed as 64 bits because the key does not fit an int; zero is accepted, negative numbers are
// not.
bool setKey(Settings& s, std::string_view v) {
    int64_t key = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), key);
    if (ec != std::errc() || end != v.data() + v.size() || key < 0) return false;
    s.daedalusKey = key;
    return true;
}

// Built once, on first use. The transparent std::less<> lets Parse() look up a string_view without
// making a string.
const std::map<std::string, Setter, std::less<>>& setters() {
    static const std::map<std::string, Setter, std::less<>> table = {
        {"server.0", server(0)},
        {"server.1", server(1)},
        {"server.2", server(2)},
        {"server.3", server(3)},
        {"server.4", server(4)},
        {"daedalus_key", setKey},
        {"port.game", number(&Settings::gamePort, 1, 65535)},
        {"port.survey", number(&Settings::surveyPort, 1, 65535)},
        {"net.connect_timeout_ms", number(&Settings::connectTimeoutMs, 1, 600000)},
        {"net.read_timeout_ms", number(&Settings::readTimeoutMs, 1, 600000)},
        {"net.max_reply_bytes", number(&Settings::maxReplyBytes, 0, 1 << 30)},
        {"config_host", text(&Settings::configHost)},
        {"support_email", text(&Settings::supportEmail)},
        {"store.table", text(&Settings::siblingAppTable)},
        {"store.profile", text(&Settings::siblingAppProfile)},
        {"store.banner", text(&Settings::siblingAppBanner)},
        {"bonus.arm", text(&Settings::bonusArmName)},
        {"bonus.first", text(&Settings::bonusFirstRewardName)},
        {"bonus.second", text(&Settings::bonusSecondRewardName)},
        {"builtin_server.league_seconds",
         number(&Settings::builtInLeagueSeconds, 0, 10 * 365 * 86400)},
        {"builtin_server.computer_players", number(&Settings::builtInComputerPlayers, 0, 1)},
        {"builtin_server.computer_hand_seconds",
         number(&Settings::builtInComputerHandSeconds, 1, 86400)},
    };
    return table;
}

constexpr std::string_view AD_PREFIX = "ads.";

// "appId adUnitId": two words separated by blanks.
bool setAds(Settings& s, std::string_view package, std::string_view v) {
    // The value arrives trimmed, so a blank found here has a word on both sides. "a b" gives app
    // "a" and unit "b", while "a b c" is refused because the unit still holds a blank.
    size_t gap = v.find_first_of(" \t");
    if (package.empty() || gap == std::string_view::npos) return false;
    std::string_view app = v.substr(0, gap);
    std::string_view unit = trim(v.substr(gap));
    if (unit.empty() || unit.find_first_of(" \t") != std::string_view::npos) return false;
    // Replaces the whole pair when the package is already present, built-in entries included.
    s.adIds[std::string(package)] = AdIds{std::string(app), std::string(unit)};
    return true;
}

} // namespace

Settings Settings::Defaults() {
    Settings s;
    // A development build talks to a game server on this machine.
    s.servers = {"127.0.0.1", "127.0.0.1", "127.0.0.1", "127.0.0.1", "127.0.0.1"};
    s.daedalusKey = 5575863649483317881; // "Marrowby" as eight ASCII bytes
    s.configHost = "http://127.0.0.1";
    s.supportEmail = "support@marrowby-holdem.example";
    s.siblingAppTable = "org.marrowby.omaha";
    s.siblingAppProfile = "org.marrowby.omaha";
    s.siblingAppBanner = "org.marrowby.omaha";
    // The maker's five builds; the free and the beta build share one pair of ids.
    const AdIds shared{"ca-app-pub-0000000000000000~1000000001",
                       "ca-app-pub-0000000000000000/2000000001"};
    s.adIds = {
        {"org.marrowby.holdem",
         {"ca-app-pub-0000000000000000~1000000002", "ca-app-pub-0000000000000000/2000000002"}},
        {"org.marrowby.holdem.free", shared},
        {"org.marrowby.holdem.beta", shared},
        {"org.marrowby.holdem.tablet",
         {"ca-app-pub-0000000000000000~1000000003", "ca-app-pub-0000000000000000/2000000003"}},
        {"org.marrowby.holdem.desktop",
         {"ca-app-pub-0000000000000000~1000000004", "ca-app-pub-0000000000000000/2000000004"}},
    };
    s.bonusArmName = "Logo";
    s.bonusFirstRewardName = "AceOfSpades";
    s.bonusSecondRewardName = "KingOfHearts";
    return s;
}

Settings Settings::Parse(std::string_view text, std::string_view source) {
    Settings s = Defaults();
    int lineNo = 0;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
        // The last line may have no newline. npos + 1 would wrap to 0 and hand back the same text
        // forever, so that case empties it to end the loop.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNo;
        std::string_view line = trim(raw);
        // A # counts only at the start of a line; later in the line it stays part of the value.
        if (line.empty() || line[0] == '#') continue;
        std::string where = "SETTINGS: " + std::string(source) + ":" + std::to_string(lineNo);
        size_t eq = line.find('=');
        // Both a line without "=" and one such as "= 5" end up with an empty key.
        std::string_view key = eq == std::string_view::npos ? "" : trim(line.substr(0, eq));
        if (key.empty()) {
            Log::line(where + ": MALFORMED LINE (EXPECTED key = value): " + std::string(line));
            continue;
        }
        // Only the first "=" splits the line, so "a = b=c" has the value "b=c".
        std::string_view value = trim(line.substr(eq + 1));
        bool known = true;
        bool accepted = false;
        // Tested before the table because the rest of the key is a package name, which no fixed
        // entry could list.
        if (key.substr(0, AD_PREFIX.size()) == AD_PREFIX) {
            accepted = setAds(s, key.substr(AD_PREFIX.size()), value);
        } else if (auto it = setters().find(key); it != setters().end()) {
            accepted = it->second(s, value);
        } else {
            known = false;
        }
        if (!known) {
            Log::line(where + ": UNKNOWN KEY " + std::string(key) + " IGNORED");
        } else if (!accepted) {
            Log::line(where + ": BAD VALUE FOR " + std::string(key) +
                      " IGNORED: " + std::string(value));
        }
    }
    return s;
}

Settings Settings::Load(const std::filesystem::path& file) {
    const SmallFile::Result read = SmallFile::Read(file, MAX_FILE_BYTES);
    // A missing file is an ordinary case and goes unlogged, unlike one that cannot be read.
    if (read.status == SmallFile::Status::Missing) return Defaults();
    if (!read.ok()) {
        Log::line("SETTINGS: CANNOT READ " + file.string() + " (" + read.error +
                  "); USING BUILT-IN SETTINGS");
        return Defaults();
    }
    return Parse(read.bytes, file.string());
}

std::filesystem::path Settings::Locate(const LaunchOptions& options,
                                       const std::filesystem::path& dataFolder) {
    // The launch flag wins over the environment variable, and an empty flag counts as not given.
    if (auto f = options.flag(FLAG); f && !f->empty()) return *f;
    if (auto v = options.variable(ENV)) return *v;
    return dataFolder / FILE_NAME;
}

// An unlisted package gets a default-constructed pair rather than an error.
AdIds Settings::adIdsFor(std::string_view packageId) const {
    auto it = adIds.find(packageId);
    return it == adIds.end() ? AdIds{} : it->second;
}

} // namespace marrowby
