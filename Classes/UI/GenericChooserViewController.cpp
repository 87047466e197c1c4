#include "Classes/UI/GenericChooserViewController.h"

#include "Classes/UI/ViewFactories.h"

namespace tsr {

SelectionObject::SelectionObject(const String* name, int32_t value)
    : m_description(name ? String::create(name->view()) : String::literal(u"")), m_value(value) {}

GenericChooserViewController::GenericChooserViewController() { setContentSizeForViewInPopover({320, 480}); }

GenericChooserViewController::~GenericChooserViewController() {
    if (m_myTableView) {
        m_myTableView->setDataSource(nullptr);
        m_myTableView->setDelegate(nullptr);
    }
}

void GenericChooserViewController::loadView() {
    m_myTableView = make<UITableView>(Rect{{0, 0}, contentSizeForViewInPopover()}, UITableView::StyleGrouped);
    m_myTableView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_myTableView->setDataSource(this);
    m_myTableView->setDelegate(this);
    setView(m_myTableView);
}

int32_t GenericChooserViewController::tableViewNumberOfRowsInSection(UITableView*, int32_t section) {
    return section == 0 ? int32_t(m_selections.size()) : 0;
}

Ref<UITableViewCell> GenericChooserViewController::tableViewCellForRowAtIndexPath(UITableView* table,
                                                                                  UIIndexPath path) {
    const Ref<String> identifier = String::literal(u"GenericChooserCell");
    Ref<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(identifier.get());
    if (!cell) cell = ext::UITableViewCell::cellWithStyle(UITableViewCell::CellStyleDefault, identifier.get());
    if (path.row < 0 || size_t(path.row) >= m_selections.size()) return cell;
    const SelectionObject* item = m_selections[size_t(path.row)].get();
    cell->setText(String::create(item->description()->view()));
    cell->setAccessoryType(item->value() == m_value ? UITableViewCell::AccessoryCheckmark
                                                    : UITableViewCell::AccessoryNone);
    return cell;
}

void GenericChooserViewController::tableViewDidSelectRowAtIndexPath(UITableView* table, UIIndexPath path) {
    if (path.row < 0 || size_t(path.row) >= m_selections.size()) return;
    m_value = m_selections[size_t(path.row)]->value();
    table->deselectRowAtIndexPath(path, true);
    table->reloadData();
    doExitPageAction();
}

void GenericChooserViewController::doExitPageAction() {
    // The target may take the chooser off the screen, and so release it, while it acts.
    Ref<GenericChooserViewController> keep(this);
    if (m_exitPageAction) m_exitPageAction(this);
}

}  // namespace tsr
