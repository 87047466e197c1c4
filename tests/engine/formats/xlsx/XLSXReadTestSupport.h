#pragma once
// A small SpreadsheetML package built in the test and read into a model workbook by the worksheet
// reader: several sheets, and optionally a styles part, shared strings, a theme and workbook-part
// children (workbookPr, definedNames).
#include <string>
#include <vector>

#include "engine/formats/xlsx/XLSXReaderWriter_ReadCells.h"
#include "engine/formats/xlsx/XLSXReaderWriter_ReadStyles.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "engine/spreadsheet/Workbook.h"
#include "tests/engine/formats/xlsx/XLSXTestPackages.h"

namespace tsr::testing {

struct XLSXReadPackage {
    std::vector<std::string> sheets;  // worksheet bodies, named One, Two, ...
    std::string styles;  // the whole styles part, or empty for none
    std::string sharedStrings;  // the si elements, or empty for no table
    std::string theme;  // the whole theme part, or empty for none
    std::string workbookExtra;  // children of workbook put before sheets
};

inline std::vector<PackageEntry> XLSXReadPackageEntries(const XLSXReadPackage& parts) {
    static const char* const sheetNames[] = {"One", "Two", "Three", "Four"};
    std::string overrides = XLSXOverride("/xl/workbook.xml", "spreadsheetml.sheet.main+xml");
    std::string sheetElements;
    std::vector<std::pair<std::string, std::string>> rels;
    std::vector<PackageEntry> entries;
    for (size_t i = 0; i < parts.sheets.size() && i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        overrides += XLSXOverride("/xl/worksheets/sheet" + n + ".xml", "spreadsheetml.worksheet+xml");
        sheetElements +=
            std::string("<sheet name=\"") + sheetNames[i] + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels.emplace_back("rId" + n, "worksheets/sheet" + n + ".xml");
        entries.push_back({"xl/worksheets/sheet" + n + ".xml", XLSXSheetXML(parts.sheets[i])});
    }
    if (!parts.styles.empty()) {
        overrides += XLSXOverride("/xl/styles.xml", "spreadsheetml.styles+xml");
        entries.push_back({"xl/styles.xml", parts.styles});
    }
    if (!parts.sharedStrings.empty()) {
        overrides += XLSXOverride("/xl/sharedStrings.xml", "spreadsheetml.sharedStrings+xml");
        entries.push_back(
            {"xl/sharedStrings.xml", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"") +
                                         kXLSXMainNamespace + "\">" + parts.sharedStrings + "</sst>"});
    }
    if (!parts.theme.empty()) {
        overrides += XLSXOverride("/xl/theme/theme1.xml", "theme+xml");
        entries.push_back({"xl/theme/theme1.xml", parts.theme});
    }
    entries.push_back({"[Content_Types].xml", XLSXContentTypesXML(overrides)});
    entries.push_back({"xl/workbook.xml", XLSXWorkbookXML(sheetElements, parts.workbookExtra)});
    entries.push_back({"xl/_rels/workbook.xml.rels", XLSXWorksheetRelsXML(rels)});
    return entries;
}

// A styles part whose children are the text given.
inline std::string XLSXStylesXML(const std::string& children) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"") + kXLSXMainNamespace + "\">" +
           children + "</styleSheet>";
}

// A theme whose colour scheme holds dk1 000000 (a system colour), lt1 FFFFFF (a system colour),
// dk2 1F497D, lt2 EEECE1, accent1 4F81BD and accent2 C0504D.
inline std::string XLSXTestTheme() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"T\">"
           "<a:themeElements><a:clrScheme name=\"S\">"
           "<a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
           "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>"
           "<a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2>"
           "<a:lt2><a:srgbClr val=\"EEECE1\"/></a:lt2>"
           "<a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1>"
           "<a:accent2><a:srgbClr val=\"C0504D\"><a:lumMod val=\"50000\"/></a:srgbClr></a:accent2>"
           "</a:clrScheme></a:themeElements></a:theme>";
}

// The package read, and a workbook with one model sheet per worksheet part, each read in order.
struct XLSXReadResult {
    Ref<XLSXDocument> package;
    Ref<Workbook> workbook;
    Worksheet* Sheet(uint32_t index) const { return workbook ? workbook->FindWorksheetByIndex(index) : nullptr; }
};

// Every worksheet of a package read into a new workbook, as a reader of the package would.
inline Ref<Workbook> ReadXLSXDocumentIntoWorkbook(XLSXDocument* package) {
    XLSXWorkbook* book = package ? package->GetXLSXWorkbook() : nullptr;
    if (!book) return nullptr;
    Ref<Workbook> workbook = make<Workbook>();
    for (uint32_t i = 0; i < book->GetWorksheetCount(); ++i)
        workbook->DoCreateWorksheet(book->GetWorksheet(i)->GetName().get(), 0, 0, true);
    XLSXReaderWriter::SetWorkbookDefaultFont(workbook.get(), package);
    XLSXReaderWriter::SetupWorkbookNamesFromXLSXWorkbook(workbook.get(), book);
    for (uint32_t i = 0; i < book->GetWorksheetCount(); ++i)
        XLSXReaderWriter::SetupWorksheetFromXLSXWorksheet(workbook->FindWorksheetByIndex(i), book->GetWorksheet(i));
    return workbook;
}

inline XLSXReadResult ReadXLSXIntoWorkbook(const XLSXReadPackage& parts) {
    XLSXReadResult result;
    result.package = ReadXLSXPackage(XLSXReadPackageEntries(parts));
    result.workbook = ReadXLSXDocumentIntoWorkbook(result.package.get());
    return result;
}

}  // namespace tsr::testing
