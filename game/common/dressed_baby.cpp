// Builds the dressed baby: the parts in their drawing order, then the clothing layers 6 down to 1.
#include "game/common/dressed_baby.h"

#include "engine/action/action.h"
#include "engine/base/log.h"
#include "game/app/state.h"

using namespace engine;
using namespace baby;

// Turns tables of picture, place and z into sprites on one new layer, and returns a struct of
// plain pointers to them. Item numbers become picture names here; one outside 0 to 7 falls back to
// 0, so category 3 with item 9 gives DV_Ch_3_0.png.
std::string Clothing_Picture(int category, int item) {
    if (item < 0 || item > kItemCount) item = 0;
    return format(kClothingFormat, category, item);
}

Dressed_Baby Build_Dressed_Baby(Node& parent, Vec2 layerAtRaw, const char* lipsPicture, const int* worn) {
    Dressed_Baby b;
    b.layer = parent.addChild(Layer::create());
    b.layer->setPosition(layerAtRaw);
    auto part = [&](const char* picture, Vec2 at, int z) {
        Sprite* s = b.layer->addChild(Sprite::create(picture), z);
        // Part positions are scaled by POSX and POSY, while the layer's own position above is
        // taken raw.
        s->setPosition(POSX * at.x, POSY * at.y);
        return s;
    };
    auto partOf = [&](const Part& p) { return part(p.picture, p.at, p.z); };
    b.eyeBack = partOf(kEyeBack);
    b.eyeballs = partOf(kEyeballs);
    b.body = partOf(kBody);
    b.face = partOf(kFace);
    b.nappy = partOf(kNappy);
    b.nappy->setVisible(false);
    b.lips = part(lipsPicture, kLipsAt, kLipsZ);
    b.lips->setScale(kLipsScale);
    b.eyelashes = partOf(kEyelashes);
    b.eyelids = partOf(kEyelids);
    for (int c = kCategoryCount; c >= 1; --c) {
        // worn is indexed by category, so it needs seven entries, worn[0] unread; null puts item 0
        // everywhere.
        const std::string picture = Clothing_Picture(c, worn ? worn[c] : 0);
        b.clothes[c] = part(picture.c_str(), kClothing[c].at, kClothing[c].z);
    }
    return b;
}

ActionRef Blink_Loop() {
    return act::forever(act::seq(act::hide(), act::delay(kEyesOpenFor), act::show(), act::delay(kEyesShutFor)));
}
