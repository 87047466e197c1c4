/*
 * Carries the server thread's file changes to the main thread and holds the switches and notifiers
 * that go with them. A change is appended to one locked queue, and DispatchServerNotifications,
 * run as timer work, empties it and posts an application notification for those that call for one.
 * Upload progress and finish are posted only for a path whose start was announced, so an upload's
 * three changes must be queued in that order. When a drain has handled at least one change, the
 * registered notifiers are called once, after the whole queue is empty.
 */
#include "webdav/WebDAVServerNotifications.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "CloudSDK/CloudServiceSDK.h"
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
std::atomic<bool> g_bFolderPageISODates{false};

// A queued change: the record itself when one was handed in, else its fields, of which a record
// is made only if one is asked for (most are drained on the main thread, which reads the fields).
struct ServerChange {
    // When this is set, handling reads the type, file and size from the record and ignores the
    // fields below.
    Ref<NotificationObject> record;
    int32_t type = 0;
    Ref<String> file;
    uint64_t size = 0;
};

struct ServerChangeQueue {
    std::mutex lock;
    std::vector<ServerChange> changes;
    // Those before it were dequeued one at a time.
    size_t first = 0;
    // The main thread's batch; its storage goes back to the queue, so that a busy server (two
    // changes a download) appends without allocating.
    std::vector<ServerChange> drained;
};

ServerChangeQueue& serverChangeQueue() {
    // Allocated once and never deleted, so a thread still queueing while the process exits does
    // not meet a destroyed mutex or vector.
    static ServerChangeQueue* queue = new ServerChangeQueue();
    return *queue;
}

struct ServerNotifierList {
    // Recursive: a notifier's action may register or remove a notifier.
    std::recursive_mutex lock;
    // One list entry is one call per round: a notifier added twice is called twice.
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

// Gives the first match or the list's end. The iterator does not outlive a change to the list, so
// nothing that may run observers can come between finding an entry and using it.
std::vector<Ref<String>>::iterator findServerTransfer(const String* path) {
    auto& list = serverTransferList();
    return std::find_if(list.begin(), list.end(),
                        [path](const Ref<String>& entry) { return CloudRirizoReruzu::MatchStringNoCase(entry, path); });
}

void postServerNotification(const char16_t* name, const Dictionary* userInfo) {
    NotificationCenter::defaultCenter().postNotification(String::create(std::u16string_view(name)), userInfo);
}

Ref<Dictionary> transferUserInfo(const String* file, uint64_t size) {
    Ref<MutableDictionary> info = MutableDictionary::create();
    info->setObjectForKey(Number::withInt(static_cast<int64_t>(size)), String::create(std::u16string_view(u"size")));
    // A missing file is sent as an empty string, so observers find an object under "filename" in
    // either case.
    info->setObjectForKey(file ? Ref<Object>(const_cast<String*>(file)) : Ref<Object>(String::create(std::u16string())),
                          String::create(std::u16string_view(u"filename")));
    return info;
}

// The file a change was made to, for the observers that name it.
Ref<Dictionary> changeUserInfo(const String* file) {
    Ref<MutableDictionary> info = MutableDictionary::create();
    info->setObjectForKey(file ? Ref<Object>(const_cast<String*>(file)) : Ref<Object>(String::create(std::u16string())),
                          String::create(std::u16string_view(u"filename")));
    return info;
}

// The key is the prefix followed by the whole path: "/docs/a.xml" gives "scrollY_/docs/a.xml".
// Callers do this before posting, so an observer that reopens the file no longer finds the old
// position.
void removeScrollPosition(const String* path) {
    std::u16string key(u"scrollY_");
    if (path) key.append(path->view());
    CloudOfficeFileManager::defaultManager()->removeObjectForKey(String::create(std::move(key)));
}

// Whether the change's action took place.
bool handleServerNotification(int32_t type, const String* file, uint64_t size) {
    switch (type) {
        case ServerNotificationFileAdded: postServerNotification(u"file_added", changeUserInfo(file)); return true;
        case ServerNotificationFileModified:
            removeScrollPosition(file);
            postServerNotification(u"file_modified", changeUserInfo(file));
            return true;
        case ServerNotificationFileDeleted:
            removeScrollPosition(file);
            postServerNotification(u"file_deleted", changeUserInfo(file));
            return true;
        case ServerNotificationUploadStarted:
            // A size of exactly 1048576 is not announced, 1048577 is. An unannounced path never
            // enters the list, which is what silences its later progress and finish.
            if (size <= kServerTransferThreshold) return false;
            // Listed before the post, so the path already counts as a running transfer when
            // observers run. Two starts for one path make two entries, and each finish takes out
            // one.
            serverTransferList().push_back(file ? file->copy() : String::create(std::u16string()));
            postServerNotification(u"transfer_started", transferUserInfo(file, size));
            return true;
        case ServerNotificationUploadProgress:
            if (findServerTransfer(file) == serverTransferList().end()) return false;
            // The size here is the number of bytes since the previous report, as
            // ReportTransferProgress queues it, not the total so far; an observer has to add them
            // up.
            postServerNotification(u"transfer_progressed", transferUserInfo(file, size));
            return true;
        case ServerNotificationUploadFinished: {
            if (findServerTransfer(file) == serverTransferList().end()) return false;
            postServerNotification(u"transfer_finished", transferUserInfo(file, 0));
            // The observers ran on this thread and may have changed the list: look again.
            auto entry = findServerTransfer(file);
            if (entry != serverTransferList().end()) serverTransferList().erase(entry);
            return true;
        }
        // The two download types end here: they post nothing and do not count as handled, so a
        // drain holding only downloads leaves the notifiers alone.
        default: return false;
    }
}

bool handleServerNotification(const ServerChange& change) {
    if (const NotificationObject* record = change.record)
        return handleServerNotification(record->m_eType, record->m_psFile, record->m_ulSize);
    return handleServerNotification(change.type, change.file, change.size);
}

}  // namespace

Ref<NotificationObject> NotificationObject::init(int32_t type, const String* file, uint64_t size) {
    Ref<NotificationObject> record = make<NotificationObject>();
    record->m_eType = type;
    record->m_psFile = file ? file->copy() : nullptr;
    record->m_ulSize = size;
    return record;
}

// Empty bodies rather than pure virtuals, so a subclass overrides only the changes it cares about.
void WebDAVNotifier::FileAdded(const String*) {}
void WebDAVNotifier::FileModified(const String*) {}
void WebDAVNotifier::FileDeleted(const String*) {}

Ref<SpreadsheetWebDAVNotifier> SpreadsheetWebDAVNotifier::init(Object* target, std::function<void(Object*)> action) {
    Ref<SpreadsheetWebDAVNotifier> notifier = make<SpreadsheetWebDAVNotifier>();
    notifier->target = target;
    notifier->action = std::move(action);
    return notifier;
}

// All three changes run the same action and drop the file name; the action learns only that
// something changed.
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
    // Three separate stores: a reader running between them could see a mix of old and new values,
    // hence the rule that they are set before a server exists.
    g_bKeepFileNames = keepFileNames;
    g_bAllowFolderCreation = allowFolderCreation;
    g_bAllowUploads = allowUploads;
}

bool GetWebDAVKeepFileNames() { return g_bKeepFileNames; }
bool GetWebDAVAllowFolderCreation() { return g_bAllowFolderCreation; }
bool GetWebDAVAllowUploads() { return g_bAllowUploads; }
void SetWebDAVFolderPageISODates(bool iso) { g_bFolderPageISODates = iso; }
bool GetWebDAVFolderPageISODates() { return g_bFolderPageISODates; }

void QueueServerNotification(int32_t type, const String* file, uint64_t size) {
    // Copied before the lock is taken, which keeps the allocation out of the time other threads
    // wait.
    Ref<String> copied = file ? file->copy() : nullptr;
    ServerChangeQueue& queue = serverChangeQueue();
    CloudServiceSDK::SetTimerWork(&DispatchServerNotifications);
    std::lock_guard<std::mutex> guard(queue.lock);
    queue.changes.push_back(ServerChange{nullptr, type, std::move(copied), size});
}

void EnqueueServerNotification(Ref<NotificationObject> record) {
    ServerChangeQueue& queue = serverChangeQueue();
    CloudServiceSDK::SetTimerWork(&DispatchServerNotifications);
    std::lock_guard<std::mutex> guard(queue.lock);
    // Read before the record is moved into the queue on the next line; afterwards the pointer
    // would be empty.
    const int32_t type = record ? record->m_eType : 0;
    queue.changes.push_back(ServerChange{std::move(record), type, nullptr, 0});
}

Ref<NotificationObject> DequeueServerNotification() {
    ServerChangeQueue& queue = serverChangeQueue();
    std::lock_guard<std::mutex> guard(queue.lock);
    // Entries before first are already taken. With three changes queued and two dequeued, first is
    // 2, and a drain that follows starts at index 2.
    if (queue.first >= queue.changes.size()) return nullptr;
    ServerChange& change = queue.changes[queue.first++];
    Ref<NotificationObject> record =
        change.record ? std::move(change.record) : NotificationObject::init(change.type, change.file, change.size);
    // Once the last entry is taken the vector is emptied and the index returns to 0, so the taken
    // entries do not pile up.
    if (queue.first == queue.changes.size()) {
        queue.changes.clear();
        queue.first = 0;
    }
    return record;
}

void DispatchServerNotifications() {
    bool handledAny = false;
    ServerChangeQueue& queue = serverChangeQueue();
    // Used outside the lock, which holds only because one thread drains. An observer must not call
    // this function itself, since that would swap away the batch being walked.
    std::vector<ServerChange>& batch = queue.drained;
    // Taken a batch at a time under one lock, the storage of the last batch given back.
    for (;;) {
        size_t from = 0;
        {
            std::lock_guard<std::mutex> guard(queue.lock);
            batch.swap(queue.changes);
            // The index belongs to the vector just swapped out, so both change hands under the
            // same lock.
            from = queue.first;
            queue.first = 0;
        }
        // The queue was empty. Changes queued while a batch was being handled are picked up by
        // another pass, so the loop ends only here.
        if (from >= batch.size()) {
            batch.clear();
            break;
        }
        for (size_t i = from; i < batch.size(); ++i)
            if (handleServerNotification(batch[i])) handledAny = true;
        batch.clear();
    }
    // One call however many changes were handled, with null because no single file stands for them
    // all.
    if (handledAny) NotifyFileModified(nullptr);
}

void NotifyFileModified(const String* file) {
    ServerNotifierList& list = serverNotifierList();
    std::lock_guard<std::recursive_mutex> guard(list.lock);
    // A copy: an action that adds or removes a notifier must not disturb this round.
    const std::vector<Ref<WebDAVNotifier>> round = list.notifiers;
    // The copy holds its own references, so a notifier removed by an earlier action in this round
    // stays alive and is still called; the removal counts from the next round.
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
    // Takes out every entry for this notifier, so one call undoes repeated additions. A notifier
    // that is not listed changes nothing.
    std::erase_if(list.notifiers, [notifier](const Ref<WebDAVNotifier>& entry) { return entry.get() == notifier; });
}

void ReportTransferProgress(WebDAVContextObject* context, uint64_t byteCount, bool force) {
    if (!context) return;
    context->m_ulBytesToNotify += byteCount;
    // Small writes are gathered to keep the queue short. With a step of 100, a write of 60 queues
    // nothing, and a second one queues 120 and starts again from 0. With force the remainder goes
    // out whatever its size, even 0.
    if (context->m_ulBytesToNotify >= context->m_ulNotifyAfterBytes || force) {
        QueueServerNotification(ServerNotificationUploadProgress, context->m_psFileOrFolder,
                                context->m_ulBytesToNotify);
        context->m_ulBytesToNotify = 0;
    }
}

}  // namespace tsr
