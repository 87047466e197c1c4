// The worksheet editor's two bars: the bottom command menu, whose sub-menus run the delayed
// command forms, and the tablet's format strip of segmented controls, whose handlers call the
// commands directly and anchor their popovers to the tapped segment. Also the bars' own commands:
// save, print, full screen and the page stepping.
#include <algorithm>
#include <optional>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/UIPrintInteractionController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPopoverController.h"
#include "platform/ui/UIValueControls.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

namespace {

// Builds the editor's command menu and the tablet's format strip as lists of entries and controls,
// hands them to m_barHost, and turns taps back into editor commands. Both bars are addressed by
// position: the sort entry is enabled by its index in the menu, and popovers are anchored by a bar
// item index and a segment index. An order changed in one of the setup methods must therefore be
// matched in the index getters, the bar item constants and the switch statements. Commands go
// through the host and the grid, and most methods return early when one they need is absent. Full
// screen is read from the navigation bar's hidden state, not from a flag kept here.
bool worksheetBarsOnTablet() { return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Pad; }

// A key with no entry in the string table is shown as it is, so a missing translation of
// "AUTO_SUM" puts that key on the menu instead of an empty label.
Ref<String> worksheetBarText(const char16_t* key) {
    if (std::optional<std::u16string_view> text = stringtable::Lookup(key)) return String::create(*text);
    return String::literal(key);
}

// A null label key leaves the label unset, which is how the picture-only entries of the menu are
// made. The image name is passed on untranslated.
WorkSheetMenuEntry worksheetMenuEntry(const char16_t* image, const char16_t* labelKey, std::function<void()> action) {
    WorkSheetMenuEntry entry;
    entry.image = image;
    if (labelKey) entry.label = worksheetBarText(labelKey);
    entry.action = std::move(action);
    return entry;
}

// A parent gets sub-entries but neither a label nor an action, so a command belongs on one of its
// children.
WorkSheetMenuEntry worksheetMenuParent(const char16_t* image, std::vector<WorkSheetMenuEntry> subEntries) {
    WorkSheetMenuEntry entry;
    entry.image = image;
    entry.subEntries = std::move(subEntries);
    return entry;
}

Ref<UIBarButtonItem> worksheetBarSpace(UIBarButtonItem::SystemItem kind, double width = 0) {
    Ref<UIBarButtonItem> item = make<UIBarButtonItem>(kind, nullptr);
    item->setWidth(width);
    return item;
}

}  // namespace

void WorkSheetViewController::performCommandWithDelay(void (WorkSheetViewController::*command)()) {
    // The block holds only a weak reference, so a pending command does not keep the controller
    // alive. If the controller is gone when the delay ends, the command is dropped.
    WeakRef<WorkSheetViewController> self(this);
    RunLoop::mainRunLoop().performBlockAfterDelay(kDelayedCommandSeconds, [self, command] {
        if (WorkSheetViewController* controller = self.get()) (controller->*command)();
    });
}

// Requests are appended in order of arrival and duplicates are kept. The list is plain text,
// shared with iPadShowCellTypeProperties(), which adds its arguments after the name.
void WorkSheetViewController::requestDeferredCommand(const char* name) { m_deferredCommandRequests.emplace_back(name); }

// --- the command menu ----------------------------------------------------------------------------

int32_t WorkSheetViewController::GetPasteButtonIndex() { return m_barHost && m_barHost->showSaveButton() ? 3 : 2; }

// Position of the sort entry in the list setupToolbarItems() builds. Without the save button the
// entries before it are text style, sheets, clipboard, function, full screen, freeze and tools, at
// 0 to 6, so sort is 7; the save button moves it to 8. Adding or moving a top-level entry before
// sort means changing these numbers.
int32_t WorkSheetViewController::GetSortButtonIndex() { return m_barHost && m_barHost->showSaveButton() ? 8 : 7; }

void WorkSheetViewController::setupToolbarItems() {
    // Set before the null checks, so the flag can be true with no menu built. That is why
    // enableButtons() tests the host and the view again.
    mainToolbarShown = true;
    if (!m_barHost || !m_toolBarView) return;
    // These actions capture the controller by plain pointer, unlike the delayed commands, so the
    // host must not run a menu entry after the controller is gone.
    auto run = [this](void (WorkSheetViewController::*command)()) { return [this, command] { (this->*command)(); }; };

    // A save-back record changes two things: the save entry is labelled "Save Back", and "Save As"
    // is left out even where the host supports it.
    const bool saveBack = m_barHost->hasSaveBackRecord();
    WorkSheetMenuEntry saveEntry =
        worksheetMenuEntry(u"save.png", saveBack ? u"Save Back" : u"Save", [this] { save(); });
    std::vector<WorkSheetMenuEntry> saveItems{saveEntry};
    if (m_barHost->supportsSaveAs() && !saveBack)
        saveItems.push_back(worksheetMenuEntry(u"saveas.png", u"Save As", [this] { m_barHost->saveAs(); }));
    saveItems.push_back(worksheetMenuEntry(u"close.png", u"Close", [this] { m_barHost->closeDocument(); }));

    std::vector<WorkSheetMenuEntry> tools{
        worksheetMenuEntry(u"search.png", u"Search", run(&WorkSheetViewController::searchWithDelay))};
    // Print sits inside the tools sub-menu, so leaving it out when printing is unavailable does
    // not move any top-level entry and the sort index still holds.
    if (UIPrintInteractionController::isPrintingAvailable())
        tools.push_back(worksheetMenuEntry(u"print.png", u"Print", run(&WorkSheetViewController::print)));

    std::vector<WorkSheetMenuEntry> entries;
    // Exactly one entry is added here whenever the save button is shown, either the plain save
    // action or the parent with its sub-menu, and the index getters count on that one-place shift.
    // In the plain case saveItems is dropped, so the menu offers neither "Save As" nor "Close".
    if (m_barHost->showSaveButton()) {
        if (m_barHost->isSaveBack()) entries.push_back(saveEntry);
        else entries.push_back(worksheetMenuParent(u"save.png", std::move(saveItems)));
    }
    // Alignment runs at once from the menu, while bold, italic and cell formatting go through
    // their delayed forms.
    entries.push_back(worksheetMenuParent(
        u"color_text.png",
        {worksheetMenuEntry(u"left.png", u"Left Align", run(&WorkSheetViewController::leftAlign)),
         worksheetMenuEntry(u"center.png", u"Middle Align", run(&WorkSheetViewController::centerAlign)),
         worksheetMenuEntry(u"right.png", u"Right Align", run(&WorkSheetViewController::rightAlign)),
         worksheetMenuEntry(u"bold.png", u"Bold", run(&WorkSheetViewController::setBoldStyleWithDelay)),
         worksheetMenuEntry(u"Italicised.png", u"Italic", run(&WorkSheetViewController::setItalicStyleWithDelay)),
         worksheetMenuEntry(u"font_style.png", u"Font Style", run(&WorkSheetViewController::fontStyle)),
         worksheetMenuEntry(u"settings.png", u"Format Cells", run(&WorkSheetViewController::formatCellsWithDelay))}));
    entries.push_back(
        worksheetMenuEntry(u"worksheet.png", nullptr, run(&WorkSheetViewController::viewWorksheetsWithDelay)));
    // The clipboard's commands are another screen's; until it is wired in, a tap is kept by name.
    entries.push_back(worksheetMenuParent(
        u"copy.png",
        {worksheetMenuEntry(u"insert.png", u"Insert Cells", run(&WorkSheetViewController::insertCellsWithDelay)),
         worksheetMenuEntry(u"clear.png", u"Clear Cells", run(&WorkSheetViewController::clearSelectedCellsWithDelay)),
         worksheetMenuEntry(u"copy.png", u"Copy Cells", run(&WorkSheetViewController::copyCellsWithDelay)),
         worksheetMenuEntry(u"cut.png", u"Cut Cells", run(&WorkSheetViewController::cutCellsWithDelay)),
         worksheetMenuEntry(u"paste.png", u"Paste Cells", run(&WorkSheetViewController::pasteCellsWithDelay))}));
    entries.push_back(worksheetMenuParent(
        u"function.png",
        {worksheetMenuEntry(u"function.png", u"Function", run(&WorkSheetViewController::functionCellsWithDelay)),
         worksheetMenuEntry(u"sum.png", u"AUTO_SUM", run(&WorkSheetViewController::sumCellsWithDelay))}));
    entries.push_back(
        worksheetMenuEntry(u"fullscreen.png", nullptr, run(&WorkSheetViewController::toggleScreenEstateWithDelay)));
    entries.push_back(worksheetMenuEntry(u"freeze.png", nullptr, run(&WorkSheetViewController::freezePanesWithDelay)));
    entries.push_back(worksheetMenuParent(u"tools.png", std::move(tools)));
    entries.push_back(worksheetMenuEntry(u"sort.png", nullptr, run(&WorkSheetViewController::sortWithDelay)));
    entries.push_back(worksheetMenuParent(
        u"border_none.png",
        {worksheetMenuEntry(u"border_none.png", u"No Borders", run(&WorkSheetViewController::borderNoneWithDelay)),
         worksheetMenuEntry(u"border_left.png", u"Left Border", run(&WorkSheetViewController::borderLeftWithDelay)),
         worksheetMenuEntry(u"border_right.png", u"Right Border", run(&WorkSheetViewController::borderRightWithDelay)),
         worksheetMenuEntry(u"border_bottom.png", u"Bottom Border",
                            run(&WorkSheetViewController::borderBottomWithDelay)),
         worksheetMenuEntry(u"border_top.png", u"Top Border", run(&WorkSheetViewController::borderTopWithDelay)),
         worksheetMenuEntry(u"border_all.png", u"All Borders", run(&WorkSheetViewController::borderAllWithDelay)),
         worksheetMenuEntry(u"border_frame.png", u"Outer Borders",
                            run(&WorkSheetViewController::borderFrameWithDelay))}));
    // The whole list is handed over on each call, so a change in the host's save state reaches the
    // menu only when this method runs again.
    m_barHost->defineCommandMenu(m_toolBarView.get(), entries);
}

void WorkSheetViewController::enableButtons() {
    if (!mainToolbarShown || !m_barHost || !m_toolBarView) return;
    GridView* grid = worksheetView();
    if (!grid) return;
    // The items are fetched afresh each time because setupToolbarItems() may have replaced them. A
    // menu with too few items to reach the sort index is left alone.
    const std::vector<Ref<UIBarButtonItem>> items = m_barHost->commandMenuItems(m_toolBarView.get());
    const int32_t index = GetSortButtonIndex();
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return;
    const GridRegion& r = grid->selectedRegion();
    // A single cell, with both extents 1, is enough to enable sorting. A whole-column or whole-row
    // selection enables it whatever its extents say, since adjustSortRegion() works out the
    // missing extent by scanning for data.
    items[index]->setEnabled((r.colExtent >= 1 && r.rowExtent >= 1) || r.colSelected || r.rowSelected);
}

void WorkSheetViewController::prevPage() {
    // The page stays within 0 to 2: stepping back from 0 gives max(-1, 0) = 0, and nextPage() from
    // 2 gives min(3, 2) = 2. The menu is still rebuilt at either end.
    toolbarPage = std::max(toolbarPage - 1, 0);
    setupToolbarItems();
    // Must follow the rebuild, because the enabled state is set on the menu's current items and
    // would otherwise land on the ones just replaced.
    enableButtons();
}

void WorkSheetViewController::nextPage() {
    toolbarPage = std::min(toolbarPage + 1, 2);
    setupToolbarItems();
    enableButtons();
}

// --- the format strip ----------------------------------------------------------------------------

Ref<UISegmentedControl> WorkSheetViewController::makeFormatBarControl(
    std::initializer_list<const char16_t*> images, double width, std::function<void(UISegmentedControl*)> handler) {
    Ref<UISegmentedControl> control = make<UISegmentedControl>();
    size_t index = 0;
    for (const char16_t* name : images) {
        // A missing picture leaves a segment titled with its file name, so it can still be told apart.
        if (Ref<UIImage> image = m_barHost ? m_barHost->barImageNamed(name) : nullptr)
            control->insertSegmentWithImage(image, index);
        else control->insertSegmentWithTitle(String::create(std::u16string_view(name)), index);
        control->setWidth(width, index);
        ++index;
    }
    // After the loop index equals the number of segments, so six pictures at width 50 make a
    // control 300 wide.
    double total = width * static_cast<double>(index);
    control->setFrame(RectMake(0, 0, total, 30));
    // A momentary control does not keep its segment selected, so tapping the same segment again
    // reports a new change and repeats the command.
    control->setMomentary(true);
    control->setTintColor(UIColor::blackColor());
    // The handler is stored in the control itself. Capturing a Ref there would make the control
    // own itself and never be released, so it captures the plain pointer, which is valid whenever
    // the control calls back.
    UISegmentedControl* raw = control.get();
    control->addTarget([raw, handler](UIControl*, UIEvent*) { handler(raw); }, UIControlEventValueChanged);
    return control;
}

void WorkSheetViewController::setupFormatBarItems() {
    if (!m_barHost || !m_formatBarView || !worksheetBarsOnTablet()) return;
    using Item = UIBarButtonItem;
    std::vector<Ref<Item>> items;
    if (m_barHost->showSaveButton())
        items.push_back(
            make<Item>(makeFormatBarControl({u"save.png"}, 40, [this](UISegmentedControl* c) { iPadSaveChanged(c); })));
    else items.push_back(worksheetBarSpace(Item::SystemItemFlexibleSpace));
    items.push_back(worksheetBarSpace(Item::SystemItemFlexibleSpace));
    UISegmentedControl* font = fontControl();
    // The font control comes from fontControl() and may still hold segments from an earlier setup,
    // so it is emptied first; otherwise the two inserted here would be added to the old ones.
    font->removeAllSegments();
    font->insertSegmentWithTitle(String::literal(u""), 0);
    font->insertSegmentWithTitle(String::literal(u""), 1);
    font->setWidth(120, 0);
    font->setWidth(40, 1);
    font->setFrame(RectMake(0, 0, 160, 30));
    items.push_back(make<Item>(Ref<UIView>(font)));
    items.push_back(worksheetBarSpace(Item::SystemItemFlexibleSpace));
    items.push_back(make<Item>(makeFormatBarControl(
        {u"bold.png", u"Italicised.png", u"color_text.png", u"color_fill.png", u"format_number.png", u"dotdotdot.png"},
        50, [this](UISegmentedControl* c) { iPadCharacterStyleChanged(c); })));
    items.push_back(worksheetBarSpace(Item::SystemItemFlexibleSpace));
    items.push_back(make<Item>(makeFormatBarControl({u"sum.png", u"function.png"}, 60,
                                                    [this](UISegmentedControl* c) { iPadFunctionButtonsChanged(c); })));
    // Even a space of width 0 takes a place in the list. Removing these two would move every later
    // control down by two and break the indexes used to anchor popovers.
    items.push_back(worksheetBarSpace(Item::SystemItemFixedSpace, 0));
    items.push_back(worksheetBarSpace(Item::SystemItemFixedSpace, 0));
    // The freeze and print controls call their commands directly, whatever segment.
    items.push_back(
        make<Item>(makeFormatBarControl({u"freeze.png"}, 45, [this](UISegmentedControl*) { freezePanes(); })));
    items.push_back(worksheetBarSpace(Item::SystemItemFlexibleSpace));
    items.push_back(make<Item>(makeFormatBarControl({u"sort.png", u"search.png"}, 45,
                                                    [this](UISegmentedControl* c) { iPadSortSearchChanged(c); })));
    items.push_back(worksheetBarSpace(Item::SystemItemFlexibleSpace));
    items.push_back(make<Item>(makeFormatBarControl({u"left.png", u"center.png", u"right.png", u"dotdotdot.png"}, 45,
                                                    [this](UISegmentedControl* c) { iPadAlignmentChanged(c); })));
    // Print and its space come after the controls whose popovers are anchored by a fixed index, so
    // leaving them out moves only the border control, from position 17 to 15.
    if (UIPrintInteractionController::isPrintingAvailable()) {
        items.push_back(worksheetBarSpace(Item::SystemItemFlexibleSpace));
        items.push_back(make<Item>(makeFormatBarControl({u"print.png"}, 45, [this](UISegmentedControl*) { print(); })));
    }
    items.push_back(worksheetBarSpace(Item::SystemItemFlexibleSpace));
    items.push_back(make<Item>(
        makeFormatBarControl({u"border_none.png", u"border_left.png", u"border_right.png", u"border_bottom.png",
                              u"border_top.png", u"border_all.png", u"border_frame.png"},
                             40, [this](UISegmentedControl* c) { iPadBorderCellItemsChanged(c); })));
    m_barHost->setFormatBarItems(m_formatBarView.get(), items);
    // Comes last, once the font control has its segments again and the strip has been given to the
    // host.
    updateFontToolbar();
}

UIView* WorkSheetViewController::formatBarItemView(uint32_t index) {
    if (!m_barHost || !m_formatBarView) return nullptr;
    const std::vector<Ref<UIBarButtonItem>> items = m_barHost->formatBarItems(m_formatBarView.get());
    // Null means there is no strip, the index is past its end, or the item has no custom view.
    // Callers cast the result to a segmented control and give up when that fails.
    return index < items.size() ? items[index]->customView() : nullptr;
}

void WorkSheetViewController::iPadSaveChanged(UISegmentedControl*) {
    if (m_barHost) m_barHost->doSaveWithPrompt();
}

void WorkSheetViewController::iPadCharacterStyleChanged(UISegmentedControl* control) {
    // Case numbers follow the picture order given in setupFormatBarItems(). The last argument of
    // the popover commands repeats the segment number so that the popover points at the tapped
    // segment: the number format picture is segment 4 and opens tab 1, and the dots are segment 5
    // and open tab 0.
    switch (control->selectedSegmentIndex()) {
        case 0: setBoldStyle(); break;
        case 1: setItalicStyle(); break;
        case 2: iPadTextColor(kCharacterStyleBarItem, 2); break;
        case 3: iPadBackgroundColor(kCharacterStyleBarItem, 3); break;
        case 4: iPadShowCellTypeProperties(1, kCharacterStyleBarItem, 4); break;
        case 5: iPadShowCellTypeProperties(0, kCharacterStyleBarItem, 5); break;
        default: break;
    }
}

void WorkSheetViewController::iPadFunctionButtonsChanged(UISegmentedControl* control) {
    switch (control->selectedSegmentIndex()) {
        case 0:
            // An open popover is closed before the sum is made. The function case instead passes
            // on its bar item and segment as the place to point at.
            if (m_barHost) m_barHost->dismissExistingPopovers();
            sumCells();
            break;
        case 1: iPadFunctionCells(kFunctionBarItem, 1); break;
        default: break;
    }
}

void WorkSheetViewController::iPadSortSearchChanged(UISegmentedControl* control) {
    switch (control->selectedSegmentIndex()) {
        case 0: sort(); break;
        case 1: search(); break;
        default: break;
    }
}

void WorkSheetViewController::iPadAlignmentChanged(UISegmentedControl* control) {
    switch (control->selectedSegmentIndex()) {
        case 0: leftAlign(); break;
        case 1: centerAlign(); break;
        case 2: rightAlign(); break;
        // The two 3s mean different things: the first is the dialog's tab, the second the segment
        // the popover points at.
        case 3: iPadShowCellTypeProperties(3, kAlignmentBarItem, 3); break;
        default: break;
    }
}

void WorkSheetViewController::iPadBorderCellItemsChanged(UISegmentedControl* control) {
    if (!worksheetBarsOnTablet()) return;
    switch (control->selectedSegmentIndex()) {
        case 0: borderNone(); break;
        case 1: borderLeft(); break;
        case 2: borderRight(); break;
        case 3: borderBottom(); break;
        case 4: borderTop(); break;
        case 5: borderAll(); break;
        case 6: borderFrame(); break;
        default: break;
    }
}

void WorkSheetViewController::iPadShowCellTypeProperties(uint32_t tab, uint32_t buttonIndex, uint32_t segmentIndex) {
    if (!worksheetBarsOnTablet()) return;
    Ref<UIViewController> dialog;
    // The selected region is read through worksheetView() with no null test here, so
    // hasFormattingTarget() must be true only when there is a grid.
    if (m_barHost && hasFormattingTarget())
        dialog = m_barHost->makeFormatCellsDialog(m_gridController, worksheetView()->selectedRegion(),
                                                  static_cast<int32_t>(tab), [this](bool saved) {
                                                      // The document is reported as changed only when the
                                                      // dialog saved; a cancel just closes it.
                                                      // dismissPopover() also redraws the grid, which
                                                      // brings new formats into view.
                                                      if (saved && m_base) m_base->notifyDocumentChanged(0);
                                                      dismissPopover();
                                                  });
    // A dialog can only have come from the host, so past this check m_barHost is known to be set
    // and is used without another test.
    if (!dialog) {
        // Without a host that has the dialog the request is kept with where it would point.
        m_deferredCommandRequests.push_back("iPadShowCellTypeProperties " + std::to_string(tab) + " " +
                                            std::to_string(buttonIndex) + " " + std::to_string(segmentIndex));
        return;
    }
    dialog->setContentSizeForViewInPopover({320, 460});
    Ref<UIPopoverController> popover = make<UIPopoverController>(dialog);
    // The host is told the bar item and segment along with the popover, because
    // repositionPopover() reads them back to find the same anchor later.
    m_barHost->setPopover(popover, static_cast<int32_t>(buttonIndex), static_cast<int32_t>(segmentIndex));
    auto* control = cast<UISegmentedControl>(formatBarItemView(buttonIndex));
    if (!control) return;
    popover->presentPopoverFromRect(rectOfButtonInSegmentedView(control, static_cast<int32_t>(segmentIndex)), control,
                                    UIPopoverArrowDirectionUp, true);
}

Rect WorkSheetViewController::rectOfButtonInSegmentedView(UISegmentedControl* control, int32_t index) {
    Rect frame = control->frame();
    const size_t count = control->numberOfSegments();
    if (count == 0) return frame;
    // The frame is split evenly, which fits the equal widths makeFormatBarControl() gives its
    // segments. For a control 300 wide with six segments, index 2 gives a width of 50 starting at
    // x 100, measured from the control's own left edge. With no segments the whole frame is
    // returned, which also avoids dividing by zero.
    const double w = frame.size.width / static_cast<double>(count);
    frame.origin.x = static_cast<double>(index) * w;
    frame.size.width = w;
    return frame;
}

void WorkSheetViewController::repositionPopover() {
    if (!worksheetBarsOnTablet() || !m_barHost) return;
    // The Ref holds the popover for the length of this method, while the host is asked for the
    // bar's items and the popover is presented again.
    Ref<UIPopoverController> popover(m_barHost->popOverController());
    // A popover closed since is not brought back.
    if (!popover || !popover->isPopoverVisible()) return;
    const std::vector<Ref<UIBarButtonItem>> items = m_barHost->formatBarItems(m_formatBarView.get());
    const int32_t index = m_barHost->popoverBarButtonIndex();
    if (index < 0 || size_t(index) >= items.size()) return;
    UIBarButtonItem* button = items[size_t(index)].get();
    const int32_t segment = m_barHost->popoverSegmentIndex();
    // A segment of -1 marks a popover that belongs to the bar item as a whole. Otherwise the
    // rectangle is worked out afresh: the sort popover, recorded with segment 0, points at the
    // first 45 of a control 90 wide.
    if (segment == -1) {
        popover->presentPopoverFromBarButtonItem(button, UIPopoverArrowDirectionUp, true);
    } else if (auto* control = cast<UISegmentedControl>(button->customView())) {
        popover->presentPopoverFromRect(rectOfButtonInSegmentedView(control, segment), control,
                                        UIPopoverArrowDirectionUp, true);
    }
}

void WorkSheetViewController::handleViewDimensionsChange() {
    // Lays out the strip only; an open popover is moved by repositionPopover().
    if (m_barHost && m_formatBarView) m_barHost->layoutFormatBar(m_formatBarView.get());
}

void WorkSheetViewController::dismissPopover() {
    // On a phone this returns before the redraw as well, so a caller there that needs the grid
    // refreshed must do it itself.
    if (!worksheetBarsOnTablet() || !m_barHost) return;
    if (UIPopoverController* popover = m_barHost->popOverController()) popover->dismissPopoverAnimated(true);
    m_barHost->cleanupPopoverController();
    if (GridView* grid = worksheetView()) grid->redraw();
}

// --- save and print ------------------------------------------------------------------------------

bool WorkSheetViewController::save() {
    // The document is marked clean only after the host reports a successful save, so a failed one
    // leaves its changes still counted as unsaved.
    if (!m_barHost || !m_barHost->baseSave()) return false;
    markClean();
    return true;
}

void WorkSheetViewController::saveWithDelay() {
    save();
    // The result of save() is not looked at, so without a storage service the activity screen call
    // is made after a failed save too.
    if (m_barHost && !m_barHost->hasStorageService() && m_base) m_base->showActivityScreen(false);
}

void WorkSheetViewController::print() {
    if (m_barHost) m_barHost->printView(printableObject());
}

void WorkSheetViewController::presentPrintController(UIPrintInteractionController* panel) {
    // The platform's print panel is not anchored to a bar item, so the tablet's print control and
    // the phone's menu entry present it alike, through the editor base.
    if (m_barHost) m_barHost->basePresentPrintController(panel);
}

// --- full screen and redraw ----------------------------------------------------------------------

void WorkSheetViewController::toggleScreenEstate() {
    UINavigationController* navigation = navigationController();
    GridView* grid = worksheetView();
    // A hidden navigation bar means the editor is already in full screen. Despite its name,
    // setFullScreenEstate() is the way out: it brings back the bar and the headers.
    if (navigation && navigation->isNavigationBarHidden()) {
        setFullScreenEstate();
        return;
    }
    if (navigation) navigation->setNavigationBarHidden(true, true);
    if (grid) {
        // Zero-sized headers leave their space to the cells. freezePanes() reads the same two
        // sizes when it looks for the first visible row and column, so it follows the change.
        grid->setHeaderRowHeight(0);
        grid->setHeaderColumnWidth(0);
    }
    refreshWorksheet();
}

void WorkSheetViewController::setFullScreenEstate() {
    UINavigationController* navigation = navigationController();
    // Bar and headers are restored only if the bar was hidden, so calling this outside full screen
    // just refreshes the layout. sort() and viewWorksheets() rely on that and call it without
    // asking first.
    if (navigation && navigation->isNavigationBarHidden()) {
        if (GridView* grid = worksheetView()) {
            grid->setHeaderRowHeight(20);
            grid->setHeaderColumnWidth(30);
        }
        navigation->setNavigationBarHidden(false, true);
    }
    refreshWorksheet();
}

void WorkSheetViewController::refreshWorksheet() {
    repositionToolbar();
    repositionWorksheetView();
    // Drawn last, after the toolbar and the worksheet view have been put in place, so that the
    // grid is painted for its final position.
    if (GridView* grid = worksheetView()) grid->redraw();
}

void WorkSheetViewController::toggleScreenEstateWithDelay() {
    // Whether to enter or leave full screen is decided when the delay ends, from the bar's state
    // at that moment, not when the entry is tapped.
    performCommandWithDelay(&WorkSheetViewController::toggleScreenEstate);
}
void WorkSheetViewController::freezePanesWithDelay() { performCommandWithDelay(&WorkSheetViewController::freezePanes); }
void WorkSheetViewController::viewWorksheetsWithDelay() {
    performCommandWithDelay(&WorkSheetViewController::viewWorksheets);
}
// The selection is likewise read when sort() runs, so a change made during the delay is the one
// that gets sorted.
void WorkSheetViewController::sortWithDelay() { performCommandWithDelay(&WorkSheetViewController::sort); }
void WorkSheetViewController::searchWithDelay() { performCommandWithDelay(&WorkSheetViewController::search); }

}  // namespace tsr
