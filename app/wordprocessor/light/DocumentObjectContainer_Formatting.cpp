// Paragraph formatting over a selection and at the caret. A selection takes one of three paths:
// inside one paragraph, between two paragraphs of one table (the table as a whole takes the
// change), or across several objects of the container (the first from the selection's start, the
// objects between whole, the last up to its end).
#include <vector>

#include "app/wordprocessor/light/DocumentObjectContainer.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/InsertionPoint.h"

namespace tsr {

namespace {

// The pieces of a selection that every selection command walks.
struct FormattingSelectionWalk {
    // kOneObject means two different paragraphs under one child of the container. kOneParagraph is
    // settled before the container is asked for any index, so i1 and i2 mean something only on the
    // other two paths.
    enum Path { kOneParagraph, kOneObject, kSeveralObjects };

    // These are the pointers the range hands out, so restore() and updateInsertionPointPosition()
    // act on the selection's own ends.
    InsertionPoint* a = nullptr;
    InsertionPoint* b = nullptr;
    Paragraph* pa = nullptr;
    Paragraph* pb = nullptr;
    DocumentObject* first = nullptr;
    DocumentObject* last = nullptr;
    // Inclusive positions of first and last in the container. Both stay 0 for kOneParagraph, so a
    // caller must take pa on that path and not ask objects().
    int32_t i1 = 0;
    int32_t i2 = 0;
    Path path = kOneParagraph;
    // Taken before a change so that the selection keeps covering the same characters.
    int32_t startIndex = 0;
    int32_t endIndex = 0;

    // The first object, the objects between and the last, in order (the one object once).
    std::vector<DocumentObject*> objects(const DocumentObjectContainer* container) const {
        // Children that are not a DocumentObject are left out, so the list may be shorter than i2
        // - i1 + 1. The pointers are not owning ones.
        std::vector<DocumentObject*> all;
        for (int32_t k = i1; k <= i2; ++k)
            if (auto* object = cast<DocumentObject>(container->GetObjectAtIndex(k))) all.push_back(object);
        return all;
    }
    // Has to run after the change and before updateInsertionPointPosition(), which reads the block
    // and the index in it that are set here. The saved indexes count within pa and pb, so each end
    // goes back through its own paragraph.
    void restore() const {
        pa->updateInsertionPointFromCharIndex(a, startIndex);
        pb->updateInsertionPointFromCharIndex(b, endIndex);
    }
};

// Fills the walk and answers whether there is anything to format. It answers false for a null
// range, a missing end, an end outside a Paragraph, an end with no place in the container, or a
// selection whose first object comes after its last. The walk may be half filled then, so callers
// return without using it.
bool beginFormattingWalk(const DocumentObjectContainer* container, SelectionRange* range,
                         FormattingSelectionWalk& walk) {
    if (!range || !range->ipstart() || !range->ipend()) return false;
    walk.a = range->ipstart();
    walk.b = range->ipend();
    walk.pa = cast<Paragraph>(walk.a->paragraph());
    walk.pb = cast<Paragraph>(walk.b->paragraph());
    if (!walk.pa || !walk.pb) return false;
    walk.startIndex = walk.pa->charIndexOfInsertionPoint(walk.a);
    walk.endIndex = walk.pb->charIndexOfInsertionPoint(walk.b);
    // Compared before looking for the container's children, so that a selection inside one cell
    // paragraph changes that paragraph and not the table around it.
    if (walk.pa == walk.pb) {
        walk.path = FormattingSelectionWalk::kOneParagraph;
        walk.first = walk.last = walk.pa;
        return true;
    }
    // Each end is lifted to the container's own child that holds it, because the indexes and the
    // objects between are counted among those children.
    walk.first = container->immediateChildDocumentObject(walk.pa);
    walk.last = container->immediateChildDocumentObject(walk.pb);
    if (!walk.first || !walk.last) return false;
    walk.i1 = container->indexOfObject(walk.first);
    walk.i2 = container->indexOfObject(walk.last);
    // The not-found value is ruled out before the order is compared, as it is no position. A walk
    // with i1 = 4 and i2 = 2 is refused; i1 = i2 goes on as one object.
    if (walk.i1 == kLightNotFound || walk.i2 == kLightNotFound || walk.i1 > walk.i2) return false;
    walk.path =
        walk.first == walk.last ? FormattingSelectionWalk::kOneObject : FormattingSelectionWalk::kSeveralObjects;
    return true;
}

// Bulleted now, on, toggle -> the new state and whether the indent moves.
void bulletStateAndIndent(bool bulletedNow, bool on, bool toggle, bool& state, bool& indent) {
    // Switching off gives false whatever the toggle says. Without toggle the indent is taken back
    // only if there was a bullet: bulletedNow = false leaves both state and indent false.
    if (!on) {
        state = false;
        indent = toggle ? true : bulletedNow;
    } else {
        // With toggle the state flips, so the indent has to move either way. Without it, an object
        // already bulleted keeps its indent: bulletedNow = true gives state true and indent false,
        // and asking twice does not move the text twice.
        state = toggle ? !bulletedNow : true;
        indent = toggle ? true : !bulletedNow;
    }
}

}  // namespace

// Each path changes the style first; the selection's ends are then put back by character index,
// and only after that are their drawn positions worked out. A null change or an unusable range
// leaves everything as it was.
void DocumentObjectContainer::applyStyle(StyleChange* change, SelectionRange* range) {
    FormattingSelectionWalk walk;
    if (!change || !beginFormattingWalk(this, range, walk)) return;
    switch (walk.path) {
        case FormattingSelectionWalk::kOneParagraph: {
            // The range is passed on whole, since both of its ends lie in this paragraph.
            walk.pa->updateStyleForRange(change, range);
            bool changed = false;
            walk.pa->recalculateLines(Rect{Point{}, Size{float(walk.pa->width()), 0}}, &changed, 0);
            break;
        }
        case FormattingSelectionWalk::kOneObject: walk.first->updateStyle(change); break;
        case FormattingSelectionWalk::kSeveralObjects:
            // Only the tail from the selection's start is changed here, and the lines are laid out
            // again because a new style can change the text's widths and heights.
            walk.first->updateStyleToEndFromInsertionPoint(change, walk.a);
            walk.first->recalculateLines();
            // Strictly between the two ends: i1 = 2 and i2 = 5 visits 3 and 4, and neighbouring
            // objects give no pass at all.
            for (int32_t k = walk.i1 + 1; k < walk.i2; ++k)
                if (auto* middle = cast<DocumentObject>(GetObjectAtIndex(k))) {
                    middle->updateStyle(change);
                    middle->recalculateLines();
                }
            walk.last->updateStyleFromStartToInsertionPoint(change, walk.b);
            walk.last->recalculateLines();
            break;
    }
    // The carets must be back on their blocks before the two position updates below look those
    // blocks up.
    walk.restore();
    updateInsertionPointPosition(walk.a);
    updateInsertionPointPosition(walk.b);
}

// Without a selection the paragraph decides what the change does at the caret. A null point, or
// one that is not in a Paragraph, is ignored.
void DocumentObjectContainer::applyStyleAtInsertionPoint(StyleChange* change, InsertionPoint* insertionPoint) {
    if (auto* paragraph = insertionPoint ? cast<Paragraph>(insertionPoint->paragraph()) : nullptr)
        paragraph->applyStyle(change, insertionPoint);
}

// Spacing belongs to whole paragraphs, so each object the selection touches takes it in full, even
// if only a few of its characters are selected.
void DocumentObjectContainer::setLineSpacingMultiplier(float multiplier, SelectionRange* range) {
    FormattingSelectionWalk walk;
    if (!beginFormattingWalk(this, range, walk)) return;
    // Handled apart because i1 and i2 are not set on this path; objects() would answer the
    // container's first child instead of this paragraph.
    if (walk.path == FormattingSelectionWalk::kOneParagraph) {
        walk.pa->SetLineSpacingMultiplier(multiplier);
        walk.pa->recalculateLines();
    } else {
        // A table has no spacing of its own: only the paragraphs around it change.
        for (DocumentObject* object : walk.objects(this)) {
            object->SetLineSpacingMultiplier(multiplier);
            object->recalculateLines();
        }
    }
    updateInsertionPointPosition(walk.a);
    updateInsertionPointPosition(walk.b);
}

void DocumentObjectContainer::setLineSpacingMultiplierAtInsertionPoint(float multiplier,
                                                                       InsertionPoint* insertionPoint) {
    auto* paragraph = insertionPoint ? cast<Paragraph>(insertionPoint->paragraph()) : nullptr;
    if (!paragraph) return;
    // The lines are laid out before the caret is placed, since its y comes from the line it stands
    // on.
    paragraph->SetLineSpacingMultiplier(multiplier);
    paragraph->recalculateLines();
    updateInsertionPointPosition(insertionPoint);
}

namespace {

// One walk serves both the top and the bottom margin; the member pointer picks which of them is
// set on each object.
void setFormattingMarginOverSelection(DocumentObjectContainer* container, float margin, SelectionRange* range,
                                      void (BaseChildObject::*setter)(int32_t)) {
    FormattingSelectionWalk walk;
    if (!beginFormattingWalk(container, range, walk)) return;
    // The fraction is dropped, so 12.7 becomes 12. The conversion to the engine's document reads
    // these two margins as points, 72 to the inch.
    const int32_t pixels = TruncateToInt32(margin);
    std::vector<DocumentObject*> objects = walk.objects(container);
    // On this path the indexes are still 0, so the list holds the container's first child; it is
    // replaced by the one paragraph that is selected.
    if (walk.path == FormattingSelectionWalk::kOneParagraph) objects.assign(1, walk.pa);
    for (DocumentObject* object : objects) {
        (object->*setter)(pixels);
        object->recalculateLines();
    }
    container->updateInsertionPointPosition(walk.a);
    container->updateInsertionPointPosition(walk.b);
}

// The same change for the paragraph at the caret, with the same order: margin, lines, then caret
// position.
void setFormattingMarginAtInsertionPoint(DocumentObjectContainer* container, float margin,
                                         InsertionPoint* insertionPoint, void (BaseChildObject::*setter)(int32_t)) {
    auto* paragraph = insertionPoint ? cast<Paragraph>(insertionPoint->paragraph()) : nullptr;
    if (!paragraph) return;
    (paragraph->*setter)(TruncateToInt32(margin));
    paragraph->recalculateLines();
    container->updateInsertionPointPosition(insertionPoint);
}

}  // namespace

void DocumentObjectContainer::setParagraphTopMargin(float margin, SelectionRange* range) {
    setFormattingMarginOverSelection(this, margin, range, &BaseChildObject::setTopMargin);
}

void DocumentObjectContainer::setParagraphTopMarginAtInsertionPoint(float margin, InsertionPoint* insertionPoint) {
    setFormattingMarginAtInsertionPoint(this, margin, insertionPoint, &BaseChildObject::setTopMargin);
}

void DocumentObjectContainer::setParagraphBottomMargin(float margin, SelectionRange* range) {
    setFormattingMarginOverSelection(this, margin, range, &BaseChildObject::setBottomMargin);
}

void DocumentObjectContainer::setParagraphBottomMarginAtInsertionPoint(float margin, InsertionPoint* insertionPoint) {
    setFormattingMarginAtInsertionPoint(this, margin, insertionPoint, &BaseChildObject::setBottomMargin);
}

// A negative step moves left and a positive one right. The limits go on to indentBy() for a single
// paragraph or object.
void DocumentObjectContainer::indent(int32_t step, SelectionRange* range, int32_t minimum, int32_t maximum) {
    FormattingSelectionWalk walk;
    if (!beginFormattingWalk(this, range, walk)) return;
    switch (walk.path) {
        case FormattingSelectionWalk::kOneParagraph: walk.pa->indentBy(step, minimum, maximum); break;
        case FormattingSelectionWalk::kOneObject: walk.first->indentBy(step, minimum, maximum); break;
        case FormattingSelectionWalk::kSeveralObjects:
            // Several objects take fixed limits, not the caller's. The two selection commands
            // below pass these same values, so for them the paths agree.
            for (DocumentObject* object : walk.objects(this)) object->indentBy(step, 0, width() - 5);
            break;
    }
    walk.restore();
    updateInsertionPointPosition(walk.a);
    updateInsertionPointPosition(walk.b);
}

void DocumentObjectContainer::indentLeftAtSelectionRange(SelectionRange* range) { indent(-30, range, 0, width() - 5); }

void DocumentObjectContainer::indentRightAtSelectionRange(SelectionRange* range) { indent(30, range, 0, width() - 5); }

namespace {

// Numbers count from 1; a list item with a plain bullet holds 0. Null answers false, so the result
// of a neighbour search can be passed straight in.
bool isNumberedListItem(const DocumentObject* object) { return object && object->GetBulletNumber() >= 1; }

}  // namespace

void DocumentObjectContainer::indentLeftAtInsertionPoint(InsertionPoint* insertionPoint) {
    auto* paragraph = insertionPoint ? cast<Paragraph>(insertionPoint->paragraph()) : nullptr;
    if (!paragraph) return;
    // The list the paragraph leaves starts again at 1 after it.
    DocumentObject* next = nextDocumentObject(paragraph, paragraph->GetLevel());
    // The search above ran before indentBy(), while the paragraph still had the level it is
    // leaving. With items 1, 2, 3 and the caret in 2, the old 3 becomes 1 and those after it count
    // on from there.
    if (isNumberedListItem(next)) {
        next->SetBulletNumber(1);
        renumberFollowingParagraphs(next);
    }
    const int32_t ci = paragraph->charIndexOfInsertionPoint(insertionPoint);
    paragraph->indentBy(-30, 0, width() - 5);
    paragraph->updateInsertionPointFromCharIndex(insertionPoint, ci);
    updateInsertionPointPosition(insertionPoint);
    // Searched again after the move with the level the paragraph has now, so that it joins the
    // numbering of the list it has moved out to.
    DocumentObject* previous = previousDocumentObject(paragraph, paragraph->GetLevel());
    if (isNumberedListItem(previous)) renumberFollowingParagraphs(previous);
}

void DocumentObjectContainer::indentRightAtInsertionPoint(InsertionPoint* insertionPoint) {
    auto* paragraph = insertionPoint ? cast<Paragraph>(insertionPoint->paragraph()) : nullptr;
    if (!paragraph) return;
    // Kept because indentBy() can change the level, and the list that was left can be found only
    // by its old one.
    const int32_t oldLevel = paragraph->GetLevel();
    const int32_t ci = paragraph->charIndexOfInsertionPoint(insertionPoint);
    paragraph->indentBy(30, 0, width() - 5);
    paragraph->updateInsertionPointFromCharIndex(insertionPoint, ci);
    updateInsertionPointPosition(insertionPoint);
    // The list the paragraph left closes its gap.
    DocumentObject* previousAtOldLevel = previousDocumentObject(paragraph, oldLevel);
    // With items 1, 2, 3 and the caret in 2, the item before at the old level is 1; numbering on
    // from it turns the old 3 into 2.
    if (isNumberedListItem(previousAtOldLevel)) renumberFollowingParagraphs(previousAtOldLevel);
    // A paragraph without a number has no count of its own to settle, so only the list it left
    // needed work.
    if (!isNumberedListItem(paragraph)) return;
    DocumentObject* previousAtNewLevel = previousDocumentObject(paragraph, paragraph->GetLevel());
    // With nothing before it at the new level the paragraph opens a list at 1. After a numbered
    // item it goes on from that count; after an unnumbered object it keeps the number it has.
    if (!previousAtNewLevel) paragraph->SetBulletNumber(1);
    else if (isNumberedListItem(previousAtNewLevel)) renumberFollowingParagraphs(previousAtNewLevel);
    // Last, because the items that follow count from the number settled just above.
    renumberFollowingParagraphs(paragraph);
}

void DocumentObjectContainer::bullet(bool on, SelectionRange* range, bool numbering, bool toggle) {
    FormattingSelectionWalk walk;
    if (!beginFormattingWalk(this, range, walk)) return;
    bool state = false, moveIndent = false;
    // The first object alone decides for the whole selection, so a mixed one ends up uniform:
    // toggling with the first bulleted and the second not clears both.
    bulletStateAndIndent(walk.first->isBulleted(), on, toggle, state, moveIndent);
    if (walk.path != FormattingSelectionWalk::kSeveralObjects) {
        walk.first->setBulleted(state, moveIndent, numbering);
    } else {
        // The first object of the run always moves by the indent step; the others follow the
        // column worked out from the first one's state.
        walk.first->setBulletedNumbering(state, numbering);
        for (int32_t k = walk.i1 + 1; k < walk.i2; ++k)
            if (auto* middle = cast<DocumentObject>(GetObjectAtIndex(k)))
                middle->setBulleted(state, moveIndent, numbering);
        // Runs up to the object before the last, which has not taken its bullet yet.
        for (int32_t k = walk.i1; k < walk.i2; ++k)
            if (auto* object = cast<DocumentObject>(GetObjectAtIndex(k))) renumberFollowingParagraphs(object);
        walk.last->setBulleted(state, moveIndent, numbering);
        // Numbered once more from the start, now that the last object has its new state and can be
        // counted.
        renumberFollowingParagraphs(walk.first);
    }
    updateInsertionPointPosition(walk.a);
    updateInsertionPointPosition(walk.b);
}

void DocumentObjectContainer::bulletAtInsertionPointNumberingToggle(bool on, InsertionPoint* insertionPoint,
                                                                    bool numbering, bool toggle) {
    auto* paragraph = insertionPoint ? cast<Paragraph>(insertionPoint->paragraph()) : nullptr;
    if (!paragraph) return;
    bool state = false, moveIndent = false;
    bulletStateAndIndent(paragraph->isBulleted(), on, toggle, state, moveIndent);
    // Taken before the bullet changes, so the caret can be put back on the same character before
    // its position is worked out.
    const int32_t ci = paragraph->charIndexOfInsertionPoint(insertionPoint);
    paragraph->setBulleted(state, moveIndent, numbering);
    paragraph->updateInsertionPointFromCharIndex(insertionPoint, ci);
    updateInsertionPointPosition(insertionPoint);
}

// Looks at the first object only, the same one bullet() decides by, so the answer matches what a
// toggle will do.
bool DocumentObjectContainer::IsBulletedAtSelectionRange(SelectionRange* range) const {
    FormattingSelectionWalk walk;
    if (!beginFormattingWalk(this, range, walk)) return false;
    return walk.first->isBulleted();
}

bool DocumentObjectContainer::IsBulletedAtInsertionPoint(InsertionPoint* insertionPoint) const {
    const DocumentObject* paragraph = insertionPoint ? insertionPoint->paragraph() : nullptr;
    return paragraph && paragraph->isBulleted();
}

// The layout code reads 1 as centred, 2 as right-aligned and 3 as justified. The caret's drawn x
// depends on this value, so its position is worked out again.
void DocumentObjectContainer::setAlignment(int32_t alignment, InsertionPoint* insertionPoint) {
    DocumentObject* paragraph = insertionPoint ? insertionPoint->paragraph() : nullptr;
    if (!paragraph) return;
    paragraph->setAlignment(alignment);
    updateInsertionPointPosition(insertionPoint);
}

void DocumentObjectContainer::setAlignmentAtSelectionRange(int32_t alignment, SelectionRange* range) {
    FormattingSelectionWalk walk;
    if (!beginFormattingWalk(this, range, walk)) return;
    // On the other two paths walk.first is already the one paragraph or the one object to align.
    if (walk.path == FormattingSelectionWalk::kSeveralObjects) {
        for (DocumentObject* object : walk.objects(this)) object->setAlignment(alignment);
    } else {
        walk.first->setAlignment(alignment);
    }
    walk.restore();
    updateInsertionPointPosition(walk.a);
    updateInsertionPointPosition(walk.b);
}

}  // namespace tsr
