#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ooxml/DML_Colors.h"
#include "engine/ooxml/DML_ElementBases.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/support/ElementConservation.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::U;
using xmltest::Utf8;

// Every field of an object tree, through the reflection table, as text: two trees read alike when
// their dumps are equal. Tags are named, not addressed, so dumps of two parses compare.
void dumpColorElement(const OpenXMLBase* element, std::string_view className, std::string& out) {
    out += std::string(className) + "{val=" + Utf8(element->m_psVal_.get());
    for (const testing::ReflectedClass* cls : testing::ReflectedChain(className)) {
        for (const testing::ReflectedField& field : cls->fields) {
            out += std::string(" ") + field.field + "=";
            if (field.kind == testing::ReflectedKind::Text) out += Utf8(field.text(element));
            if (field.kind == testing::ReflectedKind::Converted) out += std::to_string(field.converted(element));
            if (field.IsAttribute()) continue;
            for (const OpenXMLBase* child : field.objects(element)) dumpColorElement(child, field.elementClass, out);
        }
    }
    out += " keptAttributes=";
    if (OpenXMLKeptAttributes* kept = element->GetUnrecognisedAttributes()) {
        for (XMLAttribute* attribute : *kept) out += Utf8(attribute->GetName_().get()) + ",";
    } else {
        out += "null";
    }
    out += " keptChildren=";
    if (OpenXMLKeptSubTags* kept = element->GetUnrecognisedSubTags()) {
        for (XMLTag* tag : *kept) out += Utf8(tag->GetName_().get()) + ",";
    } else {
        out += "null";
    }
    out += "}";
}

std::string dumpOfColorElement(const OpenXMLBase* element, std::string_view className) {
    std::string out;
    dumpColorElement(element, className, out);
    return out;
}

const testing::ReflectedClass& reflectedColorClass(std::string_view name) {
    const testing::ReflectedClass* cls = testing::FindReflectedClass(name);
    EXPECT_NE(cls, nullptr) << name;
    static const testing::ReflectedClass none{};
    return cls ? *cls : none;
}

// The six colour models and the transforms, each made by its own factory.
std::vector<const testing::ReflectedClass*> colorElementClasses() {
    std::vector<const testing::ReflectedClass*> classes;
    for (const testing::ReflectedClass& cls : testing::ReflectedClasses()) {
        if (cls.parse && std::string_view(cls.name).starts_with("DML_20_1_2_3_")) classes.push_back(&cls);
    }
    return classes;
}

TEST(ColorElements, EveryClassIsThereWithItsFactory) {
    // Six models and 28 transforms; the transform claims of the colour base are the transforms.
    EXPECT_EQ(colorElementClasses().size(), 34u);
    const testing::ReflectedClass& base = reflectedColorClass("DML_20_1_2_3_ColorBase");
    ASSERT_EQ(base.fields.size(), 28u);
    for (const testing::ReflectedField& field : base.fields) {
        const testing::ReflectedClass& transform = reflectedColorClass(field.elementClass);
        EXPECT_EQ(std::u16string_view(transform.element), std::u16string_view(field.name)) << field.field;
        EXPECT_EQ(std::string_view(transform.base), "DML_20_1_Base") << field.field;
    }
}

// A null tag and a tag with nothing in it leave every field at its start: values null, no child
// objects, and the kept lists null rather than empty.
TEST(ColorElements, NullAndEmptyTagsLeaveEveryFieldInitial) {
    for (const testing::ReflectedClass* cls : colorElementClasses()) {
        SCOPED_TRACE(cls->name);
        const std::string element = String::create(std::u16string_view(cls->element))->toUTF8();
        Ref<XMLDocument> document = Parse(("<" + element + "/>").c_str());
        ASSERT_TRUE(document);
        for (XMLTag* tag : {static_cast<XMLTag*>(nullptr), document->GetRootTag()}) {
            Ref<OpenXMLBase> object = cls->parse(tag, nullptr);
            ASSERT_TRUE(object);
            EXPECT_EQ(object->m_pXMLTag, tag);
            for (const testing::ReflectedClass* chained : testing::ReflectedChain(cls->name)) {
                for (const testing::ReflectedField& field : chained->fields) {
                    if (field.kind == testing::ReflectedKind::Text) {
                        EXPECT_EQ(field.text(object.get()), nullptr);
                    }
                    if (!field.IsAttribute()) {
                        EXPECT_TRUE(field.objects(object.get()).empty()) << field.field;
                    }
                }
            }
            EXPECT_EQ(object->m_psVal_, nullptr);
            EXPECT_EQ(object->GetUnrecognisedAttributes(), nullptr);
            EXPECT_EQ(object->GetUnrecognisedSubTags(), nullptr);
        }
    }
}

// Each transform name, as a child of each colour model, lands in its own field and no other.
TEST(ColorElements, EachTransformFillsOnlyItsField) {
    const testing::ReflectedClass& base = reflectedColorClass("DML_20_1_2_3_ColorBase");
    for (const testing::ReflectedClass* model : colorElementClasses()) {
        if (std::string_view(model->base) != "DML_20_1_2_3_ColorBase") continue;
        const std::string modelName = String::create(std::u16string_view(model->element))->toUTF8();
        for (const testing::ReflectedField& transform : base.fields) {
            const std::string name = String::create(std::u16string_view(transform.name))->toUTF8();
            SCOPED_TRACE(modelName + " " + name);
            Ref<XMLDocument> document =
                Parse(("<" + modelName + "><" + name + " val=\"25000\"/></" + modelName + ">").c_str());
            Ref<OpenXMLBase> object = model->parse(document->GetRootTag(), nullptr);
            for (const testing::ReflectedField& field : base.fields) {
                const std::vector<const OpenXMLBase*> objects = field.objects(object.get());
                if (&field != &transform) {
                    EXPECT_TRUE(objects.empty()) << field.field;
                    continue;
                }
                ASSERT_EQ(objects.size(), 1u);
                EXPECT_EQ(objects[0]->m_pXMLTag, document->GetRootTag()->GetSubTag(0));
                EXPECT_EQ(Utf8(objects[0]->m_psVal_.get()), "25000");
            }
            EXPECT_EQ(object->GetUnrecognisedSubTags(), nullptr);
        }
    }
}

TEST(ColorElements, SrgbClrWithLuminanceTransforms) {
    Ref<XMLDocument> document =
        Parse("<a:srgbClr val=\"1F4E79\"><a:lumMod val=\"75000\"/><a:lumOff val=\"25000\"/></a:srgbClr>");
    Ref<DML_20_1_2_3_srgbClr> color = DML_20_1_2_3_srgbClr::ParseSrgbClr(document->GetRootTag(), nullptr);
    EXPECT_EQ(Utf8(color->m_psVal_.get()), "1F4E79");
    ASSERT_TRUE(color->m_lumMod);
    ASSERT_TRUE(color->m_lumOff);
    EXPECT_EQ(Utf8(color->m_lumMod->m_psVal_.get()), "75000");
    EXPECT_EQ(Utf8(color->m_lumOff->m_psVal_.get()), "25000");
    EXPECT_FALSE(color->m_alpha);
    EXPECT_FALSE(color->m_tint);
    EXPECT_EQ(color->GetUnrecognisedSubTags(), nullptr);
    EXPECT_TRUE(testing::ConservationDifferences(color.get(), "DML_20_1_2_3_srgbClr").empty());

    // The order the transforms were written in is not in the fields.
    Ref<XMLDocument> swapped =
        Parse("<a:srgbClr val=\"1F4E79\"><a:lumOff val=\"25000\"/><a:lumMod val=\"75000\"/></a:srgbClr>");
    Ref<DML_20_1_2_3_srgbClr> other = DML_20_1_2_3_srgbClr::ParseSrgbClr(swapped->GetRootTag(), nullptr);
    EXPECT_EQ(dumpOfColorElement(other.get(), "DML_20_1_2_3_srgbClr"),
              dumpOfColorElement(color.get(), "DML_20_1_2_3_srgbClr"));
}

// Names match as written, prefix included and case-sensitive: the namespace a prefix is bound to
// is not consulted, so the same transform in a default namespace or under another prefix is kept.
TEST(ColorElements, TransformNamesMatchOnlyAsWritten) {
    struct Case {
        const char* xml;
        bool recognised;
    };
    const Case cases[] = {
        {"<a:schemeClr val=\"accent1\"><a:alpha val=\"1\"/></a:schemeClr>", true},
        {"<a:schemeClr val=\"accent1\"><A:alpha val=\"1\"/></a:schemeClr>", false},
        {"<a:schemeClr val=\"accent1\"><a:Alpha val=\"1\"/></a:schemeClr>", false},
        {"<a:schemeClr xmlns=\"http://schemas.openxmlformats.org/drawingml/2006/main\" val=\"accent1\">"
         "<alpha val=\"1\"/></a:schemeClr>",
         false},
        {"<a:schemeClr xmlns:x=\"http://schemas.openxmlformats.org/drawingml/2006/main\" val=\"accent1\">"
         "<x:alpha val=\"1\"/></a:schemeClr>",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLDocument> document = Parse(c.xml);
        ASSERT_TRUE(document);
        XMLTag* root = document->GetRootTag();
        Ref<DML_20_1_2_3_schemeClr> color = DML_20_1_2_3_schemeClr::ParseSchemeClr(root, nullptr);
        EXPECT_EQ(Utf8(color->m_psVal_.get()), "accent1");
        EXPECT_EQ(color->m_alpha != nullptr, c.recognised);
        OpenXMLKeptSubTags* kept = color->GetUnrecognisedSubTags();
        if (c.recognised) {
            EXPECT_EQ(kept, nullptr);
        } else {
            ASSERT_NE(kept, nullptr);
            ASSERT_EQ(kept->count(), 1u);
            EXPECT_EQ((*kept)[0], root->GetSubTag(0));
        }
        EXPECT_TRUE(testing::ConservationDifferences(color.get(), "DML_20_1_2_3_schemeClr").empty());
    }
}

TEST(ColorElements, LaterOfTwoTransformsOfAKindIsKept) {
    Ref<XMLDocument> document =
        Parse("<a:prstClr val=\"red\"><a:alpha val=\"10000\"/><a:tint val=\"5\"/><a:alpha val=\"20000\"/></a:prstClr>");
    XMLTag* root = document->GetRootTag();
    Ref<DML_20_1_2_3_prstClr> color = DML_20_1_2_3_prstClr::ParsePrstClr(root, nullptr);
    ASSERT_TRUE(color->m_alpha);
    EXPECT_EQ(color->m_alpha->m_pXMLTag, root->GetSubTag(2));
    EXPECT_EQ(Utf8(color->m_alpha->m_psVal_.get()), "20000");
    // The first is neither in a field nor kept.
    EXPECT_EQ(color->GetUnrecognisedSubTags(), nullptr);
    EXPECT_TRUE(testing::ConservationDifferences(color.get(), "DML_20_1_2_3_prstClr").empty());
}

TEST(ColorElements, SysClrLastColourAsWritten) {
    struct Case {
        const char* xml;
        const char* val;
        const char* lastClr;
    };
    const Case cases[] = {
        {"<a:sysClr val=\"windowText\" lastClr=\"000000\"/>", "windowText", "000000"},
        {"<a:sysClr lastClr=\"FFFFFF\" val=\"window\"/>", "window", "FFFFFF"},
        {"<a:sysClr val=\"window\"/>", "window", "<null>"},
        {"<a:sysClr val=\"window\" lastClr=\"\"/>", "window", ""},
        {"<a:sysClr val=\"a&amp;b\" lastClr='&#x41;&lt;'/>", "a&b", "A<"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLDocument> document = Parse(c.xml);
        ASSERT_TRUE(document);
        Ref<DML_20_1_2_3_sysClr> color = DML_20_1_2_3_sysClr::ParseSysClr(document->GetRootTag(), nullptr);
        EXPECT_EQ(Utf8(color->m_psVal_.get()), c.val);
        EXPECT_EQ(Utf8(color->m_psLastClr.get()), c.lastClr);
        EXPECT_EQ(color->GetUnrecognisedAttributes(), nullptr);
        EXPECT_TRUE(testing::ConservationDifferences(color.get(), "DML_20_1_2_3_sysClr").empty());
    }
}

// The colour of these two models is in attributes that no class reads: they are kept, the tree's
// own objects, in document order.
TEST(ColorElements, HslAndScrgbAttributesKeptInOrder) {
    struct Case {
        const char* xml;
        const char* className;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"<a:hslClr hue=\"14400000\" sat=\"100000\" lum=\"50000\"/>", "DML_20_1_2_3_hslClr", {"hue", "sat", "lum"}},
        {"<a:hslClr lum=\"50000\" hue=\"0\" sat=\"0\"/>", "DML_20_1_2_3_hslClr", {"lum", "hue", "sat"}},
        {"<a:scrgbClr r=\"50000\" g=\"0\" b=\"100000\"><a:gamma/></a:scrgbClr>",
         "DML_20_1_2_3_scrgbClr",
         {"r", "g", "b"}},
        {"<a:scrgbClr b=\"1\" r=\"2\" g=\"3\"/>", "DML_20_1_2_3_scrgbClr", {"b", "r", "g"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLDocument> document = Parse(c.xml);
        XMLTag* root = document->GetRootTag();
        Ref<OpenXMLBase> color = reflectedColorClass(c.className).parse(root, nullptr);
        EXPECT_EQ(color->m_psVal_, nullptr);
        OpenXMLKeptAttributes* kept = color->GetUnrecognisedAttributes();
        ASSERT_NE(kept, nullptr);
        ASSERT_EQ(kept->count(), c.kept.size());
        for (uint32_t i = 0; i < kept->count(); ++i) {
            EXPECT_EQ(Utf8((*kept)[i]->GetName_().get()), c.kept[i]);
            EXPECT_EQ((*kept)[i], root->m_pAttributes[i]);
        }
        EXPECT_TRUE(testing::ConservationDifferences(color.get(), c.className).empty());
    }
    Ref<XMLDocument> document = Parse("<a:scrgbClr r=\"1\" g=\"2\" b=\"3\"><a:gamma/></a:scrgbClr>");
    Ref<DML_20_1_2_3_scrgbClr> color = DML_20_1_2_3_scrgbClr::ParseScrgbClr(document->GetRootTag(), nullptr);
    ASSERT_TRUE(color->m_gamma);
    EXPECT_EQ(color->m_gamma->m_psVal_, nullptr);
}

// An unrecognised child is kept whole: nothing below it is read, even a transform.
TEST(ColorElements, TransformKeepsWhatItDoesNotRead) {
    Ref<XMLDocument> document = Parse(
        "<a:srgbClr val=\"FF0000\" extra=\"1\"><a:shade val=\"50000\" x=\"y\"><a:alpha val=\"1\"/></a:shade>"
        "<a:other><a:alpha val=\"2\"/></a:other></a:srgbClr>");
    XMLTag* root = document->GetRootTag();
    Ref<DML_20_1_2_3_srgbClr> color = DML_20_1_2_3_srgbClr::ParseSrgbClr(root, nullptr);
    EXPECT_FALSE(color->m_alpha);
    ASSERT_TRUE(color->m_shade);
    EXPECT_EQ(Utf8(color->m_shade->m_psVal_.get()), "50000");
    ASSERT_NE(color->m_shade->GetUnrecognisedSubTags(), nullptr);
    EXPECT_EQ((*color->m_shade->GetUnrecognisedSubTags())[0], root->GetSubTag(0)->GetSubTag(0));
    ASSERT_NE(color->m_shade->GetUnrecognisedAttributes(), nullptr);
    EXPECT_EQ(color->m_shade->GetUnrecognisedAttributes()->count(), 1u);
    ASSERT_NE(color->GetUnrecognisedSubTags(), nullptr);
    XMLTag* other = (*color->GetUnrecognisedSubTags())[0];
    EXPECT_EQ(other, root->GetSubTag(1));
    EXPECT_EQ(other->GetSubTagCount(), 1u);
    EXPECT_TRUE(testing::ConservationDifferences(color.get(), "DML_20_1_2_3_srgbClr").empty());

    std::vector<std::pair<std::string, std::string>> inventory;
    testing::CollectUnrecognised(color.get(), "DML_20_1_2_3_srgbClr", inventory);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"DML_20_1_2_3_srgbClr", "@extra"},
        {"DML_20_1_2_3_srgbClr", "a:other"},
        {"DML_20_1_2_3_shade", "@x"},
        {"DML_20_1_2_3_shade", "a:alpha"},
    };
    EXPECT_EQ(inventory, expected);
}

TEST(ColorElements, ContextChangesNothing) {
    Ref<XMLDocument> document = Parse(
        "<a:sysClr val=\"window\" lastClr=\"FFFFFF\" k=\"1\"><a:alpha val=\"5\"/><a:z/><a:satMod val=\"3\"/>"
        "</a:sysClr>");
    Ref<String> context = U("any object");
    Ref<DML_20_1_2_3_sysClr> plain = DML_20_1_2_3_sysClr::ParseSysClr(document->GetRootTag(), nullptr);
    Ref<DML_20_1_2_3_sysClr> given = DML_20_1_2_3_sysClr::ParseSysClr(document->GetRootTag(), context.get());
    EXPECT_EQ(dumpOfColorElement(plain.get(), "DML_20_1_2_3_sysClr"),
              dumpOfColorElement(given.get(), "DML_20_1_2_3_sysClr"));
    EXPECT_NE(dumpOfColorElement(plain.get(), "DML_20_1_2_3_sysClr").find("m_alpha=DML_20_1_2_3_alpha{val=5"),
              std::string::npos);
}

// The objects are read-only views: writing one adds nothing to a tree.
TEST(ColorElements, WritingAddsNothing) {
    Ref<XMLDocument> document = Parse("<a:srgbClr val=\"FF0000\"><a:alpha val=\"1\"/></a:srgbClr>");
    Ref<DML_20_1_2_3_srgbClr> color = DML_20_1_2_3_srgbClr::ParseSrgbClr(document->GetRootTag(), nullptr);
    Ref<XMLTag> parent = make<XMLTag>(U("parent"), false, false);
    color->CreateXMLTag(parent.get());
    color->m_alpha->CreateXMLTag(parent.get());
    EXPECT_EQ(parent->GetSubTagCount(), 0u);
    EXPECT_EQ(color->m_pXMLTag, document->GetRootTag());
}

// The conservation walk finds a claim that was read into no field, a value that is not the one
// written, and a kept item that is not the source's own.
TEST(ColorElements, ConservationWalkFindsLosses) {
    const char* xml = "<a:sysClr val=\"window\" lastClr=\"FFFFFF\"><a:alpha val=\"5\"/><a:z/></a:sysClr>";
    struct Case {
        const char* name;
        void (*spoil)(DML_20_1_2_3_sysClr&);
    };
    const Case cases[] = {
        {"a transform dropped", [](DML_20_1_2_3_sysClr& c) { c.m_alpha = nullptr; }},
        {"a transform over another child",
         [](DML_20_1_2_3_sysClr& c) {
             c.m_alpha = DML_20_1_2_3_alpha::ParseAlpha(c.m_pXMLTag->GetSubTag(1), nullptr);
         }},
        {"an attribute dropped", [](DML_20_1_2_3_sysClr& c) { c.m_psLastClr = nullptr; }},
        {"another value", [](DML_20_1_2_3_sysClr& c) { c.m_psVal_ = U("windowText"); }},
        {"a kept child lost", [](DML_20_1_2_3_sysClr& c) { c.m_pUnrecognisedSubTags.removeAllObjects(); }},
        {"a copy kept",
         [](DML_20_1_2_3_sysClr& c) {
             // Kept items are borrowed: the stray tag outlives every element it is put into.
             static const Ref<XMLTag> stray = make<XMLTag>(U("a:z"), false, false);
             c.m_pUnrecognisedSubTags.removeAllObjects();
             c.m_pUnrecognisedSubTags.addObject(stray.get());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<XMLDocument> document = Parse(xml);
        Ref<DML_20_1_2_3_sysClr> color = DML_20_1_2_3_sysClr::ParseSysClr(document->GetRootTag(), nullptr);
        EXPECT_TRUE(testing::ConservationDifferences(color.get(), "DML_20_1_2_3_sysClr").empty());
        c.spoil(*color);
        EXPECT_FALSE(testing::ConservationDifferences(color.get(), "DML_20_1_2_3_sysClr").empty());
    }
}

// A class of the text section reads an extension list unless it reads "a:extLst" itself; the list
// keeps each "a:ext" as a child tag.
class TextSectionProbe : public DML_21_1_Base {
public:
    using DML_21_1_Base::DML_21_1_Base;
};

TEST(ElementBases, ExtensionListKeepsItsExtensionsAsTags) {
    Ref<XMLDocument> document =
        Parse("<a:p><a:extLst><a:ext uri=\"{1}\"><x:y/></a:ext><a:ext uri=\"{2}\"/></a:extLst><a:r/></a:p>");
    XMLTag* root = document->GetRootTag();
    TextSectionProbe probe(root);
    probe.Parse(nullptr);
    ASSERT_TRUE(probe.m_extLst_);
    XMLTag* list = root->GetSubTag(0);
    EXPECT_EQ(probe.m_extLst_->m_pXMLTag, list);
    ASSERT_NE(probe.m_extLst_->GetUnrecognisedSubTags(), nullptr);
    ASSERT_EQ(probe.m_extLst_->GetUnrecognisedSubTags()->count(), 2u);
    EXPECT_EQ((*probe.m_extLst_->GetUnrecognisedSubTags())[0], list->GetSubTag(0));
    EXPECT_EQ((*probe.m_extLst_->GetUnrecognisedSubTags())[1], list->GetSubTag(1));
    ASSERT_NE(probe.GetUnrecognisedSubTags(), nullptr);
    EXPECT_EQ((*probe.GetUnrecognisedSubTags())[0], root->GetSubTag(1));

    Ref<DML_20_1_2_2_ext> ext = DML_20_1_2_2_ext::ParseExt(list->GetSubTag(0), nullptr);
    ASSERT_NE(ext->GetUnrecognisedAttributes(), nullptr);
    ASSERT_NE(ext->GetUnrecognisedSubTags(), nullptr);
    Ref<XMLTag> parent = make<XMLTag>(U("parent"), false, false);
    probe.CreateXMLTag(parent.get());
    probe.m_extLst_->CreateXMLTag(parent.get());
    ext->CreateXMLTag(parent.get());
    EXPECT_EQ(parent->GetSubTagCount(), 0u);
}

}  // namespace
}  // namespace tsr
