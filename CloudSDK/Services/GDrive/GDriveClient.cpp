#include "CloudSDK/Services/GDrive/GDriveClient.h"

#include <cctype>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/foundation/Array.h"
#include "platform/net/JSONSerialization.h"

namespace tsr {

namespace {

std::mutex gGDriveHostLock;
std::string gGDriveAPIHost;
std::vector<std::string> gGDriveDownloadHosts;

std::string gdriveLowered(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string gdriveEncoded(const std::string& text) { return CloudFormEncodeValue(String::fromUTF8(text))->toUTF8(); }

std::string gdriveMemberText(const Dictionary* record, const char* key) {
    auto* text = record ? cast<String>(record->objectForKey(String::fromUTF8(key).get())) : nullptr;
    return text ? text->toUTF8() : std::string();
}

// The value of a header field (case aside) within a block of "Name: value" lines.
std::string gdriveFieldOf(const std::string& block, const std::string& name) {
    const std::string lowered = gdriveLowered(block);
    const std::string wanted = gdriveLowered(name) + ":";
    size_t at = 0;
    while (at < lowered.size()) {
        size_t end = lowered.find("\r\n", at);
        if (end == std::string::npos) end = lowered.size();
        if (lowered.compare(at, wanted.size(), wanted) == 0) {
            std::string value = block.substr(at + wanted.size(), end - at - wanted.size());
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.erase(value.begin());
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
            return value;
        }
        at = end + 2;
    }
    return {};
}

// The boundary parameter of a multipart content type, quotes taken off; empty without one.
std::string gdriveBoundaryOf(const std::string& contentType) {
    const std::string lowered = gdriveLowered(contentType);
    const size_t at = lowered.find("boundary=");
    if (at == std::string::npos) return {};
    std::string boundary = contentType.substr(at + 9);
    const size_t end = boundary.find(';');
    if (end != std::string::npos) boundary.resize(end);
    if (boundary.size() >= 2 && boundary.front() == '"' && boundary.back() == '"')
        boundary = boundary.substr(1, boundary.size() - 2);
    return boundary.size() <= 70 ? boundary : std::string();
}

}  // namespace

Ref<MutableDictionary> GDriveParseRecord(const uint8_t* bytes, size_t length) {
    std::string why;
    Ref<Object> parsed =
        CloudParseJSONAnswer(bytes, length, kGDriveMaximumAnswerBytes, kGDriveMaximumAnswerDepth, &why);
    return Ref<MutableDictionary>(cast<MutableDictionary>(parsed.get()));
}

void GDriveClient::setHostsForTesting(std::string apiHost, std::vector<std::string> downloadHosts) {
    std::lock_guard<std::mutex> lock(gGDriveHostLock);
    gGDriveAPIHost = std::move(apiHost);
    gGDriveDownloadHosts = std::move(downloadHosts);
}

std::string GDriveClient::apiHost() {
    std::lock_guard<std::mutex> lock(gGDriveHostLock);
    return gGDriveAPIHost.empty() ? std::string(kDefaultAPIHost) : gGDriveAPIHost;
}

bool GDriveClient::isDownloadURLAllowed(const std::string& url) {
    std::vector<std::string> hosts;
    {
        std::lock_guard<std::mutex> lock(gGDriveHostLock);
        hosts = gGDriveAPIHost.empty()
                    ? std::vector<std::string>{kDefaultAPIHost, "docs.google.com", ".googleusercontent.com"}
                    : gGDriveDownloadHosts;
        if (!gGDriveAPIHost.empty()) hosts.push_back(gGDriveAPIHost);
    }
    const std::string lowered = gdriveLowered(url);
    if (lowered.rfind("https://", 0) != 0) return false;
    const size_t end = lowered.find_first_of("/?#", 8);
    const std::string authority = lowered.substr(8, end == std::string::npos ? std::string::npos : end - 8);
    // No user part: "https://allowed@elsewhere/" goes elsewhere.
    if (authority.empty() || authority.find('@') != std::string::npos) return false;
    for (const std::string& host : hosts) {
        const std::string allowed = gdriveLowered(host);
        if (authority == allowed) return true;
        if (!allowed.empty() && allowed.front() == '.' && authority.size() > allowed.size() &&
            authority.compare(authority.size() - allowed.size(), allowed.size(), allowed) == 0 &&
            authority.find(':') == std::string::npos)
            return true;
    }
    return false;
}

GDriveClient::GDriveClient() : HTTPClient("https://" + apiHost()) { CloudApplyTestTrust(*this); }

std::string GDriveClient::fileIdPath(const std::string& fileId) { return "/drive/v2/files/" + gdriveEncoded(fileId); }

void GDriveClient::sendAuthorized(HTTPRequest request, std::function<void(const HTTPResponse*, int32_t)> done) {
    if (!m_pAuth) {
        done(nullptr, 401);
        return;
    }
    Ref<GDriveClient> self(this);
    auto pending = std::make_shared<HTTPRequest>(std::move(request));
    m_pAuth->authorizeRequest([self, pending, done](bool good) {
        if (!good) {
            done(nullptr, 401);
            return;
        }
        const Ref<String> token = self->m_pAuth->accessToken();
        pending->headers.emplace_back("Authorization", "Bearer " + (token ? token->toUTF8() : std::string()));
        self->send(
            std::move(*pending), [done](const HTTPResponse& response) { done(&response, 0); },
            [done](const HTTPError& error) {
                if (!error.response.bodyFile.empty()) CloudResponseBodyData(error.response);
                done(nullptr, CloudHTTPErrorCode(error));
            });
    });
}

void GDriveClient::sendRecordRequest(HTTPRequest request, RecordDone done) {
    sendAuthorized(std::move(request), [done](const HTTPResponse* response, int32_t error) {
        if (error) {
            done(nullptr, error);
            return;
        }
        if (!response->bodyFile.empty()) {
            CloudResponseBodyData(*response);
            done(nullptr, kCloudHTTPBadAnswer);
            return;
        }
        Ref<MutableDictionary> record = GDriveParseRecord(response->body.data(), response->body.size());
        done(record, record ? 0 : kCloudHTTPBadAnswer);
    });
}

void GDriveClient::childrenList(const std::string& folderId, IdsDone done) {
    nextChildrenPage(folderId, std::string(), std::make_shared<std::vector<std::string>>(), 0, std::move(done));
}

void GDriveClient::nextChildrenPage(const std::string& folderId, const std::string& pageToken,
                                    std::shared_ptr<std::vector<std::string>> ids, size_t page, IdsDone done) {
    HTTPRequest request;
    request.path = fileIdPath(folderId) + "/children";
    request.query = {{"q", "trashed = false"}};
    if (!pageToken.empty()) request.query.emplace_back("pageToken", pageToken);
    Ref<GDriveClient> self(this);
    sendAuthorized(std::move(request), [self, folderId, ids, page, done](const HTTPResponse* response, int32_t error) {
        if (error) {
            done({}, error);
            return;
        }
        Ref<MutableDictionary> answer =
            response->bodyFile.empty() ? GDriveParseRecord(response->body.data(), response->body.size()) : nullptr;
        if (!response->bodyFile.empty()) CloudResponseBodyData(*response);
        if (!answer) {
            done({}, kCloudHTTPBadAnswer);
            return;
        }
        if (auto* items = cast<Array>(answer->objectForKey(String::fromUTF8("items").get())))
            for (uint32_t i = 0; i < items->count(); ++i) {
                const std::string id = gdriveMemberText(cast<Dictionary>(items->objectAtIndex(i)), "id");
                if (!id.empty()) ids->push_back(id);
            }
        const std::string next = gdriveMemberText(answer.get(), "nextPageToken");
        if (next.empty() || page + 1 >= kMaximumPages) {
            done(std::move(*ids), 0);
            return;
        }
        self->nextChildrenPage(folderId, next, ids, page + 1, done);
    });
}

std::string GDriveClient::batchBody(const std::vector<std::string>& ids) {
    std::string body;
    for (size_t i = 0; i < ids.size(); ++i) {
        body += std::string("--") + kBatchBoundary + "\r\nContent-Type: application/http\r\nContent-ID: <item-" +
                std::to_string(i) + ">\r\n\r\nGET " + fileIdPath(ids[i]) + "\r\n\r\n";
    }
    body += std::string("--") + kBatchBoundary + "--\r\n";
    return body;
}

void GDriveClient::readBatchAnswer(const std::string& contentType, const uint8_t* bytes, size_t length,
                                   const std::vector<std::string>& ids, std::vector<Ref<MutableDictionary>>& successes,
                                   size_t& failures) {
    const std::string boundary = gdriveBoundaryOf(contentType);
    std::vector<Ref<MutableDictionary>> byRequest(ids.size());
    std::vector<bool> answered(ids.size(), false);
    if (!boundary.empty()) {
        const std::string text(reinterpret_cast<const char*>(bytes), length);
        const std::string delimiter = "--" + boundary;
        size_t at = text.find(delimiter);
        while (at != std::string::npos) {
            at += delimiter.size();
            if (text.compare(at, 2, "--") == 0) break;  // the closing delimiter
            const size_t next = text.find("\r\n" + delimiter, at);
            const std::string part = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
            at = next == std::string::npos ? next : next + 2;
            // The part's own fields, then the answer: status line, its fields, its body.
            const size_t fieldsEnd = part.find("\r\n\r\n");
            if (fieldsEnd == std::string::npos) continue;
            std::string contentId = gdriveFieldOf(part.substr(0, fieldsEnd + 2), "Content-ID");
            const std::string prefix = "<response-item-";
            if (contentId.rfind(prefix, 0) != 0 || contentId.back() != '>') continue;
            contentId = contentId.substr(prefix.size(), contentId.size() - prefix.size() - 1);
            if (contentId.empty() || contentId.size() > 9 ||
                contentId.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const size_t index = std::stoul(contentId);
            if (index >= ids.size() || answered[index]) continue;  // names no request, or a second answer
            answered[index] = true;
            const std::string inner = part.substr(fieldsEnd + 4);
            const size_t statusEnd = inner.find("\r\n");
            const std::string status = inner.substr(0, statusEnd);
            const size_t space = status.find(' ');
            const bool good =
                status.rfind("HTTP/", 0) == 0 && space != std::string::npos && status.compare(space + 1, 1, "2") == 0;
            const size_t bodyAt = inner.find("\r\n\r\n");
            if (!good || bodyAt == std::string::npos) continue;
            std::string body = inner.substr(bodyAt + 4);
            while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
            Ref<MutableDictionary> record =
                GDriveParseRecord(reinterpret_cast<const uint8_t*>(body.data()), body.size());
            if (record) byRequest[index] = record;
        }
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        if (byRequest[i]) successes.push_back(byRequest[i]);
        else ++failures;
    }
}

void GDriveClient::batchGetFiles(const std::vector<std::string>& ids, BatchDone done) {
    nextBatch(std::make_shared<std::vector<std::string>>(ids), 0,
              std::make_shared<std::vector<Ref<MutableDictionary>>>(), std::make_shared<size_t>(0), std::move(done));
}

void GDriveClient::nextBatch(std::shared_ptr<std::vector<std::string>> ids, size_t from,
                             std::shared_ptr<std::vector<Ref<MutableDictionary>>> successes,
                             std::shared_ptr<size_t> failures, BatchDone done) {
    if (from >= ids->size()) {
        done(std::move(*successes), *failures, 0);
        return;
    }
    const size_t to = std::min(ids->size(), from + kBatchLimit);
    auto chunk = std::make_shared<std::vector<std::string>>(ids->begin() + long(from), ids->begin() + long(to));
    HTTPRequest request;
    request.method = "POST";
    request.path = "/batch/drive/v2";
    const std::string body = batchBody(*chunk);
    request.body.assign(body.begin(), body.end());
    request.headers = {{"Content-Type", std::string("multipart/mixed; boundary=") + kBatchBoundary}};
    Ref<GDriveClient> self(this);
    sendAuthorized(std::move(request),
                   [self, ids, to, chunk, successes, failures, done](const HTTPResponse* response, int32_t error) {
                       if (error) {
                           done({}, 0, error);
                           return;
                       }
                       Ref<Data> data = CloudResponseBodyData(*response);
                       if (!data || data->length() > kGDriveMaximumAnswerBytes) {
                           done({}, 0, kCloudHTTPBadAnswer);
                           return;
                       }
                       readBatchAnswer(response->headerValue("Content-Type"), data->bytes(), data->length(), *chunk,
                                       *successes, *failures);
                       self->nextBatch(ids, to, successes, failures, done);
                   });
}

HTTPRequest GDriveClient::mediaRequest(const std::string& method, const std::string& path, const Dictionary* record,
                                       const Data* media, const std::string& mimeType) const {
    HTTPRequest request;
    request.method = method;
    request.path = path;
    const std::string json = JSONSerialization::stringWithJSONObject(record);
    if (!media) {
        request.headers = {{"Content-Type", "application/json; charset=UTF-8"}};
        request.body.assign(json.begin(), json.end());
        return request;
    }
    request.headers = {{"Content-Type", std::string("multipart/related; boundary=") + kUploadBoundary}};
    const std::string head = std::string("--") + kUploadBoundary +
                             "\r\nContent-Type: application/json; charset=UTF-8\r\n\r\n" + json + "\r\n--" +
                             kUploadBoundary + "\r\nContent-Type: " + mimeType + "\r\n\r\n";
    const std::string tail = std::string("\r\n--") + kUploadBoundary + "--\r\n";
    request.body.reserve(head.size() + media->length() + tail.size());
    request.body.assign(head.begin(), head.end());
    request.body.insert(request.body.end(), media->bytes(), media->bytes() + media->length());
    request.body.insert(request.body.end(), tail.begin(), tail.end());
    return request;
}

void GDriveClient::insertFile(const Dictionary* record, const Data* media, const std::string& mimeType, bool convert,
                              RecordDone done) {
    HTTPRequest request =
        mediaRequest("POST", media ? "/upload/drive/v2/files" : "/drive/v2/files", record, media, mimeType);
    if (media) request.query = {{"uploadType", "multipart"}, {"convert", convert ? "true" : "false"}};
    sendRecordRequest(std::move(request), std::move(done));
}

void GDriveClient::updateFile(const std::string& fileId, const Dictionary* record, const Data* media,
                              const std::string& mimeType, bool convert, bool setModifiedDate, RecordDone done) {
    HTTPRequest request = mediaRequest("PUT", "/upload" + fileIdPath(fileId), record, media, mimeType);
    request.query = {{"uploadType", "multipart"},
                     {"convert", convert ? "true" : "false"},
                     {"setModifiedDate", setModifiedDate ? "true" : "false"}};
    sendRecordRequest(std::move(request), std::move(done));
}

void GDriveClient::patchFile(const std::string& fileId, const Dictionary* record, RecordDone done) {
    sendRecordRequest(mediaRequest("PATCH", fileIdPath(fileId), record, nullptr, std::string()), std::move(done));
}

void GDriveClient::deleteFile(const std::string& fileId, StatusDone done) {
    HTTPRequest request;
    request.method = "DELETE";
    request.path = fileIdPath(fileId);
    sendAuthorized(std::move(request), [done](const HTTPResponse* response, int32_t error) {
        if (response && !response->bodyFile.empty()) CloudResponseBodyData(*response);
        done(error);
    });
}

void GDriveClient::fetch(const std::string& url, DataDone done) {
    if (!isDownloadURLAllowed(url)) {
        done(nullptr, kCloudHTTPUntrustedServer);
        return;
    }
    HTTPRequest request;
    request.path = url;
    // A redirect keeps the token only to the same scheme, host and port (the HTTP layer's rule).
    sendAuthorized(std::move(request), [done](const HTTPResponse* response, int32_t error) {
        if (error) {
            done(nullptr, error);
            return;
        }
        Ref<Data> data = CloudResponseBodyData(*response);
        done(data, data ? 0 : kCloudHTTPFile);
    });
}

}  // namespace tsr
