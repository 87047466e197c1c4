/*
 * Setters on a shape owned by RecordingOwner reach the document through GetProtocolInfo, whose
 * recorder turns each overridden call into a line such as "SetShapeFlipX(true)". SetParentDirty
 * adds "dirty" to the same vector, so one list shows whether the document was told before or after
 * the owner was marked changed. The shape argument is dropped, so the log does not tell two shapes
 * apart.
 */
#pragma once
// A write-back interface that records the calls it receives, and a group to own shapes that hands
// it out and records being marked changed, so a test sees what a setter told the document and in
// which order.
#include <string>
#include <vector>

#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeProtocolInfo.h"

namespace tsr::testing {

class RecordingProtocolInfo : public OfficeProtocolInfo {
public:
    explicit RecordingProtocolInfo(std::vector<std::string>& log) : m_log(log) {}

    void SetLineStartArrow(TessaryObjectBase*, int32_t v) override { note("SetLineStartArrow", v); }
    void SetLineEndArrow(TessaryObjectBase*, int32_t v) override { note("SetLineEndArrow", v); }
    void SetLineStartArrowLength(TessaryObjectBase*, double v) override { note("SetLineStartArrowLength", v); }
    void SetLineEndArrowLength(TessaryObjectBase*, double v) override { note("SetLineEndArrowLength", v); }
    void SetLineStartArrowWidth(TessaryObjectBase*, double v) override { note("SetLineStartArrowWidth", v); }
    void SetLineEndArrowWidth(TessaryObjectBase*, double v) override { note("SetLineEndArrowWidth", v); }
    void SetLineConnectionPoint(TessaryObjectBase*, double v) override { note("SetLineConnectionPoint", v); }
    void SetTriangleApexRatio(TessaryObjectBase*, double v) override { note("SetTriangleApexRatio", v); }
    void SetRectangleRoundedCorners(TessaryObjectBase*, bool v) override { note("SetRectangleRoundedCorners", v); }
    void SetRectangleCornerRadiusRatio(TessaryObjectBase*, double v) override {
        note("SetRectangleCornerRadiusRatio", v);
    }
    void SetRectangleTextBox(TessaryObjectBase*, bool v) override { note("SetRectangleTextBox", v); }
    void SetShapeFlipX(TessaryObjectBase*, bool v) override { note("SetShapeFlipX", v); }
    void SetShapeFlipY(TessaryObjectBase*, bool v) override { note("SetShapeFlipY", v); }

private:
    template <typename T>
    void note(const char* name, T value) {
        // Builds the whole entry before adding it, so the log holds one string for each call.
        std::string text = name;
        text += "(";
        // A bool would otherwise print as 1 or 0. Doubles go through std::to_string with six
        // decimals, so 0.25 is logged as "(0.250000)" and expectations have to spell it that way.
        if constexpr (std::is_same_v<T, bool>) text += value ? "true" : "false";
        else text += std::to_string(value);
        m_log.push_back(text + ")");
    }
    // A reference, so the vector has to outlive the recorder.
    std::vector<std::string>& m_log;
};

class RecordingOwner : public TessaryObjectGroup {
public:
    // m_info is given a reference to m_log, which is declared first and so is built before it and
    // destroyed after it; keep that order.
    RecordingOwner() : TessaryObjectGroup(nullptr, false), m_info(make<RecordingProtocolInfo>(m_log)) {}
    OfficeProtocolInfo* GetProtocolInfo() const override { return m_info.get(); }
    void SetParentDirty() override { m_log.push_back("dirty"); }

    std::vector<std::string> m_log;

private:
    Ref<RecordingProtocolInfo> m_info;
};

}  // namespace tsr::testing
