// The account half of a storage service: its field values by position, the form's editing of them,
// validation and the credential check before a save, and the keyed record in the settings. The
// password and the authorisation token never go into the record: they are kept in the key file
// under the account's secrets id, which the record carries.
#include <map>
#include <random>
#include <string>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudAccountSecrets.h"
#include "CloudSDK/Services/CloudKeyStore.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "CloudSDK/Services/RedundantCloudService.h"
#include "CloudSDK/Services/StorageService.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Null.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"
#include "platform/store/PlatformKeyStore.h"
#include "platform/store/PlatformPropertyList.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;
namespace PS = platformstore;

namespace {

constexpr const char* kRecordClassKey = "class";
constexpr const char* kRecordSecretsKey = "keyid";

std::mutex g_accountGlobalsLock;
CloudAccountList* g_accountList = nullptr;
std::string* g_keyStoreFolder = nullptr;

std::map<std::string, StorageService::ServiceFactory>& serviceFactories() {
    static auto* factories = new std::map<std::string, StorageService::ServiceFactory>();
    return *factories;
}

Ref<StorageService> makeServiceOfClass(const char* className) {
    const std::string name = className ? className : "";
    {
        std::lock_guard<std::mutex> hold(g_accountGlobalsLock);
        const auto found = serviceFactories().find(name);
        if (found != serviceFactories().end()) return found->second();
    }
    return name == "StorageService" || name.empty() ? make<StorageService>() : nullptr;
}

std::string newSecretsId() {
    std::random_device source;
    static const char digits[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id.push_back(digits[source() & 15]);
    return id;
}

Object* accountRecordValue(const Dictionary* record, const char* key) {
    return record ? record->objectForKey(String::fromUTF8(key)) : nullptr;
}

bool accountEmptyText(const Object* value) {
    const String* text = cast<const String>(value);
    return !text || text->length() == 0;
}

Ref<Object> storedOrNullMarker(Object* value) { return value ? Ref<Object>(value) : Ref<Object>(Null::null()); }

}  // namespace

// --- registries and the account list ---

std::optional<PS::KeyStore> CloudAccountKeyStore() {
    std::lock_guard<std::mutex> hold(g_accountGlobalsLock);
    if (g_keyStoreFolder) return PS::KeyStore(*g_keyStoreFolder);
    return PS::KeyStore::standard();
}

void StorageService::registerServiceClass(const char* className, ServiceFactory factory) {
    std::lock_guard<std::mutex> hold(g_accountGlobalsLock);
    serviceFactories()[className ? className : ""] = factory;
}

CloudAccountList::~CloudAccountList() {
    std::lock_guard<std::mutex> hold(g_accountGlobalsLock);
    if (g_accountList == this) g_accountList = nullptr;
}

void StorageService::setAccountList(CloudAccountList* list) {
    std::lock_guard<std::mutex> hold(g_accountGlobalsLock);
    g_accountList = list;
}

CloudAccountList& StorageService::accountList() {
    {
        std::lock_guard<std::mutex> hold(g_accountGlobalsLock);
        if (g_accountList) return *g_accountList;
    }
    return *CloudServiceAccountManager::sharedManager();
}

void StorageService::setKeyStoreFolder(std::string folder) {
    std::lock_guard<std::mutex> hold(g_accountGlobalsLock);
    delete g_keyStoreFolder;
    g_keyStoreFolder = folder.empty() ? nullptr : new std::string(std::move(folder));
}

// --- construction and the record ---

void StorageService::createStructure(CloudServiceAccountDefinition* definition, const Dictionary* record) {
    m_pDefinition = Ref<CloudServiceAccountDefinition>(definition);
    const Number* order = cast<Number>(accountRecordValue(record, "servicedisplayorder"));
    m_iDisplayOrder = order ? static_cast<int32_t>(order->longLongValue()) : 0;
    m_psAuthToken = record ? nullptr : String::create(std::u16string_view());
    m_uiUniqueId = accountList().uniqueAccountId();
    std::lock_guard<std::mutex> hold(m_ValueLock);
    m_bEditing = false;
    m_pGroupValues.clear();
    m_pGroupUpdateValues.clear();
    m_pUIGroupControls.clear();
    const int32_t groups = definition ? definition->groupCount() : 0;
    for (int32_t group = 0; group < groups; ++group) {
        std::vector<Ref<Object>> values;
        const int32_t rows = definition->fieldCountForGroup(group);
        for (int32_t row = 0; row < rows; ++row) {
            const CloudServicePropertyField* field = definition->fieldAtIndexPath({group, row});
            Object* value = nullptr;
            // A field the record lacks (one added to the kind later) reads as the null marker.
            if (record) value = field && field->key() ? record->objectForKey(field->key()) : nullptr;
            else value = field ? field->defaultValue() : nullptr;
            values.push_back(storedOrNullMarker(value));
        }
        m_pGroupUpdateValues.push_back(values);
        m_pUIGroupControls.emplace_back(values.size());
        m_pGroupValues.push_back(std::move(values));
    }
}

Ref<StorageService> StorageService::initForNewAccount(CloudServiceAccountDefinition* definition) {
    Ref<StorageService> account = makeServiceOfClass(definition ? definition->serviceClass() : "");
    if (!account) account = make<StorageService>();
    account->createStructure(definition, nullptr);
    account->m_sSecretsId = newSecretsId();
    account->setup();
    return account;
}

Ref<StorageService> StorageService::initWithCoder(const Dictionary* record) {
    if (!record) return nullptr;
    const String* kind = cast<String>(accountRecordValue(record, "serviceClass"));
    CloudServiceAccountDefinition* definition =
        CloudServiceSDK::sharedManager()->serviceDefinitionManagerForServiceTypeName(kind);
    if (!definition) return nullptr;
    const String* className = cast<String>(accountRecordValue(record, kRecordClassKey));
    const std::string recorded = className ? className->toUTF8() : definition->serviceClass();
    Ref<StorageService> account = makeServiceOfClass(recorded.c_str());
    // The kind's own class, not registered yet: a plain account stands in for it.
    if (!account && recorded == definition->serviceClass()) account = make<StorageService>();
    if (!account) return nullptr;
    account->createStructure(definition, record);
    account->readSecrets(record);
    account->decodeAdapterValues(record);
    account->setup();
    return account;
}

void StorageService::readSecrets(const Dictionary* record) {
    const String* id = cast<String>(accountRecordValue(record, kRecordSecretsKey));
    m_sSecretsId = id && id->length() > 0 ? id->toUTF8() : newSecretsId();
    // A record from an older settings file may still hold them: they move to the key file.
    const String* oldPassword = cast<String>(accountRecordValue(record, "pw"));
    const String* oldToken = cast<String>(accountRecordValue(record, "serviceAuth"));
    // Box accounts kept their refresh token in the record under an adapter key of their own.
    if (!oldToken) oldToken = cast<String>(accountRecordValue(record, "refreshtoken"));
    const CloudIndexPath* at = m_pDefinition ? m_pDefinition->passwordFieldIndex() : nullptr;
    if (oldPassword || oldToken) {
        m_bRecordNeedsRewrite = true;
        if (oldToken) m_psAuthToken = String::create(oldToken->view());
        writeSecrets();
        return;
    }
    Ref<String> found;
    if (at && CloudAccountSecrets::Find(m_sSecretsId + "/pw", &found)) {
        std::lock_guard<std::mutex> hold(m_ValueLock);
        m_pGroupValues[at->group][at->row] = found;
        m_pGroupUpdateValues[at->group][at->row] = found;
    }
    if (CloudAccountSecrets::Find(m_sSecretsId + "/serviceAuth", &found)) m_psAuthToken = found;
}

void StorageService::writeSecrets() {
    const CloudAccountSecrets::Batch together;
    const CloudIndexPath* at = m_pDefinition ? m_pDefinition->passwordFieldIndex() : nullptr;
    Ref<String> saved;
    if (at) {
        std::lock_guard<std::mutex> hold(m_ValueLock);
        saved = Ref<String>(cast<String>(m_pGroupValues[at->group][at->row].get()));
    }
    if (at) CloudAccountSecrets::Set(m_sSecretsId + "/pw", saved);
    CloudAccountSecrets::Set(m_sSecretsId + "/serviceAuth", m_psAuthToken);
}

void StorageService::removeStoredSecrets() {
    const CloudAccountSecrets::Batch together;
    CloudAccountSecrets::Set(m_sSecretsId + "/pw", nullptr);
    CloudAccountSecrets::Set(m_sSecretsId + "/serviceAuth", nullptr);
}

Ref<MutableDictionary> StorageService::encodeWithCoder() {
    writeSecrets();
    Ref<MutableDictionary> record = MutableDictionary::create();
    record->setObjectForKey(String::fromUTF8(serviceClassName()), String::fromUTF8(kRecordClassKey));
    record->setObjectForKey(Number::withInt(m_iDisplayOrder), u"servicedisplayorder"_s);
    record->setObjectForKey(
        String::create(m_pDefinition ? m_pDefinition->serviceName()->view() : std::u16string_view()),
        u"serviceClass"_s);
    record->setObjectForKey(String::fromUTF8(m_sSecretsId), String::fromUTF8(kRecordSecretsKey));
    const CloudIndexPath* password = m_pDefinition ? m_pDefinition->passwordFieldIndex() : nullptr;
    {
        std::lock_guard<std::mutex> hold(m_ValueLock);
        for (int32_t group = 0; group < static_cast<int32_t>(m_pGroupValues.size()); ++group) {
            for (int32_t row = 0; row < static_cast<int32_t>(m_pGroupValues[group].size()); ++row) {
                if (password && *password == CloudIndexPath{group, row}) continue;
                const CloudServicePropertyField* field = m_pDefinition->fieldAtIndexPath({group, row});
                const Ref<Object>& value = m_pGroupValues[group][row];
                // A property list has no null: the null marker is written as an absent key, which
                // reads back as the null marker.
                if (!field || !field->key() || value == Null::null() || !PS::IsPropertyListValue(value)) continue;
                record->setObjectForKey(value, String::create(field->key()->view()));
            }
        }
    }
    encodeAdapterValues(record.get());
    return record;
}

Ref<Data> StorageService::archivedRecord() {
    const Ref<MutableDictionary> record = encodeWithCoder();
    PS::PropertyListNode node = PS::NewPropertyListNode(record);
    if (!node) return nullptr;
    const std::string bytes = PS::PropertyListToXML(node);
    PS::FreePropertyListNode(node);
    return Data::create(bytes.data(), bytes.size());
}

Ref<Dictionary> StorageService::recordFromArchivedData(const Data* data) {
    if (!data) return nullptr;
    PS::PropertyListNode node =
        PS::ParsePropertyListDictionary(std::string_view(reinterpret_cast<const char*>(data->bytes()), data->length()));
    if (!node) return nullptr;
    const Ref<Object> record = PS::ObjectFromPropertyListNode(node);
    PS::FreePropertyListNode(node);
    return Ref<Dictionary>(cast<Dictionary>(record.get()));
}

Ref<StorageService> StorageService::accountFromArchivedRecord(const Data* data) {
    return initWithCoder(recordFromArchivedData(data));
}

Ref<StorageService> StorageService::initForConvertedAccount(CloudServiceAccountDefinition* definition,
                                                            const RedundantCloudService* legacy) {
    Ref<StorageService> account = initForNewAccount(definition);
    if (!legacy) return account;
    account->takeOverLegacyRecord(legacy);
    account->setup();
    return account;
}

void StorageService::takeOverLegacyRecord(const RedundantCloudService* legacy) {
    m_psAuthToken = legacy->m_psAuthToken ? String::create(legacy->m_psAuthToken->view()) : nullptr;
    setName(legacy->m_psDisplayName);
    setPassword(legacy->m_psPassword);
    setUsername(legacy->m_psLoginName);
}

// --- values by position ---

bool StorageService::validPosition(CloudIndexPath position) const {
    return position.group >= 0 && position.row >= 0 && static_cast<size_t>(position.group) < m_pGroupValues.size() &&
           static_cast<size_t>(position.row) < m_pGroupValues[position.group].size();
}

int32_t StorageService::fieldCountForGroup(int32_t group) const {
    return m_pDefinition ? m_pDefinition->fieldCountForGroup(group) : 0;
}

CloudServicePropertyField* StorageService::fieldAtIndexPath(CloudIndexPath position) const {
    return m_pDefinition ? m_pDefinition->fieldAtIndexPath(position) : nullptr;
}

Ref<Object> StorageService::valueAtIndexPath(CloudIndexPath position) const {
    std::lock_guard<std::mutex> hold(m_ValueLock);
    if (!validPosition(position)) return nullptr;
    const Ref<Object>& value = (m_bEditing ? m_pGroupUpdateValues : m_pGroupValues)[position.group][position.row];
    return value == Null::null() ? nullptr : value;
}

void StorageService::setValueAtIndexPath(Object* value, CloudIndexPath position) {
    std::lock_guard<std::mutex> hold(m_ValueLock);
    if (!validPosition(position)) return;
    Ref<Object> stored(value);
    if (!stored) {
        const CloudServicePropertyField* field = fieldAtIndexPath(position);
        stored = storedOrNullMarker(field ? field->defaultValue() : nullptr);
    }
    m_pGroupValues[position.group][position.row] = stored;
    m_pGroupUpdateValues[position.group][position.row] = stored;
}

Ref<Object> StorageService::latestFieldValue(CloudIndexPath position) const {
    std::lock_guard<std::mutex> hold(m_ValueLock);
    return validPosition(position) ? m_pGroupUpdateValues[position.group][position.row] : nullptr;
}

Ref<String> StorageService::name() const {
    return m_pDefinition ? cast<String>(valueAtIndexPath(m_pDefinition->titleFieldIndex())) : nullptr;
}

void StorageService::setName(const String* value) {
    if (m_pDefinition) setValueAtIndexPath(const_cast<String*>(value), m_pDefinition->titleFieldIndex());
}

Ref<String> StorageService::nameLabel() const {
    const CloudServicePropertyField* field =
        m_pDefinition ? m_pDefinition->fieldAtIndexPath(m_pDefinition->titleFieldIndex()) : nullptr;
    return field ? Ref<String>(field->label()) : nullptr;
}

Ref<String> StorageService::username() const {
    const CloudIndexPath* at = m_pDefinition ? m_pDefinition->usernameFieldIndex() : nullptr;
    return at ? cast<String>(valueAtIndexPath(*at)) : nullptr;
}

void StorageService::setUsername(const String* value) {
    const CloudIndexPath* at = m_pDefinition ? m_pDefinition->usernameFieldIndex() : nullptr;
    if (at) setValueAtIndexPath(const_cast<String*>(value), *at);
}

Ref<String> StorageService::password() const {
    const CloudIndexPath* at = m_pDefinition ? m_pDefinition->passwordFieldIndex() : nullptr;
    return at ? cast<String>(valueAtIndexPath(*at)) : nullptr;
}

void StorageService::setPassword(const String* value) {
    const CloudIndexPath* at = m_pDefinition ? m_pDefinition->passwordFieldIndex() : nullptr;
    if (at) setValueAtIndexPath(const_cast<String*>(value), *at);
}

Ref<String> StorageService::authToken() const { return m_psAuthToken; }

void StorageService::setAuthToken(const String* token) {
    m_psAuthToken = token ? String::create(token->view()) : nullptr;
}

// --- editing ---

void StorageService::startAccountEdit() {
    std::lock_guard<std::mutex> hold(m_ValueLock);
    m_bEditing = true;
}

void StorageService::setUIControlForIndexPath(CloudIndexPath position, CloudFormControl* control) {
    {
        std::lock_guard<std::mutex> hold(m_ValueLock);
        if (!validPosition(position)) return;
        Ref<CloudFormControl>& slot = m_pUIGroupControls[position.group][position.row];
        if (slot.get() == control) return;  // already registered, and subscribed once
        slot = Ref<CloudFormControl>(control);
    }
    const CloudServicePropertyField* field = fieldAtIndexPath(position);
    if (!control || !field || !field->onChangeMethod()) return;
    WeakRef<StorageService> self(this);
    control->addValueChangedHandler([self](CloudFormControl* changed) {
        if (Ref<StorageService> account = self.lock()) account->onFieldChangeMethod(changed);
    });
}

Ref<CloudFormControl> StorageService::UIControlForIndexPath(CloudIndexPath position) const {
    std::lock_guard<std::mutex> hold(m_ValueLock);
    return validPosition(position) ? m_pUIGroupControls[position.group][position.row] : nullptr;
}

void StorageService::onFieldChangeMethod(CloudFormControl* control) {
    CloudIndexPath found{};
    bool registered = false;
    {
        std::lock_guard<std::mutex> hold(m_ValueLock);
        for (size_t group = 0; group < m_pUIGroupControls.size() && !registered; ++group)
            for (size_t row = 0; row < m_pUIGroupControls[group].size() && !registered; ++row)
                if (control && m_pUIGroupControls[group][row].get() == control) {
                    found = {static_cast<int32_t>(group), static_cast<int32_t>(row)};
                    registered = true;
                }
    }
    const CloudServicePropertyField* field = registered ? fieldAtIndexPath(found) : nullptr;
    if (field && field->onChangeMethod()) (m_pDefinition.get()->*field->onChangeMethod())(this);
}

void StorageService::copyUIDataToAccountUpdateData() {
    std::lock_guard<std::mutex> hold(m_ValueLock);
    for (size_t group = 0; group < m_pUIGroupControls.size(); ++group) {
        for (size_t row = 0; row < m_pUIGroupControls[group].size(); ++row) {
            const CloudFormControl* control = m_pUIGroupControls[group][row].get();
            const CloudServicePropertyField* field =
                fieldAtIndexPath({static_cast<int32_t>(group), static_cast<int32_t>(row)});
            if (!control || !field || field->propertyFieldType() == PropertyFieldReadOnly) continue;
            if (control->controlKind() == CloudFormControl::Kind::Text) {
                if (Ref<String> text = control->text()) m_pGroupUpdateValues[group][row] = text;
            } else if (control->controlKind() == CloudFormControl::Kind::Switch) {
                m_pGroupUpdateValues[group][row] = Number::withBool(control->isOn());
            }
        }
    }
}

Ref<String> StorageService::validateAccount() {
    copyUIDataToAccountUpdateData();
    return m_pDefinition ? m_pDefinition->validateAccount(this) : u"Not sub-classed!"_s;
}

void StorageService::checkCredentialsIfRequiredWithResultCallback(Object* target, StorageSelector operation,
                                                                  UIViewController* screen) {
    if (m_pDefinition && m_pDefinition->shouldAuthenticateOnSave()) {
        setAuthenticateDelegate(target, operation);
        setErrorDelegate(target, operation);
        setViewController(screen);
        checkCredentials();
        return;
    }
    // Nothing to check: the answer comes after the current event, as a check's would.
    WeakRef<Object> waiting(target);
    RunLoop::mainRunLoop().performBlock([waiting, operation] {
        if (Ref<Object> alive = waiting.lock())
            if (operation) operation(alive, nullptr);
    });
}

void StorageService::saveAccountData() {
    Logout();
    copyUIDataToAccountUpdateData();
    copyUpdateDataToSaveddData();
    accountList().saveAccounts();
}

void StorageService::copyUpdateDataToSaveddData() {
    std::lock_guard<std::mutex> hold(m_ValueLock);
    m_pGroupValues = m_pGroupUpdateValues;
    m_bEditing = false;
}

void StorageService::cancelAccountEdit() {
    std::lock_guard<std::mutex> hold(m_ValueLock);
    m_bEditing = false;
}

// --- validation and order ---

Ref<String> StorageService::validateUniqueNameInAccount(const StorageService* account) {
    const Ref<String> name = account ? account->name() : nullptr;
    return name && name->length() > 0 ? nullptr : CR::LocalizeString(u"MUST_ENTER_DESCRIPTION"_s, nullptr);
}

Ref<String> StorageService::validateUsernameInAccount(const Object* value) {
    return accountEmptyText(value) ? CR::LocalizeString(u"MUST_ENTER_USERNAME"_s, nullptr) : nullptr;
}

Ref<String> StorageService::validatePasswordInAccount(const Object* value) {
    return accountEmptyText(value) ? CR::LocalizeString(u"MUST_ENTER_PASSWORD"_s, nullptr) : nullptr;
}

int32_t StorageService::sortDisplayOrder(const StorageService* other) const {
    return other && m_iDisplayOrder < other->m_iDisplayOrder ? -1 : 1;
}

}  // namespace tsr
