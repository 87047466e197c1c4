#pragma once
// The top-level records of one slide, one master, one notes page, the notes master and the
// handout master: each a persist object of the document stream, kept live while the presentation
// is open and written back with every save. Besides the children it interprets, a container keeps
// inside its body every record it does not take, and writes those after its own children.
//
// A slide takes its children in the format's order and keeps whatever follows them in its body. A
// main master and a notes container take theirs in any order after their first atom, by type, and
// are written in their own order whatever order they were read in; a child held once that comes a
// second time is kept as an unknown record. The handout takes its children in order and keeps the
// rest. The first children are taken by their place, whatever their types.
#include <cstdint>
#include <vector>

#include "engine/formats/ppt/PPTRecordBase.h"

namespace tsr {

class DrawingContainer;
class HandoutRoundTripAtom;
class NotesAtom;
class NotesRoundTripAtom;
class PerSlideHeadersFootersContainer;
class RoundTripMainMasterRecord;
class RoundTripOArtTextStyles12Atom;
class RoundTripSlideRecord;
class RoundTripSlideSyncInfo12Container;
class SchemeListElementColorSchemeAtom;
class SlideAtom;
class SlideNameAtom;
class SlideProgTagsContainer;
class SlideSchemeColorSchemeAtom;
class SlideShowSlideInfoAtom;
class TemplateNameAtom;
class TextMasterStyleAtom;

// What a slide and a master share: the slide atom, the drawing and the colour scheme, all three
// made with the record.
class SlideContainerBase : public PPTRecordBase {
public:
    explicit SlideContainerBase(uint16_t recType);
    ~SlideContainerBase() override;
    // The slide atom alone; each subclass reads the rest.
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    bool Match(const PPTRecordBase* other) const override;

    Ref<SlideAtom> slideAtom;
    Ref<DrawingContainer> drawing;
    Ref<SlideSchemeColorSchemeAtom> slideSchemeColorSchemeAtom;

protected:
    bool ReadSlideAtom(PPTBodyReader& body);
};

class SlideContainer : public SlideContainerBase {
public:
    SlideContainer();
    ~SlideContainer() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    bool Match(const PPTRecordBase* other) const override;

    Ref<SlideShowSlideInfoAtom> slideShowSlideInfoAtom;
    Ref<PerSlideHeadersFootersContainer> perSlideHFContainer;
    Ref<RoundTripSlideSyncInfo12Container> rtSlideSyncInfo12;
    Ref<SlideNameAtom> slideNameAtom;
    Ref<SlideProgTagsContainer> slideProgTagsContainer;
    std::vector<Ref<RoundTripSlideRecord>> rgRoundTripSlide;
};

class MainMasterContainer : public SlideContainerBase {
public:
    MainMasterContainer();
    ~MainMasterContainer() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    bool Match(const PPTRecordBase* other) const override;
    // The first text master style of the text type (its recInstance), or none.
    TextMasterStyleAtom* GetTextMasterStyleAtom(uint16_t instance) const;

    std::vector<Ref<SchemeListElementColorSchemeAtom>> rgSchemeListElementColorScheme;
    // One per text type, told apart by recInstance, which also decides whether its levels are numbered.
    std::vector<Ref<TextMasterStyleAtom>> rgTextMasterStyle;
    Ref<RoundTripOArtTextStyles12Atom> roundTripOArtTextStyles12Atom;
    Ref<SlideShowSlideInfoAtom> slideShowSlideInfoAtom;
    Ref<PerSlideHeadersFootersContainer> perSlideHeadersFootersContainer;
    Ref<SlideNameAtom> slideNameAtom;
    Ref<SlideProgTagsContainer> slideProgTagsContainer;
    std::vector<Ref<RoundTripMainMasterRecord>> rgRoundTripMainMaster;
    Ref<TemplateNameAtom> templateNameAtom;
};

class NotesContainer : public PPTRecordBase {
public:
    NotesContainer();
    ~NotesContainer() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;

    Ref<NotesAtom> notesAtom;
    Ref<DrawingContainer> drawing;
    Ref<SlideSchemeColorSchemeAtom> slideSchemeColorSchemeAtom;
    Ref<SlideNameAtom> slideNameAtom;
    Ref<SlideProgTagsContainer> slideProgTagsContainer;
    std::vector<Ref<NotesRoundTripAtom>> rgNotesRoundTripAtom;
};

class HandoutContainer : public PPTRecordBase {
public:
    HandoutContainer();
    ~HandoutContainer() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    Ref<DrawingContainer> drawing;
    Ref<SlideSchemeColorSchemeAtom> slideSchemeColorSchemeAtom;
    Ref<SlideNameAtom> slideNameAtom;
    Ref<SlideProgTagsContainer> slideProgTagsContainer;
    std::vector<Ref<HandoutRoundTripAtom>> rgHandoutRoundTripAtom;
};

}  // namespace tsr
