// Object_Touch and Appriciation: the hit test of a picture against a point in another node's space,
// and the random praise voice, one at a time.
#include "game/common/hit_test.h"

#include "engine/audio/audio.h"
#include "engine/base/random.h"
#include "game/app/state.h"

bool Object_Touch(engine::Node* space, engine::Node* target, engine::Vec2 point) {
    if (!space || !target) return false;
    engine::Rect box;
    if (target->parent() == space) {
        box = target->boundingBox();
    } else {
        // Only the position is converted: the picture is taken at its unscaled size around it,
        // which is what scenes that test a picture inside another picture were tuned against.
        engine::Node* parent = target->parent();
        engine::Vec2 world = parent ? parent->convertToWorldSpace(target->position()) : target->position();
        engine::Vec2 p = space->convertToNodeSpace(world);
        engine::Size s = target->contentSize();
        box = engine::Rect(p.x - s.width / 2, p.y - s.height / 2, s.width, s.height);
    }
    return box.containsPoint(point);
}

void Appriciation() {
    engine::Audio& audio = engine::audio();
    audio.stopEffect(Stop_SFX);
    const int n = engine::random().range(1, 7);
    Stop_SFX = audio.playEffect(kPraiseVoices[n - 1], false, 1.0f, 0.0f, 1.0f);
}
