#include "platform/foundation/NotificationCenter.h"

#include <memory>

namespace tsr {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter* center = new NotificationCenter();
    return *center;
}

uint64_t NotificationCenter::addObserver(const String* name, Observer observer) {
    std::lock_guard<std::mutex> guard(m_lock);
    const uint64_t token = m_nextToken++;
    m_entries.push_back(Entry{token, name ? name->copy() : String::create(std::u16string()),
                              std::make_shared<Observer>(std::move(observer))});
    return token;
}

void NotificationCenter::removeObserver(uint64_t token) {
    std::lock_guard<std::mutex> guard(m_lock);
    std::erase_if(m_entries, [token](const Entry& entry) { return entry.token == token; });
}

void NotificationCenter::postNotification(const String* name, const Dictionary* userInfo) {
    if (!name) return;
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const Entry& entry : m_entries)
            if (entry.name->isEqualToString(name)) matching.push_back(entry.observer);
    }
    for (const auto& observer : matching) (*observer)(name, userInfo);
}

}  // namespace tsr
