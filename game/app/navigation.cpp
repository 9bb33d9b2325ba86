// The installed menu screens and the two ways out of an activity.
#include "game/app/navigation.h"

#include "engine/base/log.h"
#include "engine/director/director.h"

namespace {
// All three factories start null, so openChooser and openLoading warn and return false until
// setNavigation fills them.
Navigation installed;

bool open(SceneFactory screen, const char* what, bool asOnlyScene) {
    if (!screen) {
        engine::warn("navigation: no %s screen installed", what);
        return false;
    }
    // The factory is called past the null check, so a refused request builds no scene.
    if (asOnlyScene) engine::director().resetToScene(screen());
    else engine::director().replaceScene(screen());
    return true;
}
}  // namespace

Navigation setNavigation(const Navigation& screens) {
    // Copied before the overwrite, so a caller can restore the earlier screens by passing the
    // result back.
    Navigation old = installed;
    installed = screens;
    return old;
}

const Navigation& navigation() { return installed; }

bool openChooser() { return open(installed.chooser, "chooser", true); }
bool openLoading() { return open(installed.loading, "loading", false); }
