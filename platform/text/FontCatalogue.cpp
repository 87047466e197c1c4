// Faces by name through fontconfig, and by file; each loaded once and kept for the process.
#include <fontconfig/fontconfig.h>

#include "platform/foundation/MemoryChecking.h"
#if defined(TSR_LEAKS_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "platform/foundation/Log.h"
#include "platform/foundation/Utf.h"
#include "platform/text/FontFace.h"
#include "platform/text/FontNames.h"

namespace tsr::text {
namespace {

constexpr const char* kFallbackFamily = "DejaVu Sans";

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
    std::set<std::pair<std::string, uint32_t>> failedFiles;
    std::vector<Ref<FontFace>> fallbackFaces;
    bool fallbackFacesMade = false;
    std::unordered_map<uint32_t, Ref<FontFace>> fallbackByCodePoint;
    // The configuration's outline faces, listed once: the PostScript names and families asked for
    // are looked up in it rather than by a listing of their own each.
    FcFontSet* outlineFaces = nullptr;
    // A style of a family asked for again (two names of one face) takes the face matched the first
    // time: the configuration never changes while the process runs.
    std::map<std::tuple<std::string, bool, bool>, Ref<FontFace>> byStyle;
};

// Never released: faces handed out live as long as the process may use them.
FaceCatalogue& faceCatalogue() {
    static FaceCatalogue* catalogue = new FaceCatalogue;
    return *catalogue;
}

// The project's own font configuration: only the folders of the faces the bootstrap installs,
// none of the machine's configuration files; of the URW set only its narrow sans, the one face of
// it that stands in for a face documents name (Arial Narrow) and that no other folder has. A machine that also holds
// other cuts of the same families (an older Liberation beside Liberation 2, which some browsers bring) so resolves
// every name exactly as a clean one does, and layout is the same everywhere.
// clang-format off
constexpr const char* kPrivateFontConfiguration = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/liberation2</dir>
  <dir>/usr/share/fonts/truetype/crosextra</dir>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <dir>/usr/share/fonts/truetype/wqy</dir>
  <dir>/usr/share/fonts/opentype/fonts-hosny-amiri</dir>
  <dir>/usr/share/fonts/truetype/ezra</dir>
  <dir>/usr/share/fonts/truetype/noto</dir>
  <dir>/usr/share/fonts/opentype/urw-base35</dir>
  <selectfont>
    <rejectfont><glob>/usr/share/fonts/opentype/urw-base35/*</glob></rejectfont>
    <acceptfont><glob>/usr/share/fonts/opentype/urw-base35/NimbusSansNarrow-*</glob></acceptfont>
  </selectfont>
  <cachedir prefix="xdg">tessary/fontconfig</cachedir>
  <config><rescan><int>0</int></rescan></config>
</fontconfig>
)";
// clang-format on

// What fontconfig allocates while one lives is not reported by the checked builds' leak check:
// parsing its configuration, fontconfig 2.14 loses a few hundred bytes once per process, and the
// patterns of a listing kept for the process hold their values by offsets, which the check cannot
// follow, so it would report them as lost.
struct UncheckedFontconfigAllocations {
#if defined(TSR_LEAKS_CHECKED)
    UncheckedFontconfigAllocations() { __lsan_disable(); }
    ~UncheckedFontconfigAllocations() { __lsan_enable(); }
#endif
};

FcConfig* catalogueConfig(FaceCatalogue& catalogue) {
    if (catalogue.configTried) return catalogue.config;
    catalogue.configTried = true;
    UncheckedFontconfigAllocations unchecked;
    FcConfig* config = FcConfigCreate();
    if (config &&
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kPrivateFontConfiguration), FcTrue) &&
        FcConfigBuildFonts(config)) {
        catalogue.config = config;
    } else if (config) {
        FcConfigDestroy(config);
        Log("fonts: the private font configuration did not load; text is not drawn");
    }
    return catalogue.config;
}

Ref<FontFace> cachedFaceFromFile(FaceCatalogue& catalogue, const std::string& path, uint32_t faceIndex,
                                 bool* failedNow = nullptr) {
    auto key = std::make_pair(path, faceIndex);
    auto found = catalogue.byFile.find(key);
    if (found != catalogue.byFile.end()) return found->second;
    if (catalogue.failedFiles.count(key)) return nullptr;
    Ref<FontFace> face = FontFace::load(path, faceIndex);
    if (face) {
        catalogue.byFile.emplace(key, face);
    } else {
        catalogue.failedFiles.insert(key);
        if (failedNow) *failedNow = true;
    }
    return face;
}

Ref<FontFace> faceFromPattern(FaceCatalogue& catalogue, FcPattern* pattern) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || !file) return nullptr;
    if (FcPatternGetInteger(pattern, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    bool failedNow = false;
    Ref<FontFace> face =
        cachedFaceFromFile(catalogue, reinterpret_cast<const char*>(file), uint32_t(index), &failedNow);
    // Said once per face: the caller goes on to the next one.
    if (failedNow)
        Log("fonts: the face %d of %s does not load; another stands in for it", index,
            reinterpret_cast<const char*>(file));
    return face;
}

// The first face the configuration lists for a pattern, which it takes and destroys; none where
// it lists nothing.
Ref<FontFace> firstFaceListed(FaceCatalogue& catalogue, FcPattern* pattern) {
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* fonts = FcFontList(catalogue.config, pattern, objects);
    Ref<FontFace> face;
    for (int i = 0; fonts && i < fonts->nfont && !face; ++i) face = faceFromPattern(catalogue, fonts->fonts[i]);
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return face;
}

// Every outline face with its families and PostScript names, asked of the configuration once. A
// listing of its own for each name asked cost about 90,000 instructions, most of them fontconfig
// setting up the listing: the launch alone asked twelve.
const FcFontSet* outlineFaces(FaceCatalogue& catalogue) {
    if (!catalogue.outlineFaces) {
        UncheckedFontconfigAllocations unchecked;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_POSTSCRIPT_NAME, nullptr);
        catalogue.outlineFaces = FcFontList(catalogue.config, pattern, objects);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
    }
    return catalogue.outlineFaces;
}

// Whether a listed face has a value of the object equal to text as a listing compares them (case
// folded as fontconfig folds it).
bool listedFaceHas(FcPattern* face, const char* object, const std::string& text) {
    FcChar8* value = nullptr;
    for (int n = 0; FcPatternGetString(face, object, n, &value) == FcResultMatch; ++n)
        if (value && FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8*>(text.c_str())) == 0) return true;
    return false;
}

// An installed face whose PostScript name is exactly the one asked for.
Ref<FontFace> faceWithPostScriptName(FaceCatalogue& catalogue, const std::string& name) {
    const FcFontSet* faces = outlineFaces(catalogue);
    Ref<FontFace> face;
    for (int i = 0; faces && i < faces->nfont && !face; ++i)
        if (listedFaceHas(faces->fonts[i], FC_POSTSCRIPT_NAME, name))
            face = faceFromPattern(catalogue, faces->fonts[i]);
    return face;
}

bool familyInstalled(FaceCatalogue& catalogue, const std::string& family) {
    const FcFontSet* faces = outlineFaces(catalogue);
    for (int i = 0; faces && i < faces->nfont; ++i)
        if (listedFaceHas(faces->fonts[i], FC_FAMILY, family)) return true;
    return false;
}

// The colour emoji face of the configuration, by its family alone (it has no outlines); none where
// it is missing.
Ref<FontFace> colourEmojiFace(FaceCatalogue& catalogue) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Noto Color Emoji"));
    return firstFaceListed(catalogue, pattern);
}

}  // namespace

std::string InstalledFamilyForFamily(std::string_view family) {
    std::string lower;
    for (char c : family) lower += char(std::tolower(static_cast<unsigned char>(c)));
    // clang-format off
    static const std::pair<std::string_view, std::string_view> kStandIns[] = {
        // Faces of the same widths, so that documents break their lines where they were written.
        {"arial", "Liberation Sans"}, {"helvetica", "Liberation Sans"}, {"arimo", "Liberation Sans"},
        {"nimbus sans", "Liberation Sans"}, {"nimbus sans l", "Liberation Sans"},
        {"times new roman", "Liberation Serif"}, {"times", "Liberation Serif"}, {"tinos", "Liberation Serif"},
        {"nimbus roman", "Liberation Serif"}, {"nimbus roman no9 l", "Liberation Serif"},
        {"courier new", "Liberation Mono"}, {"courier", "Liberation Mono"}, {"cousine", "Liberation Mono"},
        {"nimbus mono", "Liberation Mono"}, {"nimbus mono l", "Liberation Mono"},
        {"calibri", "Carlito"}, {"cambria", "Caladea"},
        {"arial narrow", "Nimbus Sans Narrow"}, {"helvetica narrow", "Nimbus Sans Narrow"},
        // The generic families, as a stock system configures them.
        {"sans-serif", "DejaVu Sans"}, {"sans", "DejaVu Sans"}, {"serif", "DejaVu Serif"},
        {"monospace", "DejaVu Sans Mono"}, {"mono", "DejaVu Sans Mono"},
        // Faces without a stand-in of their widths that a stock system classes as serif or
        // monospace: their generic family's face, not the sans every other unknown face takes.
        {"georgia", "DejaVu Serif"}, {"garamond", "DejaVu Serif"}, {"constantia", "DejaVu Serif"},
        {"elephant", "DejaVu Serif"}, {"ms serif", "DejaVu Serif"},
        {"consolas", "DejaVu Sans Mono"}, {"andale mono", "DejaVu Sans Mono"},
    };
    // clang-format on
    for (const auto& [name, standIn] : kStandIns)
        if (lower == name) return std::string(standIn);
    return {};
}

std::string_view UnknownFamilyStandIn() { return kFallbackFamily; }

namespace {

// The family in the style: the family itself where a face of it is installed, else its
// metric-compatible stand-in, else DejaVu Sans; fontconfig picks the style within the family, and
// its order of the rest is the last resort until a face loads.
Ref<FontFace> faceForRequest(FaceCatalogue& catalogue, const FaceRequest& request) {
    std::string family = request.family;
    if (family.empty() || !familyInstalled(catalogue, family)) {
        family = InstalledFamilyForFamily(family);
        if (family.empty() || !familyInstalled(catalogue, family)) family = kFallbackFamily;
    }
    auto style = std::make_tuple(family, request.bold, request.italic);
    auto known = catalogue.byStyle.find(style);
    if (known != catalogue.byStyle.end()) return known->second;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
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
    if (face) catalogue.byStyle.emplace(std::move(style), face);
    return face;
}

}  // namespace

Ref<FontFace> FaceForName(std::u16string_view faceName) {
    FaceCatalogue& catalogue = faceCatalogue();
    std::lock_guard<std::mutex> guard(catalogue.lock);
    auto found = catalogue.byName.find(faceName);
    if (found != catalogue.byName.end()) return found->second;
    if (!catalogueConfig(catalogue)) return nullptr;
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
    if (!catalogueConfig(catalogue)) return nullptr;
    Ref<FontFace> face = faceForRequest(catalogue, FaceRequest{std::string(family), bold, italic});
    if (face) catalogue.byName.emplace(std::move(key), face);
    return face;
}

Ref<FontFace> FaceFromFile(const std::string& path, uint32_t faceIndex) {
    FaceCatalogue& catalogue = faceCatalogue();
    std::lock_guard<std::mutex> guard(catalogue.lock);
    return cachedFaceFromFile(catalogue, path, faceIndex);
}

std::vector<std::string> InstalledFamilyNames() {
    FaceCatalogue& catalogue = faceCatalogue();
    std::lock_guard<std::mutex> guard(catalogue.lock);
    std::set<std::string> families;
    if (FcConfig* config = catalogueConfig(catalogue)) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
        FcFontSet* fonts = FcFontList(config, pattern, objects);
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            FcChar8* family = nullptr;
            // The first family name is the face's own (English) one; the rest are translations.
            if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family)
                families.insert(reinterpret_cast<const char*>(family));
        }
        if (fonts) FcFontSetDestroy(fonts);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
    }
    return {families.begin(), families.end()};
}

Ref<FontFace> FallbackFaceFor(uint32_t codePoint) {
    FaceCatalogue& catalogue = faceCatalogue();
    std::lock_guard<std::mutex> guard(catalogue.lock);
    auto found = catalogue.fallbackByCodePoint.find(codePoint);
    if (found != catalogue.fallbackByCodePoint.end()) return found->second;
    if (!catalogueConfig(catalogue)) return nullptr;
    if (!catalogue.fallbackFacesMade) {
        catalogue.fallbackFacesMade = true;
        // A fixed order, so that a character missing from the text's face is always drawn in the
        // same other one: the general faces first, then those of the scripts they lack.
        for (const char* family : {"DejaVu Sans", "Liberation Sans", "WenQuanYi Micro Hei", "Amiri", "Ezra SIL"})
            if (familyInstalled(catalogue, family))
                if (Ref<FontFace> face = faceForRequest(catalogue, FaceRequest{family, false, false}))
                    catalogue.fallbackFaces.push_back(std::move(face));
        // Then the colour emoji, for what no text face has (their own black symbols go first): a
        // face of bitmaps, no outlines, which the outline faces' look-ups pass over.
        if (Ref<FontFace> emoji = colourEmojiFace(catalogue)) catalogue.fallbackFaces.push_back(std::move(emoji));
    }
    Ref<FontFace> face;
    for (const Ref<FontFace>& candidate : catalogue.fallbackFaces)
        if (candidate->hasGlyphFor(codePoint)) {
            face = candidate;
            break;
        }
    // Bounded: a text of many distinct rare characters must not grow the table without end.
    if (catalogue.fallbackByCodePoint.size() < 65536) catalogue.fallbackByCodePoint.emplace(codePoint, face);
    return face;
}

}  // namespace tsr::text
