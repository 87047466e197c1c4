#pragma once
// Charts and diagrams on a slide or page, as the drawing readers build them: a chart's kind and
// flags, its title, legend and plot area layouts, and its data (categories and series of values,
// shared by index); a diagram's parsed parts and the shapes of its drawing. The parsed source
// objects are kept as plain objects, so this layer does not depend on the file formats.
//
// A chart travels in the drawing-object stream (clipboard and undo) with its data and area
// layouts; its title, flags and the kinds' own members do not, and come back at their initial
// values.
#include <cstdint>
#include <vector>

#include "engine/drawing/objects/QuilletPosition.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"

namespace tsr {

class XMLDocument;

// The category, series and value lists hold at most this many slots: the stream counts them in
// 16 bits, and an index taken from a file must not size a list beyond what can be copied.
inline constexpr uint32_t kTessaryChartMaxSlots = 65535;

// Where a title, legend or plot area sits, as fractions of the chart. A mode that is not an edge
// mode ("factor") makes that coordinate an offset from the default position instead.
class TessaryChartLayout : public Object {
public:
    // Makes the area when missing.
    void SetLayout_(double x, double y, double w, double h);
    // The area, or (0, 0, 1, 1) (the whole chart) without one; each out-parameter may be absent.
    void GetLayout(double* x, double* y, double* w, double* h) const;
    // The flags and a separate copy of the area; the target keeps its own layout element.
    void Copy_(TessaryChartLayout* target) const;

    // The inner flag, a presence byte, and the area's four doubles when present.
    uint32_t GetLength() const { return 2 + (m_pArea ? m_pArea->GetLength() : 0); }
    bool Read(BaseBinaryInputStream* stream, Object* context);
    bool Write(BaseBinaryOutputStream* stream, Object* context) const;

    bool m_bInner = false;
    bool m_bXModeEdge = false;
    bool m_bYModeEdge = false;
    bool m_bWModeEdge = false;
    bool m_bHModeEdge = false;
    Ref<TessaryRect> m_pArea;
};

// A colour and a label: what a category and a series have in common.
class TessaryDataSetBase : public Object {
public:
    // Shares the caller's string.
    void SetLabel(String* label);
    String* GetLabel() const { return m_psLabel_.get(); }

    // The colour, then the label with its presence byte.
    uint32_t GetLength() const;
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;

    uint32_t m_color_ = 0x000000FF;
    Ref<String> m_psLabel_;
};

class TessaryDataCategory : public TessaryDataSetBase {};

class TessaryDataValue : public Object {
public:
    static uint32_t GetLength() { return 16; }
    // The category is not part of the record: a value read back has none.
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;

    TessaryDataCategory* m_pCategory = nullptr;  // not held: the chart holds its categories
    double m_dXValue = 0;
    double m_dYValue = 0;
};

class TessaryDataSeries : public TessaryDataSetBase {
public:
    // The value at the index, the list padded with empty slots up to it; none for an index of
    // kTessaryChartMaxSlots or more.
    TessaryDataValue* GetOrCreateDataValue(uint32_t index);
    uint32_t GetValueCount() const { return static_cast<uint32_t>(m_pData.size()); }
    // None for an empty slot or an index past the list.
    TessaryDataValue* GetValue(uint32_t index) const { return index < m_pData.size() ? m_pData[index].get() : nullptr; }

    // The data-set record, the slot count and each slot behind a presence byte; the line and
    // marker flags are not part of it.
    uint32_t GetLength() const;
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;

    std::vector<Ref<TessaryDataValue>> m_pData;
    bool m_bLine = true;
    bool m_bMarkers = true;
};

class TessaryChartBase : public TessaryGraphicObjectBase {
public:
    explicit TessaryChartBase(Object* parent) : TessaryGraphicObjectBase(parent) {}
    ~TessaryChartBase() override;

    // Each pads its list with empty slots up to the index; none for an index of
    // kTessaryChartMaxSlots or more.
    TessaryDataCategory* GetOrCreateDataCategory(uint32_t index);
    TessaryDataSeries* GetOrCreateDataSeries(uint32_t index);
    uint32_t GetCategoryCount() const { return static_cast<uint32_t>(m_pCategories.size()); }
    uint32_t GetSeriesCount() const { return static_cast<uint32_t>(m_pSeries.size()); }
    // None for an empty slot or an index past the list.
    TessaryDataCategory* GetCategory(uint32_t index) const {
        return index < m_pCategories.size() ? m_pCategories[index].get() : nullptr;
    }
    TessaryDataSeries* GetSeries(uint32_t index) const {
        return index < m_pSeries.size() ? m_pSeries[index].get() : nullptr;
    }

    // The drawn-shape content through the writing setters; a pie chart adds its own members.
    virtual void Copy(TessaryChartBase* target) const;
    // The drawn-shape content through the storing setters, then the title, flags, area layouts and
    // the kind's own members; categories, series and the chart-space element stay behind.
    virtual void Copy_(TessaryChartBase* target) const;

    uint32_t GetLength() const override;
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

    Ref<String> m_psTitle;
    bool m_b3D = false;
    bool m_bStacked = false;
    bool m_b100Percent = false;
    bool m_bShowLegend = true;
    std::vector<Ref<TessaryDataCategory>> m_pCategories;
    std::vector<Ref<TessaryDataSeries>> m_pSeries;
    Ref<TessaryChartLayout> m_pTitleArea;
    Ref<TessaryChartLayout> m_pPlotArea;
    Ref<TessaryChartLayout> m_pLegendArea;

    // What the chart part says of the chart's look beyond its data, read with it: the part itself
    // is not kept, its tree being most of a chart's cost.
    struct PartLook {
        bool fromPart = false;  // a chart part gave it
        uint32_t outlineColour = 0;  // the chart space's solid RGB line with its alpha; 0 for none
        double outlineWidth = 0;  // points
        bool categoryGridLines = false;
        bool categoryAxisReversed = false;
        // The marker size (points) of each line or scatter series by its index, as the file gives it.
        std::vector<std::pair<uint32_t, uint32_t>> markerSizes;
        // The line width (points) of each line or scatter series by its index, where the file gives one.
        std::vector<std::pair<uint32_t, double>> lineWidths;
        // The title's first run (or its paragraph's defaults): size in points, 0 when not given.
        double titlePoints = 0;
        bool titleBold = false;
        // The typeface the title's run names, and the one the axes' (else the legend's, else the
        // chart space's) text names; empty when the part names none.
        std::string titleFace;
        std::string textFace;
        // The size (points) of that text, found in the same order; 0 when the part gives none.
        double textPoints = 0;
        // The flat bar group's gap between categories in percent of a bar (0 to 500), -1 when not given.
        int32_t barGapWidth = -1;
        // The value axis's major grid lines' solid RGB colour, opaque; 0 when the part gives none.
        uint32_t valueGridColour = 0;
        // The part's 3-D view: turns about the horizontal and the vertical axis (degrees, the
        // defaults where it gives none) and whether its axes stay at right angles, which sets
        // the scene straight on with its depth drawn aslant and no perspective.
        int32_t rotX = 15;
        int32_t rotY = 20;
        bool rightAngleAxes = false;
        // The legend stands below the plot (c:legendPos "b"), its entries in a row; at the right
        // otherwise.
        bool legendBelow = false;
        // The axes' titles, by where their axis stands: along the plot's bottom or top, and beside
        // its left or right side (empty for none), in their run's size (points, 0 when not given)
        // and weight; the side title's turn in degrees counter-clockwise, 90 reading upwards.
        std::u16string acrossAxisTitle;
        std::u16string besideAxisTitle;
        double axisTitlePoints = 0;
        bool axisTitleBold = true;
        int32_t besideAxisTitleTurn = 90;
    };
    PartLook m_partLook;

protected:
    // The kind's own members, for Copy_.
    virtual void CopyKindMembers_(TessaryChartBase* target) const { (void)target; }
};

// The kinds: each copies its own members onto a chart of the same kind in Copy_.
template <class Kind>
class TessaryChartKind : public TessaryChartBase {
public:
    using TessaryChartBase::TessaryChartBase;
    Ref<TessaryObjectBase> GetObjectCopy() const override { return make<Kind>(m_pParent); }

protected:
    void CopyKindMembers_(TessaryChartBase* target) const override {
        if (auto* same = dynamic_cast<Kind*>(target)) static_cast<const Kind*>(this)->CopyOwnMembers(same);
    }
};

class TessaryBarChart : public TessaryChartKind<TessaryBarChart> {
public:
    using TessaryChartKind::TessaryChartKind;
    void CopyOwnMembers(TessaryBarChart* target) const {
        target->m_bVertical = m_bVertical;
        target->m_bClustered = m_bClustered;
        target->m_bGroupBySeries = m_bGroupBySeries;
        target->m_eBarType = m_eBarType;
    }
    bool m_bVertical = true;
    bool m_bClustered = true;
    bool m_bGroupBySeries = false;
    int32_t m_eBarType = 0;  // 0 box, 1 cylinder, 2 cone, 3 pyramid
};

class TessaryLineChart : public TessaryChartKind<TessaryLineChart> {
public:
    using TessaryChartKind::TessaryChartKind;
    void CopyOwnMembers(TessaryLineChart* target) const {
        target->m_bArea = m_bArea;
        target->m_bMarked = m_bMarked;
        target->m_bSmoothLine = m_bSmoothLine;
    }
    bool m_bArea = false;
    bool m_bMarked = false;
    bool m_bSmoothLine = false;
};

class TessaryPieChart : public TessaryChartKind<TessaryPieChart> {
public:
    using TessaryChartKind::TessaryChartKind;
    void Copy(TessaryChartBase* target) const override;
    void CopyOwnMembers(TessaryPieChart* target) const {
        target->m_bExploded = m_bExploded;
        target->m_bCallout = m_bCallout;
        target->m_bCalloutIsBar = m_bCalloutIsBar;
        target->m_uiValuesInCallout = m_uiValuesInCallout;
        target->m_bDoughnut = m_bDoughnut;
    }
    bool m_bExploded = false;
    bool m_bCallout = false;
    bool m_bCalloutIsBar = false;
    uint32_t m_uiValuesInCallout = 0;
    bool m_bDoughnut = false;
};

class TessaryScatterChart : public TessaryChartKind<TessaryScatterChart> {
public:
    using TessaryChartKind::TessaryChartKind;
    void CopyOwnMembers(TessaryScatterChart* target) const {
        target->m_bLine = m_bLine;
        target->m_bSmoothLine = m_bSmoothLine;
        target->m_bMarked = m_bMarked;
    }
    bool m_bLine = false;
    bool m_bSmoothLine = false;
    bool m_bMarked = false;
};

class TessaryStockChart : public TessaryChartKind<TessaryStockChart> {
public:
    using TessaryChartKind::TessaryChartKind;
    void CopyOwnMembers(TessaryStockChart*) const {}
};

class TessarySurfaceChart : public TessaryChartKind<TessarySurfaceChart> {
public:
    using TessaryChartKind::TessaryChartKind;
    void CopyOwnMembers(TessarySurfaceChart* target) const { target->m_bWireframe = m_bWireframe; }
    bool m_bWireframe = false;
};

class TessaryRadarChart : public TessaryChartKind<TessaryRadarChart> {
public:
    using TessaryChartKind::TessaryChartKind;
    void CopyOwnMembers(TessaryRadarChart* target) const {
        target->m_bMarked = m_bMarked;
        target->m_bFilled = m_bFilled;
    }
    bool m_bMarked = false;
    bool m_bFilled = false;
};

class TessaryBubbleChart : public TessaryChartKind<TessaryBubbleChart> {
public:
    using TessaryChartKind::TessaryChartKind;
    void CopyOwnMembers(TessaryBubbleChart*) const {}
};

// A diagram: its four parsed parts and the shapes its drawing part holds. Neither the shapes nor
// the parts travel in the drawing-object stream.
class TessaryDiagram : public TessaryGraphicObjectBase {
public:
    explicit TessaryDiagram(Object* parent);
    ~TessaryDiagram() override;
    Ref<TessaryObjectBase> GetObjectCopy() const override { return make<TessaryDiagram>(m_pParent); }

    // The shape group follows the diagram's frame: its position becomes the diagram's, and its far
    // corner moves by as much as the diagram's.
    void SetPosition_(double x, double y) override;
    void SetEnd_(double x, double y) override;
    // The drawn-shape content through the writing setters.
    void Copy(TessaryDiagram* target) const;
    // The drawn-shape content through the storing setters and a deep copy of the shape group; the
    // kept parts stay behind.
    void Copy_(TessaryDiagram* target) const;

    Ref<Object> m_pDataModel;
    Ref<Object> m_pLayoutDef;
    Ref<Object> m_pStyleDef;
    Ref<Object> m_pColorsDef;
    Ref<XMLDocument> m_pXMLDocumentDrawing;
    Ref<TessaryObjectGroup> m_pShapes;
};

}  // namespace tsr
