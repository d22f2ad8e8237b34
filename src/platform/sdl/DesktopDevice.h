// The desktop as a device: a random identifier made on first start and kept in the data folder
// (so it is stable across runs but says nothing about the machine), the build's package
// identifier and version, and quitting through the running engine.
#pragma once

#include "platform/core/Device.h"

#include <filesystem>
#include <string>

namespace marrowby {

class DesktopDevice : public Device {
public:
    static constexpr const char* ID_FILE = "device_id";

    DesktopDevice(const std::filesystem::path& dataFolder, std::string packageId,
                  std::string version, bool debugBuild);

    std::string deviceId() const override { return id_; }
    std::string packageId() const override { return package_; }
    std::string versionText() const override { return version_; }
    bool isDebugBuild() const override { return debug_; }
    bool hasHardwareKeyboard() const override { return true; }
    void quit() override;

private:
    std::string id_, package_, version_;
    bool debug_;
};

} // namespace marrowby
