/*
 * Translates XF, Font, BoundSheet8 and SupBook numbers into positions in m_pRecords and back.
 * During reading the shared strings go into a flat table, a placeholder record marks where they
 * are written again, and the ends of the Font and XF runs are noted. Those four positions are
 * absolute, so records added or removed ahead of them have to be reported through RecordsInserted
 * or RecordsDeleted; the sheet directory is instead looked up afresh on use.
 * PrepareForWritingToStream belongs before the records are written, WriteOffsetsToStream after the
 * sheets, once their offsets are known.
 */
#include "engine/formats/xls/XLSGlobalSubstream.h"

#include <algorithm>

#include "engine/formats/xls/XFRecordClasses.h"
#include "engine/formats/xls/XLSFormatStructures.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/formats/xls/XLSSheet.h"
#include "engine/formats/xls/XLSSheetRecords.h"
#include "engine/formats/xls/XLSWorkbookRecords.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "platform/foundation/Array.h"

namespace tsr {

XLSGlobalSubstream::XLSGlobalSubstream(XLSDocument* document) : XLSSubstream(document) {}

// --- reading and writing -----------------------------------------------------------------------

bool XLSGlobalSubstream::ReadRecordFromStream(uint16_t recordNumber, uint16_t length, uint32_t headerPosition,
                                              BaseBinaryInputStream* stream) {
    // The position the record being read will take in the list, since records are added at its
    // end.
    const uint32_t at = GetNumRecords();
    switch (recordNumber) {
        case kXLSRecordFont:
            m_uiLastFontIndex = at;
            // Zero doubles as "not seen yet", so the first Font fixes the start of the run while
            // later ones move just its end. Fonts read at positions 5 to 8 leave 5 and 8.
            if (m_uiFontIndex == 0) m_uiFontIndex = at;
            break;
        case kXLSRecordXF:
            m_uiLastXFIndex = at;
            if (m_uiXFIndex == 0) m_uiXFIndex = at;
            break;
        // No record is added for the table itself: the position is kept in case no EXTSST follows,
        // and ReadSSTStrings also consumes the Continue records behind it.
        case kXLSRecordSST: m_uiSSTRecordIndex = at; return ReadSSTStrings(length, stream);
        case kXLSRecordExtSST:
            // Written afresh from the table when the placeholder is written.
            InsertEmptyRecord(kXLSRecordExtSST, at);
            m_bHasSSTPlaceholder = true;
            // The old index body is passed over unread, but a length beyond the end of the stream
            // still counts as a read error.
            if (length > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
            stream->Skip(length);
            return true;
        default: break;
    }
    return XLSSubstream::ReadRecordFromStream(recordNumber, length, headerPosition, stream);
}

bool XLSGlobalSubstream::ReadFromStream(BaseBinaryInputStream* stream) {
    if (!XLSSubstream::ReadFromStream(stream)) return false;
    // A table that no index follows would not be written at all: it keeps a place of its own,
    // where it is written back without an index, as it was read.
    if (m_uiSSTRecordIndex != kNoRecord && !m_bHasSSTPlaceholder) {
        InsertEmptyRecord(kXLSRecordSST, m_uiSSTRecordIndex);
        // The placeholder pushes the records from its position on one place down, so noted Font
        // and XF positions at or after it must move too.
        RecordsInserted(m_uiSSTRecordIndex, 1);
        m_bHasSSTPlaceholder = true;
    }
    // Done once the whole substream is in. It also gives a workbook without an SST an empty table
    // with a valid 8-byte head.
    GenerateSSTLookupTable();
    return true;
}

// Either placeholder number stands for the whole string table: EXTSST writes the table and a new
// index, SST the table alone. A null record gets number 0 and so falls through to the base class.
bool XLSGlobalSubstream::WriteRecordToStream(XLSDocumentRecord* record, XLSRecordReadWriteHelper* helper,
                                             BaseBinaryOutputStream* stream) {
    const uint16_t number = record ? record->GetRecordNumber() : 0;
    if (number == kXLSRecordExtSST || number == kXLSRecordSST) {
        // Taken before the table is written, because writing moves the stream on. For an EXTSST
        // placeholder this is therefore where the SST starts, not where its index does.
        record->m_ulFileOffset = stream ? stream->GetPosition() : 0;
        return WriteSSTStrings(stream, number == kXLSRecordExtSST);
    }
    return XLSSubstream::WriteRecordToStream(record, helper, stream);
}

bool XLSGlobalSubstream::PrepareForWritingToStream() {
    if (!XLSSubstream::PrepareForWritingToStream()) return false;
    PrepareWindow1Record();
    return true;
}

// Goes back into directory entries already written and fills in where the sheets start, then
// returns the stream to where it stood so that writing can go on from there.
bool XLSGlobalSubstream::WriteOffsetsToStream(BaseBinaryOutputStream* stream) {
    if (!stream || !m_pDocument_) return false;
    const uint32_t saved = stream->GetPosition();
    const uint32_t first = GetRecordIndex(kXLSRecordBoundSheet);
    // The smaller count keeps both lookups in range if directory and document differ. Without a
    // directory it is 0, so the kNoRecord in first is not used.
    const uint32_t sheets = std::min(GetNumBoundSheets(), m_pDocument_->GetNumSheets());
    for (uint32_t i = 0; i < sheets; ++i) {
        BoundSheet8* entry = GetBoundSheet(i);
        if (!entry || !entry->WriteSubstreamOffsetToStream(stream, m_pRecords[first + i]->GetFileOffset(true),
                                                           m_pDocument_->GetSheetFileOffset(i)))
            return false;
    }
    return stream->SetPosition(saved);
}

void XLSGlobalSubstream::RemoveAdditionalWindows() {
    // The count starts at 0, so 1 asks for the second Window1; the first one stays.
    const uint32_t second = GetNthRecordIndex(kXLSRecordWindow1, 1);
    if (second == kNoRecord) return;
    // The index stands still because the next record moves into the place of the removed one. The
    // loop ends at the first record of another kind.
    while (second < GetNumRecords() && m_pRecords[second]->GetRecordNumber() == kXLSRecordWindow1) {
        RemoveRecordAt(second);
        // The windows come before the fonts and formats, whose positions follow them down.
        RecordsDeleted(second, 1);
    }
}

// A position equal to index moves as well, since the new record takes its place: with an XF run at
// 20 to 30, one record inserted at 20 gives 21 to 31. Inserting at 31, just behind the run, moves
// neither end, which is why InsertXFRecord and InsertFontRecord advance the last position
// themselves.
void XLSGlobalSubstream::RecordsInserted(uint32_t index, uint32_t count) {
    // Position 0 is the BOF: a position there means no such record.
    for (uint32_t* position : {&m_uiXFIndex, &m_uiLastXFIndex, &m_uiFontIndex, &m_uiLastFontIndex})
        if (*position != 0 && *position >= index) *position += count;
}

// A position inside the deleted range falls back to index rather than below it: deleting 5 records
// at 10 turns 12 into 10 and 20 into 15. Zero needs no test here, as it is not greater than any
// index.
void XLSGlobalSubstream::RecordsDeleted(uint32_t index, uint32_t count) {
    for (uint32_t* position : {&m_uiXFIndex, &m_uiLastXFIndex, &m_uiFontIndex, &m_uiLastFontIndex})
        if (*position > index) *position -= std::min(count, *position - index);
}

// --- formats and fonts -------------------------------------------------------------------------

namespace {

// A font index names the position in the Font run; there is no index 4.
uint32_t fontPositionOfIndex(uint32_t index) { return index > 4 ? index - 1 : index; }
// The inverse step for positions in the run: position 3 is index 3, position 4 is index 5.
uint32_t fontIndexOfPosition(uint32_t position) { return position >= 4 ? position + 1 : position; }

}  // namespace

BIFF::XF* XLSGlobalSubstream::GetXFRecord(uint32_t index) const {
    if (m_uiXFIndex == 0) return nullptr;
    // Added in 64 bits, so that a huge index fails the range test instead of wrapping round to an
    // earlier record.
    const uint64_t at = uint64_t{m_uiXFIndex} + index;
    if (at >= FindFirstOtherRecord(m_uiXFIndex, kXLSRecordXF)) return nullptr;
    return GetClassRecordAt<BIFF::XF>(static_cast<uint32_t>(at), kXLSRecordXF);
}

// Compares from the start of the run and answers the first match, as an index within the run
// rather than a record position.
uint32_t XLSGlobalSubstream::FindMatchingXFRecord(const BIFF::XF* record) const {
    if (m_uiXFIndex == 0 || !record) return kNoIndex;
    const uint32_t end = FindFirstOtherRecord(m_uiXFIndex, kXLSRecordXF);
    for (uint32_t at = m_uiXFIndex; at < end; ++at) {
        const auto* xf = GetClassRecordAt<BIFF::XF>(at, kXLSRecordXF);
        if (xf && record->Match(xf)) return at - m_uiXFIndex;
    }
    return kNoIndex;
}

uint32_t XLSGlobalSubstream::GetNumXFRecords() const {
    return m_uiXFIndex == 0 ? 0 : FindFirstOtherRecord(m_uiXFIndex, kXLSRecordXF) - m_uiXFIndex;
}

uint32_t XLSGlobalSubstream::GetNumFontRecords() const {
    return m_uiFontIndex == 0 ? 0 : FindFirstOtherRecord(m_uiFontIndex, kXLSRecordFont) - m_uiFontIndex;
}

uint32_t XLSGlobalSubstream::InsertXFRecord(Ref<BIFF::XF> record) {
    // An existing XF is required, since the run's place is known from it. The limit lets the last
    // insertion happen at 65533 records, giving index 65533, which stays clear of kNoIndex.
    if (m_uiXFIndex == 0 || !record || GetNumXFRecords() >= kMaxFormatRecords) return kNoIndex;
    // Added behind the run, so the XF indexes cells already hold keep their meaning. With a run at
    // 20 to 35 the record goes to 36 and the answer is 16.
    InsertXLSRecord(kXLSRecordXF, std::move(record), m_uiLastXFIndex + 1);
    ++m_uiLastXFIndex;
    return (m_uiLastXFIndex - m_uiXFIndex) & 0xFFFF;
}

// Index 4 gets no refusal: it leads to position 4, the same record as index 5.
Font* XLSGlobalSubstream::GetFontRecord(uint32_t index) const {
    if (m_uiFontIndex == 0) return nullptr;
    const uint64_t at = uint64_t{m_uiFontIndex} + fontPositionOfIndex(index);
    if (at >= FindFirstOtherRecord(m_uiFontIndex, kXLSRecordFont)) return nullptr;
    return GetClassRecordAt<Font>(static_cast<uint32_t>(at), kXLSRecordFont);
}

uint32_t XLSGlobalSubstream::FindMatchingFontRecord(const Font* record) const {
    if (m_uiFontIndex == 0 || !record) return kNoIndex;
    const uint32_t end = FindFirstOtherRecord(m_uiFontIndex, kXLSRecordFont);
    for (uint32_t at = m_uiFontIndex; at < end; ++at) {
        const auto* font = GetClassRecordAt<Font>(at, kXLSRecordFont);
        // The position is turned into a font index, so a match on the fifth record answers 5, not
        // 4.
        if (font && record->Match(font)) return fontIndexOfPosition(at - m_uiFontIndex);
    }
    return kNoIndex;
}

uint32_t XLSGlobalSubstream::InsertFontRecord(Ref<Font> record) {
    if (m_uiFontIndex == 0 || !record || GetNumFontRecords() >= kMaxFormatRecords) return kNoIndex;
    InsertXLSRecord(kXLSRecordFont, std::move(record), m_uiLastFontIndex + 1);
    ++m_uiLastFontIndex;
    // The skipped index makes the result one higher than for XF: the last insertion allowed lands
    // at position 65533 and answers 65534, still below kNoIndex.
    return fontIndexOfPosition(m_uiLastFontIndex - m_uiFontIndex) & 0xFFFF;
}

// --- sheets ------------------------------------------------------------------------------------

void XLSGlobalSubstream::GetBoundSheetRecords(MutableArray* array) const {
    const uint32_t first = GetRecordIndex(kXLSRecordBoundSheet);
    if (!array || first == kNoRecord) return;
    const uint32_t end = FindFirstOtherRecord(first, kXLSRecordBoundSheet);
    for (uint32_t at = first; at < end; ++at) array->addObject(m_pRecords[at]);
}

uint32_t XLSGlobalSubstream::GetNumBoundSheets() const {
    const uint32_t first = GetRecordIndex(kXLSRecordBoundSheet);
    return first == kNoRecord ? 0 : FindFirstOtherRecord(first, kXLSRecordBoundSheet) - first;
}

BoundSheet8* XLSGlobalSubstream::GetBoundSheet(uint32_t index) const {
    const uint32_t first = GetRecordIndex(kXLSRecordBoundSheet);
    // Bounding index by the records left after first keeps first + index inside the list and free
    // of wrapping.
    if (first == kNoRecord || index >= GetNumRecords() - first) return nullptr;
    return GetClassRecordAt<BoundSheet8>(first + index, kXLSRecordBoundSheet);
}

bool XLSGlobalSubstream::AddBoundSheet(int32_t sheetType, const String* name, uint32_t index) {
    const uint32_t first = GetRecordIndex(kXLSRecordBoundSheet);
    // The directory's place is known only from the entries it has.
    if (first == kNoRecord) return false;
    // An index past the end means appending: with 3 entries, 10 becomes 3.
    index = std::min(index, GetNumBoundSheets());
    Ref<BoundSheet8> entry = make<BoundSheet8>();
    entry->Create(0, sheetType, name);
    InsertXLSRecord(kXLSRecordBoundSheet, entry, first + index);
    // The RRTabId is looked up after the insertion, which may have moved it, and is kept in step
    // with the directory where the workbook has one.
    if (auto* tabs = GetClassRecordAt<RRTabId>(GetRecordIndex(kXLSRecordTabID), kXLSRecordTabID))
        tabs->InsertTab(index);
    return true;
}

// Deleting the last remaining entry also loses the directory's place, after which AddBoundSheet
// answers false.
bool XLSGlobalSubstream::DeleteBoundSheet(uint32_t index) {
    if (index >= GetNumBoundSheets()) return false;
    const uint32_t at = GetRecordIndex(kXLSRecordBoundSheet) + index;
    RemoveRecordAt(at);
    RecordsDeleted(at, 1);
    if (auto* tabs = GetClassRecordAt<RRTabId>(GetRecordIndex(kXLSRecordTabID), kXLSRecordTabID))
        tabs->RemoveTab(index);
    return true;
}

// The to index is the place the entry has after the move: moving 0 to 2 turns A B C D into B C A
// D.
bool XLSGlobalSubstream::MoveBoundSheet(uint32_t from, uint32_t to) {
    const uint32_t count = GetNumBoundSheets();
    if (from >= count || to >= count) return false;
    const uint32_t first = GetRecordIndex(kXLSRecordBoundSheet);
    // This reference keeps the entry alive between the erase and the insert. Records outside the
    // moved span keep their positions, so nothing is reported to RecordsInserted or
    // RecordsDeleted.
    Ref<XLSDocumentRecord> entry = m_pRecords[first + from];
    m_pRecords.erase(m_pRecords.begin() + first + from);
    m_pRecords.insert(m_pRecords.begin() + first + to, std::move(entry));
    if (auto* tabs = GetClassRecordAt<RRTabId>(GetRecordIndex(kXLSRecordTabID), kXLSRecordTabID))
        tabs->MoveTab(from, to);
    return true;
}

// Brings the first Window1 in line with the document's sheets before writing: the current tab and
// the number of selected ones.
void XLSGlobalSubstream::PrepareWindow1Record() {
    auto* window = GetClassRecordAt<BIFF::Window1>(GetRecordIndex(kXLSRecordWindow1), kXLSRecordWindow1);
    if (!window || !m_pDocument_) return;
    uint32_t selected = 0;
    for (uint32_t i = 0; i < m_pDocument_->GetNumSheets(); ++i)
        if (m_pDocument_->GetSheet(i)->IsSelected()) ++selected;
    // With no sheet displayed the current tab stays as it was: there is no tab of that index.
    const uint32_t displayed = m_pDocument_->GetDisplayedSheetIndex();
    if (displayed < m_pDocument_->GetNumSheets()) window->SetitabCur(static_cast<uint16_t>(displayed));
    window->SetctabSel(static_cast<uint16_t>(selected));
}

// --- external references -----------------------------------------------------------------------

uint16_t XLSGlobalSubstream::GetSelfReferencingSupBookIndex(bool create) {
    // A separate flag is needed because kNoIndex is also the answer of a search that found
    // nothing. The remembered number holds as long as no SupBook ahead of it is added or removed.
    if (!m_bLookedForSelfReferncingSupBook) {
        m_usSelfReferencingSupBookIndex = FindSelfReferencingSupBookIndex();
        m_bLookedForSelfReferncingSupBook = true;
    }
    if (m_usSelfReferencingSupBookIndex == kNoIndex && create)
        m_usSelfReferencingSupBookIndex = CreateSelfReferencingSupBookIndex();
    return m_usSelfReferencingSupBookIndex;
}

// Counts SupBook records, not list positions: if they stand at 40 and 41 and the second refers to
// the workbook itself, the answer is 1. Stopping at kNoIndex keeps the count within 16 bits.
uint16_t XLSGlobalSubstream::FindSelfReferencingSupBookIndex() const {
    uint32_t found = 0;
    for (uint32_t at = 0; at < GetNumRecords() && found < kNoIndex; ++at) {
        if (m_pRecords[at]->GetRecordNumber() != kXLSRecordSupBook) continue;
        const auto* book = GetClassRecordAt<SupBook>(at, kXLSRecordSupBook);
        if (book && book->IsSelfReferencing()) return static_cast<uint16_t>(found);
        ++found;
    }
    return kNoIndex;
}

uint16_t XLSGlobalSubstream::CreateSelfReferencingSupBookIndex() {
    const uint32_t books = GetNumRecords(kXLSRecordSupBook);
    if (books >= kNoIndex) return kNoIndex;
    // After the supporting workbooks, else where they would start: after the country codes, or
    // failing those after the sheet directory.
    uint32_t after = GetNthRecordIndex(kXLSRecordSupBook, books == 0 ? 0 : books - 1);
    if (after == kNoRecord) after = GetRecordIndex(kXLSRecordCountry);
    if (after == kNoRecord && GetNumBoundSheets() > 0)
        after = GetRecordIndex(kXLSRecordBoundSheet) + GetNumBoundSheets() - 1;
    if (after == kNoRecord) return kNoIndex;
    Ref<SupBook> book = make<SupBook>();
    book->CreateSelfReferencing();
    if (m_pDocument_) book->SetNumWorksheets(m_pDocument_->GetNumSheets());
    InsertXLSRecord(kXLSRecordSupBook, book, after + 1);
    // The new book follows the existing ones, so their former count is its zero-based number:
    // behind two books it is number 2.
    return static_cast<uint16_t>(books);
}

uint16_t XLSGlobalSubstream::GetXTIIndexForBoundSheet(uint32_t sheetIndex) {
    auto* sheets = GetClassRecordAt<ExternSheet>(GetRecordIndex(kXLSRecordExternSheet), kXLSRecordExternSheet);
    // Tested before the SupBook is asked for, so that none is created when there is no ExternSheet
    // to refer to it.
    if (!sheets) return kNoIndex;
    const uint16_t book = GetSelfReferencingSupBookIndex(true);
    if (book == kNoIndex) return kNoIndex;
    return sheets->GetXTIIndexForBoundSheet(sheetIndex, book);
}

uint32_t XLSGlobalSubstream::GetBoundSheetIndexForXTI(uint16_t xtiIndex) {
    auto* sheets = GetClassRecordAt<ExternSheet>(GetRecordIndex(kXLSRecordExternSheet), kXLSRecordExternSheet);
    // A lookup passes false and leaves the records unchanged. Failure is answered with the 32-bit
    // kNoRecord, unlike the kNoIndex of the opposite direction.
    const uint16_t book = GetSelfReferencingSupBookIndex(false);
    if (!sheets || book == kNoIndex) return kNoRecord;
    return sheets->GetBoundSheetIndexForXTI(xtiIndex, book);
}

}  // namespace tsr
