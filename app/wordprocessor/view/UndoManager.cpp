#include "app/wordprocessor/view/UndoManager.h"

#include "app/wordprocessor/light/Block.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/DocumentObject.h"
#include "app/wordprocessor/light/InsertionPoint.h"

namespace tsr {

InsertionPoint* UndoBase::insertionPoint() const { return _insertionPoint.get(); }
void UndoBase::setInsertionPoint(InsertionPoint* point) { _insertionPoint = point; }
SelectionRange* UndoBase::selectionRange() const { return _selectionRange.get(); }
void UndoBase::setSelectionRange(SelectionRange* range) { _selectionRange = range; }

Document* UndoBase::caretDocument() const {
    const InsertionPoint* caret = insertionPoint();
    const DocumentObject* paragraph = caret ? caret->paragraph() : nullptr;
    auto* container = paragraph ? cast<DocumentObjectContainer>(paragraph->parent()) : nullptr;
    return container ? container->document() : nullptr;
}

// --- UndoGroup ------------------------------------------------------------------------------

void UndoGroup::PerformUndo() {
    // A record may not drop entries, but the group keeps its own hold on each while it runs.
    const std::vector<Ref<Object>> entries = m_undoObjects->objects();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (auto* action = cast<UndoBase>(it->get())) action->PerformUndo();
}

void UndoGroup::PerformRedo() {
    const std::vector<Ref<Object>> entries = m_undoObjects->objects();
    for (const Ref<Object>& entry : entries)
        if (auto* action = cast<UndoBase>(entry.get())) action->PerformRedo();
}

// --- UndoManager ----------------------------------------------------------------------------

UndoManager::UndoManager(UndoManagerDelegate* delegate)
    : m_undoStack(MutableArray::create()), m_redoStack(MutableArray::create()), _delegate(delegate) {}

void UndoManager::registerUndo(Ref<UndoBase> action) {
    if (!action) return;
    m_redoStack->removeAllObjects();
    if (m_iGroupingLevel > 0) {
        auto* group = cast<UndoGroup>(m_undoStack->lastObject());
        // The open group is gone (the stacks were emptied while it was open): the step gets a
        // fresh one rather than landing loose on the stack or in an older step.
        if (!group) {
            Ref<UndoGroup> fresh = UndoGroup::init();
            group = fresh.get();
            m_undoStack->addObject(std::move(fresh));
        }
        group->undoObjects()->addObject(std::move(action));
    } else {
        m_undoStack->addObject(std::move(action));
    }
    if (m_undoStack->count() > kUndoLimit) m_undoStack->removeObjectAtIndex(0);
}

void UndoManager::performUndo() {
    if (!canUndo()) return;
    Ref<Object> entry = m_undoStack->objects().back();
    m_undoStack->removeLastObject();
    auto* action = cast<UndoBase>(entry.get());
    if (action) action->PerformUndo();
    m_redoStack->addObject(entry);
    if (_delegate && action) _delegate->didCompleteUndo(action);
}

void UndoManager::performRedo() {
    if (!canRedo()) return;
    Ref<Object> entry = m_redoStack->objects().back();
    m_redoStack->removeLastObject();
    auto* action = cast<UndoBase>(entry.get());
    if (action) action->PerformRedo();
    m_undoStack->addObject(entry);
    if (_delegate && action) _delegate->didCompleteRedo(action);
}

void UndoManager::beginUndoGrouping() {
    m_undoStack->addObject(UndoGroup::init());
    ++m_iGroupingLevel;
}

void UndoManager::endUndoGrouping() {
    if (m_iGroupingLevel > 0) --m_iGroupingLevel;
}

void UndoManager::removeUndoObjects() {
    m_undoStack->removeAllObjects();
    m_redoStack->removeAllObjects();
}

// --- BaseChildObjectRef ---------------------------------------------------------------------

namespace {

// The object's place in its parent's list; a container answers through the object's index hint,
// so that the chain of a paragraph in a long document costs no walk of the document.
int32_t positionInParent(const BaseChildObject* object, const BaseChildObject* parent) {
    if (const auto* container = cast<DocumentObjectContainer>(const_cast<BaseChildObject*>(parent)))
        return container->hintedIndexOf(object);
    return parent->indexOfObject(object);
}

}  // namespace

Ref<BaseChildObjectRef> BaseChildObjectRef::fromContainer(const BaseChildObject* object) {
    Ref<BaseChildObjectRef> current = init();
    for (; object && object->parent(); object = object->parent()) {
        // An object its parent no longer lists gets a position no list has, so that the chain
        // finds nothing rather than some other object.
        current->setIndex(positionInParent(object, object->parent()));
        Ref<BaseChildObjectRef> link = init();
        link->setContainer(std::move(current));
        current = std::move(link);
    }
    return current;
}

BaseChildObject* BaseChildObjectRef::GetObject(BaseChildObject* root) const {
    for (const BaseChildObjectRef* link = this; link && root; link = link->container())
        if (link->index() != -1) root = root->GetObjectAtIndex(link->index());
    return root;
}

DocumentObjectContainer* BaseChildObjectRef::GetContainer(BaseChildObject* root) const {
    return cast<DocumentObjectContainer>(GetObject(root));
}

int32_t BaseChildObjectRef::length() const {
    int32_t links = 0;
    for (const BaseChildObjectRef* link = this; link; link = link->container()) ++links;
    return links;
}

}  // namespace tsr
