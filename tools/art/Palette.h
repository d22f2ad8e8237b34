// The one palette every picture draws from: a green baize table in a dark room, ivory cards,
// warm gold trim, and saturated but not neon accents for buttons and chips.
#pragma once

#include "Canvas.h"

namespace marrowby::art::palette {

constexpr Rgb ink = hex(0x1E2233);       // black suits, dark text
constexpr Rgb red = hex(0xCF2438);       // red suits
constexpr Rgb ivory = hex(0xFFFDF6);     // card faces
constexpr Rgb cardEdge = hex(0xC9C1AE);  // card outline
constexpr Rgb gold = hex(0xE2B04A);      // trim, highlights
constexpr Rgb goldDark = hex(0x9A6B1E);  // trim shading
constexpr Rgb feltLight = hex(0x2E9A63); // centre of the cloth
constexpr Rgb felt = hex(0x1F7A4B);      // cloth
constexpr Rgb feltDark = hex(0x12502F);  // cloth edges
constexpr Rgb rail = hex(0x4A2A1A);      // leather rail
constexpr Rgb railLight = hex(0x7A4A2E);
constexpr Rgb room = hex(0x15171E);     // behind the table
constexpr Rgb backBlue = hex(0x1F4F8F); // card backs
constexpr Rgb backBlueDark = hex(0x163A6B);
constexpr Rgb buttonRed = hex(0xC8323F);
constexpr Rgb buttonGreen = hex(0x2F9E57);
constexpr Rgb buttonBlue = hex(0x2F6FC4);
constexpr Rgb buttonGold = hex(0xE0A93A);
constexpr Rgb uiDark = hex(0x2A2F3C); // icon strokes, panels
constexpr Rgb uiGrey = hex(0x8A93A6);
constexpr Rgb uiLight = hex(0xEEF1F6);
constexpr Rgb white = hex(0xFFFFFF);

} // namespace marrowby::art::palette
