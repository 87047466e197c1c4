#pragma once
// The walks over a list of paragraph objects that paragraphs, revisions and fields share: which
// object or run an offset finds, where an object starts, the runs counted by index, splitting a
// run where it is held, making a new run in a list, and removing objects from an offset on.
// Offsets count glyphs over the list.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/formats/docx/DOCXRun.h"
#include "platform/foundation/Array.h"

namespace tsr {
class DOCXDocument;
class ObjectRef;
}

namespace tsr::DOCXHelper {

// The list a holder of paragraph objects keeps: a paragraph's objects, a revision's objects, a
// field's runs; none for any other object (and for a paragraph that has not listed its objects).
MutableArray* paragraphObjectListOf(DOCXBaseChildObject* holder);

// The first object that starts at the offset or ends after it, with its start; with after, the
// next such object after that one. Zero-length objects lying at the offset come first.
DOCXParagraphObject* paragraphObjectAtOffsetIn(const Array* list, uint32_t offset, uint32_t* start,
                                               DOCXParagraphObject* after);
// The run at the offset, through fields and insertions; deletions and zero-length objects are
// stepped over.
DOCXRun* runAtOffsetIn(const Array* list, uint32_t offset, uint32_t* start, DOCXParagraphObject* after);

// The run that holds the glyph at the offset, with its start: runs, fields and insertions of no
// glyphs never do.
DOCXRun* runHoldingGlyphIn(const Array* list, uint32_t offset, uint32_t* start);

// Whether the run is a complex field's character of the type ("begin", "separate", "end").
bool isFldCharOfType(DOCXRun* run, const char16_t* type);

// The run sequence: the runs in document order through fields and insertions; the runs of
// deletions and the markers are not in it.
uint32_t runCountIn(const Array* list);
DOCXRun* runAtIndexIn(const Array* list, uint32_t index);
std::vector<DOCXRun*> runSequenceIn(const Array* list);

// The index in the list that directly holds the object (owner's list, a nested revision's or, with
// throughFields, a field's), that list's owner going to the holder; -1 when it is not inside.
int32_t nestedIndexIn(const Array* list, DOCXBaseChildObject* owner, const Object* object, ObjectRef* holder,
                      bool throughFields);

// The glyph start of the object in the list, or inside a revision or field of it; all bits set
// when it is in neither.
uint32_t paragraphObjectOffsetIn(const Array* list, const DOCXParagraphObject* object);

// Splits a run of the holder's list at the text index (DOCXRun::splitOff) and lists the new run
// right after it; none when the run's element is not under searchRoot.
Ref<DOCXRun> splitHeldRun(DOCXBaseChildObject* holder, DOCXRun* run, uint32_t index, XMLTag* searchRoot,
                          bool keepTextElementName);

// A new empty run of the holder, listed at the index (appended at or past the count), with a new
// "r" element in the holder's prefix placed right before the element of the object that follows
// it in the list, else last in holderElement. The list keeps the run.
DOCXRun* newRunInList(DOCXBaseChildObject* holder, MutableArray* list, XMLTag* holderElement, uint32_t index);

// Gives every "r" of the element (and of its hyperlinks, simple fields and revisions, at any
// depth) that holds several content children (text, tab, break, field character or instruction,
// hyphen, symbol, drawing, reference) one "r" per content child, each with a copy of the run's
// properties and attributes. A run counts and shows only its first content child, so the others
// would otherwise never reach the model and would be lost with the run.
void splitRunsOfSeveralContents(XMLTag* element, std::u16string_view prefix);

// Whether the "w:drawing" places a DrawingML group ("wpg:wgp"), inline or anchored.
bool drawingPlacesGroup(const XMLTag* drawing);
// Whether the "w:drawing" of an alternate content's choice is read in place of its fallback: a
// DrawingML group, inline or anchored, or an anchored DrawingML shape ("wps:wsp"), whose VML
// fallback loses its placing, fill and rotation.
bool drawingReadAsDrawingML(const XMLTag* drawing);
// Puts in place of each "mc:AlternateContent" among the element's children (and those of its
// hyperlinks, simple fields and revisions, at any depth) the children of the branch it is read as:
// the first choice, unless one of its runs holds a drawing that is not read as DrawingML
// (drawingReadAsDrawingML) and there is a fallback, whose VML keeps what the model reads of it
// (the rule a run's own alternate content follows). Without this, text that stands in a
// paragraph's alternate content rather than in a run's would be on no page and in no text.
void readAlternateContentsInPlace(XMLTag* element, std::u16string_view prefix);
// Puts in place of each hyperlink inside another hyperlink among the element's children (and
// those of its hyperlinks, simple fields and revisions, at any depth) the inner link's children,
// so that its runs are the outer link's: a link holds runs and revisions only, and the inner
// link's text was on no page and in no text. The outer link's target is the text's.
void readNestedHyperlinksInPlace(XMLTag* element, std::u16string_view prefix, bool insideLink = false);
// A plain-text content control bound to data (w:dataBinding with w:text) shows the value its
// path selects in the package's store: its first run of text takes the value, its other runs of
// text are taken out of the content. A binding that selects no element of text alone, or a
// path of another form than steps of names and positions, leaves the content as the file holds
// it. (DOCXDocument_DataBinding.cpp)
void showDataBinding(XMLTag* control, XMLTag* content, std::u16string_view prefix, DOCXDocument* package);

// Where the element of one of a holder's objects lies: among the holder element's children or,
// for the runs of an inline content control that a paragraph reads as its own, among those of
// the control's content, at any depth of controls (matched in the holder element's prefix). Sets
// the index there; none when the element is in neither.
XMLTag* parentElementIn(XMLTag* holderElement, const XMLTag* element, int32_t* index);
// Takes the element out of wherever parentElementIn finds it, without ending it.
Ref<XMLTag> detachElementIn(XMLTag* holderElement, XMLTag* element);
// Moves the element and every later sibling, and what follows the inline content controls
// around it, to the end of target, in order. A control the move cuts keeps its first part and
// a copy of its properties, without the id, holds the rest in target; one that would be left
// empty moves whole. False, nothing moved, when the element is not under source.
bool moveElementsFrom(XMLTag* source, XMLTag* element, XMLTag* target);

// Takes a child out of the list and its element out of holderElement's children, after letting it
// delete its media. False, nothing done, when the list does not hold it.
bool deleteListedChild(XMLTag* holderElement, MutableArray* list, DOCXParagraphObject* object);
// Takes an object left with nothing out of its parent (a paragraph, revision or field) the same way.
void leaveParentOnceEmptied(DOCXParagraphObject* emptied);

// Walks the list from glyph 0 and removes each object that starts at the offset, with its element
// (under element, see parentElementIn), until the length is used up or the list ends; removed objects go to
// removed when it is given. Nothing goes for a length of 0.
void deleteParagraphObjectsAt(XMLTag* element, MutableArray* list, uint32_t offset, uint32_t length,
                              MutableArray* removed);

// The run that starts at the offset, split off when the offset falls inside a run.
template <typename Holder>
Ref<DOCXRun> splitRunAtOffsetOf(Holder* holder, uint32_t offset) {
    uint32_t start = 0;
    DOCXRun* run = holder->GetRunAtOffset(offset, &start);
    if (!run) return nullptr;
    if (start == offset) return Ref<DOCXRun>(run);
    return holder->SplitRun(run, offset - start);
}

// Splits at both ends of the range (at its start only when it is not 0), then removes what lies
// between them.
template <typename Holder>
void deleteContentOf(Holder* holder, MutableArray* list, uint32_t offset, uint32_t length, MutableArray* removed) {
    const uint32_t end = length > UINT32_MAX - offset ? UINT32_MAX : offset + length;
    if (offset != 0) holder->SplitRunAtOffset(offset);
    holder->SplitRunAtOffset(end);
    deleteParagraphObjectsAt(holder->m_pXMLContainerTag, list, offset, end - offset, removed);
}

}  // namespace tsr::DOCXHelper
