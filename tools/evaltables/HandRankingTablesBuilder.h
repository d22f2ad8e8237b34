// Builds the hand evaluator's lookup tables from the plain reference evaluator, and writes them
// out as C++ source. marrowby-evaltables runs it when the game is built; the engine compiles what
// it writes, and the tests build the tables again here to check the compiled copy byte for byte.
#pragma once

#include "engine/HandRankingTables.h"

#include <iosfwd>
#include <memory>

namespace marrowby {

class HandRankingTablesBuilder {
public:
    // Fresh tables, filled from HandRankingReference (about 40 ms; the same bytes every run).
    // Throws std::logic_error if no perfect hash places the rank counts, which with the sizes
    // used cannot happen.
    static std::unique_ptr<HandRankingTables> build();

    // A source file that defines HandRankingTables' constant instance as these tables.
    static void writeSource(const HandRankingTables& tables, std::ostream& out);
};

} // namespace marrowby
