/*
 * Builds the information page of one file and runs what its buttons start: mailing, password,
 * copying, renaming, opening elsewhere and listing earlier versions. loadView lays the page out
 * from the sheet, so the sheet and the browser must be set before the view loads. Questions are
 * put in alerts, and alertView leads each answer on by the alert's tag. The name being edited and
 * the original name are kept apart, and their difference drives both the Save button and the check
 * for taken names. A local file is renamed at once, while an item with a service goes through an
 * operation that calls back.
 */
#include "Classes/UI/FileBrowser/EditSheetViewController.h"

#include <sys/stat.h>

#include <cmath>

#include "Classes/BuildConfiguration.h"
#include "Classes/EditFileVersionsViewController.h"
#include "Classes/Management/MobileIronHelper.h"
#include "Classes/OfficeFileManager.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/ActivityScreen.h"
#include "Classes/UI/Analytics.h"
#include "Classes/UI/FileBrowser/EditFilenameViewController.h"
#include "Classes/UI/FileBrowser/OperationObject.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/UITextAlert.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/foundation/Calendar.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/store/PlatformTypeIdentifiers.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

namespace {

Ref<String> infoText(const char16_t* key) { return LocalizedText(String::literal(key).get()); }

// Headings shrink to fit because their column is only a quarter of the page wide; values keep
// their font size.
Ref<UILabel> infoFactLabel(const Rect& frame, bool heading, UIView* parent) {
    Ref<UILabel> label = ext::UIView::viewWithFrame<UILabel>(frame, parent);
    label->setBackgroundColor(UIColor::clearColor());
    if (heading) {
        label->setFont(text::TextFont::fontWithName(u"Arial-BoldMT", 14));
        label->setTextColor(UIColor::blackColor());
        label->setTextAlignment(UILabel::TextAlignment::Right);
        label->setAdjustsFontSizeToFitWidth(true);
    } else {
        label->setFont(text::TextFont::fontWithName(u"ArialMT", 14));
        label->setTextColor(UIColor::blackColor());
        label->setTextAlignment(UILabel::TextAlignment::Left);
    }
    return label;
}

}  // namespace

// The folder lies beside the documents folder, not in it: "/a/Documents/" loses its trailing
// slash, its parent is "/a", and the result is "/a/Outbox".
Ref<String> MailOutFolder() {
    const std::string documents = CurrentDocumentsFolder()->toUTF8();
    std::string parent = documents;
    while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
    const size_t slash = parent.rfind('/');
    // A folder directly under the root, or a path without a slash, has "/" as its parent. The next
    // step turns that into an empty string so that the result is "/Outbox" and not "//Outbox".
    parent = slash == std::string::npos || slash == 0 ? std::string("/") : parent.substr(0, slash);
    const std::string folder = (parent == "/" ? std::string() : parent) + "/Outbox";
    ::mkdir(folder.c_str(), 0700);
    // When the folder already exists mkdir merely fails, so the function can be called each time
    // the path is needed.
    return String::fromUTF8(folder);
}

EditSheetViewController::EditSheetViewController() {
    setTitle(infoText(u"Info"));
    m_psFirstPassword = nullptr;
    m_openInController = nullptr;
}

EditSheetViewController::~EditSheetViewController() {
    // The menu controller and the table have this page as their delegate and may outlive it, so
    // they are detached before the page is gone.
    if (m_openInController) m_openInController->setDelegate(nullptr);
    if (m_myTableView) {
        m_myTableView->setDelegate(nullptr);
        m_myTableView->setDataSource(nullptr);
    }
}

void EditSheetViewController::setRootViewController(RootViewController* browser) {
    m_rootViewController = Ref<RootViewController>(browser);
}

// Tries the parent, then the browser's stack, then the screen. The first two count only when their
// views are loaded, because asking for view() would load them as a side effect.
double EditSheetViewController::pageWidth() {
    if (UIViewController* parent = parentViewController())
        if (parent->isViewLoaded()) return parent->view()->frame().size.width;
    // Loaded before its push, the page is as wide as the stack of the browser that pushes it: on
    // a tablet the browser's column, whose buttons would otherwise reach under the detail area.
    if (UINavigationController* stack = m_rootViewController ? m_rootViewController->navigationController() : nullptr)
        if (stack->isViewLoaded()) return stack->view()->frame().size.width;
    return UIScreen::mainScreen()->applicationFrame().size.width;
}

// Never answers null: a missing path or extension gives an empty string, and callers use the
// result without checking it.
Ref<String> EditSheetViewController::pathExtension(const String* path) {
    if (!path) return String::literal(u"");
    const Ref<String> extension = RirizoReruzu::GetFileExtension(RirizoReruzu::FileNameFromFilePath(path).get());
    return extension ? extension : String::literal(u"");
}

Ref<String> EditSheetViewController::itemExtension() const {
    return pathExtension(m_sheet ? m_sheet->filename() : nullptr);
}

// ".ext", or "" for a file without one: the form the document folder's path builders take.
Ref<String> EditSheetViewController::dottedExtension() const {
    const Ref<String> extension = itemExtension();
    return extension->view().empty() ? extension : String::create(u"." + extension->u16());
}

// Puts the name beside the sheet's own file and keeps its extension: "/d/sub/a.xls" with the name
// "b" gives "/d/sub/b.xls". A rename through here can therefore change neither folder nor type.
Ref<String> EditSheetViewController::siblingPath(const String* name) const {
    std::u16string folder;
    if (m_sheet && m_sheet->filename()) {
        const std::u16string_view path = m_sheet->filename()->view();
        const size_t slash = path.rfind(u'/');
        // The slash is kept with the folder, so the name can be appended directly. Without a slash
        // the folder stays empty and the path is relative.
        if (slash != std::u16string_view::npos) folder = std::u16string(path.substr(0, slash + 1));
    }
    std::u16string path = folder + (name ? name->u16() : std::u16string());
    const Ref<String> extension = itemExtension();
    if (!extension->view().empty()) path += u"." + extension->u16();
    return String::create(std::move(path));
}

void EditSheetViewController::loadView() {
    const Ref<String> passwordTitle = infoText(u"Set Password");
    const Ref<String> emailTitle = infoText(u"EMAIL_FILE");
    const Ref<String> copyTitle = infoText(u"COPY_WORKBOOK");
    const Ref<String> renameTitle = infoText(u"Rename File");
    Ref<UIView> root;
    if (IsIOS7OrLater()) {
        // The size is only a starting point: the table is made to fill it and follows later
        // changes through its flexible mask.
        root = ext::UIView::viewWithFrame(RectMake(0, 0, 1000, 1000));
        root->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.93359375, 0.93359375, 0.953125, 1));
        root->setOpaque(true);
    } else {
        root = ext::UIView::viewWithFrame(UIScreen::mainScreen()->applicationFrame());
        root->setBackgroundColor(UIColor::blackColor());
    }
    setView(root);
    m_myTableView = ext::UITableView::tableWithFrame(root->bounds(), UITableView::StyleGrouped);
    m_myTableView->setDelegate(this);
    m_myTableView->setDataSource(this);
    m_myTableView->setScrollEnabled(false);
    m_myTableView->setBackgroundColor(UIColor::clearColor());
    // Scrolling is switched on again only here, where the table may have to move to reach the end
    // of its footer.
    if (IsIOS7OrLater()) {
        m_myTableView->setScrollEnabled(true);
        m_myTableView->setBounces(true);
    }
    ext::UIViewController::setModernAutomaticallyAdjustsScrollViewInsets(this, true);
    ext::UIViewController::setModernEdgesForExtendedLayout(this, 15);
    m_myTableView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(m_myTableView);
    // The empty name matters for a page without a sheet: showButtons then offers no Create button.
    // With a sheet it is replaced further down.
    m_sheetName = String::literal(u"");

    const double w = pageWidth();
    if (m_sheet) {
        // The buttons belong to the page's views and keep their actions, so the actions hold the
        // page weakly; a strong reference would keep it alive for good.
        WeakRef<EditSheetViewController> weak(this);
        const Ref<String> extension = itemExtension();
        const Ref<String> type = extension->view().empty() ? nullptr
                                                           : UTTypeCreatePreferredIdentifierForTag(
                                                                 String::literal(kUTTagClassFilenameExtension).get(),
                                                                 extension.get(), nullptr);
        // Opening elsewhere needs the feature to be allowed, a file without a service, and an
        // extension that maps to a type; without an extension the type is null and the button is
        // left out.
        if (IsFeatureAllowed(kFeatureOpenInOtherApplication) && !m_sheet->service() &&
            !RirizoReruzu::IsEmptySafe(type)) {
            Ref<UIBarButtonItem> openIn = ext::UIBarButtonItem::itemWithTitle(infoText(u"Open In...").get(),
                                                                              UIBarButtonItem::StyleBordered, nullptr);
            // A plain pointer, because the button stores this action: a counted reference would
            // make the button own itself. The pointer is good while the action runs from the
            // button.
            UIBarButtonItem* raw = openIn.get();
            openIn->setAction([weak, raw] {
                if (auto page = weak.lock()) page->OpenIn(raw);
            });
            navigationItem()->setRightBarButtonItem(openIn);
        }
        const Rect app = UIScreen::mainScreen()->applicationFrame();
        Ref<UIView> footer = ext::UIView::viewWithFrame(RectMake(0, app.origin.y, w, app.size.height));
        if (IsIOS7OrLater()) footer->setBackgroundColor(UIColor::whiteColor());
        // y is the top of the next button. With all four shown they start at 10, 60, 110 and 160,
        // each 40 high with a gap of 10.
        double y = 10;
        // Reads y by reference at each call, so y must be moved on after a button is added and
        // before the next one.
        auto addButton = [&](const Ref<String>& title, int32_t tag, void (EditSheetViewController::*action)()) {
            Ref<UIButton> button = UIButton::buttonWithType(UIButton::ButtonTypeRoundedRect);
            button->setFrame(RectMake(10, y, w - 20, 40));
            button->setTitle(title);
            button->setTag(tag);
            button->setTouchUpInsideAction([weak, action] {
                if (auto page = weak.lock()) (page.get()->*action)();
            });
            footer->addSubview(button);
        };
        if (EmailFileEnabled() && IsFeatureAllowed(kFeatureEmail)) {
            addButton(emailTitle, kEmailButtonTag, &EditSheetViewController::emailSheet);
            y = 60;
        }
        // Compared without regard to case and as a whole, so "xls" and "DOC" count but "xlsx" does
        // not.
        const bool xlsOrDoc = RirizoReruzu::MatchStringNoCase(extension.get(), String::literal(u"XLS").get()) ||
                              RirizoReruzu::MatchStringNoCase(extension.get(), String::literal(u"DOC").get());
        // A file with a service gets the password button only if that service can handle encrypted
        // files; a file without one needs just the general support.
        if (EncryptedFilesSupported() && (!m_sheet->service() || m_sheet->service()->supportEncryptedFiles()) &&
            xlsOrDoc) {
            addButton(passwordTitle, kPasswordButtonTag, &EditSheetViewController::setPassword);
            y += 50;
        }
        if (!CopyCommandHidden()) {
            addButton(copyTitle, kCopyButtonTag, &EditSheetViewController::copySheet);
            y += 50;
        }
        // Renaming is offered whatever the settings, and y is not advanced after it: the 70 added
        // for y1 covers this button's 40 and a gap of 30.
        addButton(renameTitle, kRenameButtonTag, &EditSheetViewController::renameFile);

        // On a page 320 wide the headings run from 10 to 90 and the values from 100 to 320.
        const double headingWidth = w / 4;
        const double valueX = w / 4 + 20;
        const double valueWidth = 3 * w / 4 - 20;
        const double y1 = y + 70;
        Ref<UILabel> nameHeading = infoFactLabel(RectMake(10, y1, headingWidth, 40), true, footer.get());
        nameHeading->setText(infoText(u"Filename:"));
        Ref<UILabel> nameValue = infoFactLabel(RectMake(valueX, y1, valueWidth, 40), false, footer.get());
        nameValue->setTag(kFilenameLabelTag);
        nameValue->setNumberOfLines(4);
        std::u16string shown = m_sheet->name() ? m_sheet->name()->u16() : std::u16string();
        shown += u"." + pathExtension(m_sheet->filename())->u16();
        nameValue->setText(String::create(std::move(shown)));
        // Measured with a height of 4000 so that a long name is limited by the label's four lines
        // and not by the space given.
        const Size fitted = nameValue->sizeThatFits(Size{static_cast<float>(valueWidth), 4000});
        nameValue->setFrame(RectMake(valueX, y1, fitted.width, fitted.height));
        // The heading takes the height of the value, which keeps the two level when the name
        // wraps.
        nameHeading->setFrame(RectMake(10, y1, headingWidth, fitted.height));
        // The other facts start where the name ends: with y1 at 230 and a name 34 high, they stand
        // at 264, 292 and 320.
        const double y2 = std::floor(y1 + fitted.height);

        infoFactLabel(RectMake(10, y2, headingWidth, 40), true, footer.get())->setText(infoText(u"Type:"));
        Ref<String> kind = RootViewController::descriptionOfFileType(m_sheet->filename());
        infoFactLabel(RectMake(valueX, y2, valueWidth, 40), false, footer.get())
            ->setText(kind ? kind : String::literal(u""));
        infoFactLabel(RectMake(10, y2 + 28, headingWidth, 40), true, footer.get())->setText(infoText(u"Modified:"));
        infoFactLabel(RectMake(valueX, y2 + 28, valueWidth, 40), false, footer.get())
            ->setText(m_sheet->modifiedTime() ? String::create(calendar::FormatDate(
                                                    m_sheet->modifiedTime()->timeIntervalSinceReferenceDate(),
                                                    calendar::Style::Short, calendar::Style::Short, false))
                                              : String::literal(u""));
        infoFactLabel(RectMake(10, y2 + 56, headingWidth, 40), true, footer.get())->setText(infoText(u"Size:"));
        // The browser works out the size, so a page without one shows the same "Not available"
        // text that the browser is given as its fallback.
        Ref<String> size = m_rootViewController
                               ? m_rootViewController->sheetFileSize(m_sheet.get(), infoText(u"Not available").get())
                               : infoText(u"Not available");
        infoFactLabel(RectMake(valueX, y2 + 56, valueWidth, 40), false, footer.get())
            ->setText(size ? size : String::literal(u""));
        if (IsIOS7OrLater()) {
            Rect frame = footer->frame();
            // The 84 is room for the three facts below the name, 28 each. The height is settled
            // before the footer is given to the table, which lays itself out by it.
            frame.size.height = y2 + 84;
            footer->setFrame(frame);
        }
        m_myTableView->setTableFooterView(footer);
        m_sheetName = m_sheet->name() ? String::create(m_sheet->name()->view()) : String::literal(u"");
        // Both names share one string at first. That is harmless because an edit replaces
        // m_sheetName with a new string and does not alter the old one.
        m_originalSheetName = m_sheetName;
    }
    const Rect overlayFrame = parentViewController() && parentViewController()->isViewLoaded()
                                  ? parentViewController()->view()->frame()
                                  : root->bounds();
    // Added after the table so that it lies above it, and hidden until showActivityScreen finds it
    // by its tag.
    Ref<ActivityScreen> overlay = ext::UIView::viewWithFrame<ActivityScreen>(overlayFrame, root.get());
    overlay->setTag(kActivityScreenTag);
    overlay->setHidden(true);
    // For a sheet whose name was just copied the two names match, so an Open In button set above
    // stays in place.
    showButtons();
}

void EditSheetViewController::viewDidLoad() {
    DarkTintedViewController::viewDidLoad();
    ext::UIView::setModernTintColor(view(), Ref<UIColor>(ext::UIColor::defaultTintColor()));
    if (IsIOS7OrLater() && m_myTableView) {
        // Runs after loadView and replaces the clear background given to the table there.
        m_myTableView->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.902, 0.902, 0.902, 1));
        m_myTableView->setOpaque(true);
    }
}

// The name may have changed while another screen was on top, as
// updateFromEditFilenameViewController does, so the buttons are worked out again.
void EditSheetViewController::viewDidAppear(bool) { showButtons(); }

void EditSheetViewController::viewWillDisappear(bool) {
    setEditing(false, true);
    // A menu left open would have no page behind it, so it is closed without animation as the page
    // leaves.
    if (m_openInController) m_openInController->dismissMenuAnimated(false);
}

void EditSheetViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation) {
    if (m_myTableView) m_myTableView->setNeedsLayout();
}

// Without a sheet, a name that is not empty brings a Create button. With one, Save appears only
// once the edited name differs from the sheet's, and takes the place of the button that was there;
// matching names leave the current button untouched.
void EditSheetViewController::showButtons() {
    WeakRef<EditSheetViewController> weak(this);
    if (!m_sheet) {
        if (RirizoReruzu::IsEmptySafe(m_sheetName)) return;
        navigationItem()->setRightBarButtonItem(
            ext::UIBarButtonItem::itemWithTitle(infoText(u"Create").get(), UIBarButtonItem::StyleDone, [weak] {
                if (auto page = weak.lock()) page->openSheet(nullptr);
            }));
        return;
    }
    if (RirizoReruzu::MatchString(m_sheetName.get(), m_sheet->name())) return;
    navigationItem()->setRightBarButtonItem(
        ext::UIBarButtonItem::itemWithBarButtonSystemItem(UIBarButtonItem::SystemItemSave, [weak] {
            if (auto page = weak.lock()) page->renameSheet(nullptr);
        }));
}

void EditSheetViewController::UpdateFilenameLabel() {
    if (!isViewLoaded()) return;
    // The label exists only if there was a sheet when the view loaded, so a missing one is normal
    // and ends the update.
    auto* label = dynamic_cast<UILabel*>(view()->viewWithTag(kFilenameLabelTag));
    if (!label) return;
    if (!m_sheet) {
        label->setText(String::literal(u""));
        return;
    }
    std::u16string shown = m_sheet->name() ? m_sheet->name()->u16() : std::u16string();
    shown += u"." + pathExtension(m_sheet->filename())->u16();
    label->setText(String::create(std::move(shown)));
}

// One object serves all operations of the page and is cleared on each request, so it must not be
// asked for while an earlier operation still uses it.
OperationObject* EditSheetViewController::getOperationObject() {
    if (!m_operationObject) m_operationObject = make<OperationObject>();
    m_operationObject->clearForReuse();
    return m_operationObject.get();
}

// While the overlay shows, the right button is disabled and the back button hidden, which keeps
// the user on the page until the operation calls back. Each call with true needs a later one with
// false, or the page stays blocked.
void EditSheetViewController::showActivityScreen(bool show) {
    if (!isViewLoaded()) return;
    if (UIView* overlay = view()->viewWithTag(kActivityScreenTag)) {
        // Brought to the front on each call, since views added after it would otherwise lie above
        // it.
        overlay->setHidden(!show);
        overlay->superview()->bringSubviewToFront(overlay);
    }
    if (UIBarButtonItem* right = navigationItem()->rightBarButtonItem()) right->setEnabled(!show);
    navigationItem()->setHidesBackButton(show);
    view()->setNeedsDisplay();
}

bool EditSheetViewController::activityScreenShown() {
    UIView* overlay = isViewLoaded() ? view()->viewWithTag(kActivityScreenTag) : nullptr;
    return overlay && !overlay->isHidden();
}

// A tag of 0 makes a plain notice with no delegate, so nothing follows when it closes. Any other
// tag makes this page the delegate, and alertView decides by the tag what comes next.
void EditSheetViewController::showPlainAlert(const char16_t* title, const char16_t* message, int32_t tag) {
    Ref<UIAlertView> alert = ext::UIAlertView::alertWithTitle(infoText(title).get(), infoText(message).get(),
                                                              tag ? this : nullptr, infoText(u"OK").get(), {});
    if (tag) alert->setTag(tag);
    alert->show();
}

// ---- rename and copy

void EditSheetViewController::renameFile() {
    // This only asks. The answer reaches alertView under kRenameTag, and a valid name goes on from
    // there to renameSheet.
    const Ref<String> ok = infoText(u"OK");
    Ref<UITextAlert> alert = make<UITextAlert>(infoText(u"Rename File").get(), infoText(u"Enter a new filename").get(),
                                               this, infoText(u"Cancel").get(), ext::ButtonTitles{ok.get()});
    if (UITextField* field = alert->textField()) {
        field->setTextAlignment(UILabel::TextAlignment::Center);
        field->setPlaceholder(infoText(u"<Enter file name>"));
        // Filled from the edited name, so after a clash the user sees the refused name again and
        // can correct it.
        field->setText(m_sheetName ? String::create(m_sheetName->view()) : String::literal(u""));
    }
    alert->setTag(kRenameTag);
    alert->show();
    if (UITextField* field = alert->textField()) field->becomeFirstResponder();
}

void EditSheetViewController::renameSheet(Object*) {
    if (!m_sheet) return;
    // renameFinished may pop this page from its stack and drop the last other reference to it;
    // this one keeps it alive until the method returns.
    Ref<EditSheetViewController> self(this);
    if (m_sheet->service()) {
        // A file with a service is renamed by an operation that reports through the two actions.
        // Both actions check the target's type before using it, since it arrives as a plain
        // Object.
        OperationObject* operation = getOperationObject();
        operation->setOperation(OperationObject::KindRename);
        operation->setFinishedTarget(this);
        operation->setFinishedAction([](Object* target, Object*) {
            if (auto* page = cast<EditSheetViewController>(target)) page->renameFinished();
        });
        operation->setErrorTarget(this);
        operation->setErrorAction([](Object* target, Object* message) {
            if (auto* page = cast<EditSheetViewController>(target))
                page->renameFinishedWithError(cast<String>(message));
        });
        operation->setNovaSheetName(m_sheetName ? String::create(m_sheetName->view()) : nullptr);
        operation->sourceObjects()->addObject(Ref<Object>(m_sheet));
        // The overlay goes up before the start, so that an operation which ends at once can still
        // take it down again.
        showActivityScreen(true);
        operation->start();
        SendAnalyticsEvent(u"Action"_s.get(), u"Renamed cloud file"_s.get(), nullptr, 0);
        return;
    }
    // The item's own folder: a rename inside a sub-folder meets only the names beside it.
    const Ref<String> target = siblingPath(m_sheetName.get());
    const bool taken = OfficeFileManager::defaultManager()->fileExistsAtPath(target.get());
    // A file found under an unchanged name is the sheet's own, so "Budget" kept as "Budget"
    // passes, while changing it to "Plan" beside an existing Plan of the same extension is
    // refused. The tag on the warning reopens the prompt when it closes.
    if (taken && !RirizoReruzu::MatchString(m_sheetName.get(), m_originalSheetName.get())) {
        showPlainAlert(u"Warning", u"A file already exists with this name. Please choose another name.",
                       kNameExistsTag);
        return;
    }
    // When the browser answers false the page stays as it is, with the edited name kept.
    if (m_rootViewController && m_rootViewController->renameZozuraVerazEzazed(m_sheet.get(), m_sheetName.get())) {
        renameFinished();
        SendAnalyticsEvent(u"Action"_s.get(), u"Renamed local file"_s.get(), nullptr, 0);
    }
}

void EditSheetViewController::renameFinished() {
    Ref<EditSheetViewController> self(this);
    // The browser's list is reloaded first, because the search further down looks for the item
    // under its new name in it.
    if (m_rootViewController) m_rootViewController->reloadDelegateData();
    showActivityScreen(false);
    if (m_myTableView) m_myTableView->reloadData();
    if (m_sheet && !m_sheet->service()) {
        // A local rename closes the page. After a service rename it stays open, so its item and
        // names have to be brought up to date below.
        if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
    } else if (m_sheet) {
        const Ref<String> path =
            DocumentFilePath(String::literal(u"").get(), m_sheetName.get(), dottedExtension().get());
        ZozuraVerazEzazed* found =
            m_rootViewController ? m_rootViewController->findSheetFromFilename(path.get()) : nullptr;
        // The local list seldom holds a service item: the page then keeps its item under the new name.
        if (found) m_sheet = Ref<ZozuraVerazEzazed>(found);
        else m_sheet->setName(m_sheetName ? String::create(m_sheetName->view()) : nullptr);
        // The new name becomes the original, so the next check for a taken name treats it as the
        // file's own.
        m_originalSheetName = m_sheetName;
    }
    UpdateFilenameLabel();
}

void EditSheetViewController::renameFinishedWithError(const String* message) {
    // The browser shows the error, and the overlay is then removed so that the page can be used
    // again. The edited name is not reset, so the next prompt starts from it.
    if (m_rootViewController) m_rootViewController->serviceError(message);
    showActivityScreen(false);
    if (m_myTableView) m_myTableView->reloadData();
}

void EditSheetViewController::copySheet() {
    if (!m_sheet) return;
    const Ref<String> ok = infoText(u"OK");
    Ref<UITextAlert> alert =
        make<UITextAlert>(infoText(u"Copy Workbook").get(), infoText(u"Enter a name for the new workbook").get(), this,
                          infoText(u"Cancel").get(), ext::ButtonTitles{ok.get()});
    RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
    // Proposes a copy name worked out from the current name, extension and sub-folder; without a
    // running application the field starts empty. The copy itself is made in alertView once the
    // user confirms.
    Ref<String> proposed =
        delegate ? delegate->getNextCopyFilenameFromName(m_sheetName.get(), dottedExtension().get(), m_subFolder.get())
                 : nullptr;
    if (UITextField* field = alert->textField()) {
        field->setTextAlignment(UILabel::TextAlignment::Left);
        field->setPlaceholder(infoText(u"<Enter workbook name>"));
        field->setText(proposed ? proposed : String::literal(u""));
    }
    alert->setTag(kCopyNameTag);
    alert->show();
    if (UITextField* field = alert->textField()) field->becomeFirstResponder();
}

void EditSheetViewController::openSheet(Object*) {
    if (!m_sheet) ReportAssertFailure("sheet", __FILE__, __LINE__, "openSheet");
}

bool EditSheetViewController::nameIsValid(const String* name) {
    // Null is refused. The characters below are refused anywhere in the name: a slash, for
    // instance, would make siblingPath point into another folder. Others pass, so "Q1 (final)" is
    // accepted.
    if (!name) return false;
    for (char16_t c : name->view())
        if (c == u'\\' || c == u'/' || c == u':' || c == u'<' || c == u'>' || c == u'|' || c == u'"' || c == u'*' ||
            c == u'?')
            return false;
    return true;
}

// Knows the one extension, in either case, and answers null for others, so the result has to be
// checked before use.
Ref<String> EditSheetViewController::UTIFromExtension(const String* extension) {
    if (RirizoReruzu::MatchStringNoCase(extension, String::literal(u"XLS").get()))
        return String::literal(u"com.microsoft.excel.xls");
    return nullptr;
}

void EditSheetViewController::updateFromEditFilenameViewController(EditFilenameViewController* screen) {
    if (!screen) return;
    const Ref<String> path = DocumentFilePath(String::literal(u"").get(), screen->value(), dottedExtension().get());
    // As in renameSheet, a file that exists under the original name is no clash, because it is
    // this sheet's own.
    if (OfficeFileManager::defaultManager()->fileExistsAtPath(path.get()) &&
        !RirizoReruzu::MatchString(screen->value(), m_originalSheetName.get())) {
        showPlainAlert(u"Warning", u"A filename already exists with this name. Please choose another name.", 0);
        return;
    }
    if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
    // Only the edited name changes here; the file keeps its name until the user presses Save,
    // which showButtons offers once the two names differ.
    m_sheetName = screen->value() ? String::create(screen->value()->view()) : nullptr;
    if (m_myTableView) m_myTableView->reloadData();
}

// ---- open in

void EditSheetViewController::OpenIn(UIBarButtonItem* button) {
    if (!m_sheet || !m_sheet->filename()) return;
    Ref<String> offered = String::create(m_sheet->filename()->view());
    // Under management a copy in the temporary folder is offered: "/d/sub/a.xls" goes out as
    // "a.xls" there. The delegate callbacks below remove whatever was offered, so the document
    // itself must not be handed over in this case.
    if (EnterpriseManagementBuild() && MobileIronHelper::defaultInstance()->IsUnderMobileIronControl()) {
        const std::u16string_view path = offered->view();
        const size_t slash = path.rfind(u'/');
        const Ref<String> copy =
            String::create(String::fromUTF8(platformstore::temporaryFolder() + "/")->u16() +
                           std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1)));
        OfficeFileManager::defaultManager()->copyItemAtPathToPathError(offered.get(), copy.get(), nullptr);
        offered = copy;
    }
    // The earlier menu is closed while its controller is still held, before the field is given the
    // new one.
    if (m_openInController) m_openInController->dismissMenuAnimated(false);
    m_openInController = UIDocumentInteractionController::interactionControllerWithURL(offered.get());
    m_openInController->setDelegate(this);
    // The dismissal callback clears the field, possibly while the menu is being presented; this
    // second reference keeps the controller alive through the call.
    Ref<UIDocumentInteractionController> menu = m_openInController;
    // A false answer means that no menu could be shown for this file, so the user is told why
    // nothing appeared.
    if (!menu->presentOpenInMenuFromBarButtonItem(button, true))
        showPlainAlert(u"No app found", u"No app was found which is able to open files of this type.", 0);
}

namespace {
// Has to stay the same condition as the one under which OpenIn makes its copy. If the two
// differed, the removal could reach the document itself or leave copies behind.
bool infoUnderManagement() {
    return EnterpriseManagementBuild() && MobileIronHelper::defaultInstance()->IsUnderMobileIronControl();
}
void removeOfferedCopy(UIDocumentInteractionController* controller) {
    // Errors are passed over because the copy may already be gone: several callbacks for one menu
    // can each ask for its removal.
    if (controller && controller->URL())
        OfficeFileManager::defaultManager()->removeItemAtPathError(controller->URL(), nullptr);
}
}  // namespace

void EditSheetViewController::documentInteractionControllerWillBeginSendingToApplication(
    UIDocumentInteractionController* controller, const String* application) {
    // The callback returns nothing and so cannot refuse the application. For one that management
    // does not admit, the user is warned and the offered copy is taken away.
    if (!infoUnderManagement() || MobileIronHelper::defaultInstance()->CanOpenInto(application)) return;
    showPlainAlert(u"Feature disabled", u"OPEN_IN_NON_SECURE_DIABLED", 0);
    removeOfferedCopy(controller);
}

void EditSheetViewController::documentInteractionControllerDidEndSendingToApplication(
    UIDocumentInteractionController* controller, const String*) {
    // Once the file has been sent the copy has served its purpose. Without management the
    // controller's URL is the document itself, which must stay.
    if (infoUnderManagement()) removeOfferedCopy(controller);
}

void EditSheetViewController::documentInteractionControllerDidDismissOpenInMenu(
    UIDocumentInteractionController* controller) {
    if (infoUnderManagement()) removeOfferedCopy(controller);
    // Only the current controller is dropped. A late dismissal of an earlier menu must not clear
    // the one that has since replaced it.
    if (controller == m_openInController.get()) {
        m_openInController->setDelegate(nullptr);
        m_openInController = nullptr;
    }
}

// ---- the table: one row for the earlier versions of a local file

int32_t EditSheetViewController::numberOfSectionsInTableView(UITableView*) {
    // The row needs a sheet without a service, versions switched on and a document that can be
    // edited. Otherwise there are no sections, and the table shows just its footer with the
    // buttons and facts.
    return m_sheet && !m_sheet->service() && FileVersionsEnabled() && IsEditableDocumentPath(m_sheet->filename()) ? 1
                                                                                                                  : 0;
}

int32_t EditSheetViewController::tableViewNumberOfRowsInSection(UITableView*, int32_t) { return 1; }

Ref<String> EditSheetViewController::tableViewTitleForHeaderInSection(UITableView*, int32_t) {
    return String::literal(u"");
}

Ref<UITableViewCell> EditSheetViewController::tableViewCellForRowAtIndexPath(UITableView*, UIIndexPath) {
    // The index path is not looked at, since there is at most one section with one row.
    Ref<UITableViewCell> cell =
        ext::UITableViewCell::cellWithStyle(UITableViewCell::CellStyleValue1, String::literal(u"MyIdentifier").get());
    cell->setAccessoryType(UITableViewCell::AccessoryDisclosureIndicator);
    SetCellText(cell.get(), infoText(u"Previous versions").get());
    return cell;
}

void EditSheetViewController::tableViewDidSelectRowAtIndexPath(UITableView* table, UIIndexPath indexPath) {
    if (table) table->deselectRowAtIndexPath(indexPath, true);
    Ref<EditFileVersionsViewController> versions = make<EditFileVersionsViewController>();
    // The versions screen receives the same sheet object as this page, and it must be set before
    // the push, which loads the view.
    versions->setSheet(m_sheet);
    if (UINavigationController* navigation = navigationController())
        ext::UINavigationController::loadAndPushViewController(navigation, versions, true);
}

// ---- answers

void EditSheetViewController::alertView(UIAlertView* alert, int32_t buttonIndex) {
    if (!alert) return;
    // Several answers pop the page from its stack, which may release it; this reference keeps it
    // valid until the switch is done.
    Ref<EditSheetViewController> self(this);
    const int32_t tag = alert->tag();
    switch (tag) {
        case kExistingPasswordTag:
        case kNewPasswordTag:
        case kConfirmPasswordTag:
        case kWrongPasswordTag: answerPassword(alert, tag, buttonIndex); break;
        case kCopyNameTag: {
            // Button 0 is Cancel and button 1 the OK added after it, so any other index leaves
            // everything unchanged.
            if (buttonIndex != 1 || !m_sheet) break;
            UITextField* field = alert->textFieldAtIndex(0);
            Ref<String> name = field && field->text() ? String::create(field->text()->view()) : String::literal(u"");
            RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
            if (delegate && delegate->copySpreadSheetToFile(m_sheet.get(), name.get())) {
                // The list is reloaded before the page closes, so that the browser already shows
                // the copy when it comes back into view.
                if (m_rootViewController) m_rootViewController->reloadDelegateData();
                if (UINavigationController* navigation = navigationController())
                    navigation->popViewControllerAnimated(true);
            } else {
                // The tag of 0 ends the matter here: unlike a rename clash, a failed copy does not
                // bring its prompt back.
                showPlainAlert(u"Warning", u"A file already exists with this name. Please choose another name.", 0);
            }
            break;
        }
        case kRenameTag: {
            if (buttonIndex != 1) break;
            UITextField* field = alert->textFieldAtIndex(0);
            // Stored before the check, so a refused name is what the next rename prompt starts
            // with. A missing text gives null and ends the answer without a warning.
            m_sheetName = field && field->text() ? String::create(field->text()->view()) : nullptr;
            if (!m_sheetName) break;
            if (nameIsValid(m_sheetName.get())) {
                renameSheet(nullptr);
            } else {
                showPlainAlert(u"Invalid filename",
                               u"The filename contains invalid characters. Ensure that the filename contains only "
                               u"alphanumeric characters.",
                               0);
            }
            break;
        }
        // Closing the warning brings the rename prompt back, and whoever wants to stop cancels
        // there.
        case kNameExistsTag: renameFile(); break;
        default: break;
    }
}

// Neither slot is ever filled, so this answers nothing in practice; it is kept for a sheet
// that asks to delete or to send the file.
void EditSheetViewController::actionSheetClickedButtonAtIndex(UIActionSheet* sheet, int32_t buttonIndex) {
    if (!sheet) return;
    if (sheet == m_pDeleteActionSheet.get() && buttonIndex == sheet->destructiveButtonIndex()) {
        if (m_rootViewController && m_rootViewController->deleteZozuraVerazEzazed(m_sheet.get())) {
            if (UINavigationController* navigation = navigationController())
                navigation->popViewControllerAnimated(true);
        } else {
            showPlainAlert(u"Warning", u"Failed to delete the worksheet.", 0);
        }
    } else if (sheet == m_pEmailActionSheet.get()) {
        emailSheet();
    }
}

}  // namespace tsr
