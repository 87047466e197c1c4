#include "platform/services/Management.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/foundation/Number.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/store/PlatformPropertyList.h"

namespace tsr::management {

namespace {

// A deployment file's bytes, or none when it cannot be read.
std::optional<std::string> preferencesFileBytes(const char* name) {
    const std::optional<std::string> home = platformstore::applicationHomeFolder();
    if (!home) return std::nullopt;
    std::ifstream file(*home + "/Library/Preferences/" + name, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

Ref<Dictionary> dictionaryFromPropertyList(const std::string& bytes) {
    platformstore::PropertyListNode root = platformstore::ParsePropertyListDictionary(bytes);
    if (!root) return nullptr;
    Ref<Object> object = platformstore::ObjectFromPropertyListNode(root);
    platformstore::FreePropertyListNode(root);
    auto* dictionary = cast<Dictionary>(object.get());
    return dictionary ? Ref<Dictionary>(dictionary) : nullptr;
}

Ref<Dictionary> managementFile() { return ReadPreferencesFile("management.plist"); }

Object* managementValue(const Dictionary* file, const char16_t* key) {
    if (!file) return nullptr;
    return file->objectForKey(String::literal(key).get());
}

// An integer or boolean value of the file; the fallback for anything else.
int32_t managementInteger(const Dictionary* file, const char16_t* key, int32_t fallback) {
    auto* number = cast<Number>(managementValue(file, key));
    if (!number || number->kind() == Number::Kind::Double) return fallback;
    const int64_t value = number->longLongValue();
    return value >= INT32_MIN && value <= INT32_MAX ? static_cast<int32_t>(value) : fallback;
}

bool managementFlag(const Dictionary* file, const char16_t* key, bool fallback) {
    auto* number = cast<Number>(managementValue(file, key));
    return number ? number->boolValue() : fallback;
}

// The older "features" form: false for that feature id turns its policy off.
bool featureWithdrawn(const Dictionary* file, const char16_t* featureKey) {
    auto* features = cast<Dictionary>(managementValue(file, u"features"));
    if (!features) return false;
    auto* value = cast<Number>(features->objectForKey(String::literal(featureKey).get()));
    return value && !value->boolValue();
}

int32_t policyOf(const Dictionary* file, const char16_t* key, const char16_t* featureKey) {
    if (!file) return 1;
    if (featureWithdrawn(file, featureKey)) return 0;
    return managementInteger(file, key, 1);
}

}  // namespace

Ref<Dictionary> ReadPreferencesFile(const char* name) {
    const std::optional<std::string> bytes = preferencesFileBytes(name);
    return bytes ? dictionaryFromPropertyList(*bytes) : nullptr;
}

Connection* Connection::shared() {
    static Connection* const made = [] {
        auto* connection = new Connection();
        connection->retain();
        return connection;
    }();
    return made;
}

void Connection::startWithLaunchOptions(const Dictionary*) {
    m_started = true;
    const std::optional<std::string> bytes = preferencesFileBytes("management.plist");
    m_lastBytes = bytes ? *bytes : std::string();
    if (!bytes) return;
    const Ref<Dictionary> file = dictionaryFromPropertyList(*bytes);
    if (file) deliver(file.get());
}

void Connection::checkForChanges() {
    if (!m_started) return;
    const std::optional<std::string> bytes = preferencesFileBytes("management.plist");
    const std::string now = bytes ? *bytes : std::string();
    if (now == m_lastBytes) return;
    m_lastBytes = now;
    const Ref<Dictionary> file = bytes ? dictionaryFromPropertyList(*bytes) : nullptr;
    // A removed file leaves the application as it was: the service never sends "unmanaged", and
    // the policies answer "allowed" again by themselves.
    if (file) deliver(file.get());
}

void Connection::stop() {
    m_started = false;
    m_delegate = nullptr;
    m_lastBytes.clear();
}

void Connection::deliver(const Dictionary* file) {
    if (!m_delegate) return;
    const int32_t state = managementFlag(file, u"retired", false)
                              ? kStateRetired
                              : (managementFlag(file, u"authorised", true) ? kStateAuthorised : kStateUnauthorised);
    const Ref<String> message = authorisationMessage();
    m_delegate->authorisationStateChanged(state, message.get());
    m_delegate->configurationChanged(file);
    const Ref<Object> allowed = openInAllowedList();
    m_delegate->openInPolicyChanged(openInPolicy(), cast<Array>(allowed.get()));
    m_delegate->pasteboardPolicyChanged(pasteboardPolicy());
    m_delegate->printPolicyChanged(printPolicy());
}

bool Connection::isUnderManagement() const { return managementFile() != nullptr; }

int32_t Connection::authorisationState() const {
    const Ref<Dictionary> file = managementFile();
    if (!file) return kStateUnauthorised;
    if (managementFlag(file.get(), u"retired", false)) return kStateRetired;
    return managementFlag(file.get(), u"authorised", true) ? kStateAuthorised : kStateUnauthorised;
}

Ref<String> Connection::authorisationMessage() const {
    const Ref<Dictionary> file = managementFile();
    auto* text = cast<String>(managementValue(file.get(), u"status_message"));
    return text ? Ref<String>(text) : String::literal(u"");
}

int32_t Connection::openInPolicy() const {
    const Ref<Dictionary> file = managementFile();
    return policyOf(file.get(), u"open_in_policy", u"0x65");
}

Ref<Object> Connection::openInAllowedList() const {
    const Ref<Dictionary> file = managementFile();
    return Ref<Object>(managementValue(file.get(), u"open_in_allowed"));
}

int32_t Connection::pasteboardPolicy() const {
    const Ref<Dictionary> file = managementFile();
    return policyOf(file.get(), u"pasteboard_policy", u"0x64");
}

int32_t Connection::printPolicy() const {
    const Ref<Dictionary> file = managementFile();
    return policyOf(file.get(), u"print_policy", u"0x69");
}

void Connection::applied(Applied what, bool success, const String*) { m_acknowledgements.push_back({what, success}); }

std::vector<Connection::Acknowledgement> Connection::takeAcknowledgements() {
    std::vector<Acknowledgement> taken;
    taken.swap(m_acknowledgements);
    return taken;
}

}  // namespace tsr::management
