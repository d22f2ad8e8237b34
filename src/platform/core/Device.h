// Facts about the device and the build, and quitting: read through Engine::current().device().
#pragma once

#include <string>

namespace marrowby {

class Device {
public:
    virtual ~Device() = default;
    // The platform's unique identifier of this device (stable across runs where possible).
    virtual std::string deviceId() const = 0;
    // The app's package identifier, e.g. "com.example.poker".
    virtual std::string packageId() const = 0;
    // The app's version text, e.g. "1.4.2".
    virtual std::string versionText() const = 0;
    virtual bool isDebugBuild() const = 0;
    // A hardware keyboard is at hand (a desktop), so keyboard shortcuts are worth offering.
    virtual bool hasHardwareKeyboard() const { return false; }
    // Asks the platform to end the app after the current frame.
    virtual void quit() = 0;
};

} // namespace marrowby
