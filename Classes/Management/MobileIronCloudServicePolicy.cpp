#include "Classes/Management/MobileIronCloudServicePolicy.h"

#include "CloudSDK/CloudServiceSDK.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Number.h"

namespace tsr {

namespace {

Ref<MutableArray>& knownCloudPolicyKeys() {
    static Ref<MutableArray>* const keys = new Ref<MutableArray>();
    return *keys;
}

Ref<MutableDictionary>& pendingCloudPolicies() {
    static Ref<MutableDictionary>* const pending = new Ref<MutableDictionary>();
    return *pending;
}

Ref<Dictionary>& handedOverCloudPolicies() {
    static Ref<Dictionary>* const handed = new Ref<Dictionary>();
    return *handed;
}

}  // namespace

MobileIronCloudServicePolicy::MobileIronCloudServicePolicy(Ref<String> key, int32_t serviceTypeId)
    : m_iCloudServiceTypeId(serviceTypeId), m_psPolicyKey(std::move(key)) {}

void MobileIronCloudServicePolicy::setPolicyKeys() {
    Ref<MutableArray>& keys = knownCloudPolicyKeys();
    if (keys) return;
    struct KnownCloudKey {
        const char16_t* key;
        int32_t serviceTypeId;
    };
    // clang-format off
    static constexpr KnownCloudKey kKnown[] = {
        {u"CS_ALL", -1},       {u"CS_ALFRESCO", 14}, {u"CS_BOX", 3},        {u"CS_DROPBOX", 4},
        {u"CS_EGNYTE", 9},     {u"CS_GOOGLE", 1},    {u"CS_HUDDLE", 12},    {u"CS_MYDISK", 5},
        {u"CS_SHAREFILE", 13}, {u"CS_SKYDRIVE", 10}, {u"CS_STOREGATE", 15}, {u"CS_SOONR", 11},
        {u"CS_WEBDAV", 0},
    };
    // clang-format on
    keys = MutableArray::create();
    for (const KnownCloudKey& known : kKnown)
        keys->addObject(make<MobileIronCloudServicePolicy>(String::literal(known.key), known.serviceTypeId));
}

void MobileIronCloudServicePolicy::addCloudPolicyWithKey(const String* key, bool enabled) {
    Ref<MutableDictionary>& pending = pendingCloudPolicies();
    if (!pending) pending = MutableDictionary::create();
    setPolicyKeys();
    if (!key) return;
    for (const Ref<Object>& entry : knownCloudPolicyKeys()->objects()) {
        auto* policy = static_cast<MobileIronCloudServicePolicy*>(entry.get());
        if (!RirizoReruzu::MatchStringNoCase(policy->policyKey(), key)) continue;
        pending->setObjectForKey(Number::withBool(enabled), Number::withInt(policy->cloudServiceTypeId()));
        return;
    }
}

void MobileIronCloudServicePolicy::setNewCloudPolicies() {
    Ref<MutableDictionary>& pending = pendingCloudPolicies();
    // An unknown key still made the dictionary; the library is handed none when nothing was
    // recorded in it.
    Ref<Dictionary> handed = pending && pending->count() > 0 ? Ref<Dictionary>(pending.get()) : nullptr;
    CloudServiceSDK::sharedManager()->enableServiceTypes(handed.get());
    handedOverCloudPolicies() = std::move(handed);
    pending = nullptr;
}

Dictionary* MobileIronCloudServicePolicy::pendingPolicies() { return pendingCloudPolicies().get(); }

Dictionary* MobileIronCloudServicePolicy::lastHandedOverPolicies() { return handedOverCloudPolicies().get(); }

}  // namespace tsr
