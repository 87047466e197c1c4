#pragma once
// The Alfresco cloud's public REST interface (version 1) over the platform's HTTP client: the
// values the adapter reads and exactly the calls it makes, each one request with the access token
// ("Authorization: Bearer"). Paths are under {base} = https://{host}/alfresco/api/-default-/public/
// alfresco/versions/1.
//
//   connect         GET    {base}/people/-me-                     any 2xx: the token is taken
//   sites           GET    {base}/people/-me-/sites?maxItems=-1    {"list": {"entries": [{"entry":
//                                                                  {"site": {"id", "title"}}}]}}
//   document library GET   {base}/sites/{site}/containers/documentLibrary   {"entry": node}
//   children        GET    {base}/nodes/{id}/children?maxItems=&skipCount=&include=properties
//                                                                  {"list": {"pagination":
//                                                                  {"hasMoreItems"}, "entries":
//                                                                  [{"entry": node}]}}
//   create folder   POST   {base}/nodes/{id}/children {"name", "nodeType": "cm:folder"} → entry
//   create document POST   {base}/nodes/{id}/children multipart "name", "nodeType" "cm:content",
//                                                                  "filedata" → entry
//   update content  PUT    {base}/nodes/{id}/content (the bytes, the MIME type) → entry
//   versions        GET    {base}/nodes/{id}/versions → list of nodes, newest first
//   update props    PUT    {base}/nodes/{id} {"properties": {"cmis:name": …}} → entry
//   content         GET    {base}/nodes/{id}/content → the bytes
//   delete          DELETE {base}/nodes/{id}
//
// A node: {"id", "name", "isFile", "isFolder", "modifiedAt", "content": {"sizeInBytes",
// "mimeType"}, "properties": {"cm:description"}, "isLatestVersion"} (absent: the latest).
// Identifiers go into paths percent-encoded, so an identifier from an answer cannot change which
// address is asked. Answers are read within bounds (size, nesting). Completions run on the main
// thread; a failure gives a null value (and for delete, false).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"
#include "platform/net/HTTPClient.h"

namespace tsr {

constexpr size_t kAlfrescoMaximumAnswerBytes = size_t(32) << 20;
constexpr size_t kAlfrescoMaximumAnswerDepth = 32;

class AlfrescoNode : public Object {
public:
    Ref<String> name;
    Ref<String> summary;
    Ref<String> identifier;
    bool isDocument = false;
    uint64_t contentLength = 0;
    Ref<Date> modifiedAt;
    bool isLatestVersion = true;
    // None when the entry has no text identifier and name.
    static Ref<AlfrescoNode> fromEntry(const Dictionary* entry);
};

class AlfrescoSite : public Object {
public:
    Ref<String> title;
    Ref<String> shortName;
};

class AlfrescoListingContext : public Object {
public:
    AlfrescoListingContext(int32_t maxItems, int32_t skipCount) : maxItems(maxItems), skipCount(skipCount) {}
    int32_t maxItems;  // -1: no limit
    int32_t skipCount;
};

class AlfrescoPagingResult : public Object {
public:
    Ref<MutableArray> objects = MutableArray::create();  // AlfrescoNode
    bool hasMoreItems = false;
};

class AlfrescoContentFile : public Object {
public:
    std::vector<uint8_t> data;
    std::string mimeType;
    std::string path;  // where a download was written
};

class AlfrescoRepositoryClient : public Object {
public:
    static constexpr const char* kDefaultHost = "api.alfresco.com";
    static constexpr const char* kBasePath = "/alfresco/api/-default-/public/alfresco/versions/1";
    static void setHostForTesting(std::string host);
    static std::string baseURL();
    static std::string encodeIdentifier(const std::string& id);

    AlfrescoRepositoryClient();
    void setAccessToken(std::string token) { m_sAccessToken = std::move(token); }
    const std::string& accessToken() const { return m_sAccessToken; }
    // Why the last request that answered none failed (CloudHTTPFailureCode or the refusing status);
    // 0 after one that answered.
    int32_t lastFailureCode() const { return m_iLastFailureCode; }

    using NodeDone = std::function<void(Ref<AlfrescoNode>)>;
    using SitesDone = std::function<void(Ref<Array>)>;  // AlfrescoSite, none on failure
    using PageDone = std::function<void(Ref<AlfrescoPagingResult>)>;
    using ContentDone = std::function<void(Ref<AlfrescoContentFile>)>;
    using NodesDone = std::function<void(Ref<Array>)>;  // AlfrescoNode
    using BoolDone = std::function<void(bool)>;

    virtual void connect(BoolDone done);
    virtual void retrieveSites(SitesDone done);
    virtual void retrieveDocumentLibraryFolderForSite(const std::string& shortName, NodeDone done);
    virtual void retrieveChildrenInFolder(const AlfrescoNode* folder, const AlfrescoListingContext* context,
                                          PageDone done);
    virtual void createFolderWithName(const std::string& name, const AlfrescoNode* parent, NodeDone done);
    virtual void createDocumentWithName(const std::string& name, const AlfrescoNode* parent,
                                        const AlfrescoContentFile* content, NodeDone done);
    virtual void updateContentOfDocument(const AlfrescoNode* document, const AlfrescoContentFile* content,
                                         NodeDone done);
    virtual void retrieveAllVersionsOfDocument(const AlfrescoNode* document, NodesDone done);
    virtual void updatePropertiesOfNode(const AlfrescoNode* node, const Dictionary* properties, NodeDone done);
    // The content written to localPath (whole, or not at all).
    virtual void retrieveContentOfDocument(const AlfrescoNode* document, const std::string& localPath,
                                           ContentDone done);
    virtual void deleteNode(const AlfrescoNode* node, BoolDone done);

    // The answers' readers, open to tests and the fuzzer.
    static Ref<Dictionary> parseAnswer(const uint8_t* bytes, size_t length);
    static Ref<AlfrescoNode> nodeFromAnswer(const Dictionary* answer);
    static Ref<AlfrescoPagingResult> pageFromAnswer(const Dictionary* answer);
    static Ref<Array> sitesFromAnswer(const Dictionary* answer);
    static Ref<Array> nodesFromAnswer(const Dictionary* answer);

private:
    void sendJSON(HTTPRequest request, std::function<void(Ref<Dictionary>)> done);

    Ref<HTTPClient> m_pHTTP;
    std::string m_sAccessToken;
    int32_t m_iLastFailureCode = 0;
};

}  // namespace tsr
