#include <initializer_list>
#include <utility>

#include "engine/containers/XMLDocument.h"
#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr::XLSXHelper {

namespace {

using StylesTemplateAttributes = std::initializer_list<std::pair<const char16_t*, const char16_t*>>;

XMLTag* appendStylesTemplateTag(XMLTag* parent, const char16_t* name, StylesTemplateAttributes attributes = {}) {
    XMLTag* tag = parent->CreateSubTag(String::literal(name).get(), false);
    for (const auto& [attribute, value] : attributes)
        tag->AddAttribute(String::literal(attribute).get(), String::literal(value).get());
    return tag;
}

}  // namespace

Ref<XMLDocument> SetupStyles(XLSXDocument*) {
    auto document = make<XMLDocument>();
    OpenXMLHelper::SetupXMLHeaderTag(document->GetHeaderTag());
    XMLTag* root = document->GetRootTag();
    root->SetName(String::literal(u"styleSheet"));
    root->AddAttribute(String::literal(u"xmlns").get(),
                       String::literal(u"http://schemas.openxmlformats.org/spreadsheetml/2006/main").get());

    XMLTag* font = appendStylesTemplateTag(appendStylesTemplateTag(root, u"fonts", {{u"count", u"1"}}), u"font");
    appendStylesTemplateTag(font, u"sz", {{u"val", u"11"}});
    appendStylesTemplateTag(font, u"color", {{u"theme", u"1"}});
    appendStylesTemplateTag(font, u"name", {{u"val", u"Calibri"}});
    appendStylesTemplateTag(font, u"family", {{u"val", u"2"}});
    appendStylesTemplateTag(font, u"scheme", {{u"val", u"minor"}});

    XMLTag* fills = appendStylesTemplateTag(root, u"fills", {{u"count", u"2"}});
    for (const char16_t* pattern : {u"none", u"gray125"})
        appendStylesTemplateTag(appendStylesTemplateTag(fills, u"fill"), u"patternFill", {{u"patternType", pattern}});

    XMLTag* border = appendStylesTemplateTag(appendStylesTemplateTag(root, u"borders", {{u"count", u"1"}}), u"border");
    for (const char16_t* side : {u"left", u"right", u"top", u"bottom", u"diagonal"})
        appendStylesTemplateTag(border, side);

    appendStylesTemplateTag(appendStylesTemplateTag(root, u"cellStyleXfs", {{u"count", u"1"}}), u"xf",
                            {{u"numFmtId", u"0"}, {u"fontId", u"0"}, {u"fillId", u"0"}, {u"borderId", u"0"}});

    // The cell writer gives dates xf 1 and percentages xf 2 when their format has no xf of its own.
    XMLTag* cellXfs = appendStylesTemplateTag(root, u"cellXfs", {{u"count", u"3"}});
    appendStylesTemplateTag(
        cellXfs, u"xf",
        {{u"numFmtId", u"0"}, {u"fontId", u"0"}, {u"fillId", u"0"}, {u"borderId", u"0"}, {u"xfId", u"0"}});
    for (const char16_t* numFmtId : {u"14", u"9"})
        appendStylesTemplateTag(cellXfs, u"xf",
                                {{u"numFmtId", numFmtId},
                                 {u"fontId", u"0"},
                                 {u"fillId", u"0"},
                                 {u"borderId", u"0"},
                                 {u"xfId", u"0"},
                                 {u"applyNumberFormat", u"1"}});

    appendStylesTemplateTag(appendStylesTemplateTag(root, u"cellStyles", {{u"count", u"1"}}), u"cellStyle",
                            {{u"name", u"Normal"}, {u"xfId", u"0"}, {u"builtinId", u"0"}});
    appendStylesTemplateTag(root, u"dxfs", {{u"count", u"0"}});
    appendStylesTemplateTag(
        root, u"tableStyles",
        {{u"count", u"0"}, {u"defaultTableStyle", u"TableStyleMedium9"}, {u"defaultPivotStyle", u"PivotStyleLight16"}});
    return document;
}

}  // namespace tsr::XLSXHelper
