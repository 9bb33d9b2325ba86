// JNI implementation of the native-call bridge.
#include "platform/jni/jni_bridge.h"

#include <string>
#include <type_traits>
#include <vector>

namespace platform {

namespace {

// Detaches, when the thread ends, a thread this bridge attached; a thread that was attached by
// someone else (the VM's creator, a Java thread) is left as it was.
struct AttachedHere {
    JavaVM* vm = nullptr;
    ~AttachedHere() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedHere t_attached;

// Android's jni.h takes JNIEnv** where the JDK's takes void**; one source serves both.
template <class Vm>
jint attachCurrent(Vm* vm, JNIEnv** env) {
    if constexpr (std::is_invocable_v<decltype(&Vm::AttachCurrentThread), Vm*, JNIEnv**, void*>) {
        return vm->AttachCurrentThread(env, nullptr);
    } else {
        return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
    }
}

JNIEnv* envFor(JavaVM* vm) {
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    if (got != JNI_EDETACHED) return nullptr;
    JNIEnv* attached = nullptr;
    if (attachCurrent(vm, &attached) != JNI_OK) return nullptr;
    t_attached.vm = vm;
    return attached;
}

// Clears whatever Java exception a failed lookup or a throwing host method left, so the next
// JNI call on this thread is legal. Returns whether there was one.
bool clearPending(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// One static method, looked up for the length of one call; the class's local reference goes
// when the call is over, whichever way it ends.
class StaticMethod {
public:
    StaticMethod(JNIEnv* env, std::string_view classPath, std::string_view method, std::string_view signature)
        : env_(env) {
        if (!env_) return;
        // JNI wants NUL-terminated text; the views need not be.
        const std::string cls(classPath), name(method), sig(signature);
        class_ = env_->FindClass(cls.c_str());
        if (!class_) {
            clearPending(env_);
            return;
        }
        id_ = env_->GetStaticMethodID(class_, name.c_str(), sig.c_str());
        if (!id_) clearPending(env_);
    }
    ~StaticMethod() {
        if (class_) env_->DeleteLocalRef(class_);
    }
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;

    bool found() const { return id_ != nullptr; }
    JNIEnv* env() const { return env_; }
    jclass cls() const { return class_; }
    jmethodID id() const { return id_; }

private:
    JNIEnv* env_;
    jclass class_ = nullptr;
    jmethodID id_ = nullptr;
};

}  // namespace

std::string utf8FromUtf16(const jchar* text, jsize length) {
    std::string out;
    out.reserve(static_cast<size_t>(length));
    auto put = [&out](char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    for (jsize i = 0; i < length; ++i) {
        const char32_t unit = text[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            put(0x10000 + ((unit - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
            ++i;
        } else if (high || low) {
            put(0xFFFD);
        } else {
            put(unit);
        }
    }
    return out;
}

bool JniBridge::callStaticVoid(std::string_view classPath, std::string_view method, std::string_view signature) {
    if (!signatureFits(CallShape::Void, signature)) return false;
    StaticMethod m(envFor(vm_), classPath, method, signature);
    if (!m.found()) return false;
    m.env()->CallStaticVoidMethod(m.cls(), m.id());
    return !clearPending(m.env());
}

bool JniBridge::callStaticVoidInt(std::string_view classPath, std::string_view method, std::string_view signature,
                                  int arg) {
    if (!signatureFits(CallShape::VoidInt, signature)) return false;
    StaticMethod m(envFor(vm_), classPath, method, signature);
    if (!m.found()) return false;
    m.env()->CallStaticVoidMethod(m.cls(), m.id(), static_cast<jint>(arg));
    return !clearPending(m.env());
}

bool JniBridge::callStaticVoidInts(std::string_view classPath, std::string_view method,
                                   std::string_view signature, int a, int b, int c, int d) {
    if (!signatureFits(CallShape::VoidFourInts, signature)) return false;
    StaticMethod m(envFor(vm_), classPath, method, signature);
    if (!m.found()) return false;
    m.env()->CallStaticVoidMethod(m.cls(), m.id(), static_cast<jint>(a), static_cast<jint>(b),
                                  static_cast<jint>(c), static_cast<jint>(d));
    return !clearPending(m.env());
}

std::optional<std::string> JniBridge::callStaticString(std::string_view classPath, std::string_view method,
                                                       std::string_view signature) {
    if (!signatureFits(CallShape::String, signature)) return std::nullopt;
    StaticMethod m(envFor(vm_), classPath, method, signature);
    if (!m.found()) return std::nullopt;
    JNIEnv* env = m.env();
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(m.cls(), m.id()));
    if (clearPending(env)) {
        if (text) env->DeleteLocalRef(text);
        return std::nullopt;
    }
    // A null String from the host is an answer without a number.
    if (!text) return std::string();
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(length));
    if (length > 0) env->GetStringRegion(text, 0, length, units.data());
    env->DeleteLocalRef(text);
    if (clearPending(env)) return std::nullopt;
    return utf8FromUtf16(units.data(), length);
}

}  // namespace platform
