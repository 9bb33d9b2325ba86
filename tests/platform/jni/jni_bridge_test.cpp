// The JNI ad bridge against a real VM: an embedded JVM (one per process) runs the Java ad host of
// platform/jvm; the checks are method lookup by name and signature, missing classes and methods,
// exceptions never left pending, local references released, attaching threads, and the text.
#include <gtest/gtest.h>

#if NURSERY_HAVE_JDK

#include <jni.h>
#include <jvmti.h>

#include <string>
#include <thread>
#include <vector>

#include "game/app/vantyx.h"
#include "platform/jni/jni_bridge.h"

// The VM uses SIGSEGV on purpose (null checks, safepoints); AddressSanitizer must let it have them.
// The VM lives to the end of the process and keeps what it allocated: that is not ours to report.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }
// LeakSanitizer drops a leak report when a frame of its allocation stack matches this pattern, so
// leaks from code outside libjvm.so are still reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }

namespace {

// The VM is created on the first call and kept in a function-local static, since JNI allows one VM
// per process and this one is not destroyed between tests. A failed creation is remembered as null
// too, so each later SetUp stops at its first assertion instead of trying again. The thread that
// makes the first call becomes attached to the VM.
JavaVM* sharedVm() {
    static JavaVM* vm = [] {
        // The first option points into this string's buffer, so it has to live until
        // JNI_CreateJavaVM has returned.
        std::string classPath = std::string("-Djava.class.path=") + NURSERY_JVM_CLASSES_DIR;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xmx64m"), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},  // leave the process's own signals alone
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(std::size(options));
        args.options = options;
        // With JNI_FALSE an option the VM does not know makes creation fail, rather than the tests
        // running without it.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        void* env = nullptr;
        // The env obtained here is dropped, as it belongs to the calling thread only; SetUp asks
        // for it again through GetEnv.
        if (JNI_CreateJavaVM(&created, &env, &args) != JNI_OK) return static_cast<JavaVM*>(nullptr);
        return created;
    }();
    return vm;
}

// The Java ad host's own test methods, and the counters the checks need, on the VM's thread.
class JniAdHost : public ::testing::Test {
protected:
    // A fatal assertion here skips the test body, but TearDown still runs, which is why TearDown
    // checks env and host before using them. The Java host's state is static and outlives a test,
    // so the failing switch, the banner text and the call log are all put back before the bridge
    // goes in.
    void SetUp() override {
        vm = sharedVm();
        ASSERT_NE(vm, nullptr) << "the JDK was found at build time but no VM could be created";
        ASSERT_EQ(vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6), JNI_OK);
        host = env->FindClass(NURSERY_AD_CLASS);
        ASSERT_NE(host, nullptr) << "the compiled ad host is not on the class path";
        callHost("setFailing", "(Z)V", jboolean{JNI_FALSE});
        setBannerText(u"0");
        // The result is thrown away; the call is made to empty the log, so that a test sees its
        // own calls alone.
        takeCalls();
        platform::setNativeBridge(std::make_unique<platform::JniBridge>(vm));
    }
    // The bridge is removed first so that no Vantyx call can reach the VM between tests. A pending
    // exception is reported and then cleared, or it would fail the next test as well. The class
    // reference is deleted by hand because this thread never returns into Java, which is what
    // would otherwise free it.
    void TearDown() override {
        platform::setNativeBridge(nullptr);
        if (env) {
            EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
            env->ExceptionClear();
            if (host) env->DeleteLocalRef(host);
        }
    }

    // The arguments go through C varargs, where nothing converts them to what sig declares, so
    // callers must pass exact JNI types, as in jboolean{JNI_TRUE}. The assertions return from this
    // helper only: the calling test goes on, and TearDown clears an exception left by a failed
    // lookup.
    template <class... Args>
    void callHost(const char* name, const char* sig, Args... args) {
        jmethodID id = env->GetStaticMethodID(host, name, sig);
        ASSERT_NE(id, nullptr) << name;
        env->CallStaticVoidMethod(host, id, args...);
        ASSERT_FALSE(env->ExceptionCheck()) << name;
    }

    // A Java string built from UTF-16 units, so that tests can hand the host any text at all.
    void setBannerText(std::u16string_view text, bool null = false) {
        // NewString takes a length and raw UTF-16 units, so an embedded NUL or a lone surrogate
        // arrives intact; NewStringUTF would stop at the NUL. A null reference is a case of its
        // own, different from an empty string.
        jstring s = null ? nullptr
                         : env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
        callHost("setBannerHeightText", "(Ljava/lang/String;)V", s);
        if (s) env->DeleteLocalRef(s);
    }
    // The two answers are set together as text, the alert's first and the icon's second.
    void setLoaded(const char* alert, const char* icon) {
        jstring a = env->NewStringUTF(alert), i = env->NewStringUTF(icon);
        callHost("setLoaded", "(Ljava/lang/String;Ljava/lang/String;)V", a, i);
        env->DeleteLocalRef(a);
        env->DeleteLocalRef(i);
    }

    // The calls the Java host recorded since the last look, one per line.
    std::string takeCalls() {
        jmethodID id = env->GetStaticMethodID(host, "takeCalls", "()Ljava/lang/String;");
        auto s = static_cast<jstring>(env->CallStaticObjectMethod(host, id));
        if (!s) return "<none>";
        const char* chars = env->GetStringUTFChars(s, nullptr);
        std::string out = chars;
        // The characters belong to the VM until released, so they are copied into out first.
        env->ReleaseStringUTFChars(s, chars);
        env->DeleteLocalRef(s);
        return out;
    }

    // GetEnv with a JVMTI version makes a new tool environment on each call, so the caller owns
    // the result and must end it with DisposeEnvironment. The tagging capability has to be added
    // before FollowReferences may be used. Null means the VM refused one of the two.
    jvmtiEnv* tools() {
        jvmtiEnv* ti = nullptr;
        if (vm->GetEnv(reinterpret_cast<void**>(&ti), JVMTI_VERSION_1_2) != JNI_OK) return nullptr;
        jvmtiCapabilities caps{};
        caps.can_tag_objects = 1;
        if (ti->AddCapabilities(&caps) != JVMTI_ERROR_NONE) return nullptr;
        return ti;
    }

    // How many JNI local references this thread holds: the VM reports each one as a heap root.
    long localRefs(jvmtiEnv* ti) {
        struct Count {
            // The id is fetched before the heap walk starts, because JNI functions may not be
            // called from inside a heap callback.
            jlong thread;
            long n;
        } count{currentThreadId(), 0};
        jvmtiHeapCallbacks callbacks{};
        // The callback is a plain C function pointer, so the lambda can capture nothing and the
        // count travels through the user pointer.
        callbacks.heap_reference_callback = [](jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo* info, jlong,
                                               jlong, jlong, jlong*, jlong*, jint, void* user) -> jint {
            auto* c = static_cast<Count*>(user);
            // Local references of all threads are reported as roots; those of the VM's other
            // threads would make the count change by chance.
            if (kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL && info && info->jni_local.thread_id == c->thread) ++c->n;
            return 0;  // roots only: nothing below them is of interest
        };
        // -1 marks a failed walk, which a test can tell from a true count of zero.
        if (ti->FollowReferences(0, nullptr, nullptr, &callbacks, &count) != JVMTI_ERROR_NONE) return -1;
        return count.n;
    }

    // Returns the Java thread id, the same number the heap walk gives for the owner of a local
    // reference. The class and the thread object fetched on the way are freed by the local frame,
    // so asking for the id does not change the count it is used for.
    jlong currentThreadId() {
        env->PushLocalFrame(8);
        jclass threadClass = env->FindClass("java/lang/Thread");
        jobject self = env->CallStaticObjectMethod(
            threadClass, env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;"));
        const jlong id = env->CallLongMethod(self, env->GetMethodID(threadClass, "getId", "()J"));
        env->PopLocalFrame(nullptr);
        return id;
    }

    // GetAllThreads hands over an array to be deallocated and a local reference for each thread in
    // it. Both are released here, so taking the count leaves nothing behind. Native threads
    // attached to the VM are included, which is what the attach test relies on.
    jint liveThreads(jvmtiEnv* ti) {
        jint n = 0;
        jthread* threads = nullptr;
        if (ti->GetAllThreads(&n, &threads) != JVMTI_ERROR_NONE) return -1;
        for (jint i = 0; i < n; ++i) env->DeleteLocalRef(threads[i]);
        ti->Deallocate(reinterpret_cast<unsigned char*>(threads));
        return n;
    }

    JavaVM* vm = nullptr;
    // Valid only on the thread that ran SetUp; another thread must get its own from the VM.
    JNIEnv* env = nullptr;
    // A local reference, held from SetUp to TearDown, and therefore part of the baseline that
    // localRefs measures.
    jclass host = nullptr;
};

// Going through Vantyx checks the whole path, from the static call through the installed bridge to
// the Java method. The icon case uses four different numbers, one of them negative, so swapped
// arguments or a lost sign would show in the log.
TEST_F(JniAdHost, EachAdOperationReachesItsJavaMethodWithItsArguments) {
    struct Case {
        const char* name;
        void (*call)();
        const char* recorded;
    };
    const Case cases[] = {
        {"showBannerAdsTop", [] { Vantyx::showBannerAdsTop(); }, "bannerAdTop"},
        {"showBannerAdsBottom", [] { Vantyx::showBannerAdsBottom(); }, "bannerAdBottom"},
        {"hideBannerAds", [] { Vantyx::hideBannerAds(); }, "hideBanner"},
        {"showRectangleBanner", [] { Vantyx::showRectangleBanner(kRectangleBannerDialog); }, "showRectangleBanner 1"},
        {"hideRectangleBanner", [] { Vantyx::hideRectangleBanner(); }, "rectangleBannerHide"},
        {"showInterstitialAds", [] { Vantyx::showInterstitialAds(); }, "interstitialAd"},
        {"showMoreApps", [] { Vantyx::showMoreApps(); }, "moreApps"},
        {"ShowAlertAD", [] { Vantyx::ShowAlertAD(); }, "ShowAlertAD"},
        {"ShowIconAD", [] { Vantyx::ShowIconAD(); }, "IconAdShow"},
        {"showIconAd", [] { Vantyx::showIconAd(12, -34, 560, 78); }, "showIconAd 12 -34 560 78"},
        {"hideIconAd", [] { Vantyx::hideIconAd(); }, "showIconAd 0 0 0 0"},
        {"getBannerHeight", [] { Vantyx::getBannerHeight(); }, "bannerHeight"},
        {"isAlertADLoaded", [] { Vantyx::isAlertADLoaded(); }, "isAlertLoaded"},
        {"isIconADLoaded", [] { Vantyx::isIconADLoaded(); }, "isIconLoaded"},
    };
    for (const Case& c : cases) {
        c.call();
        // takeCalls empties the log, so this compares the full effect of one operation: an extra
        // or repeated Java call fails as surely as a missing one.
        EXPECT_EQ(takeCalls(), c.recorded) << c.name;
    }
}

TEST_F(JniAdHost, AnswersComeBackFromJava) {
    // Leading space is skipped and reading stops at the first non-digit, so " 120" and "120px"
    // both give 120. Text without digits, a negative number and 99999999999, which is beyond a
    // 32-bit int, all give 0.
    const std::pair<std::u16string, int> heights[] = {{u" 120", 120}, {u"120px", 120}, {u"abc", 0}, {u"", 0},
                                                      {u"-5", 0},     {u"99999999999", 0}};
    for (const auto& [text, height] : heights) {
        setBannerText(text);
        EXPECT_EQ(Vantyx::getBannerHeight(), height) << std::string(text.begin(), text.end());
    }
    setBannerText(u"", /*null=*/true);
    EXPECT_EQ(Vantyx::getBannerHeight(), 0) << "a null String from the host";

    // The two answers differ on purpose: if the alert and icon queries were crossed, both
    // expectations would fail.
    setLoaded("YES", "NO");
    EXPECT_TRUE(Vantyx::isAlertADLoaded());
    EXPECT_FALSE(Vantyx::isIconADLoaded());
}

// The bridge is called directly because Vantyx passes on only the parsed height, in which the
// exact bytes would be lost.
TEST_F(JniAdHost, TextComesBackAsStandardUtf8) {
    platform::JniBridge bridge(vm);
    // The lengths are given where a NUL is inside, since construction from a plain literal would
    // end there. The literals are split so that the digit after an escape is not read as part of
    // it: "\02" would be one character, while "4\0" "2" is three. The lone surrogate becomes
    // U+FFFD, bytes EF BF BD, and the "1" after it must survive.
    const struct {
        std::u16string java;
        std::string utf8;
    } cases[] = {
        {u"120\U0001F642", "120\xF0\x9F\x99\x82"},        // outside the BMP: four bytes, not two surrogates
        {std::u16string(u"4\0" u"2", 3), std::string("4\0" "2", 3)},  // NUL as one zero byte, not C0 80
        {u"h\u00E9\u20AC", "h\xC3\xA9\xE2\x82\xAC"},
        {std::u16string(1, char16_t(0xD800)) + u"1", "\xEF\xBF\xBD" "1"},  // a lone surrogate
    };
    for (const auto& c : cases) {
        setBannerText(c.java);
        EXPECT_EQ(bridge.callStaticString(NURSERY_AD_CLASS, "bannerHeight", "()Ljava/lang/String;"), c.utf8);
    }
}

TEST_F(JniAdHost, MissingClassOrMethodDoesNothingAndLeavesNoException) {
    platform::JniBridge bridge(vm);
    struct Case {
        const char* cls;
        const char* method;
        const char* why;
    };
    const Case cases[] = {
        {"org/nursery/host/NoSuchAds", "bannerAdTop", "missing class"},
        {"org.nursery.host.AdService", "bannerAdTop", "dotted class path"},
        {NURSERY_AD_CLASS, "noSuchMethod", "missing method"},
        {NURSERY_AD_CLASS, "bannerheight", "method names are case-sensitive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A failed class or method lookup raises a Java error, and with one pending most JNI calls
        // are not allowed. The check therefore follows each call form by itself, so that a later
        // call cannot hide what an earlier one left.
        EXPECT_FALSE(bridge.callStaticVoid(c.cls, c.method, "()V"));
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_FALSE(bridge.callStaticVoidInt(c.cls, c.method, "(I)V", 1));
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_FALSE(bridge.callStaticVoidInts(c.cls, c.method, "(IIII)V", 1, 2, 3, 4));
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(bridge.callStaticString(c.cls, c.method, "()Ljava/lang/String;"), std::nullopt);
        EXPECT_FALSE(env->ExceptionCheck());
    }
    // The right name with the wrong signature is another method, and missing too.
    EXPECT_FALSE(bridge.callStaticVoidInt(NURSERY_AD_CLASS, "bannerAdTop", "(I)V", 1));
    // The method moreApps exists, but as ()V; the return type is part of the signature JNI looks
    // up, so asking for a String finds nothing.
    EXPECT_EQ(bridge.callStaticString(NURSERY_AD_CLASS, "moreApps", "()Ljava/lang/String;"), std::nullopt);
    EXPECT_FALSE(env->ExceptionCheck());
    // A signature that does not fit the call is refused before Java is asked at all.
    EXPECT_FALSE(bridge.callStaticVoid(NURSERY_AD_CLASS, "showRectangleBanner", "(I)V"));
    // The log has not been read since SetUp, so its being empty also covers the table above: none
    // of those calls reached a Java method.
    EXPECT_EQ(takeCalls(), "");

    // And the thread is fit for the next call.
    EXPECT_TRUE(bridge.callStaticVoid(NURSERY_AD_CLASS, "moreApps", "()V"));
    EXPECT_EQ(takeCalls(), "moreApps");
}

TEST_F(JniAdHost, AThrowingHostMethodLeavesNoExceptionPending) {
    callHost("setFailing", "(Z)V", jboolean{JNI_TRUE});
    setBannerText(u"120");
    Vantyx::showBannerAdsTop();
    EXPECT_FALSE(env->ExceptionCheck());
    Vantyx::showRectangleBanner(kRectangleBannerDialog);
    EXPECT_FALSE(env->ExceptionCheck());
    Vantyx::showIconAd(1, 2, 3, 4);
    EXPECT_FALSE(env->ExceptionCheck());
    // The host holds "120", so 0 shows that the answer of a throwing call is dropped and the
    // fallback used.
    EXPECT_EQ(Vantyx::getBannerHeight(), 0);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_FALSE(Vantyx::isAlertADLoaded());
    EXPECT_FALSE(env->ExceptionCheck());
    callHost("setFailing", "(Z)V", jboolean{JNI_FALSE});
    // The host records a call before it throws, so the log proves that each one got as far as Java
    // and that a throw did not stop the next.
    EXPECT_EQ(takeCalls(), "bannerAdTop\nshowRectangleBanner 1\nshowIconAd 1 2 3 4\nbannerHeight\nisAlertLoaded");
}

TEST_F(JniAdHost, EveryCallReleasesItsLocalReferences) {
    jvmtiEnv* ti = tools();
    ASSERT_NE(ti, nullptr);
    platform::JniBridge bridge(vm);
    ASSERT_EQ(env->PushLocalFrame(16), JNI_OK);
    // Not zero: the fixture's class reference is already there, so the checks compare with this
    // baseline.
    const long before = localRefs(ti);
    ASSERT_GE(before, 0);

    // The counter sees a reference this thread keeps; without that the check below proves nothing.
    jstring kept = env->NewStringUTF("kept");
    EXPECT_EQ(localRefs(ti), before + 1);
    env->DeleteLocalRef(kept);

    setBannerText(u"120");
    callHost("setFailing", "(Z)V", jboolean{JNI_FALSE});
    // One round takes the paths of a void call, a returned string, a missing method and a missing
    // class. One reference lost per round would raise the count by 1000.
    for (int i = 0; i < 1000; ++i) {
        Vantyx::showRectangleBanner(kRectangleBannerDialog);
        Vantyx::getBannerHeight();
        bridge.callStaticVoid(NURSERY_AD_CLASS, "noSuchMethod", "()V");  // class found, method not
        bridge.callStaticString("org/nursery/host/NoSuchAds", "bannerHeight", "()Ljava/lang/String;");
    }
    // The same again with the host throwing, where the exception object is one more local
    // reference to release.
    callHost("setFailing", "(Z)V", jboolean{JNI_TRUE});
    for (int i = 0; i < 1000; ++i) {
        Vantyx::showMoreApps();
        Vantyx::getBannerHeight();
    }
    callHost("setFailing", "(Z)V", jboolean{JNI_FALSE});
    // Measured before the frame is popped, because PopLocalFrame would free leaked references and
    // hide them.
    EXPECT_EQ(localRefs(ti), before);
    env->PopLocalFrame(nullptr);
    takeCalls();
    ti->DisposeEnvironment();
}

TEST_F(JniAdHost, AThreadTheVmHasNotSeenIsAttachedAndDetachedAgain) {
    jvmtiEnv* ti = tools();
    ASSERT_NE(ti, nullptr);
    const jint threadsBefore = liveThreads(ti);
    // -1 is an answer getBannerHeight does not give on failure, so a lambda that never stored a
    // height is noticed.
    int height = -1;
    setBannerText(u"77");
    // The new thread has no JNIEnv, and the fixture's may not be used on it, so the bridge has to
    // attach it. The join comes before height is read and before threads are counted, which allows
    // the detach to happen as late as the thread's exit.
    std::thread([&] {
        Vantyx::showMoreApps();
        height = Vantyx::getBannerHeight();
    }).join();
    EXPECT_EQ(takeCalls(), "moreApps\nbannerHeight");
    EXPECT_EQ(height, 77);
    EXPECT_EQ(liveThreads(ti), threadsBefore) << "the ended thread is still attached to the VM";
    ti->DisposeEnvironment();
}

}  // namespace

#else

// Without a JDK the suite still appears in the results, as skipped, instead of vanishing from
// them.
TEST(JniAdHost, NeedsAJdk) { GTEST_SKIP() << "no JDK with jni.h was found at build time"; }

#endif
