// The native-call bridge over JNI, as an Android build uses it: each call finds the host class and
// the static method by name and signature, calls it and releases what it took, leaving no Java
// exception pending whatever went wrong.
#pragma once

#include <jni.h>

#include "platform/bridge/native_bridge.h"

namespace platform {

class JniBridge : public NativeBridge {
public:
    // The VM must outlive the bridge. A thread the bridge finds detached is attached on its first
    // call and detached again when it ends.
    explicit JniBridge(JavaVM* vm) : vm_(vm) {}

    bool callStaticVoid(std::string_view classPath, std::string_view method,
                        std::string_view signature) override;
    bool callStaticVoidInt(std::string_view classPath, std::string_view method,
                           std::string_view signature, int arg) override;
    bool callStaticVoidInts(std::string_view classPath, std::string_view method,
                            std::string_view signature, int a, int b, int c, int d) override;
    std::optional<std::string> callStaticString(std::string_view classPath, std::string_view method,
                                                std::string_view signature) override;

private:
    JavaVM* vm_;
};

// Java's UTF-16 text as standard UTF-8 (JNI's own "modified UTF-8" differs for NUL and for
// characters outside the BMP). A lone surrogate becomes U+FFFD.
std::string utf8FromUtf16(const jchar* text, jsize length);

}  // namespace platform
