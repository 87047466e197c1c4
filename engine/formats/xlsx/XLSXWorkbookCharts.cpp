/*
 * Gathers what is anchored on the sheets of an XLSX package: charts and, on request, pictures,
 * shapes and the objects of legacy drawings. The public readers hand over to readWorkbookDrawings,
 * which goes from the sheet list through relationship parts and opens a sheet's own part only when
 * its relationships name a drawing. readDrawingCharts sorts a drawing's anchors by kind and gives
 * each entry its size, then its corner. Missing reference caches of a chart are filled before the
 * chart reader runs, from a model of the book read at most once a call. A read problem after a
 * sheet's drawings clears charts, pictures and shapes and fails the call.
 */
#include "engine/formats/xlsx/XLSXWorkbookCharts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLHelper.h"
#include "engine/containers/XMLTag.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ReadProblem.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLPackagePaths.h"
#include "engine/ooxml/OpenXMLReaderWriter_Charts.h"
#include "engine/ooxml/OpenXMLReaderWriter_Shapes.h"
#include "engine/ooxml/OpenXMLReaderWriter_TextBodies.h"
#include "engine/ooxml/OpenXMLSetupShapeHelper.h"
#include "engine/ooxml/Relationships.h"
#include "engine/ooxml/charts/DML_Charts.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"

namespace tsr::XLSXWorkbookCharts {

namespace {

using OpenXMLHelper::findChildByLocalName;
using OpenXMLHelper::tagLocalNameView;

// Declared ahead because the public readers call it before its definition, which stands in the
// reopened unnamed namespace below. A null pictures, shapes or legacy means that kind is not
// wanted, and its elements are then passed over.
bool readWorkbookDrawings(const Data* data, std::vector<WorkbookChart>& charts, std::vector<WorkbookPicture>* pictures,
                          std::vector<WorkbookShape>* shapes, SheetLegacyObjects* legacy, std::string& error);

// DrawingML lengths are in EMU, 914,400 to the inch: a cx of 1828800 is 2 inches.
constexpr double kWorkbookChartEMUPerInch = 914400;
// Where a cell anchor has no extent of its own, its cells are measured at the sheet defaults:
// columns of 64 pixels and rows of 20 at 96 dpi.
constexpr double kDefaultColumnInches = 64.0 / 96;
// A default column is two thirds of an inch and a default row about 0.208, so an anchor from
// column 2 to column 5 without offsets measures 3 x 0.667 = 2 inches across.
constexpr double kDefaultRowInches = 20.0 / 96;

// Null for a null tag as well as for a missing r:id, so a lookup that found no element can be
// passed straight in and its result handed on to internalTargetPart, which takes a null id.
Ref<String> relationshipIdOf(const XMLTag* tag) {
    static const Ref<String> prefix = String::literal(u"r");
    static const Ref<String> id = String::literal(u"id");
    return tag ? tag->GetUnquotedAttributeValueEx(prefix.get(), id.get()) : nullptr;
}

// A null tag, a missing attribute, text that is no number and a value that is not finite all give
// 0, so a caller cannot tell an absent attribute from a written zero. Text after the number is
// ignored: "12pt" reads as 12.
double numberAttribute(const XMLTag* tag, const char16_t* name) {
    if (!tag) return 0;
    const Ref<String> value = tag->GetUnquotedAttributeValue(String::create(std::u16string_view(name)).get());
    if (!value) return 0;
    const std::string text = value->toUTF8();
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // An end still at the start means strtod converted nothing. The finite test is needed besides,
    // because strtod also accepts "inf" and "nan" and turns an overflowing number into infinity.
    return end == text.c_str() || !std::isfinite(number) ? 0 : number;
}

// The same rule as numberAttribute for an element's text. No end pointer is needed here, since
// strtod itself gives 0 when nothing converts.
double childNumber(const XMLTag* tag, std::u16string_view local) {
    const XMLTag* child = findChildByLocalName(tag, local);
    if (!child) return 0;
    const std::string text = std::string(child->CTextView().begin(), child->CTextView().end());
    const double number = std::strtod(text.c_str(), nullptr);
    return std::isfinite(number) ? number : 0;
}

// "xl/workbook.xml" gives "xl"; a name without a slash gives the empty string. The path itself
// must not be null, as it is read at once.
Ref<String> folderOf(const String* path) {
    const std::u16string_view text = path->view();
    const size_t slash = text.rfind(u'/');
    return String::create(slash == std::u16string_view::npos ? std::u16string_view() : text.substr(0, slash));
}

// The part a relationship of the package names, through the engine's resolver, which refuses
// targets outside the package (a URI, a path above its root) and external relationships; null for
// those.
Ref<String> internalTargetPart(const Relationships* relationships, const String* id, const String* folder) {
    // Either argument may be null, which ends in a null part like an unknown id does. The folder
    // must be that of the part owning the relationships, since relative targets are resolved
    // against it.
    const Relationship* relationship = relationships && id ? relationships->FindRelationshipForID(id) : nullptr;
    if (!relationship || relationship->IsExternal() || !relationship->m_psTarget) return nullptr;
    return OpenXMLPackagePaths::ResolvePartName(folder, relationship->m_psTarget.get());
}

// A part's relationships stand in a _rels folder beside it, under its whole name:
// "xl/worksheets/sheet1.xml" gives "xl/worksheets/_rels/sheet1.xml.rels". The extension is kept,
// not replaced.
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
    // The relationships and the theme may both be null: legacyTextBox makes a hook with neither,
    // and the legacy drawings are read without a theme. The folder is the drawing part's own,
    // against which the targets of its relationships resolve.
    SheetDrawingHook(XLSXDocument* package, Ref<Relationships> relationships, Ref<String> folder, XMLDocument* theme)
        : m_pPackage(package),
          m_pDrawingRelationships(std::move(relationships)),
          m_psFolder(std::move(folder)),
          m_pTheme(theme) {}
    OpenXMLDocument* GetOpenXMLDocument() override { return m_pPackage; }
    Ref<Relationships> GetRelationships() override { return m_pDrawingRelationships; }
    Ref<String> GetContainerStartPath() override { return m_psFolder; }
    // A shape's own preset outline; a sheet's shapes inherit none.
    Ref<String> GetShapePrst(XMLTag* shapeTag, OpenXMLNvSpPr*, ObjectRef* spPrHolder) override {
        return OpenXMLReaderWriter::readShapePrstThroughHook(this, shapeTag, spPrHolder);
    }
    // The series take their colours from the theme's accents.
    XMLDocument* GetThemeXMLDocument() override { return m_pTheme.get(); }
    // A shape's own transform: what places a group's members inside the group (a sheet's
    // top-level objects are placed by their anchors).
    void SetupShapeTransform(TessaryObjectBase* object, XMLTag* shapeTag, OpenXMLNvSpPr*,
                             OpenXMLGrpXfrm* groupTransform) override {
        OpenXMLReaderWriter::setupShapeTransformThroughHook(this, object, shapeTag, groupTransform);
    }
    // A text box's or shape's text, as a document's drawing reads it: the theme's colours through
    // this hook, the shape style's font and colour where its runs name none.
    Ref<Document1> DocumentFromTxBody_(XMLTag* txBodyTag, OpenXMLNvSpPr*, XMLTag* themeFontTag,
                                       XMLTag* fontRefTag) override {
        // When the call returns false, whatever it left in scale is put back to 1, so the text
        // keeps its full size. Of the two outputs only the scale is handed to the text reader.
        double scale = 1.0, reduction = 0.0;
        if (!OpenXMLHelper::GetNormAutoFitInfo(txBodyTag, &scale, &reduction)) scale = 1.0;
        return OpenXMLReaderWriter::DocumentFromDrawingTxBody(m_pPackage, txBodyTag, themeFontTag, fontRefTag, scale,
                                                              this);
    }

private:
    // A plain pointer, unlike the counted references beside it: the package must outlive the hook.
    // legacyTextBox therefore declares its empty package before its hook, so that the hook goes
    // first.
    XLSXDocument* m_pPackage;
    Ref<Relationships> m_pDrawingRelationships;
    Ref<String> m_psFolder;
    Ref<XMLDocument> m_pTheme;
};

// The workbook's theme part, through its relationship.
Ref<XMLDocument> workbookTheme(XLSXDocument* package, Relationships* workbookRels, const String* workbookFolder) {
    // The theme is looked up by relationship type, not by an id. A missing relationships part, a
    // missing theme relationship or a target that does not resolve gives null, and the drawings
    // are then read without a theme.
    static const Ref<String> themeType =
        String::literal(u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme");
    const String* target = workbookRels ? workbookRels->GetTargetForType(themeType.get()) : nullptr;
    const Ref<String> part = target ? OpenXMLPackagePaths::ResolvePartName(workbookFolder, target) : nullptr;
    return part ? package->GetXMLDocumentFromZippedFile(part.get()) : nullptr;
}

// The frame's size: its own extent when it has one, else its anchor's. A line may be flat: one of
// its sides 0.
void sizeFromAnchor(const XMLTag* anchor, const XMLTag* frame, WorkbookChart& entry, bool flat = false) {
    // Decides whether a source of the size counts or the next one is tried. A cx of 914400 with a
    // cy of 0 is a size for a horizontal connector (flat) and none for a chart, picture or box; 0
    // by 0 is refused for both.
    const auto usable = [flat](double cx, double cy) {
        return flat ? cx >= 0 && cy >= 0 && (cx > 0 || cy > 0) : cx > 0 && cy > 0;
    };
    // The xfrm is sought as a direct child, so the caller passes the element that holds it: the
    // graphicFrame itself for a chart, spPr for a picture, shape or connector, grpSpPr for a
    // group.
    const XMLTag* xfrm = findChildByLocalName(frame, u"xfrm");
    const XMLTag* ext = findChildByLocalName(xfrm, u"ext");
    double cx = numberAttribute(ext, u"cx"), cy = numberAttribute(ext, u"cy");
    if (!usable(cx, cy)) {
        // Both sides are taken from the anchor together, even when one side of the frame's extent
        // was good, so a size never mixes the two sources.
        const XMLTag* anchorExt = findChildByLocalName(anchor, u"ext");
        cx = numberAttribute(anchorExt, u"cx");
        cy = numberAttribute(anchorExt, u"cy");
    }
    if (usable(cx, cy)) {
        entry.widthInches = cx / kWorkbookChartEMUPerInch;
        entry.heightInches = cy / kWorkbookChartEMUPerInch;
        return;
    }
    // The last resort, for an anchor with two markers and no extent. Without both markers the
    // entry keeps the size it came with.
    const XMLTag* from = findChildByLocalName(anchor, u"from");
    const XMLTag* to = findChildByLocalName(anchor, u"to");
    if (!from || !to) return;
    // The distance between the markers: whole cells at the default width, then the difference of
    // the offsets. From column 1 to column 4 with offsets 0 and 457200 gives 3 x 0.667 + 0.5 = 2.5
    // inches.
    const double width = (childNumber(to, u"col") - childNumber(from, u"col")) * kDefaultColumnInches +
                         (childNumber(to, u"colOff") - childNumber(from, u"colOff")) / kWorkbookChartEMUPerInch;
    const double height = (childNumber(to, u"row") - childNumber(from, u"row")) * kDefaultRowInches +
                          (childNumber(to, u"rowOff") - childNumber(from, u"rowOff")) / kWorkbookChartEMUPerInch;
    // Markers that coincide or run backwards give no usable size, and the entry's size is left
    // alone rather than set to zero or a negative number.
    if (usable(width, height)) {
        entry.widthInches = width;
        entry.heightInches = height;
    }
}

// The frame's top-left corner: the cell and offset of its start marker, or an absolute anchor's
// position from A1.
void placeFromAnchor(const XMLTag* anchor, WorkbookChart& entry) {
    // Checked before the cast, because converting a double outside the target's range to an
    // integer is undefined. A negative or too large index becomes 0, the first column or row.
    const auto cellIndex = [](double value) { return value >= 0 && value < double(UINT32_MAX) ? uint32_t(value) : 0u; };
    const auto inches = [](double emu) {
        const double value = emu / kWorkbookChartEMUPerInch;
        return std::isfinite(value) ? value : 0.0;
    };
    // A start marker takes precedence over an absolute position; with neither, the entry keeps its
    // default place. Indexes in the markers are zero-based already and need no shift.
    if (const XMLTag* from = findChildByLocalName(anchor, u"from")) {
        entry.column = cellIndex(childNumber(from, u"col"));
        entry.row = cellIndex(childNumber(from, u"row"));
        entry.columnOffsetInches = inches(childNumber(from, u"colOff"));
        entry.rowOffsetInches = inches(childNumber(from, u"rowOff"));
        // A two-cell anchor's frame lies between its markers, whatever extent it also keeps.
        const XMLTag* to = tagLocalNameView(anchor) == u"twoCellAnchor" ? findChildByLocalName(anchor, u"to") : nullptr;
        if (to) {
            entry.toColumn = cellIndex(childNumber(to, u"col"));
            entry.toRow = cellIndex(childNumber(to, u"row"));
            entry.toColumnOffsetInches = inches(childNumber(to, u"colOff"));
            entry.toRowOffsetInches = inches(childNumber(to, u"rowOff"));
            // The far corner is only declared usable when it does not lie before the start cell.
            // The toColumn and toRow fields are filled either way, so a reader must test this flag
            // before using them.
            entry.hasFarCorner = entry.toColumn >= entry.column && entry.toRow >= entry.row;
        }
    } else if (const XMLTag* pos = findChildByLocalName(anchor, u"pos")) {
        entry.columnOffsetInches = inches(numberAttribute(pos, u"x"));
        entry.rowOffsetInches = inches(numberAttribute(pos, u"y"));
    }
}

// ImageAttributes1's type of a picture part, by its name's extension.
int32_t pictureTypeOfPart(std::u16string_view name) {
    // Only the text after the last dot counts, lower-cased, so "image1.PNG" is taken as png. A
    // character outside ASCII becomes "?", which matches no known extension. No dot or an unknown
    // extension gives 0.
    const size_t dot = name.rfind(u'.');
    std::string extension;
    if (dot != std::u16string_view::npos)
        for (char16_t c : name.substr(dot + 1)) extension += char(c < 128 ? std::tolower(int(c)) : '?');
    if (extension == "png") return 2;
    if (extension == "jpg" || extension == "jpeg" || extension == "jpe") return 1;
    if (extension == "gif") return 8;
    if (extension == "emf") return 3;
    if (extension == "wmf") return 4;
    if (extension == "tif" || extension == "tiff") return 7;
    return 0;
}

// The workbook's cells, read into the model the first time a chart names cells it keeps no values
// of: most writers cache them, and reading every sheet would cost more than the charts.
class ReferencedCells {
public:
    // Keeps only the pointer: the package's bytes must stay alive as long as this object, since
    // they are not read until a chart first needs them.
    explicit ReferencedCells(const Data* data) : m_pData(data) {}

    // Gives a point for each cell of the areas, area after area, row by row, left to right:
    // Sheet1!$A$1:$B$2 yields A1, B1, A2, B2. A blank cell still takes a slot, so positions match
    // the reference. An empty result means the formula did not parse, the book did not read or a
    // sheet is unknown; FillReferenceCaches then leaves the reference as it found it.
    std::vector<CellPoint> pointsOf(std::u16string_view formula) {
        std::vector<CellPoint> points;
        std::vector<CellArea> areas;
        if (!ParseCellReference(formula, areas)) return points;
        const Workbook* book = workbook();
        if (!book) return points;
        for (const CellArea& area : areas) {
            Worksheet* sheet = book->FindWorksheetByName(String::create(area.sheet).get());
            // One unknown sheet voids the whole reference, including the points already gathered
            // from earlier areas, because a partial list would put later values at the wrong
            // index.
            if (!sheet) return {};
            // Cells past the sheet's last row are empty: a whole column stops there, its other
            // slots counted, not read one by one.
            const uint32_t rows = sheet->GetRowExtent();
            // Taken in 64 bits: the full sheet of 1,048,576 rows by 16,384 columns has over 17
            // billion cells, more than 32 bits hold.
            const uint64_t width = uint64_t(area.lastColumn) - area.firstColumn + 1;
            for (uint32_t row = area.firstRow; row <= area.lastRow && row < rows; ++row)
                for (uint32_t column = area.firstColumn; column <= area.lastColumn; ++column) {
                    // Tested before each push, so the list never grows beyond the number of points
                    // a chart is read with; a larger reference is cut there.
                    if (points.size() >= OpenXMLReaderWriter::kMaxChartPointIndex) return points;
                    points.push_back(pointAt(sheet, column, row));
                }
            // The rows the loop did read; an area starting below the extent read none. For A1:B10
            // on a sheet of 4 rows the loop pushes 8 points, readRows is 4, and (10 - 4) x 2 = 12
            // empty slots follow, 20 in all.
            const uint64_t readRows = area.firstRow < rows ? std::min(area.lastRow + 1, rows) - area.firstRow : 0;
            const uint64_t empty = (uint64_t(area.lastRow) - area.firstRow + 1 - readRows) * width;
            // The added points are default ones, which count as absent. The sum is limited before
            // the resize, so an empty whole column costs no more than the point limit.
            points.resize(size_t(std::min<uint64_t>(points.size() + empty, OpenXMLReaderWriter::kMaxChartPointIndex)));
        }
        return points;
    }

private:
    // Reads the book at the first call. The flag is set before the read and not after its success,
    // so a book that gives no model is tried once and not again for each further formula.
    const Workbook* workbook() {
        if (!m_bRead) {
            m_bRead = true;
            m_pWorkbook = XLSXReaderWriter::WorkbookFromUnencryptedXLSXData(m_pData, nullptr, nullptr);
        }
        return m_pWorkbook.get();
    }

    // Turns a cell into one of three results: a number, a text, or an absent point. Dates and
    // logical values count as numbers; blank cells, errors, numbers that are not finite and empty
    // texts come back absent and leave a gap in the cache.
    static CellPoint pointAt(Worksheet* sheet, uint32_t column, uint32_t row) {
        CellPoint point;
        const Ref<Cell> cell = sheet->GetCell(column, row);
        if (!cell || cell->IsBlank()) return point;
        const int32_t type = cell->GetBaseType(nullptr, nullptr);
        if (type == CellTypeNumber || type == CellTypeDateTime || type == CellTypeLogical) {
            const double value = cell->GetNumberValue(nullptr, row, column, false, nullptr);
            if (!std::isfinite(value)) return point;
            point.present = point.number = true;
            point.value = value;
            return point;
        }
        if (type == CellTypeError) return point;
        // What is neither a number, a date, a logical value nor an error is taken as text through
        // the sheet's own value reader. Here number stays false, which is how addCache and anyText
        // tell labels from values.
        point.text = sheet->GetCellValue(column, row);
        point.present = point.text && point.text->length() > 0;
        return point;
    }

    const Data* m_pData;
    bool m_bRead = false;
    Ref<Workbook> m_pWorkbook;
};

// A cache element in the reference's own namespace prefix, as its writer would have put it.
Ref<String> siblingName(const XMLTag* tag, std::u16string_view local) {
    // Keeps the prefix with its colon: beside "c:numRef" the name for numCache is "c:numCache",
    // while an unprefixed "numRef" gives plain "numCache". A fixed prefix could name an undeclared
    // namespace in the file's tree.
    const std::u16string_view name = tag->NameView();
    const size_t colon = name.find(u':');
    std::u16string full(colon == std::u16string_view::npos ? std::u16string_view() : name.substr(0, colon + 1));
    full += local;
    return String::create(full);
}

// The chart reader reads a value's text where the tree's slices point, so the cache's texts are
// laid end to end in one buffer that every value tag holds.
void addCache(XMLTag* reference, bool numbers, const std::vector<CellPoint>& points) {
    // Works in two passes: the texts are first joined and their places noted, then the tags are
    // made over the finished buffer. With the numbers 5, absent, 7 the buffer is "57", ptCount is
    // 3, and pt elements are made for idx 0 and 2 only.
    std::u16string units;
    std::vector<std::pair<uint32_t, uint32_t>> slices;
    for (const CellPoint& point : points) {
        if (!point.present || point.number != numbers) {
            // A length of UINT32_MAX marks a slot without a value. The slot must stay in the list,
            // as its position is the idx of the points after it. A point of the other kind (text
            // in a number cache, or the reverse) is treated the same way.
            slices.emplace_back(0, UINT32_MAX);
            continue;
        }
        // Offsets are kept, not pointers, because the string may move its storage while it grows.
        const size_t start = units.size();
        if (numbers) {
            // Seventeen significant digits bring a double back exactly when the chart reader
            // parses the text. The longest such text, like -1.7976931348623157e+308, has 24
            // characters and fits the array.
            char text[32];
            std::snprintf(text, sizeof text, "%.17g", point.value);
            for (const char* c = text; *c; ++c) units += char16_t(*c);
        } else {
            units += point.text->view();
        }
        slices.emplace_back(uint32_t(start), uint32_t(units.size() - start));
    }
    // Made only once the last text is in, since the string is moved out here and the value tags
    // will point into the buffer's units.
    const Ref<XMLTextBuffer> buffer = make<XMLTextBuffer>(String::create(std::move(units)));
    XMLTag* cache = reference->CreateSubTag(siblingName(reference, numbers ? u"numCache" : u"strCache").get(), false);
    static const Ref<String> valName = String::literal(u"val");
    static const Ref<String> idxName = String::literal(u"idx");
    XMLTag* count = cache->CreateSubTag(siblingName(reference, u"ptCount").get(), false);
    // Counts the absent slots too, so the chart keeps its full number of positions even where no
    // pt element follows.
    count->AddAttribute(valName.get(), String::fromUTF8(std::to_string(points.size())).get());
    const Ref<String> ptName = siblingName(reference, u"pt");
    const Ref<String> vName = siblingName(reference, u"v");
    for (size_t i = 0; i < slices.size(); ++i) {
        if (slices[i].second == UINT32_MAX) continue;
        XMLTag* pt = cache->CreateSubTag(ptName.get(), false);
        pt->AddAttribute(idxName.get(), String::fromUTF8(std::to_string(i)).get());
        XMLTag* v = pt->CreateSubTag(vName.get(), false);
        v->SetTextBuffer(buffer.get());
        v->SetCText(buffer->m_szUnits, slices[i].first, slices[i].second);
    }
}

// A single text among numbers is enough. Absent points do not count, so an empty range is not
// mistaken for labels.
bool anyText(const std::vector<CellPoint>& points) {
    for (const CellPoint& point : points)
        if (point.present && !point.number) return true;
    return false;
}

// The chart part of one graphic frame's c:chart, its caches filled from the cells it names where
// it keeps none, read into a chart object.
Ref<TessaryChartBase> readFrameChart(XLSXDocument* package, XMLTag* frame, XMLTag* chartTag, SheetDrawingHook* hook,
                                     ReferencedCells& cells) {
    // Goes from the frame's r:id through the drawing's relationships to the chart part. Null means
    // there was no chart to read; whether the part was damaged is learned afterwards from the
    // package's read problem, which readWorkbookDrawings asks for after each drawing.
    const Ref<Relationships> relationships = hook->GetRelationships();
    const Ref<String> part =
        internalTargetPart(relationships.get(), relationshipIdOf(chartTag).get(), hook->GetContainerStartPath().get());
    const Ref<XMLDocument> document = OpenXMLReaderWriter::ReadChartPart(package, nullptr, part.get());
    XMLTag* root = document ? document->GetRootTag() : nullptr;
    if (!root) return nullptr;
    // Must come before the chart is built: the chart reader takes its values from the caches in
    // this tree, not from the cells. The lambda holds cells by reference, and the call is over
    // before that object goes.
    FillReferenceCaches(root, [&cells](std::u16string_view formula) { return cells.pointsOf(formula); });
    Ref<TessaryChartBase> chart = OpenXMLReaderWriter::ChartFromChartPart(nullptr, root, hook);
    if (chart) chart->m_pXMLShapeTag = frame;
    return chart;
}

// A picture's bytes, through the drawing's relationship of its blip; none for an external or
// missing part.
void readAnchorPicture(XLSXDocument* package, const Relationships* relationships, const String* folder,
                       const XMLTag* anchor, WorkbookPicture& picture) {
    // Each early return leaves picture.bytes unset, which is the caller's only sign of failure.
    // The id comes from the blip's r:embed; a blip that has just a link is not followed.
    static const Ref<String> prefix = String::literal(u"r");
    static const Ref<String> embed = String::literal(u"embed");
    const XMLTag* pic = findChildByLocalName(anchor, u"pic");
    const XMLTag* blip = findChildByLocalName(findChildByLocalName(pic, u"blipFill"), u"blip");
    const Ref<String> id = blip ? blip->GetUnquotedAttributeValueEx(prefix.get(), embed.get()) : nullptr;
    const Relationship* relationship = relationships && id ? relationships->FindRelationshipForID(id.get()) : nullptr;
    if (!relationship || relationship->IsExternal() || !relationship->m_psTarget) return;
    ZippedFile* entry = package->FindZippedFileForTarget(folder, relationship->m_psTarget.get());
    if (!entry) return;
    picture.bytes = package->DecompressPart(entry);
    // The type rests on the target's file name, not on the bytes, so a part with an unknown
    // extension is still handed out, with type 0.
    picture.type = pictureTypeOfPart(relationship->m_psTarget->view());
}

// Tries each child of the drawing's root as a picture, then a shape, connector or group, then a
// chart, and makes at most one entry of it. An anchor that yields nothing is skipped without
// ending the drawing.
void readDrawingCharts(XLSXDocument* package, const String* drawingPart, const std::string& sheetName,
                       uint32_t sheetIndex, XMLDocument* theme, ReferencedCells& cells,
                       std::vector<WorkbookChart>& charts, std::vector<WorkbookPicture>* pictures,
                       std::vector<WorkbookShape>* shapes) {
    const Ref<XMLDocument> drawing = package->GetXMLDocumentFromZippedFile(drawingPart);
    XMLTag* root = drawing ? drawing->GetRootTag() : nullptr;
    if (!root) return;
    Ref<Relationships> relationships =
        package->RelationshipsFromXML(package->GetXMLDocumentFromZippedFile(relsPartOf(drawingPart).get()));
    if (!relationships) return;
    // One hook serves all anchors of this drawing, as they share its relationships, its folder and
    // the theme.
    Ref<SheetDrawingHook> hook = make<SheetDrawingHook>(package, relationships, folderOf(drawingPart), theme);
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        XMLTag* anchor = root->GetSubTag(i);
        // When pictures are not wanted pic stays null and the anchor falls through the later
        // tests; holding no shape or frame, it ends up skipped.
        if (XMLTag* pic = pictures ? findChildByLocalName(anchor, u"pic") : nullptr) {
            WorkbookPicture picture;
            readAnchorPicture(package, relationships.get(), hook->GetContainerStartPath().get(), anchor, picture);
            if (!picture.bytes) continue;
            picture.place.sheet = sheetName;
            picture.place.sheetIndex = sheetIndex;
            sizeFromAnchor(anchor, findChildByLocalName(pic, u"spPr"), picture.place);
            placeFromAnchor(anchor, picture.place);
            // The position among the root's children, not among the entries made, so it still
            // points at the right anchor when earlier ones were skipped.
            picture.place.anchorIndex = i;
            pictures->push_back(std::move(picture));
            continue;
        }
        // A plain shape first, then a connector, then a group, all three only when shapes are
        // wanted. groupTag is remembered apart, because a group gives back its object in another
        // way and keeps its transform in grpSpPr.
        XMLTag* shapeTag = shapes ? findChildByLocalName(anchor, u"sp") : nullptr;
        if (shapes && !shapeTag) shapeTag = findChildByLocalName(anchor, u"cxnSp");
        XMLTag* groupTag = shapes && !shapeTag ? findChildByLocalName(anchor, u"grpSp") : nullptr;
        if (groupTag) shapeTag = groupTag;
        if (shapeTag) {
            OpenXMLReaderWriter::DrawingObjectList made;
            Ref<TessaryObjectBase> object =
                OpenXMLReaderWriter::AddShapeToContainer(shapeTag, nullptr, &made, nullptr, hook.get(), nullptr);
            // A group is given back as the list's one entry, its members inside it.
            if (!object && groupTag && made.size() == 1) object = made.front();
            if (!object) continue;
            WorkbookShape shape;
            shape.shape = std::move(object);
            // Keeps the drawing's tree alive as long as the entry, since the shape was made from
            // that tree's elements.
            shape.drawingPart = drawing;
            shape.place.sheet = sheetName;
            shape.place.sheetIndex = sheetIndex;
            // Only a connector may be flat: a horizontal or vertical one has a height or width of
            // 0, which would be no usable size for another shape.
            sizeFromAnchor(anchor, findChildByLocalName(shapeTag, groupTag ? u"grpSpPr" : u"spPr"), shape.place,
                           tagLocalNameView(shapeTag) == u"cxnSp");
            placeFromAnchor(anchor, shape.place);
            shape.place.anchorIndex = i;
            shapes->push_back(std::move(shape));
            continue;
        }
        // Walks graphicFrame, graphic, graphicData and chart by local name, so the prefixes do not
        // matter. A null at one step is carried to the next, and a frame holding something other
        // than a chart is skipped.
        XMLTag* frame = findChildByLocalName(anchor, u"graphicFrame");
        XMLTag* graphicData = findChildByLocalName(findChildByLocalName(frame, u"graphic"), u"graphicData");
        XMLTag* chartTag = findChildByLocalName(graphicData, u"chart");
        if (!chartTag) continue;
        Ref<TessaryChartBase> chart = readFrameChart(package, frame, chartTag, hook.get(), cells);
        if (!chart) continue;
        WorkbookChart entry;
        entry.chart = std::move(chart);
        entry.sheet = sheetName;
        entry.sheetIndex = sheetIndex;
        sizeFromAnchor(anchor, frame, entry);
        placeFromAnchor(anchor, entry);
        entry.anchorIndex = i;
        charts.push_back(std::move(entry));
    }
}

// Column letters then row digits, each after an optional "$"; false past the sheet's size.
bool parseCellName(std::u16string_view& text, uint32_t& column, uint32_t& row) {
    // Reads one cell name off the front of the text and removes it only on success: from
    // "$AB$12:C3" the column is 1 x 26 + 2 = 28, stored as 27, the row is 11, and ":C3" remains.
    // On failure the text and both outputs are untouched.
    size_t at = 0;
    if (at < text.size() && text[at] == u'$') ++at;
    uint64_t letters = 0;
    size_t start = at;
    // Reads at most four letters: the smallest four-letter name, AAAA, is column 18,279 and
    // already too large, so nothing valid is cut. Small letters are taken as capitals.
    while (at < text.size() && at - start < 4) {
        char16_t c = text[at];
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
        if (c < u'A' || c > u'Z') break;
        letters = letters * 26 + (c - u'A' + 1);
        ++at;
    }
    if (at == start) return false;
    if (at < text.size() && text[at] == u'$') ++at;
    uint64_t digits = 0;
    start = at;
    // Stopping after eight digits keeps the number small however long the text is; what is not
    // read stays for the caller, which checks what follows.
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9' && at - start < 8) {
        digits = digits * 10 + (text[at] - u'0');
        ++at;
    }
    // Row 0 is refused as well, because names count rows from 1 and the subtraction below would
    // wrap.
    if (at == start || digits == 0 || letters > Worksheet::GetMaxCols() || digits > Worksheet::GetMaxRows())
        return false;
    column = uint32_t(letters - 1);
    row = uint32_t(digits - 1);
    text.remove_prefix(at);
    return true;
}

// Takes one "sheet!cell" or "sheet!cell:cell" off the front and leaves the rest to
// ParseCellReference. Example: 'Q1''s'!$B$3:$A$1 gives the sheet Q1's, columns 0 to 1 and rows 0
// to 2.
bool parseArea(std::u16string_view& text, CellArea& area) {
    area.sheet.clear();
    if (!text.empty() && text.front() == u'\'') {
        size_t at = 1;
        for (;;) {
            // The text ended before the closing quote. The quoted form is needed for names that
            // hold an exclamation mark or a comma, which would otherwise end the name or the area.
            if (at >= text.size()) return false;
            if (text[at] == u'\'') {
                // Two quotes in a row are one quote of the name; a single one closes it.
                if (at + 1 < text.size() && text[at + 1] == u'\'') {
                    area.sheet += u'\'';
                    at += 2;
                    continue;
                }
                ++at;
                break;
            }
            area.sheet += text[at++];
        }
        text.remove_prefix(at);
    } else {
        const size_t bang = text.find(u'!');
        if (bang == std::u16string_view::npos) return false;
        area.sheet = std::u16string(text.substr(0, bang));
        // The "!" is left in front on purpose, so that the check below serves the quoted and the
        // unquoted form alike.
        text.remove_prefix(bang);
    }
    if (area.sheet.empty() || text.empty() || text.front() != u'!') return false;
    text.remove_prefix(1);
    if (!parseCellName(text, area.firstColumn, area.firstRow)) return false;
    // A single cell is an area of one by one; a second name after a colon replaces this corner.
    area.lastColumn = area.firstColumn;
    area.lastRow = area.firstRow;
    if (!text.empty() && text.front() == u':') {
        text.remove_prefix(1);
        if (!parseCellName(text, area.lastColumn, area.lastRow)) return false;
    }
    // Columns and rows are put in order separately, as B1:A3 has only its columns reversed.
    // pointsOf relies on this: it subtracts first from last in unsigned numbers.
    if (area.lastColumn < area.firstColumn) std::swap(area.lastColumn, area.firstColumn);
    if (area.lastRow < area.firstRow) std::swap(area.lastRow, area.firstRow);
    return true;
}

// --- the sheets' legacy drawings --------------------------------------------------------------

// A legacy drawing's anchor gives its offsets into the cells in pixels at 96 to the inch.
constexpr double kLegacyPixelsPerInch = 96;
// A comment's text is cut at this many characters: a box shows a few lines.
constexpr size_t kLegacyTextMost = 32768;

// "LeftColumn, LeftOffset, TopRow, TopOffset, RightColumn, RightOffset, BottomRow, BottomOffset".
bool placeFromLegacyAnchor(std::u16string_view text, WorkbookChart& place) {
    // All eight numbers are read and checked before the place is written, so a refused anchor
    // leaves it unchanged. "1, 15, 0, 10, 3, 48, 4, 12" starts in column 1, row 0 and ends 48 / 96
    // = 0.5 inch into column 3; at default cells it is 2 x 0.667 + 0.5 - 0.156 = about 1.68 inches
    // wide.
    double values[8];
    size_t at = 0;
    for (double& value : values) {
        while (at < text.size() && (text[at] == u' ' || text[at] == u',' || text[at] == u'\n' || text[at] == u'\r' ||
                                    text[at] == u'\t'))
            ++at;
        std::string digits;
        while (at < text.size() && ((text[at] >= u'0' && text[at] <= u'9') || text[at] == u'-') && digits.size() < 12)
            digits += char(text[at++]);
        // Reached when the text runs out before the eighth number or something other than a digit,
        // minus sign or separator stands there.
        if (digits.empty()) return false;
        value = std::strtod(digits.c_str(), nullptr);
        if (!std::isfinite(value) || value < 0) return false;
    }
    // The range is checked before the casts below, and a far corner before the near one is
    // refused, so hasFarCorner can be set without a further test.
    if (values[0] > Worksheet::GetMaxCols() || values[4] > Worksheet::GetMaxCols() ||
        values[2] > Worksheet::GetMaxRows() || values[6] > Worksheet::GetMaxRows() || values[4] < values[0] ||
        values[6] < values[2])
        return false;
    place.column = uint32_t(values[0]);
    place.columnOffsetInches = values[1] / kLegacyPixelsPerInch;
    place.row = uint32_t(values[2]);
    place.rowOffsetInches = values[3] / kLegacyPixelsPerInch;
    place.toColumn = uint32_t(values[4]);
    place.toColumnOffsetInches = values[5] / kLegacyPixelsPerInch;
    place.toRow = uint32_t(values[6]);
    place.toRowOffsetInches = values[7] / kLegacyPixelsPerInch;
    place.hasFarCorner = true;
    // The size where the sheet is not at hand, at its default cells.
    place.widthInches = std::max(0.0, (values[4] - values[0]) * kDefaultColumnInches + place.toColumnOffsetInches -
                                          place.columnOffsetInches);
    // Offsets are only compared here: in an anchor that starts and ends in the same row, the end
    // offset may be the smaller, and the height is then held at 0.
    place.heightInches =
        std::max(0.0, (values[6] - values[2]) * kDefaultRowInches + place.toRowOffsetInches - place.rowOffsetInches);
    // No entry in the sheet's drawing part: an editor's move must not rewrite one.
    place.anchorIndex = UINT32_MAX;
    return true;
}

// Serves element text and attribute values alike, which is why the double quote is escaped too.
// Dropping the carriage return leaves one line feed of a CR LF pair.
void appendEscaped(std::u16string& out, std::u16string_view text) {
    for (char16_t c : text) {
        // Looks at the whole output, not just this text: past 8 x 32,768 = 262,144 units nothing
        // more is added. The test comes before a character's escape is written, so no entity is
        // cut in half.
        if (out.size() > kLegacyTextMost * 8) return;
        switch (c) {
            case u'&': out += u"&amp;"; break;
            case u'<': out += u"&lt;"; break;
            case u'>': out += u"&gt;"; break;
            case u'"': out += u"&quot;"; break;
            case u'\r': break;
            default:
                // What XML allows as a character; the rest of the controls are dropped.
                if (c >= 0x20 || c == u'\t' || c == u'\n') out += c;
        }
    }
}


// The paragraphs of the runs (a line break starts one) as a DrawingML text body's.
std::u16string textBodyOfRuns(const std::vector<TextBoxRun>& runs, std::u16string_view alignment) {
    // Writes a paragraph per line, across the runs: "Total\nNet" becomes two paragraphs, and a run
    // without a line break continues the open one. No runs at all give one empty paragraph. The
    // alignment goes in unescaped, so it must be a DrawingML token such as l, ctr or r.
    std::u16string body = u"<a:p><a:pPr algn=\"";
    body += alignment;
    body += u"\"/>";
    const auto run = [&body](const TextBoxRun& r, std::u16string_view text) {
        body += u"<a:r><a:rPr lang=\"en-US\"";
        // DrawingML sizes are in hundredths of a point, so 10.5 becomes 1050. A size of 0 (not
        // given) or of 400 and more is left out, and the text reader chooses.
        if (r.points > 0 && r.points < 400) {
            body += u" sz=\"";
            for (char c : std::to_string(int(r.points * 100))) body += char16_t(c);
            body += u"\"";
        }
        if (r.bold) body += u" b=\"1\"";
        body += u">";
        if (!r.face.empty()) {
            body += u"<a:latin typeface=\"";
            appendEscaped(body, r.face);
            body += u"\"/>";
        }
        body += u"</a:rPr><a:t>";
        appendEscaped(body, text);
        body += u"</a:t></a:r>";
    };
    for (const TextBoxRun& r : runs) {
        std::u16string_view text = r.text;
        for (;;) {
            // find gives npos on the last line; substr then takes the rest and the loop ends. An
            // empty line still writes its run, so a blank line keeps its paragraph.
            const size_t line = text.find(u'\n');
            run(r, text.substr(0, line));
            if (line == std::u16string_view::npos) break;
            body += u"</a:p><a:p><a:pPr algn=\"";
            body += alignment;
            body += u"\"/>";
            text.remove_prefix(line + 1);
        }
    }
    body += u"</a:p>";
    return body;
}

// A text box the shape reader makes from a DrawingML shape written for it: a rectangle filled
// and outlined as given (an empty colour: none), its text at the top.
Ref<TessaryObjectBase> legacyTextBox(SheetDrawingHook* hook, std::u16string_view fill, std::u16string_view line,
                                     const std::u16string& paragraphs, std::u16string_view vertical,
                                     Ref<Object>& tree) {
    // Builds the shape as XML so that it passes through the same reader as the shapes of a drawing
    // part. The paragraphs must already be escaped markup, and the colours and the vertical anchor
    // go in as they stand. No transform is written, as the entry's place gives position and size.
    std::u16string xml =
        u"<xdr:sp xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
        u"xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><xdr:nvSpPr><xdr:cNvPr id=\"1\" "
        u"name=\"Legacy\"/><xdr:cNvSpPr txBox=\"1\"/></xdr:nvSpPr><xdr:spPr><a:prstGeom prst=\"rect\"><a:avLst/>"
        u"</a:prstGeom>";
    if (fill.empty()) xml += u"<a:noFill/>";
    else xml += u"<a:solidFill><a:srgbClr val=\"" + std::u16string(fill) + u"\"/></a:solidFill>";
    // Without the explicit noFill the outline would be left to the reader's default. The width
    // 9525 EMU is 0.75 point, one pixel at 96 to the inch.
    if (line.empty()) xml += u"<a:ln><a:noFill/></a:ln>";
    else xml += u"<a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"" + std::u16string(line) + u"\"/></a:solidFill></a:ln>";
    // The insets are 45,720 EMU (0.05 inch) at the sides and 22,860 (0.025 inch) at top and
    // bottom.
    xml += u"</xdr:spPr><xdr:txBody><a:bodyPr wrap=\"square\" lIns=\"45720\" tIns=\"22860\" rIns=\"45720\" "
           u"bIns=\"22860\" anchor=\"";
    xml += vertical;
    xml += u"\"/><a:lstStyle/>";
    xml += paragraphs;
    xml += u"</xdr:txBody></xdr:sp>";
    const Ref<XMLDocument> document = XMLHelper::ParseXML(String::create(std::move(xml)).get(), false, true);
    XMLTag* root = document ? document->GetRootTag() : nullptr;
    if (!root) return nullptr;
    // A binary workbook's box has no package: an empty one answers the text reader.
    Ref<XLSXDocument> emptyPackage;
    // Declared outside the block because hook is a plain pointer to it and is used after the block
    // ends.
    Ref<SheetDrawingHook> own;
    if (!hook) {
        emptyPackage = make<XLSXDocument>();
        own = make<SheetDrawingHook>(emptyPackage.get(), nullptr, String::literal(u""), nullptr);
        hook = own.get();
    }
    OpenXMLReaderWriter::DrawingObjectList made;
    Ref<TessaryObjectBase> object = OpenXMLReaderWriter::AddShapeToContainer(root, nullptr, &made, nullptr, hook, nullptr);
    // Hands the parsed tree to the caller, which must keep it with the shape: the shape was made
    // from its elements, and the local reference ends here.
    tree = document;
    return object;
}

// Every character of the element's text, its children's in order.
void collectText(const XMLTag* tag, std::u16string& out, uint32_t depth = 0) {
    // The depth limit bounds the recursion on deeply nested markup. The length is tested on entry
    // only, so the result may pass the limit by the text of the last element added.
    if (!tag || depth > 32 || out.size() > kLegacyTextMost) return;
    if (const Ref<String> text = tag->GetCText(true)) out += text->view();
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) {
        const XMLTag* child = tag->GetSubTag(i);
        const std::u16string_view local = tagLocalNameView(child);
        // A division or a line break ends a line of the caption.
        if (local == u"br" || (local == u"div" && i > 0)) out += u'\n';
        // A first div adds no break, as nothing of its parent's children stands before it: two
        // divs holding A and B give "A", a line feed and "B".
        collectText(child, out, depth + 1);
    }
}

// The comments of a sheet's comments part by cell (row, then column): each its runs.
std::map<std::pair<uint32_t, uint32_t>, std::vector<TextBoxRun>> readComments(XLSXDocument* package,
                                                                            const String* part) {
    // A null part gives an empty map, so a sheet whose drawings hold notes but which has no
    // comments part simply finds none.
    std::map<std::pair<uint32_t, uint32_t>, std::vector<TextBoxRun>> comments;
    const Ref<XMLDocument> document = part ? package->GetXMLDocumentFromZippedFile(part) : nullptr;
    const XMLTag* list = findChildByLocalName(document ? document->GetRootTag() : nullptr, u"commentList");
    static const Ref<String> refName = String::literal(u"ref");
    static const Ref<String> valName = String::literal(u"val");
    for (uint32_t i = 0; list && i < list->GetSubTagCount(); ++i) {
        const XMLTag* comment = list->GetSubTag(i);
        const Ref<String> ref = comment ? comment->GetUnquotedAttributeValue(refName.get()) : nullptr;
        std::u16string_view name = ref ? ref->view() : std::u16string_view();
        uint32_t column = 0, row = 0;
        if (!parseCellName(name, column, row)) continue;
        // The key is zero-based, row first, and must match the one readLegacyDrawings builds from
        // a note's Row and Column. A comment without text still gets an empty entry, and a second
        // comment on the same cell adds its runs to the first's.
        std::vector<TextBoxRun>& runs = comments[{row, column}];
        const XMLTag* text = findChildByLocalName(comment, u"text");
        size_t length = 0;
        for (uint32_t r = 0; text && r < text->GetSubTagCount() && length < kLegacyTextMost; ++r) {
            const XMLTag* child = text->GetSubTag(r);
            const std::u16string_view local = tagLocalNameView(child);
            // A comment's words stand either directly in a t or in the t of a formatted run r.
            // Other children, such as phonetic runs, give null and are passed over.
            const XMLTag* t = local == u"t" ? child : local == u"r" ? findChildByLocalName(child, u"t") : nullptr;
            const Ref<String> words = t ? t->GetCText(true) : nullptr;
            if (!words) continue;
            TextBoxRun run;
            // Takes only what is left of the comment's limit. The loop condition keeps length
            // below the limit, so the subtraction cannot wrap.
            run.text = std::u16string(words->view().substr(0, kLegacyTextMost - length));
            length += run.text.size();
            const XMLTag* look = local == u"r" ? findChildByLocalName(child, u"rPr") : nullptr;
            // A run without properties or without a size gets 0 points, which textBodyOfRuns takes
            // as no size given.
            run.points = numberAttribute(findChildByLocalName(look, u"sz"), u"val");
            run.bold = findChildByLocalName(look, u"b") != nullptr;
            if (const XMLTag* face = findChildByLocalName(look, u"rFont"))
                if (const Ref<String> value = face->GetUnquotedAttributeValue(valName.get())) run.face = value->view();
            runs.push_back(std::move(run));
        }
    }
    return comments;
}

// A VML colour as six hex digits: "#rrggbb", "#rgb"; empty for the system's named colours.
std::u16string legacyColour(const String* value, std::u16string_view fallback) {
    // A missing value, a colour name, or four or five digits give the caller's fallback. The hex
    // digits are read up to the first other character, so "#ffffe1 [80]" gives ffffe1, and the
    // short "#f0a" is doubled to ff00aa.
    if (!value) return std::u16string(fallback);
    std::u16string_view text = value->view();
    if (text.empty() || text.front() != u'#') return std::u16string(fallback);
    text.remove_prefix(1);
    const size_t end = text.find_first_not_of(u"0123456789abcdefABCDEF");
    text = text.substr(0, end);
    if (text.size() == 3) return {text[0], text[0], text[1], text[1], text[2], text[2]};
    if (text.size() >= 6) return std::u16string(text.substr(0, 6));
    return std::u16string(fallback);
}

// One sheet's legacy drawings (its vmlDrawing relationships; a header's holds no anchored shape)
// with the comments of its comments part.
void readLegacyDrawings(XLSXDocument* package, const Relationships* sheetRels, const String* sheetFolder,
                        uint32_t sheetIndex, SheetLegacyObjects& legacy) {
    // The relationships are gone through to the end first, since the comments part may be listed
    // after the drawing that needs it.
    std::vector<Ref<String>> drawings;
    Ref<String> commentsPart;
    for (uint32_t r = 0; r < sheetRels->m_pRelationships->count(); ++r) {
        const auto* relationship = dynamic_cast<Relationship*>(sheetRels->m_pRelationships->objectAtIndex(r));
        if (!relationship || !relationship->m_psType || relationship->IsExternal() || !relationship->m_psTarget)
            continue;
        const std::u16string_view type = relationship->m_psType->view();
        Ref<String> part = OpenXMLPackagePaths::ResolvePartName(sheetFolder, relationship->m_psTarget.get());
        if (!part) continue;
        // Matching the end of the type covers the transitional and the strict namespace alike.
        if (type.ends_with(u"/vmlDrawing")) drawings.push_back(std::move(part));
        else if (type.ends_with(u"/comments")) commentsPart = std::move(part);
    }
    if (drawings.empty()) return;
    // Filled at the first note that is shown and then kept for the sheet, so hidden notes cost no
    // parse of the comments part. The optional tells "not read yet" from "read and empty".
    std::optional<std::map<std::pair<uint32_t, uint32_t>, std::vector<TextBoxRun>>> comments;
    static const Ref<String> oPrefix = String::literal(u"o");
    static const Ref<String> relid = String::literal(u"relid");
    static const Ref<String> objectType = String::literal(u"ObjectType");
    static const Ref<String> styleName = String::literal(u"style");
    static const Ref<String> fillName = String::literal(u"fillcolor");
    static const Ref<String> filledName = String::literal(u"filled");
    for (const Ref<String>& part : drawings) {
        const Ref<XMLDocument> drawing = package->GetXMLDocumentFromZippedFile(part.get());
        XMLTag* root = drawing ? drawing->GetRootTag() : nullptr;
        if (!root) continue;
        const Ref<Relationships> relationships =
            package->RelationshipsFromXML(package->GetXMLDocumentFromZippedFile(relsPartOf(part.get()).get()));
        const Ref<String> folder = folderOf(part.get());
        Ref<SheetDrawingHook> hook = make<SheetDrawingHook>(package, relationships, folder, nullptr);
        for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
            XMLTag* shape = root->GetSubTag(i);
            // Other children of the root, such as shape types and layout data, are templates or
            // settings and have no place on the sheet.
            if (tagLocalNameView(shape) != u"shape") continue;
            const XMLTag* data = findChildByLocalName(shape, u"ClientData");
            const XMLTag* anchor = findChildByLocalName(data, u"Anchor");
            WorkbookChart place;
            if (!anchor || !placeFromLegacyAnchor(anchor->CTextView(), place)) continue;
            place.sheetIndex = sheetIndex;
            // An object marked with PrintObject False is left out; a missing or empty element
            // means it is taken. Only the first letter is compared, in either case.
            if (const XMLTag* print = findChildByLocalName(data, u"PrintObject")) {
                const std::u16string_view value = print->CTextView();
                if (value.size() >= 1 && (value.front() == u'F' || value.front() == u'f')) continue;
            }
            const Ref<String> style = shape->GetUnquotedAttributeValue(styleName.get());
            // Used for pictures and captions further down, not for notes: a note marked Visible is
            // taken whatever its style says.
            const bool hidden = style && style->view().find(u"visibility:hidden") != std::u16string_view::npos;
            // data cannot be null here, because the anchor was found inside it.
            const Ref<String> kind = data->GetUnquotedAttributeValue(objectType.get());
            const std::u16string_view type = kind ? kind->view() : std::u16string_view();
            if (type == u"Note") {
                // A comment prints where the sheet shows it, in its box: marked shown, or its
                // shape's style visible (as LibreOffice reads a note that has no mark).
                const bool visible = style && style->view().find(u"visibility:visible") != std::u16string_view::npos;
                if (!findChildByLocalName(data, u"Visible") && !visible) continue;
                if (!comments) comments = readComments(package, commentsPart.get());
                // Clamped before the cast, as a double outside the range has no defined
                // conversion. The file counts these from zero, like the keys of the comments map;
                // a missing element reads as 0.
                const uint32_t row = uint32_t(std::clamp(childNumber(data, u"Row"), 0.0, double(UINT32_MAX)));
                const uint32_t column = uint32_t(std::clamp(childNumber(data, u"Column"), 0.0, double(UINT32_MAX)));
                const auto found = comments->find({row, column});
                if (found == comments->end() || found->second.empty()) continue;
                WorkbookShape entry;
                // A note without a usable fill gets the pale yellow FFFFE1, a black outline, and
                // its text at the top left.
                entry.shape = legacyTextBox(hook.get(),
                                            legacyColour(shape->GetUnquotedAttributeValue(fillName.get()).get(), u"FFFFE1"),
                                            u"000000", textBodyOfRuns(found->second, u"l"), u"t", entry.drawingPart);
                if (!entry.shape) continue;
                entry.place = place;
                legacy.shapes.push_back(std::move(entry));
                continue;
            }
            if (hidden) continue;
            if (const XMLTag* image = findChildByLocalName(shape, u"imagedata")) {
                // An embedded object's or a control's preview, as the file pictures it.
                Ref<String> id = image->GetUnquotedAttributeValueEx(oPrefix.get(), relid.get());
                if (!id) id = relationshipIdOf(image);
                const Relationship* relationship =
                    relationships && id ? relationships->FindRelationshipForID(id.get()) : nullptr;
                if (!relationship || relationship->IsExternal() || !relationship->m_psTarget) continue;
                ZippedFile* entry = package->FindZippedFileForTarget(folder.get(), relationship->m_psTarget.get());
                if (!entry) continue;
                WorkbookPicture picture;
                picture.bytes = package->DecompressPart(entry);
                picture.type = pictureTypeOfPart(relationship->m_psTarget->view());
                if (!picture.bytes) continue;
                picture.place = place;
                legacy.pictures.push_back(std::move(picture));
                continue;
            }
            // A form control's caption, in its frame: a button's face filled as the system's.
            const XMLTag* textbox = findChildByLocalName(shape, u"textbox");
            if (!textbox) continue;
            TextBoxRun caption;
            collectText(textbox, caption.text);
            // Trailing line feeds would become empty paragraphs and push a centred caption off its
            // middle. A caption of nothing but blanks ends up empty and makes no shape.
            while (!caption.text.empty() && (caption.text.back() == u'\n' || caption.text.back() == u' '))
                caption.text.pop_back();
            if (caption.text.empty()) continue;
            if (const XMLTag* font = findChildByLocalName(findChildByLocalName(textbox, u"div"), u"font")) {
                // VML's font size is in twentieths of a point.
                caption.points = numberAttribute(font, u"size") / 20;
                static const Ref<String> faceName = String::literal(u"face");
                if (const Ref<String> face = font->GetUnquotedAttributeValue(faceName.get())) caption.face = face->view();
            }
            const bool button = type == u"Button";
            // The caption's place in its frame as the control names it; a button's is its middle.
            const auto alignment = [data](std::u16string_view name, std::u16string_view fallback) {
                // Maps the control's words to DrawingML tokens. "Center" serves both directions;
                // the others depend on the name asked for: "Left" gives l for TextHAlign. The
                // views returned point at literals, so they outlast the call.
                const XMLTag* tag = findChildByLocalName(data, name);
                const std::u16string_view value = tag ? tag->CTextView() : std::u16string_view();
                if (value == u"Center") return std::u16string_view(u"ctr");
                if (value == u"Left" || value == u"Top") return std::u16string_view(name == u"TextHAlign" ? u"l" : u"t");
                if (value == u"Right" || value == u"Bottom") return std::u16string_view(name == u"TextHAlign" ? u"r" : u"b");
                return fallback;
            };
            const Ref<String> filled = shape->GetUnquotedAttributeValue(filledName.get());
            // An empty fill makes legacyTextBox write noFill. A shape marked unfilled thus stays
            // unfilled even when it names a colour or is a button.
            const bool unfilled = filled && (filled->view() == u"f" || filled->view() == u"false");
            WorkbookShape entry;
            // A button falls back to the light grey F0F0F0 and has a black outline; another
            // control is filled only with a colour it names and has no outline.
            entry.shape = legacyTextBox(hook.get(),
                                        unfilled ? u"" : legacyColour(shape->GetUnquotedAttributeValue(fillName.get()).get(),
                                                                        button ? u"F0F0F0" : u""),
                                        button ? u"000000" : u"",
                                        textBodyOfRuns({caption}, alignment(u"TextHAlign", button ? u"ctr" : u"l")),
                                        alignment(u"TextVAlign", button ? u"ctr" : u"t"), entry.drawingPart);
            if (!entry.shape) continue;
            entry.place = place;
            legacy.shapes.push_back(std::move(entry));
        }
    }
}

}  // namespace

// Counts filled slots, not the vector's size, since slots may be null. In a scatter chart a filled
// first slot is not counted: three filled slots give 2.
uint32_t FileSeriesCount(const TessaryChartBase* chart) {
    if (!chart) return 0;
    uint32_t present = 0;
    for (const Ref<TessaryDataSeries>& series : chart->m_pSeries) present += series ? 1 : 0;
    const size_t size = chart->m_pSeries.size();
    // present is at least 1 when the first slot is filled, so the subtraction cannot wrap.
    if (dynamic_cast<const TessaryScatterChart*>(chart)) return size > 0 && chart->m_pSeries[0] ? present - 1 : present;
    // One series with its sizes beside it; two series are kept with an empty third slot.
    if (dynamic_cast<const TessaryBubbleChart*>(chart) && size == 2) return std::min<uint32_t>(present, 1);
    return present;
}

// Accepts one area, or several in parentheses parted by commas: "(Sheet1!A1:A3,Sheet1!C1:C3)"
// gives two. A list without parentheses, a trailing comma or leftover text fails. On false, areas
// may still hold those read before the failure, so the result must be tested first.
bool ParseCellReference(std::u16string_view text, std::vector<CellArea>& areas) {
    areas.clear();
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    const bool grouped = !text.empty() && text.front() == u'(';
    if (grouped) {
        // A lone "(" fails here too, as its last character is not ")". That leaves at least two
        // characters, so the size minus 2 below cannot wrap.
        if (text.back() != u')') return false;
        text = text.substr(1, text.size() - 2);
    }
    for (;;) {
        CellArea area;
        if (!parseArea(text, area)) return false;
        areas.push_back(std::move(area));
        if (text.empty()) return true;
        if (!grouped || text.front() != u',') return false;
        text.remove_prefix(1);
    }
}

// Searches the tree for numRef and strRef elements and does not go below them. It changes the tree
// in place and so has to run before the chart is read from it.
void FillReferenceCaches(XMLTag* tag, const CellPointsOf& cellsOf) {
    if (!tag) return;
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) {
        XMLTag* child = tag->GetSubTag(i);
        if (!child) continue;
        const std::u16string_view local = tagLocalNameView(child);
        const bool numbers = local == u"numRef";
        if (!numbers && local != u"strRef") {
            FillReferenceCaches(child, cellsOf);
            continue;
        }
        const XMLTag* formula = findChildByLocalName(child, u"f");
        // An existing cache is kept even if the cells have other values now: the cells are asked
        // only where the writer stored nothing.
        if (!formula || findChildByLocalName(child, numbers ? u"numCache" : u"strCache")) continue;
        const std::vector<CellPoint> points = cellsOf(formula->CTextView());
        if (points.empty()) continue;
        // Categories written as a number reference over texts are labels: a string reference
        // beside it (which the chart reader takes first) keeps them.
        if (numbers && tagLocalNameView(tag) == u"cat" && anyText(points)) {
            // The new element joins the children this loop is walking, and the count is read
            // afresh each time, so the loop will come to it. By then it has its strCache and is
            // passed over.
            XMLTag* strRef = tag->CreateSubTag(siblingName(child, u"strRef").get(), false);
            XMLTag* strFormula = strRef->CreateSubTag(siblingName(child, u"f").get(), false);
            // The formula's text is copied into a buffer of its own, which the new tag holds, so
            // it does not depend on the storage of the element it was taken from.
            const Ref<XMLTextBuffer> text = make<XMLTextBuffer>(String::create(formula->CTextView()));
            strFormula->SetTextBuffer(text.get());
            strFormula->SetCText(text->m_szUnits, 0, text->m_uiLength);
            addCache(strRef, false, points);
            continue;
        }
        addCache(child, numbers, points);
    }
}

// charts is emptied by the called function, so results are not added to what the caller had. On
// false the reason is in error; on success error is not written.
bool ReadCharts(const Data* data, std::vector<WorkbookChart>& charts, std::string& error) {
    return readWorkbookDrawings(data, charts, nullptr, nullptr, nullptr, error);
}

bool ReadDrawings(const Data* data, std::vector<WorkbookChart>& charts, std::vector<WorkbookPicture>& pictures,
                  std::string& error) {
    // Cleared here because readWorkbookDrawings empties only charts at its start: a package that
    // does not open returns early and would leave the caller's old pictures in place.
    pictures.clear();
    return readWorkbookDrawings(data, charts, &pictures, nullptr, nullptr, error);
}

bool ReadDrawings(const Data* data, std::vector<WorkbookChart>& charts, std::vector<WorkbookPicture>& pictures,
                  std::vector<WorkbookShape>& shapes, std::string& error) {
    pictures.clear();
    shapes.clear();
    return readWorkbookDrawings(data, charts, &pictures, &shapes, nullptr, error);
}

bool ReadDrawings(const Data* data, std::vector<WorkbookChart>& charts, std::vector<WorkbookPicture>& pictures,
                  std::vector<WorkbookShape>& shapes, SheetLegacyObjects& legacy, std::string& error) {
    pictures.clear();
    shapes.clear();
    legacy = {};
    return readWorkbookDrawings(data, charts, &pictures, &shapes, &legacy, error);
}

namespace {

bool readWorkbookDrawings(const Data* data, std::vector<WorkbookChart>& charts, std::vector<WorkbookPicture>* pictures,
                          std::vector<WorkbookShape>* shapes, SheetLegacyObjects* legacy, std::string& error) {
    // Walks the sheets in the order of the workbook's list. A package that opens but has no sheet
    // list is an error; a workbook without usable relationships is not, and gives empty lists.
    charts.clear();
    Ref<XLSXDocument> package = make<XLSXDocument>();
    if (!data || !package->ReadFromData(data)) {
        error = "damaged (not a readable package)";
        return false;
    }
    const String* workbookPart = package->DetermineWorkbookPartName();
    const Ref<XMLDocument> workbook = workbookPart ? package->GetXMLDocumentFromZippedFile(workbookPart) : nullptr;
    XMLTag* sheets = findChildByLocalName(workbook ? workbook->GetRootTag() : nullptr, u"sheets");
    if (!sheets) {
        error = "not a workbook (the package has no sheet list)";
        return false;
    }
    const Ref<String> workbookFolder = folderOf(workbookPart);
    Ref<Relationships> workbookRels =
        package->RelationshipsFromXML(package->GetXMLDocumentFromZippedFile(relsPartOf(workbookPart).get()));
    const Ref<XMLDocument> theme = workbookTheme(package.get(), workbookRels.get(), workbookFolder.get());
    ReferencedCells cells(data);
    static const Ref<String> nameAttribute = String::literal(u"name");
    // i becomes the sheetIndex of the entries. It counts every child of the sheet list, including
    // sheets skipped for having no part or no drawing, so it stays the sheet's position in the
    // file.
    for (uint32_t i = 0; i < sheets->GetSubTagCount() && workbookRels; ++i) {
        const XMLTag* sheet = sheets->GetSubTag(i);
        const Ref<String> sheetPart =
            internalTargetPart(workbookRels.get(), relationshipIdOf(sheet).get(), workbookFolder.get());
        if (!sheetPart) continue;
        // The sheet names its drawing through its relationships: a sheet with none has no drawing,
        // and its cells (the bulk of the package) need not be parsed to learn so.
        Ref<Relationships> sheetRels =
            package->RelationshipsFromXML(package->GetXMLDocumentFromZippedFile(relsPartOf(sheetPart.get()).get()));
        if (!sheetRels || !sheetRels->m_pRelationships || sheetRels->m_pRelationships->count() == 0) continue;
        // Nor need they be for a sheet whose relationships name no drawing (its hyperlinks or
        // comments only): a print reads the drawings of every workbook it prints. The type's
        // last step is the same in the transitional and the strict namespace.
        bool namesDrawing = false;
        for (uint32_t r = 0; r < sheetRels->m_pRelationships->count() && !namesDrawing; ++r) {
            const auto* relationship = dynamic_cast<Relationship*>(sheetRels->m_pRelationships->objectAtIndex(r));
            const std::u16string_view type =
                relationship && relationship->m_psType ? relationship->m_psType->view() : std::u16string_view();
            // The slash matters: "/vmlDrawing" ends in the same word but has an l where the slash
            // should be and a capital D, so a sheet with legacy drawings only is not taken for one
            // with a drawing part.
            namesDrawing = type.size() >= 8 && type.substr(type.size() - 8) == u"/drawing";
        }
        // Done before the test of namesDrawing, since a sheet with comments or controls may have a
        // legacy drawing and no other.
        if (legacy) {
            readLegacyDrawings(package.get(), sheetRels.get(), folderOf(sheetPart.get()).get(), i, *legacy);
            // Asked here as well as after the drawing, because a sheet without a drawing part goes
            // on to the next one right below and would skip the later check.
            if (const ReadProblem& problem = package->GetReadProblem()) {
                error = (problem.kind == ReadProblem::Kind::Unsupported ? "unsupported: " : "damaged: ") + problem.text;
                charts.clear();
                if (pictures) pictures->clear();
                if (shapes) shapes->clear();
                *legacy = {};
                return false;
            }
        }
        if (!namesDrawing) continue;
        Ref<String> drawingId;
        bool chartSheet = false;
        {
            // Of the sheet only its drawing's name is wanted: its cells' tree goes before the
            // drawing's charts are parsed beside it (a chart of 100,000 points read its sheet's
            // 25,000 rows, 74 MB of nodes and text, and kept them through its own part's parse).
            const Ref<XMLDocument> sheetXML = package->GetXMLDocumentFromZippedFile(sheetPart.get());
            // Only the id's string is kept from the sheet's tree, which is released at the end of
            // this block.
            drawingId = relationshipIdOf(findChildByLocalName(sheetXML ? sheetXML->GetRootTag() : nullptr, u"drawing"));
            chartSheet =
                sheetXML && sheetXML->GetRootTag() && tagLocalNameView(sheetXML->GetRootTag()) == u"chartsheet";
        }
        if (!drawingId) continue;
        const Ref<String> drawingPart =
            internalTargetPart(sheetRels.get(), drawingId.get(), folderOf(sheetPart.get()).get());
        if (!drawingPart) continue;
        const Ref<String> name = sheet->GetUnquotedAttributeValue(nameAttribute.get());
        // Marks where this sheet's charts begin, so the loop below sets ofChartSheet on them and
        // leaves earlier sheets' charts alone.
        const size_t chartsBefore = charts.size();
        readDrawingCharts(package.get(), drawingPart.get(), name ? name->toUTF8() : std::string(), i, theme.get(),
                          cells, charts, pictures, shapes);
        for (size_t c = chartsBefore; c < charts.size(); ++c) charts[c].ofChartSheet = chartSheet;
        // A chart part that does not read (or holds more points than a chart is read with) is the
        // workbook's verdict, as a damaged sheet is: no list that leaves it out silently.
        if (const ReadProblem& problem = package->GetReadProblem()) {
            // The lists go empty together, so a caller that overlooks the false does not work with
            // charts from the sheets before the damaged part.
            charts.clear();
            if (pictures) pictures->clear();
            if (shapes) shapes->clear();
            error = (problem.kind == ReadProblem::Kind::Unsupported ? "unsupported: " : "damaged: ") + problem.text;
            return false;
        }
    }
    return true;
}

}  // namespace

// The runs are written into a text box with no drawing behind it: the null hook makes
// legacyTextBox supply its own. across and down are DrawingML tokens for the paragraph alignment
// and the body anchor. The place is left at its defaults for the caller to fill.
WorkbookShape TextBoxOfRuns(const std::vector<TextBoxRun>& runs, std::u16string_view fill, std::u16string_view line,
                            std::u16string_view across, std::u16string_view down) {
    WorkbookShape entry;
    bool any = false;
    // Runs of only spaces and line feeds make no box: the entry comes back with a null shape,
    // which the caller must test for.
    for (const TextBoxRun& run : runs) any = any || run.text.find_first_not_of(u" \n") != std::u16string::npos;
    if (!any) return entry;
    entry.shape = legacyTextBox(nullptr, fill, line, textBodyOfRuns(runs, across), down, entry.drawingPart);
    return entry;
}

}  // namespace tsr::XLSXWorkbookCharts
