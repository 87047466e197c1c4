#pragma once
// Undo and redo of the light editor: one manager per editing view, whose undo stack holds one
// group per user step. Records never hold the objects they changed, because undo replaces those
// objects wholesale (deleted text comes back as new paragraphs, tables as copies); they hold a
// chain of child positions that finds their container again from the document's root.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"

namespace tsr {

class BaseChildObject;
class Document;
class DocumentObjectContainer;
class InsertionPoint;
class SelectionRange;

// One undo step. The registering view stores its own caret and selection here; undo and redo
// move them in place. Both links are weak: the view owns them and the manager.
class UndoBase : public Object {
public:
    InsertionPoint* insertionPoint() const;
    void setInsertionPoint(InsertionPoint* point);
    SelectionRange* selectionRange() const;
    void setSelectionRange(SelectionRange* range);

    virtual void PerformUndo() {}
    virtual void PerformRedo() {}

protected:
    // The document that holds the caret's paragraph, the root every record's chain starts from;
    // none when the caret is in no document.
    Document* caretDocument() const;

private:
    WeakRef<InsertionPoint> _insertionPoint;
    WeakRef<SelectionRange> _selectionRange;
};

// The records of one user step: undone last first, redone in the order they were made.
class UndoGroup : public UndoBase {
public:
    UndoGroup() : m_undoObjects(MutableArray::create()) {}
    static Ref<UndoGroup> init() { return make<UndoGroup>(); }

    MutableArray* undoObjects() const { return m_undoObjects.get(); }
    void PerformUndo() override;
    void PerformRedo() override;

private:
    Ref<MutableArray> m_undoObjects;
};

class UndoManagerDelegate {
public:
    virtual ~UndoManagerDelegate() = default;
    virtual void didCompleteUndo(UndoBase* action) = 0;
    virtual void didCompleteRedo(UndoBase* action) = 0;
};

class UndoManager : public Object {
public:
    // Entries of the undo stack kept; one more registration drops the oldest.
    static constexpr uint32_t kUndoLimit = 100;

    explicit UndoManager(UndoManagerDelegate* delegate = nullptr);
    static Ref<UndoManager> initWithDelegate(UndoManagerDelegate* delegate) { return make<UndoManager>(delegate); }

    // Empties redo, then appends the action to the open group (the undo stack at level 0).
    void registerUndo(Ref<UndoBase> action);
    // Neither closes an open group: the caller closes it first.
    void performUndo();
    void performRedo();
    bool canUndo() const { return m_undoStack->count() > 0; }
    bool canRedo() const { return m_redoStack->count() > 0; }
    int32_t groupingLevel() const { return m_iGroupingLevel; }
    void beginUndoGrouping();
    void endUndoGrouping();
    // Both stacks emptied; the grouping level stays.
    void removeUndoObjects();

    UndoManagerDelegate* delegate() const { return _delegate; }
    void setDelegate(UndoManagerDelegate* delegate) { _delegate = delegate; }

    const MutableArray* undoStack() const { return m_undoStack.get(); }
    const MutableArray* redoStack() const { return m_redoStack.get(); }

private:
    Ref<MutableArray> m_undoStack;
    Ref<MutableArray> m_redoStack;
    int32_t m_iGroupingLevel = 0;
    UndoManagerDelegate* _delegate = nullptr;
};

// One link of a chain of child positions from a root down to an object: the first link stands
// for the root (index -1), each next one for the child at its index one level further down.
class BaseChildObjectRef : public Object {
public:
    static Ref<BaseChildObjectRef> init() { return make<BaseChildObjectRef>(); }
    // The chain that finds the object from the top of its tree.
    static Ref<BaseChildObjectRef> fromContainer(const BaseChildObject* object);

    // What sits at the chain's positions below the root now; none where an index no longer fits.
    BaseChildObject* GetObject(BaseChildObject* root) const;
    // The same, as a container; none where the path ends on anything else.
    DocumentObjectContainer* GetContainer(BaseChildObject* root) const;

    BaseChildObjectRef* container() const { return _container.get(); }
    void setContainer(Ref<BaseChildObjectRef> next) { _container = std::move(next); }
    int32_t index() const { return _index; }
    void setIndex(int32_t index) { _index = index; }
    // Links in the chain, this one included.
    int32_t length() const;

private:
    Ref<BaseChildObjectRef> _container;
    int32_t _index = -1;
};

}  // namespace tsr
