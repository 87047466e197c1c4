#pragma once
// PROPFIND and PROPPATCH of the local-network server: the fixed set of live properties of the
// target and, one level down, of a folder's entries, written as a multistatus document; PROPPATCH
// is answered as if every property named had been set, and nothing is stored.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"
#include "webdav/WebDAVAnswerText.h"

namespace tsr {

class CloudXMLTag;
class SocketDataObject;
class WebDAVContextObject;

// The properties a PROPFIND body asks for.
struct WebDAVPropfindRequest {
    // Qualified names as written, in request order.
    std::vector<std::u16string> m_Names;
    // What each name needs written on itself to keep its namespace when it is answered as not
    // found: its own declarations, and one an outer element made for its prefix.
    std::vector<std::u16string> m_NameDeclarations;
    // False for a name whose prefix is bound nowhere or which is no XML name: it cannot be
    // written back well-formed.
    std::vector<bool> m_NameWritable;
    // Whether the name's namespace is "DAV:" (written back as D:).
    std::vector<bool> m_NameInDAV;
    // The prefix the root declares for "DAV:"; empty when none (or only the default).
    std::u16string m_DAVPrefix;
    // The declarations on the prop element itself, in order.
    std::vector<std::pair<std::u16string, std::u16string>> m_Declarations;
};

class PropPatchResult : public Object {
public:
    static Ref<PropPatchResult> init(const String* property, const String* status);
    Ref<String> m_psProperty;
    Ref<String> m_psStatus;
};

bool HandlePropfindRequest(SocketDataObject* connection, WebDAVContextObject* context, const uint8_t* body,
                           uint64_t bodyLength);
bool HandlePropfindWithoutBody(SocketDataObject* connection, WebDAVContextObject* context);
WebDAVPropfindRequest ParsePropfindRequest(const CloudXMLTag* root);
bool IsPropnameRequest(const std::vector<std::u16string>& names, std::u16string_view davPrefix);
bool IsAllpropRequest(const std::vector<std::u16string>& names, std::u16string_view davPrefix);
// The answer's bytes.
WebDAVAnswerBytes BuildMultistatusBody(const WebDAVContextObject* context, const WebDAVPropfindRequest& request,
                                       int32_t depth);
WebDAVAnswerBytes BuildAllpropMultistatus(const WebDAVContextObject* context, int32_t depth);
WebDAVAnswerBytes BuildFolderPropResponse(const WebDAVPropfindRequest& request, const String* uri,
                                          const String* localPath);
WebDAVAnswerBytes BuildFilePropResponse(const WebDAVPropfindRequest& request, const String* localPath);
// False for a name outside the table; *attribute is empty for all but getlastmodified.
bool GetFilePropertyValue(std::u16string_view localName, const String* uri, const String* localPath, bool isFolder,
                          std::u16string* value, std::u16string* attribute);
WebDAVAnswerBytes BuildRootPropnameResponse();
WebDAVAnswerBytes BuildPropnameResponse(const String* uri);
std::pair<std::u16string, std::u16string> SplitQualifiedName(std::u16string_view name);
std::u16string QualifyPropertyName(std::u16string_view name, std::u16string_view prefix);
bool HandlePropPatchRequest(SocketDataObject* connection, WebDAVContextObject* context, const uint8_t* body,
                            uint64_t bodyLength);

}  // namespace tsr
