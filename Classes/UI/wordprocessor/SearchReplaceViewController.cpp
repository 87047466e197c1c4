/*
 * Builds a grouped table with a text field in one section and two yes/no choices in the other, and
 * passes itself to the caller's action when Search is pressed. The field and the choices are
 * created when their rows are first requested, then kept as members and moved between cells, so a
 * reload loses nothing the user entered. The getters read those controls directly. Both bar
 * buttons close the form before they call out, and a target that no longer exists is skipped.
 */
#include "Classes/UI/wordprocessor/SearchReplaceViewController.h"

#include <optional>

#include "Classes/UI/DialogBarButtons.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "platform/foundation/StringTable.h"

namespace tsr {

namespace {

// The form's texts are keys of the application's string table: the entry, or the key itself.
Ref<String> searchFormText(const char16_t* key) {
    if (std::optional<std::u16string_view> text = stringtable::Lookup(key)) return String::create(*text);
    return String::literal(key);
}

// These indexes must match the order of the titles in makeYesNoControl().
constexpr int32_t kYesSegment = 0;
constexpr int32_t kNoSegment = 1;

}  // namespace

SearchReplaceViewController::SearchReplaceViewController() : UITableViewController(UITableView::StyleGrouped) {
    setTitle(searchFormText(u"Search"));
    setContentSizeForViewInPopover(kPopoverSize);
    // The form holds its bar buttons, so a strong reference in their blocks would keep it alive
    // for good. Locking gives a strong one just for the press.
    WeakRef<SearchReplaceViewController> weak(this);
    ext::UIViewController::setNavigationItemRightBarButtonItem(
        this, ext::UIBarButtonItem::itemWithTitle(searchFormText(u"Search").get(), UIBarButtonItem::StyleDone, [weak] {
            if (Ref<SearchReplaceViewController> form = weak.lock()) form->search();
        }));
    ext::UIViewController::setNavigationItemLeftBarButtonItem(
        this, ext::UIBarButtonItem::itemWithTitle(searchFormText(u"Cancel").get(), UIBarButtonItem::StylePlain, [weak] {
            if (Ref<SearchReplaceViewController> form = weak.lock()) form->cancel();
        }));
}

SearchReplaceViewController::~SearchReplaceViewController() {
    if (m_searchText) m_searchText->setDelegate(nullptr);
}

void SearchReplaceViewController::viewDidLoad() {
    UITableView* table = tableView();
    SetUpDialogTable(table, this, this);
}

Ref<String> SearchReplaceViewController::GetSearchText() const {
    // Before the field's row has been built, or with no text in it, the answer is an empty string
    // and never null.
    if (!m_searchText || !m_searchText->text()) return String::literal(u"");
    return String::create(m_searchText->text()->view());
}

bool SearchReplaceViewController::caseSensitive() const {
    // False until the row has been built, which agrees with the control's initial No.
    return m_caseSensitivityButton && m_caseSensitivityButton->selectedSegmentIndex() == kYesSegment;
}

bool SearchReplaceViewController::wholeWord() const {
    return m_wholeWordButton && m_wholeWordButton->selectedSegmentIndex() == kYesSegment;
}

void SearchReplaceViewController::reload() { tableView()->reloadData(); }

int32_t SearchReplaceViewController::tableViewNumberOfRowsInSection(UITableView*, int32_t section) {
    return section == 0 ? 1 : 2;
}

Ref<String> SearchReplaceViewController::tableViewTitleForHeaderInSection(UITableView*, int32_t section) {
    return section == 0 ? searchFormText(u"Search For") : String::literal(u"");
}

double SearchReplaceViewController::tableViewHeightForRowAtIndexPath(UITableView*, UIIndexPath indexPath) {
    return indexPath.section == 0 ? 30 : 50;
}

std::optional<UIIndexPath> SearchReplaceViewController::tableViewWillSelectRowAtIndexPath(UITableView*,
                                                                                          UIIndexPath indexPath) {
    // Refuses selection of the text row.
    if (indexPath.section == 0) return std::nullopt;
    return indexPath;
}

Ref<UISegmentedControl> SearchReplaceViewController::makeYesNoControl(UITableViewCell* cell) const {
    const Size content = cell->contentView()->bounds().size;
    Ref<UISegmentedControl> control =
        make<UISegmentedControl>(std::vector<Ref<String>>{searchFormText(u"Yes"), searchFormText(u"No")});
    // Fills the right half less a 30-point margin: content of 320 by 50 gives x 160, y 5, width
    // 130 and height 45.
    control->setFrame(RectMake(content.width / 2, 5, content.width / 2 - 30, content.height - 5));
    control->setSelectedSegmentIndex(kNoSegment);
    return control;
}

Ref<UITableViewCell> SearchReplaceViewController::tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                                 UIIndexPath indexPath) {
    // Cells are made afresh; the controls in them are made once and move to each new cell.
    Ref<UITableViewCell> cell =
        ext::UITableViewCell::cellWithStyle(UITableViewCell::CellStyleValue1, String::literal(u"Cell").get());
    const double rowHeight = tableViewHeightForRowAtIndexPath(tableView, indexPath);
    // The controls' frames are worked out from the content view, so the new cell needs its row's
    // size and a layout pass before that view is measured.
    cell->setFrame(RectMake(0, 0, tableView->bounds().size.width, rowHeight));
    cell->layoutIfNeeded();
    UIView* content = cell->contentView();
    Size size = content->bounds().size;
    // Falls back to the table's width and the row's height when the content view still has no
    // width, as the field would otherwise be laid out in nothing.
    if (!(size.width > 0)) size = {float(tableView->bounds().size.width), float(rowHeight)};
    if (indexPath.section == 0) {
        cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
        if (!m_searchText) {
            m_searchText = AddDialogSearchField(content, size, this);
        } else {
            // Adding the field here takes it out of its former cell, with its text intact.
            content->addSubview(m_searchText);
        }
        return cell;
    }
    SetCellText(cell.get(), searchFormText(indexPath.row == 0 ? u"Whole word" : u"Match case").get());
    cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
    // A reference to the member itself, so the control made on the next line is stored for later
    // reloads and for the getters. It keeps the frame worked out from its first cell.
    Ref<UISegmentedControl>& control = indexPath.row == 0 ? m_wholeWordButton : m_caseSensitivityButton;
    if (!control) control = makeYesNoControl(cell.get());
    content->addSubview(control);
    return cell;
}

bool SearchReplaceViewController::textFieldShouldReturn(UITextField* field) {
    // Return only puts the keyboard away; the search waits for the bar button.
    field->resignFirstResponder();
    return false;
}

void SearchReplaceViewController::popForm() {
    // Editing ends while the form is still on screen, before the pop. Without a navigation
    // controller this is all that happens.
    if (m_searchText && m_searchText->isFirstResponder()) m_searchText->resignFirstResponder();
    if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void SearchReplaceViewController::search() {
    // The pop may release the navigation stack's hold on the form, which is still needed as the
    // action's argument.
    Ref<SearchReplaceViewController> self(this);
    popForm();
    if (m_exitPageAction && m_exitPageTarget) m_exitPageAction(m_exitPageTarget.get(), this);
}

void SearchReplaceViewController::cancel() {
    Ref<SearchReplaceViewController> self(this);
    popForm();
    // The action gets the target alone. Text and choices are not reset, so a form that is kept
    // shows them again next time.
    if (m_cancelAction && m_cancelTarget) m_cancelAction(m_cancelTarget.get());
}

}  // namespace tsr
