/*
 * Parses small DrawingML theme fragments and checks the objects built from them: fill lists, font
 * collections, colour slots and the format scheme. Each test parses XML text, hands the root tag
 * to a class's own parse function or to one found by class name, then compares fields, list order
 * and kept items with literals. Fatal assertions come before many of the casts, pointers and
 * indexes that later lines rely on. Each object tree is also put through a conservation check,
 * which passes when its list of differences is empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ooxml/DML_Colors.h"
#include "engine/ooxml/DML_Fills.h"
#include "engine/ooxml/DML_ShapeTree.h"
#include "engine/ooxml/DML_StyleMatrix.h"
#include "engine/ooxml/DML_Text.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/ooxml/ElementKeptItems.h"
#include "tests/support/ElementConservation.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::Utf8;

// Joins the names of the tags the fills were read from, with one space between them, so order and
// count are compared in a single string. An empty list gives an empty string. Each entry is
// dereferenced along with its tag, so neither may be null.
std::string styleMatrixTagNames(const std::vector<Ref<DML_20_1_Base>>& fills) {
    std::string names;
    for (const Ref<DML_20_1_Base>& fill : fills)
        names += (names.empty() ? "" : " ") + fill->m_pXMLTag->GetName_()->toUTF8();
    return names;
}

// Every kind of fill lands in the one list, each as an object of its own kind, in document order.
TEST(StyleMatrixElements, FillListsAreMixedInDocumentOrder) {
    // The expected value is the joined tag names of the fills that reach the list. A child that is
    // no fill, such as "a:other" in the second case, must be absent from it.
    struct Case {
        const char* xml;
        const char* fills;
    };
    const Case cases[] = {
        {"<a:fillStyleLst><a:solidFill/><a:gradFill/><a:solidFill/></a:fillStyleLst>",
         "a:solidFill a:gradFill a:solidFill"},
        {"<a:bgFillStyleLst><a:blipFill/><a:other/><a:pattFill/><a:grpFill/><a:noFill/></a:bgFillStyleLst>",
         "a:blipFill a:pattFill a:grpFill a:noFill"},
        {"<a:fillStyleLst/>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLDocument> document = Parse(c.xml);
        // Index 3 is the first character after "<a:", so "<a:fillStyleLst" gives 'f' and
        // "<a:bgFillStyleLst" gives 'b'. A new case has to begin with "<a:" for the right class to
        // be picked.
        const testing::ReflectedClass* cls =
            testing::FindReflectedClass(c.xml[3] == 'f' ? "DML_20_1_4_1_fillStyleLst" : "DML_20_1_4_1_bgFillStyleLst");
        Ref<OpenXMLBase> list = cls->parse(document->GetRootTag(), nullptr);
        // Both list classes are read through the base that holds the fills, so one loop body
        // serves either.
        auto* fills = dynamic_cast<DML_20_1_4_FillStyleLstBase*>(list.get());
        ASSERT_NE(fills, nullptr);
        EXPECT_EQ(styleMatrixTagNames(fills->m_pFillStyles), c.fills);
        for (const Ref<DML_20_1_Base>& fill : fills->m_pFillStyles) {
            const std::string name = fill->m_pXMLTag->GetName_()->toUTF8();
            // The tag name alone does not prove which class was built, so the object's dynamic
            // type is tested against it. The last branch takes every name not listed above it; for
            // the names expected here that is only "a:noFill".
            const bool right = name == "a:solidFill"  ? dynamic_cast<DML_20_1_8_solidFill*>(fill.get()) != nullptr
                               : name == "a:gradFill" ? dynamic_cast<DML_20_1_8_gradFill*>(fill.get()) != nullptr
                               : name == "a:blipFill" ? dynamic_cast<DML_20_1_8_blipFill*>(fill.get()) != nullptr
                               : name == "a:pattFill" ? dynamic_cast<DML_20_1_8_pattFill*>(fill.get()) != nullptr
                               : name == "a:grpFill"  ? dynamic_cast<DML_20_1_8_grpFill*>(fill.get()) != nullptr
                                                      : dynamic_cast<DML_20_1_8_noFill*>(fill.get()) != nullptr;
            EXPECT_TRUE(right) << name;
        }
        EXPECT_TRUE(testing::ConservationDifferences(list.get(), cls->name).empty());
    }
}

// A collection holds its last "a:latin" and every per-script font; a font's four attributes are
// read as written, while a prefixed "typeface" is no typeface and stays kept.
TEST(StyleMatrixElements, FontSchemeCollections) {
    Ref<XMLDocument> document = Parse(
        "<a:fontScheme name=\"Office\"><a:majorFont>"
        "<a:latin typeface=\"First\"/><a:latin typeface=\"Calibri Light\" panose=\"020F0302020204030204\" "
        "pitchFamily=\"34\" charset=\"0\"/><a:ea typeface=\"\"/><a:cs x:typeface=\"Prefixed\"/>"
        "<a:font script=\"Jpan\" typeface=\"Yu Gothic Light\"/><a:font script=\"Hang\" typeface=\"Malgun\"/>"
        "<a:font script=\"Arab\"/></a:majorFont><a:minorFont><a:latin typeface=\"Calibri\"/></a:minorFont>"
        "</a:fontScheme>");
    Ref<DML_20_1_4_1_fontScheme> scheme = DML_20_1_4_1_fontScheme::ParseFontScheme(document->GetRootTag(), nullptr);
    EXPECT_EQ(Utf8(scheme->m_psName.get()), "Office");
    // Stops the test here if either collection is missing, since the lines below dereference both.
    ASSERT_TRUE(scheme->m_majorFont && scheme->m_minorFont);
    const DML_21_1_2_3_latin* latin = scheme->m_majorFont->m_latin.get();
    ASSERT_NE(latin, nullptr);
    EXPECT_EQ(Utf8(latin->m_psTypeface.get()), "Calibri Light");
    EXPECT_EQ(Utf8(latin->m_psPanose.get()), "020F0302020204030204");
    EXPECT_EQ(Utf8(latin->m_psPitchFamily.get()), "34");
    EXPECT_EQ(Utf8(latin->m_psCharset.get()), "0");
    // "(null)" is the expected text when no attribute is kept: all four on this font were read
    // into fields.
    EXPECT_EQ(testing::KeptAttributeNames(latin), "(null)");
    // An empty typeface stays an empty string. A null one would print as "<null>", as the "Arab"
    // entry below shows, so the two cases cannot be confused.
    EXPECT_EQ(Utf8(scheme->m_majorFont->m_ea->m_psTypeface.get()), "");
    EXPECT_EQ(scheme->m_majorFont->m_cs->m_psTypeface, nullptr);
    EXPECT_EQ(testing::KeptAttributeNames(scheme->m_majorFont->m_cs.get()), "x:typeface");
    std::vector<std::string> fonts;
    for (const Ref<DML_20_1_4_1_font>& font : scheme->m_majorFont->m_pFonts) {
        fonts.push_back(Utf8(font->m_psScript.get()) + "=" + Utf8(font->m_psTypeface.get()));
    }
    // The third font has a script but no typeface: it still takes its place in the list, with a
    // null field.
    EXPECT_EQ(fonts, (std::vector<std::string>{"Jpan=Yu Gothic Light", "Hang=Malgun", "Arab=<null>"}));
    EXPECT_EQ(Utf8(scheme->m_minorFont->m_latin->m_psTypeface.get()), "Calibri");
    EXPECT_TRUE(testing::ConservationDifferences(scheme.get(), "DML_20_1_4_1_fontScheme").empty());
}

// A colour slot and the font reference read a colour of each model; the reference's index stays
// kept. The slots are no colour choice of the shared kind.
TEST(StyleMatrixElements, ColourSlotsAndFontReference) {
    // In the two colour columns "-" means that no colour object of that model was built.
    struct Case {
        const char* className;
        const char* xml;
        const char* scheme;
        const char* sys;
        const char* keptAttributes;
    };
    const Case cases[] = {
        {"DML_20_1_4_1_fontRef", "<a:fontRef idx=\"minor\"><a:schemeClr val=\"tx1\"/></a:fontRef>", "tx1", "-", "idx"},
        {"DML_20_1_4_1_dk1", "<a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>", "-", "windowText",
         "(null)"},
        {"DML_20_1_4_1_accent6", "<a:accent6 x=\"1\"><a:sysClr val=\"a\"/><a:sysClr val=\"b\"/></a:accent6>", "-", "b",
         "x"},
        {"DML_20_1_4_1_custClr", "<a:custClr name=\"mine\"><a:schemeClr val=\"bg1\"/></a:custClr>", "bg1", "-", "name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLDocument> document = Parse(c.xml);
        Ref<OpenXMLBase> object = testing::FindReflectedClass(c.className)->parse(document->GetRootTag(), nullptr);
        auto* slot = dynamic_cast<DML_20_1_4_1_Base*>(object.get());
        ASSERT_NE(slot, nullptr);
        // "-" differs from the "<null>" printed for a null text, so a missing colour is told apart
        // from one without a value. In the "a:accent6" case two system colours are given, "a" then
        // "b", and the later one is held.
        EXPECT_EQ(slot->m_schemeClr ? Utf8(slot->m_schemeClr->m_psVal_.get()) : "-", c.scheme);
        EXPECT_EQ(slot->m_sysClr ? Utf8(slot->m_sysClr->m_psVal_.get()) : "-", c.sys);
        // No case supplies one of these four models, so a set field would mean a colour was read
        // into the wrong place.
        EXPECT_FALSE(slot->m_srgbClr || slot->m_hslClr || slot->m_prstClr || slot->m_scrgbClr);
        EXPECT_EQ(testing::KeptAttributeNames(slot), c.keptAttributes);
        // The cast starts from the general element pointer, so null shows that the object's real
        // class does not derive from the shared colour base.
        EXPECT_EQ(dynamic_cast<DML_20_1_ClrBase*>(object.get()), nullptr);
        EXPECT_TRUE(testing::ConservationDifferences(slot, c.className).empty());
    }
}

// The style matrix: its lists by kind, lines and effect styles in document order.
TEST(StyleMatrixElements, FormatScheme) {
    Ref<XMLDocument> document = Parse(
        "<a:fmtScheme name=\"m\"><a:fillStyleLst><a:solidFill/></a:fillStyleLst>"
        "<a:lnStyleLst><a:ln w=\"1\"/><a:other/><a:ln w=\"2\"/><a:ln w=\"3\"/></a:lnStyleLst>"
        "<a:effectStyleLst><a:effectStyle><a:effectLst/><a:effectDag/></a:effectStyle><a:effectStyle>"
        "<a:scene3d/><a:sp3d/></a:effectStyle></a:effectStyleLst>"
        "<a:bgFillStyleLst><a:gradFill/></a:bgFillStyleLst></a:fmtScheme>");
    Ref<DML_20_1_4_1_fmtScheme> scheme = DML_20_1_4_1_fmtScheme::ParseFmtScheme(document->GetRootTag(), nullptr);
    EXPECT_EQ(Utf8(scheme->m_psName.get()), "m");
    EXPECT_EQ(styleMatrixTagNames(scheme->m_fillStyleLst->m_pFillStyles), "a:solidFill");
    EXPECT_EQ(styleMatrixTagNames(scheme->m_bgFillStyleLst->m_pFillStyles), "a:gradFill");
    // The "a:other" between the first and second line takes no slot, so four children give three
    // entries and index 2 is the line with width "3". The size is asserted first because that
    // index is read next.
    ASSERT_EQ(scheme->m_lnStyleLst->m_pLns.size(), 3u);
    EXPECT_EQ(Utf8(scheme->m_lnStyleLst->m_pLns[2]->m_psW.get()), "3");
    EXPECT_EQ(testing::KeptChildNames(scheme->m_lnStyleLst.get()), "a:other");
    ASSERT_EQ(scheme->m_effectStyleLst->m_pEffectStyles.size(), 2u);
    // The first style carries only the two effect containers and the second only the two 3-D
    // parts, so finding each pair at its own index also proves the order.
    EXPECT_TRUE(scheme->m_effectStyleLst->m_pEffectStyles[0]->m_effectLst &&
                scheme->m_effectStyleLst->m_pEffectStyles[0]->m_effectDag);
    EXPECT_TRUE(scheme->m_effectStyleLst->m_pEffectStyles[1]->m_scene3d &&
                scheme->m_effectStyleLst->m_pEffectStyles[1]->m_sp3d);
    EXPECT_TRUE(testing::ConservationDifferences(scheme.get(), "DML_20_1_4_1_fmtScheme").empty());
}

}  // namespace
}  // namespace tsr
