#include "Classes/UI/foundation/FontManager.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/foundation/TextServices.h"
#include "platform/text/FontFace.h"

namespace tsr {
namespace {

enum class FaceStyle { Regular, Bold, Italic, BoldItalic, Unused };

bool fontNameContains(const String* name, const char16_t* part) {
    return RirizoReruzu::FindStringNoCase(name, String::literal(part).get()) >= 0;
}

FaceStyle styleOfFontName(const String* name) {
    // clang-format off
    static const std::pair<const char16_t*, FaceStyle> kRules[] = {
        {u"BoldItalic", FaceStyle::BoldItalic}, {u"BoldOblique", FaceStyle::BoldItalic},
        {u"HeavyOblique", FaceStyle::BoldItalic}, {u"Italic", FaceStyle::Italic}, {u"Oblique", FaceStyle::Italic},
        {u"Bold", FaceStyle::Bold}, {u"Heavy", FaceStyle::Bold},
    };
    // clang-format on
    for (const auto& [part, style] : kRules)
        if (fontNameContains(name, part)) return style;
    if (fontNameContains(name, u"-Light") || fontNameContains(name, u"-Black")) return FaceStyle::Unused;
    return FaceStyle::Regular;
}

// An installed family's faces are asked of the registry only when a face of it is first wanted:
// each ask loads the family's four faces, and a process drawing one family would otherwise load
// every installed one. Until then its entry holds no faces (a null entry); the aliases' entries
// are made whole.
struct FontList {
    FontStyleTable table;
    std::vector<Ref<String>> names;  // sorted by name, letter case aside
    Ref<Array> array;
};

std::mutex& familyFacesFilling() {
    static std::mutex filling;
    return filling;
}

// The faces of an installed family as the registry gives them for the four styles. The regular
// face is asked for last, so that where a family's slanted cut bears no style word (and so reads
// as regular) the upright face still ends as the regular one.
Ref<Array> installedFaceNames(const std::string& family) {
    std::vector<Ref<Object>> names;
    for (const auto& [bold, italic] : {std::pair{true, true}, {false, true}, {true, false}, {false, false}}) {
        Ref<text::FontFace> face = text::FaceForFamily(family, bold, italic);
        if (!face || face->familyName() != family || face->postScriptName().empty()) continue;
        Ref<String> name = String::fromUTF8(face->postScriptName());
        const bool seen = std::any_of(names.begin(), names.end(), [&](const Ref<Object>& o) {
            return cast<String>(o.get())->isEqualToString(name.get());
        });
        if (!seen) names.push_back(name);
    }
    return Array::create(std::move(names));
}

FontList& fontList() {
    static FontList list = [] {
        FontList made;
        for (const std::string& family : text::InstalledFamilyNames()) made.table[String::fromUTF8(family)->u16()];
        FontManager::SetupFontExceptions(made.table);
        for (const auto& entry : made.table) made.names.push_back(String::create(entry.first));
        std::stable_sort(made.names.begin(), made.names.end(), [](const Ref<String>& a, const Ref<String>& b) {
            return text::LocalizedCaseInsensitiveCompare(a->view(), b->view()) < 0;
        });
        made.array = Array::create(std::vector<Ref<Object>>(made.names.begin(), made.names.end()));
        return made;
    }();
    return list;
}

// The family's faces, asked of the registry the first time.
const FontStyleVariation* familyFaces(const String* family) {
    FontList& list = fontList();
    const auto found = list.table.find(family->u16());
    if (found == list.table.end()) return nullptr;
    std::lock_guard<std::mutex> lock(familyFacesFilling());
    if (!found->second) found->second = make<FontStyleVariation>(installedFaceNames(family->toUTF8()).get());
    return found->second.get();
}

int32_t indexOfFamilyOr(const String* name, int32_t fallback) {
    if (RirizoReruzu::IsNull(name)) return fallback;
    const FontList& list = fontList();
    for (size_t i = 0; i < list.names.size(); ++i)
        if (list.names[i]->isEqualToString(name)) return int32_t(i);
    return fallback;
}

// An index from the list, or the default family's for one outside it; -1 for an empty list.
int32_t familyIndexInList(int32_t index) {
    const int32_t count = int32_t(fontList().names.size());
    if (index >= 0 && index < count) return index;
    const int32_t fallback = FontManager::GetDefaultFontIndex();
    return fallback < count ? fallback : -1;
}

}  // namespace

FontStyleVariation::FontStyleVariation(const Array* fontNames) {
    if (!fontNames) return;
    for (const Ref<Object>& object : fontNames->objects()) {
        const auto* name = cast<String>(object.get());
        if (!name) continue;
        switch (styleOfFontName(name)) {
            case FaceStyle::BoldItalic: setBoldItalicFont(name); break;
            case FaceStyle::Italic: setItalicFont(name); break;
            case FaceStyle::Bold: setBoldFont(name); break;
            case FaceStyle::Regular: setStandardFont(name); break;
            case FaceStyle::Unused: break;
        }
    }
}

void FontManager::SetupFontExceptions(FontStyleTable& table) {
    // clang-format off
    static const char16_t* const kAliases[][5] = {
        // family, regular, bold, italic, bold italic
        {u"Times", u"TimesNewRomanPSMT", u"TimesNewRomanPS-BoldMT", u"TimesNewRomanPS-ItalicMT", u"TimesNewRomanPS-BoldItalicMT"},
        {u"Times New Roman", u"TimesNewRomanPSMT", u"TimesNewRomanPS-BoldMT", u"TimesNewRomanPS-ItalicMT", u"TimesNewRomanPS-BoldItalicMT"},
        {u"Helvetica", u"Helvetica", u"Helvetica-Bold", u"Helvetica-Oblique", u"Helvetica-BoldOblique"},
        {u"Arial", u"ArialMT", u"Arial-BoldMT", u"Arial-ItalicMT", u"Arial-BoldItalicMT"},
        {u"Courier New", u"CourierNewPSMT", u"CourierNewPS-BoldMT", u"CourierNewPS-ItalicMT", u"CourierNewPS-BoldItalicMT"},
    };
    // clang-format on
    for (const auto& alias : kAliases) {
        // "Times" always takes Times New Roman's faces; the others only where no installed family
        // of that name brings its own.
        const bool replace = std::u16string_view(alias[0]) == u"Times";
        if (!replace && table.count(alias[0])) continue;
        auto faces = make<FontStyleVariation>();
        faces->setStandardFont(String::literal(alias[1]).get());
        faces->setBoldFont(String::literal(alias[2]).get());
        faces->setItalicFont(String::literal(alias[3]).get());
        faces->setBoldItalicFont(String::literal(alias[4]).get());
        table[alias[0]] = faces;
    }
}

int32_t FontManager::GetDefaultFontIndex() {
    // While it is computed, the look-up's own fallback is the initial 0.
    static const int32_t index = indexOfFamilyOr(String::literal(u"Helvetica").get(), 0);
    return index;
}

Ref<String> FontManager::FontFamilyNameFromIndex(int32_t index) {
    const int32_t at = familyIndexInList(index);
    return at < 0 ? nullptr : fontList().names[size_t(at)];
}

int32_t FontManager::IndexOfFontFamilyName(const String* name) { return indexOfFamilyOr(name, GetDefaultFontIndex()); }

Ref<String> FontManager::FontNameFromIndexAndStyle(int32_t index, bool bold, bool italic) {
    const int32_t at = familyIndexInList(index);
    if (at < 0) return nullptr;
    const FontStyleVariation* faces = familyFaces(fontList().names[size_t(at)].get());
    if (!faces) return nullptr;
    String* wanted = bold ? (italic ? faces->boldItalicFont() : faces->boldFont())
                          : (italic ? faces->italicFont() : faces->standardFont());
    for (String* face :
         {wanted, faces->standardFont(), faces->boldFont(), faces->italicFont(), faces->boldItalicFont()})
        if (face) return Ref<String>(face);
    return nullptr;
}

Ref<Array> FontManager::GetAllFontFamilyNames() { return fontList().array; }

Ref<String> GetFontFamilyName(int32_t index) { return FontManager::FontFamilyNameFromIndex(index); }
int32_t GetFontFamilyIndex(const String* name) { return FontManager::IndexOfFontFamilyName(name); }
int32_t GetFontFamilyIndexOrStandIn(const String* name) {
    const int32_t index = GetFontFamilyIndex(name);
    if (!name || name->length() == 0) return index;
    const Ref<String> listed = GetFontFamilyName(index);
    if (listed && listed->isEqualToString(name)) return index;
    // A family with no stand-in of its widths takes the face the machine's configuration gives any
    // name it does not know, not the list's default, so that its lines break as the reference
    // program's on the same machine.
    std::string standIn = text::InstalledFamilyForFamily(name->toUTF8());
    if (standIn.empty()) standIn = std::string(text::UnknownFamilyStandIn());
    const Ref<String> standInName = String::fromUTF8(standIn);
    const int32_t standInIndex = GetFontFamilyIndex(standInName.get());
    const Ref<String> standInListed = GetFontFamilyName(standInIndex);
    return standInListed && standInListed->isEqualToString(standInName.get()) ? standInIndex : index;
}
Ref<String> GetFontNameAtIndex(int32_t index) { return FontManager::FontFamilyNameFromIndex(index); }
Ref<String> GetStyledFontName(int32_t index, bool bold, bool italic) {
    return FontManager::FontNameFromIndexAndStyle(index, bold, italic);
}
Ref<Array> GetFontFamilyNames() { return FontManager::GetAllFontFamilyNames(); }

}  // namespace tsr
