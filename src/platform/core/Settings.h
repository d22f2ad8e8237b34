// Deployment settings: the values that differ between builds of the game (server
// addresses, the message key, hosts, store and ad identifiers, the bonus screen's
// button names). Built-in defaults, overridden by "key = value" lines of a settings
// file. Logic reads them from here so no address or key is hard-coded in a Part.
#pragma once

#include "platform/core/DataFolder.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace marrowby {

// The rewarded-video service's identifiers for one build of the app.
struct AdIds {
    std::string appId;
    std::string adUnitId;
    bool operator==(const AdIds&) const = default;
};

struct Settings {
    static constexpr const char* FILE_NAME = "settings.conf";
    static constexpr const char* FLAG = "--settings";
    static constexpr const char* ENV = "MARROWBY_SETTINGS";
    // A settings file is a few dozen lines; anything past this is not one.
    static constexpr size_t MAX_FILE_BYTES = 256 * 1024;

    // Game servers in their fixed order (key "server.0" ... "server.4").
    std::array<std::string, 5> servers;
    // True when the settings text named at least one game server: the game then talks to those
    // and starts no server of its own.
    bool serversNamed = false;
    // The TCP ports of the game and the survey service on those servers ("port.game",
    // "port.survey").
    int gamePort = 20005;
    int surveyPort = 20004;
    // Bounds of one attempt at a server request, in milliseconds: opening the connection
    // ("net.connect_timeout_ms") and each wait for the reply ("net.read_timeout_ms").
    int connectTimeoutMs = 10000;
    int readTimeoutMs = 10000;
    // The longest reply body accepted ("net.max_reply_bytes"); a server announcing more fails
    // the attempt before anything is allocated for it.
    int maxReplyBytes = 16 * 1024 * 1024;
    // The key that seals the points report, shared with the server ("daedalus_key",
    // a non-negative 64-bit decimal).
    int64_t daedalusKey = 0;
    // Scheme and host in front of "/poker/<version>.html" ("config_host").
    std::string configHost;
    // Address of the feedback mail ("support_email").
    std::string supportEmail;
    // Store identifiers of the sibling apps promoted at the table, on the profile
    // page and on the lobby banner ("store.table", "store.profile", "store.banner").
    std::string siblingAppTable;
    std::string siblingAppProfile;
    std::string siblingAppBanner;
    // Ad identifiers by the app's package identifier ("ads.<package> = appId adUnitId").
    std::map<std::string, AdIds, std::less<>> adIds;
    // The hidden bonus's button names ("bonus.arm", "bonus.first", "bonus.second").
    std::string bonusArmName;
    std::string bonusFirstRewardName;
    std::string bonusSecondRewardName;

    // The game's own server, when it runs one: a league's length in seconds, 0 for a week
    // ("builtin_server.league_seconds"); whether it fills the leagues with computer members
    // ("builtin_server.computer_players", 1 or 0), and their pace, a hand every so many
    // seconds ("builtin_server.computer_hand_seconds").
    int builtInLeagueSeconds = 0;
    int builtInComputerPlayers = 1;
    int builtInComputerHandSeconds = 40;

    // The built-in values.
    static Settings Defaults();
    // Defaults overridden by the lines of text; source names the text in log lines.
    // Unknown keys, malformed lines and bad values are logged and skipped.
    static Settings Parse(std::string_view text, std::string_view source = "settings");
    // Parse() of the file; a missing file gives the defaults. A file that cannot be read, is
    // not a regular file (a FIFO, a device) or is larger than MAX_FILE_BYTES is logged and
    // gives the defaults too.
    static Settings Load(const std::filesystem::path& file);
    // The settings file to read: the flag, then the variable, then settings.conf in
    // the data folder.
    static std::filesystem::path Locate(const LaunchOptions& options,
                                        const std::filesystem::path& dataFolder);

    // The ad identifiers of a build; empty strings for a package not listed.
    AdIds adIdsFor(std::string_view packageId) const;
};

} // namespace marrowby
