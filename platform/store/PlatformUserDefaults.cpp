#include "platform/store/PlatformUserDefaults.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Number.h"

namespace tsr::platformstore {
namespace {

// The store is reached from worker threads as well as the main thread.
std::mutex& defaultsLock() {
    static std::mutex lock;
    return lock;
}

MutableDictionary& defaultsValues() {
    static Ref<MutableDictionary> values = MutableDictionary::create();
    return *values;
}

// Leading white space, a sign and digits, as the platform reads a number from text.
int64_t defaultsIntegerFromText(const String* text) {
    const std::string utf8 = text->toUTF8();
    return std::strtoll(utf8.c_str(), nullptr, 10);
}

}  // namespace

PlatformUserDefaults& PlatformUserDefaults::standard() {
    static PlatformUserDefaults instance;
    return instance;
}

Ref<Object> PlatformUserDefaults::objectForKey(const String* key) const {
    if (!key) return nullptr;
    std::lock_guard guard(defaultsLock());
    return Ref<Object>(defaultsValues().objectForKey(key));
}

void PlatformUserDefaults::setObject(Object* object, const String* key) {
    if (!key) return;
    std::lock_guard guard(defaultsLock());
    if (!object) defaultsValues().removeObjectForKey(key);
    else defaultsValues().setObjectForKey(Ref<Object>(object), key->copy());
}

void PlatformUserDefaults::removeObjectForKey(const String* key) { setObject(nullptr, key); }

int64_t PlatformUserDefaults::integerForKey(const String* key) const {
    const Ref<Object> value = objectForKey(key);
    if (auto* number = cast<Number>(value.get())) return number->longLongValue();
    if (auto* text = cast<String>(value.get())) return defaultsIntegerFromText(text);
    return 0;
}

void PlatformUserDefaults::setInteger(int64_t value, const String* key) { setObject(Number::withInt(value), key); }

bool PlatformUserDefaults::boolForKey(const String* key) const {
    const Ref<Object> value = objectForKey(key);
    if (auto* number = cast<Number>(value.get())) return number->boolValue();
    if (auto* text = cast<String>(value.get())) {
        const std::u16string_view v = text->view();
        if (v == u"YES" || v == u"yes" || v == u"true" || v == u"TRUE") return true;
        return defaultsIntegerFromText(text) != 0;
    }
    return false;
}

void PlatformUserDefaults::setBool(bool value, const String* key) { setObject(Number::withBool(value), key); }

Ref<String> PlatformUserDefaults::stringForKey(const String* key) const {
    const Ref<Object> value = objectForKey(key);
    if (auto* text = cast<String>(value.get())) return Ref<String>(text);
    if (auto* number = cast<Number>(value.get())) return number->description();
    return nullptr;
}

Ref<Data> PlatformUserDefaults::dataForKey(const String* key) const {
    const Ref<Object> value = objectForKey(key);
    return Ref<Data>(cast<Data>(value.get()));
}

bool PlatformUserDefaults::synchronize() { return false; }

}  // namespace tsr::platformstore
