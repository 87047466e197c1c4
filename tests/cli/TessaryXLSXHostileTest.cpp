// The program on damaged and hostile packages (tests/fixtures/xlsx/hostile, made by
// make_hostile.py from a LibreOffice workbook): each is refused with one line naming the part and
// the cause and status 1, or read whole, or read with a warning line for what was left out, never
// shown as an empty sheet with status 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TessaryRunner.h"
#include "platform/foundation/MemoryChecking.h"
#include "tests/support/CSVTable.h"

namespace tsr::testing {
namespace {

std::string HostileFixture(const std::string& name) { return FixturePath("xlsx/hostile/" + name); }

struct HostileCase {
    const char* file;
    int status;
    // What the program says on standard error after "tessary: FILE: ".
    const char* said;
};

class TessaryXLSXHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(TessaryXLSXHostile, SaysWhatItRefusedOrLeftOut) {
    const HostileCase& c = GetParam();
    TemporaryFolder folder;
    const std::string path = HostileFixture(c.file);
    const std::string out = folder.native("out.csv");
    const TessaryRun run = RunTessary({"convert", path, out});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, *c.said ? "tessary: " + path + ": " + c.said + "\n" : std::string());
    EXPECT_EQ(std::filesystem::exists(out), c.status == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Packages, TessaryXLSXHostile,
    ::testing::Values(
        // Parts that do not decompress.
        HostileCase{"crc-mismatch.xlsx", 1, "damaged: xl/worksheets/sheet1.xml does not decompress (CRC mismatch)"},
        HostileCase{"descriptor-uncompressed-size.xlsx", 1,
                    "damaged: xl/worksheets/sheet1.xml does not decompress (less data than the declared size)"},
        HostileCase{"descriptor-compressed-size.xlsx", 1,
                    "damaged: xl/worksheets/sheet1.xml has no data descriptor whose compressed size matches its data"},
        HostileCase{"method-12.xlsx", 1,
                    "unsupported: xl/worksheets/sheet1.xml is compressed with method 12 (bzip2), which is not read"},
        HostileCase{"size-beyond-declared.xlsx", 1,
                    "damaged: xl/worksheets/sheet1.xml does not decompress (more data than the declared size)"},
        HostileCase{"entry-over-cap.xlsx", 1,
                    "unsupported: xl/worksheets/sheet1.xml is larger than 512 MiB uncompressed"},
        HostileCase{"package-over-cap.xlsx", 1, "unsupported: the package is larger than 2 GiB uncompressed"},
        // XML that does not parse.
        HostileCase{"row-nesting.xlsx", 1,
                    "damaged: xl/worksheets/sheet1.xml is not well-formed XML (nesting deeper than 4,096)"},
        HostileCase{"deep-tree.xlsx", 1,
                    "damaged: xl/worksheets/sheet1.xml is not well-formed XML (nesting deeper than 4,096)"},
        HostileCase{"rels-nesting.xlsx", 1,
                    "damaged: xl/_rels/workbook.xml.rels is not well-formed XML (nesting deeper than 4,096)"},
        HostileCase{
            "doctype-nested.xlsx", 1,
            "damaged: xl/worksheets/sheet1.xml holds a document type declaration (DOCTYPE), which is never read"},
        HostileCase{
            "doctype-recursive.xlsx", 1,
            "damaged: xl/worksheets/sheet1.xml holds a document type declaration (DOCTYPE), which is never read"},
        HostileCase{
            "doctype-external.xlsx", 1,
            "damaged: xl/worksheets/sheet1.xml holds a document type declaration (DOCTYPE), which is never read"},
        HostileCase{"reference-0.xlsx", 1,
                    "damaged: xl/sharedStrings.xml is not well-formed XML (&#0; names no XML character)"},
        HostileCase{"reference-x110000.xlsx", 1,
                    "damaged: xl/sharedStrings.xml is not well-formed XML (&#x110000; names no XML character)"},
        HostileCase{"reference-99999999999.xlsx", 1,
                    "damaged: xl/sharedStrings.xml is not well-formed XML (&#99999999999; names no XML character)"},
        // Relationship targets that name no sheet part.
        HostileCase{"target-parent.xlsx", 1,
                    "damaged: the sheet \"Summary\" points to \"../../../etc/passwd\", no part of the package"},
        HostileCase{"target-absolute.xlsx", 1,
                    "damaged: the sheet \"Summary\" points to \"/etc/passwd\", no part of the package"},
        HostileCase{"target-file-uri.xlsx", 1,
                    "damaged: the sheet \"Summary\" points to \"file:///etc/passwd\", no part of the package"},
        HostileCase{"target-empty.xlsx", 1, "damaged: the sheet \"Summary\" points to \"\", no part of the package"},
        HostileCase{"target-backslash.xlsx", 1,
                    "damaged: the sheet \"Summary\" points to \"..\\..\\..\\etc\\passwd\", no part of the package"},
        HostileCase{"target-relationships.xlsx", 1,
                    "damaged: xl/_rels/workbook.xml.rels is no sheet part (the sheet \"Summary\" points to it)"},
        // Cells the sheet cannot hold are left out, and said so; the rest is read.
        HostileCase{"past-the-grid.xlsx", 0,
                    "warning: xl/worksheets/sheet1.xml: 3 cells left out (the first, XFE1, lies past the last column, "
                    "XFD)"},
        HostileCase{"string-index-past-table.xlsx", 0,
                    "warning: xl/worksheets/sheet1.xml: 2 cells left empty (the first, A9, names shared string 99 of "
                    "a table of 9)"},
        // Entries of one name.
        HostileCase{"duplicate-in-directory.xlsx", 1,
                    "damaged: the package holds two entries named xl/worksheets/sheet1.xml"},
        HostileCase{"names-disagree.xlsx", 1,
                    "damaged: the central directory names xl/worksheets/sheet1.xml where the local header names "
                    "xl/worksheets/sheetX.xml"},
        // Read whole.
        HostileCase{"deep-formula.xlsx", 0, ""}, HostileCase{"appended-update.xlsx", 0, ""},
        HostileCase{"force-zip64.xlsx", 0, ""}, HostileCase{"zip64-directory.xlsx", 0, ""}));

// A package whose content types call it a workbook but whose parts no relationship finds gets the
// verdict info and cat give it whatever it is converted to: the page outputs said a workbook
// converts to .pdf and then that only a workbook does.
TEST(TessaryXLSXHostileOutputs, APackageWithoutItsPartsGetsOneVerdictForEveryOutput) {
    TemporaryFolder folder;
    const std::string path = HostileFixture("backslash-names.xlsx");
    const std::string said = "tessary: " + path + ": not a presentation, document or workbook package (it names no main part)\n";
    EXPECT_EQ(RunTessary({"info", path}).err, said);
    for (const char* extension : {".csv", ".xlsx", ".xls", ".pdf", ".png"}) {
        SCOPED_TRACE(extension);
        const std::string out = folder.native(std::string("out") + extension);
        const TessaryRun run = RunTessary({"convert", path, out});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, said);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

std::string HostileFirstSheet(const std::string& path) {
    const TessaryRun run = RunTessary({"cat", path});
    EXPECT_EQ(run.status, 0) << path << ": " << run.err;
    return run.out;
}

// What the packages read whole hold: the workbook they were made from, with the row each adds.
// A shared string of 1 MiB named by 4,200 cells would be 4.4 GB of comma-separated text: refused
// by the texts' lengths before any of it is made (it once wrote 4 GiB first), and no file is left.
TEST(TessaryXLSXHostileContent, SharedStringsPastWhatAFileHoldsAreRefusedAtOnce) {
    TemporaryFolder folder;
    const std::string out = folder.native("out.csv");
    const TessaryRun run = RunTessary({"convert", HostileFixture("shared-string-bomb.xlsx"), out});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tessary: " + out +
                           ": too large: the sheet's texts alone take more than the 4,294,967,295 bytes (4 GiB) a "
                           "file holds in comma-separated text\n");
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(TessaryXLSXHostileContent, PackagesReadWholeShowTheirCells) {
    const std::string original = HostileFirstSheet(FixturePath("xlsx/lo.xlsx"));
    ASSERT_FALSE(original.empty());
    // ZIP64 records change nothing of what the package holds.
    EXPECT_EQ(HostileFirstSheet(HostileFixture("force-zip64.xlsx")), original);
    EXPECT_EQ(HostileFirstSheet(HostileFixture("zip64-directory.xlsx")), original);
    // The copy the central directory names, not the first one in the file.
    const CSVTable updated = ParseCSVTable(HostileFirstSheet(HostileFixture("appended-update.xlsx")));
    ASSERT_GE(updated.size(), 9u);
    EXPECT_EQ(updated[8][0], "42");
    // A formula nested deeper than the formula parser goes keeps the value the file cached.
    const CSVTable deep = ParseCSVTable(HostileFirstSheet(HostileFixture("deep-formula.xlsx")));
    ASSERT_GE(deep.size(), 9u);
    EXPECT_EQ(deep[8][0], "1");
    // The cells that fit are read: the sheet is the original one.
    EXPECT_EQ(HostileFirstSheet(HostileFixture("past-the-grid.xlsx")), original);
}

// An allocation that fails while reading is a want of memory, not damage. The sanitizer lets
// allocations past its cap fail instead of ending the program; the sheet part of large-sheet.xlsx
// inflates to more than that cap.
TEST(TessaryXLSXHostileContent, FailedAllocationIsNotEnoughMemory) {
#ifndef TSR_MEMORY_CHECKED
    GTEST_SKIP() << "the allocation cap is the address sanitizer's";
#else
    const std::string path = HostileFixture("large-sheet.xlsx");
    const TessaryRun enough = RunTessary({"info", path});
    ASSERT_EQ(enough.status, 0) << enough.err;
    const TessaryRun capped = RunTessary(
        {"info", path}, {{"ASAN_OPTIONS", "allocator_may_return_null=1:max_allocation_size_mb=2:detect_leaks=0"}});
    EXPECT_EQ(capped.status, 1);
    // The sanitizer says its own word about the allocation first.
    const std::string said = "tessary: " + path + ": not enough memory to read this workbook\n";
    EXPECT_TRUE(capped.err.ends_with(said)) << capped.err;
    EXPECT_EQ(capped.err.find("tessary: "), capped.err.size() - said.size()) << capped.err;
#endif
}

}  // namespace
}  // namespace tsr::testing
