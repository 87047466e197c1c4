// The loopback servers the tests start (tests/fixtures' Python scripts) live as long as the test
// that started them, however slowly it goes, and end by themselves once its process is gone. Each
// once ended on a clock counted from its start (60, 90 or 120 seconds), which a test on a loaded
// machine outlasted: a browser test still had a sign-in to make against its server.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "tests/CloudSDK/Services/CloudFakeServerLog.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/LoopbackScriptServer.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using testing::TemporaryFolder;

// The parent process of a running process; 0 when it is gone.
int parentOfProcess(int pid) { return int(testing::ProcessEntryOf(pid).parent); }

// Whether the condition holds within half a minute of real time (a process's start or end).
bool holdsWithinHalfAMinute(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return done();
}

struct TestServerScript {
    const char* script;  // below tests/fixtures
    // Its arguments, with what it needs made in the folder (a certificate for the TLS servers).
    std::function<std::string(const TemporaryFolder&)> arguments;
};

std::string tlsServerArguments(const TemporaryFolder& folder) {
    if (!testing::MakeLoopbackCertificate(folder, "DNS:localhost,IP:127.0.0.1").empty()) return {};
    std::filesystem::create_directories(folder.native("tree"));
    return "--root '" + folder.native("tree") + "' --log '" + folder.native("requests.log") + "' --cert '" +
           folder.native("cert.pem") + "' --key '" + folder.native("key.pem") + "'";
}

TEST(LoopbackTestServers, LiveAsLongAsTheirTestAndEndWithIt) {
    if (!testing::HavePython()) GTEST_SKIP() << "python3 is not installed";
    if (!testing::HaveCommand("openssl")) GTEST_SKIP() << "the openssl program is not installed";
    const TestServerScript scripts[] = {
        // The kind servers' common part (huddle_server.py's serve), through Box's.
        {"cloud/dropbox-box/dropbox_box_server.py",
         [](const TemporaryFolder& folder) {
             return tlsServerArguments(folder) + " --kind box --api-host 'localhost:{port}' --client-id c";
         }},
        {"cloud/sharefile/sharefile_server.py", tlsServerArguments},
        {"cloud/screens/fake_oauth_server.py", [](const TemporaryFolder&) { return std::string("good"); }},
        {"app/viewers/help_server.py", [](const TemporaryFolder&) { return std::string(); }},
        {"net/http_server.py", [](const TemporaryFolder&) { return std::string(); }},
    };
    for (const TestServerScript& server : scripts) {
        SCOPED_TRACE(server.script);
        const TemporaryFolder folder;
        const std::string arguments = server.arguments(folder);
        {
            // Started as the tests start it: its parent, which it watches, is this process, with no
            // shell between them.
            testing::LoopbackScriptServer started;
            ASSERT_EQ(started.start(server.script, arguments), "");
            EXPECT_EQ(parentOfProcess(started.pid()), int(getpid()));
        }

        // Started by a process that ends once the server is up (a test that crashed, as far as the
        // server can tell): the server goes too, long before its lifetime.
        const std::string line = folder.native("started");
        const std::string starter =
            "import os, subprocess, sys, time\n"
            "out = open(sys.argv[1], 'w')\n"
            "server = subprocess.Popen(sys.argv[2] + ' --parent ' + str(os.getpid()), shell=True, stdout=out,\n"
            "                          stderr=subprocess.STDOUT)\n"
            "while os.path.getsize(sys.argv[1]) == 0 and server.poll() is None: time.sleep(0.05)\n";
        const testing::ToolRun run =
            testing::RunShell(testing::PythonProgram() + " -c \"" + starter + "\" '" + line + "' \"exec " +
                                  testing::LoopbackScriptServer::command(server.script, arguments) + "\"",
                              60);
        ASSERT_EQ(run.status, 0) << run.output;
        int port = 0, pid = 0;
        ASSERT_TRUE(holdsWithinHalfAMinute([&] {
            std::ifstream first(line);
            return bool(first >> port >> pid);
        })) << "the server never said it listens: "
            << testing::ReadFileText(line);
        EXPECT_TRUE(holdsWithinHalfAMinute([&] { return parentOfProcess(pid) == 0; }))
            << "the server of a starter that ended still runs, pid " << pid;
        if (parentOfProcess(pid) != 0) ::kill(pid, SIGKILL);
    }
}

}  // namespace
}  // namespace tsr
