#include "Classes/UI/Choosers/InsertBreakViewController.h"

#include "Classes/UI/DialogBarButtons.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace {

constexpr const char16_t* kInsertBreakRowKeys[InsertBreakViewController::kRowCount] = {
    u"Tab", u"Tab Stop", u"Page Break", u"Column Break", u"Section Break (continuous)", u"Section Break (next page)"};

}  // namespace

InsertBreakViewController::InsertBreakViewController(UITableView::Style style) : UITableViewController(style) {}

InsertBreakViewController::~InsertBreakViewController() {
    if (isViewLoaded()) {
        tableView()->setDataSource(nullptr);
        tableView()->setDelegate(nullptr);
    }
}

const char16_t* InsertBreakViewController::rowKey(int32_t row) {
    return row >= 0 && row < kRowCount ? kInsertBreakRowKeys[row] : nullptr;
}

Ref<UITableViewCell> InsertBreakViewController::tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) {
    Ref<String> identifier = String::literal(u"Cell");
    Ref<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(identifier.get());
    if (!cell) cell = make<UITableViewCell>(UITableViewCell::CellStyleDefault, identifier);
    const char16_t* key = rowKey(path.row);
    cell->textLabel()->setText(key ? DialogText(key) : String::literal(u""));
    return cell;
}

void InsertBreakViewController::tableViewDidSelectRowAtIndexPath(UITableView*, UIIndexPath path) {
    if (m_viewDelegate && rowKey(path.row)) m_viewDelegate->breakWasInserted(path.row);
}

}  // namespace tsr
