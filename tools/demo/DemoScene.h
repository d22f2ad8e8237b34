// The demo scene: a felt table with cards, chips and a dealer button in the world, and an
// interface canvas on top with a title label (with a private-use glyph), a fading banner and a
// button that reacts to clicks. One card keeps turning over (its width shrinks to a line and
// opens again on the other face) and a chip keeps flying to the pot, so every frame animates.
// Pictures come from the generated art when it is there, else the scene uses coloured quads.
#pragma once

namespace marrowby {

class SdlImages;

namespace demo {

// The scene's name in the engine's scene registry.
inline constexpr const char* SCENE = "demo";

// Builds the scene into the running engine.
void BuildDemoScene(SdlImages& images);

} // namespace demo
} // namespace marrowby
