// The function picker's lists: the groups, and per group its functions sorted by name.
#include <cstdlib>

#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/SafeMalloc.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/functions/FunctionCatalogue.h"
#include "engine/spreadsheet/functions/FunctionGroup.h"
#include "engine/spreadsheet/functions/FunctionHandler.h"

namespace tsr {

namespace {

// Group 9 is not offered; the numbers here are also the order in which the picker's groups are
// appended.
constexpr int32_t kListedGroups[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10};

// One comparison serves lists of details, groups or handlers; an entry of another type has a null
// name.
String* EntryName(Object* entry) {
    if (auto* details = cast<FunctionDetails>(entry)) return details->GetName();
    if (auto* group = cast<FunctionGroup>(entry)) return group->GetName();
    if (auto* handler = cast<FunctionHandler>(entry)) return handler->GetName();
    return nullptr;
}

}  // namespace

Ref<String> Workbook::GetFunctionGroupName(int32_t group) {
    // Stands for group 0 and for every number without a case below, 9 included.
    const char16_t* key = u"General Functions";
    switch (group) {
        case 1: key = u"Mathematical Functions"; break;
        case 2: key = u"Statistical Functions"; break;
        case 3: key = u"Trigonometric Functions"; break;
        case 4: key = u"String Functions"; break;
        case 5: key = u"Logical Functions"; break;
        case 6: key = u"Date/Time Functions"; break;
        case 7: key = u"Financial Functions"; break;
        case 8: key = u"Base Conversion Functions"; break;
        case 10: key = u"Engineering Functions"; break;
        default: break;
    }
    return RirizoReruzu::LocalizeString(String::literal(key).get(), 0);
}

// Appends to what the array already holds and leaves the result unsorted.
void Workbook::GetFunctionGroups(MutableArray* groups) {
    if (!groups) return;
    for (int32_t group : kListedGroups)
        groups->addObject(make<FunctionGroup>(group, GetFunctionGroupName(group).get()));
}

// Gathers from two sources, the catalogue and the handler registry, then sorts the whole array,
// including entries the caller had put there before.
void Workbook::GetGroupFunctions(int32_t group, MutableArray* functions) {
    if (!functions) return;
    // The functions the formula node computes itself have no registry entry the picker could read.
    for (const FunctionRegistration& registration : FunctionCatalogue::FormulaNodeFunctions()) {
        if (registration.group != group) continue;
        functions->addObject(make<FunctionDetails>(registration.function, String::literal(registration.name),
                                                   String::literal(registration.description).get()));
    }
    // Must come before the registry is fetched, so that the loop sees what this call adds.
    FunctionHandler::AddFunctions();
    if (MutableArray* registry = FunctionHandler::get_pFunctions()) {
        for (const Ref<Object>& entry : registry->objects()) {
            auto* handler = cast<FunctionHandler>(entry.get());
            if (!handler || handler->GetFunctionGroup() != group) continue;
            Ref<String> name = handler->GetName() ? handler->GetName()->copy() : nullptr;
            functions->addObject(
                make<FunctionDetails>(handler->GetFunction(), std::move(name), handler->GetDescription()));
        }
    }
    SortFunctions(functions);
}

// Sorts positions first and rebuilds the array from them afterwards. Names C, A, B start as block
// 0, 1, 2 and end as 1, 2, 0, which reads back as A, B, C. Entries with equal names may change
// their relative order.
void Workbook::SortFunctions(MutableArray* functions) {
    if (!functions || functions->count() == 0) return;
    const uint32_t count = functions->count();
    auto* block = static_cast<int32_t*>(SafeMalloc(sizeof(int32_t) * count));
    for (uint32_t i = 0; i < count; ++i) block[i] = static_cast<int32_t>(i);
    // Both bounds are inclusive; the early return for an empty list keeps the upper one from being
    // -1.
    SortFunctionsEx(functions, block, 0, static_cast<int32_t>(count) - 1);
    std::vector<Ref<Object>> sorted;
    sorted.reserve(count);
    // The positions refer to the old order, so the array is replaced only after every entry has
    // been picked.
    for (uint32_t i = 0; i < count; ++i) sorted.push_back(functions->objects()[static_cast<uint32_t>(block[i])]);
    std::free(block);
    functions->mutableObjects() = std::move(sorted);
}

// A quicksort of block[low..high] with the first entry as pivot. Only the positions in block move;
// the functions array must stay unchanged while this runs.
void Workbook::SortFunctionsEx(MutableArray* functions, int32_t* block, int32_t low, int32_t high) {
    // Recursing into the smaller part and looping over the larger keeps the depth logarithmic
    // for a caller's already sorted list.
    while (high > low) {
        const int32_t pivot = block[low];
        int32_t i = low;
        // Each scan steps before it compares, so j starts one past the end and i on the pivot
        // itself.
        int32_t j = high + 1;
        for (;;) {
            // The unconditional steps carry both scans past a pair just swapped; with equal names
            // on both sides they would otherwise never advance.
            ++i;
            while (i < high && DoCompareFunctions(functions, block[i], pivot) < 0) ++i;
            --j;
            while (j > low && DoCompareFunctions(functions, block[j], pivot) > 0) --j;
            if (j > i) std::swap(block[i], block[j]);
            else break;
        }
        // Once the scans have met, j is the last entry not sorting after the pivot, so this swap
        // puts the pivot in its final place. Both parts then leave j out and shrink.
        std::swap(block[low], block[j]);
        // With low 0, high 9 and j 2, the call takes 0 to 1 and the loop goes on with 3 to 9.
        if (j - low < high - j) {
            if (j > low) SortFunctionsEx(functions, block, low, j - 1);
            low = j + 1;
        } else {
            SortFunctionsEx(functions, block, j + 1, high);
            high = j - 1;
        }
    }
}

// Here a and b are positions in functions, that is, values taken from block and not indexes into
// it.
int32_t Workbook::DoCompareFunctions(MutableArray* functions, int32_t a, int32_t b) {
    if (!functions) return 0;
    return RirizoReruzu::CompareStrings(EntryName(functions->objectAtIndex(static_cast<uint32_t>(a))),
                                        EntryName(functions->objectAtIndex(static_cast<uint32_t>(b))));
}

}  // namespace tsr
