#pragma once
// Charts and diagrams on a slide or page, as the drawing readers build them: a chart's kind and
// flags, its title, legend and plot area layouts, and its data (categories and series of values,
// shared by index); a diagram's parsed parts and the shapes of its drawing. The parsed source
// objects are kept as plain objects, so this layer does not depend on the file formats.
#include <cstdint>
#include <vector>

#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"

namespace tsr {

class XMLDocument;

// Where a title, legend or plot area sits, as fractions of the chart. A mode that is not an edge
// mode ("factor") makes that coordinate an offset from the default position instead.
class TessaryChartLayout : public Object {
public:
    void SetLayout_(double x, double y, double w, double h) {
        m_dX = x;
        m_dY = y;
        m_dW = w;
        m_dH = h;
    }
    void GetLayout(double* x, double* y, double* w, double* h) const;

    bool m_bInner = true;
    bool m_bXModeEdge = true;
    bool m_bYModeEdge = true;
    bool m_bWModeEdge = true;
    bool m_bHModeEdge = true;
    double m_dX = 0, m_dY = 0, m_dW = 1, m_dH = 1;
    Ref<Object> m_pLayout;  // the parsed layout element
};

class TessaryChartCategory : public Object {
public:
    Ref<String> m_psLabel;
    uint32_t m_color = 0xFFFFFF00;
};

class TessaryChartDataValue : public Object {
public:
    TessaryChartCategory* m_pCategory = nullptr;  // not held: the chart holds its categories
    double m_dYValue = 0;
};

class TessaryChartDataSeries : public Object {
public:
    // The value at the index, the list grown with empty values up to it.
    TessaryChartDataValue* GetOrCreateDataValue(uint32_t index);
    uint32_t GetValueCount() const { return static_cast<uint32_t>(m_pValues.size()); }
    TessaryChartDataValue* GetValue(uint32_t index) const {
        return index < m_pValues.size() ? m_pValues[index].get() : nullptr;
    }

    Ref<String> m_psLabel;
    uint32_t m_color = 0xFFFFFF00;
    bool m_bLine = true;
    bool m_bMarkers = true;
    std::vector<Ref<TessaryChartDataValue>> m_pValues;
};

class TessaryChartBase : public TessaryGraphicObjectBase {
public:
    explicit TessaryChartBase(Object* parent) : TessaryGraphicObjectBase(parent) {}
    ~TessaryChartBase() override;

    // Each grows its list with empty entries up to the index; callers bound the index.
    TessaryChartCategory* GetOrCreateDataCategory(uint32_t index);
    TessaryChartDataSeries* GetOrCreateDataSeries(uint32_t index);
    uint32_t GetCategoryCount() const { return static_cast<uint32_t>(m_pCategories.size()); }
    uint32_t GetSeriesCount() const { return static_cast<uint32_t>(m_pSeries.size()); }
    TessaryChartCategory* GetCategory(uint32_t index) const {
        return index < m_pCategories.size() ? m_pCategories[index].get() : nullptr;
    }
    TessaryChartDataSeries* GetSeries(uint32_t index) const {
        return index < m_pSeries.size() ? m_pSeries[index].get() : nullptr;
    }

    Ref<String> m_psTitle;
    bool m_b3D = false;
    bool m_bStacked = false;
    bool m_b100Percent = false;
    bool m_bShowLegend = false;
    std::vector<Ref<TessaryChartCategory>> m_pCategories;
    std::vector<Ref<TessaryChartDataSeries>> m_pSeries;
    Ref<TessaryChartLayout> m_pTitleArea;
    Ref<TessaryChartLayout> m_pPlotArea;
    Ref<TessaryChartLayout> m_pLegendArea;
    Ref<Object> m_pChartSpace;  // the parsed chart part
};

class TessaryBarChart : public TessaryChartBase {
public:
    using TessaryChartBase::TessaryChartBase;
    Ref<TessaryObjectBase> GetObjectCopy() const override { return make<TessaryBarChart>(m_pParent); }
    bool m_bVertical = true;
    bool m_bClustered = false;
    bool m_bGroupBySeries = false;
    int32_t m_eBarType = 0;  // 0 box, 1 cylinder, 2 cone, 3 pyramid
};

class TessaryLineChart : public TessaryChartBase {
public:
    using TessaryChartBase::TessaryChartBase;
    Ref<TessaryObjectBase> GetObjectCopy() const override { return make<TessaryLineChart>(m_pParent); }
    bool m_bArea = false;
    bool m_bMarked = false;
    bool m_bSmoothLine = false;
};

class TessaryPieChart : public TessaryChartBase {
public:
    using TessaryChartBase::TessaryChartBase;
    Ref<TessaryObjectBase> GetObjectCopy() const override { return make<TessaryPieChart>(m_pParent); }
    bool m_bExploded = false;
    bool m_bCallout = false;
    bool m_bCalloutIsBar = false;
    bool m_bDoughnut = false;
};

class TessaryScatterChart : public TessaryChartBase {
public:
    using TessaryChartBase::TessaryChartBase;
    Ref<TessaryObjectBase> GetObjectCopy() const override { return make<TessaryScatterChart>(m_pParent); }
    bool m_bLine = false;
    bool m_bSmoothLine = false;
    bool m_bMarked = false;
};

class TessaryStockChart : public TessaryChartBase {
public:
    using TessaryChartBase::TessaryChartBase;
    Ref<TessaryObjectBase> GetObjectCopy() const override { return make<TessaryStockChart>(m_pParent); }
};

class TessarySurfaceChart : public TessaryChartBase {
public:
    using TessaryChartBase::TessaryChartBase;
    Ref<TessaryObjectBase> GetObjectCopy() const override { return make<TessarySurfaceChart>(m_pParent); }
    bool m_bWireframe = false;
};

class TessaryRadarChart : public TessaryChartBase {
public:
    using TessaryChartBase::TessaryChartBase;
    Ref<TessaryObjectBase> GetObjectCopy() const override { return make<TessaryRadarChart>(m_pParent); }
    bool m_bMarked = false;
    bool m_bFilled = false;
};

class TessaryBubbleChart : public TessaryChartBase {
public:
    using TessaryChartBase::TessaryChartBase;
    Ref<TessaryObjectBase> GetObjectCopy() const override { return make<TessaryBubbleChart>(m_pParent); }
};

// A diagram: its four parsed parts and the shapes its drawing part holds.
class TessaryDiagram : public TessaryGraphicObjectBase {
public:
    explicit TessaryDiagram(Object* parent);
    ~TessaryDiagram() override;
    Ref<TessaryObjectBase> GetObjectCopy() const override { return make<TessaryDiagram>(m_pParent); }

    Ref<Object> m_pDataModel;
    Ref<Object> m_pLayoutDef;
    Ref<Object> m_pStyleDef;
    Ref<Object> m_pColorsDef;
    Ref<XMLDocument> m_pXMLDocumentDrawing;
    Ref<TessaryObjectGroup> m_pShapes;
};

}  // namespace tsr
