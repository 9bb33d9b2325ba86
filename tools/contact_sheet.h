// A contact sheet: many screenshots as thumbnails on one picture, in reading order, so a whole
// autoplay run can be looked over at a glance.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/base/image.h"

namespace tools {

// Box-filters `img` down by a whole factor (1 keeps it).
engine::Image shrink(const engine::Image& img, int factor);

// Thumbnails no wider than `thumbWidth`, `columns` to a row, on a dark background.
engine::Image contactSheet(const std::vector<engine::Image>& shots, int thumbWidth = 192, int columns = 6);

// Reads the PNG files (unreadable ones are left out) and writes the sheet. False when nothing
// could be read or the sheet could not be written.
bool writeContactSheet(const std::vector<std::filesystem::path>& files, const std::filesystem::path& out);

}  // namespace tools
