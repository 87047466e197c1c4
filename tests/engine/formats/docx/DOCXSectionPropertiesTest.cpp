// Section properties over parsed "sectPr" elements: what counts as a section, which references
// are read, and where the setters put and remove elements.
#include <gtest/gtest.h>

#include <string>

#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXSectionProperties.h"
#include "tests/engine/formats/docx/DOCXFragments.h"

namespace tsr {
namespace {

using testing::ParseDOCXFragment;
using testing::Utf8Of;
using testing::WrittenChildren;

// The final section properties of a body holding the children.
struct ParsedSection {
    // Wraps the children in a body, makes that body the container of a main document that belongs
    // to no package, and asks the main document for its section. The container tag has to be set
    // before GetSectionProperties is called, since it is what ties the main document to the parsed
    // body.
    explicit ParsedSection(const std::string& children)
        : document(ParseDOCXFragment("<w:body>" + children + "</w:body>")), main(make<DOCXMainDocument>()) {
        main->m_pXMLContainerTag = document->GetRootTag();
        section = main->GetSectionProperties();
    }
    // Writes what the body holds and not the body itself, so expected strings begin at the
    // paragraph or the sectPr.
    std::string written() const { return WrittenChildren(document->GetRootTag()); }

    // The section is a plain pointer obtained from main, and main's container tag points into
    // document, so the fixture holds both for as long as a test uses the section.
    Ref<XMLDocument> document;
    Ref<DOCXMainDocument> main;
    DOCXSectionProperties* section;
};

// HasProperties is narrower than "sectPr has children": bidi, titlePg and pgNumType do not count,
// nor does a header reference whose type is missing or is spelt "Default" instead of "default".
TEST(DOCXSectionProperties, OnlyReadElementsMakeASection) {
    struct Case {
        const char* children;
        bool hasProperties;
    };
    for (const Case& c : {Case{"<w:sectPr><w:bidi/></w:sectPr>", false},
                          Case{"<w:sectPr><w:titlePg/><w:pgNumType w:start=\"1\"/></w:sectPr>", false},
                          Case{"<w:sectPr><w:headerReference r:id=\"rId1\"/></w:sectPr>", false},
                          Case{"<w:sectPr><w:headerReference w:type=\"Default\" r:id=\"rId1\"/></w:sectPr>", false},
                          Case{"<w:sectPr><w:type w:val=\"continuous\"/></w:sectPr>", true},
                          Case{"<w:sectPr><w:docGrid w:linePitch=\"360\"/></w:sectPr>", true}}) {
        ParsedSection f(c.children);
        EXPECT_EQ(f.section->HasProperties(), c.hasProperties) << c.children;
    }
    // Not counting is not the same as not being read: the bidi element that left HasProperties
    // false above still gives GetRTL its 1.
    ParsedSection bidi("<w:sectPr><w:bidi/></w:sectPr>");
    EXPECT_EQ(bidi.section->GetRTL(), 1);
}

TEST(DOCXSectionProperties, ReadsSizeMarginsColumnsReferencesAndKind) {
    ParsedSection f(
        "<w:sectPr><w:headerReference w:type=\"even\" r:id=\"rId2\"/><w:footerReference w:type=\"first\" "
        "r:id=\"rId3\"/>"
        "<w:headerReference w:type=\"default\" r:id=\"rId1\"/><w:headerReference w:type=\"default\" r:id=\"rId4\"/>"
        "<w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:top=\"1440\" w:right=\"1800\" w:gutter=\"0\"/>"
        "<w:cols w:num=\"2\" w:space=\"720\"/><w:type w:val=\"nextPage\"/></w:sectPr>");
    // A later element of a kind wins.
    EXPECT_EQ(Utf8Of(f.section->GetDefaultHeaderReference()), "rId4");
    EXPECT_EQ(Utf8Of(f.section->GetEvenHeaderReference()), "rId2");
    EXPECT_EQ(Utf8Of(f.section->GetFirstFooterReference()), "rId3");
    // The one footer here is of type first, and it does not stand in for the missing default.
    EXPECT_EQ(f.section->GetDefaultFooterReference(), nullptr);
    EXPECT_EQ(Utf8Of(f.section->GetColsNum()), "2");
    EXPECT_EQ(Utf8Of(f.section->GetType()), "nextPage");
    Ref<String> width, height, top, right, bottom, left, header, footer, gutter;
    ASSERT_TRUE(f.section->GetPageSize(&width, &height));
    EXPECT_EQ(Utf8Of(width) + "x" + Utf8Of(height), "12240x15840");
    ASSERT_TRUE(f.section->GetPageMargins(&top, &right, &bottom, &left, &header, &footer, &gutter));
    // Margins come back as the attributes' text. One absent attribute does not fail the call:
    // bottom is null, which Utf8Of prints as "(null)", while a gutter of "0" is a real value.
    EXPECT_EQ(Utf8Of(top) + " " + Utf8Of(right) + " " + Utf8Of(bottom) + " " + Utf8Of(gutter), "1440 1800 (null) 0");
    // Without a sectPr there is still a section object to ask, and its getters report false.
    ParsedSection none("<w:p/>");
    EXPECT_FALSE(none.section->GetPageSize(&width, &height));
    EXPECT_FALSE(none.section->GetPageMargins(&top, &right, &bottom, &left, &header, &footer, &gutter));
}

TEST(DOCXSectionProperties, SettersMakeSectPrAndPlaceTheirElements) {
    ParsedSection f("<w:p/>");
    f.section->SetType(String::literal(u"continuous").get());
    f.section->SetPageSize(String::literal(u"100").get(), nullptr);
    f.section->SetTopMargin(String::literal(u"5").get());
    // Each new element goes in front of those already there, so type, pgSz, pgMar were added in
    // that order and are written in reverse. The sectPr itself is made after the paragraph, and
    // the null height leaves no attribute.
    EXPECT_EQ(f.written(),
              "<w:p/><w:sectPr><w:pgMar w:top=\"5\"/><w:pgSz w:w=\"100\"/><w:type w:val=\"continuous\"/></w:sectPr>");
    EXPECT_TRUE(f.section->HasProperties());

    f.section->SetCols(String::literal(u"2").get(), String::literal(u"720").get());
    // The second call changes the same single cols element: num goes from 2 to 3, and the null
    // removes the space of 720.
    f.section->SetCols(String::literal(u"3").get(), nullptr);
    f.section->SetDefaultFooterReference(String::literal(u"rId9").get());
    // A reference opens the properties, ahead of the page setup, as the schema orders them.
    EXPECT_EQ(f.written(),
              "<w:p/><w:sectPr><w:footerReference w:type=\"default\" r:id=\"rId9\"/><w:cols w:num=\"3\"/>"
              "<w:pgMar w:top=\"5\"/><w:pgSz w:w=\"100\"/><w:type w:val=\"continuous\"/></w:sectPr>");

    // Null arguments remove elements, and the last one leaves an empty sectPr in the body, which
    // no longer counts as having properties.
    f.section->SetCols(nullptr, nullptr);
    f.section->SetPageSize(nullptr, nullptr);
    f.section->SetTopMargin(nullptr);
    f.section->SetType(nullptr);
    f.section->SetDefaultFooterReference(nullptr);
    EXPECT_EQ(f.written(), "<w:p/><w:sectPr/>");
    EXPECT_FALSE(f.section->HasProperties());
}

TEST(DOCXSectionProperties, ClearingAMarginKeepsPgMarWhileAttributesRemain) {
    ParsedSection f("<w:sectPr><w:pgMar w:top=\"1\" w:left=\"2\" w:header=\"3\"/></w:sectPr>");
    // With top and left cleared, header alone keeps the element.
    f.section->SetTopMargin(nullptr);
    f.section->SetLeftMargin(nullptr);
    EXPECT_EQ(f.written(), "<w:sectPr><w:pgMar w:header=\"3\"/></w:sectPr>");
    ParsedSection last("<w:sectPr><w:pgMar w:top=\"1\"/></w:sectPr>");
    last.section->SetTopMargin(nullptr);
    EXPECT_EQ(last.written(), "<w:sectPr/>");
    // The section must also drop its pointer to the removed element.
    EXPECT_FALSE(last.section->m_pXMLPageMarginsTag);
}

TEST(DOCXSectionProperties, ACopyEditsTheSameElementsWithoutOwningSectPr) {
    ParsedSection f("<w:sectPr><w:pgMar w:top=\"1\"/></w:sectPr>");
    Ref<DOCXSectionProperties> copy = f.section->copy();
    EXPECT_EQ(copy->m_pXMLPropertiesTag, nullptr);
    // The same element by address, not a clone, which is why the edit through the copy below shows
    // in the original body.
    EXPECT_EQ(copy->m_pXMLPageMarginsTag, f.section->m_pXMLPageMarginsTag);
    EXPECT_EQ(Utf8Of(copy->m_psTop), "1");
    EXPECT_EQ(copy->m_pDOCXMainDocument.get(), f.main.get());
    copy->SetTopMargin(String::literal(u"7").get());
    EXPECT_EQ(f.written(), "<w:sectPr><w:pgMar w:top=\"7\"/></w:sectPr>");
}

}  // namespace
}  // namespace tsr
