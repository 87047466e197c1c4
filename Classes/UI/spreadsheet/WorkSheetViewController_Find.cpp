// Find in the worksheet: the find screen opened from the menu or the tablet's format strip, then
// a find bar in place of the commands, with the count of matches and a Next button that steps
// from match to match in reading order and starts again at the top after the last.
#include <optional>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/foundation/RirizoReruzu_TextEdit.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/StringTable.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPopoverController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIValueControls.h"

namespace tsr {

namespace {

// Looks a label up in the string table. A key with no entry is shown as it stands, so the Next
// button still reads "Next" without a translation.
Ref<String> findBarText(const char16_t* key) {
    if (std::optional<std::u16string_view> text = stringtable::Lookup(key)) return String::create(*text);
    return String::literal(key);
}

// Gives back a string even when the screen, its field or the field's text is null: the result is
// then empty, and callers can pass it on without a null test.
Ref<String> findBarSearchedText(WorkSheetSearchDialog* screen) {
    UITextField* field = screen ? screen->searchText() : nullptr;
    const String* text = field ? field->text() : nullptr;
    return text ? String::create(text->view()) : String::literal(u"");
}

}  // namespace

bool WorkSheetViewController::dialogsOnTablet() {
    return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Pad;
}

// Null both when no screen is held and when the held controller is of another class, so callers
// have one test for the two cases.
WorkSheetSearchDialog* WorkSheetViewController::searchViewController() const {
    return cast<WorkSheetSearchDialog>(m_searchViewController.get());
}

void WorkSheetViewController::search() {
    if (!m_barHost) return;
    const bool tablet = dialogsOnTablet();
    // A tablet starts each find with a new screen. A phone keeps the one it has, and searchFrom
    // goes on reading the text and options from it while the find bar is up.
    if (tablet) m_searchViewController = nullptr;
    if (!searchViewController()) {
        Ref<UIViewController> made = m_barHost->makeSearchViewController();
        auto* screen = cast<WorkSheetSearchDialog>(made.get());
        // Leaves before the member is assigned, so a controller of the wrong class is not kept and
        // the next call asks the host again.
        if (!screen) return;
        // The editor owns the screen and the screen owns these actions, so a strong reference here
        // would keep both alive for good. A weak one lets an action that fires late do nothing.
        WeakRef<WorkSheetViewController> weak(this);
        screen->setGridController(m_gridController);
        screen->setExitPageAction([weak] {
            if (Ref<WorkSheetViewController> editor = weak.lock()) editor->searchDone();
        });
        screen->setCancelAction([weak] {
            if (Ref<WorkSheetViewController> editor = weak.lock()) editor->searchCancel();
        });
        screen->setSearchType(3);
        screen->setSearchLocation(2);
        m_searchViewController = made;
    }
    // Each opening puts the scan back to the first cell, also when a phone reuses its earlier
    // screen.
    searchColStart = 0;
    searchRowStart = 0;
    WorkSheetSearchDialog* screen = searchViewController();
    if (tablet) {
        WorkSheetBarHost* host = m_barHost;
        // Cancelling only closes the popover: the bars were never changed.
        screen->setCancelAction([host] { host->dismissExistingPopovers(); });
        // The popover points at a segment of this control. If the bar item is not a segmented
        // control there is nothing to point at, and the call ends without showing the screen.
        auto* control = cast<UISegmentedControl>(formatBarItemView(kSortSearchBarItem));
        if (!control) return;
        Ref<UINavigationController> navigation = m_barHost->makeTintedNavigationController(m_searchViewController);
        Ref<UIPopoverController> popover = make<UIPopoverController>(navigation);
        // The segment index 1 is given here and again to rectOfButtonInSegmentedView below; keep
        // the two the same, so that the popover recorded with the host is the one drawn at that
        // button.
        m_barHost->setPopover(popover, kSortSearchBarItem, 1);
        // The dialog's own size: a shorter popover would cut off rows of a table that does not scroll.
        popover->setPopoverContentSize(m_searchViewController->contentSizeForViewInPopover());
        popover->presentPopoverFromRect(rectOfButtonInSegmentedView(control, 1), control, UIPopoverArrowDirectionUp,
                                        true);
        return;
    }
    // Phone path: the find screen is pushed over the editor, and its two actions lead to
    // searchDone or searchCancel.
    setFullScreenEstate();
    if (UINavigationController* navigation = navigationController())
        navigation->pushViewControllerAnimated(m_searchViewController, true);
}

// Builds the find bar and puts it in place of the normal commands: in the format bar on a tablet,
// in the command toolbar on a phone. searchCancel is the way back.
void WorkSheetViewController::setupSearchToolbarItems() {
    mainToolbarShown = false;
    // The label is made once and reused by later finds, while the buttons around it are new on
    // each call. searchDone writes its text after this method has run.
    if (!m_searchDesc) {
        m_searchDesc = make<UILabel>(RectMake(0, 0, 180, 40));
        m_searchDesc->setBackgroundColor(UIColor::clearColor());
        m_searchDesc->setTextColor(UIColor::whiteColor());
        m_searchDesc->setFont(text::TextFont::fontWithName(u"Arial-BoldMT", 13));
        m_searchDesc->setTextAlignment(UILabel::TextAlignment::Center);
        m_searchDesc->setAdjustsFontSizeToFitWidth(true);
    }
    const bool tablet = dialogsOnTablet();
    // Called for each gap, since a bar item can stand in one place only. Tablet gaps stretch;
    // phone gaps are fixed at a width of 1 to leave room for the message.
    auto spacer = [tablet] {
        if (tablet) return make<UIBarButtonItem>(UIBarButtonItem::SystemItemFlexibleSpace, std::function<void()>{});
        Ref<UIBarButtonItem> fixed =
            make<UIBarButtonItem>(UIBarButtonItem::SystemItemFixedSpace, std::function<void()>{});
        fixed->setWidth(1);
        return fixed;
    };
    WeakRef<WorkSheetViewController> weak(this);
    std::vector<Ref<UIBarButtonItem>> items;
    items.push_back(make<UIBarButtonItem>(findBarText(u"Cancel"), UIBarButtonItem::StyleBordered, [weak] {
        if (Ref<WorkSheetViewController> editor = weak.lock()) editor->searchCancel();
    }));
    items.push_back(spacer());
    Ref<UIBarButtonItem> message = make<UIBarButtonItem>(Ref<UIView>(m_searchDesc));
    // The same 180 as the label's own frame; a longer message is shrunk by the label to fit this
    // width.
    message->setWidth(180);
    items.push_back(message);
    items.push_back(spacer());
    items.push_back(make<UIBarButtonItem>(findBarText(u"Next"), UIBarButtonItem::StyleBordered, [weak] {
        if (Ref<WorkSheetViewController> editor = weak.lock()) editor->searchNext();
    }));
    // With these the list has ten items: Cancel, gap, message, gap, Next at index 4, then five
    // gaps. Code that reaches a button by index, as searchDone does with kSearchNextItem, depends
    // on this order.
    for (int i = 0; i < 5; ++i) items.push_back(spacer());
    // Kept before the host and bar are tested. The list shares its button objects with the bar, so
    // searchDone can disable Next through it.
    m_searchToolbarItems = items;
    if (!m_barHost) return;
    UIView* bar = tablet ? m_formatBarView.get() : m_toolBarView.get();
    if (!bar) return;
    if (tablet) m_barHost->setFormatBarItems(bar, items);
    else m_barHost->setCommandToolbarItems(bar, items);
    m_barHost->showBarPage(bar, 0);
}

// Looks for the next match from the given cell, with the text and options read from the find
// screen at the moment of the call. Without a screen or a sheet it reports no match, which ends
// the loops and steps built on it.
bool WorkSheetViewController::searchFrom(uint32_t column, uint32_t row, uint32_t* foundColumn, uint32_t* foundRow) {
    WorkSheetSearchDialog* screen = searchViewController();
    Worksheet* sheet = currentSheet();
    if (!screen || !sheet) return false;
    Ref<String> text = findBarSearchedText(screen);
    // Search wants somewhere to put this answer, but nothing here uses it.
    bool inValue = false;
    return sheet->Search(text.get(), column, row, true, false, screen->searchCaseSensitivity(), screen->searchType(),
                         screen->searchLocation(), foundColumn, foundRow, &inValue);
}

void WorkSheetViewController::selectFoundCell(uint32_t column, uint32_t row) {
    // The region takes the row first, while the search methods take the column first. A match at
    // column 2, row 5 selects the one cell at row 5, column 2.
    setSelectedRegion(GridRegionMake(static_cast<int32_t>(row), static_cast<int32_t>(column), 1, 1, false, false));
    if (GridView* grid = worksheetView()) grid->scrollToSelection();
    // The next scan starts one column further on in the same row, or it would find this cell
    // again. After a match at column 2, row 5 it starts at column 3, row 5.
    searchColStart = column + 1;
    searchRowStart = row;
}

// Runs when the find screen is confirmed: puts up the find bar, counts the matches, selects the
// first and shows the result in the bar.
void WorkSheetViewController::searchDone() {
    Ref<String> found = findBarText(u"FOUND_MATCHES");
    Ref<String> none = findBarText(u"FOUND_NO_MATCHES");
    hideKeyboard();
    if (dialogsOnTablet() && m_barHost) m_barHost->dismissExistingPopovers();
    searchColStart = 0;
    searchRowStart = 0;
    // Must come before the message is set, since it makes the label on the first find. It also
    // brings a new, enabled Next button after a find that had disabled the old one.
    setupSearchToolbarItems();
    WorkSheetSearchDialog* screen = searchViewController();
    if (!screen) return;
    Ref<String> text = findBarSearchedText(screen);

    // The scan reads forwards without wrapping, so stepping past each match ends at the last one.
    int32_t count = 0;
    // The count walks with its own position and leaves searchColStart and searchRowStart at the
    // top. With matches at columns 1 and 3 of row 1 it starts at 0,0, goes on from 2,1 and then
    // 4,1, finds no more and ends with a count of 2.
    uint32_t column = 0, row = 0, foundColumn = 0, foundRow = 0;
    while (searchFrom(column, row, &foundColumn, &foundRow)) {
        ++count;
        column = foundColumn + 1;
        row = foundRow;
    }
    if (count >= 1) {
        Ref<MutableString> message =
            RirizoReruzu::Replace(found.get(), String::literal(u"{0}").get(),
                                  RirizoReruzu::IntString(String::literal(u"%d").get(), count).get(), false);
        // The searched text goes in last, so a text that itself contains "{0}" is shown as typed
        // and not replaced by the count.
        message = RirizoReruzu::Replace(message.get(), String::literal(u"{1}").get(), text.get(), false);
        // The start is still 0,0 here, so this selects the first match and moves the start just
        // past it, ready for Next.
        if (searchFrom(searchColStart, searchRowStart, &foundColumn, &foundRow)) selectFoundCell(foundColumn, foundRow);
        m_searchDesc->setText(message);
    } else {
        m_searchDesc->setText(RirizoReruzu::Replace(none.get(), String::literal(u"{0}").get(), text.get(), false));
        // With no match there is nothing to step to. The button stays disabled until
        // setupSearchToolbarItems builds another.
        if (m_searchToolbarItems.size() > static_cast<size_t>(kSearchNextItem))
            m_searchToolbarItems[kSearchNextItem]->setEnabled(false);
    }
}

void WorkSheetViewController::searchNext() {
    uint32_t column = 0, row = 0;
    if (!searchFrom(searchColStart, searchRowStart, &column, &row)) return;
    selectFoundCell(column, row);
    uint32_t aheadColumn = 0, aheadRow = 0;
    // Looks one match ahead without selecting it. With two matches, stepping to the second finds
    // nothing beyond it, so the start goes back to 0,0 and the next tap selects the first again.
    if (!searchFrom(searchColStart, searchRowStart, &aheadColumn, &aheadRow)) {
        searchColStart = 0;
        searchRowStart = 0;
    }
}

// Leaves the find bar and puts the normal commands back. On a tablet the format bar held the find
// items, so it is refilled as well and brought to its current page.
void WorkSheetViewController::searchCancel() {
    hideKeyboard();
    setupToolbarItems();
    if (m_toolBarView) m_toolBarView->setNeedsLayout();
    if (dialogsOnTablet()) {
        setupFormatBarItems();
        if (m_formatBarView) {
            m_formatBarView->setNeedsLayout();
            if (m_barHost) m_barHost->snapBarToCurrentPage(m_formatBarView.get());
        }
    }
    // Comes last, once the bars hold their normal buttons again, so that the button states are set
    // on those and not on the find bar's.
    enableButtons();
}

}  // namespace tsr
