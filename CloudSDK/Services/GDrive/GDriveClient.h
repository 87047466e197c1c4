#pragma once
// The Drive API (version 2) over the platform's HTTP client: exactly the requests the adapter
// makes, each with the account's OAuth 2 access token made good first ("Authorization: Bearer").
//
//   children list   GET    /drive/v2/files/{folderId}/children?q=trashed = false[&pageToken=…]
//                          answer {"items": [{"id"}], "nextPageToken"}; every page is fetched
//   file records    POST   /batch/drive/v2, multipart/mixed: one part a file, "Content-ID:
//                          <item-N>" over "GET /drive/v2/files/{id}"; the answer's parts
//                          "<response-item-N>" are matched to the requests by that id, a 2xx
//                          status a success ("successes"), any other a failure ("failures").
//                          At most kBatchLimit files a batch.
//   new file        POST   /upload/drive/v2/files?uploadType=multipart&convert=true|false,
//                          multipart/related: the record as JSON, then the media
//   new version     PUT    /upload/drive/v2/files/{id}?uploadType=multipart&convert=…
//                          &setModifiedDate=true, the same body
//   new folder      POST   /drive/v2/files, the record as JSON
//   rename          PATCH  /drive/v2/files/{id}, the record as JSON
//   delete          DELETE /drive/v2/files/{id}
//   download        GET    a "downloadUrl" or "exportLinks" address, only over HTTPS to one of
//                          the download hosts (the token goes nowhere else)
//
// Record fields read: "id", "title", "mimeType", "parents" ("id", "isRoot"),
// "explicitlyTrashed", "quotaBytesUsed", "modifiedDate", "downloadUrl", "exportLinks"; written:
// "title", "mimeType", "parents" ("id", "kind" "drive#fileLink"), "modifiedDate".
//
// Answers are bounded in size and depth. Completions run on the main thread with an error code
// of 0 on success, else the HTTP status or a CloudHTTPFailureCode.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/CloudOAuthAuthorization.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Dictionary.h"
#include "platform/net/HTTPClient.h"

namespace tsr {

constexpr size_t kGDriveMaximumAnswerBytes = size_t(32) << 20;
constexpr size_t kGDriveMaximumAnswerDepth = 32;

class GDriveClient : public HTTPClient {
public:
    static constexpr const char* kDefaultAPIHost = "www.googleapis.com";
    static constexpr size_t kBatchLimit = 100;
    static constexpr size_t kMaximumPages = 10000;
    static constexpr const char* kBatchBoundary = "tsr_gdrive_batch";
    static constexpr const char* kUploadBoundary = "tsr_gdrive_upload";

    // The API host (with a port when not 443) and the hosts a download may go to (a leading "."
    // admits every host under that domain); tests point both at their loopback server.
    static void setHostsForTesting(std::string apiHost, std::vector<std::string> downloadHosts);
    static std::string apiHost();
    static bool isDownloadURLAllowed(const std::string& url);

    GDriveClient();
    void setAuthorization(CloudOAuthAuthorization* auth) { m_pAuth = Ref<CloudOAuthAuthorization>(auth); }
    CloudOAuthAuthorization* authorization() const { return m_pAuth.get(); }

    using IdsDone = std::function<void(std::vector<std::string> ids, int32_t error)>;
    using BatchDone =
        std::function<void(std::vector<Ref<MutableDictionary>> successes, size_t failures, int32_t error)>;
    using RecordDone = std::function<void(Ref<MutableDictionary> record, int32_t error)>;
    using StatusDone = std::function<void(int32_t error)>;
    using DataDone = std::function<void(Ref<Data> data, int32_t error)>;

    void childrenList(const std::string& folderId, IdsDone done);
    // The successes in the order of ids; ids beyond kBatchLimit go in further batches.
    void batchGetFiles(const std::vector<std::string>& ids, BatchDone done);
    void insertFile(const Dictionary* record, const Data* media, const std::string& mimeType, bool convert,
                    RecordDone done);
    void updateFile(const std::string& fileId, const Dictionary* record, const Data* media, const std::string& mimeType,
                    bool convert, bool setModifiedDate, RecordDone done);
    void patchFile(const std::string& fileId, const Dictionary* record, RecordDone done);
    void deleteFile(const std::string& fileId, StatusDone done);
    void fetch(const std::string& url, DataDone done);

    // The multipart/mixed batch body of file gets, and the records its answer gives per id
    // (answers naming no request are ignored); exposed for tests and the fuzz target.
    static std::string batchBody(const std::vector<std::string>& ids);
    static void readBatchAnswer(const std::string& contentType, const uint8_t* bytes, size_t length,
                                const std::vector<std::string>& ids, std::vector<Ref<MutableDictionary>>& successes,
                                size_t& failures);
    static std::string fileIdPath(const std::string& fileId);

private:
    // Sends once the token is good; the answer's body, or the error.
    void sendAuthorized(HTTPRequest request, std::function<void(const HTTPResponse*, int32_t)> done);
    void sendRecordRequest(HTTPRequest request, RecordDone done);
    void nextChildrenPage(const std::string& folderId, const std::string& pageToken,
                          std::shared_ptr<std::vector<std::string>> ids, size_t page, IdsDone done);
    void nextBatch(std::shared_ptr<std::vector<std::string>> ids, size_t from,
                   std::shared_ptr<std::vector<Ref<MutableDictionary>>> successes, std::shared_ptr<size_t> failures,
                   BatchDone done);
    HTTPRequest mediaRequest(const std::string& method, const std::string& path, const Dictionary* record,
                             const Data* media, const std::string& mimeType) const;

    Ref<CloudOAuthAuthorization> m_pAuth;
};

// The JSON object of an answer, or null (too large, too deep, not JSON, not an object).
Ref<MutableDictionary> GDriveParseRecord(const uint8_t* bytes, size_t length);

}  // namespace tsr
