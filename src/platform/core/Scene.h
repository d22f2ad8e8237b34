// Scenes: a registry from scene name to the function that builds it, and the active scene.
// load() replaces the current scene at the end of the frame (at once between frames): every
// root element not marked to survive scene loads is destroyed, then the builder runs. The
// components the builder creates wake after it returns and start on the next frame.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace marrowby {

class Engine;

using SceneBuilder = std::function<void()>;

class Scenes {
public:
    explicit Scenes(Engine& engine) : engine_(engine) {}

    // Registers (or replaces) the builder of a scene.
    void add(std::string name, SceneBuilder builder);
    bool has(std::string_view name) const;
    // Asks for the scene to replace the current one; false (and a log line) for a name that
    // was never added. A later load() in the same frame wins.
    bool load(std::string_view name);
    // The scene last loaded ("" before the first).
    const std::string& activeName() const { return active_; }
    // The scene a load() is waiting to bring in, if any.
    const std::optional<std::string>& pending() const { return pending_; }

private:
    friend class Engine;
    Engine& engine_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::string active_;
    std::optional<std::string> pending_;
};

} // namespace marrowby
