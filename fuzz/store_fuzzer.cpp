// Fuzzes the store file parser: any text is either refused or read, and what is read writes back
// to a text that reads as the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/storage/file_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto values = engine::parseStoreText(text);
    if (!values) return 0;
    auto again = engine::parseStoreText(engine::formatStoreText(*values));
    if (!again || *again != *values) std::abort();
    return 0;
}
