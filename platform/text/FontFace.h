#pragma once
// A typeface loaded once and shared by every TextFont of it: the FreeType face, the HarfBuzz face
// and font over it at the face's design units (so shaped positions are exact integers), and its
// vertical metrics in those units.
#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/GlyphFace.h"

struct FT_FaceRec_;
struct hb_face_t;
struct hb_font_t;

namespace tsr::text {

// A shaped glyph in design units. It has no default member values: a trivial type is copied by
// memmove where a vector inserts a range of it, and a paragraph typed into copies its glyphs at
// every key. Made with braces, the members left out are zero.
struct DesignGlyph {
    uint32_t glyph;
    uint32_t cluster;
    int32_t xAdvance;
    int32_t xOffset;
    int32_t yOffset;
};
static_assert(std::is_trivial_v<DesignGlyph>);

class FontFace final : public Object, public graphics::GlyphFace {
public:
    // None when FreeType reads no face there, or the face has no OpenType tables to shape with.
    static Ref<FontFace> load(const std::string& path, uint32_t faceIndex);
    ~FontFace() override;

    const std::string& path() const { return m_path; }
    uint32_t faceIndex() const { return m_faceIndex; }
    const std::string& familyName() const override { return m_familyName; }
    const std::string& postScriptName() const { return m_postScriptName; }
    // The face's own style: bold (by its style flags or a weight of 600 or more), italic or oblique.
    bool isBold() const { return m_bold; }
    bool isItalic() const { return m_italic; }
    uint32_t unitsPerEm() const { return m_unitsPerEm; }
    // Design units, all positive.
    int32_t ascender() const { return m_ascender; }
    int32_t descender() const { return m_descender; }
    int32_t lineGap() const { return m_lineGap; }
    int32_t xHeight() const { return m_xHeight; }
    // Where the underline's centre stands from the baseline, negative below it.
    int32_t underlinePosition() const { return m_underlinePosition; }

    // Glyphs of the text on one line, appended to out (when given) in visual order: runs of one
    // direction (the Unicode bidirectional algorithm, paragraph direction from the first strong
    // character) and within them runs of one script, each shaped on its own. Answers the sum of
    // the advances.
    int64_t shape(std::u16string_view text, std::vector<DesignGlyph>* out) const;
    // What shape() gives, put together from the thread's kept pieces of shaped text (those the
    // framesetter keeps, ShapedPieces.h): a line drawn after it was measured would otherwise be
    // shaped whole once more. Text that may hold right-to-left runs is shaped whole.
    int64_t shapeFromKeptPieces(std::u16string_view text, std::vector<DesignGlyph>* out) const;
    // Whether the face's character map holds the character.
    bool hasGlyphFor(uint32_t codePoint) const;
    // Whether the character map holds every character of the text (controls aside).
    bool coversText(std::u16string_view text) const;

    // For a drawing layer that renders from the same face. FreeType faces are not to be used from
    // two threads at once: hold faceLock() while using it.
    FT_FaceRec_* freetypeFace() const override { return m_freetypeFace; }
    // At the face's design units; shaped under faceLock() as well.
    hb_font_t* shapingFont() const { return m_shapingFont; }
    std::mutex& faceLock() const override { return m_lock; }

    // Empty; load() fills it.
    FontFace() = default;

private:
    std::string m_path;
    uint32_t m_faceIndex = 0;
    std::string m_familyName;
    std::string m_postScriptName;
    bool m_bold = false;
    bool m_italic = false;
    uint32_t m_unitsPerEm = 1000;
    int32_t m_ascender = 0;
    int32_t m_descender = 0;
    int32_t m_lineGap = 0;
    int32_t m_xHeight = 0;
    int32_t m_underlinePosition = 0;
    FT_FaceRec_* m_freetypeFace = nullptr;
    hb_face_t* m_shapingFace = nullptr;
    hb_font_t* m_shapingFont = nullptr;
    mutable std::mutex m_lock;
    // Which of the printable ASCII characters the character map holds, bit c - 0x20, once known.
    mutable uint64_t m_asciiCovered[2] = {0, 0};
    mutable bool m_asciiKnown = false;
    // The printable ASCII characters (bit c - 0x20) that shape to their own glyph at its own
    // advance whatever stands beside them, and those advances; found once.
    void findPlainCharacters() const;
    bool plainWidth(std::u16string_view text, int64_t* width) const;
    mutable std::once_flag m_plainFound;
    mutable uint64_t m_plain[2] = {0, 0};
    mutable int32_t m_plainAdvance[0x7F - 0x20] = {};
    // Of those, the ones that start a pair only pair kerning moves, and each such pair's kerning
    // as the shaper gives it, found when first met (the faces are shared between threads).
    static constexpr size_t kPlainCount = 0x7F - 0x20;
    static constexpr int32_t kKerningUnknown = INT32_MIN;
    int32_t pairKerning(char16_t first, char16_t second) const;
    mutable uint64_t m_kernedFirst[2] = {0, 0};
    mutable std::unique_ptr<std::atomic<int32_t>[]> m_pairKerning;
};

// The face a run of glyphs carries, as the text layer knows it. Drawing sees faces only as
// GlyphFace, and every face it is handed is one of these.
inline const FontFace* FaceOf(const graphics::GlyphFace* face) { return static_cast<const FontFace*>(face); }

// Whether the text holds a unit of a right-to-left block (Hebrew, Arabic, Syriac, Thaana, N'Ko,
// Samaritan, Mandaic and their presentation forms), a surrogate (which may start one) or a
// directional control; text without any is one left-to-right run and skips the bidirectional
// algorithm.
bool MayHoldRightToLeft(std::u16string_view text);

// Every FreeType face is made and released under this lock: the library they share is not safe
// to use from two threads at once.
std::mutex& FreetypeLibraryLock();

// Faces by face name through fontconfig, and by file, each loaded once per process.
Ref<FontFace> FaceForName(std::u16string_view faceName);
Ref<FontFace> FaceFromFile(const std::string& path, uint32_t faceIndex);
// The face fontconfig gives for a family name as it stands ("Times New Roman") in a style: the
// family's own face, a metric-compatible substitute, or the nearest it has.
Ref<FontFace> FaceForFamily(std::string_view family, bool bold, bool italic);
// The installed family that stands in for one the machine lacks: the metric-compatible face
// (Arial and Helvetica: Liberation Sans; Times New Roman and Times: Liberation Serif; Courier New
// and Courier: Liberation Mono; Calibri: Carlito; Cambria: Caladea; Arial Narrow and Helvetica
// Narrow: Nimbus Sans Narrow), the generic family's face, or for a face a stock system classes as
// serif or monospace (Georgia, Consolas) that family's face; empty for any other, which DejaVu
// Sans then stands in for.
std::string InstalledFamilyForFamily(std::string_view family);
// The family that stands in for a named family with no stand-in of its own: DejaVu Sans, as a stock
// system's configuration gives it for every name it does not know.
std::string_view UnknownFamilyStandIn();
// The families of the faces the private configuration holds, sorted, each once.
std::vector<std::string> InstalledFamilyNames();
// The first face, in a fixed order, whose character map holds the character; none when none does.
Ref<FontFace> FallbackFaceFor(uint32_t codePoint);

}  // namespace tsr::text
