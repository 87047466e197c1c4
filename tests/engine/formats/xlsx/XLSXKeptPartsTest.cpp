/*
 * Reads workbook packages, saves them through the engine and compares the parts of the two
 * archives, to show that what the model does not hold survives a save. Packages come from fixtures
 * or are built in memory with pivot tables or charts; some workbooks are then edited by removing
 * or renaming sheets. The helpers form a chain: keptRead gives a workbook, keptSave gives new
 * bytes with the counts of what was left out, and keptPartsOf unpacks those bytes into a map from
 * part name to content. Parts that the save writes anew are compared by fragments of their text,
 * the others byte for byte.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/containers/ZipFile.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/ooxml/OpenXMLPackagePaths.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "tests/engine/formats/xlsx/XLSXTestPackages.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

using testing::PackageEntry;

// A package's parts by name, as their inflated bytes.
using KeptPartMap = std::map<std::string, std::string>;

// An archive that is null or cannot be read gives an empty map, not a failure here. A test then
// fails where it looks for a part, since at throws for a missing name.
KeptPartMap keptPartsOf(const Data* archive) {
    KeptPartMap parts;
    Ref<XLSXDocument> package = make<XLSXDocument>();
    if (!archive || !package->ReadFromData(archive) || !package->m_pZipFile) return parts;
    for (const auto& object : *package->m_pZipFile->m_pZippedFiles) {
        auto* entry = dynamic_cast<ZippedFile*>(object.get());
        // Parts are inflated before comparing, so a different compression of the same content
        // makes no difference. An entry that cannot be inflated is absent from the map and shows
        // up as a missing part.
        Ref<Data> bytes = entry ? package->DecompressPart(entry) : nullptr;
        if (bytes)
            parts[entry->GetFilePath()->toUTF8()] =
                std::string(reinterpret_cast<const char*>(bytes->bytes()), bytes->length());
    }
    return parts;
}

Ref<Data> keptFixture(const std::string& name) {
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(testing::FixturePath(name));
    return Data::create(bytes.data(), bytes.size());
}

// The result of one save: the package, null where the save failed, and the counts of the parts
// that did not go into it.
struct KeptSave {
    Ref<Data> bytes;
    WorkbookPartCounts leftOut;
};

KeptSave keptSave(Workbook* workbook) {
    // A new info object for each save keeps the counts of one save from mixing with those of
    // another.
    Ref<WorkbookUIInfo> info = make<WorkbookUIInfo>();
    Ref<ErrorOb> error = make<ErrorOb>();
    KeptSave save;
    save.bytes = XLSXReaderWriter::WorkbookToXLSXData(workbook, error.get(), info.get());
    // The counts are read after the save, which reports them through the info object.
    save.leftOut = info->m_savePartsLeftOut;
    return save;
}

// The error object is dropped here, so a failed read is seen only as a null workbook, which
// callers must check before use.
Ref<Workbook> keptRead(const Data* bytes) {
    Ref<ErrorOb> error = make<ErrorOb>();
    return XLSXReaderWriter::WorkbookFromXLSXData(bytes, error.get(), nullptr);
}

// The worksheets prefix also covers the relationship parts under xl/worksheets/_rels/. Parts named
// here are exempt from the byte comparison, so a name added to this list is no longer checked for
// being kept unchanged.
bool keptIsRewritten(const std::string& name) {
    // The parts a save builds from the model, and their relationships.
    return name == "[Content_Types].xml" || name == "_rels/.rels" || name == "xl/workbook.xml" ||
           name == "xl/_rels/workbook.xml.rels" || name == "xl/styles.xml" || name == "xl/sharedStrings.xml" ||
           name.starts_with("xl/worksheets/");
}

// Every relationship of the package names a part it holds, and every part has a content type.
void expectKeptPackageWhole(const KeptPartMap& parts) {
    Ref<XLSXDocument> package = make<XLSXDocument>();
    // A package without this part makes at throw, which fails the test at once.
    std::string types = parts.at("[Content_Types].xml");
    for (const auto& [name, bytes] : parts) {
        if (!name.ends_with(".rels")) {
            // A part gets its content type in one of two ways: an override with its full name and
            // a leading slash, or a default for its extension. For xl/media/image1.png either
            // PartName="/xl/media/image1.png" or Extension="png" will do.
            const bool overridden = types.find("PartName=\"/" + name + "\"") != std::string::npos;
            const std::string extension = name.substr(name.find_last_of('.') + 1);
            const bool defaulted = types.find("Extension=\"" + extension + "\"") != std::string::npos;
            EXPECT_TRUE(overridden || defaulted) << name << " has no content type";
            continue;
        }
        // Targets are relative to the folder of the part that owns the relationships, not to the
        // _rels folder. For xl/_rels/workbook.xml.rels this is "xl/", and for _rels/.rels it is
        // empty, which stands for the package root.
        const std::string folder = name.substr(0, name.find("_rels/"));
        size_t at = 0;
        while ((at = bytes.find("Target=\"", at)) != std::string::npos) {
            // Steps over the eight characters of the attribute name, equals sign and opening
            // quote, so that the position is at the first character of the value.
            at += 8;
            const std::string target = bytes.substr(at, bytes.find('"', at) - at);
            if (bytes.rfind("TargetMode=\"External\"", bytes.find("/>", at)) > at) continue;
            Ref<String> resolved = OpenXMLPackagePaths::ResolvePartName(
                String::fromUTF8("/" + folder.substr(0, folder.empty() ? 0 : folder.size() - 1)).get(),
                String::fromUTF8(target).get());
            ASSERT_TRUE(resolved) << name << ": " << target;
            EXPECT_TRUE(parts.contains(resolved->toUTF8().substr(1))) << name << " names " << target;
        }
    }
}

// A workbook read and saved again, unedited, keeps every part the model holds nothing of, byte
// for byte, with what names them; saved once more, the copy keeps them as well.
TEST(XLSXKeptParts, UneditedSaveKeepsEveryOtherPart) {
    // One fixture at a time goes through three saves, and the three copies are held to the same
    // standard.
    for (const char* fixture : {"xlsx/kept/lo-parts.xlsx", "xlsx/kept/parts.xlsx"}) {
        SCOPED_TRACE(fixture);
        Ref<Data> source = keptFixture(fixture);
        const KeptPartMap original = keptPartsOf(source.get());
        Ref<Workbook> workbook = keptRead(source.get());
        ASSERT_TRUE(workbook);
        KeptSave first = keptSave(workbook.get());
        ASSERT_TRUE(first.bytes);
        EXPECT_FALSE(first.leftOut.Any());
        // Saving the same workbook again shows that the first save did not use up or alter the
        // parts the workbook keeps.
        KeptSave second = keptSave(workbook.get());
        ASSERT_TRUE(second.bytes);
        EXPECT_FALSE(second.leftOut.Any());
        // The third save starts from the first copy, so it shows that what was written can be read
        // and kept once more.
        Ref<Workbook> reread = keptRead(first.bytes.get());
        ASSERT_TRUE(reread);
        KeptSave third = keptSave(reread.get());
        for (const KeptSave* save : {&first, &second, &third}) {
            const KeptPartMap copy = keptPartsOf(save->bytes.get());
            // Two sets of names are compared as well as the bytes. The loop over the original
            // compares content only where the part exists; a part that is missing, or one the save
            // added, shows up as a difference between the sets.
            std::set<std::string> kept, expected;
            for (const auto& [name, bytes] : original) {
                if (keptIsRewritten(name)) continue;
                expected.insert(name);
                const auto found = copy.find(name);
                if (found != copy.end()) EXPECT_EQ(found->second, bytes) << name;
            }
            for (const auto& [name, bytes] : copy)
                if (!keptIsRewritten(name)) kept.insert(name);
            EXPECT_EQ(kept, expected);
            expectKeptPackageWhole(copy);
        }
    }
}

// The sheet's elements that name its parts come into the new sheet under the ids they had.
TEST(XLSXKeptParts, SheetElementsNameTheirParts) {
    // The reference to the package bytes held here ends with this statement. The save below has
    // only the workbook to work from, so the workbook must itself hold on to whatever it needs of
    // the package.
    Ref<Workbook> workbook = keptRead(keptFixture("xlsx/kept/lo-parts.xlsx").get());
    ASSERT_TRUE(workbook);
    const KeptPartMap copy = keptPartsOf(keptSave(workbook.get()).bytes.get());
    const std::string data = copy.at("xl/workbook.xml");
    ASSERT_NE(data.find("name=\"Data\""), std::string::npos);
    // The writer names its sheets itself; the one holding the drawing is the first.
    std::string sheet, relationships;
    // The sheet and its relationships are found by what they contain, since their file names are
    // the writer's choice. If nothing matches, the strings stay empty and the searches below fail.
    for (const auto& [name, bytes] : copy) {
        if (name.starts_with("xl/worksheets/_rels/") && bytes.find("drawing1.xml") != std::string::npos)
            relationships = bytes;
        if (name.starts_with("xl/worksheets/sheet") && bytes.find("<drawing ") != std::string::npos) sheet = bytes;
    }
    // The closing tag is part of the expected text, so the two elements must be the last in the
    // sheet and in this order, drawing before legacyDrawing, as the worksheet schema has them.
    EXPECT_NE(sheet.find("<drawing r:id=\"rId2\"/><legacyDrawing r:id=\"rId3\"/></worksheet>"), std::string::npos)
        << sheet;
    // The id in the sheet is worth nothing unless the relationships part has the same id for the
    // drawing. Renumbering on one side only would pass the check above and fail here.
    EXPECT_NE(relationships.find("Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                 "relationships/drawing\" Target=\"../drawings/drawing1.xml\""),
              std::string::npos)
        << relationships;
}

// A relationships part of (id, type under the office relationships URI, target).
std::string keptRelationshipsXML(const std::vector<std::array<std::string, 3>>& items) {
    // Only the last segment of the type is passed in, such as "worksheet". Targets are inserted
    // without escaping and are relative to the owning part's folder, hence the "../" in those of a
    // sheet or a drawing.
    std::string text =
        "<?xml version=\"1.0\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const auto& [id, type, target] : items)
        text += "<Relationship Id=\"" + id +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                "relationships/" +
                type + "\" Target=\"" + target + "\"/>";
    return text + "</Relationships>";
}

// A package of its own: the main namespace under a prefix, a table on the sheet and a pivot cache
// of the workbook (with its records) whose id the new workbook part gives anew.
std::vector<PackageEntry> keptPivotPackage() {
    // Two links tie the pivot parts together. The table on sheet2 names its cache by cacheId 3 and
    // by a relationship, and the workbook lists the same cacheId under rId9. The cache takes its
    // cells from the sheet named Data, so it depends on sheet1 although the pivot table stands on
    // sheet2. The relationships prefix is "rel" here, to tell it apart from the "r" found after a
    // save.
    return {
        {"[Content_Types].xml",
         testing::XLSXContentTypesXML(
             testing::XLSXOverride("/xl/workbook.xml", "spreadsheetml.sheet.main+xml") +
             testing::XLSXOverride("/xl/worksheets/sheet1.xml", "spreadsheetml.worksheet+xml") +
             testing::XLSXOverride("/xl/worksheets/sheet2.xml", "spreadsheetml.worksheet+xml") +
             testing::XLSXOverride("/xl/tables/table1.xml", "spreadsheetml.table+xml") +
             testing::XLSXOverride("/xl/pivotTables/pivotTable1.xml", "spreadsheetml.pivotTable+xml") +
             testing::XLSXOverride("/xl/pivotCache/pivotCacheDefinition1.xml",
                                   "spreadsheetml.pivotCacheDefinition+xml") +
             testing::XLSXOverride("/xl/pivotCache/pivotCacheRecords1.xml", "spreadsheetml.pivotCacheRecords+xml"))},
        {"_rels/.rels", keptRelationshipsXML({{"rId1", "officeDocument", "xl/workbook.xml"}})},
        {"xl/workbook.xml",
         std::string("<?xml version=\"1.0\"?><x:workbook xmlns:x=\"") + testing::kXLSXMainNamespace +
             "\" xmlns:rel=\"" + testing::kXLSXRelNamespace +
             "\"><x:sheets><x:sheet name=\"Data\" sheetId=\"1\" rel:id=\"rId1\"/>"
             "<x:sheet name=\"Pivot\" sheetId=\"2\" rel:id=\"rId2\"/></x:sheets>"
             "<x:calcPr/><x:pivotCaches><x:pivotCache cacheId=\"3\" rel:id=\"rId9\"/></x:pivotCaches></x:workbook>"},
        {"xl/_rels/workbook.xml.rels",
         keptRelationshipsXML({{"rId1", "worksheet", "worksheets/sheet1.xml"},
                               {"rId2", "worksheet", "worksheets/sheet2.xml"},
                               {"rId9", "pivotCacheDefinition", "pivotCache/pivotCacheDefinition1.xml"}})},
        {"xl/worksheets/sheet1.xml",
         std::string("<?xml version=\"1.0\"?><x:worksheet xmlns:x=\"") + testing::kXLSXMainNamespace +
             "\" xmlns:rel=\"" + testing::kXLSXRelNamespace +
             "\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\"><x:v>1</x:v></x:c></x:row></x:sheetData>"
             "<x:tableParts count=\"1\"><x:tablePart rel:id=\"rId5\"/></x:tableParts></x:worksheet>"},
        {"xl/worksheets/_rels/sheet1.xml.rels", keptRelationshipsXML({{"rId5", "table", "../tables/table1.xml"}})},
        {"xl/worksheets/sheet2.xml", testing::XLSXSheetXML("<sheetData/>")},
        {"xl/worksheets/_rels/sheet2.xml.rels",
         keptRelationshipsXML({{"rId7", "pivotTable", "../pivotTables/pivotTable1.xml"}})},
        {"xl/pivotTables/pivotTable1.xml", "<pivotTableDefinition cacheId=\"3\"/>"},
        {"xl/pivotTables/_rels/pivotTable1.xml.rels",
         keptRelationshipsXML({{"rId1", "pivotCacheDefinition", "../pivotCache/pivotCacheDefinition1.xml"}})},
        {"xl/tables/table1.xml",
         "<table xmlns=\"" + std::string(testing::kXLSXMainNamespace) + "\" id=\"1\" name=\"T\" ref=\"A1:A1\"/>"},
        {"xl/pivotCache/pivotCacheDefinition1.xml",
         "<pivotCacheDefinition><cacheSource type=\"worksheet\"><worksheetSource ref=\"A1:A1\" sheet=\"Data\"/>"
         "</cacheSource></pivotCacheDefinition>"},
        {"xl/pivotCache/_rels/pivotCacheDefinition1.xml.rels",
         keptRelationshipsXML({{"rId1", "pivotCacheRecords", "pivotCacheRecords1.xml"}})},
        {"xl/pivotCache/pivotCacheRecords1.xml", "<pivotCacheRecords/>"},
    };
}

TEST(XLSXKeptParts, WorkbookAndPrefixedSheetElementsAreCarried) {
    Ref<Data> source = testing::BuildPackageArchive(keptPivotPackage());
    Ref<Workbook> workbook = keptRead(source.get());
    ASSERT_TRUE(workbook);
    const KeptSave save = keptSave(workbook.get());
    const KeptPartMap copy = keptPartsOf(save.bytes.get());
    // Content types are checked on the copy before its details, because the kept parts need their
    // entries in the newly written list.
    expectKeptPackageWhole(copy);
    for (const char* name : {"xl/tables/table1.xml", "xl/pivotCache/pivotCacheDefinition1.xml",
                             "xl/pivotCache/pivotCacheRecords1.xml", "xl/pivotTables/pivotTable1.xml"})
        EXPECT_TRUE(copy.contains(name)) << name;
    // The pivot cache's new id is the one its relationship has in the new workbook relationships.
    // (The reader reads the relationships namespace under its own prefix, whatever the file's.)
    const std::string book = copy.at("xl/workbook.xml");
    // The elements the writer makes itself have no prefix, as the search for calcPr below shows. A
    // carried element with the x prefix must therefore bring the declaration of that prefix along,
    // or the part would not be well-formed with respect to namespaces.
    const std::string mainDeclared = "xmlns:x=\"" + std::string(testing::kXLSXMainNamespace) + "\"";
    const size_t cache = book.find("<x:pivotCaches");
    ASSERT_NE(cache, std::string::npos) << book;
    // The search starts at the carried element, so a declaration on the root alone would not
    // count.
    EXPECT_NE(book.find(mainDeclared, cache), std::string::npos) << book;
    // The workbook schema fixes the order of these elements. A missing calcPr fails too, since
    // npos is not less than any position.
    EXPECT_LT(book.find("<calcPr"), cache) << "pivotCaches follows calcPr";
    // Six is the length of the attribute name with its equals sign and opening quote. The id is
    // read from the new text instead of being expected as rId9, because the writer numbers the
    // workbook's relationships afresh.
    const size_t id = book.find("r:id=\"", cache) + 6;
    const std::string newId = book.substr(id, book.find('"', id) - id);
    // The id must lead to a relationship of the cache's type. An id that now belonged to a
    // worksheet would make the workbook point at the wrong part.
    EXPECT_NE(copy.at("xl/_rels/workbook.xml.rels")
                  .find("Id=\"" + newId +
                        "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                        "relationships/pivotCacheDefinition\""),
              std::string::npos)
        << newId << " in " << book;
    std::string sheet;
    for (const auto& [name, bytes] : copy)
        if (name.starts_with("xl/worksheets/sheet") && bytes.find("tableParts") != std::string::npos) sheet = bytes;
    // Unlike the workbook's ids, the sheet's id is expected unchanged, rId5 as in the source. The
    // namespace declaration is expected after the attributes the element already had.
    const size_t tables = sheet.find("<x:tableParts count=\"1\" " + mainDeclared + "><x:tablePart r:id=\"rId5\"/>");
    EXPECT_NE(tables, std::string::npos) << sheet;
    // The worksheet schema puts tableParts after pageMargins, so the kept element has to come
    // after the margins the writer puts out.
    EXPECT_LT(sheet.find("<pageMargins"), tables) << sheet;
}

// The pivot cache of a removed sheet's cells goes with the pivot tables drawn from it, on
// whatever sheet they stand, and the workbook's list of caches.
TEST(XLSXKeptParts, PivotCacheOfARemovedSheetGoesWithItsTables) {
    Ref<Workbook> workbook = keptRead(testing::BuildPackageArchive(keptPivotPackage()).get());
    ASSERT_TRUE(workbook);
    // Sheet 0 is Data, the source of the pivot cache. The remaining sheet, Pivot, is the one that
    // holds the pivot table.
    workbook->DeleteWorksheet(0);
    const KeptSave save = keptSave(workbook.get());
    ASSERT_TRUE(save.bytes);
    // The two counts have different causes: the pivot table goes because its cache lost its
    // source, the table because it stood on the removed sheet.
    EXPECT_EQ(save.leftOut.pivotTables, 1u);
    EXPECT_EQ(save.leftOut.tables, 1u);
    const KeptPartMap copy = keptPartsOf(save.bytes.get());
    // The records hang on the cache definition by a relationship of their own, so they have to go
    // along with it, or nothing in the package would lead to them.
    for (const char* gone : {"xl/pivotCache/pivotCacheDefinition1.xml", "xl/pivotCache/pivotCacheRecords1.xml",
                             "xl/pivotTables/pivotTable1.xml", "xl/tables/table1.xml"})
        EXPECT_FALSE(copy.contains(gone)) << gone;
    // The short search text matches both the list element and its entries, so an empty list left
    // behind would fail as well.
    EXPECT_EQ(copy.at("xl/workbook.xml").find("pivotCache"), std::string::npos) << copy.at("xl/workbook.xml");
    EXPECT_EQ(copy.at("xl/_rels/workbook.xml.rels").find("pivotCache"), std::string::npos);
    expectKeptPackageWhole(copy);
}

// Two sheets, the second with a drawing of three charts: the first of the other sheet's cells
// (its name quoted), the second of its own, the third of another workbook's sheet of that name.
std::vector<PackageEntry> keptChartsPackage() {
    const std::string chartNamespace = "http://schemas.openxmlformats.org/drawingml/2006/chart";
    // The formula goes into the XML unescaped. The apostrophes around a sheet name are fine in
    // element text, but an ampersand or a less-than sign would need an entity.
    auto chart = [&](const std::string& formula) {
        return "<c:chartSpace xmlns:c=\"" + chartNamespace +
               "\"><c:chart><c:plotArea><c:barChart><c:ser><c:val>"
               "<c:numRef><c:f>" +
               formula +
               "</c:f></c:numRef></c:val></c:ser></c:barChart></c:plotArea>"
               "</c:chart></c:chartSpace>";
    };
    // The xdr, a and r prefixes are declared on the root of the drawing part, and only the chart
    // element declares its own. An anchor is therefore not a document by itself.
    auto anchor = [&](const std::string& id) {
        return "<xdr:oneCellAnchor><xdr:graphicFrame><a:graphic><a:graphicData><c:chart xmlns:c=\"" + chartNamespace +
               "\" r:id=\"" + id + "\"/></a:graphicData></a:graphic></xdr:graphicFrame></xdr:oneCellAnchor>";
    };
    // The three charts differ in the sheets they refer to: chart1 names both sheets in one union,
    // chart2 only Summary, and chart3 a sheet of workbook [1] that shares the name My Data.
    // Drawing ids rId1 to rId3 lead to them in that order.
    return {
        {"[Content_Types].xml", testing::XLSXContentTypesXML(
                                    testing::XLSXOverride("/xl/workbook.xml", "spreadsheetml.sheet.main+xml") +
                                    testing::XLSXOverride("/xl/worksheets/sheet1.xml", "spreadsheetml.worksheet+xml") +
                                    testing::XLSXOverride("/xl/worksheets/sheet2.xml", "spreadsheetml.worksheet+xml") +
                                    testing::XLSXOverride("/xl/drawings/drawing1.xml", "drawing+xml") +
                                    testing::XLSXOverride("/xl/charts/chart1.xml", "drawingml.chart+xml") +
                                    testing::XLSXOverride("/xl/charts/chart2.xml", "drawingml.chart+xml") +
                                    testing::XLSXOverride("/xl/charts/chart3.xml", "drawingml.chart+xml"))},
        {"_rels/.rels", keptRelationshipsXML({{"rId1", "officeDocument", "xl/workbook.xml"}})},
        {"xl/workbook.xml", testing::XLSXWorkbookXML("<sheet name=\"My Data\" sheetId=\"1\" r:id=\"rId1\"/>"
                                                     "<sheet name=\"Summary\" sheetId=\"2\" r:id=\"rId2\"/>")},
        {"xl/_rels/workbook.xml.rels", keptRelationshipsXML({{"rId1", "worksheet", "worksheets/sheet1.xml"},
                                                             {"rId2", "worksheet", "worksheets/sheet2.xml"}})},
        {"xl/worksheets/sheet1.xml", testing::XLSXSheetXML("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                                           "</sheetData>")},
        {"xl/worksheets/sheet2.xml", testing::XLSXSheetXML("<sheetData/><drawing r:id=\"rId1\"/>")},
        {"xl/worksheets/_rels/sheet2.xml.rels",
         keptRelationshipsXML({{"rId1", "drawing", "../drawings/drawing1.xml"}})},
        {"xl/drawings/drawing1.xml",
         "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:r=\"" +
             std::string(testing::kXLSXRelNamespace) + "\">" + anchor("rId1") + anchor("rId2") + anchor("rId3") +
             "</xdr:wsDr>"},
        {"xl/drawings/_rels/drawing1.xml.rels", keptRelationshipsXML({{"rId1", "chart", "../charts/chart1.xml"},
                                                                      {"rId2", "chart", "../charts/chart2.xml"},
                                                                      {"rId3", "chart", "../charts/chart3.xml"}})},
        {"xl/charts/chart1.xml", chart("('My Data'!$A$1,Summary!$A$1)")},
        {"xl/charts/chart2.xml", chart("Summary!$A$1:$A$2")},
        {"xl/charts/chart3.xml", chart("[1]'My Data'!$A$1")},
    };
}

// A chart of a sheet the workbook no longer has is left out, its anchor with it; the others stay
// as they were. Unedited, the save keeps all three.
TEST(XLSXKeptParts, ChartOfARemovedSheetIsLeftOutWithItsAnchor) {
    Ref<Data> source = testing::BuildPackageArchive(keptChartsPackage());
    const KeptPartMap original = keptPartsOf(source.get());
    {
        // This workbook is saved without an edit and goes out of scope, so the removal below
        // starts from a fresh read.
        Ref<Workbook> workbook = keptRead(source.get());
        ASSERT_TRUE(workbook);
        const KeptSave save = keptSave(workbook.get());
        EXPECT_FALSE(save.leftOut.Any());
        const KeptPartMap copy = keptPartsOf(save.bytes.get());
        for (const char* name :
             {"xl/drawings/drawing1.xml", "xl/charts/chart1.xml", "xl/charts/chart2.xml", "xl/charts/chart3.xml"})
            EXPECT_EQ(copy.count(name) ? copy.at(name) : "", original.at(name)) << name;
    }
    Ref<Workbook> workbook = keptRead(source.get());
    ASSERT_TRUE(workbook);
    workbook->DeleteWorksheet(0);
    const KeptSave save = keptSave(workbook.get());
    // One lost reference is enough: chart1 also names Summary, which is still there, and is left
    // out all the same. Chart3 stays because its My Data belongs to another workbook.
    EXPECT_EQ(save.leftOut.charts, 1u);
    const KeptPartMap copy = keptPartsOf(save.bytes.get());
    EXPECT_FALSE(copy.contains("xl/charts/chart1.xml"));
    // A missing part is compared as empty text, which gives an ordinary failure with its name
    // where at would throw and end the test.
    for (const char* name : {"xl/charts/chart2.xml", "xl/charts/chart3.xml"})
        EXPECT_EQ(copy.count(name) ? copy.at(name) : "", original.at(name)) << name;
    const std::string drawing = copy.at("xl/drawings/drawing1.xml");
    // Counts the opening tags. The source has three anchors, and only the one around chart1 may
    // go.
    size_t anchors = 0;
    for (size_t at = drawing.find("<xdr:oneCellAnchor>"); at != std::string::npos;
         at = drawing.find("<xdr:oneCellAnchor>", at + 1))
        ++anchors;
    EXPECT_EQ(anchors, 2u) << drawing;
    // The remaining anchors must not be renumbered to fill the gap: rId1 may not appear again,
    // neither left over nor given to another chart.
    EXPECT_EQ(drawing.find("r:id=\"rId1\""), std::string::npos) << drawing;
    EXPECT_EQ(copy.at("xl/drawings/_rels/drawing1.xml.rels").find("chart1.xml"), std::string::npos);
    expectKeptPackageWhole(copy);
}

// Sheets renamed in the workbook: the kept charts' formulas name them by their new names (quoted
// where the name needs it), as do the other sheets' formulas and the defined names; a chart of
// another workbook's sheet of an old name stays as it was.
TEST(XLSXKeptParts, ChartsFormulasAndNamesFollowARenamedSheet) {
    std::vector<PackageEntry> entries = keptChartsPackage();
    for (PackageEntry& entry : entries) {
        // The nine characters replaced are the closing sheets tag, which the new text puts back in
        // front of the defined names. The names thus follow the sheets, as the workbook schema
        // requires.
        if (entry.name == "xl/workbook.xml")
            entry.bytes.replace(entry.bytes.find("</sheets>"), 9,
                                "</sheets><definedNames><definedName name=\"First\">'My Data'!$A$1</definedName>"
                                "</definedNames>");
        // The second sheet gets a formula that refers to the first and keeps its drawing element,
        // so one save covers cell formulas and charts together. The cached 2 is the first sheet's
        // 1 times 2.
        if (entry.name == "xl/worksheets/sheet2.xml")
            entry.bytes = testing::XLSXSheetXML(
                "<sheetData><row r=\"1\"><c r=\"A1\"><f>'My Data'!A1*2</f><v>2</v></c></row></sheetData>"
                "<drawing r:id=\"rId1\"/>");
    }
    Ref<Data> source = testing::BuildPackageArchive(entries);
    const KeptPartMap original = keptPartsOf(source.get());
    Ref<Workbook> workbook = keptRead(source.get());
    ASSERT_TRUE(workbook);
    // The two new names cover both ways of writing: "Data 2024" has a blank and needs quotes in a
    // formula, "Totals" does not.
    workbook->FindWorksheetByIndex(0)->SetName(String::literal(u"Data 2024").get());
    workbook->FindWorksheetByIndex(1)->SetName(String::literal(u"Totals").get());
    const KeptSave save = keptSave(workbook.get());
    // Renaming must not be taken for removal. A chart that still named the old sheet at the time
    // of the check would be counted here.
    EXPECT_FALSE(save.leftOut.Any());
    const KeptPartMap copy = keptPartsOf(save.bytes.get());
    // Takes the text between the first pair of formula tags, which is enough because the charts
    // built above have one formula apiece. The five added characters are the length of the opening
    // tag.
    auto formulaOf = [&](const std::string& part) {
        const std::string& text = copy.at(part);
        const size_t start = text.find("<c:f>") + 5;
        return text.substr(start, text.find("</c:f>") - start);
    };
    // Both references of the union change, and only the sheet names do; the brackets, the comma
    // and the absolute cell addresses stay as they were.
    EXPECT_EQ(formulaOf("xl/charts/chart1.xml"), "('Data 2024'!$A$1,Totals!$A$1)");
    EXPECT_EQ(formulaOf("xl/charts/chart2.xml"), "Totals!$A$1:$A$2");
    EXPECT_EQ(copy.at("xl/charts/chart3.xml"), original.at("xl/charts/chart3.xml"));
    const std::string& book = copy.at("xl/workbook.xml");
    EXPECT_NE(book.find("'Data 2024'!$A$1</definedName>"), std::string::npos) << book;
    // The text of any sheet with a formula is gathered, since the file name of the second sheet in
    // the copy is not fixed by this test.
    std::string formulas;
    for (const auto& [name, text] : copy)
        if (name.starts_with("xl/worksheets/sheet") && text.find("<f>") != std::string::npos) formulas += text;
    EXPECT_NE(formulas.find("<f>'Data 2024'!A1*2</f>"), std::string::npos) << formulas;
    expectKeptPackageWhole(copy);
}

// A sheet the workbook no longer has takes its drawing, charts, picture and comments with it, and
// the save counts them; the other sheet keeps its comments.
TEST(XLSXKeptParts, PartsOfARemovedSheetAreLeftOutAndCounted) {
    Ref<Workbook> workbook = keptRead(keptFixture("xlsx/kept/lo-parts.xlsx").get());
    ASSERT_TRUE(workbook);
    // The first sheet owns the drawing, and through the drawing its charts and picture, so the
    // removal has to follow relationships over more than one step.
    workbook->DeleteWorksheet(0);
    const KeptSave save = keptSave(workbook.get());
    ASSERT_TRUE(save.bytes);
    EXPECT_EQ(save.leftOut.charts, 2u);
    EXPECT_EQ(save.leftOut.comments, 2u);
    EXPECT_EQ(save.leftOut.pictures, 1u);
    // The counts are unsigned, so a sum of zero means that both are zero.
    EXPECT_EQ(save.leftOut.tables + save.leftOut.pivotTables, 0u);
    const KeptPartMap copy = keptPartsOf(save.bytes.get());
    // The drawings are not among the counts checked above, but they must be gone too, along with
    // the VML drawing that goes with the removed comments.
    for (const char* gone : {"xl/charts/chart1.xml", "xl/charts/chart2.xml", "xl/media/image1.png",
                             "xl/drawings/drawing1.xml", "xl/comments1.xml", "xl/drawings/vmlDrawing1.vml"})
        EXPECT_FALSE(copy.contains(gone)) << gone;
    // The document properties belong to the package and not to a sheet, so removing a sheet must
    // leave them in place.
    for (const char* kept : {"xl/comments2.xml", "xl/drawings/vmlDrawing2.vml", "docProps/core.xml"})
        EXPECT_TRUE(copy.contains(kept)) << kept;
    expectKeptPackageWhole(copy);
}

// The sheet part's conditional formats, as its text holds them, one after another.
std::string keptConditionalFormats(const std::string& sheet) {
    // The opening tag is searched without its closing bracket, so that attributes such as sqref
    // may follow. The closing tag begins with a slash and is not matched as a new start. An
    // element without a closing tag ends the search with what was found so far.
    std::string formats;
    for (size_t at = 0; (at = sheet.find("<conditionalFormatting", at)) != std::string::npos;) {
        const std::string close = "</conditionalFormatting>";
        const size_t end = sheet.find(close, at);
        if (end == std::string::npos) break;
        formats += sheet.substr(at, end + close.size() - at);
        at = end;
    }
    return formats;
}

std::string keptDifferentialFormats(const KeptPartMap& parts) {
    // The styles part is written anew by the save, so only this section can be expected to match
    // word for word. Seven is the length of the closing tag, and a styles part without the section
    // gives an empty string.
    const std::string& styles = parts.at("xl/styles.xml");
    const size_t at = styles.find("<dxfs");
    return at == std::string::npos ? std::string() : styles.substr(at, styles.find("</dxfs>", at) + 7 - at);
}

// Every kind of conditional format, with the differential formats its rules name, goes out with
// its sheet as it was read, through saves again and with a sheet before it removed.
TEST(XLSXKeptParts, ConditionalFormatsAndTheirLooksAreKept) {
    Ref<Data> source = keptFixture("xlsx/kept/conditional-formats.xlsx");
    const KeptPartMap original = keptPartsOf(source.get());
    const std::string rules = keptConditionalFormats(original.at("xl/worksheets/sheet1.xml"));
    const std::string more = keptConditionalFormats(original.at("xl/worksheets/sheet2.xml"));
    // These checks make sure that the fixture really holds the formats. Without them two empty
    // strings could compare equal later and the test would prove nothing.
    ASSERT_NE(rules.find("type=\"iconSet\""), std::string::npos);
    ASSERT_NE(more.find("sqref=\"A1:A4 C1:C4\""), std::string::npos);
    const std::string looks = keptDifferentialFormats(original);
    // Rules refer to these formats by their position in the list, so the count and the order
    // matter as much as the content.
    ASSERT_NE(looks.find("<dxfs count=\"7\">"), std::string::npos) << looks;

    Ref<Workbook> workbook = keptRead(source.get());
    ASSERT_TRUE(workbook);
    const KeptSave first = keptSave(workbook.get());
    const KeptSave second = keptSave(workbook.get());
    Ref<Workbook> reread = keptRead(first.bytes.get());
    ASSERT_TRUE(reread);
    const KeptSave third = keptSave(reread.get());
    // The three saves are a first one, a repeat from the same workbook and one from the copy read
    // back, as in the test of unedited saves.
    for (const KeptSave* save : {&first, &second, &third}) {
        const KeptPartMap copy = keptPartsOf(save->bytes.get());
        // The writer names its sheets itself, each in the workbook's order.
        std::vector<std::string> sheets;
        // The map runs in the order of the names as text, which is the sheet order here with two
        // sheets. With ten or more, sheet10 would come before sheet2 and the comparison with the
        // workbook's order would no longer hold.
        for (const auto& [name, bytes] : copy)
            if (name.starts_with("xl/worksheets/sheet")) sheets.push_back(keptConditionalFormats(bytes));
        EXPECT_EQ(sheets, (std::vector<std::string>{rules, more}));
        EXPECT_EQ(keptDifferentialFormats(copy), looks);
        // Before the margins, where a worksheet holds them.
        for (const auto& [name, bytes] : copy)
            if (name.starts_with("xl/worksheets/sheet"))
                EXPECT_LT(bytes.rfind("</conditionalFormatting>"), bytes.find("<pageMargins")) << name;
    }

    // The removal is done on the workbook that was read back, after its save was taken, so the
    // comparisons above are not affected.
    reread->DeleteWorksheet(0);
    const KeptPartMap rest = keptPartsOf(keptSave(reread.get()).bytes.get());
    std::vector<std::string> sheets;
    for (const auto& [name, bytes] : rest)
        if (name.starts_with("xl/worksheets/sheet")) sheets.push_back(keptConditionalFormats(bytes));
    EXPECT_EQ(sheets, std::vector<std::string>{more});
    // The list stays complete although the rules of the first sheet are gone. Dropping unused
    // formats would shift the positions that the remaining rules refer to.
    EXPECT_EQ(keptDifferentialFormats(rest), looks);
}

}  // namespace
}  // namespace tsr
