// The hit test every screen uses to find the picture under a finger, and the praise voice that
// greets a finished tool or step (one voice at a time: a new one cuts the last one off).
#pragma once

#include "engine/base/geometry.h"
#include "engine/scene/node.h"

// Whether `point` (in `space`'s coordinates) falls on `target`, edges included. A direct child of
// `space` is tested with its bounding box (scale and rotation followed); any other picture with its
// unscaled content size centred on its position converted into `space` (its own and its ancestors'
// scales and rotations ignored, an anchor in the middle assumed).
bool Object_Touch(engine::Node* space, engine::Node* target, engine::Vec2 point);

// Stops the last praise voice (its id is in Stop_SFX), plays one of the seven at random and keeps
// its id in Stop_SFX. Muting works through the effects volume, so isSound is not consulted.
void Appriciation();

// The seven praise voices, in the order the random draw 1..7 picks them.
inline constexpr const char* kPraiseVoices[7] = {
    "Appriciation_amzing.mp3",       "Appriciation_New_Excellent.mp3", "Appriciation_New_GOOD_JOB.mp3",
    "Appriciation_New_owsome.mp3",   "Appriciation_New_perfect.mp3",   "Appriciation_New_Vary_Good.mp3",
    "Appriciation_New_Well_Done.mp3",
};
