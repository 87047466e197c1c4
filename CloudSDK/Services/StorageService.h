#pragma once
// One configured account of a storage service and the base of every service adapter. Every file
// operation is called on the main thread and returns at once with whether it started; its result
// reaches the caller later, on the main thread, through a pair (target, operation) the caller
// registered before. A downloaded or saved document lives as a local copy in the storage library's
// temporary folder, named from the item's name. The base answers false to every operation it
// cannot do, so a caller on it never waits for a result.
//
// The same object holds the account's settings (one value per field of its definition), its place
// in the account list, and its keyed record (StorageService_Account.cpp).
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "CloudSDK/Services/CloudBaseItem.h"
#include "CloudSDK/Services/CloudServiceAccountDefinition.h"
#include "CloudSDK/Services/CloudServicePropertyField.h"
#include "CloudSDK/Services/CloudSortHelper.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/String.h"
#include "platform/ui/UIKit.h"

namespace tsr {

class ErrorOb;
class RedundantCloudService;

// The operation of a callback pair: called with the registered target and the operation's argument
// (none for the finishing operations that report no object).
using StorageSelector = void (*)(Object* target, Object* argument);

// The file-list screen that a finished sub-folder listing asks to reload; the screen, above this
// library, implements it.
class CloudFileListScreen {
public:
    virtual ~CloudFileListScreen() = default;
    virtual void reloadDelegateData() = 0;
};

// What an account needs of the account list: run-time numbers, saving the list, and dropping the
// accounts of a kind. The shared CloudServiceAccountManager serves unless another list is
// installed with StorageService::setAccountList (tests do).
class CloudAccountList {
public:
    // An installed list that is freed is uninstalled: accounts made after it use the shared list
    // rather than a pointer to what is gone.
    virtual ~CloudAccountList();
    // One more than the highest number among the listed accounts.
    virtual uint32_t uniqueAccountId() = 0;
    virtual bool saveAccounts() = 0;
    // Logs out and drops every account whose class is exactly className, then saves.
    virtual void removeAccountsWithServiceClass(const char* className) = 0;
};

class StorageService : public Object {
public:
    // One callback pair. Targets are held weakly: a target that has gone is skipped.
    struct CallbackPair {
        Ref<Object> target;
        StorageSelector selector = nullptr;
    };
    enum class Pair {
        Loaded,
        Deleted,
        CreatedFolder,
        Error,
        Saved,
        RenamedDocument,
        GetDocuments,
        Authenticate,
        Count
    };

    StorageService() = default;
    ~StorageService() override;

    // The pairs are read while an operation finishes, so they are set and read under a lock.
    void setPair(Pair pair, Object* target, StorageSelector selector);
    // The pair with its target held for the call; a gone target reads as none.
    CallbackPair pair(Pair pair) const;
    void setLoadedDelegate(Object* target, StorageSelector selector) { setPair(Pair::Loaded, target, selector); }
    void setDeletedDelegate(Object* target, StorageSelector selector) { setPair(Pair::Deleted, target, selector); }
    void setCreatedFolderDelegate(Object* target, StorageSelector selector) {
        setPair(Pair::CreatedFolder, target, selector);
    }
    void setErrorDelegate(Object* target, StorageSelector selector) { setPair(Pair::Error, target, selector); }
    void setSavedDelegate(Object* target, StorageSelector selector) { setPair(Pair::Saved, target, selector); }
    void setRenamedDocumentDelegate(Object* target, StorageSelector selector) {
        setPair(Pair::RenamedDocument, target, selector);
    }
    void setGetDocumentsDelegate(Object* target, StorageSelector selector) {
        setPair(Pair::GetDocuments, target, selector);
    }
    void setAuthenticateDelegate(Object* target, StorageSelector selector) {
        setPair(Pair::Authenticate, target, selector);
    }

    // The screen the service works for (owned) and the file browser's navigation stack (not owned).
    UIViewController* viewController() const { return m_pViewController.get(); }
    void setViewController(UIViewController* screen);
    UINavigationController* navigationController() const { return _navigationController.get(); }
    void setNavigationController(UINavigationController* navigation);

    // --- overridable operations (main thread; true: started) ---
    virtual void startNewConnection();
    // Tests the credentials and reports through the credential-check pair (none for success) or,
    // on failure, the error pair.
    virtual void checkCredentials();
    // The folder's loaded entries, published; the root's without a folder; none before listing.
    virtual Ref<MutableArray> enumerateFiles(CloudBaseItem* folder);
    virtual bool loadFilesInBackground(bool modal);
    virtual bool createFolder(const String* name, CloudBaseItem* parentFolder);
    virtual bool deleteFolder(CloudBaseItem* folder);
    // True when a download of the item has started; filename then names the local copy to come.
    virtual bool loadFile(CloudBaseItem* item, Ref<String>* filename);
    // Removes the local copy of that name or path: only a regular file inside the temporary folder
    // (anything else is left and logged); an empty or null text is left alone without a word.
    virtual void unLoadFile(const String* path);
    virtual bool renameFile(CloudBaseItem* item, const String* newName);
    virtual bool deleteFile(CloudBaseItem* item);
    // True when an upload has started: a replacement of item when given, else a new file in folder.
    virtual bool saveFile(const String* path, const String* name, CloudBaseItem* item, Object* folder);
    virtual void Logout();
    virtual void closeSession();
    virtual Ref<String> filename();
    // Whether the folder's loaded children hold one of that kind whose full name is name, case aside.
    virtual bool itemExists(const String* name, bool isFolder, CloudBaseItem* folder);
    virtual bool representsSameFolderAs(const StorageService* other) const;
    // Whether a listed folder is the account's top folder, the one loadFilesInBackground lists: a
    // folder without a parent, and where the service names the top folder of its latest listing,
    // that one only (one a later listing replaced is no longer shown).
    bool isTopFolder(const CloudBaseItem* folder) const;
    // The top folder the service's latest listing of it made; none where it keeps none.
    virtual const CloudBaseItem* latestTopFolder() const { return nullptr; }
    virtual bool supportEncryptedFiles() { return true; }
    virtual bool supportsTextFiles() { return true; }
    virtual bool alwaysProvidesFileSizes() { return true; }
    virtual void sessionFinished(bool flag);
    // Makes the account derive what it works with from its settings; the base has nothing to derive.
    virtual void setup();

    // --- local files in the storage library's temporary folder ---
    // A name from a service loses "/", NUL and the control characters (and the characters invalid
    // in file names); a name that leaves nothing, or only "." or "..", gives none.
    static Ref<String> FilenameFromWorksheetName(const String* name, const String* extension);
    static Ref<String> filenameFromName(const String* name);
    static Ref<String> FilenameForDocumentNameExtension(const String* name, const String* extension);
    static Ref<String> FilenameForDocument(const CloudBaseItem* item);
    // The name without extension under which a copy of name may go into folder: the stem, or the
    // stem with "-Copy" and the first free number. Gives up (none) after 10,000 numbers.
    Ref<String> modifyFileName(const String* name, CloudBaseItem* folder);
    static constexpr int32_t kMaxCopyNumber = 10000;

    // Reports a failure through the error pair: the error's text, or the operation-failed text with
    // its code when the text is empty. The error is the service's from here on.
    void GenericFinishedWithError(Ref<ErrorOb> error);

    // --- finishing operations (main thread) ---
    virtual void createFolderFinished(Object* ignored);
    virtual void renameFileFinished(Object* ignored);
    virtual void deleteFolderFinished(Object* ignored);
    virtual void getFilesFinished(CloudBaseItem* folder);
    virtual void getSubFilesFinished(CloudBaseItem* folder);
    // The listings of a service that counts them: one sent, then its end, answered or failed,
    // which reports the folder at once whatever else is out (the browser gives each answer to the
    // level that lists that folder). The listings sent and not yet ended.
    void listingSent() { ++m_iFoldersLeftToLoad; }
    void listingEnded(CloudBaseItem* folder);
    int32_t foldersLeftToLoad() const { return m_iFoldersLeftToLoad; }
    // A listing that failed: refused, cut off before its answer, or never sent (call listingSent
    // first either way). It ends as an answered one does, the folder (none for a top folder not
    // made yet) going to the level that lists it, and while it is reported listingFailure() says
    // why, for that level to show: the service's own message, else the failure code in words.
    // Nothing goes to the error pair, whose target may be an open document's screen.
    void listingFailed(CloudBaseItem* folder, int32_t code, const String* message);
    const String* listingFailure() const { return m_psListingFailure.get(); }
    // The cause alone, as the sentence's end.
    const String* listingFailureCause() const { return m_psListingFailureCause.get(); }
    // The words for one of the HTTP layer's failure codes (CloudHTTPFailureCode) or a refusing
    // status, as the end of a sentence.
    static Ref<String> failureCauseText(int32_t code);
    virtual void deleteFileFinished(CloudBaseItem* item);
    virtual void updateFileFinished(CloudBaseItem* item);
    virtual void doLoadFile(CloudBaseItem* item);
    virtual void getFileContentsFinished(CloudBaseItem* item);

    // Sorts the folder's children with the sorter and publishes them: each takes its folder flag;
    // a document its file name (full name) and the folder as parent; every child the service.
    void publishListedChildren(CloudBaseItem* folder, MutableArray* children, CloudSortHelper* sorter);

    bool canCreateFilesInFolder(const String* folderPath) const;
    bool canCreateFoldersInFolder(const String* folderPath) const;

    // Leaves the level on top a second later, if it is still on top then; none when the first
    // screen is on top. A second call replaces the first.
    void popFileListControllerWithDelay();
    void popFileListController();

    virtual Ref<String> reachabilityHostName();
    // Whether the reachability host resolves; waits for the platform's answer, turning the main
    // run loop, at most 10 seconds.
    bool reachable();

    // ======== the account (StorageService_Account.cpp) ========
    // A new account of the definition with the fields' defaults; an object of the definition's
    // storage-service class when that class is registered, else a plain StorageService.
    static Ref<StorageService> initForNewAccount(CloudServiceAccountDefinition* definition);
    // The account a keyed record describes; none when its kind is not an enabled one of the
    // registry (CloudServiceSDK), or the record names a class that is neither registered nor its
    // kind's storage-service class. A kind whose class is not registered yet gets a plain
    // StorageService standing in for it, which keeps and saves the account as it is.
    static Ref<StorageService> initWithCoder(const Dictionary* record);
    // A new account of the definition from an old record: the token, the description, the user
    // name and the password taken over (takeOverLegacyRecord), then the settings derived again.
    static Ref<StorageService> initForConvertedAccount(CloudServiceAccountDefinition* definition,
                                                       const RedundantCloudService* legacy);
    // What a converted account takes of the old record; adapters take more after the base.
    virtual void takeOverLegacyRecord(const RedundantCloudService* legacy);
    // The record as a property-list dictionary: class, display order, kind, every field's saved
    // value except the password. The password and the token go to the key file.
    Ref<MutableDictionary> encodeWithCoder();
    // The same in and out of property-list bytes (what the account list stores as data).
    Ref<Data> archivedRecord();
    static Ref<StorageService> accountFromArchivedRecord(const Data* data);
    // The property-list dictionary in those bytes; none when they hold none.
    static Ref<Dictionary> recordFromArchivedData(const Data* data);
    // An adapter's own keys in the record: encodeWithCoder calls the first last, outside the
    // values' lock, to add them; initWithCoder the second after the base values and before
    // setup, to read them back. The base adds and reads nothing.
    virtual void encodeAdapterValues(MutableDictionary* record) const { (void)record; }
    virtual void decodeAdapterValues(const Dictionary* record) { (void)record; }

    // Storage-service classes by name, so a record can make an object of the class it names.
    using ServiceFactory = Ref<StorageService> (*)();
    static void registerServiceClass(const char* className, ServiceFactory factory);
    // The class a record names; subclasses answer their own, a plain account its kind's class (it
    // stands in for that class until the class is registered).
    virtual const char* serviceClassName() const {
        return m_pDefinition && *m_pDefinition->serviceClass() ? m_pDefinition->serviceClass() : "StorageService";
    }

    static void setAccountList(CloudAccountList* list);
    static CloudAccountList& accountList();
    // The key file's folder; unset, the application's (Library/Keychain in its home).
    static void setKeyStoreFolder(std::string folder);

    CloudServiceAccountDefinition* definition() const { return m_pDefinition.get(); }
    const char* serviceClass() const { return m_pDefinition ? m_pDefinition->serviceClass() : ""; }
    // The kind's service id; -1 without a definition.
    virtual int32_t serviceId() { return m_pDefinition ? m_pDefinition->serviceId() : -1; }
    int32_t groupCount() const { return m_pDefinition ? m_pDefinition->groupCount() : 0; }
    int32_t fieldCountForGroup(int32_t group) const;
    CloudServicePropertyField* fieldAtIndexPath(CloudIndexPath position) const;
    String* accountImage() const { return m_pDefinition ? m_pDefinition->accountImage() : nullptr; }

    // Values by position: the edited values while an edit is under way, else the saved ones; none
    // for a position out of range or the null marker.
    Ref<Object> valueAtIndexPath(CloudIndexPath position) const;
    // Writes both the saved and the edited value; none becomes the field's default (or the null
    // marker). Out of range: nothing happens.
    void setValueAtIndexPath(Object* value, CloudIndexPath position);
    // The edited value as it is, the null marker included; none only out of range.
    Ref<Object> latestFieldValue(CloudIndexPath position) const;

    Ref<String> name() const;
    void setName(const String* value);
    Ref<String> nameLabel() const;
    Ref<String> username() const;
    void setUsername(const String* value);
    Ref<String> password() const;
    void setPassword(const String* value);
    Ref<String> authToken() const;
    void setAuthToken(const String* token);
    uint32_t uniqueId() const { return m_uiUniqueId; }
    int32_t displayOrder() const { return m_iDisplayOrder; }
    void setDisplayOrder(int32_t order) { m_iDisplayOrder = order; }
    bool editing() const { return m_bEditing; }

    // --- editing, in the order of a form's life ---
    void startAccountEdit();
    void setUIControlForIndexPath(CloudIndexPath position, CloudFormControl* control);
    // The registered control; none for no control or a position out of range.
    Ref<CloudFormControl> UIControlForIndexPath(CloudIndexPath position) const;
    void onFieldChangeMethod(CloudFormControl* control);
    void copyUIDataToAccountUpdateData();
    // copyUIDataToAccountUpdateData, then the definition's check; none means valid.
    Ref<String> validateAccount();
    // When the kind checks credentials on save, starts the check, reporting to (target, operation)
    // through the credential-check and error pairs; otherwise calls the operation with none after
    // the current event.
    void checkCredentialsIfRequiredWithResultCallback(Object* target, StorageSelector operation,
                                                      UIViewController* screen);
    void saveAccountData();
    void copyUpdateDataToSaveddData();
    void cancelAccountEdit();

    static Ref<String> validateUniqueNameInAccount(const StorageService* account);
    static Ref<String> validateUsernameInAccount(const Object* value);
    static Ref<String> validatePasswordInAccount(const Object* value);

    // -1 when this account's display order is below the other's, else 1 (equal orders give 1).
    int32_t sortDisplayOrder(const StorageService* other) const;

    // Where the key file keeps this account's password and token.
    const std::string& secretsId() const { return m_sSecretsId; }
    // True after a record that still held a password or token was read: they are in the key file
    // now, and the settings should be written again to drop them.
    bool recordNeedsRewrite() const { return m_bRecordNeedsRewrite; }
    // Drops the password and token from the key file (an account being deleted).
    void removeStoredSecrets();

private:
    void invoke(Pair which, Object* argument);
    bool validPosition(CloudIndexPath position) const;
    // The shape of the definition's fields with the record's values (or the defaults without one).
    void createStructure(CloudServiceAccountDefinition* definition, const Dictionary* record);
    void readSecrets(const Dictionary* record);
    void writeSecrets();

    mutable std::mutex m_PairLock;
    struct HeldPair {
        WeakRef<Object> target;
        StorageSelector selector = nullptr;
    };
    HeldPair m_Pairs[static_cast<int>(Pair::Count)];
    Ref<UIViewController> m_pViewController;
    WeakRef<UINavigationController> _navigationController;

    int32_t m_iDisplayOrder = 0;
    Ref<String> m_psAuthToken;
    uint32_t m_uiUniqueId = 0;
    // Values are strings, boolean numbers or the null marker; one row per field of each group.
    std::vector<std::vector<Ref<Object>>> m_pGroupValues;
    std::vector<std::vector<Ref<Object>>> m_pGroupUpdateValues;
    std::vector<std::vector<Ref<CloudFormControl>>> m_pUIGroupControls;
    Ref<CloudServiceAccountDefinition> m_pDefinition;
    bool m_bEditing = false;
    mutable std::mutex m_ValueLock;
    std::string m_sSecretsId;
    bool m_bRecordNeedsRewrite = false;
    int32_t m_iFoldersLeftToLoad = 0;
    Ref<String> m_psListingFailure;
    Ref<String> m_psListingFailureCause;
};

}  // namespace tsr
