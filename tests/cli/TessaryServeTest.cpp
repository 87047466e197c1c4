// tessary serve's command line: what it refuses before anything is served, and the folder's
// announcement on the local network with and without a multicast-DNS daemon. The serving itself is
// checked from outside by tests/cli/serve_end_to_end.sh.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/TessaryRunner.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/MulticastDNSDaemon.h"

using namespace tsr::testing;

// In these cases status 2 stands for a command line that makes no sense and 1 for a folder, file
// or address that cannot be used. RunTessary waits without a limit, so a case added here must be
// one the program ends by itself.
TEST(TessaryServe, RefusesWhatItCannotServe) {
    TemporaryFolder folder;
    const std::string dir = folder.path().string();
    WriteFileText(dir + "/file.txt", "x");
    // The file exists, so the case that names it without --user is refused for the missing user
    // and not for a missing file.
    WriteFileText(dir + "/empty-password", "");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    // 65536 is one above the highest port. The case with the unknown address asks for port 0, so a
    // port already in use cannot be what makes it fail.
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
        {{"cat", dir + "/file.txt", "--port", "1"}, 2, "belong to the serve and app commands"},
    };
    for (const Case& c : cases) {
        const TessaryRun run = RunTessary(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << run.err;
    }
}

namespace {

// tessary serve on an address and a free port in the background, with what it printed in the
// folder's files "out" and "err"; stopped by SIGTERM with the object.
class BackgroundServe {
public:
    // The environment is a shell's assignments put before the command.
    BackgroundServe(const TemporaryFolder& folder, const std::string& bind, const std::string& environment = "")
        : m_folder(folder) {
        // The server's own output goes to the two files, which leaves the process number from echo
        // $! as the only thing printed for RunShell to return.
        const ToolRun run =
            RunShell(environment + " '" + TessaryPath() + "' serve '" + folder.native("share") + "' --bind " + bind +
                     " --port 0 >'" + folder.native("out") + "' 2>'" + folder.native("err") + "' </dev/null & echo $!");
        // Text without a number gives 0, and the destructor then sends nothing: kill with 0 would
        // signal the whole process group.
        m_pid = std::atoi(run.output.c_str());
    }
    // The server was started by a shell and is no child of the test, so its end is polled with
    // kill -0 instead of waited for. Returning only once it is gone keeps it from using the folder
    // while that is being removed.
    ~BackgroundServe() {
        if (m_pid > 0)
            RunShell("kill -TERM " + std::to_string(m_pid) + "; while kill -0 " + std::to_string(m_pid) +
                     " 2>/dev/null; do sleep 0.1; done");
    }
    // Standard error once it holds the text, or as it is after the seconds.
    std::string errWhenItSays(const std::string& text, double seconds) const {
        // The file is read at least once, even with no time to wait. Running out of time is not
        // reported, so the caller has to check the text it gets back.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::string err = m_folder.read("err");
        while (err.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            err = m_folder.read("err");
        }
        return err;
    }
    std::string out() const { return m_folder.read("out"); }
    // The port of the address it printed first.
    std::string port() const {
        const std::string printed = out();
        const size_t colon = printed.rfind(':');
        if (colon == std::string::npos) return {};
        return printed.substr(colon + 1, printed.find('/', colon) - colon - 1);
    }

private:
    // Only a reference is kept: the folder has to be declared before this object, so that it is
    // destroyed after it.
    const TemporaryFolder& m_folder;
    int m_pid = -1;
};

}  // namespace

// The order of the declarations matters, as they are undone in reverse: the server stops first,
// then its folder goes, then the daemon ends.
TEST(TessaryServe, AnnouncesTheFolderAndSaysWhereItIsFound) {
    MulticastDNSDaemon daemon;
    if (!daemon.running()) GTEST_SKIP() << daemon.whyNot();
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.native("share"));
    BackgroundServe serve(folder, "0.0.0.0");
    const std::string err = serve.errWhenItSays("found on the local network at http://", 30);
    ASSERT_NE(err.find("announced on the local network as \"calcora_"), std::string::npos) << err;
    const std::string port = serve.port();
    ASSERT_FALSE(port.empty()) << serve.out();
    const size_t found = err.find("found on the local network at http://");
    ASSERT_NE(found, std::string::npos) << err;
    // The search starts at the "found" message, so the port must appear in the address found on
    // the network and not merely somewhere earlier.
    EXPECT_NE(err.find(":" + port + "/", found), std::string::npos) << err << serve.out();

    if (HaveCommand("avahi-browse")) {
        // The name runs from "calcora_" up to the quote that closes it in the message.
        const std::string name =
            err.substr(err.find("calcora_"), err.find('"', err.find("calcora_")) - err.find("calcora_"));
        // With -p the fields are separated by semicolons, with -r the port is among them, and -t
        // ends the listing once the known services are shown. Searching with a semicolon on both
        // sides matches whole fields, so port 80 is not found inside 8080.
        const std::string listing = RunShell("timeout 10 avahi-browse -rpt _http._tcp").output;
        EXPECT_NE(listing.find(";" + name + ";"), std::string::npos) << listing;
        EXPECT_NE(listing.find(";" + port + ";"), std::string::npos) << listing;
    }
}

TEST(TessaryServe, WithoutADaemonTheFolderIsServedUnannounced) {
    if (!HaveCommand("curl")) GTEST_SKIP() << "curl is not installed";
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.native("share"));
    folder.write("share/ten.txt", "0123456789");
    // The child's bus address names a socket no one listens on.
    BackgroundServe serve(folder, "0.0.0.0", "DBUS_SYSTEM_BUS_ADDRESS='unix:path=" + folder.native("no-bus") + "'");
    const std::string err = serve.errWhenItSays("not announced on the local network", 30);
    EXPECT_NE(err.find("not announced on the local network: multicast DNS is not available"), std::string::npos) << err;
    // The message about the failure also contains "announced on the local network"; the closing
    // "as" is what tells a success apart.
    EXPECT_EQ(err.find("announced on the local network as"), std::string::npos) << err;
    const std::string port = serve.port();
    ASSERT_FALSE(port.empty()) << serve.out();
    const ToolRun got = RunShell("curl -s --max-time 10 http://127.0.0.1:" + port + "/ten.txt");
    EXPECT_EQ(got.output, "0123456789");
}
