// The server's change queue drained into application notifications, the sharing page's action
// and the transfer announcements of large uploads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudOfficeFileManager.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Number.h"
#include "tests/support/TestApplicationHome.h"
#include "webdav/WebDAVContextObject.h"
#include "webdav/WebDAVServerNotifications.h"

using namespace tsr;

namespace {

// One posted notification, flattened to plain values so that tests can compare it after the
// dispatch. Tests fill the server's queue directly or through queueServerUpload, drain it with
// DispatchServerNotifications or the timer, and then look at what ServerNoticeRecorder collected:
// the notices in posting order and the number of action calls. The queue and the list of running
// transfers outlive a single dispatch, so records left in one affect the next.
struct PostedServerNotice {
    std::string name;
    int64_t size = -1;  // -1: no size given
    std::string filename;
};

// Records every server notification posted while it lives, and counts the sharing page's
// action through a registered notifier.
class ServerNoticeRecorder {
public:
    // Drains the queue first, then subscribes to the six notification names and registers a
    // notifier of its own. Tests therefore create the recorder before they queue anything, or
    // their records would be discarded.
    ServerNoticeRecorder() {
        // Nothing a previous test left behind may be drained into this one.
        while (DequeueServerNotification()) {
        }
        for (const char* name : {"file_added", "file_modified", "file_deleted", "transfer_started",
                                 "transfer_progressed", "transfer_finished"}) {
            // The callback holds a pointer to this recorder, so each token is kept and removed in
            // the destructor.
            m_tokens.push_back(NotificationCenter::defaultCenter().addObserver(
                String::fromUTF8(name), [this](const String* posted, const Dictionary* info) {
                    PostedServerNotice notice;
                    notice.name = posted->toUTF8();
                    // A notification without a dictionary keeps the defaults, size -1 and an empty
                    // filename.
                    if (info) {
                        if (const auto* size = cast<Number>(info->objectForKey(String::fromUTF8("size"))))
                            notice.size = size->longLongValue();
                        notice.filename = cast<String>(info->objectForKey(String::fromUTF8("filename")))->toUTF8();
                    }
                    notices.push_back(notice);
                }));
        }
        // Counted apart from the notices, because several notices in one dispatch lead to a single
        // action.
        m_notifier = SpreadsheetWebDAVNotifier::init(nullptr, [this](Object*) { ++actions; });
        AddWebDAVServerNotifier(m_notifier);
    }
    // Both registrations are undone here, since their callbacks point into this object and would
    // otherwise run after it is gone.
    ~ServerNoticeRecorder() {
        RemoveWebDAVServerNotifier(m_notifier);
        for (uint64_t token : m_tokens) NotificationCenter::defaultCenter().removeObserver(token);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& notice : notices) out.push_back(notice.name);
        return out;
    }

    std::vector<PostedServerNotice> notices;
    int actions = 0;

private:
    std::vector<uint64_t> m_tokens;
    Ref<SpreadsheetWebDAVNotifier> m_notifier;
};

// What the reception and the PUT handler queue for one upload delivered in blocks.
void queueServerUpload(const char* path, uint64_t declared, const std::vector<uint64_t>& blocks) {
    Ref<WebDAVContextObject> context = WebDAVContextObject::init(nullptr, nullptr);
    // Has to be set before the first progress report, which takes the path of its record from the
    // context.
    context->m_psFileOrFolder = String::fromUTF8(path);
    QueueServerNotification(ServerNotificationUploadStarted, context->m_psFileOrFolder, declared);
    // Bytes gather in the context until they reach 102400. Blocks of 65536 therefore queue a
    // record at every second block, once 131072 have come in.
    for (uint64_t block : blocks) ReportTransferProgress(context, block, false);
    // Forces out the remainder below the threshold without adding bytes. When nothing remains, no
    // empty record is queued.
    if (context->m_ulBytesToNotify) ReportTransferProgress(context, 0, true);
    QueueServerNotification(ServerNotificationUploadFinished, context->m_psFileOrFolder, 0);
}

}  // namespace

TEST(WebDAVServerNotifications, FolderAndSmallFileInOnePeriodPostTwoAddsAndOneAction) {
    ServerNoticeRecorder recorder;
    QueueServerNotification(ServerNotificationFileAdded, String::fromUTF8("/docs/New"), 0);
    // At 12 bytes this upload is too small to be announced, so its start, progress and finish
    // records post nothing. The second file_added comes from the record queued next.
    queueServerUpload("/docs/New/a.txt", 12, {12});
    QueueServerNotification(ServerNotificationFileAdded, String::fromUTF8("/docs/New/a.txt"), 12);
    // Drains the queue by way of the SDK timer, where the other tests call
    // DispatchServerNotifications themselves.
    CloudServiceSDK::timerEvent();
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"file_added", "file_added"}));
    // Each names the file it added, for the lines the server prints.
    ASSERT_EQ(recorder.notices.size(), 2u);
    EXPECT_EQ(recorder.notices[0].filename, "/docs/New");
    EXPECT_EQ(recorder.notices[1].filename, "/docs/New/a.txt");
    // Two notices but one action: the notifier is called once per dispatch, not once per file.
    EXPECT_EQ(recorder.actions, 1);
    EXPECT_EQ(DequeueServerNotification(), nullptr);
}

TEST(WebDAVServerNotifications, LargeUploadIsAnnouncedAndItsProgressAddsUpToItsBytes) {
    ServerNoticeRecorder recorder;
    // Well above the 1,048,576 bytes that an upload must exceed to be announced.
    const uint64_t total = 5 * 1000 * 1000;
    std::vector<uint64_t> blocks;
    // 76 full blocks make 4,980,736 bytes, and the last block carries the remaining 19,264. That
    // is below the progress threshold, so the forced report is exercised too.
    for (uint64_t sent = 0; sent < total; sent += 65536) blocks.push_back(std::min<uint64_t>(65536, total - sent));
    queueServerUpload("/docs/Big.bin", total, blocks);
    DispatchServerNotifications();

    // Guards front(), back() and the loop bounds below, which need a start, at least one progress
    // notice and a finish.
    ASSERT_GE(recorder.notices.size(), 3u);
    EXPECT_EQ(recorder.notices.front().name, "transfer_started");
    EXPECT_EQ(recorder.notices.front().size, static_cast<int64_t>(total));
    EXPECT_EQ(recorder.notices.front().filename, "/docs/Big.bin");
    EXPECT_EQ(recorder.notices.back().name, "transfer_finished");
    EXPECT_EQ(recorder.notices.back().size, 0);
    int64_t progressed = 0;
    for (size_t i = 1; i + 1 < recorder.notices.size(); ++i) {
        const auto& notice = recorder.notices[i];
        EXPECT_EQ(notice.name, "transfer_progressed");
        EXPECT_EQ(notice.filename, "/docs/Big.bin");
        // The last progress notice is exempt because it carries the forced remainder, which may be
        // smaller than the threshold.
        if (i + 2 < recorder.notices.size()) {
            EXPECT_GE(notice.size, 102400);
        }
        progressed += notice.size;
    }
    // No byte is lost or counted twice between the gathered reports and the forced one.
    EXPECT_EQ(progressed, static_cast<int64_t>(total));
    EXPECT_EQ(recorder.actions, 1);

    // The finished upload left the transfer list: a late progress record for it is dropped.
    QueueServerNotification(ServerNotificationUploadProgress, String::fromUTF8("/docs/Big.bin"), 10);
    // Emptied so that the check after the second dispatch sees only what the late record causes.
    // The action count is not reset and has to stay at 1.
    recorder.notices.clear();
    DispatchServerNotifications();
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(recorder.actions, 1);
}

TEST(WebDAVServerNotifications, ThresholdAndIgnoredRecordsPostNothing) {
    struct Case {
        const char* what;
        // Notification type and size, queued in this order for one and the same path.
        std::vector<std::pair<int32_t, uint64_t>> records;
    };
    // clang-format off
    const Case cases[] = {
        {"an empty queue", {}},
        {"an upload of exactly 1,048,576 bytes",
         {{ServerNotificationUploadStarted, 1048576}, {ServerNotificationUploadProgress, 1048576},
          {ServerNotificationUploadFinished, 0}}},
        {"a download", {{ServerNotificationDownloadStarted, 5000}, {ServerNotificationDownloadFinished, 0}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created inside the loop, so each case starts with a drained queue and an action count of
        // zero.
        ServerNoticeRecorder recorder;
        for (const auto& [type, size] : c.records) QueueServerNotification(type, String::fromUTF8("/docs/x.bin"), size);
        DispatchServerNotifications();
        // An upload of exactly 1,048,576 bytes is not announced, so the limit itself still counts
        // as small. Its progress and finish records then find no listed transfer and are dropped
        // as well.
        EXPECT_TRUE(recorder.notices.empty());
        EXPECT_EQ(recorder.actions, 0);
    }
}

TEST(WebDAVServerNotifications, TransferPathsMatchWithoutCaseAndAnUnfinishedUploadStaysListed) {
    ServerNoticeRecorder recorder;
    // Large enough to be announced, which is what puts the path on the transfer list.
    QueueServerNotification(ServerNotificationUploadStarted, String::fromUTF8("/docs/Case.bin"), 2000000);
    // Queued directly, so the 102400 threshold of ReportTransferProgress does not hold back these
    // 7 bytes. The path differs from the started one only in case.
    QueueServerNotification(ServerNotificationUploadProgress, String::fromUTF8("/DOCS/case.BIN"), 7);
    DispatchServerNotifications();
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"transfer_started", "transfer_progressed"}));

    // No finished record came: a later progress record is still announced.
    QueueServerNotification(ServerNotificationUploadProgress, String::fromUTF8("/docs/Case.bin"), 3);
    DispatchServerNotifications();
    // The notices of the first dispatch are still in the list, so only the last one is looked at.
    EXPECT_EQ(recorder.notices.back().name, "transfer_progressed");
    EXPECT_EQ(recorder.notices.back().size, 3);
    // Besides checking the notice, this takes the upload off the transfer list, which would
    // otherwise still hold it when later tests run.
    QueueServerNotification(ServerNotificationUploadFinished, String::fromUTF8("/docs/case.bin"), 0);
    DispatchServerNotifications();
    EXPECT_EQ(recorder.notices.back().name, "transfer_finished");
}

TEST(WebDAVServerNotifications, DeletingOrModifyingADocumentDropsItsScrollPosition) {
    ServerNoticeRecorder recorder;
    auto* settings = CloudOfficeFileManager::defaultManager();
    // The position is stored under "scrollY_" followed by the document's path. The third document
    // gets no record and shows that only the affected keys are dropped.
    for (const char* path : {"/docs/gone.workbook", "/docs/changed.workbook", "/docs/kept.workbook"})
        settings->setObject(Number::withInt(40), String::fromUTF8(std::string("scrollY_") + path));
    QueueServerNotification(ServerNotificationFileDeleted, String::fromUTF8("/docs/gone.workbook"), 0);
    QueueServerNotification(ServerNotificationFileModified, String::fromUTF8("/docs/changed.workbook"), 9);
    DispatchServerNotifications();
    EXPECT_EQ(settings->objectForKey(String::fromUTF8("scrollY_/docs/gone.workbook")), nullptr);
    EXPECT_EQ(settings->objectForKey(String::fromUTF8("scrollY_/docs/changed.workbook")), nullptr);
    EXPECT_NE(settings->objectForKey(String::fromUTF8("scrollY_/docs/kept.workbook")), nullptr);
    // The default manager is shared with other tests, so the one key that survives is removed by
    // hand.
    settings->removeObjectForKey(String::fromUTF8("scrollY_/docs/kept.workbook"));
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"file_deleted", "file_modified"}));
    EXPECT_EQ(recorder.notices.front().filename, "/docs/gone.workbook");
    EXPECT_EQ(recorder.notices.back().filename, "/docs/changed.workbook");
    EXPECT_EQ(recorder.actions, 1);
}

TEST(WebDAVServerNotifications, ARemovedNotifierIsNoLongerCalled) {
    ServerNoticeRecorder recorder;
    int released = 0;
    // The callback refers to the local counter, so the notifier must be unregistered before this
    // test returns.
    Ref<SpreadsheetWebDAVNotifier> other =
        SpreadsheetWebDAVNotifier::init(nullptr, [&released](Object*) { ++released; });
    AddWebDAVServerNotifier(other);
    // A record without a path is enough here, as it still triggers the action.
    QueueServerNotification(ServerNotificationFileAdded, nullptr, 0);
    DispatchServerNotifications();
    EXPECT_EQ(released, 1);
    RemoveWebDAVServerNotifier(other);
    QueueServerNotification(ServerNotificationFileAdded, nullptr, 0);
    DispatchServerNotifications();
    EXPECT_EQ(released, 1);
    // The recorder's own notifier was called both times. This proves that the second dispatch did
    // run actions and left out only the removed notifier.
    EXPECT_EQ(recorder.actions, 2);
}

TEST(WebDAVServerNotifications, ProgressIsQueuedPerThresholdAndOnForce) {
    // No recorder is used here, so records left by earlier tests have to be cleared by hand before
    // the queue is read directly.
    while (DequeueServerNotification()) {
    }
    Ref<WebDAVContextObject> context = WebDAVContextObject::init(nullptr, nullptr);
    context->m_psFileOrFolder = String::fromUTF8("/docs/p.bin");
    // One byte short of the threshold: the bytes are kept in the context and nothing is queued.
    ReportTransferProgress(context, 102399, false);
    EXPECT_EQ(DequeueServerNotification(), nullptr);
    // Brings the sum to exactly 102400, which is already enough. The record carries the whole sum,
    // not just this last byte.
    ReportTransferProgress(context, 1, false);
    Ref<NotificationObject> record = DequeueServerNotification();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_eType, ServerNotificationUploadProgress);
    EXPECT_EQ(record->m_ulSize, 102400u);
    // Counting starts again from zero, so the next record does not repeat bytes already reported.
    EXPECT_EQ(context->m_ulBytesToNotify, 0u);
    // With force set, 5 bytes are queued at once, far below the threshold.
    ReportTransferProgress(context, 5, true);
    record = DequeueServerNotification();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_ulSize, 5u);
    EXPECT_EQ(record->m_psFile->toUTF8(), "/docs/p.bin");
}
