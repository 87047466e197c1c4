/*
 * Runs the border page as a table that is its own data source and delegate, and builds the
 * arrowhead picker that page can push. A control or row writes its value straight into the line
 * style held by the chooser, then one call with a change bit tells the listener, so the listener
 * can read the new value from the style. Arrowhead picks travel further: the grid changes the
 * line, tells its controller, and the controller tells the border chooser, which reports them like
 * its own changes. The style, the line and the listeners are plain pointers that this code does
 * not own, so they must stay alive as long as the views use them. The switch, slider, width label
 * and colour preview are each made once and moved into whichever cell currently shows them.
 */
#include "Classes/UI/Choosers/BorderChooserView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Classes/UI/Choosers/ObjectStyleChooserCells.h"
#include "Classes/UI/Choosers/ShapePreviewViews.h"
#include "Classes/UI/Choosers/SwitchableViewController.h"
#include "Classes/UI/foundation/DrawingFunctions.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextDrawing.h"

namespace tsr {

using objectstyle::LocalizedText;

namespace {

// These values are the table's own section indexes, so they must stay consecutive from 0. The
// first one is shown even when the border is off.
enum BorderSection : int32_t { kBorderSectionOnOff = 0, kBorderSectionLine = 1, kBorderSectionDashes = 2 };
// A dash row's index is also the dash style code written into the outline, so the row order cannot
// change without changing what a tap stores.
constexpr int32_t kBorderDashRows = 5;

// A width as the chooser keeps it: the slider's whole part within the range it offers, so a value
// from anywhere (a cleared or stale slider) never writes an outline outside 1 to 25.
int32_t clampedBorderWidth(double value) {
    // A NaN would pass through the clamp unchanged and has no valid integer conversion. Infinities
    // also end up here, so positive infinity gives 1, not 25.
    if (!std::isfinite(value)) return kBorderMinimumWidth;
    // The fraction is dropped before the clamp: 7.9 becomes 7, 0.4 becomes 0 and is then raised to
    // 1, and 40 is lowered to 25.
    const double whole = std::trunc(value);
    return int32_t(std::clamp(whole, double(kBorderMinimumWidth), double(kBorderMaximumWidth)));
}

}  // namespace

// Each pair is a painted length followed by a gap, chosen for the 6 point line that the preview
// draws: 6 on and 6 off gives squares. Round dots have a painted length of 0, so they show up only
// because drawRect also sets round caps, which turn each empty dash into a dot 6 wide, with
// centres 12 apart. An empty pattern means a solid line.
std::vector<double> LineStyleDashPattern(int32_t dashStyle) {
    switch (dashStyle) {
        case kTessaryLineSquareDots: return {6, 6};
        case kTessaryLineDashed: return {12, 12};
        case kTessaryLineLongDashes: return {24, 24};
        case kTessaryLineRoundDots: return {0, 12};
        default: return {};
    }
}

LineStyleView::LineStyleView(const Rect& frame, int32_t dashStyle) : UIView(frame), m_eDashStyle(dashStyle) {
    setBackgroundColor(UIColor::clearColor());
}

// The dash pattern and the cap are context state, so they are set inside a save and restore pair
// and do not leak into later drawing. The line runs at mid height from 10% to 90% of the width,
// for example from 30 to 270 in a view 300 wide.
void LineStyleView::drawRect(const Rect& rect, graphics::Context* context) {
    UIView::drawRect(rect, context);
    if (!context) return;
    context->saveGState();
    context->setLineDash(0, LineStyleDashPattern(m_eDashStyle));
    if (m_eDashStyle == kTessaryLineRoundDots) context->setLineCap(graphics::LineCap::Round);
    context->setStrokeColor(graphics::Color::rgb(0, 0, 0, 1));
    context->setLineWidth(6);
    const Size size = frame().size;
    context->moveToPoint(0.1 * size.width, 0.5 * size.height);
    context->addLineToPoint(0.9 * size.width, 0.5 * size.height);
    context->strokePath();
    context->restoreGState();
}

bool HasLineStyleView(const std::vector<Ref<UIView>>& views) {
    return std::any_of(views.begin(), views.end(),
                       [](const Ref<UIView>& view) { return dynamic_cast<LineStyleView*>(view.get()) != nullptr; });
}

// Can run again on a cell that is already set up: the checkmark is renewed each time, but an
// existing preview is kept with the dash code it was built with. A row outside 0 to 4 is treated
// as code 0, for the checkmark as well as the preview.
void SetupLineStyleCell(UITableViewCell* cell, int32_t row, int32_t currentDashStyle) {
    const int32_t code = row >= 0 && row < kBorderDashRows ? row : 0;
    cell->setAccessoryType(code == currentDashStyle ? UITableViewCell::AccessoryCheckmark
                                                    : UITableViewCell::AccessoryNone);
    UIView* content = cell->contentView();
    if (HasLineStyleView(content->subviews())) return;
    const Size size = content->frame().size;
    Ref<LineStyleView> preview = make<LineStyleView>(RectMake(0, 0, size.width - 20, size.height), code);
    preview->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    content->addSubview(preview);
}

BorderChooserView::BorderChooserView() : UITableView(StylePlain) { initBorderChooser(); }

BorderChooserView::BorderChooserView(const Rect& frame, Style style) : UITableView(frame, style) {
    initBorderChooser();
}

// The table points back at this object as data source and delegate. Both links are cut here
// because the base table's destructor runs after this part of the object is gone.
BorderChooserView::~BorderChooserView() {
    setDataSource(nullptr);
    setDelegate(nullptr);
}

// Touches on the slider are refused for the table's gesture recognizers, so dragging the slider
// does not scroll the list. Other touches get the table's usual answer.
bool BorderChooserView::gestureRecognizerShouldReceiveTouch(UIGestureRecognizer* recognizer, UITouch* touch) {
    return !objectstyle::TouchIsOnSlider(touch, this) &&
           UITableView::gestureRecognizerShouldReceiveTouch(recognizer, touch);
}

void BorderChooserView::initBorderChooser() {
    setDataSource(this);
    setDelegate(this);
}

// Copies the width and dash code out of the style and remembers the shape that owns it, which the
// arrowhead row later needs as a line. A null style resets all of these to zero or null.
void BorderChooserView::SetLineStyle(TessaryLineStyle* style) {
    m_pLineStyle = style;
    // The limits keep a huge stored width within what an int32_t can hold. The fraction is
    // dropped, so an outline 0.6 wide counts as 0 here and is raised to 1 when the border is next
    // switched on.
    m_iThickness = style ? int32_t(std::trunc(std::clamp(style->GetThickness(), -1e6, 1e6))) : 0;
    m_eDashStyle = style ? style->GetStyle() : 0;
    m_pTessaryBase = style ? style->m_pShape : nullptr;
}

// Without a style, or with the border off, just the on/off row is left. This is why
// borderOnOffChanged has to reload the table.
int32_t BorderChooserView::numberOfSectionsInTableView(UITableView*) {
    return m_pLineStyle && m_pLineStyle->GetHasLine() ? 3 : 1;
}

int32_t BorderChooserView::tableViewNumberOfRowsInSection(UITableView*, int32_t section) {
    switch (section) {
        case kBorderSectionOnOff: return 1;
        // The arrowhead row comes last, so leaving it out does not shift the colour and width
        // rows.
        case kBorderSectionLine: return m_bHandleArrowHeads ? 3 : 2;
        case kBorderSectionDashes: return kBorderDashRows;
        default: return 0;
    }
}

Ref<UITableViewCell> BorderChooserView::tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) {
    Ref<UITableViewCell> cell = objectstyle::ReusedCell(table, path, UITableViewCell::CellStyleValue1);
    objectstyle::StyleRowTitle(cell.get());
    if (path.section == kBorderSectionOnOff && path.row == 0) {
        cell->setText(LocalizedText(u"Border"));
        setupBorderOnOffCell(cell.get());
    } else if (path.section == kBorderSectionLine && path.row == 0) {
        cell->setText(LocalizedText(u"Color"));
        cell->setAccessoryType(UITableViewCell::AccessoryDisclosureIndicator);
        if (!m_previewRect) {
            const Size content = cell->contentView()->frame().size;
            m_previewRect =
                make<ColorPreviewRect>(RectMake(content.width - 100, (cell->frame().size.height - 30) / 2, 50, 30));
            m_previewRect->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
        }
        // A reload may bring a different cell for this row, so the one preview is moved to it.
        // Adding a view to a new parent takes it out of the old one.
        if (m_previewRect->superview() != cell->contentView()) cell->contentView()->addSubview(m_previewRect);
        // Colours are packed with alpha in the lowest byte, so the fallback without a style is
        // opaque black.
        m_previewRect->setSelectedColor(m_pLineStyle ? m_pLineStyle->GetColor_() : 0x000000FF);
        m_previewRect->setNeedsDisplay();
    } else if (path.section == kBorderSectionLine && path.row == 1) {
        cell->setText(LocalizedText(u"Width"));
        cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
        setupBorderWidthCell(cell.get());
    } else if (path.section == kBorderSectionLine && path.row == 2) {
        cell->setText(LocalizedText(u"Arrowheads"));
        cell->setAccessoryType(UITableViewCell::AccessoryDisclosureIndicator);
    } else if (path.section == kBorderSectionDashes) {
        SetupLineStyleCell(cell.get(), path.row, m_eDashStyle);
    }
    return cell;
}

void BorderChooserView::setupBorderOnOffCell(UITableViewCell* cell) {
    cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
    if (!m_borderOnOff) {
        m_borderOnOff = make<tsr::UISwitch>();
        // The style is read just when the switch is made; on later passes the same switch, with
        // its own state, is put back into the row.
        m_borderOnOff->setOn(m_pLineStyle && m_pLineStyle->GetHasLine());
        m_borderOnOff->addTarget([this](UIControl*, UIEvent*) { borderOnOffChanged(); }, UIControlEventValueChanged);
    }
    if (cell->accessoryView() != m_borderOnOff.get()) cell->setAccessoryView(m_borderOnOff);
}

void BorderChooserView::setupBorderWidthCell(UITableViewCell* cell) {
    UIView* content = cell->contentView();
    // The label is always added together with the slider, so checking the slider's parent covers
    // both.
    if (m_thicknessSlider && m_thicknessSlider->superview() == content) return;
    const Size size = content->frame().size;
    const double t = text::SizeWithFont(u"Width", cell->textLabel()->font()).width;
    if (!m_thicknessSlider) {
        // The slider starts 20 points after the title and ends 10 points before the label. With a
        // content width of 320 and a title 50 wide, the slider spans 70 to 250 and the label 260
        // to 300.
        m_thicknessSlider = make<tsr::UISlider>(RectMake(t + 20, 0, size.width - 50 - t - 40, size.height));
        m_thicknessSlider->setContinuous(true);
        m_thicknessSlider->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        m_thicknessSlider->setMinimumValue(kBorderMinimumWidth);
        m_thicknessSlider->setMaximumValue(kBorderMaximumWidth);
        m_thicknessSlider->setValue(m_pLineStyle ? std::trunc(m_pLineStyle->GetThickness()) : kBorderMinimumWidth);
        m_thicknessSlider->addTarget(
            [this](UIControl* sender, UIEvent*) { thicknessChanged(static_cast<tsr::UISlider*>(sender)); },
            UIControlEventValueChanged);
        m_thicknessLabel = make<UILabel>(RectMake(size.width - 20 - 40, 0, 40, size.height));
        m_thicknessLabel->setTextColor(UIColor::colorWithRedGreenBlueAlpha(0.1, 0.2, 0.7, 1));
        m_thicknessLabel->setBackgroundColor(UIColor::clearColor());
        m_thicknessLabel->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
        // Has to come after both views exist, since the update returns early if either is missing.
        UpdateThicknessLabelText();
    }
    content->addSubview(m_thicknessSlider);
    content->addSubview(m_thicknessLabel);
}

void BorderChooserView::UpdateThicknessLabelText() {
    if (!m_thicknessSlider || !m_thicknessLabel) return;
    const int32_t width = int32_t(std::trunc(m_thicknessSlider->value()));
    m_thicknessLabel->setText(String::fromUTF8(std::to_string(width) + "px"));
}

void BorderChooserView::tellListener(uint32_t mask) {
    if (m_viewDelegate) m_viewDelegate->propertiesChangedInBorderChooserView(this, mask);
}

// The style is written before the listener is told, and the table is reloaded last so that the
// line and dash sections appear or disappear to match.
void BorderChooserView::borderOnOffChanged() {
    if (!m_pLineStyle || !m_borderOnOff) return;
    const bool on = m_borderOnOff->isOn();
    // An outline of width 0 would be on but invisible, so switching on gives it a width of 1.
    // Switching off leaves the width alone, so it comes back when the border is switched on again.
    if (m_iThickness == 0 && on) {
        m_iThickness = 1;
        m_pLineStyle->SetThickness(1.0);
    }
    m_pLineStyle->SetHasLine(on);
    tellListener(kStyleChangedLineOnOff);
    reloadData();
}

// Runs repeatedly during a drag, because the slider is continuous. The table is not reloaded here,
// so the slider stays in place under the finger; just the label text is refreshed.
void BorderChooserView::thicknessChanged(tsr::UISlider* slider) {
    if (!slider || !m_pLineStyle) return;
    const int32_t width = clampedBorderWidth(slider->value());
    m_pLineStyle->SetThickness(double(width));
    m_iThickness = width;
    UpdateThicknessLabelText();
    tellListener(kStyleChangedLineThickness);
}

// Called by the pushed colour chooser for each change. Without a chooser, a fill or a line style
// nothing is written, but the listener is still told and the table still reloads, which repaints
// the colour preview.
void BorderChooserView::propertiesChangedInPageableFillChooserView(PageableFillChooserView* chooser) {
    TessaryFillStyle* picked = chooser ? chooser->GetFillStyle() : nullptr;
    if (picked && m_pLineStyle) {
        m_pLineStyle->SetColor(picked->GetColor());
        // The outline keeps its colour opaque like the fill; the pick's transparency ("No Fill")
        // goes to its opacity, as the fill chooser does for a fill.
        if (m_pLineStyle->GetOpacity() != picked->GetOpacity()) m_pLineStyle->SetOpacity(picked->GetOpacity());
    }
    tellListener(kStyleChangedLineColor);
    reloadData();
}

// The line itself has already been changed by the grid. The mask has no bit for arrowheads, so the
// change goes out under the dash style bit.
void BorderChooserView::propertiesChangedInArrowheadViewController() { tellListener(kStyleChangedLineDashStyle); }

// Returning no path blocks the selection. The on/off and width rows are worked through their own
// controls, so tapping the row itself does nothing.
std::optional<UIIndexPath> BorderChooserView::tableViewWillSelectRowAtIndexPath(UITableView*, UIIndexPath path) {
    if (path.section == kBorderSectionDashes) return path;
    if (path.section == kBorderSectionLine && (path.row == 0 || path.row == 2)) return path;
    return std::nullopt;
}

void BorderChooserView::pushFromContainer(Ref<UIViewController> controller) {
    // Navigation works only while this view sits directly inside a SwitchableViewContainer. Under
    // any other parent the controller is dropped and no page opens.
    if (auto* container = dynamic_cast<SwitchableViewContainer*>(superview()))
        container->pushViewController(std::move(controller), true);
}

void BorderChooserView::tableViewDidSelectRowAtIndexPath(UITableView*, UIIndexPath path) {
    if (path.section == kBorderSectionDashes) {
        // The row index is the dash code. The cached copy must change along with the style,
        // because the reload below places the checkmark from the cached one.
        m_eDashStyle = path.row;
        if (m_pLineStyle) m_pLineStyle->SetStyle(path.row);
        tellListener(kStyleChangedLineDashStyle);
        deselectRowAtIndexPath(path, true);
        reloadData();
    } else if (path.section == kBorderSectionLine && path.row == 2) {
        Ref<ArrowheadViewController> arrows = make<ArrowheadViewController>(UITableView::StyleGrouped);
        arrows->setTitle(LocalizedText(u"Arrowhead Options"));
        // The cast gives null when the owning shape is not a line; the grid then shows no ticks
        // and its picks change no line. The line must be set before the page builds its cell,
        // because the grid takes it over at that point.
        arrows->setLineObject(dynamic_cast<TessaryLine*>(m_pTessaryBase));
        // The pushed page keeps a plain pointer to this chooser, so the chooser must outlive it.
        arrows->setViewDelegate(this);
        pushFromContainer(arrows);
        deselectRowAtIndexPath(path, true);
    } else if (path.section == kBorderSectionLine && path.row == 0) {
        Ref<FillColorViewController> colours = make<FillColorViewController>();
        // Its chooser exists once its view does; the colour and listener go to that chooser.
        colours->view();
        colours->SetColor(m_pLineStyle ? m_pLineStyle->GetColor() : 0x000000FF);
        colours->SetPageableFillChooserViewDelegate(this);
        colours->setTitle(LocalizedText(u"Choose Line Color"));
        pushFromContainer(colours);
        deselectRowAtIndexPath(path, true);
    }
}

// --- the arrowhead grid -----------------------------------------------------------------------

namespace {

// The styles of the example lines in child order: the rows' kinds, start then end.
constexpr int32_t kArrowGridStyles[] = {1, 1, 3, 3, 4, 4, 2, 2};

}  // namespace

// The examples come in pairs, one pair for each row below "None": even indexes carry a start head
// and belong to the left half, odd ones an end head on the right. Layout and hit testing both
// compute with this order.
UIArrowChooserView::UIArrowChooserView(const Rect& frame) : BaseOfficeDocumentFrameView(frame) {
    setBackgroundColor(UIColor::clearColor());
    for (size_t i = 0; i < std::size(kArrowGridStyles); ++i) {
        Ref<BaseOfficeDocumentFrameView> example = exampleArrowLineWithArrowheadStyle(kArrowGridStyles[i], i % 2 == 0);
        // Touches must reach the grid, which works out the choice from the position, so the
        // examples do not take any themselves.
        example->setUserInteractionEnabled(false);
        addSubview(example);
        m_exampleLines.push_back(example);
    }
}

UIArrowChooserView::~UIArrowChooserView() = default;

// Just one end gets an arrowhead, and chooseArrowheadAtPoint reads the style back from that same
// end. The line lies at y 25, the middle of a 50 point row.
Ref<BaseOfficeDocumentFrameView> UIArrowChooserView::exampleArrowLineWithArrowheadStyle(int32_t style, bool atStart) {
    Ref<TessaryLine> line = make<TessaryLine>(nullptr);
    line->SetPosition_(10, 25);
    line->SetEnd_(90, 25);
    line->SetLineThickness_(6);
    line->SetHasLine_(true);
    if (atStart) line->SetStartArrowheadStyle_(style);
    else line->SetEndArrowheadStyle_(style);
    Ref<ExampleLine> example = make<ExampleLine>(Rect{});
    example->SetQuilletObjectBase(line.get());
    example->setParentFrame(this);
    return example;
}

void UIArrowChooserView::layoutSubviews() {
    BaseOfficeDocumentFrameView::layoutSubviews();
    const double W = frame().size.width;
    for (size_t i = 0; i < m_exampleLines.size(); ++i) {
        const double x = i % 2 == 1 ? W / 2 + 10 : 10;
        // Row 0 holds the "None" captions, so the examples start one row down. With a width of
        // 300, example 3 is on the right at x 160, y 100, and is 110 wide.
        m_exampleLines[i]->setFrame(RectMake(x, kRowHeight * double(1 + i / 2), W / 2 - 40, kRowHeight));
    }
}

int32_t UIArrowChooserView::rowFromArrowheadType(int32_t style) {
    // Indexed by style code, this is the inverse of the order in kArrowGridStyles: style 2 is
    // drawn in row 4, style 3 in row 2 and style 4 in row 3. The two tables must change together
    // or the ticks land beside the wrong arrow. Unknown codes tick "None".
    static constexpr int32_t rows[] = {0, 1, 4, 2, 3};
    return style >= 0 && style < int32_t(std::size(rows)) ? rows[style] : 0;
}

void UIArrowChooserView::drawRect(const Rect& rect) {
    graphics::Context* context = graphics::GetCurrentContext();
    if (!context) return;
    const double w = rect.size.width, h = rect.size.height;
    context->saveGState();
    // Smoothing is off just for the thin grid lines, to keep them crisp, and goes back on before
    // the text and ticks are drawn.
    context->setShouldAntialias(false);
    context->setStrokeColor(graphics::Color::grey(0.5, 1));
    context->setLineWidth(1);
    for (int32_t y = 50; y <= 200; y += 50) {
        context->moveToPoint(0, y);
        context->addLineToPoint(w, y);
    }
    context->moveToPoint(w / 2, 0);
    context->addLineToPoint(w / 2, h);
    context->strokePath();
    context->setShouldAntialias(true);
    const Ref<String> none = LocalizedText(u"None");
    const Ref<text::TextFont> font = UISystemFont(20);
    const double captionHeight = text::SizeWithFont(none->view(), font.get()).height;
    // Centres the caption vertically in the first row: a caption 24 high starts at y 13. It is
    // drawn twice, once for each half.
    const double y = (kRowHeight - captionHeight) / 2;
    context->setFillColor(graphics::Color::rgb(0, 0, 0, 1));
    for (const double x : {0.0, w / 2}) {
        const Rect box = RectMake(x, y, w / 2, kRowHeight);
        context->saveGState();
        context->clipToRect(box);
        text::DrawStringInRect(context, none->view(), font.get(), box, text::LineBreakMode::CharacterWrap,
                               text::TextAlignment::Center);
        context->restoreGState();
    }
    drawTicks(rect);
    context->restoreGState();
}

// The two ends are ticked independently, so the left and right ticks can be in different rows.
void UIArrowChooserView::drawTicks(const Rect&) {
    if (!m_lineObject) return;
    drawTickInRow(rowFromArrowheadType(m_lineObject->GetStartArrowheadStyle()), true);
    drawTickInRow(rowFromArrowheadType(m_lineObject->GetEndArrowheadStyle()), false);
}

void UIArrowChooserView::drawTickInRow(int32_t row, bool left) {
    graphics::Context* context = graphics::GetCurrentContext();
    if (!context) return;
    const double W = frame().size.width;
    // The right edge of the chosen half. The tick is 15 wide and ends 7.5 points before that edge,
    // taking up the middle third of the row's height. In a view 300 wide, a left tick in row 2
    // spans x 127.5 to 142.5 and y from about 116.7 to 133.3.
    const double X = left ? W / 2 : W;
    const double bx = X - 30 + 7.5, by = kRowHeight * row + kRowHeight / 3;
    const double bw = 15, bh = kRowHeight - 2 * kRowHeight / 3;
    context->saveGState();
    context->setStrokeColor(graphics::Color::rgb(0.2, 0.4, 0.7, 1));
    context->setLineWidth(3);
    context->moveToPoint(bx, by + bh / 2);
    context->addLineToPoint(bx + bw / 2, by + bh);
    context->addLineToPoint(bx + bw, by);
    context->strokePath();
    context->restoreGState();
}

// The grid takes the whole touch itself: the frame-view handling would select and drag it.
void UIArrowChooserView::touchesBegan(const UITouchSet&, UIEvent*) {}
void UIArrowChooserView::touchesMoved(const UITouchSet&, UIEvent*) {}

// Since touch down and movement do nothing, the choice depends on where the finger lifts, not on
// where it landed.
void UIArrowChooserView::touchesEnded(const UITouchSet& touches, UIEvent*) {
    chooseArrowheadAtPoint(touches.empty() ? Point{0, 0} : touches.front()->locationInView(this));
}

bool UIArrowChooserView::chooseArrowheadAtPoint(Point p) {
    // Values that are not finite cannot be turned into a row index, so they are turned away before
    // the division and conversion.
    if (!std::isfinite(p.y) || !std::isfinite(p.x)) return false;
    const double whole = std::floor(p.y / kRowHeight);
    // Below the last row there is no example line to take a style from.
    if (whole >= kRows) return false;
    // A point above the grid counts as the "None" row. For example, y 120 gives row 2, and y 250
    // has already been refused as row 5.
    const int32_t row = whole < 0 ? 0 : int32_t(whole);
    const bool left = p.x < frame().size.width / 2;
    int32_t style = 0;
    if (row > 0) {
        // Row 1 uses examples 0 and 1, row 2 uses 2 and 3, and so on: row 3 on the left is 6 - 2 =
        // 4, on the right 6 - 1 = 5. Row 0 has no example and keeps style 0.
        BaseOfficeDocumentFrameView* example = m_exampleLines[size_t(2 * row - (left ? 2 : 1))].get();
        auto* line = dynamic_cast<TessaryLine*>(example->GetQuilletObjectBase());
        if (!line) return false;
        style = left ? line->GetStartArrowheadStyle() : line->GetEndArrowheadStyle();
    }
    if (m_lineObject) {
        if (left) m_lineObject->SetStartArrowheadStyle(style);
        else m_lineObject->SetEndArrowheadStyle(style);
    }
    // The line is changed first so that the listener sees the new style. It is told even when no
    // line is set or the same style is picked again.
    if (m_viewDelegate) m_viewDelegate->propertiesChangedInArrowChooserView(this);
    setNeedsDisplay();
    return true;
}

// The style argument is ignored: the table is grouped whatever the caller passes.
ArrowheadViewController::ArrowheadViewController(UITableView::Style)
    : UITableViewController(UITableView::StyleGrouped) {
    setContentSizeForViewInPopover({320, 480});
}

int32_t ArrowheadViewController::tableViewNumberOfRowsInSection(UITableView*, int32_t section) {
    return section == 0 ? 1 : 0;
}

// The single row is as tall as the whole grid, 5 times 50 or 250 points.
double ArrowheadViewController::tableViewHeightForRowAtIndexPath(UITableView*, UIIndexPath) {
    return UIArrowChooserView::kRowHeight * UIArrowChooserView::kRows;
}

// The row itself cannot be selected; the grid inside it handles the touches.
std::optional<UIIndexPath> ArrowheadViewController::tableViewWillSelectRowAtIndexPath(UITableView*, UIIndexPath) {
    return std::nullopt;
}

Ref<UITableViewCell> ArrowheadViewController::tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath) {
    const Ref<String> identifier = String::literal(u"Cell");
    Ref<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(identifier.get());
    if (!cell) {
        cell = ext::UITableViewCell::cellWithStyle(UITableViewCell::CellStyleDefault, identifier.get());
        objectstyle::SizeNewCellForTable(table, cell.get(), {0, 0});
    }
    // The grid is made once, with the line known at that moment. A later setLineObject on this
    // controller changes its own pointer but not the grid's.
    if (!m_arrowChooser) {
        const double width = cell->contentView()->frame().size.width;
        m_arrowChooser = make<UIArrowChooserView>(
            RectMake(0, 0, width - 20, UIArrowChooserView::kRowHeight * UIArrowChooserView::kRows));
        m_arrowChooser->setLineObject(m_lineObject);
        m_arrowChooser->setViewDelegate(this);
    }
    if (m_arrowChooser->superview() != cell->contentView()) cell->contentView()->addSubview(m_arrowChooser);
    return cell;
}

// Passes the grid's report up, without saying which end changed; a listener that needs to know has
// to read the line.
void ArrowheadViewController::propertiesChangedInArrowChooserView(UIArrowChooserView*) {
    if (m_viewDelegate) m_viewDelegate->propertiesChangedInArrowheadViewController();
}

}  // namespace tsr
