// Footnotes and endnotes: the note goes into the model first, then into the kept file, and the
// registry of the content numbers them in glyph order.
#include <utility>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/edit/ItemPlacement.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/PositionStory.h"

namespace tsr {

namespace {

FootEndNote* insertFootEndNote(DocumentContent* content, DocumentPosition* position, const String* text, bool endnote) {
    Paragraph1* paragraph = content->SplitTextRun(position, -1);
    if (!paragraph) return nullptr;
    auto note = make<FootEndNote>(endnote);
    note->SetText_(text);
    const int32_t index = paragraph->GetIndexOfObjectAtLocation(position);
    paragraph->AddObject_(note.get(), index < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(index));
    paragraph->ContentLengthChanged(position->GetGlyphOffset(), 1, false, false);
    content->ClearCache();
    return note.get();
}

// The note's reference goes where the position is; the note has just been put there, so the DOC
// position is that of the note's own mark.
void writeFootEndNote(DocumentContent* content, DocumentPosition* position, const String* text, bool endnote,
                      DOCXParagraphObject* before) {
    Document1* document = content->GetDocument();
    if (!document) return;
    position->ClearCache();
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        if (!docFileTakesObjectAt(content, position)) return;
        const uint32_t cp = position->GetDOCOffset();
        if (endnote) doc->AddEndnote(cp, text);
        else doc->AddFootnote(cp, text);
        return;
    }
    DOCXDocument* docx = document->GetDOCXDocument();
    if (!docx) return;
    auto holder = make<ObjectRef>();
    const int32_t offset = document->ConvertGlyphOffsetToDOCXOffset(position->GetGlyphOffset(), holder.get());
    auto* paragraph = cast<DOCXParagraph>(holder->Object());
    if (offset < 0 || !paragraph) return;
    if (endnote) docx->AddEndnote(paragraph, static_cast<uint32_t>(offset), text, before);
    else docx->AddFootnote(paragraph, static_cast<uint32_t>(offset), text, before);
}

// The model first, then the kept file at the place the note went to, then the dirty marks.
FootEndNote* addFootEndNoteInStep(DocumentContent* content, DocumentPosition* position, const String* text,
                                  bool endnote) {
    if (!position) return nullptr;
    placeBeforeSpanningFieldEnd(position);
    Ref<DocumentPosition> at = position->copy();
    FootEndNote* note =
        endnote ? content->HighLevelAddEndnote(position, text) : content->HighLevelAddFootnote(position, text);
    if (!note) return nullptr;
    if (endnote) content->LowLevelAddEndnote(at.get(), text);
    else content->LowLevelAddFootnote(at.get(), text);
    content->SetDirty(true, true);
    return note;
}

FootEndNote* footEndNoteAt(MutableArray* registry, uint32_t index) {
    return static_cast<FootEndNote*>(registry->objectAtIndex(index));
}

}  // namespace

FootEndNote* DocumentContent::DoAddFootnote(DocumentPosition* position, const String* text) {
    return addFootEndNoteInStep(this, position, text, false);
}

FootEndNote* DocumentContent::DoAddEndnote(DocumentPosition* position, const String* text) {
    return addFootEndNoteInStep(this, position, text, true);
}

FootEndNote* DocumentContent::HighLevelAddFootnote(DocumentPosition* position, const String* text) {
    return insertFootEndNote(this, position, text, false);
}

FootEndNote* DocumentContent::HighLevelAddEndnote(DocumentPosition* position, const String* text) {
    return insertFootEndNote(this, position, text, true);
}

void DocumentContent::LowLevelAddFootnote(DocumentPosition* position, const String* text, DOCXParagraphObject* before) {
    writeFootEndNote(this, position, text, false, before);
}

DOCXParagraphObject* DocumentContent::LowLevelPutBackNote(DocumentPosition* position, Object* kept,
                                                          DOCXParagraphObject* before) {
    Document1* document = GetDocument();
    DOCXDocument* docx = document && position && !document->m_pDOCDocument ? document->GetDOCXDocument() : nullptr;
    if (!docx) return nullptr;
    position->ClearCache();
    auto holder = make<ObjectRef>();
    const int32_t offset = document->ConvertGlyphOffsetToDOCXOffset(position->GetGlyphOffset(), holder.get());
    auto* paragraph = cast<DOCXParagraph>(holder->Object());
    if (offset < 0 || !paragraph) return nullptr;
    return docx->PutBackNoteReference(paragraph, static_cast<uint32_t>(offset), kept, before);
}

void DocumentContent::LowLevelAddEndnote(DocumentPosition* position, const String* text, DOCXParagraphObject* before) {
    writeFootEndNote(this, position, text, true, before);
}

void DocumentContent::AddedFootEndNoteAtLocation(FootEndNote* note, uint32_t glyphOffset) {
    if (!note) return;
    note->m_uiIndex = 0;
    note->m_uiNoteIndex = 0;
    bool after = false;
    for (uint32_t i = 0; i < m_pFootEndNotes->count(); ++i) {
        FootEndNote* other = footEndNoteAt(m_pFootEndNotes.get(), i);
        if (other == note) continue;
        if (other->GetGlyphOffset() > glyphOffset) after = true;
        FootEndNote* moved = after ? other : note;
        ++moved->m_uiIndex;
        if (other->m_bEndnote == note->m_bEndnote) ++moved->m_uiNoteIndex;
    }
    m_pFootEndNotes->insertObject(Ref<Object>(note), std::min(note->m_uiIndex, m_pFootEndNotes->count()));
}

namespace {

// Whether the node is the last child of its parent, and so on up to the content: a child appended
// to it then comes after everything the content holds.
bool notesAtEndOfContent(BaseChildObject1* node, const BaseChildObject1* content) {
    for (; node && node != content; node = node->GetParent()) {
        BaseChildObject1* parent = node->GetParent();
        if (!parent) return false;
        const uint32_t count = parent->BaseChildObject1::GetObjectCount();
        if (count == 0 || parent->BaseChildObject1::GetObject(count - 1) != node) return false;
    }
    return node == content;
}

// Whether the subtree below the node holds a note or a comment reference.
bool notesSubtreeHoldsRegistered(BaseChildObject1* node) {
    std::vector<BaseChildObject1*> pending{node};
    while (!pending.empty()) {
        BaseChildObject1* each = pending.back();
        pending.pop_back();
        const uint32_t count = each->BaseChildObject1::GetObjectCount();
        for (uint32_t i = 0; i < count; ++i) {
            BaseChildObject1* child = each->BaseChildObject1::GetObject(i);
            if (!child) continue;
            if (cast<FootEndNote>(child) || cast<CommentReference>(child)) return true;
            pending.push_back(child);
        }
    }
    return false;
}

}  // namespace

void DocumentContent::DeferredChildPlaced_(BaseChildObject1* parent, BaseChildObject1* child, bool appended) {
    if (!m_bDeferredPlacedInOrder_ || !child) return;
    if (cast<FootEndNote>(child) || cast<CommentReference>(child)) {
        if (appended && notesAtEndOfContent(parent, this)) m_deferredPlaced_.emplace_back(child);
        else m_bDeferredPlacedInOrder_ = false;
    } else if (notesSubtreeHoldsRegistered(child)) {
        m_bDeferredPlacedInOrder_ = false;
    }
}

void DocumentContent::RegisterNotesAndCommentsInOrder_() {
    m_bRegistrationDeferred_ = false;
    m_pFootEndNotes->removeAllObjects();
    m_pCommentReferences->removeAllObjects();
    uint32_t footnotes = 0, endnotes = 0;
    auto enter = [&](BaseChildObject1* child) {
        if (auto* note = cast<FootEndNote>(child)) {
            note->m_uiIndex = m_pFootEndNotes->count();
            note->m_uiNoteIndex = note->m_bEndnote ? endnotes++ : footnotes++;
            m_pFootEndNotes->addObject(Ref<Object>(note));
        } else if (auto* reference = cast<CommentReference>(child)) {
            m_pCommentReferences->addObject(Ref<Object>(reference));
        }
    };
    std::vector<Ref<BaseChildObject1>> placed = std::move(m_deferredPlaced_);
    m_deferredPlaced_.clear();
    const bool inOrder = m_bDeferredPlacedInOrder_;
    m_bDeferredPlacedInOrder_ = true;
    if (inOrder) {
        // Each was the last thing in the content when placed; one taken out since is left out.
        for (const Ref<BaseChildObject1>& each : placed)
            if (each->GetTopLevelParent_() == this) enter(each.get());
        return;
    }
    // Depth first, children in order, with a stack of its own: the order of the tree is the
    // order of the glyph offsets, and nesting from a file is not bounded here.
    std::vector<std::pair<BaseChildObject1*, uint32_t>> stack{{this, 0}};
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        if (next >= node->BaseChildObject1::GetObjectCount()) {
            stack.pop_back();
            continue;
        }
        BaseChildObject1* child = node->BaseChildObject1::GetObject(next++);
        if (!child) continue;
        enter(child);
        stack.emplace_back(child, 0);
    }
}

void DocumentContent::RemovedFootEndNote(FootEndNote* note) {
    // Placed again later, it would be listed twice.
    if (m_bRegistrationDeferred_) m_bDeferredPlacedInOrder_ = false;
    const int64_t found = m_pFootEndNotes->indexOfObjectIdenticalTo(note);
    if (found < 0) return;
    Ref<FootEndNote> held(note);
    m_pFootEndNotes->removeObjectAtIndex(static_cast<uint32_t>(found));
    for (uint32_t i = static_cast<uint32_t>(found); i < m_pFootEndNotes->count(); ++i) {
        FootEndNote* later = footEndNoteAt(m_pFootEndNotes.get(), i);
        --later->m_uiIndex;
        if (later->m_bEndnote == note->m_bEndnote) --later->m_uiNoteIndex;
    }
}

}  // namespace tsr
