// The in-process bridge: a table of host callables keyed like JNI static methods.
#include "platform/bridge/in_process_bridge.h"

#include <utility>

namespace platform {

namespace {
using KeyView = std::tuple<std::string_view, std::string_view, std::string_view>;
}

// The four register functions end here, each pairing its callable type with the matching shape.
// The pairing is what makes lookup() work later: the signature is checked against the shape, while
// the call side goes by the type held in the variant. A refusal leaves the table as it was.
bool InProcessBridge::add(std::string classPath, std::string method, std::string signature, CallShape shape,
                          Entry entry) {
    // An empty callable would throw on call; refusing it keeps "registered" meaning "callable".
    const bool empty = std::visit([](const auto& fn) { return !fn; }, entry);
    // An int callable offered under "()V" is turned away here, since CallShape::VoidInt accepts
    // "(I)V" alone.
    if (empty || !signatureFits(shape, signature)) return false;
    // The signature is part of the key and settles the shape, so an entry that is replaced held
    // the same kind of callable as its successor.
    methods_.insert_or_assign(Key{std::move(classPath), std::move(method), std::move(signature)}, std::move(entry));
    return true;
}

bool InProcessBridge::registerVoid(std::string classPath, std::string method, std::string signature, VoidFn fn) {
    return add(std::move(classPath), std::move(method), std::move(signature), CallShape::Void, std::move(fn));
}
bool InProcessBridge::registerInt(std::string classPath, std::string method, std::string signature, IntFn fn) {
    return add(std::move(classPath), std::move(method), std::move(signature), CallShape::VoidInt, std::move(fn));
}
bool InProcessBridge::registerFourInts(std::string classPath, std::string method, std::string signature,
                                       FourIntsFn fn) {
    return add(std::move(classPath), std::move(method), std::move(signature), CallShape::VoidFourInts,
               std::move(fn));
}
bool InProcessBridge::registerString(std::string classPath, std::string method, std::string signature,
                                     StringFn fn) {
    return add(std::move(classPath), std::move(method), std::move(signature), CallShape::String, std::move(fn));
}

void InProcessBridge::unregister(std::string_view classPath, std::string_view method, std::string_view signature) {
    // The map's std::less<> compares a tuple of views with the stored tuple of strings directly,
    // so finding a key builds no strings. Removing an unknown key does nothing.
    auto it = methods_.find(KeyView{classPath, method, signature});
    if (it != methods_.end()) methods_.erase(it);
}

// Null covers two cases: no entry under the key, and an entry of another kind. callStaticVoid with
// "(I)V" may find an IntFn, get_if<VoidFn> then yields null, and the call reports false. The
// pointer leads into methods_ and holds only until that entry is replaced or erased.
template <class Fn>
const Fn* InProcessBridge::lookup(std::string_view classPath, std::string_view method,
                                  std::string_view signature) const {
    auto it = methods_.find(KeyView{classPath, method, signature});
    return it == methods_.end() ? nullptr : std::get_if<Fn>(&it->second);
}

// The callable is copied before the call so that a host method may re-register or unregister
// itself without pulling the function out from under its own frame.
bool InProcessBridge::callStaticVoid(std::string_view classPath, std::string_view method,
                                     std::string_view signature) {
    const VoidFn* fn = lookup<VoidFn>(classPath, method, signature);
    if (!fn) return false;
    VoidFn call = *fn;
    call();
    return true;
}

bool InProcessBridge::callStaticVoidInt(std::string_view classPath, std::string_view method,
                                        std::string_view signature, int arg) {
    const IntFn* fn = lookup<IntFn>(classPath, method, signature);
    if (!fn) return false;
    IntFn call = *fn;
    call(arg);
    return true;
}

bool InProcessBridge::callStaticVoidInts(std::string_view classPath, std::string_view method,
                                         std::string_view signature, int a, int b, int c, int d) {
    const FourIntsFn* fn = lookup<FourIntsFn>(classPath, method, signature);
    if (!fn) return false;
    FourIntsFn call = *fn;
    call(a, b, c, d);
    return true;
}

// std::nullopt means that no string callable is registered under the key; an empty string is a
// real answer from the host.
std::optional<std::string> InProcessBridge::callStaticString(std::string_view classPath, std::string_view method,
                                                             std::string_view signature) {
    const StringFn* fn = lookup<StringFn>(classPath, method, signature);
    if (!fn) return std::nullopt;
    StringFn call = *fn;
    return call();
}

}  // namespace platform
