/*
 * Turns listing, download, upload, move, folder creation and deletion into authorized HTTP POSTs
 * to the Dropbox v2 API and reports the outcome to a delegate. Each operation builds a JSON
 * argument, puts it in the body for the API host or in a Dropbox-API-Arg header for the content
 * host, and passes the request to sendAuthorized, which gets a token before sending. Answers that
 * carry metadata are parsed under size and depth limits and become DropboxMetadata. Pending
 * callbacks hold a strong reference to the client, while the delegate is held weakly and looked up
 * again for each report. The host overrides are process-wide and share one mutex.
 */
#include "CloudSDK/Services/Dropbox/DropboxClient.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <utility>

#include "CloudSDK/Services/GDrive/GDataItems.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/Utf.h"
#include "platform/net/JSONSerialization.h"

namespace tsr {

namespace {

// Guards both host strings below. An empty string there means that the default host is used.
std::mutex gDropboxHostLock;
std::string gDropboxAPIHost;
std::string gDropboxContentHost;

Ref<String> dropboxKey(const char* key) { return String::fromUTF8(key); }

// The result is a raw pointer that holds no reference of its own, so the entry must stay alive
// while it is used. Callers treat null as a missing member.
String* dropboxMember(const Dictionary* entry, const char* key) {
    return entry ? cast<String>(entry->objectForKey(dropboxKey(key).get())) : nullptr;
}

Ref<MutableDictionary> dropboxArgument(std::initializer_list<std::pair<const char*, std::string>> fields) {
    Ref<MutableDictionary> argument = MutableDictionary::create();
    for (const auto& [key, value] : fields) argument->setObjectForKey(String::fromUTF8(value), dropboxKey(key));
    return argument;
}

}  // namespace

// Path and name are required, and without either the result is null. A null entry also leaves at
// that test, because dropboxMember yields null for it, so the direct use of entry further down is
// never reached with null.
Ref<DropboxMetadata> DropboxMetadata::fromEntry(const Dictionary* entry) {
    String* path = dropboxMember(entry, "path_display");
    String* name = dropboxMember(entry, "name");
    if (!path || !name) return nullptr;
    Ref<DropboxMetadata> metadata = make<DropboxMetadata>();
    String* tag = dropboxMember(entry, ".tag");
    // An entry without a tag counts as a file.
    metadata->isDirectory = tag && tag->toUTF8() == "folder";
    metadata->path = String::create(path->view());
    metadata->filename = String::create(name->view());
    if (String* rev = dropboxMember(entry, "rev")) metadata->rev = String::create(rev->view());
    // A negative size is clamped to 0 before the unsigned conversion; -1 would otherwise turn into
    // 18446744073709551615 bytes.
    if (auto* size = cast<Number>(entry->objectForKey(dropboxKey("size").get())))
        metadata->totalBytes = uint64_t(std::max<int64_t>(0, size->longLongValue()));
    if (String* modified = dropboxMember(entry, "server_modified"))
        metadata->lastModifiedDate = GDataDateFromText(modified->toUTF8());
    return metadata;
}

// Affects only URLs built after the call, since requests already made carry their full URL.
// Passing an empty host goes back to the default for that host.
void DropboxClient::setHostsForTesting(std::string apiHost, std::string contentHost) {
    std::lock_guard<std::mutex> lock(gDropboxHostLock);
    gDropboxAPIHost = std::move(apiHost);
    gDropboxContentHost = std::move(contentHost);
}

// The path is appended as it stands, so it must begin with a slash. The lock is held while the
// host is read, so a concurrent setHostsForTesting cannot change the string halfway through.
std::string DropboxClient::apiURL(const std::string& path) {
    std::lock_guard<std::mutex> lock(gDropboxHostLock);
    return "https://" + (gDropboxAPIHost.empty() ? std::string(kDefaultAPIHost) : gDropboxAPIHost) + path;
}

std::string DropboxClient::contentURL(const std::string& path) {
    std::lock_guard<std::mutex> lock(gDropboxHostLock);
    return "https://" + (gDropboxContentHost.empty() ? std::string(kDefaultContentHost) : gDropboxContentHost) + path;
}

Ref<HTTPClient> DropboxClient::newTransport() {
    Ref<HTTPClient> transport = make<HTTPClient>("");
    CloudApplyTestTrust(*transport);
    return transport;
}

// A null transport is replaced by a newly made one. A null auth is accepted here and shows up
// later as a 401 from sendAuthorized.
DropboxClient::DropboxClient(CloudOAuthAuthorization* auth, HTTPClient* transport)
    : m_pAuth(auth), m_pTransport(transport ? Ref<HTTPClient>(transport) : newTransport()) {}

// Gives null once the delegate is gone or when the object does not implement
// DropboxClientDelegate, so callers test the result before each report.
DropboxClientDelegate* DropboxClient::delegate() const {
    Ref<Object> target = m_Delegate.lock();
    return dynamic_cast<DropboxClientDelegate*>(target.get());
}

std::string DropboxClient::headerArgument(const Dictionary* argument) {
    const std::string json = JSONSerialization::stringWithJSONObject(argument);
    std::string out;
    const std::u16string wide = utf::decodeUTF8Lossy(json);
    for (char16_t unit : wide) {
        if (unit < 0x80) {
            out += char(unit);
            continue;
        }
        // An escape takes six characters and the terminator, so 8 bytes are enough for any 16-bit
        // unit.
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(unit));
        out += escaped;
    }
    return out;
}

// Gives a dictionary or null; the reason text is dropped, and callers that need the answer report
// null as kCloudHTTPBadAnswer.
Ref<Dictionary> DropboxClient::parseAnswer(const uint8_t* bytes, size_t length) {
    std::string why;
    Ref<Object> answer =
        CloudParseJSONAnswer(bytes, length, kDropboxMaximumAnswerBytes, kDropboxMaximumAnswerDepth, &why);
    return Ref<Dictionary>(cast<Dictionary>(answer.get()));
}

// Appends the page's entries to the folder, so calling it for successive pages builds up one
// listing. False means there was no entries array or no folder, and then neither the folder nor
// the outputs have been touched. Entries that fromEntry rejects are skipped without failing the
// page.
bool DropboxClient::readListingPage(const Dictionary* page, DropboxMetadata* folder, std::string* cursor, bool* more) {
    auto* entries = page ? cast<Array>(page->objectForKey(dropboxKey("entries").get())) : nullptr;
    if (!entries || !folder) return false;
    for (uint32_t i = 0; i < entries->count(); ++i) {
        Ref<DropboxMetadata> child = DropboxMetadata::fromEntry(cast<Dictionary>(entries->objectAtIndex(i)));
        if (child) folder->contents->addObject(child);
    }
    String* next = dropboxMember(page, "cursor");
    auto* hasMore = cast<Number>(page->objectForKey(dropboxKey("has_more").get()));
    if (cursor) *cursor = next ? next->toUTF8() : std::string();
    // has_more counts only together with a non-empty cursor, because the follow-up request has
    // nothing else to continue from.
    if (more) *more = hasMore && hasMore->boolValue() && next && next->length() > 0;
    return true;
}

// Runs done only when a token was obtained and the transport delivered a response; otherwise the
// delegate gets an error code. The self reference keeps the client alive across both asynchronous
// steps.
void DropboxClient::sendAuthorized(HTTPRequest request, std::function<void(const HTTPResponse&)> done) {
    Ref<DropboxClient> self(this);
    auto fail = [self](int32_t code) {
        if (DropboxClientDelegate* target = self->delegate()) target->failedWithError(code);
    };
    // This failure is reported before sendAuthorized returns, so the delegate can be called from
    // inside the operation that was just started.
    if (!m_pAuth) {
        fail(401);
        return;
    }
    // The lambda is mutable because it adds a header to the captured request and then moves it
    // out, which also makes it good for a single run.
    m_pAuth->authorizeRequest([self, request = std::move(request), done = std::move(done), fail](bool ok) mutable {
        // A renewal that could not reach the server fails as the request would have, not as a
        // refused token: the person is told the real cause, and not asked to sign in again.
        if (!ok) {
            fail(self->m_pAuth->lastFailure());
            return;
        }
        // Read only after authorizeRequest has reported success, so that a token renewed in that
        // step is the one sent.
        const Ref<String> token = self->m_pAuth->accessToken();
        request.headers.emplace_back("Authorization", "Bearer " + (token ? token->toUTF8() : std::string()));
        self->m_pTransport->send(
            std::move(request), [done](const HTTPResponse& response) { done(response); },
            [fail](const HTTPError& error) { fail(CloudHTTPErrorCode(error)); });
    });
}

namespace {

HTTPRequest dropboxRPC(const std::string& url, const Object* argument) {
    HTTPRequest request;
    request.method = "POST";
    // The path field takes the whole URL, host included.
    request.path = url;
    request.setJSONBody(argument);
    return request;
}

}  // namespace

void DropboxClient::loadMetadata(const std::string& path) {
    // Dropbox names the root folder with an empty path, not with a slash.
    Ref<MutableDictionary> argument = dropboxArgument({{"path", path == "/" ? std::string() : path}});
    Ref<DropboxClient> self(this);
    sendAuthorized(dropboxRPC(apiURL("/2/files/list_folder"), argument.get()), [self](const HTTPResponse& response) {
        Ref<DropboxMetadata> folder = make<DropboxMetadata>();
        folder->isDirectory = true;
        Ref<Data> body = CloudResponseBodyData(response);
        Ref<Dictionary> page = body ? parseAnswer(body->bytes(), body->length()) : nullptr;
        std::string cursor;
        bool more = false;
        if (!readListingPage(page.get(), folder.get(), &cursor, &more)) {
            if (DropboxClientDelegate* target = self->delegate()) target->failedWithError(kCloudHTTPBadAnswer);
            return;
        }
        if (more) {
            // The 1 is the number of pages already read.
            self->nextPage(folder, cursor, 1);
            return;
        }
        if (DropboxClientDelegate* target = self->delegate()) target->loadedMetadata(folder.get());
    });
}

// Fetches one further page into the same folder and calls itself until no more are announced. The
// page argument counts pages already read, so with a limit of 3 the calls for 1 and 2 send
// requests and the call for 3 fails. This bounds a server that keeps announcing more.
void DropboxClient::nextPage(Ref<DropboxMetadata> folder, const std::string& cursor, size_t page) {
    Ref<DropboxClient> self(this);
    if (page >= kMaximumPages) {
        if (DropboxClientDelegate* target = delegate()) target->failedWithError(kCloudHTTPBadAnswer);
        return;
    }
    Ref<MutableDictionary> argument = dropboxArgument({{"cursor", cursor}});
    sendAuthorized(dropboxRPC(apiURL("/2/files/list_folder/continue"), argument.get()),
                   [self, folder, page](const HTTPResponse& response) {
                       Ref<Data> body = CloudResponseBodyData(response);
                       Ref<Dictionary> answer = body ? parseAnswer(body->bytes(), body->length()) : nullptr;
                       std::string next;
                       bool more = false;
                       // A bad later page fails the whole load; the entries gathered so far are
                       // not delivered.
                       if (!readListingPage(answer.get(), folder.get(), &next, &more)) {
                           if (DropboxClientDelegate* target = self->delegate())
                               target->failedWithError(kCloudHTTPBadAnswer);
                           return;
                       }
                       if (more) {
                           self->nextPage(folder, next, page + 1);
                           return;
                       }
                       if (DropboxClientDelegate* target = self->delegate()) target->loadedMetadata(folder.get());
                   });
}

void DropboxClient::loadFile(const std::string& path, const std::string& localPath) {
    HTTPRequest request;
    request.method = "POST";
    request.path = contentURL("/2/files/download");
    Ref<MutableDictionary> argument = dropboxArgument({{"path", path}});
    // The response body is the file itself, so the argument and the resulting metadata both travel
    // in headers.
    request.headers = {{"Dropbox-API-Arg", headerArgument(argument.get())}};
    request.downloadFile = localPath;
    Ref<DropboxClient> self(this);
    sendAuthorized(std::move(request), [self, localPath](const HTTPResponse& response) {
        const std::string result = response.headerValue("Dropbox-API-Result");
        Ref<Dictionary> entry = parseAnswer(reinterpret_cast<const uint8_t*>(result.data()), result.size());
        Ref<DropboxMetadata> metadata = DropboxMetadata::fromEntry(entry.get());
        DropboxClientDelegate* target = self->delegate();
        if (!target) return;
        // Without readable metadata the load is reported as failed, even though the transport
        // delivered a response.
        if (!metadata) target->failedWithError(kCloudHTTPBadAnswer);
        else target->loadedFile(localPath, response.headerValue("Content-Type"), metadata.get());
    });
}

void DropboxClient::uploadFile(const std::string& filename, const std::string& toPath, const std::string& parentRev,
                               const std::string& fromPath) {
    std::string destination = toPath;
    // Joins with exactly one slash when toPath has none or one at its end: "/Docs" and "/Docs/"
    // with "a.txt" both give "/Docs/a.txt", and an empty toPath gives "/a.txt".
    if (destination.empty() || destination.back() != '/') destination += '/';
    destination += filename;
    Ref<MutableDictionary> argument = dropboxArgument({{"path", destination}});
    // Without a parent revision the file is added as new. With one, Dropbox replaces the file only
    // if that is still its current revision, so a change made elsewhere is not overwritten.
    if (parentRev.empty()) {
        argument->setObjectForKey(String::fromUTF8("add"), dropboxKey("mode"));
    } else {
        argument->setObjectForKey(dropboxArgument({{".tag", "update"}, {"update", parentRev}}), dropboxKey("mode"));
    }
    // With autorename off, a conflict comes back as an error instead of the file being stored
    // under another name.
    argument->setObjectForKey(Number::withBool(false), dropboxKey("autorename"));
    HTTPRequest request;
    request.method = "POST";
    request.path = contentURL("/2/files/upload");
    request.headers = {{"Dropbox-API-Arg", headerArgument(argument.get())},
                       {"Content-Type", "application/octet-stream"}};
    request.uploadFile = fromPath;
    Ref<DropboxClient> self(this);
    sendAuthorized(std::move(request), [self, destination, fromPath](const HTTPResponse& response) {
        Ref<Data> body = CloudResponseBodyData(response);
        Ref<Dictionary> entry = body ? parseAnswer(body->bytes(), body->length()) : nullptr;
        // The upload answer is the entry itself, unlike the move and create answers, which wrap it
        // in a "metadata" member.
        Ref<DropboxMetadata> metadata = DropboxMetadata::fromEntry(entry.get());
        DropboxClientDelegate* target = self->delegate();
        if (!target) return;
        if (!metadata) target->failedWithError(kCloudHTTPBadAnswer);
        else target->uploadedFile(destination, fromPath, metadata.get());
    });
}

namespace {

// The "metadata" member of a *_v2 answer.
Ref<DropboxMetadata> dropboxResultMetadata(const HTTPResponse& response) {
    Ref<Data> body = CloudResponseBodyData(response);
    Ref<Dictionary> answer = body ? DropboxClient::parseAnswer(body->bytes(), body->length()) : nullptr;
    // A missing body, answer or member ends as a null entry, which fromEntry turns into null, so
    // callers need a single test.
    auto* entry = answer ? cast<Dictionary>(answer->objectForKey(dropboxKey("metadata").get())) : nullptr;
    return DropboxMetadata::fromEntry(entry);
}

}  // namespace

void DropboxClient::moveFrom(const std::string& fromPath, const std::string& toPath) {
    Ref<MutableDictionary> argument = dropboxArgument({{"from_path", fromPath}, {"to_path", toPath}});
    Ref<DropboxClient> self(this);
    // fromPath is captured so the delegate can tell which item moved; the new location comes from
    // the server's metadata.
    sendAuthorized(dropboxRPC(apiURL("/2/files/move_v2"), argument.get()), [self, fromPath](const HTTPResponse& r) {
        Ref<DropboxMetadata> metadata = dropboxResultMetadata(r);
        DropboxClientDelegate* target = self->delegate();
        if (!target) return;
        if (!metadata) target->failedWithError(kCloudHTTPBadAnswer);
        else target->movedPath(fromPath, metadata.get());
    });
}

void DropboxClient::createFolder(const std::string& path) {
    Ref<MutableDictionary> argument = dropboxArgument({{"path", path}});
    Ref<DropboxClient> self(this);
    sendAuthorized(dropboxRPC(apiURL("/2/files/create_folder_v2"), argument.get()), [self](const HTTPResponse& r) {
        Ref<DropboxMetadata> metadata = dropboxResultMetadata(r);
        DropboxClientDelegate* target = self->delegate();
        if (!target) return;
        if (!metadata) target->failedWithError(kCloudHTTPBadAnswer);
        else target->createdFolder(metadata.get());
    });
}

void DropboxClient::deletePath(const std::string& path) {
    Ref<MutableDictionary> argument = dropboxArgument({{"path", path}});
    Ref<DropboxClient> self(this);
    // The answer's content is not read; reaching this callback is what counts as success, and the
    // requested path is reported back.
    sendAuthorized(dropboxRPC(apiURL("/2/files/delete_v2"), argument.get()), [self, path](const HTTPResponse&) {
        if (DropboxClientDelegate* target = self->delegate()) target->deletedPath(path);
    });
}

}  // namespace tsr
