#pragma once
// A preset or custom-geometry shape: its preset name, adjust values and OfficeArt geometry, the
// outline decoded from OfficeArt vertices and segments, the preset dispatch, the shared outline
// builders, and the adjust points the preset outlines are built from. The presets of shape type
// numbers 2 to 200 have outlines of their own; a name without a shape type number, or a number
// without an outline (129, the text-effect types 136 to 175, the callouts 178 to 181), is drawn as
// its frame, the rectangle.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/officeart/OfficeArtProperties.h"
#include "platform/foundation/String.h"

namespace tsr {

// One adjust value of a preset as a point, in fractions of the frame (or radians for an angle),
// with its limits.
class TessaryAdjusmentPoint : public Object {
public:
    TessaryAdjusmentPoint(double x, double y, double minX, double maxX, double minY, double maxY)
        : m_dX(x), m_dY(y), m_dMinX(minX), m_dMaxX(maxX), m_dMinY(minY), m_dMaxY(maxY) {}

    double m_dX, m_dY;
    double m_dMinX, m_dMaxX;
    double m_dMinY, m_dMaxY;
};


class TessaryGuide : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    explicit TessaryGuide(double value) : m_dValue(value) {}
    double m_dValue;
};

class TessaryAdjustor : public Object {
public:
    // A preset with adjust values (an arrow's) makes one for each.
    TSR_SMALL_OBJECT_POOLED
    explicit TessaryAdjustor(double adjust) : m_dAdjust(adjust) {}
    double m_dAdjust;
};

class TessaryComplexShape final : public TessaryGraphicObjectBase {
public:
    // The OfficeArt property ids of the geometry box.
    static constexpr uint16_t kGeometryLeftId = 0x140;
    static constexpr uint16_t kGeometryTopId = 0x141;
    static constexpr uint16_t kGeometryRightId = 0x142;
    static constexpr uint16_t kGeometryBottomId = 0x143;

    // An empty name stands for a custom geometry.
    TessaryComplexShape(Object* parent, const String* presetName);

    Ref<TessaryObjectBase> GetObjectCopy() const override;
    // Copies the geometry after the base's fields; guides are not copied, the adjust values made
    // from them are.
    void setContent(TessaryObjectBase* target) const override;
    void setContent_(TessaryObjectBase* target) const override;
    // Bit 27 of the mask copies the preset name, bit 28 the adjust values.
    void SetupFromShape(TessaryGraphicObjectBase* source, uint32_t mask) override;

    // The stream of the graphic base. A preset with no shape-type code of its own (code 15, a
    // custom geometry included) follows it with its name, which the code cannot give back: a
    // shape read from code 15 is made without a name and takes it from there.
    uint32_t GetLength() const override;
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

    const String* GetPresetShapeType() const { return m_psPrst_.get(); }
    const String* GetName() const { return m_psName.get(); }
    int32_t GetShapePath() const { return m_msoShapePath_; }
    const IMsoArray* GetVertices() const { return m_pVertices_.get(); }
    const IMsoArray* GetSegmentInfo() const { return m_pPathEscapeInfos_.get(); }
    // The box the vertices are given in: left, top, right, bottom.
    void GetGeometryBox(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const;
    uint32_t GetGuideCount() const { return uint32_t(m_pGuides.size()); }

    // The vertices that can be read: none for an element size other than 0xFFF0 (two 16-bit
    // values) or 8 (two 32-bit values), and no more than the array's bytes hold.
    uint32_t GetVertexCount() const;
    uint32_t GetPathEscapeInfoCount() const;
    // The vertex as fractions of the geometry box; an empty side of the box gives 0 on that axis.
    bool GetVertex(uint32_t index, double* x, double* y) const;
    // The segment type, escape code and count of one segment entry.
    bool GetMsoPathEscapeInfo(uint32_t index, int32_t* type, int32_t* escape, int32_t* count) const;

    uint32_t GetAdjustorCount() const;
    // The default where the value is missing.
    double GetAdjustValueEx(uint32_t index, double defaultValue) const;
    double GetAdjustValue(uint32_t index) const { return GetAdjustValueEx(index, 0.0); }

    void SetShapePrst_(const String* name);
    void SetName(const String* name);
    void SetGuideValue_(uint32_t index, double value);
    void SetAdjustValue_(uint32_t index, double value);
    // Other property ids are ignored.
    void SetGeometryValue_(int32_t value, uint16_t propertyId);
    void SetShapePath_(int32_t kind) { m_msoShapePath_ = kind; }
    void SetVertices_(IMsoArray* vertices);
    void SetSegmentInfo_(IMsoArray* segments);

    void SetPresetShapeType(const String* name);
    void SetAdjustValue(uint32_t index, double value);
    void SetGeometryValue(int32_t value, uint16_t propertyId);
    void SetShapePath(int32_t kind);
    void SetVertices(IMsoArray* vertices);

    // The six presets whose points come from the shape's adjust values, then the defaults of the
    // shape's own preset; the name given is not used.
    TessaryAdjusmentPointList GetAdjustmentPoints(const String* presetName) const override;
    // aspect is height / width; a ratio that is not finite counts as 0.
    static TessaryAdjusmentPointList GetDefaultAdjusmentPoints(const String* presetName, double aspect);
    // The first five adjust points go to DoDoGetPrimitivePaths.
    static TessaryPathList DoGetPrimitivePaths(const String* presetName, double aspect,
                                               const TessaryAdjusmentPointList& points);
    // aspect is height / width; an adjust point's x is held to its limits before use. A name of the
    // presets without a shape type number, compared exactly, is drawn first; any other name goes to
    // DoDoGetPrimitivePaths2.
    static TessaryPathList DoDoGetPrimitivePaths(const String* presetName, double aspect,
                                                 const TessaryAdjusmentPoint* a1, const TessaryAdjusmentPoint* a2,
                                                 const TessaryAdjusmentPoint* a3, const TessaryAdjusmentPoint* a4,
                                                 const TessaryAdjusmentPoint* a5);
    // Draws the preset by its OfficeArt shape type number into the first path (which is in paths).
    static void DoDoGetPrimitivePaths2(const String* presetName, double aspect, TessaryPathList& paths,
                                       TessaryPath* firstPath, const TessaryAdjusmentPoint* a1,
                                       const TessaryAdjusmentPoint* a2, const TessaryAdjusmentPoint* a3,
                                       const TessaryAdjusmentPoint* a4, const TessaryAdjusmentPoint* a5);
    // ---- Shared outline builders: each appends to path, some append further paths to paths.
    static void SetupPathPoints_Rectangle(TessaryPathList& paths, TessaryPath* path);
    // k is height / width, c the corner size as a fraction of the shorter side.
    static void SetupPathPoints_RoundRectangle(TessaryPathList& paths, TessaryPath* path, double k, double c);
    static void SetupPathPoints_Polygon(TessaryPathList& paths, TessaryPath* path, uint32_t n);
    static void SetupPathPoints_Star(TessaryPathList& paths, TessaryPath* path, uint32_t n, double d);
    static void SetupPathPoints_PictureFrame(TessaryPathList& paths, TessaryPath* path,
                                             const TessaryAdjusmentPoint* point1);
    // The point lists below hold the five adjust points of the preset, none where a point is missing.
    static void SetupPathPoints_UpArrowCallout(TessaryPath* path, const TessaryAdjusmentPointList& points);
    static void SetupPathPoints_DownArrowCallout(TessaryPath* path, const TessaryAdjusmentPointList& points);
    static void SetupPathPoints_RightArrowCallout(TessaryPath* path, const TessaryAdjusmentPointList& points);
    static void SetupPathPoints_Callout90(TessaryPathList& paths, TessaryPath* path,
                                          const TessaryAdjusmentPointList& points);
    static void SetupPathPoints_AccentCallout90(TessaryPathList& paths, TessaryPath* path,
                                                const TessaryAdjusmentPointList& points);
    static void SetupPathPoints_BorderCallout90(TessaryPathList& paths, TessaryPath* path,
                                                const TessaryAdjusmentPointList& points);
    static void SetupPathPoints_AccentBorderCallout90(TessaryPathList& paths, TessaryPath* path,
                                                      const TessaryAdjusmentPointList& points);
    static void SetupPathPoints_GearX(TessaryPathList& paths, TessaryPath* path,
                                      const TessaryAdjusmentPointList& points, uint32_t n);
    static void SetupPathPoints_EllipseRibbon(TessaryPathList& paths, TessaryPath* path,
                                              const TessaryAdjusmentPointList& points);
    static void SetupPathPoints_Funnel(TessaryPathList& paths, TessaryPath* path,
                                       const TessaryAdjusmentPointList& points);
    static void SetupPathPoints_LeftRightCircularArrow(TessaryPathList& paths, TessaryPath* path,
                                                       const TessaryAdjusmentPointList& points);
    static void SetupPathPoints_LeftRightRibbon(TessaryPathList& paths, TessaryPath* path,
                                                const TessaryAdjusmentPointList& points);
    static void SetupPathPoints_EllipseRibbon2(TessaryPathList& paths, TessaryPath* path,
                                               const TessaryAdjusmentPointList& points);
    static void SetupPathPoints_CloudCallout(TessaryPathList& paths, TessaryPath* path,
                                             const TessaryAdjusmentPointList& points);

    Ref<String> m_psPrst_;
    Ref<String> m_psName;
    std::vector<Ref<TessaryGuide>> m_pGuides;
    // Derived from the guides on first reading, so readers that are const may fill it.
    mutable std::vector<Ref<TessaryAdjustor>> m_pAdjustors;
    int32_t m_geometryLeft = 0;
    int32_t m_geometryRight = 21600;
    int32_t m_geometryTop = 0;
    int32_t m_geometryBottom = 21600;
    int32_t m_msoShapePath_ = 0;
    Ref<IMsoArray> m_pVertices_;
    Ref<IMsoArray> m_pPathEscapeInfos_;

protected:
    void DoSetupPaths() override;
    // None without a preset name.
    TessaryPathList GetPrimitivePaths_() const;

private:
    void copyGeometryTo(TessaryComplexShape* target, bool writeBack) const;
    // The downArrowCallout's adjust values from its four guides, once the shape has a width.
    void SetupAdjustors() const;
    static void storeAdjustValue(std::vector<Ref<TessaryAdjustor>>& adjustors, uint32_t index, double value);
};

// A curved arrow's adjust values as a slide show holds them, in shares of the box: the head's near
// edge and the band's far edge where the head meets it (across the band's run), and the head's
// base (along it). The defaults are the slide show's; preset is none for any other name.
struct CurvedArrowPlaces {
    const char16_t* preset = nullptr;
    bool headAtEnd = false;  // the head at the box's right or bottom edge
    bool pointsUpOrDown = false;
    double nearEdge = 0, farEdge = 0, base = 0;
};
CurvedArrowPlaces curvedArrowPlaces(std::u16string_view preset);

// What a preset outline of the dispatch reads and where it draws. The points are the five adjust
// points handed in, a missing one replaced by the preset's default point (none where the preset
// has no such point, which then reads as 0).
struct PresetOutlineFrame {
    PresetOutlineFrame(const String* presetName, double aspect, TessaryPathList& paths, TessaryPath* firstPath,
                       const TessaryAdjusmentPoint* const given[5]);

    // Clamped into the point's limits: capped at the maximum, then raised to the minimum. x(1) is 0
    // when adjust point 1 was not given, whatever its default.
    double x(int k) const;
    double y(int k) const;
    // Stored, unclamped.
    double X(int k) const;
    double Y(int k) const;
    double minX(int k) const;
    double maxX(int k) const;
    const TessaryAdjusmentPoint* point(int k) const { return k >= 1 && k <= 5 ? points[k - 1].get() : nullptr; }
    // A new path (fill and stroke on, shade 0) appended to the paths after the earlier ones.
    TessaryPath* newPath();

    double r;
    TessaryPathList& paths;
    TessaryPath* first;
    TessaryAdjusmentPointList points;  // always five entries
    bool firstGiven;
};

// Draws the outline of an OfficeArt shape type number; false for a number without one. Written by
// scripts/generate/preset_outlines.py from PresetOutlines.txt.
bool drawPresetOutlineByType(int32_t type, PresetOutlineFrame& frame);

// What the generated outlines draw with. An arc starts at the current point; eqR draws a circle of
// radius wR frame widths, dir runs towards decreasing angles.
void presetArcTo(TessaryPath* path, double wR, double hR, double stAng, double swAng, bool eqR, bool dir);
TessaryPath* presetNewPath(TessaryPathList& paths);
// A frame counts as wide when its ratio is not above 1 at two decimal places.
bool presetIsWide(double r);
// None past the list's end; k counts from 1.
const TessaryAdjusmentPoint* presetListPoint(const TessaryAdjusmentPointList& points, int k);
// The point's x held to its limits (capped, then raised); 0 without a point, the lower limit for a
// value that is not a number.
double presetClampedX(const TessaryAdjusmentPoint* point);
// Draws one of the presets that have no OfficeArt shape type number, found by the exact name; false
// for any other name. points holds the five adjust points, none where a point is missing.
bool drawDrawingMLOnlyPreset(const String* presetName, TessaryPathList& paths, TessaryPath* firstPath,
                             const TessaryAdjusmentPointList& points);
// A missing point reads as 0.
double presetStoredX(const TessaryAdjusmentPoint* point);
double presetStoredY(const TessaryAdjusmentPoint* point);
double presetMinX(const TessaryAdjusmentPoint* point);
double presetMaxX(const TessaryAdjusmentPoint* point);

// The presets whose outlines are loops or choices rather than rows of PresetOutlines.txt; written
// by hand, called by the dispatch with the preset's frame.
void presetOutlineChevron(PresetOutlineFrame& frame);  // 55
void presetOutlineNoSmoking(PresetOutlineFrame& frame);  // 57
void presetOutlineStarLoop(PresetOutlineFrame& frame, uint32_t n);  // 58, 59, 60: n of 8, 16, 32
void presetOutlineWedgeRectCallout(PresetOutlineFrame& frame);  // 61
void presetOutlineWedgeRoundRectCallout(PresetOutlineFrame& frame);  // 62
void presetOutlineWedgeEllipseCallout(PresetOutlineFrame& frame);  // 63
void presetOutlineWave(PresetOutlineFrame& frame);  // 64
void presetOutlineIrregularSeal(PresetOutlineFrame& frame, uint32_t n);  // 71, 72: n of 24, 28

// The presets of shape types 84 to 200 whose outlines are computed curves or choices; 92 and 187
// are the star loop above with n of 24 and 4.
void presetOutlineLeftBrace(PresetOutlineFrame& frame);  // 87
void presetOutlineRightBrace(PresetOutlineFrame& frame);  // 88
void presetOutlineBentArrow(PresetOutlineFrame& frame);  // 91
void presetOutlineNotchedRightArrow(PresetOutlineFrame& frame);  // 94
void presetOutlineBlockArc(PresetOutlineFrame& frame);  // 95
void presetOutlineCircularArrow(PresetOutlineFrame& frame, uint32_t notched);  // 99, 100: notched of 0, 1
void presetOutlineUturnArrow(PresetOutlineFrame& frame);  // 101
void presetOutlineCurvedRightArrow(PresetOutlineFrame& frame);  // 102
void presetOutlineCurvedLeftArrow(PresetOutlineFrame& frame);  // 103
void presetOutlineCurvedUpArrow(PresetOutlineFrame& frame);  // 104
void presetOutlineCurvedDownArrow(PresetOutlineFrame& frame);  // 105
void presetOutlineSun(PresetOutlineFrame& frame);  // 183
void presetOutlineMoon(PresetOutlineFrame& frame);  // 184
void presetOutlineDoubleWave(PresetOutlineFrame& frame);  // 188

}  // namespace tsr
