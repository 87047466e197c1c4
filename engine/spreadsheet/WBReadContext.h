#pragma once
// What a value's stream reader needs to know about the stream it reads: its version.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class WBReadContext : public Object {
public:
    explicit WBReadContext(int32_t version = 20) : m_iVersion(version) {}
    int32_t GetVersion() const { return m_iVersion; }

private:
    int32_t m_iVersion;
};

}  // namespace tsr
