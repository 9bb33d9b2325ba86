// Scheduler: node-owned timers stepped once per frame, in the order they were first scheduled.
#include "engine/director/scheduler.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace engine {
namespace {
// Keeps timers in one vector, each tied to a node and a key, and fires their callbacks from
// update. A frame calls beginFrame and then update; entries scheduled in between or by callbacks
// are marked fresh and sit out until the next beginFrame. Unscheduling during update only marks an
// entry dead, and update sweeps the dead ones out at its end, so indexes stay valid while it
// walks.
constexpr double kEps = 1e-9;
}

// Dead entries are skipped, so a key can be scheduled anew while its old entry awaits the sweep.
// The pointer holds only until entries_ grows or is swept.
Scheduler::Entry* Scheduler::find(const Node* target, const std::string& key) {
    for (auto& e : entries_)
        if (!e.dead && e.target == target && e.key == key) return &e;
    return nullptr;
}

const Scheduler::Entry* Scheduler::find(const Node* target, const std::string& key) const {
    for (const auto& e : entries_)
        if (!e.dead && e.target == target && e.key == key) return &e;
    return nullptr;
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(double)> fn, double interval,
                         unsigned repeat, double delay) {
    if (!target) return;
    Entry* e = find(target, key);
    if (!e) {
        entries_.push_back(Entry{});
        e = &entries_.back();
        e->target = target;
        e->key = key;
        e->serial = ++serial_;
    }
    // An entry already pending is updated, not doubled: its timing starts again from now.
    e->fn = std::move(fn);
    e->interval = interval < 0 ? 0 : interval;
    e->repeat = repeat;
    e->delay = delay < 0 ? 0 : delay;
    e->elapsed = 0;
    e->fired = 0;
    e->everyFrame = false;
    e->fresh = true;
}

void Scheduler::scheduleOnce(Node* target, const std::string& key, std::function<void()> fn, double delay) {
    schedule(
        target, key, [f = std::move(fn)](double) { f(); }, 0, 0, delay);
}

void Scheduler::scheduleUpdate(Node* target, const std::string& key, std::function<void(double)> fn) {
    schedule(target, key, std::move(fn), 0, kRepeatForever, 0);
    // schedule resets everyFrame, so the flag has to be set after it.
    find(target, key)->everyFrame = true;
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Entry* e = find(target, key)) {
        e->dead = true;
        if (!updating_) entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& x) { return x.dead; }), entries_.end());
    }
}

void Scheduler::unscheduleAll(Node* target) {
    bool any = false;
    for (auto& e : entries_)
        if (e.target == target && !e.dead) {
            e.dead = true;
            any = true;
        }
    if (any && !updating_)
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& x) { return x.dead; }),
                       entries_.end());
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const { return find(target, key) != nullptr; }

size_t Scheduler::size() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void Scheduler::beginFrame() {
    for (auto& e : entries_) e.fresh = false;
}

void Scheduler::update(double dt) {
    updating_ = true;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        // entries_ may grow during callbacks: re-index each time, never hold a reference across a call
        if (entries_[i].dead || entries_[i].fresh) continue;
        // The timer of an inactive node gains no time and later resumes from the same elapsed
        // value.
        if (!entries_[i].target->isActive()) continue;
        const uint64_t serial = entries_[i].serial;
        if (entries_[i].everyFrame) {
            auto fn = entries_[i].fn;
            fn(dt);
            continue;
        }
        entries_[i].elapsed += dt;
        // Fire as often as the elapsed time allows (at most a few times for a long frame).
        for (int guard = 0; guard < 8; ++guard) {
            // With interval 0.1, a frame of 1 second fires eight times and leaves about 0.2 in
            // elapsed for the next frame.
            Entry& e = entries_[i];
            if (e.dead || e.serial != serial || e.fresh) break;
            // A positive delay replaces the interval for the first firing only: delay 2 and
            // interval 0.5 fire at 2, 2.5 and 3.
            const double due = e.fired == 0 ? (e.delay > 0 ? e.delay : e.interval) : e.interval;
            if (e.elapsed + kEps < due) break;
            e.elapsed -= due;
            if (e.elapsed < 0) e.elapsed = 0;
            e.fired++;
            // fired already counts this call: with repeat 2 the third firing is the last.
            const bool last = e.repeat != kRepeatForever && e.fired > e.repeat;
            auto fn = e.fn;  // the callback may reschedule or unschedule this very entry
            // Marked before the call, so a callback that schedules the same key gets a new entry,
            // which outlives this one.
            if (last) e.dead = true;
            fn(due);
            if (last) break;
            // A zero wait would be due again at once; this limits it to one firing per frame.
            if (due <= 0) break;
        }
    }
    updating_ = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& x) { return x.dead; }),
                   entries_.end());
}

void Scheduler::clear() { entries_.clear(); }

}  // namespace engine
