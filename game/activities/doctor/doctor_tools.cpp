// The doctor's tools: the touch phases, one tool function per tray tool (run on every move while
// the tool is held), the rubbing hand, the three syrup steps and the completion. The child drags
// the tool itself; an unseen probe box follows the finger at each tool's own offset and is what
// touches the targets.
#include <vector>

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/director/director.h"
#include "game/activities/doctor/doctor_view.h"
#include "game/activities/doctor/jigsaw_popup.h"
#include "game/app/state.h"
#include "game/common/layout.h"
#include "game/common/motion.h"

using namespace engine;
using namespace doctor;
using kit::at;

// ==== touch down ======================================================================================

void Doctore_View::Touch_Down(Vec2 p, Touch&) {
    touch_ = p;
    // While a tool snaps to its target `toolActive_` is false as well, so a tap then comes through
    // here. Pick_Tray_Tool turns it down as long as the tray picture still has the opacity 0 it
    // got at pickup.
    if (!toolActive_ && Step() <= kTrayToolCount) {
        Pick_Tray_Tool();
        return;
    }
    switch (Step()) {
        case Open_Bottle: Uncap_Bottle(); break;
        case Pour_Syrup:
            // The step becomes Pour_Syrup as soon as the cap starts to move, so the running cap
            // action is what holds the pour back. The cap needs 0.2 + 0.5 = 0.7 s to lift off and
            // leave.
            if (handTools_[Bottle]->boundingBox().containsPoint(touch_) && !cap_->isRunningAnyAction())
                Syrup_pour_Spoon();
            break;
        case Feed_Syrup: Take_Spoon(); break;
        default: break;
    }
}

// A tray tool is taken only once the tray has arrived and while the tool shows in it.
bool Doctore_View::Pick_Tray_Tool() {
    Sprite* inTray = trayTools_[Step()];
    // The step number is also the index of the tool, so only the current step's tool can be
    // picked. An opacity other than 255 means it is already in use or still fading, and the touch
    // is ignored.
    if (!inTray->boundingBox().containsPoint(touch_) || tray_->isRunningAnyAction() || inTray->opacity() != 255)
        return false;
    toolActive_ = true;
    audio().playEffect(kSfxClick);
    inTray->setOpacity(0);
    Sprite* held = Current_Hand_Tool();
    held->setOpacity(255);
    held->setPosition(touch_);
    Indication();
    // The towel can be dropped and picked up again, so the bar slides in only if it is not in
    // already.
    if (Step() == Towel && !progress_.isIn()) {
        Progress_In();
        return true;
    }
    // The hum loops for as long as the x-ray is held. Its handle must stay in `loopSound_`,
    // because Tool_7 stops it through that once the spot is found.
    if (Step() == Xray) loopSound_ = audio().playEffect(kSfxXray, true);
    return true;
}

// The bottle can be uncapped only when it stands still: Tool_8 sets this step while the bottle is
// still on its 0.4 s way to the target.
void Doctore_View::Uncap_Bottle() {
    Sprite* bottle = handTools_[Bottle];
    if (!bottle->boundingBox().containsPoint(touch_) || bottle->isRunningAnyAction()) return;
    Hide_Hint(1);
    audio().playEffect(kSfxTrayOut);
    cap_->runAction(act::seq(act::moveBy(kCapUp, kCapUpRaw), act::backIn(act::moveBy(kCapAway, kCapAwayRaw)), act::hide()));
    // The spoon arrives after 0.2 + 0.4 = 0.6 s, just before the cap is gone at 0.7 s, so it is in
    // place by the time a tap can start the pour.
    spoon_->runAction(act::seq(act::delay(kSpoonInAfter), act::backOut(act::moveTo(kSpoonIn, at(kSpoonRest)))));
    Blink_At(1, bottle->position(), kHintTurn, kWideHintScale, kCapHintDelay);
    setStep(Pour_Syrup);
}

void Doctore_View::Take_Spoon() {
    // Syrup_pour_Spoon sets this step at once, so the bottle's running action keeps the spoon out
    // of reach until the pour is over. By then the spoon is full: filling ends at 1.8 s, the
    // bottle's action at 2.7 s.
    if (!spoon_->boundingBox().containsPoint(touch_) || handTools_[Bottle]->isRunningAnyAction()) return;
    toolActive_ = true;
    Hide_Hint(1);
    Indication();
}

// ==== touch move ======================================================================================

void Doctore_View::Touch_Move(Vec2 p, Touch&) {
    // A held tool takes the move first and returns, so the rubbing hand follows the finger only
    // when no tool is held. The hand needs no pickup: once `handRub_` is set, the next move brings
    // it to the finger.
    touch_ = p;
    if (toolActive_) {
        if (Step() == Feed_Syrup) {
            spoon_->setPosition(touch_);
            Syrup_Drink();
            return;
        }
        // Current_Hand_Tool stands for a tray tool, so steps outside 1..8 must not get past this
        // line.
        if (Step() < 1 || Step() > kTrayToolCount) return;
        Current_Hand_Tool()->setPosition(touch_);
        switch (Step()) {
            case Towel: Tool_1(); break;
            case Cream: Tool_2(); break;
            case Stethoscope: Tool_3(); break;
            case Machine: Tool_4(); break;
            case Syringe: Tool_5(); break;
            case IcePack: Tool_6(); break;
            case Xray: Tool_7(); break;
            case Bottle: Tool_8(); break;
            default: break;
        }
        return;
    }
    if (handRub_) {
        Hide_Hint(1);
        rubbingHand_->setPosition(touch_);
        Hand_Tool();
    }
}

// ==== touch up ========================================================================================

void Doctore_View::Touch_Up(Vec2 p, Touch&) {
    touch_ = p;
    // A tool that has reached its target has cleared `toolActive_`, so lifting the finger during
    // its animation does not send it home halfway through.
    if (!toolActive_) return;
    if (Step() == Feed_Syrup) spoon_->runAction(act::moveTo(kSpoonBack, at(kSpoonRest)));
    else Tool_End();   // let go off its target: back to the tray
}

// ==== the tray tools ==================================================================================

void Doctore_View::Tool_1() {
    Probe_At(kTowelProbeRaw);
    Rub_Sound(kSfxTowel, kTowelSoundEvery);
    // At opacity 6 or more, taking off 5 leaves at least 1, so the value cannot drop below zero.
    // The same test ends the rubbing once the dirt has been set to 0.
    if (!Probe_Overlaps(noseDirt_) || noseDirt_->opacity() < kRubbableFrom) return;
    Hide_Hint(1);
    noseDirt_->setOpacity(noseDirt_->opacity() - kRubStep);
    Add_Percent(kDirtPercentStep);
    if (noseDirt_->opacity() > kDirtGoneAt) return;
    progress_.set(100);
    Sparkle(1, noseDirt_->position(), kLateSparkleDelay);
    noseDirt_->setOpacity(0);
    noseDirt_->setVisible(false);
    Tool_End();
    scheduleOnce([this] { Tray_Out(); }, kTrayOutAfterTowel, "Tray_Out");
    Char_Happy();
    Progress_Out();
}

// Puts on at most one cream per move. A cream counts as used once its rotation is no longer 0, and
// the tag of `creams_[1]` counts the used ones. When it reaches 3, the tray leaves and the rubbing
// hand takes over; the step stays at Cream until Hand_Tool moves it on.
void Doctore_View::Tool_2() {
    Probe_At(kCreamProbeRaw);
    for (int n = 1; n <= kCreamCount; ++n) {
        Sprite* c = creams_[n];
        if (!Probe_Overlaps(c) || c->isVisible() || c->rotation() != 0) continue;
        Hide_Hint(n);
        c->setRotation(kCreamUsed);
        c->setVisible(true);
        c->runAction(act::fadeTo(kCreamFade, 255));
        injuries_[n]->runAction(act::fadeTo(kCreamFade, 0));
        creams_[1]->setTag(creams_[1]->tag() + 1);
        Sparkle(n, at(kInjury[n]), kSparkleDelay);
        audio().playEffect(kSfxCream);
        break;
    }
    if (creams_[1]->tag() < kCreamCount) return;
    Tool_End();
    tray_->runAction(act::seq(act::delay(kFlyHome), act::call([] { audio().playEffect(kSfxTrayOut); }),
                              act::moveTo(kTraySlide, at(kTrayOut))));
    // Rubbing opens only when the tray tool has gone, 0.2 + 0.5 = 0.7 s after the last cream.
    // Moves made before that do nothing to the creams.
    trayTools_[Cream]->runAction(act::seq(act::delay(kFlyHome), act::moveTo(kTraySlide, at(kTrayToolOut)),
                                          act::call([this] { handRub_ = true; })));
    if (Hand_Indication* h = hnd_DoctoreView[1])
        h->TowMove(at(kRubHintA), at(kRubHintB), at(kRubHintA), kHintTurn, kRubHintDelay, kWideHintScale, kEndless);
    Progress_In();
}

// Wears down each cream under the finger, several in one move if their boxes overlap the probe.
// The tag of `rubbingHand_` counts the finished creams, and the third one closes the rubbing and
// advances the step.
void Doctore_View::Hand_Tool() {
    probe_->setPosition(touch_);
    for (int n = 1; n <= kCreamCount; ++n) {
        Sprite* c = creams_[n];
        if (!Probe_Overlaps(c) || c->opacity() < kRubbableFrom) continue;
        Rub_Sound(kSfxRubIn, kCreamSoundEvery);
        c->setOpacity(c->opacity() - kRubStep);
        // Three creams of 32 moves each add 3 x 32 x 1 = 96 %, which is why the bar is set to 100
        // when the last cream is done.
        Add_Percent(kCreamPercentStep);
        if (c->opacity() > kCreamRubbedAt) continue;
        Sparkle(1, c->position(), kSparkleDelay);
        c->setOpacity(0);
        rubbingHand_->setTag(rubbingHand_->tag() + 1);
        if (rubbingHand_->tag() != kCreamCount) continue;
        handRub_ = false;
        probe_->setPosition(kPark);
        rubbingHand_->setVisible(false);
        setStep(Step() + 1);
        Tray_Come();
        Char_Happy();
        progress_.set(100);
        Progress_Out();
    }
}

void Doctore_View::Tool_3() {
    // Runs on every move until the probe arrives. Tool_Reaches then clears `toolActive_`, so
    // Touch_Move stops calling this and the animation starts only once.
    if (!Tool_Reaches(at(kStethoscopeProbe), targets_[Stethoscope], kSfxSnap)) return;
    handTools_[Stethoscope]->runAction(act::seq(act::moveTo(kSnap, at(kStethoscopeOnChest)),
                                                act::call([this] { Stethescop_MachineCome(); })));
}

// Two timelines run side by side and meet at 3.2 s: the screen slides in for 0.2 s and shows for
// 3.0 s, while the heart line waits 0.2 s and fills for 3.0 s. A change to one needs the same
// change in the other, or the praise and the tool's end drift apart.
void Doctore_View::Stethescop_MachineCome() {
    handTools_[Stethoscope]->setLocalZOrder(1);
    screen_->runAction(act::seq(act::moveTo(kScreenSlide, at(kScreenIn)), act::delay(kScreenShows), act::call([this] {
                                    // The snap cleared this flag. It is raised again so that
                                    // Tool_End starts from the same state as when Touch_Up calls
                                    // it for a dropped tool.
                                    toolActive_ = true;
                                    Tool_End();
                                }),
                                act::moveTo(kScreenSlide, at(kScreenOut)), act::delay(kTrayOutAfterTool),
                                act::call([this] { Tray_Out(); })));
    heartLine_->runAction(act::seq(act::delay(kHeartLineDelay),
                                   act::call([this] { loopSound_ = audio().playEffect(kSfxHeart, true); }),
                                   act::progressFromTo(kHeartLineFill, 0, 100), act::call([this] {
                                       Char_Happy();
                                       Sparkle(1, targets_[Stethoscope]->position(), kSparkleDelay);
                                   })));
}

void Doctore_View::Tool_4() {
    if (!Tool_Reaches(at(kMachineProbe), targets_[Machine])) return;
    Sprite* machine = handTools_[Machine];
    // The machine shows its reading picture from 0.2 to 2.2 s, moves off the arm until 2.4 s, and
    // the tray leaves at 2.9 s. Both numbers below must appear before 2.2 s.
    machine->runAction(act::seq(
        act::moveTo(kSnap, at(kMachineOnArm)), act::call([machine] { machine->setPicture(kMachineReading); }),
        act::delay(kMachineMeasures), act::call([this, machine] {
            machine->setPicture(kMachineIdle);
            toolActive_ = true;
            Sparkle(1, targets_[Machine]->position(), kLateSparkleDelay);
        }),
        act::moveTo(kSnap, at(kMachineAway)), act::call([this] {
            Char_Happy();
            Tool_End();
        }),
        act::delay(kTrayOutAfterTool), act::call([this] { Tray_Out(); })));
    // Builds an action that draws its number when it runs, not when the sequence is put together.
    // `low` and `high` are captured by value because the action outlives this call. The readings
    // come at 0.2 s (60 to 80) and 1.2 s (90 to 100).
    auto show = [this](int low, int high) {
        return act::call([this, low, high] {
            reading_->setString(format("%d", engine::random().range(low, high)));
            audio().playEffect(kSfxMachine);
        });
    };
    reading_->runAction(act::seq(act::delay(kFirstReadingAfter), show(kFirstReadingLow, kFirstReadingHigh),
                                 act::delay(kSecondReadingAfter), show(kSecondReadingLow, kSecondReadingHigh)));
}

void Doctore_View::Tool_5() {
    if (!Tool_Reaches(at(kSyringeProbe), targets_[Syringe])) return;
    handTools_[Syringe]->runAction(
        act::seq(act::moveTo(kSnap, at(kSyringeIn)), act::call([this] { Injection_Animation(); })));
}

void Doctore_View::Injection_Animation() {
    syringeLiquid_->setVisible(true);
    lips_->setPicture(kLipsHurt);
    audio().playEffect(kSfxOuch);
    const std::vector<std::string> frames = kit::frames(kInjectionFrameFormat, kInjectionFrames);
    // Four frames of 0.2 s and a hold of 1.2 s keep the hurt face and the red liquid up for 2.0 s
    // before the praise.
    handTools_[Syringe]->runAction(act::seq(act::animate(frames, kInjectionFrame, 1), act::delay(kInjectionHold),
                                            act::call([this] {
                                                toolActive_ = true;
                                                syringeLiquid_->setVisible(false);
                                                Char_Happy();
                                                Sparkle(1, targets_[Syringe]->position(), kSparkleDelay);
                                                Tool_End();
                                            }),
                                            act::delay(kTrayOutAfterTool), act::call([this] { Tray_Out(); })));
}

void Doctore_View::Tool_6() {
    // Tool_Reaches plays its sound once and does not loop it, so the ice pack makes its own
    // arrival test and keeps the looping sound's handle in `loopSound_`.
    Probe_At(at(kIcePackProbe));
    if (!Probe_Hits(targets_[IcePack])) return;
    loopSound_ = audio().playEffect(kSfxIce, true);
    Hide_Hint(1);
    toolActive_ = false;
    handTools_[IcePack]->runAction(act::seq(act::moveTo(kSnap, at(kIcePackOnHead)),
                                            act::jumpBy(kIceHops, {0, 0}, kIceHopHeight, kIceHopCount),
                                            act::call([this] {
                                                toolActive_ = true;
                                                Char_Happy();
                                                Tool_End();   // stops the ice's sound too
                                            }),
                                            act::delay(kTrayOutAfterTool), act::call([this] { Tray_Out(); })));
    // The delay of 5.2 s is the 0.2 s snap plus the 5.0 s of hops, so the sparkle comes together
    // with the praise. Change them together.
    Sparkle(1, targets_[IcePack]->position(), static_cast<float>(kIceSparkleAfter));
}

// The x-ray window follows the finger: wherever the lens is, the bones show through the baby.
void Doctore_View::Tool_7() {
    lens_->setPosition(touch_);
    film_->setPosition(touch_);
    probe_->setPosition(touch_);
    if (!Probe_Hits(xraySpot_)) return;
    audio().playEffect(kSfxSnap);
    // From here on moves no longer reach this method, so the window stays where it found the spot
    // and the steps below are started only once.
    toolActive_ = false;
    xraySpot_->setVisible(true);
    audio().stopEffect(loopSound_);
    // The jigsaw must open before the skeleton's 3.0 s delay runs out, so `kJigsawAfter` (2.0 s)
    // has to stay below `kBoneSetAfter`; otherwise the bone would be set before the child has
    // played.
    scheduleOnce([this] { Pop_Bone_Jigsaw(); }, kJigsawAfter, "Pop_Bone_Jigsaw");
    // Waits while the jigsaw covers the scene, so the bone is set only once the child has set it.
    skeleton_->runAction(act::seq(act::delay(kBoneSetAfter), act::call([this] {
                                      xraySpot_->setVisible(false);
                                      skeleton_->setPicture(kSkeletonSet);
                                      Sparkle(1, xraySpot_->position(), kLateSparkleDelay);
                                  }),
                                  act::delay(kXrayDoneAfter), act::call([this] {
                                      toolActive_ = true;
                                      Tool_End();
                                  }),
                                  act::delay(kTrayOutAfterTool), act::call([this] { Tray_Out(); })));
}

void Doctore_View::Pop_Bone_Jigsaw() {
    Push_Popup(Doctore_View_Jigsaw::createScene(), Transition::fade(kJigsawFade));
}

// The bottle is not handed back through Tool_End like the other tools: it stays at its target,
// because the syrup steps go on using the same sprite. The tray is therefore sent away right here.
void Doctore_View::Tool_8() {
    probe_->setPosition(touch_);
    if (!Probe_Overlaps(targets_[Bottle])) return;
    audio().playEffect(kSfxSnap);
    toolActive_ = false;
    Hide_Hint(1);
    handTools_[Bottle]->runAction(act::moveTo(kBottleToTarget, targets_[Bottle]->position()));
    Blink_At(1, targets_[Bottle]->position() - Vec2{0, kBottleHintLowerRaw}, kHintTurn, kWideHintScale,
             static_cast<float>(kBottleToTarget));
    audio().playEffect(kSfxTrayOut);
    tray_->runAction(act::moveTo(kTraySlide, at(kTrayOut)));
    setStep(Open_Bottle);
}

// ==== the syrup ========================================================================================

void Doctore_View::Syrup_pour_Spoon() {
    Hide_Hint(1);
    Sprite* bottle = handTools_[Bottle];
    // The bottle tips until 0.5 s, holds until 2.0 s, is upright at 2.2 s and gone at 2.7 s. The
    // stream must fit inside the hold: it grows from 0.6 to 0.8 s, flows until 1.8 s and has
    // shrunk away at 2.0 s. The spoon fills from 0.8 to 1.8 s, exactly while the stream flows.
    bottle->runAction(act::seq(act::spawn(act::rotateTo(kPourTip, kPourTurn), act::moveTo(kPourTip, at(kPourAt))),
                               act::delay(kPourHold), act::rotateTo(kPourRight, 0),
                               act::backIn(act::moveTo(kPourLeave, targets_[Bottle]->position() + kBottleLeavesRaw))));
    stream_->runAction(act::seq(act::delay(kStreamAfter), act::scaleTo(kStreamGrow, meanScale()),
                                act::delay(kStreamFlows), act::scaleTo(kStreamShrink, 0)));
    // Only the pour's own sound ends with the filling: the sparkle and the praise voice that
    // greet the full spoon have started by then and must be heard out.
    spoonSyrup_->runAction(act::seq(act::delay(kSpoonFillAfter), act::call([this] { pourSound_ = audio().playEffect(kSfxPour); }),
                                    act::fadeTo(kSpoonFill, 255), act::call([this] { audio().stopEffect(pourSound_); })));
    Sparkle(1, at(kPourSparkleAt), static_cast<float>(kPourSparkleAfter));
    // Set at once, so a second tap on the bottle cannot start another pour.
    setStep(Feed_Syrup);
    if (Hand_Indication* h = hnd_DoctoreView[1])
        h->OneWayMove(spoon_->position(), mouth_->position(), kHintTurn, kSpoonHintDelay, kWideHintScale, kEndless);
}

void Doctore_View::Syrup_Drink() {
    Probe_At(at(kSpoonProbe));
    if (!Probe_Overlaps(mouth_)) return;
    toolActive_ = false;
    Hide_Hint(1);
    // Set before the animation starts: with this step and `toolActive_` cleared, no touch handler
    // does anything more to the spoon while it drinks and leaves.
    setStep(Finished);
    lips_->setPicture(kLipsOpen);
    // The spoon is at the mouth from 0.2 to 1.7 s and has left at 1.9 s, when the level is
    // completed. The syrup fades from 0.2 to 1.2 s, so it is gone, and the sparkle has started,
    // before the spoon moves away.
    spoon_->runAction(act::seq(act::spawn(act::moveTo(kSpoonToMouth, at(kSpoonAtMouth)), act::rotateTo(kSpoonToMouth, kSpoonTurn)),
                               act::delay(kSpoonAtMouthFor), act::call([this] { Char_Happy(); }),
                               act::backIn(act::moveBy(kSpoonAway, at(kSpoonAwayBy))),
                               act::call([this] { Level_Complate(); })));
    spoonSyrup_->runAction(act::seq(act::delay(kDrinkAfter), act::call([] { audio().playEffect(kSfxDrink); }),
                                    act::fadeTo(kDrinkFade, 0)));
    Sparkle(1, mouth_->position(), static_cast<float>(kDrinkSparkleAfter));
}

// ==== shared pieces ======================================================================================

void Doctore_View::Probe_At(Vec2 offset) { probe_->setPosition(touch_ + offset); }

// A hand tool whose probe (at `offset` from the finger) holds its target's place has arrived: its
// `sound`, if it has one, the hint away, the tool taken out of the finger's hands, the probe parked.
bool Doctore_View::Tool_Reaches(Vec2 offset, const Node* target, const char* sound) {
    // On success the caller owns what follows: it must start the tool's animation and set
    // `toolActive_` again before it ends the tool. On failure only the probe has moved.
    Probe_At(offset);
    if (!Probe_Hits(target)) return false;
    if (sound) audio().playEffect(sound);
    Hide_Hint(1);
    toolActive_ = false;
    probe_->setPosition(kPark);
    return true;
}

// The stricter of the two tests: the target's position itself must lie inside the probe's box.
// Probe_Overlaps is already satisfied when the two boxes touch, which suits rubbing and larger
// targets.
bool Doctore_View::Probe_Hits(const Node* target) const {
    return probe_->boundingBox().containsPoint(target->position());
}

bool Doctore_View::Probe_Overlaps(const Node* target) const {
    return probe_->boundingBox().intersectsRect(target->boundingBox());
}

// While one rubbing sound plays no other starts; Sound_Allow opens the gate again.
void Doctore_View::Rub_Sound(const char* file, double every) {
    // Rubbing calls this on every move, so most calls end here. For the towel, moves within 0.79 s
    // of the last start stay silent. The towel and the cream share this one gate.
    if (soundGate_) return;
    soundGate_ = true;
    loopSound_ = audio().playEffect(file);
    scheduleOnce([this] { Sound_Allow(); }, every, "Sound_Allow");
}
