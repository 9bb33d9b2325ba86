// The pictures of each activity, its popups' included, so that the picture cache can decode them
// while the chooser's button bounces or the loading screen fills its bar, instead of on the main
// thread as the scene is built and the child waits for its first frame. A name left out costs a
// decode on first use, nothing more; tests/game/app/decode_ahead_test.cpp keeps the lists in step
// with what each activity's autoplay shows.
#pragma once

#include "game/app/decode_ahead.h"

// Activity `number` (the chooser's 1..7): its pictures in the order the activity first asks for
// them. Empty for other numbers.
PictureList activityPictures(int number);

// Hands activity `number`'s pictures (and the exit popup's) to the picture cache's workers.
void decodeActivityAhead(int number);
