// FileStore: the store's text format and its crash-safe flush (temp file + fsync + rename + fsync
// of the directory). Nothing here throws or aborts: a failing disk only makes flush() return false.
#include "engine/storage/file_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/base/log.h"

namespace engine {
namespace {

constexpr std::string_view kHeader = "nursery-store 1";
constexpr std::string_view kTrailer = "end";
// A store holds a flag or two; a file far bigger than this is not ours.
constexpr uintmax_t kMaxStoreBytes = 1024 * 1024;

void escapeInto(std::string& out, std::string_view s) {
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '=': out += "\\="; break;
            case '\0': out += "\\0"; break;
            default: out += c;
        }
    }
}

// Unescapes `s`; stops at the first unescaped '=' when `stopAtEquals` (and reports where).
std::optional<std::string> unescape(std::string_view s, bool stopAtEquals, size_t* consumed) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '=' && stopAtEquals) {
            *consumed = i;
            return out;
        }
        if (c == '\r' || c == '\0' || c == '=') return std::nullopt;  // always escaped when we write
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == s.size()) return std::nullopt;
        switch (s[i]) {
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case '=': out += '='; break;
            case '0': out += '\0'; break;
            default: return std::nullopt;
        }
    }
    if (stopAtEquals) return std::nullopt;  // a line without '='
    *consumed = s.size();
    return out;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void syncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the rename is already atomic, this makes it durable
    ::close(fd);
}

}  // namespace

std::optional<std::map<std::string, std::string>> parseStoreText(std::string_view text) {
    std::map<std::string, std::string> values;
    bool first = true, ended = false;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        if (nl == std::string_view::npos) return std::nullopt;  // every line ends with a newline
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl + 1);
        if (ended) return std::nullopt;  // nothing may follow the trailer
        if (first) {
            if (line != kHeader) return std::nullopt;
            first = false;
            continue;
        }
        if (line == kTrailer) {
            ended = true;
            continue;
        }
        size_t eq = 0, rest = 0;
        auto key = unescape(line, true, &eq);
        if (!key || key->empty()) return std::nullopt;
        auto value = unescape(line.substr(eq + 1), false, &rest);
        if (!value) return std::nullopt;
        values[*key] = std::move(*value);
    }
    if (!ended) return std::nullopt;  // cut short
    return values;
}

std::string formatStoreText(const std::map<std::string, std::string>& values) {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [key, value] : values) {
        if (key.empty()) continue;  // cannot be read back; never written by the game
        escapeInto(out, key);
        out += '=';
        escapeInto(out, value);
        out += '\n';
    }
    out += kTrailer;
    out += '\n';
    return out;
}

std::filesystem::path FileStore::homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    // HOME unset (a service, a cron job, a cleaned environment): the account's own home.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
    return {};
}

std::filesystem::path FileStore::defaultDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "nursery";
    const std::filesystem::path home = homeDirectory();
    if (!home.empty()) return home / ".local" / "share" / "nursery";
    return {};
}

FileStore::FileStore(std::filesystem::path directory)
    : dir_(std::move(directory)), file_(dir_ / kFileName) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;  // first launch
    loadedCleanly_ = false;
    auto size = std::filesystem::file_size(file_, ec);
    if (ec || size > kMaxStoreBytes) return;
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (static_cast<size_t>(in.gcount()) != text.size()) return;
    auto parsed = parseStoreText(text);
    if (!parsed) return;
    values_ = std::move(*parsed);
    loadedCleanly_ = true;
}

bool FileStore::flush() {
    const bool ok = write();
    if (!ok && !warned_) {
        // Once: a parent should know that the settings will not outlive the game.
        warned_ = true;
        warn("settings: cannot save them in %s (%s); they last until the game ends", dir_.c_str(),
             std::strerror(errno ? errno : EIO));
    }
    return ok;
}

bool FileStore::write() {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) {
        errno = ec.value();
        return false;
    }

    const std::string text = formatStoreText(values_);
    std::filesystem::path tmp = file_;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    step(FlushStep::TempOpened);
    size_t half = text.size() / 2;
    bool ok = writeAll(fd, text.data(), half);
    if (ok) step(FlushStep::HalfWritten);
    ok = ok && writeAll(fd, text.data() + half, text.size() - half);
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) step(FlushStep::TempSynced);
    ok = ok && ::rename(tmp.c_str(), file_.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    syncDirectory(dir_);
    step(FlushStep::Renamed);
    loadedCleanly_ = true;
    return true;
}

}  // namespace engine
