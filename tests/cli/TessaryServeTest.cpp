// tessary serve's command line: what it refuses before anything is served. The serving itself is
// checked from outside by tests/cli/serve_end_to_end.sh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/TessaryRunner.h"

using namespace tsr::testing;

TEST(TessaryServe, RefusesWhatItCannotServe) {
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    WriteFileText(dir + "/file.txt", "x");
    WriteFileText(dir + "/empty-password", "");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{"serve"}, 2, "serve needs one folder"},
        {{"serve", dir, "--port", "http"}, 2, "--port needs a number"},
        {{"serve", dir, "--port", "65536"}, 2, "--port needs a number"},
        {{"serve", dir + "/file.txt"}, 1, "not a folder"},
        {{"serve", dir + "/missing"}, 1, "not a folder"},
        {{"serve", dir, "--user", "anna"}, 2, "--user needs the password"},
        {{"serve", dir, "--password-file", dir + "/empty-password"}, 2, "goes with --user"},
        {{"serve", dir, "--user", "anna", "--password-file", dir + "/missing"}, 1, "missing"},
        {{"serve", dir, "--bind", "nowhere", "--port", "0"}, 1, "cannot listen on nowhere"},
        {{"cat", dir + "/file.txt", "--port", "1"}, 2, "belong to the serve command"},
    };
    for (const Case& c : cases) {
        const TessaryRun run = RunTessary(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << run.err;
    }
}
