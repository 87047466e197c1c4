#pragma once
// A worksheet cell, and also a constant or bracketed operand inside a formula: a cell type, a
// value text, a number, and a format of its own. CellContext carries an evaluation position;
// CellHolder a cell together with its position.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/spreadsheet/SpreadsheetModifier.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "engine/spreadsheet/formula/PendingFormula.h"

namespace tsr {

class Cell : public CellBase {
public:
    // Cell::init (worksheet): an empty cell.
    explicit Cell(Worksheet* worksheet);
    // A cell with the given format (may be null) whose value is set from the text.
    Cell(Worksheet* worksheet, const String* text, int32_t cellType, CellFormat* format);
    // A copy of the source on the source's worksheet; the format is copied only with copyFormat.
    Cell(Worksheet* worksheet, Cell* source, bool copyFormat);

    static Ref<Cell> cell(Worksheet* worksheet) { return make<Cell>(worksheet); }
    // A blank cell with the (shared) format that a sheet stores at every position of a blank
    // formatted alike, as files fill whole areas with formatted blanks: one object for them all
    // instead of one per position. It is never changed: the sheet hands an edit a private copy in
    // its place (Worksheet::GetCellForEdit_, GetOrCreateCell).
    static Ref<Cell> sharedBlank(Worksheet* worksheet, CellFormat* format);
    bool IsSharedBlank_() const { return m_bSharedBlank_; }
    static Ref<Cell> cellFromCell(Worksheet* worksheet, Cell* source, bool copyFormat);
    Ref<CellBase> copy(Worksheet* worksheet) override;

    int32_t GetType() const override { return ValueKindCell; }
    int32_t GetCellType() const { return m_eCellType; }
    void SetType(int32_t cellType) { m_eCellType = cellType; }

    // Sets a constant of the named type from its text; false when the text is not a value of that
    // type (the text is kept all the same) or the type is not a constant type.
    bool SetValue(const String* text, WorksheetError* error, int32_t cellType, int32_t displayType);
    void SetNumericValue(double number, int32_t cellType, int32_t displayType);

    Ref<String> GetEditString(bool topLevel) override;
    static Ref<String> MakeQuotedAndEscaped(const String* text);
    // One of a constant's two texts as a find can read it without making it: a text the cell
    // holds, or (numeral) a finite number in general form, whose units are only the digits, '-',
    // '.' and the engine's decimal separator.
    struct PeekedText {
        std::u16string_view text;
        bool numeral = false;
    };
    // The text the sheet shows for the cell at (column, row) and its top-level edit text, when
    // both are held or general numerals; false where either has to be made (a formula, a kept
    // file formula, a bracketed value, a date, logical or error, a number format of another
    // kind or of the file's own, a number that is not finite).
    bool PeekTexts_(const Worksheet& sheet, uint32_t column, uint32_t row, PeekedText* shown, PeekedText* edit);

    // The format, with a pending number-format string from a file moved into it first. It may be
    // shared with other cells: read it, never change it (GetOrCreateFormat / GetFormatForEdit).
    CellFormat* GetFormat();
    // The format for an edit: the cell's own, copied first when it is shared.
    CellFormat* GetOrCreateFormat();
    // The same, or null when the cell has no format.
    CellFormat* GetFormatForEdit();
    // A shared format (CellFormat::IsShared_) is taken as it is; the cell copies it before an edit.
    void SetFormat(CellFormat* format);
    // Whether the cell has a format or a pending number-format string (nothing is created).
    bool HasFormat_() const { return m_pFormat_ || HasPendingXLSFormat_(); }
    bool HasPendingXLSFormat_() const {
        const Extras* extras = GetExtras();
        return extras && extras->xlsFormat;
    }
    void SetXLSFormat(Ref<String> format);

    // The value text (borrowed).
    String* GetTextValue();
    bool IsBlank();

    void ClearCache() override;
    void ResetNonDataFormatting(int32_t mode);
    String* GetComment() const {
        const Extras* extras = GetExtras();
        return extras ? extras->comment.get() : nullptr;
    }
    void SetComment(Ref<String> comment);

    // "2013-05-07T14:03:09.000": the date's fields at GMT, where every date of the engine is built.
    static Ref<String> GetXMLDateTime(const Date* date);

    // The merge-cover cache kept by the worksheet's merge lookup.
    static constexpr uint32_t kCoverUnknown = 0xFFFFFFFFu;
    static constexpr uint32_t kCoverNone = 0xFFFFFFFEu;
    uint32_t GetCoveredByRow() const {
        const Extras* extras = GetExtras();
        return extras ? extras->coveredByRow : kCoverUnknown;
    }
    uint32_t GetCoveredByCol() const {
        const Extras* extras = GetExtras();
        return extras ? extras->coveredByCol : kCoverUnknown;
    }
    void SetCoveredBy(uint32_t row, uint32_t column);
    void* GetCookie_() const {
        const Extras* extras = GetExtras();
        return extras ? extras->cookie : nullptr;
    }
    void SetCookie_(void* cookie);

    // The raw fields, for the cell creators of the formula grammar and the file readers.
    String* GetValueText_() const { return m_psValue_.get(); }
    void SetValueText_(Ref<String> text) { m_psValue_ = std::move(text); }
    double GetNumber_() const { return m_dValue; }
    void SetNumber_(double number) { m_dValue = number; }

    bool SetupDateTimeFromValueText(const String* text);
    bool SetupLogicalValueFromText(const String* text);
    bool SetupErrorFromValueText(const String* text);
    void SetupConstantEditValue();

    // --- formulas: each setter makes the cell a formula cell with a new node on its worksheet ---------
    // The formula node. A formula read from a file may wait undecoded until here: asking for the
    // node decodes it and keeps it, as anything that asks may go on to change it.
    CalculatedCell* GetCalculatedCell() const {
        if (m_eLink == LinkNode) return static_cast<CalculatedCell*>(m_pLink.get());
        return m_eLink == LinkPending ? KeepPendingFormula() : nullptr;
    }
    // The node for a caller that only reads it (evaluation, writers): a formula still waiting is
    // decoded for the caller alone and stays waiting, so a workbook that is only read and
    // evaluated never holds all its trees at once.
    Ref<CalculatedCell> GetFormulaNode() const;
    // The node only when it is decoded already, kept or recently decoded (what a cache clear has
    // to reach).
    CalculatedCell* GetDecodedFormulaNode_() const {
        if (m_eLink == LinkNode) return static_cast<CalculatedCell*>(m_pLink.get());
        if (m_eLink != LinkPending) return nullptr;
        return static_cast<const PendingFormula*>(m_pLink.get())->m_pRecentTree_.get();
    }
    bool HasFormulaNode() const { return (m_eLink == LinkNode || m_eLink == LinkPending) && m_pLink; }
    // Whether the node still waits to be decoded for good.
    bool HasPendingFormula_() const { return m_eLink == LinkPending; }
    // Makes the cell a formula cell whose node is decoded from the source on first use; the node
    // it had is dropped. The source must decode to that same node for this cell's worksheet.
    void SetPendingFormula(Ref<PendingFormula> source);
    void SetReferenceValue(Ref<CellBase> reference);
    void SetRangeValue(Ref<CellBase> range);
    void SetArrayValue(Ref<CellBase> array);
    void SetConstantValue(Ref<CellBase> constant);
    void SetEquationValue(Ref<CellBase> left, int32_t kind, Ref<CellBase> right);
    void SetUnaryEquationValue(int32_t kind, Ref<CellBase> operand);
    void SetFunctionValue(int32_t function, const Array* arguments);
    void SetFunctionValue(int32_t function, std::vector<Ref<Object>> arguments);
    // --- a result kept from a file ------------------------------------------------------------------
    // A formula read from a file that calls a function the engine knows by name but does not compute
    // shows the result the file cached for it, and the cells that refer to it use that result: the
    // author's value, which computing the formula here would replace with "#NAME?". The formula
    // itself stays (it shifts with its references and is written back), and a new formula set on
    // the cell drops the result.
    // Makes the value of source (a constant: its type, number and text) the result this formula
    // cell shows; nothing when this cell is no formula or source no constant with a value.
    void KeepFileResult_(Cell* source);
    // The same from a type and the cell's own number and text, as a stream hands them over;
    // CellTypeEmpty (or any type that is no constant with a value) drops a kept result.
    void KeepFileResultOfType_(int32_t cellType);
    bool HasFileResult_() const { return GetFileResultType_() != CellTypeEmpty; }
    // The type of the kept result; CellTypeEmpty when there is none.
    int32_t GetFileResultType_() const;
    // The type whose value the cell answers with: the kept result's for a formula that keeps one,
    // its own otherwise.
    int32_t GetValueCellType_() const {
        return m_eCellType == CellTypeFormula && HasFileResult_() ? GetFileResultType_() : m_eCellType;
    }
    // --- a formula kept as its file's text ----------------------------------------------------------
    // A formula read from a file in a form the formula grammar does not take (a structured table
    // reference, a 3-D or external reference, a whole column) stays a constant holding the result
    // the file cached for it, and keeps the formula's text as the file wrote it (without "="): the
    // cell shows the author's value and a save writes both back. A new value or formula set on the
    // cell lets the text go, and so does any move of references, which the text cannot follow.
    void KeepFileFormulaText_(Ref<String> text);
    // --- an array formula ---------------------------------------------------------------------------
    // A formula entered as an array formula ({=...}): its functions read an argument that is an
    // operator over ranges element by element, and a save writes it back as an array formula. One
    // spread over several cells is held by every cell of its range, each with the same formula (its
    // references naming the same cells) and its own place in the range: the cell shows the element
    // of the formula's array at that place (ArrayFormulas). A new value or formula set on the cell
    // drops the mark.
    struct ArrayFormulaPlace {
        uint32_t rows = 1;
        uint32_t columns = 1;
        uint32_t rowOffset = 0;
        uint32_t columnOffset = 0;
        bool IsSpread() const { return rows > 1 || columns > 1; }
        bool IsAnchor() const { return rowOffset == 0 && columnOffset == 0; }
        bool operator==(const ArrayFormulaPlace&) const = default;
    };
    // True marks an array formula over this cell alone.
    void SetArrayFormula_(bool arrayFormula);
    void SetArrayFormulaPlace_(const ArrayFormulaPlace& place);
    bool IsArrayFormula_() const {
        const Extras* extras = GetExtras();
        return extras && extras->arrayFormula.rows != 0;
    }
    // The place of an array formula's cell; meaningful only where IsArrayFormula_.
    ArrayFormulaPlace GetArrayFormulaPlace_() const {
        const Extras* extras = GetExtras();
        return extras && extras->arrayFormula.rows != 0 ? extras->arrayFormula : ArrayFormulaPlace{};
    }
    // Makes this cell the one at place in the range of the array formula whose first cell holds
    // anchorNode: a formula node of its own copied from it (naming the same cells).
    void SetArrayFormulaMember_(CalculatedCell* anchorNode, const ArrayFormulaPlace& place);
    // Puts back a formula node kept from this cell (undoing a move of its references).
    void RestoreFormulaNode_(Ref<CalculatedCell> node) {
        SetCalculatedCell(std::move(node));
        CellBase::ClearCache();
    }
    String* GetFileFormulaText_() const {
        const Extras* extras = GetExtras();
        return extras ? extras->fileFormula.get() : nullptr;
    }
    void ShiftReferences(ShiftReferencesContext* shift) override;
    void InvalidateReferenceToWorksheet(Worksheet* worksheet) override;
    bool ReadFromStream_(BaseBinaryInputStream* stream, WBReadContext* context) override;
    bool WriteToStream_(BaseBinaryOutputStream* stream) override;

    int32_t DoGetBaseType(MutableArray* stack, WorksheetError* error) override;
    Ref<String> newDoGetValue(CellFormat* format, bool forceFormat, MutableArray* stack, uint32_t row, uint32_t column,
                              WorksheetError* error) override;
    double DoGetNumberValue(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                            WorksheetError* error) override;
    Ref<Date> DoGetDateValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) override;
    bool DoGetLogicalValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) override;

    // The file-level cell that mirrors this one; a cell without text of its own asks it for its text.
    LowLevelCell* GetLowLevelCell() const {
        if (m_eLink == LinkLowLevel) return static_cast<LowLevelCell*>(m_pLink.get());
        const Extras* extras = GetExtras();
        return extras ? extras->lowLevelCell.get() : nullptr;
    }
    void SetLowLevelCell(Ref<LowLevelCell> lowLevelCell);
    void DetachLowLevelCell() { SetLowLevelCell(nullptr); }

private:
    // What few cells of a read or typed workbook carry: a comment, a number-format text from a
    // file not yet moved into the format, the merge-cover cache (only the merge lookup fills
    // it) and a writer's mark (only for the length of a save). Made on first use and dropped
    // when it holds nothing again; it shares the block of the value cache's rare answers.
    struct Extras : SideFields {
        Ref<String> xlsFormat;
        Ref<String> comment;
        uint32_t coveredByRow = kCoverUnknown;
        uint32_t coveredByCol = kCoverUnknown;
        void* cookie = nullptr;
        // The file-level cell of a cell whose link holds a formula node.
        Ref<LowLevelCell> lowLevelCell;
        // The type of the result a formula keeps from its file (KeepFileResult_); its number and
        // text are the cell's own.
        int32_t fileResultType = CellTypeEmpty;
        // The text of a formula kept as its file wrote it (KeepFileFormulaText_).
        Ref<String> fileFormula;
        // The array formula's place; rows 0 where the cell holds none.
        ArrayFormulaPlace arrayFormula{0, 0, 0, 0};
        bool IsEmpty() const {
            return !xlsFormat && !comment && coveredByRow == kCoverUnknown && coveredByCol == kCoverUnknown &&
                   !cookie && !lowLevelCell && fileResultType == CellTypeEmpty && !fileFormula &&
                   arrayFormula.rows == 0;
        }
    };
    Extras* GetExtras() const { return static_cast<Extras*>(GetSideFields_()); }
    Extras& MakeExtras();
    void DropExtrasIfEmpty();
    void SetCalculatedCell(Ref<CalculatedCell> node);
    // Puts a formula node or a pending formula in the link, moving a file-level cell that held it
    // into the extras block; a null node hands the link back to such a cell.
    void SetFormulaLink(Ref<Object> formula, uint8_t kind);
    CalculatedCell* KeepPendingFormula() const;
    void SetFileResultType(int32_t cellType);

    enum : uint8_t { LinkNode, LinkLowLevel, LinkPending };
    // First: they fit in the tail of the base's last word.
    uint8_t m_eLink = LinkNode;
    bool m_bSharedBlank_ = false;
    int32_t m_eCellType = CellTypeEmpty;
    // The formula node of a formula cell (or the source it is decoded from on first use), or else
    // the file-level cell: a cell read from a file rarely has both, and when it does the
    // file-level cell waits in the extras block.
    Ref<Object> m_pLink;
    Ref<String> m_psValue_;
    double m_dValue = 0.0;
    Ref<CellFormat> m_pFormat_;
};

// An evaluation position: a worksheet (not owned), a row and a column.
class CellContext : public Object {
public:
    CellContext() = default;
    CellContext(Worksheet* worksheet, uint32_t row, uint32_t column)
        : m_pWorksheet(worksheet), m_uiRow(row), m_uiCol(column) {}
    Worksheet* m_pWorksheet = nullptr;
    uint32_t m_uiRow = 0xFFFFFFFFu;
    uint32_t m_uiCol = 0xFFFFFFFFu;
};

// A cell (retained) with its position.
class CellHolder : public Object {
public:
    CellHolder(Cell* cell, uint32_t row, uint32_t column) : m_pCell(cell), m_uiRow(row), m_uiCol(column) {}
    Ref<Cell> m_pCell;
    uint32_t m_uiRow;
    uint32_t m_uiCol;
};

}  // namespace tsr
