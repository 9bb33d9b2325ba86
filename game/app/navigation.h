// The way the shared pieces and the activities leave for the menus without naming them: the exit
// popup's yes goes "to the chooser", the settings panel's next "to the loading screen", and the
// menus say which screens those are. The menus install their screens at launch.
#pragma once

#include <memory>

#include "engine/scene/layer.h"

using SceneFactory = std::unique_ptr<engine::Scene> (*)();

struct Navigation {
    SceneFactory title = nullptr;     // the first screen of a launch
    SceneFactory chooser = nullptr;   // where yes in the exit popup leads
    SceneFactory loading = nullptr;   // where next leads, on to the next activity
};

// Installs the screens (the menus do, at launch). Returns the previous ones.
Navigation setNavigation(const Navigation& screens);
const Navigation& navigation();

// The chooser as the only scene: an abandoned activity under a popup goes with it.
// False (a warning, nothing changes) when no chooser is installed.
bool openChooser();
// Replaces the running scene by the loading screen, without a transition.
bool openLoading();
