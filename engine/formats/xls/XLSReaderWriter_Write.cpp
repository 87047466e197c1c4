// Saving a workbook as a binary workbook: the entry points, the workbook globals substream with
// its shared string table, the sheet positions and the compound file around the stream.
#include <exception>
#include <new>
#include <string>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/formats/xls/XLSRecord.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/formats/xls/XLSRichStringHeader.h"
#include "engine/formats/xls/XLSSheetDrawingsWrite.h"
#include "engine/formats/xls/XLSWorkbookRecords.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Crypto.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/spreadsheet/ArrayFormulas.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/Exception.h"

namespace tsr {
namespace XLSReaderWriter {

namespace {

constexpr uint32_t kInitialStreamCapacity = 10240;
// The shared strings fill a record up to one byte less than the format allows, so that a
// continued entry's option byte still fits.
constexpr uint32_t kSSTRecordRoom = kMaxXLSRecordData - 1;
// This limit is even, so a CONTINUE record filled to it holds whole 16-bit characters. With the
// format's 8224-byte record limit it is 8222, and the option byte put in front brings such a
// record to 8223.
constexpr uint32_t kSSTSplitLimit = kMaxXLSRecordData - 2;
// The fixed head of an entry takes up to 9 bytes: 2 for the character count, 1 for the options, 2
// for the run count and 4 for the size of the extended data. A record with less room than that is
// closed, because the head must not be split.
constexpr uint32_t kSSTMinimumRoom = 9;

void SetReason(ErrorOb* error, const std::string& reason) {
    // The first reason stays. A precise one set deeper down, such as the number of the sheet that
    // failed, is not replaced by the general one its caller adds.
    if (error && !error->HasError()) error->SetError(String::fromUTF8(reason));
}

bool WriteZeros(BaseBinaryOutputStream* stream, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        if (!RirizoReruzu::WriteByte(stream, 0)) return false;
    return true;
}

// The byte size of the shared-string entry at offset, never beyond the table's end.
uint32_t SSTEntryLength(const std::vector<uint8_t>& sst, uint32_t offset) {
    const LittleEndianReader table(sst);
    // The offset must not lie beyond the table's end, or this unsigned subtraction wraps. The loop
    // that calls this keeps offset below the table size.
    const uint32_t left = table.GetLength() - offset;
    // Count and options take 3 bytes, so a shorter rest cannot be read as an entry and is handed
    // back as it is.
    if (left < 3) return left;
    const uint64_t size = XLSRichStringHeader::ReadAt(table, offset).EntryLength();
    return size > left ? left : uint32_t(size);
}

// Clears the per-cell marks and the format cookies and gives the internal-calls flag back on
// every way out of a save, exceptions included.
class SaveScope {
public:
    SaveScope(Workbook* workbook, XLSInfo* info, bool setInternalCalls)
        : m_workbook(workbook), m_info(info), m_restore(setInternalCalls) {
        // The flag is touched just for callers that ask for it: the file entry point passes true,
        // the stream entry point false.
        if (m_restore) m_previous = workbook->SetInternalCallsAllowed(true);
    }
    ~SaveScope() {
        // An exception leaving a destructor while another one unwinds the stack would end the
        // program, so a failed cleanup is swallowed and the flag below is still restored.
        try {
            ParseWorkbookForXLSCleanup(m_workbook, m_info);
        } catch (...) {
        }
        if (m_restore) m_workbook->SetInternalCallsAllowed(m_previous);
    }
    // A copy would run the cleanup and restore the flag a second time.
    SaveScope(const SaveScope&) = delete;
    SaveScope& operator=(const SaveScope&) = delete;

private:
    Workbook* m_workbook;
    XLSInfo* m_info;
    bool m_restore;
    bool m_previous = false;
};

// Called after the store step has succeeded, so a failed save leaves the clean state alone.
// Without uiInfo SetClean is called regardless; with it, m_bSetCleanOnSave decides.
void MarkSaved(Workbook* workbook, WorkbookUIInfo* uiInfo) {
    if (!uiInfo || uiInfo->m_bSetCleanOnSave) workbook->SetClean(false);
    if (uiInfo) uiInfo->StepProgress();
}

// The save itself, shared by the file and stream entry points; the writer of the compound file
// is the only difference between them.
template <typename StoreFn>
bool SaveWorkbook(Workbook* workbook, ErrorOb* error, WorkbookUIInfo* uiInfo, bool setInternalCalls, StoreFn store) {
    if (!workbook) {
        SetReason(error, "There is no workbook to save.");
        return false;
    }
    try {
        Ref<XLSInfo> info = make<XLSInfo>(workbook, uiInfo);
        // The file keeps the workbook's date system, so its serials and cached results are
        // written as the model holds them and every number computed from a date stays.
        info->m_b1904DateSystem = workbook->Use1904DateSystem();
        // Declared after info, so it is destroyed first and its raw pointer is still valid during
        // cleanup. From here on, every return and exception passes through that cleanup.
        SaveScope scope(workbook, info.get(), setInternalCalls);
        const ArrayFormulas::SaveScope arrayFormulas;
        Ref<MemoryOutputStream> stream = make<MemoryOutputStream>(kInitialStreamCapacity);
        // The whole stream is built in memory before store is called, so a workbook that cannot be
        // written leaves the target file or stream untouched.
        if (!WriteWorkbookStream(workbook, info.get(), stream.get(), error)) return false;
        uint32_t length = 0;
        const uint8_t* bytes = stream->GetBytes(&length);
        // The bytes belong to the local stream, so store has to finish with them before it
        // returns.
        if (!store(bytes, length)) {
            SetReason(error, "The compound file could not be written.");
            return false;
        }
        MarkSaved(workbook, uiInfo);
        return true;
    } catch (const Exception& e) {
        // The handler for bad_alloc has to stand before the one for std::exception, its base
        // class, which would otherwise catch it first.
        SetReason(error, e.name() + ": " + e.reason());
    } catch (const std::bad_alloc&) {
        SetReason(error, "Error: Out of memory");
    } catch (const std::exception& e) {
        SetReason(error, std::string("Error: ") + e.what());
    }
    return false;
}

}  // namespace

// ---- entry points

bool WorkbookToXLSFile(Workbook* workbook, const String* path, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    // A null workbook is let through on purpose: SaveWorkbook then reports the missing workbook,
    // which takes precedence over a missing path.
    if (workbook && !path) {
        SetReason(error, "There is no file to save to.");
        return false;
    }
    return SaveWorkbook(workbook, error, uiInfo, true, [&](const uint8_t* bytes, uint32_t length) {
        // The same error object goes to the helper, and a reason it sets there is kept, since
        // SetReason does not overwrite one.
        return CompoundFileHelper::WriteDataToCompoundFile(path, 4, bytes, length, String::literal(u"Workbook").get(),
                                                           error);
    });
}

bool WorkbookToXLSStream(Workbook* workbook, BaseBinaryOutputStream* stream, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    if (workbook && !stream) {
        SetReason(error, "There is no stream to save to.");
        return false;
    }
    return SaveWorkbook(workbook, error, uiInfo, false, [&](const uint8_t* bytes, uint32_t length) {
        return CompoundFileHelper::WriteDataToCompoundFileStream(stream, 4, bytes, length,
                                                                 String::literal(u"Workbook").get(), error);
    });
}

Ref<MutableData> WorkbookToXLSData(Workbook* workbook, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    if (!workbook) return nullptr;
    // This stream receives the finished compound file. The bare workbook stream lives in a second
    // memory stream inside SaveWorkbook, so both are held at once for a while.
    Ref<MemoryOutputStream> stream;
    try {
        // This allocation happens outside the try block of SaveWorkbook and so needs its own
        // handler.
        stream = make<MemoryOutputStream>(kInitialStreamCapacity);
    } catch (const std::bad_alloc&) {
        SetReason(error, "Error: Out of memory");
        return nullptr;
    }
    if (!WorkbookToXLSStream(workbook, stream.get(), error, uiInfo)) return nullptr;
    return stream->TakeData();
}

bool WriteWorkbookStream(Workbook* workbook, XLSInfo* info, MemoryOutputStream* stream, ErrorOb* error) {
    // The format has room for 65,536 rows and 256 columns; a cell beyond them would be lost, so
    // the save is refused rather than cut short.
    if (Ref<String> reason = CheckWorkbookFitsXLS(workbook)) {
        SetReason(error, reason->toUTF8());
        return false;
    }
    const uint32_t sheets = workbook->GetWorksheetCount();
    WorkbookUIInfo* uiInfo = info->m_pUIInfo;
    // This function and MarkSaved take sheets + 2 of these steps: one after the globals, one per
    // sheet and one at the very end. For 3 sheets the extent is 8, and 5 of the steps are taken
    // here.
    if (uiInfo) uiInfo->SetExtent(int32_t(2 * sheets + 2));
    // The globals, shared strings included, go out before the first sheet, so what they list about
    // the sheets has to be gathered before WriteHeader runs. The same holds for the drawing plan
    // below, which WriteHeader passes to the drawing group.
    PreParseWorkbookForXLSOutput(workbook, info);
    info->m_pDrawingPlan = XLSSheetDrawings::PlanDrawings(workbook, uiInfo && uiInfo->m_bForGoogle);

    std::vector<uint32_t> boundSheetPositions;
    if (!WriteHeader(stream, info, workbook, boundSheetPositions)) {
        SetReason(error, "The workbook globals could not be written.");
        return false;
    }
    if (uiInfo) uiInfo->StepProgress();

    std::vector<uint32_t> sheetPositions(sheets, 0);
    bool written = true;
    for (uint32_t i = 0; i < sheets; ++i) {
        Worksheet* worksheet = workbook->FindWorksheetByIndex(i);
        ParseWorksheetForXLSOutput(worksheet, info, i);
        // Taken just before the sheet's first record, this is the stream offset that goes into the
        // sheet's BOUNDSHEET record later. It could not be known when the globals were written.
        sheetPositions[i] = stream->GetPosition();
        if (!WriteWorksheet(stream, info, workbook, worksheet, i)) {
            SetReason(error, "Sheet " + std::to_string(i + 1) + " could not be written.");
            written = false;
            break;
        }
        if (uiInfo) uiInfo->StepProgress();
    }
    // SetupSheetPositions jumps back into the globals and returns to the end, which PadStream
    // relies on to append there. After a failed sheet this still runs, but written stays false and
    // the earlier reason is kept.
    if (!SetupSheetPositions(stream, boundSheetPositions, sheetPositions, sheets) || !PadStream(stream)) {
        SetReason(error, "The sheet positions could not be written.");
        written = false;
    }
    if (!written) return false;
    // Encryption comes last because the position fields are overwritten in place and the padding
    // is appended. Both must be in the stream as plain bytes before it is encrypted.
    if (info->EncryptedFile() && !EncryptXLS(stream, info)) {
        SetReason(error, "The workbook could not be encrypted.");
        return false;
    }
    return true;
}

// ---- small record writers

bool WriteBOF(BaseBinaryOutputStream* stream, bool globals) {
    // The 16 bytes announced are four words and two double words. The two kinds of substream
    // differ in the second word alone.
    return WriteRecordHeader(stream, kXLSRecordBOF, 16) && RirizoReruzu::WriteWord(stream, kXLSBiff8Version) &&
           RirizoReruzu::WriteWord(stream, globals ? kXLSSubstreamGlobals : kXLSSubstreamWorksheet) &&
           RirizoReruzu::WriteWord(stream, 5612) && RirizoReruzu::WriteWord(stream, 1997) &&
           RirizoReruzu::WriteDWord(stream, 0x0000C0C1) && RirizoReruzu::WriteDWord(stream, 0x00000306);
}

// The length is taken on trust: the caller must write exactly that many bytes next, or a reader
// loses its place at the following record.
bool WriteRecordHeader(BaseBinaryOutputStream* stream, uint16_t type, uint16_t length) {
    return RirizoReruzu::WriteWord(stream, type) && RirizoReruzu::WriteWord(stream, length);
}

bool WriteRecordBody(BaseBinaryOutputStream* stream, uint16_t type, const std::vector<uint8_t>& body) {
    if (!stream || body.size() > 0xFFFF) return false;
    return XLSDocument::WriteRecord(stream, type, body.data(), static_cast<uint16_t>(body.size()));
}

bool WriteEmptyRecord(BaseBinaryOutputStream* stream, uint16_t type) { return WriteRecordHeader(stream, type, 0); }

bool WriteWordRecord(BaseBinaryOutputStream* stream, uint16_t type, uint16_t value) {
    return WriteRecordHeader(stream, type, 2) && RirizoReruzu::WriteWord(stream, value);
}

bool WriteDWordRecord(BaseBinaryOutputStream* stream, uint16_t type, uint32_t value) {
    return WriteRecordHeader(stream, type, 4) && RirizoReruzu::WriteDWord(stream, value);
}

bool WriteDoubleRecord(BaseBinaryOutputStream* stream, uint16_t type, double value) {
    return WriteRecordHeader(stream, type, 8) && RirizoReruzu::WriteDouble(stream, value);
}

// True when some character does not fit one byte, not merely when the text goes beyond ASCII. "é"
// (0x00E9) stays at one byte per character, while a single "€" (0x20AC) makes the whole text
// 16-bit.
bool StringIsUnicode(const String* text) {
    if (!text) return false;
    for (char16_t unit : text->u16())
        if (unit >= 0x0100) return true;
    return false;
}

uint16_t GetUnicodeStringLengthEx(const String* text, bool sixteenBit) {
    const uint32_t units = text ? text->length() : 0;
    // One option byte plus the characters: "A€" takes 1 + 2 * 2 = 5 bytes. At 16 bits, 32767 units
    // give 65535, the largest value the return type holds; longer text must be cut beforehand.
    return uint16_t(1 + units * (sixteenBit ? 2 : 1));
}

uint16_t GetUnicodeStringLength(const String* text) { return GetUnicodeStringLengthEx(text, StringIsUnicode(text)); }

// Writes the option byte and the characters but no character count. The caller puts that in front
// in the width its record needs, one byte for a sheet name and two for the user name. A null or
// empty text still yields the option byte, in line with GetUnicodeStringLengthEx.
bool WriteUnicodeStringEx(BaseBinaryOutputStream* stream, const String* text, bool sixteenBit) {
    if (!RirizoReruzu::WriteByte(stream, sixteenBit ? 0x01 : 0x00)) return false;
    if (!text || text->length() == 0) return true;
    std::vector<uint8_t> bytes;
    LittleEndianAppender(bytes).AppendCharacters(text->view(), sixteenBit);
    return RirizoReruzu::WriteData(stream, bytes.data(), 0, uint32_t(bytes.size()));
}

bool WriteUnicodeString(BaseBinaryOutputStream* stream, const String* text) {
    return WriteUnicodeStringEx(stream, text, StringIsUnicode(text));
}

Ref<String> ClampText(const String* text, uint32_t maxLength) {
    if (!text) return String::literal(u"");
    // The caller's own object comes back here with its const cast away, so the result must be
    // treated as read-only.
    if (text->length() <= maxLength) return Ref<String>(const_cast<String*>(text));
    // With maxLength 54 and a surrogate pair in units 53 and 54 (counted from 0), unit 53 would be
    // left alone at the end, so the cut moves to 53.
    uint32_t cut = maxLength;
    // A high surrogate whose partner would be cut off goes with it.
    if (cut > 0 && (text->u16()[cut - 1] & 0xFC00) == 0xD800) --cut;
    return make<String>(text->u16().substr(0, cut));
}

// ---- the globals substream

bool WriteFileProtectionBlock(BaseBinaryOutputStream* stream, XLSInfo* info) {
    WorkbookUIInfo* uiInfo = info->m_pUIInfo;
    // Without a password no FILEPASS record is written, and that counts as success.
    if (!uiInfo || !uiInfo->m_psPassword || uiInfo->m_psPassword->length() == 0) return true;
    uint8_t* salt = nullptr;
    uint8_t* verifier = nullptr;
    uint8_t* verifierHash = nullptr;
    // A fresh random salt for every save.
    if (!RirizoReruzu::CreateRC4SaltAndVerifier(uiInfo->m_psPassword.get(), &salt, &verifier, &verifierHash))
        return false;
    // The three buffers come from malloc in the helper, so they are copied into vectors and
    // released with free before the first write that can fail.
    std::vector<uint8_t> saltBytes(salt, salt + 16), verifierBytes(verifier, verifier + 16),
        hashBytes(verifierHash, verifierHash + 16);
    free(salt);
    free(verifier);
    free(verifierHash);
    // The 54 bytes are three words (6) and three 16-byte blocks (48).
    if (!WriteRecordHeader(stream, kXLSRecordFilePass, 54) || !RirizoReruzu::WriteWord(stream, 1) ||
        !RirizoReruzu::WriteWord(stream, 1) || !RirizoReruzu::WriteWord(stream, 1) ||
        !RirizoReruzu::WriteData(stream, saltBytes.data(), 0, 16) ||
        !RirizoReruzu::WriteData(stream, verifierBytes.data(), 0, 16) ||
        !RirizoReruzu::WriteData(stream, hashBytes.data(), 0, 16))
        return false;
    // A reader derives its key from the salt in this record, so the same salt is kept for the
    // encryption at the end of the save. It is stored once the record has been written completely.
    info->m_encryption.m_pEncryptionSalt = std::move(saltBytes);
    return true;
}

bool WriteInterfaceHeader(BaseBinaryOutputStream* stream, XLSInfo* /*info*/) {
    return WriteWordRecord(stream, kXLSRecordInterfaceHdr, 1200);
}

bool WriteWriteAccess(BaseBinaryOutputStream* stream, const String* userName) {
    // The record is 112 bytes whatever the name: the name, then spaces.
    Ref<String> name = ClampText(userName, 54);
    const bool sixteenBit = StringIsUnicode(name.get());
    // The used bytes are the count word, the option byte and the characters. 54 units at 16 bits
    // make 2 + 1 + 108 = 111, which still fits in 112; 55 would make 113. "iPhone user" uses 14
    // bytes, and 98 spaces follow.
    const uint32_t used = 2 + GetUnicodeStringLengthEx(name.get(), sixteenBit);
    if (!WriteRecordHeader(stream, kXLSRecordWriteAccess, 112) ||
        !RirizoReruzu::WriteWord(stream, uint16_t(name->length())) ||
        !WriteUnicodeStringEx(stream, name.get(), sixteenBit))
        return false;
    for (uint32_t i = used; i < 112; ++i)
        if (!RirizoReruzu::WriteByte(stream, 0x20)) return false;
    return true;
}

bool WriteTabID(BaseBinaryOutputStream* stream, Workbook* workbook) {
    // More sheets than one record holds go on in CONTINUE records.
    const uint32_t sheets = workbook->GetWorksheetCount();
    const uint32_t perRecord = kMaxXLSRecordData / 2;
    uint32_t done = 0;
    uint16_t type = kXLSRecordTabID;
    // The body runs at least once, so a workbook without sheets still gets an empty record. With
    // room for 4112 ids per record, 5000 sheets give one record of 4112 and a CONTINUE of 888.
    do {
        const uint32_t count = std::min(perRecord, sheets - done);
        if (!WriteRecordHeader(stream, type, uint16_t(count * 2))) return false;
        for (uint32_t i = 0; i < count; ++i)
            if (!RirizoReruzu::WriteWord(stream, uint16_t(done + i))) return false;
        done += count;
        type = kXLSRecordContinue;
    } while (done < sheets);
    return true;
}

bool WriteWindow1(BaseBinaryOutputStream* stream, XLSInfo* info) {
    // Without uiInfo the first tab is selected.
    const uint16_t selected = info->m_pUIInfo ? uint16_t(info->m_pUIInfo->m_uiSelectedTab & 0xFFFF) : 0;
    return WriteRecordHeader(stream, kXLSRecordWindow1, 18) && RirizoReruzu::WriteWord(stream, 240) &&
           RirizoReruzu::WriteWord(stream, 375) && RirizoReruzu::WriteWord(stream, 37995) &&
           RirizoReruzu::WriteWord(stream, 11760) && RirizoReruzu::WriteWord(stream, 0x0038) &&
           RirizoReruzu::WriteWord(stream, selected) && RirizoReruzu::WriteWord(stream, 0) &&
           RirizoReruzu::WriteWord(stream, 1) && RirizoReruzu::WriteWord(stream, 600);
}

bool WriteBoundSheet(BaseBinaryOutputStream* stream, Worksheet* worksheet, uint32_t* outPositionField) {
    // The cut to 255 units lets the character count fit the single byte written for it below.
    Ref<String> name = ClampText(worksheet->GetName().get(), kMaxXLSShortText);
    // The 7 bytes are the position field (4), a word (2) and the character count (1). A sheet
    // named "Data" gives 7 + 1 + 4 = 12.
    const uint16_t length = uint16_t(7 + GetUnicodeStringLength(name.get()));
    const uint32_t start = stream->GetPosition();
    if (!WriteRecordHeader(stream, kXLSRecordBoundSheet, length) || !RirizoReruzu::WriteDWord(stream, 0) ||
        !RirizoReruzu::WriteWord(stream, 0) || !RirizoReruzu::WriteByte(stream, uint8_t(name->length())) ||
        !WriteUnicodeString(stream, name.get()))
        return false;
    // The field follows the 4-byte record header, so a record starting at 1000 has it at 1004. It
    // holds 0 until SetupSheetPositions fills it in. The result is at least 4, which leaves 0 free
    // to mean that no field was written.
    if (outPositionField) *outPositionField = start + 4;
    return true;
}

bool WriteCountry(BaseBinaryOutputStream* stream, Workbook* workbook) {
    const uint16_t country = workbook->GetCountry();
    return WriteRecordHeader(stream, kXLSRecordCountry, 4) && RirizoReruzu::WriteWord(stream, country) &&
           RirizoReruzu::WriteWord(stream, country);
}

bool WriteRecalcID(BaseBinaryOutputStream* stream) {
    // The body begins by repeating the record's own number, as WriteBookExt does too.
    return WriteRecordHeader(stream, kXLSRecordRecalcID, 8) && RirizoReruzu::WriteWord(stream, kXLSRecordRecalcID) &&
           RirizoReruzu::WriteWord(stream, 0) && RirizoReruzu::WriteDWord(stream, 114210);
}

bool WriteExtSST(BaseBinaryOutputStream* stream) { return WriteWordRecord(stream, kXLSRecordExtSST, 8); }

bool WriteBookExt(BaseBinaryOutputStream* stream) {
    // The length is 2 + 2 + 8 + 4 + 4 + 1 = 21, and the double word after the zeros repeats it.
    // Changing the body means changing both.
    return WriteRecordHeader(stream, kXLSRecordBookExt, 21) && RirizoReruzu::WriteWord(stream, kXLSRecordBookExt) &&
           RirizoReruzu::WriteWord(stream, 0) && WriteZeros(stream, 8) && RirizoReruzu::WriteDWord(stream, 21) &&
           RirizoReruzu::WriteDWord(stream, 0) && RirizoReruzu::WriteByte(stream, 0xBA);
}

bool WriteCompat12(BaseBinaryOutputStream* stream, Workbook* /*workbook*/) {
    Compat12 record;
    record.frtHeader->rt = kXLSRecordCompat12;
    record.fNoCompatChk = false;
    uint8_t body[16] = {};
    uint32_t position = 0;
    // The position is checked as well as the result, so that a body filled just partly is not
    // written with zeros left at its end.
    if (!record.WriteToData(body, sizeof body, position) || position != sizeof body) return false;
    return XLSDocument::WriteRecord(stream, kXLSRecordCompat12, body, sizeof body);
}

bool WriteXLUnicodeRichExtendedStringsRecord(BaseBinaryOutputStream* stream, uint32_t dataLength, uint32_t offset,
                                             bool continueRecord, bool continuesEntry, uint8_t entryOptions,
                                             XLSInfo* info) {
    const std::vector<uint8_t>& sst = info->m_sharedStrings.m_sst;
    // Comparing by subtraction keeps a large offset plus dataLength from wrapping past the check.
    if (offset > sst.size() || sst.size() - offset < dataLength) return false;
    // The type word of the first record has already been written by the caller; the CONTINUE
    // records get theirs here.
    if (continueRecord && !RirizoReruzu::WriteWord(stream, kXLSRecordContinue)) return false;
    // The repeated option byte counts towards the record's length although it is not part of the
    // table.
    if (!RirizoReruzu::WriteWord(stream, uint16_t(dataLength + (continuesEntry ? 1 : 0)))) return false;
    if (continuesEntry && !RirizoReruzu::WriteByte(stream, entryOptions)) return false;
    return dataLength == 0 || RirizoReruzu::WriteData(stream, sst.data(), offset, dataLength);
}

bool WriteXLUnicodeRichExtendedStrings(BaseBinaryOutputStream* stream, XLSInfo* info) {
    const std::vector<uint8_t>& sst = info->m_sharedStrings.m_sst;
    const uint32_t total = uint32_t(sst.size());
    if (!RirizoReruzu::WriteWord(stream, kXLSRecordSST)) return false;
    // The record being filled: its bytes are sst[start, start + size); it always ends where the
    // next entry begins.
    uint32_t start = 0;
    // The table starts with 8 bytes of counts, which share the first record with the first
    // entries.
    uint32_t size = std::min<uint32_t>(8, total);
    bool continueRecord = false;
    bool continuesEntry = false;
    uint8_t entryOptions = 0;
    // Writes the open record and starts an empty CONTINUE record at the next unwritten byte. The
    // state moves on even when the write fails, so callers must stop at false.
    auto flush = [&]() {
        const bool ok = WriteXLUnicodeRichExtendedStringsRecord(stream, size, start, continueRecord, continuesEntry,
                                                                entryOptions, info);
        start += size;
        size = 0;
        continueRecord = true;
        continuesEntry = false;
        return ok;
    };
    uint32_t offset = size;
    // A table with nothing after its counts makes a single record.
    if (offset >= total) return flush();
    while (offset < total) {
        const uint32_t length = SSTEntryLength(sst, offset);
        // An entry of no length would leave offset where it is and the loop would not end.
        if (length == 0) return false;
        if (size + length <= kSSTRecordRoom) {
            size += length;
            offset += length;
            // Closing the record here guarantees the next entry enough room for its head. With
            // 8223 bytes of room, a size of 8214 leaves 9 and stays open, while 8215 leaves 8 and
            // is closed. The last entry closes it in any case, so nothing is pending after the
            // loop.
            if ((kSSTRecordRoom - size < kSSTMinimumRoom || offset >= total) && !flush()) return false;
            continue;
        }
        // The piece is odd because the head is 3 bytes, or 5, 7 or 9 with its optional fields, and
        // whole 16-bit characters add an even number. At size 8200 an entry of 100 bytes does not
        // fit: the piece is (22 & ~1) + 1 = 23, which fills the record to 8223 and leaves 77
        // bytes.
        const uint32_t piece = ((kSSTSplitLimit - size) & ~1u) + 1;
        if (piece < kSSTMinimumRoom) {
            if (!flush()) return false;
            continue;
        }
        // The entry's head and whole characters end this record; the rest follows in CONTINUE
        // records that each repeat the entry's character width.
        const uint8_t options = sst[offset + 2] & 0x01;
        size += piece;
        if (!flush()) return false;
        uint32_t remaining = length - piece;
        // An entry longer than a whole record fills CONTINUE records directly, past flush, so
        // start has to be moved by hand.
        while (remaining > kSSTSplitLimit) {
            if (!WriteXLUnicodeRichExtendedStringsRecord(stream, kSSTSplitLimit, start, true, true, options, info))
                return false;
            start += kSSTSplitLimit;
            remaining -= kSSTSplitLimit;
        }
        // The rest opens a record that following entries may still join. The 77 bytes from the
        // example are written with the option byte in front, so that byte has to be reserved,
        // which is why the room is one below the format's limit.
        size = remaining;
        continuesEntry = true;
        entryOptions = options;
        offset += length;
        if ((kSSTRecordRoom - size < kSSTMinimumRoom || offset >= total) && !flush()) return false;
    }
    return true;
}

bool WriteSST(BaseBinaryOutputStream* stream, XLSInfo* info) {
    // A workbook without shared strings gets no SST record at all.
    if (info->m_sharedStrings.m_sst.empty()) return true;
    return WriteXLUnicodeRichExtendedStrings(stream, info);
}

bool WriteHeader(BaseBinaryOutputStream* stream, XLSInfo* info, Workbook* workbook, std::vector<uint32_t>& positions) {
    // Cleared first, so a failure before the sheet list leaves the vector empty and not with
    // values from an earlier use.
    positions.clear();
    // The record order is the format's. FILEPASS has to follow BOF directly, since a reader needs
    // it before it can make sense of the encrypted records behind it.
    if (!WriteBOF(stream, true) || !WriteFileProtectionBlock(stream, info) || !WriteInterfaceHeader(stream, info) ||
        !WriteWordRecord(stream, kXLSRecordMMS, 0) || !WriteEmptyRecord(stream, kXLSRecordInterfaceEnd) ||
        !WriteWriteAccess(stream, String::literal(u"iPhone user").get()) ||
        !WriteWordRecord(stream, kXLSRecordCodePage, 1200) || !WriteWordRecord(stream, kXLSRecordDSF, 0) ||
        !WriteEmptyRecord(stream, kXLSRecordExcel9File) || !WriteTabID(stream, workbook) ||
        !WriteWordRecord(stream, kXLSRecordFnGroupCount, 14) || !WriteNames(stream, workbook, info))
        return false;
    // Zero in all of these declares the workbook unprotected and without a protection password.
    for (uint16_t type :
         {kXLSRecordWindowProtect, kXLSRecordProtect, kXLSRecordPassword, kXLSRecordProt4Rev, kXLSRecordProt4RevPass})
        if (!WriteWordRecord(stream, type, 0)) return false;
    if (!WriteWindow1(stream, info)) return false;
    // The date system declared here is the one date cells and cached date results are written in.
    const uint16_t dateMode = info && info->m_b1904DateSystem ? 1 : 0;
    const uint16_t settings[][2] = {{kXLSRecordBackup, 0},    {kXLSRecordHideObj, 0},    {kXLSRecordDateMode, dateMode},
                                    {kXLSRecordPrecision, 1}, {kXLSRecordRefreshAll, 0}, {kXLSRecordBookBool, 0}};
    for (const auto& setting : settings)
        if (!WriteWordRecord(stream, setting[0], setting[1])) return false;
    // Cell formats refer to fonts and number formats by index, and styles refer to cell formats,
    // so each group is written before the one that points to it.
    if (!WriteFonts(stream, workbook, info) || !WriteStandardFormats(stream, info) ||
        !WriteCustomFormats(stream, info) || !WriteXFs(stream, info, workbook))
        return false;
    if (!WriteFixedCellStyles(stream, info, workbook) || !WriteNamedCellStyles(stream, info)) return false;
    if (!WriteCustomColorPalette(stream, info) || !WriteWordRecord(stream, kXLSRecordUsesELFs, 0)) return false;
    const uint32_t sheets = workbook->GetWorksheetCount();
    // Sized before the loop, so the address of each element handed to WriteBoundSheet stays valid
    // and a sheet not reached keeps 0.
    positions.assign(sheets, 0);
    for (uint32_t i = 0; i < sheets; ++i)
        if (!WriteBoundSheet(stream, workbook->FindWorksheetByIndex(i), &positions[i])) return false;
    // The chain keeps the order and stops at the first failure. EXTERNSHEET refers to the SUPBOOK
    // records before it, and the formulas of defined names refer to EXTERNSHEET in turn. EOF
    // closes the globals and so must stay last.
    return WriteCountry(stream, workbook) && WriteSupBook(stream, workbook) &&
           WriteExternalNames(stream, info, workbook) && WriteExternSheet(stream, info, workbook) &&
           WriteDefinedNames(stream, workbook, info) && WriteRecalcID(stream) &&
           XLSSheetDrawings::WriteDrawingGroup(stream, info->m_pDrawingPlan.get()) && WriteSST(stream, info) &&
           WriteExtSST(stream) && WriteBookExt(stream) && WriteCompat12(stream, workbook) &&
           WriteEmptyRecord(stream, kXLSRecordEOF);
}

bool SetupSheetPositions(BaseBinaryOutputStream* stream, const std::vector<uint32_t>& boundSheetPositions,
                         const std::vector<uint32_t>& sheetPositions, uint32_t count) {
    const uint32_t end = stream->GetPosition();
    for (uint32_t i = 0; i < count; ++i) {
        // A 0 means the sheet has no field to fill; writing there would overwrite the BOF record
        // at the start of the stream.
        if (i >= boundSheetPositions.size() || i >= sheetPositions.size() || boundSheetPositions[i] == 0) return false;
        if (!stream->SetPosition(boundSheetPositions[i]) || !RirizoReruzu::WriteDWord(stream, sheetPositions[i]))
            return false;
    }
    // Later writes have to append, so the position goes back to the end. Without sheets this is
    // all that happens.
    return stream->SetPosition(end);
}

bool PadStream(BaseBinaryOutputStream* stream) {
    const uint32_t position = stream->GetPosition();
    // A stream that already ends on a multiple of 4096 gets no padding record.
    if (position % 4096 == 0) return true;
    // The zeros are framed as one record of type 0, so that a reader walking the stream record
    // by record up to its end (as decryption tools do) meets no cut-off header.
    uint32_t gap = 4096 - position % 4096;
    // A record needs 4 bytes for its header alone. At position 4094 the gap of 2 grows to 4098 and
    // the stream ends at 8192. At 10000 the gap is 2288, a header and 2284 zeros, and the end is
    // 12288.
    if (gap < 4) gap += 4096;
    return WriteRecordHeader(stream, 0, uint16_t(gap - 4)) && WriteZeros(stream, gap - 4);
}

}  // namespace XLSReaderWriter
}  // namespace tsr
