// The shape chooser: its grid at several widths, the 48 previews and their models, and on the
// headless tablet a tap on every preview handing over that preview's own model object, a drag
// leaving a preview where it was, and a resize after the first layout leaving the grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/Choosers/ShapeChooserView.h"
#include "Classes/UI/Choosers/ShapePreviewViews.h"
#include "Classes/UI/ShapeTextView.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

TEST(ShapeChooserView, GridPositionsAndContentSizeByWidth) {
    struct Case {
        double width;
        double cell;
        double columns[3];
        double rows[4];
        Size content;
    };
    const Case cases[] = {
        {320, 80, {20, 120, 220}, {15, 110, 205, 300}, {1280, 395}},
        {500, 140, {20, 180, 340}, {15, 170, 325, 480}, {2000, 635}},
        {100, 6, {20, 46, 72}, {15, 36, 57, 78}, {400, 99}},
    };
    for (const Case& c : cases) {
        Ref<ShapeChooserView> chooser = make<ShapeChooserView>(RectMake(0, 0, c.width, 400));
        ASSERT_EQ(chooser->subviews().size(), 48u);
        EXPECT_EQ(chooser->GetContentSize(), c.content) << c.width;
        for (int32_t index : {0, 4, 11, 13, 47}) {
            const Rect cell = ShapeChooserView::CellOfPreview(index, c.width);
            const int32_t k = index % 12;
            EXPECT_EQ(cell, RectMake((index / 12) * c.width + c.columns[k % 3], c.rows[k / 3], c.cell, c.cell))
                << c.width << " " << index;
        }
    }
}

// Every preview but the lines carries an empty text body made from its text view's document,
// ready for typing at 28 points; the shapes' text sits in the middle.
TEST(ShapeChooserView, ShapesComeWithAnEmptyTextBodyReadyForTyping) {
    Ref<ShapeChooserView> chooser = make<ShapeChooserView>(RectMake(0, 0, 320, 400));
    int32_t withText = 0;
    for (size_t i = 0; i < chooser->subviews().size(); ++i) {
        SCOPED_TRACE(i);
        auto* preview = dynamic_cast<ShapeFrameView*>(chooser->subviews()[i].get());
        ASSERT_NE(preview, nullptr);
        auto* model = dynamic_cast<TessaryGraphicObjectBase*>(preview->GetQuilletObjectBase());
        ASSERT_NE(model, nullptr);
        if (!preview->SupportsEmbeddedText()) {
            EXPECT_NE(dynamic_cast<ExampleLine*>(preview), nullptr);
            continue;
        }
        ++withText;
        const bool textBox = i == 0;
        Ref<TessaryDocumentObject> body = model->embeddedText(false);
        ASSERT_TRUE(body);
        ASSERT_NE(body->GetDocument(), nullptr);
        auto* text = dynamic_cast<ShapeTextView*>(preview->GetShapeTextView());
        ASSERT_NE(text, nullptr);
        ASSERT_NE(text->document(), nullptr);
        // The text box sets no alignment of its own: the document's text-box frame places its text.
        if (!textBox) {
            EXPECT_EQ(preview->GetVerticalAlign(), 1);
            EXPECT_EQ(body->GetTextAlignment(), 1);
        }
        EXPECT_EQ(text->fontSizeFromInsertionPoint(), 28);
        EXPECT_EQ(text->document()->defaultParagraphStyle()->fontSize(), 28.0f);
    }
    // The text box and 9 shapes on each of the three basic pages, and the 12 preset shapes.
    EXPECT_EQ(withText, 1 + 27 + 12);
}

struct ShapeListener : PageableShapeChooserViewDelegate {
    std::vector<TessaryObjectBase*> chosen;
    void shapeWasSelected(TessaryObjectBase* object) override { chosen.push_back(object); }
};

template <class T>
T* modelOf(UIView* preview) {
    auto* frame = dynamic_cast<BaseOfficeDocumentFrameView*>(preview);
    return frame ? dynamic_cast<T*>(frame->GetQuilletObjectBase()) : nullptr;
}

TEST(ShapeChooserView, TheFortyEightPreviewsAndTheirModels) {
    Ref<ShapeChooserView> chooser = make<ShapeChooserView>(RectMake(0, 0, 320, 400));
    const auto& previews = chooser->subviews();
    ASSERT_EQ(previews.size(), 48u);
    EXPECT_NE(dynamic_cast<ExampleTextBox*>(previews[0].get()), nullptr);
    EXPECT_TRUE(modelOf<QuilletRectangle>(previews[0].get())->IsTextBox());
    EXPECT_EQ(modelOf<QuilletRectangle>(previews[0].get())->GetFillStyle()->GetFillType(), kTessaryFillNone);
    // Per page of basic shapes: the first row's lines and the fill of the nine shapes.
    struct Page {
        int32_t first;
        int32_t connector;
        uint32_t fill;
        double opacity;
    };
    for (const Page& p : {Page{0, 0, 0xFF8000FF, 1}, Page{12, 2, 0x7896FFFF, 1}, Page{24, 1, 0xFFFFFFFF, 0}}) {
        SCOPED_TRACE(p.first);
        // Plain, end arrowhead, both arrowheads; the first page has the text box in place of the last.
        const int32_t lines = p.first == 0 ? 2 : 3, firstLine = p.first == 0 ? 1 : 0;
        for (int32_t i = 0; i < lines; ++i) {
            UIView* preview = previews[size_t(p.first + firstLine + i)].get();
            ASSERT_NE(dynamic_cast<ExampleLine*>(preview), nullptr) << i;
            TessaryLine* line = modelOf<TessaryLine>(preview);
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->GetConnectorType(), p.connector);
            EXPECT_EQ(line->GetEndArrowheadStyle(), i == 0 ? 0 : 1) << i;
            EXPECT_EQ(line->GetStartArrowheadStyle(), i == 2 ? 1 : 0) << i;
        }
        const char* kinds[] = {"rect", "rect", "ellipse", "tri", "tri", "tri", "poly", "poly", "poly"};
        for (int32_t i = 0; i < 9; ++i) {
            UIView* preview = previews[size_t(p.first + 3 + i)].get();
            auto* shape = modelOf<TessaryGraphicObjectBase>(preview);
            ASSERT_NE(shape, nullptr) << i;
            EXPECT_EQ(shape->GetFillStyle()->GetColor_(), p.fill) << i;
            EXPECT_EQ(shape->GetFillStyle()->GetOpacity(), p.opacity) << i;
            EXPECT_TRUE(shape->GetLineStyle()->GetHasLine()) << i;
            double x0, y0, x1, y1;
            shape->GetExtent(&x0, &y0, &x1, &y1);
            EXPECT_EQ(x0, 10);
            EXPECT_EQ(y1, 78);
            const std::string kind = kinds[i];
            if (kind == "rect") EXPECT_NE(dynamic_cast<ExampleRectangle*>(preview), nullptr);
            if (kind == "ellipse") EXPECT_NE(dynamic_cast<ExampleEllipse*>(preview), nullptr);
            if (kind == "tri") EXPECT_NE(dynamic_cast<ExampleTriangle*>(preview), nullptr);
            if (kind == "poly") EXPECT_NE(dynamic_cast<ExamplePolygon*>(preview), nullptr);
        }
        EXPECT_TRUE(modelOf<QuilletRectangle>(previews[size_t(p.first + 4)].get())->GetHasCornerRadius());
        // The apex over the left edge, the middle and the right edge of the box from 10 to 78.
        EXPECT_EQ(modelOf<QuilletTriangle>(previews[size_t(p.first + 6)].get())->GetApexOffset(), 10);
        EXPECT_EQ(modelOf<QuilletTriangle>(previews[size_t(p.first + 7)].get())->GetApexOffset(), 44);
        EXPECT_EQ(modelOf<QuilletTriangle>(previews[size_t(p.first + 8)].get())->GetApexOffset(), 78);
        EXPECT_EQ(modelOf<QuilletPolygon>(previews[size_t(p.first + 11)].get())->GetSides(), 6u);
    }
    const char16_t* presets[] = {u"rightArrow",          u"upArrow",           u"leftRightArrow",
                                 u"curvedLeftArrow",     u"curvedRightArrow",  u"chevron",
                                 u"leftArrowCallout",    u"notchedRightArrow", u"upArrowCallout",
                                 u"wedgeEllipseCallout", u"lightningBolt",     u"sun"};
    for (int32_t i = 0; i < 12; ++i) {
        auto* shape = modelOf<TessaryComplexShape>(previews[size_t(36 + i)].get());
        ASSERT_NE(shape, nullptr) << i;
        EXPECT_NE(dynamic_cast<ExampleComplexShape*>(previews[size_t(36 + i)].get()), nullptr);
        EXPECT_EQ(shape->GetFillStyle()->GetColor_(), 0xFF8000FFu) << i;
        ASSERT_NE(shape->GetPresetShapeType(), nullptr);
        EXPECT_EQ(shape->GetPresetShapeType()->view(), presets[i]);
        // The curved arrows (3 and 4) and the last three hold none: their outlines' defaults.
        const double adjusts[] = {0.75, 0.25, 0.25, -1, -1, 0.75, 0.25, 0.75, 0.25, -1, -1, -1};
        EXPECT_EQ(shape->GetAdjustValueEx(0, -1), adjusts[i]) << i;
    }
}

TEST(PageableShapeChooserView, EveryPreviewTappedHandsOverItsOwnModel) {
    HeadlessHost host;
    Ref<PageableShapeChooserView> outer = make<PageableShapeChooserView>();
    outer->setFrame(RectMake(100, 100, 320, 480));
    ShapeListener listener;
    outer->setDelegate(&listener);
    host.window()->addSubview(outer);
    host.runUntilIdle();
    host.advance(1);  // the previews have grown into their cells
    ShapeChooserView* chooser = outer->chooserView();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->frame(), RectMake(0, 0, 320, 460));
    EXPECT_EQ(chooser->contentSize(), (Size{1280, 395}));
    EXPECT_EQ(outer->pageControl()->numberOfPages(), 4);
    const auto& previews = chooser->subviews();
    for (size_t i = 0; i < previews.size(); ++i) {
        const int32_t page = int32_t(i) / 12;
        if (chooser->contentOffset().x != page * 320) {
            outer->pageControl()->setCurrentPage(page);
            outer->pageControl()->sendActionsForControlEvents(UIControlEventValueChanged);
            host.advance(1);
        }
        const Rect cell = ShapeChooserView::CellOfPreview(int32_t(i), 320);
        ASSERT_EQ(previews[i]->frame(), cell) << i;
        const Point at = chooser->convertPointToView(
            {cell.origin.x + cell.size.width / 2, cell.origin.y + cell.size.height / 2}, nullptr);
        host.touchDown(0, at);
        host.advance(0.3);
        host.touchUp(0, at);
        host.advance(1);
        ASSERT_EQ(listener.chosen.size(), i + 1) << i;
        EXPECT_EQ(listener.chosen.back(),
                  static_cast<BaseOfficeDocumentFrameView*>(previews[i].get())->GetQuilletObjectBase())
            << i;
    }

    // A drag over a preview leaves it and its model where they were.
    outer->pageControl()->setCurrentPage(0);
    outer->pageControl()->sendActionsForControlEvents(UIControlEventValueChanged);
    host.advance(1);
    auto* rectangle = static_cast<BaseOfficeDocumentFrameView*>(previews[3].get());
    double x0, y0, x1, y1;
    rectangle->GetQuilletObjectBase()->GetExtent(&x0, &y0, &x1, &y1);
    const Rect before = rectangle->frame();
    const Point from = rectangle->convertPointToView({40, 40}, nullptr);
    host.drag(from, {from.x + 30, from.y + 50}, 8, 0.4);
    host.advance(1);
    EXPECT_EQ(rectangle->frame(), before);
    double a0, b0, a1, b1;
    rectangle->GetQuilletObjectBase()->GetExtent(&a0, &b0, &a1, &b1);
    EXPECT_EQ(a0, x0);
    EXPECT_EQ(b1, y1);

    // A new size after the first layout leaves the grid as it was laid out.
    outer->setFrame(RectMake(100, 100, 480, 320));
    host.advance(1);
    EXPECT_EQ(previews[13]->frame(), ShapeChooserView::CellOfPreview(13, 320));
    outer->removeFromSuperview();
}

}  // namespace
}  // namespace tsr
