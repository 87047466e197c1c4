#pragma once
// What the launch calls of the outside services that have no counterpart here: the usage-analytics
// reporter, the crash reporter and the cross-promotion library take every call and send nothing
// anywhere; they keep what they were told so that the launch can be checked. Also the launch's
// reach into the application's resources and its atomic write.
#include <string>
#include <vector>

#include "Classes/UI/Analytics.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr {

class UsageAnalyticsTracker : public AnalyticsObject {
public:
    explicit UsageAnalyticsTracker(Ref<String> trackingId) : m_trackingId(std::move(trackingId)) {}
    void sendEvent(const String*, const String*, const String*, int64_t) override {}
    void sendView(const String*) {}
    void setAppName(Ref<String> name) { m_appName = std::move(name); }
    void setAppVersion(Ref<String> version) { m_appVersion = std::move(version); }
    void setAnonymize(bool anonymize) { m_anonymize = anonymize; }
    String* trackingId() const { return m_trackingId.get(); }
    String* appName() const { return m_appName.get(); }
    String* appVersion() const { return m_appVersion.get(); }
    bool anonymize() const { return m_anonymize; }

private:
    Ref<String> m_trackingId;
    Ref<String> m_appName;
    Ref<String> m_appVersion;
    bool m_anonymize = false;
};

class UsageAnalyticsReporter {
public:
    static UsageAnalyticsReporter& shared();
    void setTrackUncaughtExceptions(bool track) { m_trackUncaughtExceptions = track; }
    void setDispatchInterval(double seconds) { m_dispatchInterval = seconds; }
    Ref<UsageAnalyticsTracker> trackerWithTrackingId(const String* trackingId);
    // The user's opt-out.
    bool optOut() const { return m_optOut; }
    void setOptOut(bool optOut) { m_optOut = optOut; }
    bool trackUncaughtExceptions() const { return m_trackUncaughtExceptions; }
    double dispatchInterval() const { return m_dispatchInterval; }

private:
    bool m_trackUncaughtExceptions = false;
    double m_dispatchInterval = 0;
    bool m_optOut = false;
};

// A screen shown, through the shared analytics object; nothing while none is set.
void SendAnalyticsView(const String* screen);

class CrashReporter {
public:
    // The build's crash-reporting key: 40 lower-case hexadecimal digits.
    static constexpr const char* kApplicationKey = "0000000000000000000000000000000000000000";
    static CrashReporter& shared();
    void startWithKey(const char* key) { m_key = key; }
    const std::string& key() const { return m_key; }

private:
    std::string m_key;
};

class CrossPromotion {
public:
    static CrossPromotion& shared();
    void startWithKey(const String* key, bool localBadgeCounting);
    bool started() const { return m_started; }

private:
    bool m_started = false;
    bool m_localBadgeCounting = false;
};

// The application resource NAME.TYPE (resources/ beside the program, or the source tree's above
// its build folder); none when it is not there.
Ref<Data> ApplicationResourceData(const String* name, const String* type);
// The same in the resources' images folder.
Ref<Data> ApplicationResourceImageData(const String* name, const String* type);
// Where resources are looked for, nearest first.
std::vector<std::string> ApplicationResourceFolders();
// The data written to a temporary file beside the path, flushed and renamed over it.
bool WriteDataAtomically(const Data* data, const String* path);

}  // namespace tsr
