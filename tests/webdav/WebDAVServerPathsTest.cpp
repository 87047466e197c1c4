// Request URIs to local paths under the served folder and back, with and without the file-name
// mapping; folder listings; the percent-decoding shared with the WebDAV client.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/store/PlatformFileManager.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/webdav/WebDAVServedFolder.h"
#include "webdav/WebDAVServerNotifications.h"
#include "webdav/WebDAVServerPaths.h"

using namespace tsr;
using tsr::testing::WebDAVServedFolder;

namespace {

std::string pathText(const String* s) { return s ? s->toUTF8() : "<none>"; }

// Puts the listing into byte order so that expectations don't hang on directory order: ".hidden"
// comes before "Reports/", and that before "a.txt". The entries must be strings, since the cast's
// result is dereferenced unchecked.
std::vector<std::string> sortedPathTexts(const Array* list) {
    std::vector<std::string> out;
    for (const auto& entry : *list) out.push_back(cast<String>(entry.get())->toUTF8());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Each row is checked in both directions. With mapping on, going there and back need not give the
// first URI: "/budget.csv" is stored as "/budget.workbook", which lists as "/budget.XML". The
// added underscore keeps other names apart from mapped ones: a client's "/raw.workbook" becomes
// "/raw._workbook" and loses the underscore again on the way back.
TEST(WebDAVServerPaths, URIsMapToLocalPathsAndBack) {
    struct Case {
        bool keepNames;
        const char* uri;
        const char* local;  // under the root
        // Differs from uri only where several extensions share one local name, as ".csv" and
        // ".Xls" do.
        const char* backAs;  // the URI the local path lists as
    };
    // clang-format off
    const Case cases[] = {
        {true,  "/Reports/Q1.xml",    "/Reports/Q1.xml",      "/Reports/Q1.xml"},
        {true,  "/Budget.workbook",   "/Budget.workbook",     "/Budget.workbook"},
        {false, "/Budget.XML",        "/Budget.workbook",     "/Budget.XML"},
        {false, "/budget.csv",        "/budget.workbook",     "/budget.XML"},
        {false, "/old.Xls",           "/old.workbook",        "/old.XML"},
        {false, "/notes.txt",         "/notes.txt",           "/notes.txt"},
        {false, "/notes._txt",        "/notes.__txt",         "/notes._txt"},
        {false, "/raw.workbook",      "/raw._workbook",       "/raw.workbook"},
        {false, "/my.reports/",       "/my.reports/",         "/my.reports/"},
        {false, "/no-extension",      "/no-extension",        "/no-extension"},
        {false, "/ends-in-dot.",      "/ends-in-dot.",        "/ends-in-dot."},
        // The last "." of the whole string decides, even in a folder name.
        {false, "/v1.2/sheet",        "/v1.2/sheet",          "/v1.2/sheet"},
    };
    // clang-format on
    WebDAVServedFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.uri) + (c.keepNames ? " keeping names" : " mapping names"));
        // The options outlast the call, so each row sets them again instead of inheriting those of
        // the row before.
        SetWebDAVServerOptions(c.keepNames, true, true);
        bool isFolder = false;
        const Ref<String> local = MapURIToLocalPath(String::fromUTF8(c.uri), false, &isFolder);
        EXPECT_EQ(pathText(local), folder.root() + c.local);
        // The trailing slash alone makes a folder: "/my.reports/" is one, while "/no-extension" is
        // not.
        EXPECT_EQ(isFolder, std::string(c.uri).back() == '/');
        // Starts from the expected local path, not from the result above, so a wrong forward
        // mapping can't hide or cause a failure here.
        EXPECT_EQ(pathText(LocalPathToURI(String::fromUTF8(folder.root() + c.local))), c.backAs);
    }
}

// The reverse direction alone, for names already on disk: the local extension turns into the
// clients' one, and one underscore is taken from "._txt".
TEST(WebDAVServerPaths, LocalFileNamesAsClientsSeeThem) {
    WebDAVServedFolder folder;
    SetWebDAVServerOptions(false, true, true);
    EXPECT_EQ(pathText(LocalPathToURI(String::fromUTF8(folder.root() + "/Budget.workbook"))), "/Budget.XML");
    EXPECT_EQ(pathText(LocalPathToURI(String::fromUTF8(folder.root() + "/notes._txt"))), "/notes.txt");
    EXPECT_EQ(pathText(LocalPathToURI(String::fromUTF8(folder.root() + "/"))), "/");
    // The root without its slash gives an empty URI, not null: it lies under the root, with
    // nothing left after it.
    EXPECT_EQ(pathText(LocalPathToURI(String::fromUTF8(folder.root()))), "");
}

// The root is matched without regard to case, and the match must end at a component boundary:
// "/var/DocsOld/a.txt" begins with all nine characters of "/var/Docs" and still lies outside it. A
// slash at the end of the root changes nothing.
TEST(WebDAVServerPaths, OnlyPathsUnderTheRootHaveURIs) {
    struct Case {
        const char* root;
        const char* path;
        const char* relative;  // nullptr: none
    };
    // clang-format off
    const Case cases[] = {
        {"/var/Docs",  "/VAR/docs/a.txt",     "a.txt"},
        {"/var/Docs",  "/var/Docs",           ""},
        {"/var/Docs/", "/var/Docs/sub/b",     "sub/b"},
        {"/var/Docs",  "/var/Other/a.txt",    nullptr},
        {"/var/Docs",  "/var/DocsOld/a.txt",  nullptr},
        {"/var/Docs",  "/var",                nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " " + c.path);
        SetWebDAVServerRoot(String::fromUTF8(c.root));
        EXPECT_EQ(pathText(StripServerRoot(String::fromUTF8(c.path))), c.relative ? c.relative : "<none>");
        // Both functions must agree on what is outside: where stripping gives null, there is no
        // URI either.
        if (!c.relative) {
            EXPECT_EQ(LocalPathToURI(String::fromUTF8(c.path)), nullptr);
        }
    }
    // The root is shared by the whole process, so the last row's must not stay set for the tests
    // that follow.
    SetWebDAVServerRoot(nullptr);
}

// A listing's addresses are put together from the folder's and each entry's name: fed entries of
// folders in turn, the parts must give what the whole path does, at the root, above it, in a
// folder whose name shares the root's first characters and with the names' mapping.
TEST(WebDAVServerPaths, ListedEntriesHaveTheAddressesOfTheirWholePaths) {
    // clang-format off
    const char* const roots[] = {"/var/Docs", "/var/Docs/", "/"};
    // The order matters: neighbours switch between folders, so parts kept from one folder would
    // show up as a wrong address in the next. Case variants, a doubled slash, a bare name and the
    // empty path are mixed in.
    const char* const paths[] = {
        "/var/Docs/a.txt", "/var/Docs/Sub/", "/VAR/docs/b", "/var/Docs/Sub/c d.xlsx", "/var/Docs/Sub/e/",
        "/var/DocsOld/f", "/var/Docs", "/var/Docs/", "/var/g", "/h", "/", "/var/Docs/Sub//",
        "/var/Docs/v1.2/sheet", "/var/Docs/Budget.workbook", "/var/Docs/n._txt", "name", "",
    };
    // clang-format on
    for (const bool keepNames : {true, false}) {
        for (const char* root : roots) {
            const Ref<String> rootText = String::fromUTF8(root);
            // One object serves both passes, so the second pass begins with whatever the first one
            // left in it, unlike a fresh listing.
            WebDAVListedURIs uris(rootText, keepNames);
            for (int pass = 0; pass < 2; ++pass) {
                for (const char* path : paths) {
                    SCOPED_TRACE(std::string(root) + " " + path + (keepNames ? " keeping names" : " mapping"));
                    const std::u16string text(String::fromUTF8(path)->view());
                    std::u16string whole = u"unchanged", parts = u"unchanged";
                    // Root and naming are passed in here, so this comparison needs neither the
                    // server's root nor its options to be set.
                    const bool wholeKnown = LocalPathToURIText(&whole, text, rootText, keepNames);
                    EXPECT_EQ(uris.uriText(&parts, text), wholeKnown);
                    // The texts are compared only where an address exists; otherwise it is enough
                    // that both calls report none.
                    if (wholeKnown) {
                        EXPECT_EQ(parts, whole);
                    }
                }
            }
        }
    }
}

// A listing reads the folder's names itself: a name that is not UTF-8 is left out (decoded with
// replacement characters it would name another file), as are system files and upload temporary
// files wherever they fall among the others, and each entry listed keeps its own size.
TEST(WebDAVServerPaths, ListingsDecodeNamesAndKeepEachEntrysFacts) {
    WebDAVServedFolder folder;
    struct Entry {
        const char* name;
        // Zero is only a mark, not the size on disk: such files are written with two bytes.
        size_t size;  // 0: left out
    };
    // clang-format off
    const Entry entries[] = {
        {"a.txt", 3},         {"not utf-8 \xff.txt", 0}, {"\xc3\xa9t\xc3\xa9 \xe6\x97\xa5.xlsx", 5},
        {".DS_Store", 0},     {"overlong \xc0\xaf", 0},  {".tsr-upload-x.bin", 0},
        {"desktop.ini", 0},   {"z.csv", 11},
    };
    // clang-format on
    std::vector<std::pair<std::string, size_t>> expected;
    for (const Entry& e : entries) {
        // No listed entry is two bytes long, so a size taken over from a left-out neighbour would
        // be noticed.
        folder.make(e.name, std::string(e.size ? e.size : 2, 'x'));
        if (e.size) expected.emplace_back(String::fromUTF8(folder.root() + "/" + e.name)->toUTF8(), e.size);
    }
    // Runs parallel to the returned list: facts[i] belongs to the entry at index i. The counts are
    // therefore asserted equal before the loop indexes both.
    std::vector<WebDAVEntryFacts> facts;
    const Ref<MutableArray> listed = ListFolderEntries(String::fromUTF8("/"), &facts);
    ASSERT_EQ(facts.size(), listed->count());
    std::vector<std::pair<std::string, size_t>> got;
    for (uint32_t i = 0; i < listed->count(); ++i) {
        EXPECT_TRUE(facts[i].known);
        // Name and size are joined before sorting; sorting the names alone would lose which size
        // came with which entry.
        got.emplace_back(cast<String>(listed->objectAtIndex(i))->toUTF8(), facts[i].size);
    }
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
}

// A folder listed through its open descriptor gives the names, in the order, of a listing by its
// path: more names than one block of records holds, the longest name a folder allows, a name
// that is not UTF-8, names that are all dots but "." and "..".
TEST(WebDAVServerPaths, AFolderListedThroughItsDescriptorGivesWhatItsPathGives) {
    tsr::testing::TemporaryFolder folder;
    const std::string root = folder.path().string();
    // With the numbered names below this makes 1504 entries. "." and ".." are not among them, so
    // the comparison with the whole set also proves that the visitor leaves those two out.
    std::vector<std::string> made = {std::string(255, 'n'), "not utf-8 \xff\xfe", "...", ".x"};
    for (int i = 0; i < 1500; ++i) made.push_back("entry " + std::to_string(i) + ".txt");
    for (const std::string& name : made) {
        FILE* file = std::fopen((root + "/" + name).c_str(), "w");
        ASSERT_NE(file, nullptr) << name;
        std::fclose(file);
    }
    std::vector<std::string> byPath, byDescriptor;
    ASSERT_TRUE(
        platformstore::visitDirectoryNames(root, nullptr, [&](std::string_view name) { byPath.emplace_back(name); }));
    // O_DIRECTORY makes the open fail if the path is not a folder.
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(
        platformstore::visitDirectoryNamesAt(fd, [&](std::string_view name) { byDescriptor.emplace_back(name); }));
    ::close(fd);
    // Must come before byPath is sorted, since this is the check that both ways give the same
    // order.
    EXPECT_EQ(byDescriptor, byPath);
    std::sort(made.begin(), made.end());
    std::sort(byPath.begin(), byPath.end());
    // Equal lists could still lack the same names, so the path's listing is also held against what
    // was created.
    EXPECT_EQ(byPath, made);
    // A descriptor that can't be read is reported by the return value, not as an empty folder.
    EXPECT_FALSE(platformstore::visitDirectoryNamesAt(-1, [](std::string_view) {}));
}

// A link is judged by where it leads: "inner-link" is listed because its target is in the root,
// "escape" and "passwd" are dropped. A leading dot alone does not keep a name out, as ".hidden"
// shows.
TEST(WebDAVServerPaths, ListingsLeaveOutSystemFilesAndLinksThatLeaveTheFolder) {
    WebDAVServedFolder folder;
    folder.make("Reports/");
    folder.make("a.txt");
    folder.make(".hidden");
    folder.make(".DS_Store");
    folder.make("desktop.ini");
    folder.make("Reports/q1.xlsx");
    std::filesystem::create_directory_symlink(folder.outside(), folder.root() + "/escape");
    std::filesystem::create_symlink("/etc/passwd", folder.root() + "/passwd");
    std::filesystem::create_symlink(folder.root() + "/a.txt", folder.root() + "/inner-link");

    const std::string r = folder.root();
    // Folders carry a trailing slash in the listing, and entries of subfolders are not included.
    EXPECT_EQ(sortedPathTexts(ListFolderEntries(String::fromUTF8("/"))),
              (std::vector<std::string>{r + "/.hidden", r + "/Reports/", r + "/a.txt", r + "/inner-link"}));
    EXPECT_EQ(sortedPathTexts(ListFolderEntries(String::fromUTF8("/Reports/"))),
              (std::vector<std::string>{r + "/Reports/q1.xlsx"}));
    // A missing folder, and one that climbs above the root, give an empty list and not null, so
    // the result can be used without a check.
    EXPECT_TRUE(ListFolderEntries(String::fromUTF8("/Missing/"))->empty());
    EXPECT_TRUE(ListFolderEntries(String::fromUTF8("/../"))->empty());
    // Without full paths the names come as the file system has them.
    EXPECT_EQ(ListLocalFolder(String::fromUTF8(""), false)->count(), 8u);
}

// The check follows links and works for targets that don't exist yet, as an upload's may not:
// "/Docs/new/deeper.txt" is inside although "new" is missing, "/etc-link/new.txt" is outside
// because the part that exists already leaves the root.
TEST(WebDAVServerPaths, TargetsReachingOutThroughLinksAreOutsideTheRoot) {
    WebDAVServedFolder folder;
    folder.make("Docs/a.txt");
    std::filesystem::create_directory_symlink("/etc", folder.root() + "/etc-link");
    // The target is never created. A link to nothing must still count as outside, because writing
    // through it would create the file there.
    std::filesystem::create_symlink(folder.outside() / "not-yet", folder.root() + "/dangling");
    std::filesystem::create_directory_symlink(folder.root() + "/Docs", folder.root() + "/docs-link");
    // Links written relative to where they stand: staying inside, climbing out, and out and back in.
    std::filesystem::create_directory_symlink("Docs", folder.root() + "/docs-relative");
    folder.outside();
    std::filesystem::create_directory_symlink("../Outside", folder.root() + "/out-relative");
    // Resolved from within Docs: the first ".." is the root, the second its parent, then
    // "Documents/Docs" leads back in. This holds only while the served folder is named
    // "Documents".
    std::filesystem::create_directory_symlink("../../Documents/Docs", folder.root() + "/Docs/up-and-back");
    struct Case {
        const char* relative;
        bool inside;
    };
    const Case cases[] = {
        {"", true},
        {"/Docs/a.txt", true},
        {"/Docs/new/deeper.txt", true},
        {"/docs-link/a.txt", true},
        {"/docs-relative/a.txt", true},
        {"/Docs/up-and-back/a.txt", true},
        {"/Docs/../Docs/a.txt", true},
        {"/etc-link", false},
        {"/etc-link/passwd", false},
        {"/etc-link/new.txt", false},
        {"/dangling", false},
        {"/out-relative", false},
        {"/out-relative/x.txt", false},
        {"/Docs/../../Outside", false},
        {"/docs-relative/../../Outside", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        EXPECT_EQ(IsLocalPathInsideServerRoot(String::fromUTF8(folder.root() + c.relative)), c.inside);
    }
}

// Hidden means a leading dot or exactly "desktop.ini", with case respected. The last component
// follows either kind of slash, so "a/b\c.txt" gives "c.txt", and a text ending in a slash has an
// empty one.
TEST(WebDAVServerPaths, HiddenNamesAndLastComponents) {
    struct Case {
        const char* text;
        bool hidden;
        const char* last;
    };
    const Case cases[] = {{".profile", true, ".profile"},
                          {"desktop.ini", true, "desktop.ini"},
                          {"Desktop.ini", false, "Desktop.ini"},
                          {"a/b\\c.txt", false, "c.txt"},
                          {"/docs/", false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsHiddenFileName(String::fromUTF8(c.text)), c.hidden);
        EXPECT_EQ(pathText(GetLastPathComponent(String::fromUTF8(c.text))), c.last);
    }
}

TEST(WebDAVServerPaths, InPlaceDecodingLeavesATextThatDoesNotDecode) {
    Ref<MutableString> good = MutableString::create(u"/a%20b/%C3%A9");
    DecodeURIInPlace(good);
    EXPECT_EQ(good->toUTF8(), "/a b/\xC3\xA9");
    // %C0%AE is an overlong UTF-8 form of ".", which a lenient decoder would turn into "/../x".
    // Strict decoding refuses it, and the text keeps its escapes.
    Ref<MutableString> bad = MutableString::create(u"/%C0%AE%C0%AE/x");
    DecodeURIInPlace(bad);
    EXPECT_EQ(bad->toUTF8(), "/%C0%AE%C0%AE/x");
    // The copying form answers a failure with an empty string, and null likewise, so an empty
    // result doesn't tell the caller which it was.
    EXPECT_EQ(DecodeURICopy(bad)->toUTF8(), "");
    EXPECT_EQ(DecodeURICopy(nullptr)->toUTF8(), "");
}

// Each text decodes as Python's urllib.parse.unquote with errors="strict" does, and fails where
// it raises.
TEST(WebDAVServerPaths, PercentDecodingAgreesWithPython) {
    // Among the edges are broken escapes, which stay as they are ("/%zz%4"), a surrogate and a
    // value beyond U+10FFFF, which fail, "+", which is not a space, and "/%25%32%65", which is
    // decoded once to "/%2e" and not again to "/.".
    const std::vector<std::string> inputs = {"/plain/path",
                                             "/a%20b.xlsx",
                                             "/%e2%82%ac%E2%82%AC",
                                             "/%2e%2e/%2E%2E/etc/passwd",
                                             "/..%2f..%2fetc",
                                             "/%c0%ae%c0%ae",
                                             "/%zz%4",
                                             "/100%",
                                             "/%ff",
                                             "/%ed%a0%80",
                                             "/%f4%90%80%80",
                                             "/%00nul",
                                             "/caf\xC3\xA9",
                                             "/%25%32%65",
                                             "/a+b",
                                             "/%F0%9F%98%80"};
    if (!tsr::testing::HavePython()) GTEST_SKIP() << "python3 is not installed";
    tsr::testing::TemporaryFolder temp;
    std::string listing;
    // One input per line, so an input must not hold a raw line break. The script drops the empty
    // piece after the last one.
    for (const auto& input : inputs) listing += input + "\n";
    temp.write("inputs.txt", listing);
    // Results come back as hex, which carries a NUL or non-ASCII text through the output unharmed.
    // "FAIL" can't be mistaken for one, as it has capitals and letters outside hex.
    const std::string script =
        "import sys,urllib.parse\n"
        "for line in open(sys.argv[1],encoding='utf-8').read().split('\\n')[:-1]:\n"
        "    try: print(urllib.parse.unquote(line, errors='strict').encode('utf-8','surrogatepass').hex())\n"
        "    except UnicodeDecodeError: print('FAIL')\n";
    temp.write("oracle.py", script);
    const auto run = tsr::testing::RunPythonChecker(temp.native("oracle.py") + " " + temp.native("inputs.txt"));
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> expected;
    size_t start = 0;
    for (size_t end; (end = run.output.find('\n', start)) != std::string::npos; start = end + 1)
        expected.push_back(run.output.substr(start, end - start));
    // Answers are paired with inputs by position, so one line too many or too few would shift all
    // that follow.
    ASSERT_EQ(expected.size(), inputs.size()) << run.output;
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(inputs[i]);
        const std::string ours = DecodeURICopy(String::fromUTF8(inputs[i]))->toUTF8();
        // An empty result is a clear sign of failure here: each input starts with "/", so a
        // successful decoding is never empty.
        if (expected[i] == "FAIL") {
            EXPECT_EQ(ours, "");
            continue;
        }
        std::string hex;
        // Unsigned, since a plain char may be negative from 0x80 up and would index before the
        // digits. Byte 0xC3 gives digits[12] and digits[3], "c3", in lower case like Python's
        // hex().
        for (unsigned char c : ours) {
            static const char* digits = "0123456789abcdef";
            hex += digits[c >> 4];
            hex += digits[c & 15];
        }
        EXPECT_EQ(hex, expected[i]);
    }
}
