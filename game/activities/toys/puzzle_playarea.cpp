// The toy repair: the dressed baby among its broken toys, the thought bubble asking for one, the
// tap that opens that toy's puzzle, and the repaired toy's return.
#include "game/activities/toys/puzzle_playarea.h"

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/activities/toys/puzzle_view.h"
#include "game/app/state.h"
#include "game/common/layout.h"
#include "game/common/motion.h"

using namespace engine;
using namespace toys;
using kit::at;

namespace {
constexpr const char* kThinkKey = "Thinking_Popup_Create";
constexpr const char* kUpdateKey = "update";

int draw(int lo, int hi) { return engine::random().range(lo, hi); }

// The baby's faces here: 3 and 2 both open the mouth; 2 smiles again after a second.
enum Face : int { Idle = 1, Happy = 2, Attentive = 3 };
}  // namespace

std::unique_ptr<Scene> Puzzle_PlayArea::createScene() { return makeScene<Puzzle_PlayArea>("Puzzle_PlayArea"); }

bool Puzzle_PlayArea::Build() {
    logCounter_ = 2;
    previousAsk_ = asked_;
    asked_ = draw(1, kToyCount);
    View_Done_Check = false;
    Add_Hand(5, PVP_Hand);
    Add_Panel(5, PVP_stn);

    background_ = addChild(Sprite::create("PVP_Bg.png"));
    background_->setPosition(at({384, 512}));
    for (int n = 1; n <= kToyCount; ++n) {
        toys_[n] = addChild(Sprite::create(format(kBroken, n)));
        toys_[n]->setTag(kBrokenTag);
        toys_[n]->setName(format("toy_%d", n));   // whether broken or repaired
        Scale_Action(static_cast<float>(draw(kIdleDelayMin, kIdleDelayMax)), -1, toys_[n],
                     static_cast<float>(kIdlePulseHalf), false, 1);
    }
    toys_[kToyInFront]->setLocalZOrder(1);
    for (int n = 1; n <= kToyCount; ++n) {
        const Vec2 p = at(kToys[n].at);
        toys_[n]->setPosition(p.x, kToys[n].onFloor ? p.y - IPHONEHEIGHT : p.y);
    }
    Character_Create();

    bubble_ = addChild(Sprite::create());
    bubble_->setAnchorPoint({0, 0});
    bubble_->setPosition(at(kBubbleAt));
    bubble_->setScale(0);
    bubble_->setTag(kAsking);

    scheduleUpdate([this](double) {
        if (bubble_->tag() == kAskDue) Random_Number_Create();
    }, kUpdateKey);
    scheduleOnce([this] { Thinking_Popup_Create(); }, kBubbleFirstAfter, kThinkKey);
    return true;
}

// ---- the baby -----------------------------------------------------------------------------------------

void Puzzle_PlayArea::Character_Create() {
    // Dressed as the dress-up left it in this run; undressed when it was not played.
    baby_ = Build_Dressed_Baby(*this, kBabyLayerRaw, baby::kLipsOpen, Dressup_Maintain);
    baby_.eyelids->runAction(Blink_Loop());
    Lips_Expression(Idle);
}

void Puzzle_PlayArea::Eye_Expression() { baby_.eyelids->runAction(Blink_Loop()); }

// The hidden nappy hosts the idle-face timer and runs nothing else.
void Puzzle_PlayArea::Lips_Expression(int type) {
    baby_.nappy->stopAllActions();
    if (baby_.lips->isRunningAnyAction()) return;   // the one-second smile is still on
    switch (type) {
        case Idle:
            baby_.nappy->runAction(act::seq(act::delay(baby::kIdleFaceAfter), act::call([this] {
                                                baby_.lips->setPicture(format(baby::kLipsIdleFormat,
                                                                              draw(baby::kLipsIdleFirst, baby::kLipsIdleLast)));
                                            })));
            break;
        case Happy:
            baby_.lips->setPicture(baby::kLipsOpen);
            baby_.lips->runAction(act::seq(act::delay(baby::kHappyFaceFor),
                                           act::call([this] { baby_.lips->setPicture(baby::kLipsSmile); })));
            break;
        case Attentive: baby_.lips->setPicture(baby::kLipsOpen); break;
        default: break;
    }
}

// ---- the asks -------------------------------------------------------------------------------------------

void Puzzle_PlayArea::Thinking_Popup_Create() {
    audio().playEffect(kSfxBubble);
    bubble_->runAction(act::backOut(act::scaleTo(kBubbleScaleFor, 1)));
    bubble_->setPicture(format(kBubbleFormat, asked_));
}

// One try per frame: a toy still broken and not the one just asked. A failed try leaves the asked
// toy at a second draw, which no tap can meet unless the next try confirms it.
void Puzzle_PlayArea::Random_Number_Create() {
    const int n = draw(1, kToyCount);
    asked_ = n;
    if (n != previousAsk_ && toys_[n]->tag() == kBrokenTag) {
        previousAsk_ = n;
        bubble_->setTag(kAsking);
        Thinking_Popup_Create();
        return;
    }
    asked_ = draw(1, kToyCount);
}

void Puzzle_PlayArea::Scale_Action(float delay, int count, Node* node, float duration, bool sound, float scale) {
    const double rest = draw(kPulseRestMin, kPulseRestMax);  // at least a second
    node->runAction(kit::swell(delay, static_cast<unsigned>(count), duration, scale,
                               {.by = kPulseSwell, .rate = 1, .rest = rest, .click = sound}));
}

void Puzzle_PlayArea::Idle_Pulse(int n) {
    Scale_Action(static_cast<float>(draw(kIdleDelayMin, kIdleDelayMax)), -1, toys_[n],
                 static_cast<float>(kIdlePulseHalf), false, 1);
}

int Puzzle_PlayArea::repairedCount() const {
    int count = 0;
    for (int n = 1; n <= kToyCount; ++n) count += isRepaired(n) ? 1 : 0;
    return count;
}

// ---- touches --------------------------------------------------------------------------------------------

void Puzzle_PlayArea::Touch_Down(Vec2 p, Touch&) {
    touch_ = p;
    if (bubble_->isRunningAnyAction()) return;   // popping up or shrinking away
    for (int n = 1; n <= kToyCount; ++n) {
        if (toys_[n]->boundingBox().containsPoint(p) && toys_[n]->tag() == kBrokenTag && n == asked_) {
            Open_Puzzle(n);
            return;
        }
    }
}

void Puzzle_PlayArea::Open_Puzzle(int n) {
    audio().playEffect(kSfxClick);
    PVP_Hand->HideHand();
    toys_[n]->stopAllActions();
    Scale_Action(0, 1, toys_[n], static_cast<float>(kPressPulseHalf), false, 1);
    Selected_Puzzle = n;
    Disable_touch();
    Lips_Expression(Attentive);
    // The background's actions stand still while the puzzle covers the scene, so the return step
    // comes 2 s after the puzzle has popped itself.
    background_->runAction(act::seq(
        act::delay(kPuzzleAfter),
        act::call([this] { Push_Popup(Puzzle_View::createScene(), Transition::slideInRight(kPuzzleSlide)); }),
        act::delay(kReturnAfter), act::call([this, n] { Puzzle_Returned(n); })));
}

void Puzzle_PlayArea::Puzzle_Returned(int n) {
    if (View_Done_Check) {
        bubble_->runAction(act::backIn(act::scaleTo(kBubbleScaleFor, 0)));
        toys_[n]->setPicture(format(kRepaired, n));
        toys_[n]->setTag(kRepairedTag);
        PVP_Hand->Particle(toys_[n]->position(), 0, false);
        Lips_Expression(Happy);
        auto jump = act::easeIn(act::jumpBy(kJumpFor, {0, 0}, kJumpHeightRaw, 1), 1);
        toys_[n]->runAction(act::seq(act::repeat(jump, kJumps), act::call([this] {
                                         bubble_->setTag(kAskDue);
                                         Random_Number_Create();
                                         Lips_Expression(Idle);
                                         View_Done();
                                     })));
    } else {
        Idle_Pulse(n);
    }
    Enable_touch();
}

void Puzzle_PlayArea::Touch_Move(Vec2 p, Touch&) { touch_ = p; }

void Puzzle_PlayArea::Touch_Up(Vec2 p, Touch&) {
    touch_ = p;
    Lips_Expression(Idle);
    log(kToysLog, logCounter_, p.x, p.y);
    ++logCounter_;
}

// ---- the end ----------------------------------------------------------------------------------------------

void Puzzle_PlayArea::View_Done() {
    if (repairedCount() < kToyCount) return;
    done_ = true;
    unschedule(kUpdateKey);
    // The next button shows nothing here: there is no activity after this one.
    Activity_Done({}, static_cast<float>(kCheerAfter));
}
