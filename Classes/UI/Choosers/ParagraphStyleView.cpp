/*
 * Builds the table that formats characters and paragraphs at the insertion point: a header of
 * bold, italic and underline buttons, then one-row sections for size, text colour, background
 * colour, font and, when enabled, alignment. Values come from the delegate, and taps and steps go
 * back to it as calls. The colour and font rows push a chooser, whose result returns through
 * propertiesChangedInPageableFillChooserView or fontChanged; both end in reloadData so the rows
 * read the new values. The size stepper, the swatches and _textNotBackgroundSelected are kept in
 * the view between those calls.
 */
#include "Classes/UI/Choosers/ParagraphStyleView.h"

#include <cmath>
#include <string>

#include "Classes/UI/Choosers/SwitchableViewController.h"
#include "Classes/UI/Tinting.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/foundation/ColorUtilities.h"
#include "Classes/UI/foundation/DrawingFunctions.h"
#include "Classes/UI/foundation/FontManager.h"
#include "Classes/UI/GenericChooserViewController.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr {

namespace {

// Fits the 40-point button bar with 10 points above and below it.
constexpr double kStyleHeaderHeight = 60;
// Fits the 70-point size stepper, placed 5 points from the top, with 5 points left below.
constexpr double kStyleSizeRowHeight = 80;
constexpr float kStyleLeastFontSize = 1;
constexpr float kStyleMostFontSize = 72;

constexpr auto styleViewText = ParagraphPanels::LocalizedText;
constexpr auto imageSegments = ParagraphPanels::ImageSegments;

}  // namespace

Ref<String> ParagraphPanels::LocalizedText(const char16_t* key) {
    return RirizoReruzu::LocalizeString(String::literal(key).get(), 0);
}

// The identifier holds section and row, such as "s2r0", so a reused cell returns to the row it was
// made for. That lets rows keep their own subviews, such as swatches and alignment controls,
// without taking over those of another row.
Ref<UITableViewCell> ParagraphPanels::ValueCell(UITableView* tableView, UIIndexPath indexPath) {
    Ref<String> identifier =
        String::createFromUTF8("s" + std::to_string(indexPath.section) + "r" + std::to_string(indexPath.row));
    Ref<UITableViewCell> cell = tableView->dequeueReusableCellWithIdentifier(identifier.get());
    if (cell) return cell;
    cell = ext::UITableViewCell::cellWithStyle(UITableViewCell::CellStyleValue1, identifier.get());
    cell->textLabel()->setBackgroundColor(UIColor::clearColor());
    cell->textLabel()->setFont(UIBoldSystemFont(17));
    cell->textLabel()->setAdjustsFontSizeToFitWidth(true);
    return cell;
}

// Segments are numbered in the order of the names, the third name being segment 2. The change
// handlers switch on these numbers, so reordering a list of names means reordering the matching
// cases.
Ref<tsr::UISegmentedControl> ParagraphPanels::ImageSegments(std::initializer_list<const char16_t*> names) {
    Ref<tsr::UISegmentedControl> control = ext::UIView::view<tsr::UISegmentedControl>();
    size_t index = 0;
    for (const char16_t* name : names)
        control->insertSegmentWithImage(ext::UIImage::originalImageNamed(String::literal(name).get()), index++);
    return control;
}

// The cases follow the picture order left, centre, right, justified. Any other number, such as the
// -1 UIKit uses for no selection, changes nothing.
void ParagraphPanels::SendHorizontalAlignment(ParagraphStyleDelegate* delegate, int32_t segment) {
    if (!delegate) return;
    switch (segment) {
        case 0: delegate->leftAlign(); break;
        case 1: delegate->centerAlign(); break;
        case 2: delegate->rightAlign(); break;
        case 3: delegate->justifyAlign(); break;
        default: break;
    }
}

ParagraphStyleView::ParagraphStyleView() : ParagraphStyleView(Rect{}, UITableView::StylePlain) {}

ParagraphStyleView::ParagraphStyleView(const Rect& frame, UITableView::Style style) : UITableView(frame, style) {
    setDataSource(this);
    setDelegate(this);
}

// Alignment codes equal their segment numbers, so 3 selects justified; an unknown code such as -1
// or 7 selects the first segment.
int32_t ParagraphStyleView::horizontalAlignmentSegment(int32_t code) { return code >= 0 && code <= 3 ? code : 0; }

// Code 1 is the middle segment and 2 the bottom one; 0 and anything else, 3 included, show as top.
int32_t ParagraphStyleView::verticalAlignmentSegment(int32_t code) { return code == 1 || code == 2 ? code : 0; }

// Applies the lower bound alone: 0, which also stands in for a missing delegate, shows as 1, while
// 90 is passed on as 90.
float ParagraphStyleView::shownFontSize(int32_t size) {
    return size < kStyleLeastFontSize ? kStyleLeastFontSize : float(size);
}

int32_t ParagraphStyleView::shownFontIndex(int32_t index) {
    Ref<Array> families = FontManager::GetAllFontFamilyNames();
    // The sign is tested before the cast, because -1 as an unsigned number would be huge. Callers
    // pass -1 when there is no delegate and so get the default font, as they do for an index past
    // the end or a missing family list.
    return index >= 0 && families && uint32_t(index) < families->count() ? index : FontManager::GetDefaultFontIndex();
}

// The optional alignment section comes last, so hiding it does not shift the section numbers 0 to
// 3 that the other methods test for.
int32_t ParagraphStyleView::numberOfSectionsInTableView(UITableView*) { return _showAlignmentControls ? 5 : 4; }

int32_t ParagraphStyleView::tableViewNumberOfRowsInSection(UITableView*, int32_t) { return 1; }

double ParagraphStyleView::tableViewHeightForRowAtIndexPath(UITableView*, UIIndexPath indexPath) {
    return indexPath.section == 0 ? kStyleSizeRowHeight : rowHeight();
}

double ParagraphStyleView::tableViewHeightForHeaderInSection(UITableView*, int32_t section) {
    return section == 0 ? kStyleHeaderHeight : 0;
}

double ParagraphStyleView::tableViewHeightForFooterInSection(UITableView*, int32_t) { return 0; }

// The header is built anew on each request, which is how a reloadData brings the on and off
// pictures up to date.
Ref<UIView> ParagraphStyleView::tableViewViewForHeaderInSection(UITableView*, int32_t section) {
    return section == 0 ? makeCharacterStyleHeader() : nullptr;
}

Ref<UIView> ParagraphStyleView::makeCharacterStyleHeader() {
    const double width = bounds().size.width;
    Ref<UIView> header = ext::UIView::viewWithFrame(RectMake(0, 0, width, kStyleHeaderHeight));
    Ref<tsr::UISegmentedControl> control;
    if (_momentaryCharacterStyleButtons) {
        control = imageSegments({u"bold_black", u"italic_black", u"underline_black"});
        // Momentary buttons do not stay pressed and show no state, so this branch asks the
        // delegate nothing.
        control->setMomentary(true);
    } else {
        // The on or off state is carried by the picture, not by the selected segment. A missing
        // delegate shows all three as off.
        const bool bold = m_viewDelegate && m_viewDelegate->boldFromInsertionPoint() != 0;
        const bool italic = m_viewDelegate && m_viewDelegate->italicFromInsertionPoint() != 0;
        const bool underline = m_viewDelegate && m_viewDelegate->underlineFromInsertionPoint() != 0;
        control = imageSegments({bold ? u"bold_segment_on" : u"bold_segment_off",
                                 italic ? u"italic_segment_on" : u"italic_segment_off",
                                 underline ? u"underline_segment_on" : u"underline_segment_off"});
        // The layer's segments centre their pictures, so the one-point lift of the on/off art
        // has no setting to go to.
        control->setMomentary(false);
    }
    control->setFrame(RectMake(10, 10, width - 20, 40));
    control->addTarget(
        [this](UIControl* sender, UIEvent*) { characterStyleChanged(static_cast<tsr::UISegmentedControl*>(sender)); },
        UIControlEventValueChanged);
    header->addSubview(control);
    return header;
}

void ParagraphStyleView::characterStyleChanged(tsr::UISegmentedControl* control) {
    if (!control) return;
    if (m_viewDelegate) {
        switch (control->selectedSegmentIndex()) {
            case 0: m_viewDelegate->performBold(); break;
            case 1: m_viewDelegate->performItalic(); break;
            case 2: m_viewDelegate->performUnderline(); break;
            default: break;
        }
    }
    // In the on/off mode the pictures were chosen when the header was built, so the table has to
    // reload to show the result of the tap. Momentary buttons have nothing to refresh.
    if (!_momentaryCharacterStyleButtons) reloadData();
}

void ParagraphStyleView::horizontalAlignmentChanged(tsr::UISegmentedControl* control) {
    if (control) ParagraphPanels::SendHorizontalAlignment(m_viewDelegate, control->selectedSegmentIndex());
}

// The cases follow the order of the top, middle and bottom pictures given to the vertical control.
void ParagraphStyleView::verticalAlignmentChanged(tsr::UISegmentedControl* control) {
    if (!control || !m_viewDelegate) return;
    switch (control->selectedSegmentIndex()) {
        case 0: m_viewDelegate->topAlign(); break;
        case 1: m_viewDelegate->middleAlign(); break;
        case 2: m_viewDelegate->bottomAlign(); break;
        default: break;
    }
}

Ref<UITableViewCell> ParagraphStyleView::tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) {
    Ref<UITableViewCell> cell = ParagraphPanels::ValueCell(tableView, indexPath);
    const float width = TableCellContentWidth(cell.get());
    switch (indexPath.section) {
        case 0:
            cell->setText(styleViewText(u"Size"));
            cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
            if (!_fontSizeSelectorView) {
                // Placed from the right edge: with a width of 300 the stepper runs from 170 to
                // 290, leaving 10 points free.
                _fontSizeSelectorView = make<NumberUpDownView>(RectMake(width - 130, 5, 120, 70));
                _fontSizeSelectorView->setSuffix(String::literal(u"pt").get());
                _fontSizeSelectorView->setMin(kStyleLeastFontSize);
                _fontSizeSelectorView->setMax(kStyleMostFontSize);
                _fontSizeSelectorView->setNumber(
                    shownFontSize(m_viewDelegate ? m_viewDelegate->fontSizeFromInsertionPoint() : 0));
                // Set after the number, so filling in the starting size cannot come back to this
                // view as a step and be sent to the delegate.
                _fontSizeSelectorView->setDelegate(this);
                cell->setAccessoryView(_fontSizeSelectorView);
            }
            break;
        case 1:
        case 2: {
            const bool text = indexPath.section == 1;
            cell->setText(styleViewText(text ? u"Text Color" : u"Background Color"));
            cell->setAccessoryType(UITableViewCell::AccessoryDisclosureIndicator);
            // A reference to the member, not a copy: the swatch made below is stored in the field
            // for this section, and later passes recolour that same view.
            Ref<ColorPreviewRect>& swatch = text ? _textColorView : _textBackgroundColorView;
            if (!swatch) {
                const double height = cell->bounds().size.height;
                // Centred vertically and clear of the disclosure arrow: in a cell 44 high with a
                // width of 300 it sits at y = 7 and runs from x = 200 to 250.
                swatch = make<ColorPreviewRect>(RectMake(width - 100, (height - 30) / 2, 50, 30));
                cell->contentView()->addSubview(swatch);
            }
            uint32_t color = 0;
            if (m_viewDelegate)
                color = text ? m_viewDelegate->textColorFromInsertionPoint()
                             : m_viewDelegate->backgroundColorFromInsertionPoint();
            // The delegate's colour is one packed integer, so it is split into components here.
            // This runs on every pass, outside the creation branch, which is why reloadData is
            // enough to show a newly picked colour.
            const graphics::Color shown = CGColorFromRGBA(color);
            swatch->setBackgroundColor(
                UIColor::colorWithRedGreenBlueAlpha(shown.red, shown.green, shown.blue, shown.alpha));
            swatch->setNeedsDisplay();
            break;
        }
        case 3: {
            const int32_t index = shownFontIndex(m_viewDelegate ? m_viewDelegate->fontIndexFromInsertionPoint() : -1);
            SetDisclosureCellTexts(cell.get(), styleViewText(u"Font").get(), GetFontFamilyName(index).get());
            break;
        }
        case 4: {
            const double x0 = IsIOS7OrLater() ? 10 : 0;
            // The row shows only its two controls, without the cell's own ground.
            cell->setBackgroundColor(UIColor::clearColor());
            UIView* content = cell->contentView();
            const double height = content->bounds().size.height;
            // The tag tells whether a reused cell already has its control; without this test each
            // reload would stack another one on top. An existing control keeps its selection,
            // since the delegate's alignment is read at creation.
            if (!content->viewWithTag(kParagraphHorizontalAlignmentTag)) {
                Ref<tsr::UISegmentedControl> horizontal =
                    imageSegments({u"left.png", u"center.png", u"right.png", u"justified.png"});
                horizontal->setFrame(RectMake(x0, 0, width / 2, height));
                // The segment is selected before the target is added, so showing the current
                // alignment cannot be taken for a choice by the user.
                horizontal->setSelectedSegmentIndex(
                    horizontalAlignmentSegment(m_viewDelegate ? m_viewDelegate->textAlignmentFromInsertionPoint() : 0));
                horizontal->setTag(kParagraphHorizontalAlignmentTag);
                horizontal->addTarget(
                    [this](UIControl* sender, UIEvent*) {
                        horizontalAlignmentChanged(static_cast<tsr::UISegmentedControl*>(sender));
                    },
                    UIControlEventValueChanged);
                content->addSubview(horizontal);
            }
            if (!content->viewWithTag(kParagraphVerticalAlignmentTag)) {
                Ref<tsr::UISegmentedControl> vertical = imageSegments({u"top.png", u"middle.png", u"bottom.png"});
                // Takes the second half less a gap of 20: with x0 = 0 and a width of 300 the
                // horizontal control covers 0 to 150 and this one 170 to 300.
                vertical->setFrame(RectMake(x0 + width / 2 + 20, 0, width / 2 - 20, height));
                vertical->setSelectedSegmentIndex(
                    verticalAlignmentSegment(m_viewDelegate ? m_viewDelegate->verticalAlignment() : 0));
                vertical->setTag(kParagraphVerticalAlignmentTag);
                vertical->addTarget(
                    [this](UIControl* sender, UIEvent*) {
                        verticalAlignmentChanged(static_cast<tsr::UISegmentedControl*>(sender));
                    },
                    UIControlEventValueChanged);
                content->addSubview(vertical);
            }
            break;
        }
        default: break;
    }
    return cell;
}

// Returning no path refuses the selection. The size and alignment rows are worked through their
// own controls, so just the two colour rows and the font row can be selected.
std::optional<UIIndexPath> ParagraphStyleView::tableViewWillSelectRowAtIndexPath(UITableView*, UIIndexPath indexPath) {
    if (indexPath.section >= 1 && indexPath.section <= 3) return indexPath;
    return std::nullopt;
}

void ParagraphStyleView::tableViewDidSelectRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) {
    // Holds a reference until the method returns, so the view outlives whatever the delegate calls
    // or the push may release.
    Ref<ParagraphStyleView> keep(this);
    if (indexPath.section == 1 || indexPath.section == 2) {
        const bool text = indexPath.section == 1;
        Ref<FillColorViewController> chooser = make<FillColorViewController>();
        chooser->setTitle(styleViewText(text ? u"Choose Text Color" : u"Choose Highlight Color"));
        uint32_t color = 0;
        if (m_viewDelegate)
            color = text ? m_viewDelegate->textColorFromInsertionPoint()
                         : m_viewDelegate->backgroundColorFromInsertionPoint();
        chooser->SetColor(color);
        // Attached after SetColor, so loading the present colour into the chooser cannot be
        // reported back as a change.
        chooser->SetPageableFillChooserViewDelegate(this);
        // Both colour rows share one callback, which reads this flag to decide which colour to
        // set. It has to be set before the chooser appears, or a pick could go to the wrong one.
        _textNotBackgroundSelected = text;
        pushChooser(chooser);
    } else if (indexPath.section == 3) {
        Ref<GenericChooserViewController> chooser = make<GenericChooserViewController>();
        chooser->setTitle(styleViewText(u"Choose Font"));
        Ref<Array> families = FontManager::GetAllFontFamilyNames();
        for (const Ref<Object>& family : families ? families->objects() : std::vector<Ref<Object>>{}) {
            // Each entry carries its font family index as its value, so what the chooser returns
            // can go to setFontIndex unchanged. A missing family list leaves the chooser without
            // entries.
            auto* name = cast<String>(family.get());
            chooser->selections().push_back(make<SelectionObject>(name, GetFontFamilyIndex(name)));
        }
        chooser->setValue(shownFontIndex(m_viewDelegate ? m_viewDelegate->fontIndexFromInsertionPoint() : -1));
        chooser->setExitPageAction([this](GenericChooserViewController* picked) { fontChanged(picked); });
        pushChooser(chooser);
    }
    tableView->deselectRowAtIndexPath(indexPath, true);
}

void ParagraphStyleView::fontChanged(GenericChooserViewController* chooser) {
    // Leaving the chooser may release objects on the way, so the view is held until the final
    // reload. The chosen value is read before popChooser, which may let go of the chooser itself.
    Ref<ParagraphStyleView> keep(this);
    if (chooser && m_viewDelegate) m_viewDelegate->setFontIndex(chooser->value());
    popChooser();
    reloadData();
}

// Sends the number the stepper holds, not a difference; the decrease handler does the same, so the
// delegate sees one kind of call for both directions.
void ParagraphStyleView::increasedTappedOnNumberUpDownView(NumberUpDownView* view) {
    if (view && m_viewDelegate) m_viewDelegate->setFontSize(view->number());
}

void ParagraphStyleView::decreasedTappedOnNumberUpDownView(NumberUpDownView* view) {
    if (view && m_viewDelegate) m_viewDelegate->setFontSize(view->number());
}

void ParagraphStyleView::propertiesChangedInPageableFillChooserView(PageableFillChooserView* chooser) {
    TessaryFillStyle* style = chooser ? chooser->GetFillStyle() : nullptr;
    if (style && m_viewDelegate) {
        if (_textNotBackgroundSelected) m_viewDelegate->setTextColor(style->GetColor());
        else m_viewDelegate->setTextBackgroundColor(style->GetColor());
    }
    // Reloads even if no colour was sent, so the swatches go back to what the delegate reports,
    // not to what the chooser shows.
    reloadData();
}

// The panel can sit in a SwitchableViewContainer or in a plain view controller within a navigation
// controller. The container is tried first, so a host that is both handles the push itself. With
// neither, the chooser is dropped and nothing opens.
void ParagraphStyleView::pushChooser(Ref<UIViewController> chooser) {
    UIResponder* next = viewController();
    if (auto* container = dynamic_cast<SwitchableViewContainer*>(next)) {
        container->pushViewController(std::move(chooser), true);
    } else if (auto* controller = dynamic_cast<UIViewController*>(next)) {
        if (tsr::UINavigationController* navigation = controller->navigationController())
            ext::UINavigationController::loadAndPushViewController(navigation, std::move(chooser), true);
    }
}

// Looks for the host in the same order as pushChooser, so that the chooser is removed from the
// stack it was put on.
void ParagraphStyleView::popChooser() {
    UIResponder* next = viewController();
    if (auto* container = dynamic_cast<SwitchableViewContainer*>(next)) {
        container->popViewControllerAnimated(true);
    } else if (auto* controller = dynamic_cast<UIViewController*>(next)) {
        if (tsr::UINavigationController* navigation = controller->navigationController())
            navigation->popViewControllerAnimated(true);
    }
}

}  // namespace tsr
