#pragma once
// Undo of the edits of a table's rows, grid columns and cells. Records that make an object again
// go through the model's Do operations (which write the kept file themselves) and then give the
// new object the identity of the one it stands for, so that older records find it.
#include <vector>

#include "engine/richtext/undo/DocTableUndoActions.h"

namespace tsr {

class MutableArray;
class TableCell1;
class TableRow1;

// Keeps the row it works on, and follows it when undo puts a new row in its place.
class DocRowUndoAction : public DocUndoAction {
public:
    DocRowUndoAction(Document1* document, TableRow1* row, const char16_t* titleKey);
    ~DocRowUndoAction() override;

    TableRow1* GetRow() const { return m_pRow.get(); }
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) override;

    Ref<TableRow1> m_pRow;
};

// Keeps the cell it works on, and follows it when undo puts a new cell in its place.
class DocCellUndoAction : public DocUndoAction {
public:
    DocCellUndoAction(Document1* document, TableCell1* cell, const char16_t* titleKey);
    ~DocCellUndoAction() override;

    TableCell1* GetCell() const { return m_pCell.get(); }
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) override;

    Ref<TableCell1> m_pCell;
};

class DocCreateRowUndoAction : public DocTableUndoAction {
public:
    DocCreateRowUndoAction(Document1* document, Table1* table, uint32_t index);
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    uint32_t m_uiIndex = 0;
    Ref<BaseChildObject1> m_pRowPlaceholder;
};

// Keeps a copy of the row, its height (a row's copy has none) and each cell's content.
class DocDeleteRowUndoAction : public DocTableUndoAction {
public:
    DocDeleteRowUndoAction(Document1* document, Table1* table, uint32_t index);
    void DoSetup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    uint32_t m_uiIndex = 0;
    Ref<TableRow1> m_pRowCopy;
    std::vector<Ref<MutableArray>> m_pCellContents;
    bool m_bOldHeightSpecified = false;
    double m_oldHeight = 0.0;
    bool m_bOldHeightExact = false;
};

class DocUnspecifyRowHeightUndoAction : public DocRowUndoAction {
public:
    DocUnspecifyRowHeightUndoAction(Document1* document, TableRow1* row);
    void DoSetup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    double m_height = 0.0;
    bool m_bHeightExact = false;
};

class DocSetRowHeightUndoAction : public DocRowUndoAction {
public:
    DocSetRowHeightUndoAction(Document1* document, TableRow1* row, double height, bool exact);
    void DoSetup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    double m_height = 0.0;
    bool m_bHeightExact = false;
    bool m_bOldHeightSpecified = false;
    double m_oldHeight = 0.0;
    bool m_bOldHeightExact = false;
};

// The grid widths of a table and the identities of one column's cells.
class DocColumnUndoAction : public DocTableUndoAction {
public:
    DocColumnUndoAction(Document1* document, Table1* table, uint32_t column, const char16_t* titleKey);

    void SetupColumnWidths();
    void RestoreColumnWidths() { RestoreColumnWidthsEx(false); }
    // swap: the widths found take the place of the saved ones, so that two calls give the
    // starting state back.
    void RestoreColumnWidthsEx(bool swap);
    void SetupPlaceholders();
    void UpdateObjectsFromPlaceholders();

    uint32_t m_uiCol = 0;
    uint32_t m_uiColCount = 0;
    std::vector<int16_t> m_pOldWidths;
    std::vector<Ref<BaseChildObject1>> m_pCellPlaceholders;
};

// Besides the grid, every cell's width: the change gives cells without a width of their own the
// width of their columns, which the grid alone cannot take back.
class DocSetColumnWidthUndoAction : public DocColumnUndoAction {
public:
    DocSetColumnWidthUndoAction(Document1* document, Table1* table, uint32_t column);
    void DoSetup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    struct CellWidth {
        bool specified = false;
        bool percentage = false;
        int16_t twips = 0;
        double fraction = 0.0;
    };
    // Row by row, cell by cell.
    std::vector<CellWidth> m_cellWidths;

private:
    void swapWidths();
};

class DocCreateColumnUndoAction : public DocColumnUndoAction {
public:
    DocCreateColumnUndoAction(Document1* document, Table1* table, uint32_t column);
    void DoSetup() override { SetupColumnWidths(); }
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
};

// Per row a copy of the cell covering the column and its content; none where the row is short.
class DocDeleteColumnUndoAction : public DocColumnUndoAction {
public:
    DocDeleteColumnUndoAction(Document1* document, Table1* table, uint32_t column);
    void DoSetup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    std::vector<Ref<TableCell1>> m_pCellCopies;
    std::vector<Ref<MutableArray>> m_pCellContents;
};

class DocCreateCellUndoAction : public DocRowUndoAction {
public:
    DocCreateCellUndoAction(Document1* document, TableRow1* row, uint32_t index);
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    uint32_t m_uiIndex = 0;
    Ref<BaseChildObject1> m_pCellPlaceholder;
};

// Keeps a copy of the cell (span included, which undo gives back) and its content.
class DocDeleteCellUndoAction : public DocRowUndoAction {
public:
    DocDeleteCellUndoAction(Document1* document, TableRow1* row, uint32_t index);
    void DoSetup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    uint32_t m_uiIndex = 0;
    Ref<TableCell1> m_pCellCopy;
    Ref<MutableArray> m_pOriginalContent;
};

class DocSetBackgroundColorUndoAction : public DocCellUndoAction {
public:
    DocSetBackgroundColorUndoAction(Document1* document, TableCell1* cell, uint32_t rgba);
    void DoSetup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    uint32_t m_colBackground = 0;
    uint32_t m_colOldBackground = 0xFFFFFF00u;
};

class DocUnspecifyCellWidthUndoAction : public DocCellUndoAction {
public:
    DocUnspecifyCellWidthUndoAction(Document1* document, TableCell1* cell);
    void DoSetup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    bool m_bWidthIsPercentage = true;
    int16_t m_width = 0;
    double m_dPercentage = 0.0;
};

// The old width; the subclasses redo their own.
class DocSetCellWidthUndoAction : public DocCellUndoAction {
public:
    DocSetCellWidthUndoAction(Document1* document, TableCell1* cell);
    void DoSetup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;

    bool m_bOldWidthSpecified = false;
    bool m_bOldWidthIsPercentage = true;
    int16_t m_oldWidth = 0;
    double m_dOldWidthPercentage = 0.0;
};

class DocSetAbsoluteWidthUndoAction : public DocSetCellWidthUndoAction {
public:
    DocSetAbsoluteWidthUndoAction(Document1* document, TableCell1* cell, int16_t twips);
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    int16_t m_width = 0;
};

class DocSetPercentageWidthUndoAction : public DocSetCellWidthUndoAction {
public:
    DocSetPercentageWidthUndoAction(Document1* document, TableCell1* cell, double fraction);
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    double m_dPercentage = 0.0;
};

}  // namespace tsr
