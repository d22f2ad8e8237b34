#include "platform/sdl/DesktopDevice.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SmallFile.h"

#include <fstream>
#include <random>

namespace marrowby {

namespace {
constexpr size_t MAX_ID_FILE_BYTES = 4096;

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

DesktopDevice::DesktopDevice(const std::filesystem::path& dataFolder, std::string packageId,
                             std::string version, bool debugBuild)
    : package_(std::move(packageId)), version_(std::move(version)), debug_(debugBuild) {
    const auto file = dataFolder / ID_FILE;
    // An id is one short line; a bigger file, or a FIFO or device put in its place, is not one
    // and is neither read on and on nor waited on.
    const SmallFile::Result read = SmallFile::Read(file, MAX_ID_FILE_BYTES);
    if (read.ok()) {
        const std::string line = read.bytes.substr(0, read.bytes.find('\n'));
        if (plausibleId(line)) {
            id_ = line;
            return;
        }
    }
    id_ = freshId();
    if (read.status == SmallFile::Status::NotRegular) {
        // Writing would block on a FIFO just as reading would.
        Log::line("DEVICE ID FILE " + file.string() + " IS NOT A REGULAR FILE; A NEW ID EACH RUN");
        return;
    }
    std::ofstream out(file, std::ios::trunc);
    out << id_ << "\n";
    if (!out) Log::line("DEVICE ID NOT SAVED (" + file.string() + "); A NEW ONE NEXT RUN");
}

void DesktopDevice::quit() {
    if (Engine* e = Engine::find()) e->requestQuit();
}

} // namespace marrowby
