/*
 * Bytes become token objects in two passes: the parser makes each token's body from the counted
 * bytes, then tokens such as PtgArray and the PtgElfBaseS family fetch their extra data, which
 * stands behind the last token. The tokens keep the postfix order of the file, so operands come
 * before their operator, and the text form is built on a stack in that same order. When cells
 * move, XLSParsedFormula hands the move to its tokens; a token answers false once its reference is
 * lost, and CreateRefError then supplies the token that takes its place. References without a
 * sheet take part in the 2-D pass and those with a sheet entry in the 3-D pass. A token carries
 * its own number, since the same class serves several data-type classes that differ in the number
 * alone.
 */
#pragma once
// The formula tokens of the record model, one class per token kind, the parsed formula that holds
// them in order, and the parser that makes one from a formula's bytes (count, tokens, extra data).
#include <cstdint>
#include <vector>

#include "engine/formats/xls/PtgMemArea.h"
#include "engine/formats/xls/PtgRecord.h"
#include "engine/formats/xls/XLSFormulaStructures.h"
#include "engine/formats/xls/XLSRecord.h"
#include "platform/foundation/String.h"

namespace tsr {

// Named here only so that a pointer to it can appear in XLSParsedFormula::WriteToStream; code that
// calls that method needs the full type.
class MemoryOutputStream;

// The absolute moves shared by locations, areas and area lists: false when a cell is deleted or
// would be pushed off the sheet, and nothing changes then.
bool MoveAbsoluteCell(const XLSMoveCellReferences* mover, uint16_t& column, uint16_t& row);
// The cells are in-out arguments, written back when the move succeeds. Column comes before row
// here, while the location structures hold the row first; both are uint16_t, so swapped arguments
// compile without a warning.
bool MoveAbsoluteArea(const XLSMoveCellReferences* mover, uint16_t& firstColumn, uint16_t& firstRow,
                      uint16_t& lastColumn, uint16_t& lastRow);

// --- Location structures of the reference tokens ---------------------------------------------------

class RgceLoc : public XLSRecord {
public:
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    // A method declared under this name hides the overloads of XLSRecord, so the using lines above
    // are needed to keep those callable on a RgceLoc. The same pattern recurs in the other
    // structures derived from XLSRecord.
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    // The column and row are those of the cell the formula stands in, not of the target. The
    // location types share this signature so that PtgLocationRecord can call whichever one it
    // holds. False means the reference is gone.
    bool MoveReferences(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row);

    RwU row;
    // In the file the column's 16-bit word also holds the two relative flags, for the row as well
    // as for the column. Replacing the column as a whole therefore replaces the row's flag too.
    ColRelU column;
};

// The row and column are offsets from the formula's own cell where their flag says relative.
class RgceLocRel : public XLSRecord {
public:
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    // An offset names a cell only together with the formula's own cell, so column and row matter
    // here: the same stored offset means another target for a formula in another place.
    bool MoveReferences(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row);
    // The cell named from a formula standing at (baseColumn, baseRow), its relative flags kept.
    RgceLoc ResolvedAt(uint16_t baseColumn, uint16_t baseRow) const;

    RwU row;
    // A type of its own because a relative column may lie to the left of the formula. For a
    // formula at column 5, row 10, offsets of -2 and +1 name column 3, row 11; with the flags
    // clear the stored numbers are the cell itself.
    ColRelNegU column;
};

// Two corners in the file's order: both rows, then both columns. That makes four 16-bit words, the
// length that PtgAreaErr also has.
class RgceArea : public XLSRecord {
public:
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    bool MoveReferences(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row);

    RwU rowFirst;
    RwU rowLast;
    ColRelU columnFirst;
    ColRelU columnLast;
};

// The area counterpart of RgceLocRel. Each corner has its own flags, so one corner can be fixed
// while the other follows the formula's cell.
class RgceAreaRel : public XLSRecord {
public:
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    // As for a single relative location, the formula's cell is needed to know which cells the
    // offsets mean before a move can be applied to them.
    bool MoveReferences(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row);
    // The area named from a formula standing at (baseColumn, baseRow), its relative flags kept.
    RgceArea ResolvedAt(uint16_t baseColumn, uint16_t baseRow) const;

    RwU rowFirst;
    RwU rowLast;
    ColRelNegU columnFirst;
    ColRelNegU columnLast;
};

// --- Reference tokens --------------------------------------------------------------------------------

// Tokens whose body is a fixed run of 16-bit words (the reference error forms and the 2-byte
// attribute tokens); the fields keep the names the format gives them.
template <unsigned N>
class PtgWordsRecord : public PtgRecord {
public:
    using PtgRecord::PtgRecord;
    // The two stream methods are only declared in this template, so a token with a new N needs
    // them instantiated for that N. The tokens below use 1 to 5.
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;

protected:
    // The words start at zero, so a token made by CreateRefError rather than read from bytes has
    // defined contents. The derived classes give the words their names through accessors.
    uint16_t m_words[N] = {};
};

// Two words, as many as the row and column of the reference it replaces. The swap thus leaves the
// byte length of the formula alone, and with it the jump offsets and byte counts that other tokens
// store.
class PtgRefErr : public PtgWordsRecord<2> {
public:
    // The default is the reference class of the token. The value and array classes use 0x4A and
    // 0x6A, which is why the number is an argument and not a constant.
    explicit PtgRefErr(uint32_t number = 0x2A) : PtgWordsRecord(number) {}
    uint16_t Getunused1() const { return m_words[0]; }
    void Setunused1(uint16_t v) { m_words[0] = v; }
    uint16_t Getunused2() const { return m_words[1]; }
    void Setunused2(uint16_t v) { m_words[1] = v; }
};

// Four words, to match the two rows and two columns of a RgceArea, so that an area can also be
// replaced without shifting the tokens behind it.
class PtgAreaErr : public PtgWordsRecord<4> {
public:
    explicit PtgAreaErr(uint32_t number = 0x2B) : PtgWordsRecord(number) {}
    uint16_t Getunused1() const { return m_words[0]; }
    void Setunused1(uint16_t v) { m_words[0] = v; }
    uint16_t Getunused2() const { return m_words[1]; }
    void Setunused2(uint16_t v) { m_words[1] = v; }
    uint16_t Getunused3() const { return m_words[2]; }
    void Setunused3(uint16_t v) { m_words[2] = v; }
    uint16_t Getunused4() const { return m_words[3]; }
    void Setunused4(uint16_t v) { m_words[3] = v; }
};

// The sheet entry stays in the first word and the two words after it fill the place of the
// location, three in all, as in PtgRef3d.
class PtgRefErr3d : public PtgWordsRecord<3> {
public:
    explicit PtgRefErr3d(uint32_t number = 0x3C) : PtgWordsRecord(number) {}
    uint16_t Getixti() const { return m_words[0]; }
    void Setixti(uint16_t v) { m_words[0] = v; }
    uint16_t Getunused1() const { return m_words[1]; }
    void Setunused1(uint16_t v) { m_words[1] = v; }
    uint16_t Getunused2() const { return m_words[2]; }
    void Setunused2(uint16_t v) { m_words[2] = v; }
};

// One word for the sheet entry and four in place of the area, the same length as PtgArea3d.
class PtgAreaErr3d : public PtgWordsRecord<5> {
public:
    explicit PtgAreaErr3d(uint32_t number = 0x3D) : PtgWordsRecord(number) {}
    uint16_t Getixti() const { return m_words[0]; }
    void Setixti(uint16_t v) { m_words[0] = v; }
    uint16_t Getunused1() const { return m_words[1]; }
    void Setunused1(uint16_t v) { m_words[1] = v; }
    uint16_t Getunused2() const { return m_words[2]; }
    void Setunused2(uint16_t v) { m_words[2] = v; }
    uint16_t Getunused3() const { return m_words[3]; }
    void Setunused3(uint16_t v) { m_words[3] = v; }
    uint16_t Getunused4() const { return m_words[4]; }
    void Setunused4(uint16_t v) { m_words[4] = v; }
};

// The 2-D references: the body is the location, which follows moves itself; a deleted one
// gives way to the error token of the same data-type class.
template <class Location, class Error, uint32_t kErrorNumber>
class PtgLocationRecord : public PtgRecord {
public:
    using PtgRecord::PtgRecord;
    // The token number is not part of the body: it has to be known already, since it decides which
    // class is made, so reading starts directly with the location.
    bool ReadFromStream(BaseBinaryInputStream* stream) override { return m_location.ReadFromStream(stream); }
    bool WriteToStream(BaseBinaryOutputStream* stream) const override { return m_location.WriteToStream(stream); }
    // Overriding this method and not MoveReferences3d puts these tokens in the 2-D pass. A false
    // result passes up unchanged and tells the formula to ask for the error form.
    bool MoveReferences(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row) override {
        return m_location.MoveReferences(mover, column, row);
    }
    // The class bits come from this token and the rest from kErrorNumber. A PtgRef of the value
    // class, 0x44, gives a PtgRefErr numbered 0x4A; with the plain 0x2A the value operand would
    // turn into a reference operand. Error and kErrorNumber must name the same token kind.
    Ref<PtgRecord> CreateRefError() const override {
        return make<Error>(CopyDataType(kErrorNumber, m_ptgRecordNumber));
    }

protected:
    // Held by value, so a token and its location live and die together. The pointers that the
    // derived getters return point in here, are valid as long as the token is, and let a caller
    // edit the token in place.
    Location m_location;
};

class PtgRef : public PtgLocationRecord<RgceLoc, PtgRefErr, 0x2A> {
public:
    explicit PtgRef(uint32_t number = 0x24) : PtgLocationRecord(number) {}
    RgceLoc* Getloc() { return &m_location; }
    void Setloc(const RgceLoc& loc) { m_location = loc; }
    // Puts the cell on the text stack as an operand for the operators that follow. PtgArea,
    // PtgRefN and PtgAreaN declare no text form and keep what PtgRecord does.
    bool GetAsText(XLSFormulaTextStack& stack) const override;
};

class PtgArea : public PtgLocationRecord<RgceArea, PtgAreaErr, 0x2B> {
public:
    explicit PtgArea(uint32_t number = 0x25) : PtgLocationRecord(number) {}
    RgceArea* Getarea() { return &m_location; }
    void Setarea(const RgceArea& area) { m_location = area; }
};

// The relative form shares its error token with PtgRef, because a lost reference no longer needs
// to tell offsets from fixed cells: 0x4C becomes 0x4A just as 0x44 does.
class PtgRefN : public PtgLocationRecord<RgceLocRel, PtgRefErr, 0x2A> {
public:
    explicit PtgRefN(uint32_t number = 0x2C) : PtgLocationRecord(number) {}
    RgceLocRel* Getloc() { return &m_location; }
    void Setloc(const RgceLocRel& loc) { m_location = loc; }
};

// Areas made of offsets, with the same error token as PtgArea: 0x4D becomes 0x4B.
class PtgAreaN : public PtgLocationRecord<RgceAreaRel, PtgAreaErr, 0x2B> {
public:
    explicit PtgAreaN(uint32_t number = 0x2D) : PtgLocationRecord(number) {}
    RgceAreaRel* Getarea() { return &m_location; }
    void Setarea(const RgceAreaRel& area) { m_location = area; }
};

// A 3-D reference moves only in the 3-D pass, and only when its sheet entry names the mover's sheet.
class PtgRef3d : public PtgRecord {
public:
    explicit PtgRef3d(uint32_t number = 0x3A) : PtgRecord(number) {}
    uint16_t Getixti() const { return m_ixti; }
    void Setixti(uint16_t value) { m_ixti = value; }
    RgceLoc* Getloc() { return &m_loc; }
    void Setloc(const RgceLoc& loc) { m_loc = loc; }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;
    // The 2-D MoveReferences is deliberately not overridden here: a reference with a sheet entry
    // must not follow a move merely because its formula stands on the sheet where the cells moved.
    bool MoveReferences3d(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row) override;
    Ref<PtgRecord> CreateRefError() const override;

private:
    // An index to a sheet entry, not a sheet number. Whether it names the mover's sheet can be
    // told only by looking the entry up.
    uint16_t m_ixti = 0;
    RgceLoc m_loc;
};

// Differs from PtgRef3d in holding an area; the rules on the 3-D pass and the sheet entry are the
// same.
class PtgArea3d : public PtgRecord {
public:
    explicit PtgArea3d(uint32_t number = 0x3B) : PtgRecord(number) {}
    uint16_t Getixti() const { return m_ixti; }
    void Setixti(uint16_t value) { m_ixti = value; }
    RgceArea* Getarea() { return &m_area; }
    void Setarea(const RgceArea& area) { m_area = area; }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;
    bool MoveReferences3d(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row) override;
    Ref<PtgRecord> CreateRefError() const override;

private:
    uint16_t m_ixti = 0;
    RgceArea m_area;
};

// --- Operators and markers (no body) --------------------------------------------------------------------

#define TSR_PTG_EMPTY_TOKEN(Name, Number)                              \
    class Name : public PtgRecord {                                    \
    public:                                                            \
        explicit Name(uint32_t number = Number) : PtgRecord(number) {} \
    };

// These classes add nothing but a default number, and bodies and text are left to PtgRecord. The
// numbers 0x03 to 0x07, 0x14 and 0x15 are absent from the list because those tokens have a text
// form and are written out below.
TSR_PTG_EMPTY_TOKEN(PtgConcat, 0x08)
TSR_PTG_EMPTY_TOKEN(PtgLt, 0x09)
TSR_PTG_EMPTY_TOKEN(PtgLe, 0x0A)
TSR_PTG_EMPTY_TOKEN(PtgEq, 0x0B)
TSR_PTG_EMPTY_TOKEN(PtgGe, 0x0C)
TSR_PTG_EMPTY_TOKEN(PtgGt, 0x0D)
TSR_PTG_EMPTY_TOKEN(PtgNe, 0x0E)
TSR_PTG_EMPTY_TOKEN(PtgIsect, 0x0F)
TSR_PTG_EMPTY_TOKEN(PtgUnion, 0x10)
TSR_PTG_EMPTY_TOKEN(PtgRange, 0x11)
TSR_PTG_EMPTY_TOKEN(PtgUplus, 0x12)
TSR_PTG_EMPTY_TOKEN(PtgUminus, 0x13)
TSR_PTG_EMPTY_TOKEN(PtgMissArg, 0x16)
#undef TSR_PTG_EMPTY_TOKEN

// The operators with a text form: binary ones join their operands around the operator.
class PtgBinaryOperator : public PtgRecord {
public:
    // The text is a view and is not copied, so whatever it points to must outlive the token. The
    // classes below pass string literals, which last for the whole run.
    PtgBinaryOperator(uint32_t number, std::u16string_view text) : PtgRecord(number), m_text(text) {}
    // Operand order matters for minus, division and power: A1-2 is stored as PtgRef, PtgInt,
    // PtgSub, so the operand pushed last belongs to the right of the sign. No parentheses are
    // added here; PtgParen provides them.
    bool GetAsText(XLSFormulaTextStack& stack) const override { return GetAsTextBinaryOp(stack, m_text); }

private:
    std::u16string_view m_text;
};

class PtgAdd : public PtgBinaryOperator {
public:
    explicit PtgAdd(uint32_t number = 0x03) : PtgBinaryOperator(number, u"+") {}
};
class PtgSub : public PtgBinaryOperator {
public:
    explicit PtgSub(uint32_t number = 0x04) : PtgBinaryOperator(number, u"-") {}
};
class PtgMul : public PtgBinaryOperator {
public:
    explicit PtgMul(uint32_t number = 0x05) : PtgBinaryOperator(number, u"*") {}
};
class PtgDiv : public PtgBinaryOperator {
public:
    explicit PtgDiv(uint32_t number = 0x06) : PtgBinaryOperator(number, u"/") {}
};
class PtgPower : public PtgBinaryOperator {
public:
    explicit PtgPower(uint32_t number = 0x07) : PtgBinaryOperator(number, u"^") {}
};

class PtgPercent : public PtgRecord {
public:
    explicit PtgPercent(uint32_t number = 0x14) : PtgRecord(number) {}
    // The empty prefix makes this a postfix operator: an operand "5" becomes "5%".
    bool GetAsText(XLSFormulaTextStack& stack) const override { return GetAsTextUnaryOp(stack, u"", u"%"); }
};

// Has no effect on the result but keeps the grouping in the text. (A1+2)*3 is stored as A1, 2, +,
// PtgParen, 3, *, and the text grows from "A1+2" to "(A1+2)" to "(A1+2)*3". Without this token it
// would read A1+2*3.
class PtgParen : public PtgRecord {
public:
    explicit PtgParen(uint32_t number = 0x15) : PtgRecord(number) {}
    bool GetAsText(XLSFormulaTextStack& stack) const override { return GetAsTextUnaryOp(stack, u"(", u")"); }
};

// --- Constants ---------------------------------------------------------------------------------------

class PtgStr : public PtgRecord {
public:
    explicit PtgStr(uint32_t number = 0x17);
    // The token goes on owning the string: the pointer is lent, and a caller that keeps it beyond
    // the next Setstring or the token's life must take a reference of its own.
    const String* Getstring() const { return m_psstring.get(); }
    void Setstring(const String* value);
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    // A string of more than 255 characters does not fit the count byte and is refused.
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;

private:
    Ref<String> m_psstring;
};

// An error value written as a constant in the formula. It is an operand in its own right, unlike
// PtgRefErr and its relatives, which stand where a reference was lost.
class PtgErr : public PtgRecord {
public:
    explicit PtgErr(uint32_t number = 0x1C) : PtgRecord(number) {}
    uint8_t Geterr() const { return m_err; }
    void Seterr(uint8_t value) { m_err = value; }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;

private:
    uint8_t m_err = 0;
};

// The value is kept as a bool, so the exact byte it was read from is not remembered.
class PtgBool : public PtgRecord {
public:
    explicit PtgBool(uint32_t number = 0x1D) : PtgRecord(number) {}
    bool GetbooleanValue() const { return m_booleanValue; }
    void SetbooleanValue(bool value) { m_booleanValue = value; }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;

private:
    bool m_booleanValue = false;
};

// Holds whole numbers from 0 to 65535. A negative number needs a PtgUminus after it or a PtgNum,
// and larger ones need a PtgNum: handing 70000 to Setvalue would store 4464, the remainder after
// 65536.
class PtgInt : public PtgRecord {
public:
    explicit PtgInt(uint32_t number = 0x1E) : PtgRecord(number) {}
    uint16_t Getvalue() const { return m_value; }
    void Setvalue(uint16_t value) { m_value = value; }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;
    bool GetAsText(XLSFormulaTextStack& stack) const override;

private:
    uint16_t m_value = 0;
};

// Takes the numbers PtgInt cannot hold: fractions, negative values and those above 65535.
class PtgNum : public PtgRecord {
public:
    explicit PtgNum(uint32_t number = 0x1F) : PtgRecord(number) {}
    double Getvalue() const { return m_value; }
    void Setvalue(double value) { m_value = value; }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;
    bool GetAsText(XLSFormulaTextStack& stack) const override;

private:
    double m_value = 0.0;
};

// The values of one array constant, row by row.
class PtgExtraArray : public XLSRecord {
public:
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    uint8_t Getcols() const { return m_cols; }
    // Setting a count does not resize the rows, and filling the rows does not change the counts.
    // The writer goes by the counts, so code that builds an array must bring both into agreement
    // first.
    void Setcols(uint8_t value) { m_cols = value; }
    uint16_t Getrows() const { return m_rows; }
    void Setrows(uint16_t value) { m_rows = value; }
    // The outer index is the row, the inner one the column. The reference is to the member itself,
    // so changes to it are changes to the array.
    std::vector<std::vector<Ref<SerRecord>>>& GetpRows() { return m_pRows; }

    // False for a value type the format does not define; the rows grow as values are read.
    bool ReadFromStream(BaseBinaryInputStream* stream);
    // False when a row or value the counts announce is missing.
    bool WriteToStream(BaseBinaryOutputStream* stream) const;

private:
    uint8_t m_cols = 0;
    uint16_t m_rows = 0;
    std::vector<std::vector<Ref<SerRecord>>> m_pRows;
};

// The body is just seven bytes of unused fields, which are kept so that they can be written back.
// The values themselves are in the extra data behind all the tokens, so after the first parsing
// pass the token exists without them.
class PtgArray : public PtgRecord {
public:
    explicit PtgArray(uint32_t number = 0x20) : PtgRecord(number) {}
    uint8_t Getunused1() const { return m_unused1; }
    void Setunused1(uint8_t v) { m_unused1 = v; }
    uint16_t Getunused2() const { return m_unused2; }
    void Setunused2(uint16_t v) { m_unused2 = v; }
    uint32_t Getunused3() const { return m_unused3; }
    void Setunused3(uint32_t v) { m_unused3 = v; }
    // Null until ReadExtraFromStream or SetpExtraArray has supplied the values.
    PtgExtraArray* GetpExtraArray() const { return m_pExtraArray.get(); }
    void SetpExtraArray(Ref<PtgExtraArray> values) { m_pExtraArray = std::move(values); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;
    // Belongs to the second pass and may run only once all token bodies are read, because the
    // stream must then stand at this token's share of the extra data. The token has to take
    // exactly its own bytes, or the next one with extra data starts in the wrong place.
    bool ReadExtraFromStream(BaseBinaryInputStream* stream) override;
    bool WriteExtraToStream(BaseBinaryOutputStream* stream) const override;

private:
    uint8_t m_unused1 = 0;
    uint16_t m_unused2 = 0;
    uint32_t m_unused3 = 0;
    Ref<PtgExtraArray> m_pExtraArray;
};

// --- Functions and names -----------------------------------------------------------------------------

class PtgFunc : public PtgRecord {
public:
    explicit PtgFunc(uint32_t number = 0x21) : PtgRecord(number) {}
    // The token states no argument count, as this form is for functions whose number of arguments
    // is fixed. PtgFuncVar is the form that carries one.
    uint16_t Getiftab() const { return m_iftab; }
    void Setiftab(uint16_t v) { m_iftab = v; }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;

private:
    uint16_t m_iftab = 0;
};

class PtgFuncVar : public PtgRecord {
public:
    explicit PtgFuncVar(uint32_t number = 0x22) : PtgRecord(number) {}
    uint8_t Getcparams() const { return m_cparams; }
    void Setcparams(uint8_t v) { m_cparams = v; }
    uint16_t Gettab() const { return m_tab; }
    // Bit 15 is cut off because in the file it shares a 16-bit word with the function number and
    // holds fCeFunc. Settab(0x80FF) stores 0x00FF and leaves the flag as it was; the flag is
    // changed through SetfCeFunc.
    void Settab(uint16_t v) { m_tab = v & 0x7FFF; }
    bool GetfCeFunc() const { return m_fCeFunc; }
    void SetfCeFunc(bool v) { m_fCeFunc = v; }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;

private:
    uint8_t m_cparams = 0;
    uint16_t m_tab = 0;
    bool m_fCeFunc = false;
};

// Refers to a defined name by index and not to cells, so it has no move override: the cells behind
// the name move where the name is defined.
class PtgName : public PtgRecord {
public:
    explicit PtgName(uint32_t number = 0x23) : PtgRecord(number) {}
    uint32_t Getnameindex() const { return m_nameindex; }
    void Setnameindex(uint32_t v) { m_nameindex = v; }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;

private:
    uint32_t m_nameindex = 0;
};

// A name reached through a sheet entry, hence the index pair; both parts are needed to find the
// name.
class PtgNameX : public PtgRecord {
public:
    explicit PtgNameX(uint32_t number = 0x39) : PtgRecord(number) {}
    uint16_t Getixti() const { return m_ixti; }
    void Setixti(uint16_t v) { m_ixti = v; }
    uint32_t Getnameindex() const { return m_nameindex; }
    void Setnameindex(uint32_t v) { m_nameindex = v; }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;

private:
    uint16_t m_ixti = 0;
    uint32_t m_nameindex = 0;
};

// --- Control tokens ----------------------------------------------------------------------------------

// The first cell of the shared formula, array formula (PtgExp) or data table (PtgTbl) a cell
// formula belongs to. It follows a move of that cell and has no error form.
class PtgExpBase : public PtgRecord {
public:
    using PtgRecord::PtgRecord;
    uint16_t Getrow() const { return m_row; }
    void Setrow(uint16_t v) { m_row = v; }
    uint16_t Getcol() const { return m_col; }
    void Setcol(uint16_t v) { m_col = v; }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;
    // The cell is held as plain numbers with no relative flags. It has to follow the move, or the
    // cell formula would point to a place where the shared formula, array or table no longer
    // starts.
    bool MoveReferences(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row) override;

private:
    uint16_t m_row = 0;
    uint16_t m_col = 0;
};

// PtgExp and PtgTbl have the same body, so the number is the one thing that tells in the file
// which kind of record the cell refers to.
class PtgExp : public PtgExpBase {
public:
    explicit PtgExp(uint32_t number = 0x01) : PtgExpBase(number) {}
};

class PtgTbl : public PtgExpBase {
public:
    explicit PtgTbl(uint32_t number = 0x02) : PtgExpBase(number) {}
};

// The number is two bytes in one, in file order: 0x19 marks an attribute token and the second
// byte, here 0x01, says which. One byte is therefore not enough to choose the class for these
// tokens.
class PtgAttrSemi : public PtgWordsRecord<1> {
public:
    explicit PtgAttrSemi(uint32_t number = 0x1901) : PtgWordsRecord(number) {}
    uint16_t Getunused() const { return m_words[0]; }
    void Setunused(uint16_t v) { m_words[0] = v; }
};

// The offset is a distance in bytes within the token stream, stored as a plain word. Code that
// inserts or removes tokens in the range it spans must set it again.
class PtgAttrIf : public PtgWordsRecord<1> {
public:
    explicit PtgAttrIf(uint32_t number = 0x1902) : PtgWordsRecord(number) {}
    uint16_t Getoffset() const { return m_words[0]; }
    void Setoffset(uint16_t v) { m_words[0] = v; }
};

// Skips tokens in the same way as PtgAttrIf, with the same duty to correct the offset when the
// tokens in between change length.
class PtgAttrGoto : public PtgWordsRecord<1> {
public:
    explicit PtgAttrGoto(uint32_t number = 0x1908) : PtgWordsRecord(number) {}
    uint16_t Getoffset() const { return m_words[0]; }
    void Setoffset(uint16_t v) { m_words[0] = v; }
};

// Stands for SUM with a single argument, so the function appears in the formula without a
// PtgFuncVar.
class PtgAttrSum : public PtgWordsRecord<1> {
public:
    explicit PtgAttrSum(uint32_t number = 0x1910) : PtgWordsRecord(number) {}
    uint16_t Getunused() const { return m_words[0]; }
    void Setunused(uint16_t v) { m_words[0] = v; }
};

class PtgAttrBaxcel : public PtgWordsRecord<1> {
public:
    explicit PtgAttrBaxcel(uint32_t number = 0x1920) : PtgWordsRecord(number) {}
    uint16_t Getunused() const { return m_words[0]; }
    void Setunused(uint16_t v) { m_words[0] = v; }
};

class PtgAttrChoose : public PtgRecord {
public:
    explicit PtgAttrChoose(uint32_t number = 0x1904) : PtgRecord(number) {}
    uint16_t GetcOffset() const { return m_cOffset; }
    void SetcOffset(uint16_t v) { m_cOffset = v; }
    // The table and cOffset are separate members, and changing one leaves the other alone. The
    // entries are byte distances like those of PtgAttrIf and become stale when token lengths
    // change.
    std::vector<uint16_t>& GetrgOffset() { return m_rgOffset; }
    // The jump table grows as its words are read: a stated count the bytes cannot hold raises
    // "Read Error" at the end of the bytes rather than taking room for it first.
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;

private:
    uint16_t m_cOffset = 0;
    std::vector<uint16_t> m_rgOffset;
};

// Two single bytes, kind and count of the white space, so the body is as long as the one-word
// bodies of most other attribute tokens.
class PtgAttrSpaceType : public XLSRecord {
public:
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;

    uint8_t type = 0;
    uint8_t cch = 0;
};

class PtgAttrSpace : public PtgRecord {
public:
    explicit PtgAttrSpace(uint32_t number = 0x1940) : PtgRecord(number) {}
    PtgAttrSpaceType* Gettype() { return &m_type; }
    void Settype(const PtgAttrSpaceType& type) { m_type = type; }
    bool ReadFromStream(BaseBinaryInputStream* stream) override { return m_type.ReadFromStream(stream); }
    bool WriteToStream(BaseBinaryOutputStream* stream) const override { return m_type.WriteToStream(stream); }
    // One blank whatever the kind and count of the white space.
    bool GetAsText(XLSFormulaTextStack& stack) const override;

private:
    PtgAttrSpaceType m_type;
};

// Has the body of PtgAttrSpace but, unlike it, declares no text form of its own.
class PtgAttrSpaceSemi : public PtgRecord {
public:
    explicit PtgAttrSpaceSemi(uint32_t number = 0x1941) : PtgRecord(number) {}
    PtgAttrSpaceType* Gettype() { return &m_type; }
    void Settype(const PtgAttrSpaceType& type) { m_type = type; }
    bool ReadFromStream(BaseBinaryInputStream* stream) override { return m_type.ReadFromStream(stream); }
    bool WriteToStream(BaseBinaryOutputStream* stream) const override { return m_type.WriteToStream(stream); }

private:
    PtgAttrSpaceType m_type;
};

// --- Memory tokens (PtgMemArea is in PtgMemArea.h) --------------------------------------------------

class PtgMemErr : public PtgRecord {
public:
    explicit PtgMemErr(uint32_t number = 0x27) : PtgRecord(number) {}
    uint8_t Geterr() const { return m_err; }
    void Seterr(uint8_t v) { m_err = v; }
    uint8_t Getunused1() const { return m_unused1; }
    void Setunused1(uint8_t v) { m_unused1 = v; }
    uint16_t Getunused2() const { return m_unused2; }
    void Setunused2(uint16_t v) { m_unused2 = v; }
    // The number of bytes taken by the tokens that belong to this one and follow it in the
    // formula. It is a stored value, so a change to the length of those tokens calls for a new
    // one; a swap of a reference for its equally long error form does not.
    uint16_t Getcce() const { return m_cce; }
    void Setcce(uint16_t v) { m_cce = v; }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;

private:
    uint8_t m_err = 0;
    uint8_t m_unused1 = 0;
    uint16_t m_unused2 = 0;
    uint16_t m_cce = 0;
};

// The same six-byte body length as PtgMemErr, with four unused bytes in front of cce.
class PtgMemNoMem : public PtgRecord {
public:
    explicit PtgMemNoMem(uint32_t number = 0x28) : PtgRecord(number) {}
    uint32_t Getunused() const { return m_unused; }
    void Setunused(uint32_t v) { m_unused = v; }
    uint16_t Getcce() const { return m_cce; }
    void Setcce(uint16_t v) { m_cce = v; }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;

private:
    uint32_t m_unused = 0;
    uint16_t m_cce = 0;
};

// Carries the byte count alone, with the meaning it has in the other memory tokens.
class PtgMemFunc : public PtgRecord {
public:
    explicit PtgMemFunc(uint32_t number = 0x29) : PtgRecord(number) {}
    uint16_t Getcce() const { return m_cce; }
    void Setcce(uint16_t v) { m_cce = v; }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;

private:
    uint16_t m_cce = 0;
};

// --- Natural-language tokens -------------------------------------------------------------------------

class RgceElfLoc : public XLSRecord {
public:
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    bool MoveReferences(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row);

    RwU row;
    // This column type is what separates the structure from RgceElfLocExtra, whose column is a
    // ColRelU; the two are not interchangeable.
    ColElfU column;
};

// An entry of the list in PtgExtraElf, where each one is held through a Ref and so may be shared:
// a change made through one holder is seen by the others.
class RgceElfLocExtra : public XLSRecord {
public:
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    bool MoveReferences(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row);

    RwU row;
    ColRelU column;
};

// The location list of the extra data: a word with the count in bits 0 to 29 and fRel in bit 31
// (bit 30 is not kept), then the locations, read one by one as the bytes hold them.
class PtgExtraElf : public XLSRecord {
public:
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    bool MoveReferences(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row);

    // The count word 0x80000003 means three locations with fRel set. From 0xC0000003 the same is
    // kept, so bit 30 does not come back on writing. The count is a member beside the list, and
    // code that edits the list has to update it.
    uint32_t count = 0;
    bool fRel = false;
    std::vector<Ref<RgceElfLocExtra>> array_;
};

class PtgElfLel : public PtgRecord {
public:
    explicit PtgElfLel(uint32_t number = 0x1801) : PtgRecord(number) {}
    uint16_t Getilel() const { return m_ilel; }
    void Setilel(uint16_t v) { m_ilel = v; }
    uint16_t Getreserved() const { return m_reserved; }
    void Setreserved(uint16_t v) { m_reserved = v; }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;

private:
    // Starts at 1, whereas the other index fields of the tokens start at 0.
    uint16_t m_ilel = 1;
    uint16_t m_reserved = 0;
};

// Derived from PtgElfLel, so a cast or test for PtgElfLel accepts it as well; code that must tell
// them apart has to look at the number or test for this class first.
class PtgElfRadicalLel : public PtgElfLel {
public:
    explicit PtgElfRadicalLel(uint32_t number = 0x1810) : PtgElfLel(number) {}
};

class PtgElfBase : public PtgRecord {
public:
    using PtgRecord::PtgRecord;
    RgceElfLoc* Getloc() { return &m_loc; }
    void Setloc(const RgceElfLoc& loc) { m_loc = loc; }
    bool ReadFromStream(BaseBinaryInputStream* stream) override { return m_loc.ReadFromStream(stream); }
    bool WriteToStream(BaseBinaryOutputStream* stream) const override { return m_loc.WriteToStream(stream); }
    bool MoveReferences(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row) override {
        return m_loc.MoveReferences(mover, column, row);
    }
    // Declared for the whole family, so the variants below need no error handling of their own.
    Ref<PtgRecord> CreateRefError() const override;

private:
    RgceElfLoc m_loc;
};

// The five classes from here to PtgElfRadical share the body and the move behaviour of PtgElfBase
// and differ in the second byte of the number, after the leading 0x18.
class PtgElfRw : public PtgElfBase {
public:
    explicit PtgElfRw(uint32_t number = 0x1802) : PtgElfBase(number) {}
};
class PtgElfCol : public PtgElfBase {
public:
    explicit PtgElfCol(uint32_t number = 0x1803) : PtgElfBase(number) {}
};
class PtgElfRwV : public PtgElfBase {
public:
    explicit PtgElfRwV(uint32_t number = 0x1806) : PtgElfBase(number) {}
};
class PtgElfColV : public PtgElfBase {
public:
    explicit PtgElfColV(uint32_t number = 0x1807) : PtgElfBase(number) {}
};
class PtgElfRadical : public PtgElfBase {
public:
    explicit PtgElfRadical(uint32_t number = 0x180A) : PtgElfBase(number) {}
};

// The body has one unused word of 32 bits; the locations are in the extra data. Moving references
// therefore has something to work on only after the second parsing pass, or after SetpExtraElf.
class PtgElfBaseS : public PtgRecord {
public:
    using PtgRecord::PtgRecord;
    uint32_t Getunused() const { return m_unused; }
    void Setunused(uint32_t v) { m_unused = v; }
    // Null until the extra data is read or set, so a caller looking at a token fresh from its body
    // must check it.
    PtgExtraElf* GetpExtraElf() const { return m_pExtraElf.get(); }
    void SetpExtraElf(Ref<PtgExtraElf> extra) { m_pExtraElf = std::move(extra); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;
    bool ReadExtraFromStream(BaseBinaryInputStream* stream) override;
    bool WriteExtraToStream(BaseBinaryOutputStream* stream) const override;
    bool MoveReferences(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row) override;
    Ref<PtgRecord> CreateRefError() const override;

private:
    uint32_t m_unused = 0;
    Ref<PtgExtraElf> m_pExtraElf;
};

// This class and the next two differ in number only; extra data and moves come from PtgElfBaseS.
class PtgElfRadicalS : public PtgElfBaseS {
public:
    explicit PtgElfRadicalS(uint32_t number = 0x180B) : PtgElfBaseS(number) {}
};
class PtgElfColS : public PtgElfBaseS {
public:
    explicit PtgElfColS(uint32_t number = 0x180D) : PtgElfBaseS(number) {}
};
class PtgElfColSV : public PtgElfBaseS {
public:
    explicit PtgElfColSV(uint32_t number = 0x180F) : PtgElfBaseS(number) {}
};

// Holds an index and no cell, so a move of cells leaves it to the behaviour of PtgRecord.
class PtgSxName : public PtgRecord {
public:
    explicit PtgSxName(uint32_t number = 0x181D) : PtgRecord(number) {}
    uint32_t GetsxIndex() const { return m_sxIndex; }
    void SetsxIndex(uint32_t v) { m_sxIndex = v; }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;

private:
    uint32_t m_sxIndex = 0;
};

// --- Parsed formulas -----------------------------------------------------------------------------------

class XLSParsedFormula : public Object {
public:
    // Takes the list by value and moves it in: a caller that passes its own with std::move avoids
    // copying the references.
    explicit XLSParsedFormula(std::vector<Ref<PtgRecord>> rgce) : m_pRgce(std::move(rgce)) {}

    // Gives access to the live list. A1+2 is held as PtgRef, PtgInt, PtgAdd, and an edit must keep
    // that postfix order, or the operators find the wrong operands on the stack.
    std::vector<Ref<PtgRecord>>& GetRgce() { return m_pRgce; }

    // A token whose reference was deleted is replaced in place by its error form.
    void MoveReferences(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row);
    // A pass of its own because a 2-D reference means the sheet its formula stands on. For a
    // formula on a sheet other than the mover's, this is the pass that applies; the 2-D one would
    // shift references to cells that never moved.
    void MoveReferences3d(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row);
    // Count, tokens and extra data; the count is written after the tokens, over a place holder.
    bool WriteToStream(XLSRecordReadWriteHelper* helper, MemoryOutputStream* stream) const;

private:
    // The order also ties tokens to their extra data, which follows the tokens in sequence: two
    // PtgArray tokens that change places must have their values written in the new order too.
    std::vector<Ref<PtgRecord>> m_pRgce;
};

// For A1+2 with a value-class reference the bytes are 09 00, 44 00 00 00 C0, 1E 02 00, 03. The
// count 9 covers PtgRef with five bytes, PtgInt with three and PtgAdd with one, and leaves out
// both itself and any extra data, so what follows the ninth byte belongs to the second pass.
class XLSFormulaParser {
public:
    // Null when a token number is unknown or a token or its extra data refuses its bytes. Bytes
    // that end inside a token, or a count of token bytes beyond those present, raise "Read Error".
    static Ref<XLSParsedFormula> ParseFormula(const uint8_t* bytes, uint32_t length);
    // The first pass, on the token bytes alone. Tokens in its result that need extra data are
    // still without it and are not complete until ParseExtraRecords has run.
    static Ref<XLSParsedFormula> ParsePtgRecords(const uint8_t* bytes, uint32_t offset, uint32_t length);
    // Needs the formula made by the first pass, since the extra bytes do not say whose they are:
    // the tokens, asked in order, decide how much each one reads.
    static bool ParseExtraRecords(const uint8_t* bytes, uint32_t offset, uint32_t length, XLSParsedFormula* formula);
    // The token class of a number, made with that number; null for an unknown number.
    static Ref<PtgRecord> CreatePtgRecord(uint32_t number);
};

}  // namespace tsr
