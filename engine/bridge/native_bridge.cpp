// The process-wide bridge slot, its default (every method missing) and the signature shapes shared
// by every implementation.
#include "engine/bridge/native_bridge.h"

namespace engine {

bool signatureFits(CallShape shape, std::string_view signature) {
    switch (shape) {
        case CallShape::Void: return signature == "()V";
        case CallShape::VoidInt: return signature == "(I)V";
        case CallShape::VoidFourInts: return signature == "(IIII)V";
        case CallShape::String: return signature == "()Ljava/lang/String;";
    }
    return false;
}

namespace {

// What a process has before a host installs its bridge: no host class at all.
class MissingHost : public NativeBridge {
public:
    bool callStaticVoid(std::string_view, std::string_view, std::string_view) override { return false; }
    bool callStaticVoidInt(std::string_view, std::string_view, std::string_view, int) override { return false; }
    bool callStaticVoidInts(std::string_view, std::string_view, std::string_view, int, int, int, int) override {
        return false;
    }
    std::optional<std::string> callStaticString(std::string_view, std::string_view, std::string_view) override {
        return std::nullopt;
    }
};

std::unique_ptr<NativeBridge>& slot() {
    static std::unique_ptr<NativeBridge> installed = std::make_unique<MissingHost>();
    return installed;
}

}  // namespace

std::unique_ptr<NativeBridge> setNativeBridge(std::unique_ptr<NativeBridge> bridge) {
    if (!bridge) bridge = std::make_unique<MissingHost>();
    auto previous = std::move(slot());
    slot() = std::move(bridge);
    return previous;
}

NativeBridge& nativeBridge() { return *slot(); }

}  // namespace engine
