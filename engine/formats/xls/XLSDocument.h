#pragma once
// A whole binary workbook kept record by record: the compound file it came from, the globals
// substream and one substream per sheet, every record either understood by a class or kept as its
// bytes. Saving writes the records back with every stream position recomputed, and leaves the
// file's other streams as they were.
//
// The workbook model's own reader and writer do not build one (they use only the framing
// operations below); the write-back hooks of a workbook forward to one when it is attached.
//
// Widely included (through XLSRecord.h): it names the substream classes without their headers.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class CompoundFile;
class ErrorOb;
class MutableArray;
class XLSGlobalSubstream;
class XLSMoveCellReferences;
class XLSRecordReadWriteHelper;
class XLSSheet;
class XLSWorksheet;
namespace BIFF {
class XF;
}
class Font;

// Owns a record body that ReadRecord handed out (or any other buffer from SafeMalloc).
struct XLSRecordBodyFree {
    void operator()(uint8_t* body) const { std::free(body); }
};
using XLSRecordBody = std::unique_ptr<uint8_t, XLSRecordBodyFree>;

class XLSDocument : public Object {
public:
    XLSDocument();
    ~XLSDocument() override;
    XLSDocument(const XLSDocument&) = delete;
    XLSDocument& operator=(const XLSDocument&) = delete;

    // One physical record: a Continue record comes back as a record of its own. The body is a
    // fresh buffer of exactly the length (from SafeMalloc, released with free()), null for length
    // 0. A stream that ends inside the header or the body raises "Read Error".
    static bool ReadRecord(BaseBinaryInputStream* stream, uint16_t* recordNumber, uint8_t** body, uint16_t* length);
    static bool WriteRecord(BaseBinaryOutputStream* stream, uint16_t recordNumber, const uint8_t* body,
                            uint16_t length);

    // Makes an empty document and lets it go.
    static bool Test();

    // The error object goes to the compound-file reader and writer. A file that is not a compound
    // file with a workbook stream, or whose workbook does not read record by record, answers false;
    // nothing raised inside reaches the caller.
    bool ReadFromFile(const String* path, ErrorOb* error);
    bool ReadFromStream(BaseBinaryInputStream* stream, ErrorOb* error);
    // The workbook stream itself, from its first byte. May raise "Read Error".
    bool DoReadFromStream(BaseBinaryInputStream* stream);
    void RemoveAdditionalWindows();

    // A new worksheet named name at index (clamped to the number of sheets), held by the document;
    // null when it cannot be made.
    virtual XLSWorksheet* NewWorksheet(const String* name, uint32_t index);
    bool DeleteSheet(uint32_t index);
    bool DisplaySheet(uint32_t index);
    // to is clamped to the last sheet; false for a from outside the sheets.
    virtual bool MoveSheet(uint32_t from, uint32_t to);
    bool RenameSheet(uint32_t index, const String* name);
    // The first displayed sheet; GetNumSheets when none is.
    uint32_t GetDisplayedSheetIndex() const;
    virtual uint32_t GetNumSheets() const;
    // Null at or beyond GetNumSheets.
    virtual XLSSheet* GetSheet(uint32_t index) const;
    void GetSheets(MutableArray* array) const;
    // 0xFFFFFFFF for a sheet that is not the document's.
    uint32_t GetSheetIndex(const XLSSheet* sheet) const;
    String* GetSheetName(uint32_t index) const;
    uint32_t GetSheetFileOffset(uint32_t index) const;

    // The file is replaced only once the whole of it is written.
    bool WriteToFile(const String* path, ErrorOb* error);
    bool WriteToStream(BaseBinaryOutputStream* stream, ErrorOb* error);
    // The workbook stream itself.
    bool DoWriteToStream(BaseBinaryOutputStream* stream);

    XLSRecordReadWriteHelper* GetReadWriteHelper() const { return m_pReadWriteHelper.get(); }
    XLSGlobalSubstream* GetGlobalSubstream() const { return m_pGlobalSubstream.get(); }

    // The shared strings, formats and fonts of the globals (none before a read).
    uint32_t AddSSTString(const String* string);
    Ref<String> GetSSTString(uint32_t index) const;
    uint32_t GetNumSSTStrings() const;
    BIFF::XF* GetXFRecord(uint32_t index) const;
    uint32_t FindMatchingXFRecord(const BIFF::XF* record) const;
    uint32_t InsertXFRecord(Ref<BIFF::XF> record);
    uint32_t GetNumXFRecords() const;
    Font* GetFontRecord(uint32_t index) const;
    uint32_t FindMatchingFontRecord(const Font* record) const;
    uint32_t InsertFontRecord(Ref<Font> record);
    uint32_t GetNumFontRecords() const;

    void MoveReferences3d(XLSMoveCellReferences* mover);
    void Output() const {}

private:
    // Fails when a sheet's substream would overlap the globals or another sheet's.
    bool ReadSheets(BaseBinaryInputStream* stream);

    Ref<CompoundFile> m_pCompoundFile_;
    Ref<XLSGlobalSubstream> m_pGlobalSubstream;
    std::vector<Ref<XLSSheet>> m_pSheets;
    Ref<XLSRecordReadWriteHelper> m_pReadWriteHelper;
};

}  // namespace tsr
