// Opening what a row of the browser holds: the editor chosen by the document's type, the
// read-only viewer, the movie player (whose file the host plays) or the file information page,
// and what editors and the viewer report back when they close.
#include <optional>

#include "Classes/BuildConfiguration.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/Accounts/NewServiceViewController.h"
#include "Classes/UI/FileBrowser/EditSheetViewController.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/Shell/DetailViewController.h"
#include "Classes/UI/ShellViews.h"
#include "Classes/UI/Tinting.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/Viewers/GenericFileViewController.h"
#include "Classes/UI/Viewers/MoviePlayerViewController.h"
#include "Classes/UI/presentation/PresentationViewController.h"
#include "Classes/UI/spreadsheet/WorkSheetDocumentViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "CloudSDK/Services/StorageService.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_TextEdit.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

namespace {

// A tapped row either moves the browser one level on or opens a document. At the account list,
// tableViewDidSelectRowAtIndexPath pushes a service or the local files; inside a folder it
// descends or hands the item to editOrViewSheet, which routes to editSheet, viewSheet or
// playMovie. For an item of a StorageService, the editor or viewer is hooked to that service's
// callbacks before it is pushed, and documentWasClosed takes the loaded and error callbacks off
// again. The open sheet is shared through the application delegate: set when an editor is pushed,
// cleared on close.
Ref<String> openText(const char16_t* key) { return LocalizedText(String::literal(key).get()); }

// The editors ask the application through this; it answers from the delegate, as the detail
// pane's does on a tablet.
class BrowserEditorApplication : public OfficeDocumentApplication {
public:
    // With no shared delegate the two questions answer false and the three commands do nothing, so
    // an editor can call this object without testing for one.
    bool getFullScreenOnLoad() override {
        RozadeDirudAzaRazuzedi* d = RozadeDirudAzaRazuzedi::shared();
        return d && d->getFullScreenOnLoad();
    }
    bool IsFileQueuedWaitingToOpen() override {
        RozadeDirudAzaRazuzedi* d = RozadeDirudAzaRazuzedi::shared();
        return d && d->IsFileQueuedWaitingToOpen();
    }
    void setOpenSheet(ZozuraVerazEzazed* item) override {
        if (RozadeDirudAzaRazuzedi* d = RozadeDirudAzaRazuzedi::shared()) d->setOpenSheet(item);
    }
    void reloadData() override {
        if (RozadeDirudAzaRazuzedi* d = RozadeDirudAzaRazuzedi::shared()) d->reloadData();
    }
    void reloadDataForAllRootViewControllers() override {
        if (RozadeDirudAzaRazuzedi* d = RozadeDirudAzaRazuzedi::shared()) d->reloadDataForAllRootViewControllers();
    }
};

// One instance serves all editors. It is built on first use and lives until the program ends, so
// the raw pointer passed to setAppDelegate stays valid however long an editor is kept.
BrowserEditorApplication& browserEditorApplication() {
    static BrowserEditorApplication application;
    return application;
}

}  // namespace

// Returning nullopt keeps the row from being selected. That happens outside edit mode for an item
// that is neither a folder nor being copied, when this is a folder picker or its type can be
// neither edited nor viewed. The account list yields no item, so its rows pass. A document being
// copied passes too and is stopped in the next method by its own test.
std::optional<UIIndexPath> RootViewController::tableViewWillSelectRowAtIndexPath(UITableView*, UIIndexPath indexPath) {
    ZozuraVerazEzazed* item = m_parentFolder ? sheetFromIndexPath(indexPath) : nullptr;
    if (item && (m_folderPickerMode || !(canOpenDocumentTypeForEditing(item) || canOpenDocumentTypeForViewing(item))) &&
        !isEditing() && !item->isFolder() && !item->copying())
        return std::nullopt;
    return indexPath;
}

void RootViewController::tableViewDidSelectRowAtIndexPath(UITableView* table, UIIndexPath indexPath) {
    // Keeps this controller alive until the method returns, whatever the pushes below release.
    Ref<RootViewController> self(this);
    if (!m_parentFolder) {
        // Storage accounts: while editing, the add row and an account's row open the account screens.
        if (isEditing()) {
            // Section 0 changes meaning with the mode: the add row while editing, the local files
            // otherwise. Outside section 0 the row number is the index into the account manager's
            // list.
            if (indexPath.section == 0) PushAddAccountList(navigationController());
            else
                PushAccountForm(navigationController(),
                                CloudServiceAccountManager::sharedManager()->accountAtIndex(indexPath.row));
            if (table) table->deselectRowAtIndexPath(indexPath, true);
            return;
        }
        if (indexPath.section == 0) {
            if (RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared())
                delegate->setCurrentService(nullptr);
            pushTopLevelFilesAnimated(true);
        } else {
            StorageService* account = CloudServiceAccountManager::sharedManager()->accountAtIndex(indexPath.row);
            // An account that cannot be reached gets an alert and the browser stays where it is; a
            // null account is passed over. Either way the row is deselected below.
            if (account && !account->reachable()) {
                const Ref<String> message =
                    RirizoReruzu::stringWithTemplate(openText(u"FAILED_CONNECT_SERVER_X").get(),
                                                     String::literal(u"{0}").get(), String::literal(u"").get(), false);
                ext::UIAlertView::alertWithTitle(openText(u"Error").get(), message.get(), nullptr,
                                                 openText(u"OK").get(), {})
                    ->show();
            } else if (account) {
                pushService(account, true);
            }
        }
        if (table) table->deselectRowAtIndexPath(indexPath, true);
        return;
    }
    ZozuraVerazEzazed* item = sheetFromIndexPath(indexPath);
    if (!item) return;
    // In edit mode a tap only toggles the item's selection, and the return skips both opening and
    // the deselection further down.
    if (isEditing()) {
        selectCellAtIndexPath(indexPath, !cellIsSelected(item));
        return;
    }
    // The raw pointer came from the list, which opening a document may rebuild, so a reference is
    // held for the rest of the call.
    Ref<ZozuraVerazEzazed> held(item);
    // A folder whose type can be edited or viewed counts as a document. With isFolder() true and
    // the viewing test true, the result is false, and the item goes to editOrViewSheet instead of
    // becoming a new level.
    const bool folder =
        item->isFolder() && !canOpenDocumentTypeForEditing(item) && !canOpenDocumentTypeForViewing(item);
    if (folder) pushSubFolder(item, true);
    else if (!item->copying() && !m_folderPickerMode) editOrViewSheet(item);
    if (table) table->deselectRowAtIndexPath(indexPath, true);
    if (IsIPad() && !folder) reloadData();
}

void RootViewController::tableViewAccessoryButtonTappedForRowWithIndexPath(UITableView*, UIIndexPath indexPath) {
    ZozuraVerazEzazed* item = m_parentFolder ? sheetFromIndexPath(indexPath) : nullptr;
    if (item && !item->copying()) editSheetProperties(item);
}

// The page is given its folder, browser and item before the push, so it is complete by the time it
// comes up.
void RootViewController::editSheetProperties(ZozuraVerazEzazed* item) {
    Ref<EditSheetViewController> page = make<EditSheetViewController>();
    page->setSubFolder(folderPath());
    page->setRootViewController(this);
    page->setSheet(Ref<ZozuraVerazEzazed>(item));
    pushController(page, true);
}

// Editing wins when a type can be both edited and viewed. The movie test looks at the filename and
// is reached only after the viewing test has passed.
void RootViewController::editOrViewSheet(ZozuraVerazEzazed* item) {
    if (!item) return;
    if (canOpenDocumentTypeForEditing(item)) {
        editSheet(item);
    } else if (canOpenDocumentTypeForViewing(item)) {
        if (isMovieFile(item->filename())) playMovie(item);
        else viewSheet(item);
    }
}

// The item is held by reference, so it outlives a reload of the list. When editSheet falls back to
// the viewer this runs twice, first with true and then with false, so the flag ends up telling
// what was really shown.
void RootViewController::rememberOpenedSheet(ZozuraVerazEzazed* item, bool forEditing) {
    m_lastOpened = Ref<ZozuraVerazEzazed>(item);
    m_lastOpenedForEditing = forEditing;
}

// The overload below does the work; auto-save is set on what it returns, and skipped if that is
// null. Without a delegate nothing can disable auto-save, so it is switched on.
void RootViewController::editSheet(ZozuraVerazEzazed* item) {
    if (!item) return;
    rememberOpenedSheet(item, true);
    RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
    Ref<AbstractOfficeDocumentViewController> editor = editSheet(item, delegate, this);
    if (editor) editor->setSupportsAutoSave(!(delegate && delegate->autoSaveDisabled()));
}

// Returns the pushed editor for further settings. The result is null for a null item, for a type
// outside the three tested, and when no editor could be made. Both delegate and browser may be
// null; without a browser the editor is built but not pushed.
Ref<AbstractOfficeDocumentViewController> RootViewController::editSheet(ZozuraVerazEzazed* item,
                                                                        RozadeDirudAzaRazuzedi* delegate,
                                                                        RootViewController* browser) {
    const int32_t documentType = item ? item->documentType() : DocumentTypeUnknown;
    if (documentType != DocumentTypeSpreadsheet && documentType != DocumentTypePresentation &&
        documentType != DocumentTypeWordProcessing)
        return nullptr;
    Ref<AbstractOfficeDocumentViewController> editor =
        DetailViewController::makeEditor(DetailViewController::editorKindForItem(item));
    if (!editor) {
        // A kind whose editor this build lacks is still shown, read-only.
        if (browser) browser->viewSheet(item);
        return nullptr;
    }
    Ref<ZozuraVerazEzazed> held(item);
    editor->setAppDelegate(&browserEditorApplication());
    editor->setSheet(held);
    editor->setTitle(item->name() ? String::create(item->name()->view()) : nullptr);
    editor->setRootViewController(browser);
    // A local item has no service and needs none of these callbacks. They sit on the service, not
    // on the item, so opening another document of the same account sets them anew. A target that
    // is not an editor casts to null and the notice is dropped.
    if (StorageService* service = item->service()) {
        service->setLoadedDelegate(editor.get(), [](Object* target, Object* cookie) {
            if (auto* opened = cast<AbstractOfficeDocumentViewController>(target))
                opened->loadDownloadedSheet(Ref<CloudBaseItem>(cast<CloudBaseItem>(cookie)));
        });
        service->setErrorDelegate(editor.get(), [](Object* target, Object*) {
            if (auto* opened = cast<AbstractOfficeDocumentViewController>(target)) opened->showActivityScreen(false);
        });
        service->setSavedDelegate(editor.get(), [](Object* target, Object*) {
            if (auto* opened = cast<AbstractOfficeDocumentViewController>(target)) opened->closeSheet();
        });
    }
    // Only switched off here; where the feature is allowed, the editor's own setting stands.
    if (!IsFeatureAllowed(kFeatureSaveAs)) editor->setSupportsSaveAs(false);
    if (delegate) delegate->setOpenSheet(item);
    if (browser) browser->pushController(editor, true);
    return editor;
}

// The bar is 180 wide when the editor shows a save button and 120 when it has Close alone. The
// Save button itself also depends on the editor wanting it in the iPad navigation bar.
void RootViewController::setupCloseAndSaveButtons(AbstractOfficeDocumentViewController* editor) {
    if (!editor) return;
    const double width = editor->showSaveButton() ? 180 : 120;
    Ref<TransparentToolbar> bar = make<TransparentToolbar>(RectMake(0, -3, width, 45));
    bar->setBackgroundColor(UIColor::clearColor());
    ext::UIToolbar::setLegacyTintColor(bar.get(), UIColor::blackColor());
    // The editor holds the bar through its substitute item, so buttons holding the editor strongly
    // would form a cycle and neither would be freed. A tap after the editor is gone does nothing.
    WeakRef<AbstractOfficeDocumentViewController> weak(editor);
    std::vector<Ref<UIBarButtonItem>> items;
    items.push_back(
        ext::UIBarButtonItem::itemWithTitle(openText(u"CLOSE_BTN").get(), UIBarButtonItem::StyleBordered, [weak] {
            if (auto opened = weak.lock()) opened->closeDocument();
        }));
    if (editor->showSaveButton() && editor->shouldShowSaveButtonInIPadNavigationBar())
        items.push_back(
            ext::UIBarButtonItem::itemWithTitle(openText(u"SAVE_BTN").get(), UIBarButtonItem::StyleBordered, [weak] {
                if (auto opened = weak.lock()) opened->saveDocument();
            }));
    bar->setItems(std::move(items));
    editor->setSubstituteLeftBarButtonItem(ext::UIBarButtonItem::itemWithCustomView(bar));
}

void RootViewController::viewSheet(ZozuraVerazEzazed* item) {
    if (!item) return;
    rememberOpenedSheet(item, false);
    Ref<GenericFileViewController> viewer = make<GenericFileViewController>();
    viewer->setTitle(item->name() ? String::create(item->name()->view()) : nullptr);
    if (StorageService* service = item->service()) {
        // Set before loadFile starts the load, so the callback is in place however quickly the
        // file arrives.
        service->setLoadedDelegate(viewer.get(), GenericFileViewController::serviceLoadedFile);
        service->setErrorDelegate(viewer.get(), [](Object* target, Object* error) {
            if (auto* shown = cast<GenericFileViewController>(target))
                if (shown->delegate()) shown->delegate()->serviceError(error);
        });
        Ref<String> local;
        service->loadFile(item->cookie(), &local);
        // A path handed back by loadFile becomes the item's filename before setSheet gives the
        // item to the viewer. If none comes back, the filename stays as it was.
        if (local) item->setFilename(local);
    }
    viewer->setDelegate(this);
    viewer->setSheet(Ref<ZozuraVerazEzazed>(item));
    if (UINavigationController* navigation = navigationController())
        ext::UINavigationController::loadAndPushViewController(navigation, viewer, true);
}

// An item without a filename has nothing to play and is ignored. The member keeps the player alive
// beyond this call.
void RootViewController::playMovie(ZozuraVerazEzazed* item) {
    if (!item || RirizoReruzu::IsEmptySafe(item->filename())) return;
    m_moviePlayer = make<MoviePlayerViewController>(String::create(item->filename()->view()), nullptr);
    presentModalViewController(m_moviePlayer, true);
}

// Clearing the callbacks stops a load still under way from reaching a closed screen. The open
// sheet is cleared even when the item is null or local.
void RootViewController::documentWasClosed(ZozuraVerazEzazed* item) {
    if (item && item->service()) {
        StorageService* service = item->service();
        service->setLoadedDelegate(nullptr, nullptr);
        service->setDeletedDelegate(nullptr, nullptr);
        service->setErrorDelegate(nullptr, nullptr);
    }
    if (RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared()) delegate->setOpenSheet(nullptr);
}

void RootViewController::documentWasSaved(ZozuraVerazEzazed*) {
    if (RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared()) delegate->refreshDocumentListAfterSave();
}

// A document of another type casts to null, and the typed overload then only clears the open
// sheet.
void RootViewController::documentWasClosed(Object* document) { documentWasClosed(cast<ZozuraVerazEzazed>(document)); }

// An error that is not a String casts to null, which the String overload shows as an unknown
// error.
void RootViewController::serviceError(Object* error) { serviceError(cast<String>(error)); }

// The first item whose name matches is opened, so later duplicates are never reached. True means a
// match was handed to editSheet, not that an editor came up.
bool RootViewController::editSheetFromName(const String* name) {
    RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
    if (!delegate || !name) return false;
    for (int32_t index = 0; index < delegate->getCountOfSpreadSheets(); ++index) {
        ZozuraVerazEzazed* item = delegate->objectInListAtIndex(index);
        if (item && item->name() && RirizoReruzu::MatchString(item->name(), name)) {
            editSheet(item);
            return true;
        }
    }
    return false;
}

}  // namespace tsr
