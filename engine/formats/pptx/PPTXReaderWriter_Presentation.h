#pragma once
// The way in from slide-show packages: a package, plain or password-protected, read into a
// presentation that keeps it, and everything of each slide the model holds: its flags, the
// background its slide, layout or master gives, the layout's and master's own shapes, its shapes,
// its transition, its preset animations and its notes page.
//
// The model keeps no masters or layouts for a package: what a slide inherits is resolved into the
// slide while it is read. Shapes copied from the layout and master come first, marked as background
// objects (groups and graphic frames, for which the drawing reader returns no object, stay
// unmarked), then the slide's own. Only the slide's own shapes can be animated.
//
// The read operations catch whatever is raised beneath them and answer null; the only failures
// they name are a protected package without a password and a wrong password.
#include <cstdint>

#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class AnimatedColor;
class AnimatedEffect;
class AnimatedPropertyBase;
class AnimatedRotation;
class AnimatedScale;
class Animation;
class BaseBinaryInputStream;
class ErrorOb;
class MutableDictionary;
class OpenXMLSetupShapeHelper;
class PPTXDocument;
class PPTXPresentation;
class PPTXSlide;
class PPTXSlideBase;
class PresentationDocument;
class PresentationUIInfo;
class Slide;
class SlideBase;
class TessaryObjectBase;
class Transition;
class XMLTag;

namespace PPTXReaderWriter {

inline constexpr int32_t kPPTXErrorPasswordNeeded = 0x8000;
inline constexpr int32_t kPPTXErrorWrongPassword = 0x8002;
// A part the reading needed does not decompress or parse (the error's text names it and why), or
// breaks a limit the reader keeps.
inline constexpr int32_t kPPTXErrorDamaged = 0x8003;
inline constexpr int32_t kPPTXErrorUnsupported = 0x8004;

// Time-node lists and the shape search below them nest no deeper than this: the XML parser allows
// thousands of levels, and each level is a few frames of the walk. Office programs write a handful.
inline constexpr uint32_t kMaxTimeNodeDepth = 64;

// --- entry points ---------------------------------------------------------------------------
// One slide, linked to the one slide part of an empty package.
Ref<PresentationDocument> NewPresentationForPPTX();
// The information object's m_psPassword opens a protected package; it may be null for a plain one.
Ref<PresentationDocument> PresentationFromPPTXFile(const String* path, ErrorOb* error, PresentationUIInfo* uiInfo);
Ref<PresentationDocument> PresentationFromPPTXData(const Data* data, ErrorOb* error, PresentationUIInfo* uiInfo);
// A compound file (D0 CF) takes the protected road, anything else the zip road.
Ref<PresentationDocument> PresentationFromPPTXStream(BaseBinaryInputStream* stream, ErrorOb* error,
                                                     PresentationUIInfo* uiInfo);
Ref<PresentationDocument> PresentationFromUnencryptedPPTXStream(BaseBinaryInputStream* stream, ErrorOb* error,
                                                                PresentationUIInfo* uiInfo);
Ref<PresentationDocument> PresentationFromUnencryptedPPTXData(const Data* data, ErrorOb* error,
                                                              PresentationUIInfo* uiInfo);
// The password is asked for before the compound file is parsed; a wrong one is told apart from a
// decryption that yields nothing, which answers null without a code.
Ref<PresentationDocument> PresentationFromEncryptedPPTXStream(BaseBinaryInputStream* stream, ErrorOb* error,
                                                              PresentationUIInfo* uiInfo);
// Whether a package read from a zip archive holds a presentation part: a workbook or a document
// package reads as a package too.
bool PPTXDocumentHasPresentationPart(PPTXDocument* document);
// The presentation of a package already read from a zip archive, as the unencrypted road makes it
// after its read; the presentation keeps the package. Null when it holds no presentation or a
// reader raises. For a caller that read the package to learn what it holds.
Ref<PresentationDocument> PresentationFromReadPPTXPackage(PPTXDocument* package, PresentationUIInfo* uiInfo,
                                                          ErrorOb* error = nullptr);
// Raises what its readers raise; the entry points catch it.
Ref<PresentationDocument> PresentationFromPPTXDocument(PPTXDocument* document);

// Saving. A presentation that keeps a package saves it, into which every edit was written as it
// was made; one that came protected is sealed again under info's password with the scheme it came
// with and fresh keys; a plain one is saved plain whatever info holds. A presentation without a
// package (new, or read from a binary slide show) gets a new package made from its slides, which
// it keeps and later edits reach. A save that is made marks the document clean when info is null
// or asks for it. Failures answer false (null) and raise nothing. A file's package takes the main
// part's content type of its name's kind (a macro-enabled deck saved as ".pptx" becomes a plain
// presentation package); data keeps the kind the package has.
bool PresentationToPPTXFile(PresentationDocument* presentation, const String* path, ErrorOb* error,
                            PresentationUIInfo* uiInfo);
bool PresentationToEncryptedPPTXFile(PresentationDocument* presentation, const String* path, ErrorOb* error,
                                     PresentationUIInfo* uiInfo);
Ref<Data> PresentationToPPTXData(PresentationDocument* presentation, ErrorOb* error, PresentationUIInfo* uiInfo);
// A new slide part per model slide, in order, each filled by SetupPPTXSlideFromSlide, after the
// presentation part takes the model's slide size.
void SetupPPTXPresentationFromPresentation(PresentationDocument* document, PPTXPresentation* pptxPresentation);
// The model slide written into its new part: the hidden and background-graphics flags, the
// background, every shape, line and picture with its frame, fill, line, arrowheads, rotation, flips
// and text (group members at their places on the slide), and the notes. What a part made this way
// cannot hold (tables, charts, diagrams, transitions, animations, the grouping, master shapes) is
// named on the package (PPTXDocument::GetNotCarriedOver) rather than lost in silence.
void SetupPPTXSlideFromSlide(Slide* slide, PPTXSlide* pptxSlide);
// ---- the application's names for these operations (defined in Classes/TsrAdaptors.cpp)
Ref<PresentationDocument> documentFromData(const Data* data, ErrorOb* error, PresentationUIInfo* uiInfo);
Ref<Data> dataFromDocument(PresentationDocument* presentation, ErrorOb* error, PresentationUIInfo* uiInfo);
Ref<Data> PresentationToEncryptedPPTXData(PresentationDocument* presentation, ErrorOb* error,
                                          PresentationUIInfo* uiInfo);

// --- slides ---------------------------------------------------------------------------------
// A slide (flags, background, copied shapes, own shapes, transition, animations, notes) or a notes
// page (its hide-background-graphics flag and its shapes).
void SetupSlideFromPPTXSlide(SlideBase* slide, PPTXSlideBase* part);
// "showMasterSp" negated into the hide-background-graphics flag; absent, the flag stays.
void SetupSlideShowBackgroundGraphicsFromPPTXSlide(SlideBase* slide, PPTXSlideBase* part);
// "show" negated into the hidden flag; absent, the flag stays.
void SetupSlideHiddenFromPPTXSlide(Slide* slide, PPTXSlideBase* part);
// The first "p:bg" of the slide, its layout and the layout's master.
void SetupSlideBackgroundFromPPTXSlide(SlideBase* slide, PPTXSlideBase* part);
// "bgPr" with its own fill, else "bgRef" with the theme's fill style of its "idx" coloured by its
// colour element.
void SetupSlideBackground(PPTXSlideBase* part, SlideBase* slide, XMLTag* bgTag);
// The first picture, gradient or pattern fill of the holder, else its solid colour; no fill and
// unknown fills set nothing.
void DoSetupSlideBackground(PPTXSlideBase* part, SlideBase* slide, XMLTag* fillHolder, XMLTag* placeholderColorTag,
                            OpenXMLSetupShapeHelper* hook);
// The parent's non-placeholder shapes, the parent's own parent's first unless the parent says
// "showMasterSp" false.
void SetupSlideBackgroundImagesFromPPTXSlide(SlideBase* slide, PPTXSlideBase* part);
// The shape tree's shapes after those copied; the map receives the slide's shapes by their ids.
void SetupSlideObjectsFromPPTXSlide(SlideBase* slide, PPTXSlideBase* part, MutableDictionary* idMap);
void SetupPPTXNotesSlideForSlide(PPTXSlideBase* part, SlideBase* slide);

// --- transitions ----------------------------------------------------------------------------
// The root's "p:transition", else the one of its first alternate content's choice (whose
// "Requires" prefix names the extension's own elements and duration), else its fallback's. A
// transition element without children gives the slide none.
void AddPPTXTransitionToSlide(XMLTag* rootTag, Slide* slide);
Ref<Transition> ReadTransition(XMLTag* transitionTag, const String* prefix);

// --- animations -----------------------------------------------------------------------------
// "p:par" children are walked before "p:seq" children at every level; a node that becomes an
// animation is not walked further, any other node's child and sub lists are.
void SetupPPTXSlideAnimations(PPTXSlideBase* part, Slide* slide, MutableDictionary* idMap);
void SetupPPTXTimeNodeList(XMLTag* holderTag, PPTXSlideBase* part, Slide* slide, MutableDictionary* idMap,
                           uint32_t depth);
void SetupPPTXCommonTimeNodesChildElements(XMLTag* listTag, PPTXSlideBase* part, Slide* slide, MutableDictionary* idMap,
                                           uint32_t depth);
void SetupPPTXParallelTimeNode(XMLTag* nodeTag, PPTXSlideBase* part, Slide* slide, MutableDictionary* idMap,
                               uint32_t depth);
void SetupPPTXSequenceTimeNode(XMLTag* nodeTag, PPTXSlideBase* part, Slide* slide, MutableDictionary* idMap,
                               uint32_t depth);
void SetupPPTXCommonTimeNodePropertiesList(XMLTag* nodeTag, PPTXSlideBase* part, Slide* slide, MutableDictionary* idMap,
                                           uint32_t depth);
void SetupPPTXChildrenTimeNodeList(XMLTag* cTnTag, PPTXSlideBase* part, Slide* slide, MutableDictionary* idMap,
                                   uint32_t depth);
void SetupPPTXSubTimeNodesList(XMLTag* cTnTag, PPTXSlideBase* part, Slide* slide, MutableDictionary* idMap,
                               uint32_t depth);
// A preset effect on a shape the map knows, or null.
Ref<Animation> ReadAnimation(XMLTag* cTnTag, PPTXSlideBase* part, MutableDictionary* idMap);

// "entr" 0, "emph" 1, "exit" 2, "path" 3, "mediacall" 4, "verb" 5, anything else 0.
int32_t ReadPresetClassType(const String* text);
// "clickEffect" 0, "withEffect" 1, "afterEffect" 2, the group and sequence kinds alike; else 0.
int32_t ReadStartTypeAnimation(const String* text);
// The effect number of the preset, and its default direction where it has one.
int32_t DecodeAnimationEfectAndDirectionType(int32_t presetID, int32_t presetClass, int32_t* direction);
// A fly-in's "presetSubtype" as the model's direction.
void DecodeDirectionType(XMLTag* cTnTag, int32_t effect, int32_t presetClass, int32_t* direction);
// The animation object of the class, its duration from the behaviour the effect is built with, and
// the property some effects read from it.
Ref<Animation> GetAnimationWithSettings(PPTXSlideBase* part, XMLTag* childTnLstTag, int32_t presetClass,
                                        int32_t effect);

// The shape a behaviour's target names, its text range recorded on the collector.
TessaryObjectBase* GetAnimatedShapeAndReadAnimatedTextInfo(AnimatedPropertyBase* collector, XMLTag* cTnTag,
                                                           MutableDictionary* idMap);
TessaryObjectBase* ReadShapeAnimatedAndAnimatedTextFromChildrenTimeNodeList(AnimatedPropertyBase* collector,
                                                                            XMLTag* listTag, MutableDictionary* idMap,
                                                                            uint32_t depth);
TessaryObjectBase* ReadShapeAnimatedFromCommonTimeNodesChildElements(AnimatedPropertyBase* collector, XMLTag* listTag,
                                                                     MutableDictionary* idMap, uint32_t depth);
TessaryObjectBase* ReadShapeAnimatedFromParallelTimeNode(AnimatedPropertyBase* collector, XMLTag* parTag,
                                                         MutableDictionary* idMap, uint32_t depth);
TessaryObjectBase* ReadShapeAnimatedFromSequenceTimeNode(AnimatedPropertyBase* collector, XMLTag* seqTag,
                                                         MutableDictionary* idMap, uint32_t depth);
TessaryObjectBase* ReadShapeAnimatedFromSubTimeNodesList(AnimatedPropertyBase* collector, XMLTag* nodeTag,
                                                         MutableDictionary* idMap, uint32_t depth);
// Each behaviour through its "p:cBhvr".
TessaryObjectBase* ReadShapeAnimatedFromAnim(AnimatedPropertyBase* collector, XMLTag* tag, MutableDictionary* idMap);
TessaryObjectBase* ReadShapeAnimatedFromAnimClr(AnimatedPropertyBase* collector, XMLTag* tag, MutableDictionary* idMap);
TessaryObjectBase* ReadShapeAnimatedFromAnimMotion(AnimatedPropertyBase* collector, XMLTag* tag,
                                                   MutableDictionary* idMap);
TessaryObjectBase* ReadShapeAnimatedFromAnimEffect(AnimatedPropertyBase* collector, XMLTag* tag,
                                                   MutableDictionary* idMap);
TessaryObjectBase* ReadShapeAnimatedFromAnimRotation(AnimatedPropertyBase* collector, XMLTag* tag,
                                                     MutableDictionary* idMap);
TessaryObjectBase* ReadShapeAnimatedFromAnimScale(AnimatedPropertyBase* collector, XMLTag* tag,
                                                  MutableDictionary* idMap);
TessaryObjectBase* ReadShapeAnimatedFromCommonBehavior(AnimatedPropertyBase* collector, XMLTag* behaviorTag,
                                                       MutableDictionary* idMap);

// "dur" of the behaviour's "p:cBhvr"/"p:cTn": "indefinite" 0xFFFFFFFF, 1 read as 0, missing 0.
uint32_t ReadDurationFromCommonBehaviorAnimation(XMLTag* behaviorTag);
Ref<AnimatedColor> GetAnimatedColor(PPTXSlideBase* part, XMLTag* animClrTag, Animation* animation);
Ref<AnimatedColor> GetAnimatedColorBy(XMLTag* animClrTag, Animation* animation);
// The colour of a "p:from" or "p:to": a scheme colour through the part's map and theme, RGB or HSL.
uint32_t GetAnimatedColorInfo(PPTXSlideBase* part, XMLTag* colorTag);
Ref<AnimatedRotation> GetAnimatedRotationWithInfo(XMLTag* animRotTag, Animation* animation);
Ref<AnimatedScale> GetAnimatedScaleWithInfo(XMLTag* animScaleTag, Animation* animation);
Ref<AnimatedEffect> GetAnimatedEffectWithInfo(XMLTag* animEffectTag, Animation* animation);

}  // namespace PPTXReaderWriter
}  // namespace tsr
