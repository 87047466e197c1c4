// The shape chooser's previews draw their objects exactly as the document's frame views draw the
// same objects: for every shape preview of the four pages, the recording of the preview and of a
// frame view of its kind over the same model, placed at the origin, hold the same operations.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Classes/UI/Choosers/ShapeChooserView.h"
#include "Classes/UI/Choosers/ShapePreviewViews.h"
#include "tests/Classes/UI/Choosers/ChooserRecording.h"

namespace tsr {
namespace {

using graphics::RecordedOperation;

// A frame view of the document of the preview's kind; none for the text box and the lines, which
// draw on their own terms.
Ref<BaseOfficeDocumentFrameView> documentViewLike(UIView* preview, const Rect& frame) {
    if (dynamic_cast<ExampleTextBox*>(preview) || dynamic_cast<ExampleLine*>(preview)) return nullptr;
    if (dynamic_cast<ExampleRectangle*>(preview)) return make<RectangleFrameView>(frame);
    if (dynamic_cast<ExampleEllipse*>(preview)) return make<EllipseFrameView>(frame);
    if (dynamic_cast<ExampleTriangle*>(preview)) return make<TriangleFrameView>(frame);
    if (dynamic_cast<ExamplePolygon*>(preview)) return make<PolygonFrameView>(frame);
    if (dynamic_cast<ExampleComplexShape*>(preview)) return make<ComplexShapeFrameView>(frame);
    return nullptr;
}

std::string describe(const testing::ChooserRecording& recording) {
    std::string out;
    for (const RecordedOperation& op : recording.operations()) {
        const Rect r = op.path.boundingBox();
        char line[160];
        std::snprintf(line, sizeof line, "%d %08x %.3f %.3f %.3f %.3f %.2f\n", int(op.kind),
                      testing::PackedOf(op.color), r.origin.x, r.origin.y, r.size.width, r.size.height, op.line.width);
        out += line;
    }
    return out;
}

TEST(ShapePreviewDrawing, PreviewsDrawAsTheDocumentsFrameViews) {
    Ref<ShapeChooserView> chooser = make<ShapeChooserView>(RectMake(0, 0, 320, 460));
    chooser->layoutIfNeeded();
    size_t compared = 0;
    for (size_t i = 0; i < chooser->subviews().size(); ++i) {
        auto* preview = static_cast<BaseOfficeDocumentFrameView*>(chooser->subviews()[i].get());
        const Rect cell{{0, 0}, {80, 80}};
        preview->setFrame(Rect{{20, 15}, cell.size});
        Ref<BaseOfficeDocumentFrameView> document = documentViewLike(preview, cell);
        if (!document) continue;
        document->setParentFrame(document.get());
        document->SetQuilletObjectBase(preview->GetQuilletObjectBase());
        testing::ChooserRecording ofPreview(80), ofDocument(80);
        static_cast<UIView*>(preview)->drawRect(preview->bounds(), ofPreview.context.get());
        static_cast<UIView*>(document.get())->drawRect(document->bounds(), ofDocument.context.get());
        ASSERT_FALSE(ofPreview.operations().empty()) << i;
        EXPECT_EQ(describe(ofPreview), describe(ofDocument)) << i;
        ++compared;
    }
    EXPECT_EQ(compared, 9u * 3 + 12);
}

}  // namespace
}  // namespace tsr
