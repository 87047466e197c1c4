#include "cli/XLSXCharts.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/drawing/ChartFrameView.h"
#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLTag.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/ooxml/OpenXMLBase.h"
#include "engine/ooxml/OpenXMLPackagePaths.h"
#include "engine/ooxml/OpenXMLReaderWriter_Charts.h"
#include "engine/ooxml/OpenXMLSetupShapeHelper.h"
#include "engine/ooxml/Relationships.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr::XLSXCharts {

namespace {

constexpr double kEMUPerInch = 914400;
// Where a cell anchor has no extent of its own, its cells are measured at the sheet defaults:
// columns of 64 pixels and rows of 20 at 96 dpi.
constexpr double kDefaultColumnInches = 64.0 / 96;
constexpr double kDefaultRowInches = 20.0 / 96;

std::u16string_view localNameOf(const XMLTag* tag) {
    const std::u16string_view name = tag->NameView();
    const size_t colon = name.find(u':');
    return colon == std::u16string_view::npos ? name : name.substr(colon + 1);
}

XMLTag* childNamed(const XMLTag* tag, std::u16string_view local) {
    if (!tag) return nullptr;
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i)
        if (XMLTag* child = tag->GetSubTag(i); child && localNameOf(child) == local) return child;
    return nullptr;
}

Ref<String> relationshipIdOf(const XMLTag* tag) {
    static const Ref<String> prefix = String::literal(u"r");
    static const Ref<String> id = String::literal(u"id");
    return tag ? tag->GetUnquotedAttributeValueEx(prefix.get(), id.get()) : nullptr;
}

double numberAttribute(const XMLTag* tag, const char16_t* name) {
    if (!tag) return 0;
    const Ref<String> value = tag->GetUnquotedAttributeValue(String::create(std::u16string_view(name)).get());
    if (!value) return 0;
    const std::string text = value->toUTF8();
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    return end == text.c_str() || !std::isfinite(number) ? 0 : number;
}

double childNumber(const XMLTag* tag, std::u16string_view local) {
    const XMLTag* child = childNamed(tag, local);
    if (!child) return 0;
    const std::string text = std::string(child->CTextView().begin(), child->CTextView().end());
    return std::strtod(text.c_str(), nullptr);
}

Ref<String> folderOf(const String* path) {
    const std::u16string_view text = path->view();
    const size_t slash = text.rfind(u'/');
    return String::create(slash == std::u16string_view::npos ? std::u16string_view() : text.substr(0, slash));
}

// The part a relationship of the package names, through the engine's resolver, which refuses
// targets outside the package (a URI, a path above its root) and external relationships; null for
// those.
Ref<String> internalTargetPart(const Relationships* relationships, const String* id, const String* folder) {
    const Relationship* relationship = relationships && id ? relationships->FindRelationshipForID(id) : nullptr;
    if (!relationship || relationship->IsExternal() || !relationship->m_psTarget) return nullptr;
    return OpenXMLPackagePaths::ResolvePartName(folder, relationship->m_psTarget.get());
}

Ref<String> relsPartOf(const String* part) {
    const std::u16string_view text = part->view();
    const size_t slash = text.rfind(u'/');
    const std::u16string_view folder = slash == std::u16string_view::npos ? u"" : text.substr(0, slash);
    const std::u16string_view name = slash == std::u16string_view::npos ? text : text.substr(slash + 1);
    return String::create(std::u16string(folder) + u"/_rels/" + std::u16string(name) + u".rels");
}

// The drawing reader's questions answered for one drawing part of a sheet.
class SheetDrawingHook : public OpenXMLSetupShapeHelper {
public:
    SheetDrawingHook(XLSXDocument* package, Ref<Relationships> relationships, Ref<String> folder, XMLDocument* theme)
        : m_pPackage(package),
          m_pDrawingRelationships(std::move(relationships)),
          m_psFolder(std::move(folder)),
          m_pTheme(theme) {}
    OpenXMLDocument* GetOpenXMLDocument() override { return m_pPackage; }
    Ref<Relationships> GetRelationships() override { return m_pDrawingRelationships; }
    Ref<String> GetContainerStartPath() override { return m_psFolder; }
    // The series take their colours from the theme's accents.
    XMLDocument* GetThemeXMLDocument() override { return m_pTheme.get(); }

private:
    XLSXDocument* m_pPackage;
    Ref<Relationships> m_pDrawingRelationships;
    Ref<String> m_psFolder;
    Ref<XMLDocument> m_pTheme;
};

// The workbook's theme part, through its relationship.
Ref<XMLDocument> workbookTheme(XLSXDocument* package, Relationships* workbookRels, const String* workbookFolder) {
    static const Ref<String> themeType =
        String::literal(u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme");
    const String* target = workbookRels ? workbookRels->GetTargetForType(themeType.get()) : nullptr;
    const Ref<String> part = target ? OpenXMLPackagePaths::ResolvePartName(workbookFolder, target) : nullptr;
    return part ? package->GetXMLDocumentFromZippedFile(part.get()) : nullptr;
}

// The frame's size: its own extent when it has one, else its anchor's.
void sizeFromAnchor(const XMLTag* anchor, const XMLTag* frame, WorkbookChart& entry) {
    const XMLTag* xfrm = childNamed(frame, u"xfrm");
    const XMLTag* ext = childNamed(xfrm, u"ext");
    double cx = numberAttribute(ext, u"cx"), cy = numberAttribute(ext, u"cy");
    if (!(cx > 0 && cy > 0)) {
        const XMLTag* anchorExt = childNamed(anchor, u"ext");
        cx = numberAttribute(anchorExt, u"cx");
        cy = numberAttribute(anchorExt, u"cy");
    }
    if (cx > 0 && cy > 0) {
        entry.widthInches = cx / kEMUPerInch;
        entry.heightInches = cy / kEMUPerInch;
        return;
    }
    const XMLTag* from = childNamed(anchor, u"from");
    const XMLTag* to = childNamed(anchor, u"to");
    if (!from || !to) return;
    const double width = (childNumber(to, u"col") - childNumber(from, u"col")) * kDefaultColumnInches +
                         (childNumber(to, u"colOff") - childNumber(from, u"colOff")) / kEMUPerInch;
    const double height = (childNumber(to, u"row") - childNumber(from, u"row")) * kDefaultRowInches +
                          (childNumber(to, u"rowOff") - childNumber(from, u"rowOff")) / kEMUPerInch;
    if (width > 0 && height > 0) {
        entry.widthInches = width;
        entry.heightInches = height;
    }
}

void readDrawingCharts(XLSXDocument* package, const String* drawingPart, const std::string& sheetName,
                       XMLDocument* theme, std::vector<WorkbookChart>& charts) {
    const Ref<XMLDocument> drawing = package->GetXMLDocumentFromZippedFile(drawingPart);
    XMLTag* root = drawing ? drawing->GetRootTag() : nullptr;
    if (!root) return;
    Ref<Relationships> relationships =
        package->RelationshipsFromXML(package->GetXMLDocumentFromZippedFile(relsPartOf(drawingPart).get()));
    if (!relationships) return;
    Ref<SheetDrawingHook> hook = make<SheetDrawingHook>(package, relationships, folderOf(drawingPart), theme);
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        XMLTag* anchor = root->GetSubTag(i);
        XMLTag* frame = childNamed(anchor, u"graphicFrame");
        XMLTag* graphicData = childNamed(childNamed(frame, u"graphic"), u"graphicData");
        XMLTag* chartTag = childNamed(graphicData, u"chart");
        if (!chartTag) continue;
        OpenXMLReaderWriter::DrawingObjectList list;
        OpenXMLReaderWriter::AddChartToContainer(frame, chartTag, nullptr, &list, nullptr, hook.get());
        for (const auto& object : list) {
            auto* chart = dynamic_cast<TessaryChartBase*>(object.get());
            if (!chart) continue;
            WorkbookChart entry;
            entry.chart = Ref<TessaryChartBase>(chart);
            entry.sheet = sheetName;
            sizeFromAnchor(anchor, frame, entry);
            charts.push_back(std::move(entry));
        }
    }
}

}  // namespace

bool ReadCharts(const std::string& path, std::vector<WorkbookChart>& charts, std::string& error) {
    charts.clear();
    Ref<Data> data = RirizoReruzu::ReadDataFromFile(String::createFromUTF8(path).get());
    Ref<XLSXDocument> package = make<XLSXDocument>();
    if (!data || !package->ReadFromData(data.get())) {
        error = "damaged (not a readable package)";
        return false;
    }
    const String* workbookPart = package->DetermineWorkbookPartName();
    const Ref<XMLDocument> workbook = workbookPart ? package->GetXMLDocumentFromZippedFile(workbookPart) : nullptr;
    XMLTag* sheets = childNamed(workbook ? workbook->GetRootTag() : nullptr, u"sheets");
    if (!sheets) {
        error = "not a workbook (the package has no sheet list)";
        return false;
    }
    const Ref<String> workbookFolder = folderOf(workbookPart);
    Ref<Relationships> workbookRels =
        package->RelationshipsFromXML(package->GetXMLDocumentFromZippedFile(relsPartOf(workbookPart).get()));
    const Ref<XMLDocument> theme = workbookTheme(package.get(), workbookRels.get(), workbookFolder.get());
    static const Ref<String> nameAttribute = String::literal(u"name");
    for (uint32_t i = 0; i < sheets->GetSubTagCount() && workbookRels; ++i) {
        const XMLTag* sheet = sheets->GetSubTag(i);
        const Ref<String> sheetPart =
            internalTargetPart(workbookRels.get(), relationshipIdOf(sheet).get(), workbookFolder.get());
        if (!sheetPart) continue;
        const Ref<XMLDocument> sheetXML = package->GetXMLDocumentFromZippedFile(sheetPart.get());
        const Ref<String> drawingId =
            relationshipIdOf(childNamed(sheetXML ? sheetXML->GetRootTag() : nullptr, u"drawing"));
        if (!drawingId) continue;
        Ref<Relationships> sheetRels =
            package->RelationshipsFromXML(package->GetXMLDocumentFromZippedFile(relsPartOf(sheetPart.get()).get()));
        const Ref<String> drawingPart =
            internalTargetPart(sheetRels.get(), drawingId.get(), folderOf(sheetPart.get()).get());
        if (!drawingPart) continue;
        const Ref<String> name = sheet->GetUnquotedAttributeValue(nameAttribute.get());
        readDrawingCharts(package.get(), drawingPart.get(), name ? name->toUTF8() : std::string(), theme.get(), charts);
    }
    return true;
}

std::string DescribeChart(const TessaryChartBase* chart) {
    std::string kind = "chart";
    std::string traits;
    const auto trait = [&traits](const char* text) { traits += (traits.empty() ? "" : ", ") + std::string(text); };
    if (const auto* bar = dynamic_cast<const TessaryBarChart*>(chart)) {
        kind = bar->m_bVertical ? "column chart" : "bar chart";
        static const char* const shapes[] = {nullptr, "cylinder", "cone", "pyramid"};
        if (bar->m_eBarType > 0 && bar->m_eBarType < 4) trait(shapes[bar->m_eBarType]);
    } else if (const auto* line = dynamic_cast<const TessaryLineChart*>(chart)) {
        kind = line->m_bArea ? "area chart" : "line chart";
    } else if (const auto* pie = dynamic_cast<const TessaryPieChart*>(chart)) {
        kind = pie->m_bDoughnut ? "doughnut chart" : "pie chart";
    } else if (dynamic_cast<const TessaryScatterChart*>(chart)) {
        kind = "scatter chart";
    } else if (dynamic_cast<const TessaryStockChart*>(chart)) {
        kind = "stock chart";
    } else if (dynamic_cast<const TessarySurfaceChart*>(chart)) {
        kind = "surface chart";
    } else if (dynamic_cast<const TessaryRadarChart*>(chart)) {
        kind = "radar chart";
    } else if (dynamic_cast<const TessaryBubbleChart*>(chart)) {
        kind = "bubble chart";
    }
    if (chart->m_b100Percent) trait("100% stacked");
    else if (chart->m_bStacked) trait("stacked");
    if (chart->m_b3D) trait("3-D");
    const std::string counts = std::to_string(chart->m_pSeries.size()) + " series, " +
                               std::to_string(ChartFrameView::GetCategoriesCount(chart)) + " categories";
    return kind + (traits.empty() ? "" : " (" + traits + ")") + ", " + counts;
}

bool RenderChart(const WorkbookChart& entry, const std::string& out, WMFPictureFormat format, const RenderSize& size,
                 RenderTimes* times) {
    double dpi = size.dpi ? *size.dpi : 96;
    if (size.width) dpi = *size.width / entry.widthInches;
    const double width = entry.widthInches * dpi, height = entry.heightInches * dpi;
    const Size space{float(width), float(height)};
    return DrawMetafilePicture(out, format, width, height, space, [&](graphics::Context* context) {
        const auto start = std::chrono::steady_clock::now();
        // The page is white; the view starts from the context's own state (black text, as the
        // legend's texts take the current fill colour).
        context->saveGState();
        context->setFillColor(graphics::Color::whiteColor());
        context->fillRect({{0, 0}, space});
        context->restoreGState();
        TessaryChartBase* chart = entry.chart.get();
        // The frame at the origin of its own picture.
        chart->SetExtent_(0, 0, entry.widthInches, entry.heightInches);
        Ref<ChartFrameView> view = make<ChartFrameView>(Rect{{0, 0}, space});
        view->SetQuilletObjectBase(chart);
        view->setTopLevelUnitsPerLogicalUnit(float(dpi));
        // As a slide view gives it: one logical unit in points over 72.
        view->SetTextScaleFactor(view->UnitFromLogicalUnit(1.0 / view->scaleFactor()) / 72);
        graphics::PushContext(context);
        view->drawRect({{0, 0}, space});
        graphics::PopContext();
        if (times) {
            times->layoutAndDrawSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            times->records = int32_t(view->pPolygonsOrder.size());
        }
    });
}

}  // namespace tsr::XLSXCharts
