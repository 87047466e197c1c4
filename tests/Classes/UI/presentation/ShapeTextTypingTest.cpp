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

#include "Classes/UI/ShapeTextView.h"
#include "Classes/UI/foundation/FontManager.h"
#include "Classes/UI/frames/ShapeFrameView.h"
#include "Classes/UI/frames/SingleSlideView.h"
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
#include "tests/Classes/UI/presentation/ShowEditorOnHost.h"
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

// The model object's text as the editor reads it into the light model.
Ref<Document> lightTextOf(TessaryGraphicObjectBase* object) {
    Ref<TessaryDocumentObject> embedded = object ? object->embeddedText(false) : nullptr;
    return embedded && embedded->GetDocument() ? CreateDocumentFromEngineDocument(embedded->GetDocument()) : nullptr;
}

TypedModelText typedModelTextOf(TessaryGraphicObjectBase* object) {
    TypedModelText out;
    Ref<Document> light = lightTextOf(object);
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

// A double tap near the right end of the shape's first line, which starts editing its text there.
void doubleTapToEditShapeText(HeadlessHost& host, ShapeFrameView* shape) {
    const Rect box = shape->convertRectToView(shape->GetTextFrame(), host.window());
    testing::DoubleTapToType(host, {float(box.origin.x + box.size.width - 12), float(box.origin.y + 12)});
}

// The caret at the offset in the text (a paragraph's end counts one).
void placeShapeTextCaret(ShapeTextView* text, int32_t offset) {
    Ref<UITextPosition> at = text->positionFromPosition(text->beginningOfDocument().get(), offset);
    text->setSelectedTextRange(text->textRangeFromPosition(at.get(), at.get()).get());
}

// The deck of a slide show or a package, read by its own reader.
Ref<PresentationDocument> openTypingDeck(const std::string& path) {
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<String> source = String::fromUTF8(path);
    const bool package = path.ends_with(".pptx");
    return package ? PPTXReaderWriter::PresentationFromPPTXFile(source.get(), error.get(), nullptr)
                   : PPTReaderWriter::PresentationFromPPTFile(source.get(), error.get(), nullptr);
}

// The deck's first slide in an 800 x 600 slide view on the host's window.
Ref<SingleSlideView> showFirstTypingSlide(HeadlessHost& host, PresentationDocument* deck) {
    Ref<SingleSlideView> view = make<SingleSlideView>(RectMake(0, 0, 800, 600));
    view->setSlideWidth(deck->slideWidth());
    view->setSlideHeight(deck->slideHeight());
    view->setPage(deck->slideAtIndex(0));
    host.window()->addSubview(view);
    host.runUntilIdle();
    return view;
}

bool saveTypingDeck(PresentationDocument* deck, const std::string& path) {
    Ref<String> out = String::fromUTF8(path);
    Ref<ErrorOb> error = make<ErrorOb>();
    return path.ends_with(".pptx") ? PPTXReaderWriter::PresentationToPPTXFile(deck, out.get(), error.get(), nullptr)
                                   : PPTReaderWriter::PresentationToPPTFile(deck, out.get(), error.get(), nullptr);
}

// A deck's first slide shown on a host of its own, and its shape whose text begins with prefix.
struct TypingTextBox {
    Ref<PresentationDocument> deck;
    HeadlessHost host;
    Ref<SingleSlideView> view;
    ShapeFrameView* shape = nullptr;
    ShapeTextView* text = nullptr;
    TypingTextBox(const std::string& path, std::u16string_view prefix) : deck(openTypingDeck(path)) {
        if (!deck) return;
        view = showFirstTypingSlide(host, deck.get());
        shape = typingShapeWithText(view.get(), prefix);
        if (shape) text = static_cast<ShapeTextView*>(shape->GetShapeTextView());
    }
};

TEST(ShapeTextTyping, TypedTextReachesTheModelAndTheSavedDecks) {
    RegisterShapeTextView();
    testing::TemporaryFolder folder;
    const std::string fixtures = std::string(TSR_FIXTURES_DIR) + "/frameviews/text/";
    const std::u16string expected = u"Left aligned sans text Hello w\u00F6rld ";
    std::vector<std::string> saved;
    for (const bool package : {true, false}) {
        SCOPED_TRACE(package ? "pptx" : "ppt");
        TypingTextBox box(fixtures + (package ? "text.pptx" : "text.ppt"), u"Left aligned");
        ASSERT_NE(box.shape, nullptr);
        HeadlessHost& host = box.host;
        PresentationDocument* deck = box.deck.get();
        ShapeFrameView* shape = box.shape;
        ShapeTextView* text = box.text;

        // A double tap near the box's right end, on the line: the caret after "text".
        const Rect frame = shape->convertRectToView(shape->GetTextFrame(), host.window());
        doubleTapToEditShapeText(host, shape);
        ASSERT_TRUE(shape->IsEditingText());
        EXPECT_TRUE(text->isUserInteractionEnabled());
        // The box's first line as it shows before the typing.
        const Rect drawn = {{std::floor(frame.origin.x), std::floor(frame.origin.y)},
                            {std::floor(frame.size.width), 24}};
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
        ASSERT_TRUE(saveTypingDeck(deck, out));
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

// Editing paragraphs that their file numbers in its own scheme, hangs and fills with a
// slide-number field keeps all three (tests/fixtures/slides/list_field.*, LibreOffice's from a
// .fodp, see the NOTE): in the list "Damson plum", "Elder", "Fig" numbered "a)" with the number
// hung 0.6 cm plus 1.2 cm, " tree" is typed after "plum", Return splits the line after "Damson",
// and Backspace at the start of "Elder" joins it to the line before; in "Slide <number> of the
// deck" "One " is typed before the text and "st" right after the field. The saves, read by lxml
// (.pptx) and by LibreOffice (.ppt, tests/fixtures/slides/check_list_field_edits.py), number all
// three lines in the file's scheme at the file's hang (the editor holds the margin in whole points
// and the hang in twips: 51 points and 680 twips for the file's 51.02 and 680.3) and keep the
// field the number alone. Before, the .pptx numbered them "1." "2." "3." (arabicPeriod) at the
// editors' steps (marL 342900, indent -342900), the .ppt numbered them not at all, and both gave
// the field back as plain text.
TEST(ShapeTextTyping, EditingKeepsTheFilesNumberingHangAndField) {
    RegisterShapeTextView();
    testing::TemporaryFolder folder;
    std::vector<std::string> saved;
    for (const char* name : {"list_field.pptx", "list_field.ppt"}) {
        SCOPED_TRACE(name);
        Ref<PresentationDocument> deck = openTypingDeck(std::string(TSR_FIXTURES_DIR) + "/slides/" + name);
        ASSERT_TRUE(deck);
        HeadlessHost host;
        Ref<SingleSlideView> view = showFirstTypingSlide(host, deck.get());

        ShapeFrameView* list = typingShapeWithText(view.get(), u"Damson plum");
        ASSERT_NE(list, nullptr);
        auto* listText = static_cast<ShapeTextView*>(list->GetShapeTextView());
        doubleTapToEditShapeText(host, list);
        ASSERT_TRUE(list->IsEditingText());
        placeShapeTextCaret(listText, 11);
        EXPECT_TRUE(host.insertText(u" tree"));
        placeShapeTextCaret(listText, 6);
        EXPECT_TRUE(host.key("Enter"));
        host.runUntilIdle();
        // "Damson", " plum tree", "Elder", "Fig": the caret at the start of "Elder".
        placeShapeTextCaret(listText, 18);
        EXPECT_TRUE(host.key("Backspace"));
        host.runUntilIdle();
        host.advance(1);
        host.tap({790, 590});
        host.runUntilIdle();
        EXPECT_FALSE(list->IsEditingText());

        ShapeFrameView* field = typingShapeWithText(view.get(), u"Slide");
        ASSERT_NE(field, nullptr);
        auto* fieldText = static_cast<ShapeTextView*>(field->GetShapeTextView());
        doubleTapToEditShapeText(host, field);
        ASSERT_TRUE(field->IsEditingText());
        placeShapeTextCaret(fieldText, 0);
        EXPECT_TRUE(host.insertText(u"One "));
        // "One Slide 1": the caret right after the slide's number.
        placeShapeTextCaret(fieldText, 11);
        EXPECT_TRUE(host.insertText(u"st"));
        host.runUntilIdle();
        host.advance(1);
        host.tap({790, 590});
        host.runUntilIdle();
        EXPECT_FALSE(field->IsEditingText());

        const std::string out = folder.native(std::string("edited_") + name);
        ASSERT_TRUE(saveTypingDeck(deck, out));
        saved.push_back(out);
    }
    const testing::ToolRun listing = testing::RunPythonChecker(
        std::string(TSR_FIXTURES_DIR) + "/slides/check_list_field_edits.py '" + saved[0] + "' '" + saved[1] + "'");
    if (listing.status == 77 || listing.status == testing::kToolMissing)
        GTEST_SKIP() << "LibreOffice or lxml is missing: " << listing.output;
    ASSERT_EQ(listing.status, 0) << listing.output;
    EXPECT_EQ(listing.output,
              "pptx: alphaLcParenR@1 647700/-431800 | Damson\n"
              "pptx: alphaLcParenR@1 647700/-431800 |  plum treeElder\n"
              "pptx: alphaLcParenR@1 647700/-431800 | Fig\n"
              "pptx: - / | One Slide [1]st of the deck\n"
              "ppt: a) 0.6cm+1.199cm | Damson\n"
              "ppt: a) 0.6cm+1.199cm |  plum treeElder\n"
              "ppt: a) 0.6cm+1.199cm | Fig\n"
              "ppt: - | One Slide [<number>]st of the deck\n")
        << listing.output;
}

// The text of the model object's first paragraph, each slide-number field as "#" (the model holds
// the number the editor showed, or the file's "*"), and how many fields it holds, read back
// through the light model as the editor reads it.
struct FieldRuns {
    std::u16string text;
    int fields = 0;
};

FieldRuns fieldRunsOf(TessaryGraphicObjectBase* object) {
    FieldRuns out;
    Ref<Document> light = lightTextOf(object);
    auto* paragraph = light ? cast<Paragraph>(light->firstDocumentObject()) : nullptr;
    if (!paragraph) return out;
    for (int32_t k = 0; k < paragraph->blockCount(); ++k)
        if (auto* block = dynamic_cast<TextBlock*>(paragraph->blockAtIndex(k)); block && block->text()) {
            const bool field = block->slideNumberField() && !block->text()->empty();
            out.text += field ? std::u16string(u"#") : std::u16string(block->text()->view());
            out.fields += field ? 1 : 0;
        }
    return out;
}

// The slide-number field of list_field's "Slide <number> of the deck" survives the editor's copies
// of text: a deletion over the field undone gives it back as the field, and the whole line copied
// and pasted at its end holds two fields. Before, both came back as plain text: the undo's copy of
// the deleted text and the pasted bytes lost the field, and the runs of one style joined after a
// paste took the field in.
TEST(ShapeTextTyping, CopyPasteAndUndoKeepASlideNumberField) {
    RegisterShapeTextView();
    for (const char* name : {"list_field.pptx", "list_field.ppt"}) {
        SCOPED_TRACE(name);
        Ref<PresentationDocument> deck = openTypingDeck(std::string(TSR_FIXTURES_DIR) + "/slides/" + name);
        ASSERT_TRUE(deck);
        HeadlessHost host;
        Ref<SingleSlideView> view = showFirstTypingSlide(host, deck.get());
        ShapeFrameView* field = typingShapeWithText(view.get(), u"Slide");
        ASSERT_NE(field, nullptr);
        auto* object = dynamic_cast<TessaryGraphicObjectBase*>(field->GetQuilletObjectBase());
        const FieldRuns original = fieldRunsOf(object);
        ASSERT_EQ(original.fields, 1);
        auto* text = static_cast<ShapeTextView*>(field->GetShapeTextView());
        Ref<String> shown = text->document()->firstDocumentObject()->textFromDocumentObject();
        const int32_t length = int32_t(shown->length());
        auto endEditing = [&] {
            host.runUntilIdle();
            host.advance(1);
            host.tap({790, 590});
            host.runUntilIdle();
            EXPECT_FALSE(field->IsEditingText());
        };

        // "Slide 1 of": from inside "Slide" to inside "of", over the field.
        doubleTapToEditShapeText(host, field);
        ASSERT_TRUE(field->IsEditingText());
        Ref<UITextPosition> from = text->positionFromPosition(text->beginningOfDocument().get(), 3);
        Ref<UITextPosition> to = text->positionFromPosition(text->beginningOfDocument().get(), 9);
        text->setSelectedTextRange(text->textRangeFromPosition(from.get(), to.get()).get());
        EXPECT_TRUE(host.key("Backspace"));
        host.runUntilIdle();
        text->undo();
        endEditing();
        const FieldRuns undone = fieldRunsOf(object);
        EXPECT_EQ(undone.text, original.text);
        EXPECT_EQ(undone.fields, 1);

        doubleTapToEditShapeText(host, field);
        ASSERT_TRUE(field->IsEditingText());
        text->selectAll(nullptr);
        text->copy(nullptr);
        placeShapeTextCaret(text, length);
        text->paste(nullptr);
        endEditing();
        const FieldRuns pasted = fieldRunsOf(object);
        EXPECT_EQ(pasted.text, original.text + original.text);
        EXPECT_EQ(pasted.fields, 2);
    }
}


// Text in a face the machine lacks is drawn in its stand-in, but edited it keeps the face its file
// named (tests/fixtures/slides/stand_in_faces.*, LibreOffice's from a .fodp, see the NOTE): the
// Calibri line, drawn in Carlito while it is edited, is copied and pasted at its end and " more"
// typed after its first word; in the Cambria line a deletion of its first word is undone and its last word
// given the list's Liberation Serif. The saves, read by lxml (.pptx) and by LibreOffice (.ppt,
// tests/fixtures/slides/check_stand_in_faces.py), give the edited Calibri and Cambria text its
// file's faces and the last word the face chosen. Before, every edited run came back in the face
// it was drawn in: Carlito and Caladea.
TEST(ShapeTextTyping, AnEditedTextKeepsTheFaceItsFileNamed) {
    RegisterShapeTextView();
    testing::TemporaryFolder folder;
    std::vector<std::string> saved;
    Ref<String> serif = String::literal(u"Liberation Serif");
    const int32_t serifIndex = GetFontFamilyIndex(serif.get());
    ASSERT_TRUE(GetFontFamilyName(serifIndex)->isEqualToString(serif.get())) << "the font list lacks Liberation Serif";
    for (const char* name : {"stand_in_faces.pptx", "stand_in_faces.ppt"}) {
        SCOPED_TRACE(name);
        Ref<PresentationDocument> deck = openTypingDeck(std::string(TSR_FIXTURES_DIR) + "/slides/" + name);
        ASSERT_TRUE(deck);
        HeadlessHost host;
        Ref<SingleSlideView> view = showFirstTypingSlide(host, deck.get());
        auto endEditing = [&](ShapeFrameView* shape) {
            host.runUntilIdle();
            host.advance(1);
            host.tap({790, 590});
            host.runUntilIdle();
            EXPECT_FALSE(shape->IsEditingText());
        };

        ShapeFrameView* calibri = typingShapeWithText(view.get(), u"Calibri words");
        ASSERT_NE(calibri, nullptr);
        auto* calibriText = static_cast<ShapeTextView*>(calibri->GetShapeTextView());
        doubleTapToEditShapeText(host, calibri);
        ASSERT_TRUE(calibri->IsEditingText());
        auto* line = cast<Paragraph>(calibriText->document()->firstDocumentObject());
        ASSERT_NE(line, nullptr);
        // The block of the words (the file's paragraph ends in an empty run of its own face).
        const StyleChange* drawn = nullptr;
        for (int32_t k = 0; k < line->blockCount() && !drawn; ++k)
            if (auto* block = dynamic_cast<TextBlock*>(line->blockAtIndex(k)); block && block->blockLength() > 0)
                drawn = block->style();
        ASSERT_NE(drawn, nullptr);
        // Drawn in the stand-in of the same widths.
        EXPECT_EQ(std::u16string(drawn->fontName()->view()), u"Carlito");
        const int32_t length = int32_t(line->textFromDocumentObject()->length());
        calibriText->selectAll(nullptr);
        calibriText->copy(nullptr);
        placeShapeTextCaret(calibriText, length);
        calibriText->paste(nullptr);
        host.runUntilIdle();
        placeShapeTextCaret(calibriText, 7);
        EXPECT_TRUE(host.insertText(u" more"));
        endEditing(calibri);

        ShapeFrameView* cambria = typingShapeWithText(view.get(), u"Cambria words");
        ASSERT_NE(cambria, nullptr);
        auto* cambriaText = static_cast<ShapeTextView*>(cambria->GetShapeTextView());
        doubleTapToEditShapeText(host, cambria);
        ASSERT_TRUE(cambria->IsEditingText());
        Ref<UITextPosition> begin = cambriaText->beginningOfDocument();
        cambriaText->setSelectedTextRange(
            cambriaText->textRangeFromPosition(begin.get(), cambriaText->positionFromPosition(begin.get(), 8).get())
                .get());
        EXPECT_TRUE(host.key("Backspace"));
        host.runUntilIdle();
        cambriaText->undo();
        host.runUntilIdle();
        // "widths", the line's last word, in a face of the list.
        begin = cambriaText->beginningOfDocument();
        cambriaText->setSelectedTextRange(
            cambriaText
                ->textRangeFromPosition(cambriaText->positionFromPosition(begin.get(), 31).get(),
                                        cambriaText->positionFromPosition(begin.get(), 37).get())
                .get());
        Ref<StyleChange> face = make<StyleChange>();
        face->setFontNameIndex(serifIndex);
        face->setMask(kStyleChangeFontNameIndex);
        cambriaText->applyStyle(face.get());
        endEditing(cambria);

        const std::string out = folder.native(std::string("edited_") + name);
        ASSERT_TRUE(saveTypingDeck(deck, out));
        saved.push_back(out);
    }
    const testing::ToolRun listing = testing::RunPythonChecker(
        std::string(TSR_FIXTURES_DIR) + "/slides/check_stand_in_faces.py '" + saved[0] + "' '" + saved[1] + "'");
    if (listing.status == 77 || listing.status == testing::kToolMissing)
        GTEST_SKIP() << "LibreOffice or lxml is missing: " << listing.output;
    ASSERT_EQ(listing.status, 0) << listing.output;
    EXPECT_EQ(listing.output,
              "pptx: Calibri more words stand in Carlito widthsCalibri words stand in Carlito widths | Calibri\n"
              "pptx: Cambria words stand in Caladea widths | Cambria, Liberation Serif\n"
              "ppt: Calibri more words stand in Carlito widthsCalibri words stand in Carlito widths | Calibri\n"
              "ppt: Cambria words stand in Caladea widths | Cambria, Liberation Serif\n")
        << listing.output;
}

}  // namespace
}  // namespace tsr

// The forward Delete key while a text box is edited, through the keys as typed: the character
// after the caret, a selection, nothing at the text's end; typing and Backspace after it still
// edit where the caret stands (the box's hidden field holds the text before the caret), and the
// model holds the result once the editing ends.
TEST(ShapeTextTyping, ForwardDeleteTakesWhatFollowsTheCaret) {
    RegisterShapeTextView();
    const std::string fixtures = std::string(TSR_FIXTURES_DIR) + "/frameviews/text/";
    for (const bool package : {true, false}) {
        SCOPED_TRACE(package ? "pptx" : "ppt");
        TypingTextBox box(fixtures + (package ? "text.pptx" : "text.ppt"), u"Left aligned");
        ASSERT_NE(box.shape, nullptr);
        HeadlessHost& host = box.host;
        ShapeFrameView* shape = box.shape;
        ShapeTextView* text = box.text;
        doubleTapToEditShapeText(host, shape);
        ASSERT_TRUE(shape->IsEditingText());

        placeShapeTextCaret(text, 4);  // after "Left"
        EXPECT_TRUE(host.key("Delete"));
        host.runUntilIdle();
        Ref<UITextPosition> begin = text->beginningOfDocument();
        text->setSelectedTextRange(text->textRangeFromPosition(text->positionFromPosition(begin.get(), 11).get(),
                                                               text->positionFromPosition(begin.get(), 16).get())
                                       .get());
        EXPECT_TRUE(host.key("Delete"));  // " sans"
        host.runUntilIdle();
        EXPECT_TRUE(host.insertText(u"ZZ"));
        EXPECT_TRUE(host.key("Backspace"));
        placeShapeTextCaret(text, 17);  // the text's end
        EXPECT_TRUE(host.key("Delete"));
        EXPECT_TRUE(host.insertText(u"!"));
        host.runUntilIdle();

        host.advance(1);
        host.tap({790, 590});
        host.runUntilIdle();
        EXPECT_FALSE(shape->IsEditingText());
        const TypedModelText model =
            typedModelTextOf(dynamic_cast<TessaryGraphicObjectBase*>(shape->GetQuilletObjectBase()));
        EXPECT_EQ(String::create(model.text)->toUTF8(), "LeftalignedZ text!");
    }
}
