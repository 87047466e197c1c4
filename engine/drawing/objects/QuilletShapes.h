/*
 * Specialises the common graphic object for five shapes by overriding its hooks for copying,
 * streaming, handles and outlines. Setters ending in an underscore change just the object, while
 * their plain twins also mark the parent dirty and, for the rectangle and triangle, write to the
 * protocol info. GetObjectCopy supplies a new shape of the same class, and setContent or
 * setContent_ carries the attributes over. A shape that adds fields to the stream raises GetLength
 * by the bytes its own Read and Write handle.
 */
#pragma once
// The five simple drawn shapes, each with at most a few attributes of its own, their setters,
// copies, stream parts, parameter handle and outline; and a visitor that does nothing.
#include <cstdint>

#include "engine/drawing/objects/TessaryGraphicObjectBase.h"

namespace tsr {

// Both hooks are empty, so a subclass overrides only the one it needs.
class QuilletDocumentTraverseHelper : public Object {
public:
    virtual void NodeStart(TessaryObjectBase*) {}
    virtual void NodeEnd(TessaryObjectBase*) {}
};

// Has no attributes of its own, so the base's copying, handles and stream form serve it unchanged.
class QuilletEllipse final : public TessaryGraphicObjectBase {
public:
    explicit QuilletEllipse(Object* parent) : TessaryGraphicObjectBase(parent) {}
    // Passes on the parent alone; the contents have to be copied in a separate step.
    Ref<TessaryObjectBase> GetObjectCopy() const override { return make<QuilletEllipse>(m_pParent); }

protected:
    void DoSetupPaths() override;
};

// Can be plain, rounded or a text box. The full setters keep the last two apart; the underscore
// setters, Read and direct writes to the fields do not check.
class QuilletRectangle final : public TessaryGraphicObjectBase {
public:
    explicit QuilletRectangle(Object* parent) : TessaryGraphicObjectBase(parent) {}

    void SetupFromShape(TessaryGraphicObjectBase* source, uint32_t mask) override;
    bool GetHasCornerRadius() const { return m_bHasCornerRadius; }
    // Answers 0 for square corners even when the field still holds a ratio, as it does after a
    // rounded rectangle becomes a text box.
    double GetCornerRadiusRatio() const { return m_bHasCornerRadius ? m_dCornerRadiusRatio : 0; }
    // In document units: the shorter side times the ratio; 0 for square corners.
    double GetCornerRadius() const;
    // A rectangle is either rounded or a text box through these setters, never both.
    void SetCornerRadiusRatio(bool rounded, double ratio);
    // The ratio is held to 0 ... 0.5.
    void SetCornerRadiusRatio_(bool rounded, double ratio);
    bool IsTextBox() const { return m_bTextBox; }
    void SetTextBox(bool flag);
    // Leaves the rounded flag alone, so the caller must clear that one itself when turning a
    // rectangle into a text box.
    void SetTextBox_(bool flag) { m_bTextBox = flag; }

    Ref<TessaryObjectBase> GetObjectCopy() const override { return make<QuilletRectangle>(m_pParent); }
    void setContent(TessaryObjectBase* target) const override;
    void setContent_(TessaryObjectBase* target) const override;
    void SetupHandles() override;
    // Rounded flag, ratio and text box flag: 1 + 8 + 1 bytes.
    uint32_t GetLength() const override { return TessaryGraphicObjectBase::GetLength() + 10; }
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

    bool m_bHasCornerRadius = false;
    // A fraction of the shorter side. It has a meaning only while m_bHasCornerRadius is set.
    double m_dCornerRadiusRatio = 0;
    bool m_bTextBox = false;

protected:
    void DoSetupPaths() override;
};

class QuilletTriangle final : public TessaryGraphicObjectBase {
public:
    explicit QuilletTriangle(Object* parent) : TessaryGraphicObjectBase(parent) {}

    void SetupFromShape(TessaryGraphicObjectBase* source, uint32_t mask) override;
    // The apex's x coordinate in the unflipped frame: left + width x ratio.
    double GetApexOffset() const;
    // Takes a distance from the frame's left edge, not a coordinate.
    void SetApexOffset(double offset);
    // Divides by the width at the time of the call, so the frame must be set first; a later change
    // of width keeps the ratio, not the distance.
    void SetApexOffset_(double offset);
    double GetApexRatio() const { return m_dApexRatio; }
    void SetApexRatio(double ratio);
    // Has no limits: a ratio below 0 or above 1 puts the apex outside the frame.
    void SetApexRatio_(double ratio) { m_dApexRatio = ratio; }

    Ref<TessaryObjectBase> GetObjectCopy() const override { return make<QuilletTriangle>(m_pParent); }
    void setContent(TessaryObjectBase* target) const override;
    void setContent_(TessaryObjectBase* target) const override;
    void SetupHandles() override;
    uint32_t GetLength() const override { return TessaryGraphicObjectBase::GetLength() + 8; }
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

    // 0 puts the apex at the left edge, 0.5 in the middle and 1 at the right edge.
    double m_dApexRatio = 0;

protected:
    void DoSetupPaths() override;
};

// Keeps its slant as a distance, not a ratio, so widening the shape leaves the distance as it was
// and makes the slant a smaller part of the width.
class QuilletParallelogram : public TessaryGraphicObjectBase {
public:
    explicit QuilletParallelogram(Object* parent) : TessaryGraphicObjectBase(parent) {}

    bool GetSlantedRight() const { return m_bSlantedRight; }
    void SetSlantedRight(bool flag);
    void SetSlantedRight_(bool flag) { m_bSlantedRight = flag; }
    double GetSlantDistance() const { return m_slantDistance; }
    void SetSlantDistance(double distance);
    void SetSlantDistance_(double distance) { m_slantDistance = distance; }

    Ref<TessaryObjectBase> GetObjectCopy() const override { return make<QuilletParallelogram>(m_pParent); }
    void setContent(TessaryObjectBase* target) const override;
    void setContent_(TessaryObjectBase* target) const override;
    void SetupHandles() override;
    // Every flip of the box, either way, turns the slant direction over.
    void SetLeftPosition(double v, double* left, double* top, double* right, double* bottom, bool* flipped) override;
    void SetRightPosition(double v, double* left, double* top, double* right, double* bottom, bool* flipped) override;
    void SetTopPosition(double v, double* left, double* top, double* right, double* bottom, bool* flipped) override;
    void SetBottomPosition(double v, double* left, double* top, double* right, double* bottom, bool* flipped) override;
    // Direction flag, slant distance and the inherited background flag: 1 + 8 + 1 bytes.
    uint32_t GetLength() const override { return TessaryGraphicObjectBase::GetLength() + 10; }
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

    bool m_bSlantedRight = true;
    // In the same units as the width, and without a sign: the direction is in m_bSlantedRight.
    double m_slantDistance = 0;

protected:
    void DoSetupPaths() override;

private:
    // The four edge setters share this. It accepts null, for callers that do not ask about
    // crossings.
    void turnSlantOnCrossing(const bool* crossed);
    void copySlantInto(TessaryObjectBase* target) const;
};

class QuilletPolygon : public TessaryGraphicObjectBase {
public:
    explicit QuilletPolygon(Object* parent) : TessaryGraphicObjectBase(parent) {}
    // Replaces the default of five sides; the number is not checked.
    static Ref<QuilletPolygon> initWithSides(Object* parent, uint32_t sides);

    void SetupFromShape(TessaryGraphicObjectBase* source, uint32_t mask) override;
    uint32_t GetSides() const { return m_uiSides; }
    void SetSides(uint32_t sides);
    void SetSides_(uint32_t sides) { m_uiSides = sides; }
    double GetEdgeSinkRatio() const { return m_dEdgeSinkRatio; }
    void SetEdgeSinkRatio(double ratio);
    void SetEdgeSinkRatio_(double ratio) { m_dEdgeSinkRatio = ratio; }

    // Hands the side count over at once, so a copy of a hexagon has six sides even before its
    // contents are copied.
    Ref<TessaryObjectBase> GetObjectCopy() const override { return initWithSides(m_pParent, m_uiSides); }
    void setContent(TessaryObjectBase* target) const override;
    void setContent_(TessaryObjectBase* target) const override;
    void SetupHandles() override;
    // The stream keeps the low 16 bits of the count of sides.
    uint32_t GetLength() const override { return TessaryGraphicObjectBase::GetLength() + 11; }
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

    // Decides whether SetupHandles offers the sides handle. It does not hold back SetSides, which
    // changes the count regardless.
    bool m_bAllowChangeOfSides = false;
    // 32 bits in memory but 16 in the stream, so a count above 65535 does not survive saving.
    uint32_t m_uiSides = 5;
    double m_dEdgeSinkRatio = 0;

protected:
    void DoSetupPaths() override;

private:
    // Shared by setContent and setContent_, which differ only in the base copy they run first.
    void copySidesInto(TessaryObjectBase* target) const;
};

}  // namespace tsr
