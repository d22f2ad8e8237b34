// Writing the clips to a folder and checking a folder against the manifest: every clip present,
// a valid 16-bit mono WAV at 44.1 kHz, and of its manifest length.
#pragma once

#include "Manifest.h"

#include <filesystem>
#include <string>
#include <vector>

namespace marrowby::sound {

// Writes NAME.wav for each clip into `dir` (created if needed). False, with the reason in
// `error`, when a folder or file cannot be written.
bool writeClips(const std::vector<ClipSpec>& clips, const std::filesystem::path& dir,
                std::string& error);

// One line per clip that is missing, not a valid WAV, or of the wrong format or length;
// empty when `dir` holds them all.
std::vector<std::string> checkClips(const std::vector<ClipSpec>& clips,
                                    const std::filesystem::path& dir);

} // namespace marrowby::sound
