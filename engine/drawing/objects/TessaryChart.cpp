#include "engine/drawing/objects/TessaryChart.h"

#include "engine/containers/XMLDocument.h"

namespace tsr {

namespace {

template <class Item>
Item* growChartListTo(std::vector<Ref<Item>>& list, uint32_t index) {
    while (list.size() <= index) list.push_back(make<Item>());
    return list[index].get();
}

}  // namespace

void TessaryChartLayout::GetLayout(double* x, double* y, double* w, double* h) const {
    if (x) *x = m_dX;
    if (y) *y = m_dY;
    if (w) *w = m_dW;
    if (h) *h = m_dH;
}

TessaryChartDataValue* TessaryChartDataSeries::GetOrCreateDataValue(uint32_t index) {
    return growChartListTo(m_pValues, index);
}

TessaryChartBase::~TessaryChartBase() = default;

TessaryChartCategory* TessaryChartBase::GetOrCreateDataCategory(uint32_t index) {
    return growChartListTo(m_pCategories, index);
}

TessaryChartDataSeries* TessaryChartBase::GetOrCreateDataSeries(uint32_t index) {
    return growChartListTo(m_pSeries, index);
}

TessaryDiagram::TessaryDiagram(Object* parent)
    : TessaryGraphicObjectBase(parent), m_pShapes(make<TessaryObjectGroup>(this, false)) {}

TessaryDiagram::~TessaryDiagram() = default;

}  // namespace tsr
