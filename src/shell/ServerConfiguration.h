// The small configuration document the maker's web server holds for each app version: where it
// is, and what it changes. The document is free text; it chooses the ad network ("ads") and may
// name the tournament app's address ("promoURL", the second "#" field when it mentions "promo").
// A version whose document was fetched, or whose download failed, is marked loaded, so the
// document is asked for at most once per app version and device. Main thread only.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace marrowby {

class Prefs;

class ServerConfiguration {
public:
    // Preference keys.
    static constexpr const char* LOADED_KEY_PREFIX = "config_loaded_";
    static constexpr const char* ADS_KEY = "ads";
    static constexpr const char* PROMO_URL_KEY = "promoURL";
    // How long the download may take before it counts as failed.
    static constexpr std::chrono::milliseconds TIMEOUT{10000};

    // The version text with every "." removed ("2.10" and "21.0" both give "210").
    static std::string VersionWithoutDots(std::string_view versionText);
    // host + "/poker/" + version + ".html"; trailing slashes of the host are dropped so the
    // path never doubles them.
    static std::string Address(std::string_view host, std::string_view version);
    // The marker key of a version ("config_loaded_" + version).
    static std::string LoadedKey(std::string_view version);
    // Whether the version's document has been fetched (or given up on) already.
    static bool IsLoaded(const Prefs& prefs, std::string_view version);

    // Applies a fetched document — an empty text for a failed download — and marks the version
    // loaded, saving after each change.
    static void Apply(Prefs& prefs, std::string_view version, std::string_view text);
};

} // namespace marrowby
