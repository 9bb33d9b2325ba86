// The store front (every write reaches the trace) and the in-memory store.
#include "engine/storage/store.h"

#include <cstdlib>

#include "engine/base/trace.h"

namespace engine {

// The fallback covers a missing key only. A key that is present with any text other than exactly
// "true" reads as false, even when the fallback is true.
bool MemoryStore::getBool(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    return it->second == "true";
}
// Stores the same two words that getBool compares against, so the spelling here and there must
// stay in step.
void MemoryStore::setBool(const std::string& key, bool value) { values_[key] = value ? "true" : "false"; }

int MemoryStore::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 10);
    // The whole text must be a number. An empty value leaves end at the start, and "12ab" leaves
    // it at 'a'; both give the fallback, while "12" ends on the terminator and is accepted.
    if (end == it->second.c_str() || *end != '\0') return fallback;
    return static_cast<int>(v);
}
// Decimal text, which getInt reads back in base 10. The same entry is visible to getString, since
// all three kinds share one map and a later write of another kind under the same key replaces it.
void MemoryStore::setInt(const std::string& key, int value) { values_[key] = std::to_string(value); }

std::string MemoryStore::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}
void MemoryStore::setString(const std::string& key, const std::string& value) { values_[key] = value; }

namespace {
// Holds the one installed store. Being a local static, it is built on first use, so code that runs
// during static initialisation elsewhere can already reach it. It is never left null after
// setStore returns, which is why the front dereferences it without a check.
std::unique_ptr<Store>& slot() {
    static std::unique_ptr<Store> s = std::make_unique<MemoryStore>();
    return s;
}

// The front that store() hands out. It keeps no values of its own: each call looks up the slot
// again, so a store installed later by setStore also serves callers that kept an old reference.
// Writes and flushes are traced here, so the stores behind it need no tracing of their own; reads
// pass through silently.
class TracingStore : public Store {
public:
    Store& b() const { return *slot(); }
    bool getBool(const std::string& k, bool f) const override { return b().getBool(k, f); }
    void setBool(const std::string& k, bool v) override {
        // The trace line comes before the write and is sent for every call, even when the value
        // does not change.
        trace(TraceEvent{.ev = "store"}.add("key", k).add("value", v));
        b().setBool(k, v);
    }
    int getInt(const std::string& k, int f) const override { return b().getInt(k, f); }
    void setInt(const std::string& k, int v) override {
        trace(TraceEvent{.ev = "store"}.add("key", k).add("value", v));
        b().setInt(k, v);
    }
    std::string getString(const std::string& k, const std::string& f) const override { return b().getString(k, f); }
    void setString(const std::string& k, const std::string& v) override {
        trace(TraceEvent{.ev = "store"}.add("key", k).add("value", v));
        b().setString(k, v);
    }
    bool flush() override {
        // Flush first, trace second, the reverse of the setters, because the event carries the
        // result.
        bool ok = b().flush();
        trace(TraceEvent{.ev = "flush"}.add("ok", ok));
        return ok;
    }
};
}  // namespace

// The reference stays good across setStore, because the front object itself is never replaced,
// only the store behind it.
Store& store() {
    static TracingStore front;
    return front;
}

// Swaps the store behind the front and gives the previous one to the caller, who then owns it and
// can put it back with a second call. Neither store is flushed and no values are copied between
// them, so values written earlier are no longer seen through store() unless the new store holds
// them too.
std::unique_ptr<Store> setStore(std::unique_ptr<Store> s) {
    std::unique_ptr<Store> old = std::move(slot());
    // Null means "back to a fresh, empty in-memory store". The slot was emptied by the move above,
    // so it must be filled on both branches or the next call through the front would dereference
    // null.
    slot() = s ? std::move(s) : std::make_unique<MemoryStore>();
    return old;
}

}  // namespace engine
