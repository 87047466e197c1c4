// The twelve kinds of storage service in the registry's order: each one's form (sections, rows,
// keys, labels, placeholders, defaults and kinds), constants, field positions and validation, the
// WebDAV SSL switch, and the folders the preset services bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// Compares each definition object with a table written out by hand. FormRow and KindCase hold the
// expected form, describeRow and describeField turn the expected and the real row into the same
// text, and labels on both sides pass through the string table, so no translated text is fixed
// here. registryKinds() must list the kinds in the registry's order, since they are matched by
// index. The later tests build accounts from the definitions, attach fake form controls and check
// validation, the SSL switch and the folder rules.
std::string definitionLocalized(const char* key) {
    // An empty key stands for a row without that text and skips the lookup; the key itself must
    // not be null.
    return *key ? CloudRirizoReruzu::LocalizeString(String::fromUTF8(key), nullptr)->toUTF8() : "";
}

// There is no default case, so a compiler can warn when a field type is added. A value outside the
// list gives "?", which matches no expected row.
const char* fieldKindName(PropertyFieldType type) {
    switch (type) {
        case PropertyFieldNumber: return "number";
        case PropertyFieldSwitch: return "switch";
        case PropertyFieldText: return "text";
        case PropertyFieldSecure: return "secure";
        case PropertyFieldReadOnly: return "read-only";
    }
    return "?";
}

// One form row as "key label placeholder default kind", the label and placeholder by their keys
// in the string table.
struct FormRow {
    const char* key;
    const char* labelKey;
    const char* placeholderKey;
    // Compared as it stands, not looked up in the string table as the label and placeholder are.
    const char* defaultText;
    // One of the names that fieldKindName returns.
    const char* kind;
};

// Must keep the same order and separators as describeField, or every row would differ.
std::string describeRow(const FormRow& row) {
    return std::string(row.key) + " | " + definitionLocalized(row.labelKey) + " | " +
           definitionLocalized(row.placeholderKey) + " | " + row.defaultText + " | " + row.kind;
}

std::string describeField(const CloudServicePropertyField* field) {
    return textOf(field->key()) + " | " + textOf(field->label()) + " | " + textOf(field->placeholder()) + " | " +
           textOf(field->defaultValue()) + " | " + fieldKindName(field->propertyFieldType());
}

constexpr FormRow kUser{"username", "Username", "ENTER_USERNAME", "", "text"};
constexpr FormRow kPassword{"pw", "Password", "Enter password", "", "secure"};
// The name is kept as a pointer, so it has to be a string literal or something else that outlives
// the row. The description's default is what a new account is listed under.
FormRow descriptionRow(const char* name) { return {"desc", "DESCRIPTION", "DESCRIPTION", name, "text"}; }

struct KindCase {
    const char* name;
    int32_t id;
    const char* serviceClass;
    const char* logo;
    const char* accountImage;
    // Whether the definition asks for the account to be authenticated when it is saved; in this
    // table that holds for the kinds with a password row.
    bool checkOnSave;
    // The outer vector holds the form's sections and the inner one the rows of each, so
    // groups[1][0] is the position "1,0".
    std::vector<std::vector<FormRow>> groups;
    const char* title;  // "group,row"
    const char* user;  // "" for none
    const char* password;
    // False only for the general WebDAV kind, whose server the user types in.
    bool hostName;
};

// A null position becomes an empty text, which is how KindCase writes that a kind has no such
// field.
std::string positionText(const CloudIndexPath* at) {
    return at ? std::to_string(at->group) + "," + std::to_string(at->row) : "";
}

std::vector<KindCase> registryKinds() {
    // ShareFile asks for an email where the others have a username, but in the same place, so its
    // user position is still "0,0".
    const FormRow shareFileMail{"email", "EMAIL", "ENTER_EMAIL", "", "text"};
    const FormRow subdomain{"subdomain", "Subdomain", "Set on Save", "", "read-only"};
    const FormRow convert{"convert", "Convert New Files", "", "off", "switch"};
    const FormRow domain{"server", "Domain", "Enter Egnyte Domain", "", "text"};
    const FormRow server{"server", "Server", "SERVER_NAME", "", "text"};
    const FormRow port{"port", "Port", "Port", "80", "number"};
    const FormRow ssl{"ssl", "Use SSL", "", "off", "switch"};
    // The description comes last in both helpers. That gives the title position "0,2" after
    // username and password, and "0,0" where the description stands alone.
    const auto credentials = [&](const char* name) {
        return std::vector<FormRow>{kUser, kPassword, descriptionRow(name)};
    };
    const auto signIn = [](const char* name) { return std::vector<FormRow>{descriptionRow(name)}; };
    // clang-format off
    return {
        {"ShareFile", 13, "ShareFileService", "sharefile-logo.png", "drive_sharefile.png", true,
         {{shareFileMail, kPassword, descriptionRow("ShareFile")}, {subdomain}}, "0,2", "0,0", "0,1", true},
        {"Dropbox", 4, "DropboxService", "dropbox-logo.png", "drive_dropbox.png", false,
         {signIn("Dropbox")}, "0,0", "", "", true},
        {"Google Drive", 1, "GoogleService", "google-logo.png", "drive_google.png", false,
         {signIn("Google Drive"), {convert}}, "0,0", "", "", true},
        {"MyDisk", 5, "MyDiskService", "mydisk-logo.png", "drive_mydisk.png", true,
         {credentials("MyDisk")}, "0,2", "0,0", "0,1", true},
        {"Box", 3, "BoxV2Service", "boxdotnet.png", "drive_box.png", false,
         {signIn("Box")}, "0,0", "", "", true},
        {"Alfresco", 14, "AlfrescoSDKService", "alfresco-service-logo.png", "drive_alfresco.png", false,
         {signIn("Alfresco")}, "0,0", "", "", true},
        {"Egnyte", 9, "EgnyteService", "egnyte-service-logo.png", "drive_egnyte.png", true,
         {credentials("Egnyte"), {domain}}, "0,2", "0,0", "0,1", true},
        {"SkyDrive", 10, "SkyDriveService", "skydrive-logo.png", "drive_skydrive.png", false,
         {signIn("SkyDrive")}, "0,0", "", "", true},
        {"Soonr", 11, "SoonrService", "soonr-logo.png", "drive_soonr.png", true,
         {credentials("Soonr")}, "0,2", "0,0", "0,1", true},
        {"Huddle", 12, "HuddleService", "huddle-logo.png", "drive_huddle.png", false,
         {signIn("Huddle")}, "0,0", "", "", true},
        {"Storegate", 15, "StoregateService", "storegate-logo.png", "drive_storegate.png", true,
         {credentials("Storegate")}, "0,2", "0,0", "0,1", true},
        {"Other WebDAV", 0, "WebDAVService", "webdav-logo.png", "drive_webdav.png", true,
         {credentials("WebDAV"), {server, port, ssl}}, "0,2", "0,0", "0,1", false},
    };
    // clang-format on
}

}  // namespace

TEST(ServiceDefinitions, EachKindsFormAndConstantsInRegistryOrder) {
    const CloudServicesScope services;
    CloudServiceSDK* sdk = CloudServiceSDK::sharedManager();
    const std::vector<KindCase> kinds = registryKinds();
    // Stops the test on a mismatch, since the loop below asks the registry for each index of the
    // table.
    ASSERT_EQ(sdk->serviceTypesCount(), static_cast<int32_t>(kinds.size()));
    for (size_t i = 0; i < kinds.size(); ++i) {
        const KindCase& kind = kinds[i];
        SCOPED_TRACE(kind.name);
        const CloudServiceAccountDefinition* definition = sdk->serviceTypeDefinitionManagerAtIndex(int32_t(i));
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(textOf(definition->serviceName()), kind.name);
        EXPECT_EQ(definition->serviceId(), kind.id);
        EXPECT_STREQ(definition->serviceClass(), kind.serviceClass);
        EXPECT_EQ(textOf(definition->serviceImage()), kind.logo);
        EXPECT_EQ(textOf(definition->accountImage()), kind.accountImage);
        EXPECT_EQ(definition->shouldAuthenticateOnSave(), kind.checkOnSave);
        // Both sides say "has none": the real host name is empty exactly when the table expects no
        // host.
        EXPECT_EQ(textOf(definition->reachabilityHostName()).empty(), !kind.hostName);
        // The title position is returned by reference, so every kind has one; the user and
        // password positions are pointers and may be null.
        EXPECT_EQ(positionText(&definition->titleFieldIndex()), kind.title);
        EXPECT_EQ(positionText(definition->usernameFieldIndex()), kind.user);
        EXPECT_EQ(positionText(definition->passwordFieldIndex()), kind.password);
        // Group and row counts have to match before the loops, because they index the expected
        // table with the definition's own numbers.
        ASSERT_EQ(definition->groupCount(), static_cast<int32_t>(kind.groups.size()));
        for (int32_t group = 0; group < definition->groupCount(); ++group) {
            ASSERT_EQ(definition->fieldCountForGroup(group), static_cast<int32_t>(kind.groups[group].size()));
            for (int32_t row = 0; row < definition->fieldCountForGroup(group); ++row) {
                const CloudServicePropertyField* field = definition->fieldAtIndexPath({group, row});
                EXPECT_EQ(describeField(field), describeRow(kind.groups[group][row]));
                // The field keeps its own group number, which must agree with the group it was
                // reached through.
                EXPECT_EQ(field->groupNumber(), group);
                // Only the WebDAV kind's SSL switch has a change operation.
                const bool changes = kind.id == 0 && group == 1 && row == 2;
                EXPECT_EQ(field->onChangeMethod() != nullptr, changes);
            }
        }
        // A new account is listed under the description's default.
        const Ref<StorageService> account =
            StorageService::initForNewAccount(sdk->serviceTypeDefinitionManagerAtIndex(int32_t(i)));
        // The last row of the first group is the description in every kind. For the WebDAV kind
        // this gives "WebDAV", although the kind itself is named "Other WebDAV".
        EXPECT_EQ(textOf(account->name()), kind.groups[0].back().defaultText);
        EXPECT_STREQ(account->serviceClassName(), kind.serviceClass);
    }
}

TEST(ServiceDefinitions, FieldPositionsThatServicesReadBy) {
    EXPECT_EQ(positionText(WebDAVServiceDefinition::sharedManager()->serverIndexPath()), "1,0");
    EXPECT_EQ(positionText(WebDAVServiceDefinition::sharedManager()->portIndexPath()), "1,1");
    EXPECT_EQ(positionText(WebDAVServiceDefinition::sharedManager()->sslIndexPath()), "1,2");
    // The list's type is spelled out because the three pointers have different types, from which a
    // braced list could not deduce one.
    for (const WebDAVServiceDefinition* preset : std::initializer_list<const WebDAVServiceDefinition*>{
             MyDiskServiceDefinition::sharedManager(), SoonrServiceDefinition::sharedManager(),
             StoregateServiceDefinition::sharedManager()}) {
        SCOPED_TRACE(textOf(preset->serviceName()));
        // These forms have no server, port or SSL rows. Code that reads an account through the
        // base class has to expect null for all three positions.
        EXPECT_EQ(preset->serverIndexPath(), nullptr);
        EXPECT_EQ(preset->portIndexPath(), nullptr);
        EXPECT_EQ(preset->sslIndexPath(), nullptr);
    }
    const EgnyteServiceDefinition* egnyte = EgnyteServiceDefinition::sharedManager();
    // Follows the position to the field and compares its key, so the check holds for the field and
    // not for a fixed row number.
    EXPECT_EQ(textOf(egnyte->fieldAtIndexPath(*egnyte->serverIndexPath())->key()), "server");
    // Egnyte asks for a domain alone, so of the three positions only the server's is set.
    EXPECT_EQ(egnyte->portIndexPath(), nullptr);
    EXPECT_EQ(egnyte->sslIndexPath(), nullptr);
    const GoogleServiceDefinition* google = GoogleServiceDefinition::sharedManager();
    EXPECT_EQ(textOf(google->fieldAtIndexPath(*google->fileConversionIndexPath())->key()), "convert");
    const ShareFileServiceDefinition* shareFile = ShareFileServiceDefinition::sharedManager();
    EXPECT_EQ(textOf(shareFile->fieldAtIndexPath(*shareFile->subdomainIndexPath())->key()), "subdomain");

    // The Alfresco kind reached over WebDAV exists but is not registered.
    const AlfrescoServiceDefinition* alfresco = AlfrescoServiceDefinition::sharedManager();
    // Differs from 14, the id of the registered Alfresco kind; the two lookups below have to miss
    // by id and by name.
    EXPECT_EQ(alfresco->serviceId(), 8);
    EXPECT_EQ(textOf(alfresco->serviceName()), "Alfresco(WebDAV)");
    EXPECT_TRUE(alfresco->shouldAuthenticateOnSave());
    EXPECT_EQ(textOf(alfresco->reachabilityHostName()), "");
    EXPECT_EQ(CloudServiceSDK::sharedManager()->serviceTypeDefinitionManagerWithServiceId(8), nullptr);
    EXPECT_EQ(CloudServiceSDK::sharedManager()->serviceDefinitionManagerForServiceTypeName(u"Alfresco(WebDAV)"_s),
              nullptr);
}

TEST(ServiceDefinitions, ValidationAsksForWhatEachFamilyHolds) {
    const CloudServicesScope services;
    const std::string description = definitionLocalized("MUST_ENTER_DESCRIPTION");
    const std::string user = definitionLocalized("MUST_ENTER_USERNAME");
    const std::string password = definitionLocalized("MUST_ENTER_PASSWORD");
    struct Case {
        CloudServiceAccountDefinition* definition;
        // Each letter stands for one message and the line breaks are kept, so this also fixes the
        // order in which the messages are joined.
        const char* expected;  // with D, U, P for the three messages
    } cases[] = {
        {WebDAVServiceDefinition::sharedManager(), "D\nU\nP"}, {ShareFileServiceDefinition::sharedManager(), "D\nU\nP"},
        {MyDiskServiceDefinition::sharedManager(), "D\nU\nP"}, {EgnyteServiceDefinition::sharedManager(), "D\nU\nP"},
        {SoonrServiceDefinition::sharedManager(), "D\nU\nP"},  {StoregateServiceDefinition::sharedManager(), "D\nU\nP"},
        {DropboxServiceDefinition::sharedManager(), "D"},      {GoogleServiceDefinition::sharedManager(), "D"},
        {BoxV2ServiceDefinition::sharedManager(), "D"},        {AlfrescoSDKServiceDefinition::sharedManager(), "D"},
        {SkyDriveServiceDefinition::sharedManager(), "D"},     {HuddleServiceDefinition::sharedManager(), "D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(textOf(c.definition->serviceName()));
        const Ref<StorageService> account = StorageService::initForNewAccount(c.definition);
        // Editing starts before any control is attached.
        account->startAccountEdit();
        // Everything the form shows emptied.
        std::vector<Ref<FakeFormControl>> controls;
        for (int32_t group = 0; group < account->groupCount(); ++group)
            for (int32_t row = 0; row < account->fieldCountForGroup(group); ++row) {
                // A switch has no text to empty. Every other row gets an empty text control, the
                // port and ShareFile's read-only subdomain included.
                if (account->fieldAtIndexPath({group, row})->propertyFieldType() == PropertyFieldSwitch) continue;
                // Kept in the vector as well, so the same controls can be filled in for the second
                // check.
                controls.push_back(make<FakeFormControl>(CloudFormControl::Kind::Text, ""));
                account->setUIControlForIndexPath({group, row}, controls.back());
            }
        std::string expected;
        // "D\nU\nP" becomes the description, username and password messages with a line break
        // between them; a character that is not one of the three letters is copied.
        for (const char* c2 = c.expected; *c2; ++c2)
            expected += *c2 == 'D' ? description : *c2 == 'U' ? user : *c2 == 'P' ? password : std::string(1, *c2);
        // The WebDAV and Egnyte server rows are empty here too, yet no message is expected for
        // them. ShareFile's empty email is reported with the username message.
        EXPECT_EQ(textOf(account->validateAccount()), expected);
        // Filled in, nothing is asked for.
        for (const Ref<FakeFormControl>& control : controls) control->setText(u"x"_s);
        // A valid account gives null, not an empty text.
        EXPECT_EQ(account->validateAccount(), nullptr);
    }
}

TEST(ServiceDefinitions, TheWebDAVSSLSwitchSetsPort443Or80) {
    const Ref<StorageService> account = StorageService::initForNewAccount(WebDAVServiceDefinition::sharedManager());
    account->startAccountEdit();
    // Starts with the form's own default port.
    const Ref<FakeFormControl> port = make<FakeFormControl>(CloudFormControl::Kind::Text, "80");
    const Ref<FakeFormControl> ssl = make<FakeFormControl>(CloudFormControl::Kind::Switch);
    // Row 1 of the second group is the port and row 2 the SSL switch, the positions the definition
    // reports. Both controls are attached before the first turn, because the switch writes into
    // the port's control.
    account->setUIControlForIndexPath({1, 1}, port);
    account->setUIControlForIndexPath({1, 2}, ssl);
    struct Step {
        // Null leaves the port as the step before it left it.
        const char* typed;
        bool on;
        const char* shown;
    } steps[] = {{nullptr, true, "443"}, {"8443", false, "80"}, {"8080", true, "443"}};
    for (const Step& step : steps) {
        if (step.typed) port->type(step.typed);
        ssl->turn(step.on);
        EXPECT_EQ(textOf(port->text()), step.shown);
    }
}

TEST(ServiceDefinitions, PresetServicesBarTheirFixedFolders) {
    struct Case {
        CloudServiceAccountDefinition* definition;
        // Relative to the account's top folder, without a leading slash; the empty path is the top
        // itself.
        const char* folder;
        // The two answers are separate: Soonr's "Projects" takes new folders but no files, while
        // its top folder takes neither.
        bool files, folders;
    } cases[] = {
        {SoonrServiceDefinition::sharedManager(), "", false, false},
        {SoonrServiceDefinition::sharedManager(), "Projects", false, true},
        {SoonrServiceDefinition::sharedManager(), "Computers/Laptop", false, false},
        {SoonrServiceDefinition::sharedManager(), "Archived Projects 2012", false, false},
        {SoonrServiceDefinition::sharedManager(), "Projects/Plans", true, true},
        {StoregateServiceDefinition::sharedManager(), "Home", false, false},
        {StoregateServiceDefinition::sharedManager(), "home/Letters", true, true},
        {ShareFileServiceDefinition::sharedManager(), "", false, true},
        {ShareFileServiceDefinition::sharedManager(), "Shared", true, true},
        {HuddleServiceDefinition::sharedManager(), "", false, false},
        {AlfrescoSDKServiceDefinition::sharedManager(), "", false, false},
        {AlfrescoSDKServiceDefinition::sharedManager(), "Sites", true, true},
        {DropboxServiceDefinition::sharedManager(), "", true, true},
        {WebDAVServiceDefinition::sharedManager(), "", true, true},
    };
    // Soonr bars "Computers/Laptop" although it lies one level down, yet allows both in
    // "Projects/Plans", so depth alone does not decide. Storegate's "Home" is barred, but a folder
    // inside it is open, even with the name in lower case.
    for (const Case& c : cases) {
        SCOPED_TRACE(textOf(c.definition->serviceName()) + " '" + c.folder + "'");
        // ShareFile's top folder takes folders but no files, whereas Dropbox and the general
        // WebDAV kind bar nothing there.
        EXPECT_EQ(c.definition->canCreateFilesInFolder(String::fromUTF8(c.folder)), c.files);
        EXPECT_EQ(c.definition->canCreateFoldersInFolder(String::fromUTF8(c.folder)), c.folders);
    }
}
