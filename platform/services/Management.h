#pragma once
// The enterprise-management library, as a layer that does nothing by itself: no management
// service runs here. The application counts as under management only while
// Library/Preferences/management.plist exists in its home; that file's dictionary is then the
// configuration the service would send, and it answers the policies too (absent keys: allowed):
//   "authorised"          boolean, default true: state 1 (authorised), false: state 0
//   "retired"             boolean, default false: true gives state 2 (retired)
//   "status_message"      text: the authorisation message
//   "open_in_policy"      integer, default 1: 0 none, 1 any application, 2 only the allowed list
//   "open_in_allowed"     array of application identifiers (texts)
//   "pasteboard_policy"   integer, default 1
//   "print_policy"        integer, default 1
//   "features"            older deployments' form: a dictionary from a feature id in hexadecimal
//                         ("0x64") to a boolean; false for 0x64, 0x65 or 0x69 turns the
//                         pasteboard, open-in or print policy to 0
// Every other key belongs to the configuration alone. The events go to the delegate on the
// thread that starts the layer or checks for changes (the main thread).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/String.h"

namespace tsr::management {

// The authorisation states the service reports.
enum : int32_t { kStateUnauthorised = 0, kStateAuthorised = 1, kStateRetired = 2 };

// The dictionary of a deployment's file in Library/Preferences of the application's home
// ("management.plist", "services.plist"); none when it is missing or not a property list.
Ref<Dictionary> ReadPreferencesFile(const char* name);

class Delegate {
public:
    virtual ~Delegate() = default;
    virtual void authorisationStateChanged(int32_t state, const String* message) = 0;
    virtual void configurationChanged(const Dictionary* configuration) = 0;
    virtual void openInPolicyChanged(int32_t policy, const Array* allowed) = 0;
    virtual void pasteboardPolicyChanged(int32_t policy) = 0;
    virtual void printPolicyChanged(int32_t policy) = 0;
};

// The library's shared connection.
class Connection : public Object {
public:
    // Made on first use, never released.
    static Connection* shared();

    void setDelegate(Delegate* delegate) { m_delegate = delegate; }
    Delegate* delegate() const { return m_delegate; }
    // Reads the file and, when it exists, tells the delegate its state, configuration and
    // policies. The launch options are not used here.
    void startWithLaunchOptions(const Dictionary* launchOptions);
    // Reads the file again and tells the delegate everything once more when it changed since the
    // last time (written, replaced or removed); the application calls it on activation.
    void checkForChanges();
    // Stops listening: no events until the next start (an application that ends, tests).
    void stop();

    // The answers, read from the file at each question.
    bool isUnderManagement() const;
    int32_t authorisationState() const;
    Ref<String> authorisationMessage() const;
    int32_t openInPolicy() const;
    // The allowed list as the file holds it: none when it is missing, whatever the file put there
    // otherwise (the caller checks each entry's type).
    Ref<Object> openInAllowedList() const;
    int32_t pasteboardPolicy() const;
    int32_t printPolicy() const;

    // Acknowledgements, as the service expects them; kept in order for diagnostics and tests.
    enum class Applied : uint8_t { State, Configuration, OpenInPolicy, PasteboardPolicy, PrintPolicy };
    void applied(Applied what, bool success, const String* message);
    struct Acknowledgement {
        Applied what;
        bool success;
    };
    // What was acknowledged since the last call; the list is emptied.
    std::vector<Acknowledgement> takeAcknowledgements();

private:
    void deliver(const Dictionary* file);

    Delegate* m_delegate = nullptr;
    bool m_started = false;
    // The file's bytes at the last delivery; "" when it was missing.
    std::string m_lastBytes;
    std::vector<Acknowledgement> m_acknowledgements;
};

}  // namespace tsr::management
