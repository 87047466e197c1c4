#pragma once
// The presentation model built from a slide show's live records: slide size, masters, slides,
// their backgrounds and flags, and the notes pages attached to their slides.
#include <cstdint>
#include <vector>

#include "platform/foundation/Object.h"

namespace tsr {

class ColorStruct;
class DocumentContainer;
class OfficeArtCOLORREF;
class PPTInfo;
class PPTTraverser;
class PresentationDocument;
class SlideBase;
class SlideContainerBase;

namespace PPTHelper {

// Builds the document's model from the live records of its m_pPPTInfo and marks it clean.
void SetupPresentationDocument(PresentationDocument* document);
// The pictures of the "Pictures" stream, one per entry of the drawing group's blip store.
bool SetupImagesFromPicturesData(const uint8_t* bytes, uint32_t length, PPTInfo* info);
// Links the slide to the model master its slide atom names; none for a title master's id.
void SetupSlideMaster(SlideBase* slide, DocumentContainer* document, PresentationDocument* presentation);
// The master id under which the master container is listed, or 0.
uint32_t GetMasterIdRef(SlideContainerBase* container, DocumentContainer* document, PPTInfo* info);
// The background of the current slide (or notes page) from its container's background shape,
// unless the page follows its master's background.
void SetupSlideBackground(PPTTraverser* traverser, PresentationDocument* document);
void SetupSlideNotesBackground(PPTTraverser* traverser, PresentationDocument* document);
// The first live record that is the document container, or none.
DocumentContainer* GetDocumentContainer(PPTInfo* info);
// A model colour (0xRRGGBBFF) of a colour reference; a scheme index takes the scheme's colour at
// the index the red byte gives, when the scheme has one.
uint32_t GetColorFromOfficeArtCOLORREF(const OfficeArtCOLORREF* color, const std::vector<Ref<ColorStruct>>* scheme);

}  // namespace PPTHelper
}  // namespace tsr
