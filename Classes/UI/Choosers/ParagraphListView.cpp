#include "Classes/UI/Choosers/ParagraphListView.h"

#include <cmath>
#include <string>

#include "Classes/UI/Tinting.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/foundation/DrawingFunctions.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

namespace {

constexpr double kListHeaderHeight = 60;
constexpr double kLayoutRowHeight = 80;
constexpr double kLayoutBandHeight = 82;

constexpr auto listPanelText = ParagraphPanels::LocalizedText;
constexpr auto listPanelImageSegments = ParagraphPanels::ImageSegments;

Ref<String> listPanelCellIdentifier(UIIndexPath path) {
    return String::createFromUTF8("s" + std::to_string(path.section) + "r" + std::to_string(path.row));
}

// The header and footer titles: slate blue over a white one-point shadow.
Ref<UILabel> layoutBandLabel(const char16_t* key, double width) {
    Ref<UILabel> label = ext::UIView::viewWithFrame<UILabel>(RectMake(10, 5, width - 20, 22));
    label->setText(listPanelText(key));
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextColor(UIColor::colorWithRedGreenBlueAlpha(0.30, 0.34, 0.42, 1.0));
    label->setShadowColor(UIColor::whiteColor());
    label->setShadowOffset(Size{0, 1});
    label->setFont(IsIOS7OrLater() ? UISystemFont(16) : UIBoldSystemFont(16));
    return label;
}

}  // namespace

// ---- the List page ----

ParagraphListView::ParagraphListView() : ParagraphListView(Rect{}, UITableView::StylePlain) {}

ParagraphListView::ParagraphListView(const Rect& frame, UITableView::Style style) : UITableView(frame, style) {
    setDataSource(this);
    setDelegate(this);
}

int32_t ParagraphListView::numberOfSectionsInTableView(UITableView*) { return 2; }

int32_t ParagraphListView::tableViewNumberOfRowsInSection(UITableView*, int32_t section) {
    return section == 0 ? 3 : 0;
}

double ParagraphListView::tableViewHeightForHeaderInSection(UITableView*, int32_t section) {
    return section == 0 ? kListHeaderHeight : 0;
}

double ParagraphListView::tableViewHeightForFooterInSection(UITableView*, int32_t) { return 0; }

Ref<UIView> ParagraphListView::tableViewViewForHeaderInSection(UITableView*, int32_t section) {
    if (section != 0) return nullptr;
    const double width = bounds().size.width;
    Ref<UIView> header = ext::UIView::viewWithFrame(RectMake(0, 0, width, kListHeaderHeight));
    Ref<tsr::UISegmentedControl> control = listPanelImageSegments({u"arrow_left.png", u"arrow_right.png"});
    control->setMomentary(true);
    control->setFrame(RectMake(10, 10, width - 20, 40));
    control->addTarget(
        [this](UIControl* sender, UIEvent*) { indentChanged(static_cast<tsr::UISegmentedControl*>(sender)); },
        UIControlEventValueChanged);
    header->addSubview(control);
    return header;
}

void ParagraphListView::indentChanged(tsr::UISegmentedControl* control) {
    if (!control || !m_viewDelegate) return;
    switch (control->selectedSegmentIndex()) {
        case 0: m_viewDelegate->indentLeft(); break;
        case 1: m_viewDelegate->indentRight(); break;
        default: break;
    }
}

Ref<UITableViewCell> ParagraphListView::tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) {
    Ref<String> identifier = listPanelCellIdentifier(indexPath);
    Ref<UITableViewCell> cell = tableView->dequeueReusableCellWithIdentifier(identifier.get());
    if (!cell) cell = ext::UITableViewCell::cellWithStyle(UITableViewCell::CellStyleDefault, identifier.get());
    if (indexPath.section == 0) {
        static const char16_t* const kListRowTitles[] = {u"None", u"Bullet", u"Numbered"};
        if (indexPath.row >= 0 && indexPath.row < 3) {
            cell->setText(listPanelText(kListRowTitles[indexPath.row]));
            cell->setAccessoryType(m_eBulletType == indexPath.row + 1 ? UITableViewCell::AccessoryCheckmark
                                                                      : UITableViewCell::AccessoryNone);
        }
    }
    return cell;
}

void ParagraphListView::tableViewDidSelectRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) {
    Ref<ParagraphListView> keep(this);
    if (indexPath.section == 0) {
        switch (indexPath.row) {
            case 0:
                if (m_viewDelegate) m_viewDelegate->clearBulleting();
                m_eBulletType = kParagraphListNone;
                break;
            case 1:
                if (m_viewDelegate) m_viewDelegate->bulletWithToggle(false);
                m_eBulletType = kParagraphListBullets;
                break;
            case 2:
                if (m_viewDelegate) m_viewDelegate->numberingWithToggle(false);
                m_eBulletType = kParagraphListNumbering;
                break;
            default: break;
        }
    }
    tableView->deselectRowAtIndexPath(indexPath, true);
    reloadData();
}

// ---- the Layout page ----

ParagraphLayoutView::ParagraphLayoutView() : ParagraphLayoutView(Rect{}, UITableView::StylePlain) {}

ParagraphLayoutView::ParagraphLayoutView(const Rect& frame, UITableView::Style style) : UITableView(frame, style) {
    setDataSource(this);
    setDelegate(this);
}

ParagraphLayoutView::~ParagraphLayoutView() {
    for (NumberUpDownView* stepper : {_lineSpacingSelector.get(), _spaceAboveSelector.get(), _spaceBelowSelector.get()})
        if (stepper) stepper->setDelegate(nullptr);
}

int32_t ParagraphLayoutView::indexFromAlignment(int32_t alignment) {
    static constexpr int32_t kAlignmentSegments[4] = {0, 1, 2, 3};
    return alignment >= 0 && alignment < 4 ? kAlignmentSegments[alignment] : 0;
}

float ParagraphLayoutView::shownStepperValue(float value, float least) {
    return std::isfinite(value) && value >= least ? value : least;
}

int32_t ParagraphLayoutView::numberOfSectionsInTableView(UITableView*) { return 3; }

int32_t ParagraphLayoutView::tableViewNumberOfRowsInSection(UITableView*, int32_t section) {
    return section >= 0 && section < 3 ? 1 : 0;
}

double ParagraphLayoutView::tableViewHeightForRowAtIndexPath(UITableView*, UIIndexPath indexPath) {
    return indexPath.section < 3 ? kLayoutRowHeight : rowHeight();
}

double ParagraphLayoutView::tableViewHeightForHeaderInSection(UITableView*, int32_t section) {
    return section == 0 ? kLayoutBandHeight : 0;
}

double ParagraphLayoutView::tableViewHeightForFooterInSection(UITableView*, int32_t section) {
    return section == 2 ? kLayoutBandHeight : 0;
}

Ref<UIView> ParagraphLayoutView::tableViewViewForHeaderInSection(UITableView*, int32_t section) {
    if (section != 0) return nullptr;
    const double width = bounds().size.width;
    Ref<UIView> header = ext::UIView::viewWithFrame(RectMake(0, 0, width, kLayoutBandHeight));
    header->addSubview(layoutBandLabel(u"Text Alignment", width));
    Ref<tsr::UISegmentedControl> control =
        listPanelImageSegments({u"left.png", u"center.png", u"right.png", u"justified.png"});
    control->setFrame(RectMake(10, 32, width - 20, 40));
    control->setSelectedSegmentIndex(
        indexFromAlignment(m_viewDelegate ? m_viewDelegate->textAlignmentFromInsertionPoint() : 0));
    control->addTarget(
        [this](UIControl* sender, UIEvent*) { alignmentChanged(static_cast<tsr::UISegmentedControl*>(sender)); },
        UIControlEventValueChanged);
    header->addSubview(control);
    return header;
}

Ref<UIView> ParagraphLayoutView::tableViewViewForFooterInSection(UITableView*, int32_t section) {
    if (section != 2 || !_showColumnCountSelector) return nullptr;
    if (_footerView) return _footerView;
    const double width = bounds().size.width;
    _footerView = ext::UIView::viewWithFrame(RectMake(0, 0, width, kLayoutBandHeight));
    _footerView->addSubview(layoutBandLabel(u"Columns", width));
    Ref<tsr::UISegmentedControl> control = make<tsr::UISegmentedControl>(std::vector<Ref<String>>{
        String::literal(u"1"), String::literal(u"2"), String::literal(u"3"), String::literal(u"4")});
    control->setFrame(RectMake(10, 32, width - 20, 40));
    control->setTag(kParagraphColumnCountTag);
    // A count of 0 or past the four segments leaves none selected.
    const uint32_t count = m_viewDelegate ? m_viewDelegate->columnCountAtInsertionPoint() : 0;
    control->setSelectedSegmentIndex(count >= 1 && count <= 4 ? int32_t(count) - 1
                                                              : tsr::UISegmentedControl::kNoSegment);
    control->addTarget(
        [this](UIControl* sender, UIEvent*) { columnCountChanged(static_cast<tsr::UISegmentedControl*>(sender)); },
        UIControlEventValueChanged);
    _footerView->addSubview(control);
    return _footerView;
}

void ParagraphLayoutView::alignmentChanged(tsr::UISegmentedControl* control) {
    if (control) ParagraphPanels::SendHorizontalAlignment(m_viewDelegate, control->selectedSegmentIndex());
}

void ParagraphLayoutView::columnCountChanged(tsr::UISegmentedControl* control) {
    if (!control || !m_viewDelegate) return;
    const int32_t segment = control->selectedSegmentIndex();
    if (segment >= 0) m_viewDelegate->setColumnCountAtInsertionPoint(uint32_t(segment) + 1);
}

void ParagraphLayoutView::handleUpDownViewChanged(NumberUpDownView* stepper) {
    if (!stepper || !m_viewDelegate) return;
    float number = stepper->number();
    if (stepper == _lineSpacingSelector.get()) {
        // Steps of 0.05 added in floats drift (ten from 1 give 1.4999999): the stepper shows two
        // decimals, so the spacing sent and kept is the number shown.
        number = float(std::round(double(number) * 100) / 100);
        stepper->setNumber(number);
        m_viewDelegate->setLineSpacingMultiplier(number);
    } else if (stepper == _spaceAboveSelector.get()) m_viewDelegate->setParagraphTopMargin(number);
    else if (stepper == _spaceBelowSelector.get()) m_viewDelegate->setParagraphBottomMargin(number);
}

Ref<UITableViewCell> ParagraphLayoutView::tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                         UIIndexPath indexPath) {
    Ref<String> identifier = listPanelCellIdentifier(indexPath);
    Ref<UITableViewCell> cell = tableView->dequeueReusableCellWithIdentifier(identifier.get());
    if (!cell) {
        cell = ext::UITableViewCell::cellWithStyle(UITableViewCell::CellStyleValue1, identifier.get());
        UILabel* label = cell->textLabel();
        label->setBackgroundColor(UIColor::clearColor());
        label->setAdjustsFontSizeToFitWidth(true);
        if (IsIOS7OrLater()) {
            label->setFont(UISystemFont(17));
            label->setTextColor(UIColor::colorWithWhite(1.0 / 3, 1));
        } else {
            label->setFont(UIBoldSystemFont(17));
        }
    }
    if (indexPath.row != 0 || indexPath.section < 0 || indexPath.section > 2) return cell;

    struct StepperRow {
        const char16_t* label;
        Ref<NumberUpDownView>* field;
        float least, most, step;
        int32_t decimals;  // -1: the stepper's own
        const char16_t* suffix;
    };
    // clang-format off
    const StepperRow rows[3] = {
        {u"Line Spacing", &_lineSpacingSelector, 0.75f, 4.0f, 0.05f, 2, nullptr},
        {u"Space Above", &_spaceAboveSelector, 0, 25, 1, -1, u"pt"},
        {u"Space Below", &_spaceBelowSelector, 0, 25, 1, -1, u"pt"},
    };
    // clang-format on
    const StepperRow& row = rows[indexPath.section];
    cell->setText(listPanelText(row.label));
    cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
    if (*row.field) return cell;

    float start = 0;
    if (m_viewDelegate) {
        switch (indexPath.section) {
            case 0: start = m_viewDelegate->lineSpacingMultiplierFromInsertionPoint(); break;
            case 1: start = m_viewDelegate->paragraphTopMarginFromInsertionPoint(); break;
            default: start = m_viewDelegate->paragraphBottomMarginFromInsertionPoint(); break;
        }
    }
    const double x = TableCellContentWidth(cell.get()) - 120 - 10;
    Ref<NumberUpDownView> stepper = make<NumberUpDownView>(RectMake(x, 5, 120, 70));
    stepper->setMin(row.least);
    stepper->setMax(row.most);
    stepper->setIncrement(row.step);
    stepper->setNumber(shownStepperValue(start, row.least));
    if (row.decimals >= 0) stepper->setDecimalPlaces(row.decimals);
    if (row.suffix) stepper->setSuffix(String::literal(row.suffix).get());
    stepper->setDelegate(this);
    cell->setAccessoryView(stepper);
    *row.field = stepper;
    return cell;
}

std::optional<UIIndexPath> ParagraphLayoutView::tableViewWillSelectRowAtIndexPath(UITableView*, UIIndexPath) {
    return std::nullopt;
}

// ---- DividerBar ----

void DividerBar::drawRect(const Rect& rect, graphics::Context* context) {
    static const float kDividerLeft[4] = {0.4f, 0.4f, 0.43f, 1.0f};
    static const float kDividerRight[4] = {0.8f, 0.8f, 0.83f, 1.0f};
    // The gradient helper draws into the current context: the one handed here, whoever calls.
    const bool push = context && graphics::GetCurrentContext() != context;
    if (push) graphics::PushContext(context);
    DrawLinearGradientInRect(rect, kDividerLeft, kDividerRight, false);
    if (push) graphics::PopContext();
}

}  // namespace tsr
