#pragma once
// The definition of one kind of storage service: which storage-service class its accounts are,
// the id and name the kind is known by, its images, the account form's fields in groups, whether
// saving an account must first check its credentials, and the folders in which files or folders
// may not be created. One shared instance per concrete subclass, made on first use and kept for
// the life of the process; only the enabled flag changes after construction.
#include <cstdint>
#include <vector>

#include "CloudSDK/Services/CloudServicePropertyField.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class StorageService;

// A field position of an account form: (group, row), the form's (section, row).
struct CloudIndexPath {
    int32_t group = 0;
    int32_t row = 0;
    bool operator==(const CloudIndexPath& other) const { return group == other.group && row == other.row; }
};

class CloudServiceAccountDefinition : public Object {
public:
    // Stores the arguments (an absent host name as the empty string) and enables the kind.
    // groups holds one array of CloudServicePropertyField per group; the optional positions are
    // null for kinds without user name or password. serviceClass names the storage-service class.
    void initWithData(CloudIndexPath titlePosition, const CloudIndexPath* usernamePosition,
                      const CloudIndexPath* passwordPosition, Ref<Array> groups, bool shouldAuthenticateOnSave,
                      int32_t serviceId, const char* serviceClass, const String* serviceImage,
                      const String* accountImage, const String* serviceName, const String* reachabilityHostName,
                      Ref<Array> cannotCreateFoldersInTheseFolders, Ref<Array> cannotCreateFilesInTheseFolders);

    // Turning a kind off drops its accounts from the account list (which saves itself); turning
    // it on again brings none back.
    void setEnabled(bool enabled);
    bool enabled() const { return m_bEnabled; }

    // None when the edited values are acceptable, else one line per failed check. Every concrete
    // definition overrides it; the base refuses every account.
    virtual Ref<String> validateAccount(StorageService* account);

    int32_t groupCount() const { return m_pGroupsOfFields ? static_cast<int32_t>(m_pGroupsOfFields->count()) : 0; }
    // 0, or none, for a group or row out of range (negative indices included).
    int32_t fieldCountForGroup(int32_t group) const;
    Array* propertyFieldsArrayForGroup(int32_t group) const;
    Array* propertyFieldsForGroup(int32_t group) const { return propertyFieldsArrayForGroup(group); }
    int32_t propertyFieldsGroupCount() const { return groupCount(); }
    CloudServicePropertyField* fieldAtIndexPath(CloudIndexPath position) const;
    // The first field with that key, or null; *position receives where it sits.
    CloudServicePropertyField* fieldForKey(const String* key, CloudIndexPath* position) const;

    const CloudIndexPath& titleFieldIndex() const { return m_ipTitleFieldIndexPath; }
    const CloudIndexPath* usernameFieldIndex() const { return m_bHasUsername ? &m_ipUsernameFieldIndexPath : nullptr; }
    const CloudIndexPath* passwordFieldIndex() const { return m_bHasPassword ? &m_ipPasswordFieldIndexPath : nullptr; }

    bool shouldAuthenticateOnSave() const { return m_bShouldAuthenticateOnSave; }
    int32_t serviceId() const { return m_iServiceId; }
    const char* serviceClass() const { return m_serviceClass; }
    String* serviceName() const { return m_psServiceName.get(); }
    // The images' file names in the application's resources.
    String* serviceImage() const { return m_imgServiceImage.get(); }
    String* accountImage() const { return m_imgAccountImage.get(); }
    String* reachabilityHostName() const { return m_psReachabilityHostName.get(); }
    Array* cannotCreateFilesInTheseFolders() const { return m_pCannotCreateFilesInTheseFolders.get(); }
    Array* cannotCreateFoldersInTheseFolders() const { return m_pCannotCreateFoldersInTheseFolders.get(); }

    // Two validation messages joined by a line feed; either alone when the other is none.
    static Ref<String> combineStrings(const String* first, const String* second);
    // The change operation of fields that name one; the base does nothing.
    virtual void changeMethod1(StorageService* account);

    // Whether folderPath (the folder's names below the root joined by "/", "" for the root)
    // matches none of the patterns: a pattern equal to the path, or ending in "*" and a prefix of
    // it, both lower-cased, bars the folder. None or an empty list bars nothing.
    static bool canCreateInFolder(const String* folderPath, const Array* barredPatterns);
    bool canCreateFilesInFolder(const String* folderPath) const {
        return canCreateInFolder(folderPath, m_pCannotCreateFilesInTheseFolders.get());
    }
    bool canCreateFoldersInFolder(const String* folderPath) const {
        return canCreateInFolder(folderPath, m_pCannotCreateFoldersInTheseFolders.get());
    }

protected:
    CloudServiceAccountDefinition() = default;
    // The checks of kinds with credentials, joined: description, then the edited user name and
    // password at this definition's positions.
    Ref<String> validateNameUserAndPassword(StorageService* account) const;

private:
    Ref<Array> m_pGroupsOfFields;
    CloudIndexPath m_ipTitleFieldIndexPath;
    CloudIndexPath m_ipUsernameFieldIndexPath;
    CloudIndexPath m_ipPasswordFieldIndexPath;
    bool m_bHasUsername = false;
    bool m_bHasPassword = false;
    bool m_bShouldAuthenticateOnSave = false;
    int32_t m_iServiceId = -1;
    const char* m_serviceClass = "";
    Ref<String> m_imgServiceImage;
    Ref<String> m_imgAccountImage;
    Ref<String> m_psServiceName;
    Ref<String> m_psReachabilityHostName;
    bool m_bEnabled = true;
    Ref<Array> m_pCannotCreateFilesInTheseFolders;
    Ref<Array> m_pCannotCreateFoldersInTheseFolders;
};

}  // namespace tsr
