#include "app/drawing/MetafileText.h"

#include <optional>

#include "platform/foundation/TextEncoding.h"

namespace tsr {

uint32_t CodePageOfMetafileCharSet(uint8_t charSet) {
    switch (charSet) {
        case 0:  // ANSI_CHARSET
        case 1:  // DEFAULT_CHARSET
            return 1252;
        case 77: return 10000;  // MAC_CHARSET
        case 128: return 932;  // SHIFTJIS_CHARSET
        case 129: return 949;  // HANGUL_CHARSET
        case 130: return 1361;  // JOHAB_CHARSET
        case 134: return 936;  // GB2312_CHARSET
        case 136: return 950;  // CHINESEBIG5_CHARSET
        case 161: return 1253;  // GREEK_CHARSET
        case 162: return 1254;  // TURKISH_CHARSET
        case 163: return 1258;  // VIETNAMESE_CHARSET
        case 177: return 1255;  // HEBREW_CHARSET
        case 178: return 1256;  // ARABIC_CHARSET
        case 186: return 1257;  // BALTIC_CHARSET
        case 204: return 1251;  // RUSSIAN_CHARSET
        case 222: return 874;  // THAI_CHARSET
        case 238: return 1250;  // EASTEUROPE_CHARSET
        case 255: return 437;  // OEM_CHARSET
        default: return 0;
    }
}

std::u16string DecodeMetafileText(const uint8_t* bytes, size_t length, uint8_t charSet) {
    if (!bytes || length == 0) return {};
    if (const uint32_t codePage = CodePageOfMetafileCharSet(charSet)) {
        if (const StringEncoding encoding = EncodingForWindowsCodePage(codePage))
            if (std::optional<std::u16string> text = DecodeBytes(bytes, length, encoding)) return *text;
    }
    std::u16string text;
    text.reserve(length);
    for (size_t i = 0; i < length; ++i) text.push_back(char16_t(bytes[i]));
    return text;
}

}  // namespace tsr
