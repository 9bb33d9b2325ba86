// The activity kit at a glance: what every activity and popup shares, one line each. Include the
// piece you use (or this header for all of them); docs/adding-an-activity.md shows them at work.
#pragma once

// ---- the scene ---------------------------------------------------------------------------------
#include "game/common/activity_scene.h"
// ActivityScene({.name, .keys, .gate, .gateDelay})  one base for activities and popups
//   Build() / Started() / Touch_Down / Touch_Move / Touch_Up      what a scene fills in
//   Add_Hand(z, BV_Hand), Add_Panel(z, BV_stn)       owned layers; the globals clear when it goes
//   hand(i), panel()                                 the layers it owns
//   Push_Popup(scene, transition, [](bool done){})   the popup's result, View_Done_Check cleared
//   Popup_Done(done)                                 a popup's end: result set, popped
//   Activity_Done()                                  next button and cheer
//   Tap_Sound(), Key_Release(code)                   click; any key opens the exit popup
//   globals().bind(global, value)                    any other per-screen global

// ---- layout and motion ---------------------------------------------------------------------------
#include "game/common/layout.h"
// kit::at(x, y), kit::low(p), kit::centreOf(node), kit::inSpaceOf(space, node), kit::kPark
// kit::addAt(parent, child, position, z), kit::addNamed(parent, child, "name", position, z)
// kit::addPicture(parent, kit::Picture{file, name, at, ...}), kit::addEffect(parent, kit::Effect{...})
#include "game/common/motion.h"
// kit::popIn(), kit::flyTo(p), kit::leaveBy(rawDelta, s), kit::pulse(grow, up, down), kit::breathe(half, low)
// kit::swell(delay, count, half, scale, kit::Swell{by, rate, rest, click}): a picture's swells
// kit::fallingDrop(parent, picture, at, delay, fall, s, sound), kit::anyRunning({nodes})
// kit::blinkPlace(place, kit::PlaceBlink{dark, light, half}) while carried, kit::settlePlace(place)
// kit::takePiece(place, piece, blink, z, picture), kit::onItsPlace(probe, place),
//   kit::flyBack(place, piece, s, sound, kit::Lying{at, z, scale, picture}): a piece dragged onto its place
// kit::kPopIn 0.24, kit::kFlyHome 0.3, kit::kLetGoLock 0.7, kit::sfx::kClick, kToolIn, ...

// ---- tools and their work ------------------------------------------------------------------------
#include "game/common/carried_tool.h"
// kit::CarriedTool  build(scene) pick(picture, finger, anchor) follow(p) probe(corner, size)
//                   flyHome(p, then) returnHome(home, shown, then) leave(raw, s, then) park()
//                   dragging() setDragging(b) startLoop(f) playKept(f) stopLoop() rubSound(f, timer, s)
//                   addParticle(plist, at) shutInputFor(screen, 0.7);  kit::Tool{home, use, loop, ...}
//                   pick(tool, finger) letGo(tool, then)
#include "game/common/rub_spots.h"
// kit::RubSpots  make(parent, picture, "prefix", idle) add(sprite) name("prefix") placeAt(points)
//                firstUnder(probe, shown) rub(probe)
//                showAll() hideAll() shownCount();  kit::DoneRule{count, percent}.reached(c, p)
#include "game/common/progress_bar.h"
// kit::ProgressBar  build(parent, {out, in}) slideIn() slideOut() add(step) percent()
#include "game/common/stage_machine.h"
// kit::StageMachine("Scene", initial)  set(to) -> "stage" trace event; is(s); keepInTagOf(node)
#include "game/common/hand_over.h"
// kit::handOver({hand, face, tool, bar}, {sparkleAt, leaveByRaw, leaveSeconds, next, hint, ...})
// kit::endTool / kit::bringNext: the two halves

#include "game/common/touch_log.h"
// kit::TouchLog  print(format, p): the touch-up debug line with its running number

// ---- the baby ------------------------------------------------------------------------------------
#include "game/common/baby_face.h"
// kit::BabyFace  build(parent, {parts, lips, eyelids, ...}) express(kit::Happy) blink() shutEyes()

// ---- older shared pieces -------------------------------------------------------------------------
#include "game/common/hand_indication.h"   // Hand_Indication: the hint layer
#include "game/common/hit_test.h"          // Object_Touch, Appriciation
#include "game/common/setting_panel.h"     // ZUB_Setting_Panal: home, more games, next
