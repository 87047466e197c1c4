#pragma once
// Tables: a table holds rows, a row holds cells, a cell holds paragraphs and tables. Each row
// ends in its row mark, one glyph and one DOC character.
#include "engine/richtext/model/DocumentObject1.h"

namespace tsr {

class TableRow1;
class TableCell1;

class Table1 : public DocumentObject1 {
public:
    Table1() = default;

    // The new row is owned by the table; an index out of range appends.
    TableRow1* NewRow(uint32_t index);
    uint32_t GetRowCount() { return GetObjectCount(); }
};

class TableRow1 : public BaseChildObject1 {
public:
    TableRow1() = default;

    // The new cell, with the paragraph every cell has, is owned by the row.
    TableCell1* NewCell(uint32_t index);

    uint32_t DoGetGlyphLength() override { return sumOfChildGlyphLengths() + 1; }
    uint32_t GetDOCLength() override;
    // The row mark answers U+0007.
    char16_t GetCharacterAtOffset(uint32_t t) override;
    // CR LF after the cells, unless this is the table's last row.
    void AppendText(MutableString* text, bool k) override;
};

class TableCell1 : public DocumentObjectContainer1 {
public:
    TableCell1() = default;

    // Never less than 1.
    uint32_t DoGetGlyphLength() override;
    uint32_t GetDOCLength() override;
    // k clear: a tab before every cell but the first of its row; k set: a tab after each cell.
    void AppendText(MutableString* text, bool k) override;
};

}  // namespace tsr
