/*
 * Turns the hands kept in the history store into plain text, sent to the output stream or to a
 * file. The history command passes "export" on to the exporter, which settles its arguments, finds
 * the history file, reads the hands and writes them. Bad arguments return the parser's status,
 * while failures of the data folder, the store or the output file return 1.
 */
#include "HistoryExport.h"

#include "history/HandHistoryStore.h"
#include "history/HandHistoryText.h"
#include "platform/core/DataFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace marrowby {

namespace {

constexpr int CLI_FAILED = 1;

// Describes the nested command for its parser only. It has no run function because historyCommand
// calls exportHands directly.
CliSubcommand exportCommand() {
    return {"history export", "[--data DIR|--file F] [--format text] [--last N] [--out F]",
            "write the kept hands as plain-text hand histories", nullptr};
}

// An empty variable counts as unset. The name is copied into a string because getenv needs a
// terminated one.
std::optional<std::string> environment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

// Replaces path through a temporary file, so a failed export leaves what was there.
bool writeFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::filesystem::path temp = path;
    // Appends to the file name, so hands.txt becomes hands.txt.tmp in the same folder.
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Also catches a failed open; the partial file is then removed, with any error from that
        // ignored so the first one is reported.
        if (!out.flush()) {
            error = "cannot write " + temp.string();
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot replace " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

int exportHands(CliArgs args, CliIo& io) {
    std::string data, file, format = "text", out;
    // Lies outside the accepted range of 1 to 1,000,000, so it can only mean that --last was not
    // given.
    int last = -1;
    ArgParser p = cliParser(exportCommand());
    p.text("--data", data, "a folder")
        .text("--file", file, "a file")
        .text("--format", format, "a format")
        .number("--last", last, 1, 1'000'000)
        .text("--out", out, "a file");
    if (const auto stop = p.read(args, io.out, io.err)) return *stop;
    if (!data.empty() && !file.empty()) {
        io.err(p.errorLine("give --data or --file, not both"));
        return CLI_BAD_ARGUMENTS;
    }
    if (format != "text") {
        io.err(p.errorLine("--format '" + format + "' is not known (the format is text)"));
        return CLI_BAD_ARGUMENTS;
    }

    // --file wins, then --data with the store's file name, and only without both is the game's own
    // folder looked up.
    std::filesystem::path path = file;
    if (path.empty()) {
        std::filesystem::path folder = data;
        if (folder.empty()) {
            LaunchOptions launch;
            launch.env = environment;
            const auto chosen = DataFolder::Choose(launch);
            if (!chosen) {
                io.err("marrowby-cli history export: no data folder (set HOME, or give --data "
                       "DIR or --file F)\n");
                return CLI_FAILED;
            }
            folder = *chosen;
        }
        path = folder / HandHistoryStore::FILE_NAME;
    }
    std::string error;
    const auto store = HandHistoryStore::OpenForReading(path, error);
    if (!store) {
        io.err("marrowby-cli history export: " + error + "\n");
        return CLI_FAILED;
    }
    std::vector<HandRecord> hands = store->latestHands(last);
    // The store returns the newest first: for --last 2 of three hands it gives 3, 2, and this
    // makes it 2, 3.
    std::reverse(hands.begin(), hands.end());
    const std::string text = HandHistoryText::write(hands);
    if (out.empty()) {
        io.out(text);
        return 0;
    }
    if (!writeFile(out, text, error)) {
        io.err("marrowby-cli history export: " + error + "\n");
        return CLI_FAILED;
    }
    return 0;
}

} // namespace

// "export" is removed before its arguments are parsed. Anything else goes to the parent parser,
// which answers --help; a bare "history" ends in the error below.
int historyCommand(CliArgs args, CliIo& io) {
    if (!args.empty() && args[0] == "export") return exportHands(args.subspan(1), io);
    ArgParser p = cliParser(historySubcommand());
    if (const auto stop = p.read(args, io.out, io.err)) return *stop;
    io.err(p.errorLine("which one? (history export)"));
    return CLI_BAD_ARGUMENTS;
}

CliSubcommand historySubcommand() {
    return {"history", "export [--data DIR|--file F] [--format text] [--last N] [--out F]",
            "write the game's kept hands as plain-text hand histories", historyCommand};
}

} // namespace marrowby
