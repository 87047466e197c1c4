#include <gtest/gtest.h>

#include <functional>

#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/OffsetCache.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "tests/support/richtext/TreeBuilders.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

TextRun* addRun(Paragraph1* paragraph, std::u16string_view text) { return rt::appendTextRun(paragraph, text); }

HiddenTextRun* addHiddenRun(Paragraph1* paragraph, std::u16string_view text) {
    return rt::appendHiddenTextRun(paragraph, text);
}

// A paragraph holding text, with its mark, appended to container.
Paragraph1* addParagraph(DocumentObjectContainer1* container, std::u16string_view text) {
    Paragraph1* paragraph = container->NewParagraph(0xFFFFFFFFu);
    if (!text.empty()) addRun(paragraph, text);
    return paragraph;
}

// A table of rows of one-paragraph cells, appended to container.
Table1* addTable(DocumentObjectContainer1* container, std::vector<std::vector<std::u16string_view>> rows) {
    Table1* table = container->NewTable(0xFFFFFFFFu);
    for (const auto& texts : rows) {
        TableRow1* row = table->NewRow(0xFFFFFFFFu);
        for (std::u16string_view text : texts) {
            TableCell1* cell = row->NewCell(0xFFFFFFFFu);
            addRun(cast<Paragraph1>(cell->GetObject(0)), text);
        }
    }
    return table;
}

std::string text(BaseChildObject1* node, bool k) { return rt::escapeForDump(node->GetText(k)->view()); }

struct TreeCase {
    const char* name;
    std::function<void(Section1* first, DocumentContent* content)> build;
    std::string dump;
    std::string textFalse;  // GetText (false) of the root
    std::string characters;  // GetCharacterAtOffset at every glyph of the root, escaped
};

TEST(Offsets, LengthsOffsetsCharactersAndTextOfSmallTrees) {
    const TreeCase cases[] = {
        {"two paragraphs in one section: the section has no break glyph",
         [](Section1* s, DocumentContent*) {
             addParagraph(s, u"ab");
             addParagraph(s, u"cd");
         },
         "DocumentContent g0+6 d0+6\n"
         "  Section1 g0+6 d0+6\n"
         "    Paragraph1 g0+3 d0+3 mark\n"
         "      TextRun g0+2 d0+2 \"ab\"\n"
         "    Paragraph1 g3+3 d3+3 mark\n"
         "      TextRun g3+2 d3+2 \"cd\"\n",
         "ab\\r\\ncd\\r\\n", "ab\\rcd\\r"},
        {"two sections: the first ends in its break glyph",
         [](Section1* s, DocumentContent* content) {
             addParagraph(s, u"a");
             addParagraph(content->NewSection(0xFFFFFFFFu), u"b");
         },
         "DocumentContent g0+5 d0+5\n"
         "  Section1 g0+3 d0+3\n"
         "    Paragraph1 g0+2 d0+2 mark\n"
         "      TextRun g0+1 d0+1 \"a\"\n"
         "  Section1 g3+2 d3+2\n"
         "    Paragraph1 g3+2 d3+2 mark\n"
         "      TextRun g3+1 d3+1 \"b\"\n",
         "a\\r\\nb\\r\\n", "a\\r\\rb\\r"},
        {"a hidden run adds DOC characters but no glyphs",
         [](Section1* s, DocumentContent*) {
             Paragraph1* p = addParagraph(s, u"ab");
             addHiddenRun(p, u"wxyz");
             addRun(p, u"cd");
         },
         "DocumentContent g0+5 d0+9\n"
         "  Section1 g0+5 d0+9\n"
         "    Paragraph1 g0+5 d0+9 mark\n"
         "      TextRun g0+2 d0+2 \"ab\"\n"
         "      HiddenTextRun g2+0 d2+4 deleted \"wxyz\"\n"
         "      TextRun g2+2 d6+2 \"cd\"\n",
         "abwxyzcd\\r\\n", "abcd\\r"},
        {"a row of two cells ends in its row mark",
         [](Section1* s, DocumentContent*) {
             addTable(s, {{u"a", u"b"}});
         },
         "DocumentContent g0+5 d0+5\n"
         "  Section1 g0+5 d0+5\n"
         "    Table1 g0+5 d0+5\n"
         "      TableRow1 g0+5 d0+5\n"
         "        TableCell1 g0+2 d0+2\n"
         "          Paragraph1 g0+2 d0+2 mark\n"
         "            TextRun g0+1 d0+1 \"a\"\n"
         "        TableCell1 g2+2 d2+2\n"
         "          Paragraph1 g2+2 d2+2 mark\n"
         "            TextRun g2+1 d2+1 \"b\"\n",
         "a\\r\\n\\tb\\r\\n", "a\\rb\\r\\u0007"},
        {"a field counts its result in glyphs and its marks and instruction in DOC characters",
         [](Section1* s, DocumentContent*) {
             Paragraph1* p = addParagraph(s, u"a");
             auto field = make<Tsr_Field>();
             auto instruction = make<FieldContent>();
             addParagraph(instruction.get(), u"PAGE");
             auto result = make<FieldContent>();
             addRun(result->NewParagraphEx(0, false), u"7");
             field->SetFieldInstructions(instruction.get());
             field->SetFieldContent(result.get());
             p->AddObject_(field.get(), 0xFFFFFFFFu);
         },
         "DocumentContent g0+3 d0+11\n"
         "  Section1 g0+3 d0+11\n"
         "    Paragraph1 g0+3 d0+11 mark\n"
         "      TextRun g0+1 d0+1 \"a\"\n"
         "      Tsr_Field g1+1 d1+9\n"
         "        instruction FieldContent g1+5 d2+5\n"
         "          Paragraph1 g1+5 d2+5 mark\n"
         "            TextRun g1+4 d2+4 \"PAGE\"\n"
         "        result FieldContent g1+1 d8+1\n"
         "          Paragraph1 g1+1 d8+1\n"
         "            TextRun g1+1 d8+1 \"7\"\n",
         "a7\\r\\n", "a7\\r"},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = make<Document1>();
        DocumentContent* content = document->GetDocumentContent();
        c.build(content->NewSection(0xFFFFFFFFu), content);
        EXPECT_EQ(rt::dumpTree(content), c.dump);
        for (const std::string& problem : rt::checkTreeInvariants(content)) ADD_FAILURE() << problem;
        EXPECT_EQ(text(content, false), c.textFalse);
        std::u16string characters;
        for (uint32_t t = 0; t < content->GetGlyphLength(); ++t) characters += content->GetCharacterAtOffset(t);
        EXPECT_EQ(rt::escapeForDump(characters), c.characters);
        EXPECT_EQ(content->GetCharacterAtOffset(content->GetGlyphLength()), 0);
    }
}

TEST(Offsets, TheLaterChildWinsAtABoundary) {
    auto document = make<Document1>();
    Section1* section = document->GetDocumentContent()->NewSection(0);
    Paragraph1* first = addParagraph(section, u"ab");
    Paragraph1* second = addParagraph(section, u"cd");
    EXPECT_EQ(first->GetCharacterAtOffset(2), u'\r');
    EXPECT_EQ(document->GetDocumentContent()->GetParagraphAtOffset(2), first);
    EXPECT_EQ(document->GetDocumentContent()->GetParagraphAtOffset(3), second);
    EXPECT_EQ(document->GetDocumentContent()->GetParagraphAtOffset(6), nullptr);
    EXPECT_EQ(second->GetBaseChildObjectAtOffsetEx(5, nullptr, true), nullptr);  // the mark holds no child
}

TEST(Offsets, AGlyphAfterHiddenTextMapsBehindIt) {
    auto paragraph = make<Paragraph1>(true);
    addRun(paragraph.get(), u"ab");
    addHiddenRun(paragraph.get(), u"wxyz");
    addRun(paragraph.get(), u"cd");
    struct Case {
        uint32_t glyph, doc;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 6}, {3, 7}, {4, 8}, {9, 8}};
    for (const Case& c : cases) EXPECT_EQ(paragraph->GlyphOffsetToDOCOffsetRelative(c.glyph), c.doc) << c.glyph;
    // And back. A position inside the hidden characters is the hidden run's glyph offset plus the
    // position within it, as for any leaf; past the end answers the last glyph.
    const Case back[] = {{0, 0}, {1, 1}, {2, 2}, {4, 4}, {2, 6}, {3, 7}, {4, 8}, {4, 20}};
    for (const Case& c : back) EXPECT_EQ(paragraph->DoConvertDOCOffsetToGlyphOffset(c.doc), c.glyph) << c.doc;
}

TEST(Offsets, EmptyChildrenAtTheEndEndTheCharacterSearch) {
    // Children of no glyphs after the last character: the search stops at the last child.
    auto paragraph = make<Paragraph1>(false);
    addRun(paragraph.get(), u"ab");
    addHiddenRun(paragraph.get(), u"x");
    addHiddenRun(paragraph.get(), u"y");
    for (uint32_t t : {2u, 3u, 100u}) EXPECT_EQ(paragraph->GetCharacterAtOffset(t), 0) << t;
    EXPECT_EQ(paragraph->GetCharacterAtOffset(1), u'b');
    EXPECT_EQ(paragraph->GetBaseChildObjectAtOffsetEx(2, nullptr, true), nullptr);
    EXPECT_NE(cast<HiddenTextRun>(paragraph->GetBaseChildObjectAtOffsetEx(2, nullptr, false)), nullptr);
}

TEST(Offsets, AnEmptyChildAtAnOffsetIsFoundOnlyWhenNoCharacterIsThere) {
    auto paragraph = make<Paragraph1>(true);
    TextRun* before = addRun(paragraph.get(), u"ab");
    HiddenTextRun* empty = addHiddenRun(paragraph.get(), u"x");
    TextRun* after = addRun(paragraph.get(), u"cd");
    EXPECT_EQ(paragraph->GetBaseChildObjectAtOffset_(2), after);
    EXPECT_EQ(paragraph->GetBaseChildObjectAtOffsetEx(2, nullptr, false), empty);
    EXPECT_EQ(paragraph->GetBaseChildObjectAtOffset_(1), before);
    // The child after a given one among those starting at the offset.
    EXPECT_EQ(paragraph->GetBaseChildObjectAtOffsetEx(2, empty, false), after);
}

// A long list answers a look-up from the child it found last where that child holds the offset;
// at a child's start an empty child before it starts there too, and the lenient look-up must
// pick as the halving does whichever child the last answer was.
TEST(Offsets, ALongListAnswersAsIfNothingWereFoundBefore) {
    auto document = make<Document1>();
    DocumentContent* content = document->GetDocumentContent();
    Paragraph1* paragraph = addParagraph(content->NewSection(0), u"");
    for (uint32_t i = 0; i < 40; ++i) {
        addRun(paragraph, std::u16string(1 + i % 3, static_cast<char16_t>(u'a' + i % 26)));
        if (i % 4 == 0) addHiddenRun(paragraph, u"h");
        if (i % 8 == 0) addHiddenRun(paragraph, u"hh");
    }
    content->ClearCache();
    const uint32_t length = paragraph->GetGlyphLength();
    struct Lookup {
        BaseChildObject1* strict;
        BaseChildObject1* lenient;
    };
    std::vector<Lookup> cold;
    for (uint32_t t = 0; t < length; ++t) {
        content->ClearCache();
        Lookup each{paragraph->GetBaseChildObjectAtOffsetEx(t, nullptr, true), nullptr};
        content->ClearCache();
        each.lenient = paragraph->GetBaseChildObjectAtOffsetEx(t, nullptr, false);
        cold.push_back(each);
    }
    // Each offset asked after a look-up that found the child before it, the same child or the
    // one after it, in both kinds.
    for (uint32_t t = 0; t < length; ++t) {
        for (uint32_t warm : {t == 0 ? 0 : t - 1, t, t + 1 < length ? t + 1 : t}) {
            for (bool warmStrict : {true, false}) {
                paragraph->GetBaseChildObjectAtOffsetEx(warm, nullptr, warmStrict);
                ASSERT_EQ(paragraph->GetBaseChildObjectAtOffsetEx(t, nullptr, true), cold[t].strict)
                    << t << " after " << warm;
                paragraph->GetBaseChildObjectAtOffsetEx(warm, nullptr, warmStrict);
                ASSERT_EQ(paragraph->GetBaseChildObjectAtOffsetEx(t, nullptr, false), cold[t].lenient)
                    << t << " after " << warm;
            }
        }
    }
    // A run grown by typing shifts the spans after it: the child found last still answers from
    // its shifted place.
    TextRun* grown = cast<TextRun>(paragraph->GetObject(5));
    ASSERT_NE(grown, nullptr);
    const uint32_t after = paragraph->GetObject(9)->GetGlyphOffset();
    paragraph->GetBaseChildObjectAtOffsetEx(after, nullptr, true);
    grown->GetText()->insertString(u"ZZ", 0);
    grown->ContentLengthChanged(grown->GetGlyphOffset(), 2, false, false);
    EXPECT_EQ(paragraph->GetBaseChildObjectAtOffsetEx(after + 2, nullptr, true), paragraph->GetObject(9));
    EXPECT_NE(paragraph->GetBaseChildObjectAtOffsetEx(after, nullptr, true), paragraph->GetObject(9));
}

TEST(Offsets, TablesAtAnOffsetByLevel) {
    auto document = make<Document1>();
    Section1* section = document->GetDocumentContent()->NewSection(0);
    addParagraph(section, u"a");
    Table1* outer = addTable(section, {{u"b"}});
    TableCell1* cell = cast<TableCell1>(outer->GetObject(0)->GetObject(0));
    Table1* inner = addTable(cell, {{u"c"}});
    DocumentContent* content = document->GetDocumentContent();
    const uint32_t insideInner = inner->GetGlyphOffset();
    EXPECT_EQ(content->GetTableAtOffset(insideInner, 0xFFFFFFFFu), inner);
    EXPECT_EQ(content->GetTableAtOffset(insideInner, 1), outer);
    EXPECT_EQ(content->GetTableAtOffset(insideInner, 2), inner);
    EXPECT_EQ(content->GetTableAtOffset(outer->GetGlyphOffset(), 0xFFFFFFFFu), outer);
    EXPECT_EQ(content->GetTableAtOffset(0, 0xFFFFFFFFu), nullptr);
}

TEST(Offsets, ParagraphOrderRunsThroughTablesAndSections) {
    auto document = make<Document1>();
    DocumentContent* content = document->GetDocumentContent();
    Section1* first = content->NewSection(0xFFFFFFFFu);
    Paragraph1* a = addParagraph(first, u"a");
    Table1* table = addTable(first, {{u"b", u"c"}, {u"d"}});
    Paragraph1* e = addParagraph(first, u"e");
    Paragraph1* f = addParagraph(content->NewSection(0xFFFFFFFFu), u"f");
    std::string forward, backward;
    for (Paragraph1* p = content->GetNextParagraph(nullptr); p; p = p->GetParent()->GetNextParagraph(p))
        forward += text(p->GetFirstObject(), true);
    for (Paragraph1* p = content->GetPrevParagraph(nullptr); p; p = p->GetParent()->GetPrevParagraph(p))
        backward += text(p->GetFirstObject(), true);
    EXPECT_EQ(forward, "abcdef");
    EXPECT_EQ(backward, "fedcba");
    // The document-object order steps over the whole table.
    EXPECT_EQ(a->GetNextDocumentObject(), table);
    EXPECT_EQ(table->GetNextDocumentObject(), e);
    EXPECT_EQ(e->GetNextDocumentObject(), f);
    EXPECT_EQ(f->GetNextDocumentObject(), nullptr);
    EXPECT_EQ(e->GetPrevDocumentObject(), table);
}

TEST(Offsets, TextOfATwoByTwoTable) {
    auto section = make<Section1>();
    section->DeleteObject(0);
    Table1* table = addTable(section.get(), {{u"a", u"b"}, {u"c", u"d"}});
    EXPECT_EQ(text(table, false), "a\\r\\n\\tb\\r\\n\\r\\nc\\r\\n\\td\\r\\n");
    EXPECT_EQ(text(table, true), "a\\r\\tb\\r\\t\\r\\nc\\r\\td\\r\\t");
}

TEST(Offsets, ALengthChangeResetsTheSiblingThatNowStartsThere) {
    auto paragraph = make<Paragraph1>(true);
    TextRun* a = addRun(paragraph.get(), u"ab");
    TextRun* b = addRun(paragraph.get(), u"cd");
    TextRun* c = addRun(paragraph.get(), u"ef");
    for (TextRun* run : {a, b, c}) run->GetGlyphOffset();
    // b is deleted; c now starts at 2, where the deletion was.
    paragraph->DeleteObject(1);
    paragraph->ContentLengthChanged(2, -2, true, false);
    EXPECT_TRUE(a->m_bGlyphOffsetLoaded);
    EXPECT_FALSE(c->m_bGlyphOffsetLoaded);
    EXPECT_EQ(c->GetGlyphOffset(), 2u);
    EXPECT_EQ(paragraph->GetGlyphLength(), 5u);
}

TEST(Offsets, OnlyTheFlagsMakeASiblingAtTheChangeCountAsAfterIt) {
    struct Case {
        uint32_t t;
        bool a, b;
        bool afterReset;  // the run that starts at 2
    };
    const Case cases[] = {{1, false, false, true},
                          {2, false, false, false},
                          {2, true, false, true},
                          {2, false, true, true},
                          {3, false, false, false}};
    for (const Case& c : cases) {
        auto paragraph = make<Paragraph1>(true);
        addRun(paragraph.get(), u"ab");
        TextRun* second = addRun(paragraph.get(), u"cd");
        second->GetGlyphOffset();
        paragraph->ContentLengthChanged(c.t, 0, c.a, c.b);
        EXPECT_EQ(!second->m_bGlyphOffsetLoaded, c.afterReset) << c.t << c.a << c.b;
        EXPECT_FALSE(paragraph->m_bGlyphLengthLoaded);
    }
}

TEST(Offsets, OffsetCacheGrowsByDoublingAndAnswersTheFirstEntryInABand) {
    OffsetCache cache;
    for (uint32_t i = 0; i < 100; ++i) cache.AppendOffset(i);
    EXPECT_EQ(cache.GetCapacity(), 100u);
    cache.AppendOffset(100);
    EXPECT_EQ(cache.GetCapacity(), 200u);
    EXPECT_EQ(cache.GetCount(), 101u);
    EXPECT_EQ(cache.GetOffset(100), 100u);
    EXPECT_EQ(cache.GetOffset(0), 0u);

    struct Case {
        std::vector<uint32_t> entries;
        uint32_t lower, upper, answer;
    };
    const Case cases[] = {{{5, 15, 25}, 10, 20, 15},
                          {{5, 25}, 10, 20, 0xFFFFFFFFu},
                          {{5, 15}, 20, 30, 0xFFFFFFFFu},
                          {{}, 0, 10, 0xFFFFFFFFu},
                          {{10}, 10, 10, 10}};
    for (const Case& c : cases) {
        OffsetCache band;
        for (uint32_t e : c.entries) band.AppendOffset(e);
        EXPECT_EQ(band.GetOffsetOfFirstEntryFromOffset(c.lower, c.upper), c.answer);
    }
}

TEST(Offsets, PageBreakOffsetsAreCachedUntilTheLengthChanges) {
    auto document = make<Document1>();
    DocumentContent* content = document->GetDocumentContent();
    Paragraph1* p = addParagraph(content->NewSection(0), u"ab");
    auto pageBreak = make<PageBreak>();
    p->AddObject_(pageBreak.get(), 1);
    EXPECT_EQ(content->GetOffsetOfFirstPageBreakFromOffset(0, 10), 2u);
    EXPECT_EQ(content->GetOffsetOfFirstColumnBreakFromOffset(0, 10), 0xFFFFFFFFu);
    auto* run = cast<TextRun>(p->GetFirstObject());
    run->GetText()->insertString(u"c", 1);
    run->ContentLengthChanged(1, 1, false, false);
    EXPECT_EQ(content->GetOffsetOfFirstPageBreakFromOffset(0, 10), 3u);
}

// Long child lists are searched in a copy of the children's spans: every edit that moves or
// resizes a child has to reach that copy, or the lookups answer from before the edit.
TEST(Offsets, LookupsInALongListFollowEveryEdit) {
    auto document = make<Document1>();
    DocumentContent* content = document->GetDocumentContent();
    Section1* section = content->NewSection(0);
    struct Expected {
        Paragraph1* paragraph;
        std::u16string glyphs;
    };
    std::vector<Expected> expected;
    std::vector<TextRun*> runs;
    for (uint32_t i = 0; i < 80; ++i) {
        const std::u16string text(i % 5, static_cast<char16_t>(u'a' + i % 26));
        Paragraph1* paragraph = addParagraph(section, text);
        runs.push_back(text.empty() ? nullptr : cast<TextRun>(paragraph->GetLastObject()));
        if (i % 7 == 0) addHiddenRun(paragraph, u"hid");
        expected.push_back({paragraph, text + u"\r"});
    }
    auto check = [&](const char* step) {
        std::u16string glyphs;
        std::vector<Paragraph1*> owners;
        for (const Expected& e : expected) {
            glyphs += e.glyphs;
            owners.insert(owners.end(), e.glyphs.size(), e.paragraph);
        }
        auto lookUpEveryGlyph = [&](const char* when) {
            for (uint32_t t = 0; t < glyphs.size(); ++t) {
                ASSERT_EQ(content->GetCharacterAtOffset(t), glyphs[t]) << step << when << t;
                ASSERT_EQ(content->GetParagraphAtOffset(t), owners[t]) << step << when << t;
            }
        };
        // Right after the edit, with the copy built before it; then once more after the invariant
        // check (which recomputes from scratch), so the next edit finds a copy to make stale.
        lookUpEveryGlyph(" at ");
        for (const std::string& problem : rt::checkTreeInvariants(content)) ADD_FAILURE() << step << ": " << problem;
        lookUpEveryGlyph(", after the check, at ");
    };
    check("as built");
    runs[23]->SetDeleted(true);
    expected[23].glyphs = u"\r";
    check("a run deleted");
    expected[33].paragraph->SetHasEndMarker(false);
    expected[33].glyphs = u"hhh";
    check("a mark taken away");
    TextRun* grown = runs[61];
    grown->GetText()->insertString(u"Z", 0);
    grown->ContentLengthChanged(grown->GetGlyphOffset(), 1, false, false);
    expected[61].glyphs = u"Zj\r";
    check("a run grown");
    expected[50].paragraph->DeleteObjectFromParent(true);
    expected.erase(expected.begin() + 50);
    check("a paragraph removed");
    content->ClearCache();
    check("after ClearCache");
}

// A long list's lookups start from the child found last: whatever was asked before, each offset
// finds what it finds in a list nothing was asked of yet, children of no glyphs included (where
// several children start at one offset, the one a lookup that takes an empty child picks).
TEST(Offsets, ALookupInALongListFindsTheSameChildWhateverWasAskedBefore) {
    auto document = make<Document1>();
    DocumentContent* content = document->GetDocumentContent();
    Section1* section = content->NewSection(0);
    for (uint32_t i = 0; i < 40; ++i) {
        Paragraph1* paragraph = addParagraph(section, i == 10 || i == 11 || i == 20 ? u"" : u"abc");
        // Without text or mark a paragraph holds no glyphs: its neighbours meet at its offset.
        if (i == 10 || i == 11 || i == 20) paragraph->SetHasEndMarker(false);
    }
    content->ClearCache();
    std::vector<uint32_t> offsets;
    for (uint32_t i : {0u, 8u, 9u, 10u, 11u, 12u, 13u, 19u, 20u, 21u, 39u}) {
        const uint32_t start = section->GetObject(i)->GetGlyphOffset();
        offsets.insert(offsets.end(), {start, start + 1, start + 3});
    }
    auto ask = [&](uint32_t t, bool f) { return section->GetBaseChildObjectAtOffsetEx(t, nullptr, f); };
    // Each answer in a list whose lookups have been far away: the last paragraph's.
    std::vector<BaseChildObject1*> expected;
    for (uint32_t t : offsets) {
        for (bool f : {true, false}) {
            ask(section->GetObject(39)->GetGlyphOffset() + 1, true);
            expected.push_back(ask(t, f));
        }
    }
    for (uint32_t before : offsets) {
        for (bool beforeF : {true, false}) {
            size_t k = 0;
            for (uint32_t t : offsets) {
                for (bool f : {true, false}) {
                    ask(before, beforeF);
                    ASSERT_EQ(ask(t, f), expected[k++]) << t << (f ? " holding" : " starting") << " after " << before;
                }
            }
        }
    }
}

// An edit in a long list shifts the spans of the later children and leaves their cached offsets
// (and those of what they hold) to be brought level when asked. Each case edits without asking
// in between, then asks every node, innermost first, and compares with offsets computed from
// scratch: a node left behind, or brought level twice, answers from the wrong place.
TEST(Offsets, EditsInALongListMoveTheLaterParagraphsWhenTheyAreAsked) {
    struct Fixture {
        Ref<Document1> document = make<Document1>();
        DocumentContent* content = document->GetDocumentContent();
        Section1* section = content->NewSection(0);
        Fixture() {
            for (uint32_t i = 0; i < 48; ++i) {
                Paragraph1* paragraph = addParagraph(section, u"para " + std::u16string(1, u'a' + i % 26));
                // Hidden text counts in DOC positions only: the two coordinates shift apart.
                if (i % 5 == 0) addHiddenRun(paragraph, u"hid");
                addRun(paragraph, u" end");
            }
            content->ClearCache();
        }
        uint32_t startOf(uint32_t paragraph) { return section->GetObject(paragraph)->GetGlyphOffset(); }
        void type(uint32_t at, const char16_t* text) {
            Ref<DocumentPosition> position = content->newOffsetPosition(at);
            document->InsertText(position.get(), String::create(std::u16string(text)).get());
        }
        void erase(uint32_t from, uint32_t to) {
            Ref<DocumentPosition> start = content->newOffsetPosition(from);
            Ref<DocumentPosition> end = content->newOffsetPosition(to);
            document->DeleteContent(start.get(), end.get());
        }
    };
    struct Case {
        const char* name;
        std::function<void(Fixture&)> edits;
    };
    const Case cases[] = {
        {"keys typed one at a time into one paragraph",
         [](Fixture& f) {
             for (const char16_t* key : {u"x", u"y", u"z"}) f.type(f.startOf(5) + 2, key);
         }},
        {"keys typed, then backspaces",
         [](Fixture& f) {
             f.type(f.startOf(5) + 2, u"xyz");
             f.erase(f.startOf(5) + 3, f.startOf(5) + 5);
             f.erase(f.startOf(5) + 2, f.startOf(5) + 3);
         }},
        {"typing moves on to a later paragraph, then to an earlier one",
         [](Fixture& f) {
             f.type(f.startOf(5) + 1, u"ab");
             f.type(f.startOf(30) + 1, u"cde");
             f.type(f.startOf(2) + 1, u"f");
         }},
        {"typing goes on in a paragraph the pending shift covers",
         [](Fixture& f) {
             f.type(f.startOf(20) + 1, u"ab");
             f.type(f.startOf(21) + 1, u"c");
             f.type(f.startOf(40) + 1, u"d");
         }},
        {"a later paragraph asked between keys, then more keys",
         [](Fixture& f) {
             f.type(f.startOf(5) + 1, u"a");
             f.section->GetObject(40)->GetFirstObject()->GetGlyphOffset();
             f.section->GetObject(40)->GetFirstObject()->GetDOCOffset();
             f.type(f.startOf(5) + 1, u"b");
         }},
        {"hidden text deleted: DOC positions move, glyphs stay",
         [](Fixture& f) {
             f.type(f.startOf(10) + 1, u"a");
             cast<Paragraph1>(f.section->GetObject(10))->GetObject(1)->SetDeleted(true);
         }},
        {"a paragraph break after typing",
         [](Fixture& f) {
             f.type(f.startOf(7) + 1, u"ab");
             f.type(f.startOf(7) + 3, u"\r");
         }},
        {"a deletion across two paragraphs after typing",
         [](Fixture& f) {
             f.type(f.startOf(12) + 1, u"ab");
             f.erase(f.startOf(12) + 4, f.startOf(13) + 2);
         }},
        {"typing, then undone",
         [](Fixture& f) {
             f.type(f.startOf(9) + 1, u"a");
             f.type(f.startOf(9) + 2, u"b");
             OfficeUndoManager* undo = f.document->GetUndoManager();
             while (undo->CanUndo()) undo->Undo(nullptr);
         }},
    };
    for (const Case& c : cases) {
        Fixture f;
        c.edits(f);
        std::vector<BaseChildObject1*> nodes;
        rt::collectNodes(f.content, nodes);
        std::vector<std::pair<uint32_t, uint32_t>> answered(nodes.size());
        for (size_t i = nodes.size(); i-- > 0;) answered[i] = {nodes[i]->GetGlyphOffset(), nodes[i]->GetDOCOffset()};
        f.content->ClearCache();
        for (size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_EQ(answered[i].first, nodes[i]->GetGlyphOffset()) << c.name << ": glyph offset of node " << i;
            EXPECT_EQ(answered[i].second, nodes[i]->GetDOCOffset()) << c.name << ": DOC offset of node " << i;
        }
        for (const std::string& problem : rt::checkTreeInvariants(f.content))
            ADD_FAILURE() << c.name << ": " << problem;
    }
}

// Nodes asked between edits are found level and kept so until the next shift anywhere; every edit
// must reach them all the same. Each case runs its edits asking every node in between (outermost
// first, or only the place asked about), and after each edit compares every node's answers,
// innermost first, with a walk from the top in the same state: typing and deleting before,
// inside and after the place asked, in a table in the long list and in a note.
TEST(Offsets, NodesFoundLevelBetweenEditsAnswerAsAWalkFromTheTop) {
    struct Fixture {
        Ref<Document1> document = make<Document1>();
        DocumentContent* content = document->GetDocumentContent();
        Section1* section = content->NewSection(0);
        FootEndNote* note = nullptr;
        Fixture() {
            for (uint32_t i = 0; i < 44; ++i) {
                Paragraph1* paragraph = addParagraph(section, u"para " + std::u16string(1, u'a' + i % 26));
                if (i % 6 == 0) addHiddenRun(paragraph, u"hid");
            }
            // A table as the list's child 20: its cells' paragraphs lie two levels below it.
            Table1* table = section->NewTable(20);
            for (uint32_t r = 0; r < 2; ++r) {
                TableRow1* row = table->NewRow(0xFFFFFFFFu);
                for (uint32_t c = 0; c < 2; ++c)
                    addRun(cast<Paragraph1>(row->NewCell(0xFFFFFFFFu)->GetObject(0)), u"cell");
            }
            content->ClearCache();
            Ref<DocumentPosition> at = content->newOffsetPosition(startOf(10) + 2);
            note = document->AddFootnote(at.get(), String::literal(u"note text").get());
        }
        // The glyph offset of the section's child, or of a paragraph of the table's cell.
        uint32_t startOf(uint32_t child) { return section->GetObject(child)->GetGlyphOffset(); }
        BaseChildObject1* cellParagraph(uint32_t cell) {
            auto* table = cast<Table1>(section->GetObject(20));
            return table->GetObject(cell / 2)->GetObject(cell % 2)->GetObject(0);
        }
        void type(uint32_t at, const char16_t* text, uint32_t tableLevel = 0) {
            Ref<DocumentPosition> position = content->newOffsetPosition(at);
            position->SetTableLevel(tableLevel);
            document->InsertText(position.get(), String::create(std::u16string(text)).get());
        }
        void erase(uint32_t from, uint32_t to, uint32_t tableLevel = 0) {
            Ref<DocumentPosition> start = content->newOffsetPosition(from);
            Ref<DocumentPosition> end = content->newOffsetPosition(to);
            start->SetTableLevel(tableLevel);
            end->SetTableLevel(tableLevel);
            document->DeleteContent(start.get(), end.get());
        }
        // The main text as the DOC writers see it (note marks and hidden text included), and the
        // note's text.
        std::string texts() {
            Paragraph1* noteText = note ? note->GetNoteText(false) : nullptr;
            return rt::docProjection(content) + "|" + (noteText ? text(noteText, true) : "");
        }
        std::vector<BaseChildObject1*> nodes() {
            std::vector<BaseChildObject1*> all;
            rt::collectNodes(content, all);
            if (note && note->GetNoteText(false)) rt::collectNodes(note->GetNoteText(false), all);
            return all;
        }
    };
    using Step = std::function<void(Fixture&)>;
    // The place asked about: a paragraph after the table and the note, and its runs.
    constexpr uint32_t kAsked = 34;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // Between steps every node is asked; else only the place asked about.
        bool askEveryNode;
    };
    const Step typeBefore = [](Fixture& f) { f.type(f.startOf(5) + 2, u"x"); };
    const Step typeInside = [](Fixture& f) { f.type(f.startOf(kAsked) + 2, u"yz"); };
    const Step typeAfter = [](Fixture& f) { f.type(f.startOf(40) + 1, u"w"); };
    const Step eraseBefore = [](Fixture& f) { f.erase(f.startOf(5) + 1, f.startOf(5) + 3); };
    const Step eraseInside = [](Fixture& f) { f.erase(f.startOf(kAsked) + 1, f.startOf(kAsked) + 2); };
    const Step eraseAcrossBreakBefore = [](Fixture& f) { f.erase(f.startOf(8) + 3, f.startOf(9) + 1); };
    const Step typeInCell = [](Fixture& f) { f.type(f.cellParagraph(1)->GetGlyphOffset() + 1, u"tab", 1); };
    const Step eraseInCell = [](Fixture& f) {
        const uint32_t at = f.cellParagraph(2)->GetGlyphOffset();
        f.erase(at + 1, at + 3, 1);
    };
    // The note's text is no child of the main text: typing goes on either side of its mark.
    const Step typeAtNote = [](Fixture& f) {
        const uint32_t at = f.note->GetGlyphOffset();
        f.type(at + 1, u"NN");
        f.type(at, u"M");
    };
    const Step noteBefore = [](Fixture& f) {
        Ref<DocumentPosition> at = f.content->newOffsetPosition(f.startOf(3) + 1);
        f.document->AddFootnote(at.get(), String::literal(u"second").get());
    };
    const Step noteDeleted = [](Fixture& f) {
        const uint32_t at = f.note->GetGlyphOffset();
        f.note = nullptr;
        f.erase(at, at + 1);
    };
    const Step breakBefore = [](Fixture& f) { f.type(f.startOf(6) + 2, u"\r"); };
    const Step undoAll = [](Fixture& f) {
        // The note's own addition is undone too.
        f.note = nullptr;
        OfficeUndoManager* undo = f.document->GetUndoManager();
        while (undo->CanUndo()) undo->Undo(nullptr);
    };
    const Case cases[] = {
        {"typing before, inside and after", {typeBefore, typeInside, typeAfter, typeBefore, typeInside}, true},
        {"deleting before and inside, then typing",
         {eraseBefore, eraseInside, typeBefore, eraseAcrossBreakBefore},
         true},
        {"only the place asked: keys before it", {typeBefore, typeBefore, eraseBefore, typeAfter, typeBefore}, false},
        {"in a table before the place", {typeInCell, typeBefore, eraseInCell, typeInside}, true},
        {"only the place asked: in a table", {typeInCell, eraseInCell, typeInCell}, false},
        {"about a note, and notes added and deleted before",
         {typeAtNote, noteBefore, typeBefore, typeAtNote, noteDeleted},
         true},
        {"a paragraph break before, then typing and undo", {breakBefore, typeInside, typeBefore, undoAll}, true},
    };
    for (const Case& c : cases) {
        for (size_t last = 0; last < c.steps.size(); ++last) {
            SCOPED_TRACE(std::string(c.name) + ", after step " + std::to_string(last + 1));
            Fixture f;
            for (size_t k = 0; k <= last; ++k) {
                if (c.askEveryNode) {
                    for (BaseChildObject1* node : f.nodes()) {
                        node->GetGlyphOffset();
                        node->GetDOCOffset();
                    }
                } else {
                    BaseChildObject1* asked = f.section->GetObject(kAsked);
                    asked->GetFirstObject()->GetGlyphOffset();
                    asked->GetDOCOffset();
                }
                const std::string before = f.texts();
                c.steps[k](f);
                ASSERT_NE(before, f.texts()) << "step " << k + 1 << " changed no text";
            }
            std::vector<BaseChildObject1*> nodes = f.nodes();
            std::vector<std::pair<uint32_t, uint32_t>> answered(nodes.size());
            for (size_t i = nodes.size(); i-- > 0;)
                answered[i] = {nodes[i]->GetGlyphOffset(), nodes[i]->GetDOCOffset()};
            f.content->ClearCache();
            if (f.note && f.note->GetNoteText(false)) f.note->GetNoteText(false)->DoClearCache();
            for (size_t i = 0; i < nodes.size(); ++i) {
                ASSERT_EQ(answered[i].first, nodes[i]->GetGlyphOffset()) << "glyph offset of node " << i;
                ASSERT_EQ(answered[i].second, nodes[i]->GetDOCOffset()) << "DOC offset of node " << i;
            }
        }
    }
}

// A paragraph found level after one shift is passed over until the next: a length change told
// but not yet settled into the spans must still reach it when it is asked first.
TEST(Offsets, ALevelParagraphIsAskedAgainAfterAChangeNotYetSettled) {
    const struct Case {
        const char* name;
        std::function<uint32_t(BaseChildObject1* paragraph)> ask;
    } cases[] = {
        {"the paragraph's glyph offset", [](BaseChildObject1* p) { return p->GetGlyphOffset(); }},
        {"the paragraph's DOC offset", [](BaseChildObject1* p) { return p->GetDOCOffset(); }},
        {"its first run's glyph offset", [](BaseChildObject1* p) { return p->GetFirstObject()->GetGlyphOffset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = make<Document1>();
        DocumentContent* content = document->GetDocumentContent();
        Section1* section = content->NewSection(0);
        for (uint32_t i = 0; i < 48; ++i) addParagraph(section, u"para " + std::u16string(1, u'a' + i % 26));
        content->ClearCache();
        Ref<DocumentPosition> at = content->newOffsetPosition(section->GetObject(5)->GetGlyphOffset() + 1);
        document->InsertText(at.get(), String::literal(u"x").get());
        BaseChildObject1* later = section->GetObject(40);
        c.ask(later);
        auto* grown = cast<TextRun>(section->GetObject(5)->GetFirstObject());
        grown->GetText()->insertString(u"Z", 0);
        grown->ContentLengthChanged(grown->GetGlyphOffset(), 1, false, false);
        const uint32_t answered = c.ask(later);
        content->ClearCache();
        EXPECT_EQ(answered, c.ask(later));
    }
}

}  // namespace
}  // namespace tsr
