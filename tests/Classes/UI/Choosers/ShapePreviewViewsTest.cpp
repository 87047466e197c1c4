// The choosers' live previews: the text box's own drawing, a line's arrowheads at their fixed
// length, a picture's margin, the offset every preview draws from, and a drag over a preview on
// the headless tablet leaving it and its model where they were.
#include <gtest/gtest.h>

#include "Classes/UI/Choosers/ShapePreviewViews.h"
#include "Classes/UI/frames/ImageFrameView.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/Choosers/ChooserRecording.h"

namespace tsr {
namespace {

using graphics::RecordedOperation;

TEST(ShapePreviewViews, TheTextBoxDrawsADashedSquareWithATCentred) {
    Ref<ExampleTextBox> preview = make<ExampleTextBox>(RectMake(0, 0, 88, 88));
    testing::ChooserRecording recording(88);
    static_cast<UIView*>(preview.get())->drawRect(preview->bounds(), recording.context.get());
    const auto strokes = recording.of(RecordedOperation::Kind::Stroke);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(recording.userBounds(*strokes[0]), RectMake(10, 10, 68, 68));
    EXPECT_EQ(strokes[0]->line.width, 3);
    EXPECT_EQ(strokes[0]->line.dashes, (std::vector<double>{4, 4}));
    EXPECT_NEAR(strokes[0]->color.red, 0.6, 1e-9);
    const auto glyphs = recording.of(RecordedOperation::Kind::Glyphs);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0]->glyphs.text, u"T");
    EXPECT_EQ(glyphs[0]->glyphs.pointSize, 36);
    EXPECT_EQ(testing::PackedOf(glyphs[0]->color), 0x808080FFu);
}

TEST(ShapePreviewViews, ArrowheadsAre25PointsLongWhateverTheModelSays) {
    Ref<TessaryObjectGroup> page = make<TessaryObjectGroup>(nullptr, true);
    TessaryLine* line = page->NewLine(0.1, 0.1, 1, 0.5);
    Ref<LineFrameView> document = make<LineFrameView>(RectMake(0, 0, 100, 60));
    document->SetQuilletObjectBase(line);
    Ref<ExampleLine> preview = make<ExampleLine>(RectMake(0, 0, 100, 60));
    preview->SetQuilletObjectBase(line);
    EXPECT_NE(document->GetStartArrowLength(), ExampleLine::kArrowLength);
    EXPECT_EQ(preview->GetStartArrowLength(), 25);
    EXPECT_EQ(preview->GetEndArrowLength(), 25);
}

TEST(ShapePreviewViews, PreviewsDrawFromTheirOwnOrigin) {
    Ref<TessaryObjectGroup> page = make<TessaryObjectGroup>(nullptr, true);
    QuilletRectangle* shape = page->NewRectangle(1, 1, 2, 2);
    Ref<ExampleRectangle> rectangle = make<ExampleRectangle>(RectMake(300, 200, 80, 60));
    rectangle->SetQuilletObjectBase(shape);
    EXPECT_EQ(rectangle->GetFrameOffsetRelativeToParentOrigin(), (Point{0, 0}));
    Ref<RectangleFrameView> document = make<RectangleFrameView>(RectMake(300, 200, 80, 60));
    EXPECT_NE(document->GetFrameOffsetRelativeToParentOrigin(), (Point{0, 0}));
    Ref<ExampleImage> image = make<ExampleImage>(RectMake(0, 0, 80, 60));
    EXPECT_EQ(image->FrameMarginOfClass(1), 2);
    EXPECT_EQ(BaseOfficeDocumentFrameView::GetFrameMargin(1), 18) << "the document's frame views keep theirs";
}

// A picture preview draws the picture, then strokes one rectangle over the object's place, set
// in by half the line's thickness, in the colour and dash the context holds; the picture frame's
// own border path is not built.
TEST(ShapePreviewViews, APicturePreviewStrokesItsBorderAfterThePicture) {
    Ref<TessaryObjectGroup> page = make<TessaryObjectGroup>(nullptr, true);
    // At (20, 10), 80 by 40: its end point is (100, 50).
    TessaryImage* picture = page->NewImage(20, 10, 80, 40);
    ASSERT_NE(picture, nullptr);
    std::vector<uint8_t> pixels(8 * 4 * 3, 0x80);
    Ref<Data> png = picture::EncodePictureAsPNG(make<Picture>(8, 4, PixelLayout::RGB, pixels).get());
    Ref<ExampleImage> preview = make<ExampleImage>(RectMake(0, 0, 120, 80));
    preview->setParentFrame(preview.get());
    // Drawn at one and a half times: the border is in view units, not the model's.
    preview->setScaleFactor(1.5f);
    preview->SetQuilletObjectBase(picture);
    preview->SetImageData(png.get(), ImageAttributes1::PNG);
    struct Case {
        double thickness;
        uint32_t colour;
        std::vector<double> dashes;
    };
    for (const Case& c : {Case{4, 0xCC2233FF, {}}, Case{1, 0x000000FF, {3, 2}}}) {
        SCOPED_TRACE(c.thickness);
        picture->GetLineStyle()->SetThickness_(c.thickness);
        testing::ChooserRecording recording(80);
        recording.context->setStrokeColor(CGColorFromRGBA(c.colour));
        recording.context->setLineDash(0, c.dashes);
        graphics::PushContext(recording.context.get());
        preview->drawOtherAfter(preview->bounds());
        graphics::PopContext();
        const auto strokes = recording.of(RecordedOperation::Kind::Stroke);
        ASSERT_EQ(strokes.size(), 1u);
        const double px = preview->UnitFromLogicalUnit(20), py = preview->UnitFromLogicalUnit(10);
        const double ex = preview->UnitFromLogicalUnit(100), ey = preview->UnitFromLogicalUnit(50);
        const Rect stroked = recording.userBounds(*strokes[0]);
        const Rect expected = RectMake(px + c.thickness / 2, py + c.thickness / 2, ex - px, ey - py);
        EXPECT_NEAR(stroked.origin.x, expected.origin.x, 1e-4);
        EXPECT_NEAR(stroked.origin.y, expected.origin.y, 1e-4);
        EXPECT_NEAR(stroked.size.width, expected.size.width, 1e-4);
        EXPECT_NEAR(stroked.size.height, expected.size.height, 1e-4);
        EXPECT_EQ(testing::PackedOf(strokes[0]->color), c.colour);
        EXPECT_EQ(strokes[0]->line.dashes, c.dashes);
    }
    // The whole drawing: the picture comes first, the border last, and no outline path of the
    // picture frame's is stroked besides.
    picture->GetLineStyle()->SetThickness_(2);
    picture->GetLineStyle()->SetHasLine_(true);
    testing::ChooserRecording whole(80);
    static_cast<UIView*>(preview.get())->drawRect(preview->bounds(), whole.context.get());
    const auto& operations = whole.operations();
    size_t image = operations.size(), stroke = operations.size(), strokes = 0;
    for (size_t i = 0; i < operations.size(); ++i) {
        if (operations[i].kind == RecordedOperation::Kind::Image && image == operations.size()) image = i;
        if (operations[i].kind == RecordedOperation::Kind::Stroke) {
            stroke = i;
            ++strokes;
        }
    }
    ASSERT_LT(image, operations.size()) << "the picture is drawn";
    EXPECT_EQ(strokes, 1u);
    EXPECT_GT(stroke, image);
}

// Stands in for the chooser: a preview is never moved.
class PreviewHolder : public BaseOfficeDocumentFrameView {
public:
    using BaseOfficeDocumentFrameView::BaseOfficeDocumentFrameView;
    bool frameMayBeMoved(BaseOfficeDocumentFrameView*) override { return false; }
};

TEST(ShapePreviewViews, ADragLeavesThePreviewAndItsModelUnchanged) {
    HeadlessHost host;
    Ref<TessaryObjectGroup> page = make<TessaryObjectGroup>(nullptr, true);
    QuilletRectangle* shape = page->NewRectangle(0, 0, 60, 40);
    Ref<PreviewHolder> holder = make<PreviewHolder>(RectMake(0, 0, 400, 300));
    host.window()->addSubview(holder);
    Ref<ExampleRectangle> preview = make<ExampleRectangle>(RectMake(100, 100, 96, 76));
    preview->SetQuilletObjectBase(shape);
    preview->setDelegate(holder.get());
    holder->addSubview(preview);
    host.runUntilIdle();
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    shape->GetExtent(&x0, &y0, &x1, &y1);
    const Rect before = preview->frame();
    host.drag({148, 138}, {220, 200}, 8, 0.3);
    host.advance(1);
    EXPECT_EQ(preview->frame(), before);
    double a0 = 0, b0 = 0, a1 = 0, b1 = 0;
    shape->GetExtent(&a0, &b0, &a1, &b1);
    EXPECT_EQ(a0, x0);
    EXPECT_EQ(b0, y0);
    EXPECT_EQ(a1, x1);
    EXPECT_EQ(b1, y1);
    holder->removeFromSuperview();
}

}  // namespace
}  // namespace tsr
