// The activity and popup tables and the one way an activity is opened (chooser, --start, monkey).
//
// Each activity's developer owns one line in each block below: its include, its row, its popups.
// The comment lines between them stay as they are, so activities that land at the same time
// touch separate places and merge without conflict.
#include "game/activities/activities.h"

#include <array>
#include <string_view>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "game/activities/activity_pictures.h"
#include "game/app/state.h"
#include "game/app/vantyx.h"

// ---- includes, one line per activity (in chooser order) ----
// 1 bath
#include "game/activities/bath/bath_view.h"
// 2 eating
#include "game/activities/eating/apple_popup.h"
#include "game/activities/eating/banana_juice.h"
#include "game/activities/eating/eating_view.h"
#include "game/activities/eating/juice_popup.h"
// 3 care
#include "game/activities/care/care_view.h"
#include "game/activities/care/nail_cut_view.h"
// 4 doctor
#include "game/activities/doctor/doctor_view.h"
#include "game/activities/doctor/jigsaw_popup.h"
// 5 dress-up
#include "game/activities/dressup/dressup_view.h"
// 6 room
#include "game/activities/room/cleaning_popup.h"
#include "game/activities/room/lamp_popup.h"
#include "game/activities/room/room_view.h"
#include "game/activities/room/wire_popup.h"
// 7 toys
#include "game/activities/toys/puzzle_playarea.h"
#include "game/activities/toys/puzzle_view.h"

namespace {

// ---- activities: fill your row's factory when the scene lands ----
const std::array<ActivityEntry, kActivityCount> kActivities = {{
    // 1 bath
    {1, "Bath_View", &Bath_View::createScene},
    // 2 eating
    {2, "Eating_View", &Eating_View::createScene},
    // 3 care
    {3, "Care_View", &Care_View::createScene},
    // 4 doctor
    {4, "Doctore_View", &Doctore_View::createScene},
    // 5 dress-up
    {5, "Dressup_View", &Dressup_View::createScene},
    // 6 room
    {6, "Room_Cleaning_View", &Room_Cleaning_View::createScene},
    // 7 toys
    {7, "Puzzle_PlayArea", &Puzzle_PlayArea::createScene},
}};

// ---- popups: add a row per popup under your activity ----
const PopupEntry kPopups[] = {
    // 1 bath (none)
    // 2 eating
    {"Juice_Popup", 2, &Juice_Popup::createScene},
    {"Banana_Juice", 2, &Banana_Juice::createScene},
    {"Apple_Popup", 2, &Apple_Popup::createScene},
    // 3 care
    {"CV_NailCut_View", 3, &CV_NailCut_View::createScene},
    // 4 doctor
    {"Doctore_View_Jigsaw", 4, &Doctore_View_Jigsaw::createScene},
    // 5 dress-up (none)
    // 6 room
    {"Wire_Popup", 6, &Wire_Popup::createScene},
    {"Lamp_Popup", 6, &Lamp_Popup::createScene},
    {"Cleaning_Popup", 6, &Cleaning_Popup::createScene},
    // 7 toys
    {"Puzzle_View", 7, &Puzzle_View::createScene},
    {nullptr, 0, nullptr},  // the end (keeps the array non-empty)
};

// The loading screen's numbering: after the bath comes care, after care the eating.
constexpr int kLoadingRow[kActivityCount + 1] = {0, 0, 3, 2, 4, 5, 6, 7};

}  // namespace

std::span<const ActivityEntry, kActivityCount> activityTable() { return kActivities; }

std::span<const PopupEntry> popupTable() { return {kPopups, std::size(kPopups) - 1}; }

const ActivityEntry* chooserActivity(int n) {
    if (n < 1 || n > kActivityCount) return nullptr;
    return &kActivities[n - 1];
}

const ActivityEntry* loadingActivity(int n) {
    if (n < 1 || n > kActivityCount || kLoadingRow[n] == 0) return nullptr;
    return chooserActivity(kLoadingRow[n]);
}

const PopupEntry* findPopup(std::string_view sceneName) {
    for (const PopupEntry& p : popupTable())
        if (sceneName == p.sceneName) return &p;
    return nullptr;
}

std::unique_ptr<engine::Scene> buildActivity(const ActivityEntry* entry) {
    if (!entry || !entry->create) return nullptr;
    // Whatever is not decoded yet is shared out among the workers while the set-up asks for it.
    decodeActivityAhead(entry->number);
    return entry->create();
}

bool openActivity(int n) {
    const ActivityEntry* entry = chooserActivity(n);
    if (!entry) {
        engine::warn("openActivity: no activity %d", n);
        return false;
    }
    isSelectedLevel = n;
    if (!entry->create) {
        engine::warn("openActivity: %s is not built yet", entry->sceneName);
        return false;
    }
    Vantyx::showBannerAdsTop();
    Vantyx::hideRectangleBanner();
    Vantyx::showInterstitialAds();
    engine::director().replaceScene(buildActivity(entry));
    return true;
}

bool openPopup(std::string_view sceneName) {
    const PopupEntry* popup = findPopup(sceneName);
    if (!popup || !popup->create) {
        engine::warn("openPopup: no popup %.*s", static_cast<int>(sceneName.size()), sceneName.data());
        return false;
    }
    if (!openActivity(popup->activity)) return false;
    engine::director().pushScene(popup->create());
    return true;
}
