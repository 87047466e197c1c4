// The walk from a kept DOC file's text into the rich-text model, over small files built by hand:
// each case's model is written out as a compact tree (S section, T table, R row, C cell, P
// paragraph with "/" for its own mark, F field [instruction|result], <pb> <cb> <fn> <del> page
// break, column break, note reference, deleted special character; control characters as ^code).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocParseState.h"
#include "engine/formats/doc/STTB.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/TextRunBase.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "engine/richtext/model/Tsr_TrackChangeInfo.h"
#include "tests/engine/formats/doc/DocEditFixture.h"

namespace {

using tsr::cast;
using tsr::make;
using tsr::Ref;
using tsr_doc_edit::EditDoc;
using tsr_doc_edit::EditRun;

constexpr uint16_t kWalkTtp = 0x2417;
constexpr uint16_t kWalkInnerTtp = 0x244C;
constexpr uint16_t kWalkInnerTableCell = 0x244B;
constexpr uint16_t kWalkSpecial = 0x0855;
constexpr uint16_t kWalkMarkDel = 0x0800;
constexpr uint16_t kWalkMarkIns = 0x0801;
constexpr uint16_t kWalkIbstMark = 0x4804;

std::string walkText(const tsr::String* text) {
    std::string out;
    if (!text) return out;
    for (char16_t c : text->view()) {
        if (c < 32) out += "^" + std::to_string(int(c));
        else out += char(c);
    }
    return out;
}

std::string walkDump(tsr::BaseChildObject1* node);

std::string walkChildren(tsr::BaseChildObject1* node) {
    std::string out;
    if (!node) return out;
    // The base count: a container's own count would make the paragraph it requires.
    for (uint32_t i = 0; i < node->BaseChildObject1::GetObjectCount(); ++i)
        out += walkDump(node->BaseChildObject1::GetObject(i));
    return out;
}

std::string walkDump(tsr::BaseChildObject1* node) {
    if (auto* field = cast<tsr::Tsr_Field>(node))
        return "F[" + walkChildren(field->m_pFieldInstructions.get()) + "|" +
               walkChildren(field->m_pFieldContent.get()) + "]";
    if (auto* run = cast<tsr::TextRunBase>(node)) {
        std::string marks;
        if (run->m_pTrackDeleteInfo_) marks += "-";
        if (run->m_pTrackInsertInfo) marks += "+";
        if (cast<tsr::HiddenTextRun>(node)) marks += "h:";
        return marks + walkText(run->GetText());
    }
    if (cast<tsr::PageBreak>(node)) return "<pb>";
    if (cast<tsr::ColumnBreak>(node)) return "<cb>";
    if (cast<tsr::FootEndNote>(node)) return "<fn>";
    if (cast<tsr::DeletedContent>(node)) return "<del>";
    if (auto* paragraph = cast<tsr::Paragraph1>(node))
        return "P(" + walkChildren(node) + (paragraph->m_bHasEndMarker ? "/" : "") + ")";
    if (cast<tsr::Section1>(node)) return "S{" + walkChildren(node) + "}";
    if (cast<tsr::Table1>(node)) return "T{" + walkChildren(node) + "}";
    if (cast<tsr::TableRow1>(node)) return "R{" + walkChildren(node) + "}";
    if (cast<tsr::TableCell1>(node)) return "C{" + walkChildren(node) + "}";
    return "?";
}

struct WalkCase {
    const char* name;
    std::u16string text;
    std::vector<EditRun> paragraphs;  // level: table depth
    std::vector<EditRun> characters;  // opCode: a byte modifier set to 1
    std::vector<uint32_t> rowEnds, innerRowEnds, sectionCPs;
    std::string expected;
    // The marks that end a nested table's cell; its row ends end their cells too.
    std::vector<uint32_t> innerCellEnds = {};
};

Ref<tsr::Document1> walkModel(EditDoc& file) {
    return tsr::DOCReaderWriter::DocumentFromDOCDocument(file.doc.get(), nullptr);
}

EditDoc walkFile(const WalkCase& c) {
    EditDoc file(c.text, uint32_t(c.text.size()));
    file.paragraphPages({c.paragraphs});
    file.characterPages({c.characters.empty() ? std::vector<EditRun>{{0, uint32_t(c.text.size())}} : c.characters});
    for (uint32_t cp : c.rowEnds) file.doc->SetParagraphPropertyByte(cp, 1, kWalkTtp, 1);
    for (uint32_t cp : c.innerRowEnds) {
        file.doc->SetParagraphPropertyByte(cp, 1, kWalkInnerTableCell, 1);
        file.doc->SetParagraphPropertyByte(cp, 1, kWalkInnerTtp, 1);
    }
    for (uint32_t cp : c.innerCellEnds) file.doc->SetParagraphPropertyByte(cp, 1, kWalkInnerTableCell, 1);
    if (!c.sectionCPs.empty()) file.sections(c.sectionCPs);
    return file;
}

}  // namespace

// The container rules of paragraphs, cells, rows, nested tables, breaks and fields.
TEST(DocConversionWalkTest, TextBecomesSectionsParagraphsTablesAndFields) {
    const WalkCase cases[] = {
        {"plain paragraphs", u"ab\rc\r", {{0, 3}, {3, 5}}, {}, {}, {}, {}, "S{P(ab/)P(c/)}"},
        {"an empty paragraph of the file", u"\ra\r", {{0, 1}, {1, 3}}, {}, {}, {}, {}, "S{P(/)P(a/)}"},
        {"two character runs make two text runs",
         u"abcd\r",
         {{0, 5}},
         {{0, 2}, {2, 5, tsr_doc_edit::kEditBold}},
         {},
         {},
         {},
         "S{P(abcd/)}"},
        {"section break, then a page break inside the next section",
         u"a\fb\fc\r",
         {{0, 2}, {2, 6}},
         {},
         {},
         {},
         {0, 2, 6},
         "S{P(a)}S{P(b<pb>c/)}"},
        {"column break",
         u"a\x0E"
         u"b\r",
         {{0, 4}},
         {},
         {},
         {},
         {},
         "S{P(a<cb>b/)}"},
        {"an empty second cell, then text after the table",
         u"x\a\ay\a\aafter\r",
         {{0, 2, 0, 1}, {2, 3, 0, 1}, {3, 5, 0, 1}, {5, 6, 0, 1}, {6, 12}},
         {},
         {5},
         {},
         {},
         "S{T{R{C{P(x/)}C{P(/)}C{P(y/)}}}P(after/)}"},
        {"an empty first cell of a row ends there",
         u"x\a\a\ay\a\a",
         {{0, 2, 0, 1}, {2, 3, 0, 1}, {3, 4, 0, 1}, {4, 6, 0, 1}, {6, 7, 0, 1}},
         {},
         {2, 6},
         {},
         {},
         "S{T{R{C{P(x/)}}R{C{P(/)}C{P(y/)}}}}"},
        {"a table that starts with an empty cell",
         u"\ay\a\a",
         {{0, 1, 0, 1}, {1, 3, 0, 1}, {3, 4, 0, 1}},
         {},
         {3},
         {},
         {},
         "S{T{R{C{P(/)}C{P(y/)}}}}"},
        {"a nested table climbs back to the outer cell",
         u"a\rb\r\rc\a\az\r",
         {{0, 2, 0, 1}, {2, 4, 0, 2}, {4, 5, 0, 2}, {5, 7, 0, 1}, {7, 8, 0, 1}, {8, 10}},
         {},
         {7},
         {4},
         {},
         "S{T{R{C{P(a/)T{R{C{P(b/)}}}P(c/)}}}P(z/)}",
         {3}},
        {"a nested cell's paragraphs stay in their cell",
         u"a\rb\rd\r\rc\a\a",
         {{0, 2, 0, 1}, {2, 4, 0, 2}, {4, 6, 0, 2}, {6, 7, 0, 2}, {7, 9, 0, 1}, {9, 10, 0, 1}},
         {},
         {9},
         {6},
         {},
         "S{T{R{C{P(a/)T{R{C{P(b/)P(d/)}}}P(c/)}}}}",
         {5}},
        {"a nested table that starts with an empty cell",
         u"\rb\r\rc\a\a",
         {{0, 1, 0, 2}, {1, 3, 0, 2}, {3, 4, 0, 2}, {4, 6, 0, 1}, {6, 7, 0, 1}},
         {},
         {6},
         {3},
         {},
         "S{T{R{C{T{R{C{P(/)}C{P(b/)}}}P(c/)}}}}",
         {0, 2}},
        {"a field with instruction and result",
         u"a\x13 PAGE \x14"
         u"1\x15"
         u"b\r",
         {{0, 12}},
         {},
         {},
         {},
         {},
         "S{P(aF[P( PAGE )|P(1)]b/)}"},
        {"a run change inside a field's instruction keeps the field open",
         u"\x13 PA"
         u"GE \x14"
         u"1\x15\r",
         {{0, 10}},
         {{0, 3}, {3, 10, tsr_doc_edit::kEditBold}},
         {},
         {},
         {},
         "S{P(F[P( PAGE )|P(1)]/)}"},
        {"separator and end with no open field read as text",
         u"a\x14"
         u"b\x15"
         u"c\r",
         {{0, 6}},
         {},
         {},
         {},
         {},
         "S{P(a^20b^21c/)}"},
        {"tab, line break and hyphens stay in the run",
         u"a\tb\x0B"
         u"c\x1E"
         u"d\x1F"
         u"e\r",
         {{0, 10}},
         {},
         {},
         {},
         {},
         "S{P(a^9b^11c^30d^31e/)}"},
        {"a note reference in a special run",
         u"a\x02\r",
         {{0, 3}},
         {{0, 1}, {1, 2, kWalkSpecial}, {2, 3}},
         {},
         {},
         {},
         "S{P(a<fn>/)}"},
        {"a cell mark in a special run is still a mark",
         u"x\a\a",
         {{0, 2, 0, 1}, {2, 3, 0, 1}},
         {{0, 1}, {1, 3, kWalkSpecial}},
         {2},
         {},
         {},
         "S{T{R{C{P(x/)}}}}"},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditDoc file = walkFile(c);
        Ref<tsr::Document1> model = walkModel(file);
        ASSERT_TRUE(model);
        EXPECT_EQ(walkChildren(model->GetDocumentContent()), c.expected);
        EXPECT_EQ(model->m_pDOCDocument.get(), file.doc.get());
    }
}

// Tracked runs: a deleted run is hidden and stamped, an inserted one visible and stamped with its
// author from the revision-author table; a deleted special picture character is kept as a marker.
TEST(DocConversionWalkTest, TrackedRunsAndDeletedSpecialCharacters) {
    EditDoc file(u"abcd\x01\r", 6);
    file.paragraphPages({{{0, 6}}});
    file.characterPages({{{0, 2, kWalkMarkIns}, {2, 4, kWalkMarkDel}, {4, 5, kWalkSpecial}, {5, 6}}});
    file.doc->SetCharacterPropertyByte(4, 1, kWalkMarkDel, 1);
    file.doc->SetCharacterPropertyWORD(0, 2, kWalkIbstMark, 1);
    file.doc->m_pSttbfRMark->AddEntry(tsr::StringTableEntry::initWithString(tsr::String::literal(u"Unknown")).get(), 0);
    file.doc->m_pSttbfRMark->AddEntry(tsr::StringTableEntry::initWithString(tsr::String::literal(u"Ada")).get(), 1);
    Ref<tsr::Document1> model = walkModel(file);
    ASSERT_TRUE(model);
    EXPECT_EQ(walkChildren(model->GetDocumentContent()), "S{P(+ab-h:cd<del>/)}");
    auto* paragraph = cast<tsr::Paragraph1>(model->GetSection(0)->BaseChildObject1::GetObject(0));
    ASSERT_TRUE(paragraph);
    auto* inserted = cast<tsr::TextRunBase>(paragraph->BaseChildObject1::GetObject(0));
    ASSERT_TRUE(inserted && inserted->m_pTrackInsertInfo);
    ASSERT_NE(inserted->m_pTrackInsertInfo->m_uiAuthorIndex, tsr::Document1::kNoAuthor);
    EXPECT_EQ(walkText(model->GetAuthor(inserted->m_pTrackInsertInfo->m_uiAuthorIndex)), "Ada");
    auto* deleted = cast<tsr::TextRunBase>(paragraph->BaseChildObject1::GetObject(1));
    ASSERT_TRUE(deleted && deleted->m_pTrackDeleteInfo_);
    EXPECT_NE(deleted->m_pTrackDeleteInfo_->m_uiTrackChangeNumber, inserted->m_pTrackInsertInfo->m_uiTrackChangeNumber);
    auto* marker = cast<tsr::DeletedContent>(paragraph->BaseChildObject1::GetObject(2));
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->GetDOCLength(), 1u);
}

// An author index past the table names no author; a date with day 0 or a month out of range is
// no date, a whole one is kept.
TEST(DocConversionWalkTest, RevisionRecordAuthorsAndDates) {
    EditDoc file(u"a\r", 2);
    Ref<tsr::Document1> model = make<tsr::Document1>();
    tsr::Paragraph1* paragraph = model->GetDocumentContent()->NewSection(0)->NewParagraph(0);
    tsr::TextRun* run = paragraph->NewTextRun(0);
    file.doc->m_pSttbfRMark->AddEntry(tsr::StringTableEntry::initWithString(tsr::String::literal(u"Ada")).get(), 0);
    struct Case {
        uint32_t author;
        Ref<tsr::DTTM> date;
        bool hasAuthor, hasDate;
    };
    const Case cases[] = {{0, tsr::DTTM::initWithFields(30, 10, 5, 3, 124), true, true},
                          {7, tsr::DTTM::initWithFields(30, 10, 0, 3, 124), false, false},
                          {0, tsr::DTTM::initWithFields(30, 10, 5, 13, 124), true, false},
                          {0, nullptr, true, false}};
    for (const Case& c : cases) {
        Ref<tsr::Tsr_TrackChangeInfo> record = make<tsr::Tsr_TrackChangeInfo>();
        tsr::DocHelper1::DoSetupParagraphObjectRevisionInfo(run, record.get(), file.doc.get(), c.author, c.date.get());
        EXPECT_EQ(record->m_uiAuthorIndex != tsr::Document1::kNoAuthor, c.hasAuthor) << c.author;
        EXPECT_EQ(bool(record->m_pdtTimestamp_), c.hasDate) << c.author;
    }
}

// An empty range makes nothing and hands the holders back as they came.
TEST(DocConversionWalkTest, EmptyRangeLeavesHoldersAlone) {
    EditDoc file(u"ab\r", 3);
    file.paragraphPages({{{0, 3}}});
    file.characterPages({{{0, 3}}});
    Ref<tsr::Document1> model = make<tsr::Document1>();
    tsr::DocParseState state(file.doc.get());
    Ref<tsr::Object> pap = make<tsr::Object>(), papx = make<tsr::Object>(), chpx = make<tsr::Object>(),
                     style = make<tsr::Object>();
    tsr::ObjectRef papHolder(pap), papxHolder(papx), chpxHolder(chpx), styleHolder(style);
    tsr::DocHelper1::DoWPDocumentFromDocument(file.doc.get(), nullptr, model.get(), nullptr, 2, 2, &papHolder,
                                              &papxHolder, &chpxHolder, &styleHolder, &state);
    EXPECT_EQ(model->GetDocumentContent()->BaseChildObject1::GetObjectCount(), 0u);
    EXPECT_EQ(papHolder.Object(), pap.get());
    EXPECT_EQ(papxHolder.Object(), papx.get());
    EXPECT_EQ(chpxHolder.Object(), chpx.get());
    EXPECT_EQ(styleHolder.Object(), style.get());
}

// Depths from a hostile file: a paragraph claiming table depth 100000 nests only to the cap and its
// mark reads as text; fields nested past the cap read their marks as text and still pair up.
TEST(DocConversionWalkTest, TableDepthAndFieldNestingAreCapped) {
    {
        EditDoc file(u"x\r", 2);
        file.paragraphPages({{{0, 2, 0, 100000}}});
        file.characterPages({{{0, 2}}});
        Ref<tsr::Document1> model = walkModel(file);
        ASSERT_TRUE(model);
        tsr::BaseChildObject1* node = model->GetSection(0);
        uint32_t tables = 0;
        while (node && node->BaseChildObject1::GetObjectCount() > 0) {
            node = node->BaseChildObject1::GetObject(0);
            if (cast<tsr::Table1>(node)) ++tables;
            if (cast<tsr::Paragraph1>(node)) break;
        }
        EXPECT_EQ(tables, tsr::DocHelper1::kMostNestedTableLevels);
        ASSERT_TRUE(cast<tsr::Paragraph1>(node));
        EXPECT_EQ(walkChildren(node), "x^13");
    }
    {
        const uint32_t depth = tsr::DocHelper1::kMostNestedFieldLevels + 3;
        std::u16string text(depth, u'\x13');
        text += u"z";
        text += std::u16string(depth, u'\x15');
        text += u"after\r";
        EditDoc file(text, uint32_t(text.size()));
        file.paragraphPages({{{0, uint32_t(text.size())}}});
        file.characterPages({{{0, uint32_t(text.size())}}});
        Ref<tsr::Document1> model = walkModel(file);
        ASSERT_TRUE(model);
        const std::string dump = walkChildren(model->GetDocumentContent());
        size_t fields = 0;
        for (size_t at = dump.find("F["); at != std::string::npos; at = dump.find("F[", at + 1)) ++fields;
        EXPECT_EQ(fields, tsr::DocHelper1::kMostNestedFieldLevels);
        EXPECT_NE(dump.find("^19^19^19z^21^21^21"), std::string::npos) << dump.substr(0, 200);
        // The tracked fields closed, so the text after them is back in the first paragraph.
        EXPECT_EQ(dump.substr(dump.size() - 9), "]after/)}");
    }
}

// A field whose result a section break cuts (an index set in its own columns) ends with its
// section: the model keeps no section inside a field. Its end mark, in a later section, is kept
// there as a hidden character, and every node keeps the file's positions: counted both as the
// field's end and as its own character, the mark put each later section, note and comment one
// position on, so a note after it matched no reference and its text was lost.
TEST(DocConversionWalkTest, AFieldCutByASectionBreakEndsWithItsSection) {
    struct CutCase {
        const char* name;
        std::u16string text;
        std::vector<EditRun> paragraphs;
        std::vector<uint32_t> sectionCPs;
        std::string expected;
        size_t hiddenMarks;
    };
    const CutCase cases[] = {
        {"one field, its result in the next section",
         u"a\x13 INDEX \x14\fi\r\f\x15\rb\r",
         {{0, 13}, {13, 16}, {16, 18}},
         {0, 11, 14, 18},
         "S{P(aF[P( INDEX )|])}S{P(i/)}S{P(^21/)P(b/)}",
         1},
        {"a field inside another's result, both cut",
         u"\x13 IF \x14\x13 INDEX \x14\fi\r\f\x15\x15\rb\r",
         {{0, 18}, {18, 22}, {22, 24}},
         {0, 16, 19, 24},
         "S{P(F[P( IF )|P(F[P( INDEX )|])])}S{P(i/)}S{P(^21^21/)P(b/)}",
         2},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditDoc file(c.text, uint32_t(c.text.size()));
        file.paragraphPages({c.paragraphs});
        file.characterPages({{{0, uint32_t(c.text.size())}}});
        file.sections(c.sectionCPs);
        Ref<tsr::Document1> model = walkModel(file);
        ASSERT_TRUE(model);
        tsr::DocumentContent* content = model->GetDocumentContent();
        EXPECT_EQ(walkChildren(content), c.expected);
        ASSERT_EQ(content->BaseChildObject1::GetObjectCount() + 1, c.sectionCPs.size());
        for (uint32_t s = 0; s + 1 < c.sectionCPs.size(); ++s) {
            auto* section = cast<tsr::Section1>(content->BaseChildObject1::GetObject(s));
            ASSERT_TRUE(section);
            EXPECT_EQ(section->GetDOCOffset(), c.sectionCPs[s]) << "section " << s;
            EXPECT_EQ(section->GetDOCLength(), c.sectionCPs[s + 1] - c.sectionCPs[s]) << "section " << s;
        }
        // The end marks are text no page shows.
        auto* last = cast<tsr::Section1>(content->BaseChildObject1::GetObject(c.sectionCPs.size() - 2));
        auto* paragraph = last ? cast<tsr::Paragraph1>(last->BaseChildObject1::GetObject(0)) : nullptr;
        ASSERT_TRUE(paragraph);
        size_t hidden = 0;
        for (uint32_t i = 0; i < paragraph->BaseChildObject1::GetObjectCount(); ++i) {
            auto* run = cast<tsr::TextRunBase>(paragraph->BaseChildObject1::GetObject(i));
            ASSERT_TRUE(run && run->GetStyle());
            if (run->GetStyle()->GetHidden_()) hidden += run->GetText()->length();
        }
        EXPECT_EQ(hidden, c.hiddenMarks);
    }
}
