#pragma once
// An element object tree as one line of text, through the reflection table, so that a table of
// cases can state a whole expected tree in a string. Only what is set is written: a text field as
// name="value", a child object as name=Class{...} (each object of a list in turn), then the value
// of "val" and the names of the kept attributes (with @) and child tags, in document order. Tags
// are named, not addressed, so the dumps of two parses of one tag compare equal.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/containers/XMLHelper.h"
#include "tests/support/ElementConservation.h"

namespace tsr::testing {

inline void AppendElementDump(const OpenXMLBase* element, std::string_view className, std::string& out) {
    out += std::string(className) + "{";
    std::string inside;
    auto add = [&inside](const std::string& item) { inside += (inside.empty() ? "" : " ") + item; };
    for (const ReflectedClass* cls : ReflectedChain(className)) {
        for (const ReflectedField& field : cls->fields) {
            if (field.kind == ReflectedKind::Text) {
                if (const String* text = field.text(element))
                    add(std::string(field.field) + "=\"" + text->toUTF8() + "\"");
            } else if (field.kind == ReflectedKind::Converted) {
                add(std::string(field.field) + "=" + std::to_string(field.converted(element)));
            } else if (field.objects) {
                for (const OpenXMLBase* child : field.objects(element)) {
                    std::string dumped;
                    AppendElementDump(child, field.elementClass, dumped);
                    add(std::string(field.field) + "=" + dumped);
                }
            }
        }
    }
    if (element->m_psVal_) add("val=\"" + element->m_psVal_->toUTF8() + "\"");
    std::string kept;
    if (OpenXMLKeptAttributes* attributes = element->GetUnrecognisedAttributes()) {
        for (XMLAttribute* attribute : *attributes)
            kept += (kept.empty() ? "@" : " @") + attribute->GetName_()->toUTF8();
    }
    if (OpenXMLKeptSubTags* tags = element->GetUnrecognisedSubTags()) {
        for (XMLTag* tag : *tags) kept += (kept.empty() ? "" : " ") + tag->GetName_()->toUTF8();
    }
    if (!kept.empty()) add("kept=[" + kept + "]");
    out += inside + "}";
}

inline std::string ElementDump(const OpenXMLBase* element, std::string_view className) {
    std::string out;
    AppendElementDump(element, className, out);
    return out;
}

// One case of a table: the class made over the XML's root tag, and the dump expected of it.
struct ElementCase {
    const char* className;
    const char* xml;
    const char* expected;
};

// One case of a table: the XML's root tag, made into an object by the class's factory, dumps as
// expected, gives back its tag less only what its classes may drop, reads the same with a context
// given, and writes nothing. A class that keeps the base writer (the PresentationML ones) is asked
// nothing about writing here: the base writer gives up the object's tag when it has no name.
inline void ExpectElementReads(std::string_view className, const char* xml, const std::string& expected,
                               bool keepsBaseWriter = false) {
    SCOPED_TRACE(std::string(className) + " over " + xml);
    const ReflectedClass* cls = FindReflectedClass(className);
    ASSERT_NE(cls, nullptr) << className;
    ASSERT_NE(cls->parse, nullptr) << className;
    Ref<XMLDocument> document = XMLHelper::ParseXML(String::fromUTF8(xml), false, false);
    ASSERT_TRUE(document && document->GetRootTag());
    Ref<OpenXMLBase> element = cls->parse(document->GetRootTag(), nullptr);
    ASSERT_TRUE(element);
    const std::string dumped = ElementDump(element.get(), className);
    EXPECT_EQ(dumped, expected);
    const std::vector<std::string> lost = ConservationDifferences(element.get(), className);
    EXPECT_TRUE(lost.empty()) << (lost.empty() ? std::string() : lost.front());

    Ref<String> context = String::fromUTF8("any object");
    EXPECT_EQ(ElementDump(cls->parse(document->GetRootTag(), context.get()).get(), className), dumped);

    if (keepsBaseWriter) return;
    Ref<XMLTag> parent = make<XMLTag>(String::fromUTF8("parent"), false, false);
    element->CreateXMLTag(parent.get());
    EXPECT_EQ(parent->GetSubTagCount(), 0u);
    EXPECT_EQ(element->m_pXMLTag, document->GetRootTag());
}

}  // namespace tsr::testing
