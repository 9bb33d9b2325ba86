// The nursery game as a host sees it: the application object's lifecycle and --start's shortcut.
#include <memory>

#include "game/app/app_delegate.h"
#include "game/app/state.h"
#include "game/activities/activities.h"
#include "platform/headless/game_entry.h"

namespace headless {

GameEntry nurseryGame() {
    // The application object lives as long as the entry: its destructor releases the audio engine,
    // which is what the host's shutdown should do.
    auto app = std::make_shared<AppDelegate>();
    GameEntry e;
    e.reset = [] { resetGameState(); };
    e.launch = [app] {
        (void)AppDelegate::initGLContextAttrs();  // a headless host has no surface to configure
        return app->applicationDidFinishLaunching();
    };
    e.enterBackground = [app] { app->applicationDidEnterBackground(); };
    e.enterForeground = [app] { app->applicationWillEnterForeground(); };
    e.openActivity = [](int n) { return openActivity(n); };
    // The title screen's toggle reads this: it then shows "off" and keeps both volumes at 0.
    e.mute = [] { isSound = false; };
    return e;
}

}  // namespace headless
