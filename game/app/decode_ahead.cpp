/*
 * Joins the lists by copying just the name pointers, then makes one prefetch call for them all.
 */
#include "game/app/decode_ahead.h"

#include <vector>

#include "engine/assets/assets.h"

void decodeAhead(std::initializer_list<PictureList> lists) {
    std::vector<const char*> all;
    for (PictureList l : lists) all.insert(all.end(), l.begin(), l.end());
    engine::assets().prefetch(std::span<const char* const>(all));
}
