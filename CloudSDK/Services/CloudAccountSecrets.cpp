#include "CloudSDK/Services/CloudAccountSecrets.h"

#include <map>
#include <mutex>
#include <optional>

#include "CloudSDK/Services/CloudKeyStore.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Log.h"
#include "platform/store/PlatformPropertyList.h"

namespace tsr::CloudAccountSecrets {

namespace PS = platformstore;

namespace {

constexpr const char* kSecretsService = "CloudServices";
constexpr const char* kSecretsItem = "accounts";

struct SecretsState {
    std::mutex lock;
    bool loaded = false;
    std::string folder;  // the key file the values were read from
    std::map<std::string, std::string> values;
    // Names set (a value) or removed (none) since the last write.
    std::map<std::string, std::optional<std::string>> changes;
    int batches = 0;
};

SecretsState& secretsState() {
    static auto* state = new SecretsState();
    return *state;
}

std::map<std::string, std::string> parseSecretsItem(const std::string& bytes) {
    std::map<std::string, std::string> values;
    PS::PropertyListNode node = PS::ParsePropertyListDictionary(bytes);
    if (!node) return values;
    const Ref<Object> parsed = PS::ObjectFromPropertyListNode(node);
    PS::FreePropertyListNode(node);
    if (const Dictionary* dictionary = cast<Dictionary>(parsed.get()))
        for (const auto& [key, value] : dictionary->entries()) {
            const String* name = cast<String>(key.get());
            const String* secret = cast<String>(value.get());
            if (name && secret) values[name->toUTF8()] = secret->toUTF8();
        }
    return values;
}

// The stored item's values, or nothing when the key file cannot be read.
std::optional<std::map<std::string, std::string>> readSecretsItem(PS::KeyStore& store) {
    std::string bytes;
    const PS::KeyStore::Status status = store.find(kSecretsService, kSecretsItem, &bytes);
    if (status == PS::KeyStore::Status::NotFound) return std::map<std::string, std::string>();
    if (status != PS::KeyStore::Status::Success) return std::nullopt;
    return parseSecretsItem(bytes);
}

// Under the lock: the values of the current key file, read once.
std::optional<PS::KeyStore> loadSecretsLocked(SecretsState& state) {
    std::optional<PS::KeyStore> store = CloudAccountKeyStore();
    if (!store) return store;
    if (!state.loaded || state.folder != store->folder()) {
        std::optional<std::map<std::string, std::string>> read = readSecretsItem(*store);
        if (!read) Log("account secrets: the key file could not be read: %s", store->lastError().c_str());
        state.values = read ? std::move(*read) : std::map<std::string, std::string>();
        state.changes.clear();
        state.folder = store->folder();
        state.loaded = true;
    }
    return store;
}

void writeSecretsLocked(SecretsState& state) {
    if (state.changes.empty()) return;
    std::optional<PS::KeyStore> store = loadSecretsLocked(state);
    if (!store) {
        Log("account secrets: there is no key file; passwords and tokens are kept for this run only");
        return;
    }
    std::optional<std::map<std::string, std::string>> current = readSecretsItem(*store);
    if (!current) {
        Log("account secrets: the key file could not be read: %s", store->lastError().c_str());
        return;
    }
    for (const auto& [name, value] : state.changes) {
        if (value) (*current)[name] = *value;
        else current->erase(name);
    }
    Ref<MutableDictionary> dictionary = MutableDictionary::create();
    for (const auto& [name, value] : *current)
        dictionary->setObjectForKey(String::fromUTF8(value), String::fromUTF8(name));
    PS::PropertyListNode node = PS::NewPropertyListNode(dictionary);
    const std::string bytes = node ? PS::PropertyListToXML(node) : std::string();
    if (node) PS::FreePropertyListNode(node);
    PS::KeyStore::Status status = store->update(kSecretsService, kSecretsItem, bytes);
    if (status == PS::KeyStore::Status::NotFound) status = store->add(kSecretsService, kSecretsItem, bytes);
    if (status != PS::KeyStore::Status::Success) {
        Log("account secrets: the key file did not take the secrets: %s", store->lastError().c_str());
        return;
    }
    state.values = std::move(*current);
    state.changes.clear();
}

}  // namespace

bool Find(const std::string& name, Ref<String>* value) {
    SecretsState& state = secretsState();
    std::lock_guard<std::mutex> hold(state.lock);
    if (!loadSecretsLocked(state)) return false;
    const auto changed = state.changes.find(name);
    if (changed != state.changes.end()) {
        if (!changed->second) return false;
        *value = String::fromUTF8(*changed->second);
        return true;
    }
    const auto found = state.values.find(name);
    if (found == state.values.end()) return false;
    *value = String::fromUTF8(found->second);
    return true;
}

void Set(const std::string& name, const String* value) {
    SecretsState& state = secretsState();
    std::lock_guard<std::mutex> hold(state.lock);
    if (!loadSecretsLocked(state)) {
        Log("account secrets: there is no key file; the password and token are not kept");
        return;
    }
    std::optional<std::string> wanted;
    if (value && value->length() > 0) wanted = value->toUTF8();
    const auto stored = state.values.find(name);
    const bool same = wanted ? stored != state.values.end() && stored->second == *wanted : stored == state.values.end();
    if (same) state.changes.erase(name);
    else state.changes[name] = wanted;
    if (state.batches == 0) writeSecretsLocked(state);
}

Batch::Batch() {
    SecretsState& state = secretsState();
    std::lock_guard<std::mutex> hold(state.lock);
    ++state.batches;
}

Batch::~Batch() {
    SecretsState& state = secretsState();
    std::lock_guard<std::mutex> hold(state.lock);
    if (--state.batches == 0) writeSecretsLocked(state);
}

std::string ReadStoredSecret(const std::string& keyFolder, const std::string& name) {
    PS::KeyStore store(keyFolder);
    std::optional<std::map<std::string, std::string>> values = readSecretsItem(store);
    if (!values) return "(none)";
    const auto found = values->find(name);
    return found == values->end() ? "(none)" : found->second;
}

}  // namespace tsr::CloudAccountSecrets
