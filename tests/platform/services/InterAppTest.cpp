// URLs and named pasteboards between processes of one user: URL parsing, the pasteboard files and
// the scheme sockets, with a second process made by fork, and another user's process refused.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <string>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/services/NamedPasteboard.h"
#include "platform/services/URL.h"
#include "platform/services/URLDispatcher.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

struct URLPartsCase {
    const char* text;
    bool valid;
    const char* scheme;
    const char* host;  // nullptr: no authority
    const char* path;  // decoded; nullptr: does not decode
    const char* query;  // nullptr: no "?"
};

TEST(URL, PartsOfAbsoluteURLs) {
    // clang-format off
    const URLPartsCase cases[] = {
        {"x://urldocument/v1/pasteboard/abc?title=Report", true, "x", "urldocument", "/v1/pasteboard/abc", "title=Report"},
        {"Tessary-Edit://launch", true, "tessary-edit", "launch", "", nullptr},
        {"a+b.c-d://h/p%20q?x=%2B#frag?no", true, "a+b.c-d", "h", "/p q", "x=%2B"},
        {"mailto:someone@example.com", true, "mailto", nullptr, "someone@example.com", nullptr},
        {"s://h/%FF", true, "s", "h", nullptr, nullptr},
        {"s://h?", true, "s", "h", "", ""},
        {"s://", true, "s", "", "", nullptr},
        {"no-scheme/path", false, nullptr, nullptr, nullptr, nullptr},
        {"1x://h", false, nullptr, nullptr, nullptr, nullptr},
        {"s://h/a b", false, nullptr, nullptr, nullptr, nullptr},
        {"s://h/%4", false, nullptr, nullptr, nullptr, nullptr},
        {"s://h/%zz", false, nullptr, nullptr, nullptr, nullptr},
        {"s://h/{x}", false, nullptr, nullptr, nullptr, nullptr},
        {"s://h/a%", false, nullptr, nullptr, nullptr, nullptr},
        {"s://h/a%2", false, nullptr, nullptr, nullptr, nullptr},
        {"s://h/a\x7F", false, nullptr, nullptr, nullptr, nullptr},
        {"s://h/a\tb", false, nullptr, nullptr, nullptr, nullptr},
        {"s://h/\xC3\xA9", false, nullptr, nullptr, nullptr, nullptr},
        {"", false, nullptr, nullptr, nullptr, nullptr},
    };
    // clang-format on
    for (const URLPartsCase& c : cases) {
        SCOPED_TRACE(c.text);
        Ref<URL> url = URL::URLWithString(std::string_view(c.text));
        ASSERT_EQ(url != nullptr, c.valid);
        if (!url) continue;
        EXPECT_EQ(url->schemeText(), c.scheme);
        Ref<String> host = url->host();
        EXPECT_EQ(host != nullptr, c.host != nullptr);
        if (host && c.host) EXPECT_EQ(host->toUTF8(), c.host);
        Ref<String> path = url->path();
        EXPECT_EQ(path != nullptr, c.path != nullptr);
        if (path && c.path) EXPECT_EQ(path->toUTF8(), c.path);
        EXPECT_EQ(url->rawQuery().has_value(), c.query != nullptr);
        if (url->rawQuery() && c.query) EXPECT_EQ(*url->rawQuery(), c.query);
    }
    EXPECT_EQ(URL::URLWithString(String::literal(u"s://h/\u00e9").get()), nullptr);
}

TEST(URL, FromTextOnlyAsciiIsTakenAndReadAsItsBytesAre) {
    struct Case {
        const char16_t* text;
        bool valid;
    };
    // A unit from 0x80 refuses the whole, wherever it stands: U+0161 and U+0173 narrowed to their
    // low bytes would read as "a" and "s".
    const Case cases[] = {
        {u"x://urldocument/v1/pasteboard/abc?title=Report%20One", true},
        {u"s://h/\u0080", false},
        {u"s://h/\u0161bc", false},
        {u"\u0173://h/", false},
        {u"s://h/a b", false},
    };
    for (const Case& c : cases) {
        Ref<String> text = String::create(std::u16string_view(c.text));
        SCOPED_TRACE(text->toUTF8());
        Ref<URL> url = URL::URLWithString(text.get());
        ASSERT_EQ(url != nullptr, c.valid);
        if (!url) continue;
        Ref<URL> fromBytes = URL::URLWithString(std::string_view(text->toUTF8()));
        ASSERT_NE(fromBytes, nullptr);
        EXPECT_TRUE(url->isEqual(fromBytes.get()));
        EXPECT_EQ(url->rawQuery(), fromBytes->rawQuery());
    }
}

TEST(PasteboardStore, UniqueNamesLookupWithoutCreatingAndRemoval) {
    testing::TemporaryFolder folder;
    PasteboardStore store(folder.native("pasteboards"));
    Ref<NamedPasteboard> first = store.pasteboardWithUniqueName();
    Ref<NamedPasteboard> second = store.pasteboardWithUniqueName();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->name(), second->name());
    struct stat info {};
    ASSERT_EQ(::stat(first->path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(store.folder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    EXPECT_EQ(store.pasteboardWithName("never-made"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder.native("pasteboards/never-made")));

    const std::vector<uint8_t> bytes = {0, 1, 2, 0xFF};
    ASSERT_TRUE(first->setRepresentations({{u"a.type", Data::create(bytes)}, {u"b.type", Data::create()}}));
    Ref<NamedPasteboard> found = store.pasteboardWithName(first->name());
    ASSERT_TRUE(found);
    ASSERT_TRUE(found->dataForPasteboardType(u"a.type"));
    EXPECT_EQ(found->dataForPasteboardType(u"a.type")->vector(), bytes);
    ASSERT_TRUE(found->dataForPasteboardType(u"b.type"));
    EXPECT_EQ(found->dataForPasteboardType(u"b.type")->length(), 0u);
    EXPECT_EQ(found->dataForPasteboardType(u"c.type"), nullptr);
    EXPECT_TRUE(found->containsType(u"b.type"));
    EXPECT_EQ(found->items().size(), 2u);
    // A change through one object is what every other reader of the name sees.
    found->setData(Data::create(bytes.data(), 1).get(), u"c.type");
    EXPECT_EQ(first->dataForPasteboardType(u"a.type"), nullptr);
    EXPECT_EQ(first->dataForPasteboardType(u"c.type")->length(), 1u);

    EXPECT_TRUE(store.removePasteboardWithName(first->name()));
    EXPECT_EQ(store.pasteboardWithName(first->name()), nullptr);
    EXPECT_FALSE(store.removePasteboardWithName(first->name()));
    // Writes leave no temporary file behind.
    EXPECT_EQ(testing::FolderEntries(store.folder()).size(), 1u);

    // At the end, what this store made goes; what another process made stays.
    PasteboardStore other(store.folder());
    Ref<NamedPasteboard> theirs = other.pasteboardWithUniqueName();
    ASSERT_TRUE(theirs);
    store.removePasteboardsCreatedHere();
    EXPECT_EQ(testing::FolderEntries(store.folder()), std::vector<std::string>{theirs->name()});
}

TEST(PasteboardStore, RefusesNamesAndFilesItMustNotRead) {
    testing::TemporaryFolder folder;
    PasteboardStore store(folder.native("pasteboards"));
    Ref<NamedPasteboard> made = store.pasteboardWithUniqueName();
    ASSERT_TRUE(made);
    for (const char* name : {"../pasteboards/x", "..", ".hidden", "a/b", "", "a b"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(store.pasteboardWithName(name), nullptr);
        EXPECT_FALSE(store.removePasteboardWithName(name));
    }
    // A file others may read, a link, a damaged file and one beyond the cap are not pasteboards.
    folder.write("pasteboards/open-to-others", std::string("TSRPBRD1\0\0\0\0", 12));
    ::chmod(folder.native("pasteboards/open-to-others").c_str(), 0644);
    EXPECT_EQ(store.pasteboardWithName("open-to-others"), nullptr);
    ASSERT_EQ(::symlink(made->path().c_str(), folder.native("pasteboards/link").c_str()), 0);
    EXPECT_EQ(store.pasteboardWithName("link"), nullptr);
    const std::string huge = folder.native("pasteboards/huge");
    folder.write("pasteboards/huge", std::string("TSRPBRD1\0\0\0\0", 12));
    ::chmod(huge.c_str(), 0600);
    ASSERT_EQ(::truncate(huge.c_str(), off_t(PasteboardStore::kMaximumPasteboardBytes + 1)), 0);
    EXPECT_EQ(store.pasteboardWithName("huge"), nullptr);
    // Lengths that run past the end read as no data rather than as a short buffer.
    std::string damaged("TSRPBRD1\x01\0\0\0\x01\0\0\0t\xFF\0\0\0\0\0\0\0", 25);
    folder.write("pasteboards/damaged", damaged);
    ::chmod(folder.native("pasteboards/damaged").c_str(), 0600);
    Ref<NamedPasteboard> broken = store.pasteboardWithName("damaged");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->dataForPasteboardType(u"t"), nullptr);
    EXPECT_TRUE(broken->items().empty());
}

// Runs the main loop's turns until the condition holds or two seconds pass.
template <class Condition>
bool turnMainLoopUntil(Condition condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        RunLoop::mainRunLoop().waitForWork(0.05);
        RunLoop::mainRunLoop().runOnce();
    }
    return true;
}

TEST(URLDispatcher, HandlersOfThisProcessGetURLsOnTheNextTurn) {
    testing::TemporaryFolder folder;
    URLDispatcher dispatcher(folder.native("runtime"));
    std::vector<std::string> received;
    std::string error;
    ASSERT_TRUE(dispatcher.registerScheme(
        "Mine",
        [&](const URL* url) {
            received.push_back(url->absoluteText());
            return true;
        },
        &error))
        << error;
    EXPECT_FALSE(dispatcher.registerScheme(
        "9bad", [](const URL*) { return true; }, &error));

    Ref<URL> url = URL::URLWithString(std::string_view("MINE://host/path?q=1"));
    EXPECT_TRUE(dispatcher.canOpenURL(url.get()));
    EXPECT_TRUE(dispatcher.openURL(url.get()));
    EXPECT_TRUE(received.empty());  // not before the loop turns
    EXPECT_TRUE(turnMainLoopUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received, std::vector<std::string>{"MINE://host/path?q=1"});

    Ref<URL> other = URL::URLWithString(std::string_view("nobody-serves-this://x"));
    EXPECT_FALSE(dispatcher.canOpenURL(other.get()));
    EXPECT_FALSE(dispatcher.openURL(other.get()));
    dispatcher.unregisterScheme("mine");
    EXPECT_FALSE(dispatcher.canOpenURL(url.get()));
    EXPECT_FALSE(std::filesystem::exists(dispatcher.socketPathForScheme("mine")));
}

// A second process of the same user: this program again, running only the partner below, which
// serves "other-app" and answers each URL it gets by writing it, and the bytes of the pasteboard
// the URL names, to a pipe. It is started anew rather than forked: a fork of a test process that
// earlier tests left with threads of their own may hold a lock one of them had (it hung now and
// then after a hundred tests of its shard).
pid_t startPartnerProcess(const std::string& runtime, int* readyAndResults) {
    int channel[2];
    if (::pipe(channel) != 0) return -1;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const pid_t child = ::fork();
    if (child != 0) {
        ::close(channel[1]);
        *readyAndResults = channel[0];
        return child;
    }
    ::close(channel[0]);
    // The child is not one of CTest's shards: it runs the partner whatever shard this is.
    ::unsetenv("GTEST_SHARD_INDEX");
    ::unsetenv("GTEST_TOTAL_SHARDS");
    ::unsetenv("GTEST_SHARD_STATUS_FILE");
    ::setenv("TSR_URL_PARTNER_RUNTIME", runtime.c_str(), 1);
    ::setenv("TSR_URL_PARTNER_FD", std::to_string(channel[1]).c_str(), 1);
    if (const int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0) ::dup2(quiet, STDOUT_FILENO);
    ::execl(self.c_str(), self.c_str(), "--gtest_filter=URLDispatcherPartner.Child", static_cast<char*>(nullptr));
    ::_exit(127);
}

TEST(URLDispatcherPartner, Child) {
    const char* runtime = std::getenv("TSR_URL_PARTNER_RUNTIME");
    const char* fd = std::getenv("TSR_URL_PARTNER_FD");
    if (!runtime || !fd) GTEST_SKIP() << "run by URLDispatcher.AnotherProcessOfTheUserGetsTheURLAndReadsThePasteboard";
    const int results = std::atoi(fd);
    URLDispatcher dispatcher(runtime);
    PasteboardStore store(std::string(runtime) + "/pasteboards");
    bool done = false;
    ASSERT_TRUE(dispatcher.registerScheme("other-app", [&](const URL* url) {
        std::string answer = url->absoluteText();
        const std::string_view query = url->rawQuery().value_or("");
        if (Ref<NamedPasteboard> board = store.pasteboardWithName(query)) {
            Ref<Data> data = board->dataForPasteboardType(u"text");
            answer += "|" + (data ? std::string(data->bytes(), data->bytes() + data->length()) : "-");
        }
        answer += "\n";
        [[maybe_unused]] ssize_t ignored = ::write(results, answer.data(), answer.size());
        done = true;
        return true;
    }));
    [[maybe_unused]] ssize_t ignored = ::write(results, "ready\n", 6);
    EXPECT_TRUE(turnMainLoopUntil([&] { return done; }));
}

std::string readPartnerLine(int fd) {
    std::string line;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
}

TEST(URLDispatcher, AnotherProcessOfTheUserGetsTheURLAndReadsThePasteboard) {
    testing::TemporaryFolder folder;
    const std::string runtime = folder.native("runtime");
    URLDispatcher ours(runtime);
    PasteboardStore store(runtime + "/pasteboards");
    int results = -1;
    const pid_t partner = startPartnerProcess(runtime, &results);
    ASSERT_GT(partner, 0);
    ASSERT_EQ(readPartnerLine(results), "ready");

    // The scheme is served elsewhere: this process may not take it too, but lists it.
    EXPECT_FALSE(ours.registerScheme("other-app", [](const URL*) { return true; }));
    ASSERT_TRUE(ours.registerScheme("ours", [](const URL*) { return true; }));
    EXPECT_EQ(ours.servedSchemes(), (std::vector<std::string>{"other-app", "ours"}));
    Ref<NamedPasteboard> board = store.pasteboardWithUniqueName();
    ASSERT_TRUE(board);
    board->setData(Data::create("hello", 5).get(), u"text");
    Ref<URL> url = URL::URLWithString("Other-App://open?" + board->name());
    EXPECT_TRUE(ours.canOpenURL(url.get()));
    EXPECT_TRUE(ours.openURL(url.get()));
    EXPECT_EQ(readPartnerLine(results), url->absoluteText() + "|hello");
    int status = 0;
    ASSERT_EQ(::waitpid(partner, &status, 0), partner);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(results);

    // Its socket is left behind by a process that ended: nobody serves the scheme, and it may be
    // taken over.
    EXPECT_FALSE(ours.canOpenURL(url.get()));
    EXPECT_FALSE(ours.openURL(url.get()));
    EXPECT_EQ(ours.servedSchemes(), std::vector<std::string>{"ours"});
    EXPECT_TRUE(ours.registerScheme("other-app", [](const URL*) { return true; }));
}

TEST(URLDispatcher, AnotherUsersProcessReachesNeitherSocketNorPasteboard) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "no user nobody";
    testing::TemporaryFolder folder;
    const std::string runtime = folder.native("runtime");
    URLDispatcher ours(runtime);
    ASSERT_TRUE(ours.registerScheme("ours", [](const URL*) { return true; }));
    PasteboardStore store(runtime + "/pasteboards");
    Ref<NamedPasteboard> board = store.pasteboardWithUniqueName();
    ASSERT_TRUE(board);
    ::chmod(folder.path().c_str(), 0755);  // so that only the runtime folder's own modes guard it
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(2);
        URLDispatcher theirs(runtime);
        Ref<URL> url = URL::URLWithString(std::string_view("ours://x"));
        const bool reached = theirs.canOpenURL(url.get()) || theirs.openURL(url.get()) ||
                             PasteboardStore(runtime + "/pasteboards").pasteboardWithName(board->name()) != nullptr;
        ::_exit(reached ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user's process reached ours (2: it could not change user)";
}

}  // namespace
}  // namespace tsr
