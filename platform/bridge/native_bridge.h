// The native-call bridge's interface lives in the engine (engine/bridge/native_bridge.h), so that
// the game reaches the host without including anything of platform/; the hosts' bridges here
// implement it. These names keep the hosts' and their tests' spelling.
#pragma once

#include "engine/bridge/native_bridge.h"

namespace platform {
using engine::CallShape;
using engine::NativeBridge;
using engine::nativeBridge;
using engine::setNativeBridge;
using engine::signatureFits;
}  // namespace platform
