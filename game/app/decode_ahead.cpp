#include "game/app/decode_ahead.h"

#include "engine/assets/assets.h"

void decodeAhead(PictureList pictures) { engine::assets().prefetch(pictures); }
