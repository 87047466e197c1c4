#include "CloudSDK/Services/Alfresco/AlfrescoRepositoryClient.h"

#include <mutex>
#include <utility>

#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/CloudKeychainManager.h"
#include "CloudSDK/Services/GDrive/GDataItems.h"
#include "platform/foundation/Number.h"

namespace tsr {

namespace {

std::mutex gAlfrescoHostLock;
std::string gAlfrescoHost;

Ref<String> alfrescoKey(const char* key) { return String::fromUTF8(key); }

Object* alfrescoMember(const Dictionary* values, const char* key) {
    return values ? values->objectForKey(alfrescoKey(key).get()) : nullptr;
}

Dictionary* alfrescoObject(const Dictionary* values, const char* key) {
    return cast<Dictionary>(alfrescoMember(values, key));
}

String* alfrescoString(const Dictionary* values, const char* key) { return cast<String>(alfrescoMember(values, key)); }

bool alfrescoFlag(const Dictionary* values, const char* key, bool absent) {
    auto* number = cast<Number>(alfrescoMember(values, key));
    return number ? number->boolValue() : absent;
}

Ref<String> alfrescoCopy(const String* text) { return text ? String::create(text->view()) : nullptr; }

std::string alfrescoNodeId(const AlfrescoNode* node) {
    return node && node->identifier ? node->identifier->toUTF8() : std::string();
}

}  // namespace

Ref<AlfrescoNode> AlfrescoNode::fromEntry(const Dictionary* entry) {
    String* id = alfrescoString(entry, "id");
    String* name = alfrescoString(entry, "name");
    if (!id || !name) return nullptr;
    Ref<AlfrescoNode> node = make<AlfrescoNode>();
    node->identifier = alfrescoCopy(id);
    node->name = alfrescoCopy(name);
    node->isDocument = alfrescoFlag(entry, "isFile", false);
    if (Dictionary* content = alfrescoObject(entry, "content"))
        if (auto* size = cast<Number>(alfrescoMember(content, "sizeInBytes")))
            node->contentLength = uint64_t(std::max<int64_t>(0, size->longLongValue()));
    if (String* modified = alfrescoString(entry, "modifiedAt"))
        node->modifiedAt = GDataDateFromText(modified->toUTF8());
    if (Dictionary* properties = alfrescoObject(entry, "properties"))
        node->summary = alfrescoCopy(alfrescoString(properties, "cm:description"));
    node->isLatestVersion = alfrescoFlag(entry, "isLatestVersion", true);
    return node;
}

void AlfrescoRepositoryClient::setHostForTesting(std::string host) {
    std::lock_guard<std::mutex> lock(gAlfrescoHostLock);
    gAlfrescoHost = std::move(host);
}

std::string AlfrescoRepositoryClient::baseURL() {
    std::lock_guard<std::mutex> lock(gAlfrescoHostLock);
    return "https://" + (gAlfrescoHost.empty() ? std::string(kDefaultHost) : gAlfrescoHost) + kBasePath;
}

std::string AlfrescoRepositoryClient::encodeIdentifier(const std::string& id) {
    return CloudFormEncodeValue(String::fromUTF8(id))->toUTF8();
}

AlfrescoRepositoryClient::AlfrescoRepositoryClient() : m_pHTTP(make<HTTPClient>("")) { CloudApplyTestTrust(*m_pHTTP); }

Ref<Dictionary> AlfrescoRepositoryClient::parseAnswer(const uint8_t* bytes, size_t length) {
    std::string why;
    Ref<Object> answer =
        CloudParseJSONAnswer(bytes, length, kAlfrescoMaximumAnswerBytes, kAlfrescoMaximumAnswerDepth, &why);
    return Ref<Dictionary>(cast<Dictionary>(answer.get()));
}

Ref<AlfrescoNode> AlfrescoRepositoryClient::nodeFromAnswer(const Dictionary* answer) {
    return AlfrescoNode::fromEntry(alfrescoObject(answer, "entry"));
}

Ref<AlfrescoPagingResult> AlfrescoRepositoryClient::pageFromAnswer(const Dictionary* answer) {
    Dictionary* list = alfrescoObject(answer, "list");
    auto* entries = list ? cast<Array>(alfrescoMember(list, "entries")) : nullptr;
    if (!entries) return nullptr;
    Ref<AlfrescoPagingResult> page = make<AlfrescoPagingResult>();
    for (uint32_t i = 0; i < entries->count(); ++i)
        if (Ref<AlfrescoNode> node = nodeFromAnswer(cast<Dictionary>(entries->objectAtIndex(i))))
            page->objects->addObject(node);
    page->hasMoreItems = alfrescoFlag(alfrescoObject(list, "pagination"), "hasMoreItems", false);
    return page;
}

Ref<Array> AlfrescoRepositoryClient::sitesFromAnswer(const Dictionary* answer) {
    Dictionary* list = alfrescoObject(answer, "list");
    auto* entries = list ? cast<Array>(alfrescoMember(list, "entries")) : nullptr;
    if (!entries) return nullptr;
    Ref<MutableArray> sites = MutableArray::create();
    for (uint32_t i = 0; i < entries->count(); ++i) {
        Dictionary* entry = alfrescoObject(cast<Dictionary>(entries->objectAtIndex(i)), "entry");
        Dictionary* site = alfrescoObject(entry, "site");
        if (!site) site = entry;
        String* id = alfrescoString(site, "id");
        if (!id) continue;
        Ref<AlfrescoSite> made = make<AlfrescoSite>();
        made->shortName = alfrescoCopy(id);
        String* title = alfrescoString(site, "title");
        made->title = alfrescoCopy(title ? title : id);
        sites->addObject(made);
    }
    return sites;
}

Ref<Array> AlfrescoRepositoryClient::nodesFromAnswer(const Dictionary* answer) {
    Ref<AlfrescoPagingResult> page = pageFromAnswer(answer);
    return page ? Ref<Array>(page->objects.get()) : nullptr;
}

void AlfrescoRepositoryClient::sendJSON(HTTPRequest request, std::function<void(Ref<Dictionary>)> done) {
    request.headers.emplace_back("Authorization", "Bearer " + m_sAccessToken);
    request.headers.emplace_back("Accept", "application/json");
    Ref<AlfrescoRepositoryClient> self(this);
    m_pHTTP->send(
        std::move(request),
        [self, done](const HTTPResponse& response) {
            Ref<Data> body = CloudResponseBodyData(response);
            Ref<Dictionary> answer = body ? parseAnswer(body->bytes(), body->length()) : nullptr;
            self->m_iLastFailureCode = answer ? 0 : kCloudHTTPBadAnswer;
            done(answer);
        },
        [self, done](const HTTPError& error) {
            self->m_iLastFailureCode = CloudHTTPErrorCode(error);
            done(nullptr);
        });
}

void AlfrescoRepositoryClient::connect(BoolDone done) {
    HTTPRequest request;
    request.path = baseURL() + "/people/-me-";
    sendJSON(std::move(request), [done](Ref<Dictionary> answer) { done(answer != nullptr); });
}

void AlfrescoRepositoryClient::retrieveSites(SitesDone done) {
    HTTPRequest request;
    request.path = baseURL() + "/people/-me-/sites";
    request.query = {{"maxItems", "-1"}};
    sendJSON(std::move(request), [done](Ref<Dictionary> answer) { done(sitesFromAnswer(answer.get())); });
}

void AlfrescoRepositoryClient::retrieveDocumentLibraryFolderForSite(const std::string& shortName, NodeDone done) {
    HTTPRequest request;
    request.path = baseURL() + "/sites/" + encodeIdentifier(shortName) + "/containers/documentLibrary";
    sendJSON(std::move(request), [done](Ref<Dictionary> answer) { done(nodeFromAnswer(answer.get())); });
}

void AlfrescoRepositoryClient::retrieveChildrenInFolder(const AlfrescoNode* folder,
                                                        const AlfrescoListingContext* context, PageDone done) {
    HTTPRequest request;
    request.path = baseURL() + "/nodes/" + encodeIdentifier(alfrescoNodeId(folder)) + "/children";
    request.query = {{"maxItems", std::to_string(context ? context->maxItems : -1)},
                     {"skipCount", std::to_string(context ? context->skipCount : 0)},
                     {"include", "properties"}};
    sendJSON(std::move(request), [done](Ref<Dictionary> answer) { done(pageFromAnswer(answer.get())); });
}

void AlfrescoRepositoryClient::createFolderWithName(const std::string& name, const AlfrescoNode* parent,
                                                    NodeDone done) {
    HTTPRequest request;
    request.method = "POST";
    request.path = baseURL() + "/nodes/" + encodeIdentifier(alfrescoNodeId(parent)) + "/children";
    Ref<MutableDictionary> body = MutableDictionary::create();
    body->setObjectForKey(String::fromUTF8(name), alfrescoKey("name"));
    body->setObjectForKey(alfrescoKey("cm:folder"), alfrescoKey("nodeType"));
    request.setJSONBody(body.get());
    sendJSON(std::move(request), [done](Ref<Dictionary> answer) { done(nodeFromAnswer(answer.get())); });
}

void AlfrescoRepositoryClient::createDocumentWithName(const std::string& name, const AlfrescoNode* parent,
                                                      const AlfrescoContentFile* content, NodeDone done) {
    HTTPRequest request;
    request.method = "POST";
    request.path = baseURL() + "/nodes/" + encodeIdentifier(alfrescoNodeId(parent)) + "/children";
    request.form.push_back({"name", "", "", std::vector<uint8_t>(name.begin(), name.end())});
    const std::string type = "cm:content";
    request.form.push_back({"nodeType", "", "", std::vector<uint8_t>(type.begin(), type.end())});
    request.form.push_back({"filedata", name, content ? content->mimeType : "application/octet-stream",
                            content ? content->data : std::vector<uint8_t>()});
    sendJSON(std::move(request), [done](Ref<Dictionary> answer) { done(nodeFromAnswer(answer.get())); });
}

void AlfrescoRepositoryClient::updateContentOfDocument(const AlfrescoNode* document, const AlfrescoContentFile* content,
                                                       NodeDone done) {
    HTTPRequest request;
    request.method = "PUT";
    request.path = baseURL() + "/nodes/" + encodeIdentifier(alfrescoNodeId(document)) + "/content";
    if (content) {
        request.body = content->data;
        request.headers.emplace_back("Content-Type", content->mimeType);
    }
    sendJSON(std::move(request), [done](Ref<Dictionary> answer) { done(nodeFromAnswer(answer.get())); });
}

void AlfrescoRepositoryClient::retrieveAllVersionsOfDocument(const AlfrescoNode* document, NodesDone done) {
    HTTPRequest request;
    request.path = baseURL() + "/nodes/" + encodeIdentifier(alfrescoNodeId(document)) + "/versions";
    sendJSON(std::move(request), [done](Ref<Dictionary> answer) { done(nodesFromAnswer(answer.get())); });
}

void AlfrescoRepositoryClient::updatePropertiesOfNode(const AlfrescoNode* node, const Dictionary* properties,
                                                      NodeDone done) {
    HTTPRequest request;
    request.method = "PUT";
    request.path = baseURL() + "/nodes/" + encodeIdentifier(alfrescoNodeId(node));
    Ref<MutableDictionary> body = MutableDictionary::create();
    if (properties) body->setObjectForKey(Ref<Object>(const_cast<Dictionary*>(properties)), alfrescoKey("properties"));
    request.setJSONBody(body.get());
    sendJSON(std::move(request), [done](Ref<Dictionary> answer) { done(nodeFromAnswer(answer.get())); });
}

void AlfrescoRepositoryClient::retrieveContentOfDocument(const AlfrescoNode* document, const std::string& localPath,
                                                         ContentDone done) {
    HTTPRequest request;
    request.path = baseURL() + "/nodes/" + encodeIdentifier(alfrescoNodeId(document)) + "/content";
    request.headers.emplace_back("Authorization", "Bearer " + m_sAccessToken);
    // The HTTP layer writes a temporary file and renames it into place only when the body is whole.
    request.downloadFile = localPath;
    m_pHTTP->send(
        std::move(request),
        [done, localPath](const HTTPResponse& response) {
            Ref<AlfrescoContentFile> file = make<AlfrescoContentFile>();
            file->mimeType = response.headerValue("Content-Type");
            file->path = localPath;
            done(file);
        },
        [done](const HTTPError&) { done(nullptr); });
}

void AlfrescoRepositoryClient::deleteNode(const AlfrescoNode* node, BoolDone done) {
    HTTPRequest request;
    request.method = "DELETE";
    request.path = baseURL() + "/nodes/" + encodeIdentifier(alfrescoNodeId(node));
    request.headers.emplace_back("Authorization", "Bearer " + m_sAccessToken);
    m_pHTTP->send(
        std::move(request), [done](const HTTPResponse&) { done(true); }, [done](const HTTPError&) { done(false); });
}

}  // namespace tsr
