// The font family list: each family's four style faces sorted out from the faces' names, the list
// from the text layer's registry under the project's font configuration (against fc-list and
// fc-match, see tests/fixtures/appfunctions/NOTE.md), the aliases, and indexes in and out of it.
#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/UI/foundation/FontManager.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

// These checks work upwards: FontStyleVariation is fed hand-made face names first, then
// FontManager and the free functions beside it are asked by family name and by index. A missing
// face is written "-" by faceOrDash and in the expected tables alike, so one string comparison
// covers present and absent faces. The expected families come from a fixture, so the result
// depends on the installed fonts agreeing with it. Positions of known families are looked up by
// name, because they shift with the list.
std::string faceOrDash(const String* face) { return face ? face->toUTF8() : "-"; }

TEST(FontStyleVariation, FaceNamesFallIntoTheFourStylesByTheirWords) {
    struct Case {
        std::vector<const char16_t*> names;
        const char* regular;
        const char* bold;
        const char* italic;
        const char* boldItalic;
    };
    // In the first row X-Light follows X-Regular without replacing it, so a light cut is skipped
    // and not taken as a later plain face. X-UltraLight is kept because no hyphen stands directly
    // before its "Light".
    const Case cases[] = {
        {{u"X-Regular", u"X-Light", u"X-Bold", u"X-BoldItalic"}, "X-Regular", "X-Bold", "-", "X-BoldItalic"},
        // Italic is found before the black cut is left out; a black cut alone is not used.
        {{u"X-BlackItalic"}, "-", "-", "X-BlackItalic", "-"},
        {{u"X-Black"}, "-", "-", "-", "-"},
        {{u"X-Oblique", u"X-BoldOblique", u"X-Heavy"}, "-", "X-Heavy", "X-Oblique", "X-BoldOblique"},
        {{u"X-HeavyOblique"}, "-", "-", "-", "X-HeavyOblique"},
        // The later of two names of one style wins.
        {{u"X-Medium", u"X-Roman"}, "X-Roman", "-", "-", "-"},
        {{u"X-bolditalic", u"XBOLD", u"x-italicmt"}, "-", "XBOLD", "x-italicmt", "X-bolditalic"},
        {{u"X-UltraLight", u"X-light"}, "X-UltraLight", "-", "-", "-"},  // "-Light" in any case
    };
    for (const Case& c : cases) {
        std::vector<Ref<Object>> names;
        for (const char16_t* name : c.names) names.push_back(String::literal(name));
        // The array is a temporary whose reference goes at the end of this statement, so the faces
        // read below rest on what the constructor kept.
        Ref<FontStyleVariation> faces = make<FontStyleVariation>(Array::create(names).get());
        // Every case needs at least one name, since the first one labels its failures.
        SCOPED_TRACE(String::create(std::u16string_view(c.names[0]))->toUTF8());
        EXPECT_EQ(faceOrDash(faces->standardFont()), c.regular);
        EXPECT_EQ(faceOrDash(faces->boldFont()), c.bold);
        EXPECT_EQ(faceOrDash(faces->italicFont()), c.italic);
        EXPECT_EQ(faceOrDash(faces->boldItalicFont()), c.boldItalic);
    }
    // A null list is accepted and leaves the regular style without a face.
    EXPECT_FALSE(make<FontStyleVariation>(nullptr)->standardFont());
}

// An unknown name gives the default family's index, so a result equal to Helvetica's does not
// prove that the name was found.
int32_t familyIndex(const char16_t* name) { return FontManager::IndexOfFontFamilyName(String::literal(name).get()); }

// One row of fonts.txt: the family and its faces (regular, bold, italic, bold italic; "-" none).
std::vector<std::vector<std::string>> fontReferenceRows() {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(testing::ReadFileText(testing::FixturePath("appfunctions/fonts.txt")));
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '|');) fields.push_back(field);
        // Rows without exactly five fields are dropped. A trailing empty field is not produced by
        // getline, so "A|b|c|d|" yields four fields; a missing face must be written "-".
        if (fields.size() == 5) rows.push_back(fields);
    }
    return rows;
}

TEST(FontManager, TheFamiliesAndTheirFacesAreTheRegistrysUnderTheProjectsConfiguration) {
    const auto rows = fontReferenceRows();
    // With few or no rows the comparisons below would prove little.
    ASSERT_GT(rows.size(), 10u);
    Ref<Array> families = FontManager::GetAllFontFamilyNames();
    std::vector<std::string> listed;
    for (const Ref<Object>& family : families->objects()) listed.push_back(cast<String>(family.get())->toUTF8());
    // The registry's families, and the aliases documents name, in one list sorted ignoring case.
    std::vector<std::string> expected;
    for (const auto& row : rows) expected.push_back(row[0]);
    // The aliases are added unconditionally, so a fixture family of the same name would appear
    // twice in the expected list.
    for (const char* alias : {"Arial", "Courier New", "Helvetica", "Times", "Times New Roman"})
        expected.push_back(alias);
    std::sort(expected.begin(), expected.end(),
              [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    EXPECT_EQ(listed, expected);
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        // The index is turned back into a name before use, because a failed lookup would otherwise
        // compare Helvetica's faces with this row.
        const int32_t index = FontManager::IndexOfFontFamilyName(String::fromUTF8(row[0]).get());
        ASSERT_EQ(FontManager::FontFamilyNameFromIndex(index)->toUTF8(), row[0]);
        // Pairs are bold, italic, in the order of the row's columns 1 to 4.
        const bool styles[4][2] = {{false, false}, {true, false}, {false, true}, {true, true}};
        for (int s = 0; s < 4; ++s) {
            // The style's own face, else the first face the family has.
            std::string wanted = row[size_t(s) + 1];
            // For faces "-", "X-Bold", "-", "-" the regular style passes over column 1 and settles
            // on X-Bold. If all four are "-", the expected answer stays "-", meaning a null face.
            for (int other = 1; wanted == "-" && other <= 4; ++other) wanted = row[size_t(other)];
            EXPECT_EQ(faceOrDash(FontManager::FontNameFromIndexAndStyle(index, styles[s][0], styles[s][1]).get()),
                      wanted)
                << "bold " << styles[s][0] << " italic " << styles[s][1];
        }
    }
    // Pointers are compared, not contents: the same array object must come back.
    EXPECT_EQ(FontManager::GetAllFontFamilyNames().get(), families.get()) << "built once";
    EXPECT_EQ(GetFontFamilyNames().get(), families.get());
}

TEST(FontManager, AliasesShowTheFacesDocumentsNameThem) {
    struct Case {
        const char16_t* family;
        bool bold, italic;
        const char* face;
    };
    const Case cases[] = {
        {u"Times", false, false, "TimesNewRomanPSMT"},
        {u"Times", true, true, "TimesNewRomanPS-BoldItalicMT"},
        {u"Times New Roman", false, true, "TimesNewRomanPS-ItalicMT"},
        {u"Helvetica", true, true, "Helvetica-BoldOblique"},
        {u"Arial", true, false, "Arial-BoldMT"},
        {u"Courier New", false, true, "CourierNewPS-ItalicMT"},
    };
    // An alias missing from the list would fall back to Helvetica, so the Times, Arial and Courier
    // New rows would then show a Helvetica face.
    for (const Case& c : cases)
        EXPECT_EQ(GetStyledFontName(familyIndex(c.family), c.bold, c.italic)->toUTF8(), c.face)
            << String::literal(c.family)->toUTF8();
}

TEST(FontManager, IndexesOutsideTheListAndUnknownNamesGoToHelvetica) {
    const int32_t helvetica = FontManager::GetDefaultFontIndex();
    ASSERT_EQ(GetFontFamilyName(helvetica)->toUTF8(), "Helvetica");
    EXPECT_EQ(GetFontNameAtIndex(helvetica)->toUTF8(), "Helvetica");
    const int32_t count = int32_t(FontManager::GetAllFontFamilyNames()->count());
    // Valid indexes run from 0 to count - 1, so count itself is the first one past the end.
    for (int32_t outside : {-1, count, count + 100, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(GetFontFamilyName(outside)->toUTF8(), "Helvetica") << outside;
        // The fallback replaces the family only; the requested bold is still applied.
        EXPECT_EQ(GetStyledFontName(outside, true, false)->toUTF8(), "Helvetica-Bold") << outside;
    }
    // Names are matched exactly.
    for (const char16_t* name : {u"helvetica", u"No Such Family", u"", u"Liberation sans"})
        EXPECT_EQ(familyIndex(name), helvetica) << String::literal(name)->toUTF8();
    EXPECT_EQ(GetFontFamilyIndex(nullptr), helvetica);
    // Shows that lookup does find listed families, where the lower-case "sans" above did not.
    EXPECT_NE(familyIndex(u"Liberation Sans"), helvetica);
    EXPECT_EQ(GetFontFamilyName(familyIndex(u"Liberation Sans"))->toUTF8(), "Liberation Sans");
}

}  // namespace
}  // namespace tsr
