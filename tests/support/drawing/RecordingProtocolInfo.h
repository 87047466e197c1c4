#pragma once
// A write-back interface that records every call it receives (operation, shape and arguments) in
// the order received, and a parentless group that hands it out and records being marked changed
// into the same log. Tests of the drawing objects and their styles use it to see which edits reach
// the document, with which values, and in which order relative to the change marking.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/foundation/String.h"

namespace tsr::testing {

struct RecordedDrawingCall {
    std::string name;
    TessaryObjectBase* shape = nullptr;  // none for the change marks and Output
    std::string arguments;  // the values after the shape, comma-separated
    const Object* firstObject = nullptr;  // the object arguments of SetShapeText and SetShapeVertices
    const Object* secondObject = nullptr;  // the root owner of SetShapeText

    // "Name(arguments)", or the name alone for a change mark.
    std::string Text() const { return name == "dirty" ? name : name + "(" + arguments + ")"; }
};

// Base is the write-back class recorded for: OfficeProtocolInfo, or a document kind's own one
// where the owner keeps that type (a presentation keeps a PPTInfo).
template <typename Base = OfficeProtocolInfo>
class RecordingProtocolInfoOf : public Base {
public:
    // Numbers are shown to 15 significant digits: 11 as "11", 0.5 as "0.5", π as 3.14159265358979.
    static std::string FormatValue(double value) {
        char text[40];
        std::snprintf(text, sizeof text, "%.15g", value);
        return text;
    }
    static std::string FormatValue(bool value) { return value ? "true" : "false"; }
    static std::string FormatValue(int32_t value) { return std::to_string(value); }
    static std::string FormatValue(uint32_t value) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X", value);
        return text;
    }
    static std::string FormatValue(uint16_t value) { return std::to_string(value); }

    void SetShapeFillType(TessaryObjectBase* s, int32_t v) override { note("SetShapeFillType", s, v); }
    void SetShapeFillColor(TessaryObjectBase* s, uint32_t v) override { note("SetShapeFillColor", s, v); }
    void SetShapeFillOpacity(TessaryObjectBase* s, double v) override { note("SetShapeFillOpacity", s, v); }
    void SetShapeHasLine(TessaryObjectBase* s, bool v) override { note("SetShapeHasLine", s, v); }
    void SetShapeLineColor(TessaryObjectBase* s, uint32_t v) override { note("SetShapeLineColor", s, v); }
    void SetShapeLineThickness(TessaryObjectBase* s, double v) override { note("SetShapeLineThickness", s, v); }
    void SetShapeLineStyle(TessaryObjectBase* s, int32_t v) override { note("SetShapeLineStyle", s, v); }
    void SetShapeLineOpacity(TessaryObjectBase* s, double v) override { note("SetShapeLineOpacity", s, v); }
    void SetLineStartArrow(TessaryObjectBase* s, int32_t v) override { note("SetLineStartArrow", s, v); }
    void SetLineEndArrow(TessaryObjectBase* s, int32_t v) override { note("SetLineEndArrow", s, v); }
    void SetLineStartArrowLength(TessaryObjectBase* s, double v) override { note("SetLineStartArrowLength", s, v); }
    void SetLineEndArrowLength(TessaryObjectBase* s, double v) override { note("SetLineEndArrowLength", s, v); }
    void SetLineStartArrowWidth(TessaryObjectBase* s, double v) override { note("SetLineStartArrowWidth", s, v); }
    void SetLineEndArrowWidth(TessaryObjectBase* s, double v) override { note("SetLineEndArrowWidth", s, v); }
    void SetShapeText(TessaryObjectBase* s, Object* document, Object* rootOwner) override {
        m_calls.push_back({"SetShapeText", s, "", document, rootOwner});
    }
    void SetShapeRotation(TessaryObjectBase* s, double v) override { note("SetShapeRotation", s, v); }
    void SetShapeAdjustedPosition(TessaryObjectBase* s, double x, double y) override {
        note("SetShapeAdjustedPosition", s, x, y);
    }
    void SetShapeAdjustedExtent(TessaryObjectBase* s, double w, double h) override {
        note("SetShapeAdjustedExtent", s, w, h);
    }
    void SetShapeFlipX(TessaryObjectBase* s, bool v) override { note("SetShapeFlipX", s, v); }
    void SetShapeFlipY(TessaryObjectBase* s, bool v) override { note("SetShapeFlipY", s, v); }
    void SetShapeType(TessaryObjectBase* s, int32_t v) override { note("SetShapeType", s, v); }
    void SetLineConnectorType(TessaryObjectBase* s, int32_t v) override { note("SetLineConnectorType", s, v); }
    void SetLineConnectionPoint(TessaryObjectBase* s, double v) override { note("SetLineConnectionPoint", s, v); }
    void SetTriangleApexRatio(TessaryObjectBase* s, double v) override { note("SetTriangleApexRatio", s, v); }
    void SetRectangleRoundedCorners(TessaryObjectBase* s, bool v) override { note("SetRectangleRoundedCorners", s, v); }
    void SetRectangleCornerRadiusRatio(TessaryObjectBase* s, double v) override {
        note("SetRectangleCornerRadiusRatio", s, v);
    }
    void SetRectangleTextBox(TessaryObjectBase* s, bool v) override { note("SetRectangleTextBox", s, v); }
    void SetComplexShapeType(TessaryObjectBase* s, const String* name) override {
        m_calls.push_back({"SetComplexShapeType", s, name ? name->toUTF8() : std::string("none")});
    }
    void SetShapeAdjustValue(TessaryObjectBase* s, double v) override { note("SetShapeAdjustValue", s, v); }
    void SetShapeGeometryValue(TessaryObjectBase* s, int32_t v, uint16_t id) override {
        note("SetShapeGeometryValue", s, v, id);
    }
    void SetShapePath(TessaryObjectBase* s, int32_t v) override { note("SetShapePath", s, v); }
    void SetShapeVertices(TessaryObjectBase* s, Object* vertices) override {
        m_calls.push_back({"SetShapeVertices", s, "", vertices});
    }
    void SetTextAlignment(TessaryObjectBase* s, int32_t v) override { note("SetTextAlignment", s, v); }
    void Output() override { m_calls.push_back({"Output", nullptr, ""}); }

    // What the owner adds when the shape marks it changed.
    void NoteDirty() { m_calls.push_back({"dirty", nullptr, ""}); }

    // The calls as "Name(arguments)" texts, change marks as "dirty".
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& call : m_calls) texts.push_back(call.Text());
        return texts;
    }
    void Clear() { m_calls.clear(); }

    std::vector<RecordedDrawingCall> m_calls;

private:
    template <typename... Values>
    void note(const char* name, TessaryObjectBase* shape, Values... values) {
        std::string arguments;
        ((arguments += (arguments.empty() ? "" : ", ") + FormatValue(values)), ...);
        m_calls.push_back({name, shape, arguments});
    }
};

using RecordingProtocolInfo = RecordingProtocolInfoOf<>;

// A presentation whose slide show records the write-back calls, with one slide of the slide list
// and one master to own shapes. Only the slide marks the presentation changed.
struct RecordingSlideShow {
    Ref<PresentationDocument> document = make<PresentationDocument>();
    Ref<RecordingProtocolInfoOf<PPTInfo>> info = make<RecordingProtocolInfoOf<PPTInfo>>();
    Ref<Slide> slide = make<Slide>(document.get());
    Ref<MasterSlideBase> master = make<MasterSlideBase>(document.get());

    RecordingSlideShow() { document->m_pPPTInfo = info; }
};

// A parentless group that answers the recording interface to its members and notes being marked
// changed in the interface's log, so a member's setter shows its calls and its change mark in one
// sequence.
class RecordingDrawingOwner : public TessaryObjectGroup {
public:
    RecordingDrawingOwner() : TessaryObjectGroup(nullptr, false), m_pInfo(make<RecordingProtocolInfo>()) {}
    OfficeProtocolInfo* GetProtocolInfo() const override { return m_pInfo.get(); }
    void SetParentDirty() override { m_pInfo->NoteDirty(); }

    RecordingProtocolInfo* Info() const { return m_pInfo.get(); }
    std::vector<std::string> Texts() const { return m_pInfo->Texts(); }
    void Clear() { m_pInfo->Clear(); }

private:
    Ref<RecordingProtocolInfo> m_pInfo;
};

}  // namespace tsr::testing
