#pragma once
// Reads a file through a buffered C stream.
#include <cstdint>
#include <cstdio>

#include "engine/foundation/BaseBinaryInputStream.h"

namespace tsr {

class String;

class FileInputStream : public BaseBinaryInputStream {
public:
    // No file: nothing to read.
    FileInputStream();
    // Opens path for reading. Raises "Read Error" when it cannot be opened, is
    // a folder, or is larger than the 32-bit positions of a stream can address.
    explicit FileInputStream(const String* path);
    ~FileInputStream() override;
    FileInputStream(const FileInputStream&) = delete;
    FileInputStream& operator=(const FileInputStream&) = delete;

    // At the end of the file (or after an error) the answer is false with
    // *moreMayArrive false, so that readers stop instead of asking for ever.
    bool HasBytesAvailable(bool* moreMayArrive = nullptr) override;
    uint32_t GetLength() const override;
    int32_t ReadData(void* buffer, uint32_t offset, uint32_t count) override;
    uint32_t GetOffset() const override;
    bool SetOffset(uint64_t position) override;

private:
    FILE* m_pStream = nullptr;
    uint32_t m_uiLength = 0;
};

}  // namespace tsr
