#pragma once
// What the account tests share: a form control standing in for the account form's text fields and
// switches, a target that records what a service reports through its pairs, and a kind of account
// that saves without a credential check and has a read-only field.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudServiceAccountDefinition.h"
#include "CloudSDK/Services/StorageService.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"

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
        static_cast<PairRecorder*>(target)->reports.push_back(std::string(names[N]) + " " + describe(argument));
    }
    void attach(StorageService* service) {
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

}  // namespace tsr::testing
