// Review edits of the kept file: the tracking switch, tracked insertions and deletions with their
// authors and dates, accepting and rejecting them, and comments with their reference marks,
// comment-story texts, authors, range bookmarks and extended date records.
#include <algorithm>
#include <climits>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCDocument_EditPages.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Tsr_TrackChangeInfo.h"

namespace tsr {

namespace {
// Writes review changes into the text, run properties and plexes of the kept Word file. A tracked
// change is a flag, an author index and a packed date set on a character range; accepting or
// rejecting it either strips those three properties or deletes the characters. A comment is spread
// over parallel tables: a reference mark with its record, a text in the comment story, for a range
// also a start, an end and a tag entry, and a dated extra record. These are matched by index or
// tag, so adding and deleting must change them together. A comment is found again by the position
// of its reference mark.
constexpr char16_t kReviewCommentMark = 0x05;
constexpr char16_t kReviewParagraphMark = 0x0D;
constexpr uint16_t kReviewBookmarkKind = 0x0100;

}  // namespace

// The packed date of a change or comment, taken in UTC with weekday 0. No date, or one the nine
// year bits cannot hold, is stored as 0 (no date): a missing date must not read as a year before
// 1900.
uint32_t DOCDocument::GetDTTMFromDate(const Date* date) {
    if (!date) return 0;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    RirizoReruzu::GetDateTimeInfo(date, &year, &month, &day, &hour, &minute, &second, true);
    // The year is stored as an offset from 1900, so 2024 becomes 124 and 2411 (offset 511, 0x1FF)
    // is the last year that fits; 2412 gives 0.
    if (year < 1900 || year - 1900 > 0x1FF) return 0;
    return DTTM::initWithFields(uint16_t(minute), uint16_t(hour), uint16_t(day), uint16_t(month), uint16_t(year - 1900))
        ->ToDWORD();
}

// Sets the document-wide flag and nothing else: marks already on runs stay as they are.
void DOCDocument::EnableTrackChanges(bool track) { m_pDOP->m_pDOP->fRevMarking = track; }

void DOCDocument::TrackInsertTextChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length,
                                        const String* author) {
    DoTrackChange(stamp, cp, length, sprmCFRMarkIns, sprmCIbstRMark, sprmCDttmRMark, author);
}

// The deletion marks must be set before the clean-up runs, because the clean-up looks for runs
// that carry both an insertion and a deletion mark. Insertions and deletions use separate author
// and date properties, so one run can hold both without either overwriting the other.
void DOCDocument::TrackDeleteContentChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length,
                                           const String* author) {
    DoTrackChange(stamp, cp, length, sprmCFRMarkDel, sprmCIbstRMarkDel, sprmCDttmRMarkDel, author);
    RemoveDeletedInsertedText(cp, length);
}

void DOCDocument::DoTrackChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length, uint16_t flagOpCode,
                                uint16_t authorOpCode, uint16_t dateOpCode, const String* author) {
    // The name becomes an index into the shared author table; the run stores that index, not the
    // text. A null stamp, or one without a date, still marks the range, with date 0.
    const uint16_t index = GetOrCreateAuthorIndex(author);
    const uint32_t dttm = GetDTTMFromDate(stamp ? stamp->m_pdtTimestamp_.get() : nullptr);
    SetCharacterPropertyByte(cp, length, flagOpCode, 1);
    SetCharacterPropertyWORD(cp, length, authorOpCode, index);
    SetCharacterPropertyDWORD(cp, length, dateOpCode, dttm);
}

// Returns the position of the first matching name, or appends the name and returns the old count,
// which is the new entry's position. A null author is looked up and stored as the empty name. Runs
// refer to these positions, so existing entries must not be reordered.
uint16_t DOCDocument::GetOrCreateAuthorIndex(const String* author) {
    Ref<String> name = author ? Ref<String>(const_cast<String*>(author)) : String::literal(u"");
    STTB* authors = m_pSttbfRMark.get();
    const uint32_t count = authors->GetEntryCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (RirizoReruzu::MatchString(authors->EntryAt(i)->m_psString.get(), name.get())) return uint16_t(i);
    }
    authors->AddEntry(StringTableEntry::initWithString(name.get()).get(), count);
    return uint16_t(count);
}

// Text that one author inserted and then deleted needs no record, so it is removed outright. When
// the two authors differ the run stays, with both marks, for someone to accept or reject.
void DOCDocument::RemoveDeletedInsertedText(uint32_t cp, uint32_t length) {
    const uint32_t size = GetMainDocumentSize();
    if (cp >= size) return;
    length = std::min(length, size - cp);
    if (length == 0) return;
    const uint32_t w = m_bUnicodeText ? 2 : 1;
    const uint32_t textStart = GetTextStart();
    // Runs are kept by byte offset, not by character. With two-byte text starting at 1536, cp 10
    // and length 5 give the bytes 1556 up to, but not including, 1566.
    const uint32_t fcStart = textStart + cp * w;
    const uint32_t fcEnd = fcStart + length * w;
    PLC* pages = m_pCHPXFKPs_.get();
    // From the last run to the first: a removal never moves a run still to be visited.
    for (uint32_t p = pages->m_pElements->count(); p-- > 0;) {
        FKP* page = DocEditPageAt(pages, p);
        if (!page || !(page->m_fcMin < fcEnd && fcStart < page->m_fcMax)) continue;
        for (uint32_t r = page->m_pPXs->count(); r-- > 0;) {
            if (DocEditPageAt(pages, p) != page) break;  // the removal took the page away
            PX* run = DocEditRunAt(page, r);
            // Both ranges are half-open, so a run that merely touches the edge of the range is not
            // taken. A run starting before the text is skipped because the subtraction below is
            // unsigned and would wrap.
            if (!run || !(run->m_fcMin < fcEnd && fcStart < run->m_fcMax) || run->m_fcMin < textStart) continue;
            uint16_t insertedBy = 0;
            uint16_t deletedBy = 0;
            // The flags are tested for presence, not for value. Both author indexes must be
            // readable and equal; a missing one leaves the run alone.
            if (!run->FindSPRM(sprmCFRMarkIns) || !run->FindSPRM(sprmCFRMarkDel) ||
                !DocHelper::GetPropertyWORD(run, sprmCIbstRMark, &insertedBy) ||
                !DocHelper::GetPropertyWORD(run, sprmCIbstRMarkDel, &deletedBy) || insertedBy != deletedBy)
                continue;
            // Byte offsets are turned back into main-story characters: with text at 1536 and
            // two-byte characters, a run from 1556 to 1566 is cp 10, length 5.
            DeleteMainDocumentText((run->m_fcMin - textStart) / w, (run->m_fcMax - run->m_fcMin) / w);
        }
    }
}

// Accepting an insertion and rejecting a deletion both keep the text and strip its marks. The
// other two cases, rejecting an insertion and accepting a deletion, remove the text itself.
void DOCDocument::AcceptTrackInsertTextChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length) {
    RemoveRevisionProperties(stamp, cp, length, sprmCFRMarkIns, sprmCIbstRMark, sprmCDttmRMark);
}

void DOCDocument::RejectTrackInsertTextChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length) {
    DeleteRevisionCharacters(stamp, cp, length);
}

void DOCDocument::AcceptTrackDeleteContentChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length) {
    DeleteRevisionCharacters(stamp, cp, length);
}

void DOCDocument::RejectTrackDeleteContentChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length) {
    RemoveRevisionProperties(stamp, cp, length, sprmCFRMarkDel, sprmCIbstRMarkDel, sprmCDttmRMarkDel);
}

// The range alone decides what is cleared; the stamp is not compared, so the caller must pass
// exactly the range of the change. All three properties go, so that no author or date is left
// behind without its flag.
void DOCDocument::RemoveRevisionProperties(const Tsr_TrackChangeInfo* /*stamp*/, uint32_t cp, uint32_t length,
                                           uint16_t flagOpCode, uint16_t authorOpCode, uint16_t dateOpCode) {
    DeleteCharacterProperty(cp, length, flagOpCode);
    DeleteCharacterProperty(cp, length, authorOpCode);
    DeleteCharacterProperty(cp, length, dateOpCode);
}

void DOCDocument::DeleteRevisionCharacters(const Tsr_TrackChangeInfo* /*stamp*/, uint32_t cp, uint32_t length) {
    DeleteContent(cp, length);
}

// ---- Comments ----

int32_t DOCDocument::GetUniqueTagBookmark() {
    int32_t tag = 0;
    for (const Ref<Object>& entry : m_pPlcfandRef->m_pElements->objects()) {
        if (RirizoReruzu::IsNull(entry.get())) continue;
        const int32_t used = static_cast<ATRDPre10*>(entry.get())->lTagBkmk;
        if (used >= tag && used != INT32_MAX) tag = used + 1;
    }
    return tag;
}

// The result is also the index of the bookmark's start in m_pPlcfAtnbkf, as the tag entries and
// the starts are added and deleted at the same index. 0xFFFFFFFF means that no entry has the tag.
uint32_t DOCDocument::FindBkfIndexByTagBkmk(int32_t tag) {
    STTB* names = m_pSttbfAtnbkmk.get();
    const uint32_t count = names->GetEntryCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (static_cast<SttbfAtnBkmkEntry*>(names->EntryAt(i))->m_pATNBE->lTag == uint32_t(tag)) return i;
    }
    return 0xFFFFFFFF;
}

// Comment authors have their own list, apart from the author table of tracked changes, so an index
// from one must not be used in the other.
uint16_t DOCDocument::GetOrCreateCommentAuthor(const String* author) {
    if (!m_pGrpXstAtnOwners) m_pGrpXstAtnOwners = MutableArray::create();
    Ref<String> name = author ? Ref<String>(const_cast<String*>(author)) : String::literal(u"");
    const uint32_t count = m_pGrpXstAtnOwners->count();
    for (uint32_t i = 0; i < count; ++i) {
        auto* owner = cast<Xst>(m_pGrpXstAtnOwners->objectAtIndex(i));
        if (owner && owner->Match(name.get(), true)) return uint16_t(i);
    }
    Ref<Xst> added = Xst::initWithString(name.get());
    // A name longer than a counted string holds is kept cut to what it can hold.
    if (!added) added = Xst::initWithString(name->substring(0, 0xFFFF).get());
    m_pGrpXstAtnOwners->addObject(added);
    return uint16_t(count);
}

bool DOCDocument::GetCommentIndex(CommentX* comment, uint32_t* outIndex) {
    CommentReference* reference = comment ? comment->GetCommentReference() : nullptr;
    PLC* references = m_pPlcfandRef.get();
    PLC* texts = m_pPlcfandTxt.get();
    if (!reference || !texts || texts->m_uiElements == 0 || !references->m_pCPs) return false;
    const uint32_t cp = reference->GetDOCOffset();
    // The text plex holds one entry more than there are comments, so its last entry is not
    // counted. With 3 references and 4 text entries, 3 comments are searched. This bound also lets
    // callers read the text position at i + 1.
    const uint32_t comments = std::min(texts->m_uiElements - 1, references->m_uiElements);
    for (uint32_t i = 0; i < comments; ++i) {
        if (references->m_pCPs[i] != cp) continue;
        if (outIndex) *outIndex = i;
        return true;
    }
    return false;
}

void DOCDocument::AddComment(CommentX* comment) {
    if (!comment || !comment->m_pLocation_) return;
    PLC* references = m_pPlcfandRef.get();
    const uint32_t before = references->m_uiElements;
    Ref<String> text = comment->GetDescription(0xFFFFFFFF);
    const uint32_t start = comment->m_pLocation_->GetDOCOffsetEx(true);
    const uint32_t end = comment->m_pAfter ? comment->m_pAfter->GetDOCOffsetEx(false) : start;
    // Checked before anything is written, so a bad range leaves the file unchanged.
    if (end > GetMainDocumentSize() || start > end) return;

    const char16_t mark = kReviewCommentMark;
    Ref<String> reference = make<String>(&mark, 1);
    // The mark goes in at the end of the range, so the commented text before it keeps its
    // positions and start stays valid.
    InsertMainDocumentText(reference.get(), end, false);
    // The insertion counts from the start of the main story, while the property setup takes a
    // position in the whole text; hence the added offset.
    SetupCommentCharacterProperties(GetMainDocumentOffset() + end);
    if (!m_pPlcfandTxt) m_pPlcfandTxt = make<GenericPLC>(0);

    Ref<ATRDPre10> record = make<ATRDPre10>();
    Ref<MutableString> initials = comment->GetAuthorInitials();
    record->xstUsrInitl = LPXCharBuffer9::initWithString(initials.get());
    Document1* document = comment->GetDocument();
    record->ibst = GetOrCreateCommentAuthor(document ? document->GetAuthor(comment->m_uiAuthorIndex) : nullptr);
    // An empty range needs no bookmark; -1 tells DeleteComment that there is none to look for.
    if (start == end) {
        record->lTagBkmk = -1;
    } else {
        const int32_t tag = GetUniqueTagBookmark();
        record->lTagBkmk = tag;
        const uint32_t mainSize = GetMainDocumentSize();
        const uint32_t endIndex = m_pPlcfAtnbkl->AddElementEx(end, nullptr, mainSize, false, 0);
        // Starts point to their ends by index, so a new end at index 2 turns a stored 2 into 3 and
        // leaves a 1 alone. This must happen before the new start is added, or that one would be
        // raised too.
        for (const Ref<Object>& entry : m_pPlcfAtnbkf->m_pElements->objects()) {
            if (RirizoReruzu::IsNull(entry.get())) continue;
            auto* bookmark = static_cast<FBKF*>(entry.get());
            if (bookmark->ibkl >= endIndex) ++bookmark->ibkl;
        }
        Ref<FBKF> bookmark = make<FBKF>();
        bookmark->ibkl = uint16_t(endIndex);
        const uint32_t startIndex = m_pPlcfAtnbkf->AddElementEx(start, bookmark, mainSize, false, 0);
        Ref<SttbfAtnBkmkEntry> name = make<SttbfAtnBkmkEntry>();
        name->m_pATNBE->bmc = kReviewBookmarkKind;
        name->m_pATNBE->lTag = uint32_t(tag);
        name->m_ulExtraDataLength = ATNBE::GetLength();
        // Uses the index of the start, not of the end, so that a tag lookup leads to the right
        // start entry.
        m_pSttbfAtnbkmk->AddEntry(name.get(), startIndex);
    }
    const uint32_t index = references->AddElementEx(end, record, m_cpFullTextLength, false, 0);

    // A file whose text plex holds fewer comments than its reference plex gives no place for the
    // new text: it then goes at the story's end rather than past it.
    const uint32_t at = std::min(m_pPlcfandTxt->GetElementPosition(index), GetAnnotationDocumentSize());
    // A comment's text is stored as mark, text, paragraph mark: "Hi" takes 4 characters.
    // SetCommentText counts on these two extra characters.
    std::u16string body;
    body.push_back(kReviewCommentMark);
    if (text) body.append(text->data(), text->length());
    body.push_back(kReviewParagraphMark);
    Ref<String> entry = make<String>(body.data(), uint32_t(body.size()));
    InsertCommentText(entry.get(), at, true);
    SetupCommentCharacterProperties(GetAnnotationDocumentOffset() + at);
    m_pPlcfandTxt->AddElementEx(at, nullptr, uint32_t(body.size()), false, 0);
    AddOrDeleteCommentDocumentTerminatorAsNecessary();
    AddOrDeleteDocumentTerminatorAsNecessary();

    // The extra records line up with the comments by index. The table is made only for the first
    // comment; a file that already has comments but no table keeps going without one, as its older
    // comments would have no records.
    if (before == 0 && !m_pAtrdExtra) m_pAtrdExtra = make<AtrdExtra>();
    if (m_pAtrdExtra) {
        Ref<ATRDPost10> extra = make<ATRDPost10>();
        extra->dttm = DTTM::initFromDWORD(GetDTTMFromDate(comment->m_pdtTimestamp_.get()));
        MutableArray* tree = m_pAtrdExtra->commentTree.get();
        if (index >= tree->count()) tree->addObject(extra);
        else tree->insertObject(extra, index);
    }
}

// The positions are read before anything is removed, because each deletion shifts the plexes.
// Index i is kept to the end for the extra record.
void DOCDocument::DeleteComment(CommentX* comment, bool withMark) {
    uint32_t i = 0;
    if (!GetCommentIndex(comment, &i)) return;
    PLC* references = m_pPlcfandRef.get();
    PLC* texts = m_pPlcfandTxt.get();
    const uint32_t referenceCp = references->m_pCPs[i];
    const uint32_t textStart = texts->m_pCPs[i];
    // Text positions out of order come only from a damaged file: its text is left alone.
    const uint32_t textLength = texts->m_pCPs[i + 1] >= textStart ? texts->m_pCPs[i + 1] - textStart : 0;

    auto* record = cast<ATRDPre10>(references->m_pElements->objectAtIndex(i));
    if (record && record->lTagBkmk != -1) {
        const uint32_t s = FindBkfIndexByTagBkmk(record->lTagBkmk);
        auto* bookmark = s < m_pPlcfAtnbkf->m_pElements->count()
                             ? cast<FBKF>(m_pPlcfAtnbkf->m_pElements->objectAtIndex(s))
                             : nullptr;
        if (bookmark) {
            // The end index is copied first, since deleting the start entry takes the bookmark out
            // of its plex. A tag without a matching start leaves the bookmark tables as they are.
            const uint32_t e = bookmark->ibkl;
            if (e < m_pPlcfAtnbkl->m_uiElements) m_pPlcfAtnbkl->DeleteElementEx(e, 0);
            // Plcfbkf's own deletion lowers the end indexes above the deleted start's end.
            m_pSttbfAtnbkmk->DeleteEntry(s);
            m_pPlcfAtnbkf->DeleteElementEx(s, 0);
        }
    }
    // Without withMark the main text is not touched and just the reference entry is dropped. With
    // it, no entry is removed here, as the text deletion has to take the entry along with its
    // character.
    if (withMark) DeleteMainDocumentText(referenceCp, 1);
    else references->DeleteElementEx(i, 0);
    DeleteCommentText(textStart, textLength);
    AddOrDeleteCommentDocumentTerminatorAsNecessary();
    // With the last comment gone the text may hold no story besides the main one: its closing
    // mark must go too, or it would stay as a stray character after the main story.
    AddOrDeleteDocumentTerminatorAsNecessary();
    if (m_pAtrdExtra && i < m_pAtrdExtra->commentTree->count()) m_pAtrdExtra->commentTree->removeObjectAtIndex(i);
}

// Resizes the space between the leading mark and the closing paragraph mark, then overwrites it.
// Both marks stay, so the entry keeps its formatting anchors. Null text empties the comment down
// to 2 characters.
void DOCDocument::SetCommentText(CommentX* comment, const String* text) {
    uint32_t i = 0;
    if (!GetCommentIndex(comment, &i)) return;
    PLC* texts = m_pPlcfandTxt.get();
    const uint32_t start = texts->m_pCPs[i];
    // An entry without its own mark, out of order or past the story comes only from a damaged
    // file; writing there would overwrite another story's text.
    if (texts->m_pCPs[i + 1] <= start || texts->m_pCPs[i + 1] > GetAnnotationDocumentSize()) return;
    const uint32_t length = texts->m_pCPs[i + 1] - start;
    Ref<String> replacement = text ? Ref<String>(const_cast<String*>(text)) : String::literal(u"");
    const uint32_t needed = replacement->length() + 2;
    if (length < needed) {
        // Going from "Hi" to "Hello" needs 7 characters where 4 exist, so 3 are inserted. Their
        // content does not matter, as the whole text is written over them below.
        Ref<String> room = replacement->substring(0, needed - length);
        InsertCommentText(room.get(), start + 1, false);
    } else if (length > needed) {
        // Going from "Hello" to "Hi" removes 7 - 4 = 3 characters, starting after the leading
        // mark.
        DeleteCommentText(start + 1, length - needed);
    }
    SetTextBufferText(replacement.get(), GetAnnotationDocumentOffset() + start + 1);
}

}  // namespace tsr
