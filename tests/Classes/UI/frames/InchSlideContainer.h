#pragma once
// A slide's container for the frame-view tests: top-level, one logical unit an inch, its points
// per inch from its width and the slide's, and its scale (which its children take, and with it
// their line widths in points) that number over 72, as a slide view has it.
#include "Classes/UI/frames/FloatingItemContainerView.h"

namespace tsr::testing {

class InchSlideContainer : public FloatingItemContainerView {
public:
    InchSlideContainer(const Rect& frame, double slideWidth)
        : FloatingItemContainerView(frame), m_pointsPerInch(frame.size.width / slideWidth) {
        setTopLevelView(true);
        setScaleFactor(float(m_pointsPerInch / 72));
    }
    float UnitFromLogicalUnit(double value) const override { return float(value * m_pointsPerInch); }
    double LogicalUnitFromUnit(float value) const override { return double(value) / m_pointsPerInch; }
    double pointsPerInch() const { return m_pointsPerInch; }

private:
    double m_pointsPerInch;
};

}  // namespace tsr::testing
