/*
 * Stacks child paragraphs and tables, finds them by tree, index or y, and gives them a layoutY.
 * The shared state is _placedCount: children before that index count as placed. placeChildrenFrom
 * raises it, while invalidateLayoutFrom only lowers it, called when the child list or a child's
 * height changes. ensureLaidOut then carries the placement on to the child asked for. Index hints
 * stored on the children spare list searches and are checked against the list before use.
 * Recalculating lines comes before layout, because each place depends on the heights above it.
 */
#include "app/wordprocessor/light/DocumentObjectContainer.h"

#include <algorithm>

#include "app/wordprocessor/light/Line.h"
#include "app/wordprocessor/light/Block.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "platform/services/TextChecker.h"

namespace tsr {

// The modification time has no default value in the class declaration, unlike the colour, the
// spelling flag and the placed count, so it has to be set here.
DocumentObjectContainer::DocumentObjectContainer()
    : _lastModifiedSeconds(Date::currentTimeIntervalSinceReferenceDate()) {}

// Defined here, where TextChecker.h is included, so that m_pTextChecker is destroyed with its full
// type in view; the header only declares that class.
DocumentObjectContainer::~DocumentObjectContainer() = default;

// --- children ------------------------------------------------------------------------------

Ref<Paragraph> DocumentObjectContainer::NewParagraph() {
    Ref<Paragraph> paragraph = Paragraph::initWithParent(this);
    AddObject(paragraph);
    return paragraph;
}

Ref<Table> DocumentObjectContainer::NewTable() {
    Ref<Table> table = make<Table>();
    AddObject(table);
    return table;
}

void DocumentObjectContainer::addDocumentObject(Ref<DocumentObject> object) { AddObject(std::move(object)); }

void DocumentObjectContainer::insertDocumentObject(Ref<DocumentObject> object, int32_t index) {
    // Must come before the conversion below: as an unsigned number -1 would become 4294967295, an
    // index far past the list.
    if (index < 0) return;
    InsertObject(std::move(object), uint32_t(index));
}

void DocumentObjectContainer::insertDocumentObjects(const std::vector<Ref<DocumentObject>>& objects, int32_t index) {
    // Each object goes one place after the one before it, which keeps their order: three objects
    // at index 2 go in at 2, 3 and 4. Inserting all of them at the same index would reverse them.
    for (size_t k = 0; k < objects.size(); ++k) insertDocumentObject(objects[k], int32_t(int64_t(index) + int64_t(k)));
}

// --- navigation ----------------------------------------------------------------------------

DocumentObject* DocumentObjectContainer::firstDocumentObject() const {
    return objects() ? cast<DocumentObject>(objects()->firstObject()) : nullptr;
}

DocumentObject* DocumentObjectContainer::lastDocumentObject() const {
    return objects() ? cast<DocumentObject>(objects()->lastObject()) : nullptr;
}

DocumentObject* DocumentObjectContainer::previousDocumentObject(const BaseChildObject* child) const {
    const int32_t index = indexOfObject(child);
    // The first child is turned away along with an absent one, since the look-up below would
    // otherwise ask for index -1.
    if (index == kLightNotFound || index == 0) return nullptr;
    return cast<DocumentObject>(GetObjectAtIndex(index - 1));
}

DocumentObject* DocumentObjectContainer::nextDocumentObject(const BaseChildObject* child) const {
    const int32_t index = indexOfObject(child);
    if (index == kLightNotFound) return nullptr;
    return cast<DocumentObject>(GetObjectAtIndex(index + 1));
}

namespace {

// The level scan of previousDocumentObject and nextDocumentObject, by step -1 or +1.
DocumentObject* scanContainerChildrenAtLevel(const DocumentObjectContainer* container, const BaseChildObject* child,
                                             int32_t level, int32_t step) {
    const int32_t index = container->indexOfObject(child);
    if (index == kLightNotFound) return nullptr;
    const int32_t count = container->objects() ? int32_t(container->objects()->count()) : 0;
    // The index stays signed so that a backward scan can end at -1. With children at levels 1, 2,
    // 2, 1, 0, 1, a forward scan for level 1 from index 0 passes the two at level 2 and returns
    // index 3; from index 3 it meets level 0 and gives none, although index 5 is at level 1.
    for (int32_t k = index + step; k >= 0 && k < count; k += step) {
        auto* object = cast<DocumentObject>(container->GetObjectAtIndex(k));
        if (!object) continue;
        const int32_t objectLevel = object->GetLevel();
        if (objectLevel == level) return object;
        if (objectLevel < level) return nullptr;
    }
    return nullptr;
}

}  // namespace

DocumentObject* DocumentObjectContainer::previousDocumentObject(const BaseChildObject* child, int32_t level) const {
    return scanContainerChildrenAtLevel(this, child, level, -1);
}

DocumentObject* DocumentObjectContainer::nextDocumentObject(const BaseChildObject* child, int32_t level) const {
    return scanContainerChildrenAtLevel(this, child, level, +1);
}

Document* DocumentObjectContainer::document() const {
    for (const BaseChildObject* node = this; node; node = node->parent())
        if (auto* document = cast<Document>(const_cast<BaseChildObject*>(node))) return document;
    return nullptr;
}

DocumentObject* DocumentObjectContainer::topLevelDocumentObject(const BaseChildObject* node) const {
    // Climbs until the parent is a document, so a paragraph in a table cell gives the outermost
    // table around it. A document passed in as the node has to be inside another document to give
    // anything.
    for (const BaseChildObject* at = node; at;) {
        const BaseChildObject* up = at->parent();
        if (!up) return nullptr;
        if (cast<Document>(const_cast<BaseChildObject*>(up)))
            return cast<DocumentObject>(const_cast<BaseChildObject*>(at));
        at = up;
    }
    return nullptr;
}

int32_t DocumentObjectContainer::indexOfTopLevelDocumentObject(const BaseChildObject* node) const {
    // The climb ignores which container was asked, but the index is looked up among this
    // container's own children, so it is useful only when this is the document that holds the
    // node.
    return indexOfObject(topLevelDocumentObject(node));
}

DocumentObject* DocumentObjectContainer::immediateChildDocumentObject(const BaseChildObject* node) const {
    // The test is on the parent, so passing this container itself does not match it. A paragraph
    // in a cell of a child table climbs to that table.
    for (const BaseChildObject* at = node; at; at = at->parent())
        if (at->parent() == this) return cast<DocumentObject>(const_cast<BaseChildObject*>(at));
    return nullptr;
}

int32_t DocumentObjectContainer::indexOfImmediateChildDocumentObject(const BaseChildObject* node) const {
    return indexOfObject(immediateChildDocumentObject(node));
}

DocumentObjectContainer* DocumentObjectContainer::innermostContainerOf(const BaseChildObject* a,
                                                                       const BaseChildObject* b) {
    // Climbs from a, so the first container that is also above b is the innermost. Both climbs
    // start at the parents: a node is not its own container. For paragraphs in two different cells
    // of one table, the first cell is not above b, and the search goes on to the container around
    // the table.
    for (const BaseChildObject* up = a ? a->parent() : nullptr; up; up = up->parent()) {
        auto* container = cast<DocumentObjectContainer>(const_cast<BaseChildObject*>(up));
        if (!container) continue;
        for (const BaseChildObject* at = b ? b->parent() : nullptr; at; at = at->parent())
            if (at == up) return container;
    }
    return nullptr;
}

// --- geometry ------------------------------------------------------------------------------

float DocumentObjectContainer::stackedHeight(const BaseChildObject* child, float scale) {
    // Only the margins are scaled. At scale 2, margins of 10 and 5 around a height of 40 give 20 +
    // 40 + 10 = 70.
    float h = scale * float(child->topMargin());
    h += child->height();
    h += scale * float(child->bottomMargin());
    return h;
}

// Added up from the heights and not read from layoutY, so it holds while children are still
// unplaced, at the cost of a walk over all of them.
float DocumentObjectContainer::contentHeight() const {
    if (!objects()) return 0.0f;
    const float scale = GetViewScaleFactor();
    float total = 0;
    for (const Ref<Object>& object : objects()->objects())
        if (const auto* child = cast<BaseChildObject>(object.get())) total += stackedHeight(child, scale);
    return total;
}

float DocumentObjectContainer::height() const {
    const float scale = GetViewScaleFactor();
    // The two margins are added before they are truncated. At scale 1.75, margins of 5 and 5 give
    // 17.5, cut to 17, and a content height of 20.7 is cut to 20: the height is 37, where
    // truncating the whole sum once would give 38.
    const int64_t margins = TruncateToInt32(scale * float(topMargin()) + scale * float(bottomMargin()));
    return float(margins + TruncateToInt32(contentHeight()));
}

// Starts over from the first child whatever is already placed, and with no child to stop after it
// runs to the end of the list.
void DocumentObjectContainer::layoutDocumentObjects() { placeChildrenFrom(0, nullptr); }

void DocumentObjectContainer::placeChildrenFrom(uint32_t index, const BaseChildObject* stopAfter) const {
    MutableArray* list = objects();
    if (!list) return;
    const uint32_t n = list->count();
    if (index > n) index = n;
    const float scale = GetViewScaleFactor();
    float y;
    const auto* previous = index > 0 ? cast<BaseChildObject>(list->objectAtIndex(index - 1)) : nullptr;
    if (previous) {
        // Carried on from the last child placed with the same additions the whole walk makes, so
        // that a child placed late lies exactly where the whole walk would put it.
        y = previous->layoutY();
        y += previous->height();
        y += scale * float(previous->bottomMargin());
    } else {
        // Without a usable child just before the index there is no place to carry on from, so the
        // walk falls back to the container's own offset and the first child.
        index = 0;
        y = YOffsetFromTopLevel();
    }
    _placedCount.store(index, std::memory_order_relaxed);
    uint32_t k = index;
    for (; k < n; ++k) {
        auto* child = cast<BaseChildObject>(list->objectAtIndex(k));
        if (!child) continue;
        // The walk refreshes the hint of each child it places, which lets ensureLaidOut and
        // childHeightChanged find that child later without a search.
        child->setIndexHint(k);
        y += scale * float(child->topMargin());
        // layoutY is the child's top below its top margin. From offset 0 at scale 1, two children
        // with margins 10 and 5 and height 20 get 10 and 45: the first ends at 10 + 20 + 5 = 35,
        // and the second adds its own top margin.
        child->setLayoutY(y);
        // Counted before the table places its cells, which ask where the table is.
        _placedCount.store(k + 1, std::memory_order_relaxed);
        y += child->height();
        // A table's rows stand below its own top, which has just been placed.
        if (auto* table = cast<Table>(child)) table->layoutDocumentObjectContainers();
        y += scale * float(child->bottomMargin());
        if (child == stopAfter) {
            // Steps past the child so that the final count includes it: stopping after index 6
            // stores 7. Storing 6 would leave the child marked as unplaced.
            ++k;
            break;
        }
    }
    _placedCount.store(k, std::memory_order_relaxed);
}

void DocumentObjectContainer::invalidateLayoutFrom(uint32_t index) {
    // Only ever lowers the count. With 10 placed, a change at 4 leaves 4, and a later one at 7
    // changes nothing, because the children from 4 on are already waiting.
    if (_placedCount.load(std::memory_order_relaxed) > index) _placedCount.store(index, std::memory_order_relaxed);
}

bool DocumentObjectContainer::indexHintHolds(const BaseChildObject* child) const {
    MutableArray* list = objects();
    // No child gets the largest hint, which cannot be below any count, so the test fails without
    // touching the child. A stale hint does no harm either: the object at that index must be this
    // very child.
    const uint32_t hint = child ? child->indexHint() : UINT32_MAX;
    return list && hint < list->count() && list->objectAtIndex(hint) == child;
}

int32_t DocumentObjectContainer::hintedIndexOf(const BaseChildObject* child) const {
    MutableArray* list = objects();
    if (!list || !child) return kLightNotFound;
    if (indexHintHolds(child)) return int32_t(child->indexHint());
    // Reached only when the hint is stale. The search compares identity, not equality, and its
    // result is stored as the new hint, so the next look-up is direct until the list changes
    // again.
    const int64_t index = list->indexOfObjectIdenticalTo(child);
    if (index < 0 || index >= int64_t(list->count())) return kLightNotFound;
    child->setIndexHint(uint32_t(index));
    return int32_t(index);
}

void DocumentObjectContainer::ensureLaidOut(const BaseChildObject* child) const {
    MutableArray* list = objects();
    if (!list || !child) return;
    // Capped at the list's length, so a count stored while the list was longer cannot pass as a
    // valid starting index.
    const uint32_t placed = std::min(_placedCount.load(std::memory_order_relaxed), list->count());
    // The quick way out for a child already placed; both tests are needed, since a low hint alone
    // may be stale. Otherwise, with 3 children placed and the one at index 6 asked for, the walk
    // places 3 to 6 and the count becomes 7.
    if (child->indexHint() < placed && indexHintHolds(child)) return;
    const int32_t index = hintedIndexOf(child);
    if (index == kLightNotFound) return;  // a detached node keeps where it was
    // Found before the placed ones end although its hint did not hold: the list was changed
    // behind the container's back, and nothing placed can be trusted.
    placeChildrenFrom(uint32_t(index) >= placed ? placed : 0, child);
}

// Recurses to the root before doing any work, then places on the way back down. Ancestors that are
// not containers are passed over, but the climb still goes through them.
void DocumentObjectContainer::placeNode(const BaseChildObject* node) {
    const BaseChildObject* up = node ? node->parent() : nullptr;
    if (!up) return;
    // The outermost first: a container's own place decides its children's.
    placeNode(up);
    if (const auto* container = cast<const DocumentObjectContainer>(up)) container->ensureLaidOut(node);
}

void DocumentObjectContainer::childHeightChanged(const BaseChildObject* child) {
    const BaseChildObject* node = child;
    // Climbs through every ancestor, since a taller paragraph in a cell also moves what lies below
    // the table around it. The climb ends at the root, or after 256 levels.
    for (int depth = 0; node && depth < 256; ++depth) {
        BaseChildObject* up = node->parent();
        if (!up) return;
        if (auto* container = cast<DocumentObjectContainer>(up)) {
            if (container->indexHintHolds(node)) {
                // A table is placed again too: its rows below the cell that grew move.
                const uint32_t hint = node->indexHint();
                // A paragraph at index 4 keeps its own top when it grows, so the count drops to 5
                // at most; a table at index 4 drops it to 4.
                container->invalidateLayoutFrom(cast<const Table>(node) ? hint : hint + 1);
            } else {
                // No search for it: a document being laid out whole re-breaks every child.
                container->invalidateLayoutFrom(0);
            }
        }
        node = up;
    }
}

// The child's place from the placement the drawing uses, made where it is not yet: summing the
// heights of every child above it cost a walk of the document for each caret placed.
float DocumentObjectContainer::YFromDocumentObject(const BaseChildObject* child) const {
    // An object that is not a child must be turned away here: ensureLaidOut would return without
    // placing it, and its layoutY would say nothing about this container.
    if (!objects() || !child || hintedIndexOf(child) == kLightNotFound) return YOffsetFromTopLevel();
    ensureLaidOut(child);
    // Takes the scaled top margin off again, because layoutY lies below it: a layoutY of 45 with a
    // margin of 10 at scale 1 gives 35, the bottom of the child above.
    return child->layoutY() - GetViewScaleFactor() * float(child->topMargin());
}

DocumentObject* DocumentObjectContainer::documentObjectFromY(float y) const {
    if (!objects()) return nullptr;
    const float t = y - YOffsetFromTopLevel();
    const float scale = GetViewScaleFactor();
    float bottom = 0;
    for (const Ref<Object>& object : objects()->objects()) {
        auto* child = cast<DocumentObject>(object.get());
        if (!child) continue;
        bottom += stackedHeight(child, scale);
        // A y exactly on a boundary belongs to the lower child: with two children of 35 each, 35
        // gives the second and 70 gives none. A y above the container gives the first child,
        // unless that child's stacked height is negative enough to reach it.
        if (bottom > t) return child;
    }
    return nullptr;
}

DocumentObjectContainer* DocumentObjectContainer::documentObjectContainerFromPoint(Point point) const {
    // The point is handed to the table unchanged, in the same coordinates as here. When y falls on
    // a paragraph or below the last child, this container itself is the answer.
    if (const auto* table = cast<Table>(documentObjectFromY(point.y)))
        return table->documentObjectContainerFromPoint(point);
    return const_cast<DocumentObjectContainer*>(this);
}

float DocumentObjectContainer::YFromLine(Line* line) const {
    const Paragraph* paragraph = line ? line->paragraph() : nullptr;
    // Passing no child gives the container's own offset, so a missing line or one without a
    // paragraph still gets a defined y.
    if (!paragraph) return YFromDocumentObject(nullptr);
    return YFromDocumentObject(paragraph) + GetViewScaleFactor() * float(paragraph->topMargin()) +
           float(TruncateToInt32(paragraph->YFromLine(line)));
}

Line* DocumentObjectContainer::lineFromY(float y) const {
    const auto* paragraph = cast<Paragraph>(documentObjectFromY(y));
    if (!paragraph) return nullptr;
    // Undoes the sum in YFromLine: the y becomes relative to the paragraph's first line by taking
    // off the paragraph's place and its scaled top margin.
    return paragraph->lineFromY(y - YFromDocumentObject(paragraph) -
                                GetViewScaleFactor() * float(paragraph->topMargin()));
}

Line* DocumentObjectContainer::firstLine() const {
    const auto* paragraph = cast<Paragraph>(firstDocumentObject());
    return paragraph ? paragraph->firstLine() : nullptr;
}

Line* DocumentObjectContainer::lastLine() const {
    DocumentObject* last = lastDocumentObject();
    if (!last) return nullptr;
    if (const auto* paragraph = cast<Paragraph>(last)) return paragraph->lastLine();
    const auto* table = cast<Table>(last);
    // A cell is itself a container, so when its last child is a table the same question goes on
    // down into that table.
    const TableCell* cell = table ? table->bottomRightCell() : nullptr;
    return cell ? cell->lastLine() : nullptr;
}

void DocumentObjectContainer::fitContentToWidth() {
    if (!objects()) return;
    for (const Ref<Object>& object : objects()->objects()) {
        // Tables have to be tested first: they are BaseChildObjects too and would otherwise be
        // given the container's width by the second branch. No layout is started here.
        if (auto* table = cast<Table>(object.get())) table->updateColumnWidths();
        else if (auto* child = cast<BaseChildObject>(object.get())) child->setWidth(width());
    }
}

bool DocumentObjectContainer::isEmpty() const {
    if (!objects()) return true;
    for (const Ref<Object>& object : objects()->objects()) {
        const auto* paragraph = cast<Paragraph>(object.get());
        // A table counts as content even when its cells hold no text, because only a paragraph can
        // pass this test.
        if (!paragraph || !paragraph->isEmpty()) return false;
    }
    return true;
}

bool DocumentObjectContainer::containsTable() const {
    if (!objects()) return false;
    // Looking at the direct children is enough for tables nested in cells, since the outer table
    // has already given the answer.
    for (const Ref<Object>& object : objects()->objects())
        if (cast<Table>(object.get())) return true;
    return false;
}

// --- line recalculation --------------------------------------------------------------------

void DocumentObjectContainer::recalculateLines(Rect rectangle, InsertionPoint* insertionPoint, bool* lineCountChanged,
                                               bool allLines) {
    const float y = insertionPoint ? insertionPoint->pt().y : 0.0f;
    auto* paragraph = insertionPoint ? cast<Paragraph>(insertionPoint->paragraph()) : nullptr;
    if (paragraph) {
        // Zero re-breaks the whole paragraph and stays so when allLines is set or no line lies at
        // the caret. Otherwise, a caret on the line at index 3 starts from 2, because an edit can
        // let a word move up to the end of the line above.
        int32_t from = 0;
        if (Line* line = paragraph->lineFromY(y); line && !allLines) {
            const int64_t index = paragraph->lines()->indexOfObjectIdenticalTo(line);
            // The line before the caret's; the paragraph takes anything below 1 as the whole.
            from = int32_t(index) - 1;
        }
        paragraph->recalculateLines(rectangle, lineCountChanged, uint32_t(from));
        // The re-break has marked what moves below the paragraph if it changed height; those
        // children are placed when next asked for.
        if (paragraph->parent() == this) return;
    }
    // Reached without a paragraph, when no line is re-broken, or with one that lies in another
    // container, such as a cell. The full walk places the rows and cells of child tables as well.
    layoutDocumentObjects();
}

void DocumentObjectContainer::recalculateLinesForceWidth(Rect rectangle, bool forceWidth) {
    if (objects()) {
        float w = rectangle.size.width;
        // The list as it stands: a child's layout does not add or remove its siblings.
        const Ref<MutableArray> list = objects();
        for (uint32_t k = 0, n = list->count(); k < n; ++k) {
            auto* child = cast<DocumentObject>(list->objectAtIndex(k));
            if (!child) continue;
            // The width carries over to later children. With a rectangle 500 wide and child widths
            // of 0, 300 and 0, forcing lays them out at 500, 300 and 300; without it all three get
            // 500.
            if (forceWidth && child->width() != 0) w = float(child->width());
            bool changed = false;
            Rect bounds = rectangle;
            bounds.size.width = w;
            child->recalculateLines(bounds, &changed, 0);
        }
    }
    layoutDocumentObjects();
}

void DocumentObjectContainer::recalculateLines() {
    // Since widths are forced, the container's width serves only the children before the first one
    // that has a width of its own.
    recalculateLinesForceWidth(Rect{Point{}, Size{float(width()), 0}}, true);
}

void DocumentObjectContainer::resizeLines(Rect) {
    if (objects())
        for (const Ref<Object>& object : objects()->objects())
            if (auto* child = cast<DocumentObject>(object.get())) child->resizeLines();
    // The children's heights may differ now, so every place is worked out again. The rectangle
    // passed in is not used.
    layoutDocumentObjects();
}

// --- insertion points ----------------------------------------------------------------------

void DocumentObjectContainer::moveInsertionPointToStart(InsertionPoint* insertionPoint) {
    if (DocumentObject* first = firstDocumentObject()) first->moveInsertionPointToStart(insertionPoint);
}

void DocumentObjectContainer::moveInsertionPointToEnd(InsertionPoint* insertionPoint) {
    if (DocumentObject* last = lastDocumentObject()) last->moveInsertionPointToEnd(insertionPoint);
}

bool DocumentObjectContainer::insertionPointIsAtBeginning(InsertionPoint* insertionPoint) const {
    // An empty container answers false here and in insertionPointIsAtEnd, and the two move methods
    // leave the insertion point as it was.
    const DocumentObject* first = firstDocumentObject();
    return first && first->insertionPointIsAtBeginning(insertionPoint);
}

bool DocumentObjectContainer::insertionPointIsAtEnd(InsertionPoint* insertionPoint) const {
    const DocumentObject* last = lastDocumentObject();
    return last && last->insertionPointIsAtEnd(insertionPoint);
}

bool DocumentObjectContainer::insertionPoint1(InsertionPoint* first, InsertionPoint* second) const {
    DocumentObject* a = first ? first->paragraph() : nullptr;
    DocumentObject* b = second ? second->paragraph() : nullptr;
    if (!a || !b) return false;
    DocumentObject* topA = topLevelDocumentObject(a);
    DocumentObject* topB = topLevelDocumentObject(b);
    // Comes before the comparison within one paragraph, so two points in a paragraph that belongs
    // to no document are not ordered at all.
    if (!topA || !topB) return false;
    if (a == b) {
        const int32_t blockA = a->indexOfObject(first->block()), blockB = a->indexOfObject(second->block());
        // The block decides first, and the index within it counts only when both points share a
        // block: block 1 at index 9 lies before block 2 at index 0. Two equal points give false,
        // whichever is passed first.
        if (blockA != blockB) return blockA < blockB;
        return first->uiBlockIndex() < second->uiBlockIndex();
    }
    const int32_t indexA = indexOfObject(topA), indexB = indexOfObject(topB);
    // Different paragraphs under the same top-level child are ordered by that child, which knows
    // how its cells follow one another.
    if (indexA == indexB) return topA->insertionPoint1(first, second);
    return indexA < indexB;
}

// --- attributes ----------------------------------------------------------------------------

Ref<Date> DocumentObjectContainer::lastModifiedDate() const {
    return Date::withTimeIntervalSinceReferenceDate(_lastModifiedSeconds.load(std::memory_order_relaxed));
}

void DocumentObjectContainer::setLastModifiedDate(const Date* date) {
    // No date leaves the stored time as it was. Only the seconds are kept, so lastModifiedDate
    // makes a new object for each call and does not return the one passed in here.
    if (date) _lastModifiedSeconds.store(date->timeIntervalSinceReferenceDate(), std::memory_order_relaxed);
}

Ref<BaseChildObject> DocumentObjectContainer::copyObject() const { return CopyObjectOfClass(this); }

}  // namespace tsr
