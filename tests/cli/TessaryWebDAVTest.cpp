// tessary webdav's command line: what it refuses before it connects. The round trips with real
// servers are in tests/webdav/WebDAVCommandServersTest.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/TessaryRunner.h"

using namespace tsr::testing;

TEST(TessaryWebDAV, RefusesWhatItCannotRun) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{"webdav"}, 2, "webdav needs ls URL"},
        {{"webdav", "ls"}, 2, "webdav needs ls URL"},
        {{"webdav", "get", "http://h/a"}, 2, "webdav needs ls URL"},
        {{"webdav", "copy", "http://h/a", "http://h/b"}, 2, "webdav needs ls URL"},
        {{"webdav", "ls", "ftp://h/"}, 2, "not an http:// or https:// address"},
        {{"webdav", "ls", "http://h:99999/"}, 2, "port must be a number"},
        {{"webdav", "rm", "http://h/"}, 2, "names no file or folder"},
        {{"webdav", "ls", "http://h/", "--port", "1"}, 2, "belong to the serve and app commands"},
        {{"webdav", "ls", "http://h/", "--password", "x"}, 2, "goes with --user"},
        // No terminal to ask on and no password file.
        {{"webdav", "ls", "http://127.0.0.1:9/", "--user", "anna"}, 2, "--user needs a password"},
        // A folder name that would lead elsewhere is refused before anything is asked or sent
        // (nothing listens on port 9: a request would fail as "cannot connect").
        {{"webdav", "mkdir", "http://127.0.0.1:9/normal/", "../../evil"}, 2, "a folder name is one name"},
        {{"webdav", "mkdir", "http://127.0.0.1:9/normal/", ".."}, 2, "a folder name is one name"},
        {{"webdav", "mkdir", "http://127.0.0.1:9/normal/", "."}, 2, "a folder name is one name"},
        {{"webdav", "mkdir", "http://127.0.0.1:9/", "a/b"}, 2, "a folder name is one name"},
        {{"webdav", "mkdir", "http://127.0.0.1:9/", "new/"}, 2, "a folder name is one name"},
        {{"webdav", "mkdir", "http://127.0.0.1:9/", ""}, 2, "a folder name is one name"},
        {{"webdav", "mkdir", "http://127.0.0.1:9/", "../x", "--user", "anna"}, 2, "a folder name is one name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const TessaryRun run = RunTessary(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // Nothing listens on the discard port: the address, the server and the system's reason.
    const TessaryRun closed = RunTessary({"webdav", "ls", "http://127.0.0.1:9/"});
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.err, "tessary: http://127.0.0.1:9/: cannot connect to 127.0.0.1:9 (connection refused)\n");
    // A name with dots inside it is a name like any other, and is sent.
    const TessaryRun dotted = RunTessary({"webdav", "mkdir", "http://127.0.0.1:9/", "..a.."});
    EXPECT_EQ(dotted.status, 1);
    EXPECT_NE(dotted.err.find("cannot connect"), std::string::npos) << dotted.err;
}
