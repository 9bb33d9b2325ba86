// The debug line most activity screens print on every touch up: a position statement with a
// running number ("Body_Bubble[%d]->setPosition(Vec2(POSX*%0.2f,POSY*%0.2f));"), from which the
// developer reads positions off the screen. The number starts at 1 and counts every line.
#pragma once

#include "engine/base/geometry.h"
#include "engine/base/log.h"

namespace kit {

class TouchLog {
public:
    // `format` takes the running number, then x and y (scene space, not divided by the scale).
    void print(const char* format, engine::Vec2 p) { engine::log(format, next_++, p.x, p.y); }
    int next() const { return next_; }

private:
    int next_ = 1;
};

}  // namespace kit
