/*
 * Derives a version's preference key and web address, and turns the fetched text into stored
 * preferences. Address, LoadedKey, IsLoaded and Apply use the version as given, so they all need
 * the same dotless text from VersionWithoutDots to agree on one document and one marker.
 */
#include "shell/ServerConfiguration.h"

#include "foundation/StringUtils.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

#include <vector>

namespace marrowby {

std::string ServerConfiguration::VersionWithoutDots(std::string_view versionText) {
    std::string v;
    v.reserve(versionText.size());
    for (char c : versionText)
        if (c != '.') v += c;
    return v;
}

std::string ServerConfiguration::Address(std::string_view host, std::string_view version) {
    while (!host.empty() && host.back() == '/') host.remove_suffix(1);
    std::string a(host);
    a += "/poker/";
    a += version;
    a += ".html";
    return a;
}

std::string ServerConfiguration::LoadedKey(std::string_view version) {
    return std::string(LOADED_KEY_PREFIX) + std::string(version);
}

bool ServerConfiguration::IsLoaded(const Prefs& prefs, std::string_view version) {
    return prefs.GetString(LoadedKey(version)) == "yes";
}

void ServerConfiguration::Apply(Prefs& prefs, std::string_view version, std::string_view text) {
    Log::line("CONFIG (" + std::string(version) + "): " + std::string(text));

    // "fan" wins over "admob" when a document names both.
    const char* ads = "";
    // A case-sensitive search anywhere in the text. With neither word, as in an empty text, "" is
    // stored and replaces an earlier choice.
    if (text.find("fan") != std::string_view::npos)
        ads = "fan";
    else if (text.find("admob") != std::string_view::npos)
        ads = "admob";
    prefs.SetString(ADS_KEY, ads);
    prefs.Save();

    if (text.find("promo") != std::string_view::npos) {
        // For "promo#X#end" field 1 is X; the second "#" keeps later text out of the address.
        const std::vector<std::string> fields = StringUtils::splitByChar(text, '#');
        if (fields.size() >= 2) {
            prefs.SetString(PROMO_URL_KEY, fields[1]);
            prefs.Save();
        } else {
            // Nothing to take: the address stored before stays.
            Log::line("CONFIG MENTIONS PROMO WITHOUT AN ADDRESS FIELD");
        }
    }

    // Marked last, so a run that ends before this line asks for the document again.
    prefs.SetString(LoadedKey(version), "yes");
    prefs.Save();
}

} // namespace marrowby
