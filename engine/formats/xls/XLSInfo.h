#pragma once
// The state of one read or one write of a binary workbook stream: the record tables the handlers
// share while the stream is walked, grouped by topic (shared strings, formats, names, encryption,
// the current sheet), and the workbook in hand.
//
// On reading the context outlives the read: the workbook's modifier keeps it, because a text cell
// read from a LABELSST record fetches its text from the shared-string table on first use.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/formats/xls/XFRecord.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class Workbook;
class WorkbookStyle;
class WorkbookStyles;
class WorkbookUIInfo;
class Worksheet;

// One FONT record as read, or one font to be written.
class FontRecord : public Object {
public:
    FontRecord() = default;
    FontRecord(bool bold, bool italic, int32_t underlineStyle, bool strikethrough, uint16_t colorIndex);

    uint16_t m_wFontIndex = 0xFFFF;
    Ref<String> m_psFontName_;
    int32_t m_iFontSize = 0;
    uint8_t m_cbFamily = 0;
    uint8_t m_cbCharSet = 0;
    uint16_t m_wColorIndex = 0;
    bool m_bBold = false;
    bool m_bItalic = false;
    int32_t m_iUnderlineStyle = 0;
    bool m_bStrikethrough = false;
};

// One FORMAT record: a number-format string and the index cells refer to it by.
class FormatRecord : public Object {
public:
    FormatRecord() = default;
    FormatRecord(uint16_t index, const String* format);

    uint16_t m_wFormatIndexCode = 0;
    Ref<String> m_psFormat;
};

// One SUPBOOK record as read.
class SupportingWorkbook : public Object {
public:
    SupportingWorkbook() = default;
    // Takes a copy of the body; the first two words are decoded when present.
    SupportingWorkbook(const uint8_t* body, uint32_t length);

    // True only for the record that stands for this workbook itself (second field 0x0401).
    bool IsSelf() const;

    uint16_t m_wCTab = 0;
    uint16_t m_wCCH = 0;
    std::vector<uint8_t> m_pSupBook;
};

// One shared formula (SHRFMLA) of the worksheet being read.
class SharedExpression : public Object {
public:
    SharedExpression() = default;

    uint16_t m_wRowFirst = 0;
    uint16_t m_wRowLast = 0;
    uint8_t m_cbColFirst = 0;
    uint8_t m_cbColLast = 0;
    int32_t m_iSharedFormulaRecords = 0;
    std::vector<uint8_t> m_pSharedExpression;
    uint16_t m_wSharedExpressionLength = 0;
    // What decoding the tokens for a first cell showed: whether its cells may keep them undecoded,
    // and the shape of the cell they decode to.
    enum : int8_t { kPendingUnknown, kPendingNever, kPendingRoot, kPendingBracketedRoot };
    int8_t m_iPendingRoot = kPendingUnknown;
    // Whether the tokens call a function that nothing computes: their cells then show the results
    // the file cached for them. Known once the tokens have been decoded for a cell.
    bool m_bCallsUnimplemented = false;
};

// The shared-string table: on reading, the SST record and its CONTINUE records joined into one run of
// entries, with what has been worked out about them; on writing, the table being built.
struct XLSInfoSharedStrings {
    std::vector<uint8_t> m_sst;
    std::vector<uint32_t> m_pSSTLookupArray;  // empty until the first lookup
    // Texts already read from the table, by entry: cells that show the same entry share one
    // immutable string. Valid for the stream version they were read with.
    std::vector<Ref<String>> m_SSTTexts;
    uint16_t m_wSSTTextsVersion = 0;
    bool m_bSSTLookupBuilt = false;
    uint32_t m_dwSSTLastEntryOffset = 0;
    uint32_t m_uiSSTEntriesRead = 0;
};

// A named cell style as its STYLE record gives it: the name (a built-in style's from its STYLEEXT,
// else the English name of its number), the built-in number (-1 for a style of the file's own)
// and the index of its style XF.
struct XLSCellStyle {
    Ref<String> name;
    int32_t builtIn = -1;
    uint16_t xfIndex = 0;
    // On writing: the look the style XF is written with (its font and number format indexes are
    // given with the cells' formats'), null for a style that one of the fixed XFs holds.
    Ref<WorkbookStyle> definition;
};

// The formatting tables: the XF, XFEXT, FORMAT, FONT and STYLE records, the palette and the
// workbook's styles.
struct XLSInfoFormats {
    std::vector<Ref<XFRecord>> m_pXFTable;
    std::vector<Ref<XFExtRecord>> m_pXFExtTable;
    std::vector<Ref<FormatRecord>> m_pFormatTable;  // null slots where no format has that index
    std::vector<Ref<FontRecord>> m_pFontTable;  // slot 4 stays null
    bool m_bHasColorPalette = false;
    std::vector<uint8_t> m_pColorPalette;
    Ref<WorkbookStyles> m_pStyles;
    // On reading, the named cell styles by the index of their style XF, and the style XF of the
    // last STYLE record, which a STYLEEXT after it names. On writing, each named style the cells
    // are in, in the order the formats first name it.
    std::unordered_map<uint16_t, XLSCellStyle> m_cellStyles;
    int32_t m_iLastStyleXF = -1;
    // The file's own name for Normal, from the STYLEEXT after its STYLE record (the last one read
    // was Normal's), where it is not the English one.
    Ref<String> m_normalStyleName;
    bool m_bLastStyleNormal = false;
    std::vector<XLSCellStyle> m_namedStyles;
    // What each XF gives a cell, worked out once per sheet (the cell formatter's own cache).
    Ref<Object> m_pXFCellFormats;
};

// Names and what formulas refer through: the SUPBOOK, EXTERNSHEET, NAME and EXTERNNAME records as
// read; on writing, which name records the formulas need and where the supporting workbooks go.
struct XLSInfoNames {
    std::vector<Ref<SupportingWorkbook>> m_pSupportingWorkbooks;
    bool m_bHasExternSheet = false;
    std::vector<uint8_t> m_pExternSheet;
    std::vector<Ref<String>> m_pNames;
    // The token arrays of the NAME records, one per entry of m_pNames (empty when a name has none):
    // a defined name that is a plain reference or range decodes to it.
    std::vector<std::vector<uint8_t>> m_pNameFormulas;
    // Each NAME record's sheet (its itab: 0 for the workbook's, else the sheet's position plus 1)
    // and whether it is a built-in or a function's name, which the workbook's names leave out.
    std::vector<uint16_t> m_nameSheets;
    std::vector<bool> m_nameIsSpecial;
    std::vector<Ref<String>> m_pExternalNames;
    // On writing: the NAME record (1 the first) each of the workbook's defined names went to, for
    // the formulas that use it.
    std::unordered_map<const void*, uint32_t> m_definedNameRecords;
    bool m_bAnyNameFunctions = true;
    bool m_bAnyExternalNameFunctions = true;
    uint32_t m_uiNextSupbookIndex = 0;
    uint32_t m_uiExtNameSupbookIndex = 0;
    uint32_t m_uiReferenceSupbookIndex = 0;
};

// Password protection in progress.
struct XLSInfoEncryption {
    std::vector<uint8_t> m_pEncryptionSalt;  // 16 bytes while a decryption or encryption is pending
};

// The worksheet being read or written, and what its substream has said so far.
struct XLSInfoCurrentSheet {
    uint16_t m_wCurrentWorksheetBIFFVersion = kXLSBiff8Version;
    uint32_t m_uiCurrentWorksheetIndex = 0;
    Worksheet* m_pCurrentWorksheet = nullptr;
    bool m_bCurrentWorksheetFrozen = false;
    int32_t m_iNestedRecordLevel = 0;
    std::vector<Ref<SharedExpression>> m_pSharedExpressions;
    // The array formulas over several cells read so far (first row, first column, rows, columns):
    // their other cells' FORMULA records follow the ARRAY record, so each is spread over its
    // range once the sheet's records are read.
    struct ArrayFormulaRange {
        uint32_t row, column, rows, columns;
    };
    std::vector<ArrayFormulaRange> m_ArrayFormulas;
    std::vector<uint8_t> m_szTxO;
    bool m_bTxOIsUnicode = false;
    uint32_t m_uiTxOLength = 0;
};

namespace XLSSheetDrawings {
struct WritePlan;
}  // namespace XLSSheetDrawings

class XLSInfo : public Object {
public:
    XLSInfo(Workbook* workbook, WorkbookUIInfo* uiInfo);
    ~XLSInfo() override;
    XLSInfo(const XLSInfo&) = delete;
    XLSInfo& operator=(const XLSInfo&) = delete;

    uint16_t GetBiffVersion() const { return m_wBIFFVersion; }
    uint16_t GetCurrentWorksheetBiffVersion() const { return m_currentSheet.m_wCurrentWorksheetBIFFVersion; }

    XFRecord* FindXFRecordByIndex(uint16_t index) const;
    XFExtRecord* FindXFExtRecord(uint16_t xfIndex) const;
    FormatRecord* FindFormatRecordByIndex(uint16_t index) const;
    // The table takes over the font; the result is the index it got (index 4 is never used).
    uint32_t AddFontRecord(Ref<FontRecord> font);
    FontRecord* FindFontRecordByIndex(uint16_t index) const;
    FontRecord* FindFontRecord(const String* name, int32_t size, uint8_t family, uint8_t charSet, bool bold,
                               bool italic, int32_t underlineStyle, bool strikethrough, uint16_t colorIndex) const;

    // Colours are 0xRRGGBBAA.
    uint32_t GetColor(uint16_t colorIndex) const;
    uint16_t GetColorIndex(uint32_t color) const;
    static int32_t GetVAlign(uint16_t fileCode);
    static uint16_t GetVAlignIndex(int32_t modelCode);
    static int32_t GetHAlign(uint16_t fileCode);
    static uint16_t GetHAlignIndex(int32_t modelCode);
    static int32_t GetBorderStyle(int32_t fileLineStyle);
    static int32_t GetLineStyle(int32_t modelLineStyle);

    // Appends one entry to the shared-string table being built for output; the index it got.
    uint32_t AddSSTEntry(const String* text);

    uint16_t GetXTICount() const;
    bool GetXTI(uint32_t index, uint16_t* supBook, uint16_t* firstSheet, uint16_t* lastSheet) const;
    bool IsSupBookThis(uint16_t supBookIndex) const;
    bool AnyNameFunctions() const { return m_names.m_bAnyNameFunctions; }
    bool AnyExternalNameFunctions() const { return m_names.m_bAnyExternalNameFunctions; }

    SharedExpression* FindSharedExpression(uint16_t row, uint16_t column) const;
    // Copies length bytes of tokens from offset on; a span past the end of tokens is cut short.
    void AddSharedExpression(uint16_t firstRow, uint16_t lastRow, uint8_t firstColumn, uint8_t lastColumn,
                             const uint8_t* tokens, uint32_t tokensLength, uint32_t offset, uint16_t length,
                             int32_t remainingUses);
    void DeleteSharedExpression(SharedExpression* expression);

    bool EncryptedFile() const { return !m_encryption.m_pEncryptionSalt.empty(); }

    // The 56 colours of the default BIFF8 palette (indices 8 to 63), RGBA.
    static const std::vector<uint32_t>* GetDefaultColorPalette();
    static void CleanupDefaultColorPalette();
    static std::vector<uint32_t>* get_pColaDefaultColorPalette();
    static void set_pColaDefaultColorPalette(std::vector<uint32_t>* palette);

    // The workbook as a whole, and the walk over its stream.
    uint16_t m_wBIFFVersion = kXLSBiff8Version;
    Workbook* m_pWorkbook = nullptr;
    WorkbookUIInfo* m_pUIInfo = nullptr;
    uint16_t m_wPrevRecordNumber = kXLSRecordBOF;
    bool m_b1904DateSystem = false;

    XLSInfoSharedStrings m_sharedStrings;
    XLSInfoFormats m_formats;
    XLSInfoNames m_names;
    XLSInfoEncryption m_encryption;
    XLSInfoCurrentSheet m_currentSheet;

    // The .xls writer's drawings: the pictures and each sheet's objects this save writes.
    std::shared_ptr<XLSSheetDrawings::WritePlan> m_pDrawingPlan;
};

}  // namespace tsr
