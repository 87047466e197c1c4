#pragma once
// A cell wrapper over a `c` element parsed from text, for the tests of the cell level of a
// worksheet part.
#include "engine/containers/XMLDocument.h"
#include "engine/formats/xlsx/XLSXCell.h"
#include "tests/engine/containers/XMLTestSupport.h"

namespace tsr::testing {

// The parsed element tree and a wrapper over its root element, which the tree must outlive.
struct ParsedXLSXCell {
    explicit ParsedXLSXCell(const char* xml) : document(xmltest::Parse(xml)), cell(make<XLSXCell>(nullptr)) {
        EXPECT_TRUE(document && document->GetRootTag()) << xml;
        if (document) cell->SetXMLCellTag(document->GetRootTag());
    }
    XMLTag* tag() const { return document->GetRootTag(); }
    std::string written() const { return xmltest::Write(tag(), -1); }

    Ref<XMLDocument> document;
    Ref<XLSXCell> cell;
};

}  // namespace tsr::testing
