// Putting characters into one story of the kept file and moving everything after them: the
// runs, the pieces, the sections, every CP-based plex and the story counts then describe the
// longer text. Also the paragraph marks that close the subsidiary stories and the text.
#include <algorithm>
#include <cassert>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCDocument_EditPages.h"
#include "engine/formats/doc/FKP.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr {

namespace {

constexpr uint32_t kInsertJoinBefore = 10;
constexpr uint32_t kInsertJoinAfter = 11;
constexpr uint32_t kInsertOwnRun = 12;
constexpr char16_t kInsertParagraphMark = u'\r';

// What inserted text never carries over from the run it joins: special character, picture,
// no-proof, sub- or superscript, and the six revision marks.
constexpr uint16_t kInsertRevisionOpCodes[] = {sprmCFRMarkIns, sprmCIbstRMark,    sprmCDttmRMark,
                                               sprmCFRMarkDel, sprmCIbstRMarkDel, sprmCDttmRMarkDel};
constexpr uint16_t kInsertClearedOpCodes[] = {sprmCFSpec,        sprmCPicLocation, sprmCFNoProof,  sprmCIss,
                                              sprmCFRMarkIns,    sprmCIbstRMark,   sprmCDttmRMark, sprmCFRMarkDel,
                                              sprmCIbstRMarkDel, sprmCDttmRMarkDel};

// Puts an empty run [fc, fc + delta) at fc of the page: in front of the run that begins there, or
// after the last run when fc ends it. The page's Split copies the run, so its properties go.
PX* insertEmptyRun(FKP* page, uint32_t fc, uint32_t delta) {
    PX* added = page->Split(fc, true);
    if (!added) return nullptr;
    added->Empty();
    added->m_fcMax += delta;
    return added;
}

// The last page of a bin table that is not a null marker; none without pages.
int64_t insertLastPageIndex(PLC* fkps) {
    for (uint32_t p = fkps->m_pElements->count(); p-- > 0;) {
        if (DocEditPageAt(fkps, p)) return p;
    }
    return -1;
}

}  // namespace

namespace {

enum class InsertStory { Main, Footnote, Endnote, Header, Textbox, Comment };

// The common steps of the per-story insertions. cp is story-relative and must lie within the
// story or at its end. Answers the CP in the whole text where the text went in; none, with
// nothing changed, for no text or a cp past the story.
std::optional<uint32_t> insertStoryText(DOCDocument* document, InsertStory story, const String* text, uint32_t cp,
                                        bool split) {
    if (!text || text->length() == 0) return std::nullopt;
    uint32_t offset = 0;
    uint32_t size = 0;
    switch (story) {
        case InsertStory::Main:
            offset = document->GetMainDocumentOffset();
            size = document->GetMainDocumentSize();
            break;
        case InsertStory::Footnote:
            offset = document->GetFootnoteDocumentOffset();
            size = document->GetFootnoteDocumentSize();
            break;
        case InsertStory::Endnote:
            offset = document->GetEndnoteDocumentOffset();
            size = document->GetEndnoteDocumentSize();
            break;
        case InsertStory::Header:
            offset = document->GetHeaderDocumentOffset();
            size = document->GetHeaderDocumentSize();
            break;
        case InsertStory::Textbox:
            offset = document->GetTextboxDocumentOffset();
            size = document->GetTextboxDocumentSize();
            break;
        case InsertStory::Comment:
            offset = document->GetAnnotationDocumentOffset();
            size = document->GetAnnotationDocumentSize();
            break;
    }
    if (cp > size || uint64_t(offset) + cp > document->m_cpFullTextLength) {
        assert(!"an insertion past the end of its story");
        return std::nullopt;
    }
    const std::vector<char16_t> characters(text->data(), text->data() + text->length());
    const uint32_t length = uint32_t(characters.size());
    document->InsertTextIntoTextBuffer(characters.data(), length, true, offset + cp);
    switch (story) {
        case InsertStory::Main:
            document->InsertedMainDocumentContent(cp, length, split ? kInsertJoinAfter : kInsertJoinBefore);
            break;
        case InsertStory::Footnote: document->InsertedFootnoteContent(cp, length); break;
        case InsertStory::Endnote: document->InsertedEndnoteContent(cp, length); break;
        // Typed into a header, the text takes the formatting before it, as in the main text.
        case InsertStory::Header:
            document->InsertedHeaderContent(cp, length, split ? kInsertJoinAfter : kInsertJoinBefore);
            break;
        case InsertStory::Textbox: document->InsertedTextboxContent(cp, length); break;
        case InsertStory::Comment: document->InsertedCommentContent(cp, length, split); break;
    }
    if (split) document->SplitParagraphFKPAndPXAtOffset(offset + cp + length);
    if (story == InsertStory::Comment) {
        document->DeleteCharacterProperty(offset + cp, length, sprmCFSpec);
        document->DeleteCharacterProperty(offset + cp, length, sprmCPicLocation);
    }
    return offset + cp;
}

// What the model types, into the main text or a header story (cp relative to the story): the
// text never carries over the special, picture, proofing, position or revision modifiers of the
// run it joins.
void insertTypedText(DOCDocument* document, InsertStory story, const String* text, uint32_t cp) {
    const std::optional<uint32_t> at = insertStoryText(document, story, text, cp, false);
    if (!at) return;
    for (uint16_t opCode : kInsertClearedOpCodes) document->DeleteCharacterProperty(*at, text->length(), opCode);
}

// A paragraph mark the model makes, with the table level of the paragraph it ends when told.
void insertTypedParagraphBreak(DOCDocument* document, InsertStory story, uint32_t cp, int32_t tableLevel) {
    Ref<String> mark = make<String>(&kInsertParagraphMark, 1);
    const std::optional<uint32_t> found = insertStoryText(document, story, mark.get(), cp, true);
    if (!found) return;
    const uint32_t at = *found;
    for (uint16_t opCode : kInsertRevisionOpCodes) document->DeleteCharacterProperty(at, 1, opCode);
    // The new mark ends a paragraph of the cell it is typed in, never the cell: the cell's own mark
    // comes after it, and a nested cell would split in two where the new one said so.
    document->DeleteParagraphProperty(at, 1, sprmPFInnerTableCell);
    if (tableLevel == -1) return;
    if (tableLevel == 0) {
        document->DeleteParagraphProperty(at, 1, sprmPFInTable);
        document->DeleteParagraphProperty(at, 1, sprmPItap);
        return;
    }
    document->SetParagraphPropertyByte(at, 1, sprmPFInTable, 1);
    document->SetParagraphPropertyDWORD(at, 1, sprmPItap, uint32_t(tableLevel));
}

}  // namespace

void DOCDocument::InsertText(const String* text, uint32_t cp) { insertTypedText(this, InsertStory::Main, text, cp); }

void DOCDocument::InsertParagraphBreak(uint32_t cp, int32_t tableLevel) {
    insertTypedParagraphBreak(this, InsertStory::Main, cp, tableLevel);
}

void DOCDocument::InsertHeaderFooterText(const String* text, uint32_t cp) {
    insertTypedText(this, InsertStory::Header, text, cp);
}

void DOCDocument::InsertHeaderFooterParagraphBreak(uint32_t cp, int32_t tableLevel) {
    insertTypedParagraphBreak(this, InsertStory::Header, cp, tableLevel);
}

void DOCDocument::InsertMainDocumentText(const String* text, uint32_t cp, bool splitParagraphProperties) {
    insertStoryText(this, InsertStory::Main, text, cp, splitParagraphProperties);
}

void DOCDocument::InsertFootnoteText(const String* text, uint32_t cp, bool splitParagraphProperties) {
    insertStoryText(this, InsertStory::Footnote, text, cp, splitParagraphProperties);
}

void DOCDocument::InsertEndnoteText(const String* text, uint32_t cp, bool splitParagraphProperties) {
    insertStoryText(this, InsertStory::Endnote, text, cp, splitParagraphProperties);
}

void DOCDocument::InsertHeaderText(const String* text, uint32_t cp, bool splitParagraphProperties) {
    insertStoryText(this, InsertStory::Header, text, cp, splitParagraphProperties);
}

void DOCDocument::InsertTextboxText(const String* text, uint32_t cp, bool splitParagraphProperties) {
    insertStoryText(this, InsertStory::Textbox, text, cp, splitParagraphProperties);
}

void DOCDocument::InsertCommentText(const String* text, uint32_t cp, bool splitParagraphProperties) {
    insertStoryText(this, InsertStory::Comment, text, cp, splitParagraphProperties);
}

void DOCDocument::InsertedMainDocumentContent(uint32_t cp, uint32_t length, uint32_t kind) {
    DoInsertedDocumentContent(GetMainDocumentOffset() + cp, length, kind);
    m_pFIB->ccpText += length;
}

void DOCDocument::InsertedFootnoteContent(uint32_t cp, uint32_t length) {
    DoInsertedDocumentContent(GetFootnoteDocumentOffset() + cp, length, kInsertJoinAfter);
    ExpandPLC(m_pPlcffndTxt.get(), cp, length, 0);
    m_pFIB->ccpFtn += length;
}

void DOCDocument::InsertedHeaderContent(uint32_t cp, uint32_t length, uint32_t kind) {
    DoInsertedDocumentContent(GetHeaderDocumentOffset() + cp, length, kind);
    // The stories after the text start later; one starting at cp is the story the text goes into
    // (or an empty one before it) and stays. The story's field marks and shape anchors at cp
    // follow the text, as the main story's do.
    ExpandPLC(m_pPlcfhdd.get(), cp, length, cp + 1);
    ExpandPLC(m_pPlcffldHdr.get(), cp, length, 0);
    ExpandPLC(m_pPlcspaHdr.get(), cp, length, 0);
    m_pFIB->ccpHdd += length;
}

void DOCDocument::InsertedMacroContent(uint32_t /*cp*/, uint32_t length) { m_pFIB->ccpMcr += length; }

void DOCDocument::InsertedCommentContent(uint32_t cp, uint32_t length, bool newComment) {
    DoInsertedDocumentContent(GetAnnotationDocumentOffset() + cp, length, kInsertJoinAfter);
    ExpandPLC(m_pPlcfandTxt.get(), cp, length, newComment ? 0 : cp + 1);
    m_pFIB->ccpAtn += length;
}

void DOCDocument::InsertedEndnoteContent(uint32_t cp, uint32_t length) {
    DoInsertedDocumentContent(GetEndnoteDocumentOffset() + cp, length, kInsertJoinAfter);
    ExpandPLC(m_pPlcfendTxt.get(), cp, length, 0);
    m_pFIB->ccpEdn += length;
}

void DOCDocument::InsertedTextboxContent(uint32_t cp, uint32_t length) {
    DoInsertedDocumentContent(GetTextboxDocumentOffset() + cp, length, kInsertJoinAfter);
    ExpandPLC(m_pPlcftxbxTxt.get(), cp, length, cp + 1);
    ExpandPLC(m_pPlcftxbxBkd.get(), cp, length, cp + 1);
    ExpandPLC(m_pPlcffldTxbx.get(), cp, length, cp + 1);
    m_pFIB->ccpTxbx += length;
}

void DOCDocument::InsertedHeaderTextboxContent(uint32_t cp, uint32_t length) {
    DoInsertedDocumentContent(GetHeaderTextboxDocumentOffset() + cp, length, kInsertJoinAfter);
    ExpandPLC(m_pPlcfhdrtxbxTxt.get(), cp, length, 0);
    m_pFIB->ccpHdrTxbx += length;
}

void DOCDocument::DoInsertedDocumentContent(uint32_t cp, uint32_t length, uint32_t kind) {
    ExpandPXCPs(m_pPAPXFKPs_.get(), cp, length, kInsertJoinAfter);
    const uint32_t characterKind = kind == kInsertJoinBefore && IsStartOfParagraph(cp) ? kInsertJoinAfter : kind;
    ExpandPXCPs(m_pCHPXFKPs_.get(), cp, length, characterKind);
    ExpandPLC(m_pCLX->m_pPCDT->m_pPlcPcd.get(), cp, length, 1);
    ExpandPLC(m_pSectionTable.get(), cp, length, cp + 1);
    for (PLC* plex : {static_cast<PLC*>(m_pPlcfspl.get()), static_cast<PLC*>(m_pPlcfgram.get()),
                      static_cast<PLC*>(m_pPlcflad.get())})
        ExpandPLC(plex, cp, length, 1);
    for (PLC* plex : {static_cast<PLC*>(m_pPlcffactoid.get()),      static_cast<PLC*>(m_pPlcffldMom.get()),
                      static_cast<PLC*>(m_pPlcspaMom.get()),        static_cast<PLC*>(m_pPlcfAtnbkf.get()),
                      static_cast<PLC*>(m_pPlcfAtnbkl.get()),       static_cast<PLC*>(m_pPlcfbkf.get()),
                      static_cast<PLC*>(m_pPlcfbkl.get()),          static_cast<PLC*>(m_pPlcfglsy.get()),
                      static_cast<PLC*>(m_pPlcffndRef.get()),       static_cast<PLC*>(m_pPlcfandRef.get()),
                      static_cast<PLC*>(m_pPlcfendRef.get()),       static_cast<PLC*>(m_pPlcfAsumy.get()),
                      static_cast<PLC*>(m_pPlcfcookieOld.get()),    static_cast<PLC*>(m_pPlcfuim.get()),
                      static_cast<PLC*>(m_pPlcfcookie.get()),       static_cast<PLC*>(m_pPlcfBkfFactoid.get()),
                      static_cast<PLC*>(m_pPlcfBklFactoid.get()),   static_cast<PLC*>(m_pPlcfBkfFcc.get()),
                      static_cast<PLC*>(m_pPlcfBklFcc.get()),       static_cast<PLC*>(m_pPlcfbkfBPRepairs.get()),
                      static_cast<PLC*>(m_pPlcfbklBPRepairs.get()), static_cast<PLC*>(m_pPlcfBkfSdt.get()),
                      static_cast<PLC*>(m_pPlcfBklSdt.get()),       static_cast<PLC*>(m_pPlcfBkfProt.get()),
                      static_cast<PLC*>(m_pPlcfBklProt.get())})
        ExpandPLC(plex, cp, length, 0);
    ExpandSections(cp, length);
}

void DOCDocument::InsertTextIntoTextBuffer(const char16_t* characters, uint32_t count, bool widen, uint32_t cp) {
    if (cp > m_cpFullTextLength) {
        assert(!"an insertion past the end of the text");
        return;
    }
    if (!m_bUnicodeText && widen) ConvertToUnicode();
    const size_t b = m_bUnicodeText ? 2 : 1;
    const size_t before = b * cp;
    const size_t oldBytes = std::min(b * m_cpFullTextLength, m_szTextBuffer.size());
    // Grown in place: a new buffer of the whole text for every insertion made placing a
    // document's notes, one insertion each, quadratic in the text (a third of a .docx's
    // conversion to .doc went to zeroing those buffers). Eight spare characters stay after the
    // text, as the writer and the readers of the buffer expect.
    m_szTextBuffer.resize(std::max(oldBytes, before), 0);
    std::vector<uint8_t> piece(b * count);
    for (uint32_t i = 0; i < count; ++i) {
        if (b == 2) {
            piece[2 * i] = uint8_t(characters[i]);
            piece[2 * i + 1] = uint8_t(characters[i] >> 8);
        } else {
            piece[i] = uint8_t(characters[i]);
        }
    }
    m_szTextBuffer.insert(m_szTextBuffer.begin() + ptrdiff_t(before), piece.begin(), piece.end());
    m_szTextBuffer.resize(b * (size_t(m_cpFullTextLength) + count + 8), 0);
    m_cpFullTextLength += count;
}

void DOCDocument::SetTextBufferText(const String* text, uint32_t cp) {
    if (text) SetTextBufferText(text->data(), text->length(), true, cp);
}

void DOCDocument::SetTextBufferText(const char16_t* characters, uint32_t count, bool widen, uint32_t cp) {
    if (!m_bUnicodeText && widen) ConvertToUnicode();
    for (uint32_t i = 0; i < count; ++i) SetTextChar(cp + i, characters[i]);
}

void DOCDocument::MovePXs(MutableArray* runs, uint32_t firstIndex, uint32_t delta) {
    for (uint32_t i = firstIndex; i < runs->count(); ++i) {
        PX* run = static_cast<PX*>(runs->objectAtIndex(i));
        run->m_fcMin += delta;
        run->m_fcMax += delta;
    }
}

void DOCDocument::ExpandPXCPs(PLC* fkps, uint32_t cp, uint32_t length, uint32_t kind) {
    if (!fkps) return;
    const uint32_t b = m_bUnicodeText ? 2 : 1;
    const uint32_t P = GetTextStart() + b * cp;
    const uint32_t D = b * length;
    const int64_t lastPage = insertLastPageIndex(fkps);
    FKP* previousPage = nullptr;
    PX* runBefore = nullptr;
    for (uint32_t p = 0; p < fkps->m_pElements->count(); ++p) {
        FKP* page = DocEditPageAt(fkps, p);
        if (!page) continue;
        MutableArray* runs = page->m_pPXs.get();
        if (page->m_fcMin > P) {
            MovePXs(runs, 0, D);
            page->m_fcMin += D;
            page->m_fcMax += D;
        } else if (page->m_fcMin == P && kind == kInsertJoinBefore && previousPage) {
            previousPage->m_fcMax += D;
            if (runBefore) runBefore->m_fcMax += D;
            page->m_fcMin += D;
            page->m_fcMax += D;
            MovePXs(runs, 0, D);
        } else if (P < page->m_fcMax) {
            for (uint32_t r = 0; r < runs->count(); ++r) {
                PX* run = DocEditRunAt(page, r);
                if (run->m_fcMin > P) {
                    run->m_fcMin += D;
                    run->m_fcMax += D;
                } else if (run->m_fcMax <= P) {
                    runBefore = run;
                } else if (run->m_fcMin < P) {
                    if (kind != kInsertOwnRun) {
                        run->m_fcMax += D;
                        continue;
                    }
                    page->Split(P, false);
                    insertEmptyRun(page, P, D);
                    // The empty run sits at r + 1; the divided run's second half and all after it move.
                    MovePXs(runs, r + 2, D);
                    break;
                } else if (kind == kInsertJoinAfter) {
                    run->m_fcMax += D;
                } else if (kind == kInsertJoinBefore) {
                    if (runBefore) runBefore->m_fcMax += D;
                    run->m_fcMin += D;
                    run->m_fcMax += D;
                } else {
                    insertEmptyRun(page, P, D);
                    MovePXs(runs, r + 1, D);
                    break;
                }
            }
            page->m_fcMax += D;
        } else if (int64_t(p) == lastPage && runs->count() != 0) {
            if (kind == kInsertJoinBefore) DocEditRunAt(page, runs->count() - 1)->m_fcMax += D;
            else insertEmptyRun(page, P, D);
            page->m_fcMax += D;
        } else if (runs->count() != 0) {
            runBefore = DocEditRunAt(page, runs->count() - 1);
        }
        previousPage = page;
    }
}

void DOCDocument::ExpandPLC(PLC* plex, uint32_t cp, uint32_t length, uint32_t threshold) {
    if (!plex) return;
    const uint32_t n = plex->m_uiElements;
    if (n == 0) {
        if (plex->m_pCPs) plex->m_pCPs[0] += length;
        return;
    }
    if (!plex->m_pCPs) return;
    for (uint32_t i = 0; i <= n; ++i) {
        const uint32_t at = plex->m_pCPs[i];
        if (at > cp || (at == cp && cp >= threshold)) plex->m_pCPs[i] += length;
    }
    if (!dynamic_cast<PLC_PCD*>(plex)) return;
    const uint32_t b = m_bUnicodeText ? 2 : 1;
    const uint32_t T = GetTextStart();
    const uint32_t P = T + b * cp;
    const uint64_t thresholdFc = uint64_t(T) + uint64_t(b) * threshold;
    for (const Ref<Object>& entry : plex->m_pElements->objects()) {
        if (RirizoReruzu::IsNull(entry.get())) continue;
        FcCompressed* fc = static_cast<PCD*>(entry.get())->m_pFCCompressed.get();
        const uint32_t at = fc->GetFC();
        if (at > P || (at == P && thresholdFc <= P)) fc->SetFC(at + b * length);
    }
}

void DOCDocument::ExpandSections(uint32_t cp, uint32_t length) {
    const uint32_t count = m_pSections->count();
    for (uint32_t i = 0; i < count; ++i) {
        Object* entry = m_pSections->objectAtIndex(i);
        if (RirizoReruzu::IsNull(entry)) continue;
        auto* section = static_cast<SEPX*>(entry);
        if (section->m_cpMin_ > cp) section->m_cpMin_ += length;
        if (section->m_cpMax_ > cp || (section->m_cpMax_ == cp && i + 1 == count)) section->m_cpMax_ += length;
    }
}

namespace {

// The note and comment stories: their terminator is a last plex element of their own, added
// with the mark when the first note arrives and removed with the last.
void insertNoteTerminator(DOCDocument* document, uint32_t count, PLC* textPlex, uint32_t storyOffset,
                          void (DOCDocument::*deleteText)(uint32_t, uint32_t),
                          void (DOCDocument::*insertText)(const String*, uint32_t, bool)) {
    if (count == 0) return;
    if (count == 1) {
        (document->*deleteText)(0, 1);
        return;
    }
    if (!textPlex || textPlex->m_uiElements != 1) return;
    Ref<String> mark = make<String>(&kInsertParagraphMark, 1);
    (document->*insertText)(mark.get(), count, true);
    textPlex->AddElementEx(count, nullptr, 0, false, 0);
    document->SplitParagraphFKPAndPXAtOffset(storyOffset + count);
}

}  // namespace

void DOCDocument::AddOrDeleteFootnoteDocumentTerminatorAsNecessary() {
    insertNoteTerminator(this, m_pFIB->ccpFtn, m_pPlcffndTxt.get(), GetFootnoteDocumentOffset(),
                         &DOCDocument::DeleteFootnoteText, &DOCDocument::InsertFootnoteText);
}

void DOCDocument::AddOrDeleteEndnoteDocumentTerminatorAsNecessary() {
    insertNoteTerminator(this, m_pFIB->ccpEdn, m_pPlcfendTxt.get(), GetEndnoteDocumentOffset(),
                         &DOCDocument::DeleteEndnoteText, &DOCDocument::InsertEndnoteText);
}

void DOCDocument::AddOrDeleteCommentDocumentTerminatorAsNecessary() {
    insertNoteTerminator(this, m_pFIB->ccpAtn, m_pPlcfandTxt.get(), GetAnnotationDocumentOffset(),
                         &DOCDocument::DeleteCommentText, &DOCDocument::InsertCommentText);
}

void DOCDocument::AddOrDeleteTextboxDocumentTerminatorAsNecessary() {
    const uint32_t count = m_pFIB->ccpTxbx;
    if (count == 0) return;
    if (count == 1) {
        DeleteTextboxText(0, 1);
        return;
    }
    PLC* boxes = m_pPlcftxbxTxt.get();
    if (!boxes || boxes->m_uiElements == 0 || !boxes->m_pCPs) return;
    if (boxes->m_pCPs[boxes->m_uiElements - 1] != count) return;
    Ref<String> mark = make<String>(&kInsertParagraphMark, 1);
    InsertTextboxText(mark.get(), count, true);
    SplitParagraphFKPAndPXAtOffset(GetTextboxDocumentOffset() + count + 1);
}

void DOCDocument::AddOrDeleteDocumentTerminatorAsNecessary() {
    const FIB* fib = m_pFIB.get();
    const uint64_t others =
        uint64_t(fib->ccpFtn) + fib->ccpHdd + fib->ccpMcr + fib->ccpAtn + fib->ccpEdn + fib->ccpTxbx + fib->ccpHdrTxbx;
    const uint64_t end = fib->ccpText + others;
    if (others != 0 && m_cpFullTextLength <= end) {
        if (end > m_cpFullTextLength) return;  // the stories claim more than the text holds
        const char16_t mark = kInsertParagraphMark;
        InsertTextIntoTextBuffer(&mark, 1, true, uint32_t(end));
        DoInsertedDocumentContent(uint32_t(end), 1, kInsertJoinBefore);
        SplitParagraphFKPAndPXAtOffset(uint32_t(end));
    } else if (others == 0 && m_cpFullTextLength > fib->ccpText) {
        DeleteFromTextBuffer(m_cpFullTextLength - 1, 1);
        // The runs lose the character with the text, so that they never reach past it.
        ContractPXCPs(m_pPAPXFKPs_.get(), m_cpFullTextLength, 1);
        ContractPXCPs(m_pCHPXFKPs_.get(), m_cpFullTextLength, 1);
        ContractPLC(m_pCLX->m_pPCDT->m_pPlcPcd.get(), m_cpFullTextLength - 1, 1);
    }
}

void DOCDocument::EnsurePlcTxBxTxtTerminated() {
    PLC* boxes = m_pPlcftxbxTxt.get();
    if (!boxes || boxes->m_uiElements == 0 || !boxes->m_pCPs) return;
    const uint32_t n = boxes->m_uiElements;
    if (n - 1 >= boxes->m_pElements->count()) return;
    Object* last = boxes->m_pElements->objectAtIndex(n - 1);
    if (RirizoReruzu::IsNull(last)) return;
    auto* story = static_cast<FTXBXS*>(last);
    if (story->fReusable || !dynamic_cast<FTXBXNonReusable*>(story->ftxbxsunion.get())) return;
    Ref<FTXBXS> closing = make<FTXBXS>();
    Ref<FTXBXSReusable> reusable = make<FTXBXSReusable>();
    reusable->iNextReuse = -1;
    reusable->cReusable = 0;
    closing->ftxbxsunion = reusable;
    closing->fReusable = false;
    closing->lid = 0;
    const uint32_t at = boxes->m_pCPs[n];
    boxes->AddElementEx(at, std::move(closing), 0, true, int32_t(m_cpFullTextLength - at));
}

void DOCDocument::EnsurePlcTxBxBkdTerminated() {
    PLC* breaks = m_pPlcftxbxBkd.get();
    if (!breaks || breaks->m_uiElements == 0 || !breaks->m_pCPs) return;
    const uint32_t n = breaks->m_uiElements;
    if (n - 1 >= breaks->m_pElements->count()) return;
    Object* last = breaks->m_pElements->objectAtIndex(n - 1);
    if (RirizoReruzu::IsNull(last) || static_cast<Tbkd*>(last)->itxbxs == -1) return;
    Ref<Tbkd> closing = make<Tbkd>();
    closing->itxbxs = -1;
    const uint32_t at = breaks->m_pCPs[n];
    breaks->AddElementEx(at, std::move(closing), 0, true, int32_t(m_cpFullTextLength - at));
}

}  // namespace tsr
