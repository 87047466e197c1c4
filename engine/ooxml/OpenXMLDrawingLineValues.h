#pragma once
// What a DrawingML line element (a:ln) gives a shape, read once: the reader applies a theme's line
// style to every shape whose style refers to it, and keeps what the style resolved to rather than
// reading the same element again for each shape.
#include <cstdint>

namespace tsr::OpenXMLReaderWriter {

struct DrawingArrowheadValues {
    bool m_bPresent = false;
    int32_t m_iStyle = 0;
    double m_dWidth = 0.5;
    double m_dLength = 0.5;
};

struct DrawingLineValues {
    bool m_bHasLine = false;
    bool m_bHasThickness = false;
    double m_dThickness = 0.0;  // points
    bool m_bHasColor = false;
    uint32_t m_uiColor = 0;
    bool m_bHasDash = false;
    int32_t m_iDash = 0;
    DrawingArrowheadValues m_start;  // only lines take arrowheads
    DrawingArrowheadValues m_end;
};

}  // namespace tsr::OpenXMLReaderWriter
