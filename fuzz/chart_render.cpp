// Chart-part XML made into a chart object and drawn by the chart view onto a 256 x 192 bitmap,
// twice (the second drawing reuses the polygon buffer and its order); the view must leave the
// context's saved states balanced and its buffer empty.
#include <cstdint>
#include <string>

#include "app/drawing/ChartFrameView.h"
#include "engine/containers/XMLHelper.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/ooxml/OpenXMLReaderWriter_Charts.h"
#include "engine/ooxml/OpenXMLSetupShapeHelper.h"
#include "engine/ooxml/charts/DML_Charts.h"
#include "platform/graphics/DrawingContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    tsr::Ref<tsr::String> text = tsr::String::fromUTF8(std::string_view(reinterpret_cast<const char*>(data), size));
    tsr::Ref<tsr::XMLDocument> document = tsr::XMLHelper::ParseXML(text, false, false);
    if (!document) return 0;
    tsr::Ref<tsr::DML_21_2_chartSpace> space =
        tsr::DML_21_2_chartSpace::ParseChartSpace(document->GetRootTag(), nullptr);
    tsr::Ref<tsr::OpenXMLSetupShapeHelper> hook = tsr::make<tsr::OpenXMLSetupShapeHelper>();
    tsr::Ref<tsr::TessaryChartBase> chart =
        tsr::OpenXMLReaderWriter::ChartFromChartSpace(nullptr, space.get(), nullptr, nullptr, hook.get());
    if (!chart) return 0;
    chart->SetExtent_(0, 0, 256, 192);
    tsr::Ref<tsr::graphics::Context> context = tsr::graphics::CreateBitmapContext(256, 192);
    if (!context) __builtin_trap();
    tsr::Ref<tsr::ChartFrameView> view = tsr::make<tsr::ChartFrameView>(tsr::Rect{{0, 0}, {256, 192}});
    view->SetQuilletObjectBase(chart.get());
    view->SetTextScaleFactor(0.5f);
    tsr::graphics::PushContext(context.get());
    for (int i = 0; i < 2; ++i) view->drawRect({{0, 0}, {256, 192}});
    tsr::graphics::PopContext();
    if (context->savedStateCount() != 0 || view->polygonsCount != 0 || view->time != 2) __builtin_trap();
    return 0;
}
