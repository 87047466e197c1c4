#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ooxml/DML_Tables.h"
#include "engine/ooxml/ElementParse.h"
#include "engine/ooxml/OpenXMLBase.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/charts/DML_Charts.h"
#include "tests/engine/containers/XMLTestSupport.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::U;
using xmltest::Utf8;
using xmltest::Write;

// An element class that recognises nothing and writes itself through the base under the name it
// was read with.
class KeptOnlyElement : public OpenXMLBase {
public:
    explicit KeptOnlyElement(XMLTag* tag) : OpenXMLBase(tag) {
        if (tag) {
            m_name = tag->GetName_();
            m_psTagName = m_name.get();
        }
    }

private:
    Ref<String> m_name;
};

// The element written as the last child of the parent, which must outlive the element's use of
// what it wrote.
std::string WrittenUnder(XMLTag* parent, OpenXMLBase& element) {
    const uint32_t before = parent->GetSubTagCount();
    element.CreateXMLTag(parent);
    EXPECT_EQ(parent->GetSubTagCount(), before + 1);
    if (!element.m_pXMLTag) return "<nothing written>";
    EXPECT_EQ(parent->GetSubTag(before), element.m_pXMLTag);
    return Write(element.m_pXMLTag, -1);
}

Ref<XMLTag> NewParentTag() { return make<XMLTag>(U("parent"), false, false); }

TEST(OpenXMLBase, ValueTakenAndOtherAttributesKeptInOrder) {
    struct Case {
        const char* name;
        const char* xml;
        const char* val;  // null: no value
        uint32_t kept;
        const char* written;
    };
    const Case cases[] = {
        {"val then two others", "<a:e val=\"1\" b=\"2\" c=\"3\"/>", "1", 2, "<a:e val=\"1\" b=\"2\" c=\"3\"/>"},
        {"val written first wherever it was read", "<a:e c=\"3\" val=\"1\" b=\"2\"/>", "1", 2,
         "<a:e val=\"1\" c=\"3\" b=\"2\"/>"},
        {"a prefixed val is not the value", "<w:e w:val=\"x\"/>", nullptr, 1, "<w:e w:val=\"x\"/>"},
        {"entities decoded in the value and encoded again on writing", "<e val=\"a&amp;b&lt;\" x=\"&quot;\"/>", "a&b<",
         1, "<e val=\"a&amp;b&lt;\" x=\"&quot;\"/>"},
        {"kept attribute written as it was stored", "<e q='it&apos;s'/>", nullptr, 1, "<e q='it&apos;s'/>"},
        {"empty val is a value", "<e val=\"\"/>", "", 0, "<e val=\"\"/>"},
        {"nothing at all", "<e/>", nullptr, 0, "<e/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<XMLDocument> document = Parse(c.xml);
        ASSERT_TRUE(document);
        KeptOnlyElement element(document->GetRootTag());
        element.Parse(nullptr);
        Ref<XMLTag> parent = NewParentTag();
        EXPECT_EQ(Utf8(element.m_psVal_.get()), c.val ? c.val : "<null>");
        EXPECT_EQ(element.m_pUnrecognisedAttributes.count(), c.kept);
        EXPECT_EQ(element.GetUnrecognisedAttributes() != nullptr, c.kept > 0);
        EXPECT_EQ(WrittenUnder(parent.get(), element), c.written);
    }
}

TEST(OpenXMLBase, LaterValReplacesEarlier) {
    // A parsed document cannot hold the same attribute twice, so the element is built by hand.
    Ref<XMLTag> tag = make<XMLTag>(U("a:e"), false, false);
    tag->AddAttribute(U("val"), U("first"));
    tag->AddAttribute(U("other"), U("o"));
    tag->AddAttribute(U("val"), U("second"));
    KeptOnlyElement element(tag.get());
    element.Parse(nullptr);
    EXPECT_EQ(Utf8(element.m_psVal_.get()), "second");
    ASSERT_EQ(element.m_pUnrecognisedAttributes.count(), 1u);
    Ref<XMLTag> parent = NewParentTag();
    EXPECT_EQ(WrittenUnder(parent.get(), element), "<a:e val=\"second\" other=\"o\"/>");
}

TEST(OpenXMLBase, KeptChildIsWrittenAsTheSameObjectWithItsSubtree) {
    Ref<XMLDocument> document = Parse("<a:e><a:x n=\"1\"><a:y>t</a:y></a:x><b:z/>tail</a:e>");
    ASSERT_TRUE(document);
    XMLTag* root = document->GetRootTag();
    KeptOnlyElement element(root);
    element.Parse(nullptr);
    ASSERT_EQ(element.m_pUnrecognisedSubTags.count(), 2u);
    EXPECT_EQ(element.m_pUnrecognisedSubTags[0], root->GetSubTag(0));
    EXPECT_EQ(element.m_pUnrecognisedSubTags[1], root->GetSubTag(1));

    Ref<XMLTag> parent = NewParentTag();
    EXPECT_EQ(WrittenUnder(parent.get(), element), "<a:e><a:x n=\"1\"><a:y>t</a:y></a:x><b:z/></a:e>");
    XMLTag* written = element.m_pXMLTag;
    ASSERT_NE(written, root);
    EXPECT_EQ(written->GetSubTag(0), root->GetSubTag(0));
    EXPECT_EQ(written->GetSubTag(1), root->GetSubTag(1));
    // Shared, not moved: the tree read from still holds its children.
    EXPECT_EQ(root->GetSubTagCount(), 2u);
}

// Kept items are borrowed from the tree; whoever keeps the elements may still drop the document
// (a chart keeps its parsed part, not the part's document). Run under the memory checker, a kept
// item freed with the document fails here.
TEST(OpenXMLBase, KeptItemsOutliveTheDocument) {
    {
        // Kept by the outermost parse and by the parse of a child element below it.
        Ref<XMLDocument> document =
            Parse("<a:tcPr marL=\"1\" x=\"2\"><a:lnL w=\"3\"><a:solidFill/></a:lnL><a:odd/></a:tcPr>");
        ASSERT_TRUE(document);
        const Ref<DML_21_1_3_tcPr> cell = DML_21_1_3_tcPr::ParseTcPr(document->GetRootTag(), nullptr);
        document = nullptr;
        ASSERT_TRUE(cell->m_lnL);
        ASSERT_EQ(cell->m_lnL->m_pUnrecognisedSubTags.count(), 1u);
        EXPECT_EQ(Write(cell->m_lnL->m_pUnrecognisedSubTags[0], -1), "<a:solidFill/>");
        ASSERT_EQ(cell->m_lnL->m_pUnrecognisedAttributes.count(), 1u);
        EXPECT_EQ(Utf8(cell->m_lnL->m_pUnrecognisedAttributes[0]->GetName_().get()), "w");
        ASSERT_EQ(cell->m_pUnrecognisedAttributes.count(), 1u);
        EXPECT_EQ(Utf8(cell->m_pUnrecognisedAttributes[0]->GetName_().get()), "x");
        EXPECT_EQ(Utf8(cell->m_pXMLTag->GetName_().get()), "a:tcPr");
    }
    {
        // A child element kept on its own, once the root element and the document are gone.
        Ref<XMLDocument> document = Parse("<a:tcPr><a:lnL w=\"3\"><a:solidFill/></a:lnL></a:tcPr>");
        ASSERT_TRUE(document);
        Ref<DML_21_1_3_tcPr> cell = DML_21_1_3_tcPr::ParseTcPr(document->GetRootTag(), nullptr);
        ASSERT_TRUE(cell->m_lnL);
        const Ref<OpenXMLBase> edge = cell->m_lnL;
        cell = nullptr;
        document = nullptr;
        ASSERT_EQ(edge->m_pUnrecognisedSubTags.count(), 1u);
        EXPECT_EQ(Write(edge->m_pUnrecognisedSubTags[0], -1), "<a:solidFill/>");
        ASSERT_EQ(edge->m_pUnrecognisedAttributes.count(), 1u);
        EXPECT_EQ(Utf8(edge->m_pUnrecognisedAttributes[0]->GetName_().get()), "w");
        EXPECT_EQ(Utf8(edge->m_pXMLTag->GetName_().get()), "a:lnL");
    }
    {
        // Kept by an element made on the stack while a build over the tree runs: no build's
        // region holds it, so it holds the tree itself.
        Ref<XMLDocument> document = Parse("<a:e k=\"1\"><a:x><a:y/></a:x></a:e>");
        ASSERT_TRUE(document);
        XMLTag* root = document->GetRootTag();
        KeptOnlyElement element(root->GetSubTag(0));
        {
            const OpenXMLTreeParse build(root);
            element.ParseAttribute(root->m_pAttributes[0], nullptr);
            element.ParseSubTag(root->GetSubTag(0), nullptr);
        }
        document = nullptr;
        ASSERT_EQ(element.m_pUnrecognisedSubTags.count(), 1u);
        EXPECT_EQ(Write(element.m_pUnrecognisedSubTags[0], -1), "<a:x><a:y/></a:x>");
        ASSERT_EQ(element.m_pUnrecognisedAttributes.count(), 1u);
        EXPECT_EQ(Utf8(element.m_pUnrecognisedAttributes[0]->GetName_().get()), "k");
    }
    {
        // Kept by hooks called on their own, with no parse holding the tree.
        Ref<XMLDocument> document = Parse("<a:e k=\"1\"><a:x><a:y/></a:x></a:e>");
        ASSERT_TRUE(document);
        KeptOnlyElement element(document->GetRootTag());
        element.ParseAttribute(document->GetRootTag()->m_pAttributes[0], nullptr);
        element.ParseSubTag(document->GetRootTag()->GetSubTag(0), nullptr);
        document = nullptr;
        ASSERT_EQ(element.m_pUnrecognisedSubTags.count(), 1u);
        EXPECT_EQ(Write(element.m_pUnrecognisedSubTags[0], -1), "<a:x><a:y/></a:x>");
        ASSERT_EQ(element.m_pUnrecognisedAttributes.count(), 1u);
        EXPECT_EQ(Utf8(element.m_pUnrecognisedAttributes[0]->GetName_().get()), "k");
    }
}

TEST(OpenXMLBase, TextReadOutlivesTheTreeAndTheDocument) {
    // The strings a build reads are cut from its region: each must stay whole once the elements
    // and the document that region served are gone.
    Ref<XMLDocument> document = Parse(
        "<a:tc gridSpan=\"2\" rowSpan=\"x&amp;y\" hMerge=\"\"><a:tcPr marL=\"a longer value than most\"/></a:tc>");
    ASSERT_TRUE(document);
    Ref<DML_21_1_3_tc> cell = DML_21_1_3_tc::ParseTc(document->GetRootTag(), nullptr);
    ASSERT_TRUE(cell->m_tcPr);
    const Ref<String> span = cell->m_psGridSpan, rowSpan = cell->m_psRowSpan, merge = cell->m_psHMerge;
    const Ref<String> margin = cell->m_tcPr->m_psMarL;
    cell = nullptr;

    Ref<XMLDocument> valued = Parse("<a:e val=\"v &lt;1&gt;\"/>");
    Ref<KeptOnlyElement> element = ParseOpenXMLElement<KeptOnlyElement>(valued->GetRootTag(), nullptr);
    const Ref<String> value = element->m_psVal_;
    element = nullptr;

    Ref<XMLDocument> formula = Parse("<c:f>Data!$A$1:$A$20 &amp; more</c:f>");
    Ref<DML_21_2_f> reference = DML_21_2_f::ParseF(formula->GetRootTag(), nullptr);
    const Ref<String> text = reference->m_psCText;
    reference = nullptr;

    document = nullptr;
    valued = nullptr;
    formula = nullptr;
    EXPECT_EQ(Utf8(span.get()), "2");
    EXPECT_EQ(Utf8(rowSpan.get()), "x&y");
    ASSERT_TRUE(merge) << "an empty value is an empty string, never null";
    EXPECT_EQ(Utf8(merge.get()), "");
    EXPECT_EQ(Utf8(margin.get()), "a longer value than most");
    EXPECT_EQ(Utf8(value.get()), "v <1>");
    EXPECT_EQ(Utf8(text.get()), "Data!$A$1:$A$20 & more");
}

TEST(OpenXMLBase, NullElementAndNullParent) {
    KeptOnlyElement nothing(nullptr);
    nothing.Parse(nullptr);
    nothing.ParseCText(nullptr);
    EXPECT_FALSE(nothing.m_psVal_);
    EXPECT_FALSE(nothing.m_psCText_);
    EXPECT_EQ(nothing.GetCTextAsNumber(), 0);
    EXPECT_EQ(nothing.GetUnrecognisedAttributes(), nullptr);
    EXPECT_EQ(nothing.GetUnrecognisedSubTags(), nullptr);

    Ref<XMLDocument> document = Parse("<a:e val=\"1\" k=\"2\"><a:c/></a:e>");
    KeptOnlyElement element(document->GetRootTag());
    element.Parse(nullptr);
    element.CreateXMLTag(nullptr);
    EXPECT_EQ(element.m_pXMLTag, nullptr);
    element.CreateBooleanValXMLTag(U("a:b"), true, nullptr);
    EXPECT_EQ(element.m_pXMLTag, nullptr);
    element.CreateCTextXMLTag(U("a:t"), U("x"), nullptr);
    EXPECT_EQ(element.m_pXMLTag, nullptr);

    // A class that never set its name writes nothing rather than a nameless element.
    OpenXMLBase unnamed(document->GetRootTag());
    Ref<XMLTag> parent = NewParentTag();
    unnamed.CreateXMLTag(parent.get());
    EXPECT_EQ(unnamed.m_pXMLTag, nullptr);
    EXPECT_EQ(parent->GetSubTagCount(), 0u);
}

TEST(OpenXMLBase, ValueForms) {
    struct Case {
        const char* name;
        void (*write)(OpenXMLBase&, XMLTag*);
        const char* val;
        const char* written;
    };
    const Case cases[] = {
        {"boolean false", [](OpenXMLBase& e, XMLTag* p) { e.CreateBooleanValXMLTag(U("a:b"), false, p); }, "0",
         "<a:b val=\"0\"/>"},
        {"boolean true", [](OpenXMLBase& e, XMLTag* p) { e.CreateBooleanValXMLTag(U("a:b"), true, p); }, "1",
         "<a:b val=\"1\"/>"},
        {"negative number", [](OpenXMLBase& e, XMLTag* p) { e.CreateNumberValXMLTag(U("a:n"), -60000, p); }, "-60000",
         "<a:n val=\"-60000\"/>"},
        {"text needing escapes", [](OpenXMLBase& e, XMLTag* p) { e.CreateValXMLTag(U("a:v"), U("x<\"y\"&"), p); },
         "x<\"y\"&", "<a:v val=\"x&lt;&quot;y&quot;&amp;\"/>"},
        {"null value", [](OpenXMLBase& e, XMLTag* p) { e.CreateValXMLTag(U("a:v"), nullptr, p); }, nullptr,
         "<a:v val=\"\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<XMLTag> parent = NewParentTag();
        parent->CreateSubTag(U("first"), false);
        OpenXMLBase element(nullptr);
        element.m_psVal_ = U("old");
        c.write(element, parent.get());
        EXPECT_EQ(Utf8(element.m_psVal_.get()), c.val ? c.val : "<null>");
        ASSERT_EQ(parent->GetSubTagCount(), 2u);
        EXPECT_EQ(parent->GetSubTag(1), element.m_pXMLTag);
        EXPECT_EQ(Write(element.m_pXMLTag, -1), c.written);
    }
}

// The hooks' name tests, against names held each way an item holds one: a slice of the parsed text,
// a name the program set, and a slice of a buffer of the program's. A literal and a view must agree.
TEST(OpenXMLBase, NameTestsMatchTheWholeNameAsHeld) {
    Ref<XMLDocument> document = Parse("<c:ptCount><c:pt c:p=\"1\"/><c:ptX/><a:pt/><c:p/></c:ptCount>");
    ASSERT_TRUE(document);
    XMLTag* root = document->GetRootTag();
    ASSERT_EQ(root->GetSubTagCount(), 4u);
    Ref<XMLTag> renamed = make<XMLTag>(U("c:ptX"), false, false);
    renamed->SetName(U("c:pt"));
    const char16_t programBuffer[] = u"xx c:pt yy";
    Ref<XMLTag> sliced = make<XMLTag>(programBuffer, 3u, 4u, false, false);
    Ref<XMLTag> emptyName = make<XMLTag>(U(""), false, false);
    struct Case {
        const char* name;
        const XMLItem* item;
        bool pt;  // Is(u"c:pt")
        bool ptCount;  // Is(u"c:ptCount")
    };
    const Case cases[] = {
        {"parsed, equal", root->GetSubTag(0), true, false},
        {"parsed, one unit longer", root->GetSubTag(1), false, false},
        {"parsed, same length, other prefix", root->GetSubTag(2), false, false},
        {"parsed, a prefix of the name tested", root->GetSubTag(3), false, false},
        {"parsed attribute, prefixed", root->GetSubTag(0)->m_pAttributes[0], false, false},
        {"parsed, longer name tested after a shorter", root, false, true},
        {"set by the program", renamed.get(), true, false},
        {"a slice of the program's buffer", sliced.get(), true, false},
        {"empty name", emptyName.get(), false, false},
        {"no item", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ElementParse::ItemName name(c.item);
        EXPECT_EQ(name.Is(u"c:pt"), c.pt);
        EXPECT_EQ(name.Is(u"c:ptCount"), c.ptCount);
        EXPECT_EQ(name.Is(u"c:pt"), c.pt) << "asked again";
        EXPECT_EQ(name.Is(std::u16string_view(u"c:pt")), c.pt);
        EXPECT_EQ(ElementParse::NameIs(c.item, u"c:ptCount"), c.ptCount);
        EXPECT_FALSE(name.Is(u"c:pu"));
    }
    EXPECT_TRUE(ElementParse::ItemName(emptyName.get()).Is(u""));
    EXPECT_FALSE(ElementParse::ItemName(nullptr).Is(u""));
}

// An attribute's integer, plain digits and otherwise, read exactly as the general reader reads the
// same text.
TEST(OpenXMLBase, AttributeNumbersReadAsTheGeneralReaderReadsThem) {
    struct Case {
        const char* value;
        int32_t number;
    };
    const Case cases[] = {
        {"7", 7},
        {"007", 7},
        {"123456789", 123456789},  // the most digits read without the general reader
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},  // beyond int32_t: the limit
        {"-1", -1},
        {"+5", 5},
        {" 5", 5},
        {"5x", 5},
        {"x5", 0},
        {"", 0},
        {"1&#48;", 10},  // a character reference is decoded first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string xml = std::string("<c:pt idx=\"") + c.value + "\"/>";
        Ref<XMLDocument> document = Parse(xml.c_str());
        ASSERT_TRUE(document);
        const XMLAttribute* attribute = document->GetRootTag()->m_pAttributes[0];
        EXPECT_EQ(ElementParse::NumberValue(attribute), c.number);
        EXPECT_EQ(ElementParse::UnsignedValue(attribute), static_cast<uint32_t>(c.number));
        Ref<String> decoded;
        EXPECT_EQ(ElementParse::NumberValue(attribute),
                  OpenXMLHelper::NumberFromText(OpenXMLHelper::attributeTextInPlace(attribute, &decoded)));
    }
    EXPECT_EQ(ElementParse::NumberValue(nullptr), 0);
}

TEST(OpenXMLBase, CharacterText) {
    struct Case {
        const char* xml;
        const char* text;
        int32_t number;
    };
    const Case cases[] = {
        {"<a:t>42 &amp; more</a:t>", "42 & more", 42},
        {"<a:t>-7</a:t>", "-7", -7},
        {"<a:t>none</a:t>", "none", 0},
        {"<a:t/>", "", 0},  // the tree answers an empty element's text as empty
        {"<a:t><![CDATA[5 &amp; <b>]]></a:t>", "5 &amp; <b>", 5},  // literal: nothing decoded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLDocument> document = Parse(c.xml);
        OpenXMLBase element(document->GetRootTag());
        element.Parse(nullptr);
        EXPECT_FALSE(element.m_psCText_) << "Parse leaves the text to ParseCText";
        element.ParseCText(nullptr);
        EXPECT_EQ(Utf8(element.m_psCText_.get()), c.text);
        EXPECT_EQ(element.GetCTextAsNumber(), c.number);
    }

    Ref<XMLTag> parent = NewParentTag();
    OpenXMLBase writer(nullptr);
    writer.CreateCTextXMLTag(U("a:t"), U("a<b & c"), parent.get());
    EXPECT_EQ(Write(writer.m_pXMLTag, -1), "<a:t>a&lt;b &amp; c</a:t>");
    writer.CreateCTextXMLTag(U("a:t"), nullptr, parent.get());
    EXPECT_EQ(Write(writer.m_pXMLTag, -1), "<a:t/>");
    EXPECT_EQ(parent->GetSubTagCount(), 2u);
}

// --- an element class written the way the generated ones are ------------------------------

// A value-only colour element: everything goes through the base.
class ExampleSrgbClr : public DrawingMLBase {
public:
    explicit ExampleSrgbClr(XMLTag* tag) : DrawingMLBase(tag) { m_psTagName = TagName(); }
    static const String* TagName() {
        static const Ref<String> name = String::literal(u"a:srgbClr");
        return name.get();
    }
    static Ref<ExampleSrgbClr> ParseSrgbClr(XMLTag* tag, Object* context) {
        return ParseOpenXMLElement<ExampleSrgbClr>(tag, context);
    }
};

// A shadow with one recognised attribute and one recognised child; the rest is kept.
class ExampleOuterShdw : public DrawingMLBase {
public:
    explicit ExampleOuterShdw(XMLTag* tag) : DrawingMLBase(tag) { m_psTagName = TagName(); }
    static const String* TagName() {
        static const Ref<String> name = String::literal(u"a:outerShdw");
        return name.get();
    }
    static Ref<ExampleOuterShdw> ParseOuterShdw(XMLTag* tag, Object* context) {
        return ParseOpenXMLElement<ExampleOuterShdw>(tag, context);
    }

    bool ParseAttribute(XMLAttribute* attribute, Object* context) override {
        if (attribute->MatchName(std::u16string_view(u"blurRad"))) {
            m_bHasBlurRad = true;
            m_iBlurRad = OpenXMLHelper::NumberFromString(attribute->GetUnquotedValue(true).get());
            return true;
        }
        return DrawingMLBase::ParseAttribute(attribute, context);
    }
    bool ParseSubTag(XMLTag* tag, Object* context) override {
        if (tag->MatchName(std::u16string_view(u"a:srgbClr"))) {
            m_srgbClr = ExampleSrgbClr::ParseSrgbClr(tag, context);
            return true;
        }
        return DrawingMLBase::ParseSubTag(tag, context);
    }
    void AddAttributes() override {
        if (m_bHasBlurRad) OpenXMLHelper::SetAttributeNumber(m_pXMLTag, U("blurRad"), m_iBlurRad);
        DrawingMLBase::AddAttributes();
    }
    void AddSubTags() override {
        if (m_srgbClr) m_srgbClr->CreateXMLTag(m_pXMLTag);
        DrawingMLBase::AddSubTags();
    }

    bool m_bHasBlurRad = false;
    int32_t m_iBlurRad = 0;
    Ref<ExampleSrgbClr> m_srgbClr;
};

TEST(OpenXMLBase, ExampleElementClassReadsAndWritesBack) {
    struct Case {
        const char* name;
        const char* xml;
        const char* written;
    };
    const Case cases[] = {
        {"recognised content first: written back unchanged",
         "<a:outerShdw blurRad=\"40000\" dist=\"23000\" algn=\"ctr\"><a:srgbClr val=\"000000\"><a:alpha "
         "val=\"35000\"/></a:srgbClr><a:ext uri=\"u\"/></a:outerShdw>",
         "<a:outerShdw blurRad=\"40000\" dist=\"23000\" algn=\"ctr\"><a:srgbClr val=\"000000\"><a:alpha "
         "val=\"35000\"/></a:srgbClr><a:ext uri=\"u\"/></a:outerShdw>"},
        {"kept content follows the recognised content",
         "<a:outerShdw dist=\"1\" blurRad=\"2\"><a:ext uri=\"u\"/><a:srgbClr "
         "val=\"FF0000\"/><a:prstClr/></a:outerShdw>",
         "<a:outerShdw blurRad=\"2\" dist=\"1\"><a:srgbClr val=\"FF0000\"/><a:ext "
         "uri=\"u\"/><a:prstClr/></a:outerShdw>"},
        {"nothing recognised", "<a:outerShdw/>", "<a:outerShdw/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<XMLDocument> document = Parse(c.xml);
        ASSERT_TRUE(document);
        Ref<ExampleOuterShdw> shadow = ExampleOuterShdw::ParseOuterShdw(document->GetRootTag(), nullptr);
        Ref<XMLTag> parent = NewParentTag();
        EXPECT_EQ(WrittenUnder(parent.get(), *shadow), c.written);
    }

    Ref<XMLDocument> document = Parse(cases[0].xml);
    Ref<ExampleOuterShdw> shadow = ExampleOuterShdw::ParseOuterShdw(document->GetRootTag(), nullptr);
    EXPECT_EQ(shadow->m_iBlurRad, 40000);
    ASSERT_TRUE(shadow->m_srgbClr);
    EXPECT_EQ(Utf8(shadow->m_srgbClr->m_psVal_.get()), "000000");
    EXPECT_EQ(shadow->m_srgbClr->m_pUnrecognisedSubTags.count(), 1u);
    EXPECT_EQ(shadow->m_pUnrecognisedAttributes.count(), 2u);
    EXPECT_EQ(shadow->m_pUnrecognisedSubTags.count(), 1u);

    // A field changed in the model shows in what is written; the kept content stays.
    shadow->m_iBlurRad = 12700;
    shadow->m_srgbClr->m_psVal_ = U("00FF00");
    Ref<XMLTag> parent = NewParentTag();
    EXPECT_EQ(WrittenUnder(parent.get(), *shadow),
              "<a:outerShdw blurRad=\"12700\" dist=\"23000\" algn=\"ctr\"><a:srgbClr val=\"00FF00\"><a:alpha "
              "val=\"35000\"/></a:srgbClr><a:ext uri=\"u\"/></a:outerShdw>");
}

// The child walk asks for children ahead of their visits; whatever it asks for, every child is
// visited once, in order: lists of every length around how far it looks ahead, children with and
// without lists of their own, a tree the program built, and a visit that adds a child.
TEST(OpenXMLBase, ChildWalkVisitsEveryChildOnceInOrder) {
    const auto visitedNames = [](const XMLTag* tag) {
        std::string names;
        OpenXMLForEachSubTag(tag, [&](XMLTag* child) { names += Utf8(child->GetName_().get()) + " "; });
        return names;
    };
    for (uint32_t count : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 9u}) {
        SCOPED_TRACE(count);
        std::string xml = "<r>", expected;
        for (uint32_t i = 0; i < count; ++i) {
            const std::string name = "c" + std::to_string(i);
            // Every other child has an attribute and a child of its own, the others no lists at all.
            xml += i % 2 ? "<" + name + "/>" : "<" + name + " a=\"1\"><x/></" + name + ">";
            expected += name + " ";
        }
        Ref<XMLDocument> document = Parse((xml + "</r>").c_str());
        ASSERT_TRUE(document);
        EXPECT_EQ(visitedNames(document->GetRootTag()), expected);

        Ref<XMLTag> built = NewParentTag();
        for (uint32_t i = 0; i < count; ++i) built->CreateSubTag(U(("c" + std::to_string(i)).c_str()).get(), false);
        EXPECT_EQ(visitedNames(built.get()), expected) << "built by the program";
    }

    Ref<XMLDocument> document = Parse("<r><a/><b/><c/><d/><e/></r>");
    ASSERT_TRUE(document);
    XMLTag* root = document->GetRootTag();
    std::string names;
    OpenXMLForEachSubTag(root, [&](XMLTag* child) {
        names += Utf8(child->GetName_().get()) + " ";
        if (names == "a ") root->CreateSubTag(U("added").get(), false);
    });
    EXPECT_EQ(names, "a b c d e added ");
}

}  // namespace
}  // namespace tsr
