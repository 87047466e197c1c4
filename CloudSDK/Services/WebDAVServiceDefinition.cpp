/*
 * Builds the account form for a WebDAV server and handles edits made to it. The constructor runs
 * the init method, which assembles two field groups and passes them to the base class with the
 * positions of the name and password. Later calls come with an account: one collects validation
 * text and sets the account up, the other reacts to the SSL switch. Fields are found by group and
 * row, so the order built here must agree with the index paths in the header.
 */
#include "CloudSDK/Services/WebDAVServiceDefinition.h"

#include "CloudSDK/Services/StorageService.h"
#include "platform/foundation/Number.h"

namespace tsr {

namespace {

constexpr const char* kWebDAVDefinitionClass = "WebDAVServiceDefinition";

// Wraps the shared localisation class name around each field. The group number passed in matches
// the place of the field's array in the list given to initWithData.
Ref<CloudServicePropertyField> webDAVField(const char* key, const char* label, const char* placeholder,
                                           Object* defaultValue, PropertyFieldType type, int32_t group,
                                           CloudFieldChangeMethod change = nullptr) {
    return CloudServicePropertyField::initLocalized(kWebDAVDefinitionClass, key, label, placeholder, defaultValue, type,
                                                    group, change);
}

}  // namespace

void WebDAVServiceDefinition::initWebDAVServiceDefinition() {
    const Ref<String> empty = String::create(std::u16string_view());
    const Ref<Array> account = Array::create({
        webDAVField("username", "Username", "ENTER_USERNAME", empty, PropertyFieldText, 0),
        webDAVField("pw", "Password", "Enter password", empty, PropertyFieldSecure, 0),
        webDAVField("desc", "DESCRIPTION", "DESCRIPTION", u"WebDAV"_s, PropertyFieldText, 0),
    });
    // Row order matters: port is {1, 1} and SSL {1, 2} in the header, so a field inserted above
    // them would make changeMethod1 look up the wrong controls.
    const Ref<Array> connection = Array::create({
        webDAVField("server", "Server", "SERVER_NAME", empty, PropertyFieldText, 1),
        webDAVField("port", "Port", "Port", u"80"_s, PropertyFieldNumber, 1),
        webDAVField("ssl", "Use SSL", "", Number::withBool(false), PropertyFieldSwitch, 1,
                    &CloudServiceAccountDefinition::changeMethod1),
    });
    const CloudIndexPath username{0, 0}, password{0, 1};
    initWithData({0, 2}, &username, &password, Array::create({account, connection}), true, 0, "WebDAVService",
                 u"webdav-logo.png"_s, u"drive_webdav.png"_s, u"Other WebDAV"_s, nullptr, nullptr, nullptr);
}

WebDAVServiceDefinition* WebDAVServiceDefinition::sharedManager() {
    // A local static is initialised once even when threads race to the first call.
    static WebDAVServiceDefinition* const definition = make<WebDAVServiceDefinition>().detach();
    return definition;
}

Ref<String> WebDAVServiceDefinition::validateAccount(StorageService* account) {
    if (!account) return nullptr;
    // The message is taken before setup() runs and returned unchanged after it; a null account
    // gets neither step.
    Ref<String> message = validateNameUserAndPassword(account);
    account->setup();
    return message;
}

void WebDAVServiceDefinition::changeMethod1(StorageService* account) {
    if (!account) return;
    const Ref<CloudFormControl> ssl = account->UIControlForIndexPath(m_puiSSL);
    const Ref<CloudFormControl> port = account->UIControlForIndexPath(m_puiPort);
    // Both kinds are checked before anything is written, so a form laid out differently is left as
    // it is. The port is declared a number field, yet its control has to be of the Text kind.
    if (!ssl || !port || ssl->controlKind() != CloudFormControl::Kind::Switch ||
        port->controlKind() != CloudFormControl::Kind::Text)
        return;
    // A port typed by hand is overwritten: with 8080 entered, switching on gives 443 and switching
    // off again gives 80.
    port->setText(ssl->isOn() ? u"443"_s : u"80"_s);
}

}  // namespace tsr
