#include "CloudSDK/Services/CloudBase64Helper.h"

#include <string>

#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "engine/foundation/Base64Helper.h"

// Where an operation's contract is the engine's, it forwards; the rest is written here.
namespace tsr {

char CloudBase64Helper::LookupInverseBase64(uint32_t value) { return Base64Helper::LookupInverseBase64(value); }

uint8_t CloudBase64Helper::LookupBase64Bits(char16_t character) { return Base64Helper::LookupBase64Bits(character); }

uint32_t CloudBase64Helper::EncodeBlockIntoBase64(const uint8_t* bytes, uint8_t* destination, uint32_t length,
                                                  bool lineBreaks) {
    return Base64Helper::EncodeBlockIntoBase64(bytes, destination, length, lineBreaks);
}

Ref<String> CloudBase64Helper::Base64EncodeData(const uint8_t* bytes, uint32_t length, bool lineBreaks) {
    return Base64Helper::newBase64EncodeData(bytes, length, lineBreaks);
}

Ref<String> CloudBase64Helper::Base64EncodeString(const String* string) {
    if (CloudRirizoReruzu::IsEmptySafe(string)) return Base64EncodeData(nullptr, 0, false);
    // The user name and password of a Basic authorization travel as ASCII; text that has no
    // ASCII form gives no value rather than a mangled one.
    std::string bytes;
    bytes.reserve(string->length());
    for (const char16_t c : string->view()) {
        if (c > 0x7F) return nullptr;
        bytes.push_back(static_cast<char>(c));
    }
    return Base64EncodeData(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), false);
}

Ref<String> CloudBase64Helper::EncodeBase64_(const uint8_t* bytes, uint32_t length) {
    return Base64EncodeData(bytes, length, false);
}

uint8_t* CloudBase64Helper::DecodeBase64(const String* string, uint32_t* outLength) {
    return Base64Helper::DecodeBase64(CloudRirizoReruzu::IsNull(string) ? nullptr : string, outLength);
}

}  // namespace tsr
