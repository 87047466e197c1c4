/*
 * Names the author of a review object and carries out the decision on a tracked change. A change
 * holds a list of stamped leaves. The public accept and reject calls record an undo action when
 * undo is on, then hand over to the Do methods, which walk the list leaf by leaf. For each leaf
 * the kept DOC file, or else the DOCX package, is written first and the model is altered after,
 * because the place in the file is worked out from where the leaf still stands in its paragraph.
 * An accepted insertion and a rejected deletion stay as visible text; the other two outcomes take
 * the leaf out.
 */
#include "engine/richtext/model/ReviewObjectBase.h"

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXModifier.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/PositionStory.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/TextRunBase.h"
#include "engine/richtext/model/Tsr_TrackChangeInfo.h"
#include "engine/richtext/undo/DocTrackChangeUndoActions.h"

namespace tsr {

namespace {

// Counted in letters, not UTF-16 units: nine letters that each need a surrogate pair give a string
// of 18 units.
constexpr uint32_t kMaximumReviewInitials = 9;

// The range from tab to carriage return also takes in line feed, vertical tab and form feed. A
// no-break space is not in the set, so two words joined by one give a single initial.
bool separatesAuthorNameWords(char32_t c) {
    return c == U' ' || (c >= U'\t' && c <= U'\r') || c == U'\u2002' || c == U'\u2003';
}

bool isLeadingSurrogateUnit(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isTrailingSurrogateUnit(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

DocumentObject1* parentParagraphOfLeaf(ParagraphObject* leaf) { return cast<DocumentObject1>(leaf->GetParent()); }

DOCXDocumentObject* docxObjectOfParagraph(DocumentObject1* paragraph) {
    return paragraph ? paragraph->GetDOCXDocumentObject() : nullptr;
}

// Both offsets must be counted from the same story start. A leaf at 120 in a paragraph at 100
// gives 20.
uint32_t offsetInParentParagraph(ParagraphObject* leaf, DocumentObject1* paragraph) {
    return paragraph ? leaf->GetGlyphOffset() - paragraph->GetGlyphOffset() : 0;
}

// The package paragraph holding the leaf, with the leaf's offset in it: a complex field's first
// result paragraph has none of its own, the package holding its runs in the paragraph the field
// starts in.
DOCXDocumentObject* docxObjectHoldingLeaf(ParagraphObject* leaf, uint32_t* offset) {
    DocumentObject1* paragraph = parentParagraphOfLeaf(leaf);
    // A Paragraph1 works out the offset itself, since the package paragraph it names may begin
    // before the leaf's own parent. Any other parent is its own holder.
    if (auto* inner = cast<Paragraph1>(paragraph)) return inner->GetDOCXObjectHoldingChild(leaf, offset);
    *offset = offsetInParentParagraph(leaf, paragraph);
    return docxObjectOfParagraph(paragraph);
}

// The kept file's side of deciding on an inserted leaf: DOC first, else the package.
void mirrorInsertionDecision(DOCDocument* doc, DOCXDocument* docx, ParagraphObject* leaf, bool accept) {
    // Borrowed from the leaf: the caller may clear the leaf's stamp only after this call.
    Tsr_TrackChangeInfo* stamp = leaf->m_pTrackInsertInfo.get();
    if (doc) {
        uint32_t cp = 0;
        // For a leaf in a header the file has no text for, docFileCpOfNode has by now marked the
        // document to be saved from the model, so leaving here loses nothing.
        if (!docFileCpOfNode(leaf, &cp)) return;
        // The DOC file is addressed by CP and DOC length, the package below by offset in the
        // paragraph and glyph length. The two measures must not be mixed.
        if (accept) doc->AcceptTrackInsertTextChange(stamp, cp, leaf->GetDOCLength());
        else doc->RejectTrackInsertTextChange(stamp, cp, leaf->GetDOCLength());
        return;
    }
    if (!docx) return;
    uint32_t offset = 0;
    DOCXDocumentObject* docxParagraph = docxObjectHoldingLeaf(leaf, &offset);
    if (accept) DOCXModifier::AcceptTrackInsertTextChange(docx, stamp, docxParagraph, offset, leaf->GetGlyphLength());
    else DOCXModifier::RejectTrackInsertTextChange(docx, stamp, docxParagraph, offset, leaf->GetGlyphLength());
}

}  // namespace

ReviewObjectBase::ReviewObjectBase(Document1* document) : m_pDocument_(document) {}

ReviewObjectBase::~ReviewObjectBase() = default;

Ref<DocumentRange> ReviewObjectBase::newRange() {
    Document1* document = GetDocument();
    if (!document) return nullptr;
    return document->newRange(GetGlyphOffset(), GetGlyphAfterOffset());
}

String* ReviewObjectBase::GetAuthor() {
    const uint32_t index = GetAuthorIndex();
    Document1* document = GetDocument();
    // 0xFFFFFFFF is what GetAuthorIndex returns for no author, and it must not reach the author
    // list as an index.
    if (index == 0xFFFFFFFFu || !document) return nullptr;
    return document->GetAuthor(index);
}

// Gives an empty string, not null, when there is no author. Letter case is kept: "red green Blue"
// gives "rgB". Several separators in a row only set the word-start flag again, so they add
// nothing.
Ref<MutableString> ReviewObjectBase::GetAuthorInitials() {
    Ref<MutableString> initials = MutableString::create();
    const String* author = GetAuthor();
    if (!author) return initials;
    const std::u16string& name = author->u16();
    bool atWordStart = true;
    uint32_t taken = 0;
    for (size_t i = 0; i < name.size() && taken < kMaximumReviewInitials;) {
        // The bounds test comes before the look at the next unit, so a leading surrogate at the
        // very end of the name is taken as a single unit.
        const bool pair =
            isLeadingSurrogateUnit(name[i]) && i + 1 < name.size() && isTrailingSurrogateUnit(name[i + 1]);
        const size_t units = pair ? 2 : 1;
        if (separatesAuthorNameWords(name[i])) {
            atWordStart = true;
        } else {
            if (atWordStart) {
                initials->append(std::u16string_view(name).substr(i, units));
                ++taken;
            }
            atWordStart = false;
        }
        i += units;
    }
    return initials;
}

// Starts with one leaf at most; further ones come through AddParagraphObjects. With no first leaf
// the list is empty, and the offset and length are then 0 and the description null.
TrackChangeObject::TrackChangeObject(Document1* document, bool isDelete, Tsr_TrackChangeInfo* info,
                                     ParagraphObject* first)
    : ReviewObjectBase(document),
      m_bDelete(isDelete),
      m_pTrackChangeInfo(info),
      m_pParagraphObjects(MutableArray::create()) {
    if (first) m_pParagraphObjects->addObject(Ref<Object>(first));
}

TrackChangeObject::~TrackChangeObject() = default;

Tsr_TrackChangeInfo* TrackChangeObject::GetTrackChangeInfo() const { return m_pTrackChangeInfo.get(); }

ParagraphObject* TrackChangeObject::GetParagraphObject(uint32_t index) const {
    if (index >= m_pParagraphObjects->count()) return nullptr;
    return cast<ParagraphObject>(m_pParagraphObjects->objectAtIndex(index));
}

// Asked of the first leaf on each call, so it follows edits made before the change. The leaf
// earliest in the text therefore has to be first in the list.
uint32_t TrackChangeObject::GetGlyphOffset() {
    ParagraphObject* first = GetParagraphObject(0);
    return first ? first->GetGlyphOffset() : 0;
}

// A sum over the leaves, not a distance: 3 and 2 glyphs give 5. Offset plus length is the end of
// the last leaf only when the leaves adjoin.
uint32_t TrackChangeObject::GetGlyphLength() {
    uint32_t length = 0;
    for (uint32_t i = 0; i < GetParagraphObjectCount(); ++i) length += GetParagraphObject(i)->GetGlyphLength();
    return length;
}

uint32_t TrackChangeObject::GetAuthorIndex() {
    return m_pTrackChangeInfo ? m_pTrackChangeInfo->m_uiAuthorIndex : 0xFFFFFFFFu;
}

Date* TrackChangeObject::GetTimestamp() {
    return m_pTrackChangeInfo ? m_pTrackChangeInfo->m_pdtTimestamp_.get() : nullptr;
}

// Null means no leaves at all; leaves without text give an empty string. With a maximum of 5,
// "abc" followed by "defg" is cut to "abcde" and later leaves are not looked at.
Ref<String> TrackChangeObject::GetDescription(uint32_t maximumLength) {
    if (GetParagraphObjectCount() == 0) return nullptr;
    std::u16string description;
    for (uint32_t i = 0; i < GetParagraphObjectCount(); ++i) {
        // Only runs have a text; any other stamped leaf adds nothing.
        if (auto* run = cast<TextRunBase>(GetParagraphObject(i))) {
            if (const MutableString* text = run->GetText()) description += text->u16();
        }
        if (description.size() > maximumLength) {
            description.resize(maximumLength);
            break;
        }
    }
    return String::create(std::move(description));
}

void TrackChangeObject::AcceptChange() {
    Document1* document = GetDocument();
    if (!document) return;
    InternalCallsScope internalCalls(document);
    Document1::EditNoticeScope notice(document, nullptr, nullptr);
    // The undo action is made while the leaves still stand in their paragraphs with their stamps;
    // the decision below changes both.
    if (document->GetUndoEnabled())
        document->RegisterUndoAction_(make<DocAcceptTrackChangeUndoAction>(document, this).get());
    DoAcceptChange();
    notice.Done();
}

void TrackChangeObject::RejectChange() {
    Document1* document = GetDocument();
    if (!document) return;
    InternalCallsScope internalCalls(document);
    Document1::EditNoticeScope notice(document, nullptr, nullptr);
    // Recorded before the decision for the same reason as in AcceptChange.
    if (document->GetUndoEnabled())
        document->RegisterUndoAction_(make<DocRejectTrackChangeUndoAction>(document, this).get());
    DoRejectChange();
    notice.Done();
}

void TrackChangeObject::DoAcceptChange() {
    Document1* document = GetDocument();
    if (!document) return;
    DOCDocument* doc = document->m_pDOCDocument.get();
    DOCXDocument* docx = document->GetDOCXDocument();
    // The list holds the leaves while they leave their paragraphs.
    Ref<MutableArray> leaves = m_pParagraphObjects;
    for (uint32_t i = 0; i < leaves->count(); ++i) {
        Ref<ParagraphObject> leaf(cast<ParagraphObject>(leaves->objectAtIndex(i)));
        if (!leaf) continue;
        DocumentObject1* paragraph = parentParagraphOfLeaf(leaf.get());
        if (!m_bDelete) {
            mirrorInsertionDecision(doc, docx, leaf.get(), true);
            // Dropping the stamp is all the model needs: the text is already visible and becomes
            // ordinary text.
            leaf->m_pTrackInsertInfo = nullptr;
            continue;
        }
        // Looked up anew for each leaf, because the removal of an earlier leaf moves the CPs of
        // those after it.
        if (uint32_t cp = 0; doc) {
            if (docFileCpOfNode(leaf.get(), &cp))
                doc->AcceptTrackDeleteContentChange(leaf->m_pTrackDeleteInfo_.get(), cp, leaf->GetDOCLength());
        } else if (docx && leaf->GetDOCXParagraphObject()) {
            // A leaf the package never held (made in the model alone) has nothing to remove there.
            auto* hidden = cast<HiddenTextRun>(leaf.get());
            // Only a hidden run has a text length to pass; any other deleted leaf passes 0.
            docx->AcceptTrackDeleteContentChange(docxObjectOfParagraph(paragraph), leaf->GetDOCXParagraphObject(),
                                                 hidden ? hidden->GetTextLength() : 0);
            leaf->SetDOCXParagraphObject(nullptr);
        }
        leaf->DeleteObjectFromParent(true);
    }
    document->SetDirty();
}

void TrackChangeObject::DoRejectChange() {
    Document1* document = GetDocument();
    if (!document) return;
    DOCDocument* doc = document->m_pDOCDocument.get();
    DOCXDocument* docx = document->GetDOCXDocument();
    Ref<MutableArray> leaves = m_pParagraphObjects;
    for (uint32_t i = 0; i < leaves->count(); ++i) {
        Ref<ParagraphObject> leaf(cast<ParagraphObject>(leaves->objectAtIndex(i)));
        if (!leaf) continue;
        DocumentObject1* paragraph = parentParagraphOfLeaf(leaf.get());
        if (!m_bDelete) {
            // Must come before the removal, while the leaf still has a parent paragraph and an
            // offset.
            mirrorInsertionDecision(doc, docx, leaf.get(), false);
            leaf->DeleteObjectFromParent(true);
            continue;
        }
        auto* hidden = cast<HiddenTextRun>(leaf.get());
        // Only a hidden run can be turned back into visible text; any other leaf of a deletion is
        // left as it is.
        if (!hidden || !paragraph) continue;
        const uint32_t n = hidden->GetTextLength();
        if (uint32_t cp = 0; doc) {
            if (docFileCpOfNode(hidden, &cp))
                doc->RejectTrackDeleteContentChange(hidden->m_pTrackDeleteInfo_.get(), cp, hidden->GetDOCLength());
        } else if (docx && hidden->GetDOCXParagraphObject()) {
            uint32_t offset = 0;
            DOCXDocumentObject* docxParagraph = docxObjectHoldingLeaf(hidden, &offset);
            docx->RejectTrackDeleteContentChange(docxParagraph, hidden->GetDOCXParagraphObject(), offset, n);
        }
        const int32_t index = paragraph->GetObjectIndex(hidden);
        if (index < 0) continue;
        // Taken before the swap, as the hidden run has no place in the paragraph after it.
        const uint32_t at = hidden->GetGlyphOffset();
        Ref<TextRun> visible = hidden->CreateTextRun();
        // Text that was inserted and then deleted under tracking goes back to being an undecided
        // insertion, so its insertion stamp moves to the new run.
        visible->m_pTrackInsertInfo = hidden->m_pTrackInsertInfo;
        paragraph->DeleteObject(static_cast<uint32_t>(index));
        paragraph->AddObject_(visible.get(), static_cast<uint32_t>(index));
        // The hidden run showed no glyphs and the visible one shows n, so what follows moves on:
        // with n = 5, a leaf at 40 is then at 45.
        paragraph->ContentLengthChanged(at, static_cast<int32_t>(n), false, true);
    }
    document->SetDirty();
}

// Appends the other's leaves after the own ones and leaves the other's list as it was. Adding a
// change to itself is ruled out, as it would list its leaves twice.
void TrackChangeObject::AddParagraphObjects(TrackChangeObject* other) {
    if (other && other != this) m_pParagraphObjects->addObjectsFromArray(other->m_pParagraphObjects.get());
}

// Matches by object number, not by pointer, since the old node has been replaced. The walk does
// not stop at the first match, and an object that is not a leaf changes nothing.
void TrackChangeObject::UpdateObjectNumber(uint32_t oldNumber, uint32_t, Object* object) {
    auto* node = cast<ParagraphObject>(object);
    if (!node) return;
    for (uint32_t i = 0; i < GetParagraphObjectCount(); ++i) {
        if (GetParagraphObject(i)->m_ulObjectNumber == oldNumber)
            m_pParagraphObjects->replaceObjectAtIndex(i, Ref<Object>(node));
    }
}

}  // namespace tsr
