/*
 * Drives a grouped table whose rows depend on the current number type, and edits the option values
 * behind those rows. One lookup, numberOptionRowOf, decides what each row holds, and both the row
 * count and the cell contents follow it; the selection methods use literal row numbers that must
 * agree with it. Tapping a list row opens a chooser, whose exit action calls the matching
 * updateFrom method, which stores the pick and ends in finishChooser to pop the chooser and reload
 * the table. The two segmented controls store their value directly, without a reload.
 */
#include "Classes/UI/spreadsheet/FormatCells/FormatCellType.h"

#include <string>

#include "Classes/TsrAdaptors.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/spreadsheet/FormatCells/FormatCellsShared.h"
#include "engine/foundation/RirizoReruzu_DateText.h"

namespace tsr {

using formatcells::Text;

namespace {

// These codes index the rows table and the name arrays below and are also the values saved to the
// cells, so a code cannot be renumbered without changing all of them together.
enum NumberTypeCode : int32_t {
    kTypeGeneral = 0,
    kTypeNumber = 1,
    kTypeCurrency = 2,
    kTypeDate = 3,
    kTypeTime = 4,
    kTypeDateTime = 5,
    kTypePercentage = 6,
    kTypeText = 7,
};

// What the options section of a type holds, row by row.
enum class NumberOptionRow {
    DecimalPlaces,
    NegativeNumbers,
    ThousandsSeparator,
    CurrencySymbol,
    CurrencyPosition,
    DateFormat,
    TimeFormat,
    None
};

// The outer index is the type code, the inner one the table row. Type 2 with row 3 gives
// CurrencyPosition, while row 5 is past its five entries and gives None. The range test comes
// before the indexing, so -3 for a mixed selection also ends in None. Reordering a list here also
// means changing the row numbers in tableViewWillSelectRowAtIndexPath and
// tableViewDidSelectRowAtIndexPath.
NumberOptionRow numberOptionRowOf(int32_t type, int32_t row) {
    using R = NumberOptionRow;
    // clang-format off
    static const std::vector<R> rows[] = {
        {},
        {R::DecimalPlaces, R::NegativeNumbers, R::ThousandsSeparator},
        {R::DecimalPlaces, R::NegativeNumbers, R::CurrencySymbol, R::CurrencyPosition, R::ThousandsSeparator},
        {R::DateFormat},
        {R::TimeFormat},
        {R::DateFormat, R::TimeFormat},
        {R::DecimalPlaces},
        {},
    };
    // clang-format on
    if (type < 0 || type > 7 || row < 0 || size_t(row) >= rows[type].size()) return R::None;
    return rows[type][size_t(row)];
}

// Counts upward until None, so None must not appear inside a list. Currency gives 5, Date / Time
// gives 2, and General, Text or an unknown code gives 0.
int32_t numberOptionRowCount(int32_t type) {
    int32_t n = 0;
    while (numberOptionRowOf(type, n) != NumberOptionRow::None) ++n;
    return n;
}

// A range test that relies on General and Text being the first and last codes. It must stay in
// step with the empty lists in numberOptionRowOf, or the table would show an options section
// without rows.
bool typeHasOptions(int32_t type) { return type >= kTypeNumber && type <= kTypePercentage; }

Ref<String> formatNumberDetail(int32_t value) { return String::fromUTF8(std::to_string(value)); }

}  // namespace

Ref<String> CellTypeDisplayName(int32_t type) {
    static const char16_t* const keys[] = {u"General", u"Number",      u"Currency",   u"Date",
                                           u"Time",    u"Date / Time", u"Percentage", u"Text"};
    // The mixed marker -3 ends here too; the type row turns the null result into an empty detail
    // text.
    if (type < 0 || type > 7) return nullptr;
    Ref<String> text = Text(keys[type]);
    return text ? String::create(text->view()) : nullptr;
}

FormatCellType::FormatCellType() { setTitle(Text(u"Type")); }

// The table points back to this page as data source and delegate. Something else may still hold
// the table when the page goes, so both pointers are cleared. The table is null if the view was
// never loaded.
FormatCellType::~FormatCellType() {
    if (m_myTableView) {
        m_myTableView->setDataSource(nullptr);
        m_myTableView->setDelegate(nullptr);
    }
}

void FormatCellType::loadView() {
    // The view must be set first, since the table is built into view() on the next line.
    setView(formatcells::MakePageView());
    m_myTableView = formatcells::BuildPageTable(view(), this, this);
}

// Spreads one format code over three flags, as red, minus sign, brackets: 0 gives 0, 1, 0; 1 gives
// 1, 1, 0; 2 gives 0, 0, 1. A code outside 0 to 2, or any missing flag object, leaves all three
// untouched, so they are not changed by halves.
void FormatCellType::SetMembersFromNegativeFormat(int32_t format) {
    if (format < 0 || format > 2 || !m_showRedNegatives || !m_showNegativeSymbol || !m_showBracketNegatives) return;
    m_showRedNegatives->setValue(format == 1 ? 1 : 0);
    m_showNegativeSymbol->setValue(format == 2 ? 0 : 1);
    m_showBracketNegatives->setValue(format == 2 ? 1 : 0);
}

// Reverses SetMembersFromNegativeFormat and returns -1 when any flag is missing or undecided,
// which shows as an empty detail text. Cells can bring combinations that the setter does not
// produce, so the order of the tests matters: red with a minus sign wins over brackets, and red
// alone, without sign or brackets, counts as 0.
int32_t FormatCellType::GetNegativeFormatFromMembers() const {
    if (!m_showRedNegatives || !m_showNegativeSymbol || !m_showBracketNegatives) return -1;
    if (m_showRedNegatives->bIndeterminate() || m_showNegativeSymbol->bIndeterminate() ||
        m_showBracketNegatives->bIndeterminate())
        return -1;
    if (m_showRedNegatives->value() != 0 && m_showNegativeSymbol->value() != 0) return 1;
    if (m_showBracketNegatives->value() != 0) return 2;
    return 0;
}

Ref<String> FormatCellType::stringFromNegativeFormat(int32_t format) {
    // Codes 0 and 1 share the same text; the table row tells them apart by drawing code 1 in red.
    if (format == 0 || format == 1) return String::literal(u"-1234");
    if (format == 2) return String::literal(u"(1234)");
    return String::literal(u"");
}

Ref<String> FormatCellType::stringFromDateFormat(int32_t format) {
    if (format == 0) return Text(u"Auto");
    // The sample is 14 March 2001, except for these four codes, which are shown with 1 March 2001.
    // The same text serves the option row and the chooser list, so the two agree.
    const bool firstOfMonth = format == 11 || format == 12 || format == 14 || format == 15;
    const Ref<Date> sample = MakeDate(2001, 3, firstOfMonth ? 1 : 14, 0, 0, 0, false);
    Ref<String> text = RirizoReruzu::dateStringWithDate(sample.get(), format, true);
    return text ? text : String::literal(u"");
}

// Codes 1 to 8 are shown with the sample time 23:34:03. A code outside 0 to 10 returns an empty
// string before any formatting, and a null result from the formatter also becomes an empty string,
// so callers need no null test.
Ref<String> FormatCellType::stringFromTimeFormat(int32_t format) {
    if (format == 0) return Text(u"Auto");
    Ref<Date> sample;
    if (format >= 1 && format <= 8) sample = MakeDate(2009, 1, 1, 23, 34, 3, false);
    // Elapsed-hour formats show 49 hours past the day before the serial dates' first day.
    else if (format == 9 || format == 10) sample = MakeDate(1899, 12, 31, 49, 34, 3, false);
    else return String::literal(u"");
    Ref<String> text = RirizoReruzu::timeStringWithDate(sample.get(), format, true);
    return text ? text : String::literal(u"");
}

// This must agree with the row counts: a type without options has the type section alone, so a
// change from Currency to Text takes the table from two sections to one.
int32_t FormatCellType::numberOfSectionsInTableView(UITableView*) { return typeHasOptions(m_cellType) ? 2 : 1; }

int32_t FormatCellType::tableViewNumberOfRowsInSection(UITableView*, int32_t section) {
    if (section == 0) return 1;
    if (section == 1) return numberOptionRowCount(m_cellType);
    return 0;
}

Ref<String> FormatCellType::tableViewTitleForHeaderInSection(UITableView*, int32_t section) {
    if (section == 0) return Text(u"Type");
    if (section != 1) return String::literal(u"");
    switch (m_cellType) {
        case kTypeNumber: return Text(u"Number options");
        case kTypeCurrency: return Text(u"Currency options");
        case kTypeDate: return Text(u"Date options");
        case kTypeTime: return Text(u"Time options");
        case kTypePercentage: return Text(u"Percentage options");
        default: return String::literal(u"");
    }
}

void FormatCellType::setupCellWithLabelWithText(UITableViewCell* cell, UILabel* label, const String* text) {
    setupCellWithLabelWithTextWithTextColor(cell, label, text, UIColor::blackColor());
}

void FormatCellType::setupCellWithLabelWithTextWithTextColor(UITableViewCell* cell, UILabel*, const String* text,
                                                             Ref<UIColor> color) {
    // The title is read from the cell and written back together with the detail, so callers must
    // set the cell's title before calling this. A null text is shown as an empty one.
    const Ref<String> title = CellText(cell);
    SetDisclosureCellTexts(cell, title.get(), text ? text : String::literal(u"").get());
    if (UILabel* detail = cell->detailTextLabel()) detail->setTextColor(std::move(color));
}

Ref<UITableViewCell> FormatCellType::tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) {
    Ref<UITableViewCell> cell = formatcells::NewRowCell(table, path);
    const Ref<String> empty = String::literal(u"");
    // Missing and undecided values both give an empty detail, so the 0 stored in an undecided
    // object is not shown as if the cells had it. The returned Ref is a temporary that lives to
    // the end of the full call, long enough for the get() on it.
    auto detailOf = [&](ValueOb* v, auto&& shown) -> Ref<String> {
        if (!v || v->bIndeterminate()) return empty;
        return shown(v->value());
    };
    if (path.section == 0) {
        SetCellText(cell.get(), Text(u"Type").get());
        const Ref<String> name = CellTypeDisplayName(m_cellType);
        setupCellWithLabelWithText(cell.get(), m_typeLabel.get(), name ? name.get() : empty.get());
        return cell;
    }
    if (path.section != 1) return cell;
    const double viewWidth = view()->bounds().size.width, cellHeight = cell->frame().size.height;
    switch (numberOptionRowOf(m_cellType, path.row)) {
        case NumberOptionRow::DecimalPlaces:
            SetCellText(cell.get(), Text(u"Decimal places").get());
            setupCellWithLabelWithText(cell.get(), m_decimalPlacesLabel.get(),
                                       detailOf(m_decimalPlaces.get(), formatNumberDetail).get());
            break;
        case NumberOptionRow::NegativeNumbers: {
            SetCellText(cell.get(), Text(u"Negative numbers").get());
            // Gives 1 for the red format, the one case drawn in red; the others, including -1, are
            // drawn in black.
            const int32_t code = GetNegativeFormatFromMembers();
            setupCellWithLabelWithTextWithTextColor(
                cell.get(), m_negativeFormatLabel.get(), stringFromNegativeFormat(code).get(),
                code == 1 ? UIColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1) : UIColor::blackColor());
            break;
        }
        case NumberOptionRow::CurrencySymbol:
            SetCellText(cell.get(), Text(u"Currency Symbol").get());
            setupCellWithLabelWithText(cell.get(), m_currencySymbolLabel.get(),
                                       detailOf(m_currencySymbol.get(), [](int32_t unit) {
                                           return String::create(std::u16string(1, char16_t(unit)));
                                       }).get());
            break;
        case NumberOptionRow::DateFormat:
            SetCellText(cell.get(), Text(m_cellType == kTypeDateTime ? u"Date Format" : u"Format").get());
            setupCellWithLabelWithText(cell.get(), m_dateFormatLabel.get(),
                                       detailOf(m_dateFormat.get(), stringFromDateFormat).get());
            break;
        case NumberOptionRow::TimeFormat:
            SetCellText(cell.get(), Text(m_cellType == kTypeDateTime ? u"Time Format" : u"Format").get());
            setupCellWithLabelWithText(cell.get(), m_timeFormatLabel.get(),
                                       detailOf(m_timeFormat.get(), stringFromTimeFormat).get());
            break;
        case NumberOptionRow::ThousandsSeparator:
            SetCellText(cell.get(), Text(u"Use 1000 separator").get());
            // The control is made the first time its row is shown and then reused across reloads,
            // so it keeps its own selection. The starting segment is read at creation only, which
            // means the value has to be set on the page before that. Without a value object it
            // starts at -1, with no segment selected.
            if (!m_indicator1000)
                m_indicator1000 = formatcells::MakeSegments(
                    {u"Yes", u"No"}, RectMake(viewWidth - 150, 5, 120, cellHeight - 10),
                    m_show1000Separator ? m_show1000Separator->segmentIndex() : -1, [this] { indicator1000Changed(); });
            cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
            cell->contentView()->addSubview(m_indicator1000);
            break;
        case NumberOptionRow::CurrencyPosition:
            SetCellText(cell.get(), Text(u"Symbol").get());
            if (!m_prefixCurrencySymbol)
                m_prefixCurrencySymbol = formatcells::MakeSegments(
                    {u"Prefix", u"Suffix"}, RectMake(viewWidth - 210, 5, 180, cellHeight - 10),
                    m_showCurrencySymbol ? m_showCurrencySymbol->segmentIndex() : -1,
                    [this] { showCurrencySymbolChanged(); });
            cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
            cell->contentView()->addSubview(m_prefixCurrencySymbol);
            break;
        case NumberOptionRow::None: break;
    }
    return cell;
}

std::optional<UIIndexPath> FormatCellType::tableViewWillSelectRowAtIndexPath(UITableView*, UIIndexPath path) {
    // Row 3 of Currency and row 2 of Number hold segmented controls, not choosers. Returning
    // nothing refuses the selection, so a tap beside the control opens no page.
    if (path.section == 1 && m_cellType == kTypeCurrency && path.row == 3) return std::nullopt;
    if (path.section == 1 && m_cellType == kTypeNumber && path.row == 2) return std::nullopt;
    if (path.section == 0 || path.section == 1) return path;
    return std::nullopt;
}

// The slot names the member that keeps the chooser, and update is the method run when it exits.
// The slot must be filled before the exit action can run, because the update methods read the
// picked value from the slot and not from their argument. Opening the same option again replaces
// the earlier chooser. Without a navigation controller the chooser is prepared but not shown.
void FormatCellType::openChooser(ChooserSlot slot, ChooserUpdate update, const char16_t* titleKey,
                                 const std::vector<ChooserItem>& items, int32_t current) {
    Ref<GenericChooserViewController> chooser = make<GenericChooserViewController>();
    this->*slot = chooser;
    // Captures this as a plain pointer: the page owns the chooser through its slot, so a Ref here
    // would form a cycle.
    chooser->setExitPageAction([this, update](GenericChooserViewController* picked) { (this->*update)(picked); });
    chooser->setValue(current);
    chooser->setTitle(Text(titleKey));
    for (const ChooserItem& item : items)
        chooser->selections().push_back(make<SelectionObject>(item.name.get(), item.value));
    if (UINavigationController* navigation = navigationController())
        ext::UINavigationController::loadAndPushViewController(navigation, chooser, true);
}

void FormatCellType::tableViewDidSelectRowAtIndexPath(UITableView* table, UIIndexPath path) {
    table->deselectRowAtIndexPath(path, true);
    auto valueOf = [](ValueOb* v) { return v ? v->value() : 0; };
    if (path.section == 0) {
        std::vector<ChooserItem> items;
        const char16_t* keys[] = {u"General", u"Number",    u"Currency",   u"Date",
                                  u"Time",    u"Date/Time", u"Percentage", u"Text"};
        // Each item's value is its position, so the names must stay in type code order.
        for (int32_t i = 0; i < 8; ++i) items.push_back({Text(keys[i]), i});
        openChooser(&FormatCellType::m_cellTypeChooserViewController, &FormatCellType::updateFromCellTypeChooserPage,
                    u"Type", items, m_cellType);
        return;
    }
    if (path.section != 1) return;
    auto openDecimalPlaces = [&] {
        std::vector<ChooserItem> items;
        for (int32_t i = 0; i < 10; ++i) items.push_back({formatNumberDetail(i), i});
        openChooser(&FormatCellType::m_decimalPlacesViewController, &FormatCellType::updateFromDecimalPlacesChooserPage,
                    u"Decimal Places", items, valueOf(m_decimalPlaces.get()));
    };
    auto openDate = [&] {
        std::vector<ChooserItem> items;
        // This is the order of the list on screen, not a numeric one. Each item carries its own
        // code, so moving an entry changes where it appears but not what is stored.
        for (int32_t code : {0, 1, 2, 4, 5, 11, 12, 13, 6, 15, 14, 16, 17, 3, 25, 10, 18, 19, 20, 21})
            items.push_back({stringFromDateFormat(code), code});
        openChooser(&FormatCellType::m_dateFormatViewController, &FormatCellType::updateFromDateFormatChooserPage,
                    u"Date Format", items, valueOf(m_dateFormat.get()));
    };
    auto openTime = [&] {
        std::vector<ChooserItem> items;
        for (int32_t code : {0, 1, 2, 3, 4, 9, 10}) items.push_back({stringFromTimeFormat(code), code});
        openChooser(&FormatCellType::m_timeFormatViewController, &FormatCellType::updateFromTimeFormatChooserPage,
                    u"Time Format", items, valueOf(m_timeFormat.get()));
    };
    auto openNegatives = [&] {
        openChooser(&FormatCellType::m_negativeFormatViewController,
                    &FormatCellType::updateFromNegativeFormatChooserPage, u"Negative Numbers",
                    {{String::literal(u"-1234"), 0}, {String::literal(u"(1234)"), 2}}, GetNegativeFormatFromMembers());
    };
    // Row numbers mean different things for different types: row 0 holds decimal places, a date
    // format or a time format, and row 1 is the time format for Date / Time but negative numbers
    // for Number and Currency.
    switch (path.row) {
        case 0:
            if (m_cellType == kTypeNumber || m_cellType == kTypeCurrency || m_cellType == kTypePercentage)
                openDecimalPlaces();
            else if (m_cellType == kTypeDate || m_cellType == kTypeDateTime) openDate();
            else if (m_cellType == kTypeTime) openTime();
            break;
        case 1:
            if (m_cellType == kTypeDateTime) openTime();
            else openNegatives();
            break;
        case 2:
            if (m_cellType == kTypeCurrency)
                openChooser(&FormatCellType::m_currencySymbolViewController,
                            &FormatCellType::updateFromCurrencySymbolChooserPage, u"Currency Symbol",
                            {{String::literal(u"$"), 36},
                             {String::literal(u"\u00A3"), 163},
                             {String::literal(u"\u20AC"), 8364},
                             {String::literal(u"\u00A5"), 165}},
                            valueOf(m_currencySymbol.get()));
            break;
        default: break;
    }
}

// Common end of the updateFrom methods, called after the new value is stored so that the reload
// shows it. The reload covers the whole table because a new type can change the number of sections
// and rows. If the view was never loaded, it stops after the pop.
void FormatCellType::finishChooser() {
    Ref<FormatCellType> keep(this);
    if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
    if (!m_myTableView) return;
    m_myTableView->reloadData();
    if (std::optional<UIIndexPath> selected = m_myTableView->indexPathForSelectedRow())
        m_myTableView->deselectRowAtIndexPath(*selected, true);
}

void FormatCellType::updateFromCellTypeChooserPage(GenericChooserViewController*) {
    // Changing the type leaves the option values alone, so decimal places chosen under Currency
    // are still there after a switch to Number.
    if (m_cellTypeChooserViewController) m_cellType = m_cellTypeChooserViewController->value();
    finishChooser();
}

void FormatCellType::updateFromDecimalPlacesChooserPage(GenericChooserViewController*) {
    // The value object is changed in place, so the dialog sees the pick through the same object it
    // supplied. If none was supplied, the pick is dropped; the date, time and currency updates
    // behave alike.
    if (m_decimalPlacesViewController && m_decimalPlaces)
        m_decimalPlaces->setValue(m_decimalPlacesViewController->value());
    finishChooser();
}

void FormatCellType::updateFromNegativeFormatChooserPage(GenericChooserViewController*) {
    // Goes through the setter so that the three flags change together and stay a valid
    // combination.
    if (m_negativeFormatViewController) SetMembersFromNegativeFormat(m_negativeFormatViewController->value());
    finishChooser();
}

void FormatCellType::updateFromDateFormatChooserPage(GenericChooserViewController*) {
    if (m_dateFormatViewController && m_dateFormat) m_dateFormat->setValue(m_dateFormatViewController->value());
    finishChooser();
}

void FormatCellType::updateFromTimeFormatChooserPage(GenericChooserViewController*) {
    if (m_timeFormatViewController && m_timeFormat) m_timeFormat->setValue(m_timeFormatViewController->value());
    finishChooser();
}

void FormatCellType::updateFromCurrencySymbolChooserPage(GenericChooserViewController*) {
    if (m_currencySymbolViewController && m_currencySymbol)
        m_currencySymbol->setValue(m_currencySymbolViewController->value());
    finishChooser();
}

void FormatCellType::indicator1000Changed() {
    // The value object turns the segment index into a value, so the page need not know which
    // segment stands for yes. The table is not reloaded, since the control already shows the new
    // state.
    if (m_indicator1000 && m_show1000Separator)
        m_show1000Separator->setValueFromSegmentIndex(m_indicator1000->selectedSegmentIndex());
}

void FormatCellType::showCurrencySymbolChanged() {
    if (m_prefixCurrencySymbol && m_showCurrencySymbol)
        m_showCurrencySymbol->setValueFromSegmentIndex(m_prefixCurrencySymbol->selectedSegmentIndex());
}

}  // namespace tsr
