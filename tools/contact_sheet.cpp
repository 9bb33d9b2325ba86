// Contact sheet: whole-factor box shrink of premultiplied pixels, laid out on a grid.
#include "tools/contact_sheet.h"

#include <algorithm>

#include "engine/codec/png_decoder.h"

namespace tools {

// Decodes a list of image files, shrinks each picture by its own whole factor and composites the
// results onto one opaque sheet. Data runs from writeContactSheet through contactSheet, which
// calls shrink per shot; no state is kept between calls. Every thumbnail must exist before layout
// starts, because the largest width and height among them set one cell size for the whole grid.
// Empty pictures take no cell, and with none left the sheet stays empty and nothing is encoded.
engine::Image shrink(const engine::Image& img, int factor) {
    if (factor <= 1 || img.empty()) return img;
    engine::Image out;
    out.width = std::max(1, img.width / factor);
    out.height = std::max(1, img.height / factor);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Premultiplied channels average correctly without un-multiplying.
            uint64_t sum[4] = {0, 0, 0, 0};
            int n = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const int sx = x * factor + dx, sy = y * factor + dy;
                    // Reached only when a side is shorter than factor and was raised to 1: width 3
                    // with factor 4 skips the fourth column. Otherwise the division has already
                    // dropped the leftover right and bottom pixels.
                    if (sx >= img.width || sy >= img.height) continue;
                    const uint32_t p = img.at(sx, sy);
                    for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xff;
                    ++n;
                }
            uint32_t v = 0;
            // Adding n / 2 rounds to nearest: sum 10 over 4 pixels gives 12 / 4 = 3.
            for (int c = 0; c < 4; ++c) v |= static_cast<uint32_t>((sum[c] + n / 2) / std::max(n, 1)) << (8 * c);
            out.pixels[static_cast<size_t>(y) * out.width + x] = v;
        }
    return out;
}

engine::Image contactSheet(const std::vector<engine::Image>& shots, int thumbWidth, int columns) {
    std::vector<engine::Image> thumbs;
    int cellW = 1, cellH = 1;
    for (const engine::Image& s : shots) {
        if (s.empty()) continue;
        // Rounds up so the thumbnail fits: 1000 wide at 192 gives factor 6 and width 166, where 5
        // would give 200. thumbWidth must be positive.
        const int factor = std::max(1, (s.width + thumbWidth - 1) / thumbWidth);
        thumbs.push_back(shrink(s, factor));
        cellW = std::max(cellW, thumbs.back().width);
        cellH = std::max(cellH, thumbs.back().height);
    }
    engine::Image sheet;
    if (thumbs.empty()) return sheet;
    constexpr int gap = 8;
    // Three thumbnails with six columns make a sheet three wide; the lower bound keeps the
    // divisions below valid.
    columns = std::max(1, std::min<int>(columns, static_cast<int>(thumbs.size())));
    const int rows = (static_cast<int>(thumbs.size()) + columns - 1) / columns;
    sheet.width = gap + columns * (cellW + gap);
    sheet.height = gap + rows * (cellH + gap);
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, 0xff303030u);
    for (size_t i = 0; i < thumbs.size(); ++i) {
        const engine::Image& t = thumbs[i];
        const int ox = gap + static_cast<int>(i % columns) * (cellW + gap);
        const int oy = gap + static_cast<int>(i / columns) * (cellH + gap);
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) {
                // Over the opaque background: premultiplied "over".
                const uint32_t s = t.at(x, y);
                const uint32_t a = s >> 24;
                uint32_t& d = sheet.pixels[static_cast<size_t>(oy + y) * sheet.width + ox + x];
                uint32_t out = 0xff000000u;
                for (int c = 0; c < 3; ++c) {
                    const uint32_t sc = (s >> (8 * c)) & 0xff, dc = (d >> (8 * c)) & 0xff;
                    // The clamp stops a channel larger than its alpha from spilling into the next
                    // one.
                    out |= std::min<uint32_t>(255, sc + (dc * (255 - a) + 127) / 255) << (8 * c);
                }
                d = out;
            }
    }
    return sheet;
}

bool writeContactSheet(const std::vector<std::filesystem::path>& files, const std::filesystem::path& out) {
    std::vector<engine::Image> shots;
    for (const auto& f : files) {
        engine::ImagePtr img = engine::decodePng(f);
        if (img && !img->empty()) shots.push_back(*img);
    }
    engine::Image sheet = contactSheet(shots);
    return !sheet.empty() && engine::encodePng(sheet, out);
}

}  // namespace tools
