/*
 * Finds the number format code behind a cell format or a differential format. GetNumberFormatCode
 * looks up the cellXfs entry and passes it to GetXfNumberFormatCode, which checks the apply flag,
 * then the styles part's own numFmt entries, then the built-in table.
 * GetDifferentialNumberFormatCode starts from the code written in the dxf itself and uses the
 * table only as a fallback. In both, an id without a code ends as null, not as an empty string.
 */
#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/formats/xlsx/XLSXStyles.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr::XLSXHelper {

namespace {

// Serves as the table's size, as the bound for lookups and as the first id for custom codes, so
// changing it moves all three together.
constexpr uint32_t kXLSXFirstCustomNumFmtId = 50;

// Indexed by id; a gap is an id with no built-in code. The accounting forms 5 to 8 and 37 to 40
// put their parentheses round negative values only: a positive value leaves a space for the ")".
// clang-format off
constexpr std::u16string_view kXLSXBuiltInNumFmtCodes[kXLSXFirstCustomNumFmtId] = {
    /*  0 */ u"",
    /*  1 */ u"0",
    /*  2 */ u"0.00",
    /*  3 */ u"#,##0",
    /*  4 */ u"#,##0.00",
    /*  5 */ u"$#,##0_);($#,##0)",
    /*  6 */ u"$#,##0_);[Red]($#,##0)",
    /*  7 */ u"$#,##0.00_);($#,##0.00)",
    /*  8 */ u"$#,##0.00_);[Red]($#,##0.00)",
    /*  9 */ u"0%",
    /* 10 */ u"0.00%",
    /* 11 */ u"0.00E+00",
    /* 12 */ u"# ?/?",
    /* 13 */ u"# ?\?/?\?",
    /* 14 */ u"m/d/yy",
    /* 15 */ u"d-mmm-yy",
    /* 16 */ u"d-mmm",
    /* 17 */ u"mmm-yy",
    /* 18 */ u"h:mm AM/PM",
    /* 19 */ u"h:mm:ss AM/PM",
    /* 20 */ u"h:mm",
    /* 21 */ u"h:mm:ss",
    /* 22 */ u"m/d/yy hh:mm",
    /* 23 */ u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"",
    /* 37 */ u"#,##0_);(#,##0)",
    /* 38 */ u"#,##0_);[Red](#,##0)",
    /* 39 */ u"#,##0.00_);(#,##0.00)",
    /* 40 */ u"#,##0.00_);[Red](#,##0.00)",
    /* 41 */ u"_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)",
    /* 42 */ u"_($* #,##0_);_($* (#,##0);_($* \"-\"_);_(@_)",
    /* 43 */ u"_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)",
    /* 44 */ u"_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"??_);_(@_)",
    /* 45 */ u"mm:ss",
    /* 46 */ u"[h]:mm:ss",
    /* 47 */ u"mm:ss.0",
    /* 48 */ u"##0.0E+0",
    /* 49 */ u"@",
};
// clang-format on

}  // namespace

uint32_t GetFirstCustomNumFmtIndex() { return kXLSXFirstCustomNumFmtId; }

std::u16string_view GetBuiltInNumberFormatCode(int32_t formatId) {
    // The negative test comes first, so the cast and the table index below see only 0 to 49.
    if (formatId < 0 || uint32_t(formatId) >= kXLSXFirstCustomNumFmtId) return {};
    return kXLSXBuiltInNumFmtCodes[formatId];
}

bool StylePieceApplies(const XMLTag* xf, const String* flag) {
    // Comparing with 0, not with 1, is what makes a missing flag count as applied.
    return OpenXMLHelper::GetAttributeBooleanEx(xf, flag) != 0;
}

Ref<String> GetNumberFormatCode(XLSXStyles* styles, uint32_t xfIndex) {
    // GetXfNumberFormatCode accepts a null xf, so the lookup result needs no check here.
    return styles ? GetXfNumberFormatCode(styles, styles->GetCellXF(xfIndex)) : nullptr;
}

Ref<String> GetXfNumberFormatCode(XLSXStyles* styles, const XMLTag* xf) {
    if (!styles || !xf || !StylePieceApplies(xf, String::literal(u"applyNumberFormat").get())) return nullptr;
    const int32_t formatId = OpenXMLHelper::GetAttributeNumber(xf, String::literal(u"numFmtId").get());
    // Once a numFmt with this id is found, its formatCode is the answer even if it is null; the
    // built-in table is not tried. Without one, id 14 gives "m/d/yy" and id 0 gives null.
    if (XMLTag* numFmt = styles->GetNumFmt(formatId))
        return numFmt->GetUnquotedAttributeValue(String::literal(u"formatCode").get());
    const std::u16string_view builtIn = GetBuiltInNumberFormatCode(formatId);
    return builtIn.empty() ? nullptr : String::create(builtIn);
}

// No apply flag is consulted here: the presence of a numFmt child is what makes the format count.
Ref<String> GetDifferentialNumberFormatCode(XLSXStyles* styles, uint32_t dxfIndex) {
    if (!styles) return nullptr;
    XMLTag* dxf = styles->GetStyleXMLTag(String::literal(u"dxfs").get(), String::literal(u"dxf").get(), dxfIndex);
    XMLTag* numFmt = dxf ? dxf->FindSubTagEx(dxf->GetNamespace().get(), String::literal(u"numFmt").get(), 0) : nullptr;
    if (!numFmt) return nullptr;
    if (Ref<String> code = numFmt->GetUnquotedAttributeValue(String::literal(u"formatCode").get())) return code;
    // Reached when numFmt has no formatCode; an entry with only numFmtId 9 then gives "0%".
    const std::u16string_view builtIn =
        GetBuiltInNumberFormatCode(OpenXMLHelper::GetAttributeNumber(numFmt, String::literal(u"numFmtId").get()));
    return builtIn.empty() ? nullptr : String::create(builtIn);
}

}  // namespace tsr::XLSXHelper
