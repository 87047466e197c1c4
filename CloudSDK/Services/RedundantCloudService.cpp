#include "CloudSDK/Services/RedundantCloudService.h"

#include <algorithm>
#include <limits>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudMemoryStreams.h"
#include "CloudSDK/Services/CloudObjectRef.h"
#include "CloudSDK/Services/CloudOfficeFileManager.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Values.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

// One string of a record into field. A string that runs past the blob's end is where the blob was
// cut: the stream is moved to its end, so the numbers after it meet the end as well.
bool readLegacyString(CloudBaseBinaryInputStream* stream, uint32_t version, Ref<String>* field) {
    CloudObjectRef holder;
    if (!CR::ReadString_(stream, &holder, version != 0 ? 1 : 0)) {
        stream->SetOffset(stream->GetLength());
        return false;
    }
    if (String* text = holder.Str()) *field = Ref<String>(text);
    return true;
}

}  // namespace

bool RedundantCloudService::ReadFromStream(CloudBaseBinaryInputStream* stream, uint32_t version) {
    bool read = readLegacyString(stream, version, &m_psDisplayName);
    m_lServiceID = CR::ReadLongX(stream);
    if (read) read = readLegacyString(stream, version, &m_psServer);
    m_uiPort = CR::ReadUIntX(stream);
    for (Ref<String>* field : {&m_psRootFolder, &m_psLoginName, &m_psPassword})
        if (read) read = readLegacyString(stream, version, field);
    if (version >= 2) m_bUseSSL = CR::ReadBoolX(stream);
    if (version >= 3) read = read && readLegacyString(stream, version, &m_psAuthToken);
    return read;
}

bool RedundantCloudService::CloudServicesFromStream(CloudBaseBinaryInputStream* stream, MutableArray* list) {
    const uint32_t version = CR::ReadUIntX(stream);
    const uint32_t count = CR::ReadUIntX(stream);
    bool read = true;
    // Each record reads at least its two numbers, so a count beyond the blob ends at the blob's
    // end; nothing is sized by it.
    for (uint32_t i = 0; i < count; ++i) {
        Ref<RedundantCloudService> record = make<RedundantCloudService>();
        read = record->ReadFromStream(stream, version);
        if (list) list->addObject(record);
        if (!read) break;
    }
    return read;
}

bool RedundantCloudService::CloudServicesFromBlob(const Data* data, MutableArray* list) {
    if (!data) return false;
    const size_t length = std::min<size_t>(data->length(), std::numeric_limits<uint32_t>::max());
    CloudMemoryInputStream stream(data->bytes(), static_cast<uint32_t>(length));
    try {
        return CloudServicesFromStream(&stream, list);
    } catch (const Exception&) {
        return false;
    }
}

bool RedundantCloudService::convertLegacySettings(CloudOfficeFileManagerBase* settings, bool googleConvert) {
    if (!settings) return false;
    const Ref<String> key = String::fromUTF8("app_services");
    const Ref<Object> blob = settings->objectForKey(key);
    if (!blob) return false;
    Ref<MutableArray> records = MutableArray::create();
    if (!CloudServicesFromBlob(cast<Data>(blob.get()), records))
        Log("old accounts: the stored list was cut short; the accounts read before the break are converted");
    const bool saved = CloudServiceSDK::sharedManager()->convertServices(records, googleConvert);
    records->removeAllObjects();
    // Only once the converted accounts are in the settings file does the old list go.
    if (!saved) {
        Log("old accounts: the converted list could not be written; the old list is kept for the next start");
        return true;
    }
    settings->removeObjectForKey(key);
    settings->synchronize();
    return true;
}

}  // namespace tsr
