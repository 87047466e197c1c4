#include "Classes/UI/Choosers/ShapeChooserView.h"

#include <cmath>

#include "Classes/UI/Choosers/ShapePreviewViews.h"
#include "Classes/UI/ShapeTextView.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/EngineDocumentConversion.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryLineStyle.h"

namespace tsr {

namespace {

constexpr double kShapeModelStart = 10, kShapeModelEnd = 78;
constexpr int32_t kShapesPerPage = 12;
constexpr int32_t kTriangleArrowhead = 1;

struct ComplexPreset {
    const char16_t* name;
    bool adjusted;
    double adjust;
};

// The curved arrows keep their outline's defaults: their first value is the head's near edge, and
// 0.75 there would leave a band a twentieth of the box thick.
// clang-format off
constexpr ComplexPreset kComplexPresets[] = {
    {u"rightArrow", true, 0.75},       {u"upArrow", true, 0.25},           {u"leftRightArrow", true, 0.25},
    {u"curvedLeftArrow", false, 0},    {u"curvedRightArrow", false, 0},    {u"chevron", true, 0.75},
    {u"leftArrowCallout", true, 0.25}, {u"notchedRightArrow", true, 0.75}, {u"upArrowCallout", true, 0.25},
    {u"wedgeEllipseCallout", false, 0}, {u"lightningBolt", false, 0},     {u"sun", false, 0},
};
// clang-format on

uint32_t lineColourOf(TessaryLineStyle* style) { return style ? style->GetColor_() : 0x000000FF; }

constexpr float kShapeChooserTextSize = 28.0f;

// Every shape goes in with an empty text body ready for typing: the body is made from the
// preview's text view's document (still empty), and what is typed later comes at 28 points. A
// shape's text sits in the middle; the text box keeps its text at the top.
void giveShapeChooserPreviewText(BaseOfficeDocumentFrameView* preview, TessaryGraphicObjectBase* shape, bool middle) {
    Ref<TessaryDocumentObject> body = shape->embeddedText(true);
    auto* frame = dynamic_cast<ShapeFrameView*>(preview);
    auto* text = frame ? dynamic_cast<ShapeTextView*>(frame->GetShapeTextView()) : nullptr;
    if (text && text->document() && body)
        if (Ref<Document1> engine = CreateEngineDocumentFromDocument(text->document())) body->SetDocument(engine.get());
    if (middle) {
        if (text) text->middleAlign();
        else if (frame) frame->m_eVerticalAlign = 1;
    }
    if (!text || !text->document()) return;
    Ref<StyleChange> defaults = text->defaultParagraphStyle();
    defaults->setFontSize(kShapeChooserTextSize);
    text->document()->setDefaultParagraphStyle(defaults);
    Ref<StyleChange> size = make<StyleChange>();
    size->setMask(kStyleChangeFontSize);
    size->setFontSize(kShapeChooserTextSize);
    text->applyStyle(size.get());
}

}  // namespace

void ShapeChooserFrameDelegate::frameViewWasSelected(BaseOfficeDocumentFrameView* view) {
    if (m_chooser) m_chooser->frameViewWasSelected(view);
}

ShapeChooserView::ShapeChooserView(const Rect& frame) : BaseChooserView(frame) {
    m_frameDelegate = make<ShapeChooserFrameDelegate>(this);
    m_bNeedsLayout = true;
    Ref<TessaryLineStyle> line = make<TessaryLineStyle>(nullptr);
    line->SetColor_(0x000000FF);
    line->SetThickness_(1.0);
    line->SetHasLine_(true);
    Ref<TessaryFillStyle> fill = make<TessaryFillStyle>(nullptr);
    fill->SetColor_(0xFF8000FF);
    createShapePageWithLineStyle(line.get(), fill.get());
}

ShapeChooserView::~ShapeChooserView() {
    m_viewDelegate = nullptr;
    m_frameDelegate->chooserGone();
}

void ShapeChooserView::addPreview(Ref<BaseOfficeDocumentFrameView> preview) {
    preview->setDelegate(m_frameDelegate.get());
    preview->setParentFrame(preview.get());
    addSubview(std::move(preview));
}

void ShapeChooserView::setUpShape(BaseOfficeDocumentFrameView* preview, TessaryObjectBase* model,
                                  TessaryLineStyle* lineStyle, TessaryFillStyle* fillStyle) {
    model->SetExtent(kShapeModelStart, kShapeModelStart, kShapeModelEnd, kShapeModelEnd);
    preview->SetQuilletObjectBase(model);
    auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(model);
    if (!shape) return;
    giveShapeChooserPreviewText(preview, shape, true);
    // The style's stored value as it stands: a block may hold a colour of alpha 0.
    const uint32_t fill = fillStyle ? fillStyle->m_color : 0xFFFFFF00;
    shape->SetFillColor(fill);
    // The model keeps colours opaque: a fill at alpha 0 is one of no opacity, so it shows no fill.
    shape->GetFillStyle()->SetOpacity(double(fill & 0xFF) / 255.0);
    shape->SetLineStyles(lineColourOf(lineStyle), lineStyle ? lineStyle->GetThickness() : 1.0, 0);
    shape->GetLineStyle()->SetHasLine(lineStyle ? lineStyle->GetHasLine() : false);
}

ExampleComplexShape* ShapeChooserView::AddComplexShape(TessaryLineStyle* lineStyle, TessaryFillStyle* fillStyle,
                                                       const char16_t* presetName) {
    Ref<ExampleComplexShape> preview = make<ExampleComplexShape>(Rect{});
    Ref<TessaryComplexShape> model = make<TessaryComplexShape>(nullptr, String::literal(presetName).get());
    setUpShape(preview.get(), model.get(), lineStyle, fillStyle);
    ExampleComplexShape* added = preview.get();
    addPreview(std::move(preview));
    return added;
}

void ShapeChooserView::createShapePageWithLineStyle(TessaryLineStyle* lineStyle, TessaryFillStyle* fillStyle) {
    // The text box: no fill, a hairline of no width, the text-box flag.
    {
        Ref<ExampleTextBox> preview = make<ExampleTextBox>(Rect{});
        Ref<QuilletRectangle> model = make<QuilletRectangle>(nullptr);
        model->SetExtent(kShapeModelStart, kShapeModelStart, kShapeModelEnd, kShapeModelEnd);
        preview->SetQuilletObjectBase(model.get());
        giveShapeChooserPreviewText(preview.get(), model.get(), false);
        model->GetFillStyle()->SetFillType(kTessaryFillNone);
        model->SetLineStyles(0x000000FF, 0.0, 0);
        model->SetTextBox(true);
        addPreview(preview);
    }
    // A row of lines of one connector kind: plain, end arrow, and (but for straight) both arrows.
    auto addLines = [&](int32_t connector, bool bothArrows) {
        Ref<TessaryLine> line = make<TessaryLine>(nullptr);
        line->SetExtent(kShapeModelStart, kShapeModelStart, kShapeModelEnd, kShapeModelEnd);
        if (connector != 0) {
            line->SetConnectorType(connector);
            line->SetConnectionPoint(0.5);
        }
        line->SetFillColor(lineColourOf(lineStyle));
        line->SetLineStyles(lineColourOf(lineStyle), lineStyle ? lineStyle->GetThickness() : 1.0, 0);
        line->GetLineStyle()->SetHasLine(lineStyle ? lineStyle->GetHasLine() : false);
        Ref<ExampleLine> plain = make<ExampleLine>(Rect{});
        plain->SetQuilletObjectBase(line.get());
        addPreview(plain);
        for (int variant = 0; variant < (bothArrows ? 2 : 1); ++variant) {
            Ref<TessaryLine> arrowed = cast<TessaryLine>(line->copy());
            if (!arrowed) continue;
            arrowed->SetEndArrowheadStyle(kTriangleArrowhead);
            if (variant == 1) arrowed->SetStartArrowheadStyle(kTriangleArrowhead);
            Ref<ExampleLine> preview = make<ExampleLine>(Rect{});
            preview->SetQuilletObjectBase(arrowed.get());
            addPreview(preview);
        }
    };
    // The nine basic shapes of a page.
    auto addBasicShapes = [&]() {
        auto add = [&](Ref<BaseOfficeDocumentFrameView> preview, Ref<TessaryObjectBase> model) {
            setUpShape(preview.get(), model.get(), lineStyle, fillStyle);
            addPreview(std::move(preview));
            return model;
        };
        add(make<ExampleRectangle>(Rect{}), make<QuilletRectangle>(nullptr));
        Ref<TessaryObjectBase> rounded = add(make<ExampleRectangle>(Rect{}), make<QuilletRectangle>(nullptr));
        cast<QuilletRectangle>(rounded.get())->SetCornerRadiusRatio(true, 0.1);
        add(make<ExampleEllipse>(Rect{}), make<QuilletEllipse>(nullptr));
        for (double apex : {0.0, 34.0, 68.0}) {
            Ref<TessaryObjectBase> triangle = add(make<ExampleTriangle>(Rect{}), make<QuilletTriangle>(nullptr));
            cast<QuilletTriangle>(triangle.get())->SetApexOffset(apex);
        }
        for (uint32_t sides : {4u, 5u, 6u}) {
            Ref<TessaryObjectBase> polygon = add(make<ExamplePolygon>(Rect{}), make<QuilletPolygon>(nullptr));
            cast<QuilletPolygon>(polygon.get())->SetSides(sides);
        }
    };
    addLines(0, false);
    addBasicShapes();
    if (fillStyle) fillStyle->SetColor_(0x7896FFFF);
    addLines(2, true);
    addBasicShapes();
    if (fillStyle) fillStyle->m_color = 0xFFFFFF00;  // the stored value as it stands: no visible fill
    addLines(1, true);
    addBasicShapes();
    if (fillStyle) fillStyle->SetColor_(0xFF8000FF);
    for (const ComplexPreset& preset : kComplexPresets) {
        ExampleComplexShape* preview = AddComplexShape(lineStyle, fillStyle, preset.name);
        if (preset.adjusted)
            if (auto* shape = dynamic_cast<TessaryComplexShape*>(preview->GetQuilletObjectBase()))
                shape->SetAdjustValue_(0, preset.adjust);
    }
}

Rect ShapeChooserView::CellOfPreview(int32_t index, double width) {
    const int32_t cell = int32_t((float(width) - 80.0f) / 3.0f);
    const int32_t page = index / kShapesPerPage, k = index % kShapesPerPage;
    const int32_t row = k / 3, column = k % 3;
    return Rect{{double(page * int32_t(width) + column * (cell + 20) + 20), double(row * (cell + 15) + 15)},
                {double(cell), double(cell)}};
}

Size ShapeChooserView::GetContentSize() const {
    const double width = frame().size.width;
    const int32_t cell = int32_t((float(width) - 80.0f) / 3.0f);
    const int32_t count = int32_t(subviews().size());
    const int32_t pages = (count + kShapesPerPage - 1) / kShapesPerPage;
    return {double(int32_t(pages * width)), double(4 * cell + 75)};
}

void ShapeChooserView::layoutSubviews() {
    BaseChooserView::layoutSubviews();
    if (!m_bNeedsLayout) return;
    m_bNeedsLayout = false;
    const double width = frame().size.width;
    const auto& previews = subviews();
    for (size_t i = 0; i < previews.size(); ++i) {
        const Rect cell = CellOfPreview(int32_t(i), width);
        previews[i]->setFrame(
            Rect{{cell.origin.x + double(int32_t(cell.size.width) / 2), cell.origin.y + 5}, {1, cell.size.height}});
    }
    // The previews grow sideways out of a one-point line into their cells.
    UIView::animateWithDuration(0.2, [&] {
        for (size_t i = 0; i < previews.size(); ++i) previews[i]->setFrame(CellOfPreview(int32_t(i), width));
    });
    const Size content = GetContentSize();
    if (m_viewDelegate) m_viewDelegate->shapeChooserViewContentSizeDidChange(content);
    setContentSize(content);
}

void ShapeChooserView::frameViewWasSelected(BaseOfficeDocumentFrameView* view) {
    if (view && m_viewDelegate) m_viewDelegate->exampleShapeWasSelected(view->GetQuilletObjectBase());
}

PageableShapeChooserView::PageableShapeChooserView() {
    setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.9, 0.9, 0.93, 1.0));
    Ref<ShapeChooserView> chooser = make<ShapeChooserView>(Rect{});
    chooser->setAutoresizesSubviews(true);
    chooser->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    chooser->setTag(kShapeChooserViewTag);
    chooser->setViewDelegate(this);
    chooser->setDelegate(this);
    if (IsIOS7OrLater() && IsIPhone()) chooser->setContentInset(UIEdgeInsets{64, 0, 0, 0});
    addSubview(chooser);
}

ShapeChooserView* PageableShapeChooserView::chooserView() const {
    return contentWithTag<ShapeChooserView>(kShapeChooserViewTag);
}

void PageableShapeChooserView::layoutSubviews() {
    PageableChooserView::layoutSubviews();
    placeContentAboveIndicator(chooserView());
}

void PageableShapeChooserView::pageChanged(tsr::UIPageControl* indicator) {
    scrollContentToPage(chooserView(), indicator);
}

void PageableShapeChooserView::shapeChooserViewContentSizeDidChange(Size size) {
    setPageCountForContentWidth(size.width);
}

void PageableShapeChooserView::exampleShapeWasSelected(TessaryObjectBase* object) {
    if (m_delegate) m_delegate->shapeWasSelected(object);
}

}  // namespace tsr
