// A VML path text (each byte one character) read into the outline of a 21600 × 21600 shape, the
// size of the VML coordinate space. The interpreter must end, give at least one path, and give
// only moves, lines, cubic curves and closes with finite coordinates; the same text on a flat
// shape draws nothing. The text is also taken apart argument by argument, which must empty it.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/TessaryPathPoint.h"
#include "engine/formats/docx/DOCXReaderWriter_Drawings.h"

namespace {

constexpr int32_t kVMLCoordinateSpace = 21600;

bool vmlPointIsSound(const tsr::TessaryPathPoint* point) {
    switch (point->m_type) {
        case tsr::TessaryPathPoint::kMove:
        case tsr::TessaryPathPoint::kLine:
        case tsr::TessaryPathPoint::kCubic:
        case tsr::TessaryPathPoint::kClose: break;
        default: return false;
    }
    for (double value : {point->m_x1_, point->m_y1_, point->m_x2_, point->m_y2_, point->m_x3_, point->m_y3_})
        if (!std::isfinite(value)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    std::u16string units(data, data + size);
    tsr::Ref<tsr::String> text = tsr::String::create(units);

    auto shape = tsr::make<tsr::TessaryComplexShape>(nullptr, nullptr);
    tsr::DOCXReaderWriter::SetupComplexShapePathFromPathString(shape.get(), text.get(), kVMLCoordinateSpace,
                                                               kVMLCoordinateSpace);
    if (shape->m_pPaths.empty()) std::abort();
    for (const auto& path : shape->m_pPaths)
        for (const auto& point : path->m_pPoints)
            if (!vmlPointIsSound(point.get())) std::abort();

    auto flat = tsr::make<tsr::TessaryComplexShape>(nullptr, nullptr);
    tsr::DOCXReaderWriter::SetupComplexShapePathFromPathString(flat.get(), text.get(), kVMLCoordinateSpace, 0);
    if (!flat->m_pPaths.empty()) std::abort();

    tsr::Ref<tsr::MutableString> arguments = tsr::MutableString::create();
    arguments->appendString(text.get());
    for (size_t taken = 0; arguments->length() > 0; ++taken) {
        const uint32_t before = arguments->length();
        tsr::DOCXReaderWriter::ExtractPathArgument(arguments.get(), nullptr);
        if (arguments->length() >= before || taken > size) std::abort();
    }
    return 0;
}
