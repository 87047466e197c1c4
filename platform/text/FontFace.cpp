#include "platform/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>
#include <unicode/ubidi.h>

#include <algorithm>

#include "platform/text/ShapedPieces.h"
#include "platform/text/TextScans.h"

namespace tsr::text {
namespace {

FT_Library freetypeLibrary() {
    // Made once and kept for the life of the process: faces in caches outlive any owner.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) made = nullptr;
        return made;
    }();
    return library;
}

uint32_t shapingCodePointAt(std::u16string_view text, size_t& i) {
    const char16_t unit = text[i++];
    if (unit >= 0xD800 && unit < 0xDC00 && i < text.size() && text[i] >= 0xDC00 && text[i] < 0xE000)
        return 0x10000 + ((uint32_t(unit) - 0xD800) << 10) + (uint32_t(text[i++]) - 0xDC00);
    return unit;
}

struct DirectionRun {
    uint32_t start;
    uint32_t length;
    bool rightToLeft;
};

std::vector<DirectionRun> directionRunsInVisualOrder(std::u16string_view text) {
    const uint32_t length = uint32_t(text.size());
    if (!MayHoldRightToLeft(text)) return {{0, length, false}};
    UErrorCode status = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_openSized(int32_t(length), 0, &status);
    std::vector<DirectionRun> runs;
    if (U_SUCCESS(status)) {
        ubidi_setPara(bidi, reinterpret_cast<const UChar*>(text.data()), int32_t(length), UBIDI_DEFAULT_LTR, nullptr,
                      &status);
        const int32_t count = U_SUCCESS(status) ? ubidi_countRuns(bidi, &status) : 0;
        for (int32_t i = 0; U_SUCCESS(status) && i < count; ++i) {
            int32_t start = 0, runLength = 0;
            const UBiDiDirection direction = ubidi_getVisualRun(bidi, i, &start, &runLength);
            runs.push_back({uint32_t(start), uint32_t(runLength), direction == UBIDI_RTL});
        }
    }
    if (bidi) ubidi_close(bidi);
    if (U_FAILURE(status) || runs.empty()) return {{0, length, false}};
    return runs;
}

struct ScriptRun {
    uint32_t start;
    uint32_t length;
    hb_script_t script;
};


// Runs of one script in logical order; characters of no script of their own (spaces,
// punctuation, digits, combining marks) join the run they are in, or the one they open.
std::vector<ScriptRun> scriptRuns(std::u16string_view text, uint32_t start, uint32_t length) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<ScriptRun> runs;
    // A surrogate pair is not read across the run's end.
    const std::u16string_view bounded = text.substr(0, size_t(start) + length);
    size_t i = start;
    while (i < bounded.size()) {
        const size_t at = i;
        const hb_script_t script = hb_unicode_script(unicode, shapingCodePointAt(bounded, i));
        if (runs.empty()) {
            runs.push_back({uint32_t(at), 0, script});
        } else if (!text::IsNeutralScript(script) && script != runs.back().script) {
            if (text::IsNeutralScript(runs.back().script)) runs.back().script = script;
            else runs.push_back({uint32_t(at), 0, script});
        }
        runs.back().length = uint32_t(i - runs.back().start);
    }
    return runs;
}

// The glyphs of one run appended to out (when given), the whole text the shaper's context, so
// that joining and marks see their neighbours. Answers the sum of the advances.
int64_t shapeFaceRun(const FontFace* face, std::u16string_view text, const ScriptRun& run, bool rightToLeft,
                     std::vector<DesignGlyph>* out) {
    thread_local std::vector<DesignGlyph> glyphs;
    PieceShaping shaping;
    shaping.face = face;
    shaping.script = run.script;
    shaping.language = hb_language_get_default();
    shaping.rightToLeft = rightToLeft;
    const uint32_t end = run.start + run.length;
    ShapeTextRange(shaping, text, run.start, end, end, glyphs, nullptr);
    int64_t width = 0;
    for (const DesignGlyph& glyph : glyphs) width += glyph.xAdvance;
    if (out) out->insert(out->end(), glyphs.begin(), glyphs.end());
    return width;
}

}  // namespace

namespace {

// The glyphs the character map gives the Basic Multilingual Plane's characters, filled as they
// are asked for. A character map is searched segment by segment on every look-up, and shaping
// looks up every character of every run; the font that answers from here is a child of the face's
// own, which it asks once for each character and which answers every other query (advances,
// extents, kerning) at the same scale. Shaping holds the face's lock, which keeps the cache to one
// thread at a time. Made on the first look-up: faces loaded only to be asked for their names or
// metrics take none.
struct NominalGlyphCache {
    hb_font_t* parent = nullptr;
    std::vector<uint16_t> glyphs;
    std::vector<uint64_t> known;

    bool glyphFor(hb_codepoint_t unicode, hb_codepoint_t* glyph) {
        if (unicode > 0xFFFF) return hb_font_get_nominal_glyph(parent, unicode, glyph);
        if (known.empty()) {
            glyphs.assign(0x10000, 0);
            known.assign(0x10000 / 64, 0);
        }
        uint64_t& word = known[unicode / 64];
        const uint64_t bit = uint64_t(1) << (unicode % 64);
        if (!(word & bit)) {
            hb_codepoint_t found = 0;
            // A glyph beyond 16 bits cannot be held here: 0 stands for none, as the map's own does.
            if (!hb_font_get_nominal_glyph(parent, unicode, &found) || found > 0xFFFF) found = 0;
            glyphs[unicode] = uint16_t(found);
            word |= bit;
        }
        *glyph = glyphs[unicode];
        return *glyph != 0;
    }
};

hb_bool_t cachedNominalGlyph(hb_font_t*, void* data, hb_codepoint_t unicode, hb_codepoint_t* glyph, void*) {
    return static_cast<NominalGlyphCache*>(data)->glyphFor(unicode, glyph);
}

unsigned cachedNominalGlyphs(hb_font_t*, void* data, unsigned count, const hb_codepoint_t* firstUnicode,
                             unsigned unicodeStride, hb_codepoint_t* firstGlyph, unsigned glyphStride, void*) {
    auto* cache = static_cast<NominalGlyphCache*>(data);
    unsigned done = 0;
    for (; done < count; ++done) {
        if (!cache->glyphFor(*firstUnicode, firstGlyph)) break;
        firstUnicode =
            reinterpret_cast<const hb_codepoint_t*>(reinterpret_cast<const char*>(firstUnicode) + unicodeStride);
        firstGlyph = reinterpret_cast<hb_codepoint_t*>(reinterpret_cast<char*>(firstGlyph) + glyphStride);
    }
    return done;
}

void destroyNominalGlyphCache(void* data) { delete static_cast<NominalGlyphCache*>(data); }

hb_font_funcs_t* cachedNominalGlyphFuncs() {
    static hb_font_funcs_t* funcs = [] {
        hb_font_funcs_t* made = hb_font_funcs_create();
        hb_font_funcs_set_nominal_glyph_func(made, cachedNominalGlyph, nullptr, nullptr);
        hb_font_funcs_set_nominal_glyphs_func(made, cachedNominalGlyphs, nullptr, nullptr);
        hb_font_funcs_make_immutable(made);
        return made;
    }();
    return funcs;
}

// A child of font that answers character look-ups from a cache; takes over the reference to font.
hb_font_t* fontWithCachedCharacterMap(hb_font_t* font) {
    hb_font_make_immutable(font);
    hb_font_t* child = hb_font_create_sub_font(font);
    auto* cache = new NominalGlyphCache;
    cache->parent = font;
    hb_font_set_funcs(child, cachedNominalGlyphFuncs(), cache, destroyNominalGlyphCache);
    // The child holds its own reference to the parent.
    hb_font_destroy(font);
    return child;
}

}  // namespace

bool MayHoldRightToLeft(std::u16string_view text) {
    for (char16_t unit : text.substr(UnitsBelowASCIILimit(text, 0x80)))
        if (unit >= 0x0590 &&
            ((unit >= 0x0590 && unit <= 0x08FF) || (unit >= 0xFB1D && unit <= 0xFDFF) ||
             (unit >= 0xFE70 && unit <= 0xFEFF) || (unit >= 0xD800 && unit <= 0xDFFF) || unit == 0x200F ||
             (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069)))
            return true;
    return false;
}

std::mutex& FreetypeLibraryLock() {
    static std::mutex lock;
    return lock;
}

Ref<FontFace> FontFace::load(const std::string& path, uint32_t faceIndex) {
    Ref<FontFace> face = make<FontFace>();
    {
        std::lock_guard<std::mutex> guard(FreetypeLibraryLock());
        FT_Library library = freetypeLibrary();
        if (!library || FT_New_Face(library, path.c_str(), FT_Long(faceIndex), &face->m_freetypeFace) != 0) {
            face->m_freetypeFace = nullptr;
            return nullptr;
        }
    }
    FT_Face freetype = face->m_freetypeFace;
    // A face of bitmaps alone (the colour emoji) has no outline units but its head table's, which
    // the shaping reads.
    if (!FT_IS_SFNT(freetype) || (freetype->units_per_EM == 0 && !FT_HAS_FIXED_SIZES(freetype))) return nullptr;
    face->m_path = path;
    face->m_faceIndex = faceIndex;
    if (freetype->family_name) face->m_familyName = freetype->family_name;
    if (const char* name = FT_Get_Postscript_Name(freetype)) face->m_postScriptName = name;
    face->m_bold = (freetype->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    face->m_italic = (freetype->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    if (const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(freetype, FT_SFNT_OS2)))
        face->m_bold = face->m_bold || os2->usWeightClass >= 600;
    // HarfBuzz reads the tables through the FreeType face; the face stays ours to release.
    face->m_shapingFace = hb_ft_face_create(freetype, nullptr);
    face->m_shapingFont = hb_font_create(face->m_shapingFace);
    face->m_unitsPerEm = hb_face_get_upem(face->m_shapingFace);
    if (face->m_unitsPerEm == 0) return nullptr;
    hb_font_set_scale(face->m_shapingFont, int(face->m_unitsPerEm), int(face->m_unitsPerEm));
    hb_font_extents_t extents{};
    hb_font_get_h_extents(face->m_shapingFont, &extents);
    face->m_ascender = extents.ascender;
    face->m_descender = -extents.descender;
    face->m_lineGap = extents.line_gap;
    hb_position_t xHeight = 0;
    if (!hb_ot_metrics_get_position(face->m_shapingFont, HB_OT_METRICS_TAG_X_HEIGHT, &xHeight) || xHeight <= 0) {
        // Older tables carry no x height: the top of the x glyph is.
        hb_codepoint_t x = 0;
        hb_glyph_extents_t glyph{};
        xHeight = 0;
        if (hb_font_get_nominal_glyph(face->m_shapingFont, 'x', &x) &&
            hb_font_get_glyph_extents(face->m_shapingFont, x, &glyph))
            xHeight = glyph.y_bearing;
    }
    face->m_xHeight = xHeight;
    // The underline's centre from the baseline (negative below it), by the face's own tables;
    // a tenth of the em below where they say nothing.
    hb_position_t underline = 0;
    face->m_underlinePosition =
        hb_ot_metrics_get_position(face->m_shapingFont, HB_OT_METRICS_TAG_UNDERLINE_OFFSET, &underline) && underline < 0
            ? underline
            : -int32_t(face->m_unitsPerEm / 10);
    face->m_shapingFont = fontWithCachedCharacterMap(face->m_shapingFont);
    hb_font_make_immutable(face->m_shapingFont);
    return face;
}

FontFace::~FontFace() {
    if (m_shapingFont) hb_font_destroy(m_shapingFont);
    if (m_shapingFace) hb_face_destroy(m_shapingFace);
    if (m_freetypeFace) {
        std::lock_guard<std::mutex> guard(FreetypeLibraryLock());
        FT_Done_Face(m_freetypeFace);
    }
}

bool FontFace::hasGlyphFor(uint32_t codePoint) const {
    std::lock_guard<std::mutex> guard(m_lock);
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(m_shapingFont, codePoint, &glyph) && glyph != 0;
}

bool FontFace::coversText(std::u16string_view text) const {
    std::lock_guard<std::mutex> guard(m_lock);
    // Every paragraph laid out asks this of its text: ASCII is answered from the face's own bits.
    if (!m_asciiKnown) {
        for (uint32_t c = 0x20; c < 0x80; ++c) {
            hb_codepoint_t glyph = 0;
            if (hb_font_get_nominal_glyph(m_shapingFont, c, &glyph) && glyph != 0)
                m_asciiCovered[(c - 0x20) / 64] |= uint64_t(1) << ((c - 0x20) % 64);
        }
        m_asciiKnown = true;
    }
    // A face that holds every printable character below 0x7F (most do) covers a text of them
    // without a look at each.
    size_t from = 0;
    constexpr uint64_t kBelowDelete = (uint64_t(1) << (0x7F - 0x60)) - 1;  // 0x60 to 0x7E, in the second word
    if (m_asciiCovered[0] == ~uint64_t(0) && (m_asciiCovered[1] & kBelowDelete) == kBelowDelete)
        from = UnitsBelowASCIILimit(text, (m_asciiCovered[1] >> (0x7F - 0x60) & 1) ? 0x80 : 0x7F);
    for (size_t i = from; i < text.size();) {
        if (text[i] < 0x80) {
            const char16_t c = text[i++];
            if (c >= 0x20 && !(m_asciiCovered[(c - 0x20) / 64] >> ((c - 0x20) % 64) & 1)) return false;
            continue;
        }
        const uint32_t codePoint = shapingCodePointAt(text, i);
        hb_codepoint_t glyph = 0;
        if (codePoint >= 0x20 && (!hb_font_get_nominal_glyph(m_shapingFont, codePoint, &glyph) || glyph == 0))
            return false;
    }
    return true;
}

namespace {

uint16_t BigEndian16(const uint8_t* bytes, unsigned length, unsigned at) {
    return at + 2 <= length ? uint16_t(bytes[at] << 8 | bytes[at + 1]) : 0;
}

// Whether a positioning lookup is pair adjustment alone (directly or through an extension) that
// moves only the first glyph of each pair and skips no base glyph or ligature between the two:
// then each adjacent pair of a line is adjusted as the pair alone is. Anything unread answers no.
bool MovesOnlyFirstOfPair(hb_blob_t* positionings, unsigned lookupIndex) {
    unsigned length = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(hb_blob_get_data(positionings, &length));
    if (!bytes || length < 10) return false;
    const unsigned list = BigEndian16(bytes, length, 8);
    if (list == 0 || lookupIndex >= BigEndian16(bytes, length, list)) return false;
    const unsigned lookup = list + BigEndian16(bytes, length, list + 2 + 2 * lookupIndex);
    const uint16_t type = BigEndian16(bytes, length, lookup);
    const uint16_t flags = BigEndian16(bytes, length, lookup + 2);
    const uint16_t subtables = BigEndian16(bytes, length, lookup + 4);
    constexpr uint16_t kPairAdjustment = 2, kExtension = 9, kIgnoreBaseGlyphs = 2, kIgnoreLigatures = 4;
    if ((type != kPairAdjustment && type != kExtension) || (flags & (kIgnoreBaseGlyphs | kIgnoreLigatures)) ||
        subtables == 0)
        return false;
    for (unsigned i = 0; i < subtables; ++i) {
        unsigned subtable = lookup + BigEndian16(bytes, length, lookup + 6 + 2 * i);
        if (type == kExtension) {
            if (BigEndian16(bytes, length, subtable + 2) != kPairAdjustment || subtable + 8 > length) return false;
            subtable +=
                unsigned(BigEndian16(bytes, length, subtable + 4)) << 16 | BigEndian16(bytes, length, subtable + 6);
        }
        const uint16_t format = BigEndian16(bytes, length, subtable);
        if ((format != 1 && format != 2) || subtable + 8 > length || BigEndian16(bytes, length, subtable + 6) != 0)
            return false;
    }
    return true;
}

}  // namespace

void FontFace::findPlainCharacters() const {
    // Tables that track or rearrange outside the substitutions and positionings looked into
    // below: a face with any is shaped every time. A kern table is read only where the
    // positionings have no kerning of their own.
    const auto hasTable = [this](hb_tag_t table) {
        hb_blob_t* blob = hb_face_reference_table(m_shapingFace, table);
        const bool present = hb_blob_get_length(blob) > 0;
        hb_blob_destroy(blob);
        return present;
    };
    for (hb_tag_t table : {HB_TAG('k', 'e', 'r', 'x'), HB_TAG('m', 'o', 'r', 'x'), HB_TAG('m', 'o', 'r', 't'),
                           HB_TAG('t', 'r', 'a', 'k')})
        if (hasTable(table)) return;
    if (hasTable(HB_TAG('k', 'e', 'r', 'n'))) {
        std::vector<hb_tag_t> tags(
            hb_ot_layout_table_get_feature_tags(m_shapingFace, HB_OT_TAG_GPOS, 0, nullptr, nullptr));
        unsigned count = unsigned(tags.size());
        hb_ot_layout_table_get_feature_tags(m_shapingFace, HB_OT_TAG_GPOS, 0, &count, tags.data());
        if (!hb_ot_layout_has_positioning(m_shapingFace) ||
            std::find(tags.begin(), tags.begin() + count, HB_TAG('k', 'e', 'r', 'n')) == tags.begin() + count)
            return;
    }
    // The lookups a line of these characters is shaped with (left to right, Latin, the default
    // language, no features asked for, as shape() asks) each apply at a glyph of their input: in a
    // text whose glyphs are all in no such lookup's input none applies, and each glyph keeps its
    // advance.
    hb_segment_properties_t properties = HB_SEGMENT_PROPERTIES_DEFAULT;
    properties.direction = HB_DIRECTION_LTR;
    properties.script = HB_SCRIPT_LATIN;
    properties.language = hb_language_get_default();
    hb_shape_plan_t* plan = hb_shape_plan_create_cached(m_shapingFace, &properties, nullptr, 0, nullptr);
    hb_set_t* touched = hb_set_create();
    // Glyphs that only pair kerning moves: a pair lookup that moves only its first glyph leaves
    // the second to start the next pair, so a line's width is its advances plus the kerning of
    // each adjacent pair alone.
    hb_set_t* kerned = hb_set_create();
    hb_set_t* lookups = hb_set_create();
    hb_blob_t* positionings = hb_face_reference_table(m_shapingFace, HB_OT_TAG_GPOS);
    for (hb_tag_t table : {HB_OT_TAG_GSUB, HB_OT_TAG_GPOS}) {
        hb_set_clear(lookups);
        hb_ot_shape_plan_collect_lookups(plan, table, lookups);
        for (hb_codepoint_t lookup = HB_SET_VALUE_INVALID; hb_set_next(lookups, &lookup);) {
            hb_set_t* into = table == HB_OT_TAG_GPOS && MovesOnlyFirstOfPair(positionings, lookup) ? kerned : touched;
            hb_ot_layout_lookup_collect_glyphs(m_shapingFace, table, lookup, nullptr, into, nullptr, into);
        }
    }
    hb_blob_destroy(positionings);
    hb_set_destroy(lookups);
    hb_shape_plan_destroy(plan);
    bool anyKerned = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (uint32_t c = 0x20; c < 0x7F; ++c) {
            hb_codepoint_t glyph = 0;
            if (!hb_font_get_nominal_glyph(m_shapingFont, c, &glyph) || glyph == 0 || hb_set_has(touched, glyph))
                continue;
            // Marks lose their advance in the shaping.
            if (hb_ot_layout_get_glyph_class(m_shapingFace, glyph) == HB_OT_LAYOUT_GLYPH_CLASS_MARK) continue;
            m_plainAdvance[c - 0x20] = hb_font_get_glyph_h_advance(m_shapingFont, glyph);
            m_plain[(c - 0x20) / 64] |= uint64_t(1) << ((c - 0x20) % 64);
            if (hb_set_has(kerned, glyph)) {
                m_kernedFirst[(c - 0x20) / 64] |= uint64_t(1) << ((c - 0x20) % 64);
                anyKerned = true;
            }
        }
    }
    hb_set_destroy(kerned);
    hb_set_destroy(touched);
    if (anyKerned) {
        m_pairKerning = std::make_unique<std::atomic<int32_t>[]>(kPlainCount * kPlainCount);
        for (size_t i = 0; i < kPlainCount * kPlainCount; ++i)
            m_pairKerning[i].store(kKerningUnknown, std::memory_order_relaxed);
    }
}

int32_t FontFace::pairKerning(char16_t first, char16_t second) const {
    std::atomic<int32_t>& kept = m_pairKerning[size_t(first - 0x20) * kPlainCount + size_t(second - 0x20)];
    int32_t kerning = kept.load(std::memory_order_relaxed);
    if (kerning != kKerningUnknown) return kerning;
    // The shaper's own answer for the pair alone; asking for glyphs keeps it off the sum.
    thread_local std::vector<DesignGlyph> glyphs;
    glyphs.clear();
    const char16_t pair[2] = {first, second};
    kerning = int32_t(shape(std::u16string_view(pair, 2), &glyphs) - m_plainAdvance[first - 0x20] -
                      m_plainAdvance[second - 0x20]);
    kept.store(kerning, std::memory_order_relaxed);
    return kerning;
}

bool FontFace::plainWidth(std::u16string_view text, int64_t* width) const {
    std::call_once(m_plainFound, [this] { findPlainCharacters(); });
    int64_t sum = 0;
    bool previousKerned = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x20 || c >= 0x7F || !(m_plain[(c - 0x20) / 64] >> ((c - 0x20) % 64) & 1)) return false;
        sum += m_plainAdvance[c - 0x20];
        // Only a glyph a pair lookup covers starts a kerned pair.
        if (previousKerned) sum += pairKerning(text[i - 1], c);
        previousKerned = m_kernedFirst[(c - 0x20) / 64] >> ((c - 0x20) % 64) & 1;
    }
    *width = sum;
    return true;
}

int64_t FontFace::shape(std::u16string_view text, std::vector<DesignGlyph>* out) const {
    if (text.empty()) return 0;
    int64_t width = 0;
    // Numbers and plain words measured by the hundred thousand (a column fitted to its cells)
    // need no shaping where the face leaves their characters alone.
    if (!out && plainWidth(text, &width)) return width;
    for (const DirectionRun& direction : directionRunsInVisualOrder(text)) {
        std::vector<ScriptRun> runs = scriptRuns(text, direction.start, direction.length);
        // A right-to-left run shows its last script run leftmost.
        if (direction.rightToLeft) std::reverse(runs.begin(), runs.end());
        for (const ScriptRun& run : runs) width += shapeFaceRun(this, text, run, direction.rightToLeft, out);
    }
    return width;
}

int64_t FontFace::shapeFromKeptPieces(std::u16string_view text, std::vector<DesignGlyph>* out) const {
    if (text.empty()) return 0;
    if (MayHoldRightToLeft(text)) return shape(text, out);
    thread_local std::vector<DesignGlyph> glyphs;
    glyphs.clear();
    PieceShaping shaping;
    shaping.face = this;
    shaping.language = hb_language_get_default();
    for (const ScriptRun& run : scriptRuns(text, 0, uint32_t(text.size()))) {
        shaping.script = run.script;
        ShapeTextInPieces(shaping, text, run.start, run.start + run.length, nullptr, glyphs);
    }
    int64_t width = 0;
    for (const DesignGlyph& glyph : glyphs) width += glyph.xAdvance;
    if (out) out->insert(out->end(), glyphs.begin(), glyphs.end());
    return width;
}

}  // namespace tsr::text
