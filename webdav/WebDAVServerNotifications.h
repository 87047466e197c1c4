#pragma once
// The local-network server's changes reach the main thread through one process-wide queue: the
// server thread queues a record per change and the main thread's timer drains them into
// application notifications. Beside the queue, the notifiers the sharing page registers and the
// server's three switches.
#include <cstdint>
#include <functional>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class WebDAVContextObject;

enum ServerNotificationType : int32_t {
    ServerNotificationFileAdded = 0,
    ServerNotificationFileModified = 1,
    ServerNotificationFileDeleted = 2,
    ServerNotificationDownloadStarted = 3,
    ServerNotificationUploadStarted = 4,
    ServerNotificationUploadProgress = 5,
    ServerNotificationDownloadFinished = 6,
    ServerNotificationUploadFinished = 7,
};

// Uploads up to this size are not announced as transfers.
inline constexpr uint64_t kServerTransferThreshold = 1048576;

class NotificationObject : public Object {
public:
    static Ref<NotificationObject> init(int32_t type, const String* file, uint64_t size);

    int32_t m_eType = 0;
    Ref<String> m_psFile;
    uint64_t m_ulSize = 0;
};

class WebDAVNotifier : public Object {
public:
    virtual void FileAdded(const String* file);
    virtual void FileModified(const String* file);
    virtual void FileDeleted(const String* file);
};

// Makes its target perform the action; the target is not owned, so its owner must take the
// notifier out of the list (RemoveWebDAVServerNotifier) before the target goes.
class SpreadsheetWebDAVNotifier : public WebDAVNotifier {
public:
    static Ref<SpreadsheetWebDAVNotifier> init(Object* target, std::function<void(Object*)> action);

    void FileAdded(const String* file) override;
    void FileModified(const String* file) override;
    void FileDeleted(const String* file) override;

    std::function<void(Object*)> action;
    Object* target = nullptr;
};

void SetWebDAVServerOptions(bool keepFileNames, bool allowFolderCreation, bool allowUploads);
bool GetWebDAVKeepFileNames();
bool GetWebDAVAllowFolderCreation();
bool GetWebDAVAllowUploads();
// The folder page's dates as ISO 8601 ("2026-12-29 21:48", local time) rather than in the
// settings' date form: a share served from the command line has no settings a visitor knows.
void SetWebDAVFolderPageISODates(bool iso);
bool GetWebDAVFolderPageISODates();

void QueueServerNotification(int32_t type, const String* file, uint64_t size);
void EnqueueServerNotification(Ref<NotificationObject> record);
Ref<NotificationObject> DequeueServerNotification();
// Main thread only.
void DispatchServerNotifications();
void NotifyFileModified(const String* file);
void AddWebDAVServerNotifier(WebDAVNotifier* notifier);
void RemoveWebDAVServerNotifier(WebDAVNotifier* notifier);
void ReportTransferProgress(WebDAVContextObject* context, uint64_t byteCount, bool force);

}  // namespace tsr
