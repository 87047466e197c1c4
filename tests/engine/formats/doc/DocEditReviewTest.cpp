// Review edits of the kept DOC file, on documents built by hand: the tracking switch, tracked
// insertions and deletions with their authors and dates, accepting and rejecting them, and
// comments added, re-texted and deleted with their marks, texts, bookmarks and extended records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/DocPlainText.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_TrackChangeInfo.h"
#include "tests/engine/formats/doc/DocEditFixture.h"
#include "tests/support/Files.h"

using namespace tsr_doc_edit;

namespace {

constexpr uint16_t kReviewTestInsFlag = 0x0801;
constexpr uint16_t kReviewTestInsAuthor = 0x4804;
constexpr uint16_t kReviewTestInsDate = 0x6805;
constexpr uint16_t kReviewTestDelFlag = 0x0800;
constexpr uint16_t kReviewTestDelAuthor = 0x4863;
constexpr uint16_t kReviewTestDelDate = 0x6864;

// 5 March 2024 14:07:31 UTC.
Ref<tsr::Date> march5() { return tsr::Date::withTimeIntervalSince1970(1709647651.0); }

EditDoc reviewDoc() {
    EditDoc e(u"hello world\r", 12);
    e.characterPages({{{0, 12}}});
    e.paragraphPages({{{0, 12, 1}}});
    return e;
}

std::vector<uint32_t> runValues(tsr::DOCDocument* doc, uint32_t cp, std::initializer_list<uint16_t> opCodes) {
    std::vector<uint32_t> out;
    uint32_t page = 0, run = 0;
    tsr::CHPX* chpx = doc->GetCHPXAtOffset(cp, &page, &run);
    for (uint16_t opCode : opCodes) {
        uint32_t value = 0xFFFFFFFF;
        uint8_t byte = 0;
        uint16_t word = 0;
        if (opCode >> 13 == 0 && tsr::DocHelper::GetPropertyByte(chpx, opCode, &byte)) value = byte;
        else if (opCode >> 13 == 2 && tsr::DocHelper::GetPropertyWORD(chpx, opCode, &word)) value = word;
        else if (opCode >> 13 == 3) tsr::DocHelper::GetPropertyDWORD(chpx, opCode, &value);
        out.push_back(value);
    }
    return out;
}

std::u16string authorName(tsr::STTB* table, uint32_t index) { return table->EntryAt(index)->m_psString->u16(); }

}  // namespace

// The packed fields of a date taken in UTC, with weekday 0; no date is 0, never year -1.
TEST(DocEditReviewTest, DatesPackAsDTTM) {
    const uint32_t packed = tsr::DOCDocument::GetDTTMFromDate(march5().get());
    Ref<tsr::DTTM> dttm = tsr::DTTM::initFromDWORD(packed);
    EXPECT_EQ(dttm->mint, 7u);
    EXPECT_EQ(dttm->hr, 14u);
    EXPECT_EQ(dttm->dom, 5u);
    EXPECT_EQ(dttm->mon, 3u);
    EXPECT_EQ(dttm->yr, 124u);
    EXPECT_EQ(dttm->wdy, 0u);
    EXPECT_EQ(tsr::DOCDocument::GetDTTMFromDate(nullptr), 0u);
    // The reference date's own zero, 1 January 2001, is a real date; 1899 is not.
    EXPECT_NE(tsr::DOCDocument::GetDTTMFromDate(tsr::Date::withTimeIntervalSinceReferenceDate(0).get()), 0u);
    EXPECT_EQ(tsr::DOCDocument::GetDTTMFromDate(tsr::Date::withTimeIntervalSince1970(-2209075200.0).get()), 0u);
}

// The switch is the document property and nothing else; tracked insertions set their three
// modifiers over the range only, authors are appended once and matched by the case-sensitive
// comparison.
TEST(DocEditReviewTest, TrackedInsertionMarksTheRangeWithAuthorAndDate) {
    EditDoc e = reviewDoc();
    tsr::DOCDocument* doc = e.doc.get();
    doc->EnableTrackChanges(true);
    EXPECT_TRUE(doc->m_pDOP->m_pDOP->fRevMarking);
    doc->EnableTrackChanges(false);
    EXPECT_FALSE(doc->m_pDOP->m_pDOP->fRevMarking);

    Ref<tsr::Tsr_TrackChangeInfo> stamp = make<tsr::Tsr_TrackChangeInfo>();
    stamp->m_pdtTimestamp_ = march5();
    doc->TrackInsertTextChange(stamp.get(), 6, 5, editString(u"Ann").get());
    const uint32_t date = tsr::DOCDocument::GetDTTMFromDate(march5().get());
    EXPECT_EQ(runValues(doc, 6, {kReviewTestInsFlag, kReviewTestInsAuthor, kReviewTestInsDate}),
              (std::vector<uint32_t>{1, 0, date}));
    EXPECT_EQ(runValues(doc, 5, {kReviewTestInsFlag}), (std::vector<uint32_t>{0xFFFFFFFF}));
    EXPECT_EQ(runValues(doc, 11, {kReviewTestInsFlag}), (std::vector<uint32_t>{0xFFFFFFFF}));

    doc->TrackInsertTextChange(stamp.get(), 0, 2, editString(u"ann").get());
    doc->TrackInsertTextChange(nullptr, 2, 2, editString(u"Ann").get());
    ASSERT_EQ(doc->m_pSttbfRMark->GetEntryCount(), 2u);
    EXPECT_EQ(authorName(doc->m_pSttbfRMark.get(), 0), u"Ann");
    EXPECT_EQ(authorName(doc->m_pSttbfRMark.get(), 1), u"ann");
    EXPECT_EQ(runValues(doc, 0, {kReviewTestInsAuthor}), (std::vector<uint32_t>{1}));
    EXPECT_EQ(runValues(doc, 2, {kReviewTestInsAuthor, kReviewTestInsDate}), (std::vector<uint32_t>{0, 0}));
}

// A tracked deletion of text the same author inserted while tracking takes the text away; over
// another author's insertion, or over text not inserted while tracking, it leaves the text with
// the deletion marks.
TEST(DocEditReviewTest, DeletingOnesOwnInsertionRemovesIt) {
    EditDoc e = reviewDoc();
    tsr::DOCDocument* doc = e.doc.get();
    Ref<tsr::Tsr_TrackChangeInfo> stamp = make<tsr::Tsr_TrackChangeInfo>();
    stamp->m_pdtTimestamp_ = march5();
    doc->TrackInsertTextChange(stamp.get(), 0, 5, editString(u"Ann").get());
    doc->TrackInsertTextChange(stamp.get(), 6, 5, editString(u"Bob").get());

    doc->TrackDeleteContentChange(stamp.get(), 6, 5, editString(u"Ann").get());
    EXPECT_EQ(e.text(), u"hello world\r");
    EXPECT_EQ(runValues(doc, 6, {kReviewTestDelFlag, kReviewTestDelAuthor, kReviewTestInsAuthor}),
              (std::vector<uint32_t>{1, 0, 1}));
    doc->TrackDeleteContentChange(stamp.get(), 5, 1, editString(u"Ann").get());
    EXPECT_EQ(e.text(), u"hello world\r");
    EXPECT_EQ(runValues(doc, 5, {kReviewTestDelFlag}), (std::vector<uint32_t>{1}));

    doc->TrackDeleteContentChange(stamp.get(), 1, 3, editString(u"Ann").get());
    EXPECT_EQ(e.text(), u"ho world\r");
    EXPECT_EQ(runValues(doc, 0, {kReviewTestInsFlag, kReviewTestDelFlag}), (std::vector<uint32_t>{1, 0xFFFFFFFF}));
    // A range past the main story deletes nothing.
    doc->RemoveDeletedInsertedText(40, 3);
    EXPECT_EQ(e.text(), u"ho world\r");
}

// The plain text shows the document with its changes applied as it stands after edits, not as it
// was read: a tracked deletion leaves its text out, and rejecting it brings the text back.
TEST(DocEditReviewTest, PlainTextLeavesOutWhatIsDeletedNow) {
    EditDoc e = reviewDoc();
    tsr::DOCDocument* doc = e.doc.get();
    EXPECT_EQ(tsr::DocPlainText::MainStoryUTF8(doc), "hello world\n");
    Ref<tsr::Tsr_TrackChangeInfo> stamp = make<tsr::Tsr_TrackChangeInfo>();
    doc->TrackDeleteContentChange(stamp.get(), 5, 6, editString(u"Ann").get());
    EXPECT_EQ(tsr::DocPlainText::MainStoryUTF8(doc), "hello\n");
    doc->RejectTrackDeleteContentChange(stamp.get(), 5, 6);
    EXPECT_EQ(tsr::DocPlainText::MainStoryUTF8(doc), "hello world\n");
}

// Accepting an insertion and rejecting a deletion take exactly their three modifiers away and
// leave the run's others; rejecting an insertion and accepting a deletion remove the characters.
TEST(DocEditReviewTest, AcceptAndRejectRemoveMarksOrCharacters) {
    EditDoc e(u"hello world\r", 12);
    e.characterPages({{{0, 12, kEditBold}}});
    e.paragraphPages({{{0, 12, 1}}});
    tsr::DOCDocument* doc = e.doc.get();
    Ref<tsr::Tsr_TrackChangeInfo> stamp = make<tsr::Tsr_TrackChangeInfo>();
    stamp->m_pdtTimestamp_ = march5();
    doc->TrackInsertTextChange(stamp.get(), 0, 5, editString(u"Ann").get());
    doc->TrackDeleteContentChange(stamp.get(), 6, 5, editString(u"Bob").get());

    doc->AcceptTrackInsertTextChange(stamp.get(), 0, 5);
    EXPECT_EQ(runValues(doc, 0, {kReviewTestInsFlag, kReviewTestInsAuthor, kReviewTestInsDate, kEditBold}),
              (std::vector<uint32_t>{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 1}));
    doc->RejectTrackDeleteContentChange(stamp.get(), 6, 5);
    EXPECT_EQ(runValues(doc, 6, {kReviewTestDelFlag, kReviewTestDelAuthor, kReviewTestDelDate, kEditBold}),
              (std::vector<uint32_t>{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 1}));

    doc->RejectTrackInsertTextChange(stamp.get(), 0, 2);
    EXPECT_EQ(e.text(), u"llo world\r");
    doc->AcceptTrackDeleteContentChange(stamp.get(), 3, 6);
    EXPECT_EQ(e.text(), u"llo\r");
}

namespace {

// A model document with the same main text as the kept file, whose comments give the kept file
// the CPs of their ranges and reference marks.
struct CommentDocs {
    EditDoc e = reviewDoc();
    Ref<tsr::Document1> model = make<tsr::Document1>();

    CommentDocs() {
        tsr::Section1* section = model->GetDocumentContent()->NewSection(0);
        section->NewParagraph(0xFFFFFFFFu)->NewTextRun(0)->SetText(tsr::String::literal(u"hello world").get());
        model->GetDocumentContent()->ClearCache();
        model->SetAuthor(tsr::String::literal(u"Rita de Souza").get());
    }

    // Adds the comment to the model, then writes it into the kept file as the model would.
    tsr::CommentX* add(uint32_t from, uint32_t to, const char16_t* text) {
        Ref<tsr::DocumentRange> range = model->newRange(from, to);
        tsr::CommentX* comment = model->AddComment(range.get(), text ? tsr::String::literal(text).get() : nullptr);
        comment->m_pdtTimestamp_ = march5();
        e.doc->AddComment(comment);
        return comment;
    }
    std::u16string story() const {
        return e.text().substr(e.doc->GetAnnotationDocumentOffset(), e.doc->GetAnnotationDocumentSize());
    }
    tsr::ATRDPre10* record(uint32_t index) const {
        return static_cast<tsr::ATRDPre10*>(e.doc->m_pPlcfandRef->m_pElements->objectAtIndex(index));
    }
};

}  // namespace

// A comment without a range gets no bookmark and tag -1; the next one with a range gets tag 0
// and a bookmark from its start to its end; texts go in reference order with the mark in front;
// the first comment creates the extended records, dated in UTC.
TEST(DocEditCommentTest, AddingCommentsWithAndWithoutRange) {
    CommentDocs d;
    tsr::DOCDocument* doc = d.e.doc.get();
    d.add(5, 5, nullptr);
    EXPECT_EQ(d.e.text().substr(0, 13), u"hello\x05 world\r");
    EXPECT_EQ(d.story(), u"\x05\r\r");
    EXPECT_EQ(d.record(0)->lTagBkmk, -1);
    EXPECT_EQ(doc->GetUniqueTagBookmark(), 0);
    ASSERT_TRUE(doc->m_pAtrdExtra);
    ASSERT_EQ(doc->m_pAtrdExtra->commentTree->count(), 1u);
    auto* extra = static_cast<tsr::ATRDPost10*>(doc->m_pAtrdExtra->commentTree->objectAtIndex(0));
    EXPECT_EQ(extra->dttm->ToDWORD(), tsr::DOCDocument::GetDTTMFromDate(march5().get()));
    EXPECT_EQ(d.record(0)->xstUsrInitl->cch, 3u);
    ASSERT_TRUE(doc->m_pGrpXstAtnOwners);
    EXPECT_EQ(doc->m_pGrpXstAtnOwners->count(), 1u);

    // "hello" (0 to 5) comes before the first comment's mark, so its text goes first.
    d.add(0, 5, u"first");
    EXPECT_EQ(d.e.text().substr(0, 14), u"hello\x05\x05 world\r");
    EXPECT_EQ(d.story(),
              u"\x05"
              u"first\r\x05\r\r");
    EXPECT_EQ(editPlexCPs(doc->m_pPlcfandRef.get())[0], 5u);
    EXPECT_EQ(editPlexCPs(doc->m_pPlcfandRef.get())[1], 6u);
    EXPECT_EQ(d.record(0)->lTagBkmk, 0);
    EXPECT_EQ(d.record(1)->lTagBkmk, -1);
    EXPECT_EQ(editPlexCPs(doc->m_pPlcfAtnbkf.get())[0], 0u);
    EXPECT_EQ(editPlexCPs(doc->m_pPlcfAtnbkl.get())[0], 5u);
    EXPECT_EQ(doc->FindBkfIndexByTagBkmk(0), 0u);
    EXPECT_EQ(doc->FindBkfIndexByTagBkmk(7), 0xFFFFFFFFu);
    EXPECT_EQ(doc->GetUniqueTagBookmark(), 1);
    EXPECT_EQ(doc->m_pAtrdExtra->commentTree->count(), 2u);
    EXPECT_EQ(doc->m_pGrpXstAtnOwners->count(), 1u);
}

// Comment authors match whatever their case; a file read with comments but without extended
// records gets none for a new comment either.
TEST(DocEditCommentTest, AuthorsIgnoreCaseAndExtendedRecordsStayAbsent) {
    CommentDocs d;
    tsr::DOCDocument* doc = d.e.doc.get();
    EXPECT_EQ(doc->GetOrCreateCommentAuthor(editString(u"Rita").get()), 0u);
    EXPECT_EQ(doc->GetOrCreateCommentAuthor(editString(u"RITA").get()), 0u);
    EXPECT_EQ(doc->GetOrCreateCommentAuthor(editString(u"Bob").get()), 1u);

    d.add(0, 5, u"a");
    doc->m_pAtrdExtra.reset();
    d.add(6, 11, u"b");
    EXPECT_FALSE(doc->m_pAtrdExtra);
    EXPECT_EQ(d.record(1)->lTagBkmk, 1);
}

// The text is replaced inside its mark and paragraph mark, the entry growing or shrinking by the
// difference; the empty text leaves the two marks; a comment the file does not hold is ignored.
TEST(DocEditCommentTest, SetCommentTextGrowsAndShrinksTheEntry) {
    CommentDocs d;
    tsr::DOCDocument* doc = d.e.doc.get();
    tsr::CommentX* first = d.add(0, 5, u"abc");
    d.add(6, 11, u"zz");
    EXPECT_EQ(d.story(),
              u"\x05"
              u"abc\r\x05"
              u"zz\r\r");

    struct Case {
        const char16_t* text;
        const char16_t* story;
        std::vector<uint32_t> cps;
    };
    const std::vector<Case> cases = {
        {u"longer", u"\x05longer\r\x05zz\r\r", {0, 8, 12, 13}},
        {u"x", u"\x05x\r\x05zz\r\r", {0, 3, 7, 8}},
        {u"", u"\x05\r\x05zz\r\r", {0, 2, 6, 7}},
    };
    for (const Case& c : cases) {
        doc->SetCommentText(first, editString(c.text).get());
        EXPECT_EQ(d.story(), c.story);
        EXPECT_EQ(editPlexCPs(doc->m_pPlcfandTxt.get()), c.cps);
    }

    CommentDocs other;
    tsr::CommentX* stranger = other.model->AddComment(other.model->newRange(1, 2).get(), nullptr);
    doc->SetCommentText(stranger, editString(u"no").get());
    doc->DeleteComment(stranger);
    EXPECT_EQ(d.story(), u"\x05\r\x05zz\r\r");
}

// Deleting a comment takes its mark, its text, its bookmark and its extended record; the
// bookmark left still names its own end; deleting the only comment also takes the story's
// closing paragraph.
TEST(DocEditCommentTest, DeletingCommentsTakesTheirParts) {
    CommentDocs d;
    tsr::DOCDocument* doc = d.e.doc.get();
    tsr::CommentX* first = d.add(0, 2, u"a");
    // The model holds the first mark at 2 too, so "world" is 7 to 12.
    tsr::CommentX* second = d.add(7, 12, u"b");
    ASSERT_EQ(doc->m_pSttbfAtnbkmk->GetEntryCount(), 2u);

    doc->DeleteComment(first);
    EXPECT_EQ(d.e.text().substr(0, 13), u"hello world\x05\r");
    EXPECT_EQ(d.story(),
              u"\x05"
              u"b\r\r");
    ASSERT_EQ(doc->m_pSttbfAtnbkmk->GetEntryCount(), 1u);
    EXPECT_EQ(static_cast<tsr::SttbfAtnBkmkEntry*>(doc->m_pSttbfAtnbkmk->EntryAt(0))->m_pATNBE->lTag, 1u);
    auto* bookmark = static_cast<tsr::FBKF*>(doc->m_pPlcfAtnbkf->m_pElements->objectAtIndex(0));
    EXPECT_EQ(bookmark->ibkl, 0u);
    EXPECT_EQ(editPlexCPs(doc->m_pPlcfAtnbkl.get())[0], 11u);
    EXPECT_EQ(doc->m_pAtrdExtra->commentTree->count(), 1u);

    // The model moved its own mark; the kept file finds the comment by the mark's CP.
    d.model->DeleteComment(first);
    doc->DeleteComment(second);
    EXPECT_EQ(d.e.text(), u"hello world\r");
    EXPECT_EQ(doc->GetAnnotationDocumentSize(), 0u);
    EXPECT_EQ(doc->m_pSttbfAtnbkmk->GetEntryCount(), 0u);
    EXPECT_EQ(doc->m_pPlcfandRef->m_uiElements, 0u);
    EXPECT_EQ(doc->m_pAtrdExtra->commentTree->count(), 0u);
}

// A damaged text plex whose entry has no room for its marks: the comment's text is left alone
// rather than written over the next entry.
TEST(DocEditCommentTest, SetCommentTextLeavesADamagedEntry) {
    CommentDocs d;
    tsr::DOCDocument* doc = d.e.doc.get();
    tsr::CommentX* first = d.add(0, 5, u"abc");
    d.add(7, 12, u"zz");
    doc->m_pPlcfandTxt->m_pCPs[1] = 0;
    doc->SetCommentText(first, editString(u"longer text").get());
    EXPECT_EQ(d.story(),
              u"\x05"
              u"abc\r\x05"
              u"zz\r\r");
}


// pd_main_text.doc (LibreOffice's save of ../docx/pd_main_text.docx) has "Page " (224), a page
// number field whose result is "1" (229), " holds a python link here."; its table of contents'
// first result paragraph is "Made by python\t1" (94). A tracked deletion of a field's result marks
// the result's characters deleted in the file, as the model hides them, the field's marks and
// instruction untouched: rejecting every change brings them back and accepting them takes them
// away in both, also in the saved file read again.
TEST(DocEditReviewTest, ATrackedDeletionInAFieldsResultStaysInTheFile) {
    struct FieldCase {
        const char* name;
        uint32_t from, to;
        const char* pendingLine;
    } cases[] = {
        {"a field's result", 229, 230, "Page  holds a python link here."},
        {"from before a field to its result's end", 226, 230, "Pa holds a python link here."},
        {"a whole field and text on both sides", 225, 235, "Ps a python link here."},
        {"inside a table of contents' first result paragraph", 100, 105, "Made bhon\t1"},
    };
    const Ref<tsr::String> path = tsr::String::fromUTF8(tsr::testing::FixturePath("doc/pd_main_text.doc"));
    for (const FieldCase& c : cases) {
        // Undone, the deletion leaves nothing deleted in the file nor hidden in the model, which
        // rejecting every change would bring back a second time.
        for (const char* decision : {"rejected", "accepted", "undone, then rejected"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + decision);
            const bool accept = decision[0] == 'a';
            Ref<tsr::Document1> model = tsr::DOCReaderWriter::DocumentFromDOCFile(path.get(), nullptr, nullptr);
            ASSERT_TRUE(model && model->m_pDOCDocument);
            const std::string original = tsr::DocPlainText::MainStoryUTF8(model->m_pDOCDocument.get());
            model->SetAuthor(tsr::String::literal(u"Ann").get());
            model->EnableTrackChanges(true);
            tsr::DocumentContent* content = model->GetDocumentContent();
            tsr::OfficeUndoManager* undo = model->GetUndoManager();
            const uint32_t undoCount = undo->GetUndoActionCount();
            model->DeleteContent(content->newOffsetPosition(c.from).get(), content->newOffsetPosition(c.to).get());
            const std::string pending = tsr::DocPlainText::MainStoryUTF8(model->m_pDOCDocument.get());
            EXPECT_NE(pending.find(std::string("\n") + c.pendingLine + "\n"), std::string::npos) << pending;
            const bool undone = decision[0] == 'u';
            if (undone) {
                while (undo->GetUndoActionCount() > undoCount) ASSERT_TRUE(undo->Undo(nullptr));
                EXPECT_EQ(tsr::DocPlainText::MainStoryUTF8(model->m_pDOCDocument.get()), original);
            }
            Ref<tsr::MutableData> saved = tsr::DOCReaderWriter::DocumentToDOCData(model.get(), nullptr, nullptr);
            ASSERT_TRUE(saved);
            const std::string decided = accept ? pending : original;
            if (accept) model->AcceptAllChanges();
            else model->RejectAllChanges();
            EXPECT_EQ(tsr::DocPlainText::MainStoryUTF8(model->m_pDOCDocument.get()), decided);
            // Undo leaves the deletion's stamp on the runs it puts back, which no decision sees.
            if (!undone) {
                EXPECT_FALSE(model->AnyTrackChanges());
            }

            Ref<tsr::Document1> again = tsr::DOCReaderWriter::DocumentFromDOCData(saved.get(), nullptr, nullptr);
            ASSERT_TRUE(again && again->m_pDOCDocument);
            EXPECT_EQ(tsr::DocPlainText::MainStoryUTF8(again->m_pDOCDocument.get()), undone ? original : pending);
            if (accept) again->AcceptAllChanges();
            else again->RejectAllChanges();
            EXPECT_EQ(tsr::DocPlainText::MainStoryUTF8(again->m_pDOCDocument.get()), decided);
        }
    }
}
