// The file browser's side of file sharing: each upload the sharing server announces is followed
// on its row (copying, with the fraction come so far), and the list is read again when the
// server adds or deletes a file in the folder it shows. The server's notices reach the main
// thread through the application's timer; everything here runs there.
#include <algorithm>
#include <filesystem>
#include <string>

#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/FileBrowser/ProgressObject.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"

namespace tsr {

namespace {

const String* transferFilename(const Dictionary* info) {
    return info ? cast<String>(info->objectForKey(String::literal(u"filename").get())) : nullptr;
}

uint32_t transferSizeOf(const Dictionary* info) {
    const auto* size = info ? cast<Number>(info->objectForKey(String::literal(u"size").get())) : nullptr;
    if (!size) return 0;
    const long long value = size->longLongValue();
    return value <= 0 ? 0 : static_cast<uint32_t>(std::min<long long>(value, UINT32_MAX));
}

}  // namespace

void RootViewController::registerTransferNotifications() {
    if (!m_transferTokens.empty()) return;
    struct TransferNotice {
        const char16_t* name;
        void (RootViewController::*handler)(const Dictionary*);
    };
    static const TransferNotice kTransferNotices[] = {
        {u"transfer_started", &RootViewController::transferStarted},
        {u"transfer_progressed", &RootViewController::transferProgressed},
        {u"transfer_finished", &RootViewController::transferFinished},
        {u"file_added", &RootViewController::fileAdded},
        {u"file_deleted", &RootViewController::fileDeleted},
    };
    for (const TransferNotice& notice : kTransferNotices) {
        void (RootViewController::*handler)(const Dictionary*) = notice.handler;
        m_transferTokens.push_back(NotificationCenter::defaultCenter().addObserver(
            String::literal(notice.name).get(),
            [this, handler](const String*, const Dictionary* info) { (this->*handler)(info); }));
    }
}

void RootViewController::unregisterTransferNotifications() {
    for (const uint64_t token : m_transferTokens) NotificationCenter::defaultCenter().removeObserver(token);
    m_transferTokens.clear();
    invalidateProgressTimer();
}

ProgressObject* RootViewController::progressObjectFromFilename(const String* filename) const {
    ProgressObject* found = nullptr;
    // The last of equal names: the transfer that started last.
    for (const Ref<ProgressObject>& progress : m_progresses)
        if (RirizoReruzu::MatchString(progress->filename.get(), filename)) found = progress.get();
    return found;
}

ZozuraVerazEzazed* RootViewController::sheetFromFilename(const String* filename) const {
    // Only a level of the document folder shows the server's files.
    if (m_service || !m_parentFolder) return nullptr;
    RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
    return delegate ? delegate->sheetFromFilename(filename) : nullptr;
}

void RootViewController::moveProgressTimer(double seconds) {
    if (m_progressTimerInvalidated) return;
    if (m_progressTimer) RunLoop::mainRunLoop().invalidateTimer(m_progressTimer);
    m_progressTimer = RunLoop::mainRunLoop().scheduleTimer(seconds, false, [this] { timerFired(); });
}

void RootViewController::invalidateProgressTimer() {
    if (m_progressTimer) RunLoop::mainRunLoop().invalidateTimer(m_progressTimer);
    m_progressTimer = 0;
    m_progressTimerInvalidated = true;
}

void RootViewController::timerFired() {
    // The one-shot timer has fired: it is gone already.
    m_progressTimer = 0;
    m_progressTimerInvalidated = true;
}

void RootViewController::transferStarted(const Dictionary* info) {
    Ref<ProgressObject> progress = ProgressObject::initWithFilename(transferFilename(info));
    progress->transferSize = transferSizeOf(info);
    progress->lastProgressValue = 0.001f;
    m_progresses.push_back(std::move(progress));
    moveProgressTimer(m_progressTimer ? 10.0 : 30.0);
}

void RootViewController::transferProgressed(const Dictionary* info) {
    if (m_progresses.empty()) return;
    ProgressObject* progress = progressObjectFromFilename(transferFilename(info));
    if (!progress) return;
    const uint64_t sum = uint64_t(progress->transferProgress) + transferSizeOf(info);
    progress->transferProgress = static_cast<uint32_t>(std::min<uint64_t>(sum, UINT32_MAX));
    if (progress->transferSize == 0) return;
    // A server that reports more than it announced shows a full row, never more.
    const float fraction = std::min(1.0f, float(progress->transferProgress) / float(progress->transferSize));
    if (!(double(fraction) > 1.01 * double(progress->lastProgressValue))) return;
    progress->lastProgressValue = fraction;
    if (ZozuraVerazEzazed* item = sheetFromFilename(progress->filename.get())) {
        item->setCopying(true);
        item->setProgress(fraction);
        if (isViewLoaded()) tableView()->reloadData();
    }
    if (m_progressTimer) moveProgressTimer(30.0);
}

void RootViewController::transferFinished(const Dictionary* info) {
    const String* filename = transferFilename(info);
    ProgressObject* progress = progressObjectFromFilename(filename);
    if (progress) {
        auto at = std::find_if(m_progresses.begin(), m_progresses.end(),
                               [progress](const Ref<ProgressObject>& entry) { return entry.get() == progress; });
        m_progresses.erase(at);
    }
    if (ZozuraVerazEzazed* item = sheetFromFilename(filename)) {
        item->setCopying(false);
        if (isViewLoaded()) tableView()->reloadData();
    }
    if (m_progresses.empty()) invalidateProgressTimer();
}

bool RootViewController::listsFolderOf(const Dictionary* info) const {
    if (m_service || !m_parentFolder) return false;
    RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
    if (!delegate) return false;
    // The delegate's list is of one folder: only the level of that folder reads it again.
    const Ref<String> mine = folderPath();
    const String* current = delegate->subDir123();
    const std::u16string_view currentText = current ? current->view() : std::u16string_view();
    if ((mine ? mine->view() : std::u16string_view()) != currentText) return false;
    const String* filename = transferFilename(info);
    // A notice that names no file may concern any folder.
    if (!filename || filename->length() == 0) return true;
    std::filesystem::path folder(CurrentDocumentsFolder()->toUTF8());
    if (mine && mine->length()) folder /= mine->toUTF8();
    std::error_code ignored;
    return std::filesystem::weakly_canonical(folder, ignored) ==
           std::filesystem::weakly_canonical(std::filesystem::path(filename->toUTF8()).parent_path(), ignored);
}

void RootViewController::fileAdded(const Dictionary* info) {
    if (listsFolderOf(info)) reloadDelegateData();
}

void RootViewController::fileDeleted(const Dictionary* info) {
    if (listsFolderOf(info)) reloadDelegateData();
}

}  // namespace tsr
