#pragma once
// An output stream that keeps what the engine writes to it as UTF-8 bytes, for tests that read a
// writer's text back.
#include <string>

#include "engine/foundation/WSBaseOutputStream.h"
#include "platform/foundation/String.h"

namespace tsr::testing {

class UTF8OutputStream : public WSBaseOutputStream {
public:
    int32_t WriteANSIString(const String* text) override {
        m_bytes += text->toUTF8();
        return int32_t(text->length());
    }
    int32_t WriteANSIStringLiteral(const String* text) override { return WriteANSIString(text); }
    std::string m_bytes;
};

}  // namespace tsr::testing
