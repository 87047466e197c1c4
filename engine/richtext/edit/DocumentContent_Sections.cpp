// Section-level edits: columns of sections, section marks, page and column breaks. The kept file
// is written first, while the position still describes the unchanged model.
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/edit/ItemPlacement.h"
#include "engine/richtext/edit/MirroredRemoval.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/PositionStory.h"
#include "engine/richtext/model/Section1.h"

namespace tsr {

namespace {

// The break type as the DOC section property sbkc and as the package's name; other values are a
// continuous break.
uint8_t sectionBreakSbkc(int32_t type) { return type >= 0 && type <= 4 ? static_cast<uint8_t>(type) : 0; }

const char16_t* sectionBreakTypeName(int32_t type) {
    switch (type) {
        case 1: return u"nextColumn";
        case 2: return u"nextPage";
        case 3: return u"evenPage";
        case 4: return u"oddPage";
        default: return u"continuous";
    }
}

uint32_t sectionIndexOf(Section1* section) { return static_cast<uint32_t>(section->GetIndexInParent()); }

// Right after a field whose result runs over package paragraphs, the model's paragraph is linked to
// the field's first package paragraph, which ends inside the result: a break there cuts the package
// paragraph the field ends in, at its end, as Return does. Null elsewhere.
DOCXParagraph* sectionBreakFieldEndParagraph(DocumentPosition* position) {
    auto* paragraph = cast<Paragraph1>(position->GetDocumentObject(0));
    return paragraph ? paragraph->GetDOCXParagraphOfFieldEndingAt(position->GetGlyphOffset()) : nullptr;
}

// Puts a one-glyph leaf at the position in the model.
void insertBreakLeaf(DocumentContent* content, DocumentPosition* position, Ref<ParagraphObject> leaf) {
    const uint32_t g = position->GetGlyphOffset();
    Paragraph1* paragraph = content->SplitTextRun(position, -1);
    if (!paragraph) return;
    const int32_t index = paragraph->GetIndexOfObjectAtLocation(position);
    paragraph->AddObject_(leaf.get(), index < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(index));
    paragraph->ContentLengthChanged(g, 1, false, false);
    content->ClearCache();
}

void insertBreakIntoKeptFile(DocumentContent* content, DocumentPosition* position, char16_t mark, bool page) {
    Document1* document = content->GetDocument();
    if (!document) return;
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        // A break is a character of the text: a header's goes into the file's header story.
        BaseChildObject1* story = storyOfPositionOr(content, position);
        if (cast<HeaderFooter1>(story)) {
            return docInsertHeaderText(doc, story, String::create(std::u16string_view(&mark, 1)).get(),
                                       docCpOfGlyph(story, position->GetGlyphOffset()));
        }
        if (!docFileTakesObjectAt(content, position)) return;
        doc->InsertMainDocumentText(String::create(std::u16string_view(&mark, 1)).get(), position->GetDOCOffset(),
                                    false);
        return;
    }
    DOCXDocument* docx = document->GetDOCXDocument();
    uint32_t offset = 0;
    DOCXParagraph* docxParagraph = docx ? DOCXParagraphAtPosition(position, &offset) : nullptr;
    if (!docxParagraph) return;
    if (page) docx->AddPageBreak(docxParagraph, offset);
    else docx->AddColumnBreak(docxParagraph, offset);
}

}  // namespace

void DocumentContent::DoSetSectionColumns(DocumentPosition* start, DocumentPosition* end, uint32_t columns) {
    if (!start || !end) return;
    HighLevelSetSectionColumns(start, end, columns);
    LowLevelSetSectionColumns(start, end, columns);
    SetDirty(true, true);
}

void DocumentContent::HighLevelSetSectionColumns(DocumentPosition* start, DocumentPosition* end, uint32_t columns) {
    Section1* first = start->GetSection();
    Section1* last = end->GetSection();
    if (!first) return;
    first->SetColumnCount_(columns);
    if (first == last) return;
    for (Section1* section = first->GetNextSection(); section; section = section->GetNextSection()) {
        if (section == last) {
            if (!end->IsAtStartOfSection()) section->SetColumnCount_(columns);
            return;
        }
        section->SetColumnCount_(columns);
    }
}

void DocumentContent::LowLevelSetSectionColumns(DocumentPosition* start, DocumentPosition* end, uint32_t columns) {
    Document1* document = GetDocument();
    if (!document) return;
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        doc->SetSectionColumns(start->GetDOCOffset(), end->GetDOCOffset(), static_cast<int32_t>(columns));
        return;
    }
    DOCXDocument* docx = document->GetDOCXDocument();
    if (!docx) return;
    Paragraph1* first = start->GetParagraph();
    Paragraph1* last = end->GetParagraph();
    const bool includeEnd = !(end->IsAtStartOfParagraph() && last != first);
    docx->SetSectionColumns(first ? cast<DOCXParagraph>(first->GetDOCXDocumentObject()) : nullptr,
                            last ? cast<DOCXParagraph>(last->GetDOCXDocumentObject()) : nullptr, includeEnd, columns);
}

Section1* DocumentContent::DoAddSectionBreak(DocumentPosition* position, int32_t type) {
    if (!position || !position->GetSection()) return nullptr;
    placeBeforeEnclosingField(position);
    DOCXParagraph* fieldEnd = sectionBreakFieldEndParagraph(position);
    Ref<Object> docxParagraph = LowLevelAddSectionBreak(position, type);
    Paragraph1* before = position->GetParagraph();
    Paragraph1* made = HighLevelAddSectionBreak(position, type);
    LowLevelAddSectionBreakFixup(before, made, std::move(docxParagraph), fieldEnd);
    SetDirty(true, true);
    position->ClearCache();
    return position->GetSection();
}

Paragraph1* DocumentContent::HighLevelAddSectionBreak(DocumentPosition* position, int32_t type) {
    Section1* section = position->GetSection();
    BaseChildObject1* object = position->GetDocumentObject(0);
    if (!section || !object) return nullptr;
    const uint32_t objectAfter = object->GetGlyphAfterOffset();
    const uint32_t sectionAfter = section->GetGlyphAfterOffset();
    auto* paragraph = cast<Paragraph1>(object);
    const bool paragraphEndedSection = paragraph && !paragraph->GetHasEndMarker();
    Paragraph1* made = HighLevelCreateParagraph(position, -1);
    if (!made) return nullptr;
    // Which of the two comes first is told by their order, not their offsets: an empty paragraph
    // the section's mark ends lies at the same offset as the new one made after it.
    const bool madeAfter = made->GetIndexInParent() > object->GetIndexInParent();
    if (madeAfter) {
        // The new paragraph holds the text after the position: the section mark ends the first
        // half, and the new paragraph ends the new section where the first half ended the old one.
        if (paragraph) paragraph->m_bHasEndMarker = false;
        if (paragraphEndedSection) made->m_bHasEndMarker = false;
    } else {
        made->m_bHasEndMarker = false;
        if (paragraph && objectAfter < sectionAfter - 1) paragraph->m_bHasEndMarker = true;
    }
    DoClearCache();

    Section1* next = NewSection(sectionIndexOf(section) + 1);
    next->SetBreakType_(type);
    next->SetColumnCount_(section->GetColumnCount());
    if (Ref<PaperInfo> paper = section->GetPaperInfo()) next->SetPaperInfo_(cast<PaperInfo>(paper->copy().get()));
    if (section->m_pMarginInfo) next->SetMarginInfo_(cast<MarginInfo>(section->m_pMarginInfo->copy().get()));
    // The new section takes the paragraph after the break and all that follows it.
    BaseChildObject1* from = madeAfter ? static_cast<BaseChildObject1*>(made) : object;
    if (from) {
        for (uint32_t index = static_cast<uint32_t>(from->GetIndexInParent()); index < section->objects->count();) {
            section->MoveObject(section->GetObjectEx(index), index, next, 0xFFFFFFFFu);
        }
    }
    DoClearCache();
    position->ClearCache();
    position->Move(1);
    return made;
}

Ref<Object> DocumentContent::LowLevelAddSectionBreak(DocumentPosition* position, int32_t type) {
    Document1* document = GetDocument();
    if (!document) return nullptr;
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        doc->AddSectionBreak(position->GetDOCOffset(), sectionBreakSbkc(type));
        return nullptr;
    }
    DOCXDocument* docx = document->GetDOCXDocument();
    auto* object = docx ? cast<DocumentObject1>(position->GetDocumentObject(0)) : nullptr;
    if (!object) return nullptr;
    Ref<String> name = String::create(std::u16string_view(sectionBreakTypeName(type)));
    if (DOCXParagraph* fieldEnd = sectionBreakFieldEndParagraph(position))
        return Ref<Object>(docx->AddSectionBreak(fieldEnd, fieldEnd->GetGlyphLength(), name.get()));
    // The model cuts the paragraph as Return does, and its deleted text stays where Return leaves it.
    auto* paragraph = cast<Paragraph1>(object);
    DOCXParagraphObject* kept = paragraph ? paragraph->GetDOCXObjectKeptBeforeCut(
                                                position->GetGlyphOffset(), position->GetAfterParagraphObject(), false)
                                          : nullptr;
    return Ref<Object>(docx->AddSectionBreak(object->GetDOCXDocumentObject(),
                                             position->GetGlyphOffset() - object->GetGlyphOffset(), name.get(), kept));
}

void DocumentContent::LowLevelAddSectionBreakFixup(Paragraph1* before, Paragraph1* made, Ref<Object> docxParagraph,
                                                   DOCXParagraph* fieldEnd) {
    Document1* document = GetDocument();
    auto* newDOCX = cast<DOCXParagraph>(docxParagraph.get());
    if (!document || document->m_pDOCDocument || !document->GetDOCXDocument() || !before || !made || !newDOCX) return;
    auto* earlier = cast<Section1>(before->GetTopLevelContainer());
    auto* later = cast<Section1>(made->GetTopLevelContainer());
    if (!earlier || !later) return;
    // The package paragraph the break cut, which now carries it: the one a field running over
    // package paragraphs ends in when the break came right after such a field.
    auto* beforeDOCX = fieldEnd ? fieldEnd : cast<DOCXParagraph>(before->GetDOCXDocumentObject());
    // The section the break was made in ends where it did; when the split package paragraph was
    // what ended it, the split handed that end to its second half. The noted paragraph's section
    // comes first when the new paragraph went after it (told by order: an empty paragraph and the
    // new one after it lie at one offset).
    const bool notedFirst = earlier->GetIndexInParent() < later->GetIndexInParent();
    DOCXParagraph* oldEnd = (notedFirst ? earlier : later)->GetDOCXParagraph();
    DOCXParagraph* handedOn = oldEnd && oldEnd == beforeDOCX ? newDOCX : oldEnd;
    if (notedFirst) {
        later->SetDOCXParagraph(handedOn);
        earlier->SetDOCXParagraph(beforeDOCX);
        made->SetDOCXDocumentObject(newDOCX);
    } else {
        // The new paragraph went before the noted one and ends the section the break was made
        // in (made's); the noted one went on into the new section, which ends where that section
        // used to. At a paragraph's start the package split it at 0, so its first half (now empty)
        // carries the break and the noted paragraph takes the second; before a table the package
        // made a break paragraph of its own and the table's paragraphs keep theirs.
        Section1* ending = later;
        Section1* following = earlier;
        following->SetDOCXParagraph(handedOn);
        DOCXParagraph* carrier = newDOCX;
        if (cast<Section1>(before->GetParent())) {
            carrier = beforeDOCX;
            before->SetDOCXDocumentObject(newDOCX);
        }
        made->SetDOCXDocumentObject(carrier);
        ending->SetDOCXParagraph(carrier);
    }
}

void DocumentContent::DoDeleteSectionBreak(DocumentPosition* position) {
    Section1* section = position ? position->GetSection() : nullptr;
    if (!section || !section->GetNextSection()) return;
    LowLevelDeleteSectionBreak(position);
    HighLevelDeleteSectionBreak(position);
    SetDirty(true, true);
    position->ClearCache();
}

void DocumentContent::HighLevelDeleteSectionBreak(DocumentPosition* position) {
    Section1* section = position->GetSection();
    Section1* next = section ? section->GetNextSection() : nullptr;
    if (!next) return;
    const uint32_t g = position->GetGlyphOffset();
    BaseChildObject1* last = section->objects && section->objects->count() != 0
                                 ? section->GetObjectEx(section->objects->count() - 1)
                                 : nullptr;
    while (next->objects && next->objects->count() != 0)
        next->MoveObject(next->GetObjectEx(0), 0, section, 0xFFFFFFFFu);
    auto* paragraph = cast<Paragraph1>(last);
    if (paragraph && !paragraph->GetHasEndMarker()) {
        // The section mark ended the paragraph and the next section's first paragraph goes on it.
        auto* following = cast<Paragraph1>(paragraph->GetNextPeerObject());
        if (following) {
            while (following->GetObjectCount() != 0)
                following->MoveObject(following->GetObjectEx(0), 0, paragraph, 0xFFFFFFFFu);
            MirroredRemoval::DropEmptyTextRuns(paragraph);
            paragraph->m_bHasEndMarker = following->GetHasEndMarker();
            following->DeleteObjectFromParent(false);
        } else {
            paragraph->m_bHasEndMarker = true;
        }
    }
    DeleteObject(sectionIndexOf(next));
    section->ContentLengthChanged(g, -1, true, false);
    DoClearCache();
}

void DocumentContent::LowLevelDeleteSectionBreak(DocumentPosition* position) {
    Document1* document = GetDocument();
    Section1* section = position->GetSection();
    if (!document || !section) return;
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        doc->DeleteSectionBreak(position->GetDOCOffset());
        return;
    }
    DOCXDocument* docx = document->GetDOCXDocument();
    Section1* next = section->GetNextSection();
    if (!docx || !next) return;
    docx->DeleteSectionBreak(section->GetDOCXParagraph());
    // The package kept the later section's properties on the merged section: the earlier's hold,
    // as in the model and a DOC file, so its columns are written there again.
    DOCXParagraph* carrier = next->GetDOCXParagraph();
    section->SetDOCXParagraph(carrier);
    next->SetDOCXParagraph(nullptr);
    if (carrier) docx->SetSectionColumns(carrier, carrier, true, section->GetColumnCount());
}

void DocumentContent::DoAddPageBreak(DocumentPosition* position) {
    if (!position || !position->GetParagraph()) return;
    placeBeforeSpanningFieldEnd(position);
    LowLevelAddPageBreak(position);
    HighLevelAddPageBreak(position);
    SetDirty(true, true);
}

void DocumentContent::DoAddColumnBreak(DocumentPosition* position) {
    if (!position || !position->GetParagraph()) return;
    placeBeforeSpanningFieldEnd(position);
    LowLevelAddColumnBreak(position);
    HighLevelAddColumnBreak(position);
    SetDirty(true, true);
}

void DocumentContent::HighLevelAddPageBreak(DocumentPosition* position) {
    insertBreakLeaf(this, position, make<PageBreak>());
}

void DocumentContent::HighLevelAddColumnBreak(DocumentPosition* position) {
    insertBreakLeaf(this, position, make<ColumnBreak>());
}

void DocumentContent::LowLevelAddPageBreak(DocumentPosition* position) {
    insertBreakIntoKeptFile(this, position, 0x0C, true);
}

void DocumentContent::LowLevelAddColumnBreak(DocumentPosition* position) {
    insertBreakIntoKeptFile(this, position, 0x0E, false);
}

}  // namespace tsr
