#pragma once
// The short string of record bodies (a font's name): a character count of one byte, an option
// byte whose bit 0 says the characters are 16 bits wide, then the characters as the file has them.
#include <cstdint>
#include <vector>

#include "engine/formats/xls/XLSRecord.h"
#include "platform/foundation/String.h"

namespace tsr {

class ShortXLUnicodeString : public XLSRecord {
public:
    using XLSRecord::GetDataLength;
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;

    // Raises "Read Error" when the stream ends inside the string.
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetDataLength() const override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const;

    // 8-bit characters are the code points U+0000 to U+00FF.
    Ref<String> GetString() const;
    // Takes the text as 16-bit characters. The count is one byte: a longer text is cut to 255
    // units (never inside a surrogate pair).
    void SetString(const String* string);

    Ref<XLSRecord> CreateObject() const override;
    void Copy(const XLSRecord* other) override;
    bool Match(const XLSRecord* other) const override;

    uint8_t cch = 0;
    bool fHighByte = false;
    std::vector<uint8_t> rgb;
};

}  // namespace tsr
