/*
 * Stores scene builders by name and records a load request as a pending name for the engine.
 */
#include "platform/core/Scene.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace marrowby {

void Scenes::add(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool Scenes::has(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

bool Scenes::load(std::string_view name) {
    if (!has(name)) {
        Log::line("Scene '" + std::string(name) + "' was never added; nothing loaded");
        return false;
    }
    // Stored before flush() so the engine can already find the request.
    pending_ = std::string(name);
    engine_.flush();
    return true;
}

} // namespace marrowby
