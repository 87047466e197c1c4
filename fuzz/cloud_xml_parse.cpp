// Bytes into the storage library's XML parser, with and without kept white space; every name,
// decoded value and text of the tree is read, "DAV:" resolved, the root cloned and matched
// against its clone, and the tree written in each mode and parsed again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CloudSDK/Services/CloudRirizoReruzu_Arrays.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/CloudXML.h"

namespace {

using namespace tsr;

// Gathers everything written to it in memory and never refuses a write, so a failed save cannot be
// blamed on the stream. The bytes are never cleared, which is why each save needs a sink of its
// own.
class CloudXMLFuzzSink : public CloudBaseBinaryOutputStream {
public:
    bool HasSpaceAvailable() override { return true; }
    bool WriteByte(uint8_t byte) override {
        bytes.push_back(static_cast<char>(byte));
        return true;
    }
    // The offset counts bytes from the start of buffer, and the full count is returned to report a
    // complete write.
    int32_t WriteData(const void* buffer, uint32_t offset, uint32_t count) override {
        bytes.append(static_cast<const char*>(buffer) + offset, count);
        return static_cast<int32_t>(count);
    }
    std::string bytes;
};

// Visits the tag and then its sub-tags depth first, recursing as deep as the tags nest. The values
// read are discarded; reading them is the test.
void cloudFuzzReadTag(const CloudXMLTag* tag) {
    (void)tag->GetName_();
    (void)tag->GetNamespace();
    (void)tag->GetCText(true);
    (void)tag->GetMutableCText(true);
    for (uint32_t i = 0; i < tag->GetAttributeCount(); ++i) {
        const CloudXMLAttribute* attribute = tag->GetAttributeAt(i);
        (void)attribute->GetName_();
        (void)attribute->GetValue_(true);
        (void)attribute->GetUnquotedValue(true);
    }
    // Both arrays start empty for each tag and go together into the two helper calls, so the
    // lookup sees only what was gathered for this tag.
    Ref<MutableArray> prefixes = CloudRirizoReruzu::CreateArray();
    Ref<MutableArray> uris = CloudRirizoReruzu::CreateArray();
    CloudXMLHelper::GetUsedNamespaces(tag, prefixes.get(), uris.get());
    (void)CloudXMLHelper::GetNamespaceFromURI(prefixes.get(), uris.get(), u"DAV:"_s.get());
    (void)tag->GetTagAttributeNamespaceForURI(u"DAV:"_s.get());
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) cloudFuzzReadTag(tag->GetSubTag(i));
}

// Widens each byte to one UTF-16 unit without decoding: C3 A9 becomes U+00C3 U+00A9, not one
// letter.
Ref<String> cloudFuzzByteString(const uint8_t* data, size_t size) {
    std::u16string units(data, data + size);
    return String::create(std::move(units));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Ref<String> bytes = cloudFuzzByteString(data, size);
    for (bool keep : {false, true}) {
        Ref<CloudXMLDocument> document = CloudXMLHelper::CloudParseXML(bytes.get(), true, keep);
        // Refusing malformed input is an ordinary outcome, so only documents that parse go
        // further.
        if (!document) continue;
        cloudFuzzReadTag(document->GetHeaderTag());
        cloudFuzzReadTag(document->GetRootTag());
        Ref<CloudXMLItem> clone = document->GetRootTag()->Clone();
        if (!clone->Match(document->GetRootTag())) std::abort();
        for (int32_t mode : {0, 1, 2}) {
            CloudXMLFuzzSink sink;
            // The sink accepts everything, so false means that the writer itself gave up. The
            // parse that follows only has to finish: its result is dropped, and a null one is no
            // finding.
            if (!document->WriteToStream(&sink, mode)) std::abort();
            (void)CloudXMLHelper::CloudParseXML(
                cloudFuzzByteString(reinterpret_cast<const uint8_t*>(sink.bytes.data()), sink.bytes.size()).get(), true,
                keep);
        }
    }
    return 0;
}
