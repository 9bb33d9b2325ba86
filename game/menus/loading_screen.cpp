// The loading screen: the bar that fills 2 % every 0.1 s from 2 s on, its percentage label, and
// the hand-over to the next activity with the banners put back.
#include "game/menus/loading_screen.h"

#include "engine/action/action.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "game/app/state.h"
#include "game/app/vantyx.h"
#include "game/activities/activities.h"
#include "game/activities/activity_pictures.h"
#include "game/common/exit_popup.h"
#include "game/menus/level_screen.h"

using namespace engine;

namespace {

// Positions are in a 768 x 1024 design space and are scaled by at() in init(); the shifts marked
// unscaled are added afterwards.
constexpr Vec2 kBackgroundPos{384, 512};
constexpr Vec2 kCharacterPos{298, 369};
constexpr float kCharacterShiftX = 80;        // unscaled
constexpr Vec2 kBarBackStart{-384, 180};
constexpr Vec2 kBarPos{384, 180};
constexpr Vec2 kMoreGamesStart{-200, 86.535439f};
constexpr Vec2 kMoreGamesTarget{101.999329f, 86.535439f};
constexpr Vec2 kTitleLabelPos{353.999176f, 131.605835f};
constexpr Vec2 kPercentLabelPos{490.799103f, 126.197418f};
constexpr float kLabelShiftY = -20;            // unscaled
constexpr const char* kFont = "fonts/arial.ttf";
constexpr float kFontSize = 40;

// From 0 in steps of 2, the bar needs 50 ticks of 0.1 s, about 5 s after the 2 s wait. One more
// tick then makes the hand-over.
constexpr double kFillStart = 2.0;
constexpr double kFillInterval = 0.1;
constexpr float kFillStep = 2;
// Used both to schedule and to unschedule the fill; the two must match or the ticking would go on.
constexpr const char* kFillKey = "progress_done";

}  // namespace

PictureList Loading_AD::pictures() {
    static constexpr const char* kPictures[] = {
        "ZUB_LS_BG.png", "ZUB_MS_Character.png", "ZUB_MS_EB.png", "Loding_Progress_Back.png",
        "Loding_Progress_Front.png", "ZUB_btn_moregames.png",
    };
    return kPictures;
}

std::unique_ptr<Scene> Loading_AD::createScene() {
    // Its own first, then the next activity's, which decode while the bar fills.
    const ActivityEntry* next = loadingActivity(isSelectedLevel);
    // Uses the row's own number, not isSelectedLevel, since the loading order differs from the
    // table: 2 leads to row 3. A number without a row adds empty lists.
    decodeAhead({pictures(), next ? activityPictures(next->number) : PictureList{},
                 next ? Exit_PopUp_Ad_View::pictures() : PictureList{}});
    return makeScene<Loading_AD>("Loading_AD");
}

std::string Loading_AD::percentText(float percent) { return format("%3.0f%%", percent); }

bool Loading_AD::init() {
    const Size win = director().winSize();
    // This screen works out its own scale from the window: 1536 x 2048 gives 2 for both factors.
    // They are set first because at() reads them.
    sx_ = win.width / 768.0f;
    sy_ = win.height / 1024.0f;
    const float mean = (sx_ + sy_) / 2;
    auto at = [this](Vec2 p) { return Vec2{sx_ * p.x, sy_ * p.y}; };

    // The rectangle takes the top banner's place while the bar fills; progress_done() swaps them
    // back.
    Vantyx::hideBannerAds();
    Vantyx::showRectangleBanner(kRectangleBannerDialog);
    DressupButton = false;

    Sprite* background = addChild(Sprite::create("ZUB_LS_BG.png"), 0);
    background->setPosition(at(kBackgroundPos));
    background->setScale(mean);

    Sprite* character = addChild(Sprite::create("ZUB_MS_Character.png"), 0);
    // The shift stays 80 whatever the window: with sx_ = 2, x is 298 * 2 + 80 = 676.
    character->setPosition(at(kCharacterPos) + Vec2{kCharacterShiftX, 0});
    character->setScale(sx_, sy_);
    Sprite* eyeBlink = character->addChild(Sprite::create("ZUB_MS_EB.png"), 0);
    // The eyes are a child of the character, so they are centred in its unscaled content size and
    // take over its scale.
    eyeBlink->setPosition(character->contentSize().width / 2, character->contentSize().height / 2);
    eyeBlink->setVisible(false);
    // Closes the loop hidden again, giving a 0.2 s blink every 1.2 s.
    eyeBlink->runAction(act::forever(act::seq(act::delay(1.0), act::show(), act::delay(0.2), act::hide())));

    // Added before the bar so that it slides in under it.
    Sprite* barBack = addChild(Sprite::create("Loding_Progress_Back.png"), 0);
    barBack->setPosition(at(kBarBackStart));
    barBack->setScale(mean);
    // Waits 1 s and slides for 0.5 s, so the back is in place at 1.5 s, before the fill starts at
    // 2 s.
    barBack->runAction(act::seq(act::delay(1.0), act::elasticInOut(act::moveTo(0.5, at(kBarPos)), 0.3)));

    bar_ = addChild(ProgressTimer::create("Loding_Progress_Front.png"), 0);
    bar_->setPosition(at(kBarPos));
    bar_->setScale(mean);
    // Anchored at the left edge and changing in x only, the bar grows to the right at full height.
    bar_->setMidpoint({0, 1});
    bar_->setBarChangeRate({1, 0});
    bar_->setPercentage(0);

    moreGames_ = addChild(Sprite::create("ZUB_btn_moregames.png"), 0);
    moreGames_->setPosition(at(kMoreGamesStart));
    moreGames_->setScale(mean);
    moreGames_->runAction(act::backOut(act::moveTo(0.2, at(kMoreGamesTarget))));

    // Labels start hidden and are shown by the first fill tick.
    auto label = [&](const char* text, Vec2 pos) {
        Label* l = addChild(Label::create(text, kFont, kFontSize), 0);
        l->setPosition(at(pos) + Vec2{0, kLabelShiftY});
        l->setColor(Color3B::white());
        l->setScale(mean);
        l->setVisible(false);
        return l;
    };
    title_ = label("Loading...", kTitleLabelPos);
    // This text isn't seen: the tick that shows the label also sets it to the bar's new value, 2%.
    percent_ = label("0%", kPercentLabelPos);

    scheduleOnce([this] { progressbar_fill_start(); }, kFillStart, "progressbar_fill_start");
    // Input stays as the screen before left it: this screen has no gate of its own.
    setTouchEnabled(true);
    return true;
}

// A one-shot timer starts the repeating one, which gives the wait before the first step.
void Loading_AD::progressbar_fill_start() { schedule([this] { progress_done(); }, kFillInterval, kFillKey); }

void Loading_AD::progress_done() {
    // The bar itself holds the progress; no separate counter has to be kept in step with it.
    const float p = bar_->percentage();
    // Tested before adding, so the tick that goes from 98 to 100 still only draws. The full bar
    // stays for one interval, and the next tick opens the activity.
    if (p < 100) {
        title_->setVisible(true);
        percent_->setVisible(true);
        bar_->setPercentage(p + kFillStep);
        percent_->setString(percentText(bar_->percentage()));
        return;
    }
    title_->setVisible(false);
    percent_->setVisible(false);
    // Stops the ticks before the scene is replaced, so that the hand-over runs once.
    unschedule(kFillKey);
    Vantyx::hideRectangleBanner();
    Vantyx::showBannerAdsTop();
    Vantyx::showInterstitialAds();
    openNext();
}

void Loading_AD::openNext() {
    // Null covers both a number without a row and a row without a factory. For example, 3 leads to
    // row 2, which has no factory, so the chooser opens.
    std::unique_ptr<Scene> next = buildActivity(loadingActivity(isSelectedLevel));
    if (!next) {
        // A number the table does not list, or an activity not built yet: the chooser rather
        // than a loading screen that never ends.
        warn("Loading_AD: nothing to open for activity %d, back to the chooser", isSelectedLevel);
        next = ZUB_Level_Screen::createScene();
    }
    director().replaceScene(std::move(next));
}

// Only the more games button reacts; tapping it neither pauses nor speeds up the fill.
bool Loading_AD::onTouchBegan(Touch& t) {
    if (moreGames_->boundingBox().containsPoint(convertToNodeSpace(t.location))) Vantyx::showMoreApps();
    return true;
}
