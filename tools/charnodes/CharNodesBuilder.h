// Builds the keyboard's character-prediction tree ("char_nodes_exp") from English text: how
// often each character follows each context of up to six preceding characters, the contexts
// kept only where they are seen often enough, every node's counts scaled to 0..255.
// The corpus is a set of fortune files (records between "%" lines) and a list of our own
// phrases; every Nth record of each file is held out of the tree for the tap simulation.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby::charnodes {

// ---- corpus -----------------------------------------------------------------------------------

// The records of a fortune file: the text between lines holding a lone "%". Overstrikes
// ("_\bx", "x\bx") keep the character written last.
std::vector<std::string> splitFortunes(std::string_view fileText);
// Text as the keyboard sees its context: ASCII letters lower-cased, every character outside
// printable ASCII (bytes of UTF-8 sequences included) and every run of white space made one
// space, no space at either end.
std::string normalise(std::string_view text);

struct Corpus {
    std::vector<std::string> training;
    std::vector<std::string> heldOut;
};
// Reads the fortune files (normalised records; every holdoutEvery-th record of each file, the
// first included, goes to heldOut; 0 holds none out) and the phrase list (one phrase a line,
// "#" lines and blank lines skipped; each phrase enters training phraseWeight times). Throws
// std::runtime_error naming the file when one cannot be read.
Corpus readCorpus(const std::vector<std::filesystem::path>& fortuneFiles,
                  const std::filesystem::path& phrases, int holdoutEvery, int phraseWeight);

// ---- the tree ---------------------------------------------------------------------------------

struct BuildOptions {
    // The longest context, in characters before the caret.
    int maxDepth = 6;
    // A context seen fewer times than this gets no node of its own.
    uint32_t minContextCount = 200;
    // A node's counts are scaled so that its most frequent follower is 255; followers that
    // come out below this are left out (below the root), as the shorter contexts' floor
    // outweighs them anyway.
    int minValue = 16;
    // Letters are counted lower-cased; also list them under their capitals (one less), so
    // that keys showing capitals (shift on) are predicted alike.
    bool mirrorCapitals = true;
};

struct TreeStats {
    size_t nodes = 0;
    size_t pairs = 0;
    size_t bytes = 0;     // the whole resource, leading value included
    size_t positions = 0; // characters counted
};

// The resource's bytes: a 4-byte count of the bytes that follow, then the tree in pre-order as
// the keyboard reads it. Every character gets at least 1 at the root, so none is ever
// predicted as impossible. Same texts and options, same bytes.
std::vector<uint8_t> buildCharNodes(const std::vector<std::string>& texts,
                                    const BuildOptions& options, TreeStats* stats = nullptr);

} // namespace marrowby::charnodes
