// The slide-show reader's self-test operations: the bare record reader, and the document
// comparison that holds on the slide count.
#include <gtest/gtest.h>

#include <vector>

#include "engine/formats/ppt/PPTHelper_SelfTest.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/presentation/PresentationDocument.h"

using namespace tsr;

namespace {

// Checks two static helpers directly, with streams built in memory and documents made empty.
// ReadRecord takes a 16-bit type and a 16-bit length, low byte first, then that many body bytes,
// and reports through its return value and three outputs. The comparison test adds slides one at a
// time to move two documents between unequal and equal counts.
TEST(PPTSelfTest, ReadRecord) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool read;
        uint16_t type, length;
        bool buffer;
    };
    // Even the failing rows expect the type, because its two bytes are read before the data runs
    // out.
    const Case cases[] = {
        {"three bytes", {0x34, 0x12, 3, 0, 'a', 'b', 'c', 'd'}, true, 0x1234, 3, true},
        {"empty body gives no buffer", {0x01, 0x00, 0, 0}, true, 1, 0, false},
        {"body short", {0x01, 0x00, 4, 0, 'a'}, false, 1, 4, false},
        {"header short", {0x01, 0x00, 4}, false, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<MemoryInputStream> stream = make<MemoryInputStream>(c.bytes.data(), uint32_t(c.bytes.size()));
        uint16_t type = 0, length = 0;
        Ref<MutableData> buffer;
        EXPECT_EQ(PPTHelper::ReadRecord(stream.get(), &type, &length, &buffer), c.read);
        EXPECT_EQ(type, c.type);
        // The length is compared only after a successful read, so the lengths in the failing rows
        // are not checked.
        if (c.read) {
            EXPECT_EQ(length, c.length);
        }
        EXPECT_EQ(buffer != nullptr, c.buffer);
        if (buffer) {
            // The fourth letter, 'd', lies past the stated length of 3 and must stay out of the
            // buffer.
            EXPECT_EQ(std::vector<uint8_t>(buffer->bytes(), buffer->bytes() + buffer->length()),
                      std::vector<uint8_t>({'a', 'b', 'c'}));
        }
    }
}

TEST(PPTSelfTest, DocumentsCompareBySlideCount) {
    Ref<PresentationDocument> one = make<PresentationDocument>();
    Ref<PresentationDocument> other = make<PresentationDocument>();
    one->NewSlide();
    EXPECT_FALSE(PPTHelper::ComparePresentationDocuments(one.get(), other.get()));
    other->NewSlide();
    EXPECT_TRUE(PPTHelper::ComparePresentationDocuments(one.get(), other.get()));
    // A missing second document compares as different and does not raise.
    EXPECT_FALSE(PPTHelper::ComparePresentationDocuments(one.get(), nullptr));
}

}  // namespace
