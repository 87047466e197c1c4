#pragma once
// Hand-written word-processing fragments for the part-object tests: an element parsed with the
// namespaces a main document part declares, the wrappers made over its children, and the element
// written back as text.
#include <gtest/gtest.h>

#include <string>

#include "engine/containers/XMLHelper.h"
#include "engine/formats/docx/DOCXRun.h"
#include "tests/engine/containers/XMLTestSupport.h"

namespace tsr::testing {

// The element given as text (one root element, prefixes w, r, wp, a, pic, mc, v, o usable), parsed.
inline Ref<XMLDocument> ParseDOCXFragment(const std::string& element) {
    const std::string declarations =
        " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
        " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
        " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
        " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
        " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\""
        " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
        " xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\"";
    const size_t nameEnd = element.find_first_of(" />", 1);
    const std::string text = element.substr(0, nameEnd) + declarations + element.substr(nameEnd);
    Ref<XMLDocument> document = XMLHelper::ParseXML(String::fromUTF8(text).get(), false, false);
    EXPECT_TRUE(document && document->GetRootTag()) << element;
    return document;
}

// The element's children written as text, without the namespace declarations of its root.
inline std::string WrittenChildren(XMLTag* tag) {
    std::string text;
    for (uint32_t i = 0; tag && i < tag->GetSubTagCount(); ++i) text += xmltest::Write(tag->GetSubTag(i), -1);
    return text;
}

// A run over the element, listed nowhere.
inline Ref<DOCXRun> RunOver(XMLTag* element, DOCXBaseChildObject* parent = nullptr) {
    Ref<DOCXRun> run = make<DOCXRun>(parent);
    run->m_pXMLContainerTag = element;
    return run;
}

inline std::string Utf8Of(const String* text) { return text ? text->toUTF8() : std::string("(null)"); }

// A paragraph over a parsed "w:p" holding the children; the fixture keeps the tree alive.
struct ParsedParagraph {
    explicit ParsedParagraph(const std::string& children)
        : document(ParseDOCXFragment("<w:p>" + children + "</w:p>")), paragraph(make<DOCXParagraph>()) {
        paragraph->m_pXMLContainerTag = document->GetRootTag();
    }
    // The paragraph's children as the package would save them.
    std::string written() const { return WrittenChildren(document->GetRootTag()); }

    Ref<XMLDocument> document;
    Ref<DOCXParagraph> paragraph;
};

// The run's text, "(none)" without a run.
inline std::string RunTextOf(DOCXRun* run) { return run ? Utf8Of(run->GetText()) : "(none)"; }

}  // namespace tsr::testing
