#pragma once
// One storage account of the application's versions before the storage library, as they kept it
// in the settings value "app_services": one binary blob of flat records, read once at start-up,
// converted into accounts of the current kinds, then removed.
//
// The blob, all integers little-endian, no padding: version (u32), count (u32), count records.
// A record: display name, service id (i32), server, port (u32), root folder, login name,
// password, from version 2 an SSL byte (1 = on, anything else off), from version 3 a token. A
// string: from version 1 a presence byte (1 = a value follows, anything else = absent, nothing
// more stored), then a u32 count of UTF-16 code units and the code units.
//
// The reader trusts nothing it reads: no count or length sizes anything before the bytes it
// promises are there, so a record count beyond the blob or a string running past its end is met
// as the blob's end.
#include <cstdint>

#include "CloudSDK/Services/CloudBaseBinaryInputStream.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr {

class CloudOfficeFileManagerBase;

class RedundantCloudService : public Object {
public:
    RedundantCloudService() = default;

    // Fills list with the blob's records. False when the blob ended early: the records completed
    // before the break stay in the list, and the broken one too when no number followed the
    // break (its fields from the break on absent).
    static bool CloudServicesFromBlob(const Data* data, MutableArray* list);
    static bool CloudServicesFromStream(CloudBaseBinaryInputStream* stream, MutableArray* list);
    // One record into this object; true when every string of the version was read. Raises "Read
    // Error" when a number or byte meets the end.
    bool ReadFromStream(CloudBaseBinaryInputStream* stream, uint32_t version);

    // What the application does once at start-up: when the settings hold "app_services", its
    // records are converted into accounts and saved, and the key is removed, but only after the
    // converted list is in the settings file, so that no account is lost in between. Answers
    // whether there was a blob.
    static bool convertLegacySettings(CloudOfficeFileManagerBase* settings, bool googleConvert);

    Ref<String> m_psDisplayName;
    int32_t m_lServiceID = -1;
    Ref<String> m_psServer;
    uint32_t m_uiPort = 0;
    Ref<String> m_psRootFolder;
    Ref<String> m_psLoginName;
    Ref<String> m_psPassword;
    bool m_bUseSSL = false;
    Ref<String> m_psAuthToken;
};

}  // namespace tsr
