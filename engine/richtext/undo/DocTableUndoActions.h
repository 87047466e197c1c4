#pragma once
// Undo of creating and deleting whole tables, and the base of every record tied to one table.
#include "engine/richtext/undo/DocUndoAction.h"

namespace tsr {

class BaseChildObject1;
class DOCXDocumentObject;
class XMLTag;
class DocumentPosition;
class Table1;

// Registered before the creation: where the table went and its size. Undo keeps a placeholder
// of the table, whose identity the table made again by redo takes over.
class DocCreateTableUndoAction : public DocUndoAction {
public:
    DocCreateTableUndoAction(Document1* document, DocumentPosition* position, uint32_t columns, uint32_t rows);
    ~DocCreateTableUndoAction() override;

    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) override;

    Ref<DocumentPosition> m_pLocation;
    uint32_t m_uiColumns = 0;
    uint32_t m_uiRows = 0;
    Ref<BaseChildObject1> m_pTablePlaceholder;

private:
    // The creation cut a run in two, which undo joins again.
    bool m_bCutsRun = false;
};

// Keeps the table it works on, and follows it when undo puts a new table in its place.
class DocTableUndoAction : public DocUndoAction {
public:
    DocTableUndoAction(Document1* document, Table1* table, const char16_t* titleKey);
    ~DocTableUndoAction() override;

    Table1* GetTable() const { return m_pTable_.get(); }
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) override;

    Ref<Table1> m_pTable_;
};

// Registered once the cells are emptied, just before the table goes: a copy of the table as it
// stands (its rows, however many cells each, and widths), from which undo builds it again.
class DocDeleteTableUndoAction : public DocTableUndoAction {
public:
    DocDeleteTableUndoAction(Document1* document, Table1* table);
    ~DocDeleteTableUndoAction() override;

    // Also at every redo, from the table undo made.
    void DoSetup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    Ref<Table1> m_pTableCopy;
    Ref<DocumentPosition> m_pOldLocation;
    uint32_t m_uiColumns = 0;
    uint32_t m_uiRows = 0;

private:
    void putBackPackageTable(Document1* document, Table1* table);
    // The package's table with its element, put back in place of the one undo makes: it keeps its
    // own properties, and its cells the paragraphs the undo of their emptied content writes into.
    Ref<DOCXDocumentObject> m_pDOCXTable;
    Ref<XMLTag> m_pDOCXTableElement;
};

}  // namespace tsr
