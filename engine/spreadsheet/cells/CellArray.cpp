/*
 * Stores values in a list of row lists and answers for them as one value, as a flattened list or
 * entry by entry. Lookups reach a row through RowAt, where a missing row and a row that is not a
 * list both come back as null. The row list itself is never null: the constructor and the stream
 * reader both put a real list there. The four value hooks pass the request to the first entry, so
 * that entry caches its answer as well as the array. The writer pads short rows to the column
 * count, and the reader relies on that rectangular layout.
 */
#include "engine/spreadsheet/cells/CellArray.h"

#include <algorithm>
#include <limits>

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/formula/FormulaTreeRelease.h"
#include "platform/foundation/Null.h"

namespace tsr {

namespace RR = RirizoReruzu;

CellArray::CellArray(Worksheet* worksheet, Ref<MutableArray> rows)
    : CellBase(worksheet), m_pRows(rows ? std::move(rows) : MutableArray::create()) {}

CellArray::~CellArray() {
    for (const Ref<Object>& row : m_pRows->objects()) {
        if (auto* list = cast<MutableArray>(row.get())) FormulaTreeRelease::ReleaseEntriesLater(list);
    }
}

MutableArray* CellArray::RowAt(uint32_t row) const {
    if (row >= m_pRows->count()) return nullptr;
    return cast<MutableArray>(m_pRows->objectAtIndex(row));
}

uint32_t CellArray::GetColumnCount() const {
    uint32_t columns = 0;
    // Rows of 2 and 3 entries give 3. A row that is not a list adds nothing.
    for (uint32_t row = 0; row < m_pRows->count(); ++row) {
        if (MutableArray* list = RowAt(row)) columns = std::max(columns, list->count());
    }
    return columns;
}

int32_t CellArray::GetValueCount() {
    // The product is taken in 64 bits: 65536 rows of 65536 columns would wrap to 0 in 32 bits, but
    // here give 4294967296 and are held at 2147483647.
    const uint64_t count = static_cast<uint64_t>(GetRowCount()) * GetColumnCount();
    return static_cast<int32_t>(std::min<uint64_t>(count, std::numeric_limits<int32_t>::max()));
}

bool CellArray::GetCellsInArray(MutableArray* list, WorksheetError* /*error*/) const {
    const uint32_t columns = GetColumnCount();
    for (uint32_t row = 0; row < m_pRows->count(); ++row) {
        MutableArray* entries = RowAt(row);
        // For {1,2;3} this appends 1, 2, 3 and the null marker, so an entry lies at row * columns
        // + column past the list's former end.
        for (uint32_t column = 0; column < columns; ++column) {
            Object* entry = entries && column < entries->count() ? entries->objectAtIndex(column) : nullptr;
            if (cast<CellBase>(entry)) list->addObject(entry);
            else list->addObject(Null::null());
        }
    }
    return true;
}

CellBase* CellArray::GetCellInArray(uint32_t row, uint32_t column, WorksheetError* error) const {
    MutableArray* entries = RowAt(row);
    CellBase* value = entries && column < entries->count() ? cast<CellBase>(entries->objectAtIndex(column)) : nullptr;
    // An entry that exists but holds the null marker also returns null, yet sets no error. The
    // error, not the null result, tells a bad address from an empty entry.
    if (!entries || column >= entries->count()) {
        if (error) error->SetInvalidReference();
    }
    return value;
}

CellBase* CellArray::GetFirstCell() const {
    MutableArray* first = RowAt(0);
    // Later rows are not searched: an empty first row gives null even when the second row holds
    // values.
    if (!first || first->empty()) return nullptr;
    return cast<CellBase>(first->objectAtIndex(0));
}

Ref<CellBase> CellArray::copy(Worksheet* worksheet) {
    Ref<MutableArray> rows = MutableArray::create();
    for (uint32_t row = 0; row < m_pRows->count(); ++row) {
        Ref<MutableArray> copied = MutableArray::create();
        if (MutableArray* entries = RowAt(row)) {
            for (const Ref<Object>& entry : entries->objects()) {
                auto* value = cast<CellBase>(entry.get());
                Ref<CellBase> valueCopy = value ? value->copy(worksheet) : nullptr;
                // A value whose copy is null, which is what CellBase::copy returns by default,
                // becomes the null marker, so the entries after it keep their columns.
                if (valueCopy) copied->addObject(valueCopy);
                else copied->addObject(Null::null());
            }
        }
        rows->addObject(copied);
    }
    Ref<CellArray> array = cellArray(worksheet, rows);
    // The constructor does not take the bracketed flag, so it is carried over here; without this
    // the copy's edit text would lose its parentheses.
    array->SetBracketed(m_bBracketed);
    return array;
}

Ref<String> CellArray::GetEditString(bool /*topLevel*/) {
    // Fixed separators, whatever the locale.
    std::u16string text = u"{";
    for (uint32_t row = 0; row < m_pRows->count(); ++row) {
        if (row > 0) text.push_back(u';');
        MutableArray* entries = RowAt(row);
        const uint32_t count = entries ? entries->count() : 0;
        for (uint32_t column = 0; column < count; ++column) {
            // The separator goes in before the entry is looked at, so a missing middle entry still
            // shows its place, as in {1,,3}. Short rows are not padded here.
            if (column > 0) text.push_back(u',');
            if (auto* value = cast<CellBase>(entries->objectAtIndex(column))) {
                if (Ref<String> part = value->GetEditString(false)) text.append(part->view());
            }
        }
    }
    text.push_back(u'}');
    if (m_bBracketed) text = u"(" + text + u")";
    return String::create(std::move(text));
}

void CellArray::ClearCache() {
    // Both levels must be cleared. If the entries kept their answers, the array's next request
    // would fetch the old one from its first entry.
    CellBase::ClearCache();
    for (uint32_t row = 0; row < m_pRows->count(); ++row) {
        if (MutableArray* entries = RowAt(row)) {
            for (const Ref<Object>& entry : entries->objects()) {
                if (auto* value = cast<CellBase>(entry.get())) value->ClearCache();
            }
        }
    }
}

int32_t CellArray::DoGetBaseType(MutableArray* stack, WorksheetError* error) {
    CellBase* first = GetFirstCell();
    // Without a first entry the type stays unset, which GetBaseType does not count as cached, so
    // the next request asks again.
    return first ? first->GetBaseType(stack, error) : BaseTypeUnset;
}

Ref<String> CellArray::newDoGetValue(CellFormat* format, bool forceFormat, MutableArray* stack, uint32_t row,
                                     uint32_t column, WorksheetError* error) {
    CellBase* first = GetFirstCell();
    // The row and column are handed on unchanged; they do not pick an entry of this array.
    return first ? first->newValue(format, forceFormat, stack, row, column, error) : nullptr;
}

double CellArray::DoGetNumberValue(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                                   WorksheetError* error) {
    CellBase* first = GetFirstCell();
    // An array without a first entry counts as 0.0 and sets no error here.
    return first ? first->GetNumberValue(stack, row, column, textIsInvalid, error) : 0.0;
}

bool CellArray::DoGetLogicalValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    CellBase* first = GetFirstCell();
    return first && first->GetLogicalValue(stack, row, column, error);
}

// --- stream record -------------------------------------------------------------------------------------

bool CellArray::WriteToStream_(BaseBinaryOutputStream* stream) {
    // The base record comes first, then the two counts, then the values row by row.
    // ReadFromStream_ takes them in the same order, so the two must change together.
    if (!CellBase::WriteToStream_(stream)) return false;
    const uint32_t rows = GetRowCount();
    const uint32_t columns = GetColumnCount();
    if (!RR::WriteUInt(stream, rows) || !RR::WriteUInt(stream, columns)) return false;
    for (uint32_t row = 0; row < rows; ++row) {
        MutableArray* entries = RowAt(row);
        for (uint32_t column = 0; column < columns; ++column) {
            // A slot past the end of a short row is written as a null value, which keeps the
            // number of records at rows * columns. {1,2;3} is written as four records and is read
            // back with a null marker ending the second row.
            Object* entry = entries && column < entries->count() ? entries->objectAtIndex(column) : nullptr;
            if (!WorkbookHelper::WriteCellBaseToStream(cast<CellBase>(entry), stream)) return false;
        }
    }
    return true;
}

bool CellArray::ReadFromStream_(BaseBinaryInputStream* stream, WBReadContext* context) {
    if (!CellBase::ReadFromStream_(stream, context)) return false;
    const uint32_t rows = RR::ReadUIntX(stream);
    const uint32_t columns = RR::ReadUIntX(stream);
    // Every value record takes at least its 4-byte kind, and every row at least one slot's worth, so
    // counts larger than the bytes left cannot be genuine.
    const uint64_t slots = static_cast<uint64_t>(rows) * std::max<uint32_t>(columns, 1);
    // Dividing the bytes left avoids multiplying slots by 4, which could overflow 64 bits. With 3
    // rows of 2 columns, 6 slots need at least 24 bytes left.
    if (slots > stream->GetBytesRemaining() / 4) return false;
    Ref<MutableArray> list = MutableArray::create();
    // The new list replaces the old one before any value is read, so when a value fails the array
    // keeps the rows and entries read up to then.
    m_pRows = list;
    for (uint32_t row = 0; row < rows; ++row) {
        Ref<MutableArray> entries = MutableArray::create();
        list->addObject(entries);
        for (uint32_t column = 0; column < columns; ++column) {
            Ref<CellBase> value;
            if (!WorkbookHelper::ReadCellBaseFromStream(GetParentWorksheet(), stream, context, &value)) return false;
            if (value) entries->addObject(value);
            else entries->addObject(Null::null());
        }
    }
    return true;
}

}  // namespace tsr
