// The hand-over tail between two tools.
#include "game/common/hand_over.h"

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "game/common/baby_face.h"
#include "game/common/carried_tool.h"
#include "game/common/hand_indication.h"
#include "game/common/progress_bar.h"

namespace kit {

// Closes one tool's turn and opens the next, skipping parts whose pointer or flag is unset.
// handOver runs both halves back to back, unless there is a tool and a non-zero leave offset; then
// the second half waits until the tool has moved away.
void endTool(const HandOverParts& parts, const HandOver& step) {
    if (step.barOut && parts.bar) parts.bar->slideOut();
    if (step.stopSound && parts.tool) parts.tool->stopLoop();
    if (step.particle) step.particle->stopSystem();
    if (step.sparkle && parts.hand) parts.hand->Particle(step.sparkleAt, kSparkleDelay, false);
    if (parts.tool) parts.tool->setDragging(false);
    if (step.happy && parts.face) parts.face->express(Happy);
}

void bringNext(const HandOverParts& parts, const HandOver& step) {
    if (step.barIn && parts.bar) parts.bar->slideIn();
    if (parts.tool) parts.tool->sprite()->stopAllActions();
    engine::audio().playEffect(sfx::kToolIn);
    if (step.next) step.next->runAction(popIn());
    if (step.hint) step.hint();
}

void handOver(const HandOverParts& parts, const HandOver& step) {
    endTool(parts, step);
    const bool leaves = parts.tool && (step.leaveByRaw.x != 0 || step.leaveByRaw.y != 0);
    if (!leaves) {
        bringNext(parts, step);
        return;
    }
    // parts and step are captured by value because the callback runs after handOver returns; the
    // objects they point to must still exist then.
    parts.tool->leave(step.leaveByRaw, step.leaveSeconds, [parts, step] { bringNext(parts, step); });
}

}  // namespace kit
