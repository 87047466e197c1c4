#include "app/drawing/PictureMetafilePlayer.h"

#include "Classes/UI/frames/ImageFrameView.h"
#include "app/drawing/UIEMFHelper.h"
#include "app/drawing/UIWMFHelper.h"
#include "engine/drawing/emf/EMFHelper.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/wmf/WMFHelper.h"
#include "engine/foundation/ErrorOb.h"

namespace tsr {

namespace {

Ref<graphics::Image> playPictureMetafile(int32_t type, const uint8_t* bytes, uint32_t length, Size imageSize) {
    Ref<ErrorOb> error = make<ErrorOb>();
    if (type == ImageAttributes1::EMF) {
        Ref<EMFObject> metafile = EMFHelper::ReadFromEMFData(bytes, length, error.get());
        return metafile ? UIEMFHelper::CGImageFromEMFObjectImageSize(metafile.get(), imageSize) : nullptr;
    }
    if (type == ImageAttributes1::WMF) {
        Ref<WMFObject> metafile = WMFHelper::ReadFromWMFData(bytes, length, error.get());
        return metafile ? UIWMFHelper::CGImageFromWMFObjectImageSize(metafile.get(), imageSize) : nullptr;
    }
    return nullptr;
}

const bool pictureMetafilePlayerRegistered = (RegisterPictureMetafilePlayer(), true);

}  // namespace

void RegisterPictureMetafilePlayer() { ImageFrameView::SetMetafilePlayer(playPictureMetafile); }

}  // namespace tsr
