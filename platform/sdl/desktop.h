// The desktop host: the game in an SDL2 window, with real sound, mouse/finger/keyboard input, the
// lifecycle calls from the window's focus, and the simulated ad service drawn over the frame.
#pragma once

#include "platform/host/options.h"

namespace host {

// Runs until the window is closed or the game ends. 0 on a normal end; 1 when no window could be
// made; 3 when another game is already running (one at a time).
int runDesktop(const Options& options);

}  // namespace host
