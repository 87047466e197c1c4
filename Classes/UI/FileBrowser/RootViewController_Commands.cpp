// The browser's toolbars for each mode, which of their buttons may be pressed, the two selection
// modes, account editing on the services list, the busy overlay, and the appearance steps that
// keep the toolbar and the services list current.
#include "Classes/BuildConfiguration.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/FileBrowser/OperationObject.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/HelpViewController.h"
#include "Classes/UI/Settings/ImportExportViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudBaseItem.h"
#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "CloudSDK/Services/StorageService.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TextServices.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

namespace {

Ref<String> commandText(const char16_t* key) { return LocalizedText(String::literal(key).get()); }

Ref<UIBarButtonItem> commandSpace() {
    return make<UIBarButtonItem>(UIBarButtonItem::SystemItemFlexibleSpace, std::function<void()>());
}

// A plain item showing the image; where the art is missing it shows the title instead, so that
// the button is there to see and press.
Ref<UIBarButtonItem> commandImageItem(const char16_t* image, const char16_t* title, std::function<void()> action) {
    Ref<UIImage> picture = ApplicationBundleImageNamed(String::literal(image).get());
    if (!picture) return make<UIBarButtonItem>(commandText(title), UIBarButtonItem::StylePlain, std::move(action));
    // The bar draws the picture in its ink, white on a dark bar and dark on a light one; the plain
    // item shows the picture alone, so that the toolbar fits a 320-point column.
    Ref<UIBarButtonItem> item =
        make<UIBarButtonItem>(commandText(title), UIBarButtonItem::StylePlain, std::move(action));
    item->setImage(Ref<Object>(picture.get()));
    item->setWidth(40);
    return item;
}

// A Done-style item titled by its key, disabled until a selection enables it.
Ref<UIBarButtonItem> commandDoneItem(const char16_t* key, std::function<void()> action) {
    Ref<UIBarButtonItem> item = make<UIBarButtonItem>(commandText(key), UIBarButtonItem::StyleDone, std::move(action));
    item->setEnabled(false);
    return item;
}

// A counted title: "Move", or "MOVE_X" filled with the count.
Ref<String> commandCountedTitle(const char16_t* plain, const char16_t* counted, size_t count) {
    if (count == 0) return commandText(plain);
    return FileBrowserFormatCount(commandText(counted).get(), static_cast<int64_t>(count));
}

}  // namespace

UIToolbar* RootViewController::toolbar() const {
    UINavigationController* navigation = navigationController();
    return navigation ? navigation->toolbar() : nullptr;
}

void RootViewController::setupToolbar() {
    // Account editing on the services list keeps the normal toolbar.
    if (!m_topLevel && (isEditing() || (isViewLoaded() && tableView()->isEditing()))) {
        if (m_editMode == 1) setupToolbarForMoving();
        else if (m_editMode == 0) setupToolbarForDeletion();
    } else if (m_folderPickerMode) {
        setupToolbarForFolderPicking();
    } else {
        setupToolbarForNormalMode();
    }
    enableButtons();
}

void RootViewController::setupToolbarForNormalMode() {
    std::vector<Ref<UIBarButtonItem>> items;
    if (IsIPhone() && CrossPromotionEnabled()) {
        Ref<UIBarButtonItem> promotion =
            make<UIBarButtonItem>(UIBarButtonItem::SystemItemAction, [this] { registerApp(); });
        // The cross-promotion library reports itself initialised later; until then it waits.
        promotion->setEnabled(false);
        items.push_back(promotion);
        items.push_back(commandSpace());
    }
    items.push_back(commandImageItem(u"Gear.png", u"Settings", [this] { importExport(); }));
    if (m_parentFolder && FolderCommandsEnabled()) {
        items.push_back(commandSpace());
        Ref<UIBarButtonItem> folder = commandImageItem(u"new_folder.png", u"New Folder", [this] { newFolder(); });
        folder->setTag(kNewFolderButtonTag);
        items.push_back(folder);
        items.push_back(commandSpace());
        Ref<UIBarButtonItem> move =
            make<UIBarButtonItem>(UIBarButtonItem::SystemItemNone, [this] { editToMoveFiles(); });
        move->setTitle(String::literal(u"Organize"));
        move->setTag(kMoveButtonTag);
        items.push_back(move);
    }
    if (m_parentFolder) {
        items.push_back(commandSpace());
        Ref<UIBarButtonItem> trash =
            make<UIBarButtonItem>(UIBarButtonItem::SystemItemTrash, [this] { editToDeleteFiles(); });
        trash->setTag(kDeleteButtonTag);
        items.push_back(trash);
    }
    if (OnlineHelpEnabled()) {
        items.push_back(commandSpace());
        items.push_back(commandImageItem(u"help.png", u"Help", [this] { help(); }));
    }
    setToolbarItems(std::move(items), true);
}

void RootViewController::setupToolbarForDeletion() {
    std::vector<Ref<UIBarButtonItem>> items;
    items.push_back(commandDoneItem(u"Delete", [this] { deleteSelections(); }));
    items.push_back(commandSpace());
    items.push_back(
        make<UIBarButtonItem>(commandText(u"Cancel"), UIBarButtonItem::StyleBordered, [this] { cancelEditing(); }));
    setToolbarItems(std::move(items), true);
}

void RootViewController::setupToolbarForMoving() {
    std::vector<Ref<UIBarButtonItem>> items;
    items.push_back(commandDoneItem(u"Move", [this] { moveSelections(); }));
    items.push_back(commandSpace());
    items.push_back(commandDoneItem(u"Copy", [this] { copySelections(); }));
    items.push_back(commandSpace());
    items.push_back(commandSpace());
    items.push_back(
        make<UIBarButtonItem>(commandText(u"Cancel"), UIBarButtonItem::StyleBordered, [this] { cancelEditing(); }));
    setToolbarItems(std::move(items), true);
}

void RootViewController::setupToolbarForFolderPicking() {
    std::u16string title = commandText(u"Choose")->u16();
    if (!m_topLevel && this->title()) title += u" \"" + this->title()->u16() + u"\"";
    Ref<UIBarButtonItem> choose =
        make<UIBarButtonItem>(String::create(std::move(title)), UIBarButtonItem::StyleDone, [this] { chooseFolder(); });
    choose->setTag(kChooseButtonTag);
    setToolbarItems({commandSpace(), choose}, true);
}

UIBarButtonItem* RootViewController::findToolbarButtonByTag(uint32_t tag) {
    for (const Ref<UIBarButtonItem>& item : toolbarItems())
        if (static_cast<uint32_t>(item->tag()) == tag) return item.get();
    return nullptr;
}

bool RootViewController::activityScreenShowing() {
    if (!isViewLoaded()) return false;
    UIView* busy = view()->viewWithTag(kActivityScreenTag);
    return busy && !busy->isHidden();
}

void RootViewController::enableButton(bool enabled, int32_t position) {
    const bool selecting = isViewLoaded() && tableView()->isEditing();
    if (!selecting && !m_folderPickerMode) return;
    const std::vector<Ref<UIBarButtonItem>>& items = toolbarItems();
    // The services list in account editing reports editing over the normal toolbar, which may
    // hold fewer items than the selection toolbars' positions.
    if (position < 0 || static_cast<size_t>(position) >= items.size()) return;
    UIBarButtonItem* item = items[static_cast<size_t>(position)].get();
    item->setEnabled(enabled);
    if (selecting)
        if (auto* control = dynamic_cast<UIControl*>(item->customView())) control->setEnabled(enabled);
}

void RootViewController::enableButtons() {
    const bool busy = activityScreenShowing();
    const bool editing = isViewLoaded() && tableView()->isEditing();
    const int32_t last = static_cast<int32_t>(toolbarItems().size()) - 1;
    // Account editing on the services list shows the normal toolbar: no selection rule applies.
    const bool selectionToolbar = editing && !m_topLevel;
    if (selectionToolbar && m_editMode == 1) {
        const bool movable = !m_selections.empty() && !selectionsContainsFolder();
        enableButton(movable, 0);
        enableButton(movable, 2);
        enableButton(!busy, last);
    } else if (selectionToolbar && m_editMode == 0) {
        enableButton(!m_selections.empty(), 0);
        enableButton(true, 2);
    } else if (m_folderPickerMode && !editing) {
        bool choosable = false;
        // A target that is no folder of the browser (the Save As form) is never this folder.
        if (!m_topLevel && !busy) {
            auto* folderTarget = dynamic_cast<RootViewController*>(m_folderPickerTarget);
            choosable = m_subEditMode == 1 || !folderTarget || !folderTarget->representsSameFolderAs(this);
        }
        enableButton(choosable, 1);
    }
    if (UIBarButtonItem* trash = findToolbarButtonByTag(kDeleteButtonTag))
        trash->setEnabled(m_canCreateFiles || m_canCreateFolders);
    if (UIBarButtonItem* move = findToolbarButtonByTag(kMoveButtonTag))
        move->setEnabled(m_canCreateFiles && m_canCreateFolders);
    if (UIBarButtonItem* folder = findToolbarButtonByTag(kNewFolderButtonTag)) folder->setEnabled(m_canCreateFolders);
    // The account list's right button is its Edit or Done, never a file level's add button.
    if (!m_folderPickerMode && m_parentFolder)
        if (UIBarButtonItem* add = navigationItem()->rightBarButtonItem())
            add->setEnabled(!busy && !editing && (m_canCreateFiles || m_topLevel));
}

void RootViewController::updateButtons() {
    if (!isViewLoaded() || !tableView()->isEditing()) return;
    enableButtons();
    if (m_topLevel) return;
    const std::vector<Ref<UIBarButtonItem>>& items = toolbarItems();
    auto title = [&](size_t position, Ref<String> text) {
        if (position >= items.size()) return;
        UIBarButtonItem* item = items[position].get();
        if (auto* button = dynamic_cast<UIButton*>(item->customView())) button->setTitle(text, UIControlStateNormal);
        else item->setTitle(std::move(text));
    };
    const size_t count = m_selections.size();
    if (m_editMode == 1) {
        title(0, commandCountedTitle(u"Move", u"MOVE_X", count));
        title(2, commandCountedTitle(u"Copy", u"COPY_X", count));
    } else if (m_editMode == 0) {
        title(0, commandCountedTitle(u"Delete", u"DELETE_X", count));
    }
}

void RootViewController::toggleEditing() {
    if (!isViewLoaded()) view();
    UIBarButtonItem* left = navigationItem()->leftBarButtonItem();
    UIBarButtonItem* right = navigationItem()->rightBarButtonItem();
    if (tableView()->isEditing()) {
        setEditing(false, true);
        tableView()->setEditing(false, true);
        deselectAllCells();
        if (left) left->setTitle(commandText(u"Edit"));
        if (right) right->setEnabled(true);
        enableButtons();
        navigationItem()->setHidesBackButton(false);
    } else {
        setEditing(true, true);
        tableView()->setEditing(true, true);
        if (left) left->setTitle(commandText(u"Done"));
        if (right) right->setEnabled(false);
        navigationItem()->setHidesBackButton(true);
    }
    setupToolbar();
    setStyleForCells();
}

void RootViewController::editToDeleteFiles() {
    m_editMode = 0;
    toggleEditing();
    updateButtons();
}

void RootViewController::editToMoveFiles() {
    m_editMode = 1;
    toggleEditing();
    updateButtons();
}

void RootViewController::showActivityScreen(bool show) {
    if (!isViewLoaded()) return;
    if (UIView* busy = view()->viewWithTag(kActivityScreenTag)) {
        busy->setFrame(view()->bounds());
        busy->setHidden(!show);
        // Kept above the rows that were added since the view was made.
        if (show) view()->bringSubviewToFront(busy);
        busy->setNeedsDisplay();
    }
    const bool noServices = CloudServiceSDK::sharedManager()->serviceTypesCount() == 0;
    if (noServices && RirizoReruzu::IsEmptySafe(m_subFolder.get())) hideBackButton(true);
    else hideBackButton(show);
    // A file level's right button waits while its rows are being edited; the account list's is
    // the Done that ends its editing, which must stay pressable.
    const bool filesBeingEdited = m_parentFolder && isViewLoaded() && tableView()->isEditing() && !m_topLevel;
    if (UIBarButtonItem* right = navigationItem()->rightBarButtonItem()) right->setEnabled(!show && !filesBeingEdited);
    if (m_folderPickerMode) enableButtons();
}

bool RootViewController::representsSameFolderAs(const RootViewController* other) const {
    if (!other || other->m_service.get() != m_service.get()) return false;
    if (m_service) {
        if (!m_serviceCookie || !other->m_serviceCookie) return !m_serviceCookie && !other->m_serviceCookie;
        return m_serviceCookie->IsSameAs(other->m_serviceCookie.get());
    }
    auto same = [](const String* a, const String* b) {
        if (!a || !b) return !a && !b;
        return text::LocalizedEqual(a->view(), b->view());
    };
    return same(m_parentFolder.get(), other->m_parentFolder.get()) && same(m_subFolder.get(), other->m_subFolder.get());
}

void RootViewController::setServiceEditing(bool editing) {
    if (!isViewLoaded()) view();
    setEditing(editing, true);
    tableView()->setEditing(editing, true);
    if (editing)
        navigationItem()->setRightBarButtonItem(
            make<UIBarButtonItem>(UIBarButtonItem::SystemItemDone, [this] { finishEditingServices(); }));
    else
        navigationItem()->setRightBarButtonItem(
            make<UIBarButtonItem>(UIBarButtonItem::SystemItemEdit, [this] { editServices(); }));
    // Section 0 changes between "Local Files" and "ADD_SERVICE".
    tableView()->reloadData();
}

UITableViewCell::EditingStyle RootViewController::tableViewEditingStyleForRowAtIndexPath(UITableView*,
                                                                                         UIIndexPath indexPath) {
    if (m_parentFolder) return UITableViewCell::EditingStyleNone;
    return indexPath.section == 0 ? UITableViewCell::EditingStyleInsert : UITableViewCell::EditingStyleDelete;
}

void RootViewController::tableViewCommitEditingStyle(UITableView* table, UITableViewCell::EditingStyle style,
                                                     UIIndexPath indexPath) {
    if (m_parentFolder) {
        if (ZozuraVerazEzazed* item = sheetFromIndexPath(indexPath)) deleteZozuraVerazEzazed(item);
        reloadDelegateData();
        return;
    }
    if (style == UITableViewCell::EditingStyleDelete && indexPath.section == 1) {
        CloudServiceAccountManager::sharedManager()->deleteAccountAtIndex(indexPath.row);
        tableView()->deleteRowsAtIndexPaths({indexPath}, UITableView::RowAnimationFade);
    } else if (style == UITableViewCell::EditingStyleInsert) {
        tableViewDidSelectRowAtIndexPath(table, indexPath);
    }
}

// The help pages are a screen of their own; until they are in the application the button leaves
// the browser as it is.

// ---- settings page and sharing
// One settings page for the process: it owns the sharing server, so the first browser to load
// makes it (sharing starts at launch when its setting is on) and the toolbar's button shows it.
void RootViewController::importExport() {
    ImportExportViewController* page = ImportExportViewController::makeSharedPageIfNeeded(this);
    page->setTitle(commandText(u"Settings"));
    // The page may still stand on another stack (the tablet's column was rebuilt): shown once.
    if (page->navigationController()) return;
    pushController(Ref<UIViewController>(page), true);
}

void RootViewController::turnOnFileSharingIfNecessary() { ImportExportViewController::makeSharedPageIfNeeded(this); }

void RootViewController::help() { ShowHelpContents(this); }

void RootViewController::gettingStarted() {
    ShowHelpPageAnimated(HelpURLForPage(String::literal(u"gettingstarted.asp").get()).get(), this, nullptr);
}

void RootViewController::viewDidAppear(bool animated) {
    enableButtons();
    DarkTintedTableViewController::viewDidAppear(animated);
    pushTopLevelFilesIfNoCloudServices();
}

void RootViewController::viewWillDisappear(bool animated) {
    if (m_bPoppingViewController && m_service && m_service.get()->viewController() == this)
        m_service.get()->setViewController(nullptr);
    DarkTintedTableViewController::viewWillDisappear(animated);
}

void RootViewController::viewDidDisappear(bool animated) {
    m_bAdjustForCloudServiceEnables = true;
    DarkTintedTableViewController::viewDidDisappear(animated);
}

void RootViewController::serviceTypesChanged() {
    m_bAdjustForCloudServiceEnables = true;
    pushTopLevelFilesIfNoCloudServices();
}

void RootViewController::pushTopLevelFilesIfNoCloudServices() {
    if (!m_bAdjustForCloudServiceEnables) return;
    m_bAdjustForCloudServiceEnables = false;
    const bool noServices = CloudServiceSDK::sharedManager()->serviceTypesCount() == 0;
    if (noServices) {
        if (m_service) {
            if (UINavigationController* navigation = navigationController())
                navigation->popToRootViewControllerAnimated(true);
        } else if (isViewLoaded() && tableView()->isEditing() && m_topLevel) {
            setServiceEditing(false);
        }
        if (m_topLevel) {
            Ref<RootViewController> self(this);
            RunLoop::mainRunLoop().performBlockAfterDelay(
                0.5, [self] { self->pushTopLevelFilesWitAnimation(); }, this);
        }
    }
    if (RirizoReruzu::IsEmptySafe(m_subFolder.get())) hideBackButton(noServices);
}

void RootViewController::registerNotifications() {
    if (m_notificationsRegistered) return;
    m_notificationsRegistered = true;
    CloudServiceSDK::sharedManager()->registerKVOForServiceTypesChange(this);
    registerTransferNotifications();
}

void RootViewController::unregisterNotifications() {
    if (!m_notificationsRegistered) return;
    m_notificationsRegistered = false;
    RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
    CloudServiceSDK::sharedManager()->releaseKVOForServiceTypesChange(this);
    unregisterTransferNotifications();
}

void RootViewController::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    if (OnlineHelpEnabled() && noSheetsAvailable() && touches.size() == 1 && touches.front()->tapCount() == 1 &&
        touches.front()->locationInView(view()).y < view()->bounds().size.height - 40) {
        gettingStarted();
        return;
    }
    DarkTintedTableViewController::touchesEnded(touches, event);
}

}  // namespace tsr
