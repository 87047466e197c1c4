// The worksheet editor's bars on the editor framework's strips: the command menu on a
// spreadsheet menu strip inside the editor's toolbar view, the tablet's format controls on a
// two-page strip inside the format bar view, and the fill-colour chooser whose choice goes back
// to the editor.
#include "Classes/UI/Choosers/FillChooserView.h"
#include "Classes/UI/MenuToolbar.h"
#include "Classes/UI/Tinting.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/spreadsheet/FormatCells/FormatCellTabController.h"
#include "Classes/UI/spreadsheet/SortRegionViewController.h"
#include "Classes/UI/spreadsheet/TsrSearchViewController.h"
#include "Classes/UI/spreadsheet/WorkSheetDocumentViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

namespace {

// The format bar is a plain strip of two pages: its controls are wider together than a tablet's
// window, so half of them lie on the second page, a swipe or a tap on the indicator away.
class WorkSheetFormatStrip : public SlidingToolbar {
public:
    // Adds nothing to its base; being its own type is what lets the lookups by type below find the
    // format strip and pass over a command strip.
    explicit WorkSheetFormatStrip(const Rect& frame) : SlidingToolbar(frame) {}
};

// Looks at the holder itself first, then at its direct subviews in order, and returns the first
// strip of the asked type. Deeper views are not searched. The result is null for a null holder or
// when no such strip is there, and the caller does not own it.
template <typename Strip>
Strip* worksheetStripIn(UIView* holder) {
    if (!holder) return nullptr;
    if (auto* strip = cast<Strip>(holder)) return strip;
    for (const Ref<UIView>& sub : holder->subviews())
        if (auto* strip = cast<Strip>(sub.get())) return strip;
    return nullptr;
}

// Finds the strip or makes it, so repeated calls on one holder keep working on the same strip. The
// holder must not be null here, since its bounds size the new strip; both callers check that
// first.
template <typename Strip>
Strip* worksheetStripMadeIn(UIView* holder) {
    if (Strip* strip = worksheetStripIn<Strip>(holder)) return strip;
    Ref<Strip> strip = make<Strip>(holder->bounds());
    // The frame is taken from the holder only once, so this mask is what keeps the strip filling
    // the holder when the holder is resized.
    strip->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    holder->addSubview(strip);
    // The local reference ends here; the holder's subview list keeps the strip alive, and the
    // returned pointer is good only as long as the strip stays in it.
    return strip.get();
}

// Builds one item and, by calling itself for the sub-entries, the whole tree below it. A missing
// image name or label is passed on as null.
Ref<MenuItem> worksheetMenuItemFrom(const WorkSheetMenuEntry& entry) {
    Ref<String> image = entry.image ? String::create(std::u16string_view(entry.image)) : nullptr;
    // An entry with sub-entries gets an empty action even if it carries one of its own, so an
    // action set on such an entry is never run from this item.
    Ref<MenuItem> item = MenuItem::itemWithImageNamed(image.get(), entry.label.get(), UIBarButtonItem::StylePlain,
                                                      entry.subEntries.empty() ? entry.action : MenuItem::Action{});
    // A button with neither art nor label would be blank: it shows its image's name instead.
    if (!item->menuImage() && !entry.label && image) item->setTitle(image);
    for (const WorkSheetMenuEntry& sub : entry.subEntries) item->addSubItem(worksheetMenuItemFrom(sub));
    return item;
}

}  // namespace

// The returned toolbar view is the strip itself, not a holder around it. The lookups cope because
// they test the view they are given before its subviews.
Ref<UIView> WorkSheetDocumentViewController::makeCommandToolbar(const Rect& frame) {
    return make<SpreadsheetToolbar>(frame);
}

// Replaces the command menu with the given entries in their order, making the strip on the first
// call. Without a toolbar view nothing happens and the entries are dropped.
void WorkSheetDocumentViewController::defineCommandMenu(UIView* toolBarView,
                                                        const std::vector<WorkSheetMenuEntry>& entries) {
    if (!toolBarView) return;
    SpreadsheetToolbar* strip = worksheetStripMadeIn<SpreadsheetToolbar>(toolBarView);
    // Closed before the items change, so that no open sub-menu is left belonging to an item of the
    // previous definition.
    strip->hideSubMenu();
    // The area a sub-menu may rise into: the editor's screen above the strip.
    if (UIView* screen = view()) strip->setViewRect(screen->bounds());
    // The items must be added between the start and the end call, which bracket one whole
    // definition.
    strip->startMenuDefinition();
    for (const WorkSheetMenuEntry& entry : entries) strip->addMenuItem(worksheetMenuItemFrom(entry));
    strip->endMenuDefinition();
}

// Only looks for the strip and never makes one, so asking before defineCommandMenu gives an empty
// list and leaves the view as it was.
std::vector<Ref<UIBarButtonItem>> WorkSheetDocumentViewController::commandMenuItems(UIView* toolBarView) {
    SpreadsheetToolbar* strip = worksheetStripIn<SpreadsheetToolbar>(toolBarView);
    return strip ? strip->itemsToAdd() : std::vector<Ref<UIBarButtonItem>>{};
}

void WorkSheetDocumentViewController::hideCommandSubMenu(UIView* toolBarView) {
    if (SpreadsheetToolbar* strip = worksheetStripIn<SpreadsheetToolbar>(toolBarView)) strip->hideSubMenu();
}

// Makes the format strip on the first call and reuses it afterwards; the new items take the place
// of the old ones.
void WorkSheetDocumentViewController::setFormatBarItems(UIView* formatBarView,
                                                        const std::vector<Ref<UIBarButtonItem>>& items) {
    if (!formatBarView) return;
    worksheetStripMadeIn<WorkSheetFormatStrip>(formatBarView)->setItems(items, true);
}

std::vector<Ref<UIBarButtonItem>> WorkSheetDocumentViewController::formatBarItems(UIView* formatBarView) {
    WorkSheetFormatStrip* strip = worksheetStripIn<WorkSheetFormatStrip>(formatBarView);
    return strip ? strip->items() : std::vector<Ref<UIBarButtonItem>>{};
}

Ref<UIImage> WorkSheetDocumentViewController::barImageNamed(const char16_t* name) {
    return name ? ApplicationBundleImageNamed(String::create(std::u16string_view(name)).get()) : nullptr;
}

// False both when there is no sheet and when the sheet has no such record, so callers cannot tell
// the two apart.
bool WorkSheetDocumentViewController::hasSaveBackRecord() { return sheet() && sheet()->saveBack(); }

bool WorkSheetDocumentViewController::hasStorageService() { return sheet() && sheet()->service(); }

// The editor is set as the chooser's delegate, so a change made there comes back through
// propertiesChangedInPageableFillChooserView.
Ref<UIViewController> WorkSheetDocumentViewController::makeFillColorChooser(uint32_t color) {
    Ref<FillColorViewController> chooser = make<FillColorViewController>();
    chooser->SetPageableFillChooserViewDelegate(this);
    chooser->SetColor(color);
    return chooser;
}

// Passes on just the colour of the chooser's fill. With no chooser or no fill there is no colour
// to apply, and the worksheet is left alone.
void WorkSheetDocumentViewController::propertiesChangedInPageableFillChooserView(PageableFillChooserView* chooser) {
    TessaryFillStyle* fill = chooser ? chooser->GetFillStyle() : nullptr;
    if (!fill) return;
    m_worksheet->propertiesChangedInPageableFillChooserView(fill->GetColor());
}

void WorkSheetDocumentViewController::setNavigationButtons(Ref<UIBarButtonItem> left, Ref<UIBarButtonItem> right) {
    UINavigationItem* item = navigationItem();
    item->setLeftBarButtonItem(std::move(left));
    item->setRightBarButtonItem(std::move(right));
}

// Builds the dialog without showing it; presentFormatCellsDialog shows the same dialog modally. An
// empty exit function is allowed and is simply not called.
Ref<UIViewController> WorkSheetDocumentViewController::makeFormatCellsDialog(GridController* controller,
                                                                             const GridRegion& region, int32_t page,
                                                                             std::function<void(bool saved)> exit) {
    Ref<FormatCellTabController> dialog = make<FormatCellTabController>();
    FormatCellTabController* shown = dialog.get();
    // The dialog holds this action, so it captures a plain pointer to itself: a counted reference
    // would make the dialog keep itself alive. The saved flag is read when the action runs, not
    // when it is made.
    dialog->setExitPageAction([shown, exit = std::move(exit)] {
        if (exit) exit(shown->didSave());
    });
    // Page 2, for example, selects index 2, while 0 or a negative page leaves the dialog on the
    // page it starts with. The test also keeps a negative number from becoming a huge size_t.
    if (page > 0) dialog->setSelectedIndex(size_t(page));
    // The fill reads the region.
    dialog->setSelectedRegion(region);
    dialog->setController(controller);
    return dialog;
}

bool WorkSheetDocumentViewController::presentFormatCellsDialog(GridController* controller, const GridRegion& region,
                                                               int32_t page, std::function<void(bool saved)> exit) {
    return presentModalViewController(makeFormatCellsDialog(controller, region, page, std::move(exit)), true);
}

// --- the find and sort dialogs and the find bar ---------------------------------------------------

Ref<UIViewController> WorkSheetDocumentViewController::makeSearchViewController() {
    return ext::UITableViewController::tableControllerWithStyle<TsrSearchViewController>(UITableView::StyleGrouped);
}

Ref<UIViewController> WorkSheetDocumentViewController::makeSortRegionViewController() {
    return ext::UITableViewController::tableControllerWithStyle<SortRegionViewController>(UITableView::StyleGrouped);
}

Ref<UINavigationController> WorkSheetDocumentViewController::makeTintedNavigationController(
    Ref<UIViewController> root) {
    return make<TintedNavigationController>(std::move(root));
}

// Sets plain items on a strip that already exists. Unlike defineCommandMenu it makes no strip, so
// without one the items are ignored.
void WorkSheetDocumentViewController::setCommandToolbarItems(UIView* toolBarView,
                                                             const std::vector<Ref<UIBarButtonItem>>& items) {
    if (SpreadsheetToolbar* strip = worksheetStripIn<SpreadsheetToolbar>(toolBarView)) {
        strip->hideSubMenu();
        strip->setItems(items, true);
    }
}

// Looks for the common base of both strips, so the same call serves the command bar and the format
// bar.
void WorkSheetDocumentViewController::showBarPage(UIView* barView, int32_t page) {
    if (SlidingToolbar* strip = worksheetStripIn<SlidingToolbar>(barView)) strip->setPage(page);
}

// A bar without a strip reads as page 0, the same answer as a strip that shows its page 0.
int32_t WorkSheetDocumentViewController::barPage(UIView* barView) {
    SlidingToolbar* strip = worksheetStripIn<SlidingToolbar>(barView);
    return strip ? strip->currentPage() : 0;
}

void WorkSheetDocumentViewController::snapBarToCurrentPage(UIView* barView) {
    if (SlidingToolbar* strip = worksheetStripIn<SlidingToolbar>(barView)) strip->snapToCurrentPage();
}

namespace {

// The device now, as the worksheet's layout asks it.
bool worksheetTintsOnTablet() { return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Pad; }

}  // namespace

void WorkSheetDocumentViewController::layoutFormatBar(UIView* formatBarView) {
    if (WorkSheetFormatStrip* strip = worksheetStripIn<WorkSheetFormatStrip>(formatBarView)) {
        // Marked first because layoutIfNeeded does nothing for a view that is not waiting for
        // layout; together the two calls lay the strip out before this method returns.
        strip->setNeedsLayout();
        strip->layoutIfNeeded();
    }
}

// Tints one strip only: the format strip on a tablet, the command strip elsewhere. A null colour
// changes nothing, so it cannot be used to clear a tint.
void WorkSheetDocumentViewController::setToolbarTintColor(UIColor* color) {
    if (!color) return;
    if (worksheetTintsOnTablet()) {
        if (SlidingToolbar* strip = worksheetStripIn<WorkSheetFormatStrip>(m_worksheet->formatBarView()))
            strip->setLegacyTintColor(Ref<UIColor>(color));
    } else if (SlidingToolbar* strip = worksheetStripIn<SpreadsheetToolbar>(m_worksheet->toolBarView())) {
        strip->setLegacyTintColor(Ref<UIColor>(color));
    }
}

// Follows the same tablet test as setToolbarTintColor, but colours the controls on the strip. It
// reaches the items present now; items set later need another call.
void WorkSheetDocumentViewController::setToolbarButtonsTintColor(UIColor* color) {
    if (!color) return;
    if (!worksheetTintsOnTablet()) {
        for (const Ref<UIBarButtonItem>& item : commandMenuItems(m_worksheet->toolBarView()))
            ext::UIBarButtonItem::setLegacyTintColor(item.get(), Ref<UIColor>(color));
        return;
    }
    // Here the colour goes to the segmented controls inside the items, and an item with another
    // kind of view is passed over.
    for (const Ref<UIBarButtonItem>& item : formatBarItems(m_worksheet->formatBarView()))
        if (auto* control = cast<UISegmentedControl>(item->customView()))
            ext::UISegmentedControl::setLegacyTintColor(control, Ref<UIColor>(color));
}

}  // namespace tsr
