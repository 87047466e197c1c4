#pragma once
// A storage service and its items, as the file browser and the document item see them. Every file
// operation returns at once; its result reaches the caller later, on the main thread, through a
// pair (target, operation) the caller registered before. The base service holds an account's field
// values, starts no transfer (its loads and saves answer false, so a document item on it never
// waits for a download) and reports through the pairs; the services themselves derive from it.
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "CloudSDK/Services/CloudBaseItem.h"
#include "platform/foundation/String.h"

namespace tsr {

class CloudServiceAccountDefinition;
class ErrorOb;

// The operation of a callback pair: called with the registered target and the operation's argument
// (none for the finishing operations that report no object).
using StorageSelector = void (*)(Object* target, Object* argument);

// A field position of an account form: (group, row).
struct CloudIndexPath {
    int32_t group = 0;
    int32_t row = 0;
    bool operator<(const CloudIndexPath& other) const {
        return group != other.group ? group < other.group : row < other.row;
    }
};

class StorageService : public Object {
public:
    // One callback pair. Targets are not owned: a caller that goes away first clears its pairs.
    struct CallbackPair {
        Object* target = nullptr;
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

    // The pairs are read while an operation finishes, so they are set and read under a lock.
    void setPair(Pair pair, Object* target, StorageSelector selector);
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

    // --- file operations (main thread; true: started) ---
    virtual void checkCredentials();
    // The folder's loaded entries, published; none before the folder has been listed.
    virtual Ref<MutableArray> enumerateFiles(CloudBaseItem* folder);
    virtual bool loadFilesInBackground(bool modal);
    virtual bool createFolder(const String* name, CloudBaseItem* parentFolder);
    virtual bool deleteFolder(CloudBaseItem* folder);
    // True when a download of the item has started; filename then names the local copy to come.
    virtual bool loadFile(CloudBaseItem* item, Ref<String>* filename);
    // Deletes the local copy of that name; an empty or null path is left alone.
    virtual void unLoadFile(const String* path);
    virtual bool renameFile(CloudBaseItem* item, const String* newName);
    virtual bool deleteFile(CloudBaseItem* item);
    // True when an upload has started: an update of item when given, else a new file in folder.
    virtual bool saveFile(const String* path, const String* name, CloudBaseItem* item, Object* folder);
    virtual bool itemExists(const String* name, bool isFolder, CloudBaseItem* folder);

    // --- local files in the storage library's temporary folder ---
    static Ref<String> FilenameFromWorksheetName(const String* name, const String* extension);
    static Ref<String> filenameFromName(const String* name);
    static Ref<String> FilenameForDocumentNameExtension(const String* name, const String* extension);
    static Ref<String> FilenameForDocument(const CloudBaseItem* item);

    // Reports a failure through the error pair: the error's text, or the operation-failed text with
    // its code when the text is empty.
    void GenericFinishedWithError(ErrorOb* error);

    // --- finishing operations (main thread) ---
    virtual void createFolderFinished(Object* ignored);
    virtual void renameFileFinished(Object* ignored);
    virtual void deleteFolderFinished(Object* ignored);
    virtual void getFilesFinished(CloudBaseItem* folder);
    virtual void getSubFilesFinished(CloudBaseItem* folder);
    virtual void deleteFileFinished(CloudBaseItem* item);
    virtual void updateFileFinished(CloudBaseItem* item);
    virtual void doLoadFile(CloudBaseItem* item);
    virtual void getFileContentsFinished(CloudBaseItem* item);

    // Without a screen there is no file list to leave and no view to reload.
    void popFileListControllerWithDelay() {}
    Object* viewController() const { return nullptr; }

    // --- the account ---
    // The service's type code, as ServiceDisplayName names it; -1 for none.
    virtual int32_t serviceId();
    virtual Ref<String> reachabilityHostName();
    CloudServiceAccountDefinition* definition() const { return m_pDefinition; }
    void setDefinition(CloudServiceAccountDefinition* definition) { m_pDefinition = definition; }
    // The field values by position; a position without a value answers none.
    Ref<Object> valueAtIndexPath(CloudIndexPath path) const;
    void setValueAtIndexPath(Object* value, CloudIndexPath path);
    // The values at the definition's user-name and password positions; none without them.
    Ref<String> username() const;
    Ref<String> password() const;

private:
    void invoke(Pair which, Object* argument);

    mutable std::mutex m_PairLock;
    CallbackPair m_Pairs[static_cast<int>(Pair::Count)];
    CloudServiceAccountDefinition* m_pDefinition = nullptr;  // a shared definition, never released
    mutable std::mutex m_ValueLock;
    std::map<CloudIndexPath, Ref<Object>> m_Values;
};

// What a service kind offers, as far as its accounts read it: its id, its field positions, whether
// the kind is enabled. The definitions of the kinds derive from it.
class CloudServiceAccountDefinition : public Object {
public:
    int32_t serviceId() const { return m_iServiceId; }
    bool enabled() const { return m_bEnabled; }
    void setEnabled(bool enabled) { m_bEnabled = enabled; }
    const CloudIndexPath* usernameFieldIndex() const {
        return m_bHasCredentials ? &m_ipUsernameFieldIndexPath : nullptr;
    }
    const CloudIndexPath* passwordFieldIndex() const {
        return m_bHasCredentials ? &m_ipPasswordFieldIndexPath : nullptr;
    }
    String* reachabilityHostName() const { return m_psReachabilityHostName.get(); }

protected:
    int32_t m_iServiceId = -1;
    bool m_bEnabled = true;
    bool m_bHasCredentials = false;
    CloudIndexPath m_ipUsernameFieldIndexPath;
    CloudIndexPath m_ipPasswordFieldIndexPath;
    Ref<String> m_psReachabilityHostName;
};

}  // namespace tsr
