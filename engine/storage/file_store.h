// The key-value store on disk: one small text file under the data directory, read once at start and
// replaced atomically on flush, so that a crash mid-write leaves the old or the new values, whole.
// File format: a "nursery-store 1" line, then "key=value" lines (backslash escapes), then "end".
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/store.h"

namespace engine {

// The values of a store file, or nothing when the text is not a complete, well-formed store file.
std::optional<std::map<std::string, std::string>> parseStoreText(std::string_view text);
std::string formatStoreText(const std::map<std::string, std::string>& values);

class FileStore : public MemoryStore {
public:
    static constexpr const char* kFileName = "store.txt";

    // $XDG_DATA_HOME/nursery, else ~/.local/share/nursery; empty when the user has no home at all
    // (never the working folder).
    static std::filesystem::path defaultDirectory();
    // $HOME, else the account's home from the password database; empty when neither is absolute.
    static std::filesystem::path homeDirectory();

    // Reads the file now; a missing, unreadable or corrupt file reads as empty and is left alone.
    explicit FileStore(std::filesystem::path directory = defaultDirectory());

    // Writes a temporary file beside the store, syncs it and renames it over the store.
    // False (never fatal) when the directory or the file cannot be written.
    bool flush() override;

    const std::filesystem::path& file() const { return file_; }
    bool loadedCleanly() const { return loadedCleanly_; }  // false: the file existed but was unusable

    // Fault injection for tests: called at each step of a flush.
    enum class FlushStep { TempOpened, HalfWritten, TempSynced, Renamed };
    void setFlushHook(std::function<void(FlushStep)> hook) { hook_ = std::move(hook); }

private:
    bool write();  // the flush itself; errno tells why when it fails
    bool warned_ = false;
    void step(FlushStep s) const {
        if (hook_) hook_(s);
    }
    std::filesystem::path dir_;
    std::filesystem::path file_;
    bool loadedCleanly_ = true;
    std::function<void(FlushStep)> hook_;
};

}  // namespace engine
