// Hands XML text to the drawing reader as the slide part of a small fixed package (a layout, a
// master with its colour map, a theme with colour, format and font schemes, one picture and the
// slide's relationships to it, to an external target, to one above the package root and to a
// missing entry), read through the tests' slide hook. Every object made must be a drawn shape or
// a group, with finite boxes, rotations in [-pi, pi) and pictures only of bytes of the package's entries.
// After the slide, NUL-separated parts of the input become the package's table styles, a chart part
// and a diagram's data, layout, style, colours and drawing parts, named by the slide's relationships
// rId9 (chart) and rId11 to rId15 (diagram), so that graphic frames read them; tables, charts and
// diagrams are checked like shapes, and so are a table's cell rectangles and a diagram's shapes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/containers/XMLHelper.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryTable.h"
#include "engine/ooxml/OpenXMLReaderWriter_Charts.h"
#include "tests/support/drawing/DrawingMLSlideHook.h"
#include "tests/support/drawing/DrawingMLTestPackage.h"

namespace {

using DrawingMLEntryBytes = std::set<std::string>;

// The bytes of every entry of the fixed package: what a picture may hold when the input carries no
// parts of its own.
const DrawingMLEntryBytes& drawingMLFixedEntryBytes() {
    static const DrawingMLEntryBytes entries = [] {
        DrawingMLEntryBytes all;
        for (const auto& entry : tsr::testing::DrawingMLTestPackageEntries("<p:sld xmlns:p=\"p\"/>"))
            all.insert(entry.second);
        return all;
    }();
    return entries;
}

// A picture's bytes are those of an entry of the package, whatever the relationship's type: the
// parts the input carries among them, as a blip may name the diagram's data or the chart.
void checkDrawingMLPicture(const tsr::ImageAttributes1* image, const DrawingMLEntryBytes& entries) {
    if (!image || !image->m_pData_) return;
    const tsr::Data* bytes = image->m_pData_.get();
    if (!entries.count(std::string(reinterpret_cast<const char*>(bytes->bytes()), bytes->length()))) std::abort();
    if (image->m_uiOriginalWidth < 0 || image->m_uiOriginalHeight < 0) std::abort();
}

void checkDrawingMLObjects(const tsr::OpenXMLReaderWriter::DrawingObjectList& objects, uint32_t depth,
                           const DrawingMLEntryBytes& entries) {
    if (depth > tsr::OpenXMLReaderWriter::kMaxShapeTreeGroupNesting + 1) std::abort();
    for (const auto& object : objects) {
        if (!object) std::abort();
        const double rotation = object->GetRotation();
        if (!(rotation >= -3.1416 && rotation < 3.1416)) std::abort();
        if (auto* group = tsr::cast<tsr::TessaryObjectGroup>(object.get())) {
            checkDrawingMLObjects(group->GetSubObjects(), depth + 1, entries);
            continue;
        }
        if (auto* diagram = tsr::cast<tsr::TessaryDiagram>(object.get()))
            checkDrawingMLObjects(diagram->m_pShapes->GetSubObjects(), depth + 1, entries);
        if (auto* table = tsr::cast<tsr::TessaryTable>(object.get())) {
            tsr::OpenXMLReaderWriter::DrawingObjectList cells;
            for (uint32_t r = 0; r < table->GetRowCount(); ++r)
                for (uint32_t c = 0; c < table->GetRow(r)->GetCellCount(); ++c)
                    if (tsr::QuilletRectangle* rectangle = table->GetRow(r)->GetCell(c)->GetRectangle())
                        cells.push_back(tsr::Ref<tsr::TessaryObjectBase>(rectangle));
            checkDrawingMLObjects(cells, depth + 1, entries);
        }
        if (auto* chart = tsr::cast<tsr::TessaryChartBase>(object.get())) {
            if (chart->GetSeriesCount() > tsr::OpenXMLReaderWriter::kMaxChartSeriesIndex) std::abort();
            for (uint32_t i = 0; i < chart->GetSeriesCount(); ++i) {
                const tsr::TessaryDataSeries* series = chart->GetSeries(i);
                if (!series) continue;  // a series index the part skipped
                if (series->GetValueCount() > tsr::OpenXMLReaderWriter::kMaxChartPointIndex) std::abort();
                for (const auto& value : series->m_pData)
                    if (value && !std::isfinite(value->m_dYValue)) std::abort();
            }
        }
        auto* shape = tsr::cast<tsr::TessaryGraphicObjectBase>(object.get());
        if (!shape) std::abort();
        double left = 0, top = 0, right = 0, bottom = 0;
        shape->GetExtent(&left, &top, &right, &bottom);
        if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom))
            std::abort();
        checkDrawingMLPicture(shape->GetFillStyle()->GetImage(), entries);
        if (auto* picture = tsr::cast<tsr::TessaryImage>(shape)) checkDrawingMLPicture(picture->GetImage(), entries);
    }
}

// The slide's relationships to the parts an input may carry.
std::string drawingMLFuzzRelationships() {
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    auto one = [&](const char* id, const char* type, const char* target) {
        return std::string("<Relationship Id=\"") + id + "\" Type=\"" + rel + type + "\" Target=\"" + target + "\"/>";
    };
    return one("rId9", "chart", "../charts/chart1.xml") + one("rId11", "diagramData", "../diagrams/data1.xml") +
           one("rId12", "diagramLayout", "../diagrams/layout1.xml") +
           one("rId13", "diagramQuickStyle", "../diagrams/quickStyle1.xml") +
           one("rId14", "diagramColors", "../diagrams/colors1.xml") +
           one("rId15", "diagramDrawing", "../diagrams/drawing1.xml");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 18)) return 0;
    static const tsr::Ref<tsr::OpenXMLDocument> package = tsr::testing::DrawingMLTestPackage("<p:sld xmlns:p=\"p\"/>");
    if (!package) std::abort();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t slideEnd = std::min(input.find('\0'), input.size());
    tsr::Ref<tsr::String> text = tsr::String::fromUTF8(input.substr(0, slideEnd));
    tsr::Ref<tsr::XMLDocument> slide = tsr::XMLHelper::ParseXML(text, false, false);
    if (!slide) return 0;
    tsr::Ref<tsr::OpenXMLDocument> readFrom = package;
    DrawingMLEntryBytes entries = drawingMLFixedEntryBytes();
    if (slideEnd < input.size()) {
        static const char* kPartNames[] = {"ppt/tableStyles.xml",          "ppt/charts/chart1.xml",
                                           "ppt/diagrams/data1.xml",       "ppt/diagrams/layout1.xml",
                                           "ppt/diagrams/quickStyle1.xml", "ppt/diagrams/colors1.xml",
                                           "ppt/diagrams/drawing1.xml"};
        tsr::testing::DrawingMLTestEntries parts;
        size_t start = slideEnd + 1;
        for (const char* name : kPartNames) {
            if (start > input.size()) break;
            const size_t end = std::min(input.find('\0', start), input.size());
            parts.emplace_back(name, std::string(input.substr(start, end - start)));
            entries.insert(parts.back().second);
            start = end + 1;
        }
        readFrom = tsr::testing::DrawingMLTestPackage("<p:sld xmlns:p=\"p\"/>", drawingMLFuzzRelationships(), parts);
        if (!readFrom) std::abort();
    }
    tsr::Ref<tsr::testing::DrawingMLSlideHook> hook =
        tsr::make<tsr::testing::DrawingMLSlideHook>(readFrom.get(), tsr::testing::kDrawingMLTestSlidePath);
    hook->SetSlide(slide);
    checkDrawingMLObjects(hook->ReadShapeTree(nullptr), 0, entries);
    return 0;
}
