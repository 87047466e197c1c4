// One worksheet substream of a binary workbook: the sheet settings, the columns, the cell table in
// blocks of 32 rows with its INDEX and DBCELL cross references, the view records and the merges.
#include <algorithm>
#include <cmath>

#include "engine/formats/xls/XLSCellInfo.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/formats/xls/XLSReaderWriter_FormulaWrite.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/formats/xls/XLSSheetDrawingsWrite.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/WorkbookStyles.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "platform/foundation/Null.h"

namespace tsr {
namespace XLSReaderWriter {

namespace {

// INDEX and DBCELL share this grouping: WriteIndex reserves one slot per block, and WriteCellTable
// must cut the rows into the same blocks to fill those slots.
constexpr uint32_t kRowsPerBlock = 32;
// The four-byte record header plus the 16 bytes of data that WriteRow declares. WriteCellTable
// counts row offsets from the end of a block's first ROW record, so a change to WriteRow's length
// has to be repeated here.
constexpr uint32_t kRowRecordSize = 20;

// Writes the record header and the row, column and format index that open each cell record. The
// length covers those six bytes plus whatever value the caller appends afterwards, so a bare BLANK
// passes 6 and an RK number passes 10.
bool WriteCellHeader(BaseBinaryOutputStream* stream, uint16_t type, uint16_t length, uint16_t row, uint16_t column,
                     uint16_t xfIndex) {
    return WriteRecordHeader(stream, type, length) && RirizoReruzu::WriteWord(stream, row) &&
           RirizoReruzu::WriteWord(stream, column) && RirizoReruzu::WriteWord(stream, xfIndex);
}

// A size of the model turned into an unsigned field, clamped instead of overflowing.
uint32_t ClampToField(double value, uint32_t maximum) {
    // The negated test also sends a not-a-number to 0, as it fails every comparison. Both checks
    // come before the cast because converting a double that does not fit the integer type is
    // undefined in C++. The fraction is dropped: 1638.4 becomes 1638.
    if (!(value > 0)) return 0;
    if (value >= double(maximum)) return maximum;
    return uint32_t(value);
}

// DEFCOLWIDTH's whole characters, without the cell margins: the nearest to the default's.
uint16_t WrittenDefaultColCharacters(double defaultWidth) {
    // StoredSizesOf calls this too, so the width written and the width it predicts come from the
    // same rounding. An infinity or a not-a-number ends as 0, and the result never exceeds 255.
    const double characters = std::round(Worksheet::BaseCharactersFromDefaultColWidth(defaultWidth));
    return uint16_t(ClampToField(std::isfinite(characters) ? std::max(characters, 0.0) : 0.0, 255));
}

// Overwrites four bytes already written, then returns to where writing had got to. It fills slots
// whose value is a later stream position, so the stream must allow seeking backwards. When a step
// fails the position is not restored, and callers give up on the whole sheet.
bool Patch(BaseBinaryOutputStream* stream, uint32_t at, uint32_t value) {
    const uint32_t back = stream->GetPosition();
    return stream->SetPosition(at) && RirizoReruzu::WriteDWord(stream, value) && stream->SetPosition(back);
}

// The cast is unchecked: by the time a sheet is written, a format's cookie has to be either null
// or a WorkbookStyle. Null means that the format has no style record, and XFIndexOfCookie then
// falls back to the default.
const WorkbookStyle* CookieOf(const CellFormat* format) {
    return format ? static_cast<const WorkbookStyle*>(format->GetCookie()) : nullptr;
}

WorkbookUIInfo* OptionsOf(XLSInfo* info) { return info ? info->m_pUIInfo : nullptr; }

bool IsFrozen(const Worksheet* worksheet) { return worksheet->GetFrozenCols() != 0 || worksheet->GetFrozenRows() != 0; }

}  // namespace

// Declared here because WriteWorksheet calls it ahead of its definition.
bool WritePagePrint(BaseBinaryOutputStream* stream, const Worksheet::PagePrint& print);

// WriteColumnsInfo and WriteRow compare the result with kDefaultCellXF to tell whether a column or
// row has a format of its own, so the fallback has to stay that same constant.
uint16_t XFIndexOfCookie(const WorkbookStyle* cookie) { return cookie ? cookie->m_wXFIndex : kDefaultCellXF; }

// Rows beyond the format's limit are left out without an error. INDEX, DIMENSIONS and the cell
// table all take their row count from here, which keeps their figures in agreement.
uint32_t GetOutputRowExtent(Worksheet* worksheet) { return std::min(worksheet->GetRowExtent(), kMaxXLSRows); }

// Can exceed the sheet's own column count when default column formats reach further, so that those
// columns still get their COLINFO. WriteCellTable uses the plain column count instead, since the
// extra columns hold formats and no cells.
uint32_t GetOutputColExtent(Worksheet* worksheet) {
    return std::max(std::min(worksheet->GetColCount(), kMaxXLSCols),
                    LimitDefaultColumnFormats(worksheet->GetColDefaults_()));
}

// Writes the records in a fixed order and stops at the first failure, leaving a partial substream
// behind. Several of the calls take the sheet from info->m_currentSheet and others from the
// worksheet argument, so the caller must have made this worksheet the current one, with its index
// and frozen flag, before calling.
bool WriteWorksheet(BaseBinaryOutputStream* stream, XLSInfo* info, Workbook* /*workbook*/, Worksheet* worksheet,
                    uint32_t sheetIndex) {
    if (!worksheet) return false;
    WorkbookUIInfo* options = OptionsOf(info);
    const bool forGoogle = options && options->m_bForGoogle;
    const uint32_t rows = GetOutputRowExtent(worksheet);
    // Rounded up, so a last partial block counts: 33 rows give (33 + 31) / 32 = 2 blocks, and an
    // empty sheet gives 0.
    const uint32_t blocks = (rows + kRowsPerBlock - 1) / kRowsPerBlock;
    // Stream positions of the INDEX slots still to be filled. Slot 0 is for DEFCOLWIDTH and is
    // patched by WriteDefaultColWidth; slot b + 1 is for the DBCELL of block b and is patched by
    // WriteCellTable. INDEX therefore has to be written before both.
    std::vector<uint32_t> positions(blocks + 1, 0);
    if (!WriteBOF(stream, false) || !WriteIndex(stream, positions, blocks, rows)) return false;
    const uint16_t settings[][2] = {
        {kXLSRecordCalcMode, 1}, {kXLSRecordCalcCount, 100}, {kXLSRecordRefMode, 1}, {kXLSRecordIteration, 0}};
    for (const auto& setting : settings)
        if (!WriteWordRecord(stream, setting[0], setting[1])) return false;
    if (!WriteDoubleRecord(stream, kXLSRecordDelta, 0.001)) return false;
    const uint16_t more[][2] = {{kXLSRecordSaveRecalc, 1},
                                {kXLSRecordPrintHeaders, uint16_t(worksheet->GetPagePrint_().headings ? 1 : 0)},
                                {kXLSRecordPrintGridlines, 0},
                                {kXLSRecordGridSet, 1}};
    for (const auto& setting : more)
        if (!WriteWordRecord(stream, setting[0], setting[1])) return false;
    return WriteGuts(stream) && WriteDefaultRowHeight(stream, worksheet) &&
           WriteWordRecord(stream, kXLSRecordWsBool, 0x04C1) && WritePagePrint(stream, worksheet->GetPagePrint_()) &&
           WriteDefaultColWidth(stream, worksheet, positions[0]) && WriteColumnsInfo(stream, worksheet, forGoogle) &&
           WriteDimensions(stream, info) && WriteCellTable(stream, info, positions) &&
           XLSSheetDrawings::WriteSheetDrawing(stream, info->m_pDrawingPlan.get(), sheetIndex) &&
           WriteWindow2(stream, info, sheetIndex) &&
           // A PANE without frozen panes declares an empty split window, which readers take for a
           // split they cannot show; only frozen sheets get one.
           (!info->m_currentSheet.m_bCurrentWorksheetFrozen || WritePane(stream, info)) &&
           WriteSelection(stream, info) && WriteMergeCells(stream, info) && WritePhoneticPR(stream) &&
           WriteKeptConditionalFormats(stream, worksheet) && WriteEmptyRecord(stream, kXLSRecordEOF);
}

// The file's conditional formats, where a sheet holds them: after its merged areas and phonetic
// settings.
bool WriteKeptConditionalFormats(BaseBinaryOutputStream* stream, const Worksheet* worksheet) {
    // Number and body go out as they were kept and in the kept order, with nothing recalculated
    // from the sheet.
    for (const Worksheet::KeptFileRecord& record : worksheet->GetFileConditionalFormatRecords_())
        if (!WriteRecordBody(stream, record.number, record.body)) return false;
    return true;
}

// Writes INDEX with zeros where positions belong, since the records it points to come later, and
// notes in positions where each zero lies. The data is four double words followed by one per
// block, hence 16 + 4 * blocks bytes.
bool WriteIndex(BaseBinaryOutputStream* stream, std::vector<uint32_t>& positions, uint32_t blocks, uint32_t rows) {
    positions.assign(blocks + 1, 0);
    const uint32_t start = stream->GetPosition();
    if (!WriteRecordHeader(stream, kXLSRecordIndex, uint16_t(16 + 4 * blocks)) ||
        !RirizoReruzu::WriteDWord(stream, 0) || !RirizoReruzu::WriteDWord(stream, 0) ||
        !RirizoReruzu::WriteDWord(stream, rows))
        return false;
    // Skips the four-byte header and the three double words just written, which is where the next
    // one, the position of DEFCOLWIDTH, begins.
    positions[0] = start + 4 + 12;
    if (!RirizoReruzu::WriteDWord(stream, 0)) return false;
    for (uint32_t b = 0; b < blocks; ++b) {
        positions[b + 1] = stream->GetPosition();
        if (!RirizoReruzu::WriteDWord(stream, 0)) return false;
    }
    return true;
}

// Heights of the model become twips at 15 per unit, so the usual 20 is written as 300. Any other
// default sets the first flag, marking it as changed, and a default of 0 sets the second as well,
// marking rows as hidden.
bool WriteDefaultRowHeight(BaseBinaryOutputStream* stream, Worksheet* worksheet) {
    const double height = worksheet->GetDefaultRowHeight();
    uint16_t flags = 0;
    if (height != 20) flags |= 0x0001;
    if (height == 0) flags |= 0x0002;
    return WriteRecordHeader(stream, kXLSRecordDefaultRowHeight, 4) && RirizoReruzu::WriteWord(stream, flags) &&
           RirizoReruzu::WriteWord(stream, uint16_t(ClampToField(height * 15, 0x7FFF)));
}

// All zeros, meaning no outline margins or levels. That agrees with WriteRow and WriteColInfo,
// which set no outline level either.
bool WriteGuts(BaseBinaryOutputStream* stream) {
    return WriteRecordHeader(stream, kXLSRecordGuts, 8) && RirizoReruzu::WriteDWord(stream, 0) &&
           RirizoReruzu::WriteDWord(stream, 0);
}

// Only the two margins vary; the other fields are the same for each sheet. Eight words, two
// doubles and a last word make up the 34 bytes declared in the header, so a field added or removed
// changes that length too.
bool WriteSetup(BaseBinaryOutputStream* stream, double headerMargin, double footerMargin) {
    return WriteRecordHeader(stream, kXLSRecordSetup, 34) && RirizoReruzu::WriteWord(stream, 0) &&
           RirizoReruzu::WriteWord(stream, 255) && RirizoReruzu::WriteWord(stream, 0) &&
           RirizoReruzu::WriteWord(stream, 1) && RirizoReruzu::WriteWord(stream, 1) &&
           RirizoReruzu::WriteWord(stream, 0x0004) && RirizoReruzu::WriteWord(stream, 0) &&
           RirizoReruzu::WriteWord(stream, 0) && RirizoReruzu::WriteDouble(stream, headerMargin) &&
           RirizoReruzu::WriteDouble(stream, footerMargin) && RirizoReruzu::WriteWord(stream, 0);
}

// HEADER, FOOTER (the file's code as it reads; a record holds at most 255 characters), the
// centring, the margins the sheet has and SETUP, in the order the format keeps them.
bool WritePagePrint(BaseBinaryOutputStream* stream, const Worksheet::PagePrint& print) {
    // Builds the body by hand: a two-byte count, an option byte, then one or two bytes per
    // character. Three Latin characters take 6 bytes and three wide ones 9. Width is judged after
    // the cut to 255, so a wide character beyond the cut does not double the size. Empty text
    // gives a record without data.
    const auto headerOrFooter = [&](uint16_t type, const std::u16string& code) {
        if (code.empty()) return WriteEmptyRecord(stream, type);
        const Ref<String> text = String::create(code.substr(0, 255));
        const bool wide = StringIsUnicode(text.get());
        std::vector<uint8_t> body{uint8_t(text->length() & 0xFF), uint8_t(text->length() >> 8), uint8_t(wide ? 1 : 0)};
        for (char16_t unit : text->u16()) {
            body.push_back(uint8_t(unit & 0xFF));
            if (wide) body.push_back(uint8_t(unit >> 8));
        }
        return WriteRecordBody(stream, type, body);
    };
    // A negative value stands for a margin the sheet does not have. No record is written then, yet
    // the result is true so that the chain of writes goes on.
    const auto margin = [&](uint16_t type, double inches) {
        return inches < 0 || WriteDoubleRecord(stream, type, inches);
    };
    // SETUP has fixed places for the header and footer margins and cannot leave them out, so a
    // negative one is replaced by 0.5 there, unlike the four margins above.
    return headerOrFooter(kXLSRecordHeader, print.header) && headerOrFooter(kXLSRecordFooter, print.footer) &&
           WriteWordRecord(stream, kXLSRecordHCenter, 0) && WriteWordRecord(stream, kXLSRecordVCenter, 0) &&
           margin(kXLSRecordLeftMargin, print.leftMargin) && margin(kXLSRecordRightMargin, print.rightMargin) &&
           margin(kXLSRecordTopMargin, print.topMargin) && margin(kXLSRecordBottomMargin, print.bottomMargin) &&
           WriteSetup(stream, print.headerMargin < 0 ? 0.5 : print.headerMargin,
                      print.footerMargin < 0 ? 0.5 : print.footerMargin);
}

bool WriteDefaultColWidth(BaseBinaryOutputStream* stream, Worksheet* worksheet, uint32_t indexXFPosition) {
    // Taken before the record is written, because INDEX must point at the record's first byte.
    // Patch returns the stream to this same position, and DEFCOLWIDTH follows there.
    const uint32_t here = stream->GetPosition();
    if (!Patch(stream, indexXFPosition, here)) return false;
    return WriteWordRecord(stream, kXLSRecordDefColWidth, WrittenDefaultColCharacters(worksheet->GetDefaultColWidth()));
}

// Describes a single column, which is why its number is written twice, as first and last. Width is
// stored in 1/256 of a character, ten model units to the character: 64 gives 6.4 * 256 = 1638.4,
// written as 1638. For Google one character is added, giving 1894. A width of 0 sets the hidden
// flag, even where that addition makes the stored width 256.
bool WriteColInfo(BaseBinaryOutputStream* stream, uint32_t column, double width, uint16_t xfIndex, bool forGoogle) {
    const double extra = forGoogle ? 1.0 : 0.0;
    const uint16_t coldx = uint16_t(ClampToField((width / 10 + extra) * 256, 0xFFFF));
    return WriteRecordHeader(stream, kXLSRecordColInfo, 12) && RirizoReruzu::WriteWord(stream, uint16_t(column)) &&
           RirizoReruzu::WriteWord(stream, uint16_t(column)) && RirizoReruzu::WriteWord(stream, coldx) &&
           RirizoReruzu::WriteWord(stream, xfIndex) && RirizoReruzu::WriteWord(stream, width == 0 ? 0x0001 : 0) &&
           RirizoReruzu::WriteWord(stream, 0);
}

bool WriteColumnsInfo(BaseBinaryOutputStream* stream, Worksheet* worksheet, bool forGoogle) {
    const uint32_t columns = GetOutputColExtent(worksheet);
    const double defaultWidth = worksheet->GetDefaultColWidth();
    for (uint32_t c = 0; c < columns; ++c) {
        const double width = worksheet->GetColWidth(c);
        const uint16_t xfIndex = XFIndexOfCookie(CookieOf(worksheet->GetColDefaultFormat(c)));
        // A column gets a record when its width or its format differs from the default; the others
        // are covered by DEFCOLWIDTH. Equal neighbours are not joined into one range.
        if ((width != defaultWidth || xfIndex != kDefaultCellXF) && !WriteColInfo(stream, c, width, xfIndex, forGoogle))
            return false;
    }
    return true;
}

// Declares the used range from row 0 and column 0. The upper bounds are one past the last row and
// column, so the extents go in without subtracting one.
bool WriteDimensions(BaseBinaryOutputStream* stream, XLSInfo* info) {
    Worksheet* worksheet = info->m_currentSheet.m_pCurrentWorksheet;
    if (!worksheet) return false;
    return WriteRecordHeader(stream, kXLSRecordDimensions, 14) && RirizoReruzu::WriteDWord(stream, 0) &&
           RirizoReruzu::WriteDWord(stream, GetOutputRowExtent(worksheet)) && RirizoReruzu::WriteWord(stream, 0) &&
           RirizoReruzu::WriteWord(stream, uint16_t(GetOutputColExtent(worksheet))) &&
           RirizoReruzu::WriteWord(stream, 0);
}

// Writes the ROW record alone; the row's cells come later, after all the ROW records of its block.
// For Google no row is marked as standard, so even a height of 20 is written as an explicit one.
bool WriteRow(BaseBinaryOutputStream* stream, Worksheet* worksheet, uint16_t row, bool forGoogle) {
    const double height = worksheet->GetRowHeight(row);
    const bool standard = !forGoogle && height == 20;
    // The clamp to 0x7FFF leaves the top bit free for the mark of a standard height set next. A
    // row of 20 is thus 300 with that bit, 0x812C.
    uint16_t miyRw = uint16_t(ClampToField(height * 15, 0x7FFF));
    if (standard) miyRw |= 0x8000;
    const uint16_t xfIndex = XFIndexOfCookie(CookieOf(worksheet->GetRowDefaultFormat(row)));
    uint16_t flags = standard ? 0 : 0x0040;
    // A row of no height is a hidden one, as the reader takes fDyZero.
    if (height == 0) flags |= 0x0020;
    // The format index at the end of the record counts for readers only with this flag, so it is
    // set just when the row has a format other than the default.
    if (xfIndex != kDefaultCellXF) flags |= 0x0080;
    return WriteRecordHeader(stream, kXLSRecordRow, 16) && RirizoReruzu::WriteWord(stream, row) &&
           RirizoReruzu::WriteWord(stream, 0) &&
           RirizoReruzu::WriteWord(stream, uint16_t(GetOutputColExtent(worksheet))) &&
           RirizoReruzu::WriteWord(stream, miyRw) && RirizoReruzu::WriteDWord(stream, 0) &&
           RirizoReruzu::WriteWord(stream, flags) && RirizoReruzu::WriteWord(stream, xfIndex & 0x0FFF);
}

// Closes a block. It holds the distance back from this record to the block's first ROW and one
// word per row for finding that row's cells. A last block of 5 rows declares 4 + 2 * 5 = 14 bytes.
bool WriteDBCell(BaseBinaryOutputStream* stream, Worksheet* /*worksheet*/, uint32_t rowStartOffset,
                 const std::vector<uint16_t>& offsets, uint32_t rowCount) {
    // The offsets vector has room for a full block, while a short last block uses only its first
    // rowCount entries.
    if (offsets.size() < rowCount) return false;
    if (!WriteRecordHeader(stream, kXLSRecordDBCell, uint16_t(4 + 2 * rowCount)) ||
        !RirizoReruzu::WriteDWord(stream, rowStartOffset))
        return false;
    for (uint32_t i = 0; i < rowCount; ++i)
        if (!RirizoReruzu::WriteWord(stream, offsets[i])) return false;
    return true;
}

// For each block writes the ROW records, then the cells row by row, then DBCELL, and patches that
// record's position into INDEX. The offsets depend on this order, so nothing else may be written
// in between.
bool WriteCellTable(BaseBinaryOutputStream* stream, XLSInfo* info, std::vector<uint32_t>& positions) {
    Worksheet* worksheet = info->m_currentSheet.m_pCurrentWorksheet;
    if (!worksheet) return false;
    WorkbookUIInfo* options = OptionsOf(info);
    const bool forGoogle = options && options->m_bForGoogle;
    const uint32_t rows = GetOutputRowExtent(worksheet);
    const uint32_t columns = std::min(worksheet->GetColCount(), kMaxXLSCols);
    const uint32_t blocks = (rows + kRowsPerBlock - 1) / kRowsPerBlock;
    // Needs the positions as WriteIndex left them: one slot for DEFCOLWIDTH and one per block.
    if (positions.size() < blocks + 1) return false;
    // Reused by every block. Entries left from an earlier block do no harm, as each block
    // overwrites its first count entries and WriteDBCell reads no more than those.
    std::vector<uint16_t> offsets(kRowsPerBlock, 0);
    for (uint32_t b = 0; b < blocks; ++b) {
        const uint32_t first = b * kRowsPerBlock;
        const uint32_t count = std::min(first + kRowsPerBlock, rows) - first;
        const uint32_t blockStart = stream->GetPosition();
        for (uint32_t i = 0; i < count; ++i)
            if (!WriteRow(stream, worksheet, uint16_t(first + i), forGoogle)) return false;
        // The first offset is counted from the second ROW record, the later ones from the start of
        // the previous row's cells. With 32 rows at position 1000 the cells begin at 1640, so the
        // first offset is 1640 - 1020 = 620. If row 0 takes 24 bytes of cells, the next offset is
        // 24.
        uint32_t previousRowStart = blockStart + kRowRecordSize;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t rowStart = stream->GetPosition();
            // A row without cells writes nothing, so the offset of the row after it is 0.
            offsets[i] = uint16_t(rowStart - previousRowStart);
            previousRowStart = rowStart;
            for (uint32_t c = 0; c < columns; ++c)
                if (!WriteCell(stream, info, worksheet, c, first + i)) return false;
        }
        // Both the INDEX slot and the distance in DBCELL refer to the record's first byte, so the
        // position is read before the record is written.
        const uint32_t dbCell = stream->GetPosition();
        if (!Patch(stream, positions[b + 1], dbCell)) return false;
        if (!WriteDBCell(stream, worksheet, dbCell - blockStart, offsets, count)) return false;
    }
    return true;
}

// For a cell with a style and no value; the header's six bytes are the whole record.
bool WriteBlankCell(BaseBinaryOutputStream* stream, uint16_t row, uint16_t column, const WorkbookStyle* cookie) {
    return WriteCellHeader(stream, kXLSRecordBlank, 6, row, column, XFIndexOfCookie(cookie));
}

// Writes the index only. The text itself lives in the workbook's shared string table, so the index
// has to match the order in which that table is written.
bool WriteLabelSST(BaseBinaryOutputStream* stream, uint16_t row, uint16_t column, uint32_t sstIndex,
                   const WorkbookStyle* cookie) {
    return WriteCellHeader(stream, kXLSRecordLabelSST, 10, row, column, XFIndexOfCookie(cookie)) &&
           RirizoReruzu::WriteDWord(stream, sstIndex);
}

bool WriteLabel(BaseBinaryOutputStream* stream, uint16_t row, uint16_t column, const String* text,
                const WorkbookStyle* cookie) {
    // A LABEL cannot be continued: the text is cut to what one record holds.
    const bool sixteenBit = StringIsUnicode(text);
    // The 9 bytes taken off are the six of the cell header, the two of the character count and the
    // option byte. Wide text needs two bytes per character, so half as many fit.
    const uint32_t room = (kMaxXLSRecordData - 9) / (sixteenBit ? 2 : 1);
    Ref<String> clamped = ClampText(text, std::min(room, kMaxXLSCellText));
    // Eight bytes for the cell header and the count, then the option byte and characters as
    // measured by the helper. It gets the same sixteenBit value as the write below, so that the
    // declared length and the written bytes agree.
    const uint16_t length = uint16_t(8 + GetUnicodeStringLengthEx(clamped.get(), sixteenBit));
    return WriteCellHeader(stream, kXLSRecordLabel, length, row, column, XFIndexOfCookie(cookie)) &&
           RirizoReruzu::WriteWord(stream, uint16_t(clamped->length())) &&
           WriteUnicodeStringEx(stream, clamped.get(), sixteenBit);
}

bool WriteNumber(BaseBinaryOutputStream* stream, uint16_t row, uint16_t column, double number, uint16_t xfIndex) {
    // No cell of the file holds an infinity or a not-a-number (other readers refuse the file): a
    // number past every double is the error a spreadsheet shows for it.
    if (!std::isfinite(number))
        return WriteBoolErr(stream, row, column, xfIndex, GetErrorConstantBiffValue(ErrorNum), true);
    // RK packs the number into four bytes where NUMBER takes eight. It is used only when the
    // helper says that the value fits; other values keep their full double.
    if (NumFitsIntoRk(number))
        return WriteCellHeader(stream, kXLSRecordRK, 10, row, column, xfIndex) &&
               RirizoReruzu::WriteDWord(stream, RkFromNum(number));
    return WriteCellHeader(stream, kXLSRecordNumber, 14, row, column, xfIndex) &&
           RirizoReruzu::WriteDouble(stream, number);
}

bool WriteDateTime(BaseBinaryOutputStream* stream, XLSInfo* info, uint16_t row, uint16_t column, const Date* date,
                   uint16_t xfIndex) {
    // The same day has a different serial in the 1900 and 1904 date systems, so the serial must
    // follow the system the workbook declares. Without info the 1900 system is assumed.
    const bool date1904 = info && info->m_b1904DateSystem;
    return WriteNumber(stream, row, column, RirizoReruzu::DateAsNumber(date, date1904), xfIndex);
}

// Booleans and errors share this record, and the last byte tells a reader which of the two the
// value is: 1 with isError false is TRUE, while with isError true the same byte is an error code.
bool WriteBoolErr(BaseBinaryOutputStream* stream, uint16_t row, uint16_t column, uint16_t xfIndex, uint8_t value,
                  bool isError) {
    return WriteCellHeader(stream, kXLSRecordBoolErr, 8, row, column, xfIndex) &&
           RirizoReruzu::WriteByte(stream, value) && RirizoReruzu::WriteByte(stream, isError ? 1 : 0);
}

bool WriteBool(BaseBinaryOutputStream* stream, uint16_t row, uint16_t column, bool value, const WorkbookStyle* cookie) {
    return WriteBoolErr(stream, row, column, XFIndexOfCookie(cookie), value ? 1 : 0, false);
}

bool WriteError(BaseBinaryOutputStream* stream, uint16_t row, uint16_t column, uint8_t errorByte,
                const WorkbookStyle* cookie) {
    return WriteBoolErr(stream, row, column, XFIndexOfCookie(cookie), errorByte, true);
}

// Writes the text result of a formula, which in this format comes in a STRING record of its own
// after the formula. Unlike WriteLabel it can pass the limit of one record, by going on in
// CONTINUE records.
bool WriteString(BaseBinaryOutputStream* stream, const String* text) {
    Ref<String> clamped = ClampText(text, kMaxXLSCellText);
    const bool sixteenBit = StringIsUnicode(clamped.get());
    const uint32_t width = sixteenBit ? 2 : 1;
    const std::u16string& units = clamped->u16();
    const uint32_t total = uint32_t(units.size());
    // The first record holds the count, the option byte and what characters fit; each CONTINUE
    // starts again with the option byte.
    uint32_t done = std::min(total, (kMaxXLSRecordData - 3) / width);
    // Each part is written with the width chosen for the whole text. A part that happens to hold
    // only narrow characters would otherwise come out shorter than the length already declared in
    // its header.
    auto writeUnits = [&](uint32_t from, uint32_t count) {
        Ref<String> part = make<String>(units.substr(from, count));
        return WriteUnicodeStringEx(stream, part.get(), sixteenBit);
    };
    // The count is that of the whole text, not of this first part; a reader uses it to know that
    // CONTINUE records follow.
    if (!WriteRecordHeader(stream, kXLSRecordString, uint16_t(2 + 1 + done * width)) ||
        !RirizoReruzu::WriteWord(stream, uint16_t(total)) || !writeUnits(0, done))
        return false;
    while (done < total) {
        // A CONTINUE repeats the option byte but not the count, so it loses one byte to overhead
        // where the first record loses three.
        const uint32_t count = std::min(total - done, (kMaxXLSRecordData - 1) / width);
        if (!WriteRecordHeader(stream, kXLSRecordContinue, uint16_t(1 + count * width)) || !writeUnits(done, count))
            return false;
        done += count;
    }
    return true;
}

// Picks the record by the cell's type. A return of true may also mean that nothing needed writing,
// as for a missing cell or an empty one without a style; false ends the whole sheet.
// CellToBeWritten gives the same answer without writing, so a new cell type has to be added to
// both.
bool WriteCell(BaseBinaryOutputStream* stream, XLSInfo* info, Worksheet* worksheet, uint32_t column, uint32_t row) {
    Ref<Cell> cell = worksheet->GetCell(column, row);
    if (!cell) return true;
    const WorkbookStyle* cookie = CookieOf(cell->GetFormat());
    const uint16_t xfIndex = XFIndexOfCookie(cookie);
    const uint16_t r = uint16_t(row);
    const uint16_t c = uint16_t(column);
    WorksheetError error;
    Ref<MutableArray> stack = MutableArray::create();
    switch (cell->GetCellType()) {
        case CellBase::CellTypeEmpty: return !cookie || WriteBlankCell(stream, r, c, cookie);
        case CellBase::CellTypeText: {
            // Every cell that got a shared-string entry refers to it, whatever its index.
            if (auto* mark = static_cast<XLSCellInfo*>(cell->GetCookie_()))
                return WriteLabelSST(stream, r, c, mark->m_dwSSTIndex, cookie);
            // The text itself: what it shows through its format's text section is not its value.
            Ref<String> text = WorkbookHelper::GetCellValue(cell.get(), row, column, nullptr, &error);
            return WriteLabel(stream, r, c, text.get(), cookie);
        }
        case CellBase::CellTypeNumber:
            return WriteNumber(stream, r, c, WorkbookHelper::GetCellNumberValue(cell.get(), row, column, &error),
                               xfIndex);
        case CellBase::CellTypeDateTime: {
            // A date without a style would show as a plain number, so one of the fixed date
            // formats is chosen from the way the sheet displays the cell: display type 4 takes
            // format 21, 6 takes 22, 5 takes 23 and others 0. A cell with a style keeps its own
            // format.
            uint16_t dateXF = xfIndex;
            if (!cookie) {
                switch (worksheet->GetCellDisplayType(column, row)) {
                    case 4: dateXF = 21; break;
                    case 6: dateXF = 22; break;
                    case 5: dateXF = 23; break;
                    default: dateXF = 0; break;
                }
            }
            // The serial the cell holds, in the date system the file declares: a date made from it
            // would keep whole seconds only (10.627 s would be written as 11 s).
            return WriteNumber(
                stream, r, c,
                DateSerialForFile(cell->GetNumber_(), worksheet->Use1904DateSystem(), info && info->m_b1904DateSystem),
                dateXF);
        }
        case CellBase::CellTypeLogical:
            return WriteBool(stream, r, c, WorkbookHelper::GetCellLogicalValue(cell.get(), row, column, &error),
                             cookie);
        case CellBase::CellTypeError: {
            const double code = cell->GetNumber_();
            // The range is checked before the cast, since the stored number is a double. Values
            // outside 0 to 255, and a not-a-number, are passed on as code 0.
            const int32_t errorCode = (code >= 0 && code <= 255) ? int32_t(code) : 0;
            return WriteError(stream, r, c, GetErrorConstantBiffValue(errorCode), cookie);
        }
        case CellBase::CellTypeFormula:
            return WriteCalculatedCell(stream, info, worksheet, row, column, cell.get(),
                                       const_cast<WorkbookStyle*>(cookie));
        // An unknown type fails the sheet instead of silently losing the cell.
        default: return false;
    }
}

// Tells whether WriteCell would produce a record for this cell. Empty cells count only when they
// have a style, matching the BLANK case there.
bool CellToBeWritten(Worksheet* worksheet, uint32_t column, uint32_t row) {
    Ref<Cell> cell = worksheet->GetCell(column, row);
    if (!cell) return false;
    switch (cell->GetCellType()) {
        case CellBase::CellTypeText:
        case CellBase::CellTypeNumber:
        case CellBase::CellTypeDateTime:
        case CellBase::CellTypeLogical:
        case CellBase::CellTypeError:
        case CellBase::CellTypeFormula: return true;
        case CellBase::CellTypeEmpty: return CookieOf(cell->GetFormat()) != nullptr;
        default: return false;
    }
}

bool WriteWindow2(BaseBinaryOutputStream* stream, XLSInfo* info, uint32_t sheetIndex) {
    Worksheet* worksheet = info->m_currentSheet.m_pCurrentWorksheet;
    if (!worksheet) return false;
    WorkbookUIInfo* options = OptionsOf(info);
    // Without options the first sheet is taken as the selected one.
    const bool active = sheetIndex == (options ? options->m_uiSelectedTab : 0);
    const bool frozen = IsFrozen(worksheet);
    // The active sheet differs in two bits, 0x0200 and 0x0400, which mark it as selected and
    // shown.
    uint16_t grbit = active ? 0x06B6 : 0x00B6;
    uint16_t top = 0;
    uint16_t left = 0;
    if (frozen) {
        grbit |= 0x0008;
        // On a frozen sheet the window begins at the first frozen row and column; how far the rest
        // is scrolled goes into PANE. Otherwise the scroll offsets apply to the active sheet only,
        // as the options hold a single pair for the workbook, and other sheets start at the top
        // left.
        top = uint16_t(worksheet->GetFrozenRowStart());
        left = uint16_t(worksheet->GetFrozenColStart());
    } else if (active && options) {
        top = uint16_t(options->m_uiRowOffset);
        left = uint16_t(options->m_uiColOffset);
    }
    return WriteRecordHeader(stream, kXLSRecordWindow2, 18) && RirizoReruzu::WriteWord(stream, grbit) &&
           RirizoReruzu::WriteWord(stream, top) && RirizoReruzu::WriteWord(stream, left) &&
           RirizoReruzu::WriteDWord(stream, 0x00000040) && RirizoReruzu::WriteWord(stream, 0) &&
           RirizoReruzu::WriteWord(stream, 0) && RirizoReruzu::WriteDWord(stream, 0);
}

// WriteWorksheet calls this for frozen sheets only; for any other sheet the four fields would all
// be zero.
bool WritePane(BaseBinaryOutputStream* stream, XLSInfo* info) {
    Worksheet* worksheet = info->m_currentSheet.m_pCurrentWorksheet;
    uint16_t x = 0, y = 0, top = 0, left = 0;
    if (worksheet && info->m_currentSheet.m_bCurrentWorksheetFrozen) {
        WorkbookUIInfo* options = OptionsOf(info);
        const uint32_t rowOffset = options ? options->m_uiRowOffset : 0;
        const uint32_t colOffset = options ? options->m_uiColOffset : 0;
        // The frozen extents are end positions, so the size of a frozen part is its end less its
        // start. With rows frozen up to 3 from start 1, the upper pane is 2 rows high, and with a
        // scroll offset of 5 the lower one begins at row 3 + 5 = 8.
        x = uint16_t(worksheet->GetFrozenCols() - worksheet->GetFrozenColStart());
        y = uint16_t(worksheet->GetFrozenRows() - worksheet->GetFrozenRowStart());
        top = uint16_t(worksheet->GetFrozenRows() + rowOffset);
        left = uint16_t(worksheet->GetFrozenCols() + colOffset);
    }
    return WriteRecordHeader(stream, kXLSRecordPane, 10) && RirizoReruzu::WriteWord(stream, x) &&
           RirizoReruzu::WriteWord(stream, y) && RirizoReruzu::WriteWord(stream, top) &&
           RirizoReruzu::WriteWord(stream, left) && RirizoReruzu::WriteByte(stream, 3) &&
           RirizoReruzu::WriteByte(stream, 0);
}

bool WriteSelection(BaseBinaryOutputStream* stream, XLSInfo* info) {
    WorkbookUIInfo* options = OptionsOf(info);
    uint16_t row = 0, column = 0;
    // The options keep one selection, that of the selected tab, so the other sheets get their
    // active cell at row 0, column 0.
    if (options && info->m_currentSheet.m_uiCurrentWorksheetIndex == options->m_uiSelectedTab) {
        row = uint16_t(options->m_uiSelRowTop);
        column = uint16_t(options->m_uiSelColLeft);
    }
    return WriteRecordHeader(stream, kXLSRecordSelection, 15) && RirizoReruzu::WriteByte(stream, 3) &&
           RirizoReruzu::WriteWord(stream, row) && RirizoReruzu::WriteWord(stream, column) &&
           RirizoReruzu::WriteWord(stream, 0) && RirizoReruzu::WriteWord(stream, 1) &&
           RirizoReruzu::WriteDWord(stream, 0) && RirizoReruzu::WriteWord(stream, 0);
}

// Collects the valid areas first, because each record states its number of areas ahead of them. A
// sheet without merges gets no record at all.
bool WriteMergeCells(BaseBinaryOutputStream* stream, XLSInfo* info) {
    Worksheet* worksheet = info->m_currentSheet.m_pCurrentWorksheet;
    if (!worksheet) return false;
    MutableArray* merges = worksheet->GetMergeInfo();
    if (!merges || merges->count() == 0) return true;
    struct Area {
        uint16_t firstRow, lastRow, firstCol, lastCol;
    };
    std::vector<Area> areas;
    for (uint32_t i = 0; i < merges->count(); ++i) {
        Object* slot = merges->objectAtIndex(i);
        // Slots of the array may hold the Null placeholder instead of a cell holder, so this test
        // has to come before the cast.
        if (slot == Null::null()) continue;
        auto* holder = static_cast<CellHolder*>(slot);
        // Areas starting outside the format's grid are dropped whole; those that merely reach past
        // it are shortened below.
        if (!holder->m_pCell || holder->m_uiRow >= kMaxXLSRows || holder->m_uiCol >= kMaxXLSCols) continue;
        CellFormat* format = holder->m_pCell->GetFormat();
        // The merge counts are the rows and columns beyond the first, so row 4 with a count of 2
        // covers rows 4 to 6. Negative counts are taken as 0. The sums are made in 64 bits and
        // limited before they are narrowed, so they cannot wrap.
        const int64_t rows = format ? std::max(0, format->GetMergeRows()) : 0;
        const int64_t cols = format ? std::max(0, format->GetMergeCols()) : 0;
        // An area reaching past the format's last row or column ends there.
        const uint32_t lastRow = uint32_t(std::min<int64_t>(holder->m_uiRow + rows, kMaxXLSRows - 1));
        const uint32_t lastCol = uint32_t(std::min<int64_t>(holder->m_uiCol + cols, kMaxXLSCols - 1));
        areas.push_back({uint16_t(holder->m_uiRow), uint16_t(lastRow), uint16_t(holder->m_uiCol), uint16_t(lastCol)});
    }
    // Splits the list over as many records as needed, each with its own count. Three areas take 2
    // + 8 * 3 = 26 bytes. If every slot was skipped, the loop writes nothing.
    for (size_t done = 0; done < areas.size();) {
        const size_t count = std::min<size_t>(areas.size() - done, kMaxMergeAreasPerRecord);
        if (!WriteRecordHeader(stream, kXLSRecordMergeCells, uint16_t(2 + 8 * count)) ||
            !RirizoReruzu::WriteWord(stream, uint16_t(count)))
            return false;
        for (size_t i = done; i < done + count; ++i) {
            const Area& a = areas[i];
            if (!RirizoReruzu::WriteWord(stream, a.firstRow) || !RirizoReruzu::WriteWord(stream, a.lastRow) ||
                !RirizoReruzu::WriteWord(stream, a.firstCol) || !RirizoReruzu::WriteWord(stream, a.lastCol))
                return false;
        }
        done += count;
    }
    return true;
}

// The same six bytes of phonetic settings for each sheet; none of them comes from the model.
bool WritePhoneticPR(BaseBinaryOutputStream* stream) {
    return WriteRecordHeader(stream, kXLSRecordPhoneticPR, 6) && RirizoReruzu::WriteWord(stream, 0) &&
           RirizoReruzu::WriteWord(stream, 0x0037) && RirizoReruzu::WriteWord(stream, 0);
}

// Works out the column widths and row heights as they would read back from the file, in a new
// worksheet that holds nothing else. It repeats the arithmetic of WriteColInfo,
// WriteDefaultColWidth, WriteDefaultRowHeight and WriteRow, so a change of rounding or clamping
// there has to be made here as well. A null worksheet gives a fresh one with its initial sizes.
Ref<Worksheet> StoredSizesOf(Worksheet* worksheet, bool forGoogle) {
    Ref<Worksheet> stored = make<Worksheet>();
    if (!worksheet) return stored;
    // DEFCOLWIDTH keeps whole characters, COLINFO 1/256 of one, each column not of the default.
    const double defaultWidth = worksheet->GetDefaultColWidth();
    const double storedDefaultWidth =
        Worksheet::DefaultColWidthFromBaseCharacters(WrittenDefaultColCharacters(defaultWidth));
    stored->SetDefaultColWidth(storedDefaultWidth);
    const double extra = forGoogle ? 1.0 : 0.0;
    for (uint32_t c = 0, columns = GetOutputColExtent(worksheet); c < columns; ++c) {
        const double width = worksheet->GetColWidth(c);
        // Compared with the model's default, not the stored one, because WriteColumnsInfo decides
        // in the same way whether a width needs a record. Such a column follows the stored
        // default.
        if (width == defaultWidth) continue;
        // A width of 64 comes back as 1638 / 256 * 10 = 63.984375. For Google the added character
        // stays in the result. Width 0 is kept at 0 because the column is written as hidden,
        // whatever width stands beside the flag.
        const double kept = width == 0 ? 0.0 : ClampToField((width / 10 + extra) * 256, 0xFFFF) / 256.0 * 10.0;
        if (kept != storedDefaultWidth) stored->SetColWidths(c, 1, kept);
    }
    // DEFAULTROWHEIGHT and each ROW in twips; a row of the standard height is marked as of the
    // default height.
    const double defaultHeight = worksheet->GetDefaultRowHeight();
    const double storedDefaultHeight = defaultHeight == 0 ? 0.0 : ClampToField(defaultHeight * 15, 0x7FFF) / 15.0;
    stored->SetDefaultRowHeight(storedDefaultHeight);
    for (uint32_t r = 0, rows = GetOutputRowExtent(worksheet); r < rows; ++r) {
        const double height = worksheet->GetRowHeight(r);
        if (!forGoogle && height == 20) continue;
        // Whole twips only: a height of 17.3 is 259.5, stored as 259, and comes back as about
        // 17.27. Heights equal to the stored default are not set again.
        const double kept = ClampToField(height * 15, 0x7FFF) / 15.0;
        if (kept != storedDefaultHeight) stored->SetRowHeights(r, 1, kept);
    }
    return stored;
}

}  // namespace XLSReaderWriter
}  // namespace tsr
