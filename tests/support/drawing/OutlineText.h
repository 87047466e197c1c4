#pragma once
// Outline paths as text, one element at a time with four decimals (M, L and A with its flags e and
// d, Z; paths separated by " | "), and a check that every number of an outline is finite. And the
// same in the notation of the preset tables: M x,y; L x,y; C and Q their pairs; A wR,hR st,sw with
// e and d after the A for the equal-radii and direction flags; Z; points apart by "; ", paths by
// " | ", numbers in six significant digits with a value below 1e-12 as 0.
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

inline std::string notationNumber(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::fabs(v) < 1e-12 ? 0.0 : v);
    return text;
}

inline std::string outlineNotation(const TessaryPath& path) {
    std::string text;
    auto pair = [](double x, double y) { return notationNumber(x) + "," + notationNumber(y); };
    for (uint32_t i = 0; i < path.GetPathPointCount(); ++i) {
        const TessaryPathPoint* p = path.GetPathPoint(i);
        if (i) text += "; ";
        switch (p->m_type) {
            case TessaryPathPoint::kMove: text += "M " + pair(p->m_x1_, p->m_y1_); break;
            case TessaryPathPoint::kLine: text += "L " + pair(p->m_x1_, p->m_y1_); break;
            case TessaryPathPoint::kArc:
                text += std::string("A") + (p->m_bEqR ? "e" : "") + (p->m_bDir ? "d" : "") + " " +
                        pair(p->m_wR_, p->m_hR_) + " " + pair(p->m_stAng, p->m_swAng);
                break;
            case TessaryPathPoint::kCubic:
                text +=
                    "C " + pair(p->m_x1_, p->m_y1_) + " " + pair(p->m_x2_, p->m_y2_) + " " + pair(p->m_x3_, p->m_y3_);
                break;
            case TessaryPathPoint::kQuadratic:
                text += "Q " + pair(p->m_x1_, p->m_y1_) + " " + pair(p->m_x2_, p->m_y2_);
                break;
            case TessaryPathPoint::kClose: text += "Z"; break;
            default: text += "?";
        }
    }
    return text;
}

inline std::string outlineNotation(const TessaryPathList& paths) {
    std::string text;
    for (const auto& path : paths) text += (text.empty() ? "" : " | ") + outlineNotation(*path);
    return text;
}

}  // namespace tsr::testing
