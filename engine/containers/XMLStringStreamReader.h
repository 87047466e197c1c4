#pragma once
// A character stream over a string.
#include <cstdint>

#include "platform/foundation/String.h"

namespace tsr {

class XMLStream : public Object {
public:
    virtual bool ReadChar(char16_t* out) {
        (void)out;
        return false;
    }
    virtual bool WriteChar(char16_t c) {
        (void)c;
        return false;
    }
    virtual bool WriteString(const String* string) {
        (void)string;
        return false;
    }
};

class XMLStringStreamReader : public XMLStream {
public:
    explicit XMLStringStreamReader(const String* xml);
    bool ReadChar(char16_t* out) override;

    Ref<String> m_psXML;
    int32_t m_iLength = 0;
    int32_t m_iPosition = 0;
};

}  // namespace tsr
