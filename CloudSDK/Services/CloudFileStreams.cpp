/*
 * Adapts the platform's file streams to the library's stream interface. Constructors turn the path
 * into a native one and open the file at once; later calls pass through to the platform stream,
 * with counts cut to what a signed 32-bit result can report. An input stream made without a path
 * has no platform stream behind it, so its methods check for that first.
 */
#include "CloudSDK/Services/CloudFileStreams.h"

#include <algorithm>
#include <limits>
#include <string>

#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Values.h"
#include "engine/foundation/NativePath.h"
#include "platform/store/PlatformFileStream.h"

namespace tsr {
namespace {

// A null path, or one with no native form, becomes the empty string, so the constructors needn't
// handle it separately.
std::string cloudStreamPath(const String* path) {
    return CloudRirizoReruzu::IsNull(path) ? std::string() : NativePath(path).value_or("");
}

}  // namespace

CloudFileInputStream::CloudFileInputStream() = default;

CloudFileInputStream::CloudFileInputStream(const String* path)
    : m_pStream(std::make_unique<platformstore::PlatformFileInputStream>(cloudStreamPath(path))),
      m_uiLength(CloudRirizoReruzu::GetFileLength(path)) {
    m_pStream->open();
}

CloudFileInputStream::~CloudFileInputStream() = default;

int CloudFileInputStream::GetFileDescriptor() const { return m_pStream ? m_pStream->fileDescriptor() : -1; }

bool CloudFileInputStream::HasBytesAvailable(bool* wait) {
    // The same answer goes to both the result and wait, so a reader is told to wait only while
    // bytes remain.
    const bool available = m_pStream && m_pStream->hasBytesAvailable();
    if (wait) *wait = available;
    return available;
}

int32_t CloudFileInputStream::ReadData(void* buffer, uint32_t offset, uint32_t count) {
    if (!m_pStream) return -1;
    // The result is signed, so a count such as 3000000000 is cut to 2147483647 and can't come back
    // as a negative number. A caller wanting more has to read again.
    count = std::min<uint32_t>(count, std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(m_pStream->read(static_cast<uint8_t*>(buffer) + offset, count));
}

uint32_t CloudFileInputStream::GetOffset() const { return m_pStream ? static_cast<uint32_t>(m_pStream->offset()) : 0; }

bool CloudFileInputStream::SetOffset(uint64_t offset) {
    if (m_pStream) m_pStream->setOffset(offset);
    return true;
}

CloudFileOutputStream::CloudFileOutputStream(const String* path, bool append)
    : m_pStream(std::make_unique<platformstore::PlatformFileOutputStream>(cloudStreamPath(path), append)) {
    m_pStream->open();
}

CloudFileOutputStream::~CloudFileOutputStream() = default;

bool CloudFileOutputStream::HasSpaceAvailable() { return m_pStream->hasSpaceAvailable(); }

int CloudFileOutputStream::GetFileDescriptor() const { return m_pStream ? m_pStream->fileDescriptor() : -1; }

// There is no null check as in the input stream, because the only constructor always creates the
// platform stream.
int32_t CloudFileOutputStream::WriteData(const void* buffer, uint32_t offset, uint32_t count) {
    count = std::min<uint32_t>(count, std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(m_pStream->write(static_cast<const uint8_t*>(buffer) + offset, count));
}

bool CloudFileOutputStream::WriteByte(uint8_t value) { return WriteData(&value, 0, 1) == 1; }

bool CloudFileOutputStream::WriteBinaryDataToFile(const String* path, const uint8_t* bytes, uint32_t length) {
    // The stream is made before the length is looked at, because opening without append is what
    // empties the file. Its destructor runs when the last reference goes, at return.
    auto stream = make<CloudFileOutputStream>(path, false);
    if (length == 0) return true;
    return CloudRirizoReruzu::WriteData(stream.get(), bytes, 0, length);
}

}  // namespace tsr
