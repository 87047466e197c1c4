#include <gtest/gtest.h>

#include <thread>

#include "engine/spreadsheet/formula/FormulaTreeRelease.h"
#include "platform/foundation/Object.h"

using namespace tsr;

namespace {

// Counts the objects of its kind that are alive.
class CountedObject : public Object {
public:
    CountedObject() { ++s_alive; }
    ~CountedObject() override { --s_alive; }
    static inline int s_alive = 0;
};

// A per-thread holder of formulas, like the trees a thread decoded last: it hands them to the
// release queue when the thread ends.
struct ThreadHolder {
    Ref<Object> held;
    ~ThreadHolder() { FormulaTreeRelease::ReleaseLater(std::move(held)); }
};
thread_local ThreadHolder t_holder;

}  // namespace

// Per-thread objects end in the reverse order of their first use. A holder used before the queue
// ends after it, and what it hands over then is released at once instead of going into a queue
// that is gone (which the address sanitizer reports as a use after free).
TEST(FormulaTreeRelease, AHolderEndingAfterTheQueueStillReleases) {
    std::thread worker([] {
        t_holder.held = make<CountedObject>();
        FormulaTreeRelease::ReleaseLater(make<CountedObject>());  // the queue's first use, after the holder's
    });
    worker.join();
    EXPECT_EQ(CountedObject::s_alive, 0);
}
