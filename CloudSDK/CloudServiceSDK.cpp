/*
 * Keeps the table of cloud service kinds, derives the list of enabled ones from it and tells
 * observers when that list changes. initialiseCloudServices fills the table and has to come before
 * policies and lookups, which work on it. enableServiceTypes turns a policy dictionary into one
 * flag per kind, applies the flags through setServiceTypeEnabled, which rebuilds the enabled list,
 * and notifies if the joined names differ from the last ones. Account work is passed on to the
 * account manager.
 */
#include "CloudSDK/CloudServiceSDK.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "CloudSDK/Services/RedundantCloudService.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "platform/foundation/Number.h"

namespace tsr {

namespace {
// Set from the server's thread, read on the main thread.
std::atomic<void (*)()> g_cloudServiceTimerWork{nullptr};
}  // namespace

CloudServiceSDK* CloudServiceSDK::sharedManager() {
    // detach gives up the reference without releasing it, so the shared object is never destroyed,
    // not even at exit.
    static CloudServiceSDK* const shared = make<CloudServiceSDK>().detach();
    return shared;
}

Ref<String> CloudServiceSDK::version() {
    char text[64];
    // The id counts thousandths: 2150 would print as V2.150.
    std::snprintf(text, sizeof text, "V%.3f 23/08/13 (%s)", versionId() / 1000.0, "Release");
    return String::fromUTF8(text);
}

void CloudServiceSDK::checkVersion(int32_t number) {
    if (number == versionId()) return;
    std::puts("version mismatch");
    // abort need not flush buffered output, so without this the message could be lost.
    std::fflush(stdout);
    std::abort();
}

void CloudServiceSDK::timerEvent() {
    // Loaded once into a local, so the pointer tested is the one called even if another thread
    // swaps it in between. Null means no work.
    if (void (*work)() = g_cloudServiceTimerWork.load()) work();
}

void CloudServiceSDK::SetTimerWork(void (*work)()) { g_cloudServiceTimerWork.store(work); }

void CloudServiceSDK::registerKVOForServiceTypesChange(CloudServiceTypesObserver* observer) {
    if (!observer) return;
    // Holds a plain pointer, so an observer must release itself before it is destroyed. One
    // registered twice is told twice and needs two releases.
    m_Observers.push_back(observer);
    _observerRegistered = true;
}

void CloudServiceSDK::releaseKVOForServiceTypesChange(CloudServiceTypesObserver* observer) {
    if (!_observerRegistered) return;
    const auto found = std::find(m_Observers.begin(), m_Observers.end(), observer);
    if (found != m_Observers.end()) m_Observers.erase(found);
}

void CloudServiceSDK::initialiseCloudServices(CloudServiceIdProtocol* identifiers) {
    m_ServiceIdDelegate = identifiers;
    // Registry order, which is also the add-account list's.
    m_pAllServiceDefinitionClasses = {
        ShareFileServiceDefinition::sharedManager(), DropboxServiceDefinition::sharedManager(),
        GoogleServiceDefinition::sharedManager(),    MyDiskServiceDefinition::sharedManager(),
        BoxV2ServiceDefinition::sharedManager(),     AlfrescoSDKServiceDefinition::sharedManager(),
        EgnyteServiceDefinition::sharedManager(),    SkyDriveServiceDefinition::sharedManager(),
        SoonrServiceDefinition::sharedManager(),     HuddleServiceDefinition::sharedManager(),
        StoregateServiceDefinition::sharedManager(), WebDAVServiceDefinition::sharedManager(),
    };
    makeEnabledServiceCache();
    // After the enabled list, so that only accounts of enabled kinds are read back.
    if (!m_bAccountsRead) {
        // Set before the read, so a call that came back here from readAccounts would not start a
        // second one. A later initialise rebuilds the table but does not read the accounts again.
        m_bAccountsRead = true;
        CloudServiceAccountManager::sharedManager()->readAccounts();
    }
}

// Rebuilt from scratch in table order, so indexes into the enabled list are good only until the
// next change.
void CloudServiceSDK::makeEnabledServiceCache() {
    m_pEnabledServiceDefinitionClasses.clear();
    for (CloudServiceAccountDefinition* definition : m_pAllServiceDefinitionClasses)
        if (definition->enabled()) m_pEnabledServiceDefinitionClasses.push_back(definition);
}

bool CloudServiceSDK::convertServices(const Array* legacyRecords, bool googleConvert) {
    // Stored first, so the choice is in place while the records are converted. With null records
    // nothing is converted, but the accounts are still saved and that result returned.
    m_bGoogleConvert = googleConvert;
    CloudServiceAccountManager* accounts = CloudServiceAccountManager::sharedManager();
    if (legacyRecords)
        for (const Ref<Object>& entry : *legacyRecords)
            accounts->convertAccountWithPreSDKService(cast<RedundantCloudService>(entry.get()));
    return accounts->saveAccounts();
}

// Finds enabled kinds only, by exact name; a disabled kind gives null just as an unknown name
// does.
CloudServiceAccountDefinition* CloudServiceSDK::serviceDefinitionManagerForServiceTypeName(const String* name) const {
    if (!name) return nullptr;
    for (CloudServiceAccountDefinition* definition : m_pEnabledServiceDefinitionClasses)
        if (definition->serviceName()->view() == name->view()) return definition;
    return nullptr;
}

// A snapshot: enabling or disabling kinds later does not alter an array already handed out.
Ref<Array> CloudServiceSDK::serviceTypes() const {
    std::vector<Ref<Object>> kinds;
    for (CloudServiceAccountDefinition* definition : m_pEnabledServiceDefinitionClasses) kinds.emplace_back(definition);
    return Array::create(std::move(kinds));
}

CloudServiceAccountDefinition* CloudServiceSDK::serviceTypeDefinitionManagerAtIndex(int32_t index) const {
    return index >= 0 && index < serviceTypesCount() ? m_pEnabledServiceDefinitionClasses[index] : nullptr;
}

// Searches disabled kinds as well, unlike the lookups by name and index, because
// setServiceTypeEnabled has to find a kind that is off in order to turn it on.
CloudServiceAccountDefinition* CloudServiceSDK::serviceTypeDefinitionManagerWithServiceId(int32_t serviceId) const {
    for (CloudServiceAccountDefinition* definition : m_pAllServiceDefinitionClasses)
        if (definition->serviceId() == serviceId) return definition;
    return nullptr;
}

Ref<String> CloudServiceSDK::appProductCode() const {
    return m_ServiceIdDelegate ? m_ServiceIdDelegate->appProductCode() : nullptr;
}

void CloudServiceSDK::moveServiceAtIndexToIndexPath(int32_t from, int32_t to) {
    CloudServiceAccountManager::sharedManager()->moveServiceAtIndexToIndexPath(from, to);
}

void CloudServiceSDK::enableAllCloudServices(bool flag) {
    Ref<MutableDictionary> all = MutableDictionary::create();
    // The key -1 stands for every kind.
    all->setObjectForKey(Number::withBool(flag), Number::withInt(-1));
    enableServiceTypes(all);
}

void CloudServiceSDK::enableServiceTypes(const Dictionary* policies) {
    // Kinds start as off, so one that the policies don't mention ends up disabled, and null
    // policies disable them all.
    std::vector<bool> flags(m_pAllServiceDefinitionClasses.size(), false);
    // A key that is not a number gives no id and matches nothing; a value that is not a number
    // counts as off.
    const auto policyId = [](const Object* key) -> std::optional<int64_t> {
        const Number* number = cast<const Number>(key);
        if (number) return number->longLongValue();
        return std::nullopt;
    };
    const auto policyFlag = [](const Object* value) {
        const Number* number = cast<const Number>(value);
        return number && number->boolValue();
    };
    if (policies) {
        // The every-kind entry goes first, in a pass of its own. With {-1: true, 7: false} all
        // kinds are on except one whose id is 7, even if the dictionary yields 7 first.
        for (const auto& [key, value] : policies->entries())
            if (policyId(key.get()) == -1) std::fill(flags.begin(), flags.end(), policyFlag(value.get()));
        // An entry for one kind overrides the every-kind entry, whatever the dictionary's order.
        for (const auto& [key, value] : policies->entries()) {
            const std::optional<int64_t> id = policyId(key.get());
            if (!id || *id == -1) continue;
            for (size_t i = 0; i < m_pAllServiceDefinitionClasses.size(); ++i)
                if (m_pAllServiceDefinitionClasses[i]->serviceId() == *id) flags[i] = policyFlag(value.get());
        }
    }
    for (size_t i = 0; i < m_pAllServiceDefinitionClasses.size(); ++i)
        setServiceTypeEnabled(m_pAllServiceDefinitionClasses[i]->serviceId(), flags[i]);
    std::u16string names;
    for (CloudServiceAccountDefinition* definition : m_pEnabledServiceDefinitionClasses)
        names.append(definition->serviceName()->view());
    // The joined names act as a fingerprint of the enabled list, so applying the same policies
    // again tells nobody. While no names are stored yet, observers are told even if nothing is
    // enabled.
    if (m_psEnabledServiceNames && m_psEnabledServiceNames->view() == names) return;
    setEnabledServiceNames(String::create(std::move(names)));
}

// An unknown id changes no flag. Observers are not told from here; that happens in
// enableServiceTypes after all flags are set.
void CloudServiceSDK::setServiceTypeEnabled(int32_t serviceId, bool flag) {
    if (serviceId == -1) {
        for (CloudServiceAccountDefinition* definition : m_pAllServiceDefinitionClasses) definition->setEnabled(flag);
    } else if (CloudServiceAccountDefinition* definition = serviceTypeDefinitionManagerWithServiceId(serviceId)) {
        definition->setEnabled(flag);
    }
    makeEnabledServiceCache();
}

void CloudServiceSDK::setEnabledServiceNames(Ref<String> names) {
    m_psEnabledServiceNames = std::move(names);
    // A copy: an observer may release itself while it is told.
    const std::vector<CloudServiceTypesObserver*> observers = m_Observers;
    // Checks the live list before each call, because an observer released earlier in this round
    // may already be destroyed. One registered during the round is first told at the next change.
    for (CloudServiceTypesObserver* observer : observers)
        if (std::find(m_Observers.begin(), m_Observers.end(), observer) != m_Observers.end())
            observer->serviceTypesChanged();
}

}  // namespace tsr
