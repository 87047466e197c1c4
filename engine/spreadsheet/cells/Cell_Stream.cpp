// Stream records of cell values: the bracketed flag every value record starts with, the cell's
// record, and the records of references and ranges. Writers always write the current layout;
// readers accept the older layouts by the stream's version.
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/spreadsheet/WBReadContext.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "platform/foundation/Exception.h"

namespace tsr {

namespace RR = RirizoReruzu;

namespace {

bool IsKnownCellType(int32_t type) {
    switch (type) {
        case CellBase::CellTypeEmpty:
        case CellBase::CellTypeText:
        case CellBase::CellTypeNumber:
        case CellBase::CellTypeDateTime:
        case CellBase::CellTypeLogical:
        case CellBase::CellTypeError:
        case CellBase::CellTypeFormula: return true;
        default: return false;
    }
}

}  // namespace

// --- CellBase --------------------------------------------------------------------------------------------

bool CellBase::WriteToStream_(BaseBinaryOutputStream* stream) { return RR::WriteBool(stream, m_bBracketed); }

bool CellBase::ReadFromStream_(BaseBinaryInputStream* stream, WBReadContext* context) {
    // Version 3 records carry the flag at their end instead.
    if (WBReadContext::VersionOf(context) < 4) return true;
    return RR::ReadBool(stream, &m_bBracketed);
}

// --- Cell ------------------------------------------------------------------------------------------------

// A formula keeping a result from its file is written as that result's constant with the formula
// after it: a reader that knows no kept results shows the result, and only a formula cell's node
// is written (a constant may still hold the node of the formula it replaced), so in a stream of
// this version a constant with a node is such a formula; in older streams it stays a constant.
bool Cell::WriteToStream_(BaseBinaryOutputStream* stream) {
    if (!CellBase::WriteToStream_(stream)) return false;
    if (!RR::WriteInt(stream, GetValueCellType_()) || !RR::WriteString_(stream, GetTextValue()) ||
        !RR::WriteDouble(stream, m_dValue)) {
        return false;
    }
    Ref<CalculatedCell> node = m_eCellType == CellTypeFormula ? GetFormulaNode() : nullptr;
    if (!RR::WriteBool(stream, node != nullptr)) return false;
    if (node && !node->WriteToStream_(stream)) return false;
    CellFormat* format = GetFormat();
    if (!RR::WriteBool(stream, format != nullptr)) return false;
    return !format || format->WriteToStream_(stream);
}

bool Cell::ReadFromStream_(BaseBinaryInputStream* stream, WBReadContext* context) {
    const int32_t version = WBReadContext::VersionOf(context);
    if (!CellBase::ReadFromStream_(stream, context)) return false;
    if (!RR::ReadInt(stream, &m_eCellType)) return false;
    ObjectRef text;
    if (!RR::ReadString_(stream, &text, version >= 18)) return false;
    m_psValue_ = text.TakeStr();
    if (!RR::ReadDouble(stream, &m_dValue)) return false;
    // Streams without a presence flag wrote a missing text as an empty one; for a constant that is
    // not a text it stands for no text, so that the edit text is built from the value.
    if (version < 18 && m_eCellType != CellTypeText && m_psValue_ && m_psValue_->length() == 0) m_psValue_ = nullptr;
    // A type nothing can show is refused now rather than raising on the first display.
    if (!IsKnownCellType(m_eCellType)) return false;
    if (version <= 14) {
        ObjectRef date;
        if (!RR::ReadDateTimeValue(stream, &date)) return false;
        if (m_eCellType == CellTypeDateTime) m_dValue = RR::DateAsNumber(date.Date(), Use1904DateSystem());
    }
    if (version >= 5 && version <= 15) {
        bool logical = false;
        if (!RR::ReadBool(stream, &logical)) return false;
        if (m_eCellType == CellTypeLogical) m_dValue = logical ? 1.0 : 0.0;
    }
    bool hasFormula = false;
    if (!RR::ReadBool(stream, &hasFormula)) return false;
    if (hasFormula) {
        Ref<CalculatedCell> node = CalculatedCell::calculatedCell(GetParentWorksheet());
        if (!node->ReadFromStream_(stream, context)) return false;
        SetCalculatedCell(std::move(node));
        if (m_eCellType != CellTypeFormula && m_eCellType != CellTypeEmpty &&
            WBReadContext::VersionOf(context) >= WBReadContext::kFirstVersionKeepingFileResults) {
            const int32_t kept = m_eCellType;
            m_eCellType = CellTypeFormula;
            KeepFileResultOfType_(kept);
        }
    }
    bool hasFormat = false;
    if (!RR::ReadBool(stream, &hasFormat)) return false;
    if (hasFormat) {
        Ref<CellFormat> format = make<CellFormat>();
        if (!format->ReadFromStream_(stream, context)) return false;
        // Display types beyond the table would raise on the first rendering.
        const int32_t display = format->GetDisplayType();
        if (display < 0 || display > CellFormat::DisplayTypeEngineering) return false;
        m_pFormat_ = format;
    }
    if (version == 3 && !RR::ReadBool(stream, &m_bBracketed)) return false;
    return true;
}

// --- CellReference ---------------------------------------------------------------------------------------

bool CellReference::WriteToStream_(BaseBinaryOutputStream* stream) {
    return CellBase::WriteToStream_(stream) && RR::WriteBool(stream, m_Valid) &&
           WorkbookHelper::WriteWorksheetLink(stream, GetRefWorksheet()) && RR::WriteInt(stream, m_iRow) &&
           RR::WriteInt(stream, m_iCol) && RR::WriteBool(stream, m_bRowFixed) && RR::WriteBool(stream, m_bColFixed);
}

bool CellReference::ReadFromStream_(BaseBinaryInputStream* stream, WBReadContext* context) {
    if (!CellBase::ReadFromStream_(stream, context)) return false;
    bool valid = false;
    if (!RR::ReadBool(stream, &valid)) return false;
    if (!WorkbookHelper::ReadWorksheetReferenceFromStream(stream, context, &m_pRefWorksheet)) return false;
    try {
        m_iRow = RR::ReadIntX(stream);
        m_iCol = RR::ReadIntX(stream);
        m_bRowFixed = RR::ReadBoolX(stream);
        m_bColFixed = RR::ReadBoolX(stream);
    } catch (const Exception& exception) {
        if (exception.name() != "Read Error") throw;
        return false;
    }
    // A place off the sheet is no place, whatever the record says.
    m_Valid = valid && IsRowOnSheet(m_iRow) && IsColumnOnSheet(m_iCol);
    if (WBReadContext::VersionOf(context) == 3 && !RR::ReadBool(stream, &m_bBracketed)) return false;
    return true;
}

// --- CellRange -------------------------------------------------------------------------------------------

bool CellRange::WriteToStream_(BaseBinaryOutputStream* stream) {
    return CellBase::WriteToStream_(stream) && RR::WriteBool(stream, m_Valid) &&
           WorkbookHelper::WriteWorksheetLink(stream, GetRefWorksheet()) && RR::WriteInt(stream, m_iRow) &&
           RR::WriteInt(stream, m_iCol) && RR::WriteInt(stream, m_iRow2) && RR::WriteInt(stream, m_iCol2) &&
           RR::WriteBool(stream, m_bRowFixed) && RR::WriteBool(stream, m_bColFixed) &&
           RR::WriteBool(stream, m_bRowFixed2) && RR::WriteBool(stream, m_bColFixed2);
}

bool CellRange::ReadFromStream_(BaseBinaryInputStream* stream, WBReadContext* context) {
    if (!CellBase::ReadFromStream_(stream, context)) return false;
    bool valid = false;
    if (!RR::ReadBool(stream, &valid)) return false;
    m_Valid = false;
    if (!WorkbookHelper::ReadWorksheetReferenceFromStream(stream, context, &m_pRefWorksheet)) return false;
    // Stored one by one: what was read stays, the rest is 0.
    m_iRow = m_iCol = m_iRow2 = m_iCol2 = 0;
    m_bRowFixed = m_bColFixed = m_bRowFixed2 = m_bColFixed2 = false;
    if (!RR::ReadInt(stream, &m_iRow) || !RR::ReadInt(stream, &m_iCol) || !RR::ReadInt(stream, &m_iRow2) ||
        !RR::ReadInt(stream, &m_iCol2) || !RR::ReadBool(stream, &m_bRowFixed) || !RR::ReadBool(stream, &m_bColFixed) ||
        !RR::ReadBool(stream, &m_bRowFixed2) || !RR::ReadBool(stream, &m_bColFixed2)) {
        return false;
    }
    m_Valid =
        valid && IsRowOnSheet(m_iRow) && IsColumnOnSheet(m_iCol) && IsRowOnSheet(m_iRow2) && IsColumnOnSheet(m_iCol2);
    if (WBReadContext::VersionOf(context) == 3 && !RR::ReadBool(stream, &m_bBracketed)) return false;
    return true;
}

}  // namespace tsr
