#include "cli/ExitRelease.h"

#include <vector>

#include "platform/foundation/MemoryChecking.h"

namespace tsr::ExitRelease {

namespace {

// Made on the first Keep and never destroyed: a static list would release everything in it at exit.
std::vector<Ref<Object>>* g_keptModels = nullptr;

}  // namespace

void Keep(Object* model) {
    if (!model) return;
    if (!g_keptModels) g_keptModels = new std::vector<Ref<Object>>();
    g_keptModels->emplace_back(model);
}

void ReleaseKept() {
#if defined(TSR_LEAKS_CHECKED)
    if (!g_keptModels) return;
    // Last opened first, as the commands' own references would have gone.
    while (!g_keptModels->empty()) g_keptModels->pop_back();
    delete g_keptModels;
    g_keptModels = nullptr;
#endif
}

}  // namespace tsr::ExitRelease
