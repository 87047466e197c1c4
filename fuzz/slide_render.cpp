// Presentation bytes (a package or a binary slide show) read and every slide drawn whole by the
// slide view at 256 x 192 points, into a bitmap: backgrounds, master objects, pictures,
// metafiles, tables and diagrams as the command line's export draws them. The view must leave the
// context's saved states balanced.
#include <cmath>
#include <cstdint>

#include "Classes/UI/frames/SingleSlideView.h"
#include "app/drawing/PictureMetafilePlayer.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "engine/presentation/SlideBase.h"
#include "fuzz/FuzzZipLimits.h"
#include "platform/graphics/DrawingContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (4u << 20)) return 0;
    tsr::fuzzing::LimitZipReads();
    tsr::RegisterPictureMetafilePlayer();
    tsr::Ref<tsr::Data> bytes = tsr::Data::create(data, size);
    tsr::Ref<tsr::ErrorOb> error = tsr::make<tsr::ErrorOb>();
    const bool package = size >= 2 && data[0] == 'P' && data[1] == 'K';
    tsr::Ref<tsr::PresentationDocument> deck =
        package ? tsr::PPTXReaderWriter::PresentationFromPPTXData(bytes.get(), error.get(),
                                                                  tsr::make<tsr::PresentationUIInfo>().get())
                : tsr::PPTReaderWriter::PresentationFromPPTData(bytes.get(), error.get(),
                                                                tsr::make<tsr::PresentationUIInfo>().get());
    if (!deck) return 0;
    const double w = deck->m_slideWidth;
    // The export refuses such a size before it draws.
    if (!(std::isfinite(w) && w > 0 && w <= 200)) return 0;
    tsr::Ref<tsr::SingleSlideView> view = tsr::make<tsr::SingleSlideView>(tsr::Rect{{0, 0}, {256, 192}});
    view->setSlideWidth(w);
    tsr::Ref<tsr::graphics::Context> context = tsr::graphics::CreateBitmapContext(256, 192);
    if (!context) __builtin_trap();
    for (const auto& slide : deck->GetSlides()) {
        if (!slide) continue;
        view->setPage(slide.get());
        view->drawSlideInContext(context.get());
        if (context->savedStateCount() != 0) __builtin_trap();
    }
    view->setPage(nullptr);
    return 0;
}
