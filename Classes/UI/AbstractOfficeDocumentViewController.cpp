/*
 * Runs the life of one open document: it loads the item in m_sheet, asks for a password, saves,
 * auto-saves, exports under a new name, returns the file to its sender and closes. Slow steps
 * start from short one-shot timers, so that the run loop can draw the activity screen first.
 * Alerts and action sheets answer later and are told apart by tag, so what their answers need
 * waits in members such as m_refusedSaveTarget. Closing goes through doCancelDocument, which stops
 * the timers and, for a save-back, removes the local copy and informs the exchange.
 */
#include "Classes/UI/AbstractOfficeDocumentViewController.h"

#include <optional>

#include "Classes/AutoSaveFileHandler.h"
#include "Classes/BuildConfiguration.h"
#include "Classes/OfficeFileManager.h"
#include "Classes/SaveBackInfo.h"
#include "Classes/UI/ActivityScreen.h"
#include "Classes/UI/Choosers/ColorPickerView.h"
#include "Classes/UI/SaveAs/GenericNavigationController.h"
#include "Classes/UI/SaveAs/SaveAsViewController.h"
#include "Classes/UI/ToastLabel.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/foundation/OfficeDocument.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "exchange/URLDocument.h"
#include "exchange/VtDocument.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringTable.h"

namespace tsr {

namespace {

// A key of the application's string table: its text, or the key itself without an entry.
Ref<String> editorText(const char16_t* key) {
    // A missing entry shows the key itself. Keys that are plain English, such as "Save Failed",
    // still read well then, while one like OFFICE_FMT_XLS would appear as it stands.
    if (std::optional<std::u16string_view> text = stringtable::Lookup(key)) return String::create(*text);
    return String::literal(key);
}

// Posted without an object, so a listener learns what happened but not in which editor.
void postEditorNotification(const char16_t* name) {
    NotificationCenter::defaultCenter().postNotification(String::literal(name).get(), nullptr);
}

// Uses the same scale as the document's last-change date, so the two can be subtracted directly.
double editorClockSeconds() { return Date::now()->timeIntervalSinceReferenceDate(); }

// Null without an item. autoSaveTimerFired treats a null document like one with no last change and
// tries again later.
OfficeDocument* editorLoadedDocument(const ZozuraVerazEzazed* item) {
    return item ? cast<OfficeDocument>(item->workbook()) : nullptr;
}

}  // namespace

// Where the item stood before "File Exists": a "No" puts it back, so that no later save writes
// over the refused file without a new question.
struct AbstractOfficeDocumentViewController::RefusedSaveTarget {
    // The references keep the old values alive after doSaveAs has replaced them in the item and
    // while the question is still open.
    Ref<String> name, filename;
    Ref<StorageService> service;
    Ref<SaveBackInfo> saveBack;
};

// Starting from the present moment means that a change dated no later than the editor's creation
// is not auto-saved.
AbstractOfficeDocumentViewController::AbstractOfficeDocumentViewController() : m_lastSaved(Date::now()) {}

AbstractOfficeDocumentViewController::~AbstractOfficeDocumentViewController() {
    // The auto-save timer's block holds a bare this, so it must be stopped before the members go.
    // One-shots cannot be pending here, since each holds a reference to the controller.
    leaveDocumentTimers();
    // Listeners that would outlive the editor: the print panel and the popover answer no one.
    UIPrintInteractionController* panel = UIPrintInteractionController::sharedPrintController();
    // The print panel is shared and may already answer to another editor, so its delegate is
    // cleared only if it is this one.
    if (panel->delegate == this) panel->delegate = nullptr;
    if (m_popOverController && m_popOverController->delegate() == this) m_popOverController->setDelegate(nullptr);
    setRootViewController(nullptr);
    m_appDelegate = nullptr;
}

void AbstractOfficeDocumentViewController::setSheet(Ref<ZozuraVerazEzazed> sheet) { m_sheet = std::move(sheet); }

bool AbstractOfficeDocumentViewController::itemHasService() const { return m_sheet && m_sheet->service(); }

// Can change while the editor is open: a Save As takes the record off the item, and from then on
// it is saved like an ordinary file.
bool AbstractOfficeDocumentViewController::isSaveBack() const { return m_sheet && m_sheet->saveBack(); }

// --- timers --------------------------------------------------------------------------------------

void AbstractOfficeDocumentViewController::scheduleOneShot(double seconds, std::function<void()> block) {
    // The timer's block holds a reference, so the controller lives until it has run or is dropped.
    Ref<AbstractOfficeDocumentViewController> self(this);
    // The block needs its own timer's number, but scheduleTimer returns that only after the block
    // has been made. The shared cell is filled in afterwards and read when the timer fires.
    auto id = std::make_shared<uint64_t>(0);
    *id = RunLoop::mainRunLoop().scheduleTimer(seconds, false, [self, id, block = std::move(block)] {
        // Taken off the list before the block runs, because the block may close the document, and
        // dropOneShots should then not meet the timer that is just firing.
        std::erase(self->m_oneShots, *id);
        block();
    });
    m_oneShots.push_back(*id);
}

// Work still waiting on a one-shot, such as a delayed load, save or send-back, does not happen
// after this.
void AbstractOfficeDocumentViewController::dropOneShots() {
    for (uint64_t timer : m_oneShots) RunLoop::mainRunLoop().invalidateTimer(timer);
    m_oneShots.clear();
}

void AbstractOfficeDocumentViewController::leaveDocumentTimers() {
    StopAutoSaveTimer();
    dropOneShots();
    ToastLabel* toast = ToastLabel::defaultInstance();
    // The toast is one shared object, so it is hidden only when it lies over this editor. Whether
    // the view is loaded is asked first, so that view() is not used on an editor that never had
    // one.
    if (isViewLoaded() && toast->isDescendantOfView(view())) toast->hide();
}

// --- screen and loading --------------------------------------------------------------------------

Rect AbstractOfficeDocumentViewController::rectOfVisibleView() { return view()->frame(); }

// An item with a storage service gets the screen whatever its size. A local file gets it only
// above the limit; one of exactly the limit does not.
bool AbstractOfficeDocumentViewController::shouldShowActivityScreen(const ZozuraVerazEzazed* item) {
    if (!item) return false;
    if (item->service()) return true;
    return item->fileSize() > kActivityScreenFileSize;
}

void AbstractOfficeDocumentViewController::viewDidAppear(bool) {
    repositionToolbar();
    // The view can appear more than once, for instance after a screen that covered it goes away;
    // the isLoaded test keeps a loaded document from being read again. The 0.1 second delay
    // returns to the run loop, so the overlay is drawn before the load occupies the main thread.
    if (m_sheet && !m_sheet->isLoaded()) {
        if (shouldShowActivityScreen(m_sheet.get())) showActivityScreen(true, editorText(u"Opening...").get());
        // An editor whose opener went before the load (its screens torn down) loads nothing.
        scheduleOneShot(0.1, [this] {
            if (!openerGone()) loadSheet();
        });
    }
    if (IsIPad() && m_appDelegate && m_appDelegate->getFullScreenOnLoad() && rootViewController() &&
        rootViewController()->implementsFullScreen()) {
        // Portrait switches on the next turn of the run loop without animation; landscape waits
        // 0.2 seconds and uses makeFullScreen.
        if (ext::UIViewController::isPortraitOrientation(this))
            scheduleOneShot(0.0, [this] {
                // The opener is fetched again when the timer fires, since it may have been cleared
                // since the scheduling.
                if (OfficeDocumentOpener* opener = rootViewController()) opener->fullScreenNoAnimation();
            });
        else
            scheduleOneShot(0.2, [this] {
                if (OfficeDocumentOpener* opener = rootViewController()) opener->makeFullScreen();
            });
    }
}

// The first pass of a load. loadSheet(false) reports through alerts and the overlay, not by a
// result, so documentWasLoaded is also called while a download or a password is still awaited. A
// save-back item gets no auto-save timer.
void AbstractOfficeDocumentViewController::loadSheet() {
    loadSheet(false);
    if (m_supportsAutoSave && m_sheet && !m_sheet->saveBack()) StartAutoSaveTimer();
    if (rootViewController()) rootViewController()->documentWasLoaded(m_sheet.get());
}

// The second pass, once an asynchronous download has arrived. The cookie goes into the item before
// the load so that it is there while loading, and the error delegate is set for the saves that
// follow.
void AbstractOfficeDocumentViewController::loadDownloadedSheet(Ref<CloudBaseItem> cookie) {
    if (!m_sheet) return;
    m_sheet->setCookie(std::move(cookie));
    loadSheet(true);
    setupSaveErrorDelegate();
}

void AbstractOfficeDocumentViewController::loadSheet(bool downloaded) {
    if (!m_sheet) return;
    bool asynchronous = false, requiresPassword = false;
    // Success has two meanings, told apart by asynchronous: the document is in, or its download
    // has begun. On failure requiresPassword separates a locked file from one that could not be
    // read.
    if (m_sheet->load(downloaded, &asynchronous, &requiresPassword)) {
        if (asynchronous) return;  // the overlay stays up until the download arrives
        doLoadSheet();
        showActivityScreen(false);
        return;
    }
    if (requiresPassword && EncryptedFilesSupported()) {
        const String* password = m_sheet->password();
        // A password already on the item is one that has just been refused, so the prompt says it
        // was wrong. With none, or an empty one, this is the first question.
        promptForPassword(password && !password->view().empty());
        return;
    }
    Ref<UIAlertView> alert;
    if (requiresPassword)
        alert = ext::UIAlertView::alertWithTitle(
            editorText(u"Passworded File").get(),
            editorText(u"App Authors are in the process of applying for an encryption license from the US "
                       u"government. Once processed, the next version of Calcora will support password encrypted "
                       u"files.")
                .get(),
            this, editorText(u"OK").get(), {nullptr});
    else {
        // The cause in words, as every command names it for that file; the general sentence only
        // where neither the file nor the reader names one.
        const Ref<String> cause = m_sheet->loadFailureText();
        alert = ext::UIAlertView::alertWithTitle(editorText(u"Load Failed").get(),
                                                 cause ? cause.get() : editorText(loadFailedMessageKey()).get(), this,
                                                 editorText(u"OK").get(), {nullptr});
    }
    // Both alerts share this tag, and handleEditorAlertView answers it with doCancelDocument
    // whatever the button, as there is no document to edit.
    alert->setTag(kLoadFailedAlertTag);
    alert->show();
    showActivityScreen(false);
}

void AbstractOfficeDocumentViewController::promptForPassword(bool incorrect) {
    const Ref<UITextAlert> alert =
        make<UITextAlert>(editorText(incorrect ? u"INCORRECT_PASSWORD_TITLE" : u"PASSWORD_REQUIRED_TITLE").get(),
                          editorText(incorrect ? u"ENTERED_INCORRECT_PASSWORD" : passwordRequiredMessageKey()).get(),
                          this, editorText(u"Cancel").get(), ext::ButtonTitles{editorText(u"OK").get()});
    // A first question and a repeated one carry the same tag, so the answer is handled alike;
    // incorrect changes only the wording.
    alert->setTag(kPasswordAlertTag);
    UITextField* field = alert->textField();
    field->setTextAlignment(UILabel::TextAlignment::Center);
    field->setPlaceholder(editorText(u"<Enter password>"));
    field->setSecureTextEntry(true);
    alert->show();
    // Comes after show, because a field can take the keyboard only once it is on the screen.
    field->becomeFirstResponder();
}

// Looked up by tag at each call and not kept in a member, so a view without such a screen is
// allowed for: the caller then skips the overlay but still switches the bar buttons.
ActivityScreen* AbstractOfficeDocumentViewController::activityScreen() {
    return cast<ActivityScreen>(view()->viewWithTag(kActivityScreenTag));
}

void AbstractOfficeDocumentViewController::showActivityScreen(bool show) { showActivityScreen(show, nullptr); }

void AbstractOfficeDocumentViewController::showActivityScreen(bool show, const String* actionText) {
    if (ActivityScreen* screen = activityScreen()) {
        // Set at each call, null included, so that an earlier "Opening..." is not left standing
        // under a later save.
        screen->setActionText(actionText);
        screen->setHidden(!show);
        // The view may have changed size since the last time, for instance by rotation.
        screen->setFrame(view()->bounds());
        if (show) view()->bringSubviewToFront(screen);
    }
    // With the bar buttons off, the user cannot use them to close or save in the middle of an
    // operation. Hiding the screen enables each one again, whatever its state was before.
    for (const auto* items : {&navigationItem()->leftBarButtonItems(), &navigationItem()->rightBarButtonItems()})
        for (const Ref<UIBarButtonItem>& item : *items) item->setEnabled(!show);
    if (UINavigationController* navigation = navigationController()) navigation->navigationBar()->refresh();
    view()->setNeedsDisplay();
}

void AbstractOfficeDocumentViewController::fadeIn(UIView* faded) {
    Ref<AbstractOfficeDocumentViewController> self(this);
    // The completion holds a reference, so the controller is still there when fadeInDidFinish is
    // called, 0.7 seconds after the start.
    tsr::UIView::animateWithDurationDelay(
        0.5, 0.2, [faded] { faded->setAlpha(1.0); }, [self](bool) { self->fadeInDidFinish(); });
}

void AbstractOfficeDocumentViewController::notifyDocumentChanged(int32_t) {}

void AbstractOfficeDocumentViewController::handleNameChange() {
    // The title is a copy, so a renamed item shows its new name only after this has been called
    // again.
    if (m_sheet) setTitle(m_sheet->name() ? String::create(m_sheet->name()->view()) : nullptr);
}

// --- closing -------------------------------------------------------------------------------------

void AbstractOfficeDocumentViewController::closeDocument() {
    // Comes before the dirty test, so that a change it makes to the document still counts. It has
    // therefore also run when the user goes on to cancel the closing.
    documentWillClose();
    if (!IsDirty()) {
        doCancelDocument();
        return;
    }
    hideKeyboard();
    const Ref<UIActionSheet> sheet = ext::UIActionSheet::sheetWithTitle(
        editorText(u"CHANGES_MADE_SAVE_DOC").get(), this, editorText(u"Cancel").get(), editorText(u"Don't Save").get(),
        {editorText(isSaveBack() ? u"Save Back" : u"Save").get(), nullptr});
    sheet->setTag(kCloseActionSheetTag);
    // A second request to close while the question is open shows no second sheet. The flag is
    // cleared in actionSheet whichever button is chosen, Cancel included.
    if (m_closeActionSheetActive) return;
    m_closeActionSheetActive = true;
    showActionSheet(sheet.get());
}

// On a phone with a toolbar the sheet is anchored to the toolbar; otherwise it is shown in the
// editor's view.
void AbstractOfficeDocumentViewController::showActionSheet(UIActionSheet* sheet) {
    UIView* toolbar = toolBarView();
    if (IsIPhone() && toolbar) sheet->showFromRect(toolbar->bounds(), toolbar, true);
    else sheet->showInView(view());
}

void AbstractOfficeDocumentViewController::actionSheetClickedButtonAtIndex(UIActionSheet* sheet, int32_t index) {
    // Closing pops the editor, which may be all that held it.
    Ref<AbstractOfficeDocumentViewController> self(this);
    // Both handlers are called, but each acts only on its own tag, so one answer is never carried
    // out twice.
    actionSheet(sheet, index);
    handleEditorActionSheet(sheet, index);
}

void AbstractOfficeDocumentViewController::actionSheet(UIActionSheet* sheet, int32_t index) {
    if (sheet->tag() != kCloseActionSheetTag) return;
    // Cleared before anything is done with the answer, since the steps below may close the editor
    // and the sheet must not call back to it.
    sheet->setDelegate(nullptr);
    m_closeActionSheetActive = false;
    // Button 0 is Don't Save and 1 is Save or Save Back. Cancel is neither, so the document stays
    // open.
    if (index == 0) {
        doCancelDocument();
    } else if (index == 1) {
        if (isSaveBack()) {
            // The true makes sendSaveBack close the document itself, so there is no
            // doCancelDocument call in this branch.
            doSaveBack(true);
        } else if (saveSheetIfAllowed()) {
            if (itemHasService()) showActivityScreen(true);  // the service closes the editor once uploaded
            else doCancelDocument();
        }
    }
}

void AbstractOfficeDocumentViewController::handleEditorActionSheet(UIActionSheet* sheet, int32_t index) {
    if (sheet->tag() != kSaveActionSheetTag) return;
    sheet->setDelegate(nullptr);
    performRequestedSaveFromButtonIndex(index);
}

// Timers are stopped in the same call that removes the auto-save files, so no later tick writes a
// new one. An ordinary document is finished at the first return; the rest concerns a save-back
// whose local file is to go.
void AbstractOfficeDocumentViewController::doCancelDocument() {
    StopAutoSaveTimer();
    AutoSaveFileHandler::RemoveAutoSaveFiles();
    leaveDocumentTimers();
    m_semiModalViewControllerVisible = false;
    SaveBackInfo* info = m_sheet ? m_sheet->saveBack() : nullptr;
    if (!info || !info->removeFileOnSaveBack()) return;
    // Holds the record to the end, even if one of the calls below makes the item let go of it.
    Ref<SaveBackInfo> keep(info);
    if (m_sheet->filename()) OfficeFileManager::defaultManager()->removeItemAtPathError(m_sheet->filename(), nullptr);
    // While another file waits to be opened, the exchange is not called, as bringing up the
    // sending application would compete with that opening.
    const bool queued = m_appDelegate && m_appDelegate->IsFileQueuedWaitingToOpen();
    if (!queued) {
        if (info->IsVTSecureSaveBack()) {
            if (VtDocument* exchange = cast<VtDocument>(info->metadata())) exchange->cancelSaveBack();
        } else if (info->IsPartnerSaveBack()) {
            if (URLDocument* exchange = cast<URLDocument>(info->metadata())) exchange->launchSendingApp();
        }
    }
    // Released only after the exchange has had its last call, since this record may hold the last
    // reference to it.
    info->setMetadata(nullptr);
    if (m_appDelegate) {
        m_appDelegate->reloadData();
        m_appDelegate->reloadDataForAllRootViewControllers();
    }
}

// --- alerts --------------------------------------------------------------------------------------

void AbstractOfficeDocumentViewController::alertView(UIAlertView* alert, int32_t index) {
    // True means that the alert was the "File Exists" question and is dealt with; the password and
    // load alerts go on to the second handler.
    if (handleAlertView(alert, index)) return;
    handleEditorAlertView(alert, index);
}

void AbstractOfficeDocumentViewController::handleEditorAlertView(UIAlertView* alert, int32_t index) {
    if (alert->tag() == kPasswordAlertTag) {
        UITextField* field = cast<UITextAlert>(alert) ? cast<UITextAlert>(alert)->textField() : nullptr;
        // In an alert Cancel takes index 0, so OK is 1. Any other answer gives up the document.
        if (index == 1 && m_sheet) {
            // The text is copied before the field is emptied, so the item's password is not
            // affected. An absent text sets null.
            m_sheet->setPassword(field && field->text() ? String::create(field->text()->view()) : nullptr);
            // The typed password lives on in the item only.
            if (field) field->setText(nullptr);
            // A retry passes true for local files as well as for downloaded ones. If the password
            // is refused again, loadSheet puts the question once more, until it is right or the
            // user cancels.
            loadSheet(true);
        } else {
            if (field) field->setText(nullptr);
            doCancelDocument();
        }
    } else if (alert->tag() == kLoadFailedAlertTag) {
        doCancelDocument();
    }
}

// The result tells whether the alert was this one, not whether the save succeeded.
bool AbstractOfficeDocumentViewController::handleAlertView(UIAlertView* alert, int32_t index) {
    if (alert->tag() != kFileExistsAlertTag) return false;
    // Index 1 is Yes. doSaveAs has already given the item the new name and path, so saving now
    // writes over the existing file.
    if (index == 1) {
        m_refusedSaveTarget.reset();
        if (m_sheet && m_sheet->fileType() == FileTypePDF) {
            // After a failed export the type-change notification is not posted.
            if (!saveInPDFFormat(m_sheet->filename())) return true;
        } else {
            save();
            handleNameChange();
        }
        NotificationCenter::defaultCenter().postNotification(u"kRootViewControllerDocumentTypeChanged"_s.get(),
                                                             nullptr);
    } else if (m_refusedSaveTarget && m_sheet) {
        // After a No all four values go back together: with the old name but a null service, for
        // instance, the next save would no longer reach the storage service.
        m_sheet->setName(m_refusedSaveTarget->name);
        m_sheet->setFilename(m_refusedSaveTarget->filename);
        m_sheet->setService(m_refusedSaveTarget->service);
        m_sheet->setSaveBack(m_refusedSaveTarget->saveBack);
        m_refusedSaveTarget.reset();
    }
    return true;
}

// --- saving --------------------------------------------------------------------------------------

void AbstractOfficeDocumentViewController::notifyDocumentWasSaved() {
    if (rootViewController()) rootViewController()->documentWasSaved(m_sheet.get());
}

bool AbstractOfficeDocumentViewController::save() {
    if (!m_sheet) return false;
    // A save-back is written and sent by its own path, and the false keeps the editor open.
    if (isSaveBack()) return doSaveBack(false);
    if (StorageService* service = m_sheet->service()) {
        // The delegate is set before the item is saved, so that a service that answers at once
        // already finds it. A true result of this method speaks for the item's own save; the
        // service reports the end of its work separately.
        showActivityScreen(true);
        service->setSavedDelegate(this, [](Object* target, Object*) {
            static_cast<AbstractOfficeDocumentViewController*>(target)->serviceSavedSheet();
        });
    }
    if (!m_sheet->save()) {
        alertReadonlyFile();
        return false;
    }
    alertIfVersionNotKept();
    notifyDocumentWasSaved();
    return true;
}

// Unlike save(), this has no save-back branch, shows no overlay and sets no service delegate. Its
// caller actionSheet has already ruled out a save-back and shows the overlay itself when there is
// a service.
bool AbstractOfficeDocumentViewController::saveSheetIfAllowed() {
    if (!m_sheet || !m_sheet->save()) {
        alertReadonlyFile();
        return false;
    }
    alertIfVersionNotKept();
    notifyDocumentWasSaved();
    return true;
}

// The save's own cause: a full disk is not a read-only folder, and the user frees space rather
// than choosing another folder.
void AbstractOfficeDocumentViewController::alertReadonlyFile() {
    // The text names the folder, so it is made whole by the item, not looked up.
    const Ref<String> cause = m_sheet ? m_sheet->lastSaveFailureText()
                                      : editorText(u"The folder is read-only. Try saving to a different folder.");
    ext::UIAlertView::alertWithTitle(editorText(u"Save Failed").get(), cause.get(), this, editorText(u"OK").get(),
                                     {nullptr})
        ->show();
}

// A save that put the new content in place but could not keep the old one as a version (a disk
// with room for the one and not for both) says so: the user counts on that version.
void AbstractOfficeDocumentViewController::alertIfVersionNotKept() {
    // Asked only after a save that succeeded. The alert informs and needs no answer, so it has no
    // delegate and does not change the save's result.
    if (!m_sheet || !m_sheet->lastSaveLostVersion()) return;
    ext::UIAlertView::alertWithTitle(editorText(u"Version Not Kept").get(), m_sheet->lastSaveLostVersionText().get(),
                                     nullptr, editorText(u"OK").get(), {nullptr})
        ->show();
}

void AbstractOfficeDocumentViewController::setupSaveErrorDelegate() {
    if (StorageService* service = itemHasService() ? m_sheet->service() : nullptr)
        service->setErrorDelegate(this, [](Object* target, Object*) {
            // The lambda captures nothing and gets the editor as target, which is the this
            // registered above, so the static_cast is exact.
            static_cast<AbstractOfficeDocumentViewController*>(target)->saveFailed();
        });
}

// Called by the service, possibly after save() has already returned true. The document stays open
// and the overlay is taken down, so the user can try again.
void AbstractOfficeDocumentViewController::saveFailed() {
    ext::UIAlertView::alertWithTitle(editorText(u"Save Failed").get(), editorText(u"ERROR_WHILE_SAVING_FILE").get(),
                                     nullptr, editorText(u"OK").get(), {nullptr})
        ->show();
    showActivityScreen(false);
}

void AbstractOfficeDocumentViewController::closeSheet() {
    showActivityScreen(false);
    if (appDelegate()) {
        // The open item is cleared before the lists are reloaded, so that they no longer find it
        // open.
        appDelegate()->setOpenSheet(nullptr);
        appDelegate()->reloadData();
    }
    if (rootViewController()) rootViewController()->reloadData();
    doCancelDocument();
}

// The first report only takes the overlay down and arranges that the next one closes the editor.
// The closing path relies on this, since saveSheetIfAllowed sets no delegate of its own. Another
// save() puts this method back as the delegate first.
void AbstractOfficeDocumentViewController::serviceSavedSheet() {
    showActivityScreen(false);
    if (StorageService* service = itemHasService() ? m_sheet->service() : nullptr)
        service->setSavedDelegate(this, [](Object* target, Object*) {
            static_cast<AbstractOfficeDocumentViewController*>(target)->closeSheet();
        });
}

void AbstractOfficeDocumentViewController::doSaveWithPrompt() {
    // Where Save As is supported the user chooses, and performRequestedSaveFromButtonIndex carries
    // on. A save-back skips the question, as its destination is fixed.
    if (m_supportsSaveAs && !isSaveBack()) {
        hideKeyboard();
        const Ref<UIActionSheet> sheet = ext::UIActionSheet::sheetWithTitle(
            editorText(u"Save the current file, or choose another filename to save as.").get(), this,
            editorText(u"Cancel").get(), nullptr, {editorText(u"Save").get(), editorText(u"Save As").get(), nullptr});
        sheet->setTag(kSaveActionSheetTag);
        showActionSheet(sheet.get());
        return;
    }
    showActivityScreen(true);
    if (!isSaveBack()) {
        // Both delays let the overlay be drawn before the save occupies the main thread. The
        // save-back waits a full second, counted from the hiding of the keyboard.
        scheduleOneShot(0.1, [this] { saveWithDelay(); });
    } else {
        hideKeyboard();
        scheduleOneShot(1.0, [this] { doSaveBackWithNoClose(); });
    }
}

void AbstractOfficeDocumentViewController::performRequestedSaveFromButtonIndex(int32_t index) {
    // This sheet has no Don't Save button, so Save is 0 and Save As is 1, whereas on the closing
    // sheet Save is 1. Cancel matches neither and does nothing.
    if (index == 1) {
        saveAs();
    } else if (index == 0) {
        if (isSaveBack()) {
            doSaveBack(false);
        } else {
            showActivityScreen(true, editorText(u"Saving...").get());
            scheduleOneShot(0.1, [this] { saveWithDelay(); });
        }
    }
}

// --- auto-save -----------------------------------------------------------------------------------

void AbstractOfficeDocumentViewController::StartAutoSaveTimer() {
    // Keeps it to one timer: the number of a timer still running would otherwise be overwritten,
    // and nothing could stop it any more.
    StopAutoSaveTimer();
    // The repeating timer keeps no reference: the controller's going stops it.
    m_autoSaveTimer =
        RunLoop::mainRunLoop().scheduleTimer(m_timeIntervalBetweenAutosaves, true, [this] { autoSaveTimerFired(); });
}

void AbstractOfficeDocumentViewController::StopAutoSaveTimer() {
    // Zero stands for no timer, so stopping twice is harmless.
    if (m_autoSaveTimer) RunLoop::mainRunLoop().invalidateTimer(m_autoSaveTimer);
    m_autoSaveTimer = 0;
}

void AbstractOfficeDocumentViewController::restartAutoSaveTimer(double period) {
    // The period is stored, so it also holds for a later StartAutoSaveTimer. This is called from
    // the timer's own tick too, where it replaces the timer that is firing.
    m_timeIntervalBetweenAutosaves = period;
    StartAutoSaveTimer();
}

void AbstractOfficeDocumentViewController::autoSaveTimerFired() {
    // Nothing to save; the repeating timer simply goes on at its present interval.
    if (!IsDirty()) return;
    OfficeDocument* document = editorLoadedDocument(m_sheet.get());
    Date* lastChange = document ? document->GetLastChange() : nullptr;
    // Still typing: not more than the quiet time since the last change.
    if (!lastChange || lastChange->timeIntervalSinceReferenceDate() - editorClockSeconds() >= -kAutoSaveQuietTime) {
        // The difference tested is last change minus now, hence negative. If the quiet time were 5
        // seconds, a change 3 seconds ago would give -3, which is not below -5, so the save is put
        // off; after 6 seconds it goes ahead. A document without a last-change date is put off as
        // well.
        restartAutoSaveTimer(kAutoSaveRetryInterval);
        return;
    }
    // The dirty test is not enough, because an auto-save writes a copy and the document itself may
    // stay dirty. Without this comparison the same content could be written at every tick.
    if (m_lastSaved && lastChange->timeIntervalSinceReferenceDate() <= m_lastSaved->timeIntervalSinceReferenceDate())
        return;
    if (isSaveBack()) return;
    ToastLabel* toast = ToastLabel::labelWithTitle(editorText(u"Auto saving...").get(), view(), rectOfVisibleView());
    toast->show();
    // The short delay lets the toast appear before the writing starts.
    scheduleOneShot(0.1, [this] { autosave(); });
}

void AbstractOfficeDocumentViewController::autosave() {
    if (isSaveBack() || !m_sheet) return;
    // An item without a data reference is written to a file beside its own name's scheme, as given
    // by GetAutoSaveFilename; one with data is saved to bytes, which the opener receives.
    if (!m_sheet->dataRef()) {
        const Ref<String> copy =
            m_sheet->filename() ? AutoSaveFileHandler::GetAutoSaveFilename(m_sheet->filename()) : nullptr;
        if (copy && m_sheet->autosaveWithFilename(copy.get())) {
            // Set only after success, so a failed attempt is made again at the next tick.
            m_lastSaved = Date::now();
            if (rootViewController()) rootViewController()->documentFileWasAutoSaved(copy.get());
        }
    } else if (const Ref<Data> data = m_sheet->autosaveToData()) {
        m_lastSaved = Date::now();
        if (rootViewController()) rootViewController()->documentDataWasAutoSaved(data.get());
    }
    ToastLabel::defaultInstance()->hide();
    // Brings back the normal interval after a spell of retries at the shorter or longer one set
    // while the user was typing.
    restartAutoSaveTimer(kAutoSaveInterval);
}

// --- Save As -------------------------------------------------------------------------------------

Ref<Dictionary> AbstractOfficeDocumentViewController::exportFormatsForFileType(int32_t fileType) {
    struct Label {
        int32_t id;
        const char16_t* key;
    };
    // clang-format off
    static constexpr Label kLabels[] = {
        {FileTypeXLS, u"OFFICE_FMT_XLS"}, {FileTypeCSV, u"CSV"}, {FileTypeDOC, u"OFFICE_FMT_DOC"},
        {FileTypeTXT, u"Plain text (.txt)"}, {FileTypePPT, u"OFFICE_FMT_PPT"}, {FileTypePDF, u"PDF"},
        {FileTypeDOCX, u"OFFICE_FMT_DOCX"}, {FileTypePPTX, u"OFFICE_FMT_PPTX"}, {FileTypeXLSX, u"OFFICE_FMT_XLSX"},
    };
    // clang-format on
    std::vector<int32_t> ids;
    // CSV and plain text have cases of their own because they offer their own type as well. DOC
    // and DOCX arrive through the default, which asks for the document kind and gives an empty
    // dictionary for types that are not word processing.
    switch (fileType) {
        case FileTypeXLS:
        case FileTypeXLSX: ids = {FileTypePDF, FileTypeXLS, FileTypeXLSX, FileTypeCSV}; break;
        case FileTypeCSV: ids = {FileTypeCSV, FileTypePDF, FileTypeXLS, FileTypeXLSX}; break;
        case FileTypePPT: ids = {FileTypePDF, FileTypePPT}; break;
        case FileTypePPTX: ids = {FileTypePDF, FileTypePPTX}; break;
        case FileTypeTXT: ids = {FileTypeTXT, FileTypePDF, FileTypeDOC, FileTypeDOCX}; break;
        default:
            if (ZozuraVerazEzazed::documentTypeFromFileType(fileType) == DocumentTypeWordProcessing)
                ids = {FileTypePDF, FileTypeDOC, FileTypeDOCX};
            else return MutableDictionary::create();
    }
    // PDF is offered only in builds that export it.
    if (!PdfExportEnabled()) std::erase(ids, FileTypePDF);
    // The format number is the key and its text the value. For a CSV file in a build without PDF
    // export, the four numbers shrink to three: CSV, XLS and XLSX.
    const Ref<MutableDictionary> formats = MutableDictionary::create();
    for (int32_t id : ids)
        for (const Label& label : kLabels)
            if (label.id == id) formats->setObjectForKey(editorText(label.key), Number::withInt(id));
    return formats;
}

void AbstractOfficeDocumentViewController::saveAs() {
    if (!m_sheet) return;
    hideKeyboard();
    m_saveAsForm = make<SaveAsViewController>();
    // The file browser's folder, when the editor was opened from one; the target itself starts in
    // the documents folder until a folder is picked on the form.
    m_saveAsForm->setFolder(dynamic_cast<SaveAsFolder*>(rootViewController()));
    m_saveAsForm->setFilename(m_sheet->name() ? String::create(m_sheet->name()->view()) : nullptr);
    if (const String* file = m_sheet->filename()) {
        // Only the last path component is searched, so a dot in a folder name does not count, and
        // the last dot decides: "report.v2.xlsx" gives "xlsx". A name without a dot sets no
        // extension.
        const std::u16string_view last = LastPathComponent(file->view());
        const size_t dot = last.rfind(u'.');
        if (dot != std::u16string_view::npos) m_saveAsForm->setExtension(String::create(last.substr(dot + 1)));
    }
    m_saveAsForm->setExportFormat(m_sheet->fileType());
    const Ref<Dictionary> formats = exportFormatsForFileType(m_sheet->fileType());
    // With no formats to offer, the form keeps what it was made with.
    if (formats->count()) m_saveAsForm->setExportFormats(formats);
    m_saveAsNavigation = make<GenericNavigationController>(m_saveAsForm);
    m_saveAsForm->navigationItem()->setLeftBarButtonItem(ext::UIBarButtonItem::itemWithTitle(
        editorText(u"Cancel").get(), UIBarButtonItem::StyleBordered, [this] { cancelSaveAs(); }));
    m_saveAsForm->navigationItem()->setRightBarButtonItem(ext::UIBarButtonItem::itemWithTitle(
        editorText(u"Save").get(), UIBarButtonItem::StyleDone, [this] { doSaveAs(); }));
    // On an iPad with a split view the form is presented by the split controller, not by this
    // editor; dismissSaveAsModalViewController has to make the same choice.
    UIViewController* split = IsIPad() && m_appDelegate ? m_appDelegate->splitController() : nullptr;
    if (split) {
        m_saveAsNavigation->setModalPresentationStyle(UIViewController::ModalPresentationStyle::FormSheet);
        split->presentViewController(m_saveAsNavigation, true);
    } else {
        presentViewController(m_saveAsNavigation, true);
    }
}

void AbstractOfficeDocumentViewController::cancelSaveAs() { dismissSaveAsModalViewController(true); }

void AbstractOfficeDocumentViewController::dismissSaveAsModalViewController(bool animated) {
    // The same test as in saveAs, so that the controller that presented the form also dismisses
    // it.
    UIViewController* split = IsIPad() && m_appDelegate ? m_appDelegate->splitController() : nullptr;
    if (split) split->dismissViewControllerAnimated(true);
    else if (presentedViewController()) dismissViewControllerAnimated(animated);
    // Dropped after the dismissal. doSaveAs holds a reference of its own, because it still works
    // with the form around this call.
    m_saveAsForm = nullptr;
    m_saveAsNavigation = nullptr;
}

void AbstractOfficeDocumentViewController::doSaveAs() {
    SaveAsViewController* form = m_saveAsForm.get();
    if (!form || !m_sheet) return;
    Ref<SaveAsViewController> keep(form);
    form->hideKeyboard();
    // Read before the item gets its new name and path.
    bool typeChanged = form->documentTypeChanged();
    const Ref<String> target = form->getFullPath();
    if (!target) return;  // no name: the form stays up

    // Taken before the item is changed, so that a No to overwriting can undo the steps below. The
    // branches that ask no question discard it.
    m_refusedSaveTarget = std::make_unique<RefusedSaveTarget>(
        RefusedSaveTarget{m_sheet->name(), m_sheet->filename(), m_sheet->service(), m_sheet->saveBack()});
    // A new name ends the exchange: the copy handed over is removed, and later saves go to the new
    // path and not to the sender.
    if (m_sheet->saveBack()) {
        if (m_sheet->filename())
            OfficeFileManager::defaultManager()->removeItemAtPathError(m_sheet->filename(), nullptr);
        m_sheet->setSaveBack(nullptr);
        // The refused-name path has no save-back to go back to: its file is gone.
        m_refusedSaveTarget->saveBack = nullptr;
    }
    m_sheet->setName(form->filename() ? String::create(form->filename()->view()) : nullptr);
    m_sheet->setFilename(target);
    // The target is a local path, so save() must not take the branch that waits for a service.
    m_sheet->setService(nullptr);

    bool saved = false;
    // Nothing is written while the question is open; handleAlertView saves on Yes. The document's
    // own present path exists too, so choosing it also asks. Clearing typeChanged leaves the
    // notification to that handler.
    if (RirizoReruzu::FileExists(target.get())) {
        alertFileAlreadyExists();
        typeChanged = false;
    } else if (form->exportFormat() == FileTypePDF) {
        m_refusedSaveTarget.reset();
        saved = saveInPDFFormat(target.get());
        // The export does not go through the item's save, so the document is marked clean here,
        // and only if the file was written.
        if (saved) markClean();
        else typeChanged = false;
    } else {
        m_refusedSaveTarget.reset();
        saved = save();
        handleNameChange();
    }
    // Posted in all three cases, so a listener cannot take it as proof that a file was written.
    postEditorNotification(u"file_added");
    if (!typeChanged || !saved) {
        dismissSaveAsModalViewController(true);
    } else {
        // Dismissed without animation, so that the form is out of the way before the notification
        // lets listeners react to the new type.
        dismissSaveAsModalViewController(false);
        postEditorNotification(u"kRootViewControllerDocumentTypeChanged");
    }
}

void AbstractOfficeDocumentViewController::alertFileAlreadyExists() {
    const Ref<UIAlertView> alert = ext::UIAlertView::alertWithTitle(
        editorText(u"File Exists").get(), editorText(u"FILE_WITH_NAME_EXISTS_OVERWRITE").get(), this,
        editorText(u"No").get(), {editorText(u"Yes").get(), nullptr});
    // The tag leads the answer to handleAlertView, where No is 0 and Yes is 1.
    alert->setTag(kFileExistsAlertTag);
    alert->show();
}


// --- save-back -----------------------------------------------------------------------------------

bool AbstractOfficeDocumentViewController::doSaveBack(bool close) {
    if (m_sheet) m_sheet->save();  // sent back whatever the local write gave
    // For an ordinary item the result is false even if the local write succeeded: it speaks of the
    // sending only.
    return isSaveBack() ? sendSaveBack(close) : false;
}

bool AbstractOfficeDocumentViewController::doSaveBackWithNoClose() { return doSaveBack(false); }

bool AbstractOfficeDocumentViewController::sendSaveBack(bool close) {
    SaveBackInfo* info = m_sheet ? m_sheet->saveBack() : nullptr;
    if (!info) return false;
    if (info->IsVTSecureSaveBack()) {
        // Marked clean before the hand-over, so that a dirty test made during or after it finds
        // nothing left to save.
        markClean();
        if (VtDocument* exchange = cast<VtDocument>(info->metadata())) exchange->saveBack();
    } else if (info->IsPartnerSaveBack()) {
        markClean();
        if (URLDocument* exchange = cast<URLDocument>(info->metadata()))
            exchange->sendPasteboard(exchange->theirCallback(), exchange->theirCertificate());
    } else {
        // A record of type kSaveBackNone is not sent, and the document is neither marked clean nor
        // closed.
        return false;
    }
    // Closing comes after the exchange call, because doCancelDocument releases the exchange object
    // when the local file is to be removed.
    if (close) doCancelDocument();
    else showActivityScreen(false);
    return true;
}

// --- the text editors' colour grids ---------------------------------------------------------------

void AbstractOfficeDocumentViewController::pushMoreColorsChooser(ColorChooserViewController* chooser,
                                                                 std::function<void()> chosen) {
    if (!chooser) return;
    chooser->setExitPageTarget(this);
    // The chooser keeps this action, and the editor may in turn be what keeps the chooser; a
    // strong reference could tie the two together for good.
    WeakRef<AbstractOfficeDocumentViewController> weak(this);
    chooser->setExitPageAction([weak, chosen = std::move(chosen)](ColorChooserViewController*) {
        // The lock keeps the editor alive while chosen runs; if the editor has gone, the choice is
        // dropped.
        if (Ref<AbstractOfficeDocumentViewController> editor = weak.lock())
            if (chosen) chosen();
    });
    // Set before the push, so that anything the push itself calls already sees it.
    setViewPushed(true);
    if (UINavigationController* navigation = navigationController())
        navigation->pushViewControllerAnimated(Ref<UIViewController>(chooser), true);
}

}  // namespace tsr
