// The app's persistent data folder (preferences, files, settings) and the launch
// options it is chosen from. LaunchOptions carries the command line and a view of
// the environment so that every folder lookup can be tested without the process's
// real arguments or variables.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

struct LaunchOptions {
    using EnvLookup = std::function<std::optional<std::string>(std::string_view)>;

    // The program path as started (argv[0]); may be empty.
    std::string program;
    // The arguments after the program path.
    std::vector<std::string> args;
    // Reads an environment variable; unset (or empty) when it gives none.
    EnvLookup env;

    // The real process: its arguments and its environment.
    static LaunchOptions FromProcess(int argc, char** argv);
    // No arguments and an environment with exactly the given variables.
    static LaunchOptions WithEnv(std::vector<std::pair<std::string, std::string>> vars,
                                 std::vector<std::string> args = {});

    // The value of "--name VALUE" or "--name=VALUE"; the last occurrence wins.
    std::optional<std::string> flag(std::string_view name) const;
    // The variable's value, or none when it is unset or empty.
    std::optional<std::string> variable(std::string_view name) const;
};

class DataFolder {
public:
    static constexpr const char* FLAG = "--data-dir";
    static constexpr const char* ENV = "MARROWBY_DATA_DIR";
    static constexpr const char* APP_DIR = "marrowby-holdem";

    // The folder the options ask for, without touching the disk: the flag, then the
    // variable, then $XDG_DATA_HOME/marrowby-holdem, then
    // $HOME/.local/share/marrowby-holdem. None when not even HOME is known.
    static std::optional<std::filesystem::path> Choose(const LaunchOptions& options);

    // Chooses the folder and creates it if missing. When it cannot be chosen or created, logs
    // why and makes a new private folder (mode 0700, a name of its own) under $TMPDIR or the
    // system's temporary folder, so the game still starts; notice (when given) then gets a
    // sentence for the user, as nothing of that run is kept. Empty when not even that folder
    // can be made.
    static std::filesystem::path Prepare(const LaunchOptions& options,
                                         std::string* notice = nullptr);
};

} // namespace marrowby
