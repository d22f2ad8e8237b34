// One run of the game on SDL: in its window (the backend's own loop, until the window closes)
// or offscreen into a screenshot (ScreenshotLoop). It assembles the services (GameServices),
// builds the engine on them, registers the scenes — with the game playing by itself when the
// options ask for it — opens the lobby and runs; with --stats it ends with RunReport's figures.
#pragma once

#include "app/AppArgs.h"
#include "foundation/CliIo.h"
#include "platform/core/DataFolder.h"

#include <string_view>

namespace marrowby {

// The exit status of the run.
int RunGame(const AppOptions& options, const LaunchOptions& launch, std::string_view builtInAssets,
            CliIo& io);

} // namespace marrowby
