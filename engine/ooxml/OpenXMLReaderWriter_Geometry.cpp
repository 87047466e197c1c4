#include "engine/ooxml/OpenXMLReaderWriter_Geometry.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string_view>
#include <utility>

#include "engine/containers/XMLTag.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/ooxml/OpenXMLDrawingNames.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLKeywords.h"
#include "engine/ooxml/OpenXMLReaderWriter_ShapeTypes.h"

namespace tsr::OpenXMLReaderWriter {

using namespace std::string_view_literals;

namespace {

// A path coordinate as a fraction of its side; a side of 0 keeps the point at 0 rather than
// putting an infinity or a not-a-number into the shape.
double custGeomFraction(int32_t value, uint32_t side) { return side == 0 ? 0.0 : double(value) / double(side); }

double custGeomAngle(int32_t sixtyThousandths) { return sixtyThousandths / 60000.0 * std::numbers::pi / 180.0; }

// A path's w or h: 1 when negative or overflowing. A path that states neither is drawn in its
// shape's own units, its side the shape's extent (EMU; a diagram's drawn connectors say none), or
// 1 where that is not known.
uint32_t custGeomSide(const XMLTag* path, const String* name, uint32_t unstated) {
    int32_t value = 0;
    if (!path->GetUnquotedAttributeValue(name)) return unstated;
    if (!OpenXMLHelper::readIntegerAttribute(path, name, &value) || value < 0) return 1;
    return static_cast<uint32_t>(value);
}

// The extent (a:xfrm's a:ext cx and cy) of the shape whose spPr this is; 1 for a side it does not
// give.
std::pair<uint32_t, uint32_t> custGeomShapeExtent(const XMLTag* spPr) {
    const XMLTag* xfrm = spPr ? OpenXMLHelper::findDrawingChildNamed(spPr, u"a:xfrm") : nullptr;
    const XMLTag* ext = xfrm ? OpenXMLHelper::findDrawingChildNamed(xfrm, u"a:ext") : nullptr;
    static const Ref<String> cxName = String::literal(u"cx");
    static const Ref<String> cyName = String::literal(u"cy");
    int32_t cx = 1, cy = 1;
    if (!ext || !OpenXMLHelper::readIntegerAttribute(ext, cxName.get(), &cx) || cx < 0) cx = 1;
    if (!ext || !OpenXMLHelper::readIntegerAttribute(ext, cyName.get(), &cy) || cy < 0) cy = 1;
    return {uint32_t(cx), uint32_t(cy)};
}

int32_t custGeomInteger(const XMLTag* tag, const String* name) {
    int32_t value = 0;
    OpenXMLHelper::readIntegerAttribute(tag, name, &value);
    return value;
}

void readCustGeomPath(TessaryComplexShape* shape, const XMLTag* pathTag, std::pair<uint32_t, uint32_t> extent) {
    static const Ref<String> wName = String::literal(u"w");
    static const Ref<String> hName = String::literal(u"h");
    static const Ref<String> hRName = String::literal(u"hR");
    static const Ref<String> wRName = String::literal(u"wR");
    static const Ref<String> stAngName = String::literal(u"stAng");
    static const Ref<String> swAngName = String::literal(u"swAng");
    TessaryPath* path = shape->CreatePath();
    // extrusionOk, fill and stroke are read by the programs that draw paths; the engine's paths
    // are filled and stroked as the shape is.
    const uint32_t w = custGeomSide(pathTag, wName.get(), extent.first);
    const uint32_t h = custGeomSide(pathTag, hName.get(), extent.second);
    for (uint32_t i = 0, n = pathTag->GetSubTagCount(); i < n; ++i) {
        const XMLTag* command = pathTag->GetSubTag(i);
        if (!command) continue;
        const std::u16string_view name = command->NameView();
        int32_t x[3] = {0, 0, 0};
        int32_t y[3] = {0, 0, 0};
        if (name == u"a:close") {
            path->Close();
        } else if (name == u"a:arcTo") {
            // The file gives 60000ths of a degree; the model's arcs, as the presets make them and
            // the frame views draw and flip them, are in radians.
            path->ArcTo(custGeomFraction(custGeomInteger(command, hRName.get()), h),
                        custGeomFraction(custGeomInteger(command, wRName.get()), w),
                        custGeomAngle(custGeomInteger(command, stAngName.get())),
                        custGeomAngle(custGeomInteger(command, swAngName.get())));
        } else if (name == u"a:moveTo" || name == u"a:lnTo") {
            if (!ReadPoint(command, 0, &x[0], &y[0])) continue;
            const double px = custGeomFraction(x[0], w);
            const double py = custGeomFraction(y[0], h);
            if (name == u"a:moveTo") path->MoveToPoint(px, py);
            else path->LineToPoint(px, py);
        } else if (name == u"a:quadBezTo") {
            if (!ReadPoint(command, 0, &x[0], &y[0]) || !ReadPoint(command, 1, &x[1], &y[1])) continue;
            path->QuadBezToPoint(custGeomFraction(x[0], w), custGeomFraction(y[0], h), custGeomFraction(x[1], w),
                                 custGeomFraction(y[1], h));
        } else if (name == u"a:cubicBezTo") {
            if (!ReadPoint(command, 0, &x[0], &y[0]) || !ReadPoint(command, 1, &x[1], &y[1]) ||
                !ReadPoint(command, 2, &x[2], &y[2]))
                continue;
            path->CubicBezToPoint(custGeomFraction(x[0], w), custGeomFraction(y[0], h), custGeomFraction(x[1], w),
                                  custGeomFraction(y[1], h), custGeomFraction(x[2], w), custGeomFraction(y[2], h));
        }
    }
}

// The value of the guide named by this a:gd when that guide's formula holds one ("val" and a
// number); a guide without a name, or whose formula gives no value, gives none.
bool presetGuideValue(const XMLTag* prstGeomTag, const XMLTag* guide, double* value) {
    static const Ref<String> nameName = String::literal(u"name");
    static const Ref<String> fmlaName = String::literal(u"fmla");
    const Ref<String> name = guide->GetUnquotedAttributeValue(nameName.get());
    const XMLTag* named = name ? OpenXMLHelper::FindGuide(prstGeomTag, name.get()) : nullptr;
    const Ref<String> formula = named ? named->GetUnquotedAttributeValue(fmlaName.get()) : nullptr;
    if (!formula) return false;
    const std::u16string_view text = formula->view();
    const size_t blank = text.find(u' ');
    if (blank == std::u16string_view::npos || !ooxml::MatchesKeywordNoCase(text.substr(0, blank), u"val")) return false;
    std::u16string_view rest = text.substr(blank + 1);
    while (!rest.empty() && rest.front() == u' ') rest.remove_prefix(1);
    const char16_t first = rest.empty() ? u'\0' : rest.front();
    if (!((first >= u'0' && first <= u'9') || first == u'-' || first == u'+' || first == u'.')) return false;
    if (value) *value = OpenXMLHelper::GetFormulaValueFromString(formula.get());
    return true;
}

// Whether the first a:avLst holds any element, that is, whether a guide can be found by name.
// Nearly every file writes an empty list (the preset's own adjusts), and then no child of the
// prstGeom holds anything: that is told without a name looked at, where each guide asked for by
// name found the list again.
bool presetHasGuides(const XMLTag* prstGeomTag) {
    bool anyGrandchild = false;
    for (uint32_t i = 0, n = prstGeomTag ? prstGeomTag->GetSubTagCount() : 0; i < n && !anyGrandchild; ++i) {
        const XMLTag* child = prstGeomTag->GetSubTag(i);
        anyGrandchild = child && child->GetSubTagCount() != 0;
    }
    if (!anyGrandchild) return false;
    const XMLTag* avLst = OpenXMLHelper::findDrawingChildNamed(prstGeomTag, u"a:avLst"sv);
    return avLst && avLst->GetSubTagCount() != 0;
}

// adj1 .. adj4 of the guides, each kept at its default when the guide is missing.
void readPresetAdjusts(const XMLTag* prstGeomTag, double* adjusts, uint32_t count) {
    static const Ref<String> names[4] = {String::literal(u"adj1"), String::literal(u"adj2"), String::literal(u"adj3"),
                                         String::literal(u"adj4")};
    if (!presetHasGuides(prstGeomTag)) return;
    for (uint32_t i = 0; i < count && i < 4; ++i)
        OpenXMLHelper::DoGetAdjustPercentage(prstGeomTag, names[i].get(), &adjusts[i]);
}

// Height over width; 0 for a frame without width so that the adjusts stay finite.
double presetAspect(const TessaryObjectBase* object) {
    double width = 0.0;
    double height = 0.0;
    object->GetSize(&width, &height);
    return width > 0.0 ? height / width : 0.0;
}

void setupSideArrowCalloutAdjustors(TessaryObjectBase* object, const XMLTag* prstGeomTag) {
    auto* shape = drawingObjectAs<TessaryComplexShape>(object);
    if (!shape) return;
    double adj[4] = {0.25, 0.25, 0.25, 0.65};
    readPresetAdjusts(prstGeomTag, adj, 4);
    const double a = 0.5 - adj[1];
    shape->SetAdjustValue_(0, a);
    shape->SetAdjustValue_(1, presetAspect(object) * adj[2]);
    shape->SetAdjustValue_(2, adj[0] * (0.5 - a));
    shape->SetAdjustValue_(3, 1.0 - adj[3]);
}

// How a preset's adjust values become its guides: by the preset's own conversion where its reader
// above turns the guides into points of the outline, else each value is its guide's own share.
enum class PresetGuideRule {
    kShares,
    kRightArrow,
    kUpArrow,
    kLeftRightArrow,
    kChevron,
    kNotchedArrow,
    kCurvedArrow,
    kVerticalCallout,
    kSideCallout
};

struct PresetGuideNames {
    std::u16string_view preset;
    PresetGuideRule rule;
    std::initializer_list<std::u16string_view> names;
};

// The presets whose guides are known by name: those the shape chooser offers, and the callouts
// whose readers share a conversion with them.
const PresetGuideNames kPresetGuideNames[] = {
    {u"rightArrow", PresetGuideRule::kRightArrow, {u"adj1", u"adj2"}},
    {u"upArrow", PresetGuideRule::kUpArrow, {u"adj1", u"adj2"}},
    {u"leftRightArrow", PresetGuideRule::kLeftRightArrow, {u"adj1", u"adj2"}},
    {u"curvedLeftArrow", PresetGuideRule::kCurvedArrow, {u"adj1", u"adj2", u"adj3"}},
    {u"curvedRightArrow", PresetGuideRule::kCurvedArrow, {u"adj1", u"adj2", u"adj3"}},
    {u"curvedUpArrow", PresetGuideRule::kCurvedArrow, {u"adj1", u"adj2", u"adj3"}},
    {u"curvedDownArrow", PresetGuideRule::kCurvedArrow, {u"adj1", u"adj2", u"adj3"}},
    {u"chevron", PresetGuideRule::kChevron, {u"adj"}},
    {u"homePlate", PresetGuideRule::kChevron, {u"adj"}},
    {u"notchedRightArrow", PresetGuideRule::kNotchedArrow, {u"adj1", u"adj2"}},
    {u"wedgeEllipseCallout", PresetGuideRule::kShares, {u"adj1", u"adj2"}},
    {u"lightningBolt", PresetGuideRule::kShares, {}},
    {u"sun", PresetGuideRule::kShares, {u"adj"}},
    {u"upArrowCallout", PresetGuideRule::kVerticalCallout, {u"adj1", u"adj2", u"adj3", u"adj4"}},
    {u"downArrowCallout", PresetGuideRule::kVerticalCallout, {u"adj1", u"adj2", u"adj3", u"adj4"}},
    {u"leftArrowCallout", PresetGuideRule::kSideCallout, {u"adj1", u"adj2", u"adj3", u"adj4"}},
    {u"rightArrowCallout", PresetGuideRule::kSideCallout, {u"adj1", u"adj2", u"adj3", u"adj4"}},
};

const PresetGuideNames* presetGuideNamesOf(const TessaryComplexShape* shape) {
    const String* preset = shape ? shape->GetPresetShapeType() : nullptr;
    if (!preset) return nullptr;
    for (const PresetGuideNames& entry : kPresetGuideNames)
        if (entry.preset == preset->view()) return &entry;
    return nullptr;
}

// A guide's value within what any reader takes, or none for a value that is no number.
void addPresetGuide(std::vector<PresetGuide>* guides, std::u16string_view name, double value) {
    if (std::isfinite(value)) guides->push_back({name, std::fmin(std::fmax(value, -1e4), 1e4)});
}

// The four guides of a callout from the four points of its outline (the outline's own defaults
// for those the shape does not hold), the inverse of its reader's conversion.
void addCalloutGuides(const TessaryComplexShape* shape, PresetGuideRule rule, double aspect,
                      std::vector<PresetGuide>* guides) {
    const double m0 = shape->GetAdjustValueEx(0, 0.1), m1 = shape->GetAdjustValueEx(1, 0.2);
    const double m2 = shape->GetAdjustValueEx(2, 0.1), m3 = shape->GetAdjustValueEx(3, 0.5);
    // The arrow's half width across the box; with none the neck's share is any, its default kept.
    const double half = 0.5 - m0;
    addPresetGuide(guides, u"adj1", half != 0 ? m2 / half : 0.25);
    if (rule == PresetGuideRule::kVerticalCallout) {
        addPresetGuide(guides, u"adj2", aspect > 0 ? half / aspect : 0.25);
        addPresetGuide(guides, u"adj3", m1);
    } else {
        addPresetGuide(guides, u"adj2", half);
        addPresetGuide(guides, u"adj3", aspect > 0 ? m1 / aspect : 0.25);
    }
    addPresetGuide(guides, u"adj4", 1.0 - m3);
}

// A chevron's, home plate's, notched arrow's or curved arrow's guides from the places of its outline
// the model holds, as a slide show's adjust values are; the inverse of readPlacedArrowGuides. The
// guides are lengths in shares of the box's shorter side: the chevron's and home plate's point
// depth; the notched arrow's shaft thickness (of the height) and head length; the curved arrow's
// band thickness, head width and head length. A value the shape does not hold leaves its guide at
// the preset's default; a curved arrow's guides are written together, from the slide show's
// defaults for what it lacks.
void addPlacedArrowGuides(const TessaryComplexShape* shape, PresetGuideRule rule, double width, double height,
                          std::vector<PresetGuide>* guides) {
    const double shorter = std::fmin(width, height);
    if (!(shorter > 0)) return;
    const double v0 = shape->GetAdjustValueEx(0, std::nan("")), v1 = shape->GetAdjustValueEx(1, std::nan(""));
    if (rule == PresetGuideRule::kChevron) {
        if (!std::isnan(v0)) addPresetGuide(guides, u"adj", (1 - v0) * width / shorter);
        return;
    }
    if (rule == PresetGuideRule::kNotchedArrow) {
        if (!std::isnan(v1)) addPresetGuide(guides, u"adj1", 1 - 2 * v1);
        if (!std::isnan(v0)) addPresetGuide(guides, u"adj2", (1 - v0) * width / shorter);
        return;
    }
    const CurvedArrowPlaces arrow = curvedArrowPlaces(shape->GetPresetShapeType()->view());
    const double v2 = shape->GetAdjustValueEx(2, std::nan(""));
    if (std::isnan(v0) && std::isnan(v1) && std::isnan(v2)) return;
    const double nearEdge = std::isnan(v0) ? arrow.nearEdge : v0, farEdge = std::isnan(v1) ? arrow.farEdge : v1,
                 base = std::isnan(v2) ? arrow.base : v2;
    const double across = arrow.pointsUpOrDown ? width : height, along = arrow.pointsUpOrDown ? height : width;
    addPresetGuide(guides, u"adj1", (2 * farEdge - 1 - nearEdge) * across / shorter);
    addPresetGuide(guides, u"adj2", (1 - nearEdge) * across / shorter);
    addPresetGuide(guides, u"adj3", (arrow.headAtEnd ? 1 - base : base) * along / shorter);
}

}  // namespace

bool PresetGuidesOf(const TessaryGraphicObjectBase* shape, double width, double height,
                    std::vector<PresetGuide>* guides) {
    guides->clear();
    if (auto* rectangle = dynamic_cast<const QuilletRectangle*>(shape)) {
        if (rectangle->GetHasCornerRadius() && rectangle->GetCornerRadiusRatio() >= 0)
            addPresetGuide(guides, u"adj", rectangle->GetCornerRadiusRatio());
        return true;
    }
    if (auto* triangle = dynamic_cast<const QuilletTriangle*>(shape)) {
        if (triangle->GetApexRatio() >= 0) addPresetGuide(guides, u"adj", triangle->GetApexRatio());
        return true;
    }
    if (auto* parallelogram = dynamic_cast<const QuilletParallelogram*>(shape)) {
        // The top edge's start as a share of the width, as the outline is drawn, made a share of
        // the frame's shorter side.
        const double own = parallelogram->GetWidth();
        double share = own > 0 ? parallelogram->GetSlantDistance() / own : 0;
        if (!parallelogram->GetSlantedRight()) share = 1 - share;
        const double shorter = std::fmin(width, height);
        const double value = shorter > 0 ? share * width / shorter : 0;
        if (value >= 0) addPresetGuide(guides, u"adj", value);
        return true;
    }
    auto* complex = dynamic_cast<const TessaryComplexShape*>(shape);
    const uint32_t count = complex ? complex->GetAdjustorCount() : 0;
    if (count == 0) return true;
    const PresetGuideNames* known = presetGuideNamesOf(complex);
    if (!known) return false;
    const double aspect = width > 0 && std::isfinite(height / width) ? height / width : 0;
    switch (known->rule) {
        case PresetGuideRule::kRightArrow: {
            // The head's start across the width and the shaft's top edge, with the outline's own
            // defaults for what the shape does not hold.
            const double head = complex->GetAdjustValueEx(0, 0.25), shaft = complex->GetAdjustValueEx(1, 0.25);
            addPresetGuide(guides, u"adj1", (0.5 - shaft) * 2);
            addPresetGuide(guides, u"adj2", aspect > 0 ? (1 - head) / aspect : 0.5);
            return count <= 2;
        }
        case PresetGuideRule::kUpArrow:
        case PresetGuideRule::kLeftRightArrow: {
            // The model holds the outline's own places, as a slide show's adjust values are: the
            // head's end (down from the top, in from the left) and the shaft's edge. The guides are
            // the shaft's thickness across the box and the head's length as a share of its
            // shorter side. A value the shape does not hold leaves its guide at the preset's
            // default.
            const double shorter = std::fmin(width, height);
            const double head = complex->GetAdjustValueEx(0, std::nan("")),
                         shaft = complex->GetAdjustValueEx(1, std::nan(""));
            const double along = known->rule == PresetGuideRule::kUpArrow ? height : width;
            if (!std::isnan(shaft)) addPresetGuide(guides, u"adj1", (0.5 - shaft) * 2);
            if (!std::isnan(head) && shorter > 0) addPresetGuide(guides, u"adj2", head * along / shorter);
            return count <= 2;
        }
        case PresetGuideRule::kChevron:
        case PresetGuideRule::kNotchedArrow:
        case PresetGuideRule::kCurvedArrow:
            addPlacedArrowGuides(complex, known->rule, width, height, guides);
            return count <= known->names.size();
        case PresetGuideRule::kVerticalCallout:
        case PresetGuideRule::kSideCallout: addCalloutGuides(complex, known->rule, aspect, guides); return count <= 4;
        case PresetGuideRule::kShares: break;
    }
    // A value the shape does not hold (one set after it) keeps its guide out: the preset's default.
    uint32_t index = 0;
    for (std::u16string_view name : known->names) {
        if (index >= count) break;
        const double value = complex->GetAdjustValueEx(index++, std::nan(""));
        if (!std::isnan(value)) addPresetGuide(guides, name, value);
    }
    return count <= known->names.size();
}

void WritePresetGuides(XMLTag* shapeTag, const std::vector<PresetGuide>& guides) {
    if (!shapeTag) return;
    for (const PresetGuide& guide : guides)
        OpenXMLHelper::DoSetAdjustPercentage(shapeTag, String::create(std::u16string(guide.name)).get(), guide.value);
}

bool PresetGuidesFollowSize(const TessaryGraphicObjectBase* shape) {
    if (dynamic_cast<const QuilletParallelogram*>(shape)) return true;
    const PresetGuideNames* known = presetGuideNamesOf(dynamic_cast<const TessaryComplexShape*>(shape));
    return known && known->rule != PresetGuideRule::kShares &&
           dynamic_cast<const TessaryComplexShape*>(shape)->GetAdjustorCount() > 0;
}

namespace {

double clampedShare(double value) { return std::fmin(std::fmax(value, 0.0), 1.0); }

// An arrow's or chevron's guides as the places of its outline, the inverse of PresetGuidesOf: the
// up and left-right arrows' head end from the head's length (a share of the shorter side) and
// shaft edge from its thickness across the box; the chevron's and home plate's point base, the
// notched arrow's head base and shaft edge, the curved arrow's head edge, band edge and head base
// (addPlacedArrowGuides). A guide the file leaves out leaves the outline's default; a curved
// arrow's missing guides are the preset's defaults.
bool readPlacedArrowGuides(TessaryComplexShape* shape, const XMLTag* prstGeom) {
    const PresetGuideNames* known = presetGuideNamesOf(shape);
    if (!known) return false;
    double width = 0, height = 0;
    shape->GetSize(&width, &height);
    const double shorter = std::fmin(width, height);
    const auto guide = [&](const char16_t* name, double* value) {
        const XMLTag* tag = OpenXMLHelper::FindGuide(prstGeom, String::literal(name).get());
        return tag && presetGuideValue(prstGeom, tag, value) && std::isfinite(*value);
    };
    double first = 0, second = 0, third = 0;
    switch (known->rule) {
        case PresetGuideRule::kUpArrow:
        case PresetGuideRule::kLeftRightArrow: {
            const bool up = known->rule == PresetGuideRule::kUpArrow;
            const double along = up ? height : width;
            if (guide(u"adj1", &first)) shape->SetAdjustValue_(1, 0.5 - clampedShare(first) / 2);
            if (guide(u"adj2", &second) && shorter > 0 && along > 0)
                shape->SetAdjustValue_(0, std::fmin(std::fmax(second, 0.0) * shorter / along, up ? 1.0 : 0.5));
            return true;
        }
        case PresetGuideRule::kChevron:
            if (guide(u"adj", &first) && width > 0)
                shape->SetAdjustValue_(0, 1 - clampedShare(first * shorter / width));
            return true;
        case PresetGuideRule::kNotchedArrow:
            if (guide(u"adj1", &first)) shape->SetAdjustValue_(1, 0.5 - clampedShare(first) / 2);
            if (guide(u"adj2", &second) && width > 0)
                shape->SetAdjustValue_(0, 1 - clampedShare(second * shorter / width));
            return true;
        case PresetGuideRule::kCurvedArrow: {
            const CurvedArrowPlaces arrow = curvedArrowPlaces(shape->GetPresetShapeType()->view());
            const double across = arrow.pointsUpOrDown ? width : height, along = arrow.pointsUpOrDown ? height : width;
            if (!(across > 0 && along > 0)) return true;
            // The preset's defaults: a band a quarter of the shorter side thick, a head half of it
            // wide and a quarter long.
            if (!guide(u"adj1", &first)) first = 0.25;
            if (!guide(u"adj2", &second)) second = 0.5;
            if (!guide(u"adj3", &third)) third = 0.25;
            const double headWidth = clampedShare(std::fmax(second, 0.0) * shorter / across);
            const double thickness = std::fmin(std::fmax(first, 0.0) * shorter / across, headWidth);
            const double length = clampedShare(std::fmax(third, 0.0) * shorter / along);
            const double nearEdge = 1 - headWidth;
            shape->SetAdjustValue_(0, nearEdge);
            shape->SetAdjustValue_(1, (thickness + 1 + nearEdge) / 2);
            shape->SetAdjustValue_(2, arrow.headAtEnd ? 1 - length : length);
            return true;
        }
        default: return false;
    }
}

// The adjust values of a preset whose guides are known by name, each from the guide of its name
// (the order a file lists them in is its own).
bool readNamedPresetGuides(TessaryComplexShape* shape, const XMLTag* prstGeom) {
    const PresetGuideNames* known = presetGuideNamesOf(shape);
    if (!known || known->rule != PresetGuideRule::kShares) return false;
    uint32_t index = 0;
    for (std::u16string_view name : known->names) {
        double value = 0;
        const XMLTag* guide = OpenXMLHelper::FindGuide(prstGeom, String::create(std::u16string(name)).get());
        if (guide && presetGuideValue(prstGeom, guide, &value) && std::isfinite(value))
            shape->SetAdjustValue_(index, value);
        ++index;
    }
    return true;
}

}  // namespace

Ref<TessaryObjectBase> GetShapeFromPrst_(Object* owner, const String* presetName) {
    if (!presetName || presetName->empty()) return make<QuilletRectangle>(owner);
    return TessaryObjectBase::CreateObjectFromType_(ShapeTypeFromPrst(presetName), presetName, owner);
}

Ref<TessaryComplexShape> ReadCustGeomShape(Object* owner, XMLTag* shapeTag, ObjectRef* spPrHolder) {
    XMLTag* spPr = OpenXMLHelper::findDrawingChild(shapeTag, OpenXMLHelper::tagPrefixView(shapeTag), u"spPr");
    if (spPrHolder) spPrHolder->SetRef(Ref<Object>(spPr));
    return readCustGeomPaths(owner, OpenXMLHelper::findDrawingChildNamed(spPr, u"a:custGeom"), spPr);
}

Ref<TessaryComplexShape> readCustGeomPaths(Object* owner, const XMLTag* custGeom, const XMLTag* spPr) {
    if (!custGeom) return nullptr;
    const std::pair<uint32_t, uint32_t> extent = custGeomShapeExtent(spPr);
    Ref<TessaryComplexShape> shape = make<TessaryComplexShape>(owner, nullptr);
    // Guides, handles, connection sites and the text rectangle are not evaluated: the paths keep
    // their literal points.
    for (uint32_t i = 0, n = custGeom->GetSubTagCount(); i < n; ++i) {
        const XMLTag* child = custGeom->GetSubTag(i);
        if (!child || child->NameView() != u"a:pathLst") continue;
        for (uint32_t j = 0, m = child->GetSubTagCount(); j < m; ++j) {
            if (const XMLTag* pathTag = child->GetSubTag(j)) readCustGeomPath(shape.get(), pathTag, extent);
        }
    }
    return shape;
}

bool ReadPoint(const XMLTag* tag, uint32_t index, int32_t* x, int32_t* y) {
    if (!tag) return false;
    static const Ref<String> xName = String::literal(u"x");
    static const Ref<String> yName = String::literal(u"y");
    uint32_t seen = 0;
    for (uint32_t i = 0, n = tag->GetSubTagCount(); i < n; ++i) {
        const XMLTag* point = tag->GetSubTag(i);
        if (!point || point->NameView() != u"a:pt") continue;
        if (seen++ != index) continue;
        if (x) *x = custGeomInteger(point, xName.get());
        if (y) *y = custGeomInteger(point, yName.get());
        return true;
    }
    return false;
}

void SetupShapeAdjustors(TessaryObjectBase* object, const XMLTag* spPrTag) {
    setupShapeAdjustorsOfPrstGeom(object, OpenXMLHelper::findDrawingChildNamed(spPrTag, u"a:prstGeom"));
}

void setupShapeAdjustorsOfPrstGeom(TessaryObjectBase* object, const XMLTag* prstGeom) {
    if (!object || !prstGeom) return;
    // Every shape asks which kind it is: the kinds are final classes, told by the object's type.
    if (auto* rectangle = drawingObjectAs<QuilletRectangle>(object)) {
        if (rectangle->GetHasCornerRadius() && presetHasGuides(prstGeom)) SetupRoundRectAdjustors(object, prstGeom);
        return;
    }
    if (auto* line = drawingObjectAs<TessaryLine>(object)) {
        double value = 0.0;
        if (line->GetConnectorType() != 0 && presetHasGuides(prstGeom) &&
            OpenXMLHelper::GetAdjust1Percentage(prstGeom, &value))
            line->SetConnectionPoint_(value);
        return;
    }
    if (auto* triangle = drawingObjectAs<QuilletTriangle>(object)) {
        double value = 0.0;
        if (presetHasGuides(prstGeom) && OpenXMLHelper::GetAdjustPercentage(prstGeom, &value))
            triangle->SetApexRatio_(value);
        return;
    }
    if (auto* parallelogram = dynamic_cast<QuilletParallelogram*>(object)) {
        // The guide is the top edge's start as a share of the shorter side, at most the width.
        double value = 0.0, width = 0.0, height = 0.0;
        object->GetSize(&width, &height);
        const double shorter = std::fmin(width, height);
        if (presetHasGuides(prstGeom) && OpenXMLHelper::GetAdjustPercentage(prstGeom, &value) && std::isfinite(value) &&
            shorter > 0) {
            parallelogram->SetSlantedRight_(true);
            parallelogram->SetSlantDistance_(std::fmin(std::fmax(value, 0.0) * shorter, width));
        }
        return;
    }
    auto* shape = drawingObjectAs<TessaryComplexShape>(object);
    if (!shape) return;
    const std::u16string_view preset = shape->GetPresetShapeType() ? shape->GetPresetShapeType()->view() : u"";
    // The arrows and callouts below set their adjusts from defaults even without guides. Most presets
    // are none of them, told by the length alone; a view's own comparison went a unit at a time
    // through a call.
    using OpenXMLHelper::drawingUnitsAre;
    const char16_t* name = preset.data();
    switch (preset.size()) {
        case 9:
            if (drawingUnitsAre(name, u"trapezoid")) return SetupTrapezoidAdjustors(object, prstGeom);
            break;
        case 10:
            if (drawingUnitsAre(name, u"rightArrow")) return SetupRightArrowAdjustors(object, prstGeom);
            break;
        case 14:
            if (drawingUnitsAre(name, u"upArrowCallout")) return SetupUpArrowCalloutAdjustors(object, prstGeom);
            break;
        case 16:
            if (drawingUnitsAre(name, u"downArrowCallout")) return SetupDownArrowCalloutAdjustors(object, prstGeom);
            if (drawingUnitsAre(name, u"leftArrowCallout")) return SetupLeftArrowCalloutAdjustors(object, prstGeom);
            break;
        case 17:
            if (drawingUnitsAre(name, u"rightArrowCallout")) return SetupRightArrowCalloutAdjustors(object, prstGeom);
            break;
        default: break;
    }
    if (!presetHasGuides(prstGeom)) return;
    if (readPlacedArrowGuides(shape, prstGeom)) return;
    if (readNamedPresetGuides(shape, prstGeom)) return;
    const XMLTag* avLst = OpenXMLHelper::findDrawingChildNamed(prstGeom, u"a:avLst"sv);
    for (uint32_t i = 0, n = avLst ? avLst->GetSubTagCount() : 0; i < n; ++i) {
        const XMLTag* guide = avLst->GetSubTag(i);
        double value = 0.0;
        if (guide && presetGuideValue(prstGeom, guide, &value)) shape->SetAdjustValue_(i, value);
    }
}

void SetupRoundRectAdjustors(TessaryObjectBase* object, const XMLTag* prstGeomTag) {
    auto* rectangle = drawingObjectAs<QuilletRectangle>(object);
    double value = 0.0;
    if (rectangle && OpenXMLHelper::GetAdjustPercentage(prstGeomTag, &value))
        rectangle->SetCornerRadiusRatio_(true, value);
}

void SetupTrapezoidAdjustors(TessaryObjectBase* object, const XMLTag* prstGeomTag) {
    auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(object);
    double value = 0.0;
    if (!shape || !OpenXMLHelper::GetAdjustPercentage(prstGeomTag, &value)) return;
    const auto& handles = shape->GetHandles();
    if (handles.size() == 9 && handles[8]) handles[8]->SetPosition(value, 0.0);
}

void SetupRightArrowAdjustors(TessaryObjectBase* object, const XMLTag* prstGeomTag) {
    auto* shape = drawingObjectAs<TessaryComplexShape>(object);
    if (!shape) return;
    double adj[2] = {0.25, 0.25};
    readPresetAdjusts(prstGeomTag, adj, 2);
    shape->SetAdjustValue_(0, 1.0 - presetAspect(object) * adj[1]);
    shape->SetAdjustValue_(1, 0.5 - adj[0] * 0.5);
}

void SetupUpArrowCalloutAdjustors(TessaryObjectBase* object, const XMLTag* prstGeomTag) {
    auto* shape = drawingObjectAs<TessaryComplexShape>(object);
    if (!shape) return;
    double adj[4] = {0.25, 0.25, 0.25, 0.65};
    readPresetAdjusts(prstGeomTag, adj, 4);
    const double a = 0.5 - presetAspect(object) * adj[1];
    shape->SetAdjustValue_(0, a);
    shape->SetAdjustValue_(1, adj[2]);
    shape->SetAdjustValue_(2, adj[0] * (0.5 - a));
    shape->SetAdjustValue_(3, 1.0 - adj[3]);
}

void SetupDownArrowCalloutAdjustors(TessaryObjectBase* object, const XMLTag* prstGeomTag) {
    auto* shape = drawingObjectAs<TessaryComplexShape>(object);
    if (!shape) return;
    double adj[4] = {0.25, 0.25, 0.25, 0.65};
    readPresetAdjusts(prstGeomTag, adj, 4);
    for (uint32_t i = 0; i < 4; ++i) shape->SetGuideValue_(i, adj[i]);
}

void SetupRightArrowCalloutAdjustors(TessaryObjectBase* object, const XMLTag* prstGeomTag) {
    setupSideArrowCalloutAdjustors(object, prstGeomTag);
}

void SetupLeftArrowCalloutAdjustors(TessaryObjectBase* object, const XMLTag* prstGeomTag) {
    setupSideArrowCalloutAdjustors(object, prstGeomTag);
}

}  // namespace tsr::OpenXMLReaderWriter
