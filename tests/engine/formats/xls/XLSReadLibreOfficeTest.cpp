// End to end: workbooks written by other programs, read by our reader and written back out as
// comma-separated text by the workbook model, equal by value what the writing program itself
// exports (see tests/fixtures/xls/xlsread/NOTE).
#include <gtest/gtest.h>

#include <unistd.h>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "tests/support/CSVTable.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

using Table = tsr::testing::CSVTable;
using tsr::testing::ReadFileText;

std::string Fixture(const std::string& name) { return tsr::testing::FixturePath("xls/xlsread/" + name); }

// A number as either side may show it: thousands separators, a currency symbol, a percent sign;
// decimals receives the count of digits after the point.
std::optional<double> AsNumber(const std::string& text, int* decimals = nullptr) {
    std::string plain;
    double scale = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ',' || c == '$' || c == ' ') continue;
        if (c == '%' && i + 1 == text.size()) {
            scale = 0.01;
            continue;
        }
        if (c >= 0x80) {  // a currency sign such as the euro or the pound
            while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
            continue;
        }
        plain += char(c);
    }
    if (plain.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(plain.c_str(), &end);
    if (end == plain.c_str()) return std::nullopt;
    // A format may add words after the number (0.000" units").
    for (const char* p = end; *p; ++p)
        if (!std::isalpha(static_cast<unsigned char>(*p))) return std::nullopt;
    plain.resize(size_t(end - plain.c_str()));
    if (decimals) {
        const size_t point = plain.find('.');
        const bool exponent = plain.find_first_of("eE") != std::string::npos;
        *decimals = exponent ? 99 : point == std::string::npos ? 0 : int(plain.size() - point - 1);
    }
    return v * scale;
}

// A date, a time or both, in the shapes the two sides write them: 2024-02-29, 12/31/1999 or
// 12/31/99, 29/02/2024 (day first when the first number cannot be a month), a time after or
// instead of the date, with seconds and AM/PM optional.
struct DateTime {
    bool hasDate = false, hasTime = false, twoDigitYear = false;
    int year = 0, month = 0, day = 0;
    int seconds = 0;
};

std::optional<DateTime> AsDateTime(const std::string& text) {
    DateTime t;
    int a = 0, b = 0, c = 0, h = 0, mi = 0, s = 0, n = 0;
    const char* rest = text.c_str();
    if (std::sscanf(rest, "%d-%d-%d%n", &a, &b, &c, &n) == 3 && a > 31) {
        t = {true, false, false, a, b, c, 0};
        rest += n;
    } else if (std::sscanf(rest, "%d/%d/%d%n", &a, &b, &c, &n) == 3) {
        t.hasDate = true;
        t.twoDigitYear = c < 100;
        t.year = c;
        t.month = a > 12 ? b : a;
        t.day = a > 12 ? a : b;
        rest += n;
    }
    while (*rest == ' ') ++rest;
    if (std::sscanf(rest, "%d:%d%n", &h, &mi, &n) == 2) {
        rest += n;
        if (std::sscanf(rest, ":%d%n", &s, &n) == 1) rest += n;
        while (*rest == ' ') ++rest;
        const char m = char(std::toupper(static_cast<unsigned char>(rest[0])));
        if (m == 'P' && h < 12) h += 12;
        if (m == 'A' && h == 12) h = 0;
        if (m == 'A' || m == 'P') rest += 2;
        t.hasTime = true;
        t.seconds = h * 3600 + mi * 60 + s;
    }
    if ((!t.hasDate && !t.hasTime) || *rest != '\0') return std::nullopt;
    return t;
}

// Equal where both sides say something: a two-digit year matches its century-less value, and
// a side that shows no time (its format has none) matches any time of that day.
bool SameDateTime(const DateTime& x, const DateTime& y) {
    if (x.hasDate != y.hasDate) return false;
    if (x.hasDate) {
        const bool twoDigits = x.twoDigitYear || y.twoDigitYear;
        if ((twoDigits ? x.year % 100 != y.year % 100 : x.year != y.year) || x.month != y.month || x.day != y.day)
            return false;
    }
    if (x.hasTime && y.hasTime) return x.seconds == y.seconds;
    return x.hasTime || y.hasTime ? x.hasDate : true;
}

std::string Normalised(std::string text) {
    // Narrow and ordinary no-break spaces (before AM/PM, inside numbers) read as spaces.
    for (const std::string& nbsp : {std::string("\xE2\x80\xAF"), std::string("\xC2\xA0")})
        for (size_t at; (at = text.find(nbsp)) != std::string::npos;) text.replace(at, nbsp.size(), " ");
    if (text == "TRUE") return "1";
    if (text == "FALSE") return "0";
    return text;
}

bool SameValue(const std::string& oursText, const std::string& theirsText) {
    const std::string ours = Normalised(oursText), theirs = Normalised(theirsText);
    if (ours == theirs) return true;
    int shown = 0;
    const auto a = AsNumber(ours, &shown), b = AsNumber(theirs);
    if (a && b) {
        // Our text may be rounded to its format's decimals where the other side wrote the value.
        const double rounding = shown >= 15 ? 0 : 0.5 * std::pow(10.0, -shown);
        return std::fabs(*a - *b) <= rounding + 1e-9 * std::max(1.0, std::fabs(*b));
    }
    const auto da = AsDateTime(ours), db = AsDateTime(theirs);
    return da && db && SameDateTime(*da, *db);
}

std::string WriteCSV(Worksheet* sheet) {
    // The test's shards run at once and several workbooks have a sheet of one name: the process
    // and a count keep their files apart.
    static int written = 0;
    const std::string path = ::testing::TempDir() + "xlsread_" + std::to_string(getpid()) + "_" +
                             std::to_string(++written) + "_" + sheet->GetName()->toUTF8() + ".csv";
    Ref<MutableString> error = MutableString::create();
    Ref<String> name = String::createFromUTF8(path);
    if (!Workbook::WriteWorksheetToCSVFile(sheet, name.get(), error.get()))
        return "<not written: " + error->toUTF8() + ">";
    std::string text = ReadFileText(path);
    std::remove(path.c_str());
    return text;
}

// A cell where the other program's CSV does not show what its file holds: the file's value.
struct Override {
    std::string sheet;
    size_t row, column;  // 1-based
    std::string value;
};

// Every sheet of the workbook equals, by value, the CSV the other program wrote for it.
void ExpectSheetsEqual(Workbook* wb, const std::string& stem, const std::vector<std::string>& sheets,
                       const std::vector<Override>& overrides = {}) {
    ASSERT_EQ(wb->GetWorksheetCount(), sheets.size());
    for (uint32_t i = 0; i < sheets.size(); ++i) {
        Worksheet* sheet = wb->FindWorksheetByIndex(i);
        ASSERT_EQ(sheet->GetName()->toUTF8(), sheets[i]);
        const Table ours = tsr::testing::ParseCSVTable(WriteCSV(sheet));
        const Table theirs = tsr::testing::ParseCSVTable(ReadFileText(Fixture(stem + "-" + sheets[i] + ".csv")));
        EXPECT_EQ(ours.size(), theirs.size()) << sheets[i];
        int mismatches = 0;
        for (size_t r = 0; r < std::max(ours.size(), theirs.size()); ++r) {
            const std::vector<std::string> none;
            const auto& a = r < ours.size() ? ours[r] : none;
            const auto& b = r < theirs.size() ? theirs[r] : none;
            for (size_t c = 0; c < std::max(a.size(), b.size()); ++c) {
                const std::string x = c < a.size() ? a[c] : "";
                std::string y = c < b.size() ? b[c] : "";
                for (const Override& o : overrides)
                    if (o.sheet == sheets[i] && o.row == r + 1 && o.column == c + 1) y = o.value;
                if (!SameValue(x, y) && ++mismatches <= 20)
                    ADD_FAILURE() << sheets[i] << " row " << r + 1 << " column " << c + 1 << ": ours \"" << x
                                  << "\", theirs \"" << y << "\"";
            }
        }
        EXPECT_EQ(mismatches, 0) << sheets[i];
    }
}

TEST(XLSReadLibreOffice, EverySheetEqualsLibreOfficesOwnCSV) {
    Ref<String> path = String::createFromUTF8(Fixture("lo_mixed.xls"));
    WorkbookUIInfo ui;
    ErrorOb error;
    Ref<Workbook> wb = XLSReaderWriter::WorkbookFromXLSFile(path.get(), &error, &ui);
    ASSERT_TRUE(wb);
    // LibreOffice writes an error cell as the formula =#N/A with the cell's own error cached
    // (#DIV/0! in Numbers!C4); formulas are recalculated, so it shows #N/A, as its own CSV does.
    ExpectSheetsEqual(wb.get(), "lo_mixed", {"Chart", "Numbers", "Text", "Layout"});
    EXPECT_EQ(ui.m_uiSelectedTab, 3u);

    // What the CSV cannot show: merges, frozen panes and widths of the layout sheet.
    Worksheet* layout = wb->FindWorksheetByIndex(3);
    bool covered = false;
    int32_t columns = 0, rows = 0;
    uint32_t anchorColumn = 0, anchorRow = 0;
    layout->GetCellMergeInfo(0, 0, false, &covered, &columns, &rows, &anchorColumn, &anchorRow);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(layout->GetMergeInfo()->count(), 2u);
    EXPECT_GT(layout->GetColWidth(0), layout->GetColWidth(1));
    EXPECT_LT(layout->GetColWidth(3), layout->GetColWidth(1));
    EXPECT_GT(layout->GetRowHeight(3), layout->GetRowHeight(2));
}

// Charts drawn over a data sheet are substreams nested in the sheet's own: the sheet's cells are
// LibreOffice's.
TEST(XLSReadLibreOffice, DataSheetWithEmbeddedChartsEqualsLibreOfficesCSV) {
    Ref<String> path = String::createFromUTF8(Fixture("lo_chart.xls"));
    Ref<Workbook> wb = XLSReaderWriter::WorkbookFromXLSFile(path.get(), nullptr, nullptr);
    ASSERT_TRUE(wb);
    ExpectSheetsEqual(wb.get(), "lo_chart", {"Data"});
}

// The formula text of a cell; "cached: <value>" for a cell that kept only its cached result.
std::string FormulaOrCached(Workbook* wb, uint32_t column, uint32_t row) {
    Ref<Cell> cell = wb->FindWorksheetByIndex(0)->GetCell(column, row);
    if (!cell) return "(none)";
    Ref<String> text = cell->GetEditString(true);
    const std::string utf8 = text ? text->toUTF8() : "(null)";
    return cell->GetCellType() == CellBase::CellTypeFormula ? utf8 : "cached: " + utf8;
}

// LibreOffice writes WEEKNUM and ERROR.TYPE under "_xlfn." names. They once kept only their cached
// values and were saved back as constants; now the formulas are decoded and survive a save.
TEST(XLSReadLibreOffice, PrefixedFunctionNamesKeepTheirFormulasThroughASave) {
    Ref<String> path = String::createFromUTF8(Fixture("lo_xlfn.xls"));
    Ref<Workbook> wb = XLSReaderWriter::WorkbookFromXLSFile(path.get(), nullptr, nullptr);
    ASSERT_TRUE(wb);
    ExpectSheetsEqual(wb.get(), "lo_xlfn", {"Functions"});
    ErrorOb error;
    Ref<MutableData> saved = XLSReaderWriter::WorkbookToXLSData(wb.get(), &error, nullptr);
    ASSERT_TRUE(saved);
    Ref<Workbook> again = XLSReaderWriter::WorkbookFromXLSData(saved.get(), nullptr, nullptr);
    ASSERT_TRUE(again);
    const struct {
        uint32_t column, row;
        const char* formula;
    } cells[] = {
        // LibreOffice writes WEEKNUM's default return type into the file.
        {1, 0, "=WEEKNUM(A1,1)"},
        {1, 1, "=ERROR.TYPE(A2)"},
        {1, 2, "=WEEKNUM(A1,2)+1"},
        {1, 3, "=ERROR.TYPE(NA())"},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(FormulaOrCached(wb.get(), c.column, c.row), c.formula);
        EXPECT_EQ(FormulaOrCached(again.get(), c.column, c.row), c.formula);
    }
    again->ClearCache();
    ExpectSheetsEqual(again.get(), "lo_xlfn", {"Functions"});
}

// The workbook stream is found as "Workbook", else as "Book" in any letter case; what is in it
// decides the version, so BIFF8 content under "Book" opens.
TEST(XLSReadLibreOffice, Biff8UnderTheOlderStreamNameOpens) {
    std::string bytes = ReadFileText(Fixture("lo_book.xls"));
    Ref<Data> data = Data::create(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    Ref<Workbook> wb = XLSReaderWriter::WorkbookFromXLSData(data.get(), nullptr, nullptr);
    ASSERT_TRUE(wb);
    ExpectSheetsEqual(wb.get(), "lo_book", {"Functions"});

    const std::u16string book = u"Book";
    const std::string bookName(reinterpret_cast<const char*>(book.data()), book.size() * 2);
    const size_t at = bytes.find(bookName);
    ASSERT_NE(at, std::string::npos);
    for (size_t i = 0; i < book.size(); ++i) bytes[at + 2 * i] = char(std::toupper(bytes[at + 2 * i]));
    Ref<Data> upper = Data::create(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    Ref<Workbook> fromUpper = XLSReaderWriter::WorkbookFromXLSData(upper.get(), nullptr, nullptr);
    ASSERT_TRUE(fromUpper);
    ExpectSheetsEqual(fromUpper.get(), "lo_book", {"Functions"});
}

TEST(XLSReadXlwt, OneNineZeroFourDatesFrozenPanesAndMerges) {
    Ref<String> path = String::createFromUTF8(Fixture("xlwt_1904.xls"));
    Ref<Workbook> wb = XLSReaderWriter::WorkbookFromXLSFile(path.get(), nullptr, nullptr);
    ASSERT_TRUE(wb);
    EXPECT_TRUE(wb->Use1904DateSystem());
    ExpectSheetsEqual(wb.get(), "xlwt_1904", {"Data", "Second"});
    Worksheet* data = wb->FindWorksheetByIndex(0);
    EXPECT_EQ(data->GetFrozenRows(), 1u);
    EXPECT_EQ(data->GetFrozenCols(), 2u);
    EXPECT_DOUBLE_EQ(data->GetColWidth(0), 200);
    bool covered = false;
    int32_t columns = 0, rows = 0;
    uint32_t anchorColumn = 0, anchorRow = 0;
    data->GetCellMergeInfo(0, 6, false, &covered, &columns, &rows, &anchorColumn, &anchorRow);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(rows, 1);
}

std::string Crypt(const std::string& name) { return tsr::testing::FixturePath("xls/crypt/" + name); }

Ref<Workbook> ReadProtected(const std::string& name, WorkbookUIInfo* ui, ErrorOb* error) {
    Ref<String> path = String::createFromUTF8(Crypt(name));
    return XLSReaderWriter::WorkbookFromXLSFile(path.get(), error, ui);
}

TEST(XLSReadPassword, ProtectedWorkbooksOpenOnlyWithTheirPassword) {
    // The plain stream, as another program decrypted it, is what the right password must give.
    const std::string plain = ReadFileText(Crypt("rc4_password.decrypted.Workbook.bin"));
    Ref<Data> plainData = Data::create(plain.data(), plain.size());
    Ref<Workbook> expected = XLSReaderWriter::WorkbookFromXLSData(plainData.get(), nullptr, nullptr);
    ASSERT_TRUE(expected);
    const std::string firstSheet = WriteCSV(expected->FindWorksheetByIndex(0));
    ASSERT_GT(tsr::testing::ParseCSVTable(firstSheet).size(), 1u) << firstSheet;

    WorkbookUIInfo right;
    right.m_psPassword = String::literal(u"tessary-pw");
    ErrorOb error;
    Ref<Workbook> wb = ReadProtected("rc4_password.xls", &right, &error);
    ASSERT_TRUE(wb);
    ASSERT_EQ(wb->GetWorksheetCount(), expected->GetWorksheetCount());
    for (uint32_t i = 0; i < wb->GetWorksheetCount(); ++i)
        EXPECT_EQ(WriteCSV(wb->FindWorksheetByIndex(i)), WriteCSV(expected->FindWorksheetByIndex(i))) << i;

    struct Case {
        const char* what;
        const char16_t* password;  // null: none given
        bool withUI;
        int32_t code;
    };
    for (const Case c : {Case{"wrong", u"not-it", true, 0x8002}, Case{"empty", u"", true, 0x8002},
                         Case{"none", nullptr, true, 0x8000}, Case{"no options", nullptr, false, 0x8003}}) {
        WorkbookUIInfo ui;
        if (c.password) ui.m_psPassword = String::create(std::u16string_view(c.password));
        ErrorOb failed;
        EXPECT_FALSE(ReadProtected("rc4_password.xls", c.withUI ? &ui : nullptr, &failed)) << c.what;
        EXPECT_EQ(failed.GetErrorCode(), c.code) << c.what;
    }

    // The format's default read-only password opens its file without being asked for.
    WorkbookUIInfo none;
    ErrorOb noError;
    wb = ReadProtected("rc4_default_password.xls", &none, &noError);
    ASSERT_TRUE(wb);
    EXPECT_EQ(noError.GetErrorCode(), 0);
    EXPECT_TRUE(none.m_psPassword);
    EXPECT_EQ(WriteCSV(wb->FindWorksheetByIndex(0)), WriteCSV(expected->FindWorksheetByIndex(0)));
}

}  // namespace
}  // namespace tsr
