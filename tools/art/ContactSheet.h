// Contact sheets: every picture of one sheet laid out on a grid with its name underneath, on a
// checkerboard so transparency shows, for people to look over the whole set at once.
#pragma once

#include <filesystem>
#include <string>

namespace marrowby::art {

// Reads the pictures of `sheet` from `assetDir` (as written by the generator) and writes
// `outFile`. Returns false and says why in `error` when a picture cannot be read.
bool writeContactSheet(const std::string& sheet, const std::filesystem::path& assetDir,
                       const std::filesystem::path& outFile, std::string& error);

} // namespace marrowby::art
