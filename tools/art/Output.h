// Writing the pictures to a folder and checking a folder against the registry: every picture
// present, a PNG that decodes, and of its registered size.
#pragma once

#include "Pictures.h"

#include <filesystem>
#include <string>
#include <vector>

namespace marrowby::art {

// Writes NAME.png for each picture into `dir` (created if needed). False, with the reason in
// `error`, when a folder or file cannot be written.
bool writePictures(const std::vector<Picture>& list, const std::filesystem::path& dir,
                   std::string& error);

// One line per picture that is missing, not a PNG, does not decode or has the wrong size;
// empty when `dir` holds them all.
std::vector<std::string> checkPictures(const std::vector<Picture>& list,
                                       const std::filesystem::path& dir);

} // namespace marrowby::art
