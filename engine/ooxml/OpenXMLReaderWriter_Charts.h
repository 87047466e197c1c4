#pragma once
// A graphic frame's c:chart: the chart part becomes one chart object of the first known chart
// type in its plot area, with title, legend and plot area layouts, categories, series, values and
// colours; the parsed chart part stays with the chart. The word-processing reader calls
// ChartFromChartSpace for its own charts.
#include <cstdint>

#include "engine/ooxml/OpenXMLReaderWriter_Shapes.h"

namespace tsr {
class DML_21_2_Base;
class DML_21_2_chartSpace;
class DML_21_2_layout;
class TessaryChartBase;
class TessaryChartLayout;
}  // namespace tsr

namespace tsr::OpenXMLReaderWriter {

// Series indexes at or past this are skipped: the series list grows up to the index.
inline constexpr uint32_t kMaxChartSeriesIndex = 4096;
// Point indexes at or past this (or past the cache's point count) are skipped likewise.
inline constexpr uint32_t kMaxChartPointIndex = 1u << 20;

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
