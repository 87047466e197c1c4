#pragma once
// LOCK and UNLOCK of the local-network server. Several clients refuse to write unless they can
// lock first, so every LOCK is granted and recorded; locks are advisory (no other method looks at
// them) and never expire. The Web Folders client is turned away.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/foundation/Array.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/String.h"

namespace tsr {

class CloudXMLTag;
class SocketDataObject;
class WebDAVContextObject;

// The list forgets its oldest lock beyond this many.
inline constexpr size_t kWebDAVMaxLocks = 10000;

class LockToken : public Object {
public:
    static Ref<LockToken> init(const String* uri, const String* token, const String* scope, const String* type,
                               const String* owner);

    Ref<Date> m_pdtCreation;
    Ref<String> m_psDecodedURI;
    Ref<String> m_psLockToken;
    Ref<String> m_psLockScope;
    Ref<String> m_psLockType;
    Ref<String> m_psLockOwner;
};

bool HandleLockRequest(SocketDataObject* connection, const String* decodedURI, const Array* headerLines,
                       const uint8_t* body, uint64_t bodyLength);
bool HandleUnlockRequest(SocketDataObject* connection, WebDAVContextObject* context);
void ParseLockInfo(const uint8_t* body, uint64_t bodyLength, std::u16string* scope, std::u16string* type);
std::u16string GetFirstChildTagName(const CloudXMLTag* element);
// The token inside a Coded-URL or an If header's list, without its "opaquelocktoken:" scheme.
std::u16string ExtractLockToken(std::u16string_view value);

void AddLockToken(const String* uri, const String* token, const String* scope, const String* type, const String* owner);
int32_t FindLockToken(const String* token);
bool GetLockTokenInfo(const String* token, std::u16string* scope, std::u16string* type, std::u16string* owner);
void RemoveLockToken(const String* token);
size_t CountLockTokens();

}  // namespace tsr
