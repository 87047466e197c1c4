/*
 * Keeps one ready String for each XML name the reader compares or looks up, so that lookups taking
 * a String pointer need not make one per call. The struct fills itself through its member
 * initialisers, and xlsxReadNames() hands out a single shared, constant instance. A reader takes
 * that reference and passes the members on.
 */
#pragma once
// The element and attribute names the workbook reader looks for, made once for the whole
// process (main thread only, as the reader is).
#include "platform/foundation/String.h"

namespace tsr {

// Each member is named exactly as the text it holds, apart from mainURI, which holds a namespace.
// A new name needs only a new line here, and a misspelt literal would simply never match.
struct XLSXReadNames {
    Ref<String> sheetFormatPr = String::literal(u"sheetFormatPr");
    Ref<String> defaultRowHeight = String::literal(u"defaultRowHeight");
    Ref<String> row = String::literal(u"row");
    Ref<String> c = String::literal(u"c");
    Ref<String> r = String::literal(u"r");
    Ref<String> s = String::literal(u"s");
    Ref<String> t = String::literal(u"t");
    Ref<String> v = String::literal(u"v");
    Ref<String> f = String::literal(u"f");
    Ref<String> ht = String::literal(u"ht");
    // In SpreadsheetML this flag marks a row height as set explicitly rather than worked out from
    // the content.
    Ref<String> customHeight = String::literal(u"customHeight");
    Ref<String> customFormat = String::literal(u"customFormat");
    Ref<String> mergeCells = String::literal(u"mergeCells");
    // Each merged range is one such element, with its area as A1 text in ref, for example "B3:D5".
    Ref<String> mergeCell = String::literal(u"mergeCell");
    Ref<String> ref = String::literal(u"ref");
    Ref<String> cols = String::literal(u"cols");
    Ref<String> col = String::literal(u"col");
    // One col element covers a run of columns; min and max are one-based and inclusive, so 2 and 4
    // mean B to D, or indexes 1 to 3 in memory.
    Ref<String> min = String::literal(u"min");
    Ref<String> max = String::literal(u"max");
    Ref<String> width = String::literal(u"width");
    Ref<String> customWidth = String::literal(u"customWidth");
    Ref<String> hidden = String::literal(u"hidden");
    Ref<String> defaultColWidth = String::literal(u"defaultColWidth");
    Ref<String> baseColWidth = String::literal(u"baseColWidth");
    Ref<String> style = String::literal(u"style");
    Ref<String> workbookPr = String::literal(u"workbookPr");
    // Selects the 1904 date system, in which the same day has a serial number 1462 lower than in
    // the 1900 system.
    Ref<String> date1904 = String::literal(u"date1904");
    Ref<String> definedNames = String::literal(u"definedNames");
    Ref<String> definedName = String::literal(u"definedName");
    Ref<String> name = String::literal(u"name");
    // A zero-based sheet position that limits a defined name to that sheet; without it the name
    // applies to the whole workbook.
    Ref<String> localSheetId = String::literal(u"localSheetId");
    Ref<String> mainURI = String::literal(u"http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    Ref<String> val = String::literal(u"val");
    Ref<String> b = String::literal(u"b");
    Ref<String> i = String::literal(u"i");
    Ref<String> u = String::literal(u"u");
    Ref<String> sz = String::literal(u"sz");
    Ref<String> color = String::literal(u"color");
    Ref<String> rgb = String::literal(u"rgb");
    Ref<String> theme = String::literal(u"theme");
    Ref<String> indexed = String::literal(u"indexed");
    Ref<String> patternFill = String::literal(u"patternFill");
    Ref<String> patternType = String::literal(u"patternType");
    Ref<String> fgColor = String::literal(u"fgColor");
    Ref<String> fonts = String::literal(u"fonts");
    Ref<String> font = String::literal(u"font");
    Ref<String> cellXfs = String::literal(u"cellXfs");
    Ref<String> xf = String::literal(u"xf");
    // This id and the next two are zero-based positions in the fonts, fills and borders lists of
    // the styles part.
    Ref<String> fontId = String::literal(u"fontId");
    Ref<String> fillId = String::literal(u"fillId");
    Ref<String> borderId = String::literal(u"borderId");
    // For the apply flags, a missing attribute does not mean off; StylePieceApplies holds that
    // rule.
    Ref<String> applyFont = String::literal(u"applyFont");
    Ref<String> applyFill = String::literal(u"applyFill");
    Ref<String> applyBorder = String::literal(u"applyBorder");
    Ref<String> applyAlignment = String::literal(u"applyAlignment");
    Ref<String> alignment = String::literal(u"alignment");
    Ref<String> vertical = String::literal(u"vertical");
    Ref<String> horizontal = String::literal(u"horizontal");
    Ref<String> wrapText = String::literal(u"wrapText");
    Ref<String> textRotation = String::literal(u"textRotation");
    Ref<String> top = String::literal(u"top");
    Ref<String> bottom = String::literal(u"bottom");
    Ref<String> left = String::literal(u"left");
    Ref<String> right = String::literal(u"right");
};

// Being inline, the function shares one static object among all the source files that include it.
inline const XLSXReadNames& xlsxReadNames() {
    // Built on the first call and kept until the program ends, so the returned reference and the
    // members' pointers can be held without a copy during normal running.
    static const XLSXReadNames names;
    return names;
}

}  // namespace tsr
