// The process-wide bridge slot and the signature shapes shared by every implementation.
#include "platform/bridge/native_bridge.h"

#include "platform/bridge/in_process_bridge.h"

namespace platform {

// The match is exact, character for character, so each shape accepts a single JNI descriptor.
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
// Being a function-local static, the slot is filled on first use, whatever order other files
// initialise in.
std::unique_ptr<NativeBridge>& slot() {
    static std::unique_ptr<NativeBridge> installed = std::make_unique<InProcessBridge>();
    return installed;
}
}  // namespace

// Null installs an empty in-process bridge, so that nativeBridge() can dereference the slot
// unconditionally. The caller receives the old bridge and decides how long it lives.
std::unique_ptr<NativeBridge> setNativeBridge(std::unique_ptr<NativeBridge> bridge) {
    if (!bridge) bridge = std::make_unique<InProcessBridge>();
    auto previous = std::move(slot());
    slot() = std::move(bridge);
    return previous;
}

NativeBridge& nativeBridge() { return *slot(); }

}  // namespace platform
