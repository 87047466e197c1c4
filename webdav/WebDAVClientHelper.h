#pragma once
// The nine synchronous WebDAV client operations the WebDAV account calls from its worker threads:
// each takes a connection to its server (one kept from an earlier operation, or a new one), hands
// it a helper for its operation, and returns when the helper has decided the outcome. The response
// readers, one per method, judge every answer.
#include <cstdint>
#include <memory>

#include "CloudSDK/Services/CloudFileStreams.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"
#include "webdav/WebDAVClientSocket.h"

namespace tsr {

class HTTPAuthContext;

// --- response readers: each clears *repeat, reads the status and stores error texts in *error ---

bool HandlePropFindResponse(WebDAVClientSocket* socket, Ref<String>* href, Ref<String>* host, HTTPAuthContext* context,
                            const Array* headerLines, const Data* body, Ref<MutableArray>* items, bool* repeat,
                            Ref<String>* error);
bool HandleMkColResponse(WebDAVClientSocket* socket, Ref<String>* baseHRef, Ref<String>* host, HTTPAuthContext* context,
                         const Array* headerLines, const String* folderName, bool* repeat, Ref<String>* error);
bool HandleDeleteResponse(WebDAVClientSocket* socket, const String* href, const String* host, HTTPAuthContext* context,
                          const Array* headerLines, const Data* body, bool* repeat, Ref<String>* error);
bool HandleMoveResponse(WebDAVClientSocket* socket, const String* href, const String* host, HTTPAuthContext* context,
                        const Array* headerLines, const Data* body, bool* repeat, Ref<String>* error);
bool HandleCopyResponse(WebDAVClientSocket* socket, const String* href, const String* host, HTTPAuthContext* context,
                        const Array* headerLines, bool* repeat, Ref<String>* error);
bool HandleGetResponse(WebDAVClientSocket* socket, Ref<String>* href, Ref<String>* host, HTTPAuthContext* context,
                       const Array* headerLines, bool* repeat, Ref<String>* error);
bool HandlePutResponse(WebDAVClientSocket* socket, const String* href, const String* host, HTTPAuthContext* context,
                       const Array* headerLines, bool* repeat, Ref<String>* error);

// --- per-operation helpers ---

class WebDAVGetItemsClientHelper : public WebDAVClientSocketHelper {
public:
    Ref<String> getNextRequest() override;
    bool doReceivedResponse(WebDAVClientSocket* socket, bool* repeat) override;

    int32_t m_iRecurse = 0;
    Ref<MutableArray>* m_ppItems = nullptr;
};

class WebDAVMakeFolderClientHelper : public WebDAVClientSocketHelper {
public:
    Ref<String> getNextRequest() override;
    bool doReceivedResponse(WebDAVClientSocket* socket, bool* repeat) override;

    Ref<String> m_psName;
};

class WebDAVDeleteFolderClientHelper : public WebDAVClientSocketHelper {
public:
    enum { StateListing = 0, StateDeletingFiles = 1, StateDeletingFolders = 2 };
    void init(const String* href, const String* host, HTTPAuthContext* context, Ref<String>* errorSlot) override;
    Ref<String> getNextRequest() override;
    bool doReceivedResponse(WebDAVClientSocket* socket, bool* repeat) override;

    bool m_bRecurse = false;
    int32_t m_eState = StateListing;
    Ref<MutableArray> m_pslFolderHRefs;
    Ref<MutableArray> m_pslFileHRefs;
    uint32_t m_uiCurrent = 0;

private:
    String* currentHRef() const;
};

class WebDAVDeleteFileClientHelper : public WebDAVClientSocketHelper {
public:
    Ref<String> getNextRequest() override;
    bool doReceivedResponse(WebDAVClientSocket* socket, bool* repeat) override;
};

// MOVE of a folder; the file move and the copy differ only in their request or reader.
class WebDAVMoveFolderClientHelper : public WebDAVClientSocketHelper {
public:
    Ref<String> getNextRequest() override;
    bool doReceivedResponse(WebDAVClientSocket* socket, bool* repeat) override;

    bool m_bOverwrite = false;
    Ref<String> m_psDstHRef;
    bool m_bSecure = false;
};

class WebDAVMoveFileClientHelper : public WebDAVMoveFolderClientHelper {};

class WebDAVCopyFileClientHelper : public WebDAVMoveFolderClientHelper {
public:
    Ref<String> getNextRequest() override;
    bool doReceivedResponse(WebDAVClientSocket* socket, bool* repeat) override;
};

// Writes the body into the base's output stream, opened (and emptied) when the helper is made.
class WebDAVGetFileClientHelper : public WebDAVClientSocketHelper {
public:
    // False when the local file cannot be opened for writing.
    bool OpenLocalFile(const String* path);
    Ref<String> getNextRequest() override;
    bool doReceivedResponse(WebDAVClientSocket* socket, bool* repeat) override;
};

// An empty PUT, then (for a file that is not empty) a PUT with the file's bytes.
class WebDAVPutFileClientHelper : public WebDAVClientSocketHelper {
public:
    void sendRequest(WebDAVClientSocket* socket) override;
    Ref<String> getNextRequest() override;
    bool doReceivedResponse(WebDAVClientSocket* socket, bool* repeat) override;

    Ref<String> m_psFile;
    bool m_bChunked = false;
    bool m_bPuttingEmptyFile = true;

private:
    // Open while the body is sent; the socket reads it as it drains.
    std::unique_ptr<CloudFileInputStream> m_pInputStream;
};

class WebDAVClientHelper {
public:
    WebDAVClientHelper() = delete;

    // depthMode: 1 infinity, 2 the address alone, anything else one level.
    static bool GetWebDAVItems(HTTPAuthContext* context, const String* href, const String* server, uint32_t port,
                               bool ssl, const String* userName, const String* password, int32_t depthMode,
                               Ref<MutableArray>* items, Ref<String>* error);
    static bool WebDAVGetFile(HTTPAuthContext* context, const String* href, const String* localPath,
                              const String* server, uint32_t port, bool ssl, const String* userName,
                              const String* password, Ref<String>* error);
    static bool WebDAVPutFile(HTTPAuthContext* context, const String* href, const String* localPath, bool chunked,
                              const String* server, uint32_t port, bool ssl, const String* userName,
                              const String* password, Ref<String>* error);
    static bool WebDAVMakeFolder(HTTPAuthContext* context, const String* baseHRef, const String* folderName,
                                 const String* server, uint32_t port, bool ssl, const String* userName,
                                 const String* password, Ref<String>* error);
    static bool WebDAVDeleteFolder(HTTPAuthContext* context, const String* href, bool recurse, const String* server,
                                   uint32_t port, bool ssl, const String* userName, const String* password,
                                   Ref<String>* error);
    static bool WebDAVDeleteFile(HTTPAuthContext* context, const String* href, const String* server, uint32_t port,
                                 bool ssl, const String* userName, const String* password, Ref<String>* error);
    static bool WebDAVMoveFolder(HTTPAuthContext* context, const String* href, const String* destinationHRef,
                                 bool overwrite, const String* server, uint32_t port, bool ssl, const String* userName,
                                 const String* password, Ref<String>* error);
    static bool WebDAVMoveFile(HTTPAuthContext* context, const String* href, const String* destinationHRef,
                               bool overwrite, const String* server, uint32_t port, bool ssl, const String* userName,
                               const String* password, Ref<String>* error);
    static bool WebDAVCopyFile(HTTPAuthContext* context, const String* href, const String* destinationHRef,
                               bool overwrite, const String* server, uint32_t port, bool ssl, const String* userName,
                               const String* password, Ref<String>* error);
};

}  // namespace tsr
