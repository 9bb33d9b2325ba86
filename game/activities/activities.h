// The two tables of the activities: the seven activities (the number the chooser gives each, the
// scene class it opens, that scene's factory) and the popups each activity pushes (class, owning
// activity, factory). The chooser opens row n for isSelectedLevel n; the loading screen swaps 2
// and 3 (so the next button goes bath -> care -> eating -> doctor). An activity that has not landed
// yet has a null factory: choosing it opens nothing.
#pragma once

#include <memory>
#include <span>

#include "engine/scene/layer.h"
#include "game/app/navigation.h"

struct ActivityEntry {
    int number;              // 1..7, as in isSelectedLevel
    const char* sceneName;   // the scene's class name, also its trace title
    SceneFactory create;     // null until the activity exists
};

// A popup scene an activity pushes over itself (its own Part of the game).
struct PopupEntry {
    const char* sceneName;   // the popup's class name
    int activity;            // the chooser's number of the activity that pushes it
    SceneFactory create;
};

inline constexpr int kActivityCount = 7;
// Row n - 1 is the chooser's activity n.
std::span<const ActivityEntry, kActivityCount> activityTable();
// Every popup that has landed, grouped by activity.
std::span<const PopupEntry> popupTable();

// The chooser's lookup: the row for `n`, or null when n is outside 1..7.
const ActivityEntry* chooserActivity(int n);
// The loading screen's lookup (2 and 3 swapped); null for 1 and out-of-range numbers, which its
// table does not list.
const ActivityEntry* loadingActivity(int n);
// The popup row of a class name, or null.
const PopupEntry* findPopup(std::string_view sceneName);

// Builds the scene of `entry` (null entry or factory: nothing).
std::unique_ptr<engine::Scene> buildActivity(const ActivityEntry* entry);

// Sets isSelectedLevel to n and opens that activity the way the chooser does (banner, rectangle
// banner hidden, full-screen ad, replace without a transition). Returns false, opening nothing,
// when n is out of range or the activity has not landed. Used by the chooser and by --start N.
bool openActivity(int n);
// Opens the popup's activity (as openActivity does) and pushes the popup over it at once, as the
// activity would (the development shortcut and the monkey's --scene). False when either is missing.
bool openPopup(std::string_view sceneName);
