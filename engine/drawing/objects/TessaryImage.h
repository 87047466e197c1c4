#pragma once
// A picture placed as a drawing object: its encoded bytes with their attributes and the crop of
// the picture inside its box. New bytes of a picture read from a binary slide show are written
// into the show's picture store as well.
#include <cstdint>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"

namespace tsr {

class OfficeArtFBSE;

class TessaryImage : public TessaryGraphicObjectBase {
public:
    explicit TessaryImage(Object* parent);
    ~TessaryImage() override;

    Ref<TessaryObjectBase> GetObjectCopy() const override { return make<TessaryImage>(m_pParent); }
    void setContent(TessaryObjectBase* target) const override;
    void setContent_(TessaryObjectBase* target) const override;

    ImageAttributes1* GetImage() const { return m_image.get(); }
    // Shares the attributes with whoever else holds them; none leaves the picture without.
    void SetImage(ImageAttributes1* image);
    // A copy of length bytes from offset.
    void SetData(const uint8_t* bytes, uint32_t offset, uint32_t length);
    // The whole file, its type, and the file's name as the description; a file that cannot be read
    // whole raises the read error and leaves the picture as it was. Marks nothing changed.
    void SetDataFromFile_(const String* path, int32_t pictureType);
    void SetDataFromFile(const String* path, int32_t pictureType);
    void SetDataFromFileEx_(Data* data, int32_t pictureType);
    void SetDataFromFileEx(Data* data, int32_t pictureType);
    // Run after new bytes were stored: the type follows the PNG signature, the bytes go to the
    // kept records, and the owner is marked changed.
    void DataSet();

    bool IsCropped() const;
    void GetCropInfo(double* left, double* top, double* right, double* bottom) const;

    uint32_t GetLength() const override;
    // The record length is checked against the bytes left before a buffer is made for it.
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

    Ref<ImageAttributes1> m_image;
    double m_cropLeftPercentage = 0;
    double m_cropTopPercentage = 0;
    double m_cropRightPercentage = 0;
    double m_cropBottomPercentage = 0;
    // The stand-in picture of an embedded object (a .doc shape flagged as an object's): a page
    // prints it as the bitmap the screen shows, as LibreOffice prints such previews, not as its
    // metafile's records. Not saved: the file's shape says it again.
    bool m_isObjectPreview = false;
    // The blip-store entry of the picture record read from, not held: the document keeps it.
    OfficeArtFBSE* m_pOfficeArtFBSE = nullptr;

protected:
    void DoSetupPaths() override;

private:
    void copyPictureInto(TessaryImage* target) const;
};

}  // namespace tsr
