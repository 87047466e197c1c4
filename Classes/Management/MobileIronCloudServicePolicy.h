#pragma once
// The storage-service keys of a management configuration ("CS_ALL", "CS_DROPBOX", ...) turned
// into the set of enabled storage services: values are recorded by service type id as the
// configuration is read, then handed to the storage library in one go. Main thread only.
#include <cstdint>

#include "platform/foundation/Dictionary.h"
#include "platform/foundation/String.h"

namespace tsr {

class MobileIronCloudServicePolicy : public Object {
public:
    // initWithKey
    MobileIronCloudServicePolicy(Ref<String> key, int32_t serviceTypeId);
    int32_t cloudServiceTypeId() const { return m_iCloudServiceTypeId; }
    void setCloudServiceTypeId(int32_t id) { m_iCloudServiceTypeId = id; }
    String* policyKey() const { return m_psPolicyKey.get(); }
    void setPolicyKey(Ref<String> key) { m_psPolicyKey = std::move(key); }

    // Builds the list of known keys, once.
    static void setPolicyKeys();
    // Records the value under the service type id of the first known key equal to this one
    // ignoring case (a later value for the same id replaces an earlier one); other keys are
    // ignored.
    static void addCloudPolicyWithKey(const String* key, bool enabled);
    // Hands the recorded values (none when nothing was recorded) to the storage library and
    // forgets them.
    static void setNewCloudPolicies();
    // What is recorded and not yet handed over: service type id -> enabled; null when nothing.
    static Dictionary* pendingPolicies();
    // The dictionary the last setNewCloudPolicies handed over (null for none), for diagnostics.
    static Dictionary* lastHandedOverPolicies();

private:
    int32_t m_iCloudServiceTypeId = 0;
    Ref<String> m_psPolicyKey;
};

}  // namespace tsr
