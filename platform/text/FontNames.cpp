#include "platform/text/FontNames.h"

#include <algorithm>
#include <cctype>

namespace tsr::text {
namespace {

bool containsWordNoCase(std::string_view text, std::string_view word) {
    auto found = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return found != text.end();
}

bool isUpperAscii(char c) { return c >= 'A' && c <= 'Z'; }
bool isLowerAscii(char c) { return c >= 'a' && c <= 'z'; }

std::string familyWords(std::string_view base) {
    for (std::string_view suffix : {"PSMT", "MT", "PS"}) {
        if (base.size() > suffix.size() && base.ends_with(suffix)) {
            base.remove_suffix(suffix.size());
            break;
        }
    }
    std::string family;
    for (size_t i = 0; i < base.size(); ++i) {
        const char c = base[i];
        // A capital after a small letter starts a word ("NewRoman"), and so does the last capital
        // of a run followed by a small letter ("MSReference" -> "MS Reference").
        const bool startsWord = i > 0 && isUpperAscii(c) &&
                                (isLowerAscii(base[i - 1]) ||
                                 (isUpperAscii(base[i - 1]) && i + 1 < base.size() && isLowerAscii(base[i + 1])));
        if (startsWord) family += ' ';
        family += c;
    }
    return family;
}

}  // namespace

FaceRequest ParseFaceName(std::string_view faceName) {
    FaceRequest request;
    if (faceName.find(' ') != std::string_view::npos) {
        request.family = std::string(faceName);
        return request;
    }
    const size_t dash = faceName.find('-');
    const std::string_view base = faceName.substr(0, dash);
    const std::string_view style = dash == std::string_view::npos ? std::string_view() : faceName.substr(dash + 1);
    request.family = familyWords(base);
    for (std::string_view word : {"Bold", "Heavy", "Black"})
        if (containsWordNoCase(style, word)) request.bold = true;
    request.italic = containsWordNoCase(style, "Italic") || containsWordNoCase(style, "Oblique");
    return request;
}

}  // namespace tsr::text
