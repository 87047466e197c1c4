#include "Classes/UI/spreadsheet/GenericChooserViewController.h"


namespace tsr {

SelectionObject::SelectionObject(const String* name, int32_t value)
    : m_name(name ? String::create(name->view()) : String::literal(u"")), m_value(value) {}

GenericChooserViewController::GenericChooserViewController()
    : UITableViewController(UITableView::StylePlain), m_selections(make<MutableArray>()) {}

void GenericChooserViewController::doExitPageAction() {
    Ref<GenericChooserViewController> keep(this);
    if (m_exitAction) m_exitAction(this);
}

void GenericChooserViewController::selectEntryAtIndex(int32_t index) {
    if (index < 0 || uint32_t(index) >= m_selections->count()) return;
    auto* entry = cast<SelectionObject>(m_selections->objectAtIndex(uint32_t(index)));
    if (!entry) return;
    m_value = entry->value();
    if (isViewLoaded()) tableView()->reloadData();
    doExitPageAction();
}

int32_t GenericChooserViewController::tableViewNumberOfRowsInSection(UITableView*, int32_t section) {
    return section == 0 ? int32_t(m_selections->count()) : 0;
}

Ref<UITableViewCell> GenericChooserViewController::tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                                  UIIndexPath indexPath) {
    Ref<String> identifier = String::literal(u"GenericChooserEntry");
    Ref<UITableViewCell> cell = tableView->dequeueReusableCellWithIdentifier(identifier.get());
    if (!cell) cell = make<UITableViewCell>(UITableViewCell::CellStyleDefault, identifier);
    auto* entry = uint32_t(indexPath.row) < m_selections->count()
                      ? cast<SelectionObject>(m_selections->objectAtIndex(uint32_t(indexPath.row)))
                      : nullptr;
    cell->setText(entry ? Ref<String>(entry->name()) : String::literal(u""));
    cell->setAccessoryType(entry && entry->value() == m_value ? UITableViewCell::AccessoryCheckmark
                                                              : UITableViewCell::AccessoryNone);
    return cell;
}

void GenericChooserViewController::tableViewDidSelectRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    selectEntryAtIndex(indexPath.row);
}

}  // namespace tsr
