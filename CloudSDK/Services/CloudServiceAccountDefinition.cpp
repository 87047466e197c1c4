/*
 * Implements what the kinds of storage service share: finding fields of the account form, checking
 * edited credentials and barring folders. A definition is filled by initWithData, and its lookups
 * then read the stored groups by (group, row). The credential checks use the stored positions to
 * fetch edited values from an account and fold the messages into one string, where null means
 * accepted. Turning a kind off reaches beyond the definition, into the shared account list.
 */
#include "CloudSDK/Services/CloudServiceAccountDefinition.h"

#include <string>

#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/StorageService.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

bool barredFolderMatches(const std::u16string& folder, const String* pattern) {
    const std::u16string lowered = text::ToLower(pattern->view());
    if (lowered == folder) return true;
    if (lowered.empty() || lowered.back() != u'*') return false;
    // A view into lowered, which must stay alive and unchanged while the prefix is in use.
    const std::u16string_view prefix(lowered.data(), lowered.size() - 1);
    return folder.size() >= prefix.size() && std::u16string_view(folder).substr(0, prefix.size()) == prefix;
}

}  // namespace

void CloudServiceAccountDefinition::initWithData(CloudIndexPath titlePosition, const CloudIndexPath* usernamePosition,
                                                 const CloudIndexPath* passwordPosition, Ref<Array> groups,
                                                 bool shouldAuthenticateOnSave, int32_t serviceId,
                                                 const char* serviceClass, const String* serviceImage,
                                                 const String* accountImage, const String* serviceName,
                                                 const String* reachabilityHostName,
                                                 Ref<Array> cannotCreateFoldersInTheseFolders,
                                                 Ref<Array> cannotCreateFilesInTheseFolders) {
    m_ipTitleFieldIndexPath = titlePosition;
    // The flag keeps an absent position apart from (0, 0), which is a valid place in the form.
    m_bHasUsername = usernamePosition != nullptr;
    if (usernamePosition) m_ipUsernameFieldIndexPath = *usernamePosition;
    m_bHasPassword = passwordPosition != nullptr;
    if (passwordPosition) m_ipPasswordFieldIndexPath = *passwordPosition;
    m_pGroupsOfFields = groups ? std::move(groups) : Array::create();
    m_bShouldAuthenticateOnSave = shouldAuthenticateOnSave;
    m_iServiceId = serviceId;
    // The pointer is kept and the text is not copied, so the caller's string must outlive the
    // definition.
    m_serviceClass = serviceClass ? serviceClass : "";
    m_imgServiceImage = Ref<String>(const_cast<String*>(serviceImage));
    m_imgAccountImage = Ref<String>(const_cast<String*>(accountImage));
    m_psServiceName = String::create(serviceName ? serviceName->view() : std::u16string_view());
    m_psReachabilityHostName =
        String::create(reachabilityHostName ? reachabilityHostName->view() : std::u16string_view());
    // A null list stays null; canCreateInFolder reads that as nothing barred.
    m_pCannotCreateFoldersInTheseFolders = std::move(cannotCreateFoldersInTheseFolders);
    m_pCannotCreateFilesInTheseFolders = std::move(cannotCreateFilesInTheseFolders);
    m_bEnabled = true;
}

// Accounts are matched by class name and not by definition, so kinds sharing a class name lose
// their accounts together.
void CloudServiceAccountDefinition::setEnabled(bool enabled) {
    m_bEnabled = enabled;
    if (!enabled) StorageService::accountList().removeAccountsWithServiceClass(m_serviceClass);
}

Ref<String> CloudServiceAccountDefinition::validateAccount(StorageService*) { return u"Not sub-classed!"_s; }

int32_t CloudServiceAccountDefinition::fieldCountForGroup(int32_t group) const {
    const Array* fields = propertyFieldsArrayForGroup(group);
    return fields ? static_cast<int32_t>(fields->count()) : 0;
}

Array* CloudServiceAccountDefinition::propertyFieldsArrayForGroup(int32_t group) const {
    // Compared unsigned, so a negative group is out of range too.
    if (!m_pGroupsOfFields || static_cast<uint32_t>(group) >= m_pGroupsOfFields->count()) return nullptr;
    return cast<Array>(m_pGroupsOfFields->objectAtIndex(static_cast<uint32_t>(group)));
}

CloudServicePropertyField* CloudServiceAccountDefinition::fieldAtIndexPath(CloudIndexPath position) const {
    const Array* fields = propertyFieldsArrayForGroup(position.group);
    // A row of -1 converts to 4294967295 and fails the bound; the group was already checked by the
    // call above.
    if (!fields || static_cast<uint32_t>(position.row) >= fields->count()) return nullptr;
    return cast<CloudServicePropertyField>(fields->objectAtIndex(static_cast<uint32_t>(position.row)));
}

// Keys are compared exactly, case included. With duplicates the lowest group wins, then the lowest
// row. When nothing matches, *position is left untouched.
CloudServicePropertyField* CloudServiceAccountDefinition::fieldForKey(const String* key,
                                                                      CloudIndexPath* position) const {
    if (!key) return nullptr;
    for (int32_t group = 0; group < groupCount(); ++group) {
        for (int32_t row = 0; row < fieldCountForGroup(group); ++row) {
            CloudServicePropertyField* field = fieldAtIndexPath({group, row});
            if (field && field->key() && field->key()->view() == key->view()) {
                if (position) *position = {group, row};
                return field;
            }
        }
    }
    return nullptr;
}

// A single message is handed back as the same object, and two nulls give null. An empty string is
// not null, so it still adds a line feed.
Ref<String> CloudServiceAccountDefinition::combineStrings(const String* first, const String* second) {
    if (!second) return Ref<String>(const_cast<String*>(first));
    if (!first) return Ref<String>(const_cast<String*>(second));
    std::u16string joined(first->view());
    joined.push_back(u'\n');
    joined.append(second->view());
    return String::create(std::move(joined));
}

// Messages keep the order name, user name, password: if only the last two fail, the result is
// those two lines. A null account gives null, the same answer as an accepted one.
Ref<String> CloudServiceAccountDefinition::validateNameUserAndPassword(StorageService* account) const {
    if (!account) return nullptr;
    Ref<String> message = StorageService::validateUniqueNameInAccount(account);
    const CloudIndexPath* user = usernameFieldIndex();
    const CloudIndexPath* password = passwordFieldIndex();
    // A kind without a user name position passes null, leaving the verdict on a missing value to
    // the check itself.
    message = combineStrings(
        message, StorageService::validateUsernameInAccount(user ? account->latestFieldValue(*user) : nullptr));
    return combineStrings(
        message, StorageService::validatePasswordInAccount(password ? account->latestFieldValue(*password) : nullptr));
}

void CloudServiceAccountDefinition::changeMethod1(StorageService*) {}

bool CloudServiceAccountDefinition::canCreateInFolder(const String* folderPath, const Array* barredPatterns) {
    if (!barredPatterns) return true;
    // Lowered once here for all the patterns; a null path counts as the root.
    const std::u16string folder = text::ToLower(folderPath ? folderPath->view() : std::u16string_view());
    for (const Ref<Object>& entry : *barredPatterns) {
        const String* pattern = cast<String>(entry.get());
        if (pattern && barredFolderMatches(folder, pattern)) return false;
    }
    return true;
}

}  // namespace tsr
