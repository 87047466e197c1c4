// Copy and paste: a range, table, row or cell copied into clipboard content, and clipboard content
// replayed at a position through the document's own undoable edits, as one undo step "Paste".
#include <algorithm>

#include "engine/drawing/objects/QuilletPosition.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocData.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/ItemConversion.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "engine/richtext/undo/DocInsertItemUndoActions.h"
#include "engine/richtext/undo/DocUndoAction.h"

namespace tsr {

// --- copying

bool DocumentContent::ValidateCopyDataArguments(DocumentPosition* start, DocumentPosition* end) {
    if (!start || !end || start->GetGlyphOffset() >= end->GetGlyphOffset()) return false;
    // A deeper end of the range widens to its whole table only when it stands at the table's
    // start; a range that begins or ends inside a table it does not cover whole is refused.
    for (DocumentPosition* deeper : {start, end}) {
        DocumentPosition* other = deeper == start ? end : start;
        while (deeper->GetTableLevel() > other->GetTableLevel()) {
            if (!deeper->IsAtStartOfTable()) return false;
            deeper->SetTableLevel(deeper->GetTableLevel() - 1);
        }
    }
    return start->GetTableLevel() == end->GetTableLevel();
}

Ref<Paragraph1> DocumentContent::DoCopyParagraph(Paragraph1* paragraph, uint32_t start, uint32_t end) {
    const CopyParams bare = CopyParams::initWithFlags(false, false, false);
    Ref<Paragraph1> copy = cast<Paragraph1>(paragraph->copy(&bare));
    if (!copy) return nullptr;
    const uint32_t count = paragraph->GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = paragraph->GetObject(i);
        if (!child) continue;
        const uint32_t o = child->GetGlyphOffset(), n = child->GetGlyphLength();
        if (o + n <= start) continue;
        if (o >= end) break;
        Ref<BaseChildObject1> piece = child->copy(nullptr);
        if (!piece) continue;
        if (auto* run = cast<TextRun>(piece.get()); run && run->GetText()) {
            const uint32_t tail = o + n > end ? o + n - end : 0;
            const uint32_t head = start > o ? start - o : 0;
            Ref<MutableString> text = MutableString::create(run->GetText()->view());
            if (head) RirizoReruzu::DeleteCharactersInRange(text.get(), 0, head);
            if (tail) RirizoReruzu::DeleteCharactersInRange(text.get(), text->length() - tail, tail);
            run->SetText(text.get());
        }
        copy->AddObject_(piece.get(), 0xFFFFFFFFu);
    }
    return copy;
}

Ref<BaseChildObject1> DocumentContent::DoCopyDocumentObject(BaseChildObject1* object, uint32_t start, uint32_t end) {
    if (!object) return nullptr;
    if (auto* paragraph = cast<Paragraph1>(object)) return DoCopyParagraph(paragraph, start, end);
    return object->copy(nullptr);
}

Ref<DocData> DocumentContent::CopyData(DocumentPosition* start, DocumentPosition* end) {
    if (!start || !end) return nullptr;
    const uint32_t s = start->GetGlyphOffset(), e = end->GetGlyphOffset();
    if (s >= e) return nullptr;
    auto data = make<DocData>(GetDocument(), DocData::kRangeType);
    const uint32_t level = start->GetTableLevel();
    BaseChildObject1* first = start->GetDocumentObject(level);
    BaseChildObject1* last = end->GetDocumentObject(level);
    if (!first) return data;
    if (first == last) {
        if (Ref<BaseChildObject1> copy = DoCopyDocumentObject(first, s, e)) data->AddDataObject(copy.get());
        return data;
    }
    for (BaseChildObject1* object = first; object; object = object->GetNextPeerObject()) {
        if (object == last) {
            if (e == last->GetGlyphOffset()) {
                data->SetAddParagraphTerminator(true);
            } else if (Ref<BaseChildObject1> copy = DoCopyDocumentObject(last, s, e)) {
                data->AddDataObject(copy.get());
            }
            break;
        }
        if (Ref<BaseChildObject1> copy = DoCopyDocumentObject(object, s, e)) data->AddDataObject(copy.get());
    }
    return data;
}

Ref<DocData> DocumentContent::CopyData(DocumentRange* range) {
    return range ? CopyData(range->GetStart(), range->GetEnd()) : nullptr;
}

Ref<DocData> Document1::CopyData(DocumentPosition* start, DocumentPosition* end) {
    InternalCallsScope internalCalls(this);
    if (!GetDocumentContent()->ValidateCopyDataArguments(start, end)) return nullptr;
    return GetDocumentContent()->CopyData(start, end);
}

Ref<DocData> Document1::CopyData(DocumentRange* range) {
    return range ? CopyData(range->GetStart(), range->GetEnd()) : nullptr;
}

namespace {

Ref<DocData> copyWholeNodeData(Document1* document, BaseChildObject1* node, uint16_t type) {
    if (!node) return nullptr;
    InternalCallsScope internalCalls(document);
    auto data = make<DocData>(document, type);
    const uint32_t start = node->GetGlyphOffset();
    if (Ref<BaseChildObject1> copy =
            document->GetDocumentContent()->DoCopyDocumentObject(node, start, start + node->GetGlyphLength()))
        data->AddDataObject(copy.get());
    return data;
}

}  // namespace

Ref<DocData> Document1::CopyTable(Table1* table) { return copyWholeNodeData(this, table, DocData::kRangeType); }

Ref<DocData> Document1::CopyRow(TableRow1* row) { return copyWholeNodeData(this, row, DocData::kRowType); }

Ref<DocData> Document1::CopyCell(TableCell1* cell) { return copyWholeNodeData(this, cell, DocData::kCellType); }

// --- the forced style

Ref<CharacterStyle> DocumentContent::StyleToForcedStyle(const CharacterStyle* style) {
    bool bold = false, italic = false, underline = false, strikethrough = false;
    uint32_t textColor = 0x000000FFu, highlightColor = 0xFFFFFF00u;
    double fontSize = 11.0;
    auto fontName = make<ObjectRef>();
    if (style) {
        style->GetBold(&bold);
        style->GetItalic(&italic);
        style->GetUnderline(&underline);
        style->GetStrikethrough(&strikethrough);
        style->GetTextColorInternal(&textColor);
        style->GetHighlightColorInternal(&highlightColor);
        style->GetFontSize(&fontSize);
        style->GetFontName(fontName.get());
    }
    auto forced = make<CharacterStyle>();
    forced->SetBold_(bold);
    forced->SetItalic_(italic);
    forced->SetUnderline_(underline);
    forced->SetStrikethrough_(strikethrough);
    forced->SetTextColor_(textColor);
    forced->SetHighlightColor_(highlightColor);
    forced->SetFontSize_(fontSize, 1.0);
    forced->SetFontName_(cast<String>(fontName->RefIsNull() ? nullptr : fontName->Dereference().get()));
    // A hidden run pastes hidden, and one its own property shows again pastes shown: the text
    // came back visible where the copy was hidden.
    if (bool hidden = false; style && style->GetHidden(&hidden)) forced->SetHidden_(hidden);
    return forced;
}

Ref<CharacterStyle> Document1::StyleToForcedStyle(const CharacterStyle* style) {
    return DocumentContent::StyleToForcedStyle(style);
}

// --- pasting

namespace {

// The pasting document's own style of the kind for the pasted one: that one where the document
// holds it (data copied here, or read for this document, which looks styles up by name), else the
// document's style of its name and kind; none where the document has no such style.
NamedStyle* pastedNamedStyle(Document1* document, NamedStyle* pasted, NamedStyle::Kind kind) {
    if (!pasted || pasted->m_eKind != kind) return nullptr;
    for (uint32_t i = 0; i < document->GetStyleCount(); ++i)
        if (document->GetStyle(i) == pasted) return pasted;
    return pasted->styleName() ? document->GetStyleNamed(pasted->styleName()->view(), pasted->m_eKind) : nullptr;
}

// The named style of a copied paragraph: its own, else (a binary document's reader links a
// paragraph's style through its text) the paragraph style its first text run names.
NamedStyle* copiedParagraphNamedStyle(Paragraph1* paragraph, ParagraphStyle1* style) {
    if (NamedStyle* own = style ? style->GetNamedStyle() : nullptr) return own;
    for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i) {
        auto* run = cast<TextRun>(paragraph->GetObject(i));
        if (!run) continue;
        NamedStyle* named = run->GetStyle() ? run->GetStyle()->GetNamedStyle() : nullptr;
        return named && named->m_eKind == NamedStyle::kParagraphKind ? named : nullptr;
    }
    return nullptr;
}

// The run's text in its look, and in its character style again by name, or in none: the text
// typed into a run of another character style does not keep that one's name.
void pasteTextRun(Document1* document, DocumentPosition* position, TextRun* run) {
    if (!run->GetText() || run->GetText()->empty()) return;
    Ref<DocumentPosition> from = position->copy();
    document->InsertText(position, run->GetText());
    Ref<CharacterStyle> forced = DocumentContent::StyleToForcedStyle(run->GetStyle());
    document->SetTextStyle(from.get(), position, forced.get());
    NamedStyle* named = run->GetStyle() ? run->GetStyle()->GetNamedStyle() : nullptr;
    document->SetRunNamedStyle(from.get(), position, pastedNamedStyle(document, named, NamedStyle::kCharacterKind));
}

// The item the paste made takes the source object's properties, and a record that carries them
// again when a redo has made the item anew from its picture data or shape type.
void carryPastedItemProperties(Document1* document, BaseChildObject1* item, TessaryObjectBase* made,
                               TessaryObjectBase* source) {
    ItemConversion::CarryProperties(made, source);
    if (document->GetUndoEnabled())
        document->RegisterUndoAction_(make<DocCarryItemPropertiesUndoAction>(document, item, source).get());
}

// An inline picture comes back from its picture data, an inline shape as a new one of its type and
// size; either then takes the source object's properties. Charts, diagrams and objects without a
// shape type cannot be made again and are skipped.
void pasteInlineItem(Document1* document, DocumentPosition* position, InlineItem* source) {
    TessaryObjectBase* graphic = source->GetGraphic();
    if (!ItemConversion::IsMovableGraphic(graphic)) return;
    InlineItem* pasted = nullptr;
    if (auto* picture = cast<TessaryImage>(graphic)) {
        if (picture->m_image) pasted = document->InsertImage(position, picture->m_image.get());
    } else if (const int32_t shapeType = TessaryObjectBase::GetShapeTypeFromObject_(graphic)) {
        pasted = document->InsertShape(position, shapeType, graphic->GetWidth(), graphic->GetHeight());
    }
    if (pasted) carryPastedItemProperties(document, pasted, pasted->GetGraphic(), graphic);
}

// A floating item comes back at its drawing object's place on the page: a picture from its picture
// data, any other drawn shape as a new one of its type and size. Groups, charts and diagrams are
// skipped.
void pasteFloatingItem(Document1* document, DocumentPosition* position, ObjectAnchor* source) {
    FloatingItem* item = source->GetFloatingItem();
    TessaryObjectBase* graphic = item ? item->GetGraphic() : nullptr;
    if (!ItemConversion::IsMovableGraphic(graphic)) return;
    QuilletPosition* place = graphic->GetPosition();
    const double x = place ? place->GetX() : 0, y = place ? place->GetY() : 0;
    ObjectAnchor* pasted = nullptr;
    if (auto* picture = cast<TessaryImage>(graphic)) {
        if (picture->m_image) pasted = document->AddFloatingImage(position, x, y, picture->m_image.get());
    } else if (const int32_t shapeType = TessaryObjectBase::GetShapeTypeFromObject_(graphic)) {
        pasted = document->AddFloatingShape(shapeType, position, x, y, graphic->GetWidth(), graphic->GetHeight());
    }
    if (FloatingItem* made = pasted ? pasted->GetFloatingItem() : nullptr)
        carryPastedItemProperties(document, pasted, made->GetGraphic(), graphic);
}

// A one-row table of the columns made at a copy of the position; the position then stands at the
// table's start, wherever the creation put the table (a split paragraph moves it behind a mark).
Table1* createPastedTable(Document1* document, DocumentPosition* position, uint32_t columns) {
    Ref<DocumentPosition> at = position->copy();
    Table1* created = document->CreateTable(at.get(), columns, 1);
    if (!created) return nullptr;
    position->ClearCache();
    position->MoveTo(static_cast<int32_t>(created->GetGlyphOffset()));
    return created;
}

}  // namespace

uint32_t DocumentContent::DoPasteData(DocumentPosition* position, const Array* list, int32_t terminatorMode) {
    Document1* document = GetDocument();
    if (!position || !list || !document) return 0;
    position->ClearCache();
    position->StartRelativeToTopLevelParent();
    // What the paste added to the text: objects that are not replayed count nothing.
    const uint32_t lengthBefore = GetGlyphLength();
    const uint32_t count = list->count();
    for (uint32_t i = 0; i < count; ++i) {
        Object* object = list->objectAtIndex(i);
        if (auto* paragraph = cast<Paragraph1>(object)) {
            const bool marked = terminatorMode == 1 || (terminatorMode == -1 && i + 1 < count);
            // Where the pasted paragraph begins: once its mark is in, the paragraph there is the one
            // that mark ends.
            Ref<DocumentPosition> begun = position->copy();
            for (uint32_t j = 0; j < paragraph->GetObjectCount(); ++j) {
                BaseChildObject1* child = paragraph->GetObject(j);
                if (auto* run = cast<TextRun>(child)) {
                    pasteTextRun(document, position, run);
                } else if (auto* field = cast<Tsr_Field>(child)) {
                    // A field pastes as its shown result, as a plain run.
                    if (Ref<TextRun> result = field->CreateNonFieldObject())
                        pasteTextRun(document, position, result.get());
                } else if (auto* item = cast<InlineItem>(child)) {
                    pasteInlineItem(document, position, item);
                } else if (auto* anchor = cast<ObjectAnchor>(child)) {
                    pasteFloatingItem(document, position, anchor);
                } else if (auto* note = cast<FootEndNote>(child)) {
                    Ref<String> text = note->GetShownNoteText();
                    if (note->m_bEndnote) document->AddEndnote(position, text.get());
                    else document->AddFootnote(position, text.get());
                }
                // Hidden runs, deleted content, comment references and breaks are not replayed.
            }
            if (marked) {
                document->InsertText(position, String::literal(u"\r").get());
                // A paragraph's formatting comes with its mark: the paragraph a pasted mark ends
                // takes the copied one's, while the text after the caret stays in the paragraph
                // pasted into, in its own (as do words pasted alone, which bring no mark).
                if (ParagraphStyle1* style = paragraph->GetParagraphStyle()) {
                    begun->ClearCache();
                    document->SetParagraphStyleEx(begun.get(), begun.get(), style);
                    // The paragraph is in its named style again by name, in the model and the kept file.
                    if (NamedStyle* named = pastedNamedStyle(document, copiedParagraphNamedStyle(paragraph, style),
                                                             NamedStyle::kParagraphKind))
                        document->SetNamedStyle(begun.get(), begun.get(), named);
                }
            }
        } else if (auto* table = cast<Table1>(object)) {
            TableRow1* firstRow = table->GetRow(0);
            if (!firstRow) continue;
            Table1* created = createPastedTable(document, position, firstRow->GetObjectCount());
            if (!created) continue;
            SetupPastedRows(firstRow, created->GetRow(0), position);
            for (uint32_t r = 1; r < table->GetRowCount(); ++r)
                SetupPastedRows(table->GetRow(r), created->CreateRow(r), position);
        } else if (auto* row = cast<TableRow1>(object)) {
            const uint32_t level = position->GetTableLevel();
            Table1* around = position->GetTable_(level ? level : 0xFFFFFFFFu);
            const uint32_t at = position->GetGlyphOffset();
            const uint32_t rowIndex = around ? around->GetRowIndexFromOffset(at) : 0xFFFFFFFFu;
            TableRow1* there = around && rowIndex != 0xFFFFFFFFu ? around->GetRow(rowIndex) : nullptr;
            if (there && there->GetGlyphOffset() == at) {
                SetupPastedRows(row, around->CreateRow(rowIndex), position);
            } else {
                Table1* created = createPastedTable(document, position, row->GetObjectCount());
                if (!created) continue;
                SetupPastedRows(row, created->GetRow(0), position);
            }
        } else if (auto* cell = cast<TableCell1>(object)) {
            // A cell on its own pastes as its content, at the position (the start of the cell
            // chosen, or the caret).
            auto children = MutableArray::create();
            for (uint32_t k = 0; k < cell->GetObjectCount(); ++k)
                if (BaseChildObject1* child = cell->GetObject(k)) children->addObject(Ref<Object>(child));
            DoPasteData(position, children.get(), -1);
        }
    }
    const uint32_t lengthAfter = GetGlyphLength();
    return lengthAfter > lengthBefore ? lengthAfter - lengthBefore : 0;
}

namespace {

// A cell with no text, only its marks: one brought into another cell would add an empty paragraph.
bool pastedCellIsBlank(TableCell1* cell) {
    const Ref<MutableString> text = cell->GetText(false);
    for (char16_t c : text->view())
        if (c != u'\r' && c != u'\n' && c != u'\a') return false;
    return cell->GetObjectCount() <= 1;
}

}  // namespace

// A row of another number of cells than the row made for it still brings its content: each cell
// into the cell of its index, and the cells beyond the last one there into that last one, their
// paragraphs after its own, so that nothing copied is lost. A source cell's colour and width go
// only to the cell of its own index.
void DocumentContent::SetupPastedRows(TableRow1* source, TableRow1* target, DocumentPosition* position) {
    if (!source || !position) return;
    const uint32_t cells = target ? target->GetObjectCount() : 0;
    if (cells == 0) {
        if (target) position->Move(static_cast<int32_t>(target->GetGlyphLength()));
        return;
    }
    position->SetTableLevel(position->GetTableLevel() + 1);
    const uint32_t sourceCells = source->GetObjectCount();
    for (uint32_t j = 0; j < cells; ++j) {
        auto* to = cast<TableCell1>(target->GetObject(j));
        const uint32_t last = j + 1 == cells ? std::max(sourceCells, j + 1) : j + 1;
        auto children = MutableArray::create();
        for (uint32_t i = j; i < last && i < sourceCells; ++i)
            if (auto* from = cast<TableCell1>(source->GetObject(i)); from && (i == j || !pastedCellIsBlank(from)))
                for (uint32_t k = 0; k < from->GetObjectCount(); ++k)
                    if (BaseChildObject1* child = from->GetObject(k)) children->addObject(Ref<Object>(child));
        if (children->count() > 0) DoPasteData(position, children.get(), -1);
        position->ClearCache();
        position->Move(1);
        auto* from = j < sourceCells ? cast<TableCell1>(source->GetObject(j)) : nullptr;
        if (!from || !to) continue;
        to->SetBackgroundColor(from->GetBackgroundColor());
        if (!from->GetWidthSpecified()) to->UnspecifyWidth();
        else if (from->GetWidthIsPercentage()) to->SetPercentageWidth(from->GetWidthPercentage());
        else to->SetAbsoluteWidthTWIPS(from->GetWidthTWIPS());
    }
    position->Move(1);
    position->SetTableLevel(position->GetTableLevel() - 1);
}

uint32_t Document1::PasteData(DocumentPosition* position, DocData* data) {
    if (!position || !data) return 0;
    InternalCallsScope internalCalls(this);
    // The paste runs entry points for its pieces: the watchers hear the whole paste once.
    EditNoticeScope notice(this, position, position);
    UndoGroupScope group(this, u"Paste");
    const int32_t mode = data->GetAddParagraphTerminator() ? 1 : -1;
    const uint32_t added = GetDocumentContent()->DoPasteData(position, data->GetData(), mode);
    notice.Done();
    return added;
}

}  // namespace tsr
