/*
 * Turns text files into a corpus and the corpus into the bytes of the prediction tree. readCorpus
 * splits and normalises the records and sorts them into training and held-out texts;
 * buildCharNodes counts followers in the training texts it is given, growing the tree one depth at
 * a time, and write then scales each node and puts it out in pre-order. Normalising comes first
 * because the counting turns each character straight into an array index.
 */
#include "charnodes/CharNodesBuilder.h"

#include "foundation/Message.h"
#include "text/CharNode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace marrowby::charnodes {

namespace {

constexpr int NUM = CharNode::numChars;
// Contexts start as a run of this many spaces, as the keyboard pads the start of a text.
constexpr size_t PAD = 6;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    // The stream opened, but reading may still fail part way; without this a shortened text would
    // pass as the whole file.
    if (in.bad()) throw std::runtime_error("cannot read " + path.string());
    return s.str();
}

// One context. counts[i] is how often character i followed it, and childTotals[k] how often
// character k stood just before it. A node owns its children, and a null child is a context
// without a node.
struct Node {
    std::array<uint32_t, NUM> counts{};
    // How often each one-character-longer context was seen: decides which children exist.
    std::array<uint32_t, NUM> childTotals{};
    uint64_t total = 0;
    std::array<std::unique_ptr<Node>, NUM> children;
};

// The cast keeps a byte above 127 from becoming a negative number where char is signed.
int indexOf(char c) {
    return CharNode::charIndex(static_cast<unsigned char>(c));
}

std::array<int, NUM> scaled(const Node& node, const BuildOptions& o) {
    std::array<int, NUM> out{};
    const uint32_t most = *std::max_element(node.counts.begin(), node.counts.end());
    // A node that counted nothing gives all zeros, and the division below is avoided.
    if (most == 0) return out;
    // Adding most / 2 rounds to the nearest. With most 200, a count of 50 gives (12750 + 100) /
    // 200 = 64, and a count of 12 gives 15, which the default minValue of 16 drops.
    for (size_t i = 0; i < NUM; i++) {
        // Integer rounding keeps the bytes the same on every machine.
        const int v = static_cast<int>((255ull * node.counts[i] + most / 2) / most);
        out[i] = v >= o.minValue ? v : 0;
    }
    if (o.mirrorCapitals) {
        // This runs after the cut, so a letter at 16 still gives its capital 15. A letter that was
        // cut leaves -1 against the capital's own value, which then stands.
        for (char c = 'a'; c <= 'z'; c++) {
            const size_t lower = static_cast<size_t>(indexOf(c));
            const size_t upper = static_cast<size_t>(indexOf(static_cast<char>(c - 'a' + 'A')));
            // One less, so that the lower-case letter stays the single most likely character.
            out[upper] = std::max(out[upper], out[lower] - 1);
        }
    }
    return out;
}

// The layout of a node is its pair count, the pairs of index and value, its child count, the child
// indices, and then each child in full. Every number here takes one byte.
void write(Message& m, const Node& node, const BuildOptions& o, bool root, TreeStats& stats) {
    std::array<int, NUM> values = scaled(node, o);
    // Raised after scaling, so characters that minValue cut at the root come back as 1 and the
    // root lists all NUM of them.
    if (root)
        for (int& v : values) v = std::max(v, 1);
    int pairs = 0;
    for (int v : values) pairs += v > 0 ? 1 : 0;
    m.writeByte(pairs);
    for (size_t i = 0; i < NUM; i++) {
        if (values[i] <= 0) continue;
        m.writeByte(static_cast<int>(i));
        m.writeByte(values[i]);
    }
    int childCount = 0;
    for (const auto& c : node.children) childCount += c ? 1 : 0;
    m.writeByte(childCount);
    for (size_t i = 0; i < NUM; i++)
        if (node.children[i]) m.writeByte(static_cast<int>(i));
    stats.nodes++;
    stats.pairs += static_cast<size_t>(pairs);
    // The children follow in the same ascending order as their indices above, which is how a
    // reader can tell which is which.
    for (const auto& c : node.children)
        if (c) write(m, *c, o, false, stats);
}

} // namespace

std::vector<std::string> splitFortunes(std::string_view fileText) {
    std::vector<std::string> records;
    std::string current;
    size_t at = 0;
    while (at < fileText.size()) {
        size_t end = fileText.find('\n', at);
        // The last line may lack its newline; at then moves past the end and the loop stops.
        if (end == std::string_view::npos) end = fileText.size();
        std::string_view line = fileText.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        at = end + 1;
        if (line == "%") {
            // Two "%" lines in a row, or one at the start, leave current empty and add no record.
            if (!current.empty()) records.push_back(std::move(current));
            current.clear();
            continue;
        }
        for (char c : line) {
            if (c == '\b') {
                // A backspace removes the character before it, so "_", backspace, "x" leaves "x".
                // It stops at the line start and cannot eat the previous line's newline.
                if (!current.empty() && current.back() != '\n') current.pop_back();
            } else {
                current.push_back(c);
            }
        }
        current.push_back('\n');
    }
    if (!current.empty()) records.push_back(std::move(current));
    return records;
}

std::string normalise(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // True while the output is empty or ends in a space, which is what merges runs: "  Hello,\n
    // World" becomes "hello, world".
    bool space = true; // no space at the start
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c > ' ' && c < 127) {
            out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a')
                                               : static_cast<char>(c));
            space = false;
        } else if (!space) {
            out.push_back(' ');
            space = true;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

Corpus readCorpus(const std::vector<std::filesystem::path>& fortuneFiles,
                  const std::filesystem::path& phrases, int holdoutEvery, int phraseWeight) {
    Corpus corpus;
    for (const std::filesystem::path& file : fortuneFiles) {
        const std::vector<std::string> records = splitFortunes(readFile(file));
        for (size_t r = 0; r < records.size(); r++) {
            std::string text = normalise(records[r]);
            if (text.empty()) continue;
            // r counts records before the empty ones are dropped, so an empty record still uses up
            // its number. With holdoutEvery 10, records 0, 10 and 20 of each file are held out.
            if (holdoutEvery > 0 && r % static_cast<size_t>(holdoutEvery) == 0)
                corpus.heldOut.push_back(std::move(text));
            else
                corpus.training.push_back(std::move(text));
        }
    }
    // An empty path means that there is no phrase list.
    if (!phrases.empty()) {
        std::istringstream lines(readFile(phrases));
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty() || line[0] == '#') continue;
            const std::string text = normalise(line);
            if (text.empty()) continue;
            for (int k = 0; k < phraseWeight; k++) corpus.training.push_back(text);
        }
    }
    return corpus;
}

std::vector<uint8_t> buildCharNodes(const std::vector<std::string>& texts,
                                    const BuildOptions& options, TreeStats* statsOut) {
    const int maxDepth = std::clamp(options.maxDepth, 0, CharNode::MAX_DEPTH);
    // Deep enough that every context walked lies inside the string.
    const size_t pad = std::max(PAD, static_cast<size_t>(maxDepth) + 1);
    std::vector<std::string> padded;
    padded.reserve(texts.size());
    TreeStats stats;
    for (const std::string& t : texts) {
        padded.push_back(std::string(pad, ' ') + t);
        stats.positions += t.size();
    }

    // One pass per depth: the nodes of depth d count their followers and how often each longer
    // context occurs; the longer contexts seen often enough become the nodes of depth d + 1.
    Node root;
    // The raw pointers stay valid while the tree grows, since each child lives in its own
    // allocation held by its parent.
    std::vector<Node*> level{&root};
    for (int depth = 0; depth <= maxDepth && !level.empty(); depth++) {
        for (const std::string& t : padded) {
            for (size_t j = pad; j < t.size(); j++) {
                // The context is walked from the nearest character backwards: for the "e" of "the"
                // at depth 2 the path is "h", then "t". A null on the way means the context was
                // too rare, and the position is skipped at this depth.
                const Node* node = &root;
                int d = 0;
                while (d < depth && node) {
                    node = node->children[static_cast<size_t>(
                                              indexOf(t[j - 1 - static_cast<size_t>(d)]))]
                               .get();
                    d++;
                }
                if (!node) continue;
                Node* n = const_cast<Node*>(node);
                n->counts[static_cast<size_t>(indexOf(t[j]))]++;
                n->total++;
                n->childTotals[static_cast<size_t>(
                    indexOf(t[j - 1 - static_cast<size_t>(depth)]))]++;
            }
        }
        std::vector<Node*> next;
        if (depth < maxDepth) {
            for (Node* n : level) {
                for (size_t k = 0; k < NUM; k++) {
                    // childTotals[k] is exactly the number of positions the child will count in
                    // the next pass, so rare contexts are dropped before any memory is spent on
                    // them.
                    if (n->childTotals[k] < options.minContextCount) continue;
                    n->children[k] = std::make_unique<Node>();
                    next.push_back(n->children[k].get());
                }
            }
        }
        level = std::move(next);
    }

    // The tree is written to a message of its own first, because its length has to stand in front
    // of it. That length leaves out its own 4 bytes, while stats.bytes includes them.
    Message tree;
    write(tree, root, options, true, stats);
    const std::vector<uint8_t> body = tree.returnBytes();
    Message out;
    out.write4Bytes(static_cast<int>(body.size()));
    out.writeBytesWithoutLength(body);
    std::vector<uint8_t> bytes = out.returnBytes();
    stats.bytes = bytes.size();
    if (statsOut) *statsOut = stats;
    return bytes;
}

} // namespace marrowby::charnodes
