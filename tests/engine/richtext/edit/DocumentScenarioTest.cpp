// The rich-text model end to end: one table of edits made through the document's entry points on a
// document kept with the recording DOC double, checked after every step and through undo back to
// the start and redo forward again; a seeded random run of the same edits; the clipboard round
// trip into a second document; and search with replacement over the edited document.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/DocSearchResults.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocData.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/TreeBuilders.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

// The text as it shows, insensitive to where runs are cut: each stretch of text with its resolved
// character format, other leaves by kind, and each paragraph's end with its resolved format.
class ShownTextIterator : public DocumentIterator1 {
public:
    // Marks are written when a node ends, so a paragraph's text stands before its pilcrow and a
    // cell's text before "|cell|". A table of one row with two cells therefore reads as two
    // paragraph ends, each followed by "|cell|", then "|row|".
    void HandleObjectEnd(BaseChildObject1* node, int32_t, int32_t, int32_t) override {
        if (auto* paragraph = cast<Paragraph1>(node)) {
            out += "\xC2\xB6[" + rt::resolvedParagraphFormatForDump(paragraph) + "]\n";
            // Forgetting the format makes the next paragraph's first run print its own. Without
            // this, a run with the same format as the last one would show none, and the dump would
            // depend on what came before the paragraph end.
            format = "-";
        } else if (auto* section = cast<Section1>(node)) {
            out += "\xC2\xA7[break=" + std::to_string(section->GetBreakType()) +
                   " columns=" + std::to_string(section->GetColumnCount()) + "]\n";
        } else if (cast<TableCell1>(node)) {
            out += "|cell|";
        } else if (cast<TableRow1>(node)) {
            out += "|row|\n";
        }
    }
    void HandleLeaf(BaseChildObject1* node, int32_t) override {
        // Runs come in two kinds: a TextRun shows plainly, and any other TextRunBase gets the
        // prefix "hidden ". Because the prefix is part of the compared format, a switch between
        // the two kinds changes the dump even when the characters and their style stay the same.
        if (auto* run = cast<TextRunBase>(node)) {
            const std::string now = std::string(cast<TextRun>(node) ? "" : "hidden ") +
                                    rt::resolvedCharacterFormatForDump(run->GetCharacterStyle());
            // The format is printed only where it changes, which is what hides run boundaries:
            // runs "ab" and "cd" of one format give "{format}abcd", just as a single run "abcd"
            // does. Undo may leave text cut differently from before, and the comparison must not
            // fail on that.
            if (now != format) out += "{" + now + "}";
            format = now;
            if (run->GetText()) out += rt::escapeForDump(run->GetText()->u16());
            return;
        }
        // A picture, break, note mark or other leaf without text shows by its kind alone, so its
        // size and properties are not in the dump. The format is forgotten here too, and text
        // after the leaf states its format again.
        out += "<" + rt::nodeKindName(node) + ">";
        format = "-";
    }
    std::string out;
    std::string format = "-";
};

std::string shownText(DocumentContent* content) {
    ShownTextIterator shown;
    content->Iterate(&shown);
    return shown.out;
}

// A document of one empty paragraph read from DOC, Ann (author 0) and Bob (author 1).
struct EndToEnd {
    // Members are destroyed in reverse order, so the fixture drops its reference to the double
    // before its reference to the document.
    Ref<Document1> document = make<Document1>();
    Ref<tsr::testing::RecordingDOCDocument> doc;

    // The order matters. The paragraph is put straight into the model before the double is
    // attached, so the double starts from a document that already has its one paragraph mark. The
    // authors come last, Ann first, which gives the indices 0 and 1 that steps later write to
    // m_uiAuthor.
    EndToEnd() {
        document->GetDocumentContent()->NewSection(0)->NewParagraph(0);
        doc = rt::attachRecordingDOCDocument(document.get());
        document->SetAuthor(String::literal(u"Ann").get());
        document->AddAuthor(String::literal(u"Bob").get());
    }
    DocumentContent* content() const { return document->GetDocumentContent(); }
    OfficeUndoManager* undo() const { return document->GetUndoManager(); }
    // The offset is counted in the content as it stands at the call. An edit shifts what follows
    // it, so steps look offsets up again with where(), or add the known length of what they have
    // just inserted.
    Ref<DocumentPosition> at(uint32_t glyph) const { return content()->newOffsetPosition(glyph); }
    void type(uint32_t glyph, const char16_t* text) {
        document->InsertText(at(glyph).get(), String::create(std::u16string(text)).get());
    }
    void remove(uint32_t from, uint32_t to) { document->DeleteContent(at(from).get(), at(to).get()); }
    void style(uint32_t from, uint32_t to, const Ref<CharacterStyle>& style) {
        document->SetTextStyle(at(from).get(), at(to).get(), style.get());
    }
    // The paragraph at the glyph takes the alignment and left margin.
    void paragraphStyle(uint32_t glyph, int32_t alignment, double leftMargin) {
        auto style = make<ParagraphStyle1>();
        style->SetAlignment_(alignment);
        style->GetOrCreateMarginInfo()->SetLeftMargin_(leftMargin);
        // The same place serves as start and end: an empty range is enough to choose the paragraph
        // that holds it.
        document->SetParagraphStyleEx(at(glyph).get(), at(glyph).get(), style.get());
    }
    // Invariants, and the double's text is the model's DOC projection.
    void check() const {
        // Problems are reported as non-fatal failures, so one call lists all broken invariants and
        // still goes on to compare the double's text.
        for (const std::string& problem : rt::checkTreeInvariants(content())) ADD_FAILURE() << problem;
        rt::checkRecordedDOCText(content(), doc.get());
    }
    // Where the nth match of the text starts.
    uint32_t where(const char16_t* text, uint32_t nth = 0) const {
        // The search ignores case, so "cat" also matches inside "Cats". Steps pick longer phrases
        // such as "cat dog" or "dog big" to name one place without counting matches.
        Ref<DocSearchResults> results = document->Search(String::create(std::u16string(text)).get());
        DocSearchResult* result = results->GetResult(nth);
        EXPECT_NE(result, nullptr) << rt::escapeForDump(text);
        // A missing match is recorded as a failure and gives offset 0, so the calling step still
        // runs, at the start of the document. Later failures in the same step may just follow from
        // this one.
        return result ? result->GetRange()->GetStart()->GetGlyphOffset() : 0;
    }
    // Every result covers its term, whatever its case.
    void expectResultsCover(const DocSearchResults* results, std::u16string_view term) const {
        for (uint32_t i = 0; i < results->GetResultCount(); ++i) {
            DocSearchResult* result = results->GetResult(i);
            ASSERT_NE(result, nullptr);
            std::u16string shown;
            for (uint32_t g = result->GetRange()->GetStart()->GetGlyphOffset();
                 g < result->GetRange()->GetEnd()->GetGlyphOffset(); ++g)
                shown += char16_t(std::tolower(document->GetCharacterAtOffset(g)));
            EXPECT_EQ(shown, term) << "result " << i;
        }
    }
};

Ref<CharacterStyle> boldStyle() {
    auto bold = make<CharacterStyle>();
    bold->SetBold_(true);
    return bold;
}

// Undo runs in reverse through all the steps and redo then runs forward through them, so each step
// is taken back and repeated with the real history around it instead of on a fresh document. The
// search at the end works on the fully redone document.
TEST(DocumentScenario, EditsThroughTheEntryPointsUndoToTheStartAndRedo) {
    struct Step {
        const char* name;
        std::function<void(EndToEnd&)> action;
        const char* docText;
    };
    const Step steps[] = {
        {"text with paragraph marks", [](EndToEnd& e) { e.type(0, u"Cats and dogs\rThe cat sat\rA dog ran"); },
         "Cats and dogs\\rThe cat sat\\rA dog ran\\r"},
        {"bold over a paragraph end", [](EndToEnd& e) { e.style(e.where(u"dogs"), e.where(u"The") + 3, boldStyle()); },
         "Cats and dogs\\rThe cat sat\\rA dog ran\\r"},
        {"paragraph styles",
         [](EndToEnd& e) {
             // Paragraph formatting leaves the DOC text as it was. The change shows in the shown
             // text, where each paragraph end carries its resolved format, and undo is compared
             // against that.
             e.paragraphStyle(e.where(u"The cat"), ParagraphStyle1::kAlignCenter, 0.5);
             e.paragraphStyle(e.where(u"A dog"), ParagraphStyle1::kAlignRight, 0.25);
         },
         "Cats and dogs\\rThe cat sat\\rA dog ran\\r"},
        {"a section break", [](EndToEnd& e) { e.document->AddSectionBreak(e.at(e.where(u"A dog")).get(), 2); },
         "Cats and dogs\\rThe cat sat\\r\\u000CA dog ran\\r"},
        {"two columns in the later section",
         [](EndToEnd& e) {
             // One position is both ends of the range, so the columns go to the section that holds
             // "A dog" and not to the one before the break.
             Ref<DocumentPosition> dog = e.at(e.where(u"A dog"));
             e.document->SetSectionColumns(dog.get(), dog.get(), 2);
         },
         "Cats and dogs\\rThe cat sat\\r\\u000CA dog ran\\r"},
        {"a deletion across paragraphs", [](EndToEnd& e) { e.remove(e.where(u"dogs"), e.where(u"cat sat")); },
         "Cats and cat sat\\r\\u000CA dog ran\\r"},
        {"a deletion across sections", [](EndToEnd& e) { e.remove(e.where(u"sat"), e.where(u"dog")); },
         "Cats and cat dog ran\\r"},
        {"a table", [](EndToEnd& e) { e.document->CreateTable(e.at(0).get(), 2, 1); },
         "\\u0007\\u0007\\u0007Cats and cat dog ran\\r"},
        {"text in a cell", [](EndToEnd& e) { e.type(0, u"cat"); }, "cat\\u0007\\u0007\\u0007Cats and cat dog ran\\r"},
        {"a row", [](EndToEnd& e) { e.content()->GetTableAtOffset(0, 1)->CreateRow(1); },
         "cat\\u0007\\u0007\\u0007\\u0007\\u0007\\u0007Cats and cat dog ran\\r"},
        {"a page break", [](EndToEnd& e) { e.document->AddPageBreak(e.at(e.where(u" cat dog")).get()); },
         "cat\\u0007\\u0007\\u0007\\u0007\\u0007\\u0007Cats and\\u000C cat dog ran\\r"},
        {"a footnote",
         [](EndToEnd& e) { e.document->AddFootnote(e.at(e.where(u"Cats") + 4).get(), String::literal(u"note").get()); },
         "cat\\u0007\\u0007\\u0007\\u0007\\u0007\\u0007Cats\\u0002 and\\u000C cat dog ran\\r"},
        {"a comment",
         [](EndToEnd& e) {
             // "cat dog" is searched for because a plain "cat" would first match the text in the
             // table's cell. The range covers the three letters of "cat", and the comment's mark
             // comes right after them.
             const uint32_t cat = e.where(u"cat dog");
             e.document->AddComment(e.document->newRange(cat, cat + 3).get(), String::literal(u"who?").get());
         },
         "cat\\u0007\\u0007\\u0007\\u0007\\u0007\\u0007Cats\\u0002 and\\u000C cat\\u0005 dog ran\\r"},
        {"Ann types tracked",
         [](EndToEnd& e) {
             e.document->EnableTrackChanges(true);
             // A tracked insertion is in the DOC text at once, before anyone accepts it.
             e.type(e.where(u"dog"), u"big ");
         },
         "cat\\u0007\\u0007\\u0007\\u0007\\u0007\\u0007Cats\\u0002 and\\u000C cat\\u0005 big dog ran\\r"},
        {"Bob deletes tracked",
         [](EndToEnd& e) {
             // The current author is switched by index. The tracked deletion that follows leaves
             // "ran" in the DOC text; the letters go when the next step accepts all changes.
             e.document->m_uiAuthor = 1;
             e.remove(e.where(u"ran"), e.where(u"ran") + 3);
         },
         "cat\\u0007\\u0007\\u0007\\u0007\\u0007\\u0007Cats\\u0002 and\\u000C cat\\u0005 big dog ran\\r"},
        {"all accepted", [](EndToEnd& e) { e.document->AcceptAllChanges(); },
         "cat\\u0007\\u0007\\u0007\\u0007\\u0007\\u0007Cats\\u0002 and\\u000C cat\\u0005 big dog \\r"},
        {"Ann types and Bob's rejection takes it away",
         [](EndToEnd& e) {
             // The "!" is Ann's tracked insertion, and rejecting it as Bob must bring the text
             // back to what the step before left. Tracking is then turned off, so the steps that
             // follow edit the text directly; the current author stays Bob.
             e.document->m_uiAuthor = 0;
             e.type(e.where(u"dog") + 3, u"!");
             e.document->m_uiAuthor = 1;
             e.document->RejectAllChanges();
             e.document->EnableTrackChanges(false);
         },
         "cat\\u0007\\u0007\\u0007\\u0007\\u0007\\u0007Cats\\u0002 and\\u000C cat\\u0005 big dog \\r"},
        {"copy and paste",
         [](EndToEnd& e) {
             const uint32_t big = e.where(u"big dog");
             Ref<DocData> data = e.document->CopyData(e.at(big).get(), e.at(big + 7).get());
             // A fatal assertion inside a step leaves only the lambda. The loop still checks and
             // records the state after the step, so the counts stay in line with the step indices.
             ASSERT_NE(data, nullptr);
             // The last glyph is the final paragraph mark, so length - 1 is the end of the text in
             // the last paragraph. The return value is the number of glyphs pasted, here the seven
             // of "big dog".
             Ref<DocumentPosition> end = e.at(e.content()->GetGlyphLength() - 1);
             EXPECT_EQ(e.document->PasteData(end.get(), data.get()), 7u);
         },
         "cat\\u0007\\u0007\\u0007\\u0007\\u0007\\u0007Cats\\u0002 and\\u000C cat\\u0005 big dog big dog\\r"},
        {"an inline picture and an inline ellipse",
         [](EndToEnd& e) {
             // "dog big" names the first of the two dogs. The picture goes in at its start and
             // takes one glyph, so the end of that dog is then at dog + 1 + 3, which is the dog +
             // 4 used for the ellipse.
             const uint32_t dog = e.where(u"dog big");
             // The picture before the first dog, the ellipse after it.
             e.document->InsertImage(e.at(dog).get(), rt::smallPicture().get());
             e.document->InsertShape(e.at(dog + 4).get(), 6, 0.5, 0.5);
         },
         "cat\\u0007\\u0007\\u0007\\u0007\\u0007\\u0007Cats\\u0002 and\\u000C cat\\u0005 big \\u0001dog\\u0001 big "
         "dog\\r"},
        {"a floating picture and a floating rectangle",
         [](EndToEnd& e) {
             // Both anchored before the second "big dog", the only one left whole.
             const uint32_t big = e.where(u"big dog");
             e.document->AddFloatingImage(e.at(big).get(), 1.0, 1.0, rt::smallPicture().get());
             // The picture's anchor took the glyph at big, so big + 1 puts the rectangle's anchor
             // after it and still before the text. This order lets a later step find the rectangle
             // directly in front of "big dog".
             e.document->AddFloatingShape(8, e.at(big + 1).get(), 2.0, 1.0, 1.0, 0.5);
         },
         "cat\\u0007\\u0007\\u0007\\u0007\\u0007\\u0007Cats\\u0002 and\\u000C cat\\u0005 big \\u0001dog\\u0001 "
         "\\u0008\\u0008big dog\\r"},
        {"property edits on the items",
         [](EndToEnd& e) {
             // Three glyphs past the start of the first "dog" stands the ellipse, and one glyph
             // before "big dog" stands the rectangle's anchor, the second of the two. Changing
             // their properties moves no text, so the DOC text is that of the step before.
             auto* ellipse = cast<InlineItem>(e.at(e.where(u"dog") + 3)->GetParagraphObjectEx(false, nullptr, true));
             ASSERT_NE(ellipse, nullptr);
             ellipse->SetBorderWidth(3);
             ObjectAnchor* anchor = e.at(e.where(u"big dog") - 1)->GetObjectAnchorAtDocumentPosition();
             ASSERT_NE(anchor, nullptr);
             anchor->GetFloatingItem()->SetRotation(0.5);
             anchor->GetFloatingItem()->SetOpacity(0.25);
         },
         "cat\\u0007\\u0007\\u0007\\u0007\\u0007\\u0007Cats\\u0002 and\\u000C cat\\u0005 big \\u0001dog\\u0001 "
         "\\u0008\\u0008big dog\\r"},
        {"copy and paste of the items",
         [](EndToEnd& e) {
             // The range starts at the picture before the first dog and ends after the second "big
             // dog": 1 + 3 + 1 + 1 + 2 + 7 = 15 glyphs, with each item or anchor counting as one.
             // The paste must report the same number, which shows that no item was dropped on the
             // way.
             const uint32_t from = e.where(u"dog") - 1, to = e.where(u"big dog") + 7;
             Ref<DocData> data = e.document->CopyData(e.at(from).get(), e.at(to).get());
             ASSERT_NE(data, nullptr);
             Ref<DocumentPosition> end = e.at(e.content()->GetGlyphLength() - 1);
             EXPECT_EQ(e.document->PasteData(end.get(), data.get()), to - from);
         },
         "cat\\u0007\\u0007\\u0007\\u0007\\u0007\\u0007Cats\\u0002 and\\u000C cat\\u0005 big \\u0001dog\\u0001 "
         "\\u0008\\u0008big dog\\u0001dog\\u0001 \\u0008\\u0008big dog\\r"},
    };
    EndToEnd e;
    // Both lists start with the state before any step, so entry i is the state before step i and
    // entry i + 1 the state after it. The undo count is read and not taken to be 0, since setting
    // up the document may have recorded actions of its own.
    std::vector<uint32_t> undoCounts{e.undo()->GetUndoActionCount()};
    std::vector<std::string> shown{shownText(e.content())};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.action(e);
        EXPECT_EQ(rt::docProjection(e.content()), step.docText);
        e.check();
        undoCounts.push_back(e.undo()->GetUndoActionCount());
        shown.push_back(shownText(e.content()));
    }
    // The condition tests i and then lowers it, so the body runs from the last index down to 0
    // without the unsigned counter wrapping inside the loop. A step may record several actions, so
    // undo repeats until the count is back to what it was before the step. A failed undo ends the
    // test instead of looping forever.
    for (size_t i = std::size(steps); i-- > 0;) {
        SCOPED_TRACE(std::string("undoing ") + steps[i].name);
        while (e.undo()->GetUndoActionCount() > undoCounts[i]) ASSERT_TRUE(e.undo()->Undo(nullptr));
        EXPECT_EQ(shownText(e.content()), shown[i]);
        e.check();
    }
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(std::string("redoing ") + steps[i].name);
        while (e.undo()->GetUndoActionCount() < undoCounts[i + 1]) ASSERT_TRUE(e.undo()->Redo(nullptr));
        EXPECT_EQ(rt::docProjection(e.content()), steps[i].docText);
        EXPECT_EQ(shownText(e.content()), shown[i + 1]);
        e.check();
    }

    // Searching the edited document: hidden text, the note's mark and the comment's mark stand
    // before matches; after each replacement the others still cover their term.
    Ref<DocSearchResults> results = e.document->Search(String::literal(u"DOG").get());
    // The two pastes have left four dogs, and the capitals in the search term must not matter.
    ASSERT_EQ(results->GetResultCount(), 4u);
    e.expectResultsCover(results.get(), u"dog");
    // The replaced match leaves the list, so four results become three. "hound" is two letters
    // longer than "dog", so the ranges of the others have to move by two to go on covering their
    // term.
    results->Replace(results->GetResult(0), String::literal(u"hound").get());
    ASSERT_EQ(results->GetResultCount(), 3u);
    e.expectResultsCover(results.get(), u"dog");
    EXPECT_EQ(rt::docProjection(e.content()),
              "cat\\u0007\\u0007\\u0007\\u0007\\u0007\\u0007Cats\\u0002 and\\u000C cat\\u0005 big "
              "\\u0001hound\\u0001 \\u0008\\u0008big dog\\u0001dog\\u0001 \\u0008\\u0008big dog\\r");
    e.check();
}

// A deletion that takes a break or a note mark, undone: the kept file gets it back where the model
// does, so the edits after it still find their places there.
TEST(DocumentScenario, UndoingADeletionPutsBreaksAndNotesBackIntoTheKeptFile) {
    // The mark goes between "a" and "b" and takes one glyph, so deleting 0 to 3 removes both
    // letters and the mark and leaves the empty paragraph.
    const struct {
        const char* name;
        std::function<void(EndToEnd&)> add;
        const char* docText;
    } cases[] = {
        {"a page break", [](EndToEnd& e) { e.document->AddPageBreak(e.at(1).get()); }, "a\\u000Cb\\r"},
        {"a column break", [](EndToEnd& e) { e.document->AddColumnBreak(e.at(1).get()); }, "a\\u000Eb\\r"},
        {"a footnote", [](EndToEnd& e) { e.document->AddFootnote(e.at(1).get(), String::literal(u"fn").get()); },
         "a\\u0002b\\r"},
        {"an endnote", [](EndToEnd& e) { e.document->AddEndnote(e.at(1).get(), String::literal(u"en").get()); },
         "a\\u0002b\\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndToEnd e;
        e.type(0, u"ab");
        c.add(e);
        ASSERT_EQ(rt::docProjection(e.content()), c.docText);
        const std::string before = shownText(e.content());
        e.remove(0, 3);
        e.check();
        ASSERT_TRUE(e.undo()->Undo(nullptr));
        EXPECT_EQ(rt::docProjection(e.content()), c.docText);
        EXPECT_EQ(shownText(e.content()), before);
        e.check();
        // Typing after the mark lands in the kept file at the same place.
        e.type(3, u"c");
        // The "c" must come directly after the "b", and the "b" must start where it did before the
        // deletion. A lost or misplaced mark would shift one of them.
        EXPECT_EQ(shownText(e.content()).find("bc"), before.find("b"));
        e.check();
        // The typing is undone and redone twice, so the second round works on a kept file that has
        // already been through the first. It ends with the "c" in place for the last check.
        ASSERT_TRUE(e.undo()->Undo(nullptr));
        ASSERT_TRUE(e.undo()->Redo(nullptr));
        ASSERT_TRUE(e.undo()->Undo(nullptr));
        ASSERT_TRUE(e.undo()->Redo(nullptr));
        e.check();
    }
}

TEST(DocumentScenario, TheClipboardFormsCarryTheTextIntoASecondDocument) {
    EndToEnd source;
    source.type(0, u"One fish\rtwo fish\rred fish");
    // "One fish" takes glyphs 0 to 7, so 4 to 8 makes its "fish" bold and gives the document form
    // some formatting to carry.
    source.style(4, 8, boldStyle());
    // Glyph 9 is the start of "two fish", so the table goes between the first two paragraphs. Its
    // empty first cell then takes glyph 9, and 10 lies in the second cell, where "blue" is typed.
    source.document->CreateTable(source.at(9).get(), 2, 1);
    source.type(10, u"blue");
    // The final paragraph mark is left out of the copy, because the target's own empty paragraph
    // supplies it. With it included, the target would not be expected to equal the source.
    const uint32_t end = source.content()->GetGlyphLength() - 1;
    Ref<DocData> copied = source.document->CopyData(source.at(0).get(), source.at(end).get());
    ASSERT_NE(copied, nullptr);

    struct Form {
        const char* name;
        // Chooses the format for writing and for reading alike; the same value must go to both
        // conversions.
        bool document;
        // Null for the document form, which is compared with the source itself. The text form
        // loses the table, so its result is spelled out.
        const char* expected;
    };
    const Form forms[] = {
        {"document data", true, nullptr},
        // Text data has paragraphs only, each followed by CR LF, which reads back as one break:
        // the paragraphs come back as they were, and the table's cells as paragraphs (the
        // second behind a tab).
        {"text data", false, "One fish\\r\\r\\tblue\\rtwo fish\\rred fish\\r"},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        Ref<Data> bytes = copied->ConvertToNSData(form.document);
        ASSERT_NE(bytes, nullptr);
        EndToEnd target;
        Ref<DocData> back = DocData::ConvertFromNSData(target.document.get(), bytes.get(), form.document);
        ASSERT_NE(back, nullptr);
        target.document->PasteData(target.at(0).get(), back.get());
        if (form.document) {
            EXPECT_EQ(rt::docProjection(target.content()), rt::docProjection(source.content()));
            EXPECT_EQ(shownText(target.content()), shownText(source.content()));
        } else {
            EXPECT_EQ(rt::docProjection(target.content()), form.expected);
        }
        target.check();
        // A single undo has to take back the whole paste, table included, and leave the lone
        // paragraph mark the target began with.
        ASSERT_TRUE(target.undo()->Undo(nullptr));
        EXPECT_EQ(rt::docProjection(target.content()), "\\r");
        target.check();
    }
}

TEST(DocumentScenario, ASeededRandomRunKeepsTheChecksAndUndoesToTheStart) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // mt19937 gives the same numbers for a seed on every platform, and plain remainders keep
        // the choices equally repeatable, which the standard distributions do not promise. A
        // failure can so be run again from the seed and step in the trace.
        std::mt19937 random(seed);
        EndToEnd e;
        e.type(0, u"Start of the text\rand more");
        std::vector<std::string> shown{shownText(e.content())};
        std::vector<uint32_t> undoCounts{e.undo()->GetUndoActionCount()};
        for (int step = 0; step < 40; ++step) {
            const uint32_t length = e.content()->GetGlyphLength();
            // Both offsets are at most length - 1, and ranges end before their second offset, so a
            // deletion cannot include the final paragraph mark. The remainder also needs a length
            // above zero, which that mark provides.
            const uint32_t a = random() % length, b = random() % length;
            const uint32_t from = std::min(a, b), to = std::max(a, b);
            // Ten kinds are drawn, but 5 has no case of its own and falls to the default, the
            // search with replacement.
            const uint32_t kind = random() % 10;
            SCOPED_TRACE("step " + std::to_string(step) + " kind " + std::to_string(kind) + " at " +
                         std::to_string(from) + ".." + std::to_string(to));
            switch (kind) {
                case 0: e.type(from, u"word "); break;
                case 1: e.type(from, u"x\ry"); break;
                case 2:
                    if (from < to) e.remove(from, to);
                    break;
                case 3:
                    if (from < to) e.style(from, to, boldStyle());
                    break;
                case 4: {
                    // The two offsets may be equal here, unlike in the deletion and style cases,
                    // so the copy may give no data and is tested before the paste.
                    Ref<DocData> data = e.document->CopyData(e.at(from).get(), e.at(to).get());
                    if (data) e.document->PasteData(e.at(random() % length).get(), data.get());
                    break;
                }
                case 6: e.document->AddPageBreak(e.at(from).get()); break;
                case 7: e.document->AddFootnote(e.at(from).get(), String::literal(u"note").get()); break;
                case 8: e.document->InsertImage(e.at(from).get(), rt::smallPicture().get()); break;
                case 9:
                    if (ObjectAnchor* anchor = e.document->AddFloatingShape(8, e.at(from).get(), 1, 1, 1, 0.5))
                        anchor->GetFloatingItem()->SetBorderWidth(2);
                    break;
                default: {
                    Ref<DocSearchResults> results = e.document->Search(String::literal(u"e").get());
                    if (results->GetResultCount()) {
                        // The replacement contains the searched letter twice and is two characters
                        // longer than the match. The results still in the list must each cover one
                        // "e" or "E" after the text has grown.
                        results->Replace(results->GetResult(random() % results->GetResultCount()),
                                         String::literal(u"E e").get());
                        e.expectResultsCover(results.get(), u"e");
                    }
                }
            }
            e.check();
            // A step may do nothing, such as a deletion of an empty range or a search without
            // matches. States are kept only when the undo count changed, so neighbouring entries
            // have different counts and the loops below have something to undo or redo between
            // them.
            if (e.undo()->GetUndoActionCount() != undoCounts.back()) {
                undoCounts.push_back(e.undo()->GetUndoActionCount());
                shown.push_back(shownText(e.content()));
            }
        }
        // Stops at 1 because the body goes back to state i - 1; state 0 is the text typed before
        // the random steps, and that typing is not undone. The trace carries the expected text, so
        // a failed undo shows what it was heading for.
        for (size_t i = shown.size() - 1; i > 0; --i) {
            SCOPED_TRACE("undoing to state " + std::to_string(i - 1) + ": " + shown[i - 1]);
            while (e.undo()->GetUndoActionCount() > undoCounts[i - 1]) ASSERT_TRUE(e.undo()->Undo(nullptr));
            EXPECT_EQ(shownText(e.content()), shown[i - 1]) << "undoing back to state " << i - 1;
            e.check();
        }
        for (size_t i = 1; i < shown.size(); ++i) {
            while (e.undo()->GetUndoActionCount() < undoCounts[i]) ASSERT_TRUE(e.undo()->Redo(nullptr));
            EXPECT_EQ(shownText(e.content()), shown[i]) << "redoing to state " << i;
        }
    }
}

}  // namespace
}  // namespace tsr
