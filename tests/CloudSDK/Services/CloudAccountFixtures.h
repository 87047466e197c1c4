#pragma once
// What the account tests share: a form control standing in for the account form's text fields and
// switches, a target that records what a service reports through its pairs, a kind of account
// that saves without a credential check and has a read-only field, the key file and a settings
// file of a test's own, and the storage library's facade started with every kind enabled.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudAccountSecrets.h"
#include "CloudSDK/Services/CloudOfficeFileManager.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudServiceAccountDefinition.h"
#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "CloudSDK/Services/StorageService.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"
#include "platform/store/PlatformKeyStore.h"
#include "platform/store/PlatformUserDefaults.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {

class FakeFormControl : public CloudFormControl {
public:
    explicit FakeFormControl(Kind kind, const char* text = nullptr) : m_kind(kind) {
        if (text) m_text = String::fromUTF8(text);
    }
    Kind controlKind() const override { return m_kind; }
    Ref<String> text() const override { return m_text; }
    void setText(const String* text) override { m_text = text ? String::create(text->view()) : nullptr; }
    bool isOn() const override { return m_on; }
    void addValueChangedHandler(std::function<void(CloudFormControl*)> handler) override {
        m_handlers.push_back(std::move(handler));
    }
    // What the user does: types a text, or turns the switch.
    void type(const char* text) {
        m_text = String::fromUTF8(text);
        changed();
    }
    void turn(bool on) {
        m_on = on;
        changed();
    }
    size_t handlerCount() const { return m_handlers.size(); }

private:
    void changed() {
        for (auto& handler : m_handlers) handler(this);
    }
    Kind m_kind;
    Ref<String> m_text;
    bool m_on = false;
    std::vector<std::function<void(CloudFormControl*)>> m_handlers;
};

// Everything a service reports, in order: "<pair> <argument>".
class PairRecorder : public Object {
public:
    std::vector<std::string> reports;

    static std::string describe(const Object* argument) {
        if (!argument) return "(none)";
        if (const String* text = cast<const String>(argument)) return "'" + text->toUTF8() + "'";
        if (const CloudBaseItem* item = cast<const CloudBaseItem>(argument))
            return "item " + (item->itemName() ? item->itemName()->toUTF8() : std::string("(unnamed)"));
        return "object";
    }
    template <int N>
    static void record(Object* target, Object* argument) {
        static const char* const names[] = {"loaded", "deleted", "created", "error",
                                            "saved",  "renamed", "listed",  "authenticated"};
        auto* self = static_cast<PairRecorder*>(target);
        std::string report = std::string(names[N]) + " " + describe(argument);
        // A listing that failed says why with its end.
        if (N == 6 && self->m_pService && self->m_pService->listingFailure())
            report += " failed " + describe(self->m_pService->listingFailure());
        self->reports.push_back(report);
    }
    void attach(StorageService* service) {
        m_pService = service;
        service->setLoadedDelegate(this, &record<0>);
        service->setDeletedDelegate(this, &record<1>);
        service->setCreatedFolderDelegate(this, &record<2>);
        service->setErrorDelegate(this, &record<3>);
        service->setSavedDelegate(this, &record<4>);
        service->setRenamedDocumentDelegate(this, &record<5>);
        service->setGetDocumentsDelegate(this, &record<6>);
        service->setAuthenticateDelegate(this, &record<7>);
    }
    // Turns the main run loop until a report arrives, at most the given seconds.
    bool waitForReport(double seconds = 30) {
        const size_t before = reports.size();
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (reports.size() == before && std::chrono::steady_clock::now() < until)
            if (RunLoop::mainRunLoop().runOnce() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return reports.size() > before;
    }

private:
    const StorageService* m_pService = nullptr;  // the account attached, which outlives the recorder's use
};

// A kind with a description, a read-only code set by its service, and a switch; no credentials
// and no check on save.
class NoteServiceDefinition : public CloudServiceAccountDefinition {
public:
    static NoteServiceDefinition* sharedManager() {
        static NoteServiceDefinition* const made = make<NoteServiceDefinition>().detach();
        return made;
    }
    NoteServiceDefinition() {
        const Ref<Array> only = Array::create({
            CloudServicePropertyField::initWithData("NoteServiceDefinition", u"desc"_s, u"Description"_s, u""_s,
                                                    u"Notes"_s, PropertyFieldText, 0, nullptr),
            CloudServicePropertyField::initWithData("NoteServiceDefinition", u"code"_s, u"Code"_s, u"Set on Save"_s,
                                                    nullptr, PropertyFieldReadOnly, 0, nullptr),
            CloudServicePropertyField::initWithData("NoteServiceDefinition", u"convert"_s, u"Convert"_s, u""_s,
                                                    Number::withBool(false), PropertyFieldSwitch, 0, nullptr),
        });
        initWithData({0, 0}, nullptr, nullptr, Array::create({only}), false, 77, "StorageService", u"notes.png"_s,
                     u"drive_notes.png"_s, u"Notes"_s, u"notes.invalid"_s, nullptr, nullptr);
    }
    Ref<String> validateAccount(StorageService* account) override {
        return StorageService::validateUniqueNameInAccount(account);
    }
};

inline std::string textOf(const Object* value) {
    if (!value) return "(none)";
    if (const String* text = cast<const String>(value)) return text->toUTF8();
    if (const Number* number = cast<const Number>(value)) return number->boolValue() ? "on" : "off";
    return "(other)";
}

// An account secret the key file in folder holds, or "(none)".
inline std::string keyFileSecret(const std::string& folder, const std::string& account) {
    return CloudAccountSecrets::ReadStoredSecret(folder, account);
}

// The key file in a folder of the test's own for as long as it lives.
class KeyStoreScope {
public:
    KeyStoreScope() { StorageService::setKeyStoreFolder(m_folder.native("keys")); }
    ~KeyStoreScope() { StorageService::setKeyStoreFolder(""); }
    std::string folder() const { return m_folder.native("keys"); }
    std::string secret(const std::string& account) const { return keyFileSecret(folder(), account); }

private:
    TemporaryFolder m_folder;
};

// The library's settings over one property-list file.
class SettingsFileStore : public CloudOfficeFileManagerBase {
public:
    explicit SettingsFileStore(std::string path) : m_store(std::move(path)) {}
    Ref<Object> objectForKey(const String* key) override { return m_store.objectForKey(key); }
    void setObject(Object* object, const String* key) override { m_store.setObject(object, key); }
    void removeObjectForKey(const String* key) override { m_store.removeObjectForKey(key); }
    bool synchronize() override { return m_store.synchronize(); }
    const std::string& path() const { return m_store.filePath(); }

private:
    platformstore::PlatformUserDefaults m_store;
};

// The facade started once per test program, with no identifiers. A program whose tests launch
// the application (which starts the facade itself, in the home a test chooses) defines
// TSR_CLOUD_FIXTURES_WITHOUT_ENVIRONMENT before including this header: started here, the facade
// would have read the settings of the program's home before any test could choose another.
#ifndef TSR_CLOUD_FIXTURES_WITHOUT_ENVIRONMENT
class CloudServicesEnvironment : public ::testing::Environment {
public:
    void SetUp() override { CloudServiceSDK::sharedManager()->initialiseCloudServices(nullptr); }
};
inline ::testing::Environment* const kCloudServicesEnvironment =
    ::testing::AddGlobalTestEnvironment(new CloudServicesEnvironment);
#endif

// For one test: every kind enabled, the shared account list empty and kept in a settings file of
// the test's own (settingsPath), the key file in a folder of its own; all undone at the end.
// The account form as the account screens fill it: every field's control at its place, showing
// the account's values, typed into by field position.
struct CloudAccountForm {
    std::vector<Ref<FakeFormControl>> controls;
    explicit CloudAccountForm(StorageService* account) {
        account->startAccountEdit();
        for (int32_t group = 0; group < account->groupCount(); ++group)
            for (int32_t row = 0; row < account->fieldCountForGroup(group); ++row) {
                const bool isSwitch =
                    account->fieldAtIndexPath({group, row})->propertyFieldType() == PropertyFieldSwitch;
                Ref<FakeFormControl> control =
                    make<FakeFormControl>(isSwitch ? CloudFormControl::Kind::Switch : CloudFormControl::Kind::Text);
                if (!isSwitch) control->setText(cast<String>(account->valueAtIndexPath({group, row})));
                account->setUIControlForIndexPath({group, row}, control);
                controls.push_back(control);
            }
    }
    FakeFormControl* at(StorageService* account, CloudIndexPath position) {
        return static_cast<FakeFormControl*>(account->UIControlForIndexPath(position).get());
    }
};

class CloudServicesScope {
public:
    CloudServicesScope() : m_settings(m_folder.native("settings.plist")) {
        StorageService::setKeyStoreFolder(m_folder.native("keys"));
        reset();
        CloudServiceAccountManager::sharedManager()->setSettings(&m_settings);
    }
    ~CloudServicesScope() {
        reset();
        CloudServiceAccountManager::sharedManager()->setSettings(nullptr);
        StorageService::setKeyStoreFolder("");
    }
    CloudServicesScope(const CloudServicesScope&) = delete;
    CloudServicesScope& operator=(const CloudServicesScope&) = delete;

    SettingsFileStore& settings() { return m_settings; }
    std::string settingsPath() const { return m_folder.native("settings.plist"); }
    std::string keysFolder() const { return m_folder.native("keys"); }
    const TemporaryFolder& folder() const { return m_folder; }
    std::string secret(const std::string& account) const { return keyFileSecret(keysFolder(), account); }

private:
    static void reset() {
        CloudServiceAccountManager::sharedManager()->setAccounts(nullptr);
        CloudServiceSDK::sharedManager()->setServiceTypeEnabled(-1, true);
    }
    TemporaryFolder m_folder;
    SettingsFileStore m_settings;
};

// "folder NAME" or "file NAME.EXT" of each entry a service publishes for the folder (its root
// without one), in order.
inline std::vector<std::string> CloudPublishedNames(StorageService* service, CloudBaseItem* folder) {
    std::vector<std::string> names;
    Ref<MutableArray> entries = service->enumerateFiles(folder);
    for (uint32_t i = 0; entries && i < entries->count(); ++i) {
        auto* item = cast<CloudBaseItem>(entries->objectAtIndex(i));
        names.push_back((item->isFolder() ? "folder " : "file ") + item->itemFullName()->toUTF8());
    }
    return names;
}

// The published entry of the folder with that full name, or none.
inline CloudBaseItem* CloudPublishedEntry(StorageService* service, CloudBaseItem* folder, const std::string& fullName) {
    Ref<MutableArray> entries = service->enumerateFiles(folder);
    for (uint32_t i = 0; entries && i < entries->count(); ++i) {
        auto* item = cast<CloudBaseItem>(entries->objectAtIndex(i));
        if (item->itemFullName()->toUTF8() == fullName) return item;
    }
    return nullptr;
}

}  // namespace tsr::testing
