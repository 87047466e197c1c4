#include "platform/foundation/StringSearch.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/TextServices.h"

namespace tsr::text {

namespace {

// ASCII, most of what is searched, without the case tables.
char16_t foldSearchUnit(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    return FoldCase(c);
}

bool foldedMatchAt(std::u16string_view haystack, size_t at, const std::vector<char16_t>& foldedNeedle) {
    for (size_t k = 0; k < foldedNeedle.size(); ++k)
        if (foldSearchUnit(haystack[at + k]) != foldedNeedle[k]) return false;
    return true;
}

}  // namespace

size_t FindString(std::u16string_view haystack, std::u16string_view needle, uint32_t options) {
    if (needle.empty() || needle.size() > haystack.size()) return kStringNotFound;
    const bool backwards = (options & kStringSearchBackwards) != 0;
    if ((options & kStringSearchCaseInsensitive) == 0)
        return backwards ? haystack.rfind(needle) : haystack.find(needle);
    std::vector<char16_t> folded(needle.size());
    std::transform(needle.begin(), needle.end(), folded.begin(), foldSearchUnit);
    const size_t last = haystack.size() - needle.size();
    if (backwards) {
        for (size_t at = last + 1; at-- > 0;)
            if (foldSearchUnit(haystack[at]) == folded[0] && foldedMatchAt(haystack, at, folded)) return at;
        return kStringNotFound;
    }
    for (size_t at = 0; at <= last; ++at)
        if (foldSearchUnit(haystack[at]) == folded[0] && foldedMatchAt(haystack, at, folded)) return at;
    return kStringNotFound;
}

}  // namespace tsr::text
