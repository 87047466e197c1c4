// Text typed into a slide's shape on the headless host and saved: a double tap at the end of a text
// box's line starts editing there, "Hello wörld ✓" is typed, one backspace, "Hello" made bold, a
// tap on the slide's empty corner ends editing; the slide shows the typed words while they are
// typed as it does afterwards, the model's text holds the result, and the deck
// saved as .pptx and as .ppt shows it to LibreOffice and to olefile
// (tests/fixtures/frameviews/text/check_typed_decks.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Classes/UI/frames/ShapeFrameView.h"
#include "Classes/UI/frames/SingleSlideView.h"
#include "Classes/UI/presentation/ShapeTextView.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/EngineDocumentConversion.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// The shape view whose text begins with prefix.
ShapeFrameView* typingShapeWithText(UIView* view, std::u16string_view prefix) {
    if (auto* shape = dynamic_cast<ShapeFrameView*>(view))
        if (auto* text = dynamic_cast<ShapeTextView*>(shape->GetShapeTextView()); text && text->document())
            if (auto* p = cast<Paragraph>(text->document()->firstDocumentObject()))
                if (Ref<String> s = p->textFromDocumentObject(); s && s->view().starts_with(prefix)) return shape;
    for (const Ref<UIView>& sub : view->subviews())
        if (ShapeFrameView* found = typingShapeWithText(sub.get(), prefix)) return found;
    return nullptr;
}

// The grey levels of the window's picture over a rectangle, row by row.
std::vector<double> greyOver(HeadlessHost& host, const Rect& r) {
    host.composeAll();
    const std::vector<double> all = testing::GreyOfImage(*host.image());
    const uint32_t width = uint32_t(host.window()->bounds().size.width);
    std::vector<double> out;
    for (uint32_t y = uint32_t(r.origin.y); y < uint32_t(r.origin.y + r.size.height); ++y)
        for (uint32_t x = uint32_t(r.origin.x); x < uint32_t(r.origin.x + r.size.width); ++x)
            out.push_back(all[size_t(y) * width + x]);
    return out;
}

// The first paragraph of the model object's text, and the text of its bold blocks.
struct TypedModelText {
    std::u16string text, bold;
};

TypedModelText typedModelTextOf(TessaryGraphicObjectBase* object) {
    TypedModelText out;
    Ref<TessaryDocumentObject> embedded = object ? object->embeddedText(false) : nullptr;
    Ref<Document> light =
        embedded && embedded->GetDocument() ? CreateDocumentFromEngineDocument(embedded->GetDocument()) : nullptr;
    auto* paragraph = light ? cast<Paragraph>(light->firstDocumentObject()) : nullptr;
    if (!paragraph) return out;
    if (Ref<String> s = paragraph->textFromDocumentObject()) out.text = std::u16string(s->view());
    for (int32_t k = 0; k < paragraph->blockCount(); ++k) {
        auto* block = dynamic_cast<TextBlock*>(paragraph->blockAtIndex(k));
        if (block && block->style() && block->style()->bold() && block->text())
            out.bold += std::u16string(block->text()->view());
    }
    return out;
}

TEST(ShapeTextTyping, TypedTextReachesTheModelAndTheSavedDecks) {
    RegisterShapeTextView();
    testing::TemporaryFolder folder;
    const std::string fixtures = std::string(TSR_FIXTURES_DIR) + "/frameviews/text/";
    const std::u16string expected = u"Left aligned sans text Hello w\u00F6rld ";
    std::vector<std::string> saved;
    for (const bool package : {true, false}) {
        SCOPED_TRACE(package ? "pptx" : "ppt");
        Ref<ErrorOb> error = make<ErrorOb>();
        Ref<String> source = String::fromUTF8(fixtures + (package ? "text.pptx" : "text.ppt"));
        Ref<PresentationDocument> deck =
            package ? PPTXReaderWriter::PresentationFromPPTXFile(source.get(), error.get(), nullptr)
                    : PPTReaderWriter::PresentationFromPPTFile(source.get(), error.get(), nullptr);
        ASSERT_TRUE(deck);
        HeadlessHost host;
        Ref<SingleSlideView> view = make<SingleSlideView>(RectMake(0, 0, 800, 600));
        view->setSlideWidth(deck->slideWidth());
        view->setSlideHeight(deck->slideHeight());
        view->setPage(deck->slideAtIndex(0));
        host.window()->addSubview(view);
        host.runUntilIdle();
        ShapeFrameView* shape = typingShapeWithText(view.get(), u"Left aligned");
        ASSERT_NE(shape, nullptr);
        auto* text = static_cast<ShapeTextView*>(shape->GetShapeTextView());

        // A double tap near the box's right end, on the line: the caret after "text".
        const Rect box = shape->convertRectToView(shape->GetTextFrame(), host.window());
        const Point at{float(box.origin.x + box.size.width - 12), float(box.origin.y + 12)};
        host.advance(1);
        for (int tap = 0; tap < 2; ++tap) {
            host.touchDown(0, at);
            host.advance(0.03);
            host.touchUp(0, at);
            host.advance(0.05);
        }
        host.runUntilIdle();
        ASSERT_TRUE(shape->IsEditingText());
        EXPECT_TRUE(text->isUserInteractionEnabled());
        // The box's first line as it shows before the typing.
        const Rect drawn = {{std::floor(box.origin.x), std::floor(box.origin.y)}, {std::floor(box.size.width), 24}};
        const std::vector<double> untyped = greyOver(host, drawn);

        EXPECT_TRUE(host.insertText(u" Hello w\u00F6rld \u2713"));
        EXPECT_TRUE(host.key("Backspace"));
        host.runUntilIdle();
        // "Hello" selected and made bold, as the style chooser does while the text is edited.
        Ref<UITextPosition> begin = text->beginningOfDocument();
        text->setSelectedTextRange(text->textRangeFromPosition(text->positionFromPosition(begin.get(), 23).get(),
                                                               text->positionFromPosition(begin.get(), 28).get())
                                       .get());
        Ref<StyleChange> bold = make<StyleChange>(true, false, false, 0, 18.0f, 0x000000FFu, 0xFFFFFF00u);
        bold->setMask(1);
        text->applyStyle(bold.get());
        // The caret after the text, as it is left before the editing ends.
        Ref<UITextPosition> end = text->positionFromPosition(begin.get(), 35);
        text->setSelectedTextRange(text->textRangeFromPosition(end.get(), end.get()).get());
        host.runUntilIdle();
        // What is typed shows while it is typed: the line holds the new words now, as it does once
        // the editing has ended and the shape draws its text from the model again.
        const std::vector<double> whileTyping = greyOver(host, drawn);

        // A tap on the slide's empty bottom right corner ends the editing.
        host.advance(1);
        host.tap({790, 590});
        host.runUntilIdle();
        EXPECT_FALSE(shape->IsEditingText());
        EXPECT_FALSE(text->isUserInteractionEnabled());
        const std::vector<double> afterTyping = greyOver(host, drawn);
        const uint32_t w = uint32_t(drawn.size.width), h = uint32_t(drawn.size.height);
        const double typedShows = testing::StructuralSimilarity(whileTyping, afterTyping, w, h);
        const double untypedShows = testing::StructuralSimilarity(untyped, afterTyping, w, h);
        RecordProperty(package ? "ssim_live_pptx" : "ssim_live_ppt", std::to_string(typedShows));
        // Measured: 0.977 and 0.978 while typing, against 0.74 and 0.73 for the line as it was
        // (which is also what a slide showing only the caret would give).
        EXPECT_GE(typedShows, 0.95) << "the typed words show while they are typed";
        EXPECT_LT(untypedShows, 0.85) << "the words typed change the line";
        const TypedModelText model =
            typedModelTextOf(dynamic_cast<TessaryGraphicObjectBase*>(shape->GetQuilletObjectBase()));
        EXPECT_EQ(model.text, expected);
        EXPECT_EQ(model.bold, u"Hello");

        const std::string out = folder.native(package ? "typed.pptx" : "typed.ppt");
        Ref<String> path = String::fromUTF8(out);
        Ref<ErrorOb> saveError = make<ErrorOb>();
        ASSERT_TRUE(package ? PPTXReaderWriter::PresentationToPPTXFile(deck.get(), path.get(), saveError.get(), nullptr)
                            : PPTReaderWriter::PresentationToPPTFile(deck.get(), path.get(), saveError.get(), nullptr));
        saved.push_back(out);
    }

    const testing::ToolRun listing =
        testing::RunPythonChecker(fixtures + "check_typed_decks.py '" + saved[0] + "' '" + saved[1] + "'");
    if (listing.status == 77 || listing.status == testing::kToolMissing)
        GTEST_SKIP() << "LibreOffice, lxml or olefile is missing: " << listing.output;
    ASSERT_EQ(listing.status, 0) << listing.output;
    EXPECT_EQ(listing.output,
              "pptx text: Left aligned sans text Hello w\u00F6rld \n"
              "pptx bold: Hello\n"
              "ppt text: Left aligned sans text Hello w\u00F6rld \n")
        << listing.output;
}

}  // namespace
}  // namespace tsr
