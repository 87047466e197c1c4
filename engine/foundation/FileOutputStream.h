#pragma once
// Writes a file through a buffered C stream.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/foundation/BaseBinaryOutputStream.h"
#include "platform/foundation/Object.h"

namespace tsr {

class String;

class FileOutputStream : public BaseBinaryOutputStream {
public:
    // Opens path for writing: appending (the position starts at the file's
    // size) or creating / emptying it. A file that cannot be opened is not
    // reported here: the stream answers no space and its writes fail.
    FileOutputStream(const String* path, bool append);
    ~FileOutputStream() override;
    FileOutputStream(const FileOutputStream&) = delete;
    FileOutputStream& operator=(const FileOutputStream&) = delete;

    bool HasSpaceAvailable() override;
    int32_t WriteData(const void* buffer, uint32_t offset, uint32_t count) override;
    bool WriteByte(uint8_t value) override;
    uint32_t GetPosition() const override;
    // Moves the file position, so that following bytes overwrite from there;
    // false beyond the end of what the file holds.
    bool SetPosition(uint32_t position) override;

    // Flushes the written bytes to the disk and closes the file; true when all
    // of them got there. Later writes fail.
    bool FlushAndClose();

    // Saves bytes as the whole content of path. They go to a temporary file in
    // the same folder that replaces the old file only once it is safely on
    // disk, so a failure leaves the previous file as it was.
    static bool WriteBinaryDataToFile(const String* path, const void* bytes, uint32_t length);

private:
    friend class FileReplacement;
    explicit FileOutputStream(int fd);

    FILE* m_pStream = nullptr;
    uint32_t m_ulPosition = 0;
};

// A file written in pieces that replaces path the way WriteBinaryDataToFile does, once Commit
// succeeds: until then the bytes go to a temporary file beside it, which is removed when the
// replacement is dropped uncommitted, so the previous file stays as it was.
//
// A path that is a symbolic link is written through to the file it points to (the temporary
// file lies beside that file), so the link stays a link. An existing file its user may not
// write is not replaced: IsOpen answers false and errno is EACCES.
class FileReplacement {
public:
    explicit FileReplacement(const String* path);

    // From now on, files made by replacements are readable and writable by their owner only, and
    // a file they replace keeps its mode where that is stricter still. For outputs that hold what
    // a password protected; process-wide.
    static void SetOwnerOnly(bool ownerOnly);
    // False when path names an existing file its user may not write, which is not replaced.
    static bool MayReplace(const String* path);
    // Removes the temporary files of every replacement not yet committed. Only calls that are safe
    // in a signal handler, so an interrupted program can leave nothing half-written behind.
    static void RemoveUnfinishedFiles();

    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False when the temporary file could not be made; every write then fails.
    bool IsOpen() const { return m_pStream != nullptr; }
    bool Write(const void* bytes, uint32_t length);
    // Puts the file in place; false (and the old file kept) when any write or this step failed.
    bool Commit();
    // The system's error (errno) that made this thread's last failed write or commit fail, 0 when
    // none has: a caller names the cause ("no space left on device") without seeing the file.
    static int LastFailure();
    // Forgets this thread's last failure, for a caller about to ask what stops the next writes.
    static void ClearLastFailure();

private:
    std::string m_target;
    std::string m_tempPath;
    int m_iUnfinishedSlot = -1;
    Ref<FileOutputStream> m_pStream;
    bool m_bFailed = false;
};

// A replacement's temporary file as a stream written front to back, for writers that lay a file
// out as they go: the file is never held whole in memory beside what it is made from.
class FileReplacementStream : public BaseBinaryOutputStream {
public:
    explicit FileReplacementStream(FileReplacement* file) : m_pFile(file) {}
    bool HasSpaceAvailable() override { return m_pFile->IsOpen(); }
    int32_t WriteData(const void* buffer, uint32_t offset, uint32_t count) override;
    bool WriteByte(uint8_t value) override { return WriteData(&value, 0, 1) == 1; }
    uint32_t GetPosition() const override { return m_ulPosition; }
    // Only the position already reached: what is written cannot be gone back over.
    bool SetPosition(uint32_t position) override { return position == m_ulPosition; }

private:
    FileReplacement* m_pFile;
    uint32_t m_ulPosition = 0;
};

}  // namespace tsr
