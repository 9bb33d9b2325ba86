// The activity table and the one way an activity is opened (chooser, development shortcut).
#include "game/menus/activities.h"

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "game/activities/bath/bath_view.h"
#include "game/activities/doctor/doctor_view.h"
#include "game/activities/dressup/dressup_view.h"
#include "game/activities/room/room_view.h"
#include "game/app/state.h"
#include "game/app/vantyx.h"

namespace {

// Each activity's developer puts its factory into its row when the scene lands.
const std::array<ActivityEntry, kActivityCount> kActivities = {{
    {1, "Bath_View", &Bath_View::createScene},
    {2, "Eating_View", nullptr},
    {3, "Care_View", nullptr},
    {4, "Doctore_View", &Doctore_View::createScene},
    {5, "Dressup_View", &Dressup_View::createScene},
    {6, "Room_Cleaning_View", &Room_Cleaning_View::createScene},
    {7, "Puzzle_PlayArea", nullptr},
}};

// The loading screen's numbering: after the bath comes care, after care the eating.
constexpr int kLoadingRow[kActivityCount + 1] = {0, 0, 3, 2, 4, 5, 6, 7};

}  // namespace

const std::array<ActivityEntry, kActivityCount>& activityTable() { return kActivities; }

const ActivityEntry* chooserActivity(int n) {
    if (n < 1 || n > kActivityCount) return nullptr;
    return &kActivities[n - 1];
}

const ActivityEntry* loadingActivity(int n) {
    if (n < 1 || n > kActivityCount || kLoadingRow[n] == 0) return nullptr;
    return chooserActivity(kLoadingRow[n]);
}

std::unique_ptr<engine::Scene> buildActivity(const ActivityEntry* entry) {
    if (!entry || !entry->create) return nullptr;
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
    engine::director().replaceScene(entry->create());
    return true;
}
