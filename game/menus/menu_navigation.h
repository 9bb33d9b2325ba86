// The menus as the game's navigation: the title first, the chooser behind the exit popup's yes,
// the loading screen behind next. The application object installs them at launch.
#pragma once

void installMenuNavigation();
