// A screen's pictures named ahead of it, so that the picture cache decodes them on its workers
// while the screen before is still showing (the menus' and activities' lists; see
// engine::Assets::prefetch). A list is the names in the order the screen first asks for them.
#pragma once

#include <initializer_list>
#include <span>

using PictureList = std::span<const char* const>;

// Hands the lists to the picture cache as one request, in order: a later request goes before what
// earlier ones left waiting. Names cached or being decoded already are skipped.
void decodeAhead(std::initializer_list<PictureList> lists);
