#pragma once
// The Dropbox HTTP API (version 2) over the platform's HTTP client: exactly the calls the adapter
// makes, each one request carrying the account's access token ("Authorization: Bearer"), made
// good first by the refresh-token grant when it has run out.
//
//   list metadata  POST api    /2/files/list_folder {"path": "" for "/", else the path}
//                              then /2/files/list_folder/continue {"cursor"} while "has_more"
//                              answer {"entries": [{".tag", "name", "path_display", "rev",
//                              "size", "server_modified"}], "cursor", "has_more"}
//   load file      POST content /2/files/download, "Dropbox-API-Arg: {"path"}", the body the file,
//                              the metadata in the "Dropbox-API-Result" header
//   upload file    POST content /2/files/upload, "Dropbox-API-Arg: {"path", "mode": "add" or
//                              {".tag": "update", "update": rev}, "autorename": false}", the body
//                              the file ("application/octet-stream"); answer the file's metadata
//   move           POST api    /2/files/move_v2 {"from_path", "to_path"}; answer {"metadata"}
//   create folder  POST api    /2/files/create_folder_v2 {"path"}; answer {"metadata"}
//   delete         POST api    /2/files/delete_v2 {"path"}; answer {"metadata"}
//
// Paths go inside JSON (escaped by the writer, never into a URL). Non-ASCII characters in the
// "Dropbox-API-Arg" header are sent as "\uXXXX", as the interface asks of HTTP headers.
// A failure is reported with a numeric code only: the HTTP status, or a CloudHTTPFailureCode.
// Callbacks arrive on the main thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/CloudOAuthAuthorization.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Dictionary.h"
#include "platform/net/HTTPClient.h"

namespace tsr {

constexpr size_t kDropboxMaximumAnswerBytes = size_t(32) << 20;
constexpr size_t kDropboxMaximumAnswerDepth = 32;

// What the adapter relies on of a metadata answer.
class DropboxMetadata : public Object {
public:
    bool isDirectory = false;
    Ref<String> path;  // path_display
    Ref<String> filename;  // name: the last path component
    Ref<String> rev;
    uint64_t totalBytes = 0;
    Ref<Date> lastModifiedDate;
    Ref<MutableArray> contents = MutableArray::create();  // children of a listed folder

    // One entry of a listing or a file answer; none when it names no path or no name.
    static Ref<DropboxMetadata> fromEntry(const Dictionary* entry);
};

// The callbacks of one client (the library's client-callback interface).
class DropboxClientDelegate {
public:
    virtual ~DropboxClientDelegate() = default;
    virtual void loadedMetadata(DropboxMetadata* metadata) = 0;
    virtual void loadedFile(const std::string& localPath, const std::string& contentType,
                            DropboxMetadata* metadata) = 0;
    virtual void uploadedFile(const std::string& destPath, const std::string& srcPath, DropboxMetadata* metadata) = 0;
    virtual void createdFolder(DropboxMetadata* folder) = 0;
    virtual void deletedPath(const std::string& path) = 0;
    virtual void movedPath(const std::string& from, DropboxMetadata* result) = 0;
    virtual void failedWithError(int32_t code) = 0;
};

class DropboxClient : public Object {
public:
    static constexpr const char* kDefaultAPIHost = "api.dropboxapi.com";
    static constexpr const char* kDefaultContentHost = "content.dropboxapi.com";
    static constexpr size_t kMaximumPages = 10000;

    // Tests point both hosts (with a port) at their loopback server; empty puts the defaults back.
    static void setHostsForTesting(std::string apiHost, std::string contentHost);
    static std::string apiURL(const std::string& path);
    static std::string contentURL(const std::string& path);

    // transport: the connection the account's clients share (a fresh client per request would
    // otherwise open a connection and a TLS session for each); none makes one of its own.
    explicit DropboxClient(CloudOAuthAuthorization* auth, HTTPClient* transport = nullptr);
    // A transport for an account's clients, trusting what the tests say to trust.
    static Ref<HTTPClient> newTransport();
    // The delegate is held weakly through its object.
    void setDelegate(Object* delegate) { m_Delegate = delegate; }

    void loadMetadata(const std::string& path);
    void loadFile(const std::string& path, const std::string& localPath);
    // parentRev empty: a new file ("add"); else an update of that revision.
    void uploadFile(const std::string& filename, const std::string& toPath, const std::string& parentRev,
                    const std::string& fromPath);
    void moveFrom(const std::string& fromPath, const std::string& toPath);
    void createFolder(const std::string& path);
    void deletePath(const std::string& path);

    // The "Dropbox-API-Arg" header text of a JSON object (non-ASCII as \uXXXX).
    static std::string headerArgument(const Dictionary* argument);
    // The answers as the adapter reads them; exposed for tests and the fuzz target.
    static Ref<Dictionary> parseAnswer(const uint8_t* bytes, size_t length);
    // Adds a listing page's entries to folder; false when the page is not a listing.
    static bool readListingPage(const Dictionary* page, DropboxMetadata* folder, std::string* cursor, bool* more);

private:
    DropboxClientDelegate* delegate() const;
    void sendAuthorized(HTTPRequest request, std::function<void(const HTTPResponse&)> done);
    void nextPage(Ref<DropboxMetadata> folder, const std::string& cursor, size_t page);

    Ref<CloudOAuthAuthorization> m_pAuth;
    Ref<HTTPClient> m_pTransport;
    WeakRef<Object> m_Delegate;
};

}  // namespace tsr
