// The native-call bridge: how game code reaches static methods of a host class (the ad service)
// by class path, method name and JNI signature. This is the interface a host implements, beside
// the audio's: Android builds install the JNI bridge, the desktop and headless hosts an in-process
// one (platform/). Until a host installs one, every method is missing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The four shapes of static call the game makes. A signature that does not fit the shape asked
// for is treated as a missing method: through JNI, calling it anyway would be undefined.
enum class CallShape { Void, VoidInt, VoidFourInts, String };
bool signatureFits(CallShape shape, std::string_view signature);  // "()V", "(I)V", "(IIII)V", "()Ljava/lang/String;"

class NativeBridge {
public:
    virtual ~NativeBridge() = default;

    // Each call returns false (or nothing) when the class or the method is missing, when the
    // signature does not fit the call, or when the host method failed; the caller carries on.
    virtual bool callStaticVoid(std::string_view classPath, std::string_view method,
                                std::string_view signature) = 0;
    virtual bool callStaticVoidInt(std::string_view classPath, std::string_view method,
                                   std::string_view signature, int arg) = 0;
    virtual bool callStaticVoidInts(std::string_view classPath, std::string_view method,
                                    std::string_view signature, int a, int b, int c, int d) = 0;
    // The returned text is UTF-8.
    virtual std::optional<std::string> callStaticString(std::string_view classPath, std::string_view method,
                                                        std::string_view signature) = 0;
};

// Installs the process-wide bridge and returns the previous one. nullptr restores the default: a
// bridge on which every method is missing.
std::unique_ptr<NativeBridge> setNativeBridge(std::unique_ptr<NativeBridge> bridge);
// The installed bridge; never null. Main thread only, like every ad call.
NativeBridge& nativeBridge();

}  // namespace engine
