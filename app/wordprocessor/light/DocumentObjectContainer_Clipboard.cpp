// Copy and paste of selections through the general pasteboard, the plain text of a selection,
// caret distances, and the spelling check of a container's paragraphs.
#include <functional>

#include "app/wordprocessor/light/DocumentObjectContainer.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "app/wordprocessor/light/LightByteFormat.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/Table.h"
#include "platform/foundation/TextServices.h"
#include "platform/foundation/Utf.h"
#include "platform/services/Pasteboard.h"
#include "platform/services/TextChecker.h"

namespace tsr {

namespace {

// Copying takes two routes through one selection: one builds an array of paragraph pieces and
// copied objects that is serialized as the light item, the other builds text that goes beside it
// as UTF-8. Pasting reads back the light item only, adjusts the array, then splits the caret's
// paragraph and fits the objects between its halves. Array order carries meaning, since first and
// last paragraphs merge into existing text while the rest go in as separate children. The spelling
// methods share one lazily created checker, and guesses are available only once a check has
// created it.
Ref<Paragraph> newEmptyClipboardParagraph() { return Paragraph::initWithText(String::literal(u"").get()); }

// The paragraphs of a table in reading order: row by row, cell by cell, through nested tables.
void collectTableParagraphs(const Table* table, std::vector<Paragraph*>& paragraphs) {
    // Results are appended, so the recursion places a nested table's paragraphs between those
    // before and after it in the same cell. The pointers own nothing and hold only while the table
    // keeps its paragraphs.
    if (!table->objects()) return;
    for (const Ref<Object>& rowObject : table->objects()->objects()) {
        const auto* row = cast<TableRow>(rowObject.get());
        if (!row) continue;
        for (int32_t c = 0, n = row->cellCount(); c < n; ++c) {
            const TableCell* cell = row->cellAtIndex(c);
            if (!cell || !cell->objects()) continue;
            for (const Ref<Object>& object : cell->objects()->objects()) {
                if (auto* paragraph = cast<Paragraph>(object.get())) paragraphs.push_back(paragraph);
                else if (const auto* inner = cast<Table>(object.get())) collectTableParagraphs(inner, paragraphs);
            }
        }
    }
}

}  // namespace

// --- copy -----------------------------------------------------------------------------------

void DocumentObjectContainer::copySelectionToArray(SelectionRange* range, MutableArray* objects) {
    // On a missing argument or end the array is left as it was; the caller gets no other sign that
    // nothing was copied.
    if (!range || !objects || !range->ipstart() || !range->ipend()) return;
    InsertionPoint* a = range->ipstart();
    InsertionPoint* b = range->ipend();
    auto* pa = cast<Paragraph>(a->paragraph());
    auto* pb = cast<Paragraph>(b->paragraph());
    if (!pa || !pb) return;
    // A selection inside one paragraph yields a single new paragraph with its attributes, which
    // pasteArray later merges into the caret's paragraph without splitting it.
    if (pa == pb) {
        Ref<Paragraph> q = newEmptyClipboardParagraph();
        pa->copyAttributes(q.get());
        pa->copySelection(range, q.get());
        objects->addObject(q);
        return;
    }
    // The content the deletion of the same range takes: the children of the innermost container
    // holding both ends.
    const DocumentObjectContainer* list = innermostContainerOf(pa, pb);
    DocumentObject* first = list ? list->immediateChildDocumentObject(pa) : nullptr;
    DocumentObject* last = list ? list->immediateChildDocumentObject(pb) : nullptr;
    if (!first || !last) return;
    // Different paragraphs under one child mean that both ends lie inside the same object, such as
    // two cells of one table. That object is copied whole, not cut down to the selected cells.
    if (first == last) {
        objects->addObject(first->copy());
        return;
    }
    const int32_t i1 = list->indexOfObject(first), i2 = list->indexOfObject(last);
    // The ends must be in document order; a reversed range adds nothing.
    if (i1 == kLightNotFound || i2 == kLightNotFound || i1 > i2) return;
    // A child that is itself a paragraph can only be the one holding the start, so it gives just
    // its part after the caret. Anything else, such as a table, is copied whole.
    if (auto* paragraph = cast<Paragraph>(first)) {
        Ref<Paragraph> q = newEmptyClipboardParagraph();
        paragraph->copyFromInsertionPointToEndIntoParagraph(a, q.get());
        objects->addObject(q);
    } else {
        objects->addObject(first->copy());
    }
    for (int32_t k = i1 + 1; k < i2; ++k)
        if (const auto* middle = cast<DocumentObject>(list->GetObjectAtIndex(k))) objects->addObject(middle->copy());
    // Mirror of the first child: a paragraph gives the part before the end. With the end at the
    // paragraph's very start that piece is empty but still added, so the array records that the
    // preceding paragraph's end was selected; takeCopiedMarkAt looks for this.
    if (auto* paragraph = cast<Paragraph>(last)) {
        Ref<Paragraph> q = newEmptyClipboardParagraph();
        paragraph->copyFromStartToInsertionPointIntoParagraph(b, q.get());
        objects->addObject(q);
    } else {
        objects->addObject(last->copy());
    }
}

// The light item is set, or the pasteboard cleared, before the plain text is added, so that the
// text joins this copy's contents.
void DocumentObjectContainer::copySelection(SelectionRange* range) {
    Ref<MutableArray> objects = MutableArray::create();
    copySelectionToArray(range, objects.get());
    Pasteboard* pasteboard = Pasteboard::generalPasteboard();
    Ref<Data> data = dataFromDocumentObjects(objects.get());
    // A selection too large for the format leaves no stale light item behind its plain text.
    if (data) pasteboard->setData(data.get(), kLightPasteboardType);
    else pasteboard->clear();
    Ref<String> text = textFromSelection(range);
    const std::string utf8 = utf::encodeUTF8(text->view());
    Ref<Data> plain = Data::create(utf8.data(), utf8.size());
    pasteboard->addItem(plain.get(), kUTTypeUTF8PlainText);
}

// --- paste ----------------------------------------------------------------------------------

Ref<MutableArray> DocumentObjectContainer::pasteAtInsertionPoint(InsertionPoint* insertionPoint) {
    Ref<Data> data = Pasteboard::generalPasteboard()->dataForPasteboardType(kLightPasteboardType);
    if (!data) return nullptr;
    Ref<MutableArray> objects = documentObjectsFromData(data.get());
    if (!objects) return nullptr;
    PrepareLightObjectsForPaste(objects.get());
    // This has to precede pasteArray, which may overwrite the attributes of the caret's paragraph.
    takeCopiedMarkAt(objects.get(), insertionPoint->paragraph());
    pasteArray(objects.get(), insertionPoint);
    return objects;
}

void DocumentObjectContainer::takeCopiedMarkAt(Array* objects, const DocumentObject* caretParagraph) {
    // An empty last paragraph stands for a paragraph end, not for text with a look of its own.
    // pasteArray hands the last paragraph's attributes to the text after the caret, so giving it
    // the caret paragraph's attributes first lets that text keep its own. A lone paragraph is
    // never used that way, hence the minimum of two.
    if (!objects || !caretParagraph || objects->count() < 2) return;
    auto* last = cast<Paragraph>(objects->objectAtIndex(objects->count() - 1));
    if (last && last->getCharacterCount() == 0) caretParagraph->copyAttributes(last);
}

void DocumentObjectContainer::pasteArray(Array* objects, InsertionPoint* insertionPoint) {
    if (!objects || !insertionPoint) return;
    Ref<Paragraph> caretParagraph = cast<Paragraph>(insertionPoint->paragraph());
    // The target is the parent of the caret's paragraph, not this object, so a paste with the
    // caret in a cell stays in that cell.
    auto* cont = caretParagraph ? cast<DocumentObjectContainer>(caretParagraph->parent()) : nullptr;
    if (!cont) return;
    int32_t at = cont->indexOfObject(caretParagraph.get());
    if (at == kLightNotFound) return;
    const int32_t n = int32_t(objects->count());
    Ref<Paragraph> tail;
    std::vector<Ref<DocumentObject>> pending;
    bool endsWithObject = false;
    for (int32_t i = 0; i < n; ++i) {
        auto* o = cast<DocumentObject>(objects->objectAtIndex(uint32_t(i)));
        if (!o) continue;
        auto* paragraph = cast<Paragraph>(o);
        if (i == 0 && paragraph) {
            // Must be read before the insertion, which moves the caret past the pasted text.
            const bool whole = n != 1 && caretParagraph->charIndexOfInsertionPoint(insertionPoint) == 0;
            cont->insertParagraphBlocks(paragraph, insertionPoint);
            if (n != 1) {
                // The caret now stands after the pasted text, so the split sends only the old text
                // behind it into the tail. From here the insertion index is the tail's, which puts
                // the remaining objects between the two halves.
                tail = cont->splitParagraph(caretParagraph.get(), insertionPoint);
                if (tail) at = cont->indexOfObject(tail.get());
                // The caret's paragraph held nothing before the paste: it is now the pasted one,
                // and the text after the caret has gone on with its attributes.
                if (whole && tail) paragraph->copyAttributes(caretParagraph.get());
            }
        } else if (i == n - 1 && paragraph) {
            // The last paragraph joins the front of the tail, which then takes its attributes; the
            // caret ends between the pasted and the old text. Without a tail, because the array
            // began with another kind of object, the text goes in at the caret where it stands.
            if (tail) tail->moveInsertionPointToStart(insertionPoint);
            cont->insertParagraphBlocks(paragraph, insertionPoint);
            if (tail) paragraph->copyAttributes(tail.get());
        } else {
            // The container receives a copy, so the array returned to the caller keeps its own
            // object.
            Ref<DocumentObject> c = o->copy();
            c->setParent(cont);
            c->recalculateLines();
            pending.push_back(std::move(c));
            if (i == n - 1) endsWithObject = true;
        }
    }
    // With the caret's paragraph at 4 and a paragraph, a table and a paragraph pasted, the tail is
    // at 5; the table goes in at 5 and pushes the tail to 6.
    if (!pending.empty()) cont->insertDocumentObjects(pending, at);
    if (endsWithObject) {
        // After a leading paragraph, n - 1 objects were inserted at the tail's index, so this is
        // the tail: tail at 5 and n = 3 give 7. If the array began with another object, the slot
        // holds the last pasted object, the cast fails and the caret stays in its paragraph,
        // behind the paste.
        auto* x = cast<Paragraph>(cont->GetObjectAtIndex(at + n - 1));
        if (x && x->blockCount() > 0) {
            insertionPoint->setParagraph(x);
            insertionPoint->setBlock(x->blockAtIndex(0));
            insertionPoint->setUiBlockIndex(0);
        }
    }
}

// --- plain text and distances ---------------------------------------------------------------

Ref<String> DocumentObjectContainer::textFromSelection(SelectionRange* range) {
    if (!range || !range->ipstart() || !range->ipend()) return String::create(std::u16string());
    InsertionPoint* a = range->ipstart();
    InsertionPoint* b = range->ipend();
    auto* pa = cast<Paragraph>(a->paragraph());
    auto* pb = cast<Paragraph>(b->paragraph());
    if (!pa || !pb) return String::create(std::u16string());
    // Text within one paragraph is returned as the paragraph gives it, with no line feed added
    // here.
    if (pa == pb) return pa->textFromSelection(range);
    DocumentObject* first = immediateChildDocumentObject(pa);
    DocumentObject* last = immediateChildDocumentObject(pb);
    if (!first || !last) return String::create(std::u16string());
    std::u16string text;
    if (first == last) {
        // Between two paragraphs of one table: the paragraphs from the start's to the end's in
        // reading order, each ending with a line feed like the paragraphs of a wider selection.
        auto* table = cast<Table>(first);
        if (!table) return String::create(std::u16string());
        std::vector<Paragraph*> paragraphs;
        collectTableParagraphs(table, paragraphs);
        bool inside = false;
        for (Paragraph* paragraph : paragraphs) {
            // Paragraphs before the start are skipped. With "ab|c", "de" and "f|g" in three cells
            // the result is "c\nde\nf\n".
            if (paragraph == pa) {
                inside = true;
                text.append(pa->textFromInsertionPoint(a)->view());
            } else if (paragraph == pb) {
                // The line feed is added here because the break skips the one at the foot of the
                // loop. If the end comes before the start, nothing has been collected and the text
                // is empty.
                if (inside) text.append(pb->textToInsertionPoint(b)->view()).append(u"\n");
                break;
            } else if (inside) {
                text.append(paragraph->textFromDocumentObject()->view());
            }
            if (inside) text.append(u"\n");
        }
        return String::create(std::move(text));
    }
    const int32_t i1 = indexOfObject(first), i2 = indexOfObject(last);
    if (i1 == kLightNotFound || i2 == kLightNotFound) return String::create(std::u16string());
    // For "abc|def", "ghi" and "jk|l" the pieces are "def\n", "ghi\n" and "jk\n": the last
    // paragraph gets its line feed too.
    if (cast<Paragraph>(first)) text.append(pa->textFromInsertionPoint(a)->view()).append(u"\n");
    for (int32_t k = i1 + 1; k < i2; ++k)
        if (const auto* middle = cast<DocumentObject>(GetObjectAtIndex(k)))
            text.append(middle->textFromDocumentObject()->view()).append(u"\n");
    if (cast<Paragraph>(last)) text.append(pb->textToInsertionPoint(b)->view()).append(u"\n");
    return String::create(std::move(text));
}

uint32_t DocumentObjectContainer::charactersInSelectionRange(SelectionRange* range) {
    if (!range || !range->ipstart() || !range->ipend()) return 0;
    // The walk runs on a copy, so the selection's own end stays put. It counts caret steps, not
    // stored characters, and takes time in proportion to the distance.
    Ref<InsertionPoint> p = range->ipend()->copy();
    uint32_t n = 0;
    bool moved = true;
    while (moved) {
        moved = moveBackwards(p.get());
        ++n;
        if (p->isSameAs(range->ipstart())) return n;
    }
    return n;
}

// --- spelling -------------------------------------------------------------------------------

std::string DocumentObjectContainer::spellingLanguage() {
    // A null locale becomes an empty string, since a std::string can't be built from a null
    // pointer.
    const std::string locale = text::CurrentLocale() ? text::CurrentLocale() : "";
    // "en_US" gives "en" and "zh-Hans" gives "zh"; with no separator, substr keeps the whole name.
    return locale.substr(0, locale.find_first_of("_-@."));
}

void DocumentObjectContainer::spellCheck() {
    const std::string language = spellingLanguage();
    if (!m_pTextChecker) m_pTextChecker = TextChecker::create();
    if (!objects()) return;
    // Only direct child paragraphs are checked; a table among the children is passed over.
    for (const Ref<Object>& object : objects()->objects())
        if (auto* paragraph = cast<Paragraph>(object.get())) {
            paragraph->spellCheckUsing(m_pTextChecker.get(), language);
            updateSpellErrorPositionsForParagraph(paragraph);
        }
}

void DocumentObjectContainer::spellCheckParagraph(Paragraph* paragraph) {
    if (!paragraph) return;
    const std::string language = spellingLanguage();
    if (!m_pTextChecker) m_pTextChecker = TextChecker::create();
    paragraph->spellCheckUsing(m_pTextChecker.get(), language);
    updateSpellErrorPositionsForParagraph(paragraph);
}

void DocumentObjectContainer::clearSpellingErrors() {
    if (!objects()) return;
    for (const Ref<Object>& object : objects()->objects())
        if (auto* paragraph = cast<Paragraph>(object.get())) paragraph->clearSpellingErrors();
}

// Caret positions of the errors are derived from the layout, so they are refreshed after each
// check.
void DocumentObjectContainer::updateSpellErrorPositionsForParagraph(Paragraph* paragraph) {
    if (!paragraph) return;
    for (const Ref<Object>& object : paragraph->spellingErrors()->objects())
        if (auto* error = cast<SelectionRange>(object.get()))
            for (InsertionPoint* end : {error->ipstart(), error->ipend()}) {
                // The stored ends name no paragraph (see Paragraph::spellCheckUsing).
                end->setParagraph(paragraph);
                // The paragraph is lent to the end just for this call and taken away again, which
                // keeps the stored form.
                updateInsertionPointPosition(end);
                end->setParagraph(nullptr);
            }
}

std::vector<std::u16string> DocumentObjectContainer::guessesForErrorRange(SelectionRange* range, Paragraph* paragraph) {
    // The paragraph is passed separately because stored error ends don't carry one.
    if (!m_pTextChecker || !range || !paragraph || !range->ipstart() || !range->ipend()) return {};
    const std::string language = spellingLanguage();
    const Ref<String> text = paragraph->textFromDocumentObject();
    const int32_t s = paragraph->charIndexOfInsertionPoint(range->ipstart());
    const int32_t e = paragraph->charIndexOfInsertionPoint(range->ipend());
    // Checked while the values are signed, as a negative one would turn into a huge size_t. This
    // also rejects a range reaching past the text, such as 4 to 12 in ten characters.
    if (s < 0 || e < s || size_t(e) > text->length()) return {};
    // The checker takes a start and a length: 4 to 9 becomes 4 and 5.
    return m_pTextChecker->guessesForWordRange(TextCheckerRange{size_t(s), size_t(e - s)}, text->view(), language);
}

}  // namespace tsr
