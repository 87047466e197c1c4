#pragma once
// What the WebDAV client tests share: a helper that lists a folder as the account's listing will,
// a helper that downloads into a file, one listing run over a real connection, and a peer process
// started for a test and stopped with SIGTERM when the test ends.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/ExternalTools.h"
#include "webdav/WebDAVClientAuth.h"
#include "webdav/WebDAVClientRequests.h"
#include "webdav/WebDAVClientSocket.h"
#include "webdav/WebDAVHelper.h"
#include "webdav/WebDAVItems.h"

namespace tsr::testing {

// PROPFIND with Depth 1; challenges answered, redirects followed, cookies taken.
class WebDAVListingProbe : public WebDAVClientSocketHelper {
public:
    Ref<MutableArray> m_pItems = MutableArray::create();
    std::vector<std::string> m_Requests;
    std::vector<int32_t> m_Statuses;

    Ref<String> getNextRequest() override {
        Ref<String> request = BuildPropFindRequest(m_psHRef, m_psHost, m_pAuthContext, true, 0);
        m_Requests.push_back(request->toUTF8());
        return request;
    }
    bool doReceivedResponse(WebDAVClientSocket* socket, bool* repeat) override {
        const int32_t status = ResponseStatus();
        m_Statuses.push_back(status);
        if (status == 401) return AnswerAuthChallenge(u"PROPFIND"_s, m_psHRef, repeat);
        if (status == 301 || status == 302) {
            Ref<MutableString> location = MutableString::create();
            Ref<String> host, path;
            if (!WebDAVHelper::GetHeaderValue(m_pslHeaderLines, u"Location"_s, location) ||
                !SplitLocation(location, &host, &path))
                return false;
            m_psHRef = path;
            m_psHost = host;
            socket->SetupServerAndPortFromHost(host);
            if (m_pAuthContext) m_pAuthContext->Reset();
            *repeat = true;
            return true;
        }
        if (status != 207) return false;
        TakeResponseCookies(m_pAuthContext, m_pslHeaderLines);
        m_pItems->removeAllObjects();
        const bool read = ReadMultiStatusItems(m_psHRef, m_pResponseBody, m_pItems);
        WebDAVHelper::SortWebDAVItems(m_pItems);
        return read;
    }
};

// GET into a file; the body goes there only for a success.
class WebDAVDownloadProbe : public WebDAVClientSocketHelper {
public:
    std::vector<int32_t> m_Statuses;
    std::string m_Body;  // a body that was not written to the file

    Ref<String> getNextRequest() override { return BuildGetRequest(m_psHRef, m_psHost, m_pAuthContext, true); }
    bool doReceivedResponse(WebDAVClientSocket*, bool* repeat) override {
        const int32_t status = ResponseStatus();
        m_Statuses.push_back(status);
        if (status == 401) return AnswerAuthChallenge(u"GET"_s, m_psHRef, repeat);
        if (m_pResponseBody)
            m_Body.assign(m_pResponseBody->bytes(), m_pResponseBody->bytes() + m_pResponseBody->length());
        return IsSuccessStatus(status);
    }
};

struct WebDAVListingRun {
    bool started = false;
    bool ok = false;
    Ref<String> error;
    Ref<WebDAVListingProbe> probe;
};

inline WebDAVListingRun RunWebDAVListing(const std::string& server, uint32_t port, bool secure, const std::string& path,
                                         HTTPAuthContext* context, const std::string& hostText = "") {
    WebDAVListingRun run;
    run.probe = make<WebDAVListingProbe>();
    const Ref<String> host =
        hostText.empty() ? MakeHostString(String::fromUTF8(server), port) : String::fromUTF8(hostText);
    run.probe->init(String::fromUTF8(path), host, context, &run.error);
    Ref<WebDAVClientSocket> socket = ConnectWebDAVSocket(String::fromUTF8(server), port, secure);
    if (!socket) return run;
    run.started = true;
    socket->m_pClientHelper = run.probe;
    run.ok = socket->Run();
    return run;
}

// A program started for one test under `timeout --foreground`, so it cannot outlive a crashed test
// and a Ctrl-C at the terminal reaches it too; stopped with SIGTERM, and killed ten seconds later
// if that did not end it (a sanitizer's leak check at exit was once seen to hang, which left the
// test waiting for ever). Its first line of output is kept (a peer prints its ports there).
class WebDAVTestProcess {
public:
    // With a listener (a socket the test bound and listens on), the program is handed it as its
    // first inherited socket (descriptor 3, LISTEN_FDS=1, LISTEN_PID its own process id), so that
    // no other program can take the port between the test's choosing it and the server's start.
    explicit WebDAVTestProcess(const std::vector<std::string>& arguments, bool readFirstLine = false,
                               int listener = -1) {
        std::vector<std::string> all = {"timeout", "--foreground", "-k", "10", "120"};
        std::vector<std::string> environment;
        if (listener >= 0) {
            // timeout runs the program in a child of its own: the shell there names its own id
            // before it becomes the program.
            all.insert(all.end(), {"sh", "-c", "LISTEN_PID=$$ exec \"$0\" \"$@\""});
            for (char** variable = environ; *variable; ++variable)
                if (std::strncmp(*variable, "LISTEN_", 7) != 0) environment.emplace_back(*variable);
            environment.emplace_back("LISTEN_FDS=1");
        }
        all.insert(all.end(), arguments.begin(), arguments.end());
        // Built before the fork: the child of a threaded test may not allocate.
        std::vector<char*> argv, envp;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(pipeEnds[1], 1);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            if (listener >= 0) {
                // dup2 onto itself would leave the descriptor closed on exec.
                if (listener == 3 ? fcntl(3, F_SETFD, 0) != 0 : dup2(listener, 3) != 3) _exit(127);
                execvpe("timeout", argv.data(), envp.data());
            } else {
                execvp("timeout", argv.data());
            }
            _exit(127);
        }
        close(pipeEnds[1]);
        m_pOutput = fdopen(pipeEnds[0], "r");
        if (readFirstLine && m_pOutput) {
            char line[256];
            if (fgets(line, sizeof line, m_pOutput)) m_FirstLine = line;
        }
    }
    ~WebDAVTestProcess() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
        if (m_pOutput) fclose(m_pOutput);
    }
    WebDAVTestProcess(const WebDAVTestProcess&) = delete;
    WebDAVTestProcess& operator=(const WebDAVTestProcess&) = delete;

    bool running() const { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }
    const std::string& firstLine() const { return m_FirstLine; }

private:
    pid_t m_pid = -1;
    FILE* m_pOutput = nullptr;
    std::string m_FirstLine;
};

// The scripted peer (webdav_client_peer.py) with its two loopback ports; 0 when it did not start.
struct PeerRun {
    std::unique_ptr<WebDAVTestProcess> process;
    uint32_t first = 0, second = 0;
};

inline PeerRun startPeer(const std::string& scenario, const std::string& log) {
    PeerRun peer;
    peer.process = std::make_unique<WebDAVTestProcess>(
        std::vector<std::string>{PythonProgram(), std::string(TSR_SOURCE_DIR) + "/tests/webdav/webdav_client_peer.py",
                                 scenario, log},
        true);
    std::sscanf(peer.process->firstLine().c_str(), "PORT %u %u", &peer.first, &peer.second);
    return peer;
}

// The request heads the peer read, one a line: "<listener> <connection> <head with CR LF as |>".
inline std::vector<std::string> peerLog(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// "<listener> <connection>" of a line of the peer's log: where the request arrived.
inline std::string peerConnectionOf(const std::string& line) {
    return line.substr(0, line.find(' ', line.find(' ') + 1));
}

}  // namespace tsr::testing
