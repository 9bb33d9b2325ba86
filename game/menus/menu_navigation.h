// The menus as the game's navigation: the title first, the chooser behind the exit popup's yes,
// the loading screen behind next. The application object installs them at launch.
#pragma once

void installMenuNavigation();

// Hands the title's pictures to the picture cache, so that they decode while the launch sets up
// the sound and loads the effects, before the title is built.
void decodeTitleAhead();
