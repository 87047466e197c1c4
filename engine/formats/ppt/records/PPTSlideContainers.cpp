// The slide, master, notes and handout containers: the order each takes its children in, and
// their writing, measuring, walking and comparing.
#include "engine/formats/ppt/records/PPTSlideContainers.h"

#include <initializer_list>

#include "engine/formats/ppt/records/PPTColorSchemeRecords.h"
#include "engine/formats/ppt/records/PPTRoundTripRecords.h"
#include "engine/formats/ppt/records/PPTSlideChoiceRecords.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/formats/ppt/records/PPTSlideShowRecords.h"
#include "engine/formats/ppt/records/PPTSlideTagRecords.h"
#include "engine/formats/ppt/records/PPTStringAtoms.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"

namespace tsr {

namespace {

// clang-format off
// The round-trip records each container takes, by type: the choice records' tables.
constexpr uint16_t kPPTSlideRoundTripTypes[] = {0x040E, 0x040F, 0x041D, 0x0422, 0x2B0B, 0x2B0D, 0x3714};
// Not the slide's list: 0x041C and 0x041E are added, 0x0422 and 0x3714 are absent. The master's
// 0x0423 is not here either, because it has a field of its own; listed here as well, a second one
// would join the list instead of being kept as an unknown record.
constexpr uint16_t kPPTMainMasterRoundTripTypes[] = {0x040E, 0x040F, 0x041C, 0x041D, 0x041E, 0x2B0B, 0x2B0D};
// 0x0427 is taken by the notes alone. The order inside these tables has no effect, since they are
// only searched for a match.
constexpr uint16_t kPPTNotesRoundTripTypes[] = {0x040E, 0x040F, 0x0427};
constexpr uint16_t kPPTHandoutRoundTripTypes[] = {0x040E, 0x040F};
// clang-format on

template <size_t N>
bool peekPPTSlideChildOfTypes(PPTBodyReader& body, const uint16_t (&types)[N]) {
    // Peeking consumes nothing, so the types can be tried in turn and the matching record is still
    // there for the caller to take.
    for (uint16_t type : types)
        if (body.Peek(type)) return true;
    return false;
}

// Replaces whatever the field held with a new record and then reads into it. The field is
// therefore set even when the read fails, and the master and notes loops use a set field as the
// sign that the child has been met.
template <class Record>
void takePPTSlideChild(PPTBodyReader& body, Ref<Record>& field) {
    body.Take((field = make<Record>()).get());
}

// The entry joins the list before it is read, so the list owns it during the read and still holds
// it if the read fails.
template <class Record>
void takePPTSlideListed(PPTBodyReader& body, std::vector<Ref<Record>>& list) {
    body.Take(list.emplace_back(make<Record>()).get());
}

// A record the container does not take here, or meets a second time, stays in its body: it is
// kept with the records the reading leaves and written after the container's children.
void keepPPTSlideChild(PPTRecordBase* container, PPTBodyReader& body) {
    // The list is made with the first record kept, so a container that keeps nothing need not have
    // one.
    if (!container->m_pUnknownPPTRecords)
        container->m_pUnknownPPTRecords = std::make_unique<std::vector<Ref<PPTBlobRecordBase>>>();
    body.Take(container->m_pUnknownPPTRecords->emplace_back(make<PPTBlobRecordBase>(0, 0, 0)).get());
}

// A child the receiver holds matches the other's; one it lacks is not compared.
bool matchPPTSlideChild(const PPTRecordBase* mine, const PPTRecordBase* theirs) {
    // The test is one-sided: a slide without a name matches a slide that has one, while the
    // reverse comparison goes on to PPTMatchRecord. Which container is the receiver can thus
    // change the answer.
    return !mine || PPTMatchRecord(mine, theirs);
}

// The order of the list is the order in the file. Optional children are passed as null pointers
// when absent. The first failure ends the writing, with the earlier children already in the
// stream.
bool writePPTSlideChildren(std::initializer_list<PPTRecordBase*> children, BaseBinaryOutputStream* stream,
                           Object* context) {
    for (PPTRecordBase* child : children)
        if (!PPTWriteRecord(child, stream, context)) return false;
    return true;
}

// Order does not matter here, but the set of children does: each GetLength has to cover the same
// children as its WriteBody, or the length would not agree with the bytes written.
uint32_t pptSlideChildrenLength(std::initializer_list<PPTRecordBase*> children) {
    uint32_t total = 0;
    for (PPTRecordBase* child : children) total += PPTRecordLength(child);
    return total;
}

// Children are visited in list order, which the containers below keep equal to their writing
// order.
void traversePPTSlideChildren(std::initializer_list<PPTRecordBase*> children, OfficeBinaryTraverserBase* traverser) {
    for (PPTRecordBase* child : children) PPTTraverseRecord(child, traverser);
}

}  // namespace

// The part shared by slides and main masters. 0xF is the version that marks a record as a
// container. The three children made here are the ones both kinds must have, so the derived
// readers pass them to Take without a null test.
SlideContainerBase::SlideContainerBase(uint16_t recType)
    : PPTRecordBase(0xF, 0, recType),
      slideAtom(make<SlideAtom>()),
      drawing(make<DrawingContainer>()),
      slideSchemeColorSchemeAtom(make<SlideSchemeColorSchemeAtom>()) {}

SlideContainerBase::~SlideContainerBase() = default;

// The slide atom is the first child of both kinds, so it is taken before any Peek. The readers
// below ignore this result and return that of body.Finish() at their end.
bool SlideContainerBase::ReadSlideAtom(PPTBodyReader& body) {
    body.Take(slideAtom.get());
    return body.IsOk();
}

// Slides and main masters replace this reader with their own, since their other children differ in
// kind and order.
bool SlideContainerBase::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    ReadSlideAtom(body);
    return body.Finish();
}

// The derived classes do not call this one: their optional children stand between the slide atom
// and the drawing, so they list the whole sequence themselves.
bool SlideContainerBase::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return writePPTSlideChildren({slideAtom.get(), drawing.get(), slideSchemeColorSchemeAtom.get()}, stream, context);
}

// Here the derived classes do build on the base, adding only their own children. A child added to
// this sum must therefore also be added to the WriteBody of both derived classes.
uint32_t SlideContainerBase::GetLength() {
    return PPTRecordBase::GetLength() +
           pptSlideChildrenLength({slideAtom.get(), drawing.get(), slideSchemeColorSchemeAtom.get()});
}

// Only the slide atom is visited. The drawing and the colour scheme come after optional children,
// so the derived classes visit them in their place; visiting them here too would walk them twice.
void SlideContainerBase::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    PPTTraverseRecord(slideAtom.get(), traverser);
}

// These three children are compared without the leniency of matchPPTSlideChild, since the
// constructor gives them to every container of this family. A null or a record of another class
// fails the cast and does not match.
bool SlideContainerBase::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const SlideContainerBase*>(other);
    return that && PPTRecordBase::Match(other) && PPTMatchRecord(slideAtom.get(), that->slideAtom.get()) &&
           PPTMatchRecord(drawing.get(), that->drawing.get()) &&
           PPTMatchRecord(slideSchemeColorSchemeAtom.get(), that->slideSchemeColorSchemeAtom.get());
}

SlideContainer::SlideContainer() : SlideContainerBase(0x03EE) {}

SlideContainer::~SlideContainer() = default;

bool SlideContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    // The round-trip records end where the body ends; what follows them in it is kept.
    PPTBodyReader body(this, stream, context);
    // The slide is read by position: each optional child is tested once, at its own place, so the
    // order of these statements is the order the file must have. The master and the notes loop
    // over their children instead and accept them in varying order.
    ReadSlideAtom(body);
    if (body.Peek(0x03F9)) takePPTSlideChild(body, slideShowSlideInfoAtom);
    if (body.Peek(0x0FD9)) takePPTSlideChild(body, perSlideHFContainer);
    // 0x3714 is also in the slide's round-trip table, so its place decides: one standing before
    // the drawing fills this field, one after the tags joins rgRoundTripSlide.
    if (body.Peek(0x3714)) takePPTSlideChild(body, rtSlideSyncInfo12);
    // The drawing and the scheme are not optional, so they are taken without a Peek.
    body.Take(drawing.get());
    body.Take(slideSchemeColorSchemeAtom.get());
    // The type 0x0FBA is shared by several strings, and the instance tells them apart: 3 is the
    // slide's name, while the master also looks for 2, its template name.
    if (body.Peek(0x0FBA, 3)) takePPTSlideChild(body, slideNameAtom);
    if (body.Peek(0x1388)) takePPTSlideChild(body, slideProgTagsContainer);
    // Emptied because the loop below appends; a second read into this object would otherwise add
    // to the first one's records.
    rgRoundTripSlide.clear();
    while (peekPPTSlideChildOfTypes(body, kPPTSlideRoundTripTypes)) takePPTSlideListed(body, rgRoundTripSlide);
    return body.Finish();
}

bool SlideContainer::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    // The same sequence as in ReadBody, which finds children by position: were the drawing written
    // first, the slide show atom would no longer be met at the place where it is looked for.
    return writePPTSlideChildren(
               {slideAtom.get(), slideShowSlideInfoAtom.get(), perSlideHFContainer.get(), rtSlideSyncInfo12.get(),
                drawing.get(), slideSchemeColorSchemeAtom.get(), slideNameAtom.get(), slideProgTagsContainer.get()},
               stream, context) &&
           PPTWriteRecords(rgRoundTripSlide, stream, context);
}

uint32_t SlideContainer::GetLength() {
    // The base has already counted the slide atom, the drawing and the scheme, so they are left
    // out here although WriteBody lists them.
    return SlideContainerBase::GetLength() +
           pptSlideChildrenLength({slideShowSlideInfoAtom.get(), perSlideHFContainer.get(), rtSlideSyncInfo12.get(),
                                   slideNameAtom.get(), slideProgTagsContainer.get()}) +
           PPTRecordsLength(rgRoundTripSlide);
}

void SlideContainer::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    SlideContainerBase::DoTraverse(traverser);
    // The drawing and the scheme belong in this list, unlike in GetLength, because the base walk
    // stops after the slide atom.
    traversePPTSlideChildren(
        {slideShowSlideInfoAtom.get(), perSlideHFContainer.get(), rtSlideSyncInfo12.get(), drawing.get(),
         slideSchemeColorSchemeAtom.get(), slideNameAtom.get(), slideProgTagsContainer.get()},
        traverser);
    PPTTraverseRecords(rgRoundTripSlide, traverser);
}

bool SlideContainer::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const SlideContainer*>(other);
    return that && SlideContainerBase::Match(other) &&
           matchPPTSlideChild(slideShowSlideInfoAtom.get(), that->slideShowSlideInfoAtom.get()) &&
           matchPPTSlideChild(perSlideHFContainer.get(), that->perSlideHFContainer.get()) &&
           matchPPTSlideChild(rtSlideSyncInfo12.get(), that->rtSlideSyncInfo12.get()) &&
           matchPPTSlideChild(slideNameAtom.get(), that->slideNameAtom.get()) &&
           matchPPTSlideChild(slideProgTagsContainer.get(), that->slideProgTagsContainer.get()) &&
           PPTMatchRecords(rgRoundTripSlide, that->rgRoundTripSlide);
}

MainMasterContainer::MainMasterContainer() : SlideContainerBase(0x03F8) {}

MainMasterContainer::~MainMasterContainer() = default;

// After the slide atom the children may come in any order, and the first branch that fits takes
// the record. A single child is taken once: of two 0x03F9 records the first fills
// slideShowSlideInfoAtom, the second fails the null test, passes the remaining branches and is
// kept as an unknown record.
bool MainMasterContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    ReadSlideAtom(body);
    rgSchemeListElementColorScheme.clear();
    rgTextMasterStyle.clear();
    rgRoundTripMainMaster.clear();
    // The constructor has already made these two children, so a null test cannot tell whether they
    // were read; the flags do that. The optional children need none, being null until met.
    bool drawingRead = false, schemeRead = false;
    // The IsOk test ends the loop at the first child that fails to read.
    while (body.IsOk() && body.HasChild()) {
        // The instance separates two uses of 0x07F0: 6 is an entry of the scheme list, of which
        // there may be many, and 1 is the master's own scheme, taken once. Any other instance
        // falls through to the last branch and is kept.
        if (body.Peek(0x07F0, 6)) takePPTSlideListed(body, rgSchemeListElementColorScheme);
        else if (body.Peek(0x0FA3)) body.Take(rgTextMasterStyle.emplace_back(make<TextMasterStyleAtom>()).get());
        else if (body.Peek(0x0423) && !roundTripOArtTextStyles12Atom)
            takePPTSlideChild(body, roundTripOArtTextStyles12Atom);
        else if (body.Peek(0x03F9) && !slideShowSlideInfoAtom) takePPTSlideChild(body, slideShowSlideInfoAtom);
        else if (body.Peek(0x0FD9) && !perSlideHeadersFootersContainer)
            takePPTSlideChild(body, perSlideHeadersFootersContainer);
        else if (body.Peek(0x040C) && !drawingRead) {
            body.Take(drawing.get());
            drawingRead = true;
        } else if (body.Peek(0x07F0, 1) && !schemeRead) {
            body.Take(slideSchemeColorSchemeAtom.get());
            schemeRead = true;
        } else if (body.Peek(0x0FBA, 3) && !slideNameAtom) takePPTSlideChild(body, slideNameAtom);
        else if (body.Peek(0x1388) && !slideProgTagsContainer) takePPTSlideChild(body, slideProgTagsContainer);
        else if (peekPPTSlideChildOfTypes(body, kPPTMainMasterRoundTripTypes))
            takePPTSlideListed(body, rgRoundTripMainMaster);
        else if (body.Peek(0x0FBA, 2) && !templateNameAtom) takePPTSlideChild(body, templateNameAtom);
        else keepPPTSlideChild(this, body);
    }
    return body.Finish();
}

bool MainMasterContainer::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    // Children are written grouped by kind, whatever order they were read in: a style, a scheme
    // entry and another style come out as the scheme entry followed by both styles. Order within
    // one list is preserved. The template name goes last, after the round-trip records.
    return PPTWriteRecord(slideAtom.get(), stream, context) &&
           PPTWriteRecords(rgSchemeListElementColorScheme, stream, context) &&
           PPTWriteRecords(rgTextMasterStyle, stream, context) &&
           writePPTSlideChildren({roundTripOArtTextStyles12Atom.get(), slideShowSlideInfoAtom.get(),
                                  perSlideHeadersFootersContainer.get(), drawing.get(),
                                  slideSchemeColorSchemeAtom.get(), slideNameAtom.get(), slideProgTagsContainer.get()},
                                 stream, context) &&
           PPTWriteRecords(rgRoundTripMainMaster, stream, context) &&
           PPTWriteRecord(templateNameAtom.get(), stream, context);
}

uint32_t MainMasterContainer::GetLength() {
    // As with the slide, the drawing and the scheme are in the base's sum and must not be counted
    // again.
    return SlideContainerBase::GetLength() + PPTRecordsLength(rgSchemeListElementColorScheme) +
           PPTRecordsLength(rgTextMasterStyle) +
           pptSlideChildrenLength({roundTripOArtTextStyles12Atom.get(), slideShowSlideInfoAtom.get(),
                                   perSlideHeadersFootersContainer.get(), slideNameAtom.get(),
                                   slideProgTagsContainer.get(), templateNameAtom.get()}) +
           PPTRecordsLength(rgRoundTripMainMaster);
}

void MainMasterContainer::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    SlideContainerBase::DoTraverse(traverser);
    PPTTraverseRecords(rgSchemeListElementColorScheme, traverser);
    PPTTraverseRecords(rgTextMasterStyle, traverser);
    traversePPTSlideChildren(
        {roundTripOArtTextStyles12Atom.get(), slideShowSlideInfoAtom.get(), perSlideHeadersFootersContainer.get(),
         drawing.get(), slideSchemeColorSchemeAtom.get(), slideNameAtom.get(), slideProgTagsContainer.get()},
        traverser);
    PPTTraverseRecords(rgRoundTripMainMaster, traverser);
    PPTTraverseRecord(templateNameAtom.get(), traverser);
}

bool MainMasterContainer::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const MainMasterContainer*>(other);
    return that && SlideContainerBase::Match(other) &&
           PPTMatchRecords(rgSchemeListElementColorScheme, that->rgSchemeListElementColorScheme) &&
           PPTMatchRecords(rgTextMasterStyle, that->rgTextMasterStyle) &&
           matchPPTSlideChild(roundTripOArtTextStyles12Atom.get(), that->roundTripOArtTextStyles12Atom.get()) &&
           matchPPTSlideChild(slideShowSlideInfoAtom.get(), that->slideShowSlideInfoAtom.get()) &&
           matchPPTSlideChild(perSlideHeadersFootersContainer.get(), that->perSlideHeadersFootersContainer.get()) &&
           matchPPTSlideChild(slideNameAtom.get(), that->slideNameAtom.get()) &&
           matchPPTSlideChild(slideProgTagsContainer.get(), that->slideProgTagsContainer.get()) &&
           PPTMatchRecords(rgRoundTripMainMaster, that->rgRoundTripMainMaster) &&
           matchPPTSlideChild(templateNameAtom.get(), that->templateNameAtom.get());
}

// Returns the first style with this instance, or null when there is none, so callers have to test
// the result. With styles of instances 0, 1 and 4, asking for 2 gives null. The pointer is
// borrowed from the list, which ReadBody empties, so it should not be held across another read.
TextMasterStyleAtom* MainMasterContainer::GetTextMasterStyleAtom(uint16_t instance) const {
    for (const Ref<TextMasterStyleAtom>& style : rgTextMasterStyle)
        if (style->rh_.recInstance == instance) return style.get();
    return nullptr;
}

// Not built on SlideContainerBase, because notes begin with a notes atom instead of a slide atom;
// the drawing and the scheme are therefore made, read, written and measured here separately.
NotesContainer::NotesContainer()
    : PPTRecordBase(0xF, 0, 0x03F0),
      notesAtom(make<NotesAtom>()),
      drawing(make<DrawingContainer>()),
      slideSchemeColorSchemeAtom(make<SlideSchemeColorSchemeAtom>()) {}

NotesContainer::~NotesContainer() = default;

bool NotesContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    // The one child with a fixed place; those after it may come in any order.
    body.Take(notesAtom.get());
    rgNotesRoundTripAtom.clear();
    // Flags for the two children made by the constructor, as in the master.
    bool drawingRead = false, schemeRead = false;
    while (body.IsOk() && body.HasChild()) {
        // The scheme and the name are tested below by type alone, so here a 0x07F0 or 0x0FBA of
        // any instance fills the field, where the master would check the instance. A second one is
        // kept as an unknown record.
        if (peekPPTSlideChildOfTypes(body, kPPTNotesRoundTripTypes)) takePPTSlideListed(body, rgNotesRoundTripAtom);
        else if (body.Peek(0x040C) && !drawingRead) {
            body.Take(drawing.get());
            drawingRead = true;
        } else if (body.Peek(0x07F0) && !schemeRead) {
            body.Take(slideSchemeColorSchemeAtom.get());
            schemeRead = true;
        } else if (body.Peek(0x0FBA) && !slideNameAtom) takePPTSlideChild(body, slideNameAtom);
        else if (body.Peek(0x1388) && !slideProgTagsContainer) takePPTSlideChild(body, slideProgTagsContainer);
        else keepPPTSlideChild(this, body);
    }
    return body.Finish();
}

bool NotesContainer::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    // The round-trip atoms are written last, even when the file read had them before the drawing.
    return writePPTSlideChildren({notesAtom.get(), drawing.get(), slideSchemeColorSchemeAtom.get(), slideNameAtom.get(),
                                  slideProgTagsContainer.get()},
                                 stream, context) &&
           PPTWriteRecords(rgNotesRoundTripAtom, stream, context);
}

uint32_t NotesContainer::GetLength() {
    // No slide base stands between, so all the children of WriteBody are counted here, the drawing
    // and the scheme included.
    return PPTRecordBase::GetLength() +
           pptSlideChildrenLength({notesAtom.get(), drawing.get(), slideSchemeColorSchemeAtom.get(),
                                   slideNameAtom.get(), slideProgTagsContainer.get()}) +
           PPTRecordsLength(rgNotesRoundTripAtom);
}

void NotesContainer::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    traversePPTSlideChildren({notesAtom.get(), drawing.get(), slideSchemeColorSchemeAtom.get(), slideNameAtom.get(),
                              slideProgTagsContainer.get()},
                             traverser);
    PPTTraverseRecords(rgNotesRoundTripAtom, traverser);
}

// A handout has no leading atom of its own: the drawing is its first child.
HandoutContainer::HandoutContainer()
    : PPTRecordBase(0xF, 0, 0x0FC9),
      drawing(make<DrawingContainer>()),
      slideSchemeColorSchemeAtom(make<SlideSchemeColorSchemeAtom>()) {}

HandoutContainer::~HandoutContainer() = default;

bool HandoutContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    // What follows the round-trip atoms stays in the body and is written back after them.
    PPTBodyReader body(this, stream, context);
    // Read by position like the slide: the two required children first, then each optional one
    // tested once, so a name standing after the tags is not put in slideNameAtom.
    body.Take(drawing.get());
    body.Take(slideSchemeColorSchemeAtom.get());
    if (body.Peek(0x0FBA, 3)) takePPTSlideChild(body, slideNameAtom);
    if (body.Peek(0x1388)) takePPTSlideChild(body, slideProgTagsContainer);
    rgHandoutRoundTripAtom.clear();
    while (peekPPTSlideChildOfTypes(body, kPPTHandoutRoundTripTypes)) takePPTSlideListed(body, rgHandoutRoundTripAtom);
    return body.Finish();
}

bool HandoutContainer::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    // Keeps the order ReadBody expects, since a handout's children are found by their place.
    return writePPTSlideChildren(
               {drawing.get(), slideSchemeColorSchemeAtom.get(), slideNameAtom.get(), slideProgTagsContainer.get()},
               stream, context) &&
           PPTWriteRecords(rgHandoutRoundTripAtom, stream, context);
}

uint32_t HandoutContainer::GetLength() {
    // Must cover the same four children and the same list as WriteBody above.
    return PPTRecordBase::GetLength() +
           pptSlideChildrenLength(
               {drawing.get(), slideSchemeColorSchemeAtom.get(), slideNameAtom.get(), slideProgTagsContainer.get()}) +
           PPTRecordsLength(rgHandoutRoundTripAtom);
}

}  // namespace tsr
