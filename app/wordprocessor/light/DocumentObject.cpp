/*
 * Holds the state that paragraphs and tables share and carries indent and bullet changes through
 * to width, level and lines. setBulleted sets the flags and, when asked to indent, hands over to
 * indentBy. There are two copying routes: copy() fills a new object through copyIntoObject, while
 * copyObject goes through Copy, which also carries the bullet number. The fields are relaxed
 * atomics: each load or store is whole, but a group of them is not seen as one change.
 */
#include "app/wordprocessor/light/DocumentObject.h"

#include <algorithm>

#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/DocumentObjectContainer.h"
#include "app/wordprocessor/light/StyleObject.h"

namespace tsr {

DocumentObject::DocumentObject() = default;

void DocumentObject::copyAttributes(BaseChildObject* target) const {
    BaseChildObject::copyAttributes(target);
    auto* object = cast<DocumentObject>(target);
    if (!object) return;
    // The fields themselves: a table's setters and getters of them speak for its cells.
    object->_alignment.store(_alignment.load(std::memory_order_relaxed), std::memory_order_relaxed);
    object->m_bBulleted.store(m_bBulleted.load(std::memory_order_relaxed), std::memory_order_relaxed);
    object->level.store(level.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

void DocumentObject::resetAttributes() {
    BaseChildObject::resetAttributes();
    const auto* container = cast<DocumentObjectContainer>(parent());
    const Document* document = container ? container->document() : nullptr;
    // Outside a document the width becomes 0, which setBulleted later treats as not yet known.
    setWidth(document ? document->width() : 0);
    _alignment.store(0, std::memory_order_relaxed);
    m_bBulleted.store(false, std::memory_order_relaxed);
    SetLevel(0);
}

bool DocumentObject::isOrphan() const {
    const BaseChildObject* up = parent();
    return !up || up->indexOfObject(this) == kLightNotFound;
}

void DocumentObject::renumberParagraphs() {}
int32_t DocumentObject::GetBulletNumberIncrement() const { return 1; }
float DocumentObject::height() const { return 0.0f; }

float DocumentObject::XOffsetFromTopLevel() const {
    const int32_t margin = leftMarginScaled();
    float x = margin < 0 ? 0.0f : float(margin);
    const BaseChildObject* up = parent();
    // Only an object lying directly in the document is placed by its own laid-out x.
    if (!up || !up->parent()) x += layoutX();
    // In a cell whose own offset is 100, a scaled margin of 20 gives 120 and layoutX is ignored.
    if (up) x += up->XOffsetFromTopLevel();
    return x;
}

float DocumentObject::YOffsetFromTopLevel() const {
    DocumentObjectContainer::placeNode(this);
    return layoutY();
}
float DocumentObject::YFromLine(Line*) const { return 0.0f; }

// The editing, layout and search defaults start here; a false from them tells the caller that
// nothing was moved, deleted, found or restyled.
void DocumentObject::recalculateLines(Rect, bool*, uint32_t) {}
void DocumentObject::recalculateLines() {}
void DocumentObject::resizeLines() {}
void DocumentObject::deleteCharactersFromStartToInsertionPoint(InsertionPoint*) {}
void DocumentObject::deleteCharactersToEndFromInsertionPoint(InsertionPoint*) {}
bool DocumentObject::deleteCharacterBeforeInsertionPoint(InsertionPoint*) { return false; }
bool DocumentObject::moveBackwards(InsertionPoint*) { return false; }
bool DocumentObject::moveBackwards(InsertionPoint*, bool*) { return false; }
bool DocumentObject::moveForwards(InsertionPoint*) { return false; }
bool DocumentObject::moveForwards(InsertionPoint*, bool*) { return false; }
Ref<DocumentObject> DocumentObject::splitParagraph(InsertionPoint*) { return nullptr; }
bool DocumentObject::insertionPointIsAtBeginning(InsertionPoint*) const { return false; }
bool DocumentObject::insertionPointIsAtEnd(InsertionPoint*) const { return false; }
// Unlike its neighbours this answers true, whichever way round the two points are given, so the
// order means something only in a class that overrides it.
bool DocumentObject::insertionPoint1(InsertionPoint*, InsertionPoint*) const { return true; }
bool DocumentObject::searchText(const String*, bool, InsertionPoint*, SelectionRange*, bool, bool) { return false; }
bool DocumentObject::updateStyle(StyleChange*) { return false; }
bool DocumentObject::updateStyleToEndFromInsertionPoint(StyleChange*, InsertionPoint*) { return false; }
bool DocumentObject::updateStyleFromStartToInsertionPoint(StyleChange*, InsertionPoint*) { return false; }
void DocumentObject::SetLineSpacingMultiplier(float) {}
void DocumentObject::updateInsertionPoint(InsertionPoint*, int32_t) {}
void DocumentObject::moveInsertionPointToEnd(InsertionPoint*) {}
void DocumentObject::moveInsertionPointToStart(InsertionPoint*) {}
void DocumentObject::copyIntoObject(DocumentObject* target) const { copyAttributes(target); }
// The base has no content to divide at the insertion point, so both partial copies carry the full
// attributes.
void DocumentObject::copyFromStartToInsertionPoint(InsertionPoint*, DocumentObject* target) const {
    copyAttributes(target);
}
void DocumentObject::copyFromInsertionPointToEnd(InsertionPoint*, DocumentObject* target) const {
    copyAttributes(target);
}
// An empty string rather than null, so callers can append the result without a check.
Ref<String> DocumentObject::textFromDocumentObject() const { return String::create(std::u16string()); }
void DocumentObject::clearSpellingErrors() {}

Ref<DocumentObject> DocumentObject::copy() const {
    // The virtual call decides the class of the copy; a class without its own override would be
    // copied as a plain DocumentObject. The width is set before the contents are copied in.
    Ref<DocumentObject> object = newObjectOfSameClass();
    object->setWidth(width());
    copyIntoObject(object.get());
    return object;
}

Ref<DocumentObject> DocumentObject::newObjectOfSameClass() const { return make<DocumentObject>(); }

void DocumentObject::updateWidthFromParent() {
    const BaseChildObject* up = parent();
    if (!up) return;
    // The sum is done in 64 bits so that large margins cannot overflow it. A parent 600 wide with
    // margins 30 and -10 gives 600 - 30 - 0 = 570.
    const int64_t left = std::max(leftMarginScaled(), 0), right = std::max(rightMarginScaled(), 0);
    setWidth(TruncateToInt32(double(int64_t(up->width()) - left - right)));
}

void DocumentObject::indentBy(int32_t delta, int32_t minimum, int32_t maximum) {
    const int64_t left = leftMargin();
    int64_t step = delta;
    // The step is shortened to land on the minimum: margin 10, delta -30 and minimum 0 give a step
    // of -10 and a margin of 0.
    if (left + step < minimum) step = int64_t(minimum) - left;
    // An indent is refused whole, not shortened: margin 280 plus 30 passes 300, so margin, level
    // and lines all stay. A negative step goes on, so an object already beyond the maximum can
    // still be moved back.
    if (left + step > maximum && step >= 0) return;
    if (left + step < minimum && step <= 0) return;
    setLeftMargin(int32_t(left + step));
    updateWidthFromParent();
    // The sign is that of the adjusted step, and a step of 0 counts as outdenting. The lines are
    // re-broken last because they depend on the new margin and width.
    SetLevel(std::max(GetLevel() + (step > 0 ? 1 : -1), 0));
    recalculateLines();
}

void DocumentObject::setBulleted(bool bulleted, bool indent, bool numbering) {
    // The flag and number are stored before the indent is tried, so a refused indent still leaves
    // the object bulleted. With width 0 and margin 290, the limit of 300 refuses the 30 pixels but
    // the bullet stays.
    m_bBulleted.store(bulleted, std::memory_order_relaxed);
    bulletNumber.store(bulleted && numbering ? 1 : 0, std::memory_order_relaxed);
    if (!indent) return;
    const int32_t maximum = width() == 0 ? 300 : width();
    indentBy(bulleted ? 30 : -30, 0, maximum);
}

void DocumentObject::setBulletedNumber(bool bulleted, int32_t number) {
    setBulleted(bulleted, false, number > 0);
    // Must follow setBulleted, which has just written 1 or 0 here: for number 4 it stores 1, and
    // this line puts 4 in its place.
    bulletNumber.store(number, std::memory_order_relaxed);
}

StyleChange* DocumentObject::defaultParagraphStyle() const {
    const auto* container = cast<DocumentObjectContainer>(parent());
    const Document* document = container ? container->document() : nullptr;
    // The style stays owned by the document, so a caller that keeps it past a
    // setDefaultParagraphStyle call needs its own reference.
    return document ? document->defaultParagraphStyle() : nullptr;
}

Ref<BaseChildObject> DocumentObject::copyObject() const { return CopyObjectOfClass(this); }

void DocumentObject::Copy(BaseChildObject* target) const {
    BaseChildObject::Copy(target);
    auto* object = cast<DocumentObject>(target);
    // A target of another class keeps just what the base copied.
    if (!object || object == this) return;
    object->_alignment.store(_alignment.load(std::memory_order_relaxed), std::memory_order_relaxed);
    object->m_bBulleted.store(m_bBulleted.load(std::memory_order_relaxed), std::memory_order_relaxed);
    object->bulletNumber.store(bulletNumber.load(std::memory_order_relaxed), std::memory_order_relaxed);
    object->level.store(level.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

}  // namespace tsr
