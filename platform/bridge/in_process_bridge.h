// A native-call bridge without a JVM: the host registers callables under the same
// (class path, method, signature) keys the game calls; anything unregistered is missing.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <variant>

#include "platform/bridge/native_bridge.h"

namespace platform {

class InProcessBridge : public NativeBridge {
public:
    using VoidFn = std::function<void()>;
    using IntFn = std::function<void(int)>;
    using FourIntsFn = std::function<void(int, int, int, int)>;
    using StringFn = std::function<std::string()>;

    // Registering again under the same key replaces the callable. A signature that does not fit
    // the callable's shape is refused (returns false), as the JNI bridge would never call it.
    bool registerVoid(std::string classPath, std::string method, std::string signature, VoidFn fn);
    bool registerInt(std::string classPath, std::string method, std::string signature, IntFn fn);
    bool registerFourInts(std::string classPath, std::string method, std::string signature, FourIntsFn fn);
    bool registerString(std::string classPath, std::string method, std::string signature, StringFn fn);
    void unregister(std::string_view classPath, std::string_view method, std::string_view signature);

    bool callStaticVoid(std::string_view classPath, std::string_view method,
                        std::string_view signature) override;
    bool callStaticVoidInt(std::string_view classPath, std::string_view method,
                           std::string_view signature, int arg) override;
    bool callStaticVoidInts(std::string_view classPath, std::string_view method,
                            std::string_view signature, int a, int b, int c, int d) override;
    std::optional<std::string> callStaticString(std::string_view classPath, std::string_view method,
                                                std::string_view signature) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    using Entry = std::variant<VoidFn, IntFn, FourIntsFn, StringFn>;

    bool add(std::string classPath, std::string method, std::string signature, CallShape shape, Entry entry);
    // The callable of the wanted kind under the key, or null.
    template <class Fn>
    const Fn* lookup(std::string_view classPath, std::string_view method, std::string_view signature) const;

    std::map<Key, Entry, std::less<>> methods_;
};

}  // namespace platform
