// The workbook model's own byte stream: the loader of whole workbooks, and the clipboard data of
// copied cell blocks (written and pasted by the worksheet).
//
// Every count read from a stream is checked against the bytes left and the sheet's limits before
// anything is sized by it, so a short or hostile buffer fails cleanly.
#include <algorithm>
#include <limits>

#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/spreadsheet/ShiftReferencesContext.h"
#include "engine/spreadsheet/WBReadContext.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "platform/foundation/Null.h"

namespace tsr {

namespace RR = RirizoReruzu;

namespace {

constexpr int32_t kNewestStreamVersion = WBReadContext::kNewestVersion;
constexpr uint32_t kClipboardVersion = WBReadContext::kNewestVersion;
// Clipboard data older than this has another layout.
constexpr uint32_t kOldestClipboardVersion = 17;
// Streams up to this version carry no presence byte before a string's count.
constexpr int32_t kLastVersionWithoutPresenceByte = 17;

bool ReadStreamString(BaseBinaryInputStream* stream, int32_t version, Ref<String>* out) {
    Ref<ObjectRef> holder = make<ObjectRef>();
    if (!RR::ReadString_(stream, holder, version > kLastVersionWithoutPresenceByte)) return false;
    *out = Ref<String>(cast<String>(holder->Dereference().get()));
    return true;
}

// A flag is the byte 1; any other byte reads as false.
bool ReadFlag(BaseBinaryInputStream* stream, bool* flag) {
    uint8_t byte = 0;
    if (!RR::ReadByte(stream, &byte)) return false;
    *flag = byte == 1;
    return true;
}

// A count of entries of at least one byte each: no more than the bytes left, nor the limit.
bool CountFits(int32_t count, BaseBinaryInputStream* stream, uint32_t limit) {
    return count >= 0 && uint32_t(count) <= limit && uint32_t(count) <= stream->GetBytesRemaining();
}

// The last written index of a copied block: min(first + count, used) - 1, as a signed number.
int32_t LastWritten(uint32_t first, uint32_t count, uint32_t used) {
    const int64_t end = std::min<int64_t>(int64_t(first) + count, used);
    return int32_t(std::max<int64_t>(end - 1, -1));
}

// Removes the cells stored in the inclusive block, without dirty marking or cache clearing (the
// paste does both once at its end).
void RemoveStoredCells(Worksheet* sheet, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom) {
    const uint32_t rows = sheet->GetRowCount();
    for (uint32_t row = top; row <= bottom && row < rows; ++row) {
        Ref<MutableArray> list = sheet->GetRow(row);
        if (!list || list->count() == 0) continue;
        const uint32_t end = std::min(right, list->count() - 1);
        for (uint32_t column = left; column <= end; ++column) {
            if (sheet->GetCell(column, row)) sheet->SetCell(column, row, nullptr);
        }
    }
}

}  // namespace

// --- the workbook stream ---------------------------------------------------------------------------

Ref<Workbook> Workbook::LoadFromStream(BaseBinaryInputStream* stream, void* extra) {
    if (!stream) return nullptr;
    try {
        int32_t version = 0;
        if (!RR::ReadInt(stream, &version) || version < 0 || version > kNewestStreamVersion) return nullptr;
        if (version == 8) {
            uint32_t ignored = 0;
            if (!RR::ReadUInt(stream, &ignored, false)) return nullptr;
        }
        if (version >= 11) {
            Ref<String> ignored;
            if (!ReadStreamString(stream, version, &ignored)) return nullptr;
        }
        int32_t sheets = 0;
        // A worksheet record takes at least a few bytes: a count beyond the bytes left is a lie.
        if (!RR::ReadInt(stream, &sheets) || !CountFits(sheets, stream, std::numeric_limits<uint32_t>::max())) {
            return nullptr;
        }
        Ref<Workbook> workbook = make<Workbook>();
        for (int32_t i = 0; i < sheets; ++i) {
            Ref<Worksheet> sheet = workbook->HighLevelCreateWorksheet(nullptr, 0, 0);
            Ref<WBReadContext> context = make<WBReadContext>(version, workbook.get());
            if (!sheet->LoadFromStream(stream, context, extra)) return nullptr;
        }
        return workbook;
    } catch (...) {
        // A broken stream is a failed load, whatever part of it broke.
        return nullptr;
    }
}

bool Worksheet::LoadFormatArrayFromStream(MutableArray* list, BaseBinaryInputStream* stream, WBReadContext* context) {
    if (!list || !stream || !context) return false;
    const uint32_t limit = list == m_pColDefaults_.get() ? kMaxCols : kMaxRows;
    int32_t count = 0;
    if (!RR::ReadInt(stream, &count) || !CountFits(count, stream, limit)) return false;
    for (int32_t index = 0; index < count; ++index) {
        bool present = false;
        if (!ReadFlag(stream, &present)) return false;
        if (!present) continue;
        Ref<CellFormat> format = make<CellFormat>();
        if (!format->ReadFromStream_(stream, context)) return false;
        StoreAt(list, uint32_t(index), format);
    }
    return true;
}

bool Worksheet::LoadFromStream(BaseBinaryInputStream* stream, WBReadContext* context, void* /*extra*/) {
    if (!stream || !context) return false;
    const int32_t version = context->GetVersion();
    HighLevelSetName(nullptr);
    Ref<String> name;
    if (!ReadStreamString(stream, version, &name)) return false;
    HighLevelSetName(name);

    bool ok = m_pDefaultFormat->ReadFromStream_(stream, context) &&
              LoadFormatArrayFromStream(m_pColDefaults_, stream, context) &&
              LoadFormatArrayFromStream(m_pRowDefaults_, stream, context);
    int32_t rows = 0;
    if (ok) ok = RR::ReadInt(stream, &rows) && CountFits(rows, stream, kMaxRows);
    for (int32_t row = 0; ok && row < rows; ++row) {
        bool present = false;
        ok = ReadFlag(stream, &present);
        if (!ok || !present) continue;
        int32_t cells = 0;
        ok = RR::ReadInt(stream, &cells) && CountFits(cells, stream, kMaxCols);
        // The row is stored only once it has been read whole.
        Ref<MutableArray> list = MutableArray::create();
        for (int32_t column = 0; ok && column < cells; ++column) {
            bool hasCell = false;
            ok = ReadFlag(stream, &hasCell);
            if (!ok) break;
            Ref<Cell> cell;
            if (hasCell) {
                cell = Cell::cell(this);
                ok = cell->ReadFromStream_(stream, context);
            }
            StoreAt(list, uint32_t(column), cell);
        }
        if (ok) StoreAt(m_pRows_, uint32_t(row), list);
    }
    m_uiRows = kNotKnown;

    uint32_t frozen[4] = {0, 0, 0, 0};
    if (ok && version >= 6) ok = RR::ReadUInt(stream, &frozen[0], false) && RR::ReadUInt(stream, &frozen[1], false);
    if (ok && version >= 10) ok = RR::ReadUInt(stream, &frozen[2], false) && RR::ReadUInt(stream, &frozen[3], false);
    if (!ok) frozen[0] = frozen[1] = frozen[2] = frozen[3] = 0;
    HighLevelSetFrozenState(frozen[0], frozen[1], frozen[2], frozen[3]);
    RecalculateColumns();
    return ok;
}

// --- clipboard data out ----------------------------------------------------------------------------

namespace {

// The block's header, then its written extent: the last column and row holding cells, as
// LastWritten gives them.
bool WriteClipboardBlockHeader(Worksheet* sheet, BaseBinaryOutputStream* stream, uint32_t leftCol, uint32_t topRow,
                               uint32_t cols, uint32_t rows, int32_t* lastCol, int32_t* lastRow) {
    if (!RR::WriteUInt(stream, kClipboardVersion) || !WorkbookHelper::WriteWorksheetLink(stream, sheet) ||
        !RR::WriteUInt(stream, leftCol) || !RR::WriteUInt(stream, topRow) || !RR::WriteUInt(stream, cols) ||
        !RR::WriteUInt(stream, rows)) {
        return false;
    }
    *lastCol = LastWritten(leftCol, cols, sheet->GetColCount());
    *lastRow = LastWritten(topRow, rows, sheet->GetRowCount());
    return RR::WriteInt(stream, *lastCol) && RR::WriteInt(stream, *lastRow);
}

bool WriteClipboardBlockRow(Worksheet* sheet, BaseBinaryOutputStream* stream, int64_t row, uint32_t leftCol,
                            int32_t lastCol) {
    for (int64_t column = leftCol; column <= lastCol; ++column) {
        Ref<Cell> cell = sheet->GetCell(uint32_t(column), uint32_t(row));
        if (!RR::WriteByte(stream, cell ? 1 : 0)) return false;
        // A formula the file left undecoded keeps the tree it is written from: rows or columns
        // inserted or deleted after the copy decode every formula of the sheet for good, and would
        // decode the copied ones a second time.
        if (cell && cell->HasPendingFormula_()) cell->GetCalculatedCell();
        if (cell && !cell->WriteToStream_(stream)) return false;
    }
    return true;
}

}  // namespace

bool Worksheet::WriteClipboardDataToStream(BaseBinaryOutputStream* stream, uint32_t leftCol, uint32_t topRow,
                                           uint32_t cols, uint32_t rows, ErrorOb* /*error*/) {
    if (!stream) return false;
    int32_t lastCol = -1, lastRow = -1;
    if (!WriteClipboardBlockHeader(this, stream, leftCol, topRow, cols, rows, &lastCol, &lastRow)) return false;
    for (int64_t row = topRow; row <= lastRow; ++row)
        if (!WriteClipboardBlockRow(this, stream, row, leftCol, lastCol)) return false;
    return true;
}

Ref<MutableData> Worksheet::GetClipboardData(uint32_t leftCol, uint32_t topRow, uint32_t cols, uint32_t rows,
                                             ErrorOb* /*error*/) {
    return ClipboardBlockWriter(this, leftCol, topRow, cols, rows).finish();
}

Worksheet::ClipboardBlockWriter::ClipboardBlockWriter(Worksheet* sheet, uint32_t leftCol, uint32_t topRow,
                                                      uint32_t cols, uint32_t rows)
    : m_sheet(sheet), m_leftCol(leftCol), m_nextRow(topRow) {
    if (!sheet) {
        m_failed = true;
        return;
    }
    try {
        m_stream = make<MemoryOutputStream>(10240);
        m_failed = !WriteClipboardBlockHeader(sheet, m_stream, leftCol, topRow, std::min(cols, GetMaxCols()),
                                              std::min(rows, GetMaxRows()), &m_lastCol, &m_lastRow);
    } catch (...) {
        m_failed = true;
    }
}

Worksheet::ClipboardBlockWriter::~ClipboardBlockWriter() = default;

void Worksheet::ClipboardBlockWriter::writeRowsThrough(int64_t row) {
    const int64_t last = std::min<int64_t>(row, m_lastRow);
    try {
        for (; !m_failed && m_nextRow <= last; ++m_nextRow)
            m_failed = !WriteClipboardBlockRow(m_sheet.get(), m_stream.get(), m_nextRow, m_leftCol, m_lastCol);
    } catch (...) {
        m_failed = true;
    }
}

Ref<MutableData> Worksheet::ClipboardBlockWriter::finish() {
    writeRowsThrough(m_lastRow);
    if (m_failed) return nullptr;
    m_failed = true;  // the data is handed over once
    return m_stream->TakeData();
}

// --- clipboard data in -----------------------------------------------------------------------------

bool Worksheet::GetClipboardDataExtentFromStream(BaseBinaryInputStream* stream, uint32_t* outCols, uint32_t* outRows,
                                                 ErrorOb* /*error*/) {
    if (!stream) return false;
    const uint32_t version = RR::ReadUIntX(stream);
    if (version < kOldestClipboardVersion) return false;
    Ref<WBReadContext> context = make<WBReadContext>(int32_t(std::min<uint32_t>(version, INT32_MAX)), GetWorkbook());
    WeakRef<Worksheet> source;
    if (!WorkbookHelper::ReadWorksheetReferenceFromStream(stream, context, &source)) return false;
    RR::ReadUIntX(stream);  // left column
    RR::ReadUIntX(stream);  // top row
    const uint32_t cols = RR::ReadUIntX(stream);
    const uint32_t rows = RR::ReadUIntX(stream);
    if (outCols) *outCols = cols;
    if (outRows) *outRows = rows;
    return true;
}

bool Worksheet::ReadClipboardDataFromStream(BaseBinaryInputStream* stream, bool keepSource, uint32_t targetCol,
                                            uint32_t targetRow, ErrorOb* /*error*/) {
    return ReadClipboardBlock(stream, keepSource, targetCol, targetRow, true, nullptr);
}

bool Worksheet::CheckClipboardDataFromStream(BaseBinaryInputStream* stream, uint32_t targetCol, uint32_t targetRow) {
    return ReadClipboardBlock(stream, false, targetCol, targetRow, false, nullptr);
}

bool Worksheet::ReadPastedClipboardBlock(BaseBinaryInputStream* stream, bool keepSource, uint32_t targetCol,
                                         uint32_t targetRow, PastedClipboardBlock* block) {
    if (!block) return false;
    *block = PastedClipboardBlock();
    if (ReadClipboardBlock(stream, keepSource, targetCol, targetRow, false, block)) return true;
    *block = PastedClipboardBlock();
    return false;
}

namespace {

// The check a pasted cell passes: its edit text can be made (a record can read and still name
// what the sheet cannot write back). A constant keeps no edit text made for the check, so a
// checked cell stored afterwards is the cell the record describes.
void CheckPastedCellEditText(Cell* cell) {
    // A plain text, number, logical or empty constant always has one: its edit text is its text
    // or a number's general form. Dates, errors and formulas are made and checked.
    switch (cell->GetCellType()) {
        case CellBase::CellTypeEmpty:
        case CellBase::CellTypeText:
        case CellBase::CellTypeNumber:
        case CellBase::CellTypeLogical:
            if (!cell->GetBracketed() && !cell->GetFileFormulaText_()) return;
            break;
        default: break;
    }
    const Ref<String> kept(cell->GetValueText_());
    cell->GetEditString(true);
    if (cell->GetValueText_() != kept.get()) cell->SetValueText_(kept);
}

// The requested area beyond the written block was empty in the source: so it is in the target.
void EmptyPastedAreaBeyondBlock(Worksheet* sheet, uint32_t targetCol, uint32_t targetRow, uint32_t cols, uint32_t rows,
                                int64_t width, int64_t height) {
    const uint64_t right = std::min<uint64_t>(uint64_t(targetCol) + cols, Worksheet::kMaxCols);
    const uint64_t bottom = std::min<uint64_t>(uint64_t(targetRow) + rows, Worksheet::kMaxRows);
    const uint64_t blockRight = uint64_t(targetCol) + uint64_t(width);
    const uint64_t blockBottom = uint64_t(targetRow) + uint64_t(height);
    if (blockRight < right && targetRow < bottom) {
        RemoveStoredCells(sheet, uint32_t(blockRight), targetRow, uint32_t(right - 1), uint32_t(bottom - 1));
    }
    if (blockBottom < bottom && targetCol < right && width > 0) {
        RemoveStoredCells(sheet, targetCol, uint32_t(blockBottom), uint32_t(std::min(blockRight, right) - 1),
                          uint32_t(bottom - 1));
    }
}

}  // namespace

bool Worksheet::ReadClipboardBlock(BaseBinaryInputStream* stream, bool keepSource, uint32_t targetCol,
                                   uint32_t targetRow, bool store, PastedClipboardBlock* kept) {
    if (!stream) return false;
    const uint32_t version = RR::ReadUIntX(stream);
    if (version < kOldestClipboardVersion) return false;
    Ref<WBReadContext> context = make<WBReadContext>(int32_t(std::min<uint32_t>(version, INT32_MAX)), GetWorkbook());
    // The source sheet is looked up in this workbook; it may be absent.
    WeakRef<Worksheet> sourceLink;
    if (!WorkbookHelper::ReadWorksheetReferenceFromStream(stream, context, &sourceLink)) return false;
    Ref<Worksheet> source(sourceLink.get());

    const uint32_t sourceCol = RR::ReadUIntX(stream);
    const uint32_t sourceRow = RR::ReadUIntX(stream);
    const uint32_t cols = RR::ReadUIntX(stream);
    const uint32_t rows = RR::ReadUIntX(stream);
    const int32_t lastCol = RR::ReadIntX(stream);
    const int32_t lastRow = RR::ReadIntX(stream);
    const int64_t width = int64_t(lastCol) >= int64_t(sourceCol) ? int64_t(lastCol) - sourceCol + 1 : 0;
    const int64_t height = int64_t(lastRow) >= int64_t(sourceRow) ? int64_t(lastRow) - sourceRow + 1 : 0;
    // The written block lies inside the requested one and inside a sheet, and each of its entries
    // takes at least one byte of what is left.
    if (width > cols || height > rows || width > kMaxCols || height > kMaxRows ||
        uint64_t(width) * uint64_t(height) > stream->GetBytesRemaining()) {
        return false;
    }
    const int64_t shiftX = int64_t(targetCol) - sourceCol;
    const int64_t shiftY = int64_t(targetRow) - sourceRow;
    if (shiftX < INT32_MIN || shiftX > INT32_MAX || shiftY < INT32_MIN || shiftY > INT32_MAX) return false;
    if (kept) {
        kept->m_targetCol = targetCol;
        kept->m_targetRow = targetRow;
        kept->m_cols = cols;
        kept->m_rows = rows;
        kept->m_keepSource = keepSource;
        kept->m_width = uint32_t(width);
        kept->m_height = uint32_t(height);
        kept->m_cells.resize(size_t(width) * size_t(height));
    }

    if (width > 0 && height > 0) {
        Ref<ShiftReferencesContext> shift = make<ShiftReferencesContext>(ShiftReferencesContext::ShiftCopyCells,
                                                                         keepSource ? source.get() : nullptr, this);
        shift->SetSourceArea(targetRow, targetCol, uint32_t(int64_t(targetRow) + rows - 1),
                             uint32_t(int64_t(targetCol) + cols - 1));
        shift->SetShift(int32_t(shiftX), int32_t(shiftY));
        for (int64_t i = 0; i < height; ++i) {
            for (int64_t j = 0; j < width; ++j) {
                const bool hasCell = RR::ReadByteX(stream) == 1;
                Ref<Cell> cell;
                if (hasCell) {
                    cell = Cell::cell(this);
                    if (!cell->ReadFromStream_(stream, context)) return false;
                }
                const uint64_t column = uint64_t(targetCol) + j;
                const uint64_t row = uint64_t(targetRow) + i;
                if (column >= kMaxCols || row >= kMaxRows) continue;
                if (!store) {
                    if (!cell) continue;
                    cell->ShiftReferences(shift);
                    CheckPastedCellEditText(cell.get());
                    if (kept) kept->m_cells[size_t(i) * size_t(width) + size_t(j)] = std::move(cell);
                    continue;
                }
                // An empty entry over an empty slot needs no storage.
                if (!cell && !GetCell(uint32_t(column), uint32_t(row))) continue;
                SetCell(uint32_t(column), uint32_t(row), cell);
                if (cell) cell->ShiftReferences(shift);
            }
        }
    }
    if (store) EmptyPastedAreaBeyondBlock(this, targetCol, targetRow, cols, rows, width, height);
    return true;
}

void Worksheet::StorePastedClipboardBlock(PastedClipboardBlock* block) {
    const uint32_t width = block->m_width;
    for (uint32_t i = 0; i < block->m_height; ++i) {
        for (uint32_t j = 0; j < width; ++j) {
            const uint64_t column = uint64_t(block->m_targetCol) + j;
            const uint64_t row = uint64_t(block->m_targetRow) + i;
            if (column >= kMaxCols || row >= kMaxRows) continue;
            Ref<Cell>& cell = block->m_cells[size_t(i) * width + j];
            if (!cell && !GetCell(uint32_t(column), uint32_t(row))) continue;
            SetCell(uint32_t(column), uint32_t(row), cell);
        }
    }
    EmptyPastedAreaBeyondBlock(this, block->m_targetCol, block->m_targetRow, block->m_cols, block->m_rows,
                               block->m_width, block->m_height);
    // The cells now belong to the sheet; a block is stored once.
    *block = PastedClipboardBlock();
}

namespace {

// Clipboard data as a stream at its start; null when it is too long for a stream to hold.
Ref<MemoryInputStream> ClipboardDataStream(const Data* data) {
    if (!data || data->length() > std::numeric_limits<uint32_t>::max()) return nullptr;
    return make<MemoryInputStream>(data->bytes(), uint32_t(data->length()));
}

// After a paste that stored cells and then failed: formulas reading them must not keep the answers
// they had, which a save would write. The clear is itself work that can fail in the state that
// failed the paste.
void SettleFailedClipboardPaste(Worksheet* sheet) {
    try {
        sheet->SetDirty();
        sheet->ClearCache();
    } catch (...) {
    }
}

}  // namespace

bool Worksheet::SetClipboardData(const Data* data, bool keepSource, uint32_t targetCol, uint32_t targetRow,
                                 ErrorOb* /*error*/) {
    bool stored = false;
    try {
        Ref<MemoryInputStream> stream = ClipboardDataStream(data);
        // The whole block is read and checked before any of it is stored: data that breaks off or
        // does not parse pastes nothing.
        PastedClipboardBlock block;
        if (!stream || !ReadPastedClipboardBlock(stream, keepSource, targetCol, targetRow, &block)) return false;
        CreateSetCellsUndo(targetCol, targetRow, block.m_cols, block.m_rows, nullptr);
        stored = true;
        StorePastedClipboardBlock(&block);
        SetDirty();
        ClearCache();
        return true;
    } catch (...) {
        if (stored) SettleFailedClipboardPaste(this);
        return false;
    }
}

bool Worksheet::SetClipboardDataEx(const Data* data, bool keepSource, uint32_t targetCol, uint32_t targetRow,
                                   uint32_t targetCols, uint32_t targetRows, ErrorOb* error,
                                   PastedClipboardBlock* first) {
    // Cells read for another place or with other references would not be the ones the data gives.
    if (first &&
        (first->m_targetCol != targetCol || first->m_targetRow != targetRow || first->m_keepSource != keepSource)) {
        first = nullptr;
    }
    bool stored = false;
    try {
        Ref<MemoryInputStream> stream = ClipboardDataStream(data);
        if (!stream) return false;
        // Without cells read already, the block is read and checked whole at the target before
        // anything is stored, so data that breaks off or does not parse pastes nothing. The later
        // tiles read the same bytes again, which then read as they did here.
        PastedClipboardBlock own;
        if (!first) {
            if (!ReadPastedClipboardBlock(stream, keepSource, targetCol, targetRow, &own)) return false;
            first = &own;
        }
        const uint32_t cols = first->m_cols;
        const uint32_t rows = first->m_rows;
        // The tile at the target itself, from the cells read already.
        const auto pasteAt = [&](uint32_t column, uint32_t row) {
            stored = true;
            if (first && column == targetCol && row == targetRow) {
                StorePastedClipboardBlock(first);
                first = nullptr;
                return true;
            }
            stream->SetOffset(0);
            return ReadClipboardDataFromStream(stream, keepSource, column, row, error);
        };
        bool result = false;
        if (cols != 0 && rows != 0 && targetCols != 0 && targetRows != 0 && targetCols % cols == 0 &&
            targetRows % rows == 0) {
            CreateSetCellsUndo(targetCol, targetRow, targetCols, targetRows, nullptr);
            // Tiles that would start outside the sheet can hold nothing.
            for (uint64_t i = 0; i < targetCols / cols; ++i) {
                const uint64_t column = uint64_t(targetCol) + i * cols;
                if (column >= kMaxCols) break;
                for (uint64_t k = 0; k < targetRows / rows; ++k) {
                    const uint64_t row = uint64_t(targetRow) + k * rows;
                    if (row >= kMaxRows) break;
                    result = pasteAt(uint32_t(column), uint32_t(row));
                    if (!result) break;
                }
                if (!result) break;
            }
        } else {
            CreateSetCellsUndo(targetCol, targetRow, cols, rows, nullptr);
            result = pasteAt(targetCol, targetRow);
        }
        SetDirty();
        ClearCache();
        return result;
    } catch (...) {
        // Once the block has read, the later tiles read the same bytes: what fails then is memory.
        // The tiles stored so far stay, and the paste as a whole failed.
        if (stored) SettleFailedClipboardPaste(this);
        return false;
    }
}

}  // namespace tsr
