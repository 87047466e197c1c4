/*
 * Reads and writes .xls workbooks through the engine, works out what a copy saved as .xls still
 * loses, and lists the records of a file. Read and Write only turn the UTF-8 path into a String
 * and pass everything else on. CarryDrawingsOver belongs between a read and a write: it goes back
 * to the source file, puts its drawings on the model and subtracts what the writer will carry from
 * what the model lacked. PrintRecords loads the record-level document, writes it to memory and
 * walks those bytes one substream at a time.
 */
#include "cli/XLSFiles.h"

#include <algorithm>
#include <map>

#include "cli/ExitRelease.h"
#include "cli/XLSXFiles.h"
#include "engine/formats/InputProbe.h"

#include "engine/formats/xls/XLSDocument.h"
#include "engine/formats/xls/XLSGlobalSubstream.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/formats/xls/XLSSheet.h"
#include "engine/formats/xls/XLSSheetDrawingsWrite.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXReaderWriter_KeptParts.h"
#include "engine/formats/xlsx/XLSXSpreadsheetModifier.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/ooxml/OpenXMLReaderWriter_PackageKind.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"

namespace tsr::XLSFiles {

Ref<Workbook> Read(const std::string& path, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    return XLSReaderWriter::WorkbookFromXLSFile(String::createFromUTF8(path), error, uiInfo);
}

bool Write(Workbook* workbook, const std::string& path, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    return XLSReaderWriter::WorkbookToXLSFile(workbook, String::createFromUTF8(path), error, uiInfo);
}

std::string CarryDrawingsOver(Workbook* workbook, const std::string& in, const InputProbe& probe,
                              const std::optional<std::string>& password, const WorkbookPartCounts& readNotHeld) {
    const bool binary = probe.kind == InputProbe::Kind::XLS;
    const bool package = probe.kind == InputProbe::Kind::Zip || probe.kind == InputProbe::Kind::EncryptedPackage;
    // No workbook, or a source of another kind, has no drawings to hand over; the empty string
    // reads the same as nothing lost.
    if (!workbook || (!binary && !package)) return std::string();
    WorkbookPartCounts lost = readNotHeld;
    // For a package the readNotHeld argument is dropped. The count is taken afresh from the
    // package that the workbook's modifier still holds, and a workbook with no such modifier
    // starts from zero counts.
    if (package) {
        auto* modifier = dynamic_cast<XLSXSpreadsheetModifier*>(workbook->GetSpreadsheetModifier());
        lost = modifier ? XLSXReaderWriter::CountPartsNotHeld(modifier->m_pXLSXDocument_.get()) : WorkbookPartCounts{};
    }
    const Ref<String> path = String::createFromUTF8(in);
    // A protected package's drawings are in its decrypted bytes; a protected .xls gives none (its
    // drawing records are read from the stream as stored).
    const Ref<Data> bytes = probe.kind == InputProbe::Kind::EncryptedPackage
                                ? OpenXMLReaderWriter::DecryptPackageFile(
                                      path.get(), password ? String::createFromUTF8(*password).get() : nullptr, nullptr)
                                : RirizoReruzu::ReadDataFromFile(path.get());
    std::string error;
    // A file that cannot be read again, or a hand-over that fails, does not stop the copy: the
    // error text stays local, and the result rests on what CountWritten finds on the workbook
    // afterwards.
    if (bytes) XLSSheetDrawings::HandOverDrawingsOfFile(bytes.get(), workbook, error);
    const XLSSheetDrawings::WrittenCounts written = XLSSheetDrawings::CountWritten(workbook);
    if (binary) {
        // Counted as objects, as the read counted them.
        lost.pictures -= std::min(lost.pictures, written.pictureObjects);
        // Taking off the smaller of the two keeps the count from falling below zero: with 2 charts
        // lost and 3 written, 2 are taken off and 0 remain. Charts are reduced in this branch
        // alone, so for a package they stay listed as lost.
        lost.charts -= std::min(lost.charts, written.charts);
    } else {
        // A package's pictures are counted by their parts, one a distinct picture.
        lost.pictures -= std::min(lost.pictures, written.pictures);
    }
    return XLSXFiles::NamePartCounts(lost);
}

namespace {

// A type outside the four known ones is still listed, as plain "sheet", so an unusual file does
// not break the listing.
const char* SheetKindName(int32_t kind) {
    switch (kind) {
        case XLSSheet::kWorksheet: return "worksheet";
        case XLSSheet::kDialogSheet: return "dialog sheet";
        case XLSSheet::kChartSheet: return "chart sheet";
        case XLSSheet::kMacroSheet: return "macro sheet";
        default: return "sheet";
    }
}

// The records of the substream that starts at offset of the written stream, up to its own EOF.
void PrintSubstreamRecords(const LittleEndianReader& stream, uint32_t offset, FILE* out) {
    std::map<uint16_t, uint32_t> counts;
    uint32_t depth = 0;
    // The position is 64 bits wide, so adding record lengths to a 32-bit offset cannot wrap round.
    // The walk also ends when fewer than the 4 bytes of a record header are left, which covers a
    // substream without its EOF.
    for (uint64_t at = offset; stream.HasAt(at, 4);) {
        const uint16_t number = stream.WordAt(at);
        // A header is two words, the record number and the length of the body after it. A record
        // at 100 with a length of 8 puts the next header at 112.
        at += 4 + uint64_t{stream.WordAt(at + 2)};
        if (number != kXLSRecordContinue) ++counts[number];
        // Depth tells a nested EOF from the substream's own: BOF, BOF, EOF, EOF gives 1, 2, 1, 0,
        // and the walk stops at the last. The test for depth above 0 comes before the decrement
        // because the counter is unsigned; an EOF before any BOF is counted and passed over.
        if (number == kXLSRecordBOF || number == kXLSRecordBOFBiff4) {
            ++depth;
        } else if (number == kXLSRecordEOF && depth > 0 && --depth == 0) {
            break;
        }
    }
    for (const auto& [number, count] : counts) std::fprintf(out, "  %04x %u\n", number, count);
}

}  // namespace

bool PrintRecords(const std::string& path, FILE* out) {
    Ref<XLSDocument> document = make<XLSDocument>();
    Ref<ErrorOb> error = make<ErrorOb>();
    if (!document->ReadFromFile(String::createFromUTF8(path), error)) return false;
    // Counted in what the document writes, so that what is shown is what a save would hold.
    Ref<MemoryOutputStream> written = make<MemoryOutputStream>();
    // The file offsets asked for below are used as positions in these written bytes, so the write
    // has to come before them.
    if (!document->DoWriteToStream(written.get())) return false;
    uint32_t length = 0;
    const uint8_t* bytes = written->GetBytes(&length);
    const LittleEndianReader stream(bytes, length);
    std::fputs("globals\n", out);
    PrintSubstreamRecords(stream, document->GetGlobalSubstream()->GetFileOffset(), out);
    for (uint32_t i = 0; i < document->GetNumSheets(); ++i) {
        XLSSheet* sheet = document->GetSheet(i);
        String* name = document->GetSheetName(i);
        std::fprintf(out, "sheet %u %s: %s\n", i + 1, SheetKindName(sheet->GetSheetType()),
                     name ? name->toUTF8().c_str() : "");
        PrintSubstreamRecords(stream, sheet->GetFileOffset(), out);
    }
    // The document is handed to ExitRelease, whose kept objects main releases once the command has
    // run, so it is not left to this function's end alone.
    ExitRelease::Keep(document.get());
    return true;
}

}  // namespace tsr::XLSFiles
