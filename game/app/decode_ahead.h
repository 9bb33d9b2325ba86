// A screen's pictures named ahead of it, so that the picture cache decodes them on its workers
// while the screen before is still showing (the menus' and activities' lists; see
// engine::Assets::prefetch). A list is the names in the order the screen first asks for them.
#pragma once

#include <span>

using PictureList = std::span<const char* const>;

// Hands `pictures` to the picture cache, in order. Names cached or under way already are skipped.
void decodeAhead(PictureList pictures);
