#include "platform/sdl/DesktopDevice.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <fstream>
#include <random>

namespace marrowby {

namespace {
bool plausibleId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string freshId() {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 32; ++i) s += hex[rd() & 15];
    return s;
}
} // namespace

DesktopDevice::DesktopDevice(std::filesystem::path dataFolder, std::string packageId,
                             std::string version, bool debugBuild)
    : package_(std::move(packageId)), version_(std::move(version)), debug_(debugBuild) {
    const auto file = dataFolder / ID_FILE;
    {
        std::ifstream in(file);
        std::string line;
        if (in && std::getline(in, line) && plausibleId(line)) {
            id_ = line;
            return;
        }
    }
    id_ = freshId();
    std::ofstream out(file, std::ios::trunc);
    out << id_ << "\n";
    if (!out) Log::line("DEVICE ID NOT SAVED (" + file.string() + "); A NEW ONE NEXT RUN");
}

void DesktopDevice::quit() {
    if (Engine* e = Engine::find()) e->requestQuit();
}

} // namespace marrowby
