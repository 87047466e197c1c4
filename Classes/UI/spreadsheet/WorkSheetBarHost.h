#pragma once
// What the worksheet controller's bars need of the editor framework above the editors' screens:
// the menu strip and the format strip, the popover slot, printing and the save paths. The shell's
// worksheet document controller fills it in; the controller without one builds no bars.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"
#include "platform/ui/UIGeometry.h"

namespace tsr {

class GridController;
struct GridRegion;
class UIBarButtonItem;
class UIImage;
class UINavigationController;
class UIPopoverController;
class UIPrintInteractionController;
class UIView;
class UIViewController;

// One entry of the command menu: an image named by file, an optional label, and either an action
// or sub-entries (a parent has no action of its own).
struct WorkSheetMenuEntry {
    const char16_t* image = nullptr;
    Ref<String> label;
    std::function<void()> action;
    std::vector<WorkSheetMenuEntry> subEntries;
};

class WorkSheetBarHost {
public:
    virtual ~WorkSheetBarHost() = default;

    // --- the bottom strip, made by the host so that its sub-menus, which rise above it, take
    // their touches; one menu definition (start, the entries in order, end) on it
    virtual Ref<UIView> makeCommandToolbar(const Rect& frame) = 0;
    virtual void defineCommandMenu(UIView* toolBarView, const std::vector<WorkSheetMenuEntry>& entries) = 0;
    // The strip's items in their order on the bar.
    virtual std::vector<Ref<UIBarButtonItem>> commandMenuItems(UIView* toolBarView) = 0;
    virtual void hideCommandSubMenu(UIView* toolBarView) = 0;

    // --- the tablet's format strip
    virtual void setFormatBarItems(UIView* formatBarView, const std::vector<Ref<UIBarButtonItem>>& items) = 0;
    virtual std::vector<Ref<UIBarButtonItem>> formatBarItems(UIView* formatBarView) = 0;
    // The application's button image by file name, or none when the bundle lacks it.
    virtual Ref<UIImage> barImageNamed(const char16_t* name) = 0;

    // --- the editor base's state and save paths
    virtual bool showSaveButton() = 0;
    virtual bool isSaveBack() = 0;
    virtual bool hasSaveBackRecord() = 0;
    virtual bool supportsSaveAs() = 0;
    virtual bool hasStorageService() = 0;
    virtual bool baseSave() = 0;
    virtual void saveAs() = 0;
    virtual void closeDocument() = 0;
    virtual void doSaveWithPrompt() = 0;

    // --- printing: the base prepares the panel and hands it back to presentPrintController
    virtual void printView(Object* printable) = 0;
    virtual void basePresentPrintController(UIPrintInteractionController* panel) = 0;

    // --- the one popover
    virtual void setPopover(Ref<UIPopoverController> popover, int32_t barButtonIndex, int32_t segmentIndex) = 0;
    virtual UIPopoverController* popOverController() = 0;
    virtual int32_t popoverSegmentIndex() = 0;
    virtual void dismissExistingPopovers() = 0;
    virtual void cleanupPopoverController() = 0;
    // The fill-colour chooser opened on the colour; the chosen colour comes back to the worksheet
    // controller's propertiesChangedInPageableFillChooserView.
    virtual Ref<UIViewController> makeFillColorChooser(uint32_t color) = 0;

    // --- the navigation bar's buttons
    virtual UIBarButtonItem* doneButton() = 0;
    virtual UIBarButtonItem* cancelButton() = 0;
    virtual UIBarButtonItem* closeButton() = 0;
    virtual UIBarButtonItem* showKeyboardButton() = 0;
    virtual UIBarButtonItem* substituteLeftBarButtonItem() = 0;
    virtual void setNavigationButtons(Ref<UIBarButtonItem> left, Ref<UIBarButtonItem> right) = 0;

    // --- the Format Cells dialog over the region, presented modally by the host and opened on
    // the page (0 Style, 1 Type, 2 Size, 3 Align); `exit` is told after Save (true) and after
    // Cancel (false). False where the host has no such dialog or cannot present it.
    virtual bool presentFormatCellsDialog(GridController*, const GridRegion&, int32_t,
                                          std::function<void(bool saved)>) {
        return false;
    }
    // The same dialog for the tablet's popover, not presented; none where the host has none.
    virtual Ref<UIViewController> makeFormatCellsDialog(GridController*, const GridRegion&, int32_t,
                                                        std::function<void(bool saved)>) {
        return nullptr;
    }
    // --- the find and sort dialogs, made above the editors' screens where their chooser lives:
    // a WorkSheetSearchDialog and a WorkSheetSortDialog, each in the grouped table style
    virtual Ref<UIViewController> makeSearchViewController() = 0;
    virtual Ref<UIViewController> makeSortRegionViewController() = 0;
    // The application's tinted navigation controller a popover shows a dialog in.
    virtual Ref<UINavigationController> makeTintedNavigationController(Ref<UIViewController> root) = 0;
    // The bottom strip's items replaced (the find bar), and a strip shown from its first page.
    virtual void setCommandToolbarItems(UIView* toolBarView, const std::vector<Ref<UIBarButtonItem>>& items) = 0;
    virtual void showBarPage(UIView* barView, int32_t page) = 0;
    // The page the strip's indicator names (0 for a view holding no strip).
    virtual int32_t barPage(UIView* barView) = 0;
    // The strip moved back onto the page its indicator names, after its items were replaced.
    virtual void snapBarToCurrentPage(UIView* barView) = 0;

    // --- the navigation bar's title: the bar's frame (none where there is no bar), the document
    // item's name, and the title view put in the navigation item
    virtual Rect navigationBarFrame() { return {}; }
    virtual Ref<String> documentItemName() { return nullptr; }
    virtual void setNavigationTitleView(Ref<UIView>) {}
    // The format-bar item the open popover belongs to.
    virtual int32_t popoverBarButtonIndex() { return -1; }
    // The format strip laid out again for the width its bar has now.
    virtual void layoutFormatBar(UIView*) {}
};

}  // namespace tsr
