// The program on SpreadsheetML packages: conversion against LibreOffice's own export, the format
// told by content, protected packages (Standard and Agile) with every password outcome, and a
// protected package saved again as one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TessaryRunner.h"
#include "engine/containers/CompoundFile.h"
#include "engine/containers/CompoundFileHelper.h"
#include "tests/engine/containers/EncryptionTestBytes.h"
#include "tests/support/CSVTable.h"
#include "tests/support/ExternalTools.h"

namespace tsr::testing {
namespace {

std::string XLSXFixture(const std::string& name) { return FixturePath("xlsx/" + name); }

const char* const kXLSXPassword = "p\xC3\xA4ss-W0rd";
const Environment kWithXLSXPassword = {{"TESSARY_PASSWORD", kXLSXPassword}};

struct XLSXSheetCase {
    const char* workbook;
    const char* sheet;
    const char* expected;  // LibreOffice's CSV of the sheet, cells as shown
    // A cell (1-based) where the two programs show the same value differently, and what we show.
    size_t row = 0, column = 0;
    const char* ours = nullptr;
};

class TessaryXLSXConvert : public ::testing::TestWithParam<XLSXSheetCase> {};

TEST_P(TessaryXLSXConvert, EverySheetEqualsLibreOfficeExport) {
    const XLSXSheetCase& c = GetParam();
    const TessaryRun run = RunTessary({"cat", XLSXFixture(c.workbook), "--sheet", c.sheet});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Trailing empty fields and rows count: the text covers the same range as LibreOffice's, not
    // more (a border or formatted blank past the values adds nothing).
    CSVTable expected = ParseCSVTable(ReadFileText(XLSXFixture(c.expected)), CSVBlanks::Kept);
    if (c.ours) {
        ASSERT_LT(c.row - 1, expected.size());
        ASSERT_LT(c.column - 1, expected[c.row - 1].size());
        expected[c.row - 1][c.column - 1] = c.ours;
    }
    ExpectSameCSVValues(ParseCSVTable(run.out, CSVBlanks::Kept), expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Workbooks, TessaryXLSXConvert,
                         ::testing::Values(XLSXSheetCase{"lo.xlsx", "Summary", "lo-Summary.csv"},
                                           XLSXSheetCase{"lo.xlsx", "R&D", "lo-R&D.csv"},
                                           XLSXSheetCase{"lo.xlsx", "Shared", "lo-Shared.csv"},
                                           // Built-in format 14 is "m/d/yy" here; LibreOffice shows
                                           // it as its locale's date with four year digits.
                                           XLSXSheetCase{"openpyxl.xlsx", "Data", "openpyxl-Data.csv", 2, 4, "2/29/24"},
                                           XLSXSheetCase{"openpyxl.xlsx", "R&D", "openpyxl-R&D.csv"},
                                           XLSXSheetCase{"openpyxl.xlsx", "Shared", "openpyxl-Shared.csv"}));

TEST(TessaryXLSX, InfoNamesTheFormatTheSchemeAndEverySheet) {
    struct Case {
        const char* file;
        const char* format;
        const char* protection;
        // What a protected package turns out to hold, told once it is decrypted.
        const char* content;
    };
    for (const Case& c : {Case{"lo.xlsx", "SpreadsheetML package (XLSX)", "none", nullptr},
                          Case{"lo-agile-sha512-aes256.xlsx", "password-protected office package",
                               "Agile encryption (SHA512, AES-256)", "SpreadsheetML package (XLSX)"},
                          Case{"lo-standard-aes128.xlsx", "password-protected office package",
                               "Standard encryption (SHA1, AES-128)", "SpreadsheetML package (XLSX)"}}) {
        SCOPED_TRACE(c.file);
        const std::string path = XLSXFixture(c.file);
        const TessaryRun run = RunTessary({"info", path}, kWithXLSXPassword);
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<std::string> expected = {"file: " + path, std::string("format: ") + c.format,
                                             std::string("password protection: ") + c.protection};
        if (c.content) expected.push_back(std::string("content: ") + c.content);
        for (const char* line : {"sheets: 3", "  1. Summary: A1:E5", "  2. R&D: A1:C2", "  3. Shared: A1:E3"})
            expected.push_back(line);
        EXPECT_EQ(OutputLines(run.out), expected) << run.out;
    }
    // The scheme is told before any password is asked for.
    const TessaryRun locked = RunTessary({"info", XLSXFixture("lo-agile-sha512-aes256.xlsx")});
    EXPECT_EQ(locked.status, 1);
    EXPECT_NE(locked.out.find("password protection: Agile encryption (SHA512, AES-256)\n"), std::string::npos);
}

TEST(TessaryXLSX, ProtectedPackageOpensOnlyWithItsPassword) {
    const TessaryRun plain = RunTessary({"cat", XLSXFixture("lo.xlsx")});
    ASSERT_EQ(plain.status, 0) << plain.err;
    for (const char* file : {"lo-agile-sha512-aes256.xlsx", "lo-standard-aes128.xlsx"}) {
        SCOPED_TRACE(file);
        const std::string path = XLSXFixture(file);
        const TessaryRun right = RunTessary({"cat", path}, kWithXLSXPassword);
        EXPECT_EQ(right.status, 0) << right.err;
        EXPECT_EQ(right.out, plain.out);
        const TessaryRun wrong = RunTessary({"cat", path}, {{"TESSARY_PASSWORD", "pass-W0rd"}});
        EXPECT_EQ(wrong.status, 1);
        EXPECT_EQ(wrong.err, "tessary: " + path + ": wrong password\n");
        const TessaryRun none = RunTessary({"cat", path});
        EXPECT_EQ(none.status, 1);
        EXPECT_EQ(none.err.rfind("tessary: " + path + ": password needed (", 0), 0u) << none.err;
        EXPECT_EQ(none.out, "");
    }
}

// A wrong password for a protected package is known only once the key is derived, which takes
// seconds at a high spin count: on a terminal, info shows the progress line meanwhile, as the
// converters do, and clears it before the error.
TEST(TessaryXLSX, InfoShowsItsProgressWhileAProtectedPackageIsOpened) {
    TemporaryFolder folder;
    const std::string passwordFile = folder.native("wrong");
    WriteFileText(passwordFile, "pass-W0rd\n");
    const std::string path = XLSXFixture("lo-agile-sha512-aes256.xlsx");
    // No prompt comes: the answer text is never looked for.
    const TessaryRun run = RunTessaryOnTerminal({"info", "--password-file", passwordFile, path}, "\x01", "");
    EXPECT_EQ(run.status, 1);
    const size_t header = run.out.find("password protection: Agile encryption (SHA512, AES-256)");
    const size_t progress = run.out.find("\r\033[Kreading " + path + "\xE2\x80\xA6");
    const size_t cleared = run.out.find("\r\033[Ktessary: " + path + ": wrong password");
    ASSERT_NE(header, std::string::npos) << run.out;
    ASSERT_NE(progress, std::string::npos) << run.out;
    ASSERT_NE(cleared, std::string::npos) << run.out;
    EXPECT_LT(header, progress);
    EXPECT_LT(progress, cleared);
}

// A zip package with a workbook part is a workbook whatever it is called.
TEST(TessaryXLSX, ContentDecidesTheFormat) {
    TemporaryFolder folder;
    const std::string named = folder.native("book.xls");
    const std::string unnamed = folder.native("data");
    std::filesystem::copy_file(XLSXFixture("lo.xlsx"), named);
    std::filesystem::copy_file(XLSXFixture("lo.xlsx"), unnamed);
    const TessaryRun plain = RunTessary({"cat", XLSXFixture("lo.xlsx")});
    for (const std::string& path : {named, unnamed}) {
        const TessaryRun run = RunTessary({"cat", path});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, plain.out);
    }
}

// Each way a package can fail: status 1 and one line naming the file and the cause.
TEST(TessaryXLSX, EachPackageFailureNamesItsCause) {
    TemporaryFolder folder;
    using encryptiontest::protectedFileOf;
    using encryptiontest::readFixture;
    // The encryption fixtures hold a package with content types only: no workbook part.
    const std::string noWorkbook = folder.native("encrypted.xlsx");
    WriteFileBytes(noWorkbook, protectedFileOf(readFixture("agile-sha1-aes128.info"),
                                               readFixture("agile-sha1-aes128.package"), u"EncryptedPackage", true));
    // Version 3.3 encryption information: neither scheme.
    std::vector<uint8_t> extensible = readFixture("standard-aes128.info");
    extensible[0] = 3;
    extensible[2] = 3;
    const std::string unknown = folder.native("unknown.xlsx");
    WriteFileBytes(unknown,
                   protectedFileOf(extensible, readFixture("standard-aes128.package"), u"EncryptedPackage", true));
    // Agile with a spin count past what a key derivation may take.
    std::vector<uint8_t> slow = readFixture("agile-sha512-aes256.info");
    const std::string spin = "spinCount=\"1000\"";
    const auto at = std::search(slow.begin(), slow.end(), spin.begin(), spin.end());
    ASSERT_NE(at, slow.end());
    const std::string slower = "spinCount=\"99999999\"";
    slow.insert(slow.erase(at, at + std::ptrdiff_t(spin.size())), slower.begin(), slower.end());
    const std::string tooSlow = folder.native("slow.xlsx");
    WriteFileBytes(tooSlow,
                   protectedFileOf(slow, readFixture("agile-sha512-aes256.package"), u"EncryptedPackage", true));
    // Agile whose key data and password key encryptor disagree on the key size, and one whose
    // spin count is no number: damaged information, whatever the password.
    auto agileEdited = [&](const std::string& from, const std::string& to, const char* name) {
        std::vector<uint8_t> info = readFixture("agile-sha512-aes256.info");
        const auto found = std::search(info.begin(), info.end(), from.begin(), from.end());
        EXPECT_NE(found, info.end()) << from;
        if (found != info.end())
            info.insert(info.erase(found, found + std::ptrdiff_t(from.size())), to.begin(), to.end());
        const std::string path = folder.native(name);
        WriteFileBytes(path,
                       protectedFileOf(info, readFixture("agile-sha512-aes256.package"), u"EncryptedPackage", true));
        return path;
    };
    const std::string keySizes = agileEdited("keyBits=\"256\"", "keyBits=\"128\"", "key-sizes.xlsx");
    const std::string spinText = agileEdited(spin, "spinCount=\"1e3\"", "spin-text.xlsx");
    // Standard encryption whose header names RC4 (algorithm 0x6801, the AES flag off).
    std::vector<uint8_t> rc4 = readFixture("standard-aes128.info");
    ASSERT_GT(rc4.size(), 24u);
    rc4[4] &= ~0x20;
    rc4[12] &= ~0x20;
    rc4[20] = 0x01;
    rc4[21] = 0x68;
    const std::string standardRC4 = folder.native("standard-rc4.xlsx");
    WriteFileBytes(standardRC4,
                   protectedFileOf(rc4, readFixture("standard-aes128.package"), u"EncryptedPackage", true));
    const std::string damagedZip = folder.native("damaged.xlsx");
    WriteFileText(damagedZip, std::string("PK\x03\x04", 4) + std::string(200, '\x7F'));
    const std::string otherZip = folder.native("other.xlsx");
    std::filesystem::copy_file(FixturePath("containers/infozip.zip"), otherZip);

    struct Case {
        std::string file;
        Environment environment;
        std::string cause;
    };
    const Case cases[] = {
        {noWorkbook, kWithXLSXPassword,
         "not a presentation, document or workbook package once decrypted (it names no main part)"},
        {unknown, kWithXLSXPassword, "unsupported: an unknown password protection scheme"},
        {unknown, {}, "unsupported: an unknown password protection scheme"},
        {tooSlow, kWithXLSXPassword, "unsupported password protection (Agile encryption (SHA512, AES-256))"},
        {keySizes, kWithXLSXPassword, "damaged encryption information"},
        {keySizes, {}, "damaged encryption information"},
        {spinText, kWithXLSXPassword, "damaged encryption information"},
        {standardRC4, kWithXLSXPassword, "unsupported (Standard encryption with RC4)"},
        {standardRC4, {}, "unsupported (Standard encryption with RC4)"},
        {damagedZip, {}, "damaged: the zip archive ends inside a record"},
        {otherZip, {}, "not a presentation, document or workbook package (it names no main part)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + ": " + c.cause);
        const TessaryRun run = RunTessary({"convert", c.file, folder.native("out.csv")}, c.environment);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "tessary: " + c.file + ": " + c.cause + "\n");
        EXPECT_FALSE(std::filesystem::exists(folder.native("out.csv")));
    }
    // The cipher is named as the header names it, not taken for AES.
    EXPECT_NE(RunTessary({"info", standardRC4}).out.find("password protection: Standard encryption (SHA1, RC4)\n"),
              std::string::npos);
}

std::vector<uint8_t> XLSXEncryptionInfoOf(const std::string& path) {
    Ref<CompoundFile> file = CompoundFileHelper::ReadCompoundFile(String::fromUTF8(path).get(), nullptr);
    uint32_t length = 0;
    const uint8_t* bytes = file ? file->GetStreamData(String::literal(u"\\EncryptionInfo"), &length) : nullptr;
    return bytes ? std::vector<uint8_t>(bytes, bytes + length) : std::vector<uint8_t>{};
}

// Saved as .xlsx, a protected workbook stays protected under the same password and scheme, with
// new salts each time, in a file only its owner may read; another tool opens it.
TEST(TessaryXLSX, ProtectedPackageSavedAsXLSXStaysProtected) {
    TemporaryFolder folder;
    const std::string first = folder.native("first.xlsx");
    const std::string second = folder.native("second.xlsx");
    const std::string source = XLSXFixture("lo-agile-sha512-aes256.xlsx");
    for (const std::string& out : {first, second}) {
        const TessaryRun run = RunTessary({"convert", source, out}, kWithXLSXPassword);
        ASSERT_EQ(run.status, 0) << run.err;
        struct stat info {};
        ASSERT_EQ(::stat(out.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    const TessaryRun shown = RunTessary({"info", first}, kWithXLSXPassword);
    EXPECT_NE(shown.out.find("password protection: Agile encryption (SHA512, AES-256)\n"), std::string::npos)
        << shown.out;
    // Compared as tables: the source's empty rows with a height of their own are not written back.
    EXPECT_EQ(ParseCSVTable(RunTessary({"cat", first}, kWithXLSXPassword).out),
              ParseCSVTable(RunTessary({"cat", XLSXFixture("lo.xlsx")}).out));
    EXPECT_EQ(RunTessary({"cat", first}).status, 1);
    const std::vector<uint8_t> firstInfo = XLSXEncryptionInfoOf(first);
    EXPECT_FALSE(firstInfo.empty());
    EXPECT_NE(firstInfo, XLSXEncryptionInfoOf(second));

    if (!HavePythonModule("msoffcrypto")) GTEST_SKIP() << "msoffcrypto-tool is needed to open the saved file";
    const std::string plain = folder.native("plain.xlsx");
    const ToolRun tool = RunShell(PythonProgram() +
                                  " -c 'import msoffcrypto,sys; f=msoffcrypto.OfficeFile(open(sys.argv[1],\"rb\")); "
                                  "f.load_key(password=sys.argv[3]); f.decrypt(open(sys.argv[2],\"wb\"))' '" +
                                  first + "' '" + plain + "' '" + kXLSXPassword + "'");
    ASSERT_EQ(tool.status, 0) << tool.output;
    EXPECT_EQ(ParseCSVTable(RunTessary({"cat", plain}).out),
              ParseCSVTable(RunTessary({"cat", XLSXFixture("lo.xlsx")}).out));
}

// A round trip through each format keeps the values: .xlsx to .xlsx and .xls, and back.
TEST(TessaryXLSX, RoundTripsThroughEachFormatKeepTheValues) {
    TemporaryFolder folder;
    const std::string source = XLSXFixture("openpyxl.xlsx");
    const std::string again = folder.native("again.xlsx");
    const std::string binary = folder.native("binary.xls");
    const std::string back = folder.native("back.xlsx");
    ASSERT_EQ(RunTessary({"convert", source, again}).status, 0);
    ASSERT_EQ(RunTessary({"convert", source, binary}).status, 0);
    ASSERT_EQ(RunTessary({"convert", binary, back}).status, 0);
    for (const char* sheet : {"Data", "R&D", "Shared"}) {
        SCOPED_TRACE(sheet);
        const TessaryRun original = RunTessary({"cat", source, "--sheet", sheet});
        ASSERT_EQ(original.status, 0) << original.err;
        for (const std::string& copy : {again, binary, back}) {
            const TessaryRun run = RunTessary({"cat", copy, "--sheet", sheet});
            EXPECT_EQ(run.status, 0) << copy << ": " << run.err;
            ExpectSameCSVValues(ParseCSVTable(run.out), ParseCSVTable(original.out), 1e-12);
        }
    }
}

}  // namespace
// A workbook's charts, comments and pictures are not in the model: a copy in another format names
// them on one line of standard error, and succeeds; a package saved again keeps them, as an
// independent reader finds them.
TEST(TessaryXLSX, PartsTheModelDoesNotHoldAreNamedOrKept) {
    TemporaryFolder folder;
    // A binary workbook's charts, comments and pictures reach no package or text copy; a binary
    // copy keeps the pictures and a binary workbook's charts, and is short of the rest.
    const struct {
        const char* source;
        const char* out;
        const char* lost;
    } named[] = {
        {"xlsx/kept/parts.xlsx", "copy.xls", "1 chart, 2 comments"},
        {"xlsx/kept/parts.xlsx", "copy.csv", "1 chart, 2 comments, 1 picture"},
        {"xls/kept/lo-parts.xls", "copy.xlsx", "2 charts, 3 comments, 1 picture"},
        {"xls/kept/lo-parts.xls", "copy.xls", "3 comments"},
        {"xls/kept/lo-parts.xls", "copy.csv", "2 charts, 3 comments, 1 picture"},
    };
    for (const auto& c : named) {
        SCOPED_TRACE(std::string(c.source) + " to " + c.out);
        const std::string path = folder.native(c.out);
        const TessaryRun run = RunTessary({"convert", FixturePath(c.source), path});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "tessary: " + path + ": not carried over: " + c.lost + "\n");
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    const std::string counter = FixturePath("xlsx/kept/count_kept_parts.py");
    for (const char* source : {"xlsx/kept/parts.xlsx", "xlsx/kept/lo-parts.xlsx"}) {
        SCOPED_TRACE(source);
        const std::string path = folder.native("copy.xlsx");
        const TessaryRun run = RunTessary({"convert", FixturePath(source), path});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const ToolRun original = RunPythonChecker(counter + " " + FixturePath(source));
        if (original.status == kToolMissing) GTEST_SKIP() << "openpyxl is not installed";
        const ToolRun copy = RunPythonChecker(counter + " " + path);
        EXPECT_EQ(copy.status, 0) << copy.output;
        EXPECT_EQ(copy.output, original.output);
    }
    // A part to carry over whose data no longer decompresses fails the save with the part named,
    // and writes nothing.
    std::vector<uint8_t> damaged = ReadFileBytes(FixturePath("xlsx/kept/lo-parts.xlsx"));
    const std::string name = "xl/charts/chart1.xml";
    const auto at = std::search(damaged.begin(), damaged.end(), name.begin(), name.end());
    ASSERT_NE(at, damaged.end());
    const size_t header = size_t(at - damaged.begin()) - 30;
    const size_t data = header + 30 + name.size() + (damaged[header + 28] | damaged[header + 29] << 8);
    damaged[data + 50] ^= 0xFF;
    WriteFileBytes(folder.native("damaged.xlsx"), damaged);
    const TessaryRun refused = RunTessary({"convert", folder.native("damaged.xlsx"), folder.native("out.xlsx")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("tessary: " + folder.native("out.xlsx") +
                               ": not written: the workbook's package is damaged (xl/charts/chart1.xml does not "
                               "decompress"),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(std::filesystem::exists(folder.native("out.xlsx")));
    // A workbook without them converts without the line.
    const TessaryRun plain = RunTessary({"convert", FixturePath("xlsx/lo.xlsx"), folder.native("plain.xlsx")});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err, "");
}

// Every kind of conditional format a package holds, and the look each rule gives, is there as
// openpyxl reads it after a conversion to .xlsx.
TEST(TessaryXLSX, ConditionalFormatsSurviveAConversion) {
    TemporaryFolder folder;
    const std::string source = FixturePath("xlsx/kept/conditional-formats.xlsx");
    const std::string lister = FixturePath("xlsx/kept/list_conditional_formats.py");
    const ToolRun original = RunPythonChecker(lister + " " + source);
    if (original.status == kToolMissing) GTEST_SKIP() << "openpyxl is not installed";
    ASSERT_EQ(original.status, 0) << original.output;
    ASSERT_NE(original.output.find("iconSet"), std::string::npos) << original.output;
    const std::string path = folder.native("copy.xlsx");
    const TessaryRun run = RunTessary({"convert", source, path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const ToolRun copy = RunPythonChecker(lister + " " + path);
    EXPECT_EQ(copy.status, 0) << copy.output;
    EXPECT_EQ(copy.output, original.output);
}

}  // namespace tsr::testing
