// Timed callbacks owned by nodes: once after a delay, every interval (optionally a repeat count),
// every frame. Keyed per node: scheduling a key already pending on the node updates that entry.
// Entries advance only while their node is active (scene on the stack, not suspended) and the
// engine is not paused. Callbacks may schedule and unschedule (themselves included).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

constexpr unsigned kRepeatForever = 0xFFFFFFFFu;

class Scheduler {
public:
    void schedule(Node* target, const std::string& key, std::function<void(double)> fn, double interval,
                  unsigned repeat, double delay);
    void scheduleOnce(Node* target, const std::string& key, std::function<void()> fn, double delay);
    void scheduleUpdate(Node* target, const std::string& key, std::function<void(double)> fn);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    size_t size() const;  // live entries
    // A frame begins: entries scheduled before now take part in it. Entries scheduled from here on
    // (by action callbacks of this frame, or by the scheduler's own callbacks) first advance next frame.
    void beginFrame();
    void update(double dt);
    void clear();

private:
    struct Entry {
        Node* target;
        std::string key;
        std::function<void(double)> fn;
        double interval = 0;
        unsigned repeat = 0;     // extra firings after the first; kRepeatForever = endless
        double delay = 0;
        double elapsed = 0;
        unsigned fired = 0;
        bool everyFrame = false;
        bool dead = false;
        bool fresh = true;       // added since the frame began: first advances next frame
        uint64_t serial = 0;
    };
    Entry* find(const Node* target, const std::string& key);
    const Entry* find(const Node* target, const std::string& key) const;
    std::vector<Entry> entries_;
    bool updating_ = false;
    uint64_t serial_ = 0;
};

}  // namespace engine
