/*
 * Runs a list of edits on two tags side by side, one through the OpenXMLHelper constant functions
 * and one through XMLTag's own calls, and expects the same written text after each step. Both tags
 * live through the whole list, so a case starts from what the earlier ones left and the order of
 * the list matters. At the end the text is checked against a fixed string, and a copy is checked
 * once its source has been let go.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/containers/XMLTag.h"
#include "engine/ooxml/OpenXMLHelper_ConstantTags.h"
#include "tests/engine/containers/XMLTestSupport.h"

namespace tsr {
namespace {

using OpenXMLHelper::operator""_xmlValue;
using xmltest::U;
using xmltest::Utf8;
using xmltest::Write;

// One edit made through the constant helpers and the same edit through XMLTag's own operations,
// which copy names and values into strings.
struct ConstantEditCase {
    const char* name;
    // The two functions of a case must describe the same edit, since the comparison after each
    // step is the only thing that ties them together.
    std::function<void(XMLTag*)> constant;
    std::function<void(XMLTag*)> own;
};

TEST(OpenXMLConstantTags, EditsWriteAsTheTagsOwnOperations) {
    // The cases build on each other: prst goes from rect to line to text to ellipse before a null
    // string removes it, and x goes from -2147483648 to 0. Moving or dropping a case changes what
    // the later ones replace.
    const ConstantEditCase cases[] = {
        {"appended child", [](XMLTag* t) { OpenXMLHelper::AppendConstantTag(t, u"a:b"); },
         [](XMLTag* t) { t->CreateSubTag(U("a:b"), false); }},
        {"child before the first", [](XMLTag* t) { OpenXMLHelper::InsertConstantTag(t, u"a:first", 0); },
         [](XMLTag* t) { t->CreateSubTagEx(U("a:first"), false, 0); }},
        {"child past the end", [](XMLTag* t) { OpenXMLHelper::InsertConstantTag(t, u"a:last", 99); },
         [](XMLTag* t) { t->CreateSubTagEx(U("a:last"), false, 99); }},
        {"constant value", [](XMLTag* t) { OpenXMLHelper::SetConstantAttribute(t, u"prst", u"rect"_xmlValue); },
         [](XMLTag* t) { t->SetAttribute(U("prst"), U("rect")); }},
        {"constant over a constant",
         [](XMLTag* t) { OpenXMLHelper::SetConstantAttribute(t, u"prst", u"line"_xmlValue); },
         [](XMLTag* t) { t->SetAttribute(U("prst"), U("line")); }},
        {"text over a constant", [](XMLTag* t) { OpenXMLHelper::SetAttributeText(t, u"prst", u"a&b\"c"); },
         [](XMLTag* t) { t->SetAttribute(U("prst"), U("a&b\"c")); }},
        // The string the value was last set from must not outlive the constant put in its place.
        {"constant over text", [](XMLTag* t) { OpenXMLHelper::SetConstantAttribute(t, u"prst", u"ellipse"_xmlValue); },
         [](XMLTag* t) { t->SetAttribute(U("prst"), U("ellipse")); }},
        {"negative number", [](XMLTag* t) { OpenXMLHelper::SetAttributeInteger(t, u"x", -2147483648LL); },
         [](XMLTag* t) { t->SetAttribute(U("x"), U("-2147483648")); }},
        {"number over a number", [](XMLTag* t) { OpenXMLHelper::SetAttributeInteger(t, u"x", 0); },
         [](XMLTag* t) { t->SetAttribute(U("x"), U("0")); }},
        {"empty constant", [](XMLTag* t) { OpenXMLHelper::AddConstantAttribute(t, u"name", u""_xmlValue); },
         [](XMLTag* t) { t->AddAttribute(U("name"), U("")); }},
        {"added text beside one of the name", [](XMLTag* t) { OpenXMLHelper::AddAttributeText(t, u"x", u"\u00E9"); },
         [](XMLTag* t) { t->AddAttribute(U("x"), String::create(std::u16string(u"\u00E9"))); }},
        {"string value", [](XMLTag* t) { OpenXMLHelper::SetAttributeString(t, u"r:id", U("rId7")); },
         [](XMLTag* t) { t->SetAttribute(U("r:id"), U("rId7")); }},
        {"no string takes the attribute away",
         [](XMLTag* t) { OpenXMLHelper::SetAttributeString(t, u"prst", nullptr); },
         [](XMLTag* t) { t->SetAttribute(U("prst"), nullptr); }},
        {"no string for an attribute not there",
         [](XMLTag* t) { OpenXMLHelper::SetAttributeString(t, u"absent", nullptr); },
         [](XMLTag* t) { t->SetAttribute(U("absent"), nullptr); }},
    };
    Ref<XMLTag> constant = make<XMLTag>(U("p:sp"), false, false);
    Ref<XMLTag> own = make<XMLTag>(U("p:sp"), false, false);
    for (const ConstantEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.constant(constant.get());
        c.own(own.get());
        EXPECT_EQ(Write(constant.get(), -1), Write(own.get(), -1));
    }
    // Comparing the two tags would miss a mistake they share, so the end state is spelled out too.
    // prst is gone, x still reads 0 although another value was added under that name, and the
    // indexes 0 and 99 put a:first and a:last around a:b.
    EXPECT_EQ(Write(constant.get(), -1), "<p:sp x=\"0\" name=\"\" r:id=\"rId7\"><a:first/><a:b/><a:last/></p:sp>");
    // Read and copied as any other tag: the copy's slices of the program's text stay valid.
    EXPECT_EQ(Utf8(constant->GetUnquotedAttributeValue(U("r:id"))), "rId7");
    EXPECT_TRUE(constant->FindSubTag(U("a:b"), 0));
    Ref<XMLTag> copied = constant->copy();
    // Lets go of the source before the copy is written, so the copy has to stand without it; own
    // holds the same edits and gives the expected text.
    constant = nullptr;
    EXPECT_EQ(Write(copied.get(), -1), Write(own.get(), -1));
}

}  // namespace
}  // namespace tsr
