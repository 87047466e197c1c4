/*
 * Keeps one process-wide analytics object in a function-local static and forwards events to it,
 * dropping them while the slot is empty.
 */
#include "Classes/UI/Analytics.h"

namespace tsr {

namespace {
Ref<AnalyticsObject>& analyticsObjectSlot() {
    static Ref<AnalyticsObject> slot;
    return slot;
}
}  // namespace

void HeadlessAnalytics::sendEvent(const String* category, const String* action, const String* label, int64_t value) {
    // The texts are copied out as UTF-8, so a kept event does not depend on the strings handed in;
    // a null one is stored as empty.
    m_events.push_back(Event{category ? category->toUTF8() : std::string(), action ? action->toUTF8() : std::string(),
                             label ? label->toUTF8() : std::string(), value});
}

void SetAnalyticsObject(Ref<AnalyticsObject> analytics) { analyticsObjectSlot() = std::move(analytics); }

AnalyticsObject* GetAnalyticsObject() { return analyticsObjectSlot().get(); }

void SendAnalyticsEvent(const String* category, const String* action, const String* label, int64_t value) {
    if (AnalyticsObject* analytics = analyticsObjectSlot().get()) analytics->sendEvent(category, action, label, value);
}

}  // namespace tsr
