#pragma once
// The comma-separated export's text output into a file.
#include <cstdint>

#include "engine/foundation/FileOutputStream.h"
#include "engine/foundation/WSBaseOutputStream.h"

namespace tsr {

class DataOutputStream : public WSBaseOutputStream {
public:
    // No file: every write fails.
    DataOutputStream() = default;
    // Creates or empties the file at path.
    explicit DataOutputStream(const String* path);

    int32_t WriteData(const void* buffer, uint32_t offset, uint32_t count) override;
    // Write the text as UTF-8 without a count; the result is the text's length
    // in UTF-16 code units, 0 when the write fails.
    int32_t WriteANSIString(const String* text) override;
    int32_t WriteANSIStringLiteral(const String* text) override;

private:
    Ref<FileOutputStream> m_pOutputStream;
};

}  // namespace tsr
