#include "CloudSDK/Services/CloudRirizoReruzu_Sort.h"

#include "CloudSDK/Services/CloudSortHelper.h"
#include "engine/foundation/DebugHelper.h"
#include "engine/foundation/RirizoReruzu_Arrays.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/SortHelper.h"
#include "platform/foundation/Null.h"

namespace tsr::CloudRirizoReruzu {
namespace {

// The engine's sort hands a missing element to its comparator as null; the library's sorters
// expect the null marker, as every other read of a library array answers.
class CloudSortHelperAdapter final : public SortHelper {
public:
    explicit CloudSortHelperAdapter(CloudSortHelper* sorter) : m_sorter(sorter) {}
    int32_t Compare(Object* a, Object* b) override {
        return m_sorter->Compare(a ? a : Null::null(), b ? b : Null::null());
    }

private:
    CloudSortHelper* m_sorter;
};

}  // namespace

void QuickSortDoublesEx(double* values, uint32_t lo, uint32_t hi) { RirizoReruzu::QuickSortDoublesEx(values, lo, hi); }

void QuickSortUINTs(uint32_t* values, uint32_t count) { RirizoReruzu::QuickSortUINTs(values, count); }

void QuickSortUINTsEx(uint32_t* values, uint32_t lo, uint32_t hi) { RirizoReruzu::QuickSortUINTsEx(values, lo, hi); }

void QuickSortArray(MutableArray* array, CloudSortHelper* sorter) {
    CloudSortHelperAdapter adapter(sorter);
    RirizoReruzu::QuickSortArray(array, &adapter);
}

void QuickSortArrayEx(const Array* array, uint32_t* permutation, CloudSortHelper* sorter, uint32_t lo, uint32_t hi) {
    CloudSortHelperAdapter adapter(sorter);
    RirizoReruzu::QuickSortArrayEx(array, permutation, &adapter, lo, hi);
}

void RearrangeArray(MutableArray* array, const uint32_t* permutation) {
    RirizoReruzu::RearrangeArray(array, permutation);
}

void DeleteCharactersInRange(MutableString* target, uint32_t location, uint32_t length) {
    if (!target) return;
    const uint32_t size = target->length();
    if (!DebugHelper::Assert(location <= size && length <= size - location)) return;
    RirizoReruzu::DeleteCharactersInRange(target, location, length);
}

void ReplaceCharactersInRange(MutableString* target, uint32_t location, uint32_t length, const String* replacement) {
    RirizoReruzu::ReplaceCharactersInRange(target, location, length, replacement);
}

Ref<MutableString> BinaryToString(const uint8_t* bytes, uint32_t length) {
    return RirizoReruzu::BinaryToString(bytes, length);
}

Ref<MutableString> BinaryToStringEx(const uint8_t* bytes, uint32_t length, uint32_t bytesPerLine, uint32_t maxLines) {
    return RirizoReruzu::BinaryToStringEx(bytes, length, bytesPerLine, maxLines);
}

bool MatchStringWithRelease(Ref<String> a, const String* b) {
    return RirizoReruzu::MatchStringWithRelease(std::move(a), b);
}

bool MatchStringWithRelease_(Ref<String> a, const String* b) { return MatchStringWithRelease(std::move(a), b); }

bool Verify(bool condition, bool enabled) { return RirizoReruzu::Verify(condition, enabled); }

void Verify_(bool condition, const char* message) { RirizoReruzu::Verify_(condition, message); }

}  // namespace tsr::CloudRirizoReruzu
