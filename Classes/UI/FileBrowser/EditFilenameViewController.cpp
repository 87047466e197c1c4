/*
 * Shows one table row with a text field for a file name and checks the name when Done is pressed.
 * The row's cell is made on first need and kept, because the typed text lives in its field until
 * done copies it into the value. The name rule is borrowed from EditSheetViewController, so both
 * screens accept the same names.
 */
#include "Classes/UI/FileBrowser/EditFilenameViewController.h"

#include "Classes/BuildConfiguration.h"
#include "Classes/UI/FileBrowser/EditSheetViewController.h"
#include "Classes/UI/FileBrowser/LabelTextViewCell.h"
#include "Classes/UI/ViewFactories.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UITextField.h"

namespace tsr {

EditFilenameViewController::EditFilenameViewController() = default;

EditFilenameViewController::~EditFilenameViewController() {
    // The table may be held elsewhere for longer than this screen, so it is cut loose before the
    // screen goes.
    if (m_tableView) {
        m_tableView->setDelegate(nullptr);
        m_tableView->setDataSource(nullptr);
    }
    m_nameField = nullptr;
    m_tableView = nullptr;
}

// One rule for both screens that take a file name.
bool EditFilenameViewController::nameIsValid(const String* name) { return EditSheetViewController::nameIsValid(name); }

void EditFilenameViewController::loadView() {
    Ref<UIView> root = ext::UIView::viewWithFrame(UIScreen::mainScreen()->applicationFrame());
    root->setBackgroundColor(UIColor::blackColor());
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(root);
    // The screen holds its navigation item, which holds the button and its action; a strong
    // reference in the action would close that circle and keep the screen alive.
    WeakRef<EditFilenameViewController> weak(this);
    ext::UIViewController::setNavigationItemRightBarButtonItem(
        this, ext::UIBarButtonItem::itemWithBarButtonSystemItem(UIBarButtonItem::SystemItemDone, [weak] {
            if (auto screen = weak.lock()) screen->done();
        }));
    m_tableView = ext::UITableView::tableWithFrame(root->bounds(), UITableView::StyleGrouped);
    m_tableView->setDelegate(this);
    m_tableView->setDataSource(this);
    m_tableView->setScrollEnabled(false);
    m_tableView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(m_tableView);
}

Ref<UITableViewCell> EditFilenameViewController::tableViewCellForRowAtIndexPath(UITableView*, UIIndexPath indexPath) {
    // The same cell is returned after a reload, so typed text survives. The value is copied into
    // the field only when the cell is made, and a later setValue does not reach it.
    if (!m_nameField) {
        m_nameField =
            LabelTextViewCell::initWithStyle(UITableViewCell::CellStyleValue1, String::literal(u"MyIdentifier"));
        if (UITextField* field = m_nameField->textField())
            field->setText(m_value ? String::create(m_value->view()) : String::literal(u""));
    }
    if (indexPath.section == 0 && indexPath.row == 0) return m_nameField;
    return nullptr;
}

void EditFilenameViewController::done() {
    // Done may come before the table has asked for its row. Making the cell here puts the existing
    // value into a field, so it is read back below rather than lost.
    if (!m_nameField && m_tableView) tableViewCellForRowAtIndexPath(m_tableView.get(), {0, 0});
    UITextField* field = m_nameField ? m_nameField->textField() : nullptr;
    // A missing field or text gives a null value, which the name rule refuses.
    m_value = field && field->text() ? String::create(field->text()->view()) : nullptr;
    if (!nameIsValid(m_value.get()))
        ext::UIAlertView::alertWithTitle(LocalizedText(String::literal(u"Warning").get()).get(),
                                         LocalizedText(String::literal(u"INVALID_NAME").get()).get(), nullptr,
                                         LocalizedText(String::literal(u"OK").get()).get(), {})
            ->show();
}

}  // namespace tsr
