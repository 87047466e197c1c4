/*
 * Binds a worksheet controller to the office-document framework: the constructor plugs this object
 * into it as both editor base and bar host, and the destructor unplugs it. Calls from the
 * framework, such as loading, layout, rotation and alerts, mostly run the base class's version
 * first and then go on to the worksheet controller. Calls the other way, such as saving, unloading
 * and popping the screen, act on the document item, the app delegate and the navigation stack. The
 * document item may be absent, so the methods here that use it test sheet() first.
 */
#include "Classes/UI/spreadsheet/WorkSheetDocumentViewController.h"

#include <optional>

#include "Classes/UI/ActivityScreen.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/spreadsheet/Workbook.h"
#include "platform/foundation/StringTable.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

namespace {

// Looks the key up in the string table and falls back to the key itself, so a missing entry shows
// as its key and not as an empty button title.
Ref<String> worksheetDocumentText(const char16_t* key) {
    if (std::optional<std::u16string_view> text = stringtable::Lookup(key)) return String::create(*text);
    return String::literal(key);
}

}  // namespace

WorkSheetDocumentViewController::WorkSheetDocumentViewController() : m_worksheet(make<WorkSheetViewController>()) {
    m_worksheet->setEditorBase(this);
    m_worksheet->setBarHost(this);
}

// The worksheet controller is reference counted and may outlive this object if another holder
// keeps it, so both back pointers are cleared before they can dangle.
WorkSheetDocumentViewController::~WorkSheetDocumentViewController() {
    m_worksheet->setEditorBase(nullptr);
    m_worksheet->setBarHost(nullptr);
}

void WorkSheetDocumentViewController::loadView() {
    // 320 by 480 is only a starting frame. The overlay takes the same bounds, and its flexible
    // width and height let it keep covering the root when that is resized.
    Ref<WorkSheetLayoutView> root = make<WorkSheetLayoutView>(RectMake(0, 0, 320, 480));
    setView(root);
    m_worksheet->loadView(root.get());
    // The busy overlay goes last, over everything.
    Ref<ActivityScreen> overlay = make<ActivityScreen>(root->bounds());
    overlay->setTag(kActivityScreenTag);
    overlay->setAutoresizesSubviews(true);
    overlay->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    overlay->setHidden(true);
    root->addSubview(overlay);
    configureNavigationButtons();
}

void WorkSheetDocumentViewController::configureNavigationButtons() {
    m_closeButton = ext::UIBarButtonItem::itemWithTitle(worksheetDocumentText(u"CLOSE_BTN").get(),
                                                        UIBarButtonItem::StyleBordered, [this] { closeDocument(); });
    // Done and Cancel carry empty actions and are not placed on the bar here; they are handed out
    // through doneButton() and cancelButton().
    m_doneButton = ext::UIBarButtonItem::itemWithBarButtonSystemItem(UIBarButtonItem::SystemItemDone, [] {});
    m_cancelButton = ext::UIBarButtonItem::itemWithTitle(worksheetDocumentText(u"Cancel").get(),
                                                         UIBarButtonItem::StyleBordered, [] {});
    UINavigationItem* item = navigationItem();
    // The device now, as the worksheet's layout asks it (a process may show both kinds in turn).
    if (UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Pad) {
        // With no substitute item the left side is left as it was; the Close button is not put
        // there on a tablet.
        if (substituteLeftBarButtonItem())
            item->setLeftBarButtonItem(Ref<UIBarButtonItem>(substituteLeftBarButtonItem()));
    } else {
        item->setLeftBarButtonItem(m_closeButton);
    }
    item->setHidesBackButton(true);
    // The action captures this and reads the member when tapped, by which time the assignment has
    // finished; capturing the button's value here would capture the old one.
    m_showKeyboardButton =
        ext::UIBarButtonItem::itemWithImageNamed(String::literal(u"keyboard.png").get(), UIBarButtonItem::StylePlain,
                                                 [this] { m_worksheet->showKeyboard(m_showKeyboardButton.get()); });
    item->setRightBarButtonItem(m_showKeyboardButton);
    // Pictures and shapes go over the grid through the insert chooser, beside the keyboard.
    m_insertPictureButton = ext::UIBarButtonItem::itemWithImageNamed(
        String::literal(u"insert_picture.png").get(), UIBarButtonItem::StylePlain, [this] { showNoteObjectChooser(); });
    // Setting the array replaces the single right item set above, so the keyboard button has to be
    // listed again, first.
    item->setRightBarButtonItems({m_showKeyboardButton, m_insertPictureButton});
}

void WorkSheetDocumentViewController::viewDidAppear(bool animated) {
    AbstractOfficeDocumentViewController::viewDidAppear(animated);
    m_worksheet->setTitleView();
}

void WorkSheetDocumentViewController::handleNameChange() {
    // The item's new name (a Save As) becomes the title shown, then the sheet's name under it.
    AbstractOfficeDocumentViewController::handleNameChange();
    m_worksheet->handleNameChange();
}

Rect WorkSheetDocumentViewController::navigationBarFrame() {
    UINavigationController* navigation = navigationController();
    return navigation ? navigation->navigationBar()->frame() : Rect{};
}

Ref<String> WorkSheetDocumentViewController::documentItemName() {
    return sheet() && sheet()->name() ? String::create(sheet()->name()->view()) : nullptr;
}

void WorkSheetDocumentViewController::viewDidLayoutSubviews() {
    AbstractOfficeDocumentViewController::viewDidLayoutSubviews();
    m_worksheet->viewDidLayoutSubviews();
}

void WorkSheetDocumentViewController::willRotateToInterfaceOrientation(UIInterfaceOrientation orientation,
                                                                       double duration) {
    AbstractOfficeDocumentViewController::willRotateToInterfaceOrientation(orientation, duration);
    m_worksheet->willRotateToInterfaceOrientation();
}

void WorkSheetDocumentViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation previous) {
    AbstractOfficeDocumentViewController::didRotateFromInterfaceOrientation(previous);
    m_worksheet->didRotateFromInterfaceOrientation();
}

// The base's yes is final. Otherwise the overlay is shown just for a CSV item with no service: a
// CSV that has a service, or a null item, gives false here.
bool WorkSheetDocumentViewController::shouldShowActivityScreen(const ZozuraVerazEzazed* item) {
    if (AbstractOfficeDocumentViewController::shouldShowActivityScreen(item)) return true;
    return item && !item->service() && item->fileType() == FileTypeCSV;
}

void WorkSheetDocumentViewController::loadSheet() {
    AbstractOfficeDocumentViewController::loadSheet();
    m_worksheet->SetupForIPad();
}

void WorkSheetDocumentViewController::loadDownloadedSheet(Ref<CloudBaseItem> cookie) {
    AbstractOfficeDocumentViewController::loadDownloadedSheet(std::move(cookie));
    m_worksheet->SetupForIPad();
}

void WorkSheetDocumentViewController::loadDownloadedSheetDirect() {
    // This is the base's overload with a flag, not the loadSheet() override above, so the tablet
    // set-up has to be called separately afterwards.
    loadSheet(true);
    m_worksheet->SetupForIPad();
    setupSaveErrorDelegate();
}

void WorkSheetDocumentViewController::doLoadSheet() {
    // The copied blocks' pasteboard item names the file they came from.
    m_worksheet->setDocumentFileName(sheet() && sheet()->filename() ? Ref<String>(sheet()->filename()) : nullptr);
    // The file's charts and pictures, for the layer over the grid.
    Workbook* workbook = sheet() ? cast<Workbook>(sheet()->workbook()) : nullptr;
    // The file name and the drawings are handed over before the workbook is loaded. Without a
    // document item, all three calls receive null.
    m_worksheet->setFloatingDrawingsFromFile(sheet() ? sheet()->GetFilePath() : nullptr, workbook);
    m_worksheet->doLoadSheet(workbook);
}

Rect WorkSheetDocumentViewController::getAppRect() { return m_worksheet->getAppRect(); }

Rect WorkSheetDocumentViewController::rectOfVisibleView() { return m_worksheet->rectOfVisibleView(); }

Object* WorkSheetDocumentViewController::printableObject() { return m_worksheet->printableObject(); }

bool WorkSheetDocumentViewController::handleAlertView(UIAlertView* alert, int32_t buttonIndex) {
    // Handling the alert can close the editor through popEditor, which may drop the navigation
    // stack's reference; this one keeps the object alive until the call returns.
    Ref<WorkSheetDocumentViewController> keep(this);
    return m_worksheet->handleAlertView(alert, buttonIndex);
}

void WorkSheetDocumentViewController::setItemPassword(Ref<String> password) {
    if (sheet()) sheet()->setPassword(std::move(password));
}

// onService is written before the save is tried, so it is valid even when the save fails. With no
// document item both it and the result are false.
bool WorkSheetDocumentViewController::saveItem(bool* onService) {
    *onService = sheet() && sheet()->service();
    return sheet() && sheet()->save();
}

void WorkSheetDocumentViewController::unLoadItem() {
    if (sheet()) sheet()->unLoad();
}

// The open sheet is cleared in either case; reload adds refreshing the app delegate's data and the
// root screen.
void WorkSheetDocumentViewController::forgetOpenSheet(bool reload) {
    if (appDelegate()) appDelegate()->setOpenSheet(nullptr);
    if (!reload) return;
    if (appDelegate()) appDelegate()->reloadData();
    if (rootViewController()) rootViewController()->reloadData();
}

void WorkSheetDocumentViewController::popEditor(bool animated) {
    // Popping may release the last other reference, yet rootViewController() and sheet() are still
    // read below.
    Ref<WorkSheetDocumentViewController> keep(this);
    // Pops only when this editor is on top, since otherwise another screen would be removed. The
    // root screen is told of the close even when nothing was popped.
    if (UINavigationController* navigation = navigationController();
        navigation && !navigation->viewControllers().empty() && navigation->viewControllers().back().get() == this)
        navigation->popViewControllerAnimated(animated);
    if (rootViewController()) rootViewController()->documentWasClosed(sheet());
}

}  // namespace tsr
