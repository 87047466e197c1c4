/*
 * Builds the styles tree of a new package as one fixed sequence of appended elements. Entries
 * refer to each other by zero-based position: fontId, fillId and borderId point into the lists
 * above them, and xfId points into cellStyleXfs. Reordering a list therefore changes what those
 * ids mean. The count attributes are literals, so adding or removing an entry means editing its
 * list's count too.
 */
#include "engine/containers/XMLDocument.h"
#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/formats/xlsx/XLSXHelper_TemplateTags.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr::XLSXHelper {

Ref<XMLDocument> SetupStyles(XLSXDocument*) {
    auto document = make<XMLDocument>();
    OpenXMLHelper::SetupXMLHeaderTag(document->GetHeaderTag());
    XMLTag* root = document->GetRootTag();
    root->SetName(String::literal(u"styleSheet"));
    root->AddAttribute(String::literal(u"xmlns").get(),
                       String::literal(u"http://schemas.openxmlformats.org/spreadsheetml/2006/main").get());

    // The inner call returns the new fonts element, which becomes the parent of font; the same
    // nesting is used for the other one-entry lists.
    XMLTag* font = AppendTemplateTag(AppendTemplateTag(root, u"fonts", {{u"count", u"1"}}), u"font");
    AppendTemplateTag(font, u"sz", {{u"val", u"11"}});
    AppendTemplateTag(font, u"color", {{u"theme", u"1"}});
    AppendTemplateTag(font, u"name", {{u"val", u"Calibri"}});
    AppendTemplateTag(font, u"family", {{u"val", u"2"}});
    AppendTemplateTag(font, u"scheme", {{u"val", u"minor"}});

    XMLTag* fills = AppendTemplateTag(root, u"fills", {{u"count", u"2"}});
    // The order fixes the ids: "none" becomes fill 0, which the xf entries below use, and
    // "gray125" becomes fill 1.
    for (const char16_t* pattern : {u"none", u"gray125"})
        AppendTemplateTag(AppendTemplateTag(fills, u"fill"), u"patternFill", {{u"patternType", pattern}});

    XMLTag* border = AppendTemplateTag(AppendTemplateTag(root, u"borders", {{u"count", u"1"}}), u"border");
    // The sides carry no style attribute, which GetBorderStyleFromTag reads as code 0, no border.
    for (const char16_t* side : {u"left", u"right", u"top", u"bottom", u"diagonal"}) AppendTemplateTag(border, side);

    // This is the entry that xfId 0 names, both in the cell formats and in the Normal style.
    AppendTemplateTag(AppendTemplateTag(root, u"cellStyleXfs", {{u"count", u"1"}}), u"xf",
                      {{u"numFmtId", u"0"}, {u"fontId", u"0"}, {u"fillId", u"0"}, {u"borderId", u"0"}});

    // The cell writer gives dates xf 1 and percentages xf 2 when their format has no xf of its own.
    XMLTag* cellXfs = AppendTemplateTag(root, u"cellXfs", {{u"count", u"3"}});
    AppendTemplateTag(
        cellXfs, u"xf",
        {{u"numFmtId", u"0"}, {u"fontId", u"0"}, {u"fillId", u"0"}, {u"borderId", u"0"}, {u"xfId", u"0"}});
    // The loop order sets the indexes: 14 lands at xf 1 and 9 at xf 2, after the plain entry at 0.
    // Swapping them would show dates as percentages and percentages as dates.
    for (const char16_t* numFmtId : {u"14", u"9"})
        AppendTemplateTag(cellXfs, u"xf",
                          {{u"numFmtId", numFmtId},
                           {u"fontId", u"0"},
                           {u"fillId", u"0"},
                           {u"borderId", u"0"},
                           {u"xfId", u"0"},
                           {u"applyNumberFormat", u"1"}});

    // Ties the name Normal to entry 0 of cellStyleXfs, so that entry has to stay first.
    AppendTemplateTag(AppendTemplateTag(root, u"cellStyles", {{u"count", u"1"}}), u"cellStyle",
                      {{u"name", u"Normal"}, {u"xfId", u"0"}, {u"builtinId", u"0"}});
    AppendTemplateTag(root, u"dxfs", {{u"count", u"0"}});
    AppendTemplateTag(
        root, u"tableStyles",
        {{u"count", u"0"}, {u"defaultTableStyle", u"TableStyleMedium9"}, {u"defaultPivotStyle", u"PivotStyleLight16"}});
    return document;
}

}  // namespace tsr::XLSXHelper
