#include "app/drawing/PictureMetafilePlayer.h"

#include "Classes/UI/frames/ImageFrameView.h"
#include "app/drawing/UIEMFHelper.h"
#include "app/drawing/UIWMFHelper.h"
#include "engine/drawing/emf/EMFHelper.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/wmf/WMFHelper.h"
#include "engine/drawing/wmf/WMFRecords.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/LittleEndian.h"

namespace tsr {

namespace {

// The kind of metafile the bytes hold, which wins over the kind the file named: packages are
// written that file an enhanced metafile under a Windows metafile's name and content type. An
// enhanced metafile opens with its header record (type 1) signed " EMF" at byte 40; a Windows
// metafile with the placeable header's key or a header of type 1 or 2 nine words long.
int32_t pictureMetafileKindOfBytes(int32_t named, const uint8_t* bytes, uint32_t length) {
    if (length >= 44 && LittleEndian::LoadDWord(bytes) == 1 && LittleEndian::LoadDWord(bytes + 40) == 0x464D4520)
        return ImageAttributes1::EMF;
    if (length >= 18) {
        const uint16_t kind = LittleEndian::LoadWord(bytes);
        if (LittleEndian::LoadDWord(bytes) == META_PLACEABLERecord::kKey ||
            ((kind == 1 || kind == 2) && LittleEndian::LoadWord(bytes + 2) == 9))
            return ImageAttributes1::WMF;
    }
    return named;
}

Ref<graphics::Image> playPictureMetafile(int32_t named, const uint8_t* bytes, uint32_t length, Size imageSize) {
    const int32_t type = pictureMetafileKindOfBytes(named, bytes, length);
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

// The records onto the context, their playback space stretched over the target as the bitmap
// would be: the same space the player's bitmap holds, at the target's size.
bool DrawPictureMetafile(int32_t named, const uint8_t* bytes, uint32_t length, Size imageSize,
                         graphics::Context* context, const Rect& target) {
    if (!context || !(target.size.width > 0) || !(target.size.height > 0)) return false;
    const int32_t type = pictureMetafileKindOfBytes(named, bytes, length);
    Ref<ErrorOb> error = make<ErrorOb>();
    double width = 0, height = 0;
    Ref<EMFObject> enhanced;
    Ref<WMFObject> windows;
    if (type == ImageAttributes1::EMF) {
        enhanced = EMFHelper::ReadFromEMFData(bytes, length, error.get());
        int64_t w = 0, h = 0;
        if (!enhanced || !UIEMFHelper::PlaybackSizeOfEMFObject(enhanced.get(), w, h)) return false;
        width = double(w), height = double(h);
    } else if (type == ImageAttributes1::WMF) {
        windows = WMFHelper::ReadFromWMFData(bytes, length, error.get());
        if (!windows) return false;
        const Size size = UIWMFHelper::PlaybackSizeOfWMFObject(windows.get(), imageSize);
        width = size.width, height = size.height;
    } else {
        return false;
    }
    if (!(width >= 1) || !(height >= 1)) return false;
    context->saveGState();
    context->translateCTM(target.origin.x, target.origin.y);
    context->scaleCTM(double(target.size.width) / width, double(target.size.height) / height);
    const bool played = enhanced ? UIEMFHelper::PlayEMFObjectInContext(context, enhanced.get())
                                 : UIWMFHelper::PlayWMFObjectInContext(context, windows.get(), imageSize);
    context->restoreGState();
    return played;
}

void RegisterPictureMetafilePlayer() {
    ImageFrameView::SetMetafilePlayer(playPictureMetafile);
    ImageFrameView::SetMetafileDrawer(DrawPictureMetafile);
}

}  // namespace tsr
