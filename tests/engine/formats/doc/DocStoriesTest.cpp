// The stories a DOC file keeps beside its main text, read into the rich-text model: footnote and
// endnote texts and numbers, comments with their authors, dates, ranges and texts, headers and
// footers of every section with their inheritance, and the track-changes setting. Small files
// built by hand show the rules and the damaged plexes; a LibreOffice save of a hand-written flat
// document is compared with what that document says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/doc/ATNBE.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/doc/DOP.h"
#include "engine/formats/doc/DocFieldRecords.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/GenericPLC.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/doc/StringTables.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRunBase.h"
#include "engine/richtext/model/Tsr_TrackChangeInfo.h"
#include "platform/foundation/Data.h"
#include "tests/engine/formats/doc/DocEditFixture.h"
#include "tests/support/Files.h"
#include "tests/support/richtext/TreeDump.h"

namespace {

using tsr::cast;
using tsr::make;
using tsr::Ref;
using tsr_doc_edit::EditDoc;
using tsr_doc_edit::EditRun;
using tsr_doc_edit::fillEditPlex;

constexpr uint16_t kStoriesSpecial = 0x0855;

std::string storiesText(const tsr::String* text) {
    std::string out;
    if (text)
        for (char16_t c : text->view()) out += c == u'\r' ? '|' : c < 0x80 ? char(c) : '?';
    return out;
}

// A file whose text holds every story: character runs cover it all, special at the given CPs,
// and one paragraph run per paragraph mark (the last run reaching the end).
EditDoc storiesFile(const std::u16string& text, uint32_t mainLength, const std::vector<uint32_t>& specials) {
    EditDoc file(text, mainLength);
    std::vector<EditRun> paragraphs, characters;
    uint32_t start = 0;
    for (uint32_t cp = 0; cp < text.size(); ++cp) {
        if (text[cp] == u'\r' || cp + 1 == text.size()) {
            paragraphs.push_back({start, cp + 1});
            start = cp + 1;
        }
    }
    uint32_t from = 0;
    for (uint32_t cp : specials) {
        if (cp > from) characters.push_back({from, cp});
        characters.push_back({cp, cp + 1, kStoriesSpecial});
        from = cp + 1;
    }
    if (from < text.size()) characters.push_back({from, uint32_t(text.size())});
    file.paragraphPages({paragraphs});
    file.characterPages({characters});
    return file;
}

// The positions as given, in their order even where a damaged file's would not ascend.
Ref<tsr::GenericPLC> storiesPlex(const std::vector<uint32_t>& cps, uint32_t elementLength) {
    Ref<tsr::GenericPLC> plex = make<tsr::GenericPLC>(elementLength);
    std::vector<uint32_t> ascending(cps.size());
    for (size_t i = 0; i < cps.size(); ++i) ascending[i] = uint32_t(i);
    fillEditPlex(plex.get(), ascending);
    std::copy(cps.begin(), cps.end(), plex->m_pCPs);
    return plex;
}

Ref<tsr::Document1> storiesRead(EditDoc& file) {
    return tsr::DOCReaderWriter::DocumentFromDOCDocument(file.doc.get(), nullptr);
}

std::vector<tsr::FootEndNote*> storiesNotes(tsr::Document1* model) {
    std::vector<tsr::FootEndNote*> notes;
    for (const Ref<tsr::Object>& each : model->GetDocumentContent()->m_pFootEndNotes->objects())
        notes.push_back(cast<tsr::FootEndNote>(each.get()));
    return notes;
}

// "F0:text" for a footnote numbered 0, "E1:" for an endnote numbered 1 without text.
std::string storiesNoteLine(tsr::FootEndNote* note) {
    return std::string(note->m_bEndnote ? "E" : "F") + std::to_string(note->m_uiNoteIndex) + ":" +
           storiesText(note->GetNoteText(false) ? note->GetShownNoteText().get() : nullptr);
}

std::vector<std::string> storiesNoteLines(tsr::Document1* model) {
    std::vector<std::string> lines;
    for (tsr::FootEndNote* note : storiesNotes(model)) lines.push_back(storiesNoteLine(note));
    return lines;
}

// Main text: A, note, B, note, C, note, D, note, mark (references at 1, 3, 5, 7). Footnotes
// "f1" "f2" "f3" and the endnote "e1", each with its mark, and the closing marks of the stories.
struct NotesCase {
    const char* name;
    std::vector<uint32_t> footnoteRefs, footnoteTexts, endnoteRefs, endnoteTexts;
    std::vector<std::string> expected;
};

}  // namespace

// Footnotes and endnotes are matched to the references in document order, numbered per kind
// from 0, and take their text with its paragraph mark. A reference plex shorter than its text
// plex, a reference that is no note, and text ranges that run backwards or past the story stop
// or empty the matching instead of reading outside the plexes or the story.
TEST(DocStoriesTest, NotesTakeTheirTextsAndNumbersPerKind) {
    const NotesCase cases[] = {
        {"footnotes around an endnote",
         {1, 5, 7, 9},
         {0, 3, 6, 9, 10},
         {3, 9},
         {0, 3, 4},
         {"F0:f1|", "E0:e1|", "F1:f2|", "F2:f3|"}},
        {"a reference plex shorter than the text plex ends the matching",
         {1, 9},
         {0, 3, 6, 9, 10},
         {3, 9},
         {0, 3, 4},
         {"F0:f1|", "E0:e1|", "F2:", "F3:"}},
        {"a reference that is no note skips it and every later one",
         {1, 4, 7, 9},
         {0, 3, 6, 9, 10},
         {},
         {0, 3, 4},
         {"F0:f1|", "F1:", "F2:", "F3:"}},
        {"a range ending before its start is empty, one reaching back starts where the text taken ends, one "
         "past the story stops at its end",
         {1, 5, 7, 9},
         {0, 3, 1, 0xFFFFFFF0u, 0xFFFFFFFFu},
         {3, 9},
         {0, 0xFFFFFFFFu, 0xFFFFFFFFu},
         {"F0:f1|", "E0:e1||", "F1:", "F2:f2|f3||"}},
    };
    const std::u16string text =
        u"A\x02"
        u"B\x02"
        u"C\x02"
        u"D\x02\r"
        u"f1\rf2\rf3\r\r"
        u"e1\r\r";
    for (const NotesCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditDoc file = storiesFile(text, 9, {1, 3, 5, 7});
        file.doc->m_pFIB->ccpFtn = 10;
        file.doc->m_pFIB->ccpEdn = 4;
        file.doc->m_pPlcffndRef = storiesPlex(c.footnoteRefs, 2);
        file.doc->m_pPlcffndTxt = storiesPlex(c.footnoteTexts, 0);
        if (!c.endnoteRefs.empty()) file.doc->m_pPlcfendRef = storiesPlex(c.endnoteRefs, 2);
        file.doc->m_pPlcfendTxt = storiesPlex(c.endnoteTexts, 0);
        Ref<tsr::Document1> model = storiesRead(file);
        ASSERT_TRUE(model);
        EXPECT_EQ(storiesNoteLines(model.get()), c.expected);
    }
}

// Without a footnote story nothing is matched, whatever the plexes say.
TEST(DocStoriesTest, EmptyNoteStoriesLeaveTheReferencesAlone) {
    EditDoc file = storiesFile(u"A\x02\rf1\r\r", 3, {1});
    file.doc->m_pPlcffndRef = storiesPlex({1, 3}, 2);
    file.doc->m_pPlcffndTxt = storiesPlex({0, 3, 4}, 0);
    Ref<tsr::Document1> model = storiesRead(file);
    ASSERT_TRUE(model);
    EXPECT_EQ(storiesNoteLines(model.get()), std::vector<std::string>{"F0:"});
}

namespace {

Ref<tsr::ATRDPre10> storiesCommentRecord(uint16_t ibst, const char16_t* initials, int32_t tag) {
    Ref<tsr::ATRDPre10> record = make<tsr::ATRDPre10>();
    record->ibst = ibst;
    record->xstUsrInitl = tsr::LPXCharBuffer9::initWithString(tsr::String::literal(initials).get());
    record->lTagBkmk = tag;
    return record;
}

Ref<tsr::ATRDPost10> storiesCommentDate(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute) {
    Ref<tsr::ATRDPost10> extra = make<tsr::ATRDPost10>();
    extra->dttm = tsr::DTTM::initWithFields(minute, hour, day, month, year);
    return extra;
}

std::string storiesDate(const tsr::Date* date) {
    if (!date) return "none";
    int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    tsr::RirizoReruzu::GetDateTimeInfo(date, &y, &mo, &d, &h, &mi, &s, true);
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d", y, mo, d, h, mi);
    return out;
}

// The model's glyphs of [start, start + length).
std::string storiesRangeText(tsr::Document1* model, uint32_t start, uint32_t length) {
    std::u16string text;
    for (uint32_t g = start; g < start + length; ++g) text.push_back(model->GetCharacterAtOffset(g));
    return storiesText(tsr::String::create(std::move(text)).get());
}

// author|date|commented text|comment text, for every comment of the review list in order.
std::vector<std::string> storiesCommentLines(tsr::Document1* model) {
    std::vector<std::string> lines;
    if (!model->m_pReviewObjects) return lines;
    for (const Ref<tsr::Object>& each : model->m_pReviewObjects->objects()) {
        auto* comment = cast<tsr::CommentX>(each.get());
        if (!comment) continue;
        const tsr::String* author = model->GetAuthor(comment->m_uiAuthorIndex);
        lines.push_back(storiesText(author) + "|" + storiesDate(comment->m_pdtTimestamp_.get()) + "|" +
                        storiesRangeText(model, comment->GetGlyphOffset(), comment->GetLength()) + "|" +
                        storiesText(comment->GetDescription(1000).get()));
        // The mark and the comment know each other.
        tsr::CommentReference* reference = comment->GetCommentReference();
        EXPECT_TRUE(reference && reference->GetComment() == comment) << lines.back();
    }
    return lines;
}

struct CommentsFile {
    EditDoc file;
    CommentsFile()
        // Main text: "ab cd", mark, " e", mark, " f", mark, paragraph mark (marks at 5, 8, 11);
        // then the comment story, each text behind its own mark, and its closing mark.
        : file(storiesFile(u"ab cd\x05 e\x05 f\x05\r"
                           u"\x05one\r\x05two\r\x05three\r\r",
                           13, {5, 8, 11, 13, 18, 23})) {
        tsr::DOCDocument* doc = file.doc.get();
        doc->m_pFIB->ccpAtn = 18;
        doc->m_pPlcfandTxt = storiesPlex({0, 5, 10, 17, 18}, 0);
        doc->m_pGrpXstAtnOwners = tsr::MutableArray::create();
        for (const char16_t* name : {u"Ann", u"Bob"})
            doc->m_pGrpXstAtnOwners->addObject(tsr::Xst::initWithString(tsr::String::literal(name).get()));
        // The first comment covers "cd" through the bookmark tagged 7.
        Ref<tsr::SttbfAtnBkmkEntry> name = make<tsr::SttbfAtnBkmkEntry>();
        name->m_pATNBE->lTag = 7;
        name->m_ulExtraDataLength = tsr::ATNBE::GetLength();
        doc->m_pSttbfAtnbkmk->AddEntry(name.get(), 0);
        fillEditPlex(doc->m_pPlcfAtnbkf.get(), {3, 13}, [](size_t) { return Ref<tsr::PLCElement>(make<tsr::FBKF>()); });
        fillEditPlex(doc->m_pPlcfAtnbkl.get(), {5, 13});
    }
    void records(const std::vector<Ref<tsr::ATRDPre10>>& records) {
        std::vector<uint32_t> cps = {5, 8, 11, 13};
        cps.resize(records.size() + 1);
        cps.back() = 13;
        fillEditPlex(file.doc->m_pPlcfandRef.get(), cps, [&](size_t i) { return Ref<tsr::PLCElement>(records[i]); });
    }
};

}  // namespace

// Authors from the author table, or the initials when the index is past it; dates from the
// extra records; ranges from the range bookmark, or the mark itself without one or when the tag
// names no bookmark; texts without their reference mark.
TEST(DocStoriesTest, CommentsTakeAuthorsDatesRangesAndTexts) {
    CommentsFile comments;
    comments.records(
        {storiesCommentRecord(0, u"AA", 7), storiesCommentRecord(5, u"XY", -1), storiesCommentRecord(1, u"BB", 99)});
    comments.file.doc->m_pAtrdExtra = make<tsr::AtrdExtra>();
    comments.file.doc->m_pAtrdExtra->commentTree->addObject(storiesCommentDate(124, 3, 5, 14, 7));
    comments.file.doc->m_pAtrdExtra->commentTree->addObject(storiesCommentDate(124, 2, 30, 9, 0));
    Ref<tsr::Document1> model = storiesRead(comments.file);
    ASSERT_TRUE(model);
    const std::vector<std::string> expected = {"Ann|2024-03-05T14:07|cd|one|", "XY|none||two|", "Bob|none||three|"};
    EXPECT_EQ(storiesCommentLines(model.get()), expected);
    EXPECT_EQ(model->GetDocumentContent()->m_pCommentReferences->count(), 3u);
}

// A reference plex with fewer records than the comment texts ends the comments there; a range
// bookmark whose end lies before its start or past the main text gives no range; without a
// comment story there are none.
TEST(DocStoriesTest, CommentPlexesRunningShortEndTheComments) {
    for (uint32_t end : {2u, 0xFFFFFFF0u}) {
        CommentsFile broken;
        broken.records({storiesCommentRecord(0, u"AA", 7)});
        broken.file.doc->m_pPlcfAtnbkl->m_pCPs[0] = end;
        Ref<tsr::Document1> model = storiesRead(broken.file);
        ASSERT_TRUE(model);
        EXPECT_EQ(storiesCommentLines(model.get()), std::vector<std::string>{"Ann|none||one|"}) << end;
    }

    CommentsFile shorter;
    shorter.records({storiesCommentRecord(0, u"AA", -1)});
    Ref<tsr::Document1> model = storiesRead(shorter.file);
    ASSERT_TRUE(model);
    EXPECT_EQ(storiesCommentLines(model.get()), std::vector<std::string>{"Ann|none||one|"});

    CommentsFile without;
    without.records(
        {storiesCommentRecord(0, u"AA", -1), storiesCommentRecord(1, u"BB", -1), storiesCommentRecord(1, u"BB", -1)});
    without.file.doc->m_pFIB->ccpAtn = 0;
    model = storiesRead(without.file);
    ASSERT_TRUE(model);
    EXPECT_TRUE(storiesCommentLines(model.get()).empty());
}

// A date reads only when every field is in its range: no day means none, and a day, hour or
// minute the calendar would carry into the next month, day or hour gives none either.
TEST(DocStoriesTest, DatesOutOfRangeGiveNone) {
    struct Case {
        uint16_t year, month, day, hour, minute;
        const char* expected;
    };
    const Case cases[] = {
        {124, 3, 5, 14, 7, "2024-03-05T14:07"},
        {100, 2, 29, 23, 59, "2000-02-29T23:59"},
        {124, 3, 0, 14, 7, "none"},
        {123, 2, 29, 0, 0, "none"},
        {124, 4, 31, 0, 0, "none"},
        {124, 13, 1, 0, 0, "none"},
        {124, 0, 1, 0, 0, "none"},
        {124, 3, 5, 24, 0, "none"},
        {124, 3, 5, 23, 60, "none"},
    };
    for (const Case& c : cases) {
        Ref<tsr::DTTM> date = make<tsr::DTTM>();
        date->yr = c.year;
        date->mon = c.month;
        date->dom = c.day;
        date->hr = c.hour;
        date->mint = c.minute;
        EXPECT_EQ(storiesDate(tsr::DocHelper1::DateFromDTTM(date.get()).get()), c.expected)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
    }
}

namespace {

// The paragraphs of a header or footer, marks left out, joined by "/"; "-" for none.
std::string storiesHeaderText(tsr::HeaderFooter1* header) {
    if (!header) return "-";
    std::string out;
    for (uint32_t i = 0; i < header->BaseChildObject1::GetObjectCount(); ++i) {
        auto* paragraph = cast<tsr::Paragraph1>(header->BaseChildObject1::GetObject(i));
        if (!paragraph) continue;
        std::string text;
        if (Ref<tsr::MutableString> all = paragraph->GetText(false)) {
            for (char16_t c : all->view())
                if (c != u'\r' && c != u'\n') text += c < 0x80 ? char(c) : '?';
        }
        if (text.empty()) continue;
        out += (out.empty() ? "" : "/") + text;
    }
    return out;
}

// Main text: two sections ("a", then "b"). The header story: six empty note separators, then
// per section the six stories even header, header, even footer, footer, first header, first
// footer; "H1" is the first section's header, "F1" its footer, "F2" the second's footer, "X" the
// header of a group past the sections; the second section's header story is empty.
EditDoc storiesHeadersFile(bool extraGroup) {
    std::u16string text = u"a\fb\rH1\rF1\rF2\r";
    if (extraGroup) text += u"X\r";
    text += u"\r";
    EditDoc file = storiesFile(text, 4, {});
    file.sections({0, 2, 4});
    std::vector<uint32_t> cps = {0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 6, 6, 6, 6, 6, 6, 9, 9, 9};
    if (extraGroup) cps.insert(cps.end(), {9, 11, 11, 11, 11, 11});
    cps.push_back(cps.back() + 1);
    file.doc->m_pFIB->ccpHdd = cps.back();
    file.doc->m_pPlcfhdd = storiesPlex(cps, 0);
    return file;
}

}  // namespace

// Each section's stories fill its headers and footers; an empty story of the second section
// repeats the first section's header of that kind, one of the first section makes nothing; a
// group past the last section is not converted into it a second time.
TEST(DocStoriesTest, HeadersAndFootersFillTheSections) {
    for (bool extraGroup : {false, true}) {
        SCOPED_TRACE(extraGroup ? "with a group past the sections" : "one group per section");
        EditDoc file = storiesHeadersFile(extraGroup);
        file.doc->m_pDOP->m_pDOP->fFacingPages = true;
        Ref<tsr::Document1> model = storiesRead(file);
        ASSERT_TRUE(model);
        ASSERT_EQ(model->GetSectionCount(), 2u);
        tsr::Section1* first = model->GetSection(0);
        tsr::Section1* second = model->GetSection(1);
        const std::vector<std::string> firstKinds = {"-", "H1", "-", "F1", "-", "-"};
        const std::vector<std::string> secondKinds = {"-", "", "-", "F2", "-", "-"};
        for (uint32_t kind = 0; kind < tsr::Section1::kHeaderFooterKindCount; ++kind) {
            EXPECT_EQ(storiesHeaderText(first->GetHeaderFooter(kind)), firstKinds[kind]) << kind;
            EXPECT_EQ(storiesHeaderText(second->GetHeaderFooter(kind)), secondKinds[kind]) << kind;
        }
        tsr::HeaderFooter1* repeated = second->GetHeaderFooter(tsr::Section1::kDefaultHeaderKind);
        ASSERT_TRUE(repeated);
        EXPECT_EQ(repeated->GetInheritFrom(), first->GetHeaderFooter(tsr::Section1::kDefaultHeaderKind));
        EXPECT_EQ(repeated->GetHeaderFooterToUse(), first->GetHeaderFooter(tsr::Section1::kDefaultHeaderKind));
        EXPECT_EQ(first->GetHeaderFooter(tsr::Section1::kDefaultFooterKind)->m_cpStartOffset, 3u);
        EXPECT_EQ(second->GetHeaderFooter(tsr::Section1::kDefaultFooterKind)->m_cpStartOffset, 6u);
        EXPECT_TRUE(model->GetDocumentContent()->m_bDifferentOddEvenHeaders);
    }
}

// A header story ends with a paragraph mark after its last paragraph's, which shows no line
// (LibreOffice writes "text" CR CR, and an empty footer as CR CR): the model's header holds the
// story without it. A story of one paragraph mark, or with a real empty paragraph before the
// closing mark, keeps what it has.
TEST(DocStoriesTest, AHeaderStorysClosingMarkIsNoParagraph) {
    const struct {
        const char* name;
        std::u16string story;
        uint32_t paragraphs;
    } cases[] = {
        {"text and the closing mark", u"H1\r\r", 1},
        {"text alone", u"H1\r", 1},
        {"an empty story's two marks", u"\r\r", 1},
        {"an empty paragraph kept before the closing mark", u"H1\r\r\r", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t length = uint32_t(c.story.size());
        EditDoc file = storiesFile(u"a\r" + c.story + u"\r", 2, {});
        file.sections({0, 2});
        std::vector<uint32_t> cps = {0, 0, 0, 0, 0, 0, 0, 0, length, length, length, length, length, length + 1};
        file.doc->m_pFIB->ccpHdd = cps.back();
        file.doc->m_pPlcfhdd = storiesPlex(cps, 0);
        Ref<tsr::Document1> model = storiesRead(file);
        ASSERT_TRUE(model);
        tsr::HeaderFooter1* header = model->GetSection(0)->GetHeaderFooter(tsr::Section1::kDefaultHeaderKind);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->BaseChildObject1::GetObjectCount(), c.paragraphs);
        EXPECT_EQ(storiesHeaderText(header), c.story[0] == u'H' ? "H1" : "");
    }
}

// Facing pages give different odd and even headers only when the file has a header story; the
// document records changes as the file says.
TEST(DocStoriesTest, FacingPagesAndChangeTrackingSettings) {
    struct Case {
        bool headers, facingPages, revMarking;
        bool differentOddEven;
    };
    const Case cases[] = {
        {true, true, false, true},
        {true, false, true, false},
        {false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.headers) + std::to_string(c.facingPages) + std::to_string(c.revMarking));
        EditDoc file = c.headers ? storiesHeadersFile(false) : storiesFile(u"a\r", 2, {});
        file.doc->m_pDOP->m_pDOP->fFacingPages = c.facingPages;
        file.doc->m_pDOP->m_pDOP->fRevMarking = c.revMarking;
        Ref<tsr::Document1> model = storiesRead(file);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->GetDocumentContent()->m_bDifferentOddEvenHeaders, c.differentOddEven);
        EXPECT_EQ(model->TrackChangesEnabled(), c.revMarking);
        ASSERT_TRUE(model->m_pReviewObjects);
        EXPECT_EQ(model->m_pReviewObjects->count(), 0u);
    }
}

namespace {

Ref<tsr::Document1> storiesReadFixture(const std::string& name) {
    const std::vector<uint8_t> bytes = tsr::testing::ReadFileBytes(tsr::testing::FixturePath("doc/" + name + ".doc"));
    Ref<tsr::Data> data = tsr::Data::create(bytes.data(), bytes.size());
    tsr::ErrorOb error;
    return tsr::DOCReaderWriter::DocumentFromDOCData(data.get(), &error, nullptr);
}

void storiesCollectRuns(tsr::BaseChildObject1* node, std::vector<tsr::TextRunBase*>* runs) {
    for (uint32_t i = 0; node && i < node->BaseChildObject1::GetObjectCount(); ++i) {
        tsr::BaseChildObject1* child = node->BaseChildObject1::GetObject(i);
        if (auto* run = cast<tsr::TextRunBase>(child)) runs->push_back(run);
        else storiesCollectRuns(child, runs);
    }
}

// The model in the lines of the fixture's expected file (see make_stories.py).
std::vector<std::string> storiesModelLines(tsr::Document1* model) {
    std::vector<std::string> lines;
    std::map<std::string, uint32_t> counters;
    for (tsr::FootEndNote* note : storiesNotes(model)) {
        std::string text = storiesText(note->GetShownNoteText().get());
        // The story keeps the note's number mark and LibreOffice's tab after it before the text
        // the source wrote, and the note's paragraph mark after it.
        if (text.rfind("\x02\t", 0) == 0) text.erase(0, 2);
        while (!text.empty() && text.back() == '|') text.pop_back();
        lines.push_back(std::string("note|") + (note->m_bEndnote ? "endnote" : "footnote") + "|" +
                        std::to_string(note->m_uiNoteIndex) + "|" + text);
    }
    for (std::string line : storiesCommentLines(model)) {
        while (!line.empty() && line.back() == '|') line.pop_back();
        lines.push_back("comment|" + line);
    }
    for (uint32_t s = 0; s < model->GetSectionCount(); ++s) {
        for (uint32_t kind = 0; kind < tsr::Section1::kHeaderFooterKindCount; ++kind) {
            tsr::HeaderFooter1* header = model->GetSection(s)->GetHeaderFooter(kind);
            if (header) header = header->GetHeaderFooterToUse();
            const std::string text = storiesHeaderText(header);
            lines.push_back("header|" + std::to_string(s) + "|" + std::to_string(kind) + "|" +
                            (text == "-" ? "" : text));
        }
    }
    std::vector<tsr::TextRunBase*> runs;
    storiesCollectRuns(model->GetDocumentContent(), &runs);
    std::string open;
    for (tsr::TextRunBase* run : runs) {
        const tsr::Tsr_TrackChangeInfo* info =
            run->m_pTrackInsertInfo ? run->m_pTrackInsertInfo.get() : run->m_pTrackDeleteInfo_.get();
        if (!info) continue;
        const std::string head = std::string("change|") + (run->m_pTrackInsertInfo ? "insertion" : "deletion") + "|" +
                                 storiesText(model->GetAuthor(info->m_uiAuthorIndex)) + "|" +
                                 storiesDate(info->m_pdtTimestamp_.get()) + "|";
        const std::string text = storiesText(run->GetText());
        if (!lines.empty() && head == open) lines.back() += text;
        else lines.push_back(head + text);
        open = head;
    }
    lines.push_back(std::string("track|") + (model->TrackChangesEnabled() ? "1" : "0"));
    return lines;
}

}  // namespace

// LibreOffice's saves of flat documents: lo_stories with footnotes and endnotes, ranged and
// point comments by two authors, first-page, even and odd headers and footers in two sections,
// and tracked changes; lo_edits_review with a footnote and two comments and no headers. The model
// holds what the flat document says, and so does the kept file saved again. Header slots the
// source leaves empty are not compared where LibreOffice writes a story of its own for them (see
// make_stories.py).
TEST(DocStoriesTest, LibreOfficeSavesReadAsTheirSources) {
    struct Case {
        const char* name;
        const char* expected;
        bool facingPages;
    };
    const Case cases[] = {{"lo_stories", "lo_stories.expected.txt", true},
                          {"lo_edits_review", "lo_edits_review.stories.txt", false}};
    auto isHeader = [](const std::string& line) { return line.rfind("header|", 0) == 0; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<tsr::Document1> model = storiesReadFixture(c.name);
        ASSERT_TRUE(model);
        std::istringstream in(tsr::testing::ReadFileText(tsr::testing::FixturePath(std::string("doc/") + c.expected)));
        // Notes, comments, changes and the setting in order; headers slot by slot.
        std::vector<std::string> expectedOthers, gotOthers;
        const std::vector<std::string> got = storiesModelLines(model.get());
        for (std::string line; std::getline(in, line);) {
            if (!isHeader(line)) {
                expectedOthers.push_back(line);
                continue;
            }
            const std::string slot = line.substr(0, line.find('|', line.find('|', 7) + 1) + 1);
            auto found =
                std::find_if(got.begin(), got.end(), [&](const std::string& g) { return g.rfind(slot, 0) == 0; });
            ASSERT_NE(found, got.end()) << slot;
            EXPECT_EQ(*found, line);
        }
        std::copy_if(got.begin(), got.end(), std::back_inserter(gotOthers),
                     [&](const std::string& g) { return !isHeader(g); });
        EXPECT_EQ(gotOthers, expectedOthers);
        EXPECT_EQ(model->GetDocumentContent()->m_bDifferentOddEvenHeaders, c.facingPages);

        // The kept file saved as it is reads again with the same stories.
        tsr::ErrorOb error;
        Ref<tsr::MutableData> saved = tsr::DOCReaderWriter::DocumentToDOCData(model.get(), &error, nullptr);
        ASSERT_TRUE(saved);
        Ref<tsr::Document1> again = tsr::DOCReaderWriter::DocumentFromDOCData(saved.get(), &error, nullptr);
        ASSERT_TRUE(again);
        EXPECT_EQ(storiesModelLines(again.get()), got);
    }
}

// The read enters its notes and comment marks from the list it kept while placing them; a walk of
// the finished tree enters the same nodes in the same order with the same numbers.
TEST(DocStoriesTest, RegistriesAfterAReadMatchAWalkOfTheTree) {
    auto registries = [](tsr::DocumentContent* content) {
        std::vector<std::string> out;
        for (const Ref<tsr::Object>& entry : content->m_pFootEndNotes->objects()) {
            auto* note = static_cast<tsr::FootEndNote*>(entry.get());
            char line[80];
            std::snprintf(line, sizeof line, "%p %c %u/%u", static_cast<void*>(note), note->m_bEndnote ? 'E' : 'F',
                          note->m_uiIndex, note->m_uiNoteIndex);
            out.push_back(line);
        }
        for (const Ref<tsr::Object>& entry : content->m_pCommentReferences->objects()) {
            char line[40];
            std::snprintf(line, sizeof line, "%p C", static_cast<void*>(entry.get()));
            out.push_back(line);
        }
        return out;
    };
    for (const char* name : {"lo_stories", "lo_edits_review", "lo_edits_drawing", "lo_main_text", "lo_edits"}) {
        SCOPED_TRACE(name);
        Ref<tsr::Document1> model = storiesReadFixture(name);
        ASSERT_TRUE(model);
        tsr::DocumentContent* content = model->GetDocumentContent();
        const std::vector<std::string> entered = registries(content);
        // lo_stories: five notes and three comment marks (lo_stories.expected.txt).
        if (std::string(name) == "lo_stories") {
            EXPECT_EQ(entered.size(), 8u);
        }
        content->m_bRegistrationDeferred_ = true;
        content->DeferredPlacingOutOfOrder_();
        content->RegisterNotesAndCommentsInOrder_();
        EXPECT_EQ(registries(content), entered);
    }
}

namespace {

void storiesCollectParagraphs(tsr::BaseChildObject1* node, std::vector<tsr::Paragraph1*>* paragraphs) {
    for (uint32_t i = 0; node && i < node->BaseChildObject1::GetObjectCount(); ++i) {
        tsr::BaseChildObject1* child = node->BaseChildObject1::GetObject(i);
        if (auto* paragraph = cast<tsr::Paragraph1>(child)) paragraphs->push_back(paragraph);
        storiesCollectParagraphs(child, paragraphs);
    }
}

}  // namespace

// The walk takes each paragraph's DOC length when it meets the paragraph's mark; the lengths and
// the offsets of the notes found from them are those the finished tree gives when asked afresh.
TEST(DocStoriesTest, LengthsTakenDuringTheWalkHoldForTheFinishedTree) {
    for (const char* name : {"lo_stories", "lo_main_text", "lo_fields", "lo_table13", "lo_conversion"}) {
        SCOPED_TRACE(name);
        Ref<tsr::Document1> model = storiesReadFixture(name);
        ASSERT_TRUE(model);
        tsr::DocumentContent* content = model->GetDocumentContent();
        std::vector<tsr::Paragraph1*> paragraphs;
        storiesCollectParagraphs(content, &paragraphs);
        ASSERT_FALSE(paragraphs.empty());
        std::vector<uint32_t> lengths, noteOffsets;
        for (tsr::Paragraph1* paragraph : paragraphs) lengths.push_back(paragraph->GetDOCLength());
        for (const Ref<tsr::Object>& note : content->m_pFootEndNotes->objects())
            noteOffsets.push_back(static_cast<tsr::FootEndNote*>(note.get())->GetDOCOffset());
        const uint32_t total = content->GetDOCLength();
        content->DoClearCache();
        for (size_t i = 0; i < paragraphs.size(); ++i) EXPECT_EQ(paragraphs[i]->GetDOCLength(), lengths[i]) << i;
        for (size_t i = 0; i < noteOffsets.size(); ++i)
            EXPECT_EQ(
                static_cast<tsr::FootEndNote*>(content->m_pFootEndNotes->objectAtIndex(uint32_t(i)))->GetDOCOffset(),
                noteOffsets[i]);
        EXPECT_EQ(content->GetDOCLength(), total);
    }
}

// A tree dump with each stretch of text runs that show alike as one run, offsets and set-masks
// left out: text put back by an undo is its own run, its properties told to the file outright
// (the same values the run it came from inherited), and reads back apart from its neighbours.
std::string storiesShownRuns(const std::string& dump) {
    std::istringstream lines(dump);
    std::string out, indent, text, shown;
    const auto flush = [&]() {
        if (!shown.empty() || !text.empty()) out += indent + "TextRun \"" + text + "\" " + shown + "\n";
        text.clear();
        shown.clear();
        indent.clear();
    };
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find("TextRun g");
        const size_t open = line.find('"'), close = line.rfind('"'), bracket = line.rfind('[');
        if (at == std::string::npos || at != line.find_first_not_of(' ') || open == close ||
            bracket == std::string::npos || bracket < close) {
            flush();
            out += line + "\n";
            continue;
        }
        const std::string lineIndent = line.substr(0, at), lineShown = line.substr(bracket);
        if (lineIndent != indent || lineShown != shown) flush();
        indent = lineIndent;
        shown = lineShown;
        text += line.substr(open + 1, close - open - 1);
    }
    flush();
    return out;
}

// A deletion in each header and footer of a LibreOffice save, undone, redone and undone again:
// the stories and the main text are as the file gave them, and the kept file saved after the undo
// reads again as the unedited save reads, story by story.
TEST(DocStoriesTest, ADeletionInAHeaderAndItsUndoSaveTheUneditedStories) {
    const auto dumpStories = [](tsr::Document1* model) {
        std::string out = tsr::testing::richtext::dumpTree(model->GetDocumentContent());
        for (uint32_t kind = 0; kind < tsr::Section1::kHeaderFooterKindCount; ++kind)
            if (tsr::HeaderFooter1* header = model->GetSection(0)->GetHeaderFooter(kind))
                out += tsr::testing::richtext::dumpTree(header);
        return out;
    };
    const auto saveAndRead = [](tsr::Document1* model) {
        tsr::ErrorOb error;
        Ref<tsr::MutableData> saved = tsr::DOCReaderWriter::DocumentToDOCData(model, &error, nullptr);
        return saved ? tsr::DOCReaderWriter::DocumentFromDOCData(saved.get(), &error, nullptr) : nullptr;
    };
    Ref<tsr::Document1> unedited = storiesReadFixture("lo_stories");
    ASSERT_TRUE(unedited);
    Ref<tsr::Document1> uneditedAgain = saveAndRead(unedited.get());
    ASSERT_TRUE(uneditedAgain);
    for (uint32_t kind = 0; kind < tsr::Section1::kHeaderFooterKindCount; ++kind) {
        // One character inside the story's first run, then all but its first character and last mark.
        for (const bool longer : {false, true}) {
            SCOPED_TRACE("slot " + std::to_string(kind) + (longer ? ", most of the story" : ", one character"));
            Ref<tsr::Document1> model = storiesReadFixture("lo_stories");
            ASSERT_TRUE(model);
            tsr::HeaderFooter1* header = model->GetSection(0)->GetHeaderFooter(kind);
            ASSERT_NE(header, nullptr);
            const uint32_t length = header->GetGlyphLength();
            ASSERT_GT(length, 3u) << storiesHeaderText(header);
            const std::string before = dumpStories(model.get()), text = storiesHeaderText(header);
            // The file records changes; the deletion here takes the text out rather than mark it.
            ASSERT_TRUE(model->m_bTrackChanges);
            model->m_bTrackChanges = false;
            model->DeleteContent(header->newOffsetPosition(1).get(),
                                 header->newOffsetPosition(longer ? length - 1 : 2).get());
            EXPECT_NE(storiesHeaderText(header), text);
            tsr::OfficeUndoManager* undo = model->GetUndoManager();
            ASSERT_TRUE(undo->Undo(nullptr));
            EXPECT_EQ(dumpStories(model.get()), before);
            ASSERT_TRUE(undo->Redo(nullptr));
            ASSERT_TRUE(undo->Undo(nullptr));
            EXPECT_EQ(dumpStories(model.get()), before);
            model->m_bTrackChanges = true;
            EXPECT_EQ(storiesModelLines(model.get()), storiesModelLines(unedited.get()));

            Ref<tsr::Document1> again = saveAndRead(model.get());
            ASSERT_TRUE(again);
            EXPECT_EQ(storiesModelLines(again.get()), storiesModelLines(uneditedAgain.get()));
            EXPECT_EQ(storiesShownRuns(dumpStories(again.get())), storiesShownRuns(dumpStories(uneditedAgain.get())));
        }
    }
}
