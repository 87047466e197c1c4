/*
 * Checks column counts, section breaks and page and column breaks, both in the document tree and
 * in the DOC file that has to mirror it. The fixture builds the sections directly, projects them
 * to text and attaches a recording file with that text, so the log holds calls made by the tested
 * operation and not by the setup. A typical test dumps the tree, makes one edit, dumps it again,
 * compares the file with the model, and then steps through undo and redo against the dumps.
 */
#include <gtest/gtest.h>

#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/TreeBuilders.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

// Sections of one-run paragraphs, as a reader builds them: the last paragraph of every section
// but the last ends in the section mark. The recording DOC file holds the same text.
struct SectionsFixture {
    Ref<Document1> document = make<Document1>();
    Ref<tsr::testing::RecordingDOCDocument> doc;

    // Every paragraph ends in exactly one mark, its own or that of the section, and offsets in the
    // tests rely on this. {"ab"}, {"cd"} gives a at 0, b at 1, the section mark at 2, c at 3, d at
    // 4 and the last paragraph mark at 5.
    explicit SectionsFixture(std::vector<std::vector<std::u16string>> sections) {
        for (size_t s = 0; s < sections.size(); ++s) {
            Section1* section = content()->NewSection(0xFFFFFFFFu);
            for (size_t p = 0; p < sections[s].size(); ++p) {
                Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
                if (!sections[s][p].empty()) rt::appendTextRun(paragraph, sections[s][p]);
                if (p + 1 == sections[s].size() && s + 1 < sections.size()) paragraph->SetHasEndMarker(false);
            }
        }
        content()->ClearCache();
        // Has to come last: the projection is a copy of the text, and content added after it would
        // be absent from the file.
        DocProjectionFromModel();
    }
    void DocProjectionFromModel() {
        rt::DocProjectionIterator projection;
        content()->Iterate(&projection);
        doc = make<tsr::testing::RecordingDOCDocument>(projection.text);
        // Attached once the tree is complete, so building it leaves no calls in the recording.
        document->m_pDOCDocument = doc;
    }
    DocumentContent* content() const { return document->GetDocumentContent(); }
    OfficeUndoManager* undo() const { return document->GetUndoManager(); }
    Section1* section(uint32_t index) const { return document->GetSection(index); }
    Ref<DocumentPosition> at(uint32_t glyphOffset) const { return content()->newOffsetPosition(glyphOffset); }
    void expectFileFollowsModel() {
        for (const std::string& problem : rt::checkTreeInvariants(content())) ADD_FAILURE() << problem;
        // Compares the text the file has reached through the calls it received with a fresh
        // projection of the tree. An edit that changes one side alone shows up here.
        EXPECT_EQ(rt::escapeForDump(doc->shadowMainText()), rt::docProjection(content()));
        // Both counters have to stay at zero even if the texts agree.
        EXPECT_EQ(doc->unprojectedCalls(), 0u);
        EXPECT_EQ(doc->outOfRangeCalls(), 0u);
    }
    // Undoes every step and redoes them, each state checked against the file and the dump it had.
    void expectUndoAndRedoReverse(const std::vector<std::string>& dumps) {
        for (size_t i = dumps.size() - 1; i > 0; --i) {
            ASSERT_TRUE(undo()->Undo(nullptr));
            EXPECT_EQ(rt::dumpTree(content()), dumps[i - 1]);
            expectFileFollowsModel();
        }
        for (size_t i = 1; i < dumps.size(); ++i) {
            ASSERT_TRUE(undo()->Redo(nullptr));
            EXPECT_EQ(rt::dumpTree(content()), dumps[i]);
            expectFileFollowsModel();
        }
    }
};

TEST(SectionColumns, CountIsClampedAndARangeEndingAtASectionStartLeavesIt) {
    struct Case {
        const char* name;
        uint32_t columns;
        uint32_t end;  // glyph offset of the range's end
        uint32_t firstExpected;
        uint32_t secondExpected;
    };
    // "ab" + section mark = 3 glyphs, the second section starts at 3.
    const Case cases[] = {
        {"0 is one column", 0, 1, 1, 1},
        {"20 is twelve", 20, 1, 12, 1},
        {"ending at the next section's start", 3, 3, 3, 1},
        {"reaching into the next section", 3, 4, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SectionsFixture f({{u"ab"}, {u"cd"}});
        // These setters write to the section directly: they reach neither the undo manager nor the
        // file, as the single log line expected below shows.
        f.section(0)->SetColumnCount_(2);
        f.section(1)->SetColumnCount_(1);
        if (c.columns == 0) f.section(0)->SetColumnCount_(4);
        // Read after the setup, because the first case starts from 4 columns and the others from
        // 2, and undo has to return to that value.
        const uint32_t before0 = f.section(0)->GetColumnCount();
        // The end is exclusive. An end of 3 covers "ab" and its section mark and leaves the second
        // section at 1 column, while 4 also takes in the "c" and changes both.
        f.document->SetSectionColumns(f.at(0).get(), f.at(c.end).get(), c.columns);
        EXPECT_EQ(f.section(0)->GetColumnCount(), c.firstExpected);
        EXPECT_EQ(f.section(1)->GetColumnCount(), c.secondExpected);
        ASSERT_EQ(f.doc->log().lines().size(), 1u);
        // The file gets the clamped count, not the requested one: asking for 20 columns up to
        // offset 1 is logged as "SetSectionColumns(0, 1, 12)".
        EXPECT_EQ(f.doc->log().lines()[0],
                  "SetSectionColumns(0, " + std::to_string(c.end) + ", " + std::to_string(c.firstExpected) + ")");
        ASSERT_TRUE(f.undo()->Undo(nullptr));
        EXPECT_EQ(f.section(0)->GetColumnCount(), before0);
        EXPECT_EQ(f.section(1)->GetColumnCount(), 1u);
        ASSERT_TRUE(f.undo()->Redo(nullptr));
        EXPECT_EQ(f.section(0)->GetColumnCount(), c.firstExpected);
        EXPECT_EQ(f.section(1)->GetColumnCount(), c.secondExpected);
    }
}

TEST(SectionBreak, AddedAtStartMiddleAndEndSplitsTheSectionAndUndoes) {
    struct Case {
        const char* name;
        uint32_t at;
        const char* docText;
        uint32_t positionAfter;
    };
    // The break adds one glyph, and the position passed in moves behind it: 3 becomes 4. At the
    // start of "cd" the earlier section ends in an empty paragraph. At its end, offset 5 is still
    // ahead of the paragraph mark, so that mark goes to the new section and leaves an empty
    // paragraph there.
    const Case cases[] = {
        {"start", 3, "ab\\r\\u000Ccd\\ref\\r", 4},
        {"middle", 4, "ab\\rc\\u000Cd\\ref\\r", 5},
        {"end", 5, "ab\\rcd\\u000C\\ref\\r", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SectionsFixture f({{u"ab", u"cd", u"ef"}});
        // Gives the section a layout to pass on; the checks below show which parts the new one
        // takes over.
        f.section(0)->SetColumnCount_(3);
        f.section(0)->GetOrCreatePaperInfo();
        f.section(0)->GetOrCreateMarginInfo();
        f.section(0)->GetOrCreateDefaultHeader();
        std::vector<std::string> dumps{rt::dumpTree(f.content())};
        Ref<DocumentPosition> position = f.at(c.at);
        f.document->AddSectionBreak(position.get(), 0);
        dumps.push_back(rt::dumpTree(f.content()));
        ASSERT_EQ(f.document->GetSectionCount(), 2u);
        EXPECT_EQ(position->GetGlyphOffset(), c.positionAfter);
        EXPECT_EQ(rt::docProjection(f.content()), c.docText);
        // The new section is the one behind the break. It takes the column count and has paper and
        // margin info, but has no default header.
        Section1* made = f.section(1);
        EXPECT_EQ(made->GetBreakType(), 0);
        EXPECT_EQ(made->GetColumnCount(), 3u);
        EXPECT_NE(made->m_pPaperInfo, nullptr);
        EXPECT_NE(made->m_pMarginInfo, nullptr);
        EXPECT_EQ(made->GetDefaultHeader(), nullptr);
        // The earlier section's last paragraph has no mark: the section mark ends it.
        auto* last = cast<Paragraph1>(f.section(0)->GetLastObject());
        // The cast gives null if the section ends in something other than a paragraph, so this has
        // to stop the case before the next line uses it.
        ASSERT_NE(last, nullptr);
        EXPECT_FALSE(last->GetHasEndMarker());
        f.expectFileFollowsModel();
        f.expectUndoAndRedoReverse(dumps);
    }
}

TEST(SectionBreak, RefusedInsideATable) {
    SectionsFixture f({{u"ab"}});
    Ref<DocumentPosition> start = f.at(0);
    Table1* table = f.document->CreateTable(start.get(), 2, 1);
    ASSERT_NE(table, nullptr);
    const std::string before = rt::dumpTree(f.content());
    // Counted after the table is made, so that creating it does not mix with the check that a
    // refused break records nothing.
    const uint32_t records = f.undo()->GetUndoActionCount();
    // The break has to be refused whichever of the two table levels the position carries.
    for (uint32_t level : {0u, 1u}) {
        SCOPED_TRACE(level);
        Ref<DocumentPosition> inCell = f.at(1);
        inCell->SetTableLevel(level);
        f.document->AddSectionBreak(inCell.get(), 2);
        EXPECT_EQ(rt::dumpTree(f.content()), before);
        EXPECT_EQ(f.undo()->GetUndoActionCount(), records);
    }
    f.expectFileFollowsModel();
}

TEST(SectionBreak, DeletingKeepsTheEarlierSectionAndUndoKeepsTheDeletedOnesOwn) {
    struct Case {
        const char* name;
        uint32_t sections;
    };
    // Deleting the last break leaves one section, which counts no mark.
    for (const Case& c : {Case{"the last break", 2}, Case{"a break before another", 3}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<std::u16string>> texts{{u"ab"}, {u"cd"}, {u"ef"}};
        // Drops "ef" in the two-section case, so that the deleted break is the last one.
        texts.resize(c.sections);
        SectionsFixture f(texts);
        // The two sections get different columns and widths, so a merge that kept the wrong
        // layout, or an undo that mixed them up, would show.
        f.section(0)->SetColumnCount_(2);
        f.section(0)->GetOrCreatePaperInfo()->SetWidth_(7.0);
        f.section(1)->SetColumnCount_(4);
        f.section(1)->SetBreakType_(3);
        f.section(1)->GetOrCreatePaperInfo()->SetWidth_(9.0);
        std::vector<std::string> dumps{rt::dumpTree(f.content())};
        const uint32_t length = f.content()->GetGlyphLength();

        // Offset 2 is the section mark behind "ab", the place from which DeleteSectionBreak takes
        // a break away.
        Ref<DocumentPosition> end = f.at(2);
        ASSERT_TRUE(end->IsAtEndOfSection());
        f.document->DeleteSectionBreak(end.get());
        dumps.push_back(rt::dumpTree(f.content()));
        EXPECT_EQ(f.document->GetSectionCount(), c.sections - 1);
        // Just the mark goes. With two sections, 6 glyphs become 5: the four letters and the last
        // paragraph mark.
        EXPECT_EQ(f.content()->GetGlyphLength(), length - 1);
        EXPECT_EQ(f.section(0)->GetColumnCount(), 2u);
        EXPECT_EQ(f.section(0)->GetPaperInfo()->GetWidth(), 7.0);
        // The content of the later section has to move into the earlier one and not vanish with
        // its section.
        EXPECT_NE(rt::dumpTree(f.section(0)).find("\"cd\""), std::string::npos);
        f.expectFileFollowsModel();

        ASSERT_TRUE(f.undo()->Undo(nullptr));
        // Asserted before the lines below reach for section 1, which exists again only if the undo
        // worked.
        ASSERT_EQ(f.document->GetSectionCount(), c.sections);
        EXPECT_EQ(f.section(1)->GetBreakType(), 3);
        EXPECT_EQ(f.section(1)->GetColumnCount(), 4u);
        EXPECT_EQ(f.section(1)->GetPaperInfo()->GetWidth(), 9.0);
        EXPECT_EQ(f.section(0)->GetColumnCount(), 2u);
        EXPECT_EQ(f.content()->GetGlyphLength(), length);
        f.expectFileFollowsModel();
        ASSERT_TRUE(f.undo()->Redo(nullptr));
        EXPECT_EQ(rt::dumpTree(f.content()), dumps[1]);
        f.expectFileFollowsModel();
    }
}

TEST(SectionBreak, ARangeTakingBreaksJoinsTheSectionsAndUndoRestoresEachExactly) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::u16string>> sections;
        uint32_t from, to;
        uint32_t sectionsAfter;
        std::string textAfter;  // the file's main text
    };
    // The range takes from up to but not including to. In "across a break", 1 to 4 removes "b",
    // the section mark and "c", so what is left of both sections joins into one paragraph, "ad".
    // In "a whole middle section", 3 to 6 removes "cd" with its own mark, and the break behind
    // "ab" stays.
    const Case cases[] = {
        {"a whole section with its break", {{u"ab"}, {u"cd"}}, 0, 3, 1, "cd\\r"},
        {"across a break", {{u"ab"}, {u"cd"}}, 1, 4, 1, "ad\\r"},
        {"a whole middle section", {{u"ab"}, {u"cd"}, {u"ef"}}, 3, 6, 2, "ab\\u000Cef\\r"},
        {"two whole sections", {{u"ab"}, {u"cd"}, {u"ef"}}, 0, 6, 1, "ef\\r"},
        {"a section of two paragraphs", {{u"ab", u"cd"}, {u"ef"}}, 0, 6, 1, "ef\\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SectionsFixture f(c.sections);
        std::vector<std::string> dumps{rt::dumpTree(f.content())};
        f.document->DeleteContent(f.at(c.from).get(), f.at(c.to).get());
        dumps.push_back(rt::dumpTree(f.content()));
        EXPECT_EQ(f.document->GetSectionCount(), c.sectionsAfter);
        // Checked against a literal as well, since the comparison of file and model would pass if
        // both were wrong in the same way.
        EXPECT_EQ(rt::escapeForDump(f.doc->shadowMainText()), c.textAfter);
        f.expectFileFollowsModel();
        // One step, whatever it took apart.
        EXPECT_EQ(f.undo()->GetUndoActionCount(), 1u);
        f.expectUndoAndRedoReverse(dumps);
    }
}

TEST(SectionBreak, DeleteAnywhereButASectionEndDoesNothing) {
    SectionsFixture f({{u"ab"}, {u"cd"}});
    const std::string before = rt::dumpTree(f.content());
    // The one break sits at offset 2. Offset 3 is already the start of the next section, and 5 is
    // the end of the last section, which has no break behind it.
    for (uint32_t at : {0u, 1u, 3u, 5u}) {
        SCOPED_TRACE(at);
        f.document->DeleteSectionBreak(f.at(at).get());
        EXPECT_EQ(rt::dumpTree(f.content()), before);
        // A call that does nothing must not leave an empty step for the user to undo either.
        EXPECT_EQ(f.undo()->GetUndoActionCount(), 0u);
    }
}

TEST(PageAndColumnBreaks, GoIntoTheParagraphAndTheFileAndUndo) {
    struct Case {
        const char* name;
        bool column;
        uint32_t at;
        const char* docText;
    };
    const Case cases[] = {
        {"page in a run", false, 1, "a\\u000Cb\\r"},
        {"page at the start", false, 0, "\\u000Cab\\r"},
        {"column at the end", true, 2, "ab\\u000E\\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SectionsFixture f({{u"ab"}});
        std::vector<std::string> dumps{rt::dumpTree(f.content())};
        Ref<DocumentPosition> position = f.at(c.at);
        if (c.column) f.document->AddColumnBreak(position.get());
        else f.document->AddPageBreak(position.get());
        dumps.push_back(rt::dumpTree(f.content()));
        EXPECT_EQ(position->GetGlyphOffset(), c.at + 1);
        EXPECT_EQ(rt::docProjection(f.content()), c.docText);
        // The offset queries tell what the text alone cannot: that the break in the model is of
        // the requested kind and stands where it was put. The 10 reaches past the 4 glyphs there
        // are.
        if (c.column) {
            EXPECT_EQ(f.content()->GetOffsetOfFirstColumnBreakFromOffset(0, 10), c.at);
        } else {
            EXPECT_EQ(f.content()->GetOffsetOfFirstPageBreakFromOffset(0, 10), c.at);
        }
        f.expectFileFollowsModel();
        f.expectUndoAndRedoReverse(dumps);
    }
}

}  // namespace
}  // namespace tsr
