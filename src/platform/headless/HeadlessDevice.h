// A device whose identity and build facts are plain settable fields; quit() is counted and
// passed to the running engine.
#pragma once

#include "platform/core/Device.h"

namespace marrowby {

class HeadlessDevice : public Device {
public:
    std::string id = "headless-device-0001";
    std::string package = "org.marrowby.holdem";
    std::string version = "1.0.0";
    bool debugBuild = true;
    // A headless run stands for a touch device unless a test asks for a keyboard.
    bool hardwareKeyboard = false;

    std::string deviceId() const override { return id; }
    std::string packageId() const override { return package; }
    std::string versionText() const override { return version; }
    bool isDebugBuild() const override { return debugBuild; }
    bool hasHardwareKeyboard() const override { return hardwareKeyboard; }
    void quit() override;

    int quitCount() const { return quits_; }

private:
    int quits_ = 0;
};

} // namespace marrowby
