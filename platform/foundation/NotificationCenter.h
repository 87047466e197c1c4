#pragma once
// Application-wide notifications by name: a poster hands over a name and an optional user-info
// dictionary, and every observer of that name is called on the posting thread, in the order in
// which the observers were added.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/foundation/Dictionary.h"
#include "platform/foundation/String.h"

namespace tsr {

class NotificationCenter {
public:
    using Observer = std::function<void(const String* name, const Dictionary* userInfo)>;

    // Made on first use, never released.
    static NotificationCenter& defaultCenter();

    // Answers a token for removeObserver.
    uint64_t addObserver(const String* name, Observer observer);
    void removeObserver(uint64_t token);
    // Observers run outside the center's lock, so one may add or remove observers or post again.
    void postNotification(const String* name, const Dictionary* userInfo);

private:
    struct Entry {
        uint64_t token;
        Ref<String> name;
        std::shared_ptr<Observer> observer;
    };
    std::mutex m_lock;
    std::vector<Entry> m_entries;
    uint64_t m_nextToken = 1;
};

}  // namespace tsr
