// tessary app's and tessary open's command lines: what they refuse before anything is served, and the snapshot of the
// window at the size asked. What the snapshot shows, and serving to a browser, are checked in one by
// tests/browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/TessaryRunner.h"

using namespace tsr::testing;

TEST(TessaryApp, RefusesWhatItCannotServe) {
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    WriteFileText(dir + "/file.txt", "x");
    WriteFileText(dir + "/password", "secret\n");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{"app", dir, dir}, 2, "needs one"},
        {{"app", dir, "--port", "80000"}, 2, "--port needs a number"},
        {{"app", dir + "/file.txt"}, 1, "not a folder"},
        {{"app", dir, "--phone", "--tablet"}, 2, "not both"},
        {{"app", dir, "--password-file", dir + "/password"}, 2, "goes with --user"},
        {{"app", dir, "--user", "ann"}, 2, "--user needs the password"},
        {{"app", dir, "--width", "300"}, 2, "size app's --snapshot"},
        {{"app", dir, "--snapshot", dir + "/s.png", "--width", "0"}, 2, "from 1 to 8192"},
        {{"app", dir, "--snapshot", dir + "/s.png", "--dpi", "96"}, 2, "belong to the convert"},
        {{"app", dir, "--taps", "10,10"}, 2, "belongs to app's --snapshot"},
        {{"app", dir, "--snapshot", dir + "/s.png", "--taps", "10,10;2000,5"}, 2, "--taps needs points"},
        {{"app", dir, "--snapshot", dir + "/s.png", "--taps", "10;5"}, 2, "--taps needs points"},
        {{"app", dir, "--bind", "nowhere", "--port", "0"}, 1, "cannot listen on nowhere"},
        {{"cat", dir + "/file.txt", "--phone"}, 2, "belong to the app command"},
        // tessary open hands a URL over; the running app it reaches is tried in tests/browser.
        {{"open"}, 2, "open needs one URL"},
        {{"open", "a:b", "c:d"}, 2, "open needs one URL"},
        {{"open", "not a URL"}, 1, "not a URL"},
        {{"open", "tessary-edit://x", "--port", "1"}, 2, "belong to the serve and app commands"},
    };
    for (const Case& c : cases) {
        const TessaryRun run = RunTessary(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.back() << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << run.err;
    }
}

TEST(TessaryApp, SnapshotIsTheWindowAtTheSizeAsked) {
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    WriteFileText(dir + "/alpha.txt", "x");
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{375, 667}}) {
        const std::string out = dir + "/shot-" + std::to_string(width) + ".png";
        const TessaryRun run = RunTessary(
            {"app", dir, "--snapshot", out, "--width", std::to_string(width), "--height", std::to_string(height)});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<uint8_t> png = ReadFileBytes(out);
        // A PNG whose header block gives the size in pixels, one a point.
        ASSERT_GT(png.size(), 24u);
        EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
        auto bigEndian = [&](size_t at) {
            return uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 | png[at + 3];
        };
        EXPECT_EQ(bigEndian(16), uint32_t(width));
        EXPECT_EQ(bigEndian(20), uint32_t(height));
    }
}
