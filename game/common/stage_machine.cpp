// Stage changes and their trace event.
#include "game/common/stage_machine.h"

#include "engine/base/trace.h"

namespace kit {

void StageMachine::set(int to) {
    // Written before the early return, so setting the same stage again still restores a tag that
    // was changed elsewhere.
    if (holder_) holder_->setTag(to);
    if (to == stage_) return;
    const int from = stage_;
    stage_ = to;
    engine::trace(engine::TraceEvent{.ev = "stage"}.add("scene", scene_).add("from", from).add("to", to));
}

// Null ends the mirroring; the former holder keeps its last tag.
void StageMachine::keepInTagOf(engine::Node* holder) {
    holder_ = holder;
    if (holder_) holder_->setTag(stage_);
}

}  // namespace kit
