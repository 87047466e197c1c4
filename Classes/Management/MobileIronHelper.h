#pragma once
// The enterprise-management glue: one shared instance starts the management library
// (platform/services/Management.h), is its delegate, follows its authorisation state and its
// configuration (the e-mail and file-sharing switches and the storage services through
// MobileIronCloudServicePolicy) and answers the application's questions: under management,
// authorised, the status message, whether a document may go to another application, whether a
// feature is allowed. Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/foundation/Dictionary.h"
#include "platform/services/Management.h"

namespace tsr {

// The dictionary of a deployment's file in Library/Preferences of the application's home
// ("management.plist", "services.plist"); none when it is missing or not a property list.
Ref<Dictionary> ReadApplicationPreferencesFile(const char* name);

class MobileIronHelper : public Object, public management::Delegate {
public:
    // The shared instance, made on the first call and never released.
    static MobileIronHelper* defaultInstance();

    // Both switches off, then the library started with this instance as its delegate; answers
    // YES when the application is not under management, otherwise IsAuthorised.
    bool SetupWithLaunchOptions(const Dictionary* launchOptions);
    bool IsAuthorised();
    bool IsUnderMobileIronControl();
    Ref<String> GetStatusText();
    bool CanOpenInto(const String* bundleIdentifier);
    bool IsFeatureEnabled(uint32_t feature);

    bool emailPolicyEnabled() const { return m_bEmailPolicyEnabled; }
    void setEmailPolicyEnabled(bool enabled) { m_bEmailPolicyEnabled = enabled; }
    bool fileSharingPolicyEnabled() const { return m_bFileSharingPolicyEnabled; }
    // Observers of "m_bFileSharingPolicyEnabled" are told after every assignment.
    void setFileSharingPolicyEnabled(bool enabled);
    uint64_t addFileSharingPolicyObserver(std::function<void(bool)> observer);
    void removeFileSharingPolicyObserver(uint64_t token);
    management::Connection* connection() const { return m_connection.get(); }
    void setConnection(Ref<management::Connection> connection) { m_connection = std::move(connection); }
    Dictionary* lastReceivedPolicies() const { return m_dictLastReceivedPolicies.get(); }

    // Steps of a configuration once it is accepted: the switches and the storage services from
    // its words (for the benchmark too).
    void applyConfiguration(const Dictionary* configuration);

    // The library's events.
    void authorisationStateChanged(int32_t state, const String* message) override;
    void configurationChanged(const Dictionary* configuration) override;
    void openInPolicyChanged(int32_t policy, const Array* allowed) override;
    void pasteboardPolicyChanged(int32_t policy) override;
    void printPolicyChanged(int32_t policy) override;

private:
    bool m_bEmailPolicyEnabled = false;
    bool m_bFileSharingPolicyEnabled = false;
    Ref<management::Connection> m_connection;
    Ref<Dictionary> m_dictLastReceivedPolicies;
    struct FileSharingObserver {
        uint64_t token;
        std::function<void(bool)> observer;
    };
    std::vector<FileSharingObserver> m_fileSharingObservers;
    uint64_t m_nextObserverToken = 1;
};

}  // namespace tsr
