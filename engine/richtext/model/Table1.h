#pragma once
// Tables: a table holds rows, a row holds cells, a cell holds paragraphs and tables. Each row
// ends in its row mark, one glyph and one DOC character.
#include <vector>

#include "engine/richtext/model/DocumentObject1.h"

namespace tsr {

class DOCXTableRow;
class TableRow1;
class TableCell1;

class Table1 : public DocumentObject1 {
public:
    Table1() = default;

    // The new row is owned by the table; an index out of range appends.
    TableRow1* NewRow(uint32_t index);
    uint32_t GetRowCount() { return GetObjectCount(); }
    Ref<BaseChildObject1> copyObject() override { return make<Table1>(); }
    Ref<BaseChildObject1> newPlaceholderImpl() override;
    // The base copy, then the column widths and the layout-time flag.
    void Copy_(BaseChildObject1* target, const CopyParams* params) override;

    // The model's width alone, in twips: the kept file keeps widths of its own. Writing past the
    // last known column grows the list with zero widths.
    void SetColumnWidth_(uint32_t column, int32_t twips);
    // 0 for a column without a width.
    int32_t GetColumnWidth(uint32_t column) const;
    uint32_t GetColumnWidthCount() const { return static_cast<uint32_t>(m_columnWidths_.size()); }
    // With true the widths are starting values that the first layout replaces.
    void SetColumnWidthsWhenLayingOut(bool flag) { m_bSetColumnWidthsWhenLayingOut = flag; }
    bool GetColumnWidthsWhenLayingOut() const { return m_bSetColumnWidthsWhenLayingOut; }

    std::vector<int32_t> m_columnWidths_;
    bool m_bSetColumnWidthsWhenLayingOut = false;
};

class TableRow1 : public BaseChildObject1 {
public:
    TableRow1();
    ~TableRow1() override;

    // The new cell, with the paragraph every cell has, is owned by the row.
    TableCell1* NewCell(uint32_t index);

    uint32_t DoGetGlyphLength() override { return sumOfChildGlyphLengths() + 1; }
    uint32_t GetDOCLength() override;
    // The row mark answers U+0007.
    char16_t GetCharacterAtOffset(uint32_t t) override;
    // CR LF after the cells, unless this is the table's last row.
    void AppendText(MutableString* text, bool k) override;
    Ref<BaseChildObject1> copyObject() override { return make<TableRow1>(); }
    Ref<BaseChildObject1> newPlaceholderImpl() override;

    // The kept package's row of a table read from or created in DOCX.
    Ref<DOCXTableRow> m_pDOCXRow_;
};

class TableCell1 : public DocumentObjectContainer1 {
public:
    TableCell1() = default;

    // Never less than 1.
    uint32_t DoGetGlyphLength() override;
    uint32_t GetDOCLength() override;
    // k clear: a tab before every cell but the first of its row; k set: a tab after each cell.
    void AppendText(MutableString* text, bool k) override;
    // Empty: a copy's paragraphs come from the copy of the children or from a snapshot.
    Ref<BaseChildObject1> copyObject() override;
    Ref<BaseChildObject1> newPlaceholderImpl() override;
};

// What a range snapshot keeps of a table, row or cell that the range cuts: only what it was
// frozen at, and the snapshot of its part of the range as children.
class Table1Placeholder : public DocumentObject1 {
public:
    Table1Placeholder() { m_bPlaceholder = true; }
    Ref<BaseChildObject1> copyObject() override { return make<Table1Placeholder>(); }
};

class TableRow1Placeholder : public BaseChildObject1 {
public:
    TableRow1Placeholder() { m_bPlaceholder = true; }
    Ref<BaseChildObject1> copyObject() override { return make<TableRow1Placeholder>(); }
};

class TableCell1Placeholder : public DocumentObjectContainer1Placeholder {
public:
    Ref<BaseChildObject1> copyObject() override { return make<TableCell1Placeholder>(); }
};

}  // namespace tsr
