#include "engine/richtext/model/BaseChildObject1.h"

#include <gtest/gtest.h>

namespace tsr {
namespace {

// A node whose offset computation is counted, to show it runs once.
class CountingNode : public BaseChildObject1 {
public:
    explicit CountingNode(uint32_t offset) : m_offset(offset) {}
    uint32_t DoGetGlyphOffset() override {
        ++calls;
        return m_offset;
    }
    uint32_t m_offset;
    int calls = 0;
};

TEST(BaseChildObject1, GlyphOffsetIsComputedOnceAndCached) {
    auto node = make<CountingNode>(42);
    EXPECT_EQ(node->GetGlyphOffset(), 42u);
    node->m_offset = 7;
    EXPECT_EQ(node->GetGlyphOffset(), 42u);
    EXPECT_EQ(node->calls, 1);
    // A node that answers 0 is cached too, not recomputed each time.
    auto zero = make<CountingNode>(0);
    zero->GetGlyphOffset();
    zero->GetGlyphOffset();
    EXPECT_EQ(zero->calls, 1);
    EXPECT_EQ(make<BaseChildObject1>()->GetGlyphOffset(), 0u);
}

}  // namespace
}  // namespace tsr
