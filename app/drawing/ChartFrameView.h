#pragma once
// The frame view of a chart object: on every drawing it lays out the chart area, draws the chart's
// kind (its grid and axes first), then the legend and the title. Bar, line, area and stock charts
// and every 3-D kind are built as planar faces in a unit cube, kept in the view's polygon buffer,
// and drawn far to near through one camera.
//
// Numbers follow the chart model's rules: sums and extremes are floats (each addition made in
// double precision), axis bounds and steps 32-bit integers that saturate rather than wrap.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "Classes/UI/frames/ShapeFrameView.h"
#include "platform/foundation/String.h"
#include "platform/graphics/DrawingTypes.h"

namespace tsr {

class TessaryChartBase;
class TessaryDataCategory;
class TessaryDataValue;
class TessaryRect;

namespace graphics {
class Context;
}
namespace text {
class TextFont;
}

struct Point3D {
    float x = 0;
    float y = 0;
    float z = 0;
};

struct Vector2 {
    float x = 0;
    float y = 0;
};

// The camera: the screen plane's horizontal and vertical directions, a point of it, the eye and
// the plane's normal.
struct Screen3D {
    Point3D xAxis;
    Point3D yAxis;
    Point3D origin;
    Point3D eye;
    Point3D normal;
};

// One face, line or floor shadow of a 3-D drawing.
struct ChartPolygon {
    Point3D corners[4];
    Point3D gradientStart;
    Point3D gradientEnd;
    uint32_t color = 0;
    uint8_t hasGradient = 0;
    uint8_t isPolygon = 0;
    uint8_t isShadow = 0;
    // A flat face filled without an outline, as a file's bars with no line of their own are
    // drawn: an outline would stand half its width past the value. Seen edge on it draws nothing;
    // a face too thin to fill keeps its outline.
    uint8_t unoutlined = 0;
    float shadowValue = 0;
    int32_t shadowSize = 0;
};

// An axis label: the number, with a percent sign for a percentage.
Ref<String> ChartAxisLabelText(int64_t value, bool percent);
// Truncation toward zero into 64 bits, saturating; not a number gives 0.
int64_t TruncChartValue(double value);

// The number a label text starts with (after leading white space); 0 when it starts with none.
double ChartLeadingNumber(const String* label);

// A diamond of half diagonal h around (cx, cy): shaded from the colour lightened at the top to it
// darkened at the bottom (at the two gradient locations), its outline in the colour within the
// shape. Nothing when h is 0 or the centre lies above 0 or below 1000.
void DrawDiamondMarker(graphics::Context* context, const float locations[2], const graphics::Color& colour, float cx,
                       float cy, float h);

// A turn by -t about the unit axis u (the transpose of the right-handed rotation matrix).
Point3D RotatePointAroundAxis(float t, Point3D u, Point3D p);

// A value axis: its ends, a whole number of steps apart, and the step. Grid lines, their labels
// and every plotted value take their places from the same scale.
struct ChartAxisScale {
    double minimum = 0;
    double maximum = 1;
    double step = 1;
    int32_t intervals() const;
    // The value's place from the minimum (0) to the maximum (1).
    double fraction(double value) const { return (value - minimum) / (maximum - minimum); }
    // The label of the grid line k steps above the minimum.
    Ref<String> label(int32_t k) const;
};

// An axis over lo..hi and 0: the smallest step of 1, 2 or 5 times a power of ten that spans the
// range in at most eight, the ends the first multiples of it past the values (a maximum on a
// multiple gets one step more, as the other programs draw them).
ChartAxisScale ChartNiceAxisScale(double lo, double hi);

// Where an axis of even steps ends on the side of zero a value lies: the first multiple of the
// step past it (a value on a multiple gets one step more), with the value's sign; 0 for zero, or
// without a step. Kept in doubles: a radar's axis may pass 2^31, the grid saturates its own.
double ChartEvenAxisEnd(int64_t step, double value);

// One entry of a chart legend; the label stays owned by its series or category.
class LegendMarker : public Object {
public:
    LegendMarker* initWithLabel(String* label, uint32_t color) {
        m_psLabel = label;
        m_color = color;
        return this;
    }
    String* m_psLabel = nullptr;
    uint32_t m_color = 0;
};

class ChartFrameView : public ShapeFrameView {
public:
    // The grid's colour (0.7 grey, opaque), packed.
    static constexpr uint32_t kChartGridColor = 0xB2B2B2FF;
    // Grid levels and labels of one axis at most: a range far wider than its step would otherwise
    // lay millions of lines.
    static constexpr int32_t kChartMaxGridLevels = 1000;

    explicit ChartFrameView(const Rect& frame);
    ~ChartFrameView() override;
    ChartFrameView* initWithFrame(const Rect& frame);

    // --- driver, font and layout ------------------------------------------------------------
    void drawOther(const Rect& rect) override;
    bool SupportsEmbeddedText() const override { return false; }
    // A part's point sizes are drawn 1.8 times over in the chart's text units (10 points as 18).
    float DrawnTextUnitsPerPoint() const override { return 1.8f; }
    static const char16_t* GetChartFontFace() { return u"ArialMT"; }
    float getTextScaleFactor() const { return scaleFactor() * m_fTextScaleFactor; }
    // Moves the object to (x, y) logical units keeping its size.
    void SetContentPosition(double x, double y) override;
    // Makes containers give charts this view (done once the chart drawing is linked in).
    static void RegisterWithContainers();
    Rect GetChartArea(graphics::Context* context, TessaryChartBase* chart);

    // --- value ranges and scaling -----------------------------------------------------------
    static bool IsValidCategory(const TessaryDataCategory* category);
    static bool IsValidDataValue(const TessaryDataValue* value);
    static int32_t GetCategoriesCount(const TessaryChartBase* chart);
    static bool UseXValueForXAxis(const TessaryChartBase* chart);
    static bool UseXValuesForXAxis(const TessaryChartBase* chart);
    static float GetMinimumYValueInSeries(const TessaryChartBase* chart);
    static float GetMaximumYValueInSeries(const TessaryChartBase* chart);
    static float GetMinimumSumYValueInSeries(const TessaryChartBase* chart);
    static float GetMaximumSumYValueInSeries(const TessaryChartBase* chart);
    // n floats each; the caller owns them and frees them with free().
    static float* GetIndividualAcumulativeMin(const TessaryChartBase* chart, int32_t n);
    static float* GetIndividualAcumulativeMax(const TessaryChartBase* chart, int32_t n);
    static float GetMinimumXValueInSeries(const TessaryChartBase* chart);
    static float GetMaximumXValueInSeries(const TessaryChartBase* chart);
    static int32_t GetValueIncrementFromMaxValue(float value);
    static int32_t GetValueDecrementFromMinValue(float value);
    // Whether the value axis takes even steps as the other program lays them out: a flat bar,
    // line or stock chart of a part in the automatic layout, not 100% stacked.
    static bool ChartHasEvenValueSteps(const TessaryChartBase* chart);
    // The smallest of 1, 2 or 5 times a power of ten whose first multiples past the values on
    // each side of zero span lo..hi in at most that many steps; 0 for no values.
    static int32_t ChartEvenValueStep(float lo, float hi, int64_t mostSteps = 10);
    // That step for such a chart's values (their running sums when stacked); 0 for other charts,
    // whose value axis steps by the tenth of the power of ten at or above its largest value.
    static int32_t ChartValueAxisStep(const TessaryChartBase* chart);
    // The lowest and highest values the value axis must show: the series' values, or their running
    // sums when stacked.
    static void ValueAxisExtent(const TessaryChartBase* chart, float* lo, float* hi);
    // The value axis's step for a chart whose axis spans lo to hi: that even step, or else the
    // step of the larger side, hi's upward or lo's downward (made positive).
    static int32_t ChartValueStep(const TessaryChartBase* chart, float lo, float hi);
    static int32_t GetMinYValueShownInGrid(const TessaryChartBase* chart);
    static int32_t GetMaxYValueShownInGrid(const TessaryChartBase* chart);
    static int32_t GetMinXValueShownInGrid(const TessaryChartBase* chart);
    static int32_t GetMaxXValueShownInGrid(const TessaryChartBase* chart);
    static float GetVerticalReScallingValue(float radius, float count, float startAngle);
    static float GetHorizontalReScallingValue(float radius, float count, float startAngle);
    // One float per series; the caller frees them with free().
    static float* GetMinValueOfSeries(const TessaryChartBase* chart);
    static float* GetMaxValueOfSeries(const TessaryChartBase* chart);
    static float* GetMinValueForAreas(const TessaryChartBase* chart);
    static float* GetMaxValueForAreas(const TessaryChartBase* chart);

    // --- axis label sizes -------------------------------------------------------------------
    float GetXAxisLabelHeight(const TessaryChartBase* chart) const;
    Size GetMaximumSizeOfCategoryLabels(const TessaryChartBase* chart, bool rotated) const;
    Size GetSizeOfCategoryLabels(const TessaryChartBase* chart, const Rect& rect, bool rotated) const;
    Size GetSizeOfDataValuesLabels(const Rect& rect, const TessaryChartBase* chart, bool rotated) const;
    bool shouldRotateXAxisText(graphics::Context* context, const Rect& rect, const TessaryChartBase* chart) const;
    Size GetXAxisTextSize(graphics::Context* context, const Rect& rect, const TessaryChartBase* chart) const;
    Size GetYAxisTextSize(graphics::Context* context, const Rect& rect, const TessaryChartBase* chart) const;
    // One line in the chart font (18 x the text scale); a missing text measures (0, 0).
    Size SizeOfChartText(const String* text) const;
    Size SizeOfChartText(std::u16string_view text) const;

    // --- axes, grid and labels --------------------------------------------------------------
    static int32_t AxisTypeFromChartType(const TessaryChartBase* chart);
    static float GetVerticalGridLineSpacingForChart(const TessaryChartBase* chart, const Rect& rect, float range,
                                                    float magnitude);
    static float GetHorizontalGridLineSpacingForChart(const TessaryChartBase* chart, const Rect& rect, float range,
                                                      float magnitude);
    void drawGrid(graphics::Context* context, const Rect& area, int32_t axisType, TessaryChartBase* chart);

    // --- 3-D projection and depth-sorted drawing --------------------------------------------
    void addPolygon(Point3D p0, Point3D p1, Point3D p2, Point3D p3, uint32_t color);
    void addLine(Point3D a, Point3D b, uint32_t color);
    void addShadow(Point3D p0, Point3D p1, Point3D p2, Point3D p3, float value, float size);
    static Screen3D screenProperties(Point3D pivot, Point3D view, float eyeDistance, float skew);
    static Vector2 p3Dto2D(Point3D point, const Screen3D& screen);
    static void drawPolygon(graphics::Context* context, const Rect& rect, Vector2 a, Vector2 b, Vector2 c, Vector2 d);
    void draw3D(graphics::Context* context, const Rect& rect, Point3D view, Point3D pivot, float eyeDistance,
                bool shaded, bool cullFacing, Point3D lowerLeft, Point3D upperRight, float skew);
    // A flat bar or area chart's faces, straight on; a chart part's faces flat and unoutlined.
    void drawFlatFaces(graphics::Context* context, const Rect& rect, bool fromPart);
    void drawText3D(const Rect& rect, const String* text, Point3D anchor, Point3D view, Point3D pivot,
                    float eyeDistance, Point3D lowerLeft, Point3D upperRight, float skew);

    // An oblique view of the unit scene, as the other program draws a 3-D line or area chart of a
    // part whose axes stay at right angles: the front face straight on, the depth as deep as the
    // face is high and drawn aslant, up and to the right by the view's turns, without
    // perspective; the scene's box fills the chart area. Set for one drawing by
    // startChartRecords.
    struct ChartObliqueView {
        bool active = false;
        Rect area;
        float frontWidth = 0;
        float frontHeight = 0;
        // The back face's offset from the front, right and up.
        float depthX = 0;
        float depthY = 0;
        // Where a point of the unit scene (x 0 to 1 rightward, y 1 to 0 upward, z -0.25 front to
        // 0.25 back) lands.
        Point project(Point3D p) const;
        // A far eye on the side the scene is seen from, for the far-to-near order.
        Point3D eye() const;
        // The share of its colour a face keeps, by its normal in the picture's proportions: a light
        // from before, above and right of the scene, lit on either side.
        float shade(const ChartPolygon& record) const;
    };
    static bool ChartHasObliqueView(const TessaryChartBase* chart);
    static ChartObliqueView ObliqueViewFor(const TessaryChartBase* chart, const Rect& area);
    // The chart area such a chart's scene fills: the flat charts' automatic plot, reaching a
    // half line higher (no value label stands above its back wall).
    Rect GetObliqueSceneArea(graphics::Context* context, TessaryChartBase* chart);
    // The depth axis's labels of such a chart: each series' name, a word a line, centred, a gap
    // right of and below the floor's right edge at the series' row; every n-th where they would
    // overprint. Measured once by the scene's layout (the widest line, for the room it leaves
    // them, and the most lines of one), and drawn so by the drawing that follows it.
    struct ObliqueDepthLabelsSize {
        float width = 0;
        size_t tallest = 1;
    };
    ObliqueDepthLabelsSize MeasureObliqueDepthLabels(const TessaryChartBase* chart) const;
    void drawObliqueDepthLabels(graphics::Context* context, const TessaryChartBase* chart);
    ChartObliqueView m_oblique;
    ObliqueDepthLabelsSize m_obliqueDepthLabels;

    // --- chart kinds ------------------------------------------------------------------------
    void drawBarChart(graphics::Context* context, const Rect& rect, TessaryChartBase* chart);
    void drawBar(graphics::Context* context, const Rect& area, TessaryChartBase* chart, float base, float top,
                 float negativeTotal, float positiveTotal, int32_t seriesCount, int32_t seriesIndex,
                 int32_t categoryIndex, const graphics::Color& colour);
    // Lines and areas: ribbons and slabs in the polygon buffer; flat line charts add markers.
    void drawLineChart(graphics::Context* context, const Rect& rect, TessaryChartBase* chart);
    // A flat line chart's series, each stroked as one path cut to the picture's pixel columns,
    // and their markers, over the grid already drawn.
    void drawFlatLines(graphics::Context* context, const Rect& area, TessaryChartBase* chart);
    void drawArea(graphics::Context* context, const Rect& area, TessaryChartBase* chart, float minY, float maxY,
                  const float* negativeTotals, const float* positiveTotals, const float* seriesLow,
                  const float* seriesHigh, int32_t seriesIndex);
    // nSeries rows of nCat unit heights; the caller frees each row, then the table, with free().
    static float** GetValuesForAreas(const Rect& area, const TessaryChartBase* chart, float minY, float maxY,
                                     const float* negativeTotals, const float* positiveTotals);
    void drawMarkerForChart(graphics::Context* context, const Rect& area, TessaryChartBase* chart, int32_t seriesIndex,
                            int32_t categoryIndex, float fraction);
    // The legend swatch: a shaded square 15 x the scale wide with its top-left corner at (x, y).
    void drawMarker(graphics::Context* context, float x, float y, int32_t kind, uint32_t colour);
    // The x and y scales of a scatter or bubble chart, from the x values of series 0's positions
    // and the plotted y values.
    static void GetXYChartScales(const TessaryChartBase* chart, ChartAxisScale* x, ChartAxisScale* y);
    // The x value of every position of series 0: its category label's number, or the positions from
    // 1 when some label is not a number.
    static std::vector<float> GetXYPositionValues(const TessaryChartBase* chart);
    // Drawn straight into the context over the grid.
    void drawScatterChart(graphics::Context* context, const Rect& rect, TessaryChartBase* chart);
    void drawStockChart(graphics::Context* context, const Rect& rect, TessaryChartBase* chart);
    void drawBubbleChart(graphics::Context* context, const Rect& rect, TessaryChartBase* chart);
    // Flat, exploded, doughnut and tilted pies straight into the context; a 3-D exploded pie
    // through the polygon buffer.
    void drawPieChart(graphics::Context* context, const Rect& rect, TessaryChartBase* chart);
    // A height field of triangles cut into five value bands, in the polygon buffer.
    void drawSurfaceChart(graphics::Context* context, const Rect& rect, TessaryChartBase* chart);
    // The piece of triangle abc between the heights bottom and top (model y), filled, or outlined
    // without the cell diagonals when wireframe is set.
    void drawTriangleForSurface(Point3D a, Point3D b, Point3D c, float top, float bottom, uint32_t color,
                                bool wireframe, int32_t nS, int32_t nCat);
    // Where a radar chart of a chart part that places none of its plot stands, as the other
    // program lays it out: the polygon and the category labels beside its corners fill the room
    // under the title and left of the legend in one direction and are centred in the other, and
    // the value axis takes as few steps as a radius that short holds.
    struct RadarPlacement {
        Point centre;
        float radius = 0;
        // From a corner of the polygon out to its label's near corner or edge.
        float labelGap = 0;
        ChartAxisScale scale;
        // Each spoke's category label box (empty for none), as measured for the placement.
        std::vector<Size> labelSizes;
        // Each spoke's angle, one per category up to kChartMaxGridLevels, and the first again.
        std::vector<float> angles;
    };
    static bool ChartRadarFollowsAutomaticLayout(const TessaryChartBase* chart);
    RadarPlacement GetRadarPlacement(graphics::Context* context, TessaryChartBase* chart);
    // A category label's box beside its anchor, on the side away from the centre: its near edge
    // centred on the anchor along a spoke straight up, down or sideways, else its near corner on it.
    static Rect RadarLabelBox(Point anchor, double angle, Size size);
    // The category labels drawn round a radar's rim, their anchors radius + labelGap from the
    // centre at the given angles (sizes empty for a label not drawn): all when they fit, else
    // every n-th, as the labels along a flat chart's axis are thinned, with the arc between
    // spokes for the slot and each box's extent along the rim for its width, and none of the
    // boxes drawn overlapping another (the last against the first across the circle too).
    static std::vector<uint32_t> RadarShownLabels(const std::vector<float>& angles, const std::vector<Size>& sizes,
                                                  float radius, float labelGap, float gap);
    // The rings, their value labels and the category labels of such a chart.
    void drawRadarGrid(graphics::Context* context, TessaryChartBase* chart, const RadarPlacement& placement);
    // Drawn straight into the context over the grid.
    void drawRadarChart(graphics::Context* context, const Rect& rect, TessaryChartBase* chart);

    // --- what the chart part says of the chart's own look -------------------------------------
    // Whether the category axis has grid lines: a chart part draws them only where its category
    // (or date) axis names major grid lines. A chart without a chart part keeps them.
    static bool ChartHasCategoryGridLines(const TessaryChartBase* chart);
    // The grid's colour: the one the part gives the value axis's grid lines for a flat chart with
    // axes, else the view's own.
    static uint32_t ChartGridColour(const TessaryChartBase* chart);
    // Whether the category axis runs from its last category to its first (orientation maxMin): a
    // radar chart then lays its spokes out counter-clockwise.
    static bool ChartCategoryAxisReversed(const TessaryChartBase* chart);
    // The chart space's outline as its shape properties give it (a solid RGB line, at least one
    // pixel wide, inside the frame); nothing for no line, no fill or a colour of another kind.
    void drawChartSpaceOutline(graphics::Context* context, const Rect& inner, const TessaryChartBase* chart);
    // Half the diagonal of a diamond marker of the file's series of that index: its marker's size
    // (points, 2 to 72, at 96 dpi) where the file gives one, else 7 x the scale.
    float ChartMarkerHalfDiagonal(const TessaryChartBase* chart, size_t seriesIndex) const;
    // The width a line or scatter series is stroked at: the width its chart part gives it (points,
    // the frame at 96 dpi), else the view's own.
    float ChartSeriesLineWidth(const TessaryChartBase* chart, size_t seriesIndex, float ownWidth) const;

    // --- legend and title -------------------------------------------------------------------
    // Whether a chart part's legend is drawn as the other program draws it: rows a fifth of a line
    // apart, each a small flat key (a line with its marker for a series drawn as a line) and its
    // text a third of a line after it, a margin of 2% of the width from the frame's right edge.
    // Stock and surface legends keep the view's own keys.
    static bool ChartHasCompactLegend(const TessaryChartBase* chart);
    // A compact legend its part puts below the plot (and no layout of its own moves): its entries
    // in one row, centred under the plot, the room's bottom raised by its height.
    static bool ChartHasLegendBelow(const TessaryChartBase* chart);
    static int32_t GetLegendTypeFromChart(const TessaryChartBase* chart);
    static std::vector<Ref<LegendMarker>> GetLegendLabelsAndColor(const TessaryChartBase* chart);
    Size GetLegendSize(graphics::Context* context, TessaryChartBase* chart);
    void drawLegend(graphics::Context* context, const Rect& rect, TessaryChartBase* chart);
    Size GetTitleSize(graphics::Context* context, const Rect& rect, TessaryChartBase* chart);
    // Where a title the file does not place stands below the top of the inner rectangle: a chart
    // part's title about 5% of the height down, as the other program lays it out; else at the top.
    float ChartAutomaticTitleTop(const TessaryChartBase* chart) const;
    // Whether the plot of a flat chart with axes is laid out as the other program lays out a chart
    // part that places none of it: a margin of 2% of the frame round everything, the title above,
    // the legend at the right, and the axis labels outside the plot.
    static bool ChartFollowsAutomaticLayout(const TessaryChartBase* chart);
    // A flat pie (or doughnut) of a part whose legend stands below it, no plot or legend placed by
    // the part: the disc fills the room the title and the legend leave, as the other program sets it.
    static bool ChartPieFollowsAutomaticLayout(const TessaryChartBase* chart);
    // The plot's rectangle where the chart's part places it, else null (the part leaves the plot
    // to the automatic layout).
    static const TessaryRect* ChartPlacedPlotRect(const TessaryChartBase* chart);
    // Whether, in that layout, the category labels stand under the value axis's zero line rather
    // than below the plot: where the category axis crosses at zero inside the plot, its values going
    // below zero.
    static bool ChartCategoryLabelsAtZero(const TessaryChartBase* chart);
    // The room between an axis label and the plot in that layout: a quarter of a label line.
    float ChartValueLabelGap() const;
    // That layout sets a label in a box as high as the font's ascent and descent, its baseline the
    // ascent below the box's top; the text layer's line also holds the font's line gap. A label
    // centred on a place stands this much lower in that box than a text line centred there.
    float ChartLabelCentringDrop() const;
    // The room that layout gives a plot and its labels, before any kind's own reserve: the inner
    // rectangle, its 2% margins, the top under the title and the right edge left of the legend.
    struct ChartRoom {
        float x = 0, y = 0, w = 0, h = 0;  // the inner rectangle
        float mx = 0, my = 0;  // the margins
        float top = 0, right = 0;
    };
    ChartRoom GetAutomaticRoom(graphics::Context* context, TessaryChartBase* chart);
    // A plot's left edge in that room, on a whole pixel: right of the value labels the rough
    // rectangle from the margin to top, right and bottom gives them.
    float GetAutomaticPlotLeft(graphics::Context* context, TessaryChartBase* chart, const ChartRoom& room, float top,
                               float right, float bottom);
    // That plot: the rectangle of its grid.
    Rect GetAutomaticPlotArea(graphics::Context* context, TessaryChartBase* chart);
    void drawTitle(graphics::Context* context, const Rect& rect, TessaryChartBase* chart);
    // The axes' titles of a chart part (PartLook), in their run's size, else 10 points bold: the
    // one along the plot centred under it at the inner rectangle's bottom margin, the one beside
    // it centred on its height at the left margin, turned as the part says. The automatic layout
    // leaves them their line inside the margins (ChartAxisTitleRoom).
    Ref<text::TextFont> ChartAxisTitleFont(const TessaryChartBase* chart) const;
    // The room across (for the side title) and down (for the bottom one) the titles take.
    Size ChartAxisTitleRoom(const TessaryChartBase* chart) const;
    void drawAxisTitles(graphics::Context* context, const Rect& inner, TessaryChartBase* chart);

    // Records are at 1 to polygonsCount; entry 0 is never used. The buffer grows as records are
    // appended, so no chart kind's count can pass it.
    int32_t polygonsCount = 0;
    int32_t time = 0;
    std::vector<ChartPolygon> Polygons;
    std::vector<float> PolygonsDist;
    std::vector<int32_t> pPolygonsOrder;

    // The chart font at 18 x the text scale, made once for each size: the face the chart part
    // names for its labels, else the view's own.
    text::TextFont* chartLabelFont() const;
    // A chart text's font: the face named (empty for the view's own), in the weight asked for.
    static Ref<text::TextFont> ChartTextFont(const std::string& face, bool bold, float size);

    // The first drawing sizes the polygon buffer by an estimate of the kind's own records besides
    // the grid's (it grows past it when needed); every drawing lays out the chart area, empties the
    // buffer and appends the grid. Answers the chart area.
    Rect startChartRecords(graphics::Context* context, TessaryChartBase* chart, int64_t kindRecords);
    // Empties the polygon buffer and reserves room for an estimate of the records to come.
    void reserveChartRecords(int64_t records);

private:
    ChartPolygon& appendChartRecord();
    void buildChartDepthOrder(const Screen3D& screen);

    mutable Ref<text::TextFont> m_pChartLabelFont;
    mutable std::string m_chartLabelFace;
    // Category labels that stand inside the plot, drawn once the series are (set by drawGrid).
    std::function<void()> m_categoryLabelsOverPlot;
    // The parts of drawGrid, by what they draw: the box of a bar, line, area or stock chart (its
    // lines, its category labels, its value labels), the scatter and bubble grid, the radar's
    // rings and spokes, the surface's box.
    struct ChartGridFrame;
    struct ChartBoxScale;
    ChartBoxScale chartBoxScale(const Rect& area, int32_t axisType, TessaryChartBase* chart,
                                const ChartGridFrame& frame);
    // Answers where the category axis crosses the value axis, as a fraction of the plot down from
    // its top.
    float addChartBoxLines(const ChartGridFrame& frame, const ChartBoxScale& scale);
    void drawChartBoxCategoryLabels(int32_t axisType, TessaryChartBase* chart, const ChartGridFrame& frame,
                                    const ChartBoxScale& scale, float y0);
    void drawChartBoxValueLabels(const Rect& area, TessaryChartBase* chart, const ChartGridFrame& frame,
                                 const ChartBoxScale& scale);
    void drawScatterGrid(TessaryChartBase* chart, const ChartGridFrame& frame);
    void drawRadarGrid(const Rect& area, TessaryChartBase* chart, const ChartGridFrame& frame);
    void drawSurfaceGrid(const Rect& area, TessaryChartBase* chart, const ChartGridFrame& frame);
    // The largest category label of the chart being drawn, kept for one drawing only: outside a
    // drawing the model may change between two questions.
    struct CategoryLabelSizes {
        bool drawing = false;
        const TessaryChartBase* chart = nullptr;
        float fontSize = -1;
        Size size;
    };
    mutable CategoryLabelSizes m_categoryLabelSizes;
    // The value axis and category count of the chart being drawn, found once for all its bars or
    // markers.
    struct BarChartRange {
        const TessaryChartBase* chart = nullptr;
        int32_t minY = 0;
        int32_t maxY = 0;
        int32_t categories = 0;
    };
    BarChartRange m_barChartRange;
};

}  // namespace tsr
