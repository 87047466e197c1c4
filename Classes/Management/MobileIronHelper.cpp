#include "Classes/Management/MobileIronHelper.h"

#include <algorithm>

#include "Classes/BuildConfiguration.h"
#include "Classes/Management/MobileIronCloudServicePolicy.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/Analytics.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "CloudSDK/CloudServiceSDK.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "platform/foundation/Number.h"

namespace tsr {

namespace {

// Longer keys and values are none the glue knows: they are skipped before any comparison.
constexpr size_t kLongestConfigurationKey = 64;
constexpr size_t kLongestConfigurationValue = 16;

// 1 enabled, 0 disabled, -1 neither of the twelve words.
int configurationWordValue(const String* value) {
    for (const char16_t* word : {u"enabled", u"yes", u"true", u"on", u"y", u"1"})
        if (RirizoReruzu::MatchStringLiteralNoCase(value, String::literal(word).get())) return 1;
    for (const char16_t* word : {u"disabled", u"no", u"false", u"off", u"n", u"0"})
        if (RirizoReruzu::MatchStringLiteralNoCase(value, String::literal(word).get())) return 0;
    return -1;
}

void reloadDocumentLists(RozadeDirudAzaRazuzedi* application) {
    application->reloadData();
    application->reloadDataForAllRootViewControllers();
}

}  // namespace

Ref<Dictionary> ReadApplicationPreferencesFile(const char* name) { return management::ReadPreferencesFile(name); }

MobileIronHelper* MobileIronHelper::defaultInstance() {
    static MobileIronHelper* const shared = [] {
        auto* made = new MobileIronHelper();
        made->retain();
        return made;
    }();
    return shared;
}

bool MobileIronHelper::SetupWithLaunchOptions(const Dictionary* launchOptions) {
    m_bEmailPolicyEnabled = false;
    setFileSharingPolicyEnabled(false);
    management::Connection* library = management::Connection::shared();
    library->setDelegate(this);
    setConnection(Ref<management::Connection>(library));
    library->startWithLaunchOptions(launchOptions);
    if (!IsUnderMobileIronControl()) return true;
    return IsAuthorised();
}

bool MobileIronHelper::IsAuthorised() {
    if (!m_connection) return false;
    return m_connection->authorisationState() == management::kStateAuthorised;
}

bool MobileIronHelper::IsUnderMobileIronControl() {
    RozadeDirudAzaRazuzedi* application = RozadeDirudAzaRazuzedi::shared();
    return application && application->GetUnderMobileIronControl();
}

Ref<String> MobileIronHelper::GetStatusText() {
    management::Connection* library = m_connection ? m_connection.get() : management::Connection::shared();
    return library->authorisationMessage();
}

bool MobileIronHelper::CanOpenInto(const String* bundleIdentifier) {
    management::Connection* library = m_connection ? m_connection.get() : management::Connection::shared();
    const int32_t policy = library->openInPolicy();
    if (policy == 1) return true;
    if (policy != 2 || !bundleIdentifier) return false;
    // A missing list, or one of another type, admits nothing, as an empty one does.
    const Ref<Object> list = library->openInAllowedList();
    auto* allowed = cast<Array>(list.get());
    if (!allowed) return false;
    for (const Ref<Object>& entry : allowed->objects()) {
        auto* identifier = cast<String>(entry.get());
        if (identifier && identifier->view() == bundleIdentifier->view()) return true;
    }
    return false;
}

bool MobileIronHelper::IsFeatureEnabled(uint32_t feature) {
    management::Connection* library = m_connection ? m_connection.get() : management::Connection::shared();
    switch (feature) {
        case kFeatureApplicationPasteboard: return library->pasteboardPolicy() == 1;
        case kFeatureOpenInOtherApplication: return library->openInPolicy() != 0;
        case kFeatureEmail: return m_bEmailPolicyEnabled;
        case kFeaturePrinting: return library->printPolicy() == 1;
        case kFeatureInsertPictures: return true;
        case kFeatureSaveAs: return true;
        case kFeatureWifiSharing: return m_bFileSharingPolicyEnabled;
        default: return true;
    }
}

void MobileIronHelper::setFileSharingPolicyEnabled(bool enabled) {
    m_bFileSharingPolicyEnabled = enabled;
    // A copy: an observer may remove itself while it is told.
    const std::vector<FileSharingObserver> observers = m_fileSharingObservers;
    for (const FileSharingObserver& entry : observers) entry.observer(enabled);
}

uint64_t MobileIronHelper::addFileSharingPolicyObserver(std::function<void(bool)> observer) {
    const uint64_t token = m_nextObserverToken++;
    m_fileSharingObservers.push_back({token, std::move(observer)});
    return token;
}

void MobileIronHelper::removeFileSharingPolicyObserver(uint64_t token) {
    std::erase_if(m_fileSharingObservers, [token](const FileSharingObserver& entry) { return entry.token == token; });
}

void MobileIronHelper::authorisationStateChanged(int32_t state, const String*) {
    RozadeDirudAzaRazuzedi* application = RozadeDirudAzaRazuzedi::shared();
    if (application && IsUnderMobileIronControl()) {
        switch (state) {
            case management::kStateUnauthorised:
                application->setAuthorised(false);
                reloadDocumentLists(application);
                ShowMessageAlert(LocalizedText(String::literal(u"Warning").get()).get(),
                                 LocalizedText(String::literal(u"APP_UNAUTHORIZED_BY_MOBILEIRON").get()).get());
                application->UpdateMobileIronStatusMessage();
                break;
            case management::kStateAuthorised:
                application->setAuthorised(true);
                reloadDocumentLists(application);
                application->UpdateMobileIronStatusMessage();
                break;
            case management::kStateRetired:
                ClearDocumentsFolder();
                // Off and on again: whatever storage policy came before no longer holds.
                CloudServiceSDK::sharedManager()->setServiceTypeEnabled(-1, false);
                CloudServiceSDK::sharedManager()->setServiceTypeEnabled(-1, true);
                application->SetUnderMobileIronControl(false);
                reloadDocumentLists(application);
                ShowMessageAlert(LocalizedText(String::literal(u"Warning").get()).get(),
                                 LocalizedText(String::literal(u"APP_RETIRED_BY_MOBILEIRON").get()).get());
                break;
            default: break;
        }
    } else if (application && state == management::kStateAuthorised) {
        application->SetUnderMobileIronControl(true);
        SendAnalyticsEvent(String::literal(u"Action").get(), String::literal(u"Joined MobileIron Environment").get(),
                           nullptr, 0);
        ShowMessageAlert(LocalizedText(String::literal(u"MobileIron").get()).get(),
                         LocalizedText(String::literal(u"APP_CONTROLLED_BY_MOBILEIRON").get()).get());
    }
    if (m_connection) m_connection->applied(management::Connection::Applied::State, true, nullptr);
}

void MobileIronHelper::configurationChanged(const Dictionary* configuration) {
    if (!m_connection) return;
    if (!IsUnderMobileIronControl()) {
        m_connection->applied(management::Connection::Applied::Configuration, false, nullptr);
        return;
    }
    if (configuration && m_dictLastReceivedPolicies && m_dictLastReceivedPolicies->isEqual(configuration)) {
        m_connection->applied(management::Connection::Applied::Configuration, true, nullptr);
        return;
    }
    m_dictLastReceivedPolicies = configuration ? Ref<Dictionary>(const_cast<Dictionary*>(configuration)) : nullptr;
    applyConfiguration(configuration);
    m_connection->applied(management::Connection::Applied::Configuration, true, nullptr);
}

void MobileIronHelper::applyConfiguration(const Dictionary* configuration) {
    bool emailSeen = false, sharingSeen = false;
    bool email = false, sharing = false;
    if (configuration) {
        for (const auto& [keyObject, valueObject] : configuration->entries()) {
            // Only texts are words; any other type is skipped as an unknown word is.
            auto* key = cast<String>(keyObject.get());
            auto* value = cast<String>(valueObject.get());
            if (!key || !value) continue;
            if (key->view().size() > kLongestConfigurationKey || value->view().size() > kLongestConfigurationValue)
                continue;
            const int word = configurationWordValue(value);
            if (word < 0) continue;
            if (RirizoReruzu::MatchStringLiteralNoCase(key, String::literal(u"FILE_SHARING").get())) {
                sharingSeen = true;
                sharing = word == 1;
            } else if (RirizoReruzu::MatchStringLiteralNoCase(key, String::literal(u"FILE_EMAIL").get())) {
                emailSeen = true;
                email = word == 1;
            } else {
                MobileIronCloudServicePolicy::addCloudPolicyWithKey(key, word == 1);
            }
        }
    }
    m_bEmailPolicyEnabled = emailSeen && email;
    setFileSharingPolicyEnabled(sharingSeen && sharing);
    MobileIronCloudServicePolicy::setNewCloudPolicies();
}

void MobileIronHelper::openInPolicyChanged(int32_t, const Array*) {
    if (m_connection) m_connection->applied(management::Connection::Applied::OpenInPolicy, true, nullptr);
}

void MobileIronHelper::pasteboardPolicyChanged(int32_t) {
    if (m_connection) m_connection->applied(management::Connection::Applied::PasteboardPolicy, true, nullptr);
}

void MobileIronHelper::printPolicyChanged(int32_t) {
    if (m_connection) m_connection->applied(management::Connection::Applied::PrintPolicy, true, nullptr);
}

}  // namespace tsr
