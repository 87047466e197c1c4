// Character, paragraph and named styles applied through the document's entry points: what the
// model takes, what the kept DOC file or DOCX package is told, and what undo gives back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/doc/DOC_STD.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/RecordingDOCXDocument.h"
#include "tests/support/richtext/TreeBuilders.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

using tsr::testing::richtext::boldRunsOf;

// Three paragraphs "ab", "cd", "ef" (glyphs 0-2, 3-5, 6-8 with their marks), read from DOC or from
// DOCX (package paragraphs p1 to p3), recording undo.
struct StyledDocument {
    // Both recorders below are created for either format, but the constructor attaches only one of
    // them to this document.
    Ref<Document1> document = make<Document1>();
    // The text matches the tree built in the constructor character for glyph, with \r for each
    // paragraph mark, so an offset in an expected DOC call is the same number as the glyph offset.
    Ref<tsr::testing::RecordingDOCDocument> doc = make<tsr::testing::RecordingDOCDocument>(u"ab\rcd\ref\r");
    Ref<tsr::testing::RecordingDOCXDocument> docx = make<tsr::testing::RecordingDOCXDocument>();
    std::vector<Paragraph1*> paragraphs;
    // Holds references to the package paragraphs for as long as the fixture lives, in the same
    // order as the model paragraphs.
    std::vector<Ref<DOCXParagraph>> docxParagraphs;
    bool fromDOCX;

    // Builds the tree first, then attaches the recorder, and turns undo on last, so the log starts
    // empty and the first Undo of a test takes back that test's own edit.
    explicit StyledDocument(bool fromDOCX_) : fromDOCX(fromDOCX_) {
        Section1* section = content()->NewSection(0);
        for (const char16_t* text : {u"ab", u"cd", u"ef"}) {
            // An index past the last child appends, which keeps the vector, the glyph order and
            // the names p1 to p3 in step.
            Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
            rt::appendTextRun(paragraph, text);
            paragraphs.push_back(paragraph);
            docxParagraphs.push_back(make<DOCXParagraph>());
            // The name comes from the vector's size after the push above, so the first paragraph
            // is p1. Without a name the expected DOCX lines could not tell the paragraphs apart.
            docx->log().nameObject(docxParagraphs.back().get(), "p" + std::to_string(paragraphs.size()));
            // Linked for DOCX only: in a DOC run the model paragraphs keep no package object.
            if (fromDOCX) paragraph->SetDOCXDocumentObject(docxParagraphs.back().get());
        }
        if (fromDOCX) document->GetDocumentModifier()->m_pDOCXDocument = docx;
        else document->m_pDOCDocument = doc;
        // The runs were appended straight to the paragraphs, so cached offsets are dropped before
        // at() counts glyphs.
        content()->ClearCache();
        document->GetUndoManager()->SetEnabled(true);
    }
    DocumentContent* content() const { return document->GetDocumentContent(); }
    // Tests pass the raw pointer of the returned Ref straight into a call. The temporary lives
    // until the end of that full expression, which is long enough for the edit.
    Ref<DocumentPosition> at(uint32_t glyphOffset) const { return content()->newOffsetPosition(glyphOffset); }
    // Picks the log of the recorder that is attached, so one test body can serve both formats.
    tsr::testing::RecordingLog& log() const { return fromDOCX ? docx->log() : doc->log(); }
    OfficeUndoManager* undo() const { return document->GetUndoManager(); }
    // Every run of the document, paragraph by paragraph.
    std::string runs() const {
        // Runs are separated by a space, bold ones carry a star and a bar closes each paragraph.
        // Bold over glyphs 0 to 3 reads "ab* | c* d | ef | ".
        std::string out;
        for (Paragraph1* paragraph : paragraphs) out += boldRunsOf(paragraph) + "| ";
        return out;
    }
};

// The range is an offset and a length within one paragraph. Offset 2 with length 2 cuts "abcdef"
// at 2 and 4 and gives three runs. An end that falls on the run's own edge makes no cut, so no
// empty run appears beside "ab*" or "abcdef*".
TEST(StyleEdits, SetTextStyleCutsTheRunsAtBothEndsOfTheRange) {
    struct Case {
        const char* name;
        uint32_t offset, length;
        const char* runs;
    };
    // clang-format off
    const Case cases[] = {
        {"inside one run",          2, 2, "ab cd* ef "},
        {"from the start",          0, 2, "ab* cdef "},
        {"to the end",              4, 2, "abcd ef* "},
        {"the whole run",           0, 6, "abcdef* "},
        {"past the paragraph's end", 5, 9, "abcde f* "},
        {"empty, inside the run",   3, 0, "abcdef "},
    };
    // clang-format on
    auto bold = make<CharacterStyle>();
    bold->SetBold_(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = make<Document1>();
        Paragraph1* paragraph = document->GetDocumentContent()->NewSection(0)->NewParagraph(0);
        rt::appendTextRun(paragraph, u"abcdef");
        // With offset 5 and length 9 the range would end at 14, but the paragraph has six
        // characters and a mark, so it is cut short and only "f" turns bold.
        paragraph->SetTextStyle(c.offset, c.length, bold.get(), false);
        EXPECT_EQ(boldRunsOf(paragraph), c.runs);
        // Six characters and the paragraph mark: cutting runs must neither add nor lose a glyph.
        EXPECT_EQ(paragraph->GetGlyphLength(), 7u);
    }
}

// Offset 2 is at once the end of "ab", the place of the empty run and the start of "cd". Only the
// empty run may take the style there; the neighbours merely touch the offset.
TEST(StyleEdits, AnEmptyRangeStylesOnlyAnEmptyRunAtItsOffset) {
    auto document = make<Document1>();
    Paragraph1* paragraph = document->GetDocumentContent()->NewSection(0)->NewParagraph(0);
    TextRun* before = rt::appendTextRun(paragraph, u"ab");
    TextRun* empty = rt::appendTextRun(paragraph, u"");
    TextRun* after = rt::appendTextRun(paragraph, u"cd");
    auto italic = make<CharacterStyle>();
    italic->SetItalic_(true);
    paragraph->SetTextStyle(2, 0, italic.get(), false);
    bool value = false;
    // The getter's result tells whether the style has the property and the out value tells what it
    // is, so both are needed to say the run is italic.
    EXPECT_TRUE(empty->GetCharacterStyle()->GetItalic(&value) && value);
    for (TextRun* run : {before, after}) {
        // Reset before each read, since the value still holds true from the empty run and the
        // getter's result is not looked at here.
        value = false;
        run->GetCharacterStyle()->GetItalic(&value);
        EXPECT_FALSE(value);
    }
    // Neither neighbour was cut and the empty run was not dropped.
    EXPECT_EQ(paragraph->GetObjectCount(), 3u);
}

// Glyphs 0 to 3 are "ab", its mark and "c", so the edit covers the first paragraph and cuts the
// second after one character.
TEST(StyleEdits, TheCharacterStyleReachesTheKeptFileAndUndoGivesTheRunsTheirStylesBack) {
    for (bool fromDOCX : {false, true}) {
        SCOPED_TRACE(fromDOCX ? "DOCX" : "DOC");
        StyledDocument d(fromDOCX);
        auto bold = make<CharacterStyle>();
        bold->SetBold_(true);
        d.document->SetTextStyle(d.at(0).get(), d.at(4).get(), bold.get());
        EXPECT_EQ(d.runs(), "ab* | c* d | ef | ");
        // DOC takes a start offset and a length. DOCX takes each end as a paragraph and an offset
        // inside it, then the length: glyph 4 less the second paragraph's start at 3 gives p2, 1.
        EXPECT_EQ(d.log().lines(), std::vector<std::string>{fromDOCX ? "SetTextBold(p1, 0, p2, 1, 4, true)"
                                                                     : "SetTextBold(0, 4, true)"});
        EXPECT_TRUE(d.document->IsDirty());

        // A run cut after the snapshot shares its placeholder with the other part.
        auto* run = cast<TextRun>(d.paragraphs[0]->GetObject(0));
        // Cuts the bold "ab" by hand after the edit has been recorded. Undo must then clear bold
        // on both "a" and "b", although the snapshot was taken when they were one run.
        Ref<TextRun> tail = run->Split(1);
        d.paragraphs[0]->AddObject_(tail.get(), 1);
        d.log().clear();
        ASSERT_TRUE(d.undo()->Undo(nullptr));
        // Styles come back but cuts stay: "c" and "d" remain two runs, as do the two parts made by
        // hand.
        EXPECT_EQ(d.runs(), "a b | c d | ef | ");
        if (!fromDOCX) {
            // Undo writes run by run: "a" at 0, "b" at 1 and "c" at 3. The mark at 2 belongs to no
            // run and gets no call.
            EXPECT_EQ(d.log().lines(), (std::vector<std::string>{"SetTextBold(0, 1, false)", "SetTextBold(1, 1, false)",
                                                                 "SetTextBold(3, 1, false)"}));
        }
        ASSERT_TRUE(d.undo()->Redo(nullptr));
        EXPECT_EQ(d.runs(), "a* b* | c* d | ef | ");

        // Undo and redo have written to the log, so it is emptied before looking for calls from
        // the empty range.
        d.log().clear();
        // Glyph 7 lies between "e" and "f", inside a run that is not empty, so there is nothing to
        // style.
        d.document->SetTextStyle(d.at(7).get(), d.at(7).get(), bold.get());
        EXPECT_TRUE(d.log().lines().empty()) << "an empty range writes nothing";
    }
}

// In a container of many paragraphs the walks and the undo snapshots find the ranged children by
// their spans and index hints: the paragraphs walk in order both ways, and styles over ranges near
// the start, the middle and the end come back exactly on undo.
TEST(StyleEdits, InALongContainerUndoGivesBackTheStylesOfJustTheRange) {
    Ref<Document1> document = make<Document1>();
    DocumentContent* content = document->GetDocumentContent();
    Section1* section = content->NewSection(0);
    std::vector<Paragraph1*> paragraphs;
    // Sixty paragraphs of three glyphs make 180 glyphs. The text alternates so that neighbouring
    // paragraphs differ in the compared string.
    for (int i = 0; i < 60; ++i) {
        Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
        rt::appendTextRun(paragraph, i % 2 ? u"ab" : u"cd");
        // Gives every paragraph a style of its own with an alignment other than centred, so that a
        // lost or wrongly restored style shows after undo.
        paragraph->GetOrCreateParagraphStyle()->SetAlignment_(ParagraphStyle1::kAlignJustified);
        paragraphs.push_back(paragraph);
    }
    content->ClearCache();
    document->GetUndoManager()->SetEnabled(true);

    std::vector<Paragraph1*> forward, backward;
    for (Paragraph1* p = paragraphs.front(); p; p = p->GetNextParagraph()) forward.push_back(p);
    // Inserting at the front turns the backward walk round, so both walks can be compared with the
    // same vector.
    for (Paragraph1* p = paragraphs.back(); p; p = p->GetPrevParagraph()) backward.insert(backward.begin(), p);
    EXPECT_EQ(forward, paragraphs);
    EXPECT_EQ(backward, paragraphs);

    // Each glyph with a star when bold, and each paragraph's alignment: undo leaves the runs cut at
    // the range's ends, so the runs themselves are not compared.
    auto state = [&] {
        std::string out;
        for (Paragraph1* paragraph : paragraphs) {
            for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i) {
                auto* run = cast<TextRun>(paragraph->GetObject(i));
                // Objects other than text runs have no text to print and are skipped.
                if (!run) continue;
                bool bold = false;
                run->GetCharacterStyle()->GetBold(&bold);
                // The texts are ASCII, so one UTF-8 byte is one glyph and the star lands right
                // behind its own character.
                for (char c : run->GetText()->toUTF8()) (out += c) += bold ? "*" : "";
            }
            out += " " + std::to_string(paragraph->GetParagraphStyle()->GetAlignment_()) + "|";
        }
        return out;
    };
    const std::string before = state();
    auto bold = make<CharacterStyle>();
    bold->SetBold_(true);
    auto centred = make<ParagraphStyle1>();
    centred->SetAlignment_(ParagraphStyle1::kAlignCenter);
    // Each paragraph is three glyphs with its mark.
    for (uint32_t first : {1u, 100u, 171u}) {
        SCOPED_TRACE(first);
        content->ClearCache();
        Ref<DocumentPosition> from = content->newOffsetPosition(first);
        Ref<DocumentPosition> to = content->newOffsetPosition(first + 4);
        // Character and paragraph style are two edits and so two undo actions, which is why undo
        // and redo come in pairs below.
        document->SetTextStyle(from.get(), to.get(), bold.get());
        document->SetParagraphStyleEx(from.get(), to.get(), centred.get());
        const std::string styled = state();
        EXPECT_NE(styled, before);
        size_t changed = 0;
        for (size_t i = 0; i < paragraphs.size(); ++i)
            changed += paragraphs[i]->GetParagraphStyle()->GetAlignment_() == ParagraphStyle1::kAlignCenter;
        // The paragraphs start out justified, so the centred ones are exactly those the edit
        // reached.
        EXPECT_EQ(changed, 2u);
        ASSERT_TRUE(document->GetUndoManager()->Undo(nullptr));
        ASSERT_TRUE(document->GetUndoManager()->Undo(nullptr));
        EXPECT_EQ(state(), before);
        ASSERT_TRUE(document->GetUndoManager()->Redo(nullptr));
        ASSERT_TRUE(document->GetUndoManager()->Redo(nullptr));
        EXPECT_EQ(state(), styled);
        // Leaves the document as it was before this range, since the next range is checked against
        // the same starting state.
        ASSERT_TRUE(document->GetUndoManager()->Undo(nullptr));
        ASSERT_TRUE(document->GetUndoManager()->Undo(nullptr));
    }
}

// The paragraph-style mirror for one paragraph ("cd", DOC offset 3 and three characters).
TEST(StyleEdits, ParagraphPropertiesAreMirroredInSixteenBitTwips) {
    struct Case {
        const char* name;
        double leftMargin;
        std::string doc, docx;
    };
    const std::vector<Case> cases = {
        {"half an inch to the left", -0.5, "SetParagraphLeftMargin(3, 3, 64816)",
         "SetParagraphLeftMargin(p2, p2, true, -720)"},
        {"a part of a twip that rounds up", 0.0004, "SetParagraphLeftMargin(3, 3, 1)",
         "SetParagraphLeftMargin(p2, p2, true, 1)"},
        {"a part of a twip that rounds down", -0.0003, "SetParagraphLeftMargin(3, 3, 0)",
         "SetParagraphLeftMargin(p2, p2, true, 0)"},
        {"past the sixteen bits", 40.0, "SetParagraphLeftMargin(3, 3, 32767)",
         "SetParagraphLeftMargin(p2, p2, true, 32767)"},
    };
    for (const Case& c : cases) {
        for (bool fromDOCX : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fromDOCX ? " in DOCX" : " in DOC"));
            StyledDocument d(fromDOCX);
            auto partial = make<ParagraphStyle1>();
            // Only this property is set, so exactly one call is expected in the log.
            partial->GetOrCreateMarginInfo()->SetLeftMargin_(c.leftMargin);
            // The range is just the "d", yet the call names the whole paragraph, because a
            // paragraph property cannot apply to part of one.
            d.document->SetParagraphStyleEx(d.at(4).get(), d.at(5).get(), partial.get());
            EXPECT_EQ(d.log().lines(), std::vector<std::string>{fromDOCX ? c.docx : c.doc});
        }
    }
}

// Twelve points at twenty twips each give 240, and the last argument false marks an exact height.
// With true the number is a multiple of a line.
TEST(StyleEdits, LineSpacingIsAnExactHeightInTwipsOrAMultiple) {
    StyledDocument d(false);
    auto exact = make<ParagraphStyle1>();
    exact->GetOrCreateLineSpacing()->SetLineSpacingPointSize_(12.0);
    d.content()->DoSetParagraphStyle(d.at(0).get(), d.at(0).get(), exact.get(), false);
    EXPECT_EQ(d.log().lines(), std::vector<std::string>{"SetParagraphLineSpacing(0, 3, 240, false)"});

    // Replace mode writes every property; a style without line-spacing info gives 1.15 lines.
    d.log().clear();
    auto bare = make<ParagraphStyle1>();
    // The final true selects replace mode. The call above passed false, and there only the
    // property that was set reached the file.
    d.content()->DoSetParagraphStyle(d.at(0).get(), d.at(0).get(), bare.get(), true);
    const std::vector<std::string> lines = d.log().lines();
    // Replace mode logs many calls, so the test looks for this one instead of comparing the whole
    // list.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "SetParagraphLineSpacing(0, 3, 1.15, true)"), lines.end());
}

// One paragraph of the other list type is enough for the whole range to leave its list before the
// new type is written. With end 5 both paragraphs are already numbered and no such call is made;
// with end 7 the bulleted third paragraph brings it in for all nine characters.
TEST(StyleEdits, AChangedListTypeLeavesTheOldListFirst) {
    struct Case {
        const char* name;
        bool firstNumbered;
        uint32_t end;  // of the range, from glyph 0
        std::vector<std::string> lines;
    };
    // The third paragraph is always bulleted; the second numbered.
    const std::vector<Case> cases = {
        {"bulleted to numbered", false, 2, {"SetParagraphNoList(0, 3)", "SetParagraphNumbered(0, 3, 0)"}},
        {"numbered stays numbered", true, 5, {"SetParagraphNumbered(0, 6, 0)"}},
        {"a bulleted paragraph in the range", true, 7, {"SetParagraphNoList(0, 9)", "SetParagraphNumbered(0, 9, 0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StyledDocument d(false);
        for (size_t i = 0; i < 3; ++i) {
            ParagraphStyle1* own = d.paragraphs[i]->GetOrCreateParagraphStyle();
            own->SetList_(true);
            // A list that is not numbered counts as bulleted. These styles are set on the model
            // directly, so they add nothing to the log.
            own->SetNumbered_(i == 1 || (i == 0 && c.firstNumbered));
        }
        auto numbered = make<ParagraphStyle1>();
        numbered->SetList_(true);
        numbered->SetNumbered_(true);
        d.document->SetParagraphStyleEx(d.at(0).get(), d.at(c.end).get(), numbered.get());
        EXPECT_EQ(d.log().lines(), c.lines);
    }
}

TEST(StyleEdits, EveryParagraphOfTheRangeGetsTheTabStopsAndARangeEndingAtAParagraphStartLeavesItAlone) {
    for (bool fromDOCX : {false, true}) {
        SCOPED_TRACE(fromDOCX ? "DOCX" : "DOC");
        StyledDocument d(fromDOCX);
        auto tabs = make<ParagraphStyle1>();
        tabs->SetAlignment_(ParagraphStyle1::kAlignRight);
        tabs->GetOrCreateTabInfo()->AddTabStop_(1.0, TabStop1::kCenter, TabStop1::kDotLeader);
        // The end at 6 is the start of the third paragraph. Since the end is exclusive, no glyph
        // of that paragraph is in the range and it keeps its style.
        d.document->SetParagraphStyleEx(d.at(1).get(), d.at(6).get(), tabs.get());
        // Alignment goes out once for the whole span, tab stops once for each paragraph. The log
        // prints the tab stop argument as a question mark, so the stops themselves are not
        // compared here.
        const std::vector<std::string> expected =
            fromDOCX ? std::vector<std::string>{"SetParagraphAlignment(p1, p2, true, 2)", "SetParagraphTabStops(p1, ?)",
                                                "SetParagraphTabStops(p2, ?)"}
                     : std::vector<std::string>{"SetParagraphAlignment(0, 6, 2)", "SetParagraphTabStops(0, ?)",
                                                "SetParagraphTabStops(3, ?)"};
        EXPECT_EQ(d.log().lines(), expected);
        for (size_t i = 0; i < 3; ++i) {
            // Starts as left, so a third paragraph whose style sets no alignment reads as left.
            int32_t alignment = ParagraphStyle1::kAlignLeft;
            d.paragraphs[i]->GetParagraphStyle()->GetAlignment(&alignment);
            EXPECT_EQ(alignment, i < 2 ? ParagraphStyle1::kAlignRight : ParagraphStyle1::kAlignLeft) << i;
            EXPECT_EQ(d.paragraphs[i]->GetParagraphStyle()->GetTabInfo() != nullptr, i < 2) << i;
        }
    }
}

// A caret styles the paragraph it stands in, also at the paragraph's start; undo gives that
// paragraph its own style back and leaves the others, redo styles it again.
TEST(StyleEdits, AParagraphStyleSetAtACaretUndoesAndRedoesInItsParagraph) {
    struct Case {
        uint32_t caret;
        size_t paragraph;
    };
    // Glyphs 0 and 3 are paragraph starts, 4 is inside the second paragraph and 8 is the mark of
    // the third. An empty range at 3 styles the second paragraph, whereas a longer range that ends
    // at 3 would leave it alone.
    for (const Case& c : {Case{0, 0}, Case{3, 1}, Case{4, 1}, Case{8, 2}}) {
        SCOPED_TRACE(c.caret);
        StyledDocument d(false);
        // Only the first paragraph gets an alignment of its own, so undo is checked both where
        // there was one to restore and where there was none.
        d.paragraphs[0]->GetOrCreateParagraphStyle()->SetAlignment_(ParagraphStyle1::kAlignJustified);
        auto centred = make<ParagraphStyle1>();
        centred->SetAlignment_(ParagraphStyle1::kAlignCenter);
        auto alignments = [&] {
            std::vector<int32_t> out;
            for (Paragraph1* paragraph : d.paragraphs) out.push_back(paragraph->GetParagraphStyle()->GetAlignment_());
            return out;
        };
        const std::vector<int32_t> before = alignments();
        d.document->SetParagraphStyleEx(d.at(c.caret).get(), d.at(c.caret).get(), centred.get());
        std::vector<int32_t> styled = before;
        // Just one entry differs from the state before, so a style that spilled into a neighbour
        // would fail the comparison.
        styled[c.paragraph] = ParagraphStyle1::kAlignCenter;
        EXPECT_EQ(alignments(), styled);
        ASSERT_TRUE(d.undo()->Undo(nullptr));
        EXPECT_EQ(alignments(), before);
        ASSERT_TRUE(d.undo()->Redo(nullptr));
        EXPECT_EQ(alignments(), styled);
    }
}

TEST(StyleEdits, ANamedStyleReachesOnlyADOCFileAndUndoGivesThePreviousStylesBack) {
    // The named style stores the address of this definition, so it is declared outside the loop
    // and outlives each document and style made there.
    DOC_STD definition;
    definition.stdf->stdfBase->sti = 2;
    for (bool fromDOCX : {false, true}) {
        SCOPED_TRACE(fromDOCX ? "DOCX" : "DOC");
        StyledDocument d(fromDOCX);
        auto heading = make<NamedStyle>(d.document.get());
        heading->m_pSTD = &definition;
        heading->m_pCharacterStyle->SetBold_(true);
        auto plain = make<NamedStyle>(d.document.get());
        // Gives undo a previous named style to return to. It is applied to the paragraph directly,
        // not through the document, and the single Undo below must stop at it.
        d.paragraphs[1]->ApplyNamedStyle(plain.get());

        // Glyph 4 is inside "cd" and 6 is the start of "ef", so the second paragraph alone takes
        // the style, and takes it whole: "cd*" is not cut at 4.
        d.document->SetNamedStyle(d.at(4).get(), d.at(6).get(), heading.get());
        // The DOC call carries the paragraph's offset, its length and the index set in the
        // definition above. The DOCX log stays empty although the model changes in both formats.
        EXPECT_EQ(d.log().lines(),
                  fromDOCX ? std::vector<std::string>{} : std::vector<std::string>{"SetParagraphSTI(3, 3, 2)"});
        EXPECT_EQ(d.runs(), "ab | cd* | ef | ");
        EXPECT_EQ(d.paragraphs[1]->GetParagraphStyle()->GetNamedStyle(), heading.get());
        EXPECT_TRUE(d.document->IsDirty());

        ASSERT_TRUE(d.undo()->Undo(nullptr));
        EXPECT_EQ(d.runs(), "ab | cd | ef | ");
        EXPECT_EQ(d.paragraphs[1]->GetParagraphStyle()->GetNamedStyle(), plain.get());
        ASSERT_TRUE(d.undo()->Redo(nullptr));
        EXPECT_EQ(d.paragraphs[1]->GetParagraphStyle()->GetNamedStyle(), heading.get());
        EXPECT_EQ(d.runs(), "ab | cd* | ef | ");
    }
}

}  // namespace
}  // namespace tsr
