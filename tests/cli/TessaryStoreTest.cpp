// tessary store list and info on a document folder made here from the store's fixtures: what the
// list shows and in which order, what info loads, the password cases, and the names and command
// lines it refuses.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/TessaryRunner.h"
#include "tests/support/ExternalTools.h"

namespace tsr::testing {
namespace {

// Runs store list and store info on a folder whose names, sizes and times are fixed, and compares
// the output with exact text and with what stat and file report. The fixture writes the entries,
// then sets their modification times, so that the default order of the list and the printed times
// are known in advance. Tests that need the mixed folder share this fixture, while those about an
// empty home or an odd file name build their own. The password constant is UTF-8 with one letter
// outside ASCII, and is given to the command both in a file and through the environment.
const char kStoreCliPassword[] = "p\xc3\xa4ss-W0rd";

std::string storeCliFixture(const std::string& name) { return FixturePath("store/" + name); }

// Sets an entry's modification time (seconds since 1970), without following a link.
void setStoreEntryTime(const std::string& path, time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

}  // namespace

// A home whose Documents folder holds documents of each kind, a folder, hidden version and
// auto-save files, and a link leading out.
class TessaryStoreTest : public ::testing::Test {
protected:
    // Password files and outside.txt are put in the home, next to Documents, so the list does not
    // show them.
    void SetUp() override {
        m_docs = m_home.native("Documents");
        std::filesystem::create_directories(m_docs + "/Sub folder");
        std::filesystem::create_directories(m_docs + "/alpha");
        struct Entry {
            const char* name;
            const char* fixture;  // null: the text below
            const char* text;
            time_t time;
        };
        // The visible entries have distinct times, and the table is not in time order, so the
        // expected list cannot come from creation order. The two hidden entries are newer than
        // notes.txt and would stand near the top if they were shown. Extensions in mixed case
        // check that the type does not depend on case.
        const Entry entries[] = {
            {"Book.xlsx", "lo.xlsx", nullptr, 1700000500},
            {"Old.XLS", "lo.xls", nullptr, 1700000100},
            {"Letter.doc", "lo_conversion.doc", nullptr, 1700000300},
            {"Letter.DocX", "lo_conversion.docx", nullptr, 1700000200},
            {"notes.txt", "utf8.txt", nullptr, 1700000900},
            {"table.csv", "plain.csv", nullptr, 1700000800},
            {"Locked.xls", "lo-protected.xls", nullptr, 1700000700},
            {"scan.pdf", nullptr, "%PDF-1.4\n", 1700000600},
            {"book.one", nullptr, "one", 1700000400},
            {"data.xml", nullptr, "<a/>", 1700000050},
            {"README", nullptr, "no extension", 1700000000},
            {"._1_Book.xlsx", "lo.xlsx", nullptr, 1700000999},
            {".autosaved.Book.xlsx", "lo.xlsx", nullptr, 1700000999},
        };
        for (const Entry& e : entries) {
            const std::string path = m_docs + "/" + e.name;
            if (e.fixture) std::filesystem::copy_file(storeCliFixture(e.fixture), path);
            else WriteFileText(path, e.text);
            // Has to follow the writing of the content, which would set the modification time to
            // the present again.
            setStoreEntryTime(path, e.time);
        }
        WriteFileText(m_home.native("outside.txt"), "outside the document folder");
        // The target really exists, so a refusal of way-out.txt is due to where it leads and not
        // to a broken link.
        std::filesystem::create_symlink(m_home.native("outside.txt"), m_docs + "/way-out.txt");
        // A relative target is resolved from the link's own folder, so this one stays inside
        // Documents.
        std::filesystem::create_symlink("notes.txt", m_docs + "/inside-link.txt");
        setStoreEntryTime(m_docs + "/way-out.txt", 1700000950);
        setStoreEntryTime(m_docs + "/inside-link.txt", 1700001000);
        WriteFileText(m_home.native("password"), std::string(kStoreCliPassword) + "\n");
        WriteFileText(m_home.native("wrong-password"), "wrong\n");
    }

    // Cuts each line at its first tab, which leaves the name. This works because a tab within a
    // name is printed escaped.
    std::vector<std::string> names(const std::string& out) {
        std::vector<std::string> result;
        for (const std::string& line : OutputLines(out)) result.push_back(line.substr(0, line.find('\t')));
        return result;
    }

    TemporaryFolder m_home;
    std::string m_docs;
};

TEST_F(TessaryStoreTest, ListShowsFoldersFirstThenDocumentsInEitherOrder) {
    // Without --sort the list is by time, newest first: inside-link.txt (1700001000) leads the
    // documents and README (1700000000) ends them.
    const TessaryRun byTime = RunTessary({"store", "list", "--home", m_home.path().string()});
    ASSERT_EQ(byTime.status, 0) << byTime.err;
    EXPECT_EQ(byTime.err, "");
    // A link is listed with its own size and time.
    EXPECT_EQ(names(byTime.out),
              (std::vector<std::string>{"alpha", "Sub folder", "inside-link.txt", "way-out.txt", "notes.txt",
                                        "table.csv", "Locked.xls", "scan.pdf", "Book.xlsx", "book.one", "Letter.doc",
                                        "Letter.DocX", "Old.XLS", "data.xml", "README"}))
        << byTime.out;
    const TessaryRun bySize = RunTessary({"store", "list", "--sort", "size", "--home", m_home.path().string()});
    ASSERT_EQ(bySize.status, 0) << bySize.err;
    const std::vector<std::string> sized = names(bySize.out);
    // Two folders, eleven visible entries of the table and two links make 15; the two hidden files
    // are not counted.
    ASSERT_EQ(sized.size(), 15u);
    EXPECT_EQ(sized[0], "alpha");
    EXPECT_EQ(sized[1], "Sub folder");
    // Smallest first: "one" (3 bytes) then "<a/>" (4).
    EXPECT_EQ(sized[2], "book.one");
    EXPECT_EQ(sized[3], "data.xml");

    // Each field of a line: file name (as store info takes it), kind, extension, MIME type, size, time.
    const std::vector<std::string> lines = OutputLines(byTime.out);
    // Finds a line by its beginning; rfind with position 0 tests only the start of the line. An
    // unknown name gives an empty string, which then fails the comparison or search made on it.
    // Callers include the tab so that the name matches as a whole.
    auto lineOf = [&lines](const std::string& start) {
        for (const std::string& line : lines)
            if (line.rfind(start, 0) == 0) return line;
        return std::string();
    };
    // The first 17 characters end after the two dashes for extension and MIME type. Size and time
    // of a folder are left out here, since the fixture does not fix them.
    EXPECT_EQ(lineOf("alpha\t").substr(0, 17), "alpha\tfolder\t-\t-\t");
    // The extension is printed as the name spells it, XLS, though the kind and MIME type are found
    // regardless of case. The time 1700000100 is 22:15:00 UTC on 14 November 2023.
    EXPECT_EQ(lineOf("Old.XLS\t"), "Old.XLS\tspreadsheet\tXLS\tapplication/vnd.ms-excel\t" +
                                       std::to_string(std::filesystem::file_size(m_docs + "/Old.XLS")) +
                                       "\t2023-11-14T22:15:00Z");
    EXPECT_EQ(lineOf("scan.pdf\t"), "scan.pdf\tunknown\tpdf\tapplication/pdf\t9\t2023-11-14T22:23:20Z");
    EXPECT_NE(lineOf("book.one\t").find("\tnotebook\tone\t-\t3\t"), std::string::npos);
    EXPECT_NE(lineOf("data.xml\t").find("\tspreadsheet\txml\t-\t4\t"), std::string::npos);
    EXPECT_NE(lineOf("README\t").find("\tunknown\t-\t-\t12\t"), std::string::npos);
    EXPECT_NE(lineOf("notes.txt\t").find("\tword-processing\ttxt\ttext/plain\t"), std::string::npos);
    EXPECT_NE(lineOf("Letter.DocX\tword-processing\tDocX\t")
                  .find("application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
              std::string::npos);
    // Hidden names never show.
    EXPECT_EQ(byTime.out.find("autosaved"), std::string::npos);
    EXPECT_EQ(byTime.out.find("._1_"), std::string::npos);
}

TEST_F(TessaryStoreTest, ListAgreesWithStatAndFile) {
    if (!HaveCommand("stat") || !HaveCommand("file")) GTEST_SKIP() << "stat or file is not installed";
    const TessaryRun run = RunTessary({"store", "list", "--home", m_home.path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    int checkedMime = 0;
    for (const std::string& line : OutputLines(run.out)) {
        std::vector<std::string> fields;
        // Splits at tabs and keeps empty fields. The last field has no tab after it, so npos is
        // handled before the step expression could compute tab + 1 from it.
        for (size_t start = 0, tab;; start = tab + 1) {
            tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
        }
        ASSERT_EQ(fields.size(), 6u) << line;
        const std::string file = m_docs + "/" + fields[0];
        // UTC is forced because the list prints times with a Z. The quotes are needed for "Sub
        // folder". stat does not follow links here, which matches a list that gives a link's own
        // size and time.
        const ToolRun stat = RunShell("TZ=UTC stat -c '%s %y' '" + file + "'");
        ASSERT_EQ(stat.status, 0) << file;
        EXPECT_EQ(stat.output.substr(0, stat.output.find(' ')), fields[4]) << file;
        // stat's "2023-11-14 22:15:00.000000000 +0000" against "2023-11-14T22:15:00Z".
        const std::string statTime = stat.output.substr(stat.output.find(' ') + 1, 19);
        EXPECT_EQ(statTime.substr(0, 10) + "T" + statTime.substr(11) + "Z", fields[5]) << file;
        std::string lower = fields[2];
        // The cast is required because tolower is undefined for negative values, which a plain
        // char can hold.
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        // Only these extensions are compared. For the others, such as csv, one and xml, the list
        // prints a dash, which file would not answer.
        if (lower == "xls" || lower == "xlsx" || lower == "doc" || lower == "docx" || lower == "pdf" ||
            lower == "txt") {
            // Through a link, file names the link unless told to follow it.
            const ToolRun mime = RunShell("file -L --mime-type -b '" + file + "'");
            EXPECT_EQ(mime.output, fields[3] + "\n") << file;
            ++checkedMime;
        }
    }
    // Guards against a loop that compares nothing. The nine are Book.xlsx, Old.XLS, Locked.xls,
    // Letter.doc, Letter.DocX, scan.pdf, notes.txt and the two links ending in .txt.
    EXPECT_EQ(checkedMime, 9);
}

// A home the application never ran in gets its document folder on first use.
TEST(TessaryStoreNames, AHomeWithoutItsDocumentFolderGetsOne) {
    TemporaryFolder home;
    const TessaryRun run = RunTessary({"store", "list", "--home", home.path().string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(std::filesystem::is_directory(home.native("Documents")));
}

TEST(TessaryStoreNames, CharactersThatWouldBreakALineAreEscaped) {
    TemporaryFolder home;
    std::filesystem::create_directories(home.native("Documents"));
    // The name on disk holds a real tab, a real line feed and one backslash.
    WriteFileText(home.native("Documents/tab\there\nand\\back.txt"), "x");
    const TessaryRun run = RunTessary({"store", "list", "--home", home.path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = OutputLines(run.out);
    // An unescaped line feed would split the entry into two lines.
    ASSERT_EQ(lines.size(), 1u) << run.out;
    // In the output each of the three is a backslash followed by t, n or another backslash.
    // Doubling the backslash keeps the escaped form unambiguous.
    EXPECT_EQ(lines[0].rfind("tab\\there\\nand\\\\back.txt\tword-processing\ttxt\ttext/plain\t1\t", 0), 0u) << lines[0];
}

TEST_F(TessaryStoreTest, InfoLoadsEachDocumentByItsType) {
    struct Case {
        const char* name;
        int status;
        const char* out;
    };
    // The type comes from the name even when nothing can be loaded: data.xml is still called a
    // spreadsheet, yet ends with "loaded: no" and status 1. Old.XLS loads like Book.xlsx, and
    // inside-link.txt reports the same as its target notes.txt.
    const Case cases[] = {
        {"Book.xlsx", 0,
         "file type: XLSX\ndocument type: spreadsheet\n"
         "MIME type: application/vnd.openxmlformats-officedocument.spreadsheetml.sheet\n"
         "loaded: workbook, 3 sheets\n"},
        {"Old.XLS", 0,
         "file type: XLS\ndocument type: spreadsheet\nMIME type: application/vnd.ms-excel\n"
         "loaded: workbook, 3 sheets\n"},
        {"table.csv", 0, "file type: CSV\ndocument type: spreadsheet\nMIME type: -\nloaded: workbook, 1 sheet\n"},
        {"notes.txt", 0,
         "file type: TXT\ndocument type: word-processing\nMIME type: text/plain\n"
         "loaded: text document, 4 paragraphs\n"},
        {"inside-link.txt", 0,
         "file type: TXT\ndocument type: word-processing\nMIME type: text/plain\n"
         "loaded: text document, 4 paragraphs\n"},
        {"data.xml", 1, "file type: XML\ndocument type: spreadsheet\nMIME type: -\nloaded: no\n"},
        {"scan.pdf", 1, "file type: PDF\ndocument type: unknown\nMIME type: application/pdf\nloaded: no\n"},
        {"book.one", 1, "file type: ONE\ndocument type: notebook\nMIME type: -\nloaded: no\n"},
        {"README", 1, "file type: unknown\ndocument type: unknown\nMIME type: -\nloaded: no\n"},
    };
    for (const Case& c : cases) {
        const TessaryRun run = RunTessary({"store", "info", c.name, "--home", m_home.path().string()});
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.name;
        // A document that was not loaded must be named on the error stream too, while the report
        // on standard output is still complete.
        if (c.status) {
            EXPECT_NE(run.err.find(c.name), std::string::npos) << run.err;
        }
    }
    // Checked apart from the table because only the start of the "loaded" line is compared, not
    // the details that follow the comma.
    for (const char* name : {"Letter.doc", "Letter.DocX"}) {
        const TessaryRun run = RunTessary({"store", "info", name, "--home", m_home.path().string()});
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_NE(run.out.find("document type: word-processing\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("loaded: word-processing document, "), std::string::npos) << run.out;
    }
}

TEST_F(TessaryStoreTest, InfoAsksForAPasswordThroughTheUsualSources) {
    const std::string home = m_home.path().string();
    const TessaryRun none = RunTessary({"store", "info", "Locked.xls", "--home", home});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.out.find("loaded: no, password-protected\n"), std::string::npos) << none.out;
    EXPECT_NE(none.err.find("Locked.xls: password needed"), std::string::npos) << none.err;
    // The wrong password must give its own message, distinct from the one for no password at all.
    const TessaryRun wrong =
        RunTessary({"store", "info", "Locked.xls", "--home", home, "--password-file", m_home.native("wrong-password")});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find("Locked.xls: wrong password"), std::string::npos) << wrong.err;
    const TessaryRun right =
        RunTessary({"store", "info", "Locked.xls", "--home", home, "--password-file", m_home.native("password")});
    EXPECT_EQ(right.status, 0) << right.err;
    EXPECT_NE(right.out.find("loaded: workbook, 3 sheets\n"), std::string::npos) << right.out;
    // The variable holds the password without a line feed, whereas the password file ends with
    // one. Both must open the workbook, so the line end is not taken as part of the password.
    const TessaryRun environment =
        RunTessary({"store", "info", "Locked.xls", "--home", home}, {{"TESSARY_PASSWORD", kStoreCliPassword}});
    EXPECT_EQ(environment.status, 0) << environment.err;
    // The password never shows.
    for (const TessaryRun* run : {&none, &wrong, &right, &environment}) {
        // Looks only for the ASCII end of the password, which would be found even if the letter
        // outside ASCII were printed in some other form.
        EXPECT_EQ(run->out.find("W0rd"), std::string::npos);
        EXPECT_EQ(run->err.find("W0rd"), std::string::npos);
    }
}

TEST_F(TessaryStoreTest, RefusesNamesOutsideTheFolderAndWrongCommandLines) {
    const std::string home = m_home.path().string();
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    // Status 1 is for names and folders that are refused, 2 for wrong command lines. "Sub
    // folder/../../outside.txt" begins inside the folder but climbs past it: the first .. returns
    // to Documents, the second to the home. The home "nowhere" is refused, although an existing
    // home without Documents gets one: only the document folder is created, not the home itself.
    const Case cases[] = {
        {{"store", "info", "../outside.txt", "--home", home}, 1, "leads out of it"},
        {{"store", "info", "Sub folder/../../outside.txt", "--home", home}, 1, "leads out of it"},
        {{"store", "info", m_home.native("outside.txt"), "--home", home}, 1, "not a name in the document folder"},
        {{"store", "info", "way-out.txt", "--home", home}, 1, "a link leads out of it"},
        {{"store", "info", "missing.xlsx", "--home", home}, 1, "not found in the document folder"},
        {{"store", "info", "Sub folder", "--home", home}, 1, "a folder, not a document"},
        {{"store", "list", "--home", m_home.native("nowhere")}, 1, "not a folder"},
        {{"store", "list", "--home", m_home.native("outside.txt")}, 1, "not a folder"},
        {{"store"}, 2, "store needs list, info, save, versions, revert or recover"},
        {{"store", "info"}, 2, "store info needs one NAME"},
        {{"store", "info", "a", "b"}, 2, "store info needs one NAME"},
        {{"store", "open", "--home", home}, 2, "store needs list, info, save, versions, revert or recover, not 'open'"},
        {{"store", "list", "--sort", "name", "--home", home}, 2, "--sort needs size or time"},
        {{"store", "info", "Book.xlsx", "--sort", "size"}, 2, "--sort belongs to store list"},
        {{"cat", "x.csv", "--home", home}, 2, "belong to the store command"},
    };
    for (const Case& c : cases) {
        const TessaryRun run = RunTessary(c.arguments);
        // The label is the third argument where there is one, and otherwise the first, so that
        // {"store"} is not indexed past its end.
        EXPECT_EQ(run.status, c.status) << c.arguments[c.arguments.size() > 2 ? 2 : 0] << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Even a document that fails to load gets a "loaded: no" line, so the absence of the word
        // shows that a refused name produces no report at all.
        EXPECT_EQ(run.out.find("loaded"), std::string::npos) << run.out;
    }
}

}  // namespace tsr::testing
