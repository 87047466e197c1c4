/*
 * Shows a list of text options as table rows and puts a checkmark on those whose text equals the
 * held selection. setOptions fills the fields and reloads; the table callbacks then read those
 * fields, going through optionAt for row text. A tap replaces the selection and passes the row
 * number to the delegate.
 */
#include "CloudSDK/Services/CloudServiceOptionsViewController.h"

namespace tsr {

void CloudServiceOptionsViewController::setOptions(const Array* options, const String* currentSelection,
                                                   const String* sectionMsg, Object* delegate) {
    setM_pOptions(options);
    setM_psSelected(currentSelection);
    setM_psSectionMsg(sectionMsg);
    setDelegate(delegate);
    // The reload comes last because the row and header callbacks read the fields set above. The
    // setters called alone do not refresh the table.
    tableView()->reloadData();
}

void CloudServiceOptionsViewController::setM_pOptions(const Array* options) {
    m_pOptions = options ? options->copy() : nullptr;
}

void CloudServiceOptionsViewController::setM_psSelected(const String* selected) {
    // Null clears the selection, so no row is checked.
    m_psSelected = selected ? String::create(selected->view()) : nullptr;
}

void CloudServiceOptionsViewController::setM_psSectionMsg(const String* message) {
    m_psSectionMsg = message ? String::create(message->view()) : nullptr;
}

String* CloudServiceOptionsViewController::optionAt(int32_t row) const {
    // With three options, rows 0 to 2 give a string borrowed from the list; -1 and 3 give null.
    if (!m_pOptions || row < 0 || static_cast<uint32_t>(row) >= m_pOptions->count()) return nullptr;
    return cast<String>(m_pOptions->objectAtIndex(static_cast<uint32_t>(row)));
}

int32_t CloudServiceOptionsViewController::tableViewNumberOfRowsInSection(UITableView*, int32_t) {
    return m_pOptions ? static_cast<int32_t>(m_pOptions->count()) : 0;
}

Ref<String> CloudServiceOptionsViewController::tableViewTitleForHeaderInSection(UITableView*, int32_t) {
    return m_psSectionMsg;
}

Ref<UITableViewCell> CloudServiceOptionsViewController::tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                                       UIIndexPath indexPath) {
    const Ref<String> identifier = String::literal(kCellIdentifier);
    Ref<UITableViewCell> cell = tableView->dequeueReusableCellWithIdentifier(identifier.get());
    if (!cell) cell = make<UITableViewCell>(UITableViewCell::CellStyleDefault, identifier);
    String* option = optionAt(indexPath.row);
    cell->setText(option ? String::create(option->view()) : String::literal(u""));
    // Text is compared, not position, so duplicate options are all checked. A reused cell may
    // still carry a checkmark, hence the explicit AccessoryNone below.
    const bool checked = option && m_psSelected && option->view() == m_psSelected->view();
    cell->setAccessoryType(checked ? UITableViewCell::AccessoryCheckmark : UITableViewCell::AccessoryNone);
    return cell;
}

void CloudServiceOptionsViewController::tableViewDidSelectRowAtIndexPath(UITableView*, UIIndexPath indexPath) {
    String* option = optionAt(indexPath.row);
    if (!option) return;
    // Recorded before the delegate is called, so a listener that reads selected() sees the new
    // choice.
    setM_psSelected(option);
    // The strong reference keeps the delegate alive during the call. If it has gone, the cast of
    // null gives null and nothing is called.
    const Ref<Object> target = m_delegate.lock();
    if (auto* listener = dynamic_cast<CloudServiceOptionsSelection*>(target.get()))
        listener->setOptionsSelection(static_cast<uint32_t>(indexPath.row));
}

}  // namespace tsr
