#pragma once
// The storage library's file streams on the platform's file streams. Unlike the engine's, opening
// never raises: a file that did not open has no bytes and no room, so reads and writes fail.
#include <cstdint>
#include <memory>

#include "CloudSDK/Services/CloudBaseBinaryInputStream.h"
#include "CloudSDK/Services/CloudBaseBinaryOutputStream.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace platformstore {
class PlatformFileInputStream;
class PlatformFileOutputStream;
}  // namespace platformstore

class CloudFileInputStream : public CloudBaseBinaryInputStream {
public:
    CloudFileInputStream();
    // The length is the file's, taken once now.
    explicit CloudFileInputStream(const String* path);
    ~CloudFileInputStream() override;

    // At the end of the file the answer is false and the reader is not told to wait, so a read
    // past the end fails instead of asking for ever.
    bool HasBytesAvailable(bool* wait = nullptr) override;
    uint32_t GetLength() const override { return m_uiLength; }
    int32_t ReadData(void* buffer, uint32_t offset, uint32_t count) override;
    uint32_t GetOffset() const override;
    bool SetOffset(uint64_t offset) override;
    // The open file, for a sender that reads it by position (the stream's offset stays as it is);
    // -1 when the file could not be opened.
    int GetFileDescriptor() const;

private:
    std::unique_ptr<platformstore::PlatformFileInputStream> m_pStream;
    uint32_t m_uiLength = 0;
};

class CloudFileOutputStream : public CloudBaseBinaryOutputStream {
public:
    // append: after the file's content; otherwise the content is replaced.
    CloudFileOutputStream(const String* path, bool append);
    ~CloudFileOutputStream() override;

    bool HasSpaceAvailable() override;
    // -1 when the file could not be opened.
    int GetFileDescriptor() const;
    int32_t WriteData(const void* buffer, uint32_t offset, uint32_t count) override;
    bool WriteByte(uint8_t value) override;

    // Replaces the file's content with length bytes; a length of 0 leaves an empty file.
    static bool WriteBinaryDataToFile(const String* path, const uint8_t* bytes, uint32_t length);

private:
    std::unique_ptr<platformstore::PlatformFileOutputStream> m_pStream;
};

}  // namespace tsr
