// The contact sheet: the shrink averages premultiplied pixels, and thumbnails sit in reading order.
#include "tools/contact_sheet.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

engine::Image solid(int w, int h, uint32_t argb) {
    engine::Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<size_t>(w) * h, argb);
    return img;
}

TEST(ContactSheet, ShrinkAveragesEachBlock) {
    engine::Image img = solid(4, 2, 0xff000000u);
    img.pixels[0] = 0xffffffffu;  // one white pixel in the left 2x2 block
    const engine::Image small = shrink(img, 2);
    ASSERT_EQ(small.width, 2);
    ASSERT_EQ(small.height, 1);
    EXPECT_EQ(small.at(0, 0), 0xff404040u);  // 255 / 4, rounded
    EXPECT_EQ(small.at(1, 0), 0xff000000u);
}

TEST(ContactSheet, ThumbnailsInRowsOfColumns) {
    const std::vector<engine::Image> shots = {solid(40, 20, 0xffff0000u), solid(40, 20, 0xff00ff00u),
                                              solid(40, 20, 0xff0000ffu)};
    const engine::Image sheet = contactSheet(shots, 20, 2);  // each shrinks to 20 x 10
    ASSERT_EQ(sheet.width, 8 + 2 * (20 + 8));
    ASSERT_EQ(sheet.height, 8 + 2 * (10 + 8));
    EXPECT_EQ(sheet.at(8 + 5, 8 + 5), 0xffff0000u);             // first row, first column
    EXPECT_EQ(sheet.at(8 + 28 + 5, 8 + 5), 0xff00ff00u);        // first row, second column
    EXPECT_EQ(sheet.at(8 + 5, 8 + 18 + 5), 0xff0000ffu);        // second row
    EXPECT_EQ(sheet.at(8 + 28 + 5, 8 + 18 + 5), 0xff303030u);   // empty cell: background
    EXPECT_TRUE(contactSheet({}).empty());
}

}  // namespace
}  // namespace tools
