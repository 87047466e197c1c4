#include "webdav/WebDAVServerNotifications.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

#include "CloudSDK/Services/CloudOfficeFileManager.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Number.h"
#include "webdav/WebDAVContextObject.h"

namespace tsr {

namespace {

// Written once at launch before any server exists, read afterwards from the server thread.
std::atomic<bool> g_bKeepFileNames{true};
std::atomic<bool> g_bAllowFolderCreation{true};
std::atomic<bool> g_bAllowUploads{true};

struct ServerChangeQueue {
    std::mutex lock;
    std::deque<Ref<NotificationObject>> records;
};

ServerChangeQueue& serverChangeQueue() {
    static ServerChangeQueue* queue = new ServerChangeQueue();
    return *queue;
}

struct ServerNotifierList {
    // Recursive: a notifier's action may register or remove a notifier.
    std::recursive_mutex lock;
    std::vector<Ref<WebDAVNotifier>> notifiers;
};

ServerNotifierList& serverNotifierList() {
    static ServerNotifierList* list = new ServerNotifierList();
    return *list;
}

// Paths of announced uploads; main thread only.
std::vector<Ref<String>>& serverTransferList() {
    static std::vector<Ref<String>>* list = new std::vector<Ref<String>>();
    return *list;
}

std::vector<Ref<String>>::iterator findServerTransfer(const String* path) {
    auto& list = serverTransferList();
    return std::find_if(list.begin(), list.end(),
                        [path](const Ref<String>& entry) { return CloudRirizoReruzu::MatchStringNoCase(entry, path); });
}

void postServerNotification(const char16_t* name, const Dictionary* userInfo) {
    NotificationCenter::defaultCenter().postNotification(String::create(std::u16string_view(name)), userInfo);
}

Ref<Dictionary> transferUserInfo(const NotificationObject* record, uint64_t size) {
    Ref<MutableDictionary> info = MutableDictionary::create();
    info->setObjectForKey(Number::withInt(static_cast<int64_t>(size)), String::create(std::u16string_view(u"size")));
    info->setObjectForKey(
        record->m_psFile ? Ref<Object>(record->m_psFile) : Ref<Object>(String::create(std::u16string())),
        String::create(std::u16string_view(u"filename")));
    return info;
}

void removeScrollPosition(const String* path) {
    std::u16string key(u"scrollY_");
    if (path) key.append(path->view());
    CloudOfficeFileManager::defaultManager()->removeObjectForKey(String::create(std::move(key)));
}

// Whether the record's action took place.
bool handleServerNotification(const NotificationObject* record) {
    switch (record->m_eType) {
        case ServerNotificationFileAdded: postServerNotification(u"file_added", nullptr); return true;
        case ServerNotificationFileModified: removeScrollPosition(record->m_psFile); return true;
        case ServerNotificationFileDeleted:
            removeScrollPosition(record->m_psFile);
            postServerNotification(u"file_deleted", nullptr);
            return true;
        case ServerNotificationUploadStarted:
            if (record->m_ulSize <= kServerTransferThreshold) return false;
            serverTransferList().push_back(record->m_psFile ? record->m_psFile->copy()
                                                            : String::create(std::u16string()));
            postServerNotification(u"transfer_started", transferUserInfo(record, record->m_ulSize));
            return true;
        case ServerNotificationUploadProgress:
            if (findServerTransfer(record->m_psFile) == serverTransferList().end()) return false;
            postServerNotification(u"transfer_progressed", transferUserInfo(record, record->m_ulSize));
            return true;
        case ServerNotificationUploadFinished: {
            if (findServerTransfer(record->m_psFile) == serverTransferList().end()) return false;
            postServerNotification(u"transfer_finished", transferUserInfo(record, 0));
            // The observers ran on this thread and may have changed the list: look again.
            auto entry = findServerTransfer(record->m_psFile);
            if (entry != serverTransferList().end()) serverTransferList().erase(entry);
            return true;
        }
        default: return false;
    }
}

}  // namespace

Ref<NotificationObject> NotificationObject::init(int32_t type, const String* file, uint64_t size) {
    Ref<NotificationObject> record = make<NotificationObject>();
    record->m_eType = type;
    record->m_psFile = file ? file->copy() : nullptr;
    record->m_ulSize = size;
    return record;
}

void WebDAVNotifier::FileAdded(const String*) {}
void WebDAVNotifier::FileModified(const String*) {}
void WebDAVNotifier::FileDeleted(const String*) {}

Ref<SpreadsheetWebDAVNotifier> SpreadsheetWebDAVNotifier::init(Object* target, std::function<void(Object*)> action) {
    Ref<SpreadsheetWebDAVNotifier> notifier = make<SpreadsheetWebDAVNotifier>();
    notifier->target = target;
    notifier->action = std::move(action);
    return notifier;
}

void SpreadsheetWebDAVNotifier::FileAdded(const String*) {
    if (action) action(target);
}
void SpreadsheetWebDAVNotifier::FileModified(const String*) {
    if (action) action(target);
}
void SpreadsheetWebDAVNotifier::FileDeleted(const String*) {
    if (action) action(target);
}

void SetWebDAVServerOptions(bool keepFileNames, bool allowFolderCreation, bool allowUploads) {
    g_bKeepFileNames = keepFileNames;
    g_bAllowFolderCreation = allowFolderCreation;
    g_bAllowUploads = allowUploads;
}

bool GetWebDAVKeepFileNames() { return g_bKeepFileNames; }
bool GetWebDAVAllowFolderCreation() { return g_bAllowFolderCreation; }
bool GetWebDAVAllowUploads() { return g_bAllowUploads; }

void QueueServerNotification(int32_t type, const String* file, uint64_t size) {
    EnqueueServerNotification(NotificationObject::init(type, file, size));
}

void EnqueueServerNotification(Ref<NotificationObject> record) {
    ServerChangeQueue& queue = serverChangeQueue();
    std::lock_guard<std::mutex> guard(queue.lock);
    queue.records.push_back(std::move(record));
}

Ref<NotificationObject> DequeueServerNotification() {
    ServerChangeQueue& queue = serverChangeQueue();
    std::lock_guard<std::mutex> guard(queue.lock);
    if (queue.records.empty()) return nullptr;
    Ref<NotificationObject> record = std::move(queue.records.front());
    queue.records.pop_front();
    return record;
}

void DispatchServerNotifications() {
    bool handledAny = false;
    // Taken a batch at a time under one lock: a busy server queues two records a download.
    std::deque<Ref<NotificationObject>> batch;
    for (;;) {
        {
            ServerChangeQueue& queue = serverChangeQueue();
            std::lock_guard<std::mutex> guard(queue.lock);
            batch.swap(queue.records);
        }
        if (batch.empty()) break;
        for (const Ref<NotificationObject>& record : batch)
            if (handleServerNotification(record)) handledAny = true;
        batch.clear();
    }
    if (handledAny) NotifyFileModified(nullptr);
}

void NotifyFileModified(const String* file) {
    ServerNotifierList& list = serverNotifierList();
    std::lock_guard<std::recursive_mutex> guard(list.lock);
    // A copy: an action that adds or removes a notifier must not disturb this round.
    const std::vector<Ref<WebDAVNotifier>> round = list.notifiers;
    for (const Ref<WebDAVNotifier>& notifier : round) notifier->FileModified(file);
}

void AddWebDAVServerNotifier(WebDAVNotifier* notifier) {
    if (!notifier) return;
    ServerNotifierList& list = serverNotifierList();
    std::lock_guard<std::recursive_mutex> guard(list.lock);
    list.notifiers.emplace_back(notifier);
}

void RemoveWebDAVServerNotifier(WebDAVNotifier* notifier) {
    ServerNotifierList& list = serverNotifierList();
    std::lock_guard<std::recursive_mutex> guard(list.lock);
    std::erase_if(list.notifiers, [notifier](const Ref<WebDAVNotifier>& entry) { return entry.get() == notifier; });
}

void ReportTransferProgress(WebDAVContextObject* context, uint64_t byteCount, bool force) {
    if (!context) return;
    context->m_ulBytesToNotify += byteCount;
    if (context->m_ulBytesToNotify >= context->m_ulNotifyAfterBytes || force) {
        QueueServerNotification(ServerNotificationUploadProgress, context->m_psFileOrFolder,
                                context->m_ulBytesToNotify);
        context->m_ulBytesToNotify = 0;
    }
}

}  // namespace tsr
