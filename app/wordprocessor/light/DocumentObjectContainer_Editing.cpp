// Typing, return, backspace, range deletion and caret steps across the children of a container:
// what happens where a paragraph meets another paragraph, a table, or the edge of a cell. Edits
// inside one paragraph are the paragraph's; the caller re-breaks lines after a deletion or a join.
#include "Classes/UI/foundation/InputLanguage.h"
#include "app/wordprocessor/light/Block.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/DocumentObjectContainer.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"

namespace tsr {

namespace {

// The table whose cell holds the paragraph directly; none for a paragraph of the body.
Table* tableOfCellParagraph(const Paragraph* paragraph) {
    const BaseChildObject* cell = paragraph ? paragraph->parent() : nullptr;
    const BaseChildObject* row = cell ? cell->parent() : nullptr;
    return row ? cast<Table>(row->parent()) : nullptr;
}

// A numbered item's followers take their numbers from it: inside a cell the whole table numbers
// its paragraphs again and the objects after the table follow it.
void renumberAfterNumberedParagraph(DocumentObjectContainer* container, Paragraph* paragraph) {
    if (Table* table = tableOfCellParagraph(paragraph)) {
        table->renumberParagraphs();
        if (auto* outer = cast<DocumentObjectContainer>(table->parent())) outer->renumberFollowingParagraphs(table);
        return;
    }
    container->renumberFollowingParagraphs(paragraph);
}

void removeContainerChild(DocumentObjectContainer* container, DocumentObject* child) {
    if (!container->objects() || !child) return;
    const int32_t index = container->hintedIndexOf(child);
    if (index == kLightNotFound) return;
    container->objects()->removeObjectAtIndex(uint32_t(index));
    container->invalidateLayoutFrom(uint32_t(index));
}

}  // namespace

bool DocumentObjectContainer::writeCharacter(const String* string, InsertionPoint* insertionPoint) {
    if (!string || string->length() == 0 || !insertionPoint) return false;
    Ref<Paragraph> paragraph = cast<Paragraph>(insertionPoint->paragraph());
    if (!paragraph) return false;
    setLastModifiedDate(Date::now().get());
    Paragraph::EditedBlock edited;
    if (auto* text = cast<TextBlock>(insertionPoint->block())) {
        edited = {text, text->width(), int32_t(string->length())};
        text->setWidth(0);
    }
    if (string->view()[0] != u'\n') {
        // Nothing before the caret changes: the lines before it are kept where they still break
        // as they did, and those after it where they break as they did again.
        const int32_t at = paragraph->charIndexOfInsertionPoint(insertionPoint);
        paragraph->insertString(string, insertionPoint);
        bool changed = false;
        paragraph->recalculateLinesAfterEditAt(Rect{Point{}, Size{float(paragraph->width()), 0}}, &changed, at, edited);
        if (paragraph->parent() != this) layoutDocumentObjects();
        insertionPoint->setUiBlockIndex(insertionPoint->uiBlockIndex() + string->length());
        return changed;
    }
    const bool rightToLeft = IsRightToLeftInputLanguage();
    auto* container = cast<DocumentObjectContainer>(paragraph->parent());
    if (!container) return true;
    if (auto* cell = cast<TableCell>(container)) {
        Table* table = cell->parentTable();
        auto* outer = table ? cast<DocumentObjectContainer>(table->parent()) : nullptr;
        // The only way to put a paragraph in front of a table that opens its container.
        if (outer && outer->firstDocumentObject() == table && table->isTopLeftCell(cell) &&
            cell->insertionPointIsAtBeginning(insertionPoint)) {
            Ref<Paragraph> before = Paragraph::initWithParent(outer);
            outer->insertDocumentObject(before, 0);
            outer->recalculateLines();
            before->moveInsertionPointToStart(insertionPoint);
            return true;
        }
    }
    Ref<Paragraph> next = container->splitParagraph(paragraph.get(), insertionPoint);
    if (next) {
        if (rightToLeft) next->setAlignment(2);
        next->moveInsertionPointToStart(insertionPoint);
    }
    return true;
}

Ref<Paragraph> DocumentObjectContainer::splitParagraph(Paragraph* paragraph, InsertionPoint* insertionPoint) {
    const int32_t index = hintedIndexOf(paragraph);
    if (index == kLightNotFound || !insertionPoint) return nullptr;
    Ref<Paragraph> next = Paragraph::initWithParent(this);
    insertDocumentObject(next, index + 1);
    const int32_t count = paragraph->getCharacterCount();
    paragraph->splitParagraphInto(next.get(), insertionPoint);
    const DocumentObject* caretParagraph = insertionPoint->paragraph() ? insertionPoint->paragraph() : paragraph;
    const int32_t w = caretParagraph->width(), m = caretParagraph->leftMargin();
    bool changed = false;
    paragraph->recalculateLines(Rect{Point{}, Size{float(w), 0}}, &changed, 0);
    next->recalculateLines(Rect{Point{}, Size{float(int64_t(w) + m), 0}}, &changed, 0);
    if (count >= 1) {
        paragraph->copyAttributes(next.get());
        if (paragraph->GetBulletNumber() >= 1) {
            next->SetBulletNumber(paragraph->GetBulletNumber() + 1);
            if (tableOfCellParagraph(paragraph)) renumberAfterNumberedParagraph(this, paragraph);
            else renumberFollowingParagraphs(next.get());
        }
        next->recalculateLines();
    }
    if (paragraph->getCharacterCount() == 0 && paragraph->isBulleted()) {
        paragraph->setBulleted(false);
        next->setBulleted(false);
    }
    return next;
}

bool DocumentObjectContainer::deleteCharactersInRange(SelectionRange* range, bool keepTables) {
    InsertionPoint* a = range ? range->ipstart() : nullptr;
    InsertionPoint* b = range ? range->ipend() : nullptr;
    if (!a || !b) return true;
    Ref<Paragraph> startParagraph = cast<Paragraph>(a->paragraph());
    Ref<Paragraph> endParagraph = cast<Paragraph>(b->paragraph());
    if (!startParagraph || !endParagraph) {
        b->fromInsertionPoint(a);
        return true;
    }
    if (startParagraph == endParagraph) {
        const int32_t ci = startParagraph->charIndexOfInsertionPoint(a);
        startParagraph->deleteCharactersInRange(range);
        startParagraph->updateInsertionPointFromCharIndex(a, ci);
        b->fromInsertionPoint(a);
        return true;
    }
    // The range's content lies in the innermost container that holds both ends: the document, or
    // a cell when both ends lie in it, however deep. Taking the document's children for a range
    // between a cell and a table nested in that cell would take the whole outer table.
    DocumentObjectContainer* list = innermostContainerOf(startParagraph.get(), endParagraph.get());
    Ref<DocumentObject> first = list ? list->immediateChildDocumentObject(startParagraph.get()) : nullptr;
    Ref<DocumentObject> last = list ? list->immediateChildDocumentObject(endParagraph.get()) : nullptr;
    const int32_t i1 = list ? list->indexOfObject(first.get()) : kLightNotFound;
    int32_t i2 = list ? list->indexOfObject(last.get()) : kLightNotFound;
    // Ends outside the list, or in the wrong order, would make the removal below run over
    // objects the range never covered.
    if (i1 == kLightNotFound || i2 == kLightNotFound || i1 > i2) {
        b->fromInsertionPoint(a);
        return true;
    }
    int32_t r = i1 + 1;
    // From a paragraph's start the range takes it whole with its mark, and what is left is the
    // rest of the last paragraph, in its own attributes (as the paste that undoes it brings the
    // first one back in its own).
    const bool wholeFirst = cast<Paragraph>(first.get()) && first.get() == startParagraph.get() &&
                            startParagraph->charIndexOfInsertionPoint(a) == 0;
    if (auto* firstParagraph = cast<Paragraph>(first.get())) firstParagraph->deleteCharactersToEndFromInsertionPoint(a);
    else if (cast<Table>(first.get()) && !keepTables) r = i1;
    list->invalidateLayoutFrom(uint32_t(r));
    while (r < i2) {
        list->objects()->removeObjectAtIndex(uint32_t(r));
        --i2;
    }
    const int32_t ci = startParagraph->charIndexOfInsertionPoint(a);
    if (auto* lastParagraph = cast<Paragraph>(last.get())) {
        lastParagraph->deleteCharactersFromStartToInsertionPoint(b);
        if (auto* firstParagraph = cast<Paragraph>(first.get())) {
            if (wholeFirst && lastParagraph == endParagraph.get()) lastParagraph->copyAttributes(firstParagraph);
            list->mergeParagraph(lastParagraph, firstParagraph);
        }
    } else if (last.get() == first.get() && cast<Table>(last.get()) && !keepTables) {
        if (DocumentObject* previous = list->previousDocumentObject(last.get())) {
            previous->moveInsertionPointToEnd(a);
            removeContainerChild(list, last.get());
        } else {
            removeContainerChild(list, last.get());
            // A cell keeps a paragraph to hold the caret.
            if (!list->firstDocumentObject() && cast<TableCell>(list)) list->NewParagraph();
            list->moveInsertionPointToStart(a);
        }
    } else if (cast<Table>(last.get()) && !keepTables) {
        // A range that ends inside a table holds the whole table, as a range that starts in one
        // does: that is what its copy takes, so a deletion that kept it would come back twice
        // when the copy is pasted to undo it.
        removeContainerChild(list, last.get());
    }
    if (auto* now = cast<Paragraph>(a->paragraph())) now->updateInsertionPointFromCharIndex(a, ci);
    b->fromInsertionPoint(a);
    return true;
}

bool DocumentObjectContainer::deleteCharacterBeforeInsertionPoint(InsertionPoint* insertionPoint) {
    if (!insertionPoint) return true;
    Ref<DocumentObject> child = immediateChildDocumentObject(insertionPoint->paragraph());
    if (!child || child->deleteCharacterBeforeInsertionPoint(insertionPoint)) return true;
    DocumentObject* before = previousDocumentObject(child.get());
    if (auto* paragraph = cast<Paragraph>(child.get())) {
        if (auto* previous = cast<Paragraph>(before)) {
            previous->moveInsertionPointToEnd(insertionPoint);
            const int32_t ci = previous->charIndexOfInsertionPoint(insertionPoint);
            mergeParagraph(paragraph, previous);
            previous->updateInsertionPointFromCharIndex(insertionPoint, ci);
        } else if (auto* table = cast<Table>(before)) {
            table->deleteCharacterBeforeInsertionPoint(insertionPoint);
        }
    } else if (cast<Table>(child.get())) {
        if (auto* previous = cast<Paragraph>(before)) previous->moveInsertionPointToEnd(insertionPoint);
    }
    return true;
}

void DocumentObjectContainer::mergeParagraph(Paragraph* first, Paragraph* second) {
    if (!first || !second || first == second) return;
    Ref<Paragraph> keepAlive = first;
    std::vector<Ref<Block>> moving;
    for (int32_t k = 0, n = first->blockCount(); k < n; ++k) moving.emplace_back(first->blockAtIndex(k));
    first->removeAllBlocks();
    for (Ref<Block>& block : moving) second->AddObject(block);
    second->combineBlocks();
    removeContainerChild(this, first);
    if (second->GetBulletNumber() >= 1) {
        if (Table* table = tableOfCellParagraph(second)) table->renumberParagraphs();
        else renumberFollowingParagraphs(second);
    }
}

void DocumentObjectContainer::insertParagraphBlocks(Paragraph* source, InsertionPoint* insertionPoint) {
    auto* paragraph = insertionPoint ? cast<Paragraph>(insertionPoint->paragraph()) : nullptr;
    if (!source || !paragraph) return;
    const int32_t ci = paragraph->charIndexOfInsertionPoint(insertionPoint);
    paragraph->insertBlocks(source->objects(), insertionPoint);
    paragraph->recalculateLines();
    paragraph->updateInsertionPointFromCharIndex(insertionPoint, ci + source->getCharacterCount());
}

bool DocumentObjectContainer::moveBackwards(InsertionPoint* insertionPoint, bool* moved) {
    bool ownFlag = false;
    if (!moved) moved = &ownFlag;
    *moved = false;
    if (!insertionPoint) return false;
    DocumentObject* child = immediateChildDocumentObject(insertionPoint->paragraph());
    if (!child) return false;
    if (child->moveBackwards(insertionPoint, moved)) return true;
    DocumentObject* before = previousDocumentObject(child);
    if (cast<Paragraph>(child)) {
        if (before) {
            *moved = true;
            if (cast<Paragraph>(before)) {
                before->moveInsertionPointToEnd(insertionPoint);
                return true;
            }
            if (auto* table = cast<Table>(before)) {
                table->moveInsertionPointToEnd(insertionPoint);
                return table->moveBackwards(insertionPoint);
            }
            return false;
        }
        auto* cell = cast<TableCell>(this);
        // The table steps into this cell only when the caret is not at its start, so leaving the
        // cell from anywhere else would hand the step back and forth without end.
        if (cell && cell->insertionPointIsAtBeginning(insertionPoint)) {
            Table* table = cell->parentTable();
            if (!table) return false;
            if (table->moveBackwards(insertionPoint)) return true;
            auto* outer = cast<DocumentObjectContainer>(table->parent());
            return outer && outer->moveBackwards(insertionPoint);
        }
        return false;
    }
    if (cast<Table>(child) && cast<Paragraph>(before)) {
        before->moveInsertionPointToEnd(insertionPoint);
        *moved = true;
        return true;
    }
    return false;
}

bool DocumentObjectContainer::moveBackwards(InsertionPoint* insertionPoint) {
    bool moved = false;
    return moveBackwards(insertionPoint, &moved);
}

bool DocumentObjectContainer::moveForwards(InsertionPoint* insertionPoint, bool* moved) {
    bool ownFlag = false;
    if (!moved) moved = &ownFlag;
    *moved = false;
    if (!insertionPoint) return false;
    DocumentObject* child = immediateChildDocumentObject(insertionPoint->paragraph());
    if (!child) return false;
    if (child->moveForwards(insertionPoint, moved)) return true;
    DocumentObject* after = nextDocumentObject(child);
    if (cast<Paragraph>(child)) {
        if (after) {
            *moved = true;
            if (cast<Paragraph>(after)) {
                after->moveInsertionPointToStart(insertionPoint);
                return true;
            }
            if (auto* table = cast<Table>(after)) return table->moveForwards(insertionPoint);
            return false;
        }
        auto* cell = cast<TableCell>(this);
        if (cell && cell->insertionPointIsAtEnd(insertionPoint)) {
            Table* table = cell->parentTable();
            if (!table) return false;
            if (table->moveForwards(insertionPoint)) return true;
            auto* outer = cast<DocumentObjectContainer>(table->parent());
            return outer && outer->moveForwards(insertionPoint);
        }
        return false;
    }
    if (cast<Table>(child) && cast<Paragraph>(after)) {
        after->moveInsertionPointToStart(insertionPoint);
        *moved = true;
        return true;
    }
    return false;
}

bool DocumentObjectContainer::moveForwards(InsertionPoint* insertionPoint) {
    bool moved = false;
    return moveForwards(insertionPoint, &moved);
}

void DocumentObjectContainer::renumberFollowingParagraphs(DocumentObject* child) {
    if (!child || child->parent() != this) return;
    const int32_t index = hintedIndexOf(child);
    if (index == kLightNotFound) return;
    const int32_t level = child->GetLevel();
    int32_t number = child->GetBulletNumber();
    DocumentObject* previous = child;
    for (int32_t k = index + 1, n = int32_t(objects()->count()); k < n; ++k) {
        auto* other = cast<DocumentObject>(GetObjectAtIndex(k));
        if (!other) break;
        if (other->isBulleted() && other->GetBulletNumber() >= 1 && other->GetLevel() == level) {
            number += previous->GetBulletNumberIncrement();
            other->SetBulletNumber(number);
            if (cast<Table>(other)) other->renumberParagraphs();
            previous = other;
        } else if (other->GetLevel() > level) {
            previous = other;
        } else {
            break;
        }
    }
}

// --- every child at once -------------------------------------------------------------------

bool DocumentObjectContainer::updateStyle(StyleChange* change) {
    bool any = false;
    if (objects())
        for (const Ref<Object>& object : objects()->objects())
            if (auto* child = cast<DocumentObject>(object.get())) any = child->updateStyle(change) || any;
    return any;
}

void DocumentObjectContainer::indentBy(int32_t delta, int32_t minimum, int32_t maximum) {
    if (objects())
        for (const Ref<Object>& object : objects()->objects())
            if (auto* child = cast<DocumentObject>(object.get())) child->indentBy(delta, minimum, maximum);
}

void DocumentObjectContainer::setBulleted(bool bulleted, bool numbering) {
    if (objects())
        for (const Ref<Object>& object : objects()->objects())
            if (auto* child = cast<DocumentObject>(object.get())) child->setBulletedNumbering(bulleted, numbering);
}

void DocumentObjectContainer::setAlignment(int32_t alignment) {
    if (objects())
        for (const Ref<Object>& object : objects()->objects())
            if (auto* child = cast<DocumentObject>(object.get())) child->setAlignment(alignment);
}

bool DocumentObjectContainer::searchText(const String* text, bool forwardDirection, InsertionPoint* insertionPoint,
                                         SelectionRange* range, bool caseSensitive, bool wholeWord) {
    if (!objects() || !insertionPoint) return false;
    const int32_t count = int32_t(objects()->count());
    // A find repeated through a long document starts where the last one ended: looking the child
    // up from the first each time would make finding every match quadratic.
    DocumentObject* holder = immediateChildDocumentObject(insertionPoint->paragraph());
    int32_t s = m_iSearchIndexHint >= 0 && m_iSearchIndexHint < count && holder &&
                        GetObjectAtIndex(m_iSearchIndexHint) == holder
                    ? m_iSearchIndexHint
                    : indexOfObject(holder);
    if (s == kLightNotFound) s = 0;
    for (int32_t i = s; forwardDirection ? i < count : i >= 0; i += forwardDirection ? 1 : -1) {
        auto* child = cast<DocumentObject>(GetObjectAtIndex(i));
        if (!child) continue;
        if (i != s) {
            if (forwardDirection) child->moveInsertionPointToStart(insertionPoint);
            else child->moveInsertionPointToEnd(insertionPoint);
        }
        if (child->searchText(text, forwardDirection, insertionPoint, range, caseSensitive, wholeWord)) {
            m_iSearchIndexHint = i;
            return true;
        }
    }
    return false;
}

void DocumentObjectContainer::copyIntoObject(DocumentObjectContainer* target) const {
    if (!target || target == this || !objects()) return;
    for (const Ref<Object>& object : objects()->objects())
        if (const auto* child = cast<DocumentObject>(object.get())) target->addDocumentObject(child->copy());
}

}  // namespace tsr
