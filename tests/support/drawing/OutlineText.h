#pragma once
// Outline paths as text, one element at a time with four decimals (M, L and A with its flags e and
// d, Z; paths separated by " | "), and a check that every number of an outline is finite.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/drawing/objects/TessaryPathPoint.h"

namespace tsr::testing {

// Four decimals: the precision the regular polygons' corners are published to.
inline std::string outlineNumber(double v) {
    if (std::fabs(v) < 5e-5) v = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

inline std::string outlineText(const TessaryPathList& paths) {
    std::string text;
    for (const auto& path : paths) {
        if (!text.empty()) text += " | ";
        for (uint32_t i = 0; i < path->GetPathPointCount(); ++i) {
            const TessaryPathPoint* p = path->GetPathPoint(i);
            if (i) text += ' ';
            switch (p->m_type) {
                case TessaryPathPoint::kMove:
                case TessaryPathPoint::kLine:
                    text += (p->m_type == TessaryPathPoint::kMove ? "M(" : "L(") + outlineNumber(p->m_x1_) + "," +
                            outlineNumber(p->m_y1_) + ")";
                    break;
                case TessaryPathPoint::kArc:
                    text += "A(" + outlineNumber(p->m_wR_) + "," + outlineNumber(p->m_hR_) + "," +
                            outlineNumber(p->m_stAng) + "," + outlineNumber(p->m_swAng) + (p->m_bEqR ? ",e" : ",-") +
                            (p->m_bDir ? ",d)" : ",-)");
                    break;
                case TessaryPathPoint::kClose: text += "Z"; break;
                default: text += "?";
            }
        }
    }
    return text;
}

inline bool outlineIsFinite(const TessaryPathList& paths) {
    for (const auto& path : paths)
        for (uint32_t i = 0; i < path->GetPathPointCount(); ++i) {
            const TessaryPathPoint* p = path->GetPathPoint(i);
            for (double v : {p->m_x1_, p->m_y1_, p->m_x2_, p->m_y2_, p->m_x3_, p->m_y3_, p->m_wR_, p->m_hR_, p->m_stAng,
                             p->m_swAng})
                if (!std::isfinite(v)) return false;
        }
    return true;
}

}  // namespace tsr::testing
