#pragma once
// Usage events and the display names of storage services. Events go only to an analytics object
// that has been set: the program sets none, so nothing leaves the machine; tests set the headless
// one, which keeps what it was sent.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/String.h"

namespace tsr {

class AnalyticsObject : public Object {
public:
    virtual void sendEvent(const String* category, const String* action, const String* label, int64_t value) = 0;
};

class HeadlessAnalytics : public AnalyticsObject {
public:
    struct Event {
        std::string category;
        std::string action;
        // Empty for an event without a label.
        std::string label;
        int64_t value;
    };
    void sendEvent(const String* category, const String* action, const String* label, int64_t value) override;
    const std::vector<Event>& events() const { return m_events; }

private:
    std::vector<Event> m_events;
};

// Null stops the events.
void SetAnalyticsObject(Ref<AnalyticsObject> analytics);
AnalyticsObject* GetAnalyticsObject();
// label may be null.
void SendAnalyticsEvent(const String* category, const String* action, const String* label, int64_t value);

// Codes 0 to 15 are the storage service types; any other code, -1 among them, names local files
// (defined with the other utility functions, UIFoundationFunctions.cpp).
Ref<String> ServiceDisplayName(int32_t serviceType);

}  // namespace tsr
