// The key-value store: booleans, integers and strings, written to disk on flush().
// engine::store() is the installed one (default: in memory only). Every write reaches the trace.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

class Store {
public:
    virtual ~Store() = default;
    virtual bool getBool(const std::string& key, bool fallback = false) const = 0;
    virtual void setBool(const std::string& key, bool value) = 0;
    virtual int getInt(const std::string& key, int fallback = 0) const = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual std::string getString(const std::string& key, const std::string& fallback = "") const = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    // Makes the values durable. Returns false when they could not be written (never fatal).
    virtual bool flush() = 0;
};

// Keeps everything in memory; values are kept as text, as in the file format.
class MemoryStore : public Store {
public:
    bool getBool(const std::string& key, bool fallback) const override;
    void setBool(const std::string& key, bool value) override;
    int getInt(const std::string& key, int fallback) const override;
    void setInt(const std::string& key, int value) override;
    std::string getString(const std::string& key, const std::string& fallback) const override;
    void setString(const std::string& key, const std::string& value) override;
    bool flush() override { return true; }
    const std::map<std::string, std::string>& values() const { return values_; }

protected:
    std::map<std::string, std::string> values_;
};

Store& store();
std::unique_ptr<Store> setStore(std::unique_ptr<Store> s);

}  // namespace engine
