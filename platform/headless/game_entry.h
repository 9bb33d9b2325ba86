// What a host needs from a game: the four lifecycle calls of the application object, a reset of
// its process-wide state, and the development shortcut that opens an activity directly.
// nurseryGame() is the real game (library nursery_headless_game); tests may bring a small one.
#pragma once

#include <functional>

namespace headless {

struct GameEntry {
    std::function<void()> reset;            // back to a fresh process's state (may be empty)
    std::function<bool()> launch;           // drawing-surface request, then launch
    std::function<void()> enterBackground;  // empty: the host stops the director itself
    std::function<void()> enterForeground;
    std::function<bool(int)> openActivity;  // empty: the game offers no shortcut
    std::function<void()> mute;             // before launch: start with the sound off (may be empty)
};

// The nursery game: AppDelegate and the chooser's openActivity (link nursery_headless_game).
GameEntry nurseryGame();

}  // namespace headless
