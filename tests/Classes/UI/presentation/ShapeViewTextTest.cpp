// The text inside a slide's shapes: the shape view fills its text view from the model object's
// text (a deck saved by LibreOffice, tests/fixtures/presentation/editor/NOTE), builds it again
// from the model when asked, re-wraps it when it is laid out narrower, and scales it with the
// slide.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Classes/UI/NewMagnifierView.h"
#include "Classes/UI/ShapeTextView.h"
#include "Classes/UI/foundation/TextLoupe.h"
#include "Classes/UI/frames/ShapeFrameView.h"
#include "Classes/UI/frames/SingleSlideView.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/EngineDocumentConversion.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "app/wordprocessor/light/Line.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/view/HiddenField.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/graphics/DrawingContext.h"
#include "tests/support/ImageSimilarity.h"

using namespace tsr;

namespace {

Ref<PresentationDocument> editorFixtureDeck() {
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<String> path = String::fromUTF8(std::string(TSR_FIXTURES_DIR) + "/presentation/editor/editor.pptx");
    return PPTXReaderWriter::PresentationFromPPTXFile(path.get(), error.get(), nullptr);
}

// The first shape view of the slide view that holds text.
ShapeFrameView* firstTextShapeView(UIView* view) {
    if (auto* shape = dynamic_cast<ShapeFrameView*>(view))
        if (dynamic_cast<ShapeTextView*>(shape->GetShapeTextView())) return shape;
    for (const Ref<UIView>& sub : view->subviews())
        if (ShapeFrameView* found = firstTextShapeView(sub.get())) return found;
    return nullptr;
}

std::u16string textOfView(UIView* view) {
    auto* text = dynamic_cast<ShapeTextView*>(view);
    if (!text || !text->document()) return u"<none>";
    auto* paragraph = cast<Paragraph>(text->document()->firstDocumentObject());
    Ref<String> s = paragraph ? paragraph->textFromDocumentObject() : nullptr;
    return s ? std::u16string(s->view()) : u"";
}

int32_t lineCountOfView(UIView* view) {
    auto* text = dynamic_cast<ShapeTextView*>(view);
    auto* paragraph = text && text->document() ? cast<Paragraph>(text->document()->firstDocumentObject()) : nullptr;
    return paragraph && paragraph->lines() ? int32_t(paragraph->lines()->count()) : -1;
}

struct SlideOfDeck {
    Ref<PresentationDocument> deck = editorFixtureDeck();
    Ref<SingleSlideView> view;
    explicit SlideOfDeck(float width) {
        RegisterShapeTextView();
        view = make<SingleSlideView>(RectMake(0, 0, width, width * 0.75f));
        view->setSlideWidth(deck->slideWidth());
        view->setSlideHeight(deck->slideHeight());
        view->setPage(deck->slideAtIndex(0));
        view->layoutSubviews();
    }
};

TEST(ShapeViewText, TheTextViewIsFilledFromTheModelAndBuiltAgainFromIt) {
    SlideOfDeck s(800);
    ASSERT_TRUE(s.deck);
    ShapeFrameView* shape = firstTextShapeView(s.view.get());
    ASSERT_NE(shape, nullptr);
    UIView* first = shape->GetShapeTextView();
    EXPECT_EQ(textOfView(first), u"Slide 1");
    EXPECT_FALSE(first->isUserInteractionEnabled());
    auto* model = dynamic_cast<TessaryGraphicObjectBase*>(shape->GetQuilletObjectBase());
    ASSERT_NE(model, nullptr);
    Ref<TessaryDocumentObject> embedded = model->embeddedText(false);
    ASSERT_TRUE(embedded);
    EXPECT_EQ(shape->GetVerticalAlign(), embedded->GetTextAlignment());
    auto* document = static_cast<ShapeTextView*>(first)->document();
    EXPECT_EQ(document->topMargin(), 0);
    EXPECT_EQ(document->bottomMargin(), 15);
    EXPECT_EQ(document->leftMargin(), 3);
    EXPECT_FALSE(static_cast<ShapeTextView*>(first)->IsDirty());

    // The model's text changed behind the view (an undo): the reload shows the model's.
    Ref<ShapeTextView> scratch = make<ShapeTextView>(RectMake(0, 0, 300, 60));
    Ref<Document> replaced = CreateDocumentFromEngineDocument(embedded->GetDocument());
    ASSERT_TRUE(replaced);
    scratch->setDocument(replaced);
    scratch->selectAll(nullptr);
    scratch->insertText(u"Undone title");
    embedded->SetDocument(CreateEngineDocumentFromDocument(scratch->document()).get());
    Ref<UIView> kept(first);
    shape->ReloadEmbeddedText();
    EXPECT_EQ(kept->superview(), nullptr);
    ASSERT_NE(shape->GetShapeTextView(), kept.get());
    EXPECT_EQ(shape->GetShapeTextView()->superview(), shape);
    EXPECT_EQ(textOfView(shape->GetShapeTextView()), u"Undone title");
}

TEST(ShapeViewText, LayingOutNarrowerRewrapsAndTheScaleFollowsTheSlide) {
    SlideOfDeck wide(800);
    ShapeFrameView* shape = firstTextShapeView(wide.view.get());
    ASSERT_NE(shape, nullptr);
    auto* text = static_cast<ShapeTextView*>(shape->GetShapeTextView());
    EXPECT_EQ(lineCountOfView(text), 1);
    EXPECT_NEAR(text->getScaleFactor(), shape->scaleFactor() * shape->GetTextScaleFactor(), 1e-6);
    // Half as wide a slide: the text is half the size, still on one line.
    SlideOfDeck half(400);
    auto* smaller = static_cast<ShapeTextView*>(firstTextShapeView(half.view.get())->GetShapeTextView());
    EXPECT_NEAR(smaller->getScaleFactor(), text->getScaleFactor() / 2, 1e-3);
    EXPECT_NEAR(smaller->document()->contentHeight(), text->document()->contentHeight() / 2, 3);

    // The shape squeezed to a sixth of its width: "Slide 1" no longer fits on one line.
    Rect f = shape->frame();
    f.size.width /= 6;
    shape->setFrame(f);
    shape->layoutSubviews();
    EXPECT_GT(lineCountOfView(text), 1);
    EXPECT_LE(text->frame().size.width, f.size.width);
}

// What a shape's text looks like after an edit: its lines (where each begins and ends, its width
// and height), the caret, and the shape drawn.
struct ShapeTextPicture {
    std::vector<std::vector<double>> lines;
    Point caret;
    std::vector<double> pixels;
    bool operator==(const ShapeTextPicture&) const = default;
};

ShapeTextPicture pictureOfShapeText(ShapeFrameView* shape) {
    // Widths to a millionth of a point: a layout after an edit sums a line's word widths in
    // another order than a whole one.
    auto micro = [](double v) { return std::round(v * 1e6) / 1e6; };
    auto* text = static_cast<ShapeTextView*>(shape->GetShapeTextView());
    ShapeTextPicture picture;
    for (const Ref<Object>& each : text->document()->objects()->objects())
        if (auto* paragraph = cast<Paragraph>(each.get()))
            for (const Ref<Object>& l : *paragraph->lines()) {
                auto* line = cast<Line>(l.get());
                picture.lines.push_back({double(line->indexOfStartBlock()), double(line->uiStartIndexWithinBlock()),
                                         double(line->indexOfEndBlock()), double(line->uiEndIndexWithinBlock()),
                                         micro(line->exactWidth()), micro(line->height())});
            }
    picture.caret = text->insertionPoint()->pt();
    const Rect bounds = shape->bounds();
    Ref<graphics::Context> context =
        graphics::CreateBitmapContext(uint32_t(bounds.size.width), uint32_t(bounds.size.height));
    context->setFillColor(graphics::Color::whiteColor());
    context->fillRect(bounds);
    shape->drawHierarchyInContext(context.get(), bounds);
    picture.pixels = tsr::testing::GreyOfImage(*context->makeImage());
    return picture;
}

// Keys through the hidden field lay out only around the edit, find the caret's line by halving,
// and leave the caret where it stood when the shape places its text view again at the same width
// and frame: after each edit, the lines, the caret and the drawn shape equal those of the same
// text laid out whole and its caret placed afresh.
TEST(ShapeViewText, EditsThroughTheFieldLeaveWhatAWholeLayoutGives) {
    SlideOfDeck s(800);
    ShapeFrameView* shape = firstTextShapeView(s.view.get());
    ASSERT_NE(shape, nullptr);
    auto* text = static_cast<ShapeTextView*>(shape->GetShapeTextView());
    shape->EditShapeText();
    ASSERT_TRUE(text->isFirstResponder());
    HiddenField* field = text->hiddenTextField();
    std::u16string words;
    for (int k = 0; k < 30; ++k) words += u"words typed on ";
    struct Edit {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Edit> edits = {
        {"one key", [&] { field->insertText(u"a"); }},
        {"keys that fill lines",
         [&] {
             for (char16_t c : std::u16string_view(u"several words typed one key at a time "))
                 field->insertText(std::u16string(1, c));
         }},
        {"backspaces",
         [&] {
             for (int k = 0; k < 9; ++k) field->deleteBackward();
         }},
        {"a paste of many lines", [&] { field->insertText(words); }},
        {"the field's last word corrected",
         [&] {
             const uint32_t end = uint32_t(field->textValue().size());
             field->setSelection(end - 4, end);
             field->insertText(u"onward ");
         }},
        {"keys after the paste",
         [&] {
             for (char16_t c : std::u16string_view(u"and more")) field->insertText(std::u16string(1, c));
         }},
        {"the caret moved to the end by a tap, keys typed there",
         [&] {
             text->PlaceCaretAtPoint({1e4, 1e4});
             for (char16_t c : std::u16string_view(u" at the end")) field->insertText(std::u16string(1, c));
         }},
        {"the field set whole, one key longer",
         [&] {
             field->setText(String::create(field->textValue() + u"z"));
             static_cast<EncapsulatedDocumentView*>(text)->textChanged(field);
         }},
    };
    // The caret's line as a walk over the lines finds it: the first that ends past the caret,
    // or ends at it where nothing follows.
    auto caretLineByWalk = [&]() -> Line* {
        InsertionPoint* at = text->insertionPoint();
        auto* paragraph = cast<Paragraph>(at->paragraph());
        const int32_t b = paragraph->indexOfObject(at->block());
        const uint32_t count = paragraph->lines()->count();
        for (uint32_t n = 0; n < count; ++n) {
            auto* line = cast<Line>(paragraph->lines()->objectAtIndex(n));
            const int32_t end = line->indexOfEndBlock();
            const uint32_t e = line->uiEndIndexWithinBlock();
            if (end > b || (end == b && (at->uiBlockIndex() < e || (at->uiBlockIndex() == e && n + 1 == count))))
                return line;
        }
        return nullptr;
    };
    for (const Edit& edit : edits) {
        edit.make();
        ASSERT_EQ(field->previousText()->u16(), field->textValue()) << edit.what;
        auto* paragraph = cast<Paragraph>(text->insertionPoint()->paragraph());
        EXPECT_EQ(paragraph->getLineFromBlock(text->insertionPoint()->block(), text->insertionPoint()->uiBlockIndex()),
                  caretLineByWalk())
            << edit.what;
        const ShapeTextPicture typed = pictureOfShapeText(shape);
        const int32_t width = text->document()->width();
        text->document()->recalculateLinesForceWidth(Rect{{0, 0}, {double(width), 0}}, false);
        text->updateInsertionPointPosition();
        const ShapeTextPicture whole = pictureOfShapeText(shape);
        EXPECT_GT(typed.lines.size(), 0u) << edit.what;
        EXPECT_EQ(typed.lines, whole.lines) << edit.what;
        EXPECT_EQ(typed.caret, whole.caret) << edit.what;
        EXPECT_TRUE(typed.pixels == whole.pixels) << edit.what;
    }
    // The paste made many lines, and the caret went down with it.
    EXPECT_GT(pictureOfShapeText(shape).lines.size(), 10u);
}

// The loupe over a turned shape copies it upright: while it shows, the turn sits on a wrapper in
// the shape's place and the loupe lives there; hiding it puts the shape back as it was. The
// loupe's ground is the slide's solid background, clear for any other fill.
TEST(ShapeViewText, TheLoupeOverATurnedShapeCopiesItUpright) {
    const bool hadLoupeMaker = bool(TextLoupeView::Make());
    NewMagnifierView::InstallAsTextLoupe();
    struct Row {
        int32_t fill;
        uint32_t expected;
    };
    const Row rows[] = {{kTessaryFillSolid, 0x336699FFu}, {kTessaryFillGradient, 0x00000000u}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fill);
        SlideOfDeck s(800);
        TessaryFillStyle* background = s.deck->slideAtIndex(0)->GetBackground();
        background->SetFillType_(row.fill);
        background->SetColor_(0x336699FFu);
        ShapeFrameView* shape = firstTextShapeView(s.view.get());
        ASSERT_NE(shape, nullptr);
        auto* text = static_cast<ShapeTextView*>(shape->GetShapeTextView());
        const graphics::Transform turn = graphics::Transform::rotation(0.5);
        const Rect upright = shape->frame();
        shape->setTransform(turn);
        const Rect turnedFrame = shape->frame();

        text->showSelectionLoop(true);
        auto* loupe = dynamic_cast<NewMagnifierView*>(text->loop());
        ASSERT_NE(loupe, nullptr);
        Ref<UIView> wrapper(shape->superview());
        ASSERT_NE(wrapper.get(), s.view.get());
        EXPECT_EQ(wrapper->superview(), s.view.get());
        EXPECT_EQ(wrapper->transform(), turn);
        EXPECT_EQ(shape->transform(), graphics::Transform{});
        EXPECT_EQ(shape->frame().origin.x, 0);
        EXPECT_EQ(shape->frame().size.width, upright.size.width);
        EXPECT_NEAR(wrapper->frame().origin.x, turnedFrame.origin.x, 1e-3);
        EXPECT_EQ(loupe->superview(), wrapper.get());
        EXPECT_EQ(loupe->viewref(), shape);
        EXPECT_EQ(loupe->xOffset(), 0);
        EXPECT_EQ(loupe->yOffset(), 80);
        EXPECT_EQ(loupe->backgroundLoopColor(), row.expected);

        text->showSelectionLoop(false);
        EXPECT_EQ(shape->superview(), s.view.get());
        EXPECT_EQ(wrapper->superview(), nullptr);
        EXPECT_EQ(shape->transform(), turn);
        EXPECT_NEAR(shape->frame().origin.x, turnedFrame.origin.x, 1e-3);
        EXPECT_NEAR(shape->frame().size.height, turnedFrame.size.height, 1e-3);
        EXPECT_EQ(loupe->viewref(), nullptr);
    }
    if (!hadLoupeMaker) TextLoupeView::SetMaker(nullptr);
}

// The loupe magnifies the shape, not its text view: the shape answers it with the text view's
// caret where the text view lies in the shape, and goes on drawing after the editing ends.
TEST(ShapeViewText, TheShapeDrawsItsTextsCaretForTheLoupe) {
    SlideOfDeck s(800);
    ShapeFrameView* shape = firstTextShapeView(s.view.get());
    ASSERT_NE(shape, nullptr);
    auto* text = static_cast<ShapeTextView*>(shape->GetShapeTextView());
    shape->EditShapeText();
    const Rect bounds = shape->bounds();
    const Point origin = text->frame().origin;
    auto caretPicture = [&](auto draw) {
        Ref<graphics::Context> context =
            graphics::CreateBitmapContext(uint32_t(bounds.size.width), uint32_t(bounds.size.height));
        context->setFillColor(graphics::Color::whiteColor());
        context->fillRect(bounds);
        draw(context.get());
        return tsr::testing::GreyOfImage(*context->makeImage());
    };
    const std::vector<double> throughShape = caretPicture([&](graphics::Context* c) { shape->drawCaretInContext(c); });
    const std::vector<double> byHand = caretPicture([&](graphics::Context* c) {
        c->translateCTM(origin.x, origin.y);
        text->drawCaretInContext(c);
    });
    size_t dark = 0;
    for (double v : throughShape) dark += v < 128;
    EXPECT_GT(dark, 0u);
    EXPECT_EQ(throughShape, byHand);

    shape->setCaretOn(false);
    EXPECT_FALSE(text->caretOn);
    shape->setCaretOn(true);
    EXPECT_TRUE(text->caretOn);

    caretPicture([&](graphics::Context* c) { shape->drawHierarchyInContext(c, bounds); });
    ASSERT_FALSE(shape->needsDisplay());
    text->resignFirstResponder();
    EXPECT_TRUE(shape->needsDisplay());
}

}  // namespace
