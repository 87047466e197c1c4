#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/formats/xlsx/XLSXCell.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXStyles.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "tests/engine/formats/xlsx/XLSXTestPackages.h"
#include "tests/support/EngineText.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

std::string JsonText(const String* text) { return text ? tsr::testing::XLSXJsonText(text->toUTF8()) : "null"; }

std::string JsonAttribute(const XMLTag* tag, const char16_t* name) {
    return tag ? JsonText(tag->GetUnquotedAttributeValue(String::literal(name).get()).get()) : "null";
}

std::string JsonNumber(double value) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.15g", value);
    return digits;
}

// The part model's view of the package, in the shape of the fixtures' openpyxl dump.
std::string PartModelJson(XLSXDocument* package) {
    auto* styles = dynamic_cast<XLSXStyles*>(package->m_pStyles.get());
    XLSXWorkbook* workbook = package->GetXLSXWorkbook();
    std::string sheets, worksheets;
    for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i) {
        XLSXWorksheet* sheet = workbook->GetWorksheet(i);
        const std::string name = JsonText(sheet->GetName().get());
        sheets += std::string(i ? "," : "") + "{\"name\":" + name + "}";
        std::string cells;
        for (const auto& r : *sheet->GetXLSXRows()) {
            for (const auto& c : *static_cast<XLSXRow*>(r.get())->GetXLSXCells()) {
                auto* cell = static_cast<XLSXCell*>(c.get());
                XMLTag* tag = cell->GetXMLCellTag();
                XMLTag* v = tag->FindSubTag(String::literal(u"v").get(), 0);
                FormulaInfo* formula = cell->GetFormulaInfo();
                const uint32_t s = cell->GetStyleIndex();
                const uint32_t xfIndex = s == kXLSXNoIndex ? 0 : s;
                XLSXXfStyle* xf = styles ? styles->GetXLSXXfStyle(xfIndex) : nullptr;
                const int32_t numFmtId = xf ? xf->GetNumberFormatId() : 0;
                XMLTag* numFmt = styles ? styles->GetNumFmt(numFmtId) : nullptr;
                Ref<String> value =
                    cell->GetValueText([sheet](uint32_t index) { return Ref<String>(sheet->LookupString(index)); });
                cells += std::string(cells.empty() ? "" : ",") + "{\"r\":" + JsonAttribute(tag, u"r") +
                         ",\"t\":" + JsonText(cell->GetValueType().get()) + ",\"s\":" + std::to_string(xfIndex) +
                         ",\"v\":" + (v ? JsonText(v->GetCText(true).get()) : "null") +
                         ",\"value\":" + JsonText(value.get()) +
                         ",\"formula\":" + JsonText(formula ? formula->GetformulaText() : nullptr) +
                         ",\"numFmtId\":" + std::to_string(numFmtId) +
                         ",\"numFmt\":" + JsonAttribute(numFmt, u"formatCode") + "}";
            }
        }
        std::string merges;
        if (XMLTag* mergeCells = sheet->GetMergeCellsXMLTag(false))
            for (uint32_t m = 0; m < mergeCells->GetSubTagCount(); ++m)
                merges += std::string(m ? "," : "") + JsonAttribute(mergeCells->GetSubTag(m), u"ref");
        std::string pane = "null";
        XMLTag* root = sheet->m_pXMLWorksheetDocument_->GetRootTag();
        XMLTag* views = root->FindSubTag(String::literal(u"sheetViews").get(), 0);
        XMLTag* view = views ? views->FindSubTag(String::literal(u"sheetView").get(), 0) : nullptr;
        if (XMLTag* paneTag = view ? view->FindSubTag(String::literal(u"pane").get(), 0) : nullptr) {
            uint32_t column = 0, row = 0, left = 0, top = 0;
            const bool frozen = sheet->GetFrozenPaneInfo(&column, &row, &left, &top);
            // A frozen pane's splits come from the model's reading; a split pane's as written.
            const int32_t x = frozen ? int32_t(column - left)
                                     : OpenXMLHelper::GetAttributeNumber(paneTag, String::literal(u"xSplit").get());
            const int32_t y = frozen ? int32_t(row - top)
                                     : OpenXMLHelper::GetAttributeNumber(paneTag, String::literal(u"ySplit").get());
            pane = "{\"topLeftCell\":" + JsonAttribute(paneTag, u"topLeftCell") + ",\"xSplit\":" + std::to_string(x) +
                   ",\"ySplit\":" + std::to_string(y) + ",\"state\":" + JsonAttribute(paneTag, u"state") + "}";
        }
        std::string cols;
        for (const auto& object : *sheet->GetXLSXCols()) {
            auto* col = static_cast<XLSXCol*>(object.get());
            cols += std::string(cols.empty() ? "" : ",") + "{\"min\":" + std::to_string(col->GetMin() + 1) +
                    ",\"max\":" + std::to_string(col->GetMax() + 1) + ",\"width\":" +
                    JsonNumber(OpenXMLHelper::GetAttributeReal(col->m_pXMLColTag, String::literal(u"width").get())) +
                    "}";
        }
        XMLTag* dimension = root->FindSubTag(String::literal(u"dimension").get(), 0);
        worksheets += std::string(i ? "," : "") + name + ":{\"cells\":[" + cells + "],\"merges\":[" + merges +
                      "],\"pane\":" + pane + ",\"cols\":[" + cols +
                      "],\"dimension\":" + JsonAttribute(dimension, u"ref") + "}";
    }
    std::string strings;
    if (XLSXStringTable* table = package->GetStringTable())
        for (uint32_t i = 0; i < table->GetEntryCount(); ++i)
            strings += std::string(i ? "," : "") + JsonText(table->GetEntry(i)->m_psString.get());
    return "{\"sheets\":[" + sheets + "],\"sharedStrings\":[" + strings + "],\"worksheets\":{" + worksheets + "}}";
}

class XLSXEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(XLSXEndToEnd, PartModelAgreesWithOpenpyxl) {
    if (!tsr::testing::HavePython()) GTEST_SKIP() << "python3 is not installed";
    const std::string fixture = tsr::testing::FixturePath(std::string("xlsx/") + GetParam());
    const std::vector<uint8_t> bytes = tsr::testing::ReadFileBytes(fixture);
    ASSERT_FALSE(bytes.empty()) << fixture;
    auto package = make<XLSXDocument>();
    Ref<Data> data = Data::create(bytes.data(), bytes.size());
    ASSERT_TRUE(package->ReadFromData(data.get()));
    tsr::testing::TemporaryFolder folder;
    const std::string ours = folder.native("ours.json");
    folder.write("ours.json", PartModelJson(package.get()));
    const tsr::testing::ToolRun run = tsr::testing::RunPythonChecker(
        std::string(TSR_SOURCE_DIR) + "/tests/engine/formats/xlsx/compare_part_model.py " + ours + " " + fixture +
        ".json");
    EXPECT_EQ(run.status, 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, XLSXEndToEnd, ::testing::Values("openpyxl.xlsx", "lo.xlsx"));

// Three worksheets made with NewWorksheet, a number in each, saved: the package must open in
// openpyxl and in LibreOffice with the names, in order, and the numbers.
class XLSXNewPackage : public ::testing::Test {
protected:
    void SetUp() override {
        Ref<XLSXDocument> package = tsr::testing::EmptyWorkbookPackage();
        ASSERT_TRUE(package);
        XLSXWorkbook* workbook = package->GetXLSXWorkbook();
        const char16_t* names[] = {u"First", u"R&D<\"x\">", u"Третий"};
        for (uint32_t i = 0; i < 3; ++i) {
            XLSXWorksheet* sheet = workbook->NewWorksheet(String::literal(names[i]).get(), i);
            XMLTag* cell = sheet->AppendCell(sheet->InsertRowOld(1), 1, 2);
            cell->CreateSubTag(String::literal(u"v").get(), false)->SetCText(String::fromUTF8(std::to_string(i + 40)));
            sheet->UpdateWorksheetDimensions(1, 1, 2, 2, true);
        }
        Ref<Data> saved = package->SaveToData();
        ASSERT_TRUE(saved);
        m_path = m_folder.native("three.xlsx");
        tsr::testing::WriteFileBytes(m_path, saved->bytes(), saved->length());
    }
    tsr::testing::TemporaryFolder m_folder;
    std::string m_path;
};

TEST_F(XLSXNewPackage, OpensInOpenpyxl) {
    if (!tsr::testing::HavePythonModule("openpyxl")) GTEST_SKIP() << "openpyxl is not installed";
    const std::string script = m_folder.native("read.py");
    m_folder.write("read.py",
                   "import sys, openpyxl\n"
                   "wb = openpyxl.load_workbook(sys.argv[1])\n"
                   "print('|'.join(wb.sheetnames))\n"
                   "print('|'.join(str(ws['C2'].value) for ws in wb.worksheets))\n");
    const tsr::testing::ToolRun run = tsr::testing::RunPythonChecker(script + " " + m_path);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "First|R&D<\"x\">|Третий\n40|41|42\n");
}

TEST_F(XLSXNewPackage, OpensInLibreOffice) {
    if (!tsr::testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    const std::string profile = "file://" + m_folder.native("profile");
    const tsr::testing::ToolRun run = tsr::testing::RunShell(
        "cd '" + m_folder.native("") +
        "' && timeout -k 10 180 soffice --headless --norestore -env:UserInstallation=" + profile +
        " --convert-to 'csv:Text - txt - csv "
        "(StarCalc):44,34,76,1,,0,false,true,false,false,false,-1' three.xlsx 2>&1");
    ASSERT_EQ(run.status, 0) << run.output;
    const char* expected[] = {"First", "R&D<\"x\">", "Третий"};
    for (uint32_t i = 0; i < 3; ++i) {
        const std::string csv = m_folder.read(std::string("three-") + expected[i] + ".csv");
        EXPECT_EQ(csv, ",,\n,," + std::to_string(40 + i) + "\n") << expected[i] << "\n" << run.output;
    }
}

}  // namespace
}  // namespace tsr
