#pragma once
// The slide show's write-back object, which owns the document's read/write state and gives the
// shape containers the records build for new drawing objects the slide-show format's client
// records.
#include <cstdint>

#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/presentation/PresentationUIInfo.h"

namespace tsr {

class DocumentContainer;
class OfficeArtSpContainer;
class OfficeArtSpgrContainerFileBlock;
class PPTReadWriteHelper;
class SmallRectStruct;

class PPTInfo : public OfficeProtocolInfo {
public:
    // A new slide-show read/write state, and the options the presentation is opened or made with
    // (none allowed).
    void init(PresentationUIInfo* uiInfo);

    // --- client records of new shape containers ----------------------------------------------
    // An anchor of zeros: the shape's bounds are written after it, by the anchor setters.
    void SetupClientAnchor(OfficeArtSpContainer* container) override;
    // The "___PPT9" programmable tag every new rectangle and triangle carries.
    void SetupClientData(OfficeArtSpContainer* container) override;
    // A text box of type "other".
    void SetupClientTextBox(OfficeArtSpContainer* container) override;
    Ref<OfficeArtSpgrContainerFileBlock> CreateOfficeArtSpgrContainerFileBlock() override;
    // A text box of the type with no characters: its runs cover the one character that ends an
    // empty text, so the text itself can come later.
    void SetupClientTextBox(OfficeArtSpContainer* container, int32_t textType);
    // The placeholder atom of the shape type (its position the state's next one), or for the
    // notes page's slide number (29) the header-and-footer placeholder record.
    void SetupClientDataPlaceholder(OfficeArtSpContainer* container, int32_t placeholderShapeType,
                                    PPTReadWriteHelper* state);
    // None for a slide image (10, 16), a notes text box for a notes body (11, 17), else a box of
    // type "other", which for the notes page's slide number (29) holds its slide-number field.
    void SetupPlaceholderClientTextBox(OfficeArtSpContainer* container, int32_t placeholderShapeType);
    static Ref<SmallRectStruct> CreateSmallRect(int16_t top, int16_t left, int16_t right, int16_t bottom);
    // The first live record that is the document container, or none.
    DocumentContainer* GetDocumentContainer() const;

    // What the presentation was opened with (its password among it), for saving it again.
    Ref<PresentationUIInfo> m_pPresentationUIInfo;
};

}  // namespace tsr
