/*
 * Holds the configured accounts in an ordered list in memory and carries it to and from the
 * settings. Reading decodes each stored record and sorts the accounts by display order; saving
 * renumbers them by position and replaces the stored dictionary whole. Creating, adding, setting
 * and moving accounts change memory only, so the caller must save afterwards, while the removals
 * save by themselves. A removal logs the account out and cancels its delayed work before dropping
 * it from the list, then clears its secrets.
 */
#include "CloudSDK/Services/CloudServiceAccountManager.h"

#include <algorithm>
#include <exception>
#include <set>
#include <string>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudAccountSecrets.h"
#include "CloudSDK/Services/CloudOfficeFileManager.h"
#include "CloudSDK/Services/RedundantCloudService.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

namespace tsr {

namespace {

// Reading and saving share this key; a changed text would leave lists already stored unfound.
const Ref<String>& cloudServicesKey() {
    static const Ref<String> key = String::fromUTF8("CloudServices");
    return key;
}

// What a deleted account asked the run loop to do later (leaving the level a failed listing
// left, a second on) goes with it: the account's screens are gone or going, and the service may
// live on a while in whatever still holds it, its wait with it.
void forgetAccountsLaterWork(const StorageService* account) {
    RunLoop::mainRunLoop().cancelPreviousPerformRequests(account);
}

}  // namespace

CloudServiceAccountManager* CloudServiceAccountManager::sharedManager() {
    // detach gives up the Ref's ownership without releasing the object, so the manager is not
    // destroyed at process exit.
    static CloudServiceAccountManager* const shared = make<CloudServiceAccountManager>().detach();
    return shared;
}

void CloudServiceAccountManager::initCloudServiceAccountManager() { _accounts.clear(); }

CloudServiceAccountManager::~CloudServiceAccountManager() { _accounts.clear(); }

// Looked up anew on each call, so setSettings takes effect from the next read or save.
CloudOfficeFileManagerBase* CloudServiceAccountManager::settings() const {
    return m_pSettings ? m_pSettings : CloudOfficeFileManager::defaultManager();
}

StorageService* CloudServiceAccountManager::accountAtIndex(int64_t index) const {
    // The sign is tested before the cast. An index of -1 yields null, which deleteAccount in turn
    // answers with false.
    return index >= 0 && static_cast<uint64_t>(index) < _accounts.size() ? _accounts[index].get() : nullptr;
}

Ref<Array> CloudServiceAccountManager::accounts() const {
    return Array::create(std::vector<Ref<Object>>(_accounts.begin(), _accounts.end()));
}

// Replaces the list without logging out the former accounts, clearing their secrets or saving.
// Entries that are not accounts are passed over.
void CloudServiceAccountManager::setAccounts(const Array* accounts) {
    _accounts.clear();
    if (!accounts) return;
    for (const Ref<Object>& entry : *accounts)
        if (StorageService* account = cast<StorageService>(entry.get())) _accounts.emplace_back(account);
}

// The list keeps the reference and the caller gets a borrowed pointer, good while something still
// holds the account.
StorageService* CloudServiceAccountManager::appendAccount(Ref<StorageService> account) {
    if (!account) return nullptr;
    _accounts.push_back(account);
    return account.get();
}

StorageService* CloudServiceAccountManager::createAccountWithServiceIndex(int32_t index) {
    CloudServiceAccountDefinition* definition =
        CloudServiceSDK::sharedManager()->serviceTypeDefinitionManagerAtIndex(index);
    return definition ? appendAccount(StorageService::initForNewAccount(definition)) : nullptr;
}

StorageService* CloudServiceAccountManager::createAccountWithServiceId(int32_t serviceId) {
    CloudServiceAccountDefinition* definition =
        CloudServiceSDK::sharedManager()->serviceTypeDefinitionManagerWithServiceId(serviceId);
    return definition ? appendAccount(StorageService::initForNewAccount(definition)) : nullptr;
}

StorageService* CloudServiceAccountManager::convertAccountWithPreSDKService(const RedundantCloudService* legacy) {
    if (!legacy) return nullptr;
    CloudServiceAccountDefinition* definition =
        CloudServiceSDK::sharedManager()->serviceTypeDefinitionManagerWithServiceId(legacy->m_lServiceID);
    return definition ? appendAccount(StorageService::initForConvertedAccount(definition, legacy)) : nullptr;
}

// No check for duplicates is made: an account added twice is listed twice, and deleteAccount takes
// out the first entry only.
void CloudServiceAccountManager::addAccount(StorageService* account) {
    if (account) _accounts.emplace_back(account);
}

bool CloudServiceAccountManager::deleteAccount(StorageService* account) {
    const auto found = std::find_if(_accounts.begin(), _accounts.end(),
                                    [account](const Ref<StorageService>& listed) { return listed.get() == account; });
    if (!account || found == _accounts.end()) return false;
    // The list may hold the last reference, so this one keeps the account alive until its secrets
    // are removed after the erase.
    const Ref<StorageService> held = *found;
    held->Logout();
    forgetAccountsLaterWork(held.get());
    // The iterator dates from before Logout, so nothing called in between may change the list. The
    // erase must precede saveAccounts, or the account would be written back.
    _accounts.erase(found);
    held->removeStoredSecrets();
    saveAccounts();
    return true;
}

// Numbers 3 and 7 give 8; the gap is not filled. Once 7 is deleted the answer is 4, so a number
// can come round again.
uint32_t CloudServiceAccountManager::uniqueAccountId() {
    uint32_t highest = 0;
    for (const Ref<StorageService>& account : _accounts) highest = std::max(highest, account->uniqueId());
    return highest + 1;
}

Ref<String> CloudServiceAccountManager::storedNameOfAccount(const StorageService* account) {
    Ref<String> name = account ? account->name() : nullptr;
    if (name && name->length() > 0) return name;
    // This key alone need not be unique; saveAccounts settles clashes. A null account gives
    // "Account 0".
    return String::fromUTF8("Account " + std::to_string(account ? account->uniqueId() : 0));
}

bool CloudServiceAccountManager::saveAccounts() {
    // Every account's secrets in one write of the key file.
    const CloudAccountSecrets::Batch secrets;
    // Named accounts keep their names as keys (of two with one name the later wins); a nameless
    // one takes a key no other account has.
    std::set<std::u16string> names;
    // Collected before any record is written, so a nameless account early in the list also avoids
    // a name that comes later.
    for (const Ref<StorageService>& account : _accounts)
        if (const Ref<String> name = account->name(); name && name->length() > 0) names.emplace(name->view());
    Ref<MutableDictionary> stored = MutableDictionary::create();
    for (size_t position = 0; position < _accounts.size(); ++position) {
        StorageService* account = _accounts[position].get();
        // Must come before archivedRecord, so that the record carries the current position.
        account->setDisplayOrder(static_cast<int32_t>(position));
        Ref<String> key = storedNameOfAccount(account);
        const Ref<String> name = account->name();
        if (!name || name->length() == 0) {
            std::u16string unique(key->view());
            // If another account is named "Account 3", a nameless one numbered 3 is stored as
            // "Account 3 (2)", or "(3)" if that is taken as well.
            for (int copy = 2; names.count(unique); ++copy)
                unique = std::u16string(key->view()) + u" (" +
                         std::u16string(String::fromUTF8(std::to_string(copy))->view()) + u")";
            // Reserves the chosen key against the nameless accounts still to come.
            names.insert(unique);
            key = String::create(std::move(unique));
        }
        const Ref<Data> record = account->archivedRecord();
        // The skipped account still uses up its position, leaving a gap such as 0, 2 that does not
        // disturb the sort on reading.
        if (!record) {
            Log("account list: an account's record could not be made; it is left out of this save");
            continue;
        }
        stored->setObjectForKey(record, key);
    }
    CloudOfficeFileManagerBase* store = settings();
    store->setObject(stored, cloudServicesKey());
    // The result speaks for the settings write only, not for accounts left out above.
    return store->synchronize();
}

Ref<StorageService> CloudServiceAccountManager::accountFromStoredValue(const Object* value) {
    const Data* data = cast<const Data>(value);
    if (!data) return nullptr;
    const Ref<Dictionary> record = StorageService::recordFromArchivedData(data);
    if (!record) return nullptr;
    // The older Box adapter's accounts become new Box accounts, signing in anew.
    const String* className = cast<String>(record->objectForKey(u"class"_s));
    if (className && className->view() == u"BoxNetService") {
        const String* kind = cast<String>(record->objectForKey(u"serviceClass"_s));
        // The old account is replaced only while the registry still answers for its stored kind;
        // otherwise it is skipped.
        if (!CloudServiceSDK::sharedManager()->serviceDefinitionManagerForServiceTypeName(kind)) return nullptr;
        return StorageService::initForNewAccount(BoxV2ServiceDefinition::sharedManager());
    }
    return StorageService::initWithCoder(record);
}

// Stored accounts are not compared with those already listed, so a second call would list them
// twice. Settings without the dictionary leave the list as it is.
bool CloudServiceAccountManager::readAccounts() {
    const Ref<Object> stored = settings()->objectForKey(cloudServicesKey());
    const Dictionary* records = cast<Dictionary>(stored.get());
    if (!records) return true;
    bool rewrite = false;
    for (const auto& [name, value] : records->entries()) {
        // Caught per record, so one that throws does not cost the accounts after it.
        try {
            if (Ref<StorageService> account = accountFromStoredValue(value.get())) {
                // Asked before the move on the next line, which empties account.
                rewrite = rewrite || account->recordNeedsRewrite();
                _accounts.push_back(std::move(account));
            }
        } catch (const std::exception&) {
            Log("account list: a stored account could not be read and is skipped");
        }
    }
    // Dictionary order is not list order. Equal display orders keep the order they were read in.
    // The sort must come before the rewrite below, because saving numbers accounts by their
    // position.
    std::stable_sort(
        _accounts.begin(), _accounts.end(),
        [](const Ref<StorageService>& a, const Ref<StorageService>& b) { return a->sortDisplayOrder(b.get()) < 0; });
    // Records that still held a password or token were moved to the key file; writing the list
    // again takes them out of the settings.
    if (rewrite) saveAccounts();
    return true;
}

// Moving 0 to 2 in A, B, C, D first leaves B, C, D and ends as B, C, A, D. A negative target means
// the front and one too large the end; a bad source changes nothing.
void CloudServiceAccountManager::moveServiceAtIndexToIndexPath(int32_t from, int32_t to) {
    if (from < 0 || static_cast<size_t>(from) >= _accounts.size()) return;
    Ref<StorageService> moving = _accounts[from];
    _accounts.erase(_accounts.begin() + from);
    const size_t at = std::min(static_cast<size_t>(std::max(to, 0)), _accounts.size());
    _accounts.insert(_accounts.begin() + static_cast<std::ptrdiff_t>(at), std::move(moving));
}

void CloudServiceAccountManager::removeAccountsWithServiceClass(const char* className) {
    // Opened ahead of the loop and held past saveAccounts, so the removals and the final save fall
    // within one batch.
    const CloudAccountSecrets::Batch secrets;
    // As a std::string it makes the test below compare text and not addresses; a null name becomes
    // the empty string.
    const std::string wanted = className ? className : "";
    // Running downwards, an erase shifts only entries already visited. With three accounts i is 2,
    // 1, 0, and an empty list never enters the loop.
    for (size_t i = _accounts.size(); i-- > 0;) {
        if (wanted != _accounts[i]->serviceClassName()) continue;
        const Ref<StorageService> held = _accounts[i];
        held->Logout();
        forgetAccountsLaterWork(held.get());
        _accounts.erase(_accounts.begin() + static_cast<std::ptrdiff_t>(i));
        held->removeStoredSecrets();
    }
    // Saved once after the loop, even when no account matched.
    saveAccounts();
}

void CloudServiceAccountManager::sessionsFinished(bool flag) {
    // The loop walks the live list, so sessionFinished must not add or remove accounts.
    for (const Ref<StorageService>& account : _accounts) account->sessionFinished(flag);
}

}  // namespace tsr
