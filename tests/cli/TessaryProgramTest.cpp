// The tessary program run as a user runs it: exit statuses, what reaches standard output and
// standard error, and the files it leaves behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "TessaryRunner.h"
#include "tests/support/ExternalTools.h"

namespace tsr::testing {
namespace {

// Counts newline characters rather than lines of text, so a last line without its line break is
// not counted: "a\nb" gives 1 and "a\n" gives 1 too. The tests expect 1 from standard error, which
// rules out a message broken over two lines and one that is not ended.
int CountLines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

// Mistakes in the command line itself exit with 2, apart from the 1 that TessaryErrors expects for
// a file that fails. The test creates none of the files it names, yet each message is about the
// arguments, so these have to be judged before any file is opened.
TEST(TessaryCommandLine, WrongCommandLinesExitWithUsageStatus) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{}, "tessary: no command given"},
        {{"frobnicate"}, "tessary: unknown command 'frobnicate'"},
        {{"convert", "only-one.csv"}, "tessary: convert needs two files, IN and OUT"},
        {{"info"}, "tessary: info needs one file"},
        {{"cat", "a.csv", "b.csv"}, "tessary: cat needs one file"},
        {{"info", "a.csv", "--bogus"}, "tessary: unknown option '--bogus'"},
        {{"info", "a.csv", "--sheet", "1"}, "tessary: --sheet belongs to the cat command"},
        {{"cat", "a.csv", "--sheet"}, "tessary: --sheet needs a value"},
        {{"cat", "a.csv", "--password-file"}, "tessary: --password-file needs a value"},
    };
    for (const Case& c : cases) {
        const TessaryRun run = RunTessary(c.arguments);
        SCOPED_TRACE(c.message);
        EXPECT_EQ(run.status, 2);
        // Searching backwards from position 0 can match at position 0 alone, so this is a "starts
        // with" test. The line may go on after the message; the count below keeps it to one line.
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
        EXPECT_EQ(CountLines(run.err), 1);
        EXPECT_EQ(run.out, "");
    }
}

TEST(TessaryCommandLine, HelpDocumentsCommandsAndPasswordWays) {
    const TessaryRun run = RunTessary({"--help"});
    EXPECT_EQ(run.status, 0);
    // Looks for the presence of each phrase, not its place or layout, so the help can be reworded
    // around them. A renamed option or a dropped warning fails here with the phrase that is gone.
    for (const char* needle : {"convert IN OUT", "info FILE", "cat FILE", "--sheet NAME|N", "--password-file F",
                               "TESSARY_PASSWORD", "--password P", "UNSAFE", "temporary file", "recalculated"}) {
        EXPECT_NE(run.out.find(needle), std::string::npos) << needle;
    }
}

// Each failure: status 1, nothing on standard output, one line naming the file and the cause.
TEST(TessaryErrors, EachFailureNamesTheFileAndTheCause) {
    TemporaryFolder folder;
    const std::string garbage = folder.native("picture.xls");
    // The length is given because the bytes hold NULs: built from the pointer alone, the string
    // would end after the first 8 bytes, the PNG signature. The 16 bytes run up to the end of
    // "IHDR".
    WriteFileText(garbage, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    const std::string damaged = folder.native("damaged.xls");
    // The 8-byte signature of a compound file followed by 600 bytes of 0xFF. The signature gets
    // the file taken for a compound one, so the cause expected is "damaged" and not "not an office
    // document".
    WriteFileText(damaged, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\xFF'));
    const std::string zip = folder.native("book.xls");
    // The archive gets an .xls name, as does the compound file below, so the messages expected of
    // them have to come from the content and not from the extension.
    std::filesystem::copy_file(FixturePath("containers/infozip.zip"), zip);
    const std::string otherCompound = folder.native("other.xls");
    std::filesystem::copy_file(FixturePath("containers/compound/gsf.ole"), otherCompound);
    const std::string csv = folder.native("good.csv");
    // A sound input for the cases whose fault lies elsewhere: in the output's name or folder, or
    // in the sheet asked for.
    WriteFileText(csv, "a,b\n1,2\n");
    const std::string missing = folder.native("missing.csv");

    // The file is the one the message must name, which is not always the input: an output ending
    // in .odt is itself named as unsupported, while one ending in .svg, a format known but not for
    // this input, names the CSV.
    struct Case {
        std::vector<std::string> arguments;
        std::string file;
        std::string cause;
    };
    // Sheets are numbered from 1 and a CSV holds one, so both "2" and "0" miss it, and the message
    // repeats the selector as it was typed.
    const Case cases[] = {
        {{"convert", missing, folder.native("o.csv")}, missing, "not found"},
        {{"info", missing}, missing, "not found"},
        {{"cat", folder.path().string()}, folder.path().string(), "cannot be read (a folder, not a file)"},
        {{"info", garbage},
         garbage,
         "not an office document (neither a workbook, comma-separated text, a word-processing document nor a "
         "metafile)"},
        {{"cat", damaged}, damaged, "damaged ("},
        // A zip archive is read as an office package; one whose parts name none is no such package.
        {{"info", zip}, zip, "not a presentation, document or workbook package (it names no main part)"},
        {{"convert", otherCompound, folder.native("o.csv")},
         otherCompound,
         "not a workbook (a compound file without a \"Workbook\" stream)"},
        {{"convert", csv, folder.native("o.odt")},
         folder.native("o.odt"),
         "unsupported output format '.odt'; use .xlsx, .xls or .csv (.doc, .docx or .txt for a word-processing "
         "document, "
         ".png, .svg or .pdf for a metafile)"},
        // A vector picture is drawn from a metafile only; a workbook prints to .pdf and .png.
        {{"convert", csv, folder.native("o.svg")},
         csv,
         "comma-separated text (CSV) converts to .xlsx, .xls, .csv, .pdf or .png; only a metafile (WMF or EMF) "
         "converts to .svg"},
        {{"convert", csv, folder.native("noextension")},
         folder.native("noextension"),
         "unsupported output format (no extension); use .xlsx, .xls or .csv (.doc, .docx or .txt for a "
         "word-processing document, .png, .svg or .pdf for a metafile)"},
        {{"convert", csv, folder.native("no/such/folder/o.csv")},
         folder.native("no/such/folder/o.csv"),
         "cannot be written: its folder does not exist"},
        {{"convert", csv, folder.path().string() + "/"},
         folder.path().string() + "/",
         "unsupported output format (no extension)"},
        {{"cat", csv, "--sheet", "Nothing"}, csv, "has no sheet 'Nothing' (it has 1)"},
        {{"cat", csv, "--sheet", "2"}, csv, "has no sheet '2' (it has 1)"},
        {{"cat", csv, "--sheet", "0"}, csv, "has no sheet '0' (it has 1)"},
    };
    for (const Case& c : cases) {
        const TessaryRun run = RunTessary(c.arguments);
        SCOPED_TRACE(c.arguments.front() + " " + c.file + ": " + c.cause);
        EXPECT_EQ(run.status, 1);
        // Compared as a prefix, so a cause may stop before the detail that follows it, as "damaged
        // (" does.
        EXPECT_EQ(run.err.rfind("tessary: " + c.file + ": " + c.cause, 0), 0u) << run.err;
        EXPECT_EQ(CountLines(run.err), 1) << run.err;
        // What info prints before it fails is left open here; convert and cat must keep standard
        // output empty, so that a pipe reading it gets no partial text.
        if (c.arguments.front() != "info") {
            EXPECT_EQ(run.out, "");
        }
    }
}

TEST(TessaryErrors, UnwritableFolderIsReportedAndLeavesNothingBehind) {
    // Root may write whatever the mode bits say, so the conversion would succeed and the
    // expectations below would not hold.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop the superuser";
    TemporaryFolder folder;
    const std::string csv = folder.native("in.csv");
    WriteFileText(csv, "1\n");
    const std::string locked = folder.native("locked");
    std::filesystem::create_directory(locked);
    ::chmod(locked.c_str(), 0500);
    // Under mode 0500 the owner can list and enter the folder but create nothing in it. The mode
    // goes back to 0700 straight after the run, ahead of the checks, so the folder can be cleared
    // whatever they find.
    const TessaryRun run = RunTessary({"convert", csv, locked + "/out.csv"});
    ::chmod(locked.c_str(), 0700);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tessary: " + locked + "/out.csv: cannot be written: no permission to write in its folder\n");
    EXPECT_TRUE(FolderEntries(locked).empty());
}

// A failed conversion leaves an earlier output as it was and no temporary file beside it.
TEST(TessaryErrors, FailedConversionKeepsTheEarlierOutput) {
    TemporaryFolder folder;
    const std::string out = folder.native("out.csv");
    WriteFileText(out, "earlier\n");
    const std::string bad = folder.native("bad.csv");
    // Four control bytes that are not taken as text. The length is needed because the first byte
    // is NUL: without it the file would be empty, and an empty CSV is accepted, as
    // InfoShowsFormatProtectionAndUsedRange checks.
    WriteFileText(bad, std::string("\0\1\2\3", 4));
    const TessaryRun run = RunTessary({"convert", bad, out});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ReadFileText(out), "earlier\n");
    // Compares the whole folder listing, so a temporary file left under any name fails the test
    // without the test knowing how such files are named.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"bad.csv", "out.csv"}));
}

// What the sheet cannot hold is refused with the row and the limit, never dropped with success.
TEST(TessaryErrors, TextLargerThanASheetIsRefusedNamingTheLimit) {
    TemporaryFolder folder;
    const std::string tall = folder.native("tall.csv");
    // The 1,048,576 line breaks end as many empty rows, which puts "late" on row 1,048,577, the
    // first one past the limit.
    WriteFileText(tall, std::string(1048576, '\n') + "late\n");
    const std::string wide = folder.native("wide.csv");
    // In row 2, 16,384 commas separate 16,385 fields, one more than fits. The short first row
    // shows that the message gives the row at fault.
    WriteFileText(wide, "a,b\n" + std::string(16384, ',') + "x\n");
    struct Case {
        std::string in;
        std::string message;
    };
    const Case cases[] = {
        {tall, "too large: row 1,048,577 is past the last row a sheet holds (1,048,576)"},
        {wide, "too large: row 2 has more than 16,384 fields, the columns a sheet holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const TessaryRun run = RunTessary({"convert", c.in, folder.native("out.csv")});
        EXPECT_EQ(run.status, 1);
        // The input is named here, because it is the text that does not fit, whatever the output
        // would be.
        EXPECT_EQ(run.err, "tessary: " + c.in + ": " + c.message + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(folder.native("out.csv")));
}

// A value in the last cell of the grid makes the comma-separated text 1,048,576 rows of 16,384
// fields: far more than a file holds. The conversion says so at once, with the size the text would
// have, and leaves nothing behind.
TEST(TessaryErrors, TextReachingTheLastCellIsRefusedWithTheSizeItWouldHave) {
    TemporaryFolder folder;
    const std::string grid = folder.native("grid.csv");
    // Reaches both limits without passing either: row 1 is "a", the 1,048,574 line breaks make
    // rows 2 to 1,048,575 empty, and 16,383 commas put "z" in field 16,384 of row 1,048,576, the
    // cell XFD1048576.
    WriteFileText(grid, "a\n" + std::string(1048574, '\n') + std::string(16383, ',') + "z\n");
    const TessaryRun info = RunTessary({"info", grid});
    // Shows first that the grid is read in full, so the refusal below comes from writing it and
    // not from reading it.
    EXPECT_NE(info.out.find(": A1:XFD1048576\n"), std::string::npos) << info.out << info.err;
    const std::string out = folder.native("out.csv");
    const TessaryRun run = RunTessary({"convert", grid, out});
    EXPECT_EQ(run.status, 1);
    // The size counts separators alone, hence "at least": 16,383 commas and a two-byte line end
    // for each of 1,048,576 rows, 1,048,576 x 16,385 = 17,180,917,760 bytes. The output is named,
    // since the input itself is sound.
    EXPECT_EQ(run.err, "tessary: " + out +
                           ": too large: the sheet's values reach row 1,048,576 and column XFD, so its comma-separated "
                           "text of 1,048,576 rows of 16,384 fields takes at least 17,180,917,760 bytes (17.2 GB), "
                           "more than the 4,294,967,295 bytes (4 GiB) a file holds\n");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"grid.csv"});
}

// An existing output that may not be written stays as it was, even for the superuser; a link is
// written through to its file and stays a link.
TEST(TessaryErrors, ReadOnlyTargetsStayAndLinksAreWrittenThrough) {
    TemporaryFolder folder;
    const std::string csv = folder.native("in.csv");
    WriteFileText(csv, "1,2\n");
    const std::string readOnly = folder.native("kept.csv");
    WriteFileText(readOnly, "earlier\n");
    ::chmod(readOnly.c_str(), 0444);
    // The folder is still writable, so a new file renamed over this one would go through, and root
    // could even open it for writing. The refusal therefore depends on the mode of the file being
    // looked at.
    const TessaryRun refused = RunTessary({"convert", csv, readOnly});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "tessary: " + readOnly + ": cannot be written: the file is read-only\n");
    EXPECT_EQ(ReadFileText(readOnly), "earlier\n");

    const std::string real = folder.native("real.csv");
    WriteFileText(real, "old\n");
    const std::string link = folder.native("link.csv");
    // The target is relative and so resolved from the link's own folder, not from the directory
    // the test runs in.
    std::filesystem::create_symlink("real.csv", link);
    const TessaryRun through = RunTessary({"convert", csv, link});
    EXPECT_EQ(through.status, 0) << through.err;
    // A rename onto the link's path would replace the link with a plain file and leave "old" in
    // real.csv; this check and the next one catch both halves of that.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileText(real), "\"1\",\"2\"\r\n");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"in.csv", "kept.csv", "link.csv", "real.csv"}));
}

TEST(TessaryCSV, ConvertRecalculatesAndQuotesEveryValue) {
    TemporaryFolder folder;
    const std::string in = folder.native("in.csv");
    // Quoted separators, doubled quotes, a line break inside a field, numbers and formulas.
    WriteFileText(in,
                  "Name,Count,Price,Total\r\n"
                  "\"Apples, red\",12,0.5,=B2*C2\r\n"
                  "\"Pears \"\"Comice\"\"\",3,1.25,=B3*C3\r\n"
                  "\"two\nlines\",,,=SUM(D2:D3)\r\n");
    const std::string out = folder.native("out.csv");
    // An output that already exists shows that a successful conversion replaces it whole.
    WriteFileText(out, "earlier\n");
    const TessaryRun run = RunTessary({"convert", in, out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The formulas arrive as values: 12*0.5 = 6, 3*1.25 = 3.75, and the sum over those two results
    // is 9.75. Values are quoted, numbers included, while empty fields stay bare. Rows end in CR
    // LF, but the line break inside a field stays a lone LF.
    EXPECT_EQ(ReadFileText(out),
              "\"Name\",\"Count\",\"Price\",\"Total\"\r\n"
              "\"Apples, red\",\"12\",\"0.5\",\"6\"\r\n"
              "\"Pears \"\"Comice\"\"\",\"3\",\"1.25\",\"3.75\"\r\n"
              "\"two\nlines\",,,\"9.75\"\r\n");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"in.csv", "out.csv"}));
}

// The content decides where the extension disagrees: text named .xls is read as text.
TEST(TessaryCSV, TextWithAWorkbookExtensionIsReadAsText) {
    TemporaryFolder folder;
    const std::string in = folder.native("mislabelled.xls");
    WriteFileText(in, "1,2,=A1+B1\n");
    const TessaryRun run = RunTessary({"cat", in});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "\"1\",\"2\",\"3\"\r\n");
}

TEST(TessaryCSV, CatPrintsTheSheetByDefaultByNumberAndByName) {
    TemporaryFolder folder;
    const std::string in = folder.native("in.csv");
    WriteFileText(in, "x,=1/4\n");
    const TessaryRun byDefault = RunTessary({"cat", in});
    ASSERT_EQ(byDefault.status, 0) << byDefault.err;
    EXPECT_EQ(byDefault.out, "\"x\",\"0.25\"\r\n");
    EXPECT_EQ(byDefault.err, "");
    EXPECT_EQ(RunTessary({"cat", in, "--sheet", "1"}).out, byDefault.out);
    // The option may also stand before the file and take its value after an equals sign.
    EXPECT_EQ(RunTessary({"cat", "--sheet=1", in}).out, byDefault.out);
    const TessaryRun info = RunTessary({"info", in});
    const size_t nameStart = info.out.find("  1. ");
    // Has to stop the test: with npos, adding 5 below would wrap round to 4 and cut a name out of
    // unrelated text.
    ASSERT_NE(nameStart, std::string::npos) << info.out;
    // The sheet's name is read from info instead of being written here, so the test does not
    // depend on how a CSV's sheet is named. It starts after the five characters of "  1. " and
    // ends before the next colon: "  1. Data: A1:B1" would give "Data".
    const std::string name = info.out.substr(nameStart + 5, info.out.find(':', nameStart) - nameStart - 5);
    const TessaryRun byName = RunTessary({"cat", in, "--sheet", name});
    EXPECT_EQ(byName.status, 0) << byName.err;
    EXPECT_EQ(byName.out, byDefault.out);
}

TEST(TessaryCSV, InfoShowsFormatProtectionAndUsedRange) {
    TemporaryFolder folder;
    const std::string in = folder.native("in.csv");
    // Row 1 and column A are empty and fall outside the used range, while the empty row 3 lies
    // between values and stays inside: "a" in B2, "b" in C2 and "c" in C4 make B2:C4.
    WriteFileText(in, ",,\n,a,b\n,,\n,,c\n");
    const TessaryRun run = RunTessary({"info", in});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("file: " + in +
                                "\nformat: comma-separated text (CSV)\npassword protection: none\n"
                                "sheets: 1\n  1. ",
                            0),
              0u)
        << run.out;
    EXPECT_NE(run.out.find(": B2:C4\n"), std::string::npos) << run.out;

    const std::string empty = folder.native("empty.csv");
    // A file of no bytes is still a readable CSV; info says "empty" where the range would stand.
    WriteFileText(empty, "");
    const TessaryRun emptyRun = RunTessary({"info", empty});
    EXPECT_EQ(emptyRun.status, 0) << emptyRun.err;
    EXPECT_NE(emptyRun.out.find(": empty\n"), std::string::npos) << emptyRun.out;
}

// `./tessary` installs what building and running the program needs, and nothing the tests alone
// use: every library the program's build requires through pkg-config comes from a package of the
// plain list, and the plain list holds no test framework, yardstick or independent reader.
TEST(TessaryBootstrap, TheProgramsListHoldsItsBuildNeedsAndNoTestTool) {
    const std::string bootstrap = std::string(TSR_SOURCE_DIR) + "/scripts/bootstrap";
    const ToolRun run = RunShell("'" + bootstrap + "' --list");
    const ToolRun all = RunShell("'" + bootstrap + "' --list --test");
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(all.status, 0) << all.output;
    const std::vector<std::string> runPackages = OutputLines(run.output);
    const std::vector<std::string> allPackages = OutputLines(all.output);
    for (const char* needed : {"cmake", "ninja-build", "g++", "pkg-config"})
        EXPECT_NE(std::find(runPackages.begin(), runPackages.end(), needed), runPackages.end()) << needed;
    for (const std::string& package : runPackages) {
        // The list with --test has to contain the plain one, so installing for the tests also
        // installs what the program needs.
        EXPECT_NE(std::find(allPackages.begin(), allPackages.end(), package), allPackages.end()) << package;
        // Matched anywhere in the package name, so "python3-lxml" is caught by "python3". The name
        // "curl" cannot be in this list, because it would also match libcurl's packages; it is
        // compared whole below.
        for (const char* testTool : {"libreoffice", "python3", "lighttpd", "apache2", "litmus", "cadaver", "wrk",
                                     "emf2svg", "gtest", "gmock", "benchmark", "antiword", "catdoc"})
            EXPECT_EQ(package.find(testTool), std::string::npos) << package << " is a test tool";
        // The curl program is a test client; libcurl, which the program links, is not.
        EXPECT_NE(package, "curl") << package << " is a test tool";
    }
    // The modules the program's part of the build asks pkg-config for, each resolved to the package
    // that installed its .pc file.
    const std::string cmake = ReadFileText(std::string(TSR_SOURCE_DIR) + "/CMakeLists.txt");
    // Keeps the text before the tests' section. Without that marker find gives npos and substr
    // takes the whole file, so the tests' own modules would be checked as well.
    const std::string programPart = cmake.substr(0, cmake.find("if(TSR_BUILD_TESTS"));
    std::vector<std::string> modules;
    for (size_t at = programPart.find("pkg_check_modules("); at != std::string::npos;
         at = programPart.find("pkg_check_modules(", at + 1)) {
        // The call up to, but without, its closing bracket. From "pkg_check_modules(Z REQUIRED
        // IMPORTED_TARGET zlib" the words after REQUIRED are IMPORTED_TARGET, which is dropped,
        // and zlib, which is kept. A call without REQUIRED is optional and skipped.
        const std::string call = programPart.substr(at, programPart.find(')', at) - at);
        if (call.find(" REQUIRED") == std::string::npos) continue;
        std::istringstream words(call.substr(call.find(" REQUIRED") + 9));
        for (std::string word; words >> word;)
            if (word != "IMPORTED_TARGET") modules.push_back(word);
    }
    // Guards the loop below, which would pass without checking anything if the calls were written
    // in a way this search does not find.
    ASSERT_GE(modules.size(), 5u) << "no pkg-config modules found in CMakeLists.txt";
    if (!HaveCommand("dpkg") || !HaveCommand("pkg-config")) GTEST_SKIP() << "dpkg or pkg-config is missing";
    for (const std::string& module : modules) {
        SCOPED_TRACE(module);
        // dpkg -S answers "package:architecture: path" or "package: path"; cutting at the first
        // colon leaves the bare package name, as the bootstrap list spells it.
        const ToolRun owner =
            RunShell("dpkg -S \"$(pkg-config --variable=pcfiledir " + module + ")/" + module + ".pc\" | cut -d: -f1");
        ASSERT_EQ(owner.status, 0) << owner.output;
        // No output gives an empty name, which then fails the search below with the module named,
        // instead of indexing an empty vector.
        const std::string package = OutputLines(owner.output).empty() ? "" : OutputLines(owner.output)[0];
        EXPECT_NE(std::find(runPackages.begin(), runPackages.end(), package), runPackages.end())
            << package << " (for " << module << ") is not in the program's list";
    }
}

// A conversion onto a full filesystem names the cause, and leaves nothing there: a tmpfs of a few
// kilobytes, mounted where the test runs as root.
TEST(TessaryOutputs, AFullFilesystemIsNamedAsTheCause) {
    TemporaryFolder folder;
    const std::string mount = folder.native("full");
    std::filesystem::create_directories(mount);
    // The user is checked first, so mount is not even tried without root. A skip here returns
    // before the guard below exists, so nothing is unmounted that was not mounted.
    if (::geteuid() != 0 || RunShell("mount -t tmpfs -o size=64k tmpfs '" + mount + "' 2>&1").status != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    // Unmounts on every way out, a failed ASSERT included. Being declared after the folder, the
    // guard is destroyed before it, so the mount is gone by the time the folder is.
    struct Unmount {
        std::string path;
        ~Unmount() { RunShell("umount '" + path + "'"); }
    } unmount{mount};
    // All but a few kilobytes taken.
    ASSERT_EQ(RunShell("head -c 61440 /dev/zero > '" + mount + "/filler'").status, 0);
    // Covers workbooks, word-processing documents and slide shows, each written both as a package
    // and in the binary format, so that each way of writing has to report the full disk.
    const std::pair<const char*, const char*> cases[] = {
        {"xlsx/lo.xlsx", "out.xlsx"}, {"xlsx/lo.xlsx", "out.xls"},       {"ooxml/lo.docx", "out.docx"},
        {"ooxml/lo.docx", "out.doc"}, {"pptx/lo_deck.pptx", "out.pptx"}, {"ppt/features.ppt", "out.ppt"},
    };
    for (const auto& [input, output] : cases) {
        SCOPED_TRACE(output);
        const std::string out = mount + "/" + output;
        const TessaryRun run = RunTessary({"convert", FixturePath(input), out});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "tessary: " + out + ": cannot be written: no space left on device\n");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // ls -A lists dot files too, so a hidden temporary file would show. The cases share the mount,
    // and anything left by one would also take space from the next.
    EXPECT_EQ(OutputLines(RunShell("ls -A '" + mount + "'").output), std::vector<std::string>{"filler"});
}

}  // namespace
}  // namespace tsr::testing
