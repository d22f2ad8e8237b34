// The platform's video player: prepare a clip, ask whether it is prepared, play, stop, and
// the picture, a texture that changes as frames are decoded. Decoding runs off the main
// thread; every operation here is for the main thread and returns at once. A clip that is
// missing or does not decode never becomes prepared and has no picture (the player logs why,
// once). Players are made by the run's factory (none: a platform without video).
#pragma once

#include "platform/core/Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace marrowby {

class VideoPlayer {
public:
    virtual ~VideoPlayer() = default;

    // Starts opening the clip and decoding its first frame.
    virtual void prepare() = 0;
    virtual bool isPrepared() const = 0;
    // True once the clip turned out missing or undecodable: it will never be prepared.
    virtual bool hasFailed() const = 0;
    // Plays from the start (prepares first when needed), looping until stop().
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    // The newest decoded frame (a fresh Texture each time the picture changes); none before
    // the first.
    virtual TexturePtr texture() = 0;

    // Makes a player for a clip (a file in the assets folder by name).
    using Factory = std::function<std::unique_ptr<VideoPlayer>(std::string_view clip)>;
    static void installFactory(Factory factory);
    // A player for clip, or none on a platform without video.
    static std::unique_ptr<VideoPlayer> create(std::string_view clip);
};

} // namespace marrowby
