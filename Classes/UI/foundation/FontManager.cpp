#include "Classes/UI/foundation/FontManager.h"

#include <algorithm>
#include <vector>

#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/foundation/TextServices.h"

namespace tsr {
namespace {

struct FontFamilyFaces {
    const char16_t* family;
    // Each may be absent (nullptr): the family then shows another of its faces.
    const char16_t* standardFont;
    const char16_t* boldFont;
    const char16_t* italicFont;
    const char16_t* boldItalicFont;
};

// clang-format off
const FontFamilyFaces kFontFamilies[] = {
    {u"American Typewriter", u"AmericanTypewriter", u"AmericanTypewriter-Bold", nullptr, nullptr},
    {u"Arial", u"ArialMT", u"Arial-BoldMT", u"Arial-ItalicMT", u"Arial-BoldItalicMT"},
    {u"Courier", u"Courier", u"Courier-Bold", u"Courier-Oblique", u"Courier-BoldOblique"},
    {u"Courier New", u"CourierNewPSMT", u"CourierNewPS-BoldMT", u"CourierNewPS-ItalicMT", u"CourierNewPS-BoldItalicMT"},
    {u"Georgia", u"Georgia", u"Georgia-Bold", u"Georgia-Italic", u"Georgia-BoldItalic"},
    {u"Helvetica", u"Helvetica", u"Helvetica-Bold", u"Helvetica-Oblique", u"Helvetica-BoldOblique"},
    {u"Palatino", u"Palatino-Roman", u"Palatino-Bold", u"Palatino-Italic", u"Palatino-BoldItalic"},
    // Documents that ask for "Times" are shown in Times New Roman.
    {u"Times", u"TimesNewRomanPSMT", u"TimesNewRomanPS-BoldMT", u"TimesNewRomanPS-ItalicMT", u"TimesNewRomanPS-BoldItalicMT"},
    {u"Times New Roman", u"TimesNewRomanPSMT", u"TimesNewRomanPS-BoldMT", u"TimesNewRomanPS-ItalicMT", u"TimesNewRomanPS-BoldItalicMT"},
    {u"Trebuchet MS", u"TrebuchetMS", u"TrebuchetMS-Bold", u"TrebuchetMS-Italic", u"Trebuchet-BoldItalic"},
    {u"Verdana", u"Verdana", u"Verdana-Bold", u"Verdana-Italic", u"Verdana-BoldItalic"},
    {u"Zapfino", u"Zapfino", nullptr, nullptr, nullptr},
};
// clang-format on

struct FontList {
    std::vector<const FontFamilyFaces*> families;  // sorted by name, letter case aside
    std::vector<Ref<String>> names;
};

const FontList& fontList() {
    static const FontList list = [] {
        FontList made;
        for (const FontFamilyFaces& family : kFontFamilies) made.families.push_back(&family);
        std::stable_sort(made.families.begin(), made.families.end(), [](const auto* a, const auto* b) {
            return text::LocalizedCaseInsensitiveCompare(a->family, b->family) < 0;
        });
        for (const FontFamilyFaces* family : made.families)
            made.names.push_back(String::create(std::u16string_view(family->family)));
        return made;
    }();
    return list;
}

const FontFamilyFaces* familyAtIndex(int32_t index) {
    const FontList& list = fontList();
    if (index < 0 || size_t(index) >= list.families.size()) return nullptr;
    return list.families[size_t(index)];
}

int32_t indexOfFamilyOr(const String* name, int32_t fallback) {
    if (RirizoReruzu::IsNull(name)) return fallback;
    const FontList& list = fontList();
    for (size_t i = 0; i < list.names.size(); ++i)
        if (list.names[i]->isEqualToString(name)) return int32_t(i);
    return fallback;
}

}  // namespace

int32_t FontManager::GetDefaultFontIndex() {
    static const int32_t index = indexOfFamilyOr(String::literal(u"Helvetica").get(), 0);
    return index;
}

Ref<String> FontManager::FontFamilyNameFromIndex(int32_t index) {
    if (!familyAtIndex(index)) return nullptr;
    return fontList().names[size_t(index)];
}

int32_t FontManager::IndexOfFontFamilyName(const String* name) { return indexOfFamilyOr(name, GetDefaultFontIndex()); }

Ref<String> FontManager::FontNameFromIndexAndStyle(int32_t index, bool bold, bool italic) {
    const FontFamilyFaces* family = familyAtIndex(index);
    if (!family) return nullptr;
    const char16_t* wanted = bold ? (italic ? family->boldItalicFont : family->boldFont)
                                  : (italic ? family->italicFont : family->standardFont);
    for (const char16_t* face :
         {wanted, family->standardFont, family->boldFont, family->italicFont, family->boldItalicFont})
        if (face) return String::create(std::u16string_view(face));
    return nullptr;
}

Ref<Array> FontManager::GetAllFontFamilyNames() {
    std::vector<Ref<Object>> names(fontList().names.begin(), fontList().names.end());
    return Array::create(std::move(names));
}

Ref<String> GetFontFamilyName(int32_t index) { return FontManager::FontFamilyNameFromIndex(index); }
int32_t GetFontFamilyIndex(const String* name) { return FontManager::IndexOfFontFamilyName(name); }
Ref<String> GetFontNameAtIndex(int32_t index) { return FontManager::FontFamilyNameFromIndex(index); }
Ref<String> GetStyledFontName(int32_t index, bool bold, bool italic) {
    return FontManager::FontNameFromIndexAndStyle(index, bold, italic);
}

}  // namespace tsr
