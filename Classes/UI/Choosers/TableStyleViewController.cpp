#include "Classes/UI/Choosers/TableStyleViewController.h"

#include <cmath>
#include <string>

#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"

namespace tsr {

namespace {

constexpr uint32_t kTablePanelStretch = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;

constexpr auto tablePanelText = ParagraphPanels::LocalizedText;

// A stepper's number as a count: truncated, and nothing below 0.
uint32_t tablePanelCountOf(float number) {
    if (!std::isfinite(number) || number <= 0) return 0;
    return number >= 4294967295.0f ? UINT32_MAX : uint32_t(number);
}

}  // namespace

// ---- the Headers page ----

TableHeaderStyleView::TableHeaderStyleView() : TableHeaderStyleView(Rect{}, UITableView::StylePlain) {}

TableHeaderStyleView::TableHeaderStyleView(const Rect& frame, UITableView::Style style) : UITableView(frame, style) {
    setDataSource(this);
    setDelegate(this);
}

TableHeaderStyleView::~TableHeaderStyleView() { dropSteppers(); }

void TableHeaderStyleView::dropSteppers() {
    for (Ref<NumberUpDownView>* stepper : {&m_pHeaderRowsSelector, &m_pHeaderColumnsSelector, &m_pFooterRowsSelector}) {
        if (*stepper) (*stepper)->setDelegate(nullptr);
        stepper->reset();
    }
}

void TableHeaderStyleView::reloadData() {
    dropSteppers();
    UITableView::reloadData();
}

int32_t TableHeaderStyleView::numberOfSectionsInTableView(UITableView*) { return 3; }

int32_t TableHeaderStyleView::tableViewNumberOfRowsInSection(UITableView*, int32_t) { return 1; }

double TableHeaderStyleView::tableViewHeightForRowAtIndexPath(UITableView*, UIIndexPath) { return 80; }

std::optional<UIIndexPath> TableHeaderStyleView::tableViewWillSelectRowAtIndexPath(UITableView*, UIIndexPath) {
    return std::nullopt;
}

Ref<UITableViewCell> TableHeaderStyleView::tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                          UIIndexPath indexPath) {
    Ref<UITableViewCell> cell = ParagraphPanels::ValueCell(tableView, indexPath);
    if (indexPath.row != 0 || indexPath.section < 0 || indexPath.section > 2) return cell;

    static const char16_t* const kHeaderRowTitles[3] = {u"Header Rows", u"Header Columns", u"Footer Rows"};
    cell->setText(tablePanelText(kHeaderRowTitles[indexPath.section]));
    cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
    Ref<NumberUpDownView>& field = indexPath.section == 0   ? m_pHeaderRowsSelector
                                   : indexPath.section == 1 ? m_pHeaderColumnsSelector
                                                            : m_pFooterRowsSelector;
    if (!field) {
        const double width = cell->contentView() ? cell->contentView()->bounds().size.width : 0;
        uint32_t count = 0;
        if (m_viewDelegate) {
            count = indexPath.section == 0   ? m_viewDelegate->GetHeaderRowCount()
                    : indexPath.section == 1 ? m_viewDelegate->GetHeaderColumnCount()
                                             : m_viewDelegate->GetFooterRowCount();
        }
        field = make<NumberUpDownView>(RectMake(width - 130, 5, 120, 70));
        field->setMin(0);
        field->setMax(1);
        field->setIncrement(1);
        field->setNumber(float(count));
        field->setDelegate(this);
        // The stepper a previous load left in the reused cell goes.
        cell->setAccessoryView(field);
    }
    return cell;
}

void TableHeaderStyleView::handleUpDownViewChanged(NumberUpDownView* stepper) {
    if (!stepper || !m_viewDelegate) return;
    const uint32_t count = tablePanelCountOf(stepper->number());
    const bool rows = stepper == m_pHeaderRowsSelector.get() || stepper == m_pFooterRowsSelector.get();
    const bool columns = stepper == m_pHeaderColumnsSelector.get();
    if (!rows && !columns) return;
    if (rows) {
        const bool header = stepper == m_pHeaderRowsSelector.get();
        const uint64_t other = header ? m_viewDelegate->GetFooterRowCount() : m_viewDelegate->GetHeaderRowCount();
        if (uint64_t(count) + other > m_viewDelegate->GetTableRowCount()) {
            stepper->setNumber(
                float(header ? m_viewDelegate->GetHeaderRowCount() : m_viewDelegate->GetFooterRowCount()));
            stepper->setNeedsDisplay();
            return;
        }
        if (header) m_viewDelegate->SetHeaderRowCount(count);
        else m_viewDelegate->SetFooterRowCount(count);
        return;
    }
    if (count > m_viewDelegate->GetTableColumnCount()) {
        stepper->setNumber(float(m_viewDelegate->GetHeaderColumnCount()));
        stepper->setNeedsDisplay();
        return;
    }
    m_viewDelegate->SetHeaderColumnCount(count);
}

// ---- the Cells page ----

TableCellStyleView::TableCellStyleView() : TableCellStyleView(Rect{}, UITableView::StylePlain) {}

TableCellStyleView::TableCellStyleView(const Rect& frame, UITableView::Style style) : ParagraphStyleView(frame, style) {
    setMomentaryCharacterStyleButtons(false);
}

// ---- the popover ----

TableStyleViewController::TableStyleViewController(TableStyleViewControllerDelegate* delegate) {
    setContentSizeForViewInPopover({320, 480});
    Ref<PageableTableChooserView> table = make<PageableTableChooserView>();
    table->setDelegate(delegate);
    table->setAutoresizingMask(kTablePanelStretch);
    appendView(table);
    Ref<TableHeaderStyleView> headers = make<TableHeaderStyleView>();
    headers->setViewDelegate(delegate);
    headers->setAutoresizingMask(kTablePanelStretch);
    headers->setTag(kTableHeaderStylePageTag);
    appendView(headers);
    Ref<TableCellStyleView> cells = make<TableCellStyleView>();
    cells->setViewDelegate(delegate);
    cells->setAutoresizingMask(kTablePanelStretch);
    appendView(cells);
}

void TableStyleViewController::loadView() {
    SwitchableViewController::loadView();
    tsr::UISegmentedControl* control = GetSegmentedControl();
    control->insertSegmentWithTitle(tablePanelText(u"Table"), 0);
    control->insertSegmentWithTitle(tablePanelText(u"Headers"), 1);
    control->insertSegmentWithTitle(tablePanelText(u"Cells"), 2);
    setSelectedPageIndex(0);
    switchToViewAtIndex(0);
}

void TableStyleViewController::switchToViewAtIndex(int32_t index) {
    SwitchableViewController::switchToViewAtIndex(index);
    if (SwitchableViewContainer* container = GetViewContainer())
        if (auto* headers = dynamic_cast<TableHeaderStyleView*>(container->viewWithTag(kTableHeaderStylePageTag)))
            headers->reloadData();
}

PageableTableChooserView* TableStyleViewController::tablePage() const {
    return views().empty() ? nullptr : dynamic_cast<PageableTableChooserView*>(views()[0].get());
}

TableHeaderStyleView* TableStyleViewController::headersPage() const {
    return views().size() < 2 ? nullptr : dynamic_cast<TableHeaderStyleView*>(views()[1].get());
}

TableCellStyleView* TableStyleViewController::cellsPage() const {
    return views().size() < 3 ? nullptr : dynamic_cast<TableCellStyleView*>(views()[2].get());
}

}  // namespace tsr
