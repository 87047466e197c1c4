// Hands XML text to the drawing reader as the slide part of a small fixed package (a layout, a
// master with its colour map, a theme with colour, format and font schemes, one picture and the
// slide's relationships to it, to an external target, to one above the package root and to a
// missing entry), read through the tests' slide hook. Every object made must be a drawn shape or
// a group, with finite boxes, rotations in [-pi, pi) and pictures only of bytes of the package's entries.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/containers/XMLHelper.h"
#include "engine/drawing/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "tests/support/drawing/DrawingMLSlideHook.h"
#include "tests/support/drawing/DrawingMLTestPackage.h"

namespace {

// A picture's bytes are those of an entry of the package, whatever the relationship's type.
void checkDrawingMLPicture(const tsr::ImageAttributes1* image) {
    if (!image || !image->m_pData_) return;
    static const std::set<std::string> kEntries = [] {
        std::set<std::string> entries;
        for (const auto& entry : tsr::testing::DrawingMLTestPackageEntries("<p:sld xmlns:p=\"p\"/>"))
            entries.insert(entry.second);
        return entries;
    }();
    const tsr::Data* bytes = image->m_pData_.get();
    if (!kEntries.count(std::string(reinterpret_cast<const char*>(bytes->bytes()), bytes->length()))) std::abort();
    if (image->m_uiOriginalWidth < 0 || image->m_uiOriginalHeight < 0) std::abort();
}

void checkDrawingMLObjects(const tsr::OpenXMLReaderWriter::DrawingObjectList& objects, uint32_t depth) {
    if (depth > tsr::OpenXMLReaderWriter::kMaxShapeTreeGroupNesting + 1) std::abort();
    for (const auto& object : objects) {
        if (!object) std::abort();
        const double rotation = object->GetRotation();
        if (!(rotation >= -3.1416 && rotation < 3.1416)) std::abort();
        if (auto* group = tsr::cast<tsr::TessaryObjectGroup>(object.get())) {
            checkDrawingMLObjects(group->GetSubObjects(), depth + 1);
            continue;
        }
        auto* shape = tsr::cast<tsr::TessaryGraphicObjectBase>(object.get());
        if (!shape) std::abort();
        double left = 0, top = 0, right = 0, bottom = 0;
        shape->GetExtent(&left, &top, &right, &bottom);
        if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom))
            std::abort();
        checkDrawingMLPicture(shape->GetFillStyle()->GetImage());
        if (auto* picture = tsr::cast<tsr::TessaryImage>(shape)) checkDrawingMLPicture(picture->GetImage());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 18)) return 0;
    static const tsr::Ref<tsr::OpenXMLDocument> package = tsr::testing::DrawingMLTestPackage("<p:sld xmlns:p=\"p\"/>");
    if (!package) std::abort();
    tsr::Ref<tsr::String> text = tsr::String::fromUTF8(std::string_view(reinterpret_cast<const char*>(data), size));
    tsr::Ref<tsr::XMLDocument> slide = tsr::XMLHelper::ParseXML(text, false, false);
    if (!slide) return 0;
    tsr::Ref<tsr::testing::DrawingMLSlideHook> hook =
        tsr::make<tsr::testing::DrawingMLSlideHook>(package.get(), tsr::testing::kDrawingMLTestSlidePath);
    hook->SetSlide(slide);
    checkDrawingMLObjects(hook->ReadShapeTree(nullptr), 0);
    return 0;
}
