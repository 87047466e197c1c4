#pragma once
// A test server of tests/fixtures: a Python script on loopback that prints its port and process id
// on its first line. It runs as this process's own child (the shell execs it), watches this process
// (--parent) and ends when it goes, so a test that crashed or was ended leaves no server behind;
// otherwise it ends when this goes or stop() is called. Its lifetime is only the bound for a test
// that hangs: a lifetime counted from the start, shorter than a test under load, once ended a
// server while its test still had requests to make (tests/fixtures/net/server_life.py).
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/support/ExternalTools.h"

namespace tsr::testing {

class LoopbackScriptServer {
public:
    // Long past any test that holds a server: only a test that hangs without ending meets it.
    static constexpr int kLifetimeSeconds = 1800;

    // The command that runs the script (its path below tests/fixtures) with its arguments (quoted
    // for the shell as needed) and the lifetime; the parent to watch (--parent ID) goes after it.
    static std::string command(const std::string& script, const std::string& arguments) {
        return PythonProgram() + " '" + std::string(TSR_FIXTURES_DIR) + "/" + script + "' " + arguments +
               " --lifetime " + std::to_string(kLifetimeSeconds);
    }

    LoopbackScriptServer() = default;
    LoopbackScriptServer(const std::string& script, const std::string& arguments) { start(script, arguments); }
    LoopbackScriptServer(const LoopbackScriptServer&) = delete;
    LoopbackScriptServer& operator=(const LoopbackScriptServer&) = delete;
    ~LoopbackScriptServer() { stop(); }

    // Empty when the server is listening; else why the test cannot run.
    std::string start(const std::string& script, const std::string& arguments = "") {
        if (!HavePython()) return "python3 is not installed";
        m_pipe = popen(("exec " + command(script, arguments) + " --parent " + std::to_string(getpid())).c_str(), "r");
        if (!m_pipe) return "the server could not be started";
        int port = 0, pid = 0;
        if (std::fscanf(m_pipe, "%d %d", &port, &pid) != 2) return "the server did not start";
        m_port = port;
        m_pid = pid;
        return {};
    }
    // Ends the server now (also a test of what an unreachable server does).
    void stop() {
        if (m_pid > 0) ::kill(m_pid, SIGTERM);
        if (m_pipe) pclose(m_pipe);
        m_pid = 0;
        m_pipe = nullptr;
    }
    int port() const { return m_port; }
    int pid() const { return m_pid; }

private:
    FILE* m_pipe = nullptr;
    int m_port = 0;
    int m_pid = 0;
};

}  // namespace tsr::testing
