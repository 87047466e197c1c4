#pragma once
// What the fake storage servers' tests share: the request log each server writes (one JSON line
// a request: method, target, header fields in order, body in hex) read back, the fields a request
// carried leaving out those the HTTP layer adds of its own, and turning the main run loop until a
// condition holds.
#include <cctype>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/String.h"
#include "platform/net/JSONSerialization.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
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
