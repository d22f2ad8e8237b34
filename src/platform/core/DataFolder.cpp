/*
 * Picks the folder for the game's saved data and makes sure it exists. LaunchOptions holds the
 * arguments and an environment lookup, taken from the process or from a given table, so the choice
 * reads both through one interface. Choose only names a folder, in the order flag, ENV,
 * XDG_DATA_HOME, HOME; Prepare creates it and, if that fails or none was named, falls back to a
 * fresh temporary folder.
 */
#include "platform/core/DataFolder.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <map>
#include <stdlib.h>
#include <system_error>

namespace marrowby {

LaunchOptions LaunchOptions::FromProcess(int argc, char** argv) {
    LaunchOptions o;
    if (argc > 0 && argv[0]) o.program = argv[0];
    for (int i = 1; i < argc; ++i) o.args.emplace_back(argv[i]);
    o.env = [](std::string_view name) -> std::optional<std::string> {
        // The view need not end in a zero byte, which getenv requires, so it is copied first.
        const char* v = std::getenv(std::string(name).c_str());
        if (!v) return std::nullopt;
        return std::string(v);
    };
    return o;
}

LaunchOptions LaunchOptions::WithEnv(std::vector<std::pair<std::string, std::string>> vars,
                                     std::vector<std::string> args) {
    LaunchOptions o;
    o.args = std::move(args);
    // If a name is given twice the first value stays, since building a map from a range does not
    // overwrite.
    std::map<std::string, std::string, std::less<>> table(vars.begin(), vars.end());
    o.env = [table = std::move(table)](std::string_view name) -> std::optional<std::string> {
        auto it = table.find(name);
        if (it == table.end()) return std::nullopt;
        return it->second;
    };
    return o;
}

// The last use with a value wins: for the name "-d", the arguments "-d a -d=b" give "b". A name
// with nothing after it is logged and leaves an earlier value in place.
std::optional<std::string> LaunchOptions::flag(std::string_view name) const {
    std::optional<std::string> found;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        if (a == name) {
            if (i + 1 < args.size()) {
                found = args[i + 1];
                // Steps over the value, so a value that looks like the flag is not read as one.
                ++i;
            } else {
                Log::line("LAUNCH: " + std::string(name) + " NEEDS A VALUE; IGNORED");
            }
        } else if (a.size() > name.size() && a.substr(0, name.size()) == name &&
                   a[name.size()] == '=') {
            found = std::string(a.substr(name.size() + 1));
        }
    }
    return found;
}

std::optional<std::string> LaunchOptions::variable(std::string_view name) const {
    if (!env) return std::nullopt;
    std::optional<std::string> v = env(name);
    // An empty variable counts as unset, which lets Choose look at the first character without a
    // length check.
    if (v && v->empty()) return std::nullopt;
    return v;
}

std::optional<std::filesystem::path> DataFolder::Choose(const LaunchOptions& options) {
    if (auto f = options.flag(FLAG); f && !f->empty()) return std::filesystem::path(*f);
    if (auto v = options.variable(ENV)) return std::filesystem::path(*v);
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (auto xdg = options.variable("XDG_DATA_HOME"); xdg && (*xdg)[0] == '/') {
        return std::filesystem::path(*xdg) / APP_DIR;
    }
    if (auto home = options.variable("HOME")) {
        return std::filesystem::path(*home) / ".local" / "share" / APP_DIR;
    }
    return std::nullopt;
}

std::filesystem::path DataFolder::Prepare(const LaunchOptions& options, std::string* notice) {
    std::optional<std::filesystem::path> chosen = Choose(options);
    std::error_code ec;
    if (chosen) {
        std::filesystem::create_directories(*chosen, ec);
        // create_directories reports no error for a folder that already exists, so one from an
        // earlier run is accepted here.
        if (!ec && std::filesystem::is_directory(*chosen, ec)) return *chosen;
        Log::line("DATA FOLDER: CANNOT CREATE " + chosen->string() +
                  (ec ? ": " + ec.message() : std::string(": NOT A DIRECTORY")));
    } else {
        Log::line("DATA FOLDER: NO HOME FOLDER KNOWN");
    }
    // A folder of this run's own, made by mkdtemp (a new name, mode 0700): a fixed name under
    // the shared temporary folder could be made first by another user, who would then read
    // and replace this user's files.
    std::vector<std::filesystem::path> bases;
    if (auto t = options.variable("TMPDIR"); t && (*t)[0] == '/') bases.emplace_back(*t);
    if (std::filesystem::path sys = std::filesystem::temp_directory_path(ec); !ec) {
        bases.push_back(sys);
    }
    bases.emplace_back("/tmp");
    for (const std::filesystem::path& base : bases) {
        std::string name = (base / (std::string(APP_DIR) + "-XXXXXX")).string();
        // mkdtemp replaces the X characters inside name itself, so name holds the real path from
        // here on. A base that does not work is passed over for the next.
        if (::mkdtemp(name.data()) == nullptr) continue;
        Log::line("DATA FOLDER: USING " + name + " FOR THIS RUN; NOTHING IN IT WILL BE KEPT");
        if (notice) {
            *notice = "the data folder " + (chosen ? chosen->string() : std::string("(none)")) +
                      " cannot be used, so this run keeps its chips and records in " + name +
                      " and they will not be kept";
        }
        return name;
    }
    Log::line("DATA FOLDER: NO PRIVATE TEMPORARY FOLDER CAN BE MADE");
    if (notice) {
        *notice = "the data folder " + (chosen ? chosen->string() : std::string("(none)")) +
                  " cannot be used, and no private temporary folder can be made";
    }
    // The empty path is the only sign of total failure when notice is null, so callers must test
    // for it.
    return {};
}

} // namespace marrowby
