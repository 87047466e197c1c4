#include "engine/spreadsheet/formula/FormulaTreeRelease.h"

#include <utility>
#include <vector>

namespace tsr::FormulaTreeRelease {

namespace {

// Per thread: trees are released on the thread that edits their workbook.
struct PendingQueue {
    std::vector<Ref<Object>> objects;
    bool draining = false;
    ~PendingQueue();
};
thread_local PendingQueue t_pending;
// Other per-thread objects (the trees a thread decoded last) may release formulas while the thread
// ends, after the queue has been destroyed: the order of their destructors is the reverse of the
// order they were first used in. This flag outlives them all (it has no destructor), and once the
// queue is gone an object is released where it is handed over.
thread_local bool t_pendingGone = false;

PendingQueue::~PendingQueue() {
    t_pendingGone = true;
    objects.clear();
}

void Drain() {
    t_pending.draining = true;
    while (!t_pending.objects.empty()) {
        Ref<Object> object = std::move(t_pending.objects.back());
        t_pending.objects.pop_back();
        object.reset();  // may queue the parts of the object it destroys
    }
    t_pending.draining = false;
}

}  // namespace

void ReleaseLater(Ref<Object> object) {
    if (!object) return;
    if (t_pendingGone) return;  // released as the argument goes
    t_pending.objects.push_back(std::move(object));
    if (!t_pending.draining) Drain();
}

void ReleaseEntriesLater(MutableArray* list) {
    if (!list) return;
    if (!t_pendingGone)
        for (const Ref<Object>& entry : list->objects()) t_pending.objects.push_back(entry);
    list->removeAllObjects();
    if (!t_pendingGone && !t_pending.draining) Drain();
}

}  // namespace tsr::FormulaTreeRelease
