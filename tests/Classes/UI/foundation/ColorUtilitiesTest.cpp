// Float colours between red-green-blue and hue-saturation-brightness (against Python's colorsys),
// and the rounded swatch of a packed colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Classes/UI/foundation/ColorUtilities.h"
#include "Classes/UI/foundation/DrawingFunctions.h"
#include "platform/graphics/RecordingContext.h"
#include "tests/support/CSVTable.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

TEST(ColorUtilities, PackedColoursRoundTripEveryByteOfEveryChannel) {
    for (uint32_t byte = 0; byte < 256; ++byte)
        for (int shift : {24, 16, 8, 0}) {
            // One channel takes the byte while the other three keep 0x5A, so a mixed-up channel
            // shows: byte 0xFF at shift 16 gives 0x5AFF5A5A. Packing truncates, so byte / 255
            // times 255 must not land just below the byte.
            const uint32_t packed = (0x5A5A5A5Au & ~(255u << shift)) | byte << shift;
            ASSERT_EQ(RGBAFromCGColor(CGColorFromRGBA(packed)), packed) << std::hex << packed;
        }
    // A grey has two components, its value and alpha. The value is spread over red, green and
    // blue.
    EXPECT_EQ(RGBAFromCGColor(graphics::Color::grey(1, 1)), 0xFFFFFFFFu);
}

// Every row of colorsys.csv (see the NOTE): both directions agree with Python within 1e-6; a hue
// of 1 in colorsys's output is the same colour as 0.
TEST(ColorUtilities, ConversionsAgreeWithPythonsColorsys) {
    const testing::CSVTable table =
        testing::ParseCSVTable(testing::ReadFileText(testing::FixturePath("appfunctions/colorsys.csv")));
    // Without this check an empty or cut-off table would pass, because the loop would have nothing
    // to compare.
    ASSERT_GT(table.size(), 1000u);
    size_t compared = 0;
    // Row 0 holds the column names.
    for (size_t row = 1; row < table.size(); ++row) {
        const auto& fields = table[row];
        ASSERT_EQ(fields.size(), 7u) << row;
        float v[6];
        // Field 0 names the input's colour space, fields 1 to 3 are the input and 4 to 6 the
        // expected output. So v[0..2] goes in and v[3..5] is compared.
        for (int i = 0; i < 6; ++i) v[i] = std::strtof(fields[size_t(i) + 1].c_str(), nullptr);
        SCOPED_TRACE(fields[0] + " " + fields[1] + " " + fields[2] + " " + fields[3]);
        if (fields[0] == "rgb") {
            // The table has no alpha, so one is added here. It must come back unchanged, and 0.25
            // is exact in a float, which allows an exact comparison.
            const FHSBColor hsb = ColorUtilities::HSBFromRGB({v[0], v[1], v[2], 0.25f});
            EXPECT_NEAR(hsb.hue, v[3], 1e-6);
            EXPECT_NEAR(hsb.saturation, v[4], 1e-6);
            EXPECT_NEAR(hsb.brightness, v[5], 1e-6);
            EXPECT_EQ(hsb.alpha, 0.25f);
        } else {
            const FRGBColor rgb = ColorUtilities::RGBFromHSB({v[0], v[1], v[2], 0.75f});
            EXPECT_NEAR(rgb.red, v[3], 1e-6);
            EXPECT_NEAR(rgb.green, v[4], 1e-6);
            EXPECT_NEAR(rgb.blue, v[5], 1e-6);
            EXPECT_EQ(rgb.alpha, 0.75f);
        }
        ++compared;
    }
    EXPECT_EQ(compared, table.size() - 1);
}

TEST(ColorUtilities, EdgesOfTheHueCircleAndGreys) {
    struct Case {
        FRGBColor rgb;
        FHSBColor hsb;
    };
    // The hue is counted in sixths of a turn. Blue is 4/6. Magenta has red as its largest channel,
    // so its hue is (0 - 1) / 6 = -1/6, and one turn more makes it 5/6. A grey has no spread
    // between channels, so hue and saturation are 0.
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f, 0.3f}, {0, 0, 0.5f, 0.3f}},
        {{1, 0, 0, 1}, {0, 1, 1, 1}},
        {{0, 0, 1, 1}, {4 / 6.0f, 1, 1, 1}},
        {{1, 0, 1, 1}, {5 / 6.0f, 1, 1, 1}},  // the hue below 0 comes round by one turn
    };
    for (const Case& c : cases) {
        const FHSBColor hsb = ColorUtilities::HSBFromRGB(c.rgb);
        EXPECT_NEAR(hsb.hue, c.hsb.hue, 1e-6);
        EXPECT_NEAR(hsb.saturation, c.hsb.saturation, 1e-6);
        EXPECT_NEAR(hsb.brightness, c.hsb.brightness, 1e-6);
        EXPECT_EQ(hsb.alpha, c.hsb.alpha);
    }
    // Hue 0 and hue 1 are the same angle and must both give red. At saturation 0.3 and brightness
    // 0.9 the colour is 0.9, 0.63, 0.63.
    for (float s : {0.3f, 1.0f}) {
        const FRGBColor at0 = ColorUtilities::RGBFromHSB({0, s, 0.9f, 1});
        const FRGBColor at1 = ColorUtilities::RGBFromHSB({1, s, 0.9f, 1});
        EXPECT_NEAR(at0.red, at1.red, 1e-6);
        EXPECT_NEAR(at0.green, at1.green, 1e-6);
        EXPECT_NEAR(at0.blue, at1.blue, 1e-6);
    }
    const graphics::Color fromHSB = ColorUtilities::colorWithFHSBColor({1 / 3.0f, 1, 1, 0.5f});
    EXPECT_NEAR(fromHSB.red, 0, 1e-6);
    EXPECT_NEAR(fromHSB.green, 1, 1e-6);
    EXPECT_EQ(fromHSB.alpha, 0.5);
    // Four components matter for packing, which takes colours of four or two and gives 0 for
    // others.
    EXPECT_EQ(fromHSB.componentCount, 4);
}

// A swatch drawn into a recording: its colour (white for none) in a rounded fill, a black outline,
// and "None" in Arial 11 only for the no-colour value.
TEST(ColorPreviewRect, DrawsTheColourOrNone) {
    using Kind = graphics::RecordedOperation::Kind;
    for (uint32_t colour : {0x336699FFu, 0xFFFFFF00u, 0u}) {
        SCOPED_TRACE(colour);
        Ref<ColorPreviewRect> swatch = make<ColorPreviewRect>(Rect{{5, 5}, {60, 24}});
        // For 0 the setter is not called, so that pass also checks the value a new swatch starts
        // with. It is drawn as a colour like the others, not as "None".
        if (colour) swatch->setSelectedColor(colour);
        EXPECT_EQ(swatch->selectedColor(), colour);
        ASSERT_TRUE(swatch->backgroundColor());
        EXPECT_EQ(swatch->backgroundColor()->alpha(), 0) << "clear behind the swatch";
        Ref<graphics::Context> context = graphics::CreateRecordingContext(0);
        // The identity matrix makes the recorded points read in the swatch's own coordinates,
        // which the position limits at the end rely on.
        context->setCTM(graphics::Transform{});
        swatch->drawRect(swatch->bounds(), context.get());
        const auto& ops = graphics::RecordingOf(context.get())->operations;
        const bool none = colour == 0xFFFFFF00u;
        // A colour gives a fill and an outline, the no-colour value a text run as well. The fatal
        // check guards the indexing below.
        ASSERT_EQ(ops.size(), none ? 3u : 2u);
        EXPECT_EQ(ops[0].kind, Kind::Fill);
        // The no-colour value has alpha 0, so the fill is replaced by opaque white and the box
        // stays visible.
        EXPECT_EQ(RGBAFromCGColor(ops[0].color), none ? 0xFFFFFFFFu : colour);
        const Rect box = ops[0].path.boundingBox();
        EXPECT_EQ(box.size.width, 60);
        EXPECT_EQ(box.size.height, 24);
        EXPECT_EQ(ops[1].kind, Kind::Stroke);
        EXPECT_EQ(ops[1].color, graphics::Color::blackColor());
        // Read after the drawing, so this is the setting the swatch leaves behind in the context.
        EXPECT_FALSE(context->state().antialias);
        if (!none) continue;
        ASSERT_EQ(ops[2].kind, Kind::Glyphs);
        EXPECT_EQ(ops[2].glyphs.text, u"None");
        EXPECT_EQ(ops[2].glyphs.pointSize, 11);
        EXPECT_EQ(ops[2].color, graphics::Color::blackColor());
        // Centred: the glyphs' first pen position lies left of the middle by about half the text.
        ASSERT_FALSE(ops[2].glyphs.positions.empty());
        // The box is 60 by 24, so its middle is (30, 12). The text must start left of 30, and its
        // baseline must lie between the middle and 20.
        EXPECT_GT(ops[2].glyphs.positions.front().x, 10);
        EXPECT_LT(ops[2].glyphs.positions.front().x, 30);
        EXPECT_GT(ops[2].glyphs.positions.front().y, 12);
        EXPECT_LT(ops[2].glyphs.positions.front().y, 20);
    }
}

}  // namespace
}  // namespace tsr
