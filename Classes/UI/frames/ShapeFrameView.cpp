#include "Classes/UI/frames/ShapeFrameView.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <vector>

#include "Classes/UI/frames/PathAction.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIEvent.h"

namespace tsr {

namespace {

// Subtracts 2 pi while the angle is 2 pi or more; below that it is returned unchanged.
double shapeFrameNormalizeAngle(double radians) {
    if (!std::isfinite(radians)) return 0;
    const double twoPi = 2 * std::numbers::pi;
    if (radians >= twoPi) radians = std::fmod(radians, twoPi);
    return radians;
}

// How many of a path's points to stroke with dashes. A connector's outline runs out and back
// again so that, closed, it encloses nothing; dashed, the way back would lay its dashes over the
// way out's gaps and the line would show solid, so only the way out is stroked. Any other path is
// stroked whole.
size_t shapeFrameDashedPointCount(const TessaryPath& path) {
    const auto& points = path.m_pPoints;
    std::vector<size_t> corners;  // indexes of the move and line points, in order
    for (size_t i = 0; i < points.size(); ++i) {
        const TessaryPathPoint* p = points[i].get();
        if (!p) continue;
        if (p->m_type == TessaryPathPoint::kMove || p->m_type == TessaryPathPoint::kLine) {
            if (p->m_type == TessaryPathPoint::kMove && !corners.empty() && i + 2 < points.size()) return points.size();
            corners.push_back(i);
        } else if (p->m_type != TessaryPathPoint::kClose || i + 1 != points.size()) {
            return points.size();
        }
    }
    const size_t n = corners.size();
    if (n < 3 || !points[corners[0]] || points[corners[0]]->m_type != TessaryPathPoint::kMove) return points.size();
    for (size_t k = 0; k < n / 2; ++k) {
        const TessaryPathPoint& a = *points[corners[k]];
        const TessaryPathPoint& b = *points[corners[n - 1 - k]];
        if (a.m_x1_ != b.m_x1_ || a.m_y1_ != b.m_y1_) return points.size();
    }
    return corners[(n - 1) / 2] + 1;
}

ShapeFrameView::ShapeTextViewMaker& shapeTextViewMaker() {
    static ShapeFrameView::ShapeTextViewMaker maker = nullptr;
    return maker;
}

ShapeTextPlacement* placementOf(UIView* view) { return dynamic_cast<ShapeTextPlacement*>(view); }

}  // namespace

ShapeFrameView::~ShapeFrameView() {
    if (ShapeTextPlacement* placement = placementOf(m_pShapeTextView.get())) placement->PlacedOwnerGone();
}

void ShapeFrameView::SetShapeTextViewMaker(ShapeTextViewMaker maker) { shapeTextViewMaker() = maker; }

void ShapeFrameView::SetQuilletObjectBase(TessaryObjectBase* object) {
    BaseOfficeDocumentFrameView::SetQuilletObjectBase(object);
    if (SupportsEmbeddedText() && !m_pShapeTextView) {
        if (ShapeTextViewMaker maker = shapeTextViewMaker()) m_pShapeTextView = maker(this, object);
        if (!m_pShapeTextView) {
            // No text view registered: an empty view keeps its place, laid out as one would be.
            m_pShapeTextView = make<UIView>(GetTextFrame());
            m_pShapeTextView->setUserInteractionEnabled(false);
            m_pShapeTextView->setBackgroundColor(UIColor::clearColor());
            m_pShapeTextView->setOpaque(false);
            if (auto* rectangle = dynamic_cast<QuilletRectangle*>(object); rectangle && rectangle->IsTextBox())
                m_eVerticalAlign = 0;
        }
        auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(object);
        if (shape && shape->GetTextRotation() != 0) {
            const double a = shape->GetTextRotation(), c = std::cos(a), s = std::sin(a);
            m_pShapeTextView->setTransform({c, s, -s, c, 0, 0});
        }
        if (ShapeTextPlacement* placement = placementOf(m_pShapeTextView.get()))
            placement->SetPlacedScaleFactor(m_fTextScaleFactor * scaleFactor());
        addSubview(m_pShapeTextView);
        DoPositionShapeTextView(true);
    }
    shapeOpacity = GetOpacity();
}

void ShapeFrameView::ReloadEmbeddedText() {
    if (m_pShapeTextView) {
        if (ShapeTextPlacement* placement = placementOf(m_pShapeTextView.get())) placement->PlacedOwnerGone();
        m_pShapeTextView->removeFromSuperview();
        m_pShapeTextView = nullptr;
    }
    // Held: setting the object again must not let the last reference go.
    Ref<TessaryObjectBase> object(GetQuilletObjectBase());
    SetQuilletObjectBase(object.get());
}

void ShapeFrameView::layoutSubviews() {
    BaseOfficeDocumentFrameView::layoutSubviews();
    // The text view takes the text rectangle first: a new frame leaves it at the old width.
    DoPositionShapeTextView(false);
    if (m_pShapeTextView && m_pShapeTextView->frame().size.width > 0)
        if (ShapeTextPlacement* placement = placementOf(m_pShapeTextView.get()))
            placement->RewrapPlacedDocument(int32_t(m_pShapeTextView->frame().size.width));
    DoPositionShapeTextView(true);
}

void ShapeFrameView::SetTextScaleFactor(float factor) {
    m_fTextScaleFactor = factor;
    setScaleFactor(scaleFactor());
}

void ShapeFrameView::setScaleFactor(float scale) {
    BaseOfficeDocumentFrameView::setScaleFactor(scale);
    if (ShapeTextPlacement* placement = placementOf(m_pShapeTextView.get()))
        placement->SetPlacedScaleFactor(m_fTextScaleFactor * scale);
    DoPositionShapeTextView(true);
}

void ShapeFrameView::SetShapeTextView(Ref<UIView> view) {
    if (m_pShapeTextView) m_pShapeTextView->removeFromSuperview();
    m_pShapeTextView = std::move(view);
    if (!m_pShapeTextView) return;
    addSubview(m_pShapeTextView);
    DoPositionShapeTextView(true);
}

namespace {

// The margins the shape text view keeps around its document, in document units: the text sits
// this far inside the frame it is given.
constexpr float kShapeTextOwnLeftMargin = 3;

// The view units an inch of the object's extent takes in its box; 0 for an empty extent.
double unitsPerInchOfBox(const TessaryObjectBase& object, const Rect& box) {
    double left = 0, top = 0, right = 0, bottom = 0;
    object.GetExtent(&left, &top, &right, &bottom);
    const double ratio = right - left > 0 ? box.size.width / (right - left)
                         : bottom - top > 0 ? box.size.height / (bottom - top)
                                            : 0;
    return std::isfinite(ratio) && ratio > 0 ? ratio : 0;
}

}  // namespace

Rect ShapeFrameView::InsetTextFrame(const Rect& frame) const {
    // The shape text of a slide or a document's page sits at the file's own insets; a sheet's keeps
    // the text view's margins.
    TessaryObjectBase* object = GetQuilletObjectBase();
    auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(object);
    Object* root = shape ? object->GetRootParent() : nullptr;
    if (!shape || !(cast<SlideBase>(root) || cast<FloatingItem>(root) || cast<InlineItem>(root))) return frame;
    Ref<TessaryDocumentObject> text = shape->embeddedText(false);
    if (!text) return frame;
    const BaseOfficeDocumentFrameView* parent = parentFrame();
    const BaseOfficeDocumentFrameView* units = parent ? parent : this;
    // The insets are inches, as the object's extent is. A page's frame has no parent frame to map
    // them: the page placed it from that extent, so the box's units per inch are the page's.
    const double perInch = parent || cast<SlideBase>(root) ? 0 : unitsPerInchOfBox(*object, GetContainerRect());
    const auto inset = [&](double inches) {
        const float v = perInch > 0 ? float(inches * perInch) : units->UnitFromLogicalUnit(inches);
        return std::isfinite(v) && v > 0 ? v : 0.0f;
    };
    // The text view's own margin is part of the left inset.
    const float own = kShapeTextOwnLeftMargin * m_fTextScaleFactor * scaleFactor();
    const float left = inset(text->GetLeftInset()) - own, right = inset(text->GetRightInset());
    const float top = inset(text->GetTopInset()), bottom = inset(text->GetBottomInset());
    const float w = std::max(0.0f, frame.size.width - left - right);
    const float h = std::max(0.0f, frame.size.height - top - bottom);
    return {frame.origin.x + left, frame.origin.y + top, w, h};
}

void ShapeFrameView::FitShapeTextToFrame() {
    auto* placement = dynamic_cast<ShapeTextPlacement*>(m_pShapeTextView.get());
    auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(GetQuilletObjectBase());
    Ref<TessaryDocumentObject> text = shape ? shape->embeddedText(false) : nullptr;
    if (!placement || !text || !text->GetShrinkTextOnOverflow()) return;
    // The steps of a body's shrinking: the font first, then the lines closer too.
    struct Step {
        double scale, reduction;
    };
    static constexpr Step steps[] = {{1.0, 0.0}, {0.9, 0.1}, {0.8, 0.2}, {0.7, 0.2}, {0.6, 0.2},
                                     {0.5, 0.2}, {0.4, 0.2}, {0.3, 0.2}, {0.25, 0.2}};
    constexpr size_t last = std::size(steps) - 1;
    const Transform kept = transform();
    setTransform(Transform());
    const Rect r = InsetTextFrame(GetTextFrame());
    setTransform(kept);
    if (!(r.size.width > 0) || !(r.size.height > 0)) return;
    placement->SetPlacedDocumentWidth(int32_t(r.size.width));
    // The step nearest the fit the text is drawn at now (a file's own fit may lie between two).
    size_t at = 0;
    for (size_t i = 1; i <= last; ++i)
        if (std::abs(steps[i].scale - text->GetFitFontScale()) < std::abs(steps[at].scale - text->GetFitFontScale()))
            at = i;
    double scale = text->GetFitFontScale(), reduction = text->GetFitLineSpacingReduction();
    const auto moveTo = [&](size_t i) {
        placement->RescalePlacedText(scale, steps[i].scale, reduction, steps[i].reduction);
        scale = steps[i].scale;
        reduction = steps[i].reduction;
        at = i;
    };
    const auto overflows = [&] {
        const double E =
            2 * placement->PlacedDocumentTopMargin() * scaleFactor() + placement->PlacedDocumentContentHeight();
        return E > r.size.height + 0.5;
    };
    if (scale != steps[at].scale || reduction != steps[at].reduction) moveTo(at);
    if (overflows()) {
        while (at < last && overflows()) moveTo(at + 1);
    } else {
        while (at > 0) {
            moveTo(at - 1);
            if (!overflows()) continue;
            moveTo(at + 1);
            break;
        }
    }
    text->SetTextFit_(scale, reduction);
}

bool ShapeFrameView::ShapeTextWraps() const {
    // A slide's shape text wraps at its frame unless its file says it does not; text on other
    // pages always does.
    TessaryObjectBase* object = GetQuilletObjectBase();
    auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(object);
    if (!shape || !cast<SlideBase>(object->GetRootParent())) return true;
    Ref<TessaryDocumentObject> text = shape->embeddedText(false);
    return !text || text->GetWrapText();
}

bool ShapeFrameView::ShapeGrowsToText() const {
    // Only a slide's shapes: how a page's or a sheet's growing text box grows is not measured.
    TessaryObjectBase* object = GetQuilletObjectBase();
    auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(object);
    if (!shape || !cast<SlideBase>(object->GetRootParent())) return false;
    Ref<TessaryDocumentObject> text = shape->embeddedText(false);
    return text && text->GetShapeGrowsToText();
}

void ShapeFrameView::DoPositionShapeTextView(bool adjustHeight) {
    if (!m_pShapeTextView) return;
    const Transform kept = transform();
    setTransform(Transform());
    Rect r = InsetTextFrame(GetTextFrame());
    auto* placement = dynamic_cast<ShapeTextPlacement*>(m_pShapeTextView.get());
    // Text that does not wrap keeps each line whole, running out of its frame on the side its
    // alignment leaves open, as the slide show draws it.
    if (placement && r.size.width >= 1 && !ShapeTextWraps()) {
        const int32_t width = int32_t(r.size.width);
        const float extra = float(placement->WidenPlacedDocumentUntilUnbroken(width) - width);
        if (extra > 0) {
            const int32_t alignment = placement->PlacedDocumentAlignment();
            if (alignment == 1) r.origin.x -= extra / 2;
            else if (alignment == 2) r.origin.x -= extra;
            r.size.width += extra;
        }
    }
    m_pShapeTextView->setFrame(r);
    if (placement) {
        if (r.size.width > 0) placement->SetPlacedDocumentWidth(int32_t(r.size.width));
        const double T = placement->PlacedDocumentTopMargin();
        const double E = 2 * T * scaleFactor() + placement->PlacedDocumentContentHeight();
        if (adjustHeight) {
            // Text taller than its frame keeps the frame's top and runs on below it, whatever the
            // anchoring: centred or raised from the bottom it would climb out of the frame's top,
            // a title above the slide's edge, where nobody can reach it. A shape its file grows to
            // its text is the exception: it grows about its anchoring (a centred one both ways, a
            // bottom-anchored one upward), so its text stands where the file's frame puts it.
            const bool overflows = E > r.size.height && !ShapeGrowsToText();
            switch (overflows ? 0 : m_eVerticalAlign) {
                case 0:
                case 3: m_pShapeTextView->setFrame(RectMake(r.origin.x, r.origin.y, r.size.width, T + E)); break;
                // Within the text frame, which the insets may have moved off the view's middle.
                case 1:
                case 4:
                    m_pShapeTextView->setFrame(
                        RectMake(r.origin.x, r.origin.y + (r.size.height - E) / 2 - T / 2, r.size.width, T + E));
                    break;
                case 2:
                case 5:
                    m_pShapeTextView->setFrame(RectMake(r.origin.x, r.origin.y + r.size.height - E, r.size.width, E));
                    break;
                default: break;
            }
        }
        placement->PlacedViewMoved();
    }
    m_pShapeTextView->setNeedsDisplay();
    setTransform(kept);
}

Point ShapeFrameView::GetFrameOffsetRelativeToParentOrigin() const {
    // The delegate's view of the superview's origin, plus this view's unturned origin there.
    Point p{0, 0};
    if (BaseOfficeDocumentFrameView* d = delegate(); d && superview()) p = superview()->convertPointToView({0, 0}, d);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) p = {0, 0};
    const Point o = unrotatedFrame().origin;
    return {p.x + o.x, p.y + o.y};
}

Rect ShapeFrameView::GetRectInner() const {
    auto* object = dynamic_cast<TessaryGraphicObjectBase*>(GetQuilletObjectBase());
    if (!object) return {0, 0, bounds().size.width, bounds().size.height};
    const Point offset = GetFrameOffsetRelativeToParentOrigin();
    const double ox = std::trunc(offset.x), oy = std::trunc(offset.y);
    const BaseOfficeDocumentFrameView* parent = parentFrame();
    const BaseOfficeDocumentFrameView* units = parent ? parent : this;
    QuilletPosition* position = object->GetPosition();
    QuilletPosition* end = object->GetEnd();
    const float x0 = units->UnitFromLogicalUnit(position->GetX()) - float(ox);
    const float y0 = units->UnitFromLogicalUnit(position->GetY()) - float(oy);
    const float x1 = units->UnitFromLogicalUnit(end->GetX()) - float(ox);
    const float y1 = units->UnitFromLogicalUnit(end->GetY()) - float(oy);
    return {x0, y0, x1 - x0, y1 - y0};
}

float ShapeFrameView::GetOpacity() const {
    auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(GetQuilletObjectBase());
    return shape ? float(shape->GetFillStyle()->GetOpacity()) : 1.0f;
}

void ShapeFrameView::SetOpacity(float opacity) {
    auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(GetQuilletObjectBase());
    if (shape) {
        if (ShapeMayBeFilled()) shape->SetFillOpacity(opacity);
        shape->SetLineOpacity(opacity);
    }
    shapeOpacity = opacity;
}

float ShapeFrameView::GetBorderWidth() const {
    auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(GetQuilletObjectBase());
    return shape ? float(shape->GetLineStyle()->GetThickness()) : 0.0f;
}

void ShapeFrameView::MoveObjectKeepingSize(double x, double y) {
    auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(GetQuilletObjectBase());
    if (!shape) return;
    const double px = shape->GetPosition()->GetX(), py = shape->GetPosition()->GetY();
    const double qx = shape->GetEnd()->GetX(), qy = shape->GetEnd()->GetY();
    shape->SetPosition(x, y);
    shape->SetEnd(qx - px + x, qy - py + y);
}

bool ShapeFrameView::IsGrouped() const {
    TessaryObjectBase* object = GetQuilletObjectBase();
    if (!object) return false;
    if (auto* group = dynamic_cast<TessaryObjectGroup*>(object->m_pParent)) return !group->IsControlGroup();
    return dynamic_cast<TessaryDiagram*>(object->m_pParent) != nullptr;
}

bool ShapeFrameView::shouldDrawFrame() const {
    BaseOfficeDocumentFrameView* d = delegate();
    return d && d->isSelectedFrame(this);
}

bool ShapeFrameView::shouldDrawHandles() const { return shouldDrawFrame() && !IsGrouped(); }

void ShapeFrameView::drawRect(const Rect& rect) {
    graphics::Context* context = graphics::GetCurrentContext();
    auto* object = dynamic_cast<TessaryGraphicObjectBase*>(GetQuilletObjectBase());
    if (!context) return;
    context->setAlpha(shapeOpacity);
    Ref<PathAction> action = make<PathAction>();
    action->m_rect = GetRectInner();
    action->scaleFactor = scaleFactor();
    if (object) {
        TessaryFillStyle* fill = object->GetFillStyle();
        if (fill && ShapeMayBeFilled()) {
            action->m_bFilling = true;
            action->m_pFillStyle = fill;
            action->m_bSubActionMode = true;
            constructPathForShape(context, action.get());
        }
        TessaryLineStyle* line = object->GetLineStyle();
        if (line && line->GetHasLine()) {
            // The shape's opacity is its fill's: a picture or colour seen through does not fade
            // the outline, which has an opacity of its own (the editor sets both together).
            const double lineOpacity = line->GetOpacity();
            context->setAlpha(std::isfinite(lineOpacity) ? std::clamp(lineOpacity, 0.0, 1.0) : 1.0);
            action->m_bFilling = false;
            action->m_pLineStyle = line;
            constructPathForShape(context, action.get());
        }
    }
    drawOther(rect);
    context->setAlpha(1.0);
    if (ShowsPlaceholderPrompt()) drawPlaceholderPrompt(context);
    BaseOfficeDocumentFrameView::drawRect(rect);
    drawOtherAfter(rect);
}

// --- the prompt of an empty placeholder -----------------------------------------------------

namespace {

// The font size the placeholder's own text would take: its first run's, else the kind's usual.
double placeholderPromptPoints(TessaryGraphicObjectBase* shape) {
    const int32_t kind = shape->GetShapeType();
    double points = (kind == 1 || kind == 3) ? 44 : kind == 18 ? 32 : 28;
    Ref<TessaryDocumentObject> text = shape->embeddedText(false);
    Document1* document = text ? text->GetDocument() : nullptr;
    Section1* section = document ? document->GetSection(0) : nullptr;
    auto* paragraph = section ? dynamic_cast<Paragraph1*>(section->GetObject(0)) : nullptr;
    auto* run = paragraph ? dynamic_cast<TextRun*>(paragraph->GetFirstObject()) : nullptr;
    double own = 0;
    if (CharacterStyle* style = run ? run->GetCharacterStyle() : nullptr; style && style->GetFontSize(&own))
        if (std::isfinite(own) && own >= 1 && own <= 400) points = own;
    return points;
}

}  // namespace

const char16_t* ShapeFrameView::PlaceholderPromptKey(int32_t shapeType) {
    switch (shapeType) {
        case 1:
        case 3: return u"Double tap to add title";
        case 18: return u"Double tap to add subtitle";
        case 2:
        case 21: return u"Double tap to add text";
        default: return nullptr;
    }
}

bool ShapeFrameView::ShowsPlaceholderPrompt() const {
    const BaseOfficeDocumentFrameView* d = delegate();
    auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(GetQuilletObjectBase());
    if (!d || !shape || !d->ShowsPlaceholderPrompts() || !PlaceholderPromptKey(shape->GetShapeType())) return false;
    if (IsEditingText()) return false;
    Ref<TessaryDocumentObject> text = shape->embeddedText(false);
    Document1* document = text ? text->GetDocument() : nullptr;
    // An empty text still holds its paragraph's mark.
    return !document || document->GetGlyphLength() <= 1;
}

void ShapeFrameView::drawPlaceholderPrompt(graphics::Context* context) {
    auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(GetQuilletObjectBase());
    const char16_t* key = shape ? PlaceholderPromptKey(shape->GetShapeType()) : nullptr;
    if (!key) return;
    const Rect box = GetRectInner();
    const Rect area = InsetTextFrame(GetTextFrame());
    const float size = float(placeholderPromptPoints(shape)) * m_fTextScaleFactor * scaleFactor();
    if (!(size >= 1) || !(area.size.width > 0) || !(area.size.height > 0)) return;
    context->saveGState();
    // The box a person taps into, dashed as a placeholder's outline.
    context->setStrokeColor(graphics::Color::grey(0.6));
    context->setLineWidth(1);
    context->setLineDash(0, {4, 3});
    context->strokeRect(RectInset(box, 0.5, 0.5));
    context->setLineDash(0, {});
    const std::u16string_view prompt = stringtable::Lookup(key).value_or(key);
    Ref<text::TextFont> font = text::TextFont::fontWithName(u"Arial", size);
    const bool body = shape->GetShapeType() == 2 || shape->GetShapeType() == 21;
    const Size measured =
        text::SizeWithFontConstrainedToWidth(prompt, font.get(), float(area.size.width), text::LineBreakMode::WordWrap);
    // Titles and subtitles centred as their text is; a body's prompt at its top left.
    const double top =
        body ? area.origin.y : area.origin.y + std::max(0.0, (double(area.size.height) - measured.height) / 2);
    context->clipToRect(area);
    context->setFillColor(graphics::Color::grey(0.55));
    text::DrawStringInRect(context, prompt, font.get(), RectMake(area.origin.x, top, area.size.width, area.size.height),
                           text::LineBreakMode::WordWrap,
                           body ? text::TextAlignment::Left : text::TextAlignment::Center);
    context->restoreGState();
}

void ShapeFrameView::constructPathForShape(graphics::Context* context, PathAction* action) {
    constructPathForPoints(context, GetRectInner(), action);
}

void ShapeFrameView::constructPathForPoints(graphics::Context* context, const Rect& r, PathAction* action) {
    auto* object = dynamic_cast<TessaryGraphicObjectBase*>(GetQuilletObjectBase());
    if (!object || !context || !action) return;
    auto mapX = [&](double x) { return r.origin.x + x * r.size.width; };
    auto mapY = [&](double y) { return r.origin.y + y * r.size.height; };
    context->beginPath();
    const bool dashed = !action->m_bFilling && action->m_pLineStyle && action->m_pLineStyle->GetStyle() != 0;
    for (const auto& path : object->GetPaths()) {
        if (!path) continue;
        const size_t count = dashed ? shapeFrameDashedPointCount(*path) : path->m_pPoints.size();
        for (size_t at = 0; at < count; ++at) {
            const auto& p = path->m_pPoints[at];
            if (!p) continue;
            switch (p->m_type) {
                case TessaryPathPoint::kMove: context->moveToPoint(mapX(p->m_x1_), mapY(p->m_y1_)); break;
                case TessaryPathPoint::kLine: context->addLineToPoint(mapX(p->m_x1_), mapY(p->m_y1_)); break;
                case TessaryPathPoint::kArc: {
                    const double rx = r.size.width * p->m_wR_, ry = r.size.height * p->m_hR_;
                    if (!(rx > 0 && ry > 0)) break;
                    const double s = shapeFrameNormalizeAngle(p->m_stAng);
                    const double e = shapeFrameNormalizeAngle(p->m_stAng + p->m_swAng);
                    const Point c = context->getPathCurrentPoint();
                    const double mx = c.x - rx * std::cos(s), my = c.y - ry * std::sin(s);
                    context->saveGState();
                    context->translateCTM(0, my);
                    context->scaleCTM(1, ry / rx);
                    context->translateCTM(0, -my);
                    context->addArc(mx, my, rx, s, e, p->m_bDir);
                    context->restoreGState();
                    break;
                }
                case TessaryPathPoint::kQuadratic:
                    context->addQuadCurveToPoint(mapX(p->m_x1_), mapY(p->m_y1_), mapX(p->m_x2_), mapY(p->m_y2_));
                    break;
                case TessaryPathPoint::kClose: context->closePath(); break;
                default:
                    context->addCurveToPoint(mapX(p->m_x1_), mapY(p->m_y1_), mapX(p->m_x2_), mapY(p->m_y2_),
                                             mapX(p->m_x3_), mapY(p->m_y3_));
                    break;
            }
        }
        if (action->m_bSubActionMode) action->performActionWithPath(path.get(), context);
    }
    if (!action->m_bSubActionMode) action->performActionWithPath(nullptr, context);
}

// --- editing the shape's text ---------------------------------------------------------------

bool ShapeFrameView::IsEditingText() const { return m_pShapeTextView && m_pShapeTextView->isFirstResponder(); }

void ShapeFrameView::EditShapeTextAtPoint(Point point) {
    if (!canBecomeFirstResponder() || !m_pShapeTextView || !m_pShapeTextView->canBecomeFirstResponder()) return;
    Ref<UIView> text = m_pShapeTextView;
    DoPositionShapeTextView(true);
    // Interaction after the responder change: this view's resigning switches it off.
    text->becomeFirstResponder();
    text->setUserInteractionEnabled(true);
    if (ShapeTextPlacement* placement = placementOf(text.get())) placement->PlaceCaretAtPoint(point);
    setNeedsDisplay();
}

bool ShapeFrameView::becomeFirstResponder() {
    if (SupportsEmbeddedText()) {
        if (!m_pShapeTextView) return true;
        if (m_pShapeTextView->isUserInteractionEnabled()) return m_pShapeTextView->becomeFirstResponder();
    }
    return BaseOfficeDocumentFrameView::becomeFirstResponder();
}

bool ShapeFrameView::resignFirstResponder() {
    BaseOfficeDocumentFrameView::resignFirstResponder();
    if (Ref<UIView> text = m_pShapeTextView) {
        text->setUserInteractionEnabled(false);
        if (text->isFirstResponder()) text->resignFirstResponder();
    }
    setNeedsDisplay();
    return true;
}

void ShapeFrameView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    Ref<ShapeFrameView> self(this);
    BaseOfficeDocumentFrameView::touchesEnded(touches, event);
    if (touches.empty() || !touches[0] || touches[0]->tapCount() != 2 || !m_pShapeTextView) return;
    EditShapeTextAtPoint(touches[0]->locationInView(m_pShapeTextView.get()));
}

void ShapeFrameView::applyUnsavedChanges() {
    if (Ref<UIView> text = m_pShapeTextView) {
        text->resignFirstResponder();
        text->becomeFirstResponder();
    }
}

}  // namespace tsr

namespace tsr {

void ShapeFrameView::possibleScrollCaret() {
    if (BaseOfficeDocumentFrameView* d = delegate()) d->contentChanged(this);
}

// --- the edit menu --------------------------------------------------------------------------

bool ShapeFrameView::canPerformAction(const std::string& action, Object*) const {
    const BaseOfficeDocumentFrameView* d = delegate();
    return action == "delete:" && !IsEditingText() && d &&
           d->RespondsToFrameViewMessage(FrameViewMessage::frameViewShouldBeRemoved);
}

bool ShapeFrameView::performAction(const std::string& action, Object* sender) {
    if (action != "delete:") return BaseOfficeDocumentFrameView::performAction(action, sender);
    if (!canPerformAction(action, sender)) return false;
    deleteShape();
    return true;
}

void ShapeFrameView::deleteShape() {
    Ref<ShapeFrameView> self(this);
    if (BaseOfficeDocumentFrameView* d = delegate()) d->frameViewShouldBeRemoved(this);
}

void ShapeFrameView::drawCaretInContext(graphics::Context* context) {
    auto* text = dynamic_cast<NewMagnifierViewDelegate*>(m_pShapeTextView.get());
    if (!context || !text) return;
    const Point origin = m_pShapeTextView->frame().origin;
    context->saveGState();
    context->translateCTM(origin.x, origin.y);
    text->drawCaretInContext(context);
    context->restoreGState();
}

void ShapeFrameView::drawSelection() {
    if (auto* text = dynamic_cast<NewMagnifierViewDelegate*>(m_pShapeTextView.get())) text->drawSelection();
}

void ShapeFrameView::setCaretOn(bool on) {
    if (auto* text = dynamic_cast<NewMagnifierViewDelegate*>(m_pShapeTextView.get())) text->setCaretOn(on);
}

void ShapeFrameView::showSelection(bool show) {
    if (ShapeTextPlacement* placement = placementOf(m_pShapeTextView.get())) placement->ShowPlacedSelection(show);
}

}  // namespace tsr
