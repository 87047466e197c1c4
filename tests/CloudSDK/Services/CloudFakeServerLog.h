#pragma once
// What the fake storage servers' tests share: the request log each server writes (one JSON line
// a request: method, target, header fields in order, body in hex) read back, the fields a request
// carried leaving out those the HTTP layer adds of its own, and turning the main run loop until a
// condition holds.
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/OAuthLoopbackSignIn.h"
#include "platform/crypto/Crypto.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/String.h"
#include "platform/net/JSONSerialization.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/LoopbackScriptServer.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {

struct CloudLoggedRequest {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first field of the name, compared without case; empty when absent.
    std::string field(const std::string& name) const {
        for (const auto& [key, value] : headers) {
            if (key.size() != name.size()) continue;
            bool same = true;
            for (size_t i = 0; i < key.size() && same; ++i)
                same = std::tolower(static_cast<unsigned char>(key[i])) ==
                       std::tolower(static_cast<unsigned char>(name[i]));
            if (same) return value;
        }
        return {};
    }
    bool hasField(const std::string& name) const {
        for (const auto& [key, value] : headers) {
            std::string lower;
            for (char c : key) lower += char(std::tolower(static_cast<unsigned char>(c)));
            std::string wanted;
            for (char c : name) wanted += char(std::tolower(static_cast<unsigned char>(c)));
            if (lower == wanted) return true;
        }
        return false;
    }
};

inline std::string CloudLogText(const Dictionary* entry, const char* key) {
    auto* value = cast<String>(entry->objectForKey(String::fromUTF8(key).get()));
    return value ? value->toUTF8() : std::string();
}

inline std::vector<CloudLoggedRequest> ReadCloudServerLog(const std::string& path) {
    std::vector<CloudLoggedRequest> logged;
    const std::string log = ReadFileText(path);
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(start, end - start);
        start = end + 1;
        Ref<Object> parsed = JSONSerialization::JSONObjectWithBytes(line.data(), line.size());
        auto* entry = cast<Dictionary>(parsed.get());
        if (!entry) continue;
        CloudLoggedRequest request;
        request.method = CloudLogText(entry, "method");
        request.target = CloudLogText(entry, "target");
        if (auto* headers = cast<Array>(entry->objectForKey(String::fromUTF8("headers").get())))
            for (uint32_t i = 0; i < headers->count(); ++i)
                if (auto* pair = cast<Array>(headers->objectAtIndex(i)); pair && pair->count() == 2)
                    request.headers.emplace_back(cast<String>(pair->objectAtIndex(0))->toUTF8(),
                                                 cast<String>(pair->objectAtIndex(1))->toUTF8());
        const std::string hex = CloudLogText(entry, "body");
        for (size_t i = 0; i + 1 < hex.size(); i += 2) request.body += char(std::stoi(hex.substr(i, 2), nullptr, 16));
        logged.push_back(std::move(request));
    }
    return logged;
}

// The named fields of a logged request in the order they arrived, leaving out those the HTTP
// layer adds of its own (Host, Expect, and Accept unless the request set its own).
inline std::vector<std::pair<std::string, std::string>> CloudOwnFields(const CloudLoggedRequest& request,
                                                                       bool keepAccept = false) {
    std::vector<std::pair<std::string, std::string>> own;
    for (const auto& field : request.headers) {
        std::string lower;
        for (char c : field.first) lower += char(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "host" || lower == "expect" || (lower == "accept" && !keepAccept)) continue;
        own.push_back(field);
    }
    return own;
}

// Makes a key (key.pem) and a self-signed certificate (cert.pem) in the folder for the names
// given ("DNS:localhost,IP:127.0.0.1"), the authority the clients trust for the test. Empty when
// made; else why the test cannot run.
inline std::string MakeLoopbackCertificate(const TemporaryFolder& folder, const std::string& names) {
    if (!HavePython()) return "python3 is not installed";
    if (!HaveCommand("openssl")) return "the openssl program is not installed";
    const ToolRun made = RunShell(
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -addext "
        "subjectAltName=" +
        names + " -keyout '" + folder.native("key.pem") + "' -out '" + folder.native("cert.pem") + "' 2>&1");
    return made.status == 0 ? std::string() : "openssl failed: " + made.output;
}

// The fake servers' id of the item at a path below their root: "i" and the first 12 hex digits of
// the path's SHA-1, or the root's own id.
inline std::string FakeServerItemId(const std::string& relative, const char* rootId) {
    if (relative.empty()) return rootId;
    const auto digest = crypto::SHA1(relative.data(), relative.size());
    std::string id = "i";
    for (size_t i = 0; i < 6; ++i) {
        id += "0123456789abcdef"[digest[i] >> 4];
        id += "0123456789abcdef"[digest[i] & 15];
    }
    return id;
}

// A fake server of tests/fixtures/cloud (a Python script over HTTPS on loopback, with a test
// certificate for the names given) in a temporary folder: "tree" the root it serves, "requests.log"
// its log. It stops when this goes, or by itself once this process is gone, or after its lifetime
// (LoopbackScriptServer).
class LoopbackFakeServer {
public:
    // Empty when the server could start; else why the test cannot run.
    std::string startScript(const std::string& script, const std::string& names, const std::string& arguments) {
        const std::string why = MakeLoopbackCertificate(m_folder, names);
        if (!why.empty()) return why;
        std::filesystem::create_directories(root());
        return m_process.start("cloud/" + script, "--root '" + root() + "' --log '" + m_folder.native("requests.log") +
                                                      "' --cert '" + m_folder.native("cert.pem") + "' --key '" +
                                                      m_folder.native("key.pem") + "' " + arguments);
    }
    // Ends the server now (a test of what an unreachable server does).
    void stop() { m_process.stop(); }
    int port() const { return m_process.port(); }
    int pid() const { return m_process.pid(); }
    std::string root() const { return m_folder.native("tree"); }
    std::string certificate() const { return m_folder.native("cert.pem"); }
    const TemporaryFolder& folder() const { return m_folder; }
    std::vector<CloudLoggedRequest> requests() const { return ReadCloudServerLog(m_folder.native("requests.log")); }
    // Holds back the listing of the folder with that id, sent now or later, until it is released
    // (each server waits while a file "hold-ID" stands beside its log).
    void holdListing(const std::string& id) const { m_folder.write("hold-" + id, ""); }
    void releaseListing(const std::string& id) const {
        std::filesystem::remove(m_folder.native("hold-" + id));
        std::filesystem::remove(m_folder.native("held-" + id));
    }
    // Whether a listing of the folder is waiting at the server.
    bool listingHeld(const std::string& id) const { return std::filesystem::exists(m_folder.native("held-" + id)); }
    // The next listing of the folder is answered at once, hold or not.
    void passNextListing(const std::string& id) const { m_folder.write("pass-" + id, ""); }
    // "METHOD /target" of every request logged, in order.
    std::vector<std::string> targets() const {
        std::vector<std::string> seen;
        for (const auto& request : requests()) seen.push_back(request.method + " " + request.target);
        return seen;
    }

private:
    TemporaryFolder m_folder;
    LoopbackScriptServer m_process;
};

// The browser the sign-in opens its authorisation page in. Following, it loads the page and its
// redirect to the loopback listener; refusing, it goes to the listener with the error the service
// would send; closing, it takes the page and does nothing more (the test gives the sign-in up).
class SignInTestBrowser {
public:
    enum class Mode { Follow, Refuse, Close };
    explicit SignInTestBrowser(Mode mode) {
        OAuthLoopbackSignIn::setPageOpener([mode](const std::string& url) {
            Ref<HTTPClient> browser = make<HTTPClient>(url);
            CloudApplyTestTrust(*browser);
            std::string target = url;
            if (mode == Mode::Close) return true;
            if (mode == Mode::Refuse)
                target = queryValue(url, "redirect_uri") + "?state=" + queryValue(url, "state") + "&error=server_error";
            HTTPRequest request;
            request.path = target;
            browser->send(
                request, [browser](const HTTPResponse&) {}, [browser](const HTTPError&) {});
            return true;
        });
    }
    ~SignInTestBrowser() { OAuthLoopbackSignIn::setPageOpener(nullptr); }

    // The percent-decoded value of a query parameter of the URL.
    static std::string queryValue(const std::string& url, const std::string& name) {
        const size_t at =
            url.find("?" + name + "=") != std::string::npos ? url.find("?" + name + "=") : url.find("&" + name + "=");
        if (at == std::string::npos) return {};
        const size_t begin = at + name.size() + 2;
        const std::string raw = url.substr(begin, url.find('&', begin) - begin);
        std::string decoded;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '%' && i + 2 < raw.size()) {
                decoded += char(std::stoi(raw.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                decoded += raw[i] == '+' ? ' ' : raw[i];
            }
        }
        return decoded;
    }
};

// Turns the main run loop until the condition holds or half a minute has passed.
inline bool RunMainLoopUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        RunLoop::mainRunLoop().waitForWork(0.05);
        RunLoop::mainRunLoop().runOnce();
    }
    return done();
}

}  // namespace tsr::testing
