// A new "Title and content" slide as a person meets it in the editor on the headless host: the
// "+" button, the chooser's cell, then the slide shows its two empty placeholders with their
// prompts ("Double tap to add title", "Double tap to add text"), which the strip's thumbnail, the printed PDF
// and the saved decks never hold. A double tap on the title and typing replaces its prompt with
// the text; the body keeps its prompt. lxml, olefile and pdftotext read what was saved
// (tests/fixtures/presentation/prompts/check_prompt_decks.py).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/ShapeTextView.h"
#include "Classes/UI/Shell/DetailViewController.h"
#include "Classes/UI/frames/ShapeFrameView.h"
#include "Classes/UI/frames/SingleSlideView.h"
#include "Classes/UI/presentation/PresentationViewController.h"
#include "Classes/UI/presentation/ScrollingSlideList.h"
#include "Classes/UI/presentation/SlideObject.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/ui/UIMenuController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/presentation/ShowEditorOnHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using testing::DoubleTapToType;
using testing::TemporaryFolder;

// A new deck as the file browser makes it, opened from the documents folder in the editor.
struct NewDeckEditor {
    HeadlessHost host;
    testing::ShowEditorOpener opener;
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    Ref<PresentationViewController> editor;
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    std::string path;

    // A copy of the fixture when one is given.
    NewDeckEditor(const TemporaryFolder& folder, const std::string& name, const std::string& fixture = {}) {
        RegisterShapeTextView();
        std::filesystem::create_directories(folder.native("Documents"));
        path = folder.native("Documents/" + name);
        if (fixture.empty())
            EXPECT_TRUE(RootViewController::CreateBlankOfficeFile(folder.engine("Documents/" + name).get()));
        else std::filesystem::copy_file(fixture, path);
        editor = testing::OpenDocumentsFolderDeck(host, navigation.get(), item, path, name, &opener);
    }
    ~NewDeckEditor() {
        if (editor) editor->StopAutoSaveTimer();
        UIMenuController::sharedMenuController()->setMenuVisible(false);
    }
    ScrollingSlideList* strip() const { return editor->scrollingSlideList(); }
    SingleSlideView* slide() const { return editor->singleSlideView(); }
    // The frame view of the shown slide's placeholder of that kind.
    ShapeFrameView* placeholder(int32_t kind) const {
        for (const Ref<UIView>& sub : slide()->subviews())
            if (auto* shape = dynamic_cast<ShapeFrameView*>(sub.get()))
                if (auto* object = dynamic_cast<TessaryGraphicObjectBase*>(shape->GetQuilletObjectBase());
                    object && object->GetShapeType() == kind)
                    return shape;
        return nullptr;
    }
    Rect inWindow(ShapeFrameView* shape) const { return shape->convertRectToView(shape->bounds(), nullptr); }
};

// Pixels darker than a light grey inside the rectangle (in the picture's pixels, one a point),
// its edge left out: the prompt's glyphs and nothing of the dashed outline.
int inkInside(const graphics::Image& picture, const Rect& r) {
    const std::vector<double> grey = testing::GreyOfImage(picture);
    const int w = int(picture.width()), h = int(picture.height());
    int ink = 0;
    for (int y = std::max(0, int(r.origin.y) + 3); y < std::min(h, int(r.origin.y + r.size.height) - 3); ++y)
        for (int x = std::max(0, int(r.origin.x) + 3); x < std::min(w, int(r.origin.x + r.size.width) - 3); ++x)
            if (grey[size_t(y) * size_t(w) + size_t(x)] < 200) ++ink;
    return ink;
}

// A double tap in the middle of the shape, the text typed, and a tap on the slide's empty corner.
void typeIntoShape(NewDeckEditor& h, ShapeFrameView* shape, const std::u16string& text) {
    const Rect box = h.inWindow(shape);
    const Point at{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    testing::DoubleTapToType(h.host, at);
    ASSERT_TRUE(shape->IsEditingText());
    EXPECT_TRUE(h.host.insertText(text));
    h.host.runUntilIdle();
}

TEST(PlaceholderPrompt, ANewTitleAndContentSlideShowsPromptsOnScreenOnly) {
    TemporaryFolder folder;
    std::vector<std::string> saved;
    for (const char* name : {"prompts.pptx", "prompts.ppt"}) {
        SCOPED_TRACE(name);
        NewDeckEditor h(folder, name);
        ASSERT_NE(h.editor, nullptr);
        testing::AddSlideThroughChooser(h.host, h.editor.get(), kSlideLayoutTitleAndContent);
        ASSERT_EQ(h.editor->presentationDocument()->GetSlideCount(), 2u);
        ShapeFrameView* title = h.placeholder(1);
        ShapeFrameView* body = h.placeholder(2);
        ASSERT_NE(title, nullptr);
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(title->ShowsPlaceholderPrompt());
        EXPECT_TRUE(body->ShowsPlaceholderPrompt());

        // On screen: both prompts drawn inside their boxes.
        h.host.composeAll();
        const Rect titleBox = h.inWindow(title), bodyBox = h.inWindow(body);
        EXPECT_GT(inkInside(*h.host.image(), titleBox), 100);
        EXPECT_GT(inkInside(*h.host.image(), bodyBox), 100);

        // The same slide as a page (what printing and pictures draw) and its thumbnail: no ink.
        Ref<graphics::Image> page = h.slide()->imageOfSlide();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(inkInside(*page, title->convertRectToView(title->bounds(), h.slide())), 0);
        EXPECT_EQ(inkInside(*page, body->convertRectToView(body->bounds(), h.slide())), 0);
        SlideObject* record = h.strip()->slideObjectAtIndex(1);
        ASSERT_NE(record, nullptr);
        ASSERT_NE(record->thumbnail(), nullptr);
        graphics::Image* thumbnail = record->thumbnail()->CGImage();
        ASSERT_NE(thumbnail, nullptr);
        EXPECT_EQ(inkInside(*thumbnail, RectMake(0, 0, thumbnail->width(), thumbnail->height())), 0);
        // Nor does the slide during a show.
        h.slide()->setPlayMode(true);
        EXPECT_FALSE(title->ShowsPlaceholderPrompt());
        h.slide()->setPlayMode(false);

        // A double tap on the title, typing, and a tap on the slide's empty edge.
        typeIntoShape(h, title, u"Quarterly plan");
        EXPECT_FALSE(title->ShowsPlaceholderPrompt());
        h.host.advance(1);
        const Rect slideBox = h.slide()->convertRectToView(h.slide()->bounds(), nullptr);
        h.host.tap({slideBox.origin.x + 4, slideBox.origin.y + slideBox.size.height - 4});
        h.host.runUntilIdle();
        EXPECT_FALSE(title->IsEditingText());
        EXPECT_FALSE(title->ShowsPlaceholderPrompt());
        EXPECT_TRUE(body->ShowsPlaceholderPrompt());
        h.host.composeAll();
        // The typed title drawn where its prompt was.
        EXPECT_GT(inkInside(*h.host.image(), titleBox), 100);
        EXPECT_GT(inkInside(*h.host.image(), bodyBox), 100);

        const std::string pdf = folder.native(std::string(name) + ".pdf");
        EXPECT_TRUE(h.editor->saveInPDFFormat(String::fromUTF8(pdf).get()));
        EXPECT_TRUE(h.editor->save());
        saved.push_back(h.path);
        saved.push_back(pdf);
    }
    ASSERT_EQ(saved.size(), 4u);
    const testing::ToolRun run =
        testing::RunPythonChecker(std::string(TSR_FIXTURES_DIR) + "/presentation/prompts/check_prompt_decks.py '" +
                                  saved[0] + "' '" + saved[2] + "' '" + saved[1] + "' '" + saved[3] + "'");
    if (run.status == testing::kToolMissing) GTEST_SKIP() << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output,
              "pptx 1 title=- subTitle=-\n"
              "pptx 2 title='Quarterly plan' body=-\n"
              "ppt 2 Quarterly plan\n"
              "pdf prompts 0 0\n");
}

// A title of four lines in the middle-anchored title box of a new slide: its text starts at the
// box's top and runs on below, never above the slide's edge, while typing and after.
TEST(PlaceholderPrompt, ALongTitleStaysInsideTheSlide) {
    TemporaryFolder folder;
    NewDeckEditor h(folder, "long.pptx");
    ASSERT_NE(h.editor, nullptr);
    testing::AddSlideThroughChooser(h.host, h.editor.get(), kSlideLayoutTitleAndContent);
    ShapeFrameView* title = h.placeholder(1);
    ASSERT_NE(title, nullptr);
    typeIntoShape(h, title,
                  u"A title long enough to take four lines of the box, which only holds one and a half of them");
    const auto textTop = [&] {
        UIView* text = title->GetShapeTextView();
        return text->convertRectToView(text->bounds(), h.slide()).origin.y;
    };
    const Rect frame = title->convertRectToView(title->InsetTextFrame(title->GetTextFrame()), h.slide());
    EXPECT_GT(title->GetShapeTextView()->frame().size.height, 2 * frame.size.height) << "the title overflows";
    EXPECT_NEAR(textTop(), frame.origin.y, 0.5) << "while typing";
    const Rect slideBox = h.slide()->convertRectToView(h.slide()->bounds(), nullptr);
    h.host.advance(1);
    h.host.tap({slideBox.origin.x + 4, slideBox.origin.y + slideBox.size.height - 4});
    h.host.runUntilIdle();
    ASSERT_FALSE(title->IsEditingText());
    EXPECT_NEAR(textTop(), frame.origin.y, 0.5) << "after editing";
    EXPECT_GE(textTop(), 0);
}

// A body placeholder whose file shrinks text that overflows (tests/fixtures/presentation/autofit,
// LibreOffice's a:normAutofit on the slide): typed line by line, its text keeps its size while it
// fits, then is drawn smaller, inside the box, at the largest step that fits; deleting lines
// brings it back up. The deck saved states the fit on the body (lxml) with the runs' sizes as
// they were before the shrinking, and reads back as it was drawn.
TEST(PlaceholderPrompt, TypedTextShrinksToItsFrame) {
    TemporaryFolder folder;
    NewDeckEditor h(folder, "fit.pptx", std::string(TSR_FIXTURES_DIR) + "/presentation/autofit/autofit.pptx");
    ASSERT_NE(h.editor, nullptr);
    ShapeFrameView* body = nullptr;
    Ref<TessaryDocumentObject> text;
    for (const Ref<UIView>& sub : h.slide()->subviews())
        if (auto* view = dynamic_cast<ShapeFrameView*>(sub.get()))
            if (auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(view->GetQuilletObjectBase()))
                if (Ref<TessaryDocumentObject> own = shape->embeddedText(false);
                    own && own->GetShrinkTextOnOverflow()) {
                    body = view;
                    text = own;
                }
    ASSERT_NE(body, nullptr) << "the body shrinks on overflow, the title does not";
    EXPECT_EQ(text->GetFitFontScale(), 1.0);

    const Rect frame = body->convertRectToView(body->InsetTextFrame(body->GetTextFrame()), nullptr);
    const auto textHeight = [&] { return body->GetShapeTextView()->frame().size.height; };
    // Ink between the box's bottom and the slide's: text drawn out of its frame.
    const auto inkBelow = [&] {
        h.host.composeAll();
        const Rect box = h.inWindow(body);
        const Rect slideBox = h.slide()->convertRectToView(h.slide()->bounds(), nullptr);
        const float top = box.origin.y + box.size.height + 2;
        return inkInside(*h.host.image(),
                         RectMake(box.origin.x, top, box.size.width, slideBox.origin.y + slideBox.size.height - top));
    };
    typeIntoShape(h, body, u" first");
    EXPECT_EQ(text->GetFitFontScale(), 1.0) << "one line fits";
    EXPECT_EQ(inkBelow(), 0);
    int lines = 1;
    while (text->GetFitFontScale() == 1.0 && lines < 20) {
        ASSERT_TRUE(h.host.insertText(u"\nPoint " + std::u16string(1, char16_t(u'a' + lines))));
        h.host.runUntilIdle();
        ++lines;
    }
    ASSERT_LT(text->GetFitFontScale(), 1.0) << "never shrunk after " << lines << " lines";
    EXPECT_GT(lines, 3) << "shrunk while it still fitted";
    // Two lines more: smaller again, and still inside the frame on screen.
    for (const char16_t* more : {u"\nPoint y", u"\nPoint z"}) {
        ASSERT_TRUE(h.host.insertText(more));
        h.host.runUntilIdle();
    }
    lines += 2;
    const double scale = text->GetFitFontScale(), reduction = text->GetFitLineSpacingReduction();
    EXPECT_LT(scale, 0.9);
    EXPECT_GT(reduction, 0.0);
    EXPECT_LE(textHeight(), frame.size.height + 1) << "drawn inside its frame";
    EXPECT_EQ(inkBelow(), 0) << "nothing drawn below the box";

    // Deleting the two lines again brings the text one step up at least.
    for (int key = 0; key < 2 * 8; ++key) EXPECT_TRUE(h.host.key("Backspace"));
    h.host.runUntilIdle();
    EXPECT_GT(text->GetFitFontScale(), scale) << "grown again";
    EXPECT_LE(textHeight(), frame.size.height + 1);
    lines -= 2;
    // Typed again, and saved shrunk.
    for (const char16_t* more : {u"\nPoint y", u"\nPoint z"}) {
        ASSERT_TRUE(h.host.insertText(more));
        h.host.runUntilIdle();
    }
    lines += 2;
    const double fitted = text->GetFitFontScale();
    EXPECT_EQ(fitted, scale) << "the same text, the same fit";

    // A tap on the slide's empty part below the box ends the editing.
    const Rect box = h.inWindow(body);
    h.host.advance(1);
    h.host.tap({box.origin.x + 4, box.origin.y + box.size.height + 60});
    h.host.runUntilIdle();
    ASSERT_FALSE(body->IsEditingText());
    EXPECT_EQ(inkBelow(), 0) << "after editing";
    EXPECT_TRUE(h.editor->save());

    const testing::ToolRun run = testing::RunPythonChecker(
        std::string(TSR_FIXTURES_DIR) + "/presentation/autofit/check_autofit_deck.py '" + h.path + "' 1");
    if (run.status == testing::kToolMissing) GTEST_SKIP() << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    const auto thousandths = [](double share) { return std::to_string(std::lround(share * 100000)); };
    EXPECT_EQ(run.output, "fit normAutofit " + thousandths(fitted) + " " +
                              thousandths(text->GetFitLineSpacingReduction()) + " paragraphs=" + std::to_string(lines) +
                              " sizes=32\n");

    // Read back, it is drawn at the size it was drawn at before saving.
    auto error = make<ErrorOb>();
    Ref<PresentationDocument> back =
        PPTXReaderWriter::PresentationFromPPTXFile(String::fromUTF8(h.path).get(), error.get(), nullptr);
    ASSERT_NE(back, nullptr);
    Ref<TessaryDocumentObject> again;
    for (const Ref<TessaryObjectBase>& member : back->slideAtIndex(0)->m_pTopLevelObjects->GetSubObjects())
        if (auto* read = dynamic_cast<TessaryGraphicObjectBase*>(member.get()))
            if (Ref<TessaryDocumentObject> own = read->embeddedText(false); own && own->GetShrinkTextOnOverflow())
                again = own;
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->GetShrinkTextOnOverflow());
    EXPECT_NEAR(again->GetFitFontScale(), fitted, 1e-6);
    Section1* section = again->GetDocument() ? again->GetDocument()->GetSection(0) : nullptr;
    ASSERT_NE(section, nullptr);
    auto* first = dynamic_cast<Paragraph1*>(section->GetObject(0));
    auto* run0 = first ? dynamic_cast<TextRun*>(first->GetObject(0)) : nullptr;
    double size = 0;
    ASSERT_TRUE(run0 && run0->GetStyle() && run0->GetStyle()->GetFontSize(&size));
    EXPECT_NEAR(size, 32 * fitted, 0.01);
}

// The spacing before each paragraph of the slide's placeholders of that kind, in points.
std::vector<double> spacingBeforeOf(Slide* slide, int32_t kind) {
    std::vector<double> points;
    for (const Ref<TessaryObjectBase>& member : slide->m_pTopLevelObjects->GetSubObjects()) {
        auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(member.get());
        Ref<TessaryDocumentObject> text = shape && shape->GetShapeType() == kind ? shape->embeddedText(false) : nullptr;
        Section1* section = text && text->GetDocument() ? text->GetDocument()->GetSection(0) : nullptr;
        for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i)
            if (auto* paragraph = dynamic_cast<Paragraph1*>(section->GetObject(i))) {
                MarginInfo* margins =
                    paragraph->GetParagraphStyle() ? paragraph->GetParagraphStyle()->GetMarginInfo() : nullptr;
                points.push_back(margins ? std::round(margins->GetTopMargin() * 72 * 10) / 10 : 0);
            }
    }
    return points;
}

// New placeholders in a deck that has a package stand where they will stand when it is opened
// again: the subtitle and the body take the master's spacing before (a fifth of their 32 points)
// and the titles none, on screen as in the saved deck read back.
TEST(PlaceholderPrompt, NewPlaceholdersOfAPackageTakeTheMastersSpacing) {
    TemporaryFolder folder;
    NewDeckEditor h(folder, "spacing.pptx");
    ASSERT_NE(h.editor, nullptr);
    testing::AddSlideThroughChooser(h.host, h.editor.get(), kSlideLayoutTitleSlide);
    testing::AddSlideThroughChooser(h.host, h.editor.get(), kSlideLayoutTitleAndContent);
    PresentationDocument* deck = h.editor->presentationDocument();
    ASSERT_EQ(deck->GetSlideCount(), 3u);
    const std::vector<double> none{0}, fifth{6.4};
    // clang-format off
    const struct { uint32_t slide; int32_t kind; std::vector<double> points; } rows[] = {
        {1, 1, none}, {1, 18, fifth},
        {2, 1, none}, {2, 2, fifth},
    };
    // clang-format on
    for (const auto& row : rows)
        EXPECT_EQ(spacingBeforeOf(deck->slideAtIndex(row.slide), row.kind), row.points)
            << "slide " << row.slide << " kind " << row.kind;
    EXPECT_TRUE(h.editor->save());
    auto error = make<ErrorOb>();
    Ref<PresentationDocument> back =
        PPTXReaderWriter::PresentationFromPPTXFile(String::fromUTF8(h.path).get(), error.get(), nullptr);
    ASSERT_NE(back, nullptr);
    for (const auto& row : rows)
        EXPECT_EQ(spacingBeforeOf(back->slideAtIndex(row.slide), row.kind), row.points)
            << "read back: slide " << row.slide << " kind " << row.kind;
}

}  // namespace
}  // namespace tsr
