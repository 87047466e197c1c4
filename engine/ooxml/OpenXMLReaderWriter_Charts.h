#pragma once
// A graphic frame's c:chart: the chart part becomes one chart object of the first known chart
// type in its plot area, with title, legend and plot area layouts, categories, series, values and
// colours. The chart keeps nothing of the parsed part, so that what a chart costs once read is its
// model's values (at most kTessaryChartMaxSlots a series); a part of more than kMaxChartPoints
// points is refused before it is parsed. The word-processing and workbook readers read their
// charts through ReadChartPart and ChartFromChartPart too.
#include <cstddef>
#include <cstdint>

#include "engine/ooxml/OpenXMLReaderWriter_Shapes.h"

namespace tsr {
class DML_21_2_Base;
class DML_21_2_chartSpace;
class DML_21_2_layout;
class OpenXMLDocument;
class TessaryChartBase;
class TessaryChartLayout;
class XMLDocument;
}  // namespace tsr

namespace tsr::OpenXMLReaderWriter {

// Series indexes at or past this are skipped: the series list grows up to the index.
inline constexpr uint32_t kMaxChartSeriesIndex = 4096;
// Point indexes at or past this (or past the cache's point count) are skipped likewise.
inline constexpr uint32_t kMaxChartPointIndex = 1u << 20;

// A chart part whose caches and literals hold more points than this is not read: parsing costs a
// few hundred bytes a point (its text, tree and values) before the model keeps at most 65,535
// values a series, and the drawing shows no more than its pixels.
inline constexpr uint32_t kMaxChartPoints = 1u << 20;

// The point elements (of any prefix) in a chart part's bytes, UTF-8 or UTF-16 after its order
// mark, counted before anything is parsed. Markup inside comments and CDATA sections is counted
// as well: such a part can only be refused sooner.
uint64_t CountChartPartPoints(const uint8_t* bytes, size_t length);
// The chart part a target names from the folder, parsed; null when it is missing, does not parse,
// or holds more than kMaxChartPoints points, the package's read problem naming the part and the
// cause for the last two.
Ref<XMLDocument> ReadChartPart(OpenXMLDocument* package, const String* startFolder, const String* target);
// The chart of a chart part's root element (null as for ChartFromChartSpace): the part's elements
// parsed with the cached points left in the tree, read from there and given up with the rest.
Ref<TessaryChartBase> ChartFromChartPart(Object* owner, XMLTag* root, OpenXMLSetupShapeHelper* hook);

void AddChartToContainer(XMLTag* frameTag, XMLTag* chartTag, Object* owner, DrawingObjectList* container,
                         OpenXMLGrpXfrm* frameTransform, OpenXMLSetupShapeHelper* hook);
// Null when the plot area holds no known chart type. The caller's two objects are passed through
// untouched (the word-processing reader's own context).
Ref<TessaryChartBase> ChartFromChartSpace(Object* owner, DML_21_2_chartSpace* chartSpace, Object* callerObject,
                                          Object* callerContext, OpenXMLSetupShapeHelper* hook);
void ReadChartTitle(TessaryChartBase* chart, DML_21_2_chartSpace* chartSpace, OpenXMLSetupShapeHelper* hook);
void ReadChartLegend(TessaryChartBase* chart, DML_21_2_chartSpace* chartSpace, OpenXMLSetupShapeHelper* hook);
void ReadChartPlotArea(TessaryChartBase* chart, DML_21_2_chartSpace* chartSpace, OpenXMLSetupShapeHelper* hook);
void ReadChartStyle(TessaryChartBase* chart, DML_21_2_chartSpace* chartSpace, OpenXMLSetupShapeHelper* hook);
// Series labels, categories and values of one chart-type element's series.
void ReadChartData(TessaryChartBase* chart, DML_21_2_Base* chartTypeElement);
// Markers and lines switched off by the series.
void ReadChartSeriesInfo(TessaryChartBase* chart, DML_21_2_Base* chartTypeElement);
Ref<TessaryChartLayout> ChartLayoutFromLayout(DML_21_2_layout* layout);
// True for a missing mode and every value but "factor".
bool GetLayoutMode(DML_21_2_Base* modeElement);
// 0 one accent (its number written out), 1 light greys, 2 all accents, 4 dark greys.
int32_t GetStyleFillPattern(int32_t chartStyle, int32_t* accentNumber);
uint32_t GetDataPointColor(uint32_t index, uint32_t count, int32_t chartStyle, OpenXMLSetupShapeHelper* hook);

}  // namespace tsr::OpenXMLReaderWriter
