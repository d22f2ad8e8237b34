// One key press of the on-screen keyboard: the prediction for the text before the caret, then
// the choice among the letters layout's keys. Also the cost of loading the prediction tree the
// keyboard reads at start-up. The tree is the one this build made, beside the executable in
// assets/ (or where MARROWBY_CHARNODES_RESOURCE points).
//
//   bench_keypress --benchmark_filter='KeyPress|LoadTree'
#include "charnodes/TapSimulation.h"
#include "foundation/Message.h"
#include "text/CharNode.h"
#include "text/KeyChoice.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace marrowby;

namespace {

std::vector<uint8_t> treeBytes() {
    std::filesystem::path path;
    if (const char* env = std::getenv("MARROWBY_CHARNODES_RESOURCE"))
        path = env;
    else
        path = std::filesystem::canonical("/proc/self/exe").parent_path() / "assets" /
               "char_nodes_exp";
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

bool loadTree(const std::vector<uint8_t>& bytes, CharNode& root) {
    try {
        Message m(bytes);
        m.read4Bytes();
        root.readExpectationsFromMessage(m);
        return true;
    } catch (const MessageError&) {
        return false;
    }
}

size_t countNodes(const CharNode& node) {
    size_t n = 1;
    for (const auto& c : node.children)
        if (c) n += countNodes(*c);
    return n;
}

// What a player might have typed so far, the caret at its end; longer texts only cost the copy
// of what lies before the caret, as the walk reads at most the tree's depth.
const std::u16string TEXT = u"nice hand, i really thought you were bluffing on the riv";

void KeyPress(benchmark::State& state) {
    const std::vector<uint8_t> bytes = treeBytes();
    CharNode root;
    if (bytes.empty() || !loadTree(bytes, root)) {
        state.SkipWithError("no prediction tree: build the marrowby_charnodes target");
        return;
    }
    const charnodes::LettersLayout layout = charnodes::lettersLayout(640, 360);
    const int caret = static_cast<int>(state.range(0));
    // Between "e" and "r" of the top row, a little low: a press the prediction has to settle.
    const Vec2 touch =
        (layout.textKeys[2].position + layout.textKeys[3].position) / 2 + Vec2(0, -12);
    for (auto _ : state) {
        const CharNode::Expectations e = root.nextCharExpectations(TEXT, caret);
        const KeyChoice::Choice c = KeyChoice::choose(touch, layout.iconKeys, layout.textKeys, e);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(KeyPress)->Arg(0)->Arg(3)->Arg(static_cast<int>(TEXT.size()));

void LoadTree(benchmark::State& state) {
    size_t size = 0;
    size_t nodes = 0;
    for (auto _ : state) {
        // From the file, as the game reads it at the keyboard's start.
        const std::vector<uint8_t> bytes = treeBytes();
        CharNode root;
        if (bytes.empty() || !loadTree(bytes, root)) {
            state.SkipWithError("no prediction tree: build the marrowby_charnodes target");
            return;
        }
        size = bytes.size();
        benchmark::DoNotOptimize(root);
        if (nodes == 0) nodes = countNodes(root);
    }
    state.counters["bytes"] = static_cast<double>(size);
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["node_bytes"] = static_cast<double>(sizeof(CharNode));
}
BENCHMARK(LoadTree)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
