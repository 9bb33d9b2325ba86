// The room as it stands before the first touch: the background with the switch board, the cracked
// wire, the broken lamp and the dusty window; the floor dust and the drifting stains; the trash
// popping up one piece after another; the dustbin waiting off screen; the toys and their shelf
// places; the cobwebs; the three tools waiting left of their homes; the carried sprite with the
// tools' particles; the progress bar off screen. Also the bar sliding in and out and the hints.
#include "game/activities/room/room_view.h"

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/app/state.h"
#include "game/common/layout.h"
#include "game/common/motion.h"

using namespace engine;
using namespace room;
using kit::at;
using kit::centreOf;

namespace {

Sprite* picture(Node* parent, const std::string& file, Vec2 position, const std::string& name) {
    return kit::addNamed(parent, Sprite::create(file), name.c_str(), position);
}

}  // namespace

std::unique_ptr<Scene> Room_Cleaning_View::createScene() {
    return makeScene<Room_Cleaning_View>("Room_Cleaning_View");
}

bool Room_Cleaning_View::Build() {
    logCounter_ = 1;
    selectedTrash_ = 1;
    selectedToy_ = 1;
    for (int k = 1; k <= kMainHint; ++k) Add_Hand(10, RCV_Hand[k]);
    Add_Panel(5, RCV_stn);

    Build_Room();
    Build_Trash();
    Build_Dustbin_And_Toys();
    Build_Tools();
    Tool_Entry_Exit(1);   // the dustbin slides in, then the first hint
    return true;
}

void Room_Cleaning_View::Build_Room() {
    const Size win = director().winSize();
    background_ = picture(this, kBackground, {win.width / 2, win.height / 2}, "background");
    switchBoard_ = picture(this, kSwitchBoardPicture, at(kSwitchBoard), "switch_board");
    wire_ = picture(this, kCrackWire, at(kWire), "wire");
    switch_ = picture(this, kSwitchOff, at(kSwitch), "switch");
    lamp_ = picture(this, kLampBroken, at(kLamp), "lamp");
    window_ = picture(this, kWindowPicture, at(kWindow), "window");
    windowDust_ = picture(window_, kWindowDust, centreOf(window_), "window_dust");

    for (int k = 1; k <= kBroomDustCount; ++k)
        spots_[Broom][k] = picture(this, kBroomDust, at(kBroomDusts[k]), format("broom_dust_%d", k));
    for (int k = 1; k <= kMopDustCount; ++k) {
        Sprite* stain = picture(this, kMopDust, at(kMopDusts[k]), format("mop_dust_%d", k));
        // Each stain keeps its own two durations for the whole scene.
        const double there = 1 + engine::random().unitOpen();
        const double back = 1 + engine::random().unitOpen();
        stain->runAction(act::forever(act::seq(act::easeIn(act::moveBy(there, kMopDriftRaw[k]), 1),
                                               act::easeIn(act::moveBy(back, -kMopDriftRaw[k]), 1))));
        spots_[Water_Mob][k] = stain;
    }
}

// The pieces pop up one after another between 0.24 s and 1.92 s.
void Room_Cleaning_View::Build_Trash() {
    for (int n = 1; n <= kTrashCount; ++n) {
        Sprite* piece = picture(this, format(kTrashPictureFormat, n), {}, format("trash_%d", n));
        piece->setScale(0);
        piece->runAction(act::seq(act::delay(kTrashPopEvery * n), act::call([] { audio().playEffect(kit::sfx::kPopInSmall); }),
                                  act::backOut(act::scaleTo(kTrashPopTime, 1.0f))));
        piece->setPosition(at(kTrash[n]));
        trash_[n] = piece;
    }
}

void Room_Cleaning_View::Build_Dustbin_And_Toys() {
    dustbin_ = picture(this, kDustbinBack, {kDustbin.x * POSX - kDustbinOffRaw, kDustbin.y * POSY}, "dustbin");
    stage_.keepInTagOf(dustbin_);
    dustbinFront_ = kit::addNamed(dustbin_, Sprite::create(kDustbinFront), "dustbin_front", centreOf(dustbin_), 1);

    for (int n = 1; n <= kToyCount; ++n) {
        toys_[n] = picture(this, format(kToyPictureFormat, n), at(kToys[n]), format("toy_%d", n));
        toys_[n]->setRotation(kToyRotation[n]);
        places_[n] = picture(this, format(kToyPictureFormat, n), at(kToyPlaces[n]), format("toy_place_%d", n));
        places_[n]->setOpacity(kToyPlaceOpacity);
        places_[n]->setVisible(false);
    }
    for (int k = 1; k <= kWebCount; ++k)
        spots_[Web_Tool][k] = picture(this, format(kWebDustFormat, k), at(kWebDusts[k]), format("web_dust_%d", k));
}

void Room_Cleaning_View::Build_Tools() {
    const char* const pictures[kToolCount] = {kWebToolPicture, kBroom1, kWaterMobPicture};
    const char* const names[kToolCount] = {"web_tool", "broom", "water_mop"};
    for (int t = 0; t < kToolCount; ++t) {
        tools_[t] = picture(this, pictures[t], kToolHomeRaw[t] - Vec2{kToolOffRaw, 0}, names[t]);
        if (t != Web_Tool) tools_[t]->setAnchorPoint(kToolAnchor[t]);
    }

    carried_.build(this, 1);
    const char* const effects[kToolCount] = {kWebParticle, kBroomParticle, kMopParticle};
    const Vec2 offsets[kToolCount] = {kWebParticleRaw, kFloorParticleRaw, kFloorParticleRaw};
    for (int t = 0; t < kToolCount; ++t) particles_[t] = carried_.addParticle(effects[t], offsets[t], -1);
    particles_[Water_Mob]->setRotation(kMopParticleRotation);

    bar_.build(this, {.out = kProgressOut, .in = kProgressIn, .slide = kProgressSlide});
}

// ---- the bar and the hints ------------------------------------------------------------------------------

// In at 0 % while a cleaning tool is in use, out full when it leaves.
void Room_Cleaning_View::Progress_In_Out(int type) {
    if (type == 1) bar_.slideIn();
    else if (type == 2) bar_.slideOut();
}

void Room_Cleaning_View::Tool_Indication(int type) {
    Hand_Indication* hand = RCV_Hand[kMainHint];
    hand->HideHand();
    auto slide = [hand](Vec2 from, Vec2 to) { hand->OneWayMove(from, to, 0, kSlideHintDelay, kHintScale, kEndless); };
    // The first untouched spot of a tool: a half-rubbed spot gets no sliding hint.
    auto slideToSpot = [&](Tool t) {
        for (int k = 1; k <= kSpotCount[t]; ++k)
            if (spots_[t][k]->opacity() == kUntouched) return slide(tools_[t]->position(), spots_[t][k]->position());
    };
    switch (type) {
        case 1:
            for (int n = 1; n <= kTrashCount; ++n)
                if (trash_[n]->tag() == -1) return slide(trash_[n]->position(), dustbin_->position());
            break;
        case 2:
            for (int n = 1; n <= kToyCount; ++n)
                if (toys_[n]->tag() == -1) return slide(toys_[n]->position(), places_[n]->position());
            break;
        case 3: slideToSpot(Web_Tool); break;
        case 4: slideToSpot(Broom); break;
        case 5: slideToSpot(Water_Mob); break;
        case 6: Tap_Hint(wire_->position()); break;
        case 7: Tap_Hint(lamp_->position()); break;
        case 8: Tap_Hint(window_->position()); break;
        case 9: {
            const Size win = director().winSize();
            hand->Particle({win.width / 2, win.height / 2}, kCheerDelay, true);
            RCV_stn->Level_Complatestn();
            break;
        }
        default: break;
    }
}

// Tap hints over the spots the tool still has to clean (by tag: a half-rubbed spot gets one too).
void Room_Cleaning_View::Tool_Click_Indication(int type) {
    for (int k = 1; k <= kMaxSpots; ++k) RCV_Hand[k]->HideHand();
    if (type < 1 || type > kToolCount) return;
    const Tool t = static_cast<Tool>(type - 1);
    for (int k = 1; k <= kSpotCount[t]; ++k)
        if (spots_[t][k]->tag() == -1)
            RCV_Hand[k]->TapEffect(spots_[t][k]->position() + at(kSpotHintAbove), 0, kSpotHintScale, kEndless,
                                   kSpotHintRotation);
}

void Room_Cleaning_View::Tap_Sound() {
    audio().playEffect(kit::sfx::kClick);
    RCV_Hand[kMainHint]->HideHand();
}

void Room_Cleaning_View::Tap_Hint(Vec2 where) {
    RCV_Hand[kMainHint]->TapEffect(where, kTapHintDelay, kHintScale, kEndless, 0);
}
