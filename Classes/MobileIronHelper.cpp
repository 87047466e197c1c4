#include "Classes/MobileIronHelper.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/foundation/Number.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/store/PlatformPropertyList.h"

namespace tsr {

namespace {

Ref<Dictionary> managementPolicy() { return ReadApplicationPreferencesFile("management.plist"); }

bool policyFlag(const Dictionary* dictionary, const char16_t* key) {
    if (!dictionary) return true;
    const Ref<String> name = String::literal(key);
    auto* value = cast<Number>(dictionary->objectForKey(name.get()));
    return value ? value->boolValue() : true;
}

}  // namespace

Ref<Dictionary> ReadApplicationPreferencesFile(const char* name) {
    const std::optional<std::string> home = platformstore::applicationHomeFolder();
    if (!home) return nullptr;
    std::ifstream file(*home + "/Library/Preferences/" + name, std::ios::binary);
    if (!file) return nullptr;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    platformstore::PropertyListNode root = platformstore::ParsePropertyListDictionary(bytes.str());
    if (!root) return nullptr;
    Ref<Object> object = platformstore::ObjectFromPropertyListNode(root);
    platformstore::FreePropertyListNode(root);
    auto* dictionary = cast<Dictionary>(object.get());
    return dictionary ? Ref<Dictionary>(dictionary) : nullptr;
}

MobileIronHelper* MobileIronHelper::sharedInstance() {
    static MobileIronHelper* const shared = [] {
        auto* made = new MobileIronHelper();
        made->retain();
        return made;
    }();
    return shared;
}

bool MobileIronHelper::SetupWithLaunchOptions(const Dictionary*) {
    const Ref<Dictionary> policy = managementPolicy();
    return policyFlag(policy.get(), u"authorised");
}

bool MobileIronHelper::IsFeatureEnabled(int32_t feature) {
    const Ref<Dictionary> policy = managementPolicy();
    if (!policy) return true;
    const Ref<String> featuresKey = String::literal(u"features");
    auto* features = cast<Dictionary>(policy->objectForKey(featuresKey.get()));
    if (!features) return true;
    char key[16];
    std::snprintf(key, sizeof key, "0x%x", static_cast<unsigned>(feature));
    const Ref<String> name = String::fromUTF8(key);
    auto* value = cast<Number>(features->objectForKey(name.get()));
    return value ? value->boolValue() : true;
}

}  // namespace tsr
