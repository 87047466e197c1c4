// Deleting, copying and moving the items selected in the two selection modes: local work at once
// through the document list, anything that touches a storage service through the queued
// operation, destinations picked in a folder chooser of picker levels.
#include "Classes/BuildConfiguration.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/FileBrowser/ChooseFolderViewController.h"
#include "Classes/UI/FileBrowser/OperationObject.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "CloudSDK/Services/CloudBaseItem.h"
#include "CloudSDK/Services/StorageService.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

namespace {

// Delete, copy and move work through a snapshot of m_selections and split it item by item: local
// work is done on the spot, the rest is gathered in one reusable OperationObject and started once.
// Copy and move first present a folder chooser, whose callbacks lead to takeChosenFolder and on to
// transferSelections. Queued work reports back to deleteFinished or serviceError, which lift the
// activity screen and leave edit mode. The activity screen therefore goes up before start(), so
// that even a quick finish can take it down.
Ref<String> selectionText(const char16_t* key) { return LocalizedText(String::literal(key).get()); }

// The operation keeps a plain function and an untyped target, and these adapters lead back to the
// methods. The static_cast checks nothing, so the target set beside them must be a
// RootViewController.
void selectionFinished(Object* target, Object*) { static_cast<RootViewController*>(target)->deleteFinished(); }
void selectionMoveFinished(Object* target, Object*) { static_cast<RootViewController*>(target)->moveFinished(); }
void selectionCopyFinished(Object* target, Object*) { static_cast<RootViewController*>(target)->copyFinished(); }
void selectionServiceError(Object* target, Object* message) {
    static_cast<RootViewController*>(target)->serviceError(cast<String>(message));
}

// Both arguments are keys looked up through LocalizedText, not finished text.
void selectionAlert(const char16_t* title, const char16_t* message) {
    ext::UIAlertView::alertWithTitle(selectionText(title).get(), selectionText(message).get(), nullptr,
                                     selectionText(u"OK").get(), {})
        ->show();
}

}  // namespace

// The object is made on first need, owned by the member and handed out again for later jobs. Since
// clearForReuse runs on each call, fetch it once at the start of a job, before setting anything on
// it, and not again while filling it.
OperationObject* RootViewController::getOperationObject() {
    if (!m_operationObject) m_operationObject = make<OperationObject>();
    m_operationObject->clearForReuse();
    return m_operationObject.get();
}

bool RootViewController::selectionsContainsFolder() const {
    for (const Ref<ZozuraVerazEzazed>& item : m_selections)
        if (item->isFolder()) return true;
    return false;
}

// This only asks; nothing is deleted here. The title carries the size of the selection, so three
// selected items put 3 into the DELETE_X_ITEMS text.
void RootViewController::deleteSelections() {
    const Ref<String> title =
        FileBrowserFormatCount(selectionText(u"DELETE_X_ITEMS").get(), static_cast<int64_t>(m_selections.size()));
    Ref<UIActionSheet> sheet = ext::UIActionSheet::sheetWithTitle(title.get(), this, selectionText(u"Cancel").get(),
                                                                  selectionText(u"Delete").get(), {});
    // The sheet is anchored to the first toolbar button where there is one, and otherwise shown in
    // the view.
    if (!toolbarItems().empty()) sheet->showFromBarButtonItem(toolbarItems().front().get(), true);
    else sheet->showInView(view());
}

void RootViewController::doDeleteSelections() {
    OperationObject* operation = getOperationObject();
    // The loop runs over a copy, because deleting an item may change m_selections while it is
    // being walked.
    const std::vector<Ref<ZozuraVerazEzazed>> snapshot = m_selections;
    for (const Ref<ZozuraVerazEzazed>& item : snapshot) {
        // With three local and two service items, the three are deleted here and the two are
        // queued, so count() is 2 and the operation starts. With local items alone it is 0 and the
        // steps at the end finish the job.
        if (!item->service()) deleteZozuraVerazEzazed(item.get());
        else operation->sourceObjects()->addObject(Ref<Object>(item.get()));
    }
    if (operation->sourceObjects()->count()) {
        operation->setOperation(OperationObject::KindDelete);
        operation->setFinishedTarget(this);
        operation->setFinishedAction(selectionFinished);
        operation->setErrorTarget(this);
        operation->setErrorAction(selectionServiceError);
        enableButton(false, 0);
        enableButton(false, 2);
        showActivityScreen(true);
        operation->start();
        // Leaving edit mode waits for the operation's own report, so the steps below are skipped.
        return;
    }
    // Reached when nothing was queued, an empty selection included. The cells are deselected
    // before the list is read again, so the selection does not go on naming deleted items.
    deselectAllCells();
    reloadDelegateData();
    toggleEditing();
}

// The common end of queued deletes, moves and copies. toggleEditing flips the mode, so without the
// isEditing() test a job that ends outside edit mode would switch it on.
void RootViewController::deleteFinished() {
    reloadLocalOrServiceDelegate();
    reloadData();
    enableButtons();
    showActivityScreen(false);
    if (isViewLoaded() && tableView()->isEditing()) toggleEditing();
}

void RootViewController::moveFinished() { deleteFinished(); }

void RootViewController::copyFinished() { deleteFinished(); }

// Move and copy present the same chooser. They differ in the method the choice leads to and in the
// sub-edit mode, 0 here and 1 in copySelections. The chooser calls back with this controller as an
// untyped target, hence the casts.
void RootViewController::moveSelections() {
    Ref<ChooseFolderViewController> chooser = make<ChooseFolderViewController>();
    chooser->setFolderPickerAction([](Object* target, RootViewController* picker) {
        static_cast<RootViewController*>(target)->folderChosen(picker);
    });
    chooser->setFolderPickerCancelAction(
        [](Object* target) { static_cast<RootViewController*>(target)->folderPickerCancelled(); });
    chooser->setFolderPickerTarget(this);
    chooser->setSubEditMode(0);
    presentCopyOrMoveViewController(chooser);
}

void RootViewController::copySelections() {
    Ref<ChooseFolderViewController> chooser = make<ChooseFolderViewController>();
    chooser->setFolderPickerAction([](Object* target, RootViewController* picker) {
        static_cast<RootViewController*>(target)->folderChosenForCopying(picker);
    });
    chooser->setFolderPickerCancelAction(
        [](Object* target) { static_cast<RootViewController*>(target)->folderPickerCancelled(); });
    chooser->setFolderPickerTarget(this);
    chooser->setSubEditMode(1);
    presentCopyOrMoveViewController(chooser);
}

// The picker is kept in m_presentedPicker until a choice or a cancel clears it. takeChosenFolder
// and folderPickerCancelled pick the presenter by this same rule to dismiss it, so the three must
// change together.
void RootViewController::presentCopyOrMoveViewController(Ref<ChooseFolderViewController> controller) {
    m_presentedPicker = controller;
    UIViewController* presenter =
        navigationController() ? static_cast<UIViewController*>(navigationController()) : this;
    presenter->presentViewController(controller, true);
}

// Runs on the picker level, not on the browser that opened it: the target is that browser, and
// this is the folder being chosen. A level without a target or an action does nothing.
void RootViewController::chooseFolder() {
    if (m_folderPickerTarget && m_folderPickerAction) m_folderPickerAction(m_folderPickerTarget, this);
}

void RootViewController::cancelPicking() {
    if (m_folderPickerTarget && m_folderPickerCancelAction) m_folderPickerCancelAction(m_folderPickerTarget);
}

void RootViewController::folderPickerCancelled() {
    // Clearing m_presentedPicker below may free the picker whose cancel led here, so this
    // controller holds on to itself until the end.
    const Ref<RootViewController> self(this);
    UIViewController* presenter =
        navigationController() ? static_cast<UIViewController*>(navigationController()) : this;
    presenter->dismissViewControllerAnimated(true);
    m_presentedPicker = nullptr;
    if (isViewLoaded() && tableView()->isEditing()) toggleEditing();
}

namespace {

// The destination a picker level stands for.
Ref<ZozuraVerazEzazed> selectionDestinationOf(const RootViewController* picker) {
    // This item stands for a place, not a document. For a local level the service is null and the
    // filename is the folder path handed to the local copy or move; for a service level the cookie
    // identifies the folder.
    Ref<ZozuraVerazEzazed> destination = make<ZozuraVerazEzazed>();
    destination->setService(Ref<StorageService>(picker->service()));
    destination->setFilename(picker->folderPath());
    destination->setServiceFolder(Ref<Object>(picker->serviceCookie()));
    destination->setIsFolder(true);
    return destination;
}

}  // namespace

void RootViewController::folderChosen(RootViewController* picker) { takeChosenFolder(picker, false); }

void RootViewController::folderChosenForCopying(RootViewController* picker) { takeChosenFolder(picker, true); }

void RootViewController::takeChosenFolder(RootViewController* picker, bool copying) {
    if (!picker) return;
    const Ref<RootViewController> self(this);
    // The dismissal and the clearing of m_presentedPicker may drop the last other reference to the
    // picker.
    const Ref<RootViewController> held(picker);
    // Fetched before the destination is set, because fetching clears the object.
    OperationObject* operation = getOperationObject();
    Ref<ZozuraVerazEzazed> destination = selectionDestinationOf(picker);
    operation->setDestinationFolder(destination);
    UIViewController* presenter =
        navigationController() ? static_cast<UIViewController*>(navigationController()) : this;
    presenter->dismissViewControllerAnimated(true);
    m_presentedPicker = nullptr;
    if (copying && IsIPad()) viewWillAppear(false);
    // Index of the last toolbar item: 4 when there are five.
    const int32_t last = static_cast<int32_t>(toolbarItems().size()) - 1;
    enableButton(false, 0);
    enableButton(false, 2);
    enableButton(false, last);
    // Must come before the transfer, which takes the screen down itself when all the work was
    // local.
    showActivityScreen(true);
    transferSelections(destination.get(), operation, copying);
}

// The caller brings an operation that is already cleared and has its destination folder set;
// transferSelections adds only the sources, the kind and the callbacks. The destination must not
// be null.
void RootViewController::moveItemsToDestinationFolder(ZozuraVerazEzazed* destination, OperationObject* operation) {
    transferSelections(destination, operation, false);
}

void RootViewController::copyItemsToDestinationFolder(ZozuraVerazEzazed* destination, OperationObject* operation) {
    transferSelections(destination, operation, true);
}

// An item is handled directly only if both it and the destination are local. Going into a local
// folder, two local items and one service item give two immediate moves and one queued; going into
// a service folder, all three are queued.
void RootViewController::transferSelections(ZozuraVerazEzazed* destination, OperationObject* operation, bool copying) {
    bool failed = false;
    // A copy again, since moving an item may alter the selection during the loop.
    const std::vector<Ref<ZozuraVerazEzazed>> snapshot = m_selections;
    for (const Ref<ZozuraVerazEzazed>& item : snapshot) {
        if (!item->service() && !destination->service()) {
            const bool done = copying ? copySpreadSheetToFolder(item.get(), destination->filename())
                                      : moveZozuraVerazEzazed(item.get(), destination->filename());
            if (!done) failed = true;
        } else {
            operation->sourceObjects()->addObject(Ref<Object>(item.get()));
        }
    }
    if (operation->sourceObjects()->count()) {
        operation->setOperation(copying ? OperationObject::KindCopy : OperationObject::KindMove);
        operation->setFinishedTarget(this);
        operation->setFinishedAction(copying ? selectionCopyFinished : selectionMoveFinished);
        operation->setErrorTarget(this);
        operation->setErrorAction(selectionServiceError);
        operation->start();
        return;
    }
    // Nothing was queued, so no finished callback will come, and the list, edit mode and activity
    // screen are put right here.
    reloadDelegateData();
    if (isViewLoaded() && tableView()->isEditing()) toggleEditing();
    showActivityScreen(false);
    // Reported once, after every item was tried; those that went stay where they went.
    if (failed && copying) selectionAlert(u"Error Copying Files", u"PROBLEM_COPYING_FILES");
    else if (failed) selectionAlert(u"Error Moving Files", u"PROBLEM_MOVING_FILES");
}

// False for a null item, a missing delegate or a service item, which transferSelections counts as
// a failed move.
bool RootViewController::moveZozuraVerazEzazed(ZozuraVerazEzazed* item, const String* folder) {
    RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
    if (!item || !delegate) return false;
    // The callers pass local items only; a service item is not fetched, moved and deleted here
    // (that is the queued operation's work, which keeps its source until the copy is in place).
    if (item->service()) return false;
    return delegate->moveZozuraVerazEzazed(item, folder);
}

// For a service item false does not mean failure: the deletion has been requested by cookie and
// its outcome is not known yet. True means the delegate deleted a local file.
bool RootViewController::deleteZozuraVerazEzazed(ZozuraVerazEzazed* item) {
    if (!item) return false;
    if (item->service()) {
        item->service()->deleteFile(item->cookie());
        return false;
    }
    RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
    return delegate && delegate->deleteSpreadSheet(item);
}

// The table is reloaded even if the rename failed or there is no delegate; the result tells the
// caller which it was.
bool RootViewController::renameZozuraVerazEzazed(ZozuraVerazEzazed* item, const String* name) {
    RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
    const bool renamed = delegate && delegate->renameSpreadSheet(item, name);
    reloadData();
    return renamed;
}

// The second argument has two roles. For a local item it is the folder to copy into; for a service
// item it is passed to setNovaSheetName, and the copy goes to the service folder the item is
// already in. There, true says only that the copy was started, and the outcome arrives through
// copyFinished or serviceError.
bool RootViewController::copySpreadSheetToFolder(ZozuraVerazEzazed* item, const String* folder) {
    if (!item) return false;
    bool copied = false;
    if (!item->service()) {
        RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
        copied = delegate && delegate->copySpreadSheetToFolder(item, folder);
    } else {
        OperationObject* operation = getOperationObject();
        operation->setOperation(OperationObject::KindCopy);
        Ref<ZozuraVerazEzazed> destination = make<ZozuraVerazEzazed>();
        destination->setService(Ref<StorageService>(item->service()));
        destination->setServiceFolder(Ref<Object>(item->serviceFolder()));
        operation->setDestinationFolder(destination);
        operation->setFinishedTarget(this);
        operation->setFinishedAction(selectionCopyFinished);
        operation->setErrorTarget(this);
        operation->setErrorAction(selectionServiceError);
        operation->setNovaSheetName(folder ? String::create(folder->view()) : nullptr);
        operation->sourceObjects()->addObject(Ref<Object>(item));
        showActivityScreen(true);
        // Disabled while the copy runs; serviceError enables it again if the copy fails.
        if (UIBarButtonItem* right = navigationItem()->rightBarButtonItem()) right->setEnabled(false);
        operation->start();
        copied = true;
    }
    reloadData();
    return copied;
}

Ref<String> RootViewController::pathAsText() const { return folderPath(); }

// Starts with the service's name, or the local files text, and adds the parts that are not empty.
// A parent folder Reports without a subfolder gives "Local Files/Reports", with no trailing slash.
Ref<String> RootViewController::pathAsDisplayText() const {
    std::u16string text = m_service ? m_service.get()->name()->u16() : selectionText(u"Local Files")->u16();
    for (const String* part : {m_parentFolder.get(), m_subFolder.get()})
        if (!RirizoReruzu::IsEmptySafe(part)) text += u"/" + part->u16();
    return String::create(std::move(text));
}

// Queued operations and the read-only viewer both report here. A null or empty message is shown as
// UNKNOWN_ERROR. The steps after the alert undo what a started operation set up, and the edit mode
// test matters because a viewer's error can arrive outside edit mode.
void RootViewController::serviceError(const String* message) {
    const Ref<String> shown =
        RirizoReruzu::IsEmptySafe(message) ? selectionText(u"UNKNOWN_ERROR") : String::create(message->view());
    ext::UIAlertView::alertWithTitle(selectionText(u"Error").get(), shown.get(), nullptr, selectionText(u"OK").get(),
                                     {})
        ->show();
    showActivityScreen(false);
    if (isViewLoaded() && tableView()->isEditing()) toggleEditing();
    if (UIBarButtonItem* right = navigationItem()->rightBarButtonItem()) right->setEnabled(true);
}

}  // namespace tsr
