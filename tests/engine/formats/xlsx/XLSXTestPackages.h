#pragma once
// Small SpreadsheetML packages built in memory for the package and part-model tests, and the
// text a tree writes.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLHelper.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXStyles.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/engine/ooxml/PlainOpenXMLPackage.h"
#include "tests/support/JsonText.h"

namespace tsr::testing {

// A styles part with no package around it, its tree parsed from the text.
inline Ref<XLSXStyles> XLSXStylesFromXML(const char16_t* xml) {
    Ref<XLSXStyles> styles = make<XLSXStyles>(nullptr);
    styles->m_pXMLDocument = XMLHelper::ParseXML(String::literal(xml).get(), false, false);
    return styles;
}

inline constexpr const char* kXLSXMainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr const char* kXLSXRelNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

inline std::string XLSXContentTypesXML(const std::string& overrides) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>" +
           overrides + "</Types>";
}

inline std::string XLSXOverride(const std::string& part, const std::string& kind) {
    return "<Override PartName=\"" + part + "\" ContentType=\"application/vnd.openxmlformats-officedocument." + kind +
           "\"/>";
}

// A workbook part whose sheets element holds the given children.
inline std::string XLSXWorkbookXML(const std::string& sheets, const std::string& extra = "") {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"") + kXLSXMainNamespace +
           "\" xmlns:r=\"" + kXLSXRelNamespace + "\">" + extra + "<sheets>" + sheets + "</sheets></workbook>";
}

inline std::string XLSXWorksheetRelsXML(const std::vector<std::pair<std::string, std::string>>& idsAndTargets) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const auto& [id, target] : idsAndTargets)
        text += "<Relationship Id=\"" + id +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"" +
                target + "\"/>";
    return text + "</Relationships>";
}

inline std::string XLSXSheetXML(const std::string& body) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"") + kXLSXMainNamespace +
           "\" xmlns:r=\"" + kXLSXRelNamespace + "\">" + body + "</worksheet>";
}

// A package of one worksheet ("/xl/worksheets/sheet1.xml", relationship rId1) with the body given,
// plus any further entries.
inline std::vector<PackageEntry> XLSXOneSheetEntries(const std::string& sheetBody,
                                                     const std::vector<PackageEntry>& more = {}) {
    std::vector<PackageEntry> entries = {
        {"[Content_Types].xml",
         XLSXContentTypesXML(XLSXOverride("/xl/workbook.xml", "spreadsheetml.sheet.main+xml") +
                             XLSXOverride("/xl/worksheets/sheet1.xml", "spreadsheetml.worksheet+xml"))},
        {"xl/workbook.xml", XLSXWorkbookXML("<sheet name=\"One\" sheetId=\"1\" r:id=\"rId1\"/>")},
        {"xl/_rels/workbook.xml.rels", XLSXWorksheetRelsXML({{"rId1", "worksheets/sheet1.xml"}})},
        {"xl/worksheets/sheet1.xml", XLSXSheetXML(sheetBody)},
    };
    entries.insert(entries.end(), more.begin(), more.end());
    return entries;
}

inline Ref<XLSXDocument> ReadXLSXPackage(const std::vector<PackageEntry>& entries) {
    auto package = make<XLSXDocument>();
    Ref<MutableData> archive = BuildPackageArchive(entries);
    if (!archive || !package->ReadFromData(archive.get())) return nullptr;
    return package;
}

// An empty package of the kind the writer starts from: content types, package relationships, a
// workbook part with an empty sheets element and its relationships.
inline Ref<XLSXDocument> EmptyWorkbookPackage() {
    return ReadXLSXPackage({
        {"[Content_Types].xml", XLSXContentTypesXML(XLSXOverride("/xl/workbook.xml", "spreadsheetml.sheet.main+xml"))},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", XLSXWorkbookXML("")},
        {"xl/_rels/workbook.xml.rels", XLSXWorksheetRelsXML({})},
    });
}

// An attribute's value as the tests compare it: "<absent>" without one, "<no element>" for null.
inline std::string XLSXAttributeText(const XMLTag* tag, const char16_t* name) {
    if (!tag) return "<no element>";
    Ref<String> value = tag->GetUnquotedAttributeValue(String::literal(name).get());
    return value ? value->toUTF8() : "<absent>";
}

// UTF-8 text as a JSON string, for the checkers' expectation files.
inline std::string XLSXJsonText(const std::string& text) { return JsonText(text); }

inline std::string XLSXTreeText(const XMLTag* tag) {
    if (!tag) return "<null>";
    MemoryOutputStream stream(0);
    const_cast<XMLTag*>(tag)->WriteToStream(&stream, -1);
    uint32_t length = 0;
    const uint8_t* bytes = stream.GetBytes(&length);
    return std::string(bytes, bytes + length);
}

}  // namespace tsr::testing
