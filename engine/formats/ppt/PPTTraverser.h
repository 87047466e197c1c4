#pragma once
// The visitor that turns a slide show's kept records into the model, as far as the drawing
// containers need it: the model page being read, whose masters hold the shapes a shape inherits
// from. The reader sets the page as it walks each one.
//
// It also answers the paragraph values of a text's paragraph runs, each found in the run's own
// exception and otherwise in the text type's built-in value; the main master's and the document's
// text styles are not asked yet.
//
// The three traversers of one slide's reading form a chain: this one, the OfficeArt visitor it
// makes for a drawing, and a short-lived one that visitor makes for a shape's text. The last holds
// no slide or shape of its own, so it asks its grandparent for them and for the paragraph count.
#include <cstdint>
#include <vector>

#include "engine/drawing/officeart/OfficeTraverser.h"
#include "engine/foundation/MapDoubleToObject.h"

namespace tsr {

class Document1;
class DocumentContainer;
class MainMasterContainer;
class NotesContainer;
class PPTRecordBase;
class SlideBase;
class SlideContainerBase;
class SlideSchemeColorSchemeAtom;
class SlideShowSlideInfoAtom;
class SlideContainer;
class TextPFRun;

class PPTTraverser : public OfficeTraverser {
public:
    explicit PPTTraverser(OfficeProtocolInfo* info) : OfficeTraverser(info) {}
    // The slide being built; a traverser without one (the short-lived one that reads a shape's
    // text) asks its grandparent, across the OfficeArt traverser in between.
    virtual SlideBase* GetCurrentSlide() const;
    // Holds the slide; none clears it.
    void SetCurrentSlide_(SlideBase* slide);
    // The traverser's own, else the nearest reader's up the parents that has one.
    DocumentContainer* GetDocumentContainer() const;
    // The main master whose text styles the current slide's text follows: its own container when
    // it is a main master, else its master's answer; none without one.
    MainMasterContainer* GetMainMasterContainer() const;
    static MainMasterContainer* DoGetMainMasterContainer(SlideBase* slide);
    // The colour scheme of the current slide, its master's where the slide follows it.
    SlideSchemeColorSchemeAtom* GetSlideSchemeColorSchemeAtom() const;
    static SlideSchemeColorSchemeAtom* DoGetSlideSchemeColorSchemeAtom(SlideBase* slide);
    bool CurrentSlideIsMaster() const;
    // The shape being built was read with a master shape, whose text styles its text follows.
    bool CurrentShapeHasMasterShape() const;
    uint32_t GetColorFromOfficeArtCOLORREF(const OfficeArtCOLORREF* color) override;

    // A parent traverser answers first; what it leaves goes to the current shape, or group, with
    // the presentation's pictures.
    bool HandleProperty(OfficeArtFOPTE* entry, const uint8_t* complexData, uint32_t* offset) override;
    // A drawing object gets the picture; anything else puts it in the current slide's background.
    bool SetCurrentItemImage(TessaryObjectBase* object, OfficeArtBlip* picture) override;
    // The text of a shape kept as zipped XML, as text of the "other" type.
    void AddText(TessaryDocumentObject* textObject, const String* text) override;
    // For now one plain paragraph at the end of the document's first section holding the string
    // as it stands: line breaks are not split, and neither the master's alignment nor its
    // character styles are applied.
    void AddTextToDocument(int32_t textType, Object* ignored, Document1* document, const String* text);
    // The model alignment of new paragraphs of the current shape. For now the text type's built-in
    // one (centred where the type has none); the master's is not asked yet.
    int32_t TextAlignmentForShape(int32_t textType);

    // The number of the current shape's next paragraph. The counter is the one of the traverser
    // that holds the shape: one without a shape of its own takes its grandparent's.
    uint32_t GetNextEmbeddedParagraphIndex();

    // Each answers whether a value was found and writes it, when given a place, only then.
    bool HasAlignment(TextPFRun* run, int32_t textType, int32_t* alignment);
    bool HasBullet(TextPFRun* run, int32_t textType, bool* hasBullet);
    bool HasLineSpacing(TextPFRun* run, int32_t textType, int16_t* lineSpacing);
    bool HasSpaceBefore(TextPFRun* run, int32_t textType, int16_t* spaceBefore);
    bool HasSpaceAfter(TextPFRun* run, int32_t textType, int16_t* spaceAfter);
    bool HasLeftMargin(TextPFRun* run, int32_t textType, int16_t* leftMargin);

    SlideBase* m_pCurrentSlide = nullptr;  // the slide below, or one a caller lends
    Ref<SlideBase> m_pCurrentSlide_;
    DocumentContainer* m_pDocumentContainer = nullptr;  // held by the live records
    std::vector<Ref<PPTRecordBase>> m_pMasterSlideContainers;  // every master container traversed
    SlideContainerBase* m_pCurrentContainer = nullptr;  // the last slide or master entered; not held
    NotesContainer* m_pCurrentNotesContainer = nullptr;  // the last notes page entered; not held
    Ref<MapDoubleToObject> m_pIdShapeMap;  // shape id to drawing object, for the slide being built
    uint32_t m_uiParagraphIndex = 0;  // the number the shape being built gives its next paragraph
};

// The traverser that builds the model from a slide show's live records: it notes the containers
// it enters, and on leaving a slide sets the slide's hidden and background-graphics flags.
class PPTTraverserImpl : public PPTTraverser {
public:
    using PPTTraverser::PPTTraverser;
    Ref<OfficeBinaryTraverserBase> CreateOfficeArtTraverser() override;
    void RecordStart(Object* record) override;
    void RecordEnd(Object* record) override;
    void HandleSlideContainerEnd(SlideContainer* container);
    void HandleSlideShowSlideInfoAtomEnd(SlideShowSlideInfoAtom* atom);
};

}  // namespace tsr
