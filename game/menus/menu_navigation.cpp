// Which menu screen stands behind each way out of an activity.
#include "game/menus/menu_navigation.h"

#include "game/app/decode_ahead.h"
#include "game/app/navigation.h"
#include "game/menus/level_screen.h"
#include "game/menus/loading_screen.h"
#include "game/menus/main_screen.h"

void installMenuNavigation() {
    setNavigation({.title = &ZUB_Main_Screen::createScene,
                   .chooser = &ZUB_Level_Screen::createScene,
                   .loading = &Loading_AD::createScene});
}

void decodeTitleAhead() { decodeAhead({ZUB_Main_Screen::pictures()}); }
