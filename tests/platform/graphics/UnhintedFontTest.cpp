// A font rewritten without its hinting programs for a PDF keeps every outline as it was.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/UnhintedFont.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextFont.h"

namespace tsr::graphics {
namespace {

// Runs installed fonts through FontWithoutHinting and compares the result with the source file in
// two ways: the table directory, read here by hand, and the glyph outlines, loaded through
// FreeType. The first test expects the hinting tables gone and the outlines equal, the second
// expects no result for input that cannot be rewritten. Both start from a font found by name and
// read its file whole. The check for more than 1000 bytes has to come before the directory is
// read, since an unreadable path yields an empty vector.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Font files store numbers high byte first: 00 01 02 03 gives 66051. The bytes are widened before
// the shift, since a first byte of 0x80 or more would overflow a signed int.
uint32_t read32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

std::set<std::string> tableTags(const std::vector<uint8_t>& font) {
    std::set<std::string> tags;
    // The table count is at bytes 4 and 5 of the 12-byte header, and the 16-byte records follow,
    // each starting with its tag: the third is at 12 + 32 = 44. Tags have no terminating zero,
    // hence the explicit length of 4, which also keeps the space in "cvt ".
    const size_t count = size_t(font[4]) << 8 | font[5];
    for (size_t i = 0; i < count; ++i) tags.emplace(reinterpret_cast<const char*>(font.data() + 12 + 16 * i), 4);
    return tags;
}

// The outline of the glyph in font units, unhinted: its points, their tags and its contours' ends.
struct Outline {
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> contours;
    // The sizes are compared first, so the loop can index both point lists. FT_Vector has no
    // equality of its own, so its coordinates are compared one by one.
    bool operator==(const Outline& o) const {
        if (points.size() != o.points.size() || tags != o.tags || contours != o.contours) return false;
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i].x != o.points[i].x || points[i].y != o.points[i].y) return false;
        return true;
    }
};

// A glyph that fails to load gives an empty outline, so it differs from one that loaded with
// points.
Outline outlineOf(FT_Face face, FT_UInt glyph) {
    Outline o;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return o;
    const FT_Outline& ft = face->glyph->outline;
    // The arrays belong to the face's glyph slot, which the next load overwrites, so they are
    // copied out.
    o.points.assign(ft.points, ft.points + ft.n_points);
    o.tags.assign(ft.tags, ft.tags + ft.n_points);
    o.contours.assign(ft.contours, ft.contours + ft.n_contours);
    return o;
}

TEST(UnhintedFont, TheHintingGoesAndEveryOutlineStays) {
    // Liberation Sans is hinted throughout, DejaVu Sans hardly: its file comes out a little
    // larger, its glyph offsets now all long.
    const struct {
        const char16_t* name;
        const char* trace;
        double mostShare;
    } faces[] = {{u"Liberation Sans", "Liberation Sans", 0.75}, {u"DejaVu Sans", "DejaVu Sans", 1.01}};
    for (const auto& face : faces) {
        SCOPED_TRACE(face.trace);
        Ref<text::TextFont> font = text::TextFont::fontWithName(face.name, 12);
        ASSERT_TRUE(font && font->face());
        const std::vector<uint8_t> original = fileBytes(font->face()->path());
        ASSERT_GT(original.size(), 1000u);
        const std::optional<std::vector<uint8_t>> unhinted = FontWithoutHinting(original.data(), original.size());
        ASSERT_TRUE(unhinted);
        const std::set<std::string> before = tableTags(original), after = tableTags(*unhinted);
        for (const char* tag : {"cvt ", "fpgm", "prep"}) {
            // Without this check a font that never had the table would pass the next one for
            // nothing.
            EXPECT_TRUE(before.count(tag)) << tag;
            EXPECT_FALSE(after.count(tag)) << tag;
        }
        for (const char* tag : {"glyf", "loca", "head", "hmtx", "cmap", "OS/2", "name"}) EXPECT_TRUE(after.count(tag)) << tag;
        EXPECT_LT(double(unhinted->size()), double(original.size()) * face.mostShare)
            << unhinted->size() << " of " << original.size();

        FT_Library library = nullptr;
        ASSERT_EQ(FT_Init_FreeType(&library), 0);
        FT_Face was = nullptr, is = nullptr;
        // FreeType reads from the caller's memory and does not copy it, so both vectors must
        // outlive their faces.
        ASSERT_EQ(FT_New_Memory_Face(library, original.data(), FT_Long(original.size()), 0, &was), 0);
        ASSERT_EQ(FT_New_Memory_Face(library, unhinted->data(), FT_Long(unhinted->size()), 0, &is), 0);
        EXPECT_EQ(was->num_glyphs, is->num_glyphs);
        // Every glyph, simple and composite ("Á" is one of two parts in both faces).
        size_t composites = 0;
        for (FT_Long glyph = 0; glyph < was->num_glyphs; ++glyph) {
            const Outline a = outlineOf(was, FT_UInt(glyph)), b = outlineOf(is, FT_UInt(glyph));
            ASSERT_TRUE(a == b) << "glyph " << glyph;
            // FT_LOAD_NO_RECURSE leaves a composite as a list of parts. The loads in outlineOf
            // assemble the parts instead, so a composite flattened by the rewrite would pass there
            // and be missed without this count.
            if (FT_Load_Glyph(is, FT_UInt(glyph), FT_LOAD_NO_SCALE | FT_LOAD_NO_RECURSE) == 0 &&
                is->glyph->format == FT_GLYPH_FORMAT_COMPOSITE)
                ++composites;
        }
        EXPECT_GT(composites, 0u);
        // U+00C1 is looked up through the rewritten font's own character map, so this also
        // exercises that table.
        FT_Load_Glyph(is, FT_Get_Char_Index(is, 0xC1), FT_LOAD_NO_SCALE | FT_LOAD_NO_RECURSE);
        EXPECT_EQ(is->glyph->format, FT_GLYPH_FORMAT_COMPOSITE);
        FT_Done_Face(was);
        FT_Done_Face(is);
        FT_Done_FreeType(library);
    }
}

TEST(UnhintedFont, WhatCannotBeRewrittenIsRefused) {
    Ref<text::TextFont> font = text::TextFont::fontWithName(u"Liberation Sans", 12);
    ASSERT_TRUE(font && font->face());
    const std::vector<uint8_t> original = fileBytes(font->face()->path());
    ASSERT_GT(original.size(), 1000u);
    // The table directory's record of the glyf table, to cut the file inside it.
    size_t glyfEnd = 0;
    // In a record the table's offset is at byte 8 and its length at byte 12, and their sum is
    // where the table ends: offset 5000 and length 300 give 5300.
    for (size_t i = 0; i < (size_t(original[4]) << 8 | original[5]); ++i)
        if (std::memcmp(original.data() + 12 + 16 * i, "glyf", 4) == 0)
            glyfEnd = read32(original.data() + 12 + 16 * i + 8) + read32(original.data() + 12 + 16 * i + 12);
    ASSERT_GT(glyfEnd, 0u);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> collection = original, outlinesInCFF = original, cut(original.begin(), original.begin() + 200);
    // The rest of the bytes stay those of the valid font, so the first four alone set this case
    // and the next apart from it.
    std::memcpy(collection.data(), "ttcf", 4);
    std::memcpy(outlinesInCFF.data(), "OTTO", 4);
    const Case cases[] = {
        {"nothing", {}},
        {"a collection", collection},
        {"outlines in CFF", outlinesInCFF},
        {"a directory whose tables lie past the data", cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(FontWithoutHinting(c.bytes.data(), c.bytes.size()));
    }
    // A glyph table that runs past its file is refused: a table's length beyond the data.
    if (glyfEnd < original.size()) {
        // Ending the data 16 bytes before the table does leaves the directory whole, unlike the
        // 200-byte case.
        std::vector<uint8_t> shortened(original.begin(), original.begin() + long(glyfEnd) - 16);
        EXPECT_FALSE(FontWithoutHinting(shortened.data(), shortened.size()));
    }
}

}  // namespace
}  // namespace tsr::graphics
