/*
 * Feeds hand-built BIFF8 record streams to the XLS reader and checks the workbook, the kept
 * XLSInfo tables or the error code that comes back. Most tests chain BiffStream calls, or use
 * Named and WithSST for the common layouts, then pass the bytes to Read and look at cells through
 * LabelAt. Globals come first in a stream and the sheet substreams follow in the order of their
 * BOUNDSHEET records. The string tests at the end also call the low-level string functions
 * directly, with no workbook around them. One test goes the other way too, saving a workbook and
 * inspecting the records written.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/formats/xls/XLSSpreadsheetModifier.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "tests/engine/formats/xls/BiffStreamBuilder.h"
#include "tests/engine/formats/xls/XLSStreamCheck.h"

namespace tsr::biff {
namespace {


// Error and ui go straight through to the reader and may be left out. A refused stream shows as a
// null workbook, so callers check the result before they use it.
Ref<Workbook> Read(const Bytes& bytes, ErrorOb* error = nullptr, WorkbookUIInfo* ui = nullptr) {
    Ref<Data> data = Data::create(bytes.data(), bytes.size());
    return XLSReaderWriter::WorkbookFromXLSData(data.get(), error, ui);
}

std::string LabelAt(Worksheet* sheet, uint32_t column, uint32_t row) {
    Ref<Cell> cell = sheet->GetCell(column, row);
    if (!cell || !cell->GetTextValue()) return "<none>";
    return cell->GetTextValue()->toUTF8();
}

std::string SheetNameAt(Workbook* workbook, uint32_t index) { return workbook->GetSheetName(index)->toUTF8(); }

// A workbook of the given sheet names, each sheet holding one label naming it at A1.
BiffStream Named(const std::vector<std::string>& names) {
    BiffStream s;
    s.Bof(0x0005);
    for (const std::string& n : names) s.BoundSheet(n);
    s.Eof();
    // The substreams repeat the order of the names, and each label repeats its sheet's name, so a
    // sheet that reads a neighbour's substream shows the wrong text.
    for (const std::string& n : names) s.Bof(0x0010).Label(0, 0, n).Eof();
    return s;
}

// An SST body: total count, unique count, then the entries as given.
Bytes SstBody(uint32_t unique, const Bytes& entries) {
    Bytes b;
    // The total and the unique count get the same value, so a test can overstate the table's size
    // only through this one argument.
    AppendLE32(b, unique);
    AppendLE32(b, unique);
    b.insert(b.end(), entries.begin(), entries.end());
    return b;
}

// An SST entry: 16-bit count, then the string with its option byte.
Bytes Entry8(const std::string& text) {
    Bytes b;
    // The count is of characters and excludes the option byte that Str8 puts in front of them.
    AppendLE16(b, uint32_t(text.size()));
    Bytes s = Str8(text);
    b.insert(b.end(), s.begin(), s.end());
    return b;
}

// Globals with one sheet "S" whose cells A1, A2, ... show the given SST indexes.
BiffStream WithSST(const std::vector<std::pair<uint16_t, Bytes>>& sstRecords, const std::vector<uint32_t>& indexes) {
    BiffStream s;
    s.Bof(0x0005).BoundSheet("S");
    // Records go in raw, number and body, so a test can put a CONTINUE (0x003C) behind the SST
    // (0x00FC) and choose exactly where a string is cut.
    for (const auto& [number, body] : sstRecords) s.Rec(number, body);
    s.Eof().Bof(0x0010);
    // Position i in the list becomes row i of column A: indexes {1, 0} put string 1 in A1 and
    // string 0 in A2.
    for (size_t i = 0; i < indexes.size(); ++i) s.LabelSST(uint16_t(i), 0, indexes[i]);
    s.Eof();
    return s;
}

TEST(XLSReadEntry, SheetsComeFromBoundSheetsInOrderAndEachReadsItsOwnSubstream) {
    Ref<Workbook> wb = Read(Named({"First", "Second", "Third"}).bytes);
    ASSERT_TRUE(wb);
    ASSERT_EQ(wb->GetWorksheetCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(LabelAt(wb->FindWorksheetByIndex(i), 0, 0), SheetNameAt(wb.get(), i));
    // Filling the sheets while reading must not count as an edit.
    EXPECT_FALSE(wb->IsDirty());
    auto* modifier = dynamic_cast<XLSSpreadsheetModifier*>(wb->GetSpreadsheetModifier());
    ASSERT_NE(modifier, nullptr);
    EXPECT_TRUE(modifier->m_pXLSInfo);
}

TEST(XLSReadEntry, ChartAndMacroSheetsNeverShiftTheWorksheetsAfterThem) {
    // A chart sheet and a macro sheet before, between and after the worksheets, each with a
    // substream of its own (one with an embedded substream inside).
    BiffStream s;
    // The second argument is the sheet type: 2 for the chart, 1 for the macro sheet, and a plain
    // worksheet when left out. Only A and B may become worksheets, at indexes 0 and 1.
    s.Bof(0x0005).BoundSheet("Chart1", 2).BoundSheet("A").BoundSheet("Macro", 1).BoundSheet("B").Eof();
    // The inner BOF and EOF mean that the first EOF does not end the chart's substream; only the
    // second does. The number 99 at A1 would show up if this substream were taken for a
    // worksheet's.
    s.Bof(0x0020).Number(0, 0, 99).Bof(0x0020).Eof().Eof();
    s.Bof(0x0010).Label(0, 0, "A").Eof();
    s.Bof(0x0040).Label(0, 0, "macro").Eof();
    s.Bof(0x0010).Label(0, 0, "B").Eof();
    Ref<Workbook> wb = Read(s.bytes);
    ASSERT_TRUE(wb);
    ASSERT_EQ(wb->GetWorksheetCount(), 2u);
    EXPECT_EQ(SheetNameAt(wb.get(), 0), "A");
    EXPECT_EQ(LabelAt(wb->FindWorksheetByIndex(0), 0, 0), "A");
    EXPECT_EQ(LabelAt(wb->FindWorksheetByIndex(1), 0, 0), "B");
}

TEST(XLSReadEntry, SingleSheetStreamsAndNewWorkbooks) {
    BiffStream single;
    // The stream opens with a worksheet BOF and has no globals, so no BOUNDSHEET names the sheet
    // and the reader supplies "Sheet1". A new workbook's sheet is called "Sheet 1", with a space.
    single.Bof(0x0010).Label(1, 1, "x").Eof();
    Ref<Workbook> wb = Read(single.bytes);
    ASSERT_TRUE(wb);
    ASSERT_EQ(wb->GetWorksheetCount(), 1u);
    EXPECT_EQ(SheetNameAt(wb.get(), 0), "Sheet1");
    EXPECT_EQ(LabelAt(wb->FindWorksheetByIndex(0), 1, 1), "x");


    Ref<Workbook> fresh = XLSReaderWriter::NewWorkbookForXLS();
    ASSERT_EQ(fresh->GetWorksheetCount(), 1u);
    EXPECT_EQ(SheetNameAt(fresh.get(), 0), "Sheet 1");
    // A sheet that was not read from a file has no low-level worksheet behind it, though the
    // workbook still gets its XLS modifier. Code that uses the low-level sheet has to allow for
    // null.
    EXPECT_EQ(fresh->FindWorksheetByIndex(0)->GetLowLevelWorksheet(), nullptr);
    EXPECT_NE(dynamic_cast<XLSSpreadsheetModifier*>(fresh->GetSpreadsheetModifier()), nullptr);
}

// A stream's first BOF tells its version. Earlier a BIFF4 BOF (0x0409) was taken for the start of
// BIFF8 globals and BIFF5 streams were read as BIFF8; every version before BIFF8 is now refused
// with a code of its own, so the caller can say so instead of "damaged".
TEST(XLSReadEntry, WorkbooksOlderThanBiff8AreRefusedWithTheirCode) {
    const struct {
        const char* what;
        // Record number and version field both count. 0x0809 is refused here for its version
        // 0x0500, while 0x0409 is refused even when its version field says 0x0600.
        uint16_t number, version, type;
    } cases[] = {
        {"BIFF2 worksheet", 0x0009, 0x0002, 0x0010}, {"BIFF3 worksheet", 0x0209, 0x0000, 0x0010},
        {"BIFF4 worksheet", 0x0409, 0x0000, 0x0010}, {"BIFF4 workbook", 0x0409, 0x0000, 0x0100},
        {"BIFF5 globals", 0x0809, 0x0500, 0x0005},   {"BIFF4 BOF with BIFF8's version", 0x0409, 0x0600, 0x0005},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BiffStream old;
        old.Bof(c.type, c.number, c.version).BoundSheet("S").Eof().Bof(0x0010).Label(0, 0, "x").Eof();
        ErrorOb error;
        EXPECT_FALSE(Read(old.bytes, &error));
        EXPECT_EQ(error.GetErrorCode(), XLSReaderWriter::kXLSErrorOlderThanBiff8);
        ASSERT_TRUE(error.ErrorString());
        EXPECT_EQ(error.ErrorString()->toUTF8(), "unsupported: older than BIFF8");
    }
    // The counterpart: a BIFF8 stream opens and leaves the error code at 0.
    ErrorOb error;
    EXPECT_TRUE(Read(Named({"S"}).bytes, &error));
    EXPECT_EQ(error.GetErrorCode(), 0);
}

// A workbook read in the 1904 date system is saved in the system the saved file declares. The
// cached result of =DATE(2001,2,3) was once written as the 1904 serial into a file marked 1900, so
// other readers showed 1997-02-03.
TEST(XLSReadEntry, OneNineZeroFourWorkbooksCacheDatesInTheSystemTheSavedFileDeclares) {
    constexpr double k1900Serial = 36925;  // 2001-02-03
    // The two date systems lie 1462 days apart, so the same day is 36925 in one and 35463 in the
    // other.
    constexpr double k1904Serial = k1900Serial - 1462;
    // =DATE(2001,2,3): three PtgInt and PtgFunc DATE (65).
    const Bytes tokens = {0x1E, 0xD1, 0x07, 0x1E, 0x02, 0x00, 0x1E, 0x03, 0x00, 0x41, 0x41, 0x00};
    // The body of a FORMULA record: row, column and format index take these 6 bytes, then come the
    // 8-byte cached result, 2 bytes of flags, 4 unused bytes, the token length and the tokens. The
    // cached result therefore sits at offset 6, where the check on the saved file looks for it.
    Bytes formula = {0, 0, 0, 0, 0, 0};
    AppendLEDouble(formula, k1904Serial);
    AppendLE16(formula, 0);
    AppendLE32(formula, 0);
    AppendLE16(formula, uint32_t(tokens.size()));
    formula.insert(formula.end(), tokens.begin(), tokens.end());
    BiffStream s;
    s.Bof(0x0005).Rec(0x0022, Bytes{1, 0}).BoundSheet("S").Eof().Bof(0x0010).Rec(0x0006, formula).Eof();
    Ref<Workbook> wb = Read(s.bytes);
    ASSERT_TRUE(wb);
    ASSERT_TRUE(wb->Use1904DateSystem());
    wb->ClearCache();

    ErrorOb error;
    Ref<MutableData> saved = XLSReaderWriter::WorkbookToXLSData(wb.get(), &error, nullptr);
    ASSERT_TRUE(saved);
    // The saved data is a compound file, so its workbook stream has to be taken out before single
    // records can be examined.
    MemoryInputStream in(saved->bytes(), uint32_t(saved->length()));
    uint32_t length = 0;
    Ref<MutableData> stream =
        CompoundFileHelper::ReadStreamFromCompoundStream(&in, String::literal(u"\\Workbook").get(), &length, &error);
    ASSERT_TRUE(stream);
    const std::vector<uint8_t> bytes(stream->bytes(), stream->bytes() + stream->length());
    std::optional<uint16_t> dateMode;
    std::optional<double> cached;
    for (const xlstest::Record& record : xlstest::Records(bytes)) {
        if (record.type == 0x0022) dateMode = xlstest::Word(record.data, 0);
        if (record.type == 0x0006) cached = LittleEndianReader(record.data).DoubleAt(6);
    }
    // Both records must have been found, since the next line dereferences both values.
    ASSERT_TRUE(dateMode && cached);
    // Either date system is accepted as long as value and declaration agree: a date mode of 1
    // needs 35463, any other needs 36925.
    EXPECT_DOUBLE_EQ(*cached, *dateMode == 1 ? k1904Serial : k1900Serial) << "date mode " << *dateMode;

    Ref<Workbook> again = XLSReaderWriter::WorkbookFromXLSData(saved.get(), nullptr, nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Use1904DateSystem(), *dateMode == 1);
}

TEST(XLSReadEntry, BrokenStreamsGiveNoWorkbookAndNoErrorCode) {
    Bytes good = Named({"S"}).bytes;
    // The last 7 bytes are the 4-byte EOF record and the final 3 bytes of the label before it, so
    // the label's header promises more than is left.
    Bytes cutInBody(good.begin(), good.end() - 7);
    Bytes noEof = BiffStream().Bof(0x0005).BoundSheet("S").bytes;
    Bytes notBof = BiffStream().Rec(0x0203, Bytes(14, 0)).bytes;
    Bytes shortBoundSheet = BiffStream().Bof(0x0005).Rec(0x0085, Bytes(8, 0)).Eof().bytes;
    // Two sheets are declared and one substream follows. The whole read fails instead of giving a
    // workbook with one sheet missing.
    Bytes missingSheet = BiffStream().Bof(0x0005).BoundSheet("S").BoundSheet("T").Eof().Bof(0x0010).Eof().bytes;
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"cut inside a record", cutInBody},
        {"globals without EOF", noEof},
        {"first record not a BOF", notBof},
        {"BOUNDSHEET too short", shortBoundSheet},
        {"fewer substreams than sheets", missingSheet},
        {"noise", Bytes(300, 0xA5)},
    };
    for (const auto& [what, bytes] : cases) {
        // A new error object for each case, so that no code can carry over from the one before.
        // Code 0 with a null workbook separates damaged input from a version that is refused with
        // its own code.
        ErrorOb error;
        EXPECT_FALSE(Read(bytes, &error)) << what;
        EXPECT_EQ(error.GetErrorCode(), 0) << what;
    }
}

// The other tests here hand Read a bare record stream; this one wraps the same kind of bytes in a
// compound file, and Read must accept both forms.
TEST(XLSReadEntry, WorkbookStreamInsideACompoundFileUnderEitherName) {
    Bytes stream = Named({"Only"}).bytes;
    for (const char16_t* name : {u"Workbook", u"Book"}) {
        Ref<String> streamName = String::create(std::u16string_view(name));
        MemoryOutputStream out;
        ASSERT_TRUE(CompoundFileHelper::WriteDataToCompoundFileStream(&out, 4, stream.data(), uint32_t(stream.size()),
                                                                      streamName.get(), nullptr));
        uint32_t length = 0;
        uint8_t* bytes = out.GetBytes(&length);
        Ref<Workbook> wb = Read(Bytes(bytes, bytes + length));
        ASSERT_TRUE(wb) << streamName->toUTF8();
        EXPECT_EQ(LabelAt(wb->FindWorksheetByIndex(0), 0, 0), "Only");
    }
}

TEST(XLSReadGlobals, DateModeCountryWindowAndNames) {
    struct Case {
        uint16_t dateMode;
        bool expected;
    };
    // Only the value 1 selects the 1904 system. A value of 2 reads as 1900, so the test is for
    // equality with 1 and not for non-zero.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
        Bytes mode;
        AppendLE16(mode, c.dateMode);
        BiffStream s;
        s.Bof(0x0005).Rec(0x0022, mode).BoundSheet("S").Eof().Bof(0x0010).Eof();
        Ref<Workbook> wb = Read(s.bytes);
        ASSERT_TRUE(wb);
        EXPECT_EQ(wb->Use1904DateSystem(), c.expected) << c.dateMode;
    }

    // Two words with different values, 1 and 49, so the check shows that the second one is kept.
    Bytes country;
    AppendLE16(country, 1);
    AppendLE16(country, 49);
    Bytes window1(18, 0);
    // Offset 10 of WINDOW1 holds the selected tab, a zero-based index: 1 selects sheet T.
    window1[10] = 1;
    // SUPBOOK of the add-in functions (0x3A01), an EXTERNNAME naming one, an OLE-link one, then a
    // SUPBOOK of this workbook and an EXTERNNAME after it.
    Bytes addIn{0x01, 0x00, 0x01, 0x3A};
    Bytes self{0x02, 0x00, 0x01, 0x04};
    // Builds an EXTERNNAME body: flags, zero bytes up to offset 6, a one-byte name length, the
    // string with its option byte, and a formula length of 0. The one-byte length limits names to
    // 255 characters.
    auto externName = [](uint8_t flags, const std::string& name) {
        Bytes b{flags, 0, 0, 0, 0, 0, uint8_t(name.size())};
        Bytes s = Str8(name);
        b.insert(b.end(), s.begin(), s.end());
        AppendLE16(b, 0);
        return b;
    };
    Bytes name(14, 0);
    // Offset 3 is the name's length, 6 for "_xlfn.", and offset 4 is the length of its tokens, 3.
    // The text follows the 14-byte header with its option byte, and the tokens come last.
    name[3] = 6;
    name[4] = 3;  // tokens: PtgInt 9
    Bytes nameText = Str8("_xlfn.");
    name.insert(name.end(), nameText.begin(), nameText.end());
    name.insert(name.end(), {0x1E, 0x09, 0x00});
    BiffStream s;
    s.Bof(0x0005).Rec(0x008C, country).Rec(0x003D, window1).Rec(0x01AE, addIn);
    s.Rec(0x0023, externName(0, "EDATE")).Rec(0x0023, externName(0x10, "LINKED")).Rec(0x01AE, self);
    s.Rec(0x0023, externName(0, "OTHER")).Rec(0x0018, name);
    s.Rec(0x0018, Bytes{0, 0, 0, 9});  // too short for its name: an empty one keeps the positions
    s.Rec(0x0042, Bytes{0xE4, 0x04}).BoundSheet("S").BoundSheet("T").Eof();
    s.Bof(0x0010).Eof().Bof(0x0010).Eof();
    WorkbookUIInfo ui;
    Ref<Workbook> wb = Read(s.bytes, nullptr, &ui);
    ASSERT_TRUE(wb);
    EXPECT_EQ(wb->GetCountry(), 49);
    EXPECT_EQ(ui.m_uiSelectedTab, 1u);
    // The static_cast relies on the reader having installed an XLS modifier, which the first test
    // checks with a dynamic_cast.
    XLSInfo* info = static_cast<XLSSpreadsheetModifier*>(wb->GetSpreadsheetModifier())->m_pXLSInfo.get();
    // One of three names is kept. LINKED drops out for its link flag, and OTHER because the
    // SUPBOOK before it stands for this workbook and not for the add-in functions.
    ASSERT_EQ(info->m_names.m_pExternalNames.size(), 1u);
    EXPECT_EQ(info->m_names.m_pExternalNames[0]->toUTF8(), "EDATE");
    ASSERT_EQ(info->m_names.m_pNames.size(), 2u);
    EXPECT_EQ(info->m_names.m_pNames[0]->toUTF8(), "_xlfn.");
    EXPECT_EQ(info->m_names.m_pNames[1]->toUTF8(), "");
    // Names and their formulas are parallel lists, so the unreadable second name adds an empty
    // entry to both and a later name would keep its index.
    ASSERT_EQ(info->m_names.m_pNameFormulas.size(), 2u);
    EXPECT_EQ(info->m_names.m_pNameFormulas[0], (Bytes{0x1E, 0x09, 0x00}));
    EXPECT_TRUE(info->m_names.m_pNameFormulas[1].empty());
    EXPECT_EQ(info->m_names.m_pSupportingWorkbooks.size(), 2u);
}

TEST(XLSReadGlobals, ExternSheetAndPaletteAreKeptAndAContinueAfterThemChangesNothing) {
    Bytes extern1;
    AppendLE16(extern1, 1);
    AppendLE16(extern1, 0);
    AppendLE16(extern1, 0);
    AppendLE16(extern1, 0);
    BiffStream s;
    // The four CONTINUE bytes must be joined neither to the EXTERNSHEET body nor to the shared
    // strings; the checks below look at both.
    s.Bof(0x0005).Rec(0x0017, extern1).Rec(0x003C, Bytes{1, 2, 3, 4});
    s.Rec(0x0092, Bytes{1, 0, 0x11, 0x22, 0x33, 0}).BoundSheet("S").Eof().Bof(0x0010).Eof();
    Ref<Workbook> wb = Read(s.bytes);
    ASSERT_TRUE(wb);
    XLSInfo* info = static_cast<XLSSpreadsheetModifier*>(wb->GetSpreadsheetModifier())->m_pXLSInfo.get();
    EXPECT_EQ(info->m_names.m_pExternSheet, extern1);
    EXPECT_TRUE(info->m_sharedStrings.m_sst.empty());
    // The palette is kept as the whole record body: the 2-byte count and one 4-byte colour make 6.
    EXPECT_EQ(info->m_formats.m_pColorPalette.size(), 6u);
}

TEST(XLSReadStrings, EightBitSixteenBitRunsAndPhonetics) {
    struct Case {
        const char* what;
        Bytes bytes;
        uint32_t count;
        std::u16string text;
        uint32_t used;
    };
    const std::vector<Case> cases = {
        {"8-bit high byte", {0x00, 0xFC, 'a'}, 2, u"\u00FCa", 3},
        {"16-bit", {0x01, 0x41, 0x04, 0x42, 0x00}, 2, u"\u0441B", 5},
        // 2 runs (8 bytes) and a 3-byte phonetic block follow the characters.
        {"runs and phonetics", ConcatBytes({{0x0D, 0x02, 0x00, 0x03, 0, 0, 0, 'x', 0}, Bytes(11, 0xEE)}), 1, u"x",
         1 + 2 + 4 + 2 + 8 + 3},
        {"characters past the end", {0x00, 'a'}, 5, u"", 6},
    };
    for (const Case& c : cases) {
        // The function reports the length the string claims, option byte included, even past the
        // end of the buffer: 5 characters declared over 2 bytes give an empty text and 6 used. A
        // caller must compare the result with its own limit before moving on.
        uint32_t used = 0;
        Ref<String> s = XLSReaderWriter::ReadUnicodeStringOfLength(0x0600, c.bytes.data(), uint32_t(c.bytes.size()), 0,
                                                                   c.count, &used);
        ASSERT_TRUE(s) << c.what;
        EXPECT_EQ(s->view(), c.text) << c.what;
        EXPECT_EQ(used, c.used) << c.what;
    }
    // Before BIFF8 there is no option byte.
    const Bytes old{0xE9, 't'};
    uint32_t used = 0;
    EXPECT_EQ(XLSReaderWriter::ReadUnicodeStringOfLength(0x0500, old.data(), 2, 0, 2, &used)->view(), u"\u00E9t");
    EXPECT_EQ(used, 2u);
}

TEST(XLSReadSST, StringsCutByContinueRecordsReadWhole) {
    // "caf" + "\xE9" in 8-bit, then the rest continued in 16-bit: "\u00E9\u0416!".
    Bytes first = SstBody(3, ConcatBytes({Entry8("one"), {0x06, 0x00, 0x00, 'c', 'a', 'f', 0xE9}}));
    // A continued string starts its new record with another option byte, which sets the width of
    // the remaining characters and is not one of them. Four of the 6 characters are in the first
    // record and the last 2 follow here in 16 bits.
    Bytes second{0x01};
    AppendLE16(second, 0x0416);
    AppendLE16(second, '!');
    second = ConcatBytes({second, Entry8("three")});
    BiffStream s = WithSST({{0x00FC, first}, {0x003C, second}}, {0, 1, 2});
    Ref<Workbook> wb = Read(s.bytes);
    ASSERT_TRUE(wb);
    Worksheet* sheet = wb->FindWorksheetByIndex(0);
    EXPECT_EQ(LabelAt(sheet, 0, 0), "one");
    EXPECT_EQ(sheet->GetCell(0, 1)->GetTextValue()->view(), u"caf\u00E9\u0416!");
    EXPECT_EQ(LabelAt(sheet, 0, 2), "three");

    // 16-bit first part, 8-bit continuation with 0xE9.
    Bytes wideFirst{0x03, 0x00, 0x01};
    AppendLE16(wideFirst, 0x0416);
    BiffStream t =
        WithSST({{0x00FC, SstBody(2, wideFirst)}, {0x003C, ConcatBytes({{0x00, 0xE9, 'z'}, Entry8("next")})}}, {0, 1});
    wb = Read(t.bytes);
    ASSERT_TRUE(wb);
    EXPECT_EQ(wb->FindWorksheetByIndex(0)->GetCell(0, 0)->GetTextValue()->view(), u"\u0416\u00E9z");
    EXPECT_EQ(LabelAt(wb->FindWorksheetByIndex(0), 0, 1), "next");

    // Same width on both sides, cut twice, with runs after the characters.
    Bytes runsEntry{0x05, 0x00, 0x08, 0x01, 0x00, 'a', 'b'};
    // The run count stands before the characters but the 4-byte run itself comes after the "e" in
    // the third record. If it were not stepped over, "after" would be read from the wrong offset.
    BiffStream u = WithSST({{0x00FC, SstBody(2, runsEntry)},
                            {0x003C, {0x00, 'c', 'd'}},
                            {0x003C, ConcatBytes({{0x00, 'e', 1, 0, 0, 0}, Entry8("after")})}},
                           {0, 1});
    wb = Read(u.bytes);
    ASSERT_TRUE(wb);
    EXPECT_EQ(LabelAt(wb->FindWorksheetByIndex(0), 0, 0), "abcde");
    EXPECT_EQ(LabelAt(wb->FindWorksheetByIndex(0), 0, 1), "after");

    // Continued right after an entry ends: the next record starts a fresh entry.
    BiffStream v = WithSST({{0x00FC, SstBody(2, Entry8("left"))}, {0x003C, Entry8("right")}}, {1, 0});
    // Here the second record's first byte is the low byte of a new entry's count, 5 for "right".
    // Taking it for an option byte, as in a string cut in the middle, would lose the entry.
    wb = Read(v.bytes);
    ASSERT_TRUE(wb);
    EXPECT_EQ(LabelAt(wb->FindWorksheetByIndex(0), 0, 0), "right");
    EXPECT_EQ(LabelAt(wb->FindWorksheetByIndex(0), 0, 1), "left");
}

TEST(XLSReadSST, IndexesBeyondTheTableAndEntriesPastTheDataGiveEmptyTexts) {
    Bytes cut = SstBody(3, ConcatBytes({Entry8("ok"), {0x40, 0x00, 0x00, 'p', 'a'}}));  // claims 64 characters
    // Index 1 is the cut entry, 2 is counted but has no data, and 70000 lies beyond the count of
    // three. All of them must still give text cells with an empty string, not missing cells.
    BiffStream s = WithSST({{0x00FC, cut}}, {0, 1, 2, 70000});
    Ref<Workbook> wb = Read(s.bytes);
    ASSERT_TRUE(wb);
    Worksheet* sheet = wb->FindWorksheetByIndex(0);
    EXPECT_EQ(LabelAt(sheet, 0, 0), "ok");
    for (uint32_t row = 1; row < 4; ++row) {
        EXPECT_EQ(sheet->GetCellDataType(0, row), 1) << row;
        EXPECT_EQ(LabelAt(sheet, 0, row), "") << row;
    }

    // A huge unique count over a small table never sizes anything by itself.
    Bytes huge;
    AppendLE32(huge, 0xFFFFFFFF);
    AppendLE32(huge, 0xFFFFFFFF);
    huge = ConcatBytes({huge, Entry8("x")});
    // Index 5 is far below the claimed count but past the data, so the end of the data has to stop
    // the search.
    wb = Read(WithSST({{0x00FC, huge}}, {0, 5}).bytes);
    ASSERT_TRUE(wb);
    EXPECT_EQ(LabelAt(wb->FindWorksheetByIndex(0), 0, 0), "x");
    EXPECT_EQ(LabelAt(wb->FindWorksheetByIndex(0), 0, 1), "");
}

TEST(XLSReadSST, TheEntryAtIndex65535IsAnOrdinaryString) {
    XLSInfo info(nullptr, nullptr);
    // The table is held as the SST body without a record header, beginning with its 8 bytes of
    // counts. The 65537 entries have indexes 0 to 65536.
    info.m_sharedStrings.m_sst = SstBody(65537, {});
    for (uint32_t i = 0; i < 65537; ++i) {
        // Each entry's text is its own index, so a wrong lookup names the entry it hit: 65536 cut
        // to 16 bits would return "0".
        Bytes e = Entry8(std::to_string(i));
        info.m_sharedStrings.m_sst.insert(info.m_sharedStrings.m_sst.end(), e.begin(), e.end());
    }
    EXPECT_EQ(XLSReaderWriter::ReadUnicodeStringFromSST(&info, 65535)->toUTF8(), "65535");
    EXPECT_EQ(XLSReaderWriter::ReadUnicodeStringFromSST(&info, 65536)->toUTF8(), "65536");
    EXPECT_EQ(XLSReaderWriter::ReadUnicodeStringFromSST(&info, 0)->toUTF8(), "0");
    EXPECT_EQ(XLSReaderWriter::ReadUnicodeStringFromSST(&info, 65537)->toUTF8(), "");
}

TEST(XLSReadSST, EntryLengths) {
    EXPECT_EQ(XLSReaderWriter::GetSSTEntryLengthEx(4, 0x00, 0, 0), 7u);
    EXPECT_EQ(XLSReaderWriter::GetSSTEntryLengthEx(4, 0x01, 0, 0), 11u);
    // 3 bytes for count and option byte; 14 for the run count (2), the phonetic size (4) and two
    // 4-byte runs; 10 of phonetic data; and 8 for four 16-bit characters, 35 in all.
    EXPECT_EQ(XLSReaderWriter::GetSSTEntryLengthEx(4, 0x0D, 2, 10), 3u + 14 + 10 + 8);
    const Bytes headerCut{0x02, 0x00, 0x08, 0x01};  // run count cut in half
    // Zero means that the length cannot be told. It cannot be mistaken for a real one, since even
    // an empty entry takes 3 bytes.
    EXPECT_EQ(XLSReaderWriter::GetSSTEntryLength(headerCut.data(), 4, 0), 0u);
}

}  // namespace
}  // namespace tsr::biff
