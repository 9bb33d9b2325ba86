// The motions and sounds every activity screen uses the same way: a tool popping in, flying home
// after a let-go, leaving the screen when its work is done, a carried piece's place blinking; the
// click, the tool-in and the praise-adjacent sounds. Screens keep their own timings where theirs
// differ.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/action/action.h"
#include "engine/base/color.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"

namespace kit {

inline constexpr double kPopIn = 0.24;      // a tool appears: back-out scale to 1
inline constexpr double kFlyHome = 0.3;     // a tool let go away from its target goes home
inline constexpr double kLetGoLock = 0.7;   // input shut after a let-go, where a screen has that
inline constexpr double kPlaceBlinkHalf = 0.3;  // each way of a carried piece's place blinking

engine::ActionRef popIn(double seconds = kPopIn, float to = 1.0f);              // back-out scale to `to`
engine::ActionRef flyTo(engine::Vec2 p, double seconds = kFlyHome);             // ease-in (rate 1) move
engine::ActionRef leaveBy(engine::Vec2 deltaRaw, double seconds);               // back-in move by, unscaled
engine::ActionRef pulse(float grow, double upSeconds, double downSeconds);       // scale to grow and back to 1
// `count` swells of a picture after `delay` (the lamp's and the puzzle's pieces, the toys): up to
// `scale` + `by` and back to `scale`, `half` seconds each way eased in at `rate`, each after the
// click where `click` and followed by `rest` still seconds where there are any.
struct Swell {
    float by = 0.1f;
    double rate = 1.5;
    double rest = 0;
    bool click = false;
};
engine::ActionRef swell(double delay, unsigned count, double half, float scale, const Swell& how = {});
// A waiting picture's slow breathing, forever: down to `low` of the mean layout scale and back up
// to it, `half` seconds each way.
engine::ActionRef breathe(double half, float low);

// While a piece (a toy, a lamp part, a puzzle piece) is carried, its place blinks: its tint goes to
// `dark`, then to `light`, `half` seconds each, over and over. How the place shows itself for it
// (made visible, or opaque) is the screen's own.
struct PlaceBlink {
    engine::Color3B dark;
    engine::Color3B light = engine::Color3B::white();
    double half = kPlaceBlinkHalf;
};
void blinkPlace(engine::Node* place, const PlaceBlink& blink);
// The piece dropped or let go: its place stops blinking and wears its own colours again. A place
// that goes transparent under its piece may keep the tint it stood at (`untint` false).
void settlePlace(engine::Node* place, bool untint = true);
// The lamp's and the toy puzzle's pieces, each dragged from where it lies back onto its place.
// Taken up: its place shows, blinking, and the piece, at full size and above the others (`z`),
// wears its carried picture.
void takePiece(engine::Sprite* place, engine::Sprite* piece, const PlaceBlink& blink, int z,
               const std::string& picture);
// Let go with `probe` around the finger: only the 1 x 1 square whose lower-left corner is its own
// place's centre catches it.
bool onItsPlace(const engine::Node* probe, const engine::Node* place);
// Let go off its place: the place goes see-through again and the piece flies back (in `seconds`,
// with `sound`) to lie where and as it lay.
struct Lying {
    engine::Vec2 at;
    int z;
    float scale;
    std::string picture;
};
void flyBack(engine::Sprite* place, engine::Sprite* piece, double seconds, const char* sound,
             const Lying& lying);

// A drop (of bubble bath, shampoo, oil, juice) that shows at `at` in `parent` after `delay`, plays
// `sound`, falls by `fallRaw` (unscaled) in `seconds` and removes itself.
void fallingDrop(engine::Node* parent, const char* picture, engine::Vec2 at, double delay, engine::Vec2 fallRaw,
                 double seconds, const char* sound);
// The file names of an animation's frames: `format` with 1 .. count.
std::vector<std::string> frames(const char* format, int count);
// Whether any of `nodes` runs an action (a tool still arriving, pouring or flying home).
bool anyRunning(std::initializer_list<const engine::Node*> nodes);

// Sounds shared by the screens (file names as the assets have them).
namespace sfx {
inline constexpr const char* kClick = "button_press.mp3";      // every tap on a tool
inline constexpr const char* kToolIn = "popup_on.mp3";         // the next tool pops in
inline constexpr const char* kToolExit = "Tool_Exit.mp3";      // a tool slides away
inline constexpr const char* kPopInSmall = "Button_Scale.mp3"; // a small picture pops in
inline constexpr const char* kSparkle = "Sparkle_SFx.mp3";     // the completion burst (hint layer)
inline constexpr const char* kCheer = "cheer.mp3";             // the cheer at the end (hint layer)
inline constexpr const char* kWrong = "Wronge_SFX.mp3";
inline constexpr const char* kCorrect = "Correct Put.mp3";
}  // namespace sfx

}  // namespace kit
