// The XML bodies of PROPFIND, PROPPATCH and LOCK through their handlers, and a form upload fed in
// blocks. The first byte chooses: 0 PROPFIND (Depth 1 on a small folder), 1 PROPPATCH, 2 LOCK, 3
// a form upload whose file part holds the rest of the input, sent in blocks of the second byte's
// size (plus one). Every XML answer must be namespace-well-formed; the uploaded file must equal
// the part's data, and no hidden upload file may stay behind.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/foundation/Foundation.h"
#include "tests/webdav/WebDAVXMLCheck.h"
#include "webdav/SimpleWebDAVServer.h"
#include "webdav/SocketDataObject.h"
#include "webdav/WebDAVServerNotifications.h"
#include "webdav/WebDAVServerPaths.h"

namespace {

// A small folder of its own, made once per process and removed at its exit.
const std::string& fuzzBodiesRoot() {
    static const std::string* root = [] {
        auto* path = new std::string("/tmp/tsr-webdav-bodies-XXXXXX");
        if (!::mkdtemp(path->data())) std::abort();
        std::filesystem::create_directories(*path + "/Sub folder");
        std::ofstream(*path + "/a&b.txt") << "ab";
        std::ofstream(*path + "/.profile") << "p";
        std::ofstream(*path + "/Sub folder/inner.xlsx") << "x";
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(fuzzBodiesRoot(), ignored);
        });
        return path;
    }();
    return *root;
}

std::string runFuzzExchange(tsr::SimpleWebDAVServer* server, tsr::SocketDataObject* state, const std::string& bytes,
                            size_t blockSize) {
    for (size_t at = 0; at < bytes.size() && !state->disconnected; at += blockSize) {
        state->receivedData = tsr::Data::create(bytes.data() + at, std::min(blockSize, bytes.size() - at));
        bool readMore = false;
        server->handleRequest(state, false, &readMore);
        for (int writes = 0; !readMore && !state->disconnected; ++writes) {
            if (writes > 1 << 16) std::abort();
            server->handleResponse(state, &readMore);
        }
    }
    return std::string(state->writtenBytes.begin(), state->writtenBytes.end());
}

void checkXMLAnswer(const std::string& response) {
    const size_t end = response.find("\r\n\r\n");
    if (end == std::string::npos) std::abort();
    const std::string body = response.substr(end + 4);
    if (body.empty()) return;
    if (const std::string problem = tsr::testing::WebDAVXMLProblem(body); !problem.empty()) {
        std::fprintf(stderr, "webdav_bodies: %s\n%s\n", problem.c_str(), body.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tsr;
    if (size < 1) return 0;
    const std::string& root = fuzzBodiesRoot();
    SetWebDAVServerRoot(String::fromUTF8(root));
    SetWebDAVServerOptions(true, true, true);
    const int mode = data[0] % 4;
    Ref<SimpleWebDAVServer> server = make<SimpleWebDAVServer>();
    Ref<SocketDataObject> state = SocketDataObject::init(nullptr, nullptr);

    if (mode < 3) {
        const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
        static constexpr const char* kHeads[] = {"PROPFIND / HTTP/1.1\r\nDepth: 1\r\n",
                                                 "PROPPATCH /a%26b.txt HTTP/1.1\r\n", "LOCK /a%26b.txt HTTP/1.1\r\n"};
        const std::string request =
            std::string(kHeads[mode]) + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        const std::string response = runFuzzExchange(server, state, request, request.size());
        if (!response.starts_with("HTTP/1.1 ")) std::abort();
        if (response.starts_with("HTTP/1.1 207") || response.starts_with("HTTP/1.1 201")) checkXMLAnswer(response);
    } else {
        if (size < 2) return 0;
        const size_t blockSize = data[1] + 1;
        const std::string content(reinterpret_cast<const char*>(data + 2), size - 2);
        const std::string boundary = "fuzzBoundary7MA4YWxk";
        // Data holding its own delimiter would end the part early: such a form cannot be sent.
        if (content.find("--" + boundary) != std::string::npos) return 0;
        const std::string body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nhi\r\n--" +
                                 boundary +
                                 "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"up.bin\"\r\n\r\n" +
                                 content + "\r\n--" + boundary + "--\r\n";
        const std::string request = "POST / HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=" + boundary +
                                    "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        const std::string response = runFuzzExchange(server, state, request, blockSize);
        if (!response.starts_with("HTTP/1.1 200 OK")) std::abort();
        std::ifstream written(root + "/up.bin", std::ios::binary);
        const std::string got((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
        if (got != content) std::abort();
        std::filesystem::remove(root + "/up.bin");
        for (const auto& entry : std::filesystem::directory_iterator(root))
            if (entry.path().filename().string().starts_with(".tsr-upload-")) std::abort();
    }
    while (DequeueServerNotification()) {
    }
    return 0;
}
