/*
 * Collects a search text and three options, and leaves the searching itself to the exit action.
 * Small tables pair each option's text key with its code and fill the choosers; the type and
 * location rows take their texts from the same tables. A tap on an option row pushes a chooser,
 * whose exit action leads to an updateFrom method that stores the picked code, pops the chooser
 * and reloads the table. The text field is created with the first text cell and kept in
 * m_searchText, so it outlasts the cells around it. search() and cancel() both close the screen
 * first and then run their action.
 */
#include "Classes/UI/spreadsheet/TsrSearchViewController.h"

#include <optional>

#include "Classes/UI/DialogBarButtons.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"

namespace tsr {

namespace {

// The screen's texts are keys of the application's string table: the entry, or the key itself.
struct FindScreenChoice {
    // Turned into text by DialogText only when a row or a chooser is built.
    const char16_t* key;
    // This value, not the position in the list, is what the choosers hand back: "Contains" is
    // listed first but has code 3.
    int32_t code;
};

// In the order the choosers list them; the codes are the worksheet scan's.
// clang-format off
constexpr FindScreenChoice kFindTypeChoices[] = {
    {u"Contains", 3}, {u"Begins With", 1}, {u"Ends With", 2}, {u"Whole Word", 0}};
// Listing order and codes differ here too: the first entry has code 2.
constexpr FindScreenChoice kFindLocationChoices[] = {
    {u"Value and Formula", 2}, {u"Value only", 0}, {u"Formula only", 1}};
// The codes double as a flag: a choice is stored as code != 0, and the flag goes back to the
// chooser as 1 or 0.
constexpr FindScreenChoice kFindCaseChoices[] = {
    {u"Case insensitive", 0}, {u"Case sensitive", 1}};
// clang-format on

template <size_t N>
Ref<String> findChoiceText(const FindScreenChoice (&choices)[N], int32_t code) {
    // Matches by code, so 2 among the types gives "Ends With". A code not in the table gives an
    // empty text instead of failing.
    for (const FindScreenChoice& choice : choices)
        if (choice.code == code) return DialogText(choice.key);
    return String::literal(u"");
}

// The section numbers are shared by the row counts, headers, heights, cells and selection below,
// which must all agree on them.
constexpr int32_t kFindTextSection = 0;
constexpr int32_t kFindOptionsSection = 1;

}  // namespace

TsrSearchViewController::TsrSearchViewController(UITableView::Style style) : UITableViewController(style) {
    setTitle(DialogText(u"Search"));
    setContentSizeForViewInPopover(kPopoverSize);
    SetDialogBarButtons(this, u"Search", &TsrSearchViewController::search, &TsrSearchViewController::cancel);
}

TsrSearchViewController::~TsrSearchViewController() {
    // The field has this screen as its delegate and may be kept alive elsewhere. It exists only
    // once the text cell has been asked for, hence the check.
    if (m_searchText) m_searchText->setDelegate(nullptr);
}

void TsrSearchViewController::viewDidLoad() {
    UITableViewController::viewDidLoad();
    UITableView* table = tableView();
    SetUpDialogTable(table, this, this);
}

Ref<String> TsrSearchViewController::searchTypeText(int32_t type) { return findChoiceText(kFindTypeChoices, type); }

Ref<String> TsrSearchViewController::searchLocationText(int32_t location) {
    return findChoiceText(kFindLocationChoices, location);
}

// The field gives up focus before the pop, so the keyboard does not stay up after the screen has
// gone.
void TsrSearchViewController::popSearchScreen() {
    if (m_searchText && m_searchText->isFirstResponder()) m_searchText->resignFirstResponder();
    if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void TsrSearchViewController::search() {
    // The pop may release the last outside reference to the screen, and the action is read from a
    // member after it.
    Ref<TsrSearchViewController> self(this);
    popSearchScreen();
    if (m_exitPageAction) m_exitPageAction();
}

void TsrSearchViewController::cancel() {
    // As in search(), the screen must outlive the pop to reach its action. The text and options
    // are left as they are.
    Ref<TsrSearchViewController> self(this);
    popSearchScreen();
    if (m_cancelAction) m_cancelAction();
}

void TsrSearchViewController::setupCellWithLabelWithText(UITableViewCell* cell, UILabel* label, const String* text) {
    setupCellWithLabelWithTextWithTextColor(cell, label, text, UIColor::blackColor().get());
}

// The title is read back from the cell, so SetCellText has to run first. Neither the label nor the
// colour has any effect here.
void TsrSearchViewController::setupCellWithLabelWithTextWithTextColor(UITableViewCell* cell, UILabel*,
                                                                      const String* text, UIColor*) {
    cell->setAccessoryType(UITableViewCell::AccessoryDisclosureIndicator);
    SetDisclosureCellTexts(cell, CellText(cell).get(), text);
}

int32_t TsrSearchViewController::tableViewNumberOfRowsInSection(UITableView*, int32_t section) {
    if (section == kFindTextSection) return 1;
    // Type, location and case sensitivity, in that order; the switches on indexPath.row below rely
    // on it.
    if (section == kFindOptionsSection) return 3;
    return 0;
}

Ref<String> TsrSearchViewController::tableViewTitleForHeaderInSection(UITableView*, int32_t section) {
    if (section == kFindTextSection) return DialogText(u"Search For");
    if (section == kFindOptionsSection) return DialogText(u"Search Options");
    return String::literal(u"");
}

std::optional<UIIndexPath> TsrSearchViewController::tableViewWillSelectRowAtIndexPath(UITableView*,
                                                                                      UIIndexPath indexPath) {
    // An empty result refuses the selection, so the text row is never highlighted and never
    // reaches tableViewDidSelectRowAtIndexPath.
    if (indexPath.section != kFindOptionsSection) return std::nullopt;
    return indexPath;
}

double TsrSearchViewController::tableViewHeightForRowAtIndexPath(UITableView*, UIIndexPath indexPath) {
    // The cell method also calls this to size the text cell, which keeps the field and its row at
    // the same height.
    return indexPath.section == kFindTextSection ? 30 : 50;
}

// The Return key only puts the keyboard away; it does not start the search.
bool TsrSearchViewController::textFieldShouldReturn(UITextField* field) {
    field->resignFirstResponder();
    return true;
}

Ref<UITableViewCell> TsrSearchViewController::tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                             UIIndexPath indexPath) {
    // Cells are made afresh on every draw; the text field is made once and moves to each new cell.
    Ref<UITableViewCell> cell =
        ext::UITableViewCell::cellWithStyle(UITableViewCell::CellStyleValue1, String::literal(u"Cell").get());
    if (indexPath.section == kFindTextSection && indexPath.row == 0) {
        const double rowHeight = tableViewHeightForRowAtIndexPath(tableView, indexPath);
        // The frame is set before the content view is measured, because the new field takes its
        // size from that.
        cell->setFrame(RectMake(0, 0, tableView->bounds().size.width, rowHeight));
        cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
        UIView* content = cell->contentView();
        Size size = content->bounds().size;
        // If the content view still has no width, the row's own size stands in: 320 by 30 for a
        // table 320 points wide.
        if (!(size.width > 0)) size = {float(tableView->bounds().size.width), float(rowHeight)};
        if (!m_searchText) {
            m_searchText = AddDialogSearchField(content, size, this);
        } else {
            // Adding the field to the new cell takes it out of the old one. Since it is the same
            // field, the text typed so far survives a reload.
            content->addSubview(m_searchText);
        }
        return cell;
    }
    if (indexPath.section != kFindOptionsSection) return cell;
    switch (indexPath.row) {
        case 0:
            SetCellText(cell.get(), DialogText(u"Type").get());
            setupCellWithLabelWithText(cell.get(), nullptr, searchTypeText(m_searchType).get());
            break;
        case 1:
            SetCellText(cell.get(), DialogText(u"Location").get());
            setupCellWithLabelWithText(cell.get(), nullptr, searchLocationText(m_searchLocation).get());
            break;
        case 2:
            SetCellText(cell.get(), DialogText(u"Case Sensitivity").get());
            // The row uses shorter words than the chooser ("Sensitive" against "Case sensitive"),
            // so it does not go through findChoiceText.
            setupCellWithLabelWithText(cell.get(), nullptr,
                                       DialogText(m_searchCaseSensitivity ? u"Sensitive" : u"Insensitive").get());
            break;
        default: break;
    }
    return cell;
}

void TsrSearchViewController::tableViewDidSelectRowAtIndexPath(UITableView*, UIIndexPath indexPath) {
    // With other rows turned away here, the default branch of the switch below stands for row 2
    // alone.
    if (indexPath.section != kFindOptionsSection || indexPath.row < 0 || indexPath.row > 2) return;
    Ref<GenericChooserViewController> chooser = make<GenericChooserViewController>();
    WeakRef<TsrSearchViewController> weak(this);
    // Appends a table's entries in their listed order, each with its code as the value.
    auto addChoices = [&chooser](const FindScreenChoice* first, const FindScreenChoice* last) {
        for (const FindScreenChoice* choice = first; choice != last; ++choice)
            chooser->selections().push_back(make<SelectionObject>(DialogText(choice->key).get(), choice->code));
    };
    switch (indexPath.row) {
        case 0:
            // Remembered so that updateFromSearchOptionPage can read the picked value from it.
            m_searchOptionViewController = chooser.get();
            // The weak reference lets the screen go while a chooser is still around; the action
            // then does nothing.
            chooser->setExitPageAction([weak](GenericChooserViewController* picked) {
                if (Ref<TsrSearchViewController> screen = weak.lock()) screen->updateFromSearchOptionPage(picked);
            });
            // The chooser is given the current code, not a row number: type 3 stands for its first
            // entry.
            chooser->setValue(m_searchType);
            chooser->setTitle(DialogText(u"Search Type"));
            addChoices(std::begin(kFindTypeChoices), std::end(kFindTypeChoices));
            break;
        case 1:
            m_searchLocationViewController = chooser.get();
            chooser->setExitPageAction([weak](GenericChooserViewController* picked) {
                if (Ref<TsrSearchViewController> screen = weak.lock()) screen->updateFromSearchLocationPage(picked);
            });
            chooser->setValue(m_searchLocation);
            chooser->setTitle(DialogText(u"Search Location"));
            addChoices(std::begin(kFindLocationChoices), std::end(kFindLocationChoices));
            break;
        default:
            m_searchCaseSensitivityViewController = chooser.get();
            chooser->setExitPageAction([weak](GenericChooserViewController* picked) {
                if (Ref<TsrSearchViewController> screen = weak.lock())
                    screen->updateFromSearchCaseSensitivityPage(picked);
            });
            chooser->setValue(m_searchCaseSensitivity ? 1 : 0);
            chooser->setTitle(DialogText(u"Case Sensitivity"));
            addChoices(std::begin(kFindCaseChoices), std::end(kFindCaseChoices));
            break;
    }
    // Focus is dropped before the push, so the keyboard does not cover the chooser.
    if (m_searchText && m_searchText->isFirstResponder()) m_searchText->resignFirstResponder();
    if (UINavigationController* navigation = navigationController())
        ext::UINavigationController::loadAndPushViewController(navigation, chooser, true);
}

// The new value must already be stored, since the reload draws the rows from the members.
// Deselecting comes last and clears a highlight that is still there.
void TsrSearchViewController::refreshAfterChoice() {
    if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
    reload();
    UITableView* table = tableView();
    if (std::optional<UIIndexPath> selected = table->indexPathForSelectedRow())
        table->deselectRowAtIndexPath(*selected, true);
}

void TsrSearchViewController::updateFromSearchOptionPage(GenericChooserViewController*) {
    // The remembered chooser is read, not the parameter. If it is gone the old type stays, but the
    // screen still pops and redraws.
    if (GenericChooserViewController* chooser = m_searchOptionViewController.get()) m_searchType = chooser->value();
    refreshAfterChoice();
}

void TsrSearchViewController::updateFromSearchLocationPage(GenericChooserViewController*) {
    if (GenericChooserViewController* chooser = m_searchLocationViewController.get())
        m_searchLocation = chooser->value();
    refreshAfterChoice();
}

void TsrSearchViewController::updateFromSearchCaseSensitivityPage(GenericChooserViewController*) {
    if (GenericChooserViewController* chooser = m_searchCaseSensitivityViewController.get())
        m_searchCaseSensitivity = chooser->value() != 0;
    refreshAfterChoice();
}

// Rebuilds the cells from the current options; the text field is kept and moves into the new text
// cell.
void TsrSearchViewController::reload() { tableView()->reloadData(); }

}  // namespace tsr
