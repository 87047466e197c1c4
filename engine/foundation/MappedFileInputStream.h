#pragma once
// A read window over a whole file mapped privately into memory: the pages come from the file as
// they are first read, with no copy and no buffer of the file's size taken at once, and writes
// (in-place decryption, streams moved together) go to private copies of the pages they touch and
// never to the file. The file must not be cut short by another program while the mapping is
// used: reading a page that no longer exists in it stops the process.
#include <cstdint>

#include "engine/foundation/MemoryInputStream.h"
#include "platform/foundation/String.h"

namespace tsr {

class MappedFileInputStream : public MemoryInputStream {
public:
    // The whole file at path, or null when it is empty, larger than 32 bits can count, not a
    // regular file, or cannot be opened or mapped (the caller then reads it the ordinary way).
    static Ref<MappedFileInputStream> Map(const String* path);

    MappedFileInputStream(void* mapping, uint32_t length);
    ~MappedFileInputStream() override;

    // Lets go of the resident pages wholly inside the length bytes at bytes that still hold a
    // file's own content, so that they no longer count in the process's memory; reading them
    // again brings the same bytes back from the file. Any memory may be passed: pages of private
    // memory (the heap) and pages written since they were mapped are kept, and so is everything
    // when the system cannot report on its pages. Not while another thread writes to the bytes.
    static void ReleaseUnchangedPages(const uint8_t* bytes, uint32_t length);

private:
    void* m_pMapping_ = nullptr;
    uint32_t m_uiMappedLength = 0;
};

}  // namespace tsr
