#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <vector>

#include "engine/foundation/MappedFileInputStream.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

using tsr::testing::TemporaryFolder;

namespace {

// Whether the page holding address is resident in this process, from /proc/self/pagemap; none
// when the system does not tell.
std::optional<bool> mappedTestPageResident(const void* address) {
    std::FILE* pagemap = std::fopen("/proc/self/pagemap", "rb");
    if (!pagemap) return std::nullopt;
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    uint64_t entry = 0;
    const bool read = std::fseek(pagemap, long(reinterpret_cast<uintptr_t>(address) / pageSize * 8), SEEK_SET) == 0 &&
                      std::fread(&entry, 8, 1, pagemap) == 1;
    std::fclose(pagemap);
    if (!read) return std::nullopt;
    return (entry >> 63) != 0;
}

std::vector<uint8_t> mappedTestBytes(size_t length) {
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = uint8_t(i * 7 + i / 4096);
    return bytes;
}

}  // namespace

// What cannot be mapped is refused, so that the caller reads it the ordinary way.
TEST(MappedFileInputStream, RefusesWhatItCannotMap) {
    TemporaryFolder folder;
    folder.write("empty.bin", std::vector<uint8_t>());
    EXPECT_FALSE(tsr::MappedFileInputStream::Map(folder.engine("empty.bin").get()));
    EXPECT_FALSE(tsr::MappedFileInputStream::Map(folder.engine("missing.bin").get()));
    EXPECT_FALSE(tsr::MappedFileInputStream::Map(folder.engine("").get()));
    EXPECT_FALSE(tsr::MappedFileInputStream::Map(nullptr));
}

// The window holds the file's bytes; a write into it stays in the process; letting go of the
// pages drops the unchanged ones (read again, they hold the file's bytes) and keeps the written
// one with its write.
TEST(MappedFileInputStream, ReleasedPagesComeBackAndWrittenPagesStay) {
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    const std::vector<uint8_t> content = mappedTestBytes(size_t(pageSize) * 6 + 100);
    TemporaryFolder folder;
    folder.write("file.bin", content);
    tsr::Ref<tsr::MappedFileInputStream> stream = tsr::MappedFileInputStream::Map(folder.engine("file.bin").get());
    ASSERT_TRUE(stream);
    uint32_t length = 0;
    uint8_t* bytes = stream->GetWindowBytes(&length);
    ASSERT_EQ(length, content.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + length), content);

    std::vector<uint8_t> expected = content;
    const size_t written = size_t(pageSize) * 2 + 10;
    bytes[written] ^= 0xFF;
    expected[written] ^= 0xFF;
    tsr::MappedFileInputStream::ReleaseUnchangedPages(bytes, length);
    if (const std::optional<bool> resident = mappedTestPageResident(bytes + pageSize)) {
        EXPECT_FALSE(*resident) << "an unchanged page stayed";
        EXPECT_TRUE(*mappedTestPageResident(bytes + written)) << "the written page went";
    }
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + length), expected);
    EXPECT_EQ(tsr::testing::ReadFileBytes(folder.native("file.bin")), content);
}

// Heap memory has no file to come back from: nothing of it is let go.
TEST(MappedFileInputStream, HeapBytesAreKept) {
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    const std::vector<uint8_t> content = mappedTestBytes(size_t(pageSize) * 8);
    std::vector<uint8_t> heap = content;
    tsr::MappedFileInputStream::ReleaseUnchangedPages(heap.data(), uint32_t(heap.size()));
    EXPECT_EQ(heap, content);
}
