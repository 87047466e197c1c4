#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/containers/CompoundFile.h"
#include "engine/containers/CompoundFileHelper.h"
#include "engine/containers/MSOffCryptoHelper.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/formats/xlsx/XLSXSpreadsheetModifier.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "tests/engine/containers/EncryptionTestBytes.h"
#include "tests/engine/formats/xlsx/XLSXTestPackages.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using encryptiontest::Bytes;
using testing::PackageEntry;

constexpr int32_t kUntouched = 7;

// Three sheets, the second one active.
std::vector<PackageEntry> entryPointThreeSheets() {
    return {
        {"[Content_Types].xml", testing::XLSXContentTypesXML(
                                    testing::XLSXOverride("/xl/workbook.xml", "spreadsheetml.sheet.main+xml") +
                                    testing::XLSXOverride("/xl/worksheets/sheet1.xml", "spreadsheetml.worksheet+xml") +
                                    testing::XLSXOverride("/xl/worksheets/sheet2.xml", "spreadsheetml.worksheet+xml") +
                                    testing::XLSXOverride("/xl/worksheets/sheet3.xml", "spreadsheetml.worksheet+xml"))},
        {"xl/workbook.xml", testing::XLSXWorkbookXML("<sheet name=\"First\" sheetId=\"1\" r:id=\"rId1\"/>"
                                                     "<sheet name=\"R&amp;D\" sheetId=\"2\" r:id=\"rId2\"/>"
                                                     "<sheet name=\"Third\" sheetId=\"3\" r:id=\"rId3\"/>",
                                                     "<bookViews><workbookView activeTab=\"1\"/></bookViews>")},
        {"xl/_rels/workbook.xml.rels", testing::XLSXWorksheetRelsXML({{"rId1", "worksheets/sheet1.xml"},
                                                                      {"rId2", "worksheets/sheet2.xml"},
                                                                      {"rId3", "worksheets/sheet3.xml"}})},
        {"xl/worksheets/sheet1.xml", testing::XLSXSheetXML("<sheetData/>")},
        {"xl/worksheets/sheet2.xml", testing::XLSXSheetXML("<sheetData/>")},
        {"xl/worksheets/sheet3.xml", testing::XLSXSheetXML("<sheetData/>")},
    };
}

Ref<Data> entryPointArchive(const std::vector<PackageEntry>& entries) { return testing::BuildPackageArchive(entries); }

// A protected package: the fixture's compound file with the archive sealed into it under the
// tests' password, by the same encryption the writer uses.
Ref<Data> entryPointProtected(const std::string& fixture, const Data* archive) {
    const Bytes compound =
        encryptiontest::protectedFileOf(encryptiontest::readFixture(fixture + ".info"),
                                        encryptiontest::readFixture(fixture + ".package"), u"EncryptedPackage", true);
    Ref<Data> bytes = Data::create(compound.data(), compound.size());
    Ref<CompoundFile> file = CompoundFileHelper::ReadCompoundFileFromData(bytes.get(), nullptr);
    if (!file || !MSOffCryptoHelper::SetDecryptedData(file.get(), archive, encryptiontest::password().get()))
        return nullptr;
    return CompoundFileHelper::WriteCompoundFileToData(file.get(), nullptr);
}

Ref<WorkbookUIInfo> entryPointInfo(const char16_t* password) {
    Ref<WorkbookUIInfo> info = make<WorkbookUIInfo>();
    if (password) info->m_psPassword = String::create(std::u16string_view(password));
    return info;
}

std::vector<std::string> entryPointSheetNames(Workbook* workbook) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i)
        names.push_back(workbook->FindWorksheetByIndex(i)->GetName()->toUTF8());
    return names;
}

XLSXDocument* entryPointPackageOf(Workbook* workbook) {
    auto* modifier = dynamic_cast<XLSXSpreadsheetModifier*>(workbook->GetSpreadsheetModifier());
    return modifier ? modifier->m_pXLSXDocument_.get() : nullptr;
}

TEST(XLSXEntryPoints, NothingToReadGivesNullAndLeavesTheErrorAlone) {
    Ref<ErrorOb> error = make<ErrorOb>();
    error->SetErrorCode(kUntouched);
    Ref<Data> empty = Data::create(nullptr, 0);
    EXPECT_FALSE(XLSXReaderWriter::WorkbookFromXLSXData(empty.get(), error.get(), nullptr));
    EXPECT_FALSE(XLSXReaderWriter::WorkbookFromXLSXData(nullptr, error.get(), nullptr));
    EXPECT_FALSE(
        XLSXReaderWriter::WorkbookFromXLSXFile(String::literal(u"/no/such/file.xlsx").get(), error.get(), nullptr));
    // A zip of another kind of document, and bytes that are neither zip nor compound file.
    Ref<Data> other = entryPointArchive({{"word/document.xml", "<w:document/>"}});
    EXPECT_FALSE(XLSXReaderWriter::WorkbookFromXLSXData(other.get(), error.get(), nullptr));
    const std::string text = "plain text, no package";
    Ref<Data> garbage = Data::create(text.data(), text.size());
    EXPECT_FALSE(XLSXReaderWriter::WorkbookFromXLSXData(garbage.get(), error.get(), nullptr));
    // Compound-file signature, then nothing that reads.
    Bytes broken = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    broken.resize(600, 0xFF);
    Ref<Data> damaged = Data::create(broken.data(), broken.size());
    EXPECT_FALSE(XLSXReaderWriter::WorkbookFromXLSXData(damaged.get(), error.get(), entryPointInfo(u"x")));
    EXPECT_EQ(error->GetErrorCode(), kUntouched);
}

TEST(XLSXEntryPoints, PlainPackageGivesEverySheetWithItsPartAndTheActiveTab) {
    Ref<Data> archive = entryPointArchive(entryPointThreeSheets());
    Ref<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXData(archive.get(), nullptr, nullptr);
    ASSERT_TRUE(workbook);
    EXPECT_EQ(entryPointSheetNames(workbook), (std::vector<std::string>{"First", "R&D", "Third"}));
    EXPECT_EQ(workbook->GetSelectedWorksheetIndex(), 1u);
    EXPECT_FALSE(workbook->IsDirty());
    EXPECT_FALSE(workbook->GetLastChange());
    EXPECT_FALSE(workbook->InternalCallsAllowed());
    XLSXDocument* package = entryPointPackageOf(workbook);
    ASSERT_TRUE(package);
    EXPECT_FALSE(package->m_pCompoundFile);
    for (uint32_t i = 0; i < 3; ++i) {
        auto* lowLevel =
            dynamic_cast<LowLevelXLSXWorksheet*>(workbook->FindWorksheetByIndex(i)->GetLowLevelWorksheet());
        ASSERT_TRUE(lowLevel) << i;
        EXPECT_EQ(lowLevel->m_pXLSXWorksheet.get(), package->GetXLSXWorkbook()->GetWorksheet(i)) << i;
    }
}

TEST(XLSXEntryPoints, WorkbookPartWithoutSheetsGivesNoWorksheets) {
    Ref<Data> archive = entryPointArchive(
        {{"[Content_Types].xml",
          testing::XLSXContentTypesXML(testing::XLSXOverride("/xl/workbook.xml", "spreadsheetml.sheet.main+xml"))},
         {"xl/workbook.xml", testing::XLSXWorkbookXML("")}});
    Ref<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXData(archive.get(), nullptr, nullptr);
    ASSERT_TRUE(workbook);
    EXPECT_EQ(workbook->GetWorksheetCount(), 0u);
}

// A dimension claiming the whole grid is a hint the model does not reserve storage for.
TEST(XLSXEntryPoints, WholeGridDimensionIsReadWithoutReservingIt) {
    Ref<Data> archive =
        entryPointArchive(testing::XLSXOneSheetEntries("<dimension ref=\"A1:XFD1048576\"/><sheetData/>"));
    Ref<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXData(archive.get(), nullptr, nullptr);
    ASSERT_TRUE(workbook);
    EXPECT_EQ(entryPointSheetNames(workbook), std::vector<std::string>{"One"});
}

struct ProtectedReadCase {
    const char* fixture;
    const char16_t* password;  // null: no information object
    int32_t code;  // kUntouched when the workbook opens
};

class XLSXEntryPointsProtectedRead : public ::testing::TestWithParam<ProtectedReadCase> {};

TEST_P(XLSXEntryPointsProtectedRead, PasswordDecidesBeforeAnythingIsDecrypted) {
    const ProtectedReadCase& c = GetParam();
    Ref<Data> archive = entryPointArchive(entryPointThreeSheets());
    Ref<Data> sealed = entryPointProtected(c.fixture, archive.get());
    ASSERT_TRUE(sealed);
    Ref<ErrorOb> error = make<ErrorOb>();
    error->SetErrorCode(kUntouched);
    Ref<WorkbookUIInfo> info = c.password ? entryPointInfo(c.password) : nullptr;
    Ref<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXData(sealed.get(), error.get(), info.get());
    EXPECT_EQ(error->GetErrorCode(), c.code);
    if (c.code != kUntouched) {
        EXPECT_FALSE(workbook);
        return;
    }
    ASSERT_TRUE(workbook);
    EXPECT_EQ(entryPointSheetNames(workbook), (std::vector<std::string>{"First", "R&D", "Third"}));
    EXPECT_FALSE(workbook->IsDirty());
    ASSERT_TRUE(entryPointPackageOf(workbook));
    EXPECT_TRUE(entryPointPackageOf(workbook)->m_pCompoundFile);
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, XLSXEntryPointsProtectedRead,
    ::testing::Values(ProtectedReadCase{"agile-sha512-aes256", u"p\u00e4ss-W0rd", kUntouched},
                      ProtectedReadCase{"agile-sha512-aes256", u"p\u00e4ss-w0rd",
                                        XLSXReaderWriter::kXLSXErrorWrongPassword},
                      ProtectedReadCase{"agile-sha512-aes256", u"", XLSXReaderWriter::kXLSXErrorPasswordNeeded},
                      ProtectedReadCase{"agile-sha512-aes256", nullptr, XLSXReaderWriter::kXLSXErrorPasswordNeeded},
                      ProtectedReadCase{"standard-aes128", u"p\u00e4ss-W0rd", kUntouched},
                      ProtectedReadCase{"standard-aes256", u"p\u00e4ss-W0rd", kUntouched},
                      ProtectedReadCase{"standard-aes256", u"password", XLSXReaderWriter::kXLSXErrorWrongPassword},
                      ProtectedReadCase{"standard-aes128", nullptr, XLSXReaderWriter::kXLSXErrorPasswordNeeded}));

TEST(XLSXEntryPoints, EncryptionOfNoKnownSchemeIsUnsupportedWithOrWithoutAPassword) {
    Bytes info = encryptiontest::readFixture("standard-aes128.info");
    info[0] = 3;
    info[2] = 3;
    const Bytes compound = encryptiontest::protectedFileOf(info, encryptiontest::readFixture("standard-aes128.package"),
                                                           u"EncryptedPackage", true);
    Ref<Data> bytes = Data::create(compound.data(), compound.size());
    for (const char16_t* password : {u"", u"p\u00e4ss-W0rd"}) {
        Ref<ErrorOb> error = make<ErrorOb>();
        EXPECT_FALSE(XLSXReaderWriter::WorkbookFromXLSXData(bytes.get(), error.get(), entryPointInfo(password)));
        EXPECT_EQ(error->GetErrorCode(), XLSXReaderWriter::kXLSXErrorUnknownEncryption);
    }
}

TEST(XLSXEntryPoints, NewWorkbookHasOneSheetAndNoPackage) {
    Ref<Workbook> workbook = XLSXReaderWriter::NewWorkbookForXLSX();
    EXPECT_EQ(entryPointSheetNames(workbook), std::vector<std::string>{"Sheet 1"});
    EXPECT_FALSE(workbook->GetSpreadsheetModifier());
}

// Saving a workbook read from a protected package seals it again: under the password given, with
// new salts each time, never in the clear and never without a password.
TEST(XLSXEntryPoints, ProtectedWorkbookIsSavedProtectedUnderFreshKeys) {
    Ref<Data> archive = entryPointArchive(entryPointThreeSheets());
    Ref<Data> sealed = entryPointProtected("agile-sha512-aes256", archive.get());
    ASSERT_TRUE(sealed);
    Ref<WorkbookUIInfo> info = entryPointInfo(u"p\u00e4ss-W0rd");
    Ref<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXData(sealed.get(), nullptr, info.get());
    ASSERT_TRUE(workbook);
    // Held, so that a new package cannot take the read one's memory and pass for it.
    Ref<XLSXDocument> read(entryPointPackageOf(workbook));

    Ref<Data> first = XLSXReaderWriter::WorkbookToXLSXData(workbook, nullptr, info.get());
    ASSERT_TRUE(first);
    XLSXDocument* written = entryPointPackageOf(workbook);
    EXPECT_NE(written, read.get());
    EXPECT_FALSE(workbook->FindWorksheetByIndex(0)->GetLowLevelWorksheet());
    Ref<Data> second = XLSXReaderWriter::WorkbookToXLSXData(workbook, nullptr, info.get());
    ASSERT_TRUE(second);
    for (const Data* saved : {first.get(), second.get()}) {
        ASSERT_GE(saved->length(), 8u);
        EXPECT_EQ(saved->bytes()[0], 0xD0);
        Ref<ErrorOb> error = make<ErrorOb>();
        EXPECT_FALSE(XLSXReaderWriter::WorkbookFromXLSXData(saved, error.get(), entryPointInfo(u"other")));
        EXPECT_EQ(error->GetErrorCode(), XLSXReaderWriter::kXLSXErrorWrongPassword);
        Ref<Workbook> again = XLSXReaderWriter::WorkbookFromXLSXData(saved, nullptr, info.get());
        ASSERT_TRUE(again);
        EXPECT_EQ(entryPointSheetNames(again), (std::vector<std::string>{"First", "R&D", "Third"}));
    }
    auto infoStreamOf = [](const Data* saved) {
        Ref<CompoundFile> file = CompoundFileHelper::ReadCompoundFileFromData(saved, nullptr);
        uint32_t length = 0;
        const uint8_t* bytes = file ? file->GetStreamData(String::literal(u"\\EncryptionInfo"), &length) : nullptr;
        return bytes ? Bytes(bytes, bytes + length) : Bytes{};
    };
    EXPECT_FALSE(infoStreamOf(first).empty());
    EXPECT_NE(infoStreamOf(first), infoStreamOf(second));

    // Without a password nothing is written, to bytes or to a file.
    testing::TemporaryFolder folder;
    const std::string path = folder.native("clear.xlsx");
    Ref<WorkbookUIInfo> emptyPassword = entryPointInfo(u"");
    for (WorkbookUIInfo* without : {static_cast<WorkbookUIInfo*>(nullptr), emptyPassword.get()}) {
        Ref<ErrorOb> error = make<ErrorOb>();
        EXPECT_FALSE(XLSXReaderWriter::WorkbookToXLSXData(workbook, error.get(), without));
        EXPECT_EQ(error->GetErrorCode(), XLSXReaderWriter::kXLSXErrorPasswordNeeded);
        EXPECT_FALSE(XLSXReaderWriter::WorkbookToXLSXFile(workbook, String::fromUTF8(path).get(), nullptr, without));
    }
    EXPECT_TRUE(folder.entries().empty());
    ASSERT_TRUE(XLSXReaderWriter::WorkbookToXLSXFile(workbook, String::fromUTF8(path).get(), nullptr, info.get()));
    const Bytes file = testing::ReadFileBytes(path);
    ASSERT_GE(file.size(), 8u);
    EXPECT_EQ(file[0], 0xD0);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"clear.xlsx"});
}

TEST(XLSXEntryPoints, PlainOrNewWorkbookIsSavedAsAZipPackage) {
    testing::TemporaryFolder folder;
    Ref<Data> archive = entryPointArchive(entryPointThreeSheets());
    Ref<Workbook> read = XLSXReaderWriter::WorkbookFromXLSXData(archive.get(), nullptr, nullptr);
    ASSERT_TRUE(read);
    Ref<Workbook> made = XLSXReaderWriter::NewWorkbookForXLSX();
    for (Workbook* workbook : {read.get(), made.get()}) {
        const std::vector<std::string> names = entryPointSheetNames(workbook);
        workbook->SetDirty();
        Ref<Data> bytes = XLSXReaderWriter::WorkbookToXLSXData(workbook, nullptr, nullptr);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->bytes()), 2), "PK");
        EXPECT_FALSE(workbook->IsDirty());
        Ref<Workbook> again = XLSXReaderWriter::WorkbookFromXLSXData(bytes.get(), nullptr, nullptr);
        ASSERT_TRUE(again);
        EXPECT_EQ(entryPointSheetNames(again), names);
    }
    // A save that is not to mark the workbook clean leaves it dirty, and the internal-calls
    // setting as it was.
    Ref<WorkbookUIInfo> keepDirty = entryPointInfo(nullptr);
    keepDirty->m_bSetCleanOnSave = false;
    read->SetDirty();
    const std::string path = folder.native("book.xlsx");
    ASSERT_TRUE(XLSXReaderWriter::WorkbookToXLSXFile(read, String::fromUTF8(path).get(), nullptr, keepDirty.get()));
    EXPECT_TRUE(read->IsDirty());
    EXPECT_FALSE(read->InternalCallsAllowed());
    EXPECT_EQ(testing::ReadFileText(path).substr(0, 2), "PK");
    // A file that cannot be written leaves nothing behind.
    EXPECT_FALSE(XLSXReaderWriter::WorkbookToXLSXFile(read, String::fromUTF8(folder.native("no/such/dir/b.xlsx")).get(),
                                                      nullptr, nullptr));
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"book.xlsx"});
}

}  // namespace
}  // namespace tsr
