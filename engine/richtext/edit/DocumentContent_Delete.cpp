// Deleting content: section by section, each section's whole tables first, then paragraph
// stretches and paragraph marks, each with an undo record registered before it changes anything.
// Every stretch writes the kept file first (deleted outright, or marked as a deleted revision
// while changes are tracked), measuring in the unchanged model; then the model changes; then the
// hidden runs the model kept are linked to what the file step made. The start position never
// moves: what follows closes up behind it.
#include <algorithm>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXModifier.h"
#include "engine/formats/docx/DOCXRevision.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/edit/ItemPlacement.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentObject1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/PositionStory.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/TextRunBase.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "engine/richtext/undo/DocDeleteContentUndoAction.h"

namespace tsr {

namespace {

// Whether the paragraph is a field's result paragraph without a mark that another result
// paragraph with a package paragraph of its own follows: the first paragraph of a result running
// over package paragraphs, whose package paragraph (the one the field starts in) has a mark the
// model does not hold.
bool docxResultParagraphWithoutItsMark(Paragraph1* paragraph) {
    auto* next = paragraph ? cast<Paragraph1>(paragraph->GetNextPeerObject()) : nullptr;
    return next && !paragraph->GetHasEndMarker() && cast<FieldContent>(paragraph->GetParent()) &&
           next->GetDOCXDocumentObject();
}

// Calls visit with each paragraph the range [from, to) reaches that may hold a field, a field's
// result paragraph standing for the paragraph holding the field, from the first on.
template <class Visit>
void docxVisitParagraphsHoldingFieldsIn(BaseChildObject1* story, uint32_t from, uint32_t to, Visit visit) {
    for (uint32_t g = from; g < to;) {
        // A section's break is a glyph of no paragraph: the range goes on past it.
        Paragraph1* paragraph = story->GetParagraphAtOffset(g);
        if (!paragraph) {
            ++g;
            continue;
        }
        const uint32_t after = paragraph->GetGlyphOffset() + paragraph->GetGlyphLength();
        if (after <= g) {
            ++g;
            continue;
        }
        if (auto* result = cast<FieldContent>(paragraph->GetParent())) {
            paragraph = cast<Paragraph1>(result->GetParent() ? result->GetParent()->GetParent() : nullptr);
            if (!paragraph) break;
        }
        visit(paragraph);
        g = after;
    }
}

// Calls visit with each result paragraph of the fields the paragraph holds.
template <class Visit>
void docxVisitResultParagraphsOf(Paragraph1* holder, Visit visit) {
    for (uint32_t i = 0; i < holder->GetObjectCount(); ++i) {
        auto* field = cast<Tsr_Field>(holder->GetObjectEx(i));
        FieldContent* result = field ? field->GetFieldContent() : nullptr;
        for (uint32_t r = 0; result && r < result->BaseChildObject1::GetObjectCount(); ++r)
            if (auto* inner = cast<Paragraph1>(result->BaseChildObject1::GetObject(r))) visit(inner);
    }
}

// The last end inside (from, to) of such a result paragraph, or 0 when the range holds none.
uint32_t docxUnmarkedResultParagraphEndIn(BaseChildObject1* story, uint32_t from, uint32_t to) {
    uint32_t found = 0;
    docxVisitParagraphsHoldingFieldsIn(story, from, to, [&](Paragraph1* holder) {
        docxVisitResultParagraphsOf(holder, [&](Paragraph1* paragraph) {
            const uint32_t after = paragraph->GetGlyphOffset() + paragraph->GetGlyphLength();
            if (after > from && after < to && after > found && docxResultParagraphWithoutItsMark(paragraph))
                found = after;
        });
    });
    return found;
}

// The first mark inside [from, to) that a deletion keeps, UINT32_MAX when the range holds none:
// the marks of a field's result paragraphs that have package paragraphs of their own, which the
// field's deletion passes over (the package would join those paragraphs), and the mark of the
// paragraph holding such a field, which has no package mark to take (the package's marks there
// are the result paragraphs' and the one the field starts in, which the model holds no glyph for).
uint32_t docxKeptFieldMarkIn(BaseChildObject1* story, uint32_t from, uint32_t to) {
    uint32_t found = UINT32_MAX;
    auto consider = [&](uint32_t mark) {
        if (mark >= from && mark < to && mark < found) found = mark;
    };
    docxVisitParagraphsHoldingFieldsIn(story, from, to, [&](Paragraph1* holder) {
        bool spans = false;
        docxVisitResultParagraphsOf(holder, [&](Paragraph1* paragraph) {
            if (!paragraph->GetHasEndMarker() || !paragraph->GetDOCXDocumentObject()) return;
            spans = true;
            consider(paragraph->GetGlyphOffset() + paragraph->GetGlyphLength() - 1);
        });
        if (spans && holder->GetHasEndMarker()) consider(holder->GetGlyphOffset() + holder->GetGlyphLength() - 1);
    });
    return found;
}

// The model keeps a field when a tracked deletion takes its text, and hides the runs of its
// result. The kept file keeps the field too: a DOC file marks the result's characters deleted
// between the field's marks; a package deletes a hyperlink's or simple field's runs inside its
// element, and a complex field's result runs where they lie between its separator and its end,
// its field characters and instruction left out of the deletion so that the field stays whole
// (see DOCXDocument::TrackDeleteContentChange). So the runs of such a field's result, those of
// fields nested in it too, stand in the list in the field's place, each tracked on its own. A
// field a package does not hold stays as it was.
void appendFieldResultLeaves(MutableArray* expanded, BaseChildObject1* leaf, bool docFile) {
    auto* field = cast<Tsr_Field>(leaf);
    FieldContent* result = field && (docFile || field->GetDOCXParagraphObject()) ? field->GetFieldContent() : nullptr;
    if (!result) {
        expanded->addObject(Ref<Object>(leaf));
        return;
    }
    field->ForEachResultLeaf([expanded, docFile](BaseChildObject1* inner) {
        appendFieldResultLeaves(expanded, inner, docFile);
        return true;
    });
}

void expandFieldsToTheirResults(MutableArray* objects, bool docFile) {
    auto expanded = MutableArray::create();
    for (const Ref<Object>& item : objects->objects())
        if (auto* leaf = cast<BaseChildObject1>(item.get())) appendFieldResultLeaves(expanded.get(), leaf, docFile);
        else expanded->addObject(item);
    objects->removeAllObjects();
    objects->addObjectsFromArray(expanded.get());
}

// A paragraph with nothing but its mark: no child writes a character into the file either.
bool paragraphHoldsOnlyItsMark(Paragraph1* paragraph) {
    for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i) {
        BaseChildObject1* child = paragraph->GetObjectEx(i);
        if (child && child->GetDOCLength() != 0) return false;
    }
    return true;
}

// The document object holding the paragraph at the given table level, none when the paragraph
// lies shallower.
BaseChildObject1* deletionObjectAtLevel(Paragraph1* paragraph, uint32_t level) {
    BaseChildObject1* object = paragraph;
    for (uint32_t depth = paragraph->GetTableLevel(); object && depth > level; --depth)
        object = object->GetParentTable();
    return object;
}

// Whether the package still lists the paragraph where its model paragraph believes it is.
bool docxParagraphStillListed(Paragraph1* paragraph) {
    DOCXDocumentObject* object = paragraph ? paragraph->GetDOCXDocumentObject() : nullptr;
    DOCXDocumentObjectContainer* container = object ? object->GetDocumentObjectContainer() : nullptr;
    return container && container->FindDocumentObject(object) >= 0;
}

// Of two model paragraphs joined in the file, the survivor keeps the package paragraph the file
// still lists.
void keepListedDOCXParagraph(Paragraph1* survivor, Paragraph1* gone) {
    if (!survivor || !gone || !gone->GetDOCXDocumentObject()) return;
    if (!docxParagraphStillListed(survivor) && docxParagraphStillListed(gone))
        survivor->SetDOCXDocumentObject(gone->GetDOCXDocumentObject());
}

// The table whose cell ends with this paragraph's mark; null for a paragraph that is not a cell's
// last.
Table1* tableEndingCellAt(Paragraph1* paragraph) {
    auto* cell = paragraph ? cast<TableCell1>(paragraph->GetParent()) : nullptr;
    if (!cell || paragraph->GetNextPeerObject()) return nullptr;
    BaseChildObject1* row = cell->GetParent();
    return row ? cast<Table1>(row->GetParent()) : nullptr;
}

}  // namespace

void DocumentContent::DoDeleteContent(DocumentPosition* start, DocumentPosition* end) {
    if (!start || !end) return;
    // The range counts in its own story (a header's, a comment's), whose length and fields are
    // not the main text's.
    start->StartRelativeToTopLevelParent();
    BaseChildObject1* story = start->m_start ? start->m_start.get() : this;
    // The text always ends with the mark of its last paragraph: the file has no text without it.
    const uint32_t length = story->GetGlyphLength();
    if (length != 0 && end->GetGlyphOffset() >= length) placeAtGlyphOffset(end, length - 1);
    start->ClearCache();
    end->ClearCache();
    const uint32_t p = start->GetGlyphOffset();
    if (end->GetGlyphOffset() <= p) return;
    // A deletion ends at a mark it keeps: what lies beyond would be taken up to the range's length
    // in the model, past the range's end, where the package takes the range itself.
    if (const uint32_t kept = docxKeptFieldMarkIn(story, p, end->GetGlyphOffset()); kept != UINT32_MAX) {
        placeAtGlyphOffset(end, kept);
        if (kept <= p) return;
    }
    Document1* document = GetDocument();
    // A comment whose mark the range takes goes first, through its own undoable entry point: its
    // record gives it back, entry, range and mark, after the deletion's records have given back
    // the text. Taken as content, its mark came back on undo without the comment.
    if (document) {
        std::vector<Ref<CommentX>> taken;
        for (const Ref<Object>& item : m_pCommentReferences->objects()) {
            auto* reference = static_cast<CommentReference*>(item.get());
            const uint32_t at = reference->GetGlyphOffset();
            if (reference->GetTopLevelParent_() == this && at >= p && at < end->GetGlyphOffset() &&
                reference->GetComment())
                taken.emplace_back(reference->GetComment());
        }
        uint32_t to = end->GetGlyphOffset();
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
            const uint32_t length = GetGlyphLength();
            document->DeleteComment(it->get());
            to -= std::min(to, length - GetGlyphLength());
        }
        if (!taken.empty()) {
            placeAtGlyphOffset(start, p);
            placeAtGlyphOffset(end, to);
            start->StartRelativeToTopLevelParent();
            if (to <= p) return;
        }
    }
    // The last glyph of a section before another is its break: a range reaching it leaves the section.
    Section1* first = start->GetSection();
    if (!first || !document || !first->GetNextPeerObject() ||
        end->GetGlyphOffset() < first->GetGlyphOffset() + first->GetGlyphLength()) {
        DeleteSectionContent(start, end);
        return;
    }
    uint32_t n = end->GetGlyphOffset() - p;
    while (n != 0) {
        start->ClearCache();
        Section1* section = start->GetSection();
        if (!section) break;
        uint32_t count = 0;
        if (start->IsAtEndOfSection()) {
            // Through the undoable entry point, so that the break's own record joins the group.
            document->DeleteSectionBreak(start);
            count = 1;
        } else {
            const uint32_t o = section->GetGlyphOffset();
            const uint32_t breakAt = o + section->GetGlyphLength() - 1;
            if (section->GetNextPeerObject() && p + n > breakAt) {
                // The range takes this section's break as well: the break goes first, so that the
                // text is deleted from the joined section. Emptied first, the section would come
                // back on undo as the break's own empty paragraph beside the restored text.
                const uint32_t sections = document->GetSectionCount();
                Ref<DocumentPosition> at = start->copy();
                placeAtGlyphOffset(at.get(), breakAt);
                document->DeleteSectionBreak(at.get());
                if (document->GetSectionCount() < sections) {
                    --n;
                    placeAtGlyphOffset(start, p);
                    continue;
                }
            }
            const uint32_t stop = o + std::min(section->GetGlyphLength() - 1, p + n - o);
            Ref<DocumentPosition> to = start->copy();
            placeAtGlyphOffset(to.get(), stop);
            DeleteSectionContent(start, to.get());
            count = stop - p;
        }
        if (count == 0) break;
        n -= std::min(n, count);
        placeAtGlyphOffset(start, p);
    }
    placeAtGlyphOffset(end, p);
}

void DocumentContent::DeleteSectionContent(DocumentPosition* start, DocumentPosition* end) {
    // The check's look-ups of both ends, made afresh, serve the deletion after it: nothing
    // changes the model in between.
    if (start) start->ClearCache();
    if (end) end->ClearCache();
    if (ValidateDeleteContentArguments(start, end)) DoDeleteSectionContent(start, end, nullptr, true);
    start->ClearCache();
    end->ClearCache();
}

bool DocumentContent::ValidateDeleteContentArguments(DocumentPosition* start, DocumentPosition* end) {
    if (!start || !end || start->Compare(end) < 1) return false;
    auto innermostTable = [](DocumentPosition* position) -> Table1* {
        if (Paragraph1* paragraph = position->GetParagraphEx(false, true)) return paragraph->GetParentTable();
        return position->m_uiTableLevel == 0 ? nullptr : position->GetTable_(position->m_uiTableLevel);
    };
    Table1* t1 = innermostTable(start);
    Table1* t2 = innermostTable(end);
    if (t1 != t2) {
        if (!t1) return end->GetGlyphOffset() == t2->GetGlyphOffset();
        if (start->GetGlyphOffset() != t1->GetGlyphOffset() || t2) return false;
        // From a table's start the range is taken in the story holding that table, the table
        // whole. A nested table's story is its cell, which the range may not leave: an end with no
        // table of its own there is one of that table's row ends. Taken at the outermost level,
        // the range meant the outer table to the package, which then lost it whole.
        const uint32_t level = t1->GetTableLevel() - 1;
        if (level != 0 && end->GetGlyphOffset() >= t1->GetGlyphOffset() + t1->GetGlyphLength()) return false;
        start->m_uiTableLevel = level;
        end->m_uiTableLevel = level;
        return true;
    }
    Paragraph1* p1 = start->GetParagraphEx(false, true);
    Paragraph1* p2 = end->GetParagraphEx(false, true);
    if (t1 && (!p1 || !p2 || p1->GetParent() != p2->GetParent())) return false;
    uint32_t level1 = p1 ? p1->GetTableLevel() : 0;
    uint32_t level2 = p2 ? p2->GetTableLevel() : 0;
    if (p1 && p2) {
        while (level1 > level2) --level1;
        while (level2 > level1) --level2;
        while (level1 > 0) {
            BaseChildObject1* o1 = deletionObjectAtLevel(p1, level1);
            BaseChildObject1* o2 = deletionObjectAtLevel(p2, level2);
            if (o1 && o2 && o1->GetParent() == o2->GetParent()) break;
            --level1;
            --level2;
        }
    } else {
        level1 = level2 = 0;
    }
    start->m_uiTableLevel = level1;
    end->m_uiTableLevel = level2;
    return true;
}

void DocumentContent::DoDeleteSectionContent(DocumentPosition* start, DocumentPosition* end, MutableArray* deleted,
                                             bool endsFound) {
    if (!start || !end) return;
    // Rebasing the start keeps its offset and story, and so what it found.
    start->StartRelativeToTopLevelParent();
    if (!endsFound) {
        start->ClearCache();
        end->ClearCache();
    }
    const uint32_t p = start->GetGlyphOffset();
    if (end->GetGlyphOffset() <= p) {
        placeAtGlyphOffset(end, p);
        return;
    }
    if (start->GetParagraphEx(false, true) && start->GetParagraphEx(false, true) == end->GetParagraphEx(false, true)) {
        DeleteParagraphContent(start, end, deleted);
        placeAtGlyphOffset(end, p);
        return;
    }
    uint32_t n = end->GetGlyphOffset() - p;
    n -= std::min(n, DoDeleteContainedTables(start, end));
    while (n != 0) {
        start->ClearCache();
        uint32_t count = 0;
        if (start->IsAtEndOfParagraph()) {
            count = DeleteParagraphBreak(start);
        } else {
            Paragraph1* paragraph = start->GetParagraphEx(false, true);
            if (!paragraph) break;
            const uint32_t textEnd =
                paragraph->GetGlyphOffset() + paragraph->GetGlyphLength() - (paragraph->GetHasEndMarker() ? 1 : 0);
            const uint32_t stop = std::min(textEnd, p + n);
            if (stop <= p) break;
            Ref<DocumentPosition> to = start->copy();
            placeAtGlyphOffset(to.get(), stop);
            to->m_uiTableLevel = start->m_uiTableLevel;
            DeleteParagraphContent(start, to.get(), deleted);
            count = stop - p;
        }
        if (count == 0) break;
        n -= std::min(n, count);
    }
    placeAtGlyphOffset(start, p);
    placeAtGlyphOffset(end, p);
}

uint32_t DocumentContent::DoDeleteContainedTables(DocumentPosition* start, DocumentPosition* end) {
    BaseChildObject1* first = start->GetDocumentObject(start->m_uiTableLevel);
    BaseChildObject1* last = end->GetDocumentObject(end->m_uiTableLevel);
    if (!first || first == last) return 0;
    const uint32_t from = start->GetGlyphOffset();
    const uint32_t to = end->GetGlyphOffset();
    std::vector<Ref<Table1>> tables;
    // An end on a row end has no object of its own, so the walk runs on to the story's end: only
    // the tables the range reaches into go, not every one after it.
    for (auto* object = cast<DocumentObject1>(first); object && object != last && object->GetGlyphOffset() < to;
         object = object->GetNextDocumentObject()) {
        auto* table = cast<Table1>(object);
        if (table && table->GetGlyphOffset() >= from) tables.emplace_back(table);
    }
    uint32_t removed = 0;
    for (auto it = tables.rbegin(); it != tables.rend(); ++it) {
        removed += (*it)->GetGlyphLength();
        InternalDeleteTableAndContents(it->get());
    }
    if (!tables.empty()) {
        start->ClearCache();
        end->ClearCache();
    }
    return removed;
}

void DocumentContent::DeleteParagraphContent(DocumentPosition* start, DocumentPosition* end, MutableArray* deleted) {
    Document1* document = GetDocument();
    Ref<DocDeleteContentUndoAction> action;
    bool runsSplit = false;
    if (document && document->GetUndoEnabled()) {
        action = make<DocDeleteContentUndoAction>(document, start, end);
        // Both ends have found their paragraphs on the way here (a backspace's one paragraph
        // from the top of the story); the record's setup takes them rather than look again.
        if (start->GetTopLevelParent() == this)
            action->SetParagraphsFound(start->GetParagraphEx(false, true), end->GetParagraphEx(false, true));
        document->RegisterUndoAction_(action.get());
        start->ClearCache();
        end->ClearCache();
        // The record's snapshot cut the runs at both ends already; each cut looks its paragraph
        // up from the top of the story, and a backspace makes two of them.
        runsSplit = action->SplitRunsAt(start, end);
    }
    Ref<MutableArray> list = deleted ? Ref<MutableArray>(deleted) : MutableArray::create();
    DoDeleteParagraphContent(start, end, list.get(), runsSplit);
    if (!deleted && action) FixupUndoDeleteContentAction(action.get(), list.get());
}

void DocumentContent::DoDeleteParagraphContent(DocumentPosition* start, DocumentPosition* end, MutableArray* deleted,
                                               bool runsSplit) {
    if (!runsSplit) {
        SplitTextRunInPlace(start);
        SplitTextRunInPlace(end);
        start->ClearCache();
        end->ClearCache();
    }
    Ref<MutableArray> results = LowLevelDeleteParagraphContent(start, end);
    Ref<MutableArray> list = deleted ? Ref<MutableArray>(deleted) : MutableArray::create();
    const uint32_t before = list->count();
    HighLevelDeleteParagraphContent(start, end, list.get());
    // The file step makes something to pair only under tracked changes; otherwise there is
    // nothing to fix up, and no list of this stretch's objects to gather for every backspace.
    if (results) {
        // Only what this stretch took out pairs with what its file step made. The fixup only
        // reads the list, so a list that holds nothing from before serves as it is.
        Ref<MutableArray> mine = list;
        if (before != 0) {
            mine = MutableArray::create();
            for (uint32_t i = before; i < list->count(); ++i) mine->addObject(Ref<Object>(list->objectAtIndex(i)));
        }
        LowLevelDeleteParagraphContentFixup(mine.get(), std::move(results));
    }
    SetDirty(true, true);
}

uint32_t DocumentContent::DeleteParagraphBreak(DocumentPosition* position) {
    Document1* document = GetDocument();
    if (!position) return 0;
    position->ClearCache();
    // The mark of a paragraph with content stays before a table: the table goes whole instead,
    // in the file too and with its own undo record.
    Paragraph1* paragraph = position->GetParagraphEx(false, true);
    if (auto* table = paragraph ? cast<Table1>(paragraph->GetNextPeerObject()) : nullptr;
        table && !paragraphHoldsOnlyItsMark(paragraph)) {
        InternalDeleteTableAndContents(table);
        position->ClearCache();
        return 1;
    }
    // The last mark of a cell is the cell's end in the file and never goes alone: the table that
    // holds the cell goes whole.
    if (Table1* table = tableEndingCellAt(paragraph)) {
        InternalDeleteTableAndContents(table);
        position->ClearCache();
        return 1;
    }
    if (document && document->GetUndoEnabled()) {
        auto action = make<DocDeleteParagraphBreakUndoAction>(document, position);
        document->RegisterUndoAction_(action.get());
        position->ClearCache();
    }
    DoDeleteParagraphBreak(position);
    return 1;
}

void DocumentContent::DoDeleteParagraphBreak(DocumentPosition* position) {
    if (!position) return;
    Ref<DocumentPosition> to = position->copy();
    placeAtGlyphOffset(to.get(), position->GetGlyphOffset() + 1);
    to->m_uiTableLevel = position->m_uiTableLevel;
    DoDeleteParagraphContent(position, to.get(), nullptr);
}

void DocumentContent::HighLevelDeleteParagraphContent(DocumentPosition* start, DocumentPosition* end,
                                                      MutableArray* deleted) {
    const uint32_t o = start->GetGlyphOffset();
    const uint32_t total = end->GetGlyphOffset() > o ? end->GetGlyphOffset() - o : 0;
    uint32_t n = total;
    while (n != 0) {
        start->ClearCache();
        uint32_t removed = 0;
        Section1* section = start->IsAtEndOfSection() ? start->GetSection() : nullptr;
        if (section && section->GetNextPeerObject()) {
            HighLevelDeleteSectionBreak(start);
            removed = 1;
        } else if (start->IsAtEndOfParagraph()) {
            // A cell's last mark is only ever taken with its table (see DeleteParagraphBreak).
            if (tableEndingCellAt(start->GetParagraphEx(false, true))) break;
            if (!MergeParagraphs(start, &removed)) removed = DeleteNextDocumentObject(start);
        } else {
            Paragraph1* paragraph = start->GetParagraphEx(false, true);
            if (!paragraph) break;
            removed = paragraph->DeleteContent(o, n, deleted);
        }
        if (removed == 0 || removed >= n) break;
        n -= removed;
    }
    start->ClearCache();
    placeAtGlyphOffset(end, o);
}

bool DocumentContent::MergeParagraphs(DocumentPosition* position, uint32_t* removed) {
    Paragraph1* paragraph = position ? position->GetParagraphEx(false, true) : nullptr;
    BaseChildObject1* container = paragraph ? paragraph->GetParent() : nullptr;
    if (!container) return false;
    const uint32_t at = position->GetGlyphOffset();
    BaseChildObject1* next = paragraph->GetNextPeerObject();
    auto* following = cast<Paragraph1>(next);
    const uint32_t count = paragraph->GetHasEndMarker() ? 1 : 0;
    if (!next) {
        paragraph->m_bHasEndMarker = false;
        paragraph->DoClearCache();
        paragraph->ContentLengthChanged(at, -static_cast<int32_t>(count), true, false);
    } else if (!following || paragraphHoldsOnlyItsMark(paragraph)) {
        // A paragraph with content before a table keeps its mark: the table goes instead.
        if (!following && !paragraphHoldsOnlyItsMark(paragraph)) return false;
        // An empty paragraph goes whole; what follows keeps its own properties.
        Ref<Paragraph1> gone(paragraph);
        keepListedDOCXParagraph(following, paragraph);
        paragraph->DeleteObjectFromParent(false);
        container->DropChildGlyphSpans();
        container->ContentLengthChanged(at, -static_cast<int32_t>(count), true, false);
    } else {
        while (following->GetObjectCount() != 0) {
            BaseChildObject1* child = following->GetObjectEx(0);
            // The empty run Return left for typing to go on in goes with the mark.
            auto* run = cast<TextRun>(child);
            if (!child || (run && run->GetTextLength() == 0)) {
                following->DeleteObject(0);
            } else {
                following->MoveObject(child, 0, paragraph, 0xFFFFFFFFu);
            }
        }
        paragraph->m_bHasEndMarker = following->GetHasEndMarker();
        keepListedDOCXParagraph(paragraph, following);
        following->DeleteObjectFromParent(false);
        paragraph->DoClearCache();
        paragraph->ContentLengthChanged(at, -static_cast<int32_t>(count), true, false);
    }
    if (removed) *removed = count;
    return true;
}

uint32_t DocumentContent::DeleteNextDocumentObject(DocumentPosition* position) {
    if (!position) return 0;
    Ref<DocumentPosition> next = position->copy();
    placeAtGlyphOffset(next.get(), position->GetGlyphOffset() + 1);
    BaseChildObject1* object = next->GetDocumentObject(position->m_uiTableLevel);
    if (!object) return 0;
    const uint32_t length = object->GetGlyphLength();
    object->DeleteObjectFromParent(true);
    return length;
}

Ref<MutableArray> DocumentContent::LowLevelDeleteParagraphContent(DocumentPosition* start, DocumentPosition* end) {
    Document1* document = GetDocument();
    if (!document) return nullptr;
    if (document->m_bTrackChanges) return DoLowLevelTrackOrDeleteContent(start, end);
    DoLowLevelDeleteContent(start, end);
    return nullptr;
}

void DocumentContent::DoLowLevelDeleteContent(DocumentPosition* start, DocumentPosition* end) {
    Document1* document = GetDocument();
    if (!document || !start || !end) return;
    const uint32_t from = start->GetGlyphOffset();
    const uint32_t to = end->GetGlyphOffset();
    if (to <= from) return;
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        // A position counts its CPs in the main text only: a header's come from its story.
        BaseChildObject1* story = storyOfPositionOr(this, start);
        auto* header = cast<HeaderFooter1>(story);
        uint32_t cp = header ? docCpOfGlyph(header, from) : start->GetDOCOffset();
        uint32_t cpEnd = header ? docCpOfGlyph(header, to) : end->GetDOCOffsetEx(false);
        // A field's marks have no glyphs, so the ends' CPs alone can land on the wrong side of
        // them: a field the model drops whole leaves the file with its marks and instruction, and
        // one it keeps, losing only text of its result, keeps them in the file as well.
        std::vector<std::pair<uint32_t, uint32_t>> kept;
        // A field kept in part is asked about the fields of its result the same way, as the
        // model's deletion asks each of them in turn.
        std::function<void(Tsr_Field*)> askField = [&](Tsr_Field* field) {
            const uint32_t fieldFrom = field->GetGlyphOffset(), fieldTo = fieldFrom + field->GetGlyphLength();
            const uint32_t marks = field->GetDOCOffset(), marksEnd = marks + field->GetDOCLength();
            if (field->IsTakenWholeBy(from, to)) {
                if (from == fieldFrom) cp = std::min(cp, marks);
                if (to == fieldTo) cpEnd = std::max(cpEnd, marksEnd);
                return;
            }
            FieldContent* result = field->GetFieldContent();
            if (!result || to <= fieldFrom || from >= fieldTo) return;
            const uint32_t resultAt = result->GetDOCOffset(), resultEnd = resultAt + result->GetDOCLength();
            if (from <= fieldFrom) {
                cp = std::min(cp, resultAt);
                kept.emplace_back(marks, resultAt);
            }
            if (to >= fieldTo) {
                cpEnd = std::max(cpEnd, resultEnd);
                kept.emplace_back(resultEnd, marksEnd);
            }
            field->ForEachResultLeaf([&askField](BaseChildObject1* leaf) {
                if (auto* nested = cast<Tsr_Field>(leaf)) askField(nested);
                return true;
            });
        };
        auto objects = MutableArray::create();
        GetParagraphObjectsInRange(objects.get(), start, end);
        for (const Ref<Object>& item : objects->objects())
            if (auto* field = cast<Tsr_Field>(item.get())) askField(field);
        // What is left between the kept marks goes from the last stretch to the first, so that
        // each CP still names the place it was found at.
        std::sort(kept.begin(), kept.end());
        std::vector<std::pair<uint32_t, uint32_t>> stretches;
        uint32_t at = cp;
        for (const auto& [keptFrom, keptTo] : kept) {
            if (keptFrom >= cpEnd) break;
            if (keptFrom > at) stretches.emplace_back(at, keptFrom);
            at = std::max(at, keptTo);
        }
        if (cpEnd > at) stretches.emplace_back(at, cpEnd);
        // A header's CPs lie in the file's header story, which the main text's deletion never reaches.
        for (auto stretch = stretches.rbegin(); stretch != stretches.rend(); ++stretch) {
            if (header) docDeleteHeaderText(doc, story, stretch->first, stretch->second - stretch->first);
            else doc->DeleteContent(stretch->first, stretch->second - stretch->first);
        }
        return;
    }
    DOCXDocument* docx = document->GetDOCXDocument();
    if (!docx) return;
    // A field's result that runs over package paragraphs holds their marks in the model only from
    // its second paragraph on: the first result paragraph's mark has no glyph, so the model never
    // deletes it nor joins there. The package would count that mark in the range and join the two
    // paragraphs; the range is cut there instead and its pieces deleted from the last.
    // In the range's own story: a header's offsets name other paragraphs of the main text.
    BaseChildObject1* story = start->GetTopLevelParent();
    if (const uint32_t cut = story ? docxUnmarkedResultParagraphEndIn(story, from, to) : 0; cut != 0) {
        Ref<DocumentPosition> middle = story->newOffsetPosition(cut);
        middle->m_uiTableLevel = end->m_uiTableLevel;
        DoLowLevelDeleteContent(middle.get(), end);
        Ref<DocumentPosition> head = start->copy();
        Ref<DocumentPosition> headEnd = story->newOffsetPosition(cut);
        headEnd->m_uiTableLevel = start->m_uiTableLevel;
        DoLowLevelDeleteContent(head.get(), headEnd.get());
        return;
    }
    auto* first = cast<DocumentObject1>(start->GetDocumentObject(start->m_uiTableLevel));
    auto* second = cast<DocumentObject1>(end->GetDocumentObject(end->m_uiTableLevel));
    if (!second) {
        Ref<DocumentPosition> last = end->copy();
        placeAtGlyphOffset(last.get(), to - 1);
        second = cast<DocumentObject1>(last->GetDocumentObject(end->m_uiTableLevel));
    }
    if (!first || !second) return;
    // Inside a field whose result runs over package paragraphs, an end lies in the package
    // paragraph of the result paragraph holding it.
    uint32_t firstOffset = from - first->GetGlyphOffset();
    uint32_t secondOffset = to - second->GetGlyphOffset();
    DOCXDocumentObject* firstObject = first->GetDOCXDocumentObject();
    DOCXDocumentObject* secondObject = second->GetDOCXDocumentObject();
    if (auto* paragraph = cast<Paragraph1>(first))
        firstObject = paragraph->GetDOCXParagraphAtOffset(from, &firstOffset);
    if (auto* paragraph = cast<Paragraph1>(second))
        secondObject = paragraph->GetDOCXParagraphAtOffset(to, &secondOffset);
    docx->DeleteContent(firstObject, firstOffset, secondObject, secondOffset, to - from);
}

Ref<MutableArray> DocumentContent::DoLowLevelTrackOrDeleteContent(DocumentPosition* start, DocumentPosition* end) {
    auto results = MutableArray::create();
    auto objects = MutableArray::create();
    GetParagraphObjectsInRange(objects.get(), start, end);
    Document1* document = GetDocument();
    expandFieldsToTheirResults(objects.get(), document && document->m_pDOCDocument);
    const uint32_t from = start->GetGlyphOffset();
    uint32_t e = end->GetGlyphOffset();
    // The gaps lie in the range's own story: the main text's offsets would name other text.
    BaseChildObject1* story = storyOfPositionOr(this, start);
    auto deleteGap = [&](uint32_t a, uint32_t b) {
        Ref<DocumentPosition> gapStart = story->newOffsetPosition(a);
        Ref<DocumentPosition> gapEnd = story->newOffsetPosition(b);
        gapStart->m_uiTableLevel = gapEnd->m_uiTableLevel = start->m_uiTableLevel;
        DoLowLevelDeleteContent(gapStart.get(), gapEnd.get());
    };
    for (uint32_t i = objects->count(); i > 0; --i) {
        auto* run = cast<TextRun>(objects->objectAtIndex(i - 1));
        if (!run || run->GetGlyphLength() == 0) continue;
        const uint32_t a = run->GetGlyphOffset();
        const uint32_t b = run->GetGlyphAfterOffset();
        if (a < from || b > e) continue;
        if (b < e) deleteGap(b, e);
        run->SetupTrackDeleteInfo(document);
        // Text the same author inserted under review leaves the file outright, as it leaves the model.
        if (run->m_pTrackInsertInfo && run->m_pTrackDeleteInfo_ &&
            run->m_pTrackInsertInfo->m_uiAuthorIndex == run->m_pTrackDeleteInfo_->m_uiAuthorIndex) {
            deleteGap(a, b);
        } else {
            DoLowLevelTrackContent(run, results.get());
        }
        e = a;
    }
    if (e > from) deleteGap(from, e);
    auto ordered = MutableArray::create();
    for (uint32_t i = results->count(); i > 0; --i) ordered->addObject(Ref<Object>(results->objectAtIndex(i - 1)));
    return ordered;
}

void DocumentContent::DoLowLevelTrackContent(TextRun* run, MutableArray* results) {
    Document1* document = GetDocument();
    if (!document || !run) return;
    run->SetupTrackDeleteInfo(document);
    Ref<String> author = document->GetAuthorForRevision();
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        // The run's CP in its own story, where the file follows that story at all.
        if (uint32_t cp = 0; docFileCpOfNode(run, &cp))
            doc->TrackDeleteContentChange(run->m_pTrackDeleteInfo_.get(), cp, run->GetGlyphLength(), author.get());
        return;
    }
    DOCXDocument* docx = document->GetDOCXDocument();
    // A run of a link's result lies in the package paragraph of the paragraph holding the link; one
    // of a complex field's result in the package paragraph of its result paragraph, the first
    // result paragraph's being the one the field starts in.
    auto* inner = cast<Paragraph1>(run->GetParent());
    uint32_t offset = 0;
    auto* docxParagraph = inner ? cast<DOCXParagraph>(inner->GetDOCXObjectHoldingChild(run, &offset)) : nullptr;
    if (!docx || !docxParagraph) return;
    // The package collects into its own list; ours receives them in the walk's order.
    auto made = MutableArray::create();
    DOCXModifier::TrackDeleteContentChange(docx, run->m_pTrackDeleteInfo_.get(), docxParagraph, offset,
                                           run->GetGlyphLength(), author.get(), made.get());
    for (uint32_t i = made->count(); i > 0; --i) results->addObject(Ref<Object>(made->objectAtIndex(i - 1)));
    // The walk's list is turned round at its end: the run then heads what the package made for it.
    results->addObject(Ref<Object>(run));
}

void DocumentContent::LowLevelDeleteParagraphContentFixup(MutableArray* deleted, Ref<MutableArray> results) {
    Document1* document = GetDocument();
    if (!document || document->m_pDOCDocument || !document->GetDOCXDocument() || !document->m_bTrackChanges ||
        !results || !deleted)
        return;
    // Each tracked run heads the package objects made for it. A run that went without a trace
    // (its author's own insertion) or that the package deleted outright (one inside a field's
    // result) has none: matching the deleted runs to the package's objects by their order instead
    // gave every later hidden run the package run of the one before.
    std::unordered_map<const TextRun*, DOCXParagraphObject*> madeFor;
    const TextRun* heading = nullptr;
    auto flat = MutableArray::create();
    for (const Ref<Object>& item : results->objects()) {
        if (auto* run = cast<TextRun>(item.get())) {
            heading = run;
            madeFor[run] = nullptr;
            continue;
        }
        if (!heading || madeFor[heading]) continue;
        flat->removeAllObjects();
        auto single = MutableArray::create();
        single->addObject(item);
        AddLowLevelDeletedContent(single.get(), flat.get());
        for (const Ref<Object>& candidate : flat->objects()) {
            auto* object = cast<DOCXParagraphObject>(candidate.get());
            if (object && object->GetLength() != 0) {
                madeFor[heading] = object;
                break;
            }
        }
    }
    for (const Ref<Object>& item : deleted->objects()) {
        auto* run = cast<TextRun>(item.get());
        if (!run || run->GetGlyphLength() == 0) continue;
        Ref<BaseChildObject1> replacement = run->m_pReplacedBy.lock();
        auto* hidden = cast<ParagraphObject>(replacement.get());
        if (!hidden) continue;
        const auto found = madeFor.find(run);
        hidden->SetDOCXParagraphObject(found != madeFor.end() ? found->second : nullptr);
    }
}

void DocumentContent::AddLowLevelDeletedContent(Array* results, MutableArray* flat) {
    if (!results || !flat) return;
    for (const Ref<Object>& item : results->objects()) {
        if (auto* revision = cast<DOCXRevision>(item.get())) {
            AddLowLevelDeletedContent(revision->m_pParagraphObjects.get(), flat);
        } else if (cast<DOCXParagraphObject>(item.get())) {
            flat->addObject(item);
        }
    }
}

void DocumentContent::FixupUndoDeleteContentAction(DocDeleteContentUndoAction* action, MutableArray* deleted) {
    if (!action || !deleted) return;
    // The record holds its list alone: emptied, it serves again rather than being made anew
    // for every deletion.
    if (action->m_pHiddenTextRuns) action->m_pHiddenTextRuns->removeAllObjects();
    else action->m_pHiddenTextRuns = MutableArray::create();
    for (const Ref<Object>& item : deleted->objects()) {
        auto* run = cast<TextRun>(item.get());
        Ref<BaseChildObject1> replacement = run ? run->m_pReplacedBy.lock() : nullptr;
        auto* hidden = cast<HiddenTextRun>(replacement.get());
        if (!hidden) continue;
        action->FixupDeletedContent(hidden);
        action->m_pHiddenTextRuns->addObject(Ref<Object>(hidden));
    }
}

}  // namespace tsr
