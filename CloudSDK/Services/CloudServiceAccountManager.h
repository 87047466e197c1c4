#pragma once
// The storage accounts the user has configured, in the order the file browser lists them, kept in
// the settings under "CloudServices": a dictionary from each account's name to its keyed record as
// data, the order in each record's display order. It makes accounts of a kind, converts old ones,
// deletes, moves and saves them, and drops every account of a kind that is turned off.
//
// The shared list is the account list every account reports to (StorageService::accountList).
// Main thread only.
#include <cstdint>
#include <vector>

#include "CloudSDK/Services/StorageService.h"
#include "platform/foundation/Array.h"

namespace tsr {

class CloudOfficeFileManagerBase;
class RedundantCloudService;

class CloudServiceAccountManager : public Object, public CloudAccountList {
public:
    // Made on first use with an empty list, kept for the life of the process.
    static CloudServiceAccountManager* sharedManager();
    CloudServiceAccountManager() { initCloudServiceAccountManager(); }
    ~CloudServiceAccountManager() override;

    uint32_t accountsCount() const { return static_cast<uint32_t>(_accounts.size()); }
    // None when the index is not below the count (a negative one counts as too large).
    StorageService* accountAtIndex(int64_t index) const;
    // A snapshot of the list, in order.
    Ref<Array> accounts() const;
    void setAccounts(const Array* accounts);

    // A new account of the enabled kind at that index of the registry, appended, not saved.
    StorageService* createAccountWithServiceIndex(int32_t index);
    // The same with the registered kind of that id, enabled or not.
    StorageService* createAccountWithServiceId(int32_t serviceId);
    // An account of the registered kind whose id the old record names, appended, not saved; none
    // when no kind has it.
    StorageService* convertAccountWithPreSDKService(const RedundantCloudService* legacy);
    void addAccount(StorageService* account);
    bool deleteAccountAtIndex(int64_t index) { return deleteAccount(accountAtIndex(index)); }
    // Logs the account out, drops it and its secrets, saves; false for none or one not listed.
    bool deleteAccount(StorageService* account);
    // One more than the highest run-time number among the listed accounts; 1 for none.
    uint32_t uniqueAccountId() override;
    // Writes the list to the settings and synchronises them. True when the settings file took it;
    // an account without a name is kept under "Account N" (N its run-time number).
    bool saveAccounts() override;
    // Appends the stored accounts of enabled kinds, skipping any record that does not decode, then
    // sorts by display order. Always true.
    bool readAccounts();
    // Takes the account at from and inserts it at to (counted after the removal); not saved.
    void moveServiceAtIndexToIndexPath(int32_t from, int32_t to);
    // Logs out and drops every account whose class is exactly className, last first; then saves.
    void removeAccountsWithServiceClass(const char* className) override;
    void sessionsFinished(bool flag);

    // The settings the list lives in: the application's unless set (tests and tools give their
    // own file). Not owned.
    void setSettings(CloudOfficeFileManagerBase* settings) { m_pSettings = settings; }
    CloudOfficeFileManagerBase* settings() const;

    // The key under which an account is stored: its name, or "Account N" for a nameless one.
    static Ref<String> storedNameOfAccount(const StorageService* account);

private:
    void initCloudServiceAccountManager();
    StorageService* appendAccount(Ref<StorageService> account);
    // An account made from one stored value; none when it is to be skipped.
    static Ref<StorageService> accountFromStoredValue(const Object* value);

    std::vector<Ref<StorageService>> _accounts;
    CloudOfficeFileManagerBase* m_pSettings = nullptr;
};

}  // namespace tsr
