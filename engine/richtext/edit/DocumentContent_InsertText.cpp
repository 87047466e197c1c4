// Typing: text cut at its paragraph marks, each piece put into a paragraph and each mark making a
// new paragraph. Every step writes the kept file first, measuring in the unchanged model, then
// changes the model, then links the new model objects to what the file step made. The target
// paragraph is found before anything is written, so a position no paragraph can take leaves the
// kept file untouched too.
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/edit/InsertTextHelper.h"
#include "engine/richtext/edit/ItemPlacement.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"

namespace tsr {

namespace {

constexpr char16_t kTypedParagraphMark = 0x0D;

// The table one level deeper than the position's when it starts at the position.
Table1* tableStartingAtTypingPosition(DocumentPosition* position) {
    Table1* table = position->GetTable_(position->m_uiTableLevel + 1);
    return table && table->GetGlyphOffset() == position->GetGlyphOffset() ? table : nullptr;
}

}  // namespace

bool DocumentContent::ValidateInsertTextArguments(DocumentPosition* position, const String* text) {
    if (!position || !text || text->empty()) return false;
    if (text->view().front() == kTypedParagraphMark) {
        if (Table1* table = position->GetTable_(0xFFFFFFFFu)) {
            const uint32_t g = position->GetGlyphOffset();
            while (table && table->GetGlyphOffset() == g) table = table->GetParentTable();
            // Every table around starts here: the caller's level says before which one the mark goes.
            if (!table) return true;
        }
    }
    if (Paragraph1* paragraph = position->GetParagraphEx(false, true))
        position->m_uiTableLevel = paragraph->GetTableLevel();
    return true;
}

void DocumentContent::DoInsertText(DocumentPosition* position, const String* text, InsertTextHelper* helper) {
    if (!position || !text) return;
    const std::u16string_view all = text->view();
    auto insertPiece = [&](std::u16string_view piece) {
        if (piece.empty()) return;
        // A key's text is all one piece: an immutable text serves as itself, not as a copy made
        // and dropped for every keystroke.
        Ref<String> own = piece.size() == all.size() ? text->copy() : String::create(piece);
        TextRun* run = DoInsertParagraphText(position, own.get());
        if (run && helper) helper->AddTextRun(run);
    };
    size_t start = 0;
    for (size_t mark = all.find(kTypedParagraphMark); mark != std::u16string_view::npos;
         mark = all.find(kTypedParagraphMark, start)) {
        insertPiece(all.substr(start, mark - start));
        DoCreateParagraph(position);
        start = mark + 1;
    }
    insertPiece(all.substr(start));
}

TextRun* DocumentContent::DoInsertParagraphText(DocumentPosition* position, const String* text) {
    if (!position || !text || text->empty()) return nullptr;
    position->m_bSkipZeroLengthObjects = false;
    Paragraph1* at = GetOrCreateParagraphAtLocation(position);
    if (!at) return nullptr;
    placeBeforeSpanningFieldEnd(position, at);
    const uint32_t start = position->GetGlyphOffset();
    Ref<Object> cookie = LowLevelInsertParagraphText(nullptr, position, text);
    TextRun* run = HighLevelInsertParagraphText(position, text);
    LowLevelInsertParagraphTextFixup(run, std::move(cookie), position);
    if (!run) return nullptr;
    TrackInsertTextChange(run, position, text);
    SetDirty(true, true);
    placeAtGlyphOffset(position, start + text->length());
    return run;
}

TextRun* DocumentContent::HighLevelInsertParagraphText(DocumentPosition* position, const String* text) {
    Paragraph1* paragraph = GetOrCreateParagraphAtLocation(position);
    return paragraph ? paragraph->InsertText(position, text) : nullptr;
}

Paragraph1* DocumentContent::GetOrCreateParagraphAtLocation(DocumentPosition* position) {
    if (Paragraph1* paragraph = position->GetParagraphEx(false, true)) return paragraph;
    if (!position->IsAtEndOfSection()) return nullptr;
    Section1* section = position->GetSection();
    if (!section) return nullptr;
    if (auto* last = cast<Paragraph1>(section->GetLastObject())) {
        if (!last->GetHasEndMarker()) return last;
    }
    Paragraph1* made = section->NewParagraph(0xFFFFFFFFu);
    made->SetHasEndMarker(false);
    return made;
}

void DocumentContent::LowLevelInsertParagraphTextFixup(TextRun* run, Ref<Object> cookie, DocumentPosition*) {
    Document1* document = GetDocument();
    if (!run || !document || document->m_pDOCDocument || !document->GetDOCXDocument()) return;
    Ref<DOCXParagraphObject> docxRun(cast<DOCXParagraphObject>(cookie.get()));
    if (!docxRun) return;
    // Typed text of another tracking state than the run it lands in gets a run of its own in the
    // model, while the package joined it to the run it went into: that run is cut where the
    // model's begins and ends, so that the new run has its own package run.
    auto* paragraph = cast<Paragraph1>(run->GetParent());
    auto* docxParagraph = paragraph ? cast<DOCXParagraph>(paragraph->GetDOCXDocumentObject()) : nullptr;
    if (docxParagraph && cast<DOCXRun>(docxRun.get())) {
        const uint32_t start = run->GetGlyphOffset() - paragraph->GetGlyphOffset();
        const uint32_t end = start + run->GetGlyphLength();
        const uint32_t at = docxParagraph->GetParagraphObjectOffset(docxRun.get());
        if (at + docxRun->GetGlyphLength() > end) {
            // The package run goes on past the model's: text typed after an object that is no
            // text run (a note or comment reference, a tab, a break, deleted text) starts a run of
            // its own in the model, while the package put it at the start of the run that
            // follows. That run is cut after the text, and the model run that followed takes the
            // cut-off rest.
            Ref<DOCXRun> rest = docxParagraph->SplitRunAtOffset(end);
            for (uint32_t i = static_cast<uint32_t>(run->GetIndexInParent()) + 1;
                 rest && i < paragraph->GetObjectCount(); ++i) {
                auto* next = cast<ParagraphObject>(paragraph->GetObjectEx(i));
                if (next && next->GetDOCXParagraphObject() == docxRun.get()) next->SetDOCXParagraphObject(rest.get());
            }
        }
        if (at != start) {
            if (Ref<DOCXRun> cut = docxParagraph->SplitRunAtOffset(start)) docxRun = cut;
        }
    }
    run->SetDOCXParagraphObject(docxRun.get());
}

void DocumentContent::TrackInsertTextChange(TextRun* run, DocumentPosition* position, const String* text) {
    Document1* document = GetDocument();
    if (!run || !document || !document->m_bTrackChanges) return;
    run->SetupTrackInsertInfo(document);
    LowLevelTrackInsertTextChange(run, position->GetGlyphOffset(), text ? text->length() : 0);
}

Paragraph1* DocumentContent::DoCreateParagraph(DocumentPosition* position) {
    if (!position) return nullptr;
    placeBeforeEnclosingField(position);
    if (!tableStartingAtTypingPosition(position) && !GetOrCreateParagraphAtLocation(position)) return nullptr;
    Ref<Object> cookie = LowLevelCreateParagraph(nullptr, position);
    const uint32_t mark = position->GetGlyphOffset();
    Paragraph1* made = HighLevelCreateParagraph(position, -1);
    placeAtGlyphOffset(position, mark + 1);
    LowLevelCreateParagraphFixup(made, std::move(cookie), position, mark, false);
    PossiblyRemoveListProperty(made);
    SetDirty(true, true);
    return made;
}

Paragraph1* DocumentContent::HighLevelCreateParagraph(DocumentPosition* position, int32_t) {
    const uint32_t o = position->GetGlyphOffset();
    ParagraphObject* after = position->GetAfterParagraphObject();
    Paragraph1* result = PossiblyCreateParagraphBeforeTable(position);
    if (!result) {
        Paragraph1* p = GetOrCreateParagraphAtLocation(position);
        if (!p) return nullptr;
        auto* container = cast<DocumentObjectContainer1>(p->GetParent());
        const uint32_t first = p->GetGlyphOffset();
        const uint32_t end = first + p->GetGlyphLength() - (p->GetHasEndMarker() ? 1 : 0);
        const bool atEnd = o == end;
        if (!container || (!atEnd && o != first)) return p->Split(o, after);

        const auto index = static_cast<uint32_t>(p->GetIndexInParent());
        // At the end of a section's last paragraph, which the section's mark ends, the paragraph
        // gets a mark of its own and the new one after it ends the section, as cutting the kept
        // file's paragraph there gives: with the marks the other way round, the section's last
        // paragraph had a mark and the one before it none.
        const bool endsSection =
            atEnd && !p->GetHasEndMarker() && cast<Section1>(container) && p->IsLastObjectInParent();
        Paragraph1* made = container->NewParagraph(atEnd ? index + 1 : index);
        const CopyParams params = CopyParams::initWithFlags(false, false, false);
        p->Copy_(made, &params);
        made->m_bHasEndMarker = !endsSection;
        if (endsSection) {
            p->m_bHasEndMarker = true;
            p->DoClearCache();
        }
        made->DoClearCache();
        ParagraphStyle1* style = made->GetParagraphStyle();
        bool inList = false, numbered = false;
        if (style && style->GetList(&inList) && inList && style->GetNumbered(&numbered) && numbered) {
            // The new item counts on from the one it was split from, a start of 0 included.
            made->GetOrCreateParagraphStyle()->SetNumber_(0);
            made->GetParagraphStyle()->GetListInfo()->SetNumberFromZero_(false);
        }
        // Typing goes on in the character style of the text the mark was typed next to.
        if (auto* run = cast<TextRun>(atEnd ? p->GetLastObject() : p->GetFirstObject())) {
            TextRun* empty = made->NewTextRun(0xFFFFFFFFu);
            empty->SetStyleClone(run->GetStyle());
        }
        if (after) {
            // Leaves of no length move with the mark: those after the after-object at the end,
            // those up to and including it at the start.
            if (atEnd) {
                for (uint32_t i = p->GetObjectCount(); i > 0; --i) {
                    BaseChildObject1* child = p->GetObjectEx(i - 1);
                    if (!child || child == after || child->GetGlyphLength() != 0) break;
                    p->MoveObject(child, i - 1, made, 0);
                }
            } else {
                while (p->GetObjectCount() != 0) {
                    BaseChildObject1* child = p->GetObjectEx(0);
                    if (!child || child->GetGlyphLength() != 0) break;
                    p->MoveObject(child, 0, made, 0xFFFFFFFFu);
                    if (child == after) break;
                }
            }
        }
        result = made;
    }
    if (BaseChildObject1* container = result->GetParent()) container->ContentLengthChanged(o, 1, false, false);
    return result;
}

Paragraph1* DocumentContent::PossiblyCreateParagraphBeforeTable(DocumentPosition* position) {
    Table1* table = tableStartingAtTypingPosition(position);
    auto* container = table ? cast<DocumentObjectContainer1>(table->GetParent()) : nullptr;
    if (!container) return nullptr;
    return container->NewParagraph(static_cast<uint32_t>(table->GetIndexInParent()));
}

void DocumentContent::PossiblyRemoveListProperty(Paragraph1* paragraph) {
    if (!paragraph) return;
    Paragraph1* previous = paragraph->GetPrevParagraph();
    bool inList = false, previousInList = false;
    if (!previous || previous->GetGlyphLength() != 1) return;
    if (!paragraph->GetParagraphStyle()->GetList(&inList) || !inList) return;
    if (!previous->GetParagraphStyle()->GetList(&previousInList) || !previousInList) return;
    Document1* document = GetDocument();
    if (!document) return;
    auto partial = make<ParagraphStyle1>();
    partial->SetList_(false);
    partial->GetOrCreateMarginInfo()->SetLeftMargin_(0.0);
    // Through the undoable edit, so that it joins the insertion's undo group; the range reaches
    // into the new paragraph, so both take the change.
    Ref<DocumentPosition> start = newOffsetPosition(previous->GetGlyphOffset());
    Ref<DocumentPosition> end = newOffsetPosition(paragraph->GetGlyphOffset() + 1);
    document->SetParagraphStyleEx(start.get(), end.get(), partial.get());
}

}  // namespace tsr
