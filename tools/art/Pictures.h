// The registry of everything the art generator draws: each picture has its file name (without
// ".png"), its size in pixels, the sheet it is shown on, and the function that paints it onto a
// transparent surface of that size. Manifest.h documents the list for the game's developers.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace marrowby::art {

struct Picture {
    std::string name;
    int width;
    int height;
    std::string sheet; // contact sheet it belongs to ("cards", "chips", "table", ...)
    std::function<void(cairo_t*)> paint;
};

// Every picture, in the order they are written. Names are unique.
const std::vector<Picture>& pictures();

// Paints one picture into a new ARGB surface (the caller destroys it).
cairo_surface_t* render(const Picture& picture);

// The parts of the registry, one per drawing file.
void addCards(std::vector<Picture>& out);
void addChips(std::vector<Picture>& out);
void addTable(std::vector<Picture>& out);
void addControls(std::vector<Picture>& out);
void addIcons(std::vector<Picture>& out);
void addFaces(std::vector<Picture>& out);
void addAvatars(std::vector<Picture>& out);
void addTurnCues(std::vector<Picture>& out);

} // namespace marrowby::art
