#pragma once
// The way in and out of the presentation model for binary slide-show files. Opening reads the
// file's records and builds the model (PPTHelper_Read.h); saving writes the kept records back
// (PPTHelper_Write.h).
#include <cstdint>

#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"

namespace tsr {

class AnimatedPropertyBase;
class Animation;
class ColorBase;
class BaseBinaryOutputStream;
class ErrorOb;
class ExtTimeNodeContainer;
class MapDoubleToObject;
class OfficeBinaryTraverserBase;
class PPTReadWriteHelper;
class PPTTraverser;
class PresentationDocument;
class PresentationUIInfo;
class Slide;
class SlideShowSlideInfoAtom;
class String;
class TessaryObjectBase;
class TessaryPath;
class TimeBehaviorContainer;
class TimeColorBehaviorAtom;
class TimeEffectBehaviorAtom;
class TimeRotationBehaviorAtom;
class TimeScaleBehaviorAtom;

namespace PPTReaderWriter {

// Apart from the password codes 0x8000 to 0x8003 that make the document item ask for a password.
inline constexpr int32_t kPPTErrorNotAvailable = 0x8011;

Ref<PresentationDocument> PresentationFromPPTFile(const String* path, ErrorOb* error, PresentationUIInfo* uiInfo);
Ref<PresentationDocument> PresentationFromPPTData(const Data* data, ErrorOb* error, PresentationUIInfo* uiInfo);
// ---- saving and new presentations: the writers refuse, with a reason in the error object, a
// document that holds no slide-show records (one read from a package) or was not read completely.
// The stream and data roads always write plain; the file road writes encrypted a document read
// encrypted and saved with a password.
Ref<PresentationDocument> NewPresentationForPPT();
bool PresentationToPPTFile(PresentationDocument* presentation, const String* path, ErrorOb* error,
                           PresentationUIInfo* uiInfo);
bool PresentationToPPTStream(PresentationDocument* presentation, BaseBinaryOutputStream* stream, ErrorOb* error,
                             PresentationUIInfo* uiInfo);
Ref<Data> PresentationToPPTData(PresentationDocument* presentation, ErrorOb* error, PresentationUIInfo* uiInfo);

// The notes master and the notes pages from the live notes containers. Slides and masters are
// looked up by id in maps of their own: a slide may carry an id of the masters' range, and must
// still never be taken for a master, nor a master for a slide. The container the document atom
// names as its notes master (else the first whose slide id names a main master) becomes the
// notes master, on the master its slide id names (failing that, the first master's id
// 0x80000000); every other container whose slide id names a slide becomes that slide's notes
// page. A container of an unknown slide stays out of the model; its record is kept.
void SetupPPTNotesSlideForSlides(PresentationDocument* document, PPTReadWriteHelper* state, PPTTraverser* traverser,
                                 MapDoubleToObject* slideIds, MapDoubleToObject* masterIds);
// ---- transitions and animations (PPTReaderWriter_Animation.cpp): read into the model while a
// slide's records are walked; no record is changed.

// The slide's transition from its slide-show atom: the slide holds it.
void ReadTransition_(SlideShowSlideInfoAtom* atom, Slide* slide);
// The same for the traverser's current slide when that is a slide. The traverser calls
// ReadTransition_ itself.
void ReadTransition(SlideShowSlideInfoAtom* atom, PPTTraverser* traverser);

// A node of a slide's animation timing tree, handed over as the slide's records are walked, before
// the node's own children. A node whose property list names a preset effect becomes one animation
// on the main timeline of the traverser's own current slide (none on a title master).
void ReadAnimationIfNeeded(ExtTimeNodeContainer* node, OfficeBinaryTraverserBase* traverser);
// Each adds at most one animation to the current slide's main timeline.
void ReadEntanceExitAnimation(ExtTimeNodeContainer* node, int32_t startType, int32_t presetClass, int32_t presetId,
                              int32_t subtype, PPTTraverser* traverser);
void ReadEmphasisAnimation(ExtTimeNodeContainer* node, int32_t startType, int32_t presetClass, int32_t presetId,
                           int32_t subtype, PPTTraverser* traverser);
void ReadMotionPathAnimation(ExtTimeNodeContainer* node, int32_t startType, int32_t presetClass, int32_t presetId,
                             int32_t subtype, PPTTraverser* traverser);
void ReadMediaCallPathAnimation(ExtTimeNodeContainer* node, int32_t startType, int32_t presetClass, int32_t presetId,
                                int32_t subtype, PPTTraverser* traverser);

// The behaviour of the node's first behaviour child (animate, colour, effect, motion, rotation,
// scale, set, command: the first it holds), or none.
TimeBehaviorContainer* GetTimeBehaviorContainer(ExtTimeNodeContainer* node);
// The slide's drawing object the behaviour targets, found by shape id in the traverser's map;
// none for a chart element, a sound, a page or a shape not in the map.
TessaryObjectBase* GetAnimatedShape(ExtTimeNodeContainer* node, TimeBehaviorContainer* behavior,
                                    PPTTraverser* traverser);
// Milliseconds: the longest duration of the behaviour children that count (an effect behaviour
// ends the walk); 1 reads as 0.
uint32_t GetAnimationDuration(ExtTimeNodeContainer* node);
// The atom of the first behaviour child that has that behaviour, or none.
TimeColorBehaviorAtom* GetTimeColorBehaviorAtom(ExtTimeNodeContainer* node);
TimeScaleBehaviorAtom* GetTimeScaleBehaviorAtom(ExtTimeNodeContainer* node);
TimeRotationBehaviorAtom* GetTimeRotationBehaviorAtom(ExtTimeNodeContainer* node);
TimeEffectBehaviorAtom* GetTimeEffectBehaviorAtom(ExtTimeNodeContainer* node);
// The number after "opacity:" in the first string with a colon of the first effect behaviour's
// property list; 0 when another name comes first, or no number follows.
double GetOpacityValue(ExtTimeNodeContainer* node);
// The path of the first motion behaviour, or none.
Ref<TessaryPath> GetAnimationPath(ExtTimeNodeContainer* node);
// A colour operand as a model colour (0xRRGGBBAA): an absolute colour, or a colour of the
// current slide's scheme; 0 for any other operand.
uint32_t GetColor(PPTTraverser* traverser, ColorBase* color);
// A target of a text range gives the property (a bare one when there is none) that range; the
// animation then holds the property, which may be none.
void ReadAnimatedTextInfoAndSetAnimatedProperty(Ref<AnimatedPropertyBase> property, TimeBehaviorContainer* behavior,
                                                Animation* animation);
// Sets the six fields and adds the animation to the main timeline of the traverser's own slide.
void SetAnimiation(Animation* animation, TessaryObjectBase* shape, int32_t startType, int32_t presetClass,
                   int32_t effect, int32_t direction, uint32_t duration, PPTTraverser* traverser);

// ---- the application's names for these operations (defined in Classes/TsrAdaptors.cpp)
Ref<PresentationDocument> documentFromData(const Data* data, ErrorOb* error, PresentationUIInfo* uiInfo);
Ref<Data> dataFromDocument(PresentationDocument* presentation, ErrorOb* error, PresentationUIInfo* uiInfo);

}  // namespace PPTReaderWriter
}  // namespace tsr
