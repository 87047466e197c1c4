// Run properties: what they read from "w:rPr", and what their setters leave in the element and in
// the values they cache, which must agree with the element read afresh.
#include "engine/formats/docx/DOCXRunProperties.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/containers/XMLTag.h"
#include "tests/engine/formats/docx/DOCXFragments.h"

namespace tsr {
namespace {

using testing::ParseDOCXFragment;
using testing::RunOver;
using testing::Utf8Of;
using testing::WrittenChildren;

// Each row is the content of one "w:rPr" and what the getters make of it. On and off words are
// matched without regard to case, as "OFF" shows, but underline names are not: "Single" is present
// yet reads as 0.
TEST(DOCXRunProperties, ReadsTheChildrenOfRPr) {
    struct Case {
        const char* rPr;
        // Three states: -1 for no element, 0 for an element that says off, 1 for one that says on.
        // The getter returns false for the first two, and its flag tells them apart.
        int bold;  // -1: no element
        int italic;
        int underline;
        // Kept apart from the number because 0 has two meanings: no "w:u" at all, or one whose
        // value is "none" or not recognised.
        bool underlineSet;
        // The name comes from "w:ascii"; a different "w:hAnsi" beside it is ignored.
        const char* font;
    } cases[] = {
        {"<w:b w:val=\"0\"/>", 0, -1, 0, false, "(null)"},
        {"<w:b/><w:i w:val=\"false\"/>", 1, 0, 0, false, "(null)"},
        {"<w:b w:val=\"OFF\"/><w:i w:val=\"on\"/>", 0, 1, 0, false, "(null)"},
        // The later of two wins.
        {"<w:b/><w:b w:val=\"no\"/>", 0, -1, 0, false, "(null)"},
        {"<w:u/>", -1, -1, 1, true, "(null)"},
        {"<w:u w:val=\"\"/>", -1, -1, 1, true, "(null)"},
        {"<w:u w:val=\"single\"/>", -1, -1, 1, true, "(null)"},
        {"<w:u w:val=\"double\"/>", -1, -1, 12, true, "(null)"},
        {"<w:u w:val=\"words\"/>", -1, -1, 17, true, "(null)"},
        {"<w:u w:val=\"none\"/>", -1, -1, 0, true, "(null)"},
        {"<w:u w:val=\"Single\"/>", -1, -1, 0, true, "(null)"},
        {"<w:rFonts w:ascii=\"A&amp;B\" w:hAnsi=\"Other\"/>", -1, -1, 0, false, "A&B"},
        // A switch's value read through its character references; only the run's prefix's "val".
        {"<w:b w:val=\"&#48;\"/><w:i w:val=\"o&#102;f\"/>", 0, 0, 0, false, "(null)"},
        {"<w:b xmlns:x=\"urn:x\" x:val=\"0\"/>", 1, -1, 0, false, "(null)"},
        // Matched by the run's prefix: another prefix is another element.
        {"<x:b xmlns:x=\"urn:x\"/>", -1, -1, 0, false, "(null)"},
    };
    for (const Case& c : cases) {
        Ref<XMLDocument> fragment = ParseDOCXFragment(std::string("<w:r><w:rPr>") + c.rPr + "</w:rPr></w:r>");
        Ref<DOCXRun> run = RunOver(fragment->GetRootTag());
        DOCXRunProperties* properties = run->GetRunProperties();
        // One flag serves all the getters in turn, so each has to write false as well as true. In
        // the first row bold sets it, and italic must clear it again.
        bool set = false;
        EXPECT_EQ(properties->GetBold(&set), c.bold == 1) << c.rPr;
        EXPECT_EQ(set, c.bold != -1) << c.rPr;
        EXPECT_EQ(properties->GetItalic(&set), c.italic == 1) << c.rPr;
        EXPECT_EQ(set, c.italic != -1) << c.rPr;
        EXPECT_EQ(properties->GetUnderlineStyle(&set), c.underline) << c.rPr;
        EXPECT_EQ(set, c.underlineSet) << c.rPr;
        EXPECT_EQ(Utf8Of(properties->GetFont_()), c.font) << c.rPr;
        // The first character tells "(null)" from a font name, so a font alone also counts as
        // having properties, while an element under another prefix does not.
        EXPECT_EQ(properties->HasProperties(), c.bold != -1 || c.italic != -1 || c.underlineSet || c.font[0] != '(')
            << c.rPr;
    }
}

// Reads many runs one after another, so that a name carried over from an earlier run would show.
// "Times" then "Timez" has the same length and differs in the last letter, and "Time" is a shorter
// beginning of both.
TEST(DOCXRunProperties, RunsReadOneAfterAnotherEachGetTheirOwnFont) {
    // Names alike in length or in their first units, a reference, and the same name again: each run
    // read in turn answers what its own element says.
    const char* const fonts[] = {"Times", "Times", "Timez", "Time", "Times", "A&amp;B", "A&B", "", "Times"};
    // The escaped and the bare ampersand both read as "A&B", and an empty attribute reads as an
    // empty name, not as null.
    const char* const read[] = {"Times", "Times", "Timez", "Time", "Times", "A&B", "A&B", "", "Times"};
    for (size_t i = 0; i < std::size(fonts); ++i) {
        SCOPED_TRACE(fonts[i]);
        // A new document and a new run for each name, so nothing but state shared between runs
        // could make one answer depend on the one before.
        Ref<XMLDocument> fragment =
            ParseDOCXFragment(std::string("<w:r><w:rPr><w:rFonts w:ascii=\"") + fonts[i] + "\"/></w:rPr></w:r>");
        Ref<DOCXRun> run = RunOver(fragment->GetRootTag());
        EXPECT_EQ(Utf8Of(run->GetRunProperties()->GetFont_()), read[i]);
    }
}

// Sizes are stored in half-points, so 21 reads as 10.5 points. "w:szCs" is used when there is no
// "w:sz"; in the first row its 40 is ignored.
TEST(DOCXRunProperties, FontSizeFromSzElseSzCs) {
    struct Case {
        const char* rPr;
        double points;
        // False where no size could be read. That covers a "w:sz" whose value has another prefix,
        // as in the last row, and the points are then 0.
        bool set;
    } cases[] = {
        {"<w:sz w:val=\"21\"/><w:szCs w:val=\"40\"/>", 10.5, true},
        {"<w:szCs w:val=\"24\"/>", 12.0, true},
        {"<w:b/>", 0.0, false},
        // Another prefix's size is another element.
        {"<x:sz xmlns:x=\"urn:x\" x:val=\"30\"/><w:sz w:val=\"22\"/>", 11.0, true},
        {"<w:sz w:val=\"&#50;5\"/>", 12.5, true},
        // The value is read in the size element's own prefix.
        {"<w:sz xmlns:x=\"urn:x\" x:val=\"30\"/>", 0.0, false},
    };
    for (const Case& c : cases) {
        Ref<XMLDocument> fragment = ParseDOCXFragment(std::string("<w:r><w:rPr>") + c.rPr + "</w:rPr></w:r>");
        Ref<DOCXRun> run = RunOver(fragment->GetRootTag());
        DOCXRunProperties* properties = run->GetRunProperties();
        // Asked twice, because the second answer may come from a kept value and has to give the
        // same size and the same flag as the first.
        for (int ask = 0; ask < 2; ++ask) {
            bool set = false;
            EXPECT_EQ(properties->GetFontSize(&set), c.points) << c.rPr;
            EXPECT_EQ(set, c.set) << c.rPr << " asked " << ask + 1;
        }
        // Without a size the flag is left as the caller set it.
        bool untouched = true;
        properties->GetFontSize(&untouched);
        EXPECT_TRUE(untouched) << c.rPr;
    }
}

// One run has shading and a proofing switch, the other has no "w:rPr" at all, so the second shows
// what the getters do with nothing to read.
TEST(DOCXRunProperties, ShadingAndProofing) {
    Ref<XMLDocument> fragment = ParseDOCXFragment(
        "<w:p><w:r><w:rPr><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"FF0000\"/><w:noProof w:val=\"0\"/></w:rPr>"
        "</w:r><w:r/></w:p>");
    Ref<DOCXRun> shadedRun = RunOver(fragment->GetRootTag()->GetSubTag(0));
    DOCXRunProperties* shaded = shadedRun->GetRunProperties();
    uint32_t color = 0;
    EXPECT_TRUE(shaded->GetShadingColor_(&color));
    // The colour is taken from "w:fill", not from "w:color", which says "auto" here. The six
    // digits fill three bytes and the remaining byte is FF.
    EXPECT_EQ(color, 0xFF0000FFu);
    bool set = false;
    // Present means no proofing, whatever its value says.
    EXPECT_TRUE(shaded->GetNoProof(&set));
    EXPECT_TRUE(set);
    Ref<DOCXRun> plainRun = RunOver(fragment->GetRootTag()->GetSubTag(1));
    DOCXRunProperties* plain = plainRun->GetRunProperties();
    // Asking a run for its properties must not create the element, or merely reading a document
    // would change what is saved.
    EXPECT_EQ(plain->m_pXMLPropertiesTag, nullptr);
    // A pattern no colour in this test has, so the check below shows that a failed read leaves the
    // caller's variable alone.
    color = 0x12345678;
    EXPECT_FALSE(plain->GetShadingColor_(&color));
    EXPECT_EQ(color, 0x12345678u);
    EXPECT_FALSE(plain->HasProperties());
}

// The cached size is the one asked for; the element holds it in whole half-points.
TEST(DOCXRunProperties, SettersWriteTheElementAndAgreeWithItReadAgain) {
    struct Case {
        const char* name;
        const char* run;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // properties of a newly parsed run.
        void (*set)(DOCXRunProperties*);
        // All children of the run, not just its properties, so the first row also shows that a new
        // "w:rPr" goes in front of the text.
        const char* written;
    } cases[] = {
        {"font without rPr", "<w:r><w:t>x</w:t></w:r>",
         [](DOCXRunProperties* p) { p->SetFont(String::literal(u"Arial").get()); },
         "<w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/></w:rPr><w:t>x</w:t>"},
        {"font keeps the other faces", "<w:r><w:rPr><w:rFonts w:eastAsia=\"Mincho\" w:ascii=\"Old\"/></w:rPr></w:r>",
         [](DOCXRunProperties* p) { p->SetFont(String::literal(u"New").get()); },
         "<w:rPr><w:rFonts w:eastAsia=\"Mincho\" w:ascii=\"New\" w:hAnsi=\"New\"/></w:rPr>"},
        {"font with markup characters", "<w:r/>",
         [](DOCXRunProperties* p) { p->SetFont(String::literal(u"A&B \"<&lt;>\"").get()); },
         "<w:rPr><w:rFonts w:ascii=\"A&amp;B &quot;&lt;&amp;lt;&gt;&quot;\" w:hAnsi=\"A&amp;B "
         "&quot;&lt;&amp;lt;&gt;&quot;\"/></w:rPr>"},
        {"no font", "<w:r><w:rPr><w:rFonts w:ascii=\"Old\"/><w:b/></w:rPr></w:r>",
         [](DOCXRunProperties* p) { p->SetFont(nullptr); }, "<w:rPr><w:b/></w:rPr>"},
        {"size in half-points, truncated", "<w:r/>", [](DOCXRunProperties* p) { p->SetFontSize(10.75); },
         "<w:rPr><w:sz w:val=\"21\"/><w:szCs w:val=\"21\"/></w:rPr>"},
        {"size over both", "<w:r><w:rPr><w:szCs w:val=\"40\"/><w:sz w:val=\"40\"/></w:rPr></w:r>",
         [](DOCXRunProperties* p) { p->SetFontSize(11); }, "<w:rPr><w:szCs w:val=\"22\"/><w:sz w:val=\"22\"/></w:rPr>"},
        {"no size", "<w:r><w:rPr><w:sz w:val=\"40\"/><w:b/><w:szCs w:val=\"40\"/></w:rPr></w:r>",
         [](DOCXRunProperties* p) { p->SetFontSize(0); }, "<w:rPr><w:b/></w:rPr>"},
        {"a negative size stops at 0", "<w:r/>", [](DOCXRunProperties* p) { p->SetFontSize(-3); },
         "<w:rPr><w:sz w:val=\"0\"/><w:szCs w:val=\"0\"/></w:rPr>"},
        {"bold", "<w:r/>", [](DOCXRunProperties* p) { p->SetBold(true); }, "<w:rPr><w:b/></w:rPr>"},
        {"bold over a kept off", "<w:r><w:rPr><w:b w:val=\"0\"/></w:rPr></w:r>",
         [](DOCXRunProperties* p) { p->SetBold(true); }, "<w:rPr><w:b/></w:rPr>"},
        {"bold over a kept on", "<w:r><w:rPr><w:b w:val=\"1\"/></w:rPr></w:r>",
         [](DOCXRunProperties* p) { p->SetBold(true); }, "<w:rPr><w:b w:val=\"1\"/></w:rPr>"},
        {"not bold", "<w:r><w:rPr><w:b/></w:rPr></w:r>", [](DOCXRunProperties* p) { p->SetBold(false); }, "<w:rPr/>"},
        {"italic over a kept off", "<w:r><w:rPr><w:i w:val=\"false\"/></w:rPr></w:r>",
         [](DOCXRunProperties* p) { p->SetItalic(true); }, "<w:rPr><w:i/></w:rPr>"},
        {"any underline is single", "<w:r/>", [](DOCXRunProperties* p) { p->SetUnderlineStyle(12); },
         "<w:rPr><w:u w:val=\"single\"/></w:rPr>"},
        {"underline over a kept none", "<w:r><w:rPr><w:u w:val=\"none\"/></w:rPr></w:r>",
         [](DOCXRunProperties* p) { p->SetUnderlineStyle(1); }, "<w:rPr><w:u w:val=\"single\"/></w:rPr>"},
        {"underline over a kept double", "<w:r><w:rPr><w:u w:val=\"double\"/></w:rPr></w:r>",
         [](DOCXRunProperties* p) { p->SetUnderlineStyle(1); }, "<w:rPr><w:u w:val=\"double\"/></w:rPr>"},
        {"no underline", "<w:r><w:rPr><w:u w:val=\"double\"/></w:rPr></w:r>",
         [](DOCXRunProperties* p) { p->SetUnderlineStyle(0); }, "<w:rPr/>"},
        {"colour and highlight", "<w:r/>",
         [](DOCXRunProperties* p) {
             // Both end up in the same "w:rPr", which the first call creates and the second has to
             // find again, in the order of the calls.
             p->SetColor(String::literal(u"FF0000").get());
             p->SetHighlight(String::literal(u"yellow").get());
         },
         "<w:rPr><w:color w:val=\"FF0000\"/><w:highlight w:val=\"yellow\"/></w:rPr>"},
        {"no colour", "<w:r><w:rPr><w:color w:val=\"FF0000\"/></w:rPr></w:r>",
         [](DOCXRunProperties* p) { p->SetColor(nullptr); }, "<w:rPr/>"},
        {"no proofing", "<w:r/>", [](DOCXRunProperties* p) { p->SetNoProof(true); }, "<w:rPr><w:noProof/></w:rPr>"},
        {"strike", "<w:r/>", [](DOCXRunProperties* p) { p->SetStrike(true); }, "<w:rPr><w:strike/></w:rPr>"},
        {"strike over a kept off", "<w:r><w:rPr><w:strike w:val=\"false\"/></w:rPr></w:r>",
         [](DOCXRunProperties* p) { p->SetStrike(true); }, "<w:rPr><w:strike/></w:rPr>"},
        // Off is written, so that a strike of the run's style does not show through.
        {"no strike", "<w:r><w:rPr><w:strike/></w:rPr></w:r>", [](DOCXRunProperties* p) { p->SetStrike(false); },
         "<w:rPr><w:strike w:val=\"0\"/></w:rPr>"},
        {"right to left twice", "<w:r/>",
         [](DOCXRunProperties* p) {
             p->SetRunRTL(true);
             // The second call must find the element the first one made; adding another would
             // leave two "w:rtl" in the run.
             p->SetRunRTL(true);
         },
         "<w:rPr><w:rtl/></w:rPr>"},
        {"left to right", "<w:r><w:rPr><w:rtl/></w:rPr></w:r>", [](DOCXRunProperties* p) { p->SetRunRTL(false); },
         "<w:rPr/>"},
    };
    for (const Case& c : cases) {
        Ref<XMLDocument> fragment = ParseDOCXFragment(c.run);
        XMLTag* r = fragment->GetRootTag();
        Ref<DOCXRun> run = RunOver(r);
        DOCXRunProperties* properties = run->GetRunProperties();
        // The getters below then answer from the same object that was changed, so what it keeps is
        // compared with what it wrote.
        c.set(properties);
        EXPECT_EQ(WrittenChildren(r), c.written) << c.name;
        // A second run over the same element starts with nothing cached, so its answers come from
        // the XML as it now stands.
        Ref<DOCXRun> reread = RunOver(r);
        DOCXRunProperties* again = reread->GetRunProperties();
        // The flag is only a place for the getters to write to; the values are what is compared.
        // Size is left out, as it may differ by design: 10.75 is written as 21 half-points and
        // reads back as 10.5.
        bool set = false;
        EXPECT_EQ(again->GetBold(&set), properties->GetBold(&set)) << c.name;
        EXPECT_EQ(again->GetItalic(&set), properties->GetItalic(&set)) << c.name;
        EXPECT_EQ(again->GetStrike(&set), properties->GetStrike(&set)) << c.name;
        // Compared as on or off, because the style itself can differ. Setting 12 writes "single",
        // which reads as 1, and setting 1 over a kept "double" leaves an element that reads as 12.
        EXPECT_EQ(again->GetUnderlineStyle(&set) != 0, properties->GetUnderlineStyle(&set) != 0) << c.name;
        EXPECT_EQ(Utf8Of(again->GetFont_()), Utf8Of(properties->GetFont_())) << c.name;
        EXPECT_EQ(Utf8Of(again->GetColor_()), Utf8Of(properties->GetColor_())) << c.name;
    }
}

// A style's run properties have no run: their setters change only what they cache.
TEST(DOCXRunProperties, WithoutARunNothingIsWritten) {
    auto properties = make<DOCXRunProperties>();
    properties->SetBold(true);
    properties->SetFontSize(9);
    properties->SetFont(String::literal(u"Serif").get());
    properties->SetRunRTL(true);
    EXPECT_EQ(properties->m_pXMLPropertiesTag, nullptr);
    bool set = false;
    // The flag is optional: a caller who wants the value alone may pass null.
    EXPECT_TRUE(properties->GetBold(nullptr));
    // The size comes back in points as it was set, with no trip through half-points, and counts as
    // set although no element holds it.
    EXPECT_EQ(properties->GetFontSize(&set), 9.0);
    EXPECT_TRUE(set);
    EXPECT_EQ(Utf8Of(properties->GetFont_()), "Serif");
    // There is no element to take a prefix from, so the usual "w" is answered.
    EXPECT_EQ(Utf8Of(properties->GetNamespace()), "w");
}

// This setter takes three states, -1 for no element, 0 for off and 1 for on, and writes "w:bidi".
// It is separate from SetRunRTL, which takes a bool and writes "w:rtl".
TEST(DOCXPropertiesBase, RightToLeftElement) {
    Ref<XMLDocument> fragment = ParseDOCXFragment("<w:r><w:rPr/></w:r>");
    XMLTag* r = fragment->GetRootTag();
    Ref<DOCXRun> run = RunOver(r);
    DOCXRunProperties* properties = run->GetRunProperties();
    EXPECT_EQ(properties->GetRTL(), -1);
    // Off is written out as "0" here, not expressed by leaving the element out, since a missing
    // element already means -1.
    properties->SetRTL(0);
    EXPECT_EQ(WrittenChildren(r), "<w:rPr><w:bidi w:val=\"0\"/></w:rPr>");
    EXPECT_EQ(properties->GetRTL(), 0);
    // Going from off to on reuses the element and drops its value, so there is still one "w:bidi".
    properties->SetRTL(1);
    EXPECT_EQ(WrittenChildren(r), "<w:rPr><w:bidi/></w:rPr>");
    EXPECT_EQ(properties->GetRTL(), 1);
    // Changes the attribute behind the setter's back. Bold and italic take "false" as off, but
    // this getter does not, so the two readings must not be merged without care.
    properties->m_pXMLRTLTag->SetAttribute(String::literal(u"w:val").get(), String::literal(u"false").get());
    EXPECT_EQ(properties->GetRTL(), 1) << "only \"0\" is off";
    // Removes "w:bidi" but keeps the "w:rPr" that held it, even when that is left empty.
    properties->SetRTL(-1);
    EXPECT_EQ(WrittenChildren(r), "<w:rPr/>");
    EXPECT_EQ(properties->GetRTL(), -1);
}

}  // namespace
}  // namespace tsr
