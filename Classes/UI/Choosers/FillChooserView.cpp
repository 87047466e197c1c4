#include "Classes/UI/Choosers/FillChooserView.h"

#include <cmath>

#include "Classes/UI/Tinting.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/foundation/DrawingFunctions.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr {

namespace {

struct BuiltInSwatch {
    uint32_t start, end;
    int32_t segments;
};

// clang-format off
constexpr BuiltInSwatch kBuiltInSwatches[] = {
    {0xC898FFFF, 0x1C0020FF, 4}, {0x70CE72FF, 0x002000FF, 4}, {0x43C8FFFF, 0x002020FF, 4},
    {0xFF0000FF, 0x200000FF, 4}, {0xFF8000FF, 0x281400FF, 4}, {0xFFFF00FF, 0x202000FF, 4},
    {0xEEE2FFFF, 0xC898FFFF, 4}, {0xB7FFBFFF, 0x70CE72FF, 4}, {0xADE7FFFF, 0x43C8FFFF, 4},
    {0xFFB4B4FF, 0xFF0000FF, 4}, {0xFDD9A5FF, 0xFF8000FF, 4}, {0xFFFFB4FF, 0xFFFF00FF, 4},
    {0xFFFFFFFF, 0xFFFFFFFF, 1}, {0xC4C4C4FF, 0xC4C4C4FF, 1}, {0xA0A0A0FF, 0xA0A0A0FF, 1},
    {0x808080FF, 0x808080FF, 1}, {0x000000FF, 0x000000FF, 1}, {0xFFFFFF00, 0xFFFFFF00, 1},
};
// clang-format on
constexpr size_t kNoFillSwatch = 17;
constexpr double kSwatchRadius = 12;

Ref<UIColor> fillChooserBackground() { return UIColor::colorWithRedGreenBlueAlpha(0.9, 0.9, 0.93, 1); }

// The shade's rectangle inside a swatch of several shades, 3 points apart.
Rect shadeRectOf(const Rect& swatch, int32_t segments, int32_t shade) {
    const double height = std::trunc((swatch.size.height - (3.0 * segments - 3)) / segments);
    const double y = std::trunc(swatch.origin.y) + shade * (height + 3);
    return Rect{{swatch.origin.x, y}, {swatch.size.width, height}};
}

}  // namespace

ColorRect::ColorRect(uint32_t startColor, uint32_t endColor, int32_t segments, bool gradientFill, const String* text)
    : m_startColor(startColor), m_endColor(endColor), m_segments(segments), m_gradientFill(gradientFill) {
    setText(text);
}

void ColorRect::setText(const String* text) { m_text = text ? String::create(text->view()) : String::literal(u""); }

FillChooserView::FillChooserView(const Rect& frame) : UIView(frame) {
    const Ref<String> noFill = RirizoReruzu::LocalizeString(String::literal(u"No Fill").get(), 0);
    for (size_t i = 0; i < std::size(kBuiltInSwatches); ++i) {
        const BuiltInSwatch& s = kBuiltInSwatches[i];
        m_colorRects.push_back(make<ColorRect>(s.start, s.end, s.segments, false,
                                               i == kNoFillSwatch ? noFill.get() : String::literal(u"").get()));
    }
    setBackgroundColor(fillChooserBackground());
}

int32_t FillChooserView::GetNumberOfPages() const {
    const int32_t perPage = m_iColumns * m_iRows;
    if (perPage <= 0) return 0;
    return (int32_t(m_colorRects.size()) + perPage - 1) / perPage;
}

double FillChooserView::parentWidth() const { return superview() ? superview()->frame().size.width : 0; }

Size FillChooserView::GetContentSize() const {
    return {std::trunc(GetNumberOfPages() * parentWidth()), std::trunc(frame().size.height)};
}

double FillChooserView::swatchHeight() const {
    return std::trunc((frame().size.height - (10.0 * m_iRows + 10)) / m_iRows);
}

void FillChooserView::positionColorRects() {
    const double W = parentWidth(), c = m_iColumns;
    if (m_iColumns <= 0 || m_iRows <= 0) return;
    const double w = std::trunc((W - (7 * c + 7)) / c);
    const double h = swatchHeight();
    for (size_t i = 0; i < m_colorRects.size(); ++i) {
        const int32_t perPage = m_iRows * m_iColumns;
        const int32_t page = int32_t(i) / perPage, k = int32_t(i) % perPage;
        const int32_t row = k / m_iColumns, column = k % m_iColumns;
        const double x = std::trunc(page * W + 7 * column + 7 + column * w);
        const double y = (h + 10) * row + 10;
        m_colorRects[i]->setRect(Rect{{x, y}, {w, h}});
    }
}

void FillChooserView::layoutSubviews() {
    positionColorRects();
    UIView::layoutSubviews();
}

void FillChooserView::drawSegmentedColorRect(graphics::Context* context, ColorRect* swatch) {
    const int32_t s = swatch->segments();
    for (int32_t i = 0; i < s; ++i) {
        const Rect shade = shadeRectOf(swatch->rect(), s, i);
        context->setFillColor(BlendedCGColor(swatch->startColor(), swatch->endColor(), float(i) / float(s - 1)));
        if (i == 0) AddTopRoundedRectPath(context, shade, kSwatchRadius);
        else if (i == s - 1) AddBottomRoundedRectPath(context, shade, kSwatchRadius);
        else context->addRect(shade);
        context->fillPath();
    }
}

void FillChooserView::drawRect(const Rect& rect, graphics::Context* context) {
    (void)rect;
    if (!context) return;
    const Ref<text::TextFont> captionFont = text::TextFont::fontWithName(u"Arial-BoldMT", 16);
    for (const Ref<ColorRect>& swatch : m_colorRects) {
        context->setShouldAntialias(false);
        if (swatch->segments() >= 2) {
            drawSegmentedColorRect(context, swatch.get());
        } else {
            SetFillColorRGBA(context, swatch->startColor());
            AddRoundedRectPath(context, swatch->rect(), kSwatchRadius);
            context->fillPath();
        }
        if (!RirizoReruzu::IsEmptySafe(swatch->text())) {
            context->saveGState();
            context->setShouldAntialias(true);
            const Rect& at = swatch->rect();
            const Size size = text::SizeWithFont(swatch->text()->view(), captionFont.get());
            const Rect box{{at.origin.x, at.origin.y + at.size.height / 2 - size.height},
                           {at.size.width, at.size.height / 2}};
            context->clipToRect(box);
            context->setFillColor(graphics::Color::grey(1.0 / 3, 1));
            text::DrawStringInRect(context, swatch->text()->view(), captionFont.get(), box,
                                   text::LineBreakMode::CharacterWrap, text::TextAlignment::Center);
            context->restoreGState();
        }
        if (swatch.get() == m_pSelectedColorRect) drawSelectedMarker(context);
    }
}

Rect FillChooserView::rectFromColorRect(ColorRect* swatch) const {
    if (!swatch) return {};
    const int32_t s = swatch->segments();
    if (s < 2 || m_iSelectedSegment >= s) return swatch->rect();
    return shadeRectOf(swatch->rect(), s, m_iSelectedSegment < 0 ? 0 : m_iSelectedSegment);
}

int32_t FillChooserView::indexOf(const ColorRect* swatch) const {
    for (size_t i = 0; i < m_colorRects.size(); ++i)
        if (m_colorRects[i].get() == swatch) return int32_t(i);
    return -1;
}

void FillChooserView::drawSelectedMarker(graphics::Context* context) {
    if (!context || !m_pSelectedColorRect) return;
    ColorRect* swatch = m_pSelectedColorRect;
    context->saveGState();
    context->setShouldAntialias(true);
    const Rect R = rectFromColorRect(swatch);
    const double X0 = R.origin.x + R.size.width - 21, Y0 = R.origin.y + R.size.height - 21;
    const uint32_t base = colorFromColorRect(swatch, m_iSelectedSegment);
    bool dark;
    if (swatch->segments() >= 2) {
        dark = m_iSelectedSegment == 0 || m_iSelectedSegment == 1;
    } else {
        const int32_t perPage = m_iRows * m_iColumns;
        dark = perPage > 0 && indexOf(swatch) % perPage < perPage / 2;
    }
    const uint32_t contrast = dark ? 0x000000FFu : 0xFFFFFFFFu;
    const Rect circle{{X0, Y0}, {16, 16}};
    context->setFillColor(BlendedCGColor(base, contrast, 0.2f));
    context->addEllipseInRect(circle);
    context->fillPath();
    context->setStrokeColor(BlendedCGColor(base, contrast, 0.3f));
    context->addEllipseInRect(circle);
    context->strokePath();
    context->setStrokeColor(BlendedCGColor(base, contrast, 0.6f));
    context->setLineWidth(2);
    context->moveToPoint(std::trunc(X0 + 3.2), std::trunc(Y0 + 9.6));
    context->addLineToPoint(std::trunc(X0 + 7.2), std::trunc(Y0 + 14.4));
    context->addLineToPoint(std::trunc(X0 + 14.4), std::trunc(Y0 + 1.6));
    context->strokePath();
    context->restoreGState();
}

ColorRect* FillChooserView::colorRectFromPoint(Point point) const {
    const double W = parentWidth(), h = swatchHeight();
    if (!(W > 0) || !(h > 0) || m_iColumns <= 0 || m_iRows <= 0) return nullptr;
    if (!(point.x >= 0) || !(point.y >= 0) || point.x >= GetNumberOfPages() * W || point.y >= frame().size.height)
        return nullptr;
    const int32_t page = int32_t(point.x / W);
    const double within = std::trunc(point.x - page * W);
    const int32_t column = int32_t((within / W) * m_iColumns);
    const int32_t row = int32_t((point.y - (10.0 * m_iRows + 10)) / h);
    if (column < 0 || column >= m_iColumns || row < 0 || row >= m_iRows) return nullptr;
    const int64_t index = (int64_t(page) * m_iRows + row) * m_iColumns + column;
    if (index < 0 || index >= int64_t(m_colorRects.size())) return nullptr;
    return m_colorRects[size_t(index)].get();
}

int32_t FillChooserView::segmentOfColorRect(ColorRect* swatch, Point point) const {
    if (!swatch || !(swatch->rect().size.height > 0)) return -1;
    const double fraction = (point.y - swatch->rect().origin.y) / swatch->rect().size.height;
    const double shade = std::trunc(swatch->segments() * fraction);
    if (!std::isfinite(shade) || shade < INT32_MIN || shade > INT32_MAX) return -1;
    return int32_t(shade);
}

uint32_t FillChooserView::colorFromColorRect(const ColorRect* swatch, int32_t segment) {
    if (!swatch) return 0xFFFFFF00;
    const int32_t s = swatch->segments();
    if (s <= 0) return swatch->startColor();
    const float f = s >= 2 ? float(segment) / float(s - 1) : 0.0f;
    return RGBAFromCGColor(BlendedCGColor(swatch->startColor(), swatch->endColor(), f));
}

std::optional<uint32_t> FillChooserView::colorFromPoint(Point point) const {
    ColorRect* swatch = colorRectFromPoint(point);
    if (!swatch) return std::nullopt;
    const int32_t shade = segmentOfColorRect(swatch, point);
    if (shade < 0 || shade >= std::max(swatch->segments(), 1)) return std::nullopt;
    return colorFromColorRect(swatch, shade);
}

void FillChooserView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    UIView::touchesEnded(touches, event);
    pickColorAtPoint(touches.empty() ? Point{0, 0} : touches.front()->locationInView(this));
}

bool FillChooserView::pickColorAtPoint(Point at) {
    ColorRect* swatch = colorRectFromPoint(at);
    const std::optional<uint32_t> colour = colorFromPoint(at);
    if (!swatch || !colour) return false;
    m_pSelectedColorRect = swatch;
    m_iSelectedSegment = segmentOfColorRect(swatch, at);
    if (m_viewDelegate) m_viewDelegate->colorWasChosen(*colour);
    setNeedsDisplay();
    return true;
}

FillChooserPagedView::FillChooserPagedView(const Rect& frame) : UIScrollView(frame) {
    setPagingEnabled(true);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setBounces(false);
    setBackgroundColor(fillChooserBackground());
    Ref<FillChooserView> chooser = ext::UIView::viewWithFrame<FillChooserView>(Rect{{0, 0}, frame.size});
    chooser->setTag(kFillChooserViewTag);
    chooser->setViewDelegate(this);
    addSubview(chooser);
}

FillChooserView* FillChooserPagedView::chooserView() const {
    for (const Ref<UIView>& child : subviews())
        if (child->tag() == kFillChooserViewTag)
            if (auto* chooser = dynamic_cast<FillChooserView*>(child.get())) return chooser;
    return nullptr;
}

void FillChooserPagedView::layoutSubviews() {
    if (FillChooserView* chooser = chooserView()) {
        setContentSize(chooser->GetContentSize());
        const Size own = frame().size;
        chooser->setFrame(Rect{{0, 0}, {chooser->GetNumberOfPages() * own.width, own.height}});
        setContentSize(chooser->GetContentSize());
        chooser->positionColorRects();
    }
    UIScrollView::layoutSubviews();
}

int32_t FillChooserPagedView::GetNumberOfPages() const {
    FillChooserView* chooser = chooserView();
    return chooser ? chooser->GetNumberOfPages() : 0;
}

void FillChooserPagedView::colorWasChosen(uint32_t color) {
    if (m_viewDelegate) m_viewDelegate->colorWasChosen(color);
}

PageableFillChooserView::PageableFillChooserView() {
    setBackgroundColor(fillChooserBackground());
    Ref<FillChooserPagedView> paged = ext::UIView::viewWithFrame<FillChooserPagedView>(Rect{{0, 0}, {320, 460}});
    paged->setAutoresizesSubviews(true);
    paged->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    paged->setTag(kFillChooserPagedViewTag);
    paged->setViewDelegate(this);
    paged->setDelegate(this);
    addSubview(paged);
    if (tsr::UIPageControl* indicator = pageControl()) indicator->setNumberOfPages(paged->GetNumberOfPages());
}

FillChooserPagedView* PageableFillChooserView::pagedView() const {
    return contentWithTag<FillChooserPagedView>(kFillChooserPagedViewTag);
}

void PageableFillChooserView::layoutSubviews() {
    PageableChooserView::layoutSubviews();
    placeContentAboveIndicator(pagedView());
}

void PageableFillChooserView::pageChanged(tsr::UIPageControl* indicator) {
    scrollContentToPage(pagedView(), indicator);
}

void PageableFillChooserView::colorWasChosen(uint32_t color) {
    if (m_pFillStyle) {
        m_pFillStyle->SetColor(color);
        m_pFillStyle->SetFillType(kTessaryFillSolid);
        // The model keeps its colours opaque and a fill's transparency in its opacity: the pick's
        // alpha goes there, so "No Fill" (white at alpha 0) leaves the shape unfilled to the eye
        // instead of painting it white, and an opaque pick after it shows again.
        const double opacity = double(color & 0xFF) / 255.0;
        if (m_pFillStyle->GetOpacity() != opacity) m_pFillStyle->SetOpacity(opacity);
    }
    if (m_viewDelegate) m_viewDelegate->propertiesChangedInPageableFillChooserView(this);
}

FillColorViewController::FillColorViewController() { setContentSizeForViewInPopover({320, 480}); }

FillColorViewController::~FillColorViewController() = default;

void FillColorViewController::loadView() {
    ext::UIViewController::setModernEdgesForExtendedLayout(this, 0);
    Ref<PageableFillChooserView> chooser = make<PageableFillChooserView>();
    chooser->setFrame(Rect{{0, 0}, contentSizeForViewInPopover()});
    chooser->setBackgroundColor(UIColor::clearColor());
    chooser->setAutoresizesSubviews(true);
    chooser->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(chooser);
}

PageableFillChooserView* FillColorViewController::chooserView() {
    return dynamic_cast<PageableFillChooserView*>(view());
}

TessaryFillStyle* FillColorViewController::GetFillStyle() {
    if (!m_pDummyShape) m_pDummyShape = make<QuilletRectangle>(nullptr);
    return m_pDummyShape->GetFillStyle();
}

void FillColorViewController::SetFillStyle(TessaryFillStyle* style) {
    if (PageableFillChooserView* chooser = chooserView()) chooser->SetFillStyle(style);
}

void FillColorViewController::SetColor(uint32_t color) {
    TessaryFillStyle* style = GetFillStyle();
    SetFillStyle(style);
    style->SetColor(color);
}

void FillColorViewController::SetPageableFillChooserViewDelegate(PageableFillChooserViewDelegate* delegate) {
    if (PageableFillChooserView* chooser = chooserView()) chooser->setViewDelegate(delegate);
}

}  // namespace tsr
