#include "engine/spreadsheet/formula/FormulaTreeRelease.h"

#include <utility>
#include <vector>

namespace tsr::FormulaTreeRelease {

namespace {

// Per thread: trees are released on the thread that edits their workbook.
thread_local std::vector<Ref<Object>> t_pending;
thread_local bool t_draining = false;

void Drain() {
    t_draining = true;
    while (!t_pending.empty()) {
        Ref<Object> object = std::move(t_pending.back());
        t_pending.pop_back();
        object.reset();  // may queue the parts of the object it destroys
    }
    t_draining = false;
}

}  // namespace

void ReleaseLater(Ref<Object> object) {
    if (!object) return;
    t_pending.push_back(std::move(object));
    if (!t_draining) Drain();
}

void ReleaseEntriesLater(MutableArray* list) {
    if (!list) return;
    for (const Ref<Object>& entry : list->objects()) t_pending.push_back(entry);
    list->removeAllObjects();
    if (!t_draining) Drain();
}

}  // namespace tsr::FormulaTreeRelease
