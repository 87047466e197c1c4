#include "CloudSDK/Services/ServiceDefinitions.h"

#include <initializer_list>

#include "CloudSDK/Services/StorageService.h"
#include "platform/foundation/Number.h"

namespace tsr {

namespace {

Ref<String> emptyDefinitionText() { return String::create(std::u16string_view()); }

// The fields every kind shares: user name, password and description.
Ref<CloudServicePropertyField> userNameField(const char* definitionClass) {
    return CloudServicePropertyField::initLocalized(definitionClass, "username", "Username", "ENTER_USERNAME",
                                                    emptyDefinitionText(), PropertyFieldText, 0);
}

Ref<CloudServicePropertyField> passwordField(const char* definitionClass) {
    return CloudServicePropertyField::initLocalized(definitionClass, "pw", "Password", "Enter password",
                                                    emptyDefinitionText(), PropertyFieldSecure, 0);
}

Ref<CloudServicePropertyField> descriptionField(const char* definitionClass, const char16_t* defaultName) {
    return CloudServicePropertyField::initLocalized(definitionClass, "desc", "DESCRIPTION", "DESCRIPTION",
                                                    String::create(std::u16string_view(defaultName)), PropertyFieldText,
                                                    0);
}

Ref<Array> barredFolders(std::initializer_list<const char16_t*> patterns) {
    Ref<MutableArray> list = MutableArray::create();
    for (const char16_t* pattern : patterns) list->addObject(String::create(std::u16string_view(pattern)));
    return list;
}

// What the two families share: a description alone in group 0 (kinds that sign in on the
// service's page), or user name, password and description (kinds with credentials).
struct DefinitionConstants {
    const char* definitionClass;
    const char16_t* defaultName;
    int32_t serviceId;
    const char* serviceClass;
    const char16_t* logo;
    const char16_t* accountImage;
    const char16_t* serviceName;
    const char16_t* hostName;
};

constexpr CloudIndexPath kCredentialUser{0, 0}, kCredentialPassword{0, 1}, kCredentialTitle{0, 2};

Ref<Array> credentialGroup(const DefinitionConstants& kind) {
    return Array::create({userNameField(kind.definitionClass), passwordField(kind.definitionClass),
                          descriptionField(kind.definitionClass, kind.defaultName)});
}

Ref<String> definitionText(const char16_t* text) { return text ? String::create(std::u16string_view(text)) : nullptr; }

// clang-format off
constexpr DefinitionConstants kShareFileKind{"ShareFileServiceDefinition", u"ShareFile", 13, "ShareFileService",
    u"sharefile-logo.png", u"drive_sharefile.png", u"ShareFile", u"www.sharefile.com"};
constexpr DefinitionConstants kDropboxKind{"DropboxServiceDefinition", u"Dropbox", 4, "DropboxService",
    u"dropbox-logo.png", u"drive_dropbox.png", u"Dropbox", u"www.dropbox.com"};
constexpr DefinitionConstants kGoogleKind{"GoogleServiceDefinition", u"Google Drive", 1, "GoogleService",
    u"google-logo.png", u"drive_google.png", u"Google Drive", u"drive.google.com"};
constexpr DefinitionConstants kMyDiskKind{"MyDiskServiceDefinition", u"MyDisk", 5, "MyDiskService",
    u"mydisk-logo.png", u"drive_mydisk.png", u"MyDisk", u"www.mydisk.se"};
constexpr DefinitionConstants kBoxKind{"BoxV2ServiceDefinition", u"Box", 3, "BoxV2Service",
    u"boxdotnet.png", u"drive_box.png", u"Box", u"www.box.com"};
constexpr DefinitionConstants kAlfrescoSDKKind{"AlfrescoSDKServiceDefinition", u"Alfresco", 14, "AlfrescoSDKService",
    u"alfresco-service-logo.png", u"drive_alfresco.png", u"Alfresco", u"my.alfresco.com"};
constexpr DefinitionConstants kEgnyteKind{"EgnyteServiceDefinition", u"Egnyte", 9, "EgnyteService",
    u"egnyte-service-logo.png", u"drive_egnyte.png", u"Egnyte", u"www.egnyte.com"};
constexpr DefinitionConstants kSkyDriveKind{"SkyDriveServiceDefinition", u"SkyDrive", 10, "SkyDriveService",
    u"skydrive-logo.png", u"drive_skydrive.png", u"SkyDrive", u"skydrive.live.com"};
constexpr DefinitionConstants kSoonrKind{"SoonrServiceDefinition", u"Soonr", 11, "SoonrService",
    u"soonr-logo.png", u"drive_soonr.png", u"Soonr", u"www.soonr.com"};
constexpr DefinitionConstants kHuddleKind{"HuddleServiceDefinition", u"Huddle", 12, "HuddleService",
    u"huddle-logo.png", u"drive_huddle.png", u"Huddle", u"www.huddle.com"};
constexpr DefinitionConstants kStoregateKind{"StoregateServiceDefinition", u"Storegate", 15, "StoregateService",
    u"storegate-logo.png", u"drive_storegate.png", u"Storegate", u"www.storegate.com"};
constexpr DefinitionConstants kAlfrescoWebDAVKind{"AlfrescoServiceDefinition", u"Alfresco", 8, "AlfrescoService",
    u"alfresco-service-logo.png", u"drive_alfresco.png", u"Alfresco(WebDAV)", nullptr};
// clang-format on

}  // namespace

// One shared instance per class, kept for the life of the process.
ShareFileServiceDefinition* ShareFileServiceDefinition::sharedManager() {
    static ShareFileServiceDefinition* const definition = make<ShareFileServiceDefinition>().detach();
    return definition;
}

DropboxServiceDefinition* DropboxServiceDefinition::sharedManager() {
    static DropboxServiceDefinition* const definition = make<DropboxServiceDefinition>().detach();
    return definition;
}

GoogleServiceDefinition* GoogleServiceDefinition::sharedManager() {
    static GoogleServiceDefinition* const definition = make<GoogleServiceDefinition>().detach();
    return definition;
}

MyDiskServiceDefinition* MyDiskServiceDefinition::sharedManager() {
    static MyDiskServiceDefinition* const definition = make<MyDiskServiceDefinition>().detach();
    return definition;
}

BoxV2ServiceDefinition* BoxV2ServiceDefinition::sharedManager() {
    static BoxV2ServiceDefinition* const definition = make<BoxV2ServiceDefinition>().detach();
    return definition;
}

AlfrescoSDKServiceDefinition* AlfrescoSDKServiceDefinition::sharedManager() {
    static AlfrescoSDKServiceDefinition* const definition = make<AlfrescoSDKServiceDefinition>().detach();
    return definition;
}

EgnyteServiceDefinition* EgnyteServiceDefinition::sharedManager() {
    static EgnyteServiceDefinition* const definition = make<EgnyteServiceDefinition>().detach();
    return definition;
}

SkyDriveServiceDefinition* SkyDriveServiceDefinition::sharedManager() {
    static SkyDriveServiceDefinition* const definition = make<SkyDriveServiceDefinition>().detach();
    return definition;
}

SoonrServiceDefinition* SoonrServiceDefinition::sharedManager() {
    static SoonrServiceDefinition* const definition = make<SoonrServiceDefinition>().detach();
    return definition;
}

HuddleServiceDefinition* HuddleServiceDefinition::sharedManager() {
    static HuddleServiceDefinition* const definition = make<HuddleServiceDefinition>().detach();
    return definition;
}

StoregateServiceDefinition* StoregateServiceDefinition::sharedManager() {
    static StoregateServiceDefinition* const definition = make<StoregateServiceDefinition>().detach();
    return definition;
}

AlfrescoServiceDefinition* AlfrescoServiceDefinition::sharedManager() {
    static AlfrescoServiceDefinition* const definition = make<AlfrescoServiceDefinition>().detach();
    return definition;
}

namespace {

// A kind whose form is a description alone (plus any further groups), checked without credentials.
template <class Definition>
void initSignInKind(Definition* definition, const DefinitionConstants& kind, std::vector<Ref<Object>> groups,
                    Ref<Array> noFolders = nullptr, Ref<Array> noFiles = nullptr) {
    groups.insert(groups.begin(), Array::create({descriptionField(kind.definitionClass, kind.defaultName)}));
    definition->initWithData({0, 0}, nullptr, nullptr, Array::create(std::move(groups)), false, kind.serviceId,
                             kind.serviceClass, definitionText(kind.logo), definitionText(kind.accountImage),
                             definitionText(kind.serviceName), definitionText(kind.hostName), std::move(noFolders),
                             std::move(noFiles));
}

// A kind with user name, password and description, checked with its service before a save.
template <class Definition>
void initCredentialKind(Definition* definition, const DefinitionConstants& kind, Ref<Array> firstGroup,
                        std::vector<Ref<Object>> furtherGroups, Ref<Array> noFolders = nullptr,
                        Ref<Array> noFiles = nullptr) {
    furtherGroups.insert(furtherGroups.begin(), firstGroup ? firstGroup : credentialGroup(kind));
    definition->initWithData(
        kCredentialTitle, &kCredentialUser, &kCredentialPassword, Array::create(std::move(furtherGroups)), true,
        kind.serviceId, kind.serviceClass, definitionText(kind.logo), definitionText(kind.accountImage),
        definitionText(kind.serviceName), definitionText(kind.hostName), std::move(noFolders), std::move(noFiles));
}

}  // namespace

void ShareFileServiceDefinition::initShareFileServiceDefinition() {
    const char* self = kShareFileKind.definitionClass;
    const Ref<Array> account = Array::create({
        CloudServicePropertyField::initLocalized(self, "email", "EMAIL", "ENTER_EMAIL", emptyDefinitionText(),
                                                 PropertyFieldText, 0),
        passwordField(self),
        descriptionField(self, kShareFileKind.defaultName),
    });
    const Ref<Array> subdomain = Array::create({CloudServicePropertyField::initLocalized(
        self, "subdomain", "Subdomain", "Set on Save", emptyDefinitionText(), PropertyFieldReadOnly, 1)});
    initCredentialKind(this, kShareFileKind, account, {subdomain}, nullptr, barredFolders({u""}));
}

void DropboxServiceDefinition::initDropboxServiceDefinition() { initSignInKind(this, kDropboxKind, {}); }

void GoogleServiceDefinition::initGoogleServiceDefinition() {
    const Ref<Array> conversion = Array::create(
        {CloudServicePropertyField::initLocalized(kGoogleKind.definitionClass, "convert", "Convert New Files", "",
                                                  Number::withBool(false), PropertyFieldSwitch, 1)});
    initSignInKind(this, kGoogleKind, {conversion});
}

void MyDiskServiceDefinition::initMyDiskServiceDefinition() { initCredentialKind(this, kMyDiskKind, nullptr, {}); }

void BoxV2ServiceDefinition::initBoxV2ServiceDefinition() { initSignInKind(this, kBoxKind, {}); }

void AlfrescoSDKServiceDefinition::initAlfrescoSDKServiceDefinition() {
    initSignInKind(this, kAlfrescoSDKKind, {}, barredFolders({u""}), barredFolders({u""}));
}

void EgnyteServiceDefinition::initEgnyteServiceDefinition() {
    const Ref<Array> domain = Array::create(
        {CloudServicePropertyField::initLocalized(kEgnyteKind.definitionClass, "server", "Domain",
                                                  "Enter Egnyte Domain", emptyDefinitionText(), PropertyFieldText, 1)});
    initCredentialKind(this, kEgnyteKind, nullptr, {domain});
}

void SkyDriveServiceDefinition::initSkyDriveServiceDefinition() { initSignInKind(this, kSkyDriveKind, {}); }

void SoonrServiceDefinition::initSoonrServiceDefinition() {
    initCredentialKind(this, kSoonrKind, nullptr, {}, barredFolders({u"", u"Computers*", u"Archived Projects*"}),
                       barredFolders({u"", u"Computers*", u"Archived Projects*", u"Projects"}));
}

void HuddleServiceDefinition::initHuddleServiceDefinition() {
    initSignInKind(this, kHuddleKind, {}, barredFolders({u""}), barredFolders({u""}));
}

void StoregateServiceDefinition::initStoregateServiceDefinition() {
    initCredentialKind(this, kStoregateKind, nullptr, {}, barredFolders({u"", u"home"}), barredFolders({u"", u"home"}));
}

void AlfrescoServiceDefinition::initAlfrescoServiceDefinition() {
    initCredentialKind(this, kAlfrescoWebDAVKind, nullptr, {});
}

// --- validation ---

Ref<String> ShareFileServiceDefinition::validateAccount(StorageService* account) {
    return validateNameUserAndPassword(account);
}

Ref<String> MyDiskServiceDefinition::validateAccount(StorageService* account) {
    return validateNameUserAndPassword(account);
}

Ref<String> SoonrServiceDefinition::validateAccount(StorageService* account) {
    return validateNameUserAndPassword(account);
}

Ref<String> StoregateServiceDefinition::validateAccount(StorageService* account) {
    return validateNameUserAndPassword(account);
}

Ref<String> EgnyteServiceDefinition::validateAccount(StorageService* account) {
    Ref<String> message = validateNameUserAndPassword(account);
    // The Egnyte service takes its connection server from the domain as it derives its settings.
    if (account) account->setup();
    return message;
}

Ref<String> DropboxServiceDefinition::validateAccount(StorageService* account) {
    return StorageService::validateUniqueNameInAccount(account);
}

Ref<String> GoogleServiceDefinition::validateAccount(StorageService* account) {
    return StorageService::validateUniqueNameInAccount(account);
}

Ref<String> BoxV2ServiceDefinition::validateAccount(StorageService* account) {
    return StorageService::validateUniqueNameInAccount(account);
}

Ref<String> AlfrescoSDKServiceDefinition::validateAccount(StorageService* account) {
    return StorageService::validateUniqueNameInAccount(account);
}

Ref<String> SkyDriveServiceDefinition::validateAccount(StorageService* account) {
    return StorageService::validateUniqueNameInAccount(account);
}

Ref<String> HuddleServiceDefinition::validateAccount(StorageService* account) {
    return StorageService::validateUniqueNameInAccount(account);
}

}  // namespace tsr
