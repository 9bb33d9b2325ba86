// The scene the desktop host shows when it is built without the game: a few of the engine's
// nodes (pictures, a text label, running actions, a touch and a key listener), enough to see the
// window, the input feed, the sound and the overlays working.
#pragma once

#include <memory>

#include "engine/scene/layer.h"

namespace host {

// A tap plays "button_press.mp3" and sends the star to the finger; any key released ends the
// program, like the game's title screen.
std::unique_ptr<engine::Scene> makeDemoScene();

}  // namespace host
