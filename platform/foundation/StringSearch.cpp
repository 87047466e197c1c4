#include "platform/foundation/StringSearch.h"

#include <algorithm>
#include <string>

#include "platform/foundation/TextServices.h"

namespace tsr::text {

namespace {

bool foldedMatchAt(std::u16string_view haystack, size_t at, std::u16string_view foldedNeedle) {
    for (size_t k = 0; k < foldedNeedle.size(); ++k)
        if (FoldCase(haystack[at + k]) != foldedNeedle[k]) return false;
    return true;
}

}  // namespace

size_t FindString(std::u16string_view haystack, std::u16string_view needle, uint32_t options) {
    if (needle.empty() || needle.size() > haystack.size()) return kStringNotFound;
    const bool backwards = (options & kStringSearchBackwards) != 0;
    if ((options & kStringSearchCaseInsensitive) == 0)
        return backwards ? haystack.rfind(needle) : haystack.find(needle);
    std::u16string folded(needle.size(), u'\0');
    std::transform(needle.begin(), needle.end(), folded.begin(), FoldCase);
    if (!backwards) {
        const size_t at = FindFolded(haystack, folded);
        return at == std::u16string_view::npos ? kStringNotFound : at;
    }
    for (size_t at = haystack.size() - needle.size() + 1; at-- > 0;)
        if (FoldCase(haystack[at]) == folded[0] && foldedMatchAt(haystack, at, folded)) return at;
    return kStringNotFound;
}

}  // namespace tsr::text
