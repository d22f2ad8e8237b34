// marrowby-charnodes build --out FILE [--phrases FILE] [options] CORPUS...
// marrowby-charnodes simulate --tree FILE [options] CORPUS...
// Builds the keyboard's character-prediction tree from English text, and measures on held-out
// text how many wrong characters its key choice saves against taking the nearest key.
#include "charnodes/CharNodesBuilder.h"
#include "charnodes/TapSimulation.h"
#include "foundation/ArgParser.h"
#include "foundation/Message.h"
#include "text/CharNode.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace marrowby;
using namespace marrowby::charnodes;

// The defaults named here are plain text. Those for --holdout, --phrase-weight and --sigma are set
// in main(), the others in BuildOptions and SimulationOptions, so a changed default must be
// changed here too.
constexpr const char* USAGE =
    "usage: marrowby-charnodes build --out FILE [--phrases FILE] [--phrase-weight N]\n"
    "                          [--holdout N] [--depth N] [--min-context N] [--min-value N]\n"
    "                          CORPUS...\n"
    "       marrowby-charnodes simulate --tree FILE [--holdout N] [--seed N] [--chars N]\n"
    "                          [--sigma PERCENT] [--width PX] [--height PX] CORPUS...\n"
    "  build      writes the prediction tree (the resource char_nodes_exp) to --out\n"
    "  simulate   types the held-out records with noisy taps and reports the wrong characters\n"
    "             with the prediction and with the nearest key\n"
    "  CORPUS         fortune files (records between lines of \"%\")\n"
    "  --phrases      our own phrases, one a line, counted --phrase-weight times (default 10)\n"
    "  --holdout      every Nth record of each file is kept out of the tree (default 10; 0 none)\n"
    "  --depth        the longest context (default 6)\n"
    "  --min-context  times a context must be seen to get a node (default 200)\n"
    "  --min-value    the smallest scaled count kept below the root (default 16)\n"
    "  --tree         the tree to simulate with\n"
    "  --seed         the taps' seed (default 1)\n"
    "  --chars        stop after this many characters (default: all held-out text)\n"
    "  --sigma        the taps' spread in percent of a key width (default 35)\n"
    "  --width, --height  the keyboard in pixels (default 640 x 360)\n";

// Written beside the target and moved over it, so a failed run leaves no half-written tree.
void writeFile(const std::filesystem::path& target, const std::vector<uint8_t>& bytes) {
    // A bare file name has an empty parent path, and then there is no directory to create.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
    // The suffix is added to the full path, which keeps the temporary file in the target's
    // directory and so lets the rename stay within one file system.
    const std::filesystem::path temp = target.string() + ".tmp";
    {
        // The enclosing block ends the stream's life, so the file is flushed and closed before it
        // is renamed.
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
        // A failed open also ends up here, because write() does nothing on a failed stream. The
        // throw comes before the target is touched.
        if (!f) throw std::runtime_error("cannot write " + temp.string());
    }
    // Replaces a target that already exists.
    std::filesystem::rename(temp, target);
}

// The whole tree of a resource file, or an error naming the file.
void readTree(const std::string& path, CharNode& root) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << f.rdbuf();
    const std::string raw = s.str();
    Message m(std::vector<uint8_t>(raw.begin(), raw.end()));
    try {
        // Skips the leading byte count, which is not part of the tree; the root's values start
        // right after it.
        m.read4Bytes();
        root.readExpectationsFromMessage(m);
    } catch (const MessageError& e) {
        // Turned into a runtime_error that carries the path, since the message error alone does
        // not say which file was being read.
        throw std::runtime_error(path + " is not a prediction tree: " + e.what());
    }
}

// Returns the exit status so that a check in main() can report and leave in one statement.
int bad(const ArgParser& p, const std::string& why) {
    std::cerr << p.errorLine(why);
    return ArgParser::BAD_ARGUMENTS;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<std::string> command;
    std::string out, tree, phrases;
    // sigma is a whole percentage here and becomes a share of a key width only just before the
    // simulation.
    int holdout = 10, phraseWeight = 10, sigma = 35;
    BuildOptions build;
    SimulationOptions simulation;
    // The parser reads whole pixels while the options hold floats, so the size passes through
    // these two integers. They start from the options' own defaults and are copied back before
    // simulating.
    int width = static_cast<int>(simulation.width), height = static_cast<int>(simulation.height);
    ArgParser p("marrowby-charnodes", USAGE);
    // One parser serves both commands, so an option of the other command is accepted and then has
    // no effect. The positionals collect the command word and the corpus files together. --chars
    // starts at 1 because 0 means no limit inside SimulationOptions; leaving the option out keeps
    // that 0.
    p.positionals(command)
        .text("--out", out, "a file name")
        .text("--tree", tree, "a file name")
        .text("--phrases", phrases, "a file name")
        .number("--holdout", holdout, 0, 1000000)
        .number("--phrase-weight", phraseWeight, 0, 1000)
        .number("--depth", build.maxDepth, 0, 32)
        .number("--min-context", build.minContextCount, 1u)
        .number("--min-value", build.minValue, 1, 255)
        .number("--seed", simulation.seed)
        .number("--chars", simulation.maxChars, size_t{1})
        .number("--sigma", sigma, 0, 1000)
        .number("--width", width, 1, 100000)
        .number("--height", height, 1, 100000);
    auto toOut = [](std::string_view t) { std::cout << t; };
    auto toErr = [](std::string_view t) { std::cerr << t; };
    if (args.empty()) {
        toErr(USAGE);
        return ArgParser::BAD_ARGUMENTS;
    }
    // A value here means the parser has already settled the run, and it is the exit status to
    // return.
    if (const auto stop = p.read(args, toOut, toErr)) return *stop;
    if (command.empty() || (command[0] != "build" && command[0] != "simulate"))
        return bad(p, "give a command first: build or simulate");
    // Stepping past the first element is valid because an empty command list was refused above.
    const std::vector<std::filesystem::path> corpus(command.begin() + 1, command.end());
    if (corpus.empty()) return bad(p, "name at least one corpus file");
    const bool building = command[0] == "build";
    if (building && out.empty()) return bad(p, "build needs --out");
    if (!building && tree.empty()) return bad(p, "simulate needs --tree");
    // Each corpus file is checked before any is read, so a mistyped name or a directory is
    // reported before the work of building begins.
    for (const auto& f : corpus)
        if (!std::filesystem::is_regular_file(f))
            return bad(p, "no corpus file " + f.string() +
                              " (scripts/setup installs the fortunes package)");

    try {
        // simulate passes no phrases, as it types only held-out records. Its --holdout must match
        // the one the tree was built with, or it will type records the tree has learnt from. With
        // 10, a file of 25 records holds out records 0, 10 and 20; with 0 nothing is held out and
        // simulate has nothing to type.
        const Corpus texts =
            readCorpus(corpus, building ? phrases : std::string(), holdout, phraseWeight);
        if (building) {
            TreeStats stats;
            // The tree is complete in memory before the output is opened, so an exception while
            // building leaves an existing file as it was.
            const std::vector<uint8_t> bytes = buildCharNodes(texts.training, build, &stats);
            writeFile(out, bytes);
            // Printed only once the file is in place, since a failed write throws past these
            // lines.
            std::cout << "records: " << texts.training.size() << " (held out "
                      << texts.heldOut.size() << ")\n"
                      << "characters: " << stats.positions << "\n"
                      << "nodes: " << stats.nodes << "\n"
                      << "pairs: " << stats.pairs << "\n"
                      << "bytes: " << stats.bytes << "\n";
            return 0;
        }
        CharNode root;
        readTree(tree, root);
        simulation.width = static_cast<float>(width);
        simulation.height = static_cast<float>(height);
        // The divisor is a double, so 35 gives 0.35; an integer division would give 0.
        simulation.sigmaKeyWidths = sigma / 100.0;
        // The same options go to both calls, so the printed size, spread and seed are those the
        // taps were drawn with.
        printReport(std::cout, simulateTaps(root, texts.heldOut, simulation), simulation);
        return 0;
    } catch (const std::exception& e) {
        // Errors from reading the corpus, building, writing or loading a tree end here as one
        // line, with the same exit status as bad arguments.
        std::cerr << "marrowby-charnodes: " << e.what() << "\n";
        return ArgParser::BAD_ARGUMENTS;
    }
}
