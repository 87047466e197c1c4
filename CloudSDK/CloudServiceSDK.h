#pragma once
// The storage library's one entry object: the registry of service kinds in their fixed order, the
// kinds the management policies leave enabled, observers of changes to that set, the library's
// version, the application's client identifiers, the conversion of old accounts, and the
// application's repeating timer carried through to the work that waits for it (the local-network
// server hands in the dispatch of its change queue the first time it queues a change, so that
// this library, which the server is built on, never reaches up into it).
//
// One shared instance (sharedManager), main thread only except where said.
#include <cstdint>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class CloudServiceAccountDefinition;

// The application's registrations with the storage providers. Every operation is optional: one
// the object does not answer gives none, and an adapter treats that as an empty value.
class CloudServiceIdProtocol {
public:
    virtual ~CloudServiceIdProtocol() = default;
    virtual Ref<String> skyDriveKey() { return nullptr; }
    virtual Ref<String> googleClientId() { return nullptr; }
    virtual Ref<String> googleClientSecret() { return nullptr; }
    virtual Ref<String> alfrescoClientId() { return nullptr; }
    virtual Ref<String> alfrescoClientSecret() { return nullptr; }
    virtual Ref<String> dropboxClientId() { return nullptr; }
    virtual Ref<String> dropboxClientSecret() { return nullptr; }
    virtual Ref<String> appProductCode() { return nullptr; }
    virtual Ref<String> huddleClientId() { return nullptr; }
    virtual Ref<String> huddleClientSecret() { return nullptr; }
    virtual Ref<String> boxV2ClientId() { return nullptr; }
    virtual Ref<String> boxV2ClientSecret() { return nullptr; }
};

// Told, synchronously on the changing thread, when the set of enabled kinds changes.
class CloudServiceTypesObserver {
public:
    virtual ~CloudServiceTypesObserver() = default;
    virtual void serviceTypesChanged() = 0;
};

class CloudServiceSDK : public Object {
public:
    static CloudServiceSDK* sharedManager();

    // "V1.032 23/08/13 (Release)".
    static Ref<String> version();
    static constexpr int32_t versionId() { return 1032; }
    // Prints "version mismatch" and ends the process abnormally unless number is versionId.
    static void checkVersion(int32_t number);

    // Main thread, every 3 seconds: runs the work handed in, if any.
    static void timerEvent();
    // The work timerEvent runs; any thread, the last one handed in replacing any earlier.
    static void SetTimerWork(void (*work)());

    // Observers are not owned: one that goes away releases itself first. Releasing before any
    // registration, or an observer never registered, does nothing.
    void registerKVOForServiceTypesChange(CloudServiceTypesObserver* observer);
    void releaseKVOForServiceTypesChange(CloudServiceTypesObserver* observer);

    // Builds the registry (all twelve kinds, each enabled), the enabled list, and reads the stored
    // accounts. The identifiers object is not owned and must live as long as the process. A second
    // call rebuilds the lists but reads no accounts again.
    void initialiseCloudServices(CloudServiceIdProtocol* identifiers);
    void makeEnabledServiceCache();
    // Converts the old records (RedundantCloudService) into accounts and saves the list once.
    // True when the settings file took the list.
    bool convertServices(const Array* legacyRecords, bool googleConvert);
    bool oldFormatGoogleConvert() const { return m_bGoogleConvert; }

    // The enabled kind whose service name is name, compared exactly; none for a disabled kind.
    CloudServiceAccountDefinition* serviceDefinitionManagerForServiceTypeName(const String* name) const;
    // The enabled kinds in registry order.
    Ref<Array> serviceTypes() const;
    CloudServiceAccountDefinition* serviceTypeDefinitionManagerAtIndex(int32_t index) const;
    // Any registered kind with that id, enabled or not.
    CloudServiceAccountDefinition* serviceTypeDefinitionManagerWithServiceId(int32_t serviceId) const;
    int32_t serviceTypesCount() const { return static_cast<int32_t>(m_pEnabledServiceDefinitionClasses.size()); }
    Ref<String> appProductCode() const;
    CloudServiceIdProtocol* serviceIdDelegate() const { return m_ServiceIdDelegate; }
    void moveServiceAtIndexToIndexPath(int32_t from, int32_t to);

    // One entry -1 -> flag.
    void enableAllCloudServices(bool flag);
    // Number service id -> boolean number; -1 stands for every kind and any other entry overrides
    // it. A kind the dictionary leaves out is turned off (its accounts go). Observers are told when
    // the enabled names change.
    void enableServiceTypes(const Dictionary* policies);
    // -1: every kind. Observers are not told.
    void setServiceTypeEnabled(int32_t serviceId, bool flag);

    const std::vector<CloudServiceAccountDefinition*>& allServiceDefinitions() const {
        return m_pAllServiceDefinitionClasses;
    }
    const std::vector<CloudServiceAccountDefinition*>& enabledServiceDefinitions() const {
        return m_pEnabledServiceDefinitionClasses;
    }
    // The enabled kinds' service names run together; none before the first enableServiceTypes.
    String* enabledServiceNames() const { return m_psEnabledServiceNames.get(); }
    void setEnabledServiceNames(Ref<String> names);

private:
    std::vector<CloudServiceAccountDefinition*> m_pAllServiceDefinitionClasses;
    std::vector<CloudServiceAccountDefinition*> m_pEnabledServiceDefinitionClasses;
    CloudServiceIdProtocol* m_ServiceIdDelegate = nullptr;
    bool m_bGoogleConvert = false;
    Ref<String> m_psEnabledServiceNames;
    bool _observerRegistered = false;
    bool m_bAccountsRead = false;
    std::vector<CloudServiceTypesObserver*> m_Observers;
};

}  // namespace tsr
