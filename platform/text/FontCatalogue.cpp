// Faces by name through fontconfig, and by file; each loaded once and kept for the process.
#include <fontconfig/fontconfig.h>

#include "platform/foundation/MemoryChecking.h"
#if defined(TSR_LEAKS_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

#include <functional>
#include <map>
#include <unordered_map>

#include "platform/foundation/Utf.h"
#include "platform/text/FontFace.h"
#include "platform/text/FontNames.h"

namespace tsr::text {
namespace {

// Names are looked up as the caller holds them, without a string made for each look-up.
struct FaceNameHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view name) const { return std::hash<std::u16string_view>()(name); }
};

struct FaceCatalogue {
    std::mutex lock;
    FcConfig* config = nullptr;
    bool configTried = false;
    std::unordered_map<std::u16string, Ref<FontFace>, FaceNameHash, std::equal_to<>> byName;
    std::map<std::pair<std::string, uint32_t>, Ref<FontFace>> byFile;
};

// Never released: faces handed out live as long as the process may use them.
FaceCatalogue& faceCatalogue() {
    static FaceCatalogue* catalogue = new FaceCatalogue;
    return *catalogue;
}

Ref<FontFace> cachedFaceFromFile(FaceCatalogue& catalogue, const std::string& path, uint32_t faceIndex) {
    auto key = std::make_pair(path, faceIndex);
    auto found = catalogue.byFile.find(key);
    if (found != catalogue.byFile.end()) return found->second;
    Ref<FontFace> face = FontFace::load(path, faceIndex);
    if (face) catalogue.byFile.emplace(key, face);
    return face;
}

Ref<FontFace> faceFromPattern(FaceCatalogue& catalogue, FcPattern* pattern) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || !file) return nullptr;
    if (FcPatternGetInteger(pattern, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    return cachedFaceFromFile(catalogue, reinterpret_cast<const char*>(file), uint32_t(index));
}

// An installed face whose PostScript name is exactly the one asked for.
Ref<FontFace> faceWithPostScriptName(FaceCatalogue& catalogue, const std::string& name) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* fonts = FcFontList(catalogue.config, pattern, objects);
    Ref<FontFace> face;
    for (int i = 0; fonts && i < fonts->nfont && !face; ++i) face = faceFromPattern(catalogue, fonts->fonts[i]);
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return face;
}

// The family in the style, as fontconfig substitutes it; the best match first, then the rest of
// fontconfig's order until a face loads.
Ref<FontFace> faceForRequest(FaceCatalogue& catalogue, const FaceRequest& request) {
    FcPattern* pattern = FcPatternCreate();
    if (!request.family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(request.family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(catalogue.config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    Ref<FontFace> face;
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(catalogue.config, pattern, &result)) {
        face = faceFromPattern(catalogue, match);
        FcPatternDestroy(match);
    }
    if (!face) {
        FcFontSet* sorted = FcFontSort(catalogue.config, pattern, FcFalse, nullptr, &result);
        for (int i = 0; sorted && i < sorted->nfont && !face; ++i) face = faceFromPattern(catalogue, sorted->fonts[i]);
        if (sorted) FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
    return face;
}

}  // namespace

Ref<FontFace> FaceForName(std::u16string_view faceName) {
    FaceCatalogue& catalogue = faceCatalogue();
    std::lock_guard<std::mutex> guard(catalogue.lock);
    auto found = catalogue.byName.find(faceName);
    if (found != catalogue.byName.end()) return found->second;
    if (!catalogue.configTried) {
        catalogue.configTried = true;
#if defined(TSR_LEAKS_CHECKED)
        // Parsing its configuration files, fontconfig 2.14 loses a few hundred bytes once per
        // process; the checked builds would report them as ours.
        __lsan_disable();
#endif
        catalogue.config = FcInitLoadConfigAndFonts();
#if defined(TSR_LEAKS_CHECKED)
        __lsan_enable();
#endif
    }
    if (!catalogue.config) return nullptr;
    const std::string name = utf::encodeUTF8(faceName);
    Ref<FontFace> face;
    if (!name.empty()) face = faceWithPostScriptName(catalogue, name);
    if (!face) face = faceForRequest(catalogue, ParseFaceName(name));
    if (face) catalogue.byName.emplace(std::u16string(faceName), face);
    return face;
}

Ref<FontFace> FaceForFamily(std::string_view family, bool bold, bool italic) {
    FaceCatalogue& catalogue = faceCatalogue();
    std::lock_guard<std::mutex> guard(catalogue.lock);
    // Kept beside the faces by name under a key no face name has (names hold no control codes).
    std::u16string key = u"\x01";
    key += bold ? u'b' : u'r';
    key += italic ? u'i' : u'r';
    key += utf::decodeUTF8Lossy(family);
    auto found = catalogue.byName.find(key);
    if (found != catalogue.byName.end()) return found->second;
    if (!catalogue.configTried) {
        catalogue.configTried = true;
#if defined(TSR_LEAKS_CHECKED)
        __lsan_disable();
#endif
        catalogue.config = FcInitLoadConfigAndFonts();
#if defined(TSR_LEAKS_CHECKED)
        __lsan_enable();
#endif
    }
    if (!catalogue.config) return nullptr;
    Ref<FontFace> face = faceForRequest(catalogue, FaceRequest{std::string(family), bold, italic});
    if (face) catalogue.byName.emplace(std::move(key), face);
    return face;
}

Ref<FontFace> FaceFromFile(const std::string& path, uint32_t faceIndex) {
    FaceCatalogue& catalogue = faceCatalogue();
    std::lock_guard<std::mutex> guard(catalogue.lock);
    return cachedFaceFromFile(catalogue, path, faceIndex);
}

}  // namespace tsr::text
