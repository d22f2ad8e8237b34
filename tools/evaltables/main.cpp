// marrowby-evaltables OUT.cpp: builds the hand evaluator's tables and writes them as the source
// the engine compiles. The file is written beside OUT and renamed over it, so an interrupted
// build never leaves half a table behind.
#include "evaltables/HandRankingTablesBuilder.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: marrowby-evaltables OUT.cpp\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::path partial = out;
    partial += ".partial";
    try {
        const auto tables = marrowby::HandRankingTablesBuilder::build();
        {
            std::ofstream file(partial, std::ios::binary | std::ios::trunc);
            marrowby::HandRankingTablesBuilder::writeSource(*tables, file);
            file.close();
            if (!file) {
                std::fprintf(stderr, "marrowby-evaltables: cannot write %s\n", partial.c_str());
                return 1;
            }
        }
        std::error_code error;
        std::filesystem::rename(partial, out, error);
        if (error) {
            std::fprintf(stderr, "marrowby-evaltables: cannot write %s: %s\n", out.c_str(),
                         error.message().c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "marrowby-evaltables: %s\n", e.what());
        return 1;
    }
    return 0;
}
