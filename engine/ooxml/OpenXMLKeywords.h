#pragma once
// Keywords of the XML office formats (boolean words, file extensions) are ASCII and compared
// without regard to case; the locale's collation would let other letters fold into them.
#include <string_view>

namespace tsr::ooxml {

// lowerKeyword is all lower case.
inline bool MatchesKeywordNoCase(std::u16string_view text, std::u16string_view lowerKeyword) {
    if (text.size() != lowerKeyword.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != lowerKeyword[i]) return false;
    }
    return true;
}

}  // namespace tsr::ooxml
