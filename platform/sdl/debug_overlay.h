// The F1 debug view: every visible node's world bounding box and the last touch point, drawn over
// the frame in frame pixels, so that a hit area can be checked against the picture under it.
#pragma once

#include <vector>

#include "engine/base/image.h"

namespace engine {
class Node;
}

namespace host {

struct OverlayBox {
    int x = 0, y = 0, w = 0, h = 0;  // frame pixels, origin top-left
};

// The boxes of `root`'s visible subtree in drawing order (empty boxes left out), in frame pixels
// through the director's exact-fit conversion.
std::vector<OverlayBox> debugBoxes(engine::Node* root);
void drawDebugOverlay(engine::Image& frame, engine::Node* root);

}  // namespace host
