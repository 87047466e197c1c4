#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "platform/foundation/SmallObjectPool.h"

namespace tsr {
namespace {

namespace Pool = SmallObjectPool;

struct Block {
    unsigned char* data;
    size_t size;
    unsigned char mark;
};

Block Take(size_t size, unsigned char mark) {
    auto* data = static_cast<unsigned char*>(Pool::PooledAllocate(size));
    std::memset(data, mark, size);
    return {data, size, mark};
}

void ExpectIntact(const std::vector<Block>& blocks) {
    for (const Block& block : blocks) {
        const bool intact =
            std::all_of(block.data, block.data + block.size, [&](unsigned char byte) { return byte == block.mark; });
        ASSERT_TRUE(intact) << "a block of " << block.size << " bytes was overwritten";
    }
}

// Every live block keeps what was written into all of its bytes while blocks of every size
// class, and past the largest pooled one, are taken and given back around it.
TEST(SmallObjectPool, LiveBlocksOfEverySizeStayIntact) {
    const size_t sizes[] = {1, 8, 23, 24, 25, 72, 144, 255, 256, 257, 384, 511, 512, 513, 1000};
    std::vector<Block> live;
    unsigned char mark = 1;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 700; ++i)
            for (size_t size : sizes) live.push_back(Take(size, mark++ | 1));
        ExpectIntact(live);
        // Give back every other block, so the free lists interleave with live ones.
        std::vector<Block> kept;
        for (size_t i = 0; i < live.size(); ++i) {
            if (i % 2 == 0) Pool::PooledFree(live[i].data, live[i].size);
            else kept.push_back(live[i]);
        }
        live = std::move(kept);
        ExpectIntact(live);
    }
    std::set<const unsigned char*> distinct;
    for (const Block& block : live) distinct.insert(block.data);
    EXPECT_EQ(distinct.size(), live.size());
    for (const Block& block : live) Pool::PooledFree(block.data, block.size);
}

// Blocks made on one thread and freed on others (which hand them on as their lists grow long
// and when they end) come back into use without overlapping blocks still alive.
TEST(SmallObjectPool, BlocksFreedOnOtherThreadsAreReusedSafely) {
    constexpr size_t kSize = 144;
    constexpr int kCount = 5000;
    std::vector<Block> made;
    std::thread maker([&] {
        for (int i = 0; i < kCount; ++i) made.push_back(Take(kSize, static_cast<unsigned char>(i | 1)));
    });
    maker.join();
    ExpectIntact(made);

    // Half are kept alive here; the other half is freed by a thread that then ends.
    std::vector<Block> alive(made.begin(), made.begin() + kCount / 2);
    std::vector<Block> freed(made.begin() + kCount / 2, made.end());
    std::thread freer([&] {
        for (const Block& block : freed) Pool::PooledFree(block.data, block.size);
    });
    freer.join();

    std::set<const unsigned char*> freedAddresses;
    for (const Block& block : freed) freedAddresses.insert(block.data);
    std::vector<Block> again;
    size_t reused = 0;
    for (int i = 0; i < kCount; ++i) {
        again.push_back(Take(kSize, 0xEE));
        if (freedAddresses.count(again.back().data)) ++reused;
    }
    ExpectIntact(alive);
    ExpectIntact(again);
    EXPECT_GT(reused, 0u) << "blocks freed on a thread that ended were never used again";

    std::set<const unsigned char*> distinct;
    for (const Block& block : alive) distinct.insert(block.data);
    for (const Block& block : again) distinct.insert(block.data);
    EXPECT_EQ(distinct.size(), alive.size() + again.size());
    for (const Block& block : alive) Pool::PooledFree(block.data, block.size);
    for (const Block& block : again) Pool::PooledFree(block.data, block.size);
}

// A thread's free list that falls back below a batch and grows again before it is long enough to
// hand a batch on cuts the batch where the list then stands: no block is handed out twice or
// while alive.
TEST(SmallObjectPool, ListsThatShrinkAndGrowHandOnTheirNewestBlocks) {
    constexpr size_t kSize = 88;
    std::vector<Block> live;
    std::thread worker([&] {
        std::vector<Block> taken;
        for (int i = 0; i < 1200; ++i) taken.push_back(Take(kSize, static_cast<unsigned char>(i | 1)));
        const auto freeLast = [&](size_t count) {
            for (size_t i = 0; i < count; ++i) {
                Pool::PooledFree(taken.back().data, kSize);
                taken.pop_back();
            }
        };
        // Above a batch, back below it, then on past two batches, where a batch is handed on.
        freeLast(300);
        for (int i = 0; i < 100; ++i) taken.push_back(Take(kSize, 0x5A));
        freeLast(400);
        for (int i = 0; i < 1200; ++i) taken.push_back(Take(kSize, 0xA5));
        live = taken;
    });
    worker.join();
    ExpectIntact(live);
    std::set<const unsigned char*> distinct;
    for (const Block& block : live) distinct.insert(block.data);
    EXPECT_EQ(distinct.size(), live.size());
    for (const Block& block : live) Pool::PooledFree(block.data, block.size);
}

}  // namespace
}  // namespace tsr
