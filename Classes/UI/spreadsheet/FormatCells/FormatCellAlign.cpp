/*
 * Builds a three-section table of segmented controls and writes each choice straight into the
 * ValueOb behind it. Building a row reads the value to pick the selected segment and stores the
 * control in a member; a tap runs the matching Changed method, which reads that member and sets
 * the value. Horizontal alignment goes through a pair of mapping functions because its segment
 * order differs from the stored numbers, while vertical alignment uses the same numbers for both.
 */
#include "Classes/UI/spreadsheet/FormatCells/FormatCellAlign.h"

#include "Classes/UI/spreadsheet/FormatCells/FormatCellsShared.h"
#include "Classes/UI/UIFoundationFunctions.h"

namespace tsr {

using formatcells::Text;

FormatCellAlign::FormatCellAlign() { setTitle(Text(u"Align")); }

// The table was given this page as data source and delegate. Both are cleared in case something
// else still holds the table after the page is gone.
FormatCellAlign::~FormatCellAlign() {
    if (m_myTableView) {
        m_myTableView->setDataSource(nullptr);
        m_myTableView->setDelegate(nullptr);
    }
}

void FormatCellAlign::loadView() {
    setView(formatcells::MakePageView());
    m_myTableView = formatcells::BuildPageTable(view(), this, this);
}

int32_t FormatCellAlign::tableViewNumberOfRowsInSection(UITableView*, int32_t section) {
    // These counts must match the rows that tableViewCellForRowAtIndexPath fills: one for each
    // alignment, two for merge and wrap.
    if (section == 0 || section == 1) return 1;
    return section == 2 ? 2 : 0;
}

Ref<String> FormatCellAlign::tableViewTitleForHeaderInSection(UITableView*, int32_t section) {
    switch (section) {
        case 0: return Text(u"Horizontal alignment");
        case 1: return Text(u"Vertical alignment");
        case 2: return Text(u"Text control");
        default: return String::literal(u"");
    }
}

// Stored 3 (left) gives segment 1 and stored 1 (centre) gives segment 2. A value outside 0 to 3
// gives -1, which selects no segment.
int32_t FormatCellAlign::segmentIndexFromHAlign(int32_t value) {
    switch (value) {
        case 0: return 0;
        case 1: return 2;
        case 2: return 3;
        case 3: return 1;
        default: return -1;
    }
}

// Inverse of segmentIndexFromHAlign for segments 0 to 3: segment 3 gives 2, and 2 maps back to 3.
// An index outside that range, including -1 for no selection, becomes 0, the general alignment.
// Change both switches together.
int32_t FormatCellAlign::HAlignValueFromSegmentIndex(int32_t index) {
    switch (index) {
        case 1: return 3;
        case 2: return 1;
        case 3: return 2;
        default: return 0;
    }
}

// Makes a new cell and a new control per call. The slot points at the member for the row's
// control, so the Changed methods read the control built last.
Ref<UITableViewCell> FormatCellAlign::tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) {
    Ref<UITableViewCell> cell = formatcells::NewRowCell(table, path);
    const Rect frame = cell->frame();
    const double viewWidth = view()->bounds().size.width;
    Ref<UISegmentedControl>* slot = nullptr;
    Ref<UISegmentedControl> made;
    if (path.section == 0 && path.row == 0) {
        // A missing value or a mixed selection shows no segment as chosen, rather than suggesting
        // one that does not hold for all the cells.
        const int32_t shown =
            !m_horizAlign || m_horizAlign->bIndeterminate() ? -1 : segmentIndexFromHAlign(m_horizAlign->value());
        made = formatcells::MakeSegments({u"Auto", u"Left", u"Center", u"Right"},
                                         RectMake(10, 12, frame.size.width - 40, 35), shown,
                                         [this] { horizAlignChanged(); });
        slot = &m_horizAlignControl;
    } else if (path.section == 1 && path.row == 0) {
        // The stored value serves directly as the segment index: 0 top, 1 middle, 2 bottom.
        int32_t shown = !m_vertAlign || m_vertAlign->bIndeterminate() ? -1 : m_vertAlign->value();
        // A value the control has no segment for selects none.
        if (shown < 0 || shown > 2) shown = -1;
        made = formatcells::MakeSegments({u"Top", u"Middle", u"Bottom"}, RectMake(10, 12, frame.size.width - 40, 35),
                                         shown, [this] { vertAlignChanged(); });
        slot = &m_vertAlignControl;
    } else if (path.section == 2 && (path.row == 0 || path.row == 1)) {
        const bool merge = path.row == 0;
        SetCellText(cell.get(), Text(merge ? u"Merge cells" : u"Wrap text").get());
        ValueOb* value = merge ? m_mergeCells.get() : m_wrapText.get();
        // In a view 320 wide the control starts at 170 and ends at 290, which leaves 30 at the
        // right edge.
        made = formatcells::MakeSegments({u"Yes", u"No"}, RectMake(viewWidth - 150, 5, 120, frame.size.height - 10),
                                         value ? value->segmentIndex() : -1, [this, merge] {
                                             if (merge) mergeCellsChanged();
                                             else wrapTextChanged();
                                         });
        slot = merge ? &m_mergeCellsControl : &m_wrapTextControl;
    }
    // A path that matches none of the rows above leaves the slot null and gets the plain cell.
    if (!slot) return cell;
    *slot = made;
    cell->contentView()->addSubview(made);
    // The row reacts through its segments, so a tap beside them should not highlight it.
    cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
    return cell;
}

void FormatCellAlign::horizAlignChanged() {
    if (m_horizAlignControl && m_horizAlign)
        m_horizAlign->setValue(HAlignValueFromSegmentIndex(m_horizAlignControl->selectedSegmentIndex()));
}

void FormatCellAlign::vertAlignChanged() {
    // No mapping is needed here, unlike the horizontal case, since segment and stored value are
    // the same number.
    if (m_vertAlignControl && m_vertAlign) m_vertAlign->setValue(m_vertAlignControl->selectedSegmentIndex());
}

// The control offers Yes as segment 0 and No as segment 1; turning that index into a value is left
// to the ValueOb, as it is for wrapping.
void FormatCellAlign::mergeCellsChanged() {
    if (m_mergeCellsControl && m_mergeCells)
        m_mergeCells->setValueFromSegmentIndex(m_mergeCellsControl->selectedSegmentIndex());
}

void FormatCellAlign::wrapTextChanged() {
    if (m_wrapTextControl && m_wrapText)
        m_wrapText->setValueFromSegmentIndex(m_wrapTextControl->selectedSegmentIndex());
}

}  // namespace tsr
