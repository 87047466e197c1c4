/*
 * Loads a binary workbook from its compound file into a globals substream and a list of sheets,
 * edits both and writes them back. The globals are read first, because their BoundSheet8 entries
 * give each sheet's position and type. Entry i and m_pSheets[i] then describe the same sheet, so
 * adding, deleting and moving change the directory first and the list only if that worked. Saving
 * builds the workbook stream in memory, then puts it into the compound file that was read or into
 * a new one. Strings, formats and fonts are forwarded to the globals.
 */
#include "engine/formats/xls/XLSDocument.h"

#include <algorithm>
#include <utility>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/xls/XFRecordClasses.h"
#include "engine/formats/xls/XLSFormatStructures.h"
#include "engine/formats/xls/XLSGlobalSubstream.h"
#include "engine/formats/xls/XLSRecord.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/formats/xls/XLSSheetRecords.h"
#include "engine/formats/xls/XLSWorkbookRecords.h"
#include "engine/formats/xls/XLSWorksheet.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Exception.h"

namespace tsr {

namespace {

// The BoundSheet8 sheet types the document has classes for.
constexpr int32_t kBoundSheetWorksheet = 0;
constexpr int32_t kBoundSheetMacroSheet = 1;
constexpr int32_t kBoundSheetChartSheet = 2;
// The WsBool flag of a worksheet substream that holds a dialog.
constexpr uint16_t kWsBoolDialog = 0x0010;

// A dialog sheet has no type of its own here: it is listed as a worksheet and told apart later by
// ReadSheets. Null for another type makes the whole read fail.
Ref<XLSSheet> newSheetOfBoundSheetType(XLSDocument* document, int32_t type) {
    switch (type) {
        case kBoundSheetWorksheet: return make<XLSWorksheet>(document);
        case kBoundSheetMacroSheet: return make<XLSMacroSheet>(document);
        case kBoundSheetChartSheet: return make<XLSChartSheet>(document);
        default: return nullptr;
    }
}

struct SubstreamExtent {
    uint32_t start = 0;
    uint32_t end = 0;
};

bool overlapsSubstream(const std::vector<SubstreamExtent>& extents, uint32_t start, uint32_t end) {
    // Extents are half-open, so neighbours do not overlap: a sheet starting at 200 passes beside
    // one that covers 100 to 200, as 200 < 200 is false.
    return std::any_of(extents.begin(), extents.end(),
                       [&](const SubstreamExtent& other) { return start < other.end && other.start < end; });
}

}  // namespace

XLSDocument::XLSDocument() : m_pReadWriteHelper(make<XLSRecordReadWriteHelper>()) {}

XLSDocument::~XLSDocument() = default;

bool XLSDocument::Test() {
    Ref<XLSDocument> document = make<XLSDocument>();
    return document->GetNumSheets() == 0;
}

// --- reading -----------------------------------------------------------------------------------

bool XLSDocument::ReadFromFile(const String* path, ErrorOb* error) {
    Ref<MemoryInputStream> stream = RirizoReruzu::StreamFromFile(path);
    return stream && ReadFromStream(stream.get(), error);
}

// When no compound file or workbook stream is found, the answer is false and an earlier load stays
// in place. Once records are being read that load is gone, so a failure there, like any exception
// caught here, drops globals and sheets rather than leave half a document.
bool XLSDocument::ReadFromStream(BaseBinaryInputStream* stream, ErrorOb* error) {
    if (!stream) return false;
    try {
        Ref<CompoundFile> file = CompoundFileHelper::ReadCompoundFileFromStream(stream, error);
        if (!file) return false;
        CompoundFileStream* workbook = nullptr;
        // The first stream found wins, so a file with both names is read from \Workbook. The cast
        // rejects an object of that name that is not a stream.
        for (const char16_t* name : {u"\\Workbook", u"\\Book"}) {
            workbook = dynamic_cast<CompoundFileStream*>(file->FindCompoundFileObject(String::literal(name).get()));
            if (workbook) break;
        }
        if (!workbook) return false;
        MemoryInputStream records(workbook->m_pData, workbook->m_ulDataLength);
        if (!DoReadFromStream(&records)) {
            m_pGlobalSubstream = nullptr;
            m_pSheets.clear();
            return false;
        }
        m_pCompoundFile_ = std::move(file);
        return true;
    } catch (const Exception&) {
        m_pGlobalSubstream = nullptr;
        m_pSheets.clear();
        return false;
    }
}

bool XLSDocument::DoReadFromStream(BaseBinaryInputStream* stream) {
    if (!stream) return false;
    m_pSheets.clear();
    m_pReadWriteHelper->SetBiffVersion(kXLSBiff8Version);
    m_pGlobalSubstream = make<XLSGlobalSubstream>(this);
    if (!m_pGlobalSubstream->ReadFromStream(stream) || m_pGlobalSubstream->GetNumRecords() == 0) return false;
    // The bodies of a protected workbook are encrypted: no class can read them, and written back
    // through one they would no longer decrypt.
    if (m_pGlobalSubstream->GetRecord(kXLSRecordFilePass)) return false;
    if (m_pGlobalSubstream->GetNumBoundSheets() == 0 || !ReadSheets(stream)) return false;
    RemoveAdditionalWindows();
    return true;
}

bool XLSDocument::ReadSheets(BaseBinaryInputStream* stream) {
    // Two sheets never share records: a directory whose entries point into another substream
    // (one nested in another, or all at one place) is damaged, and read as it says it would make
    // the document many times the file's size.
    std::vector<SubstreamExtent> extents{{m_pGlobalSubstream->GetFileOffset(), stream->GetOffset()}};
    const uint32_t length = stream->GetLength();
    for (uint32_t i = 0; i < m_pGlobalSubstream->GetNumBoundSheets(); ++i) {
        BoundSheet8* entry = m_pGlobalSubstream->GetBoundSheet(i);
        if (!entry) return false;
        const uint32_t start = entry->GetlbPlyPos();
        // A look at the first byte alone, before anything is read. Since start is below length,
        // start + 1 cannot overflow. With the globals at 0 to 1000 and a sheet at 1000 to 2000, an
        // entry at 1500 fails here.
        if (start >= length || overlapsSubstream(extents, start, start + 1)) return false;
        Ref<XLSSheet> sheet = newSheetOfBoundSheetType(this, entry->Getdt());
        if (!sheet || !stream->SetOffset(start)) return false;
        if (!sheet->ReadFromStream(stream) || sheet->GetNumRecords() == 0) return false;
        const uint32_t end = stream->GetOffset();
        // The end is known only after reading, so a second test is needed: a sheet starting at
        // 2200 and running to 2600 passes the first test but collides with one read earlier at
        // 2500.
        if (overlapsSubstream(extents, start, end)) return false;
        extents.push_back({start, end});
        if (sheet->GetSheetType() == XLSSheet::kWorksheet) {
            const uint32_t at = sheet->GetRecordIndex(kXLSRecordWsBool);
            // WsBool may be missing; the cast of a null pointer then gives null, and the sheet
            // stays a worksheet.
            const auto* options = dynamic_cast<BIFF::WsBool*>(
                at == XLSSubstream::kNoRecord ? nullptr : sheet->GetRecordAt(at)->GetXLSRecord());
            if (options && options->HasFlag(kWsBoolDialog)) {
                // Read again as records only: a worksheet has taken its cells out of the list.
                sheet = make<XLSDialogSheet>(this);
                if (!stream->SetOffset(start) || !sheet->ReadFromStream(stream)) return false;
            }
        }
        // Appended in directory order, which gives each sheet the index of its BoundSheet8 entry.
        // After a later failure the sheets read so far are still in the list; ReadFromStream
        // clears them.
        m_pSheets.push_back(std::move(sheet));
    }
    return true;
}

void XLSDocument::RemoveAdditionalWindows() {
    if (m_pGlobalSubstream) m_pGlobalSubstream->RemoveAdditionalWindows();
    for (const Ref<XLSSheet>& sheet : m_pSheets) sheet->RemoveAdditionalWindows();
}

// --- sheets ------------------------------------------------------------------------------------

XLSWorksheet* XLSDocument::NewWorksheet(const String* name, uint32_t index) {
    if (!m_pGlobalSubstream) return nullptr;
    index = std::min<uint32_t>(index, GetNumSheets());
    // The directory entry comes first: if it is refused, the list is unchanged and both still
    // match. Clamping has turned an index of 9 among three sheets into 3, which appends.
    if (!m_pGlobalSubstream->AddBoundSheet(kBoundSheetWorksheet, name, index)) return nullptr;
    Ref<XLSWorksheet> sheet = make<XLSWorksheet>(this);
    sheet->Create();
    // Taken before the move, which empties sheet. The caller gets a borrowed pointer; the document
    // holds the reference.
    XLSWorksheet* answer = sheet.get();
    m_pSheets.insert(m_pSheets.begin() + index, std::move(sheet));
    return answer;
}

bool XLSDocument::DeleteSheet(uint32_t index) {
    if (index >= m_pSheets.size() || !m_pGlobalSubstream->DeleteBoundSheet(index)) return false;
    // Read before the erase, after which this index names another sheet or none. Deleting a
    // displayed C from A, B, C leaves index 2 with two sheets, so B at 1 is shown.
    const bool displayed = m_pSheets[index]->IsDisplayed();
    m_pSheets.erase(m_pSheets.begin() + index);
    // The sheet that takes its place is shown, or the one before it when it was the last.
    if (displayed && !m_pSheets.empty()) m_pSheets[std::min<size_t>(index, m_pSheets.size() - 1)]->Display(false);
    return true;
}

bool XLSDocument::DisplaySheet(uint32_t index) {
    XLSSheet* sheet = GetSheet(index);
    if (!sheet) return false;
    sheet->Display(true);
    return true;
}

bool XLSDocument::MoveSheet(uint32_t from, uint32_t to) {
    if (from >= m_pSheets.size()) return false;
    // There is at least one sheet here, since from has passed its test, so size() - 1 does not
    // wrap.
    to = std::min<uint32_t>(to, static_cast<uint32_t>(m_pSheets.size() - 1));
    if (from == to) return true;
    if (!m_pGlobalSubstream->MoveBoundSheet(from, to)) return false;
    // This reference keeps the sheet alive while it is out of the list. The target is the index
    // after removal: moving A from 0 to 2 in A, B, C, D leaves B, C, D and then gives B, C, A, D.
    Ref<XLSSheet> sheet = m_pSheets[from];
    m_pSheets.erase(m_pSheets.begin() + from);
    m_pSheets.insert(m_pSheets.begin() + to, std::move(sheet));
    return true;
}

bool XLSDocument::RenameSheet(uint32_t index, const String* name) {
    BoundSheet8* entry = index < m_pSheets.size() ? m_pGlobalSubstream->GetBoundSheet(index) : nullptr;
    if (!entry) return false;
    // The name is kept in the directory entry, not in the sheet, which is why GetSheetName reads
    // it there too.
    entry->SetstName(name);
    return true;
}

uint32_t XLSDocument::GetDisplayedSheetIndex() const {
    for (uint32_t i = 0; i < m_pSheets.size(); ++i)
        if (m_pSheets[i]->IsDisplayed()) return i;
    return GetNumSheets();
}

uint32_t XLSDocument::GetNumSheets() const { return static_cast<uint32_t>(m_pSheets.size()); }

XLSSheet* XLSDocument::GetSheet(uint32_t index) const {
    return index < m_pSheets.size() ? m_pSheets[index].get() : nullptr;
}

void XLSDocument::GetSheets(MutableArray* array) const {
    if (!array) return;
    for (const Ref<XLSSheet>& sheet : m_pSheets) array->addObject(sheet);
}

uint32_t XLSDocument::GetSheetIndex(const XLSSheet* sheet) const {
    for (uint32_t i = 0; i < m_pSheets.size(); ++i)
        if (m_pSheets[i].get() == sheet) return i;
    return XLSSubstream::kNoRecord;
}

String* XLSDocument::GetSheetName(uint32_t index) const {
    BoundSheet8* entry = m_pGlobalSubstream ? m_pGlobalSubstream->GetBoundSheet(index) : nullptr;
    return entry ? entry->GetstName() : nullptr;
}

uint32_t XLSDocument::GetSheetFileOffset(uint32_t index) const {
    XLSSheet* sheet = GetSheet(index);
    return sheet ? sheet->GetFileOffset() : 0;
}

// --- writing -----------------------------------------------------------------------------------

bool XLSDocument::WriteToFile(const String* path, ErrorOb* error) {
    Ref<MemoryOutputStream> file = make<MemoryOutputStream>();
    if (!WriteToStream(file.get(), error)) return false;
    uint32_t length = 0;
    const uint8_t* bytes = file->GetBytes(&length);
    return FileOutputStream::WriteBinaryDataToFile(path, bytes, length);
}

bool XLSDocument::WriteToStream(BaseBinaryOutputStream* stream, ErrorOb* error) {
    if (!stream || !m_pGlobalSubstream) return false;
    // The records are collected here first because the compound file takes the workbook as one
    // block of known length. The bytes belong to this object, which has to live until the compound
    // file is written.
    MemoryOutputStream records(10240);
    if (!DoWriteToStream(&records)) return false;
    uint32_t length = 0;
    uint8_t* bytes = records.GetBytes(&length);
    CompoundFileStream* workbook =
        m_pCompoundFile_ ? dynamic_cast<CompoundFileStream*>(
                               m_pCompoundFile_->FindCompoundFileObject(String::literal(u"\\Workbook").get()))
                         : nullptr;
    if (workbook) {
        // The file's other streams and storages go out as they were read. A write that fails has
        // left part of a file in the output: no other file is written after it.
        workbook->SetData(bytes, length, false);
        const bool written = CompoundFileHelper::WriteCompoundFileToStream(stream, m_pCompoundFile_.get(), error);
        // The compound file outlives the local buffer, so it must not go on pointing to those
        // bytes. The next save supplies new ones.
        workbook->SetData(nullptr, 0, false);
        return written;
    }
    // With no \Workbook stream to fill, the result is a new compound file around the records
    // alone, and a later save does the same.
    m_pCompoundFile_ = nullptr;
    return CompoundFileHelper::WriteDataToCompoundFileStream(stream, 4, bytes, length,
                                                             String::literal(u"Workbook").get(), error);
}

bool XLSDocument::DoWriteToStream(BaseBinaryOutputStream* stream) {
    if (!stream || !m_pGlobalSubstream) return false;
    if (!m_pGlobalSubstream->PrepareForWritingToStream() || !m_pGlobalSubstream->WriteToStream(stream)) return false;
    for (const Ref<XLSSheet>& sheet : m_pSheets) {
        // Each sheet is prepared, written and has its offsets written before the next one starts.
        // The order is that of m_pSheets, which must match the directory.
        if (!sheet->PrepareForWritingToStream() || !sheet->WriteToStream(stream) ||
            !sheet->WriteOffsetsToStream(stream))
            return false;
    }
    // This comes last because the positions of the sheets are known only once all of them have
    // been written, while the globals that list them went out first.
    return m_pGlobalSubstream->WriteOffsetsToStream(stream);
}

// --- the globals' strings, formats and fonts ---------------------------------------------------

uint32_t XLSDocument::AddSSTString(const String* string) {
    // Without globals the answer is the no-record value and not a usable index, so callers must
    // test it before storing it in a cell.
    return m_pGlobalSubstream ? m_pGlobalSubstream->AddSSTString(string) : XLSSubstream::kNoRecord;
}
Ref<String> XLSDocument::GetSSTString(uint32_t index) const {
    return m_pGlobalSubstream ? m_pGlobalSubstream->GetSSTString(index) : nullptr;
}
uint32_t XLSDocument::GetNumSSTStrings() const {
    return m_pGlobalSubstream ? m_pGlobalSubstream->GetNumSSTStrings() : 0;
}
BIFF::XF* XLSDocument::GetXFRecord(uint32_t index) const {
    return m_pGlobalSubstream ? m_pGlobalSubstream->GetXFRecord(index) : nullptr;
}
uint32_t XLSDocument::FindMatchingXFRecord(const BIFF::XF* record) const {
    return m_pGlobalSubstream ? m_pGlobalSubstream->FindMatchingXFRecord(record) : XLSGlobalSubstream::kNoIndex;
}
uint32_t XLSDocument::InsertXFRecord(Ref<BIFF::XF> record) {
    return m_pGlobalSubstream ? m_pGlobalSubstream->InsertXFRecord(std::move(record)) : XLSGlobalSubstream::kNoIndex;
}
uint32_t XLSDocument::GetNumXFRecords() const { return m_pGlobalSubstream ? m_pGlobalSubstream->GetNumXFRecords() : 0; }
uint32_t XLSDocument::GetNumFontRecords() const {
    return m_pGlobalSubstream ? m_pGlobalSubstream->GetNumFontRecords() : 0;
}
Font* XLSDocument::GetFontRecord(uint32_t index) const {
    return m_pGlobalSubstream ? m_pGlobalSubstream->GetFontRecord(index) : nullptr;
}
uint32_t XLSDocument::FindMatchingFontRecord(const Font* record) const {
    return m_pGlobalSubstream ? m_pGlobalSubstream->FindMatchingFontRecord(record) : XLSGlobalSubstream::kNoIndex;
}
uint32_t XLSDocument::InsertFontRecord(Ref<Font> record) {
    return m_pGlobalSubstream ? m_pGlobalSubstream->InsertFontRecord(std::move(record)) : XLSGlobalSubstream::kNoIndex;
}

void XLSDocument::MoveReferences3d(XLSMoveCellReferences* mover) {
    // Formulas on any sheet may refer to the moved cells, so the one mover is handed to all sheets
    // in turn.
    for (const Ref<XLSSheet>& sheet : m_pSheets) sheet->MoveReferences3d(mover);
}

}  // namespace tsr
