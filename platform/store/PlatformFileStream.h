#pragma once
// Headless stand-ins for the platform's file streams, on POSIX descriptors. Paths are UTF-8.
// Opening can fail: the stream then has no bytes and no space, and every read or write fails.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tsr::platformstore {

class PlatformFileInputStream {
public:
    explicit PlatformFileInputStream(std::string path) : m_path(std::move(path)) {}
    ~PlatformFileInputStream() { close(); }
    PlatformFileInputStream(const PlatformFileInputStream&) = delete;
    PlatformFileInputStream& operator=(const PlatformFileInputStream&) = delete;

    void open();
    void close();
    // False at the end of a regular file, and when the file is not open.
    bool hasBytesAvailable() const;
    // Bytes read, 0 at the end, -1 on failure.
    int64_t read(void* buffer, size_t count);
    uint64_t offset() const;
    bool setOffset(uint64_t offset);
    // The open file's descriptor, -1 when it is not open; it stays the stream's.
    int fileDescriptor() const { return m_fd; }

private:
    std::string m_path;
    int m_fd = -1;
};

// Writes all length bytes to the open descriptor (again after an interruption); false when it
// takes no more (the disk is full, the descriptor is bad), some of them perhaps written.
bool WriteWholeToDescriptor(int fd, const uint8_t* bytes, size_t length);

class PlatformFileOutputStream {
public:
    // append: writes go after the file's content; otherwise the content is replaced.
    PlatformFileOutputStream(std::string path, bool append) : m_path(std::move(path)), m_bAppend(append) {}
    ~PlatformFileOutputStream() { close(); }
    PlatformFileOutputStream(const PlatformFileOutputStream&) = delete;
    PlatformFileOutputStream& operator=(const PlatformFileOutputStream&) = delete;

    void open();
    void close();
    bool hasSpaceAvailable() const { return m_fd >= 0; }
    // Bytes written (all of them unless the disk fills), or -1.
    int64_t write(const void* buffer, size_t count);
    // The open file's descriptor, -1 when it is not open; it stays the stream's.
    int fileDescriptor() const { return m_fd; }

private:
    std::string m_path;
    bool m_bAppend;
    int m_fd = -1;
};

}  // namespace tsr::platformstore
