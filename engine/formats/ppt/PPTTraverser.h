#pragma once
// The visitor that turns a slide show's kept records into the model, as far as the drawing
// containers need it: the model page being read, whose masters hold the shapes a shape inherits
// from. The reader sets the page as it walks each one.
//
// It also answers the paragraph and character values of a text's runs: each is found in the run's
// own exception, else in the main master's text style for the text type and level, else in the
// document's default styles, else in the text type's built-in value.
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
class ObjectRef;
class MainMasterContainer;
class NotesContainer;
class PPTRecordBase;
class SlideBase;
class SlideContainerBase;
class SlideSchemeColorSchemeAtom;
class SlideShowSlideInfoAtom;
class SlideContainer;
class TextCFRun;
class TextPFRun;
class TextRuler;
class TextRun;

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
    // Paragraphs at the end of the document's first section, one per line: a run of line breaks
    // (CR or LF) ends one paragraph, and a trailing break leaves an empty last one. Each has the
    // shape's alignment and a run formatted as the text type inherits.
    void AddTextToDocument(int32_t textType, Object* ignored, Document1* document, const String* text);
    // The model alignment of new paragraphs of the current shape: the master's level-0 one when
    // the shape is tied to a master placeholder, else the text type's built-in one, else centred.
    int32_t TextAlignmentForShape(int32_t textType);
    // Gives the run the character formatting looked up for the text type and level.
    void SetupTextBlockStyleFromTextCFRun(int32_t textType, TextRun* textRun, uint32_t level, TextCFRun* run);

    // The number of the current shape's next paragraph. The counter is the one of the traverser
    // that holds the shape: one without a shape of its own takes its grandparent's.
    uint32_t GetNextEmbeddedParagraphIndex();

    // Each answers whether a value was found and writes it, when given a place, only then.
    bool HasAlignment(TextPFRun* run, int32_t textType, int32_t* alignment);
    bool HasBullet(TextPFRun* run, int32_t textType, bool* hasBullet);
    // The bullet's character (a code of its font) and the font collection's index of its font.
    bool HasBulletChar(TextPFRun* run, int32_t textType, int16_t* character);
    bool HasBulletFont(TextPFRun* run, int32_t textType, uint16_t* fontRef);
    // 25 to 400: a percentage of the text's size; -4000 to -1: points, negated.
    bool HasBulletSize(TextPFRun* run, int32_t textType, int16_t* size);
    bool HasLineSpacing(TextPFRun* run, int32_t textType, int16_t* lineSpacing);
    bool HasSpaceBefore(TextPFRun* run, int32_t textType, int16_t* spaceBefore);
    bool HasSpaceAfter(TextPFRun* run, int32_t textType, int16_t* spaceAfter);
    // The paragraph's margins: its own, else its shape's ruler's at its level, else the styles'.
    bool HasLeftMargin(TextPFRun* run, int32_t textType, int16_t* leftMargin, const TextRuler* ruler = nullptr);
    // Where the paragraph's bullet or first line starts (the text's left margin is HasLeftMargin's).
    bool HasIndent(TextPFRun* run, int32_t textType, int16_t* indent, const TextRuler* ruler = nullptr);

    // The master's style for the text type at the level, falling back to the body style for the
    // centre, half and quarter bodies, to the title style for the centre title, and otherwise to
    // the level above.
    bool HasMasterAlignment(MainMasterContainer* master, int32_t textType, uint32_t level, int32_t* alignment);
    bool HasMasterBullet(MainMasterContainer* master, TextPFRun* run, int32_t textType, uint32_t level,
                         bool* hasBullet);
    bool HasMasterLineSpacing(MainMasterContainer* master, TextPFRun* run, int32_t textType, uint32_t level,
                              int16_t* lineSpacing);
    bool HasMasterSpaceBefore(MainMasterContainer* master, TextPFRun* run, int32_t textType, uint32_t level,
                              int16_t* spaceBefore);
    bool HasMasterSpaceAfter(MainMasterContainer* master, TextPFRun* run, int32_t textType, uint32_t level,
                             int16_t* spaceAfter);
    bool HasMasterLeftMargin(MainMasterContainer* master, TextPFRun* run, int32_t textType, uint32_t level,
                             int16_t* leftMargin);

    // The character values; the run may be none. Unlike the paragraph values, the master is asked
    // whether or not the shape has a master shape.
    bool HasBold(uint32_t level, TextCFRun* run, int32_t textType, bool* bold);
    bool HasItalic(uint32_t level, TextCFRun* run, int32_t textType, bool* italic);
    bool HasUnderline(uint32_t level, TextCFRun* run, int32_t textType, bool* underline);
    bool HasFontSize(uint32_t level, TextCFRun* run, int32_t textType, int16_t* points);
    bool HasColor(uint32_t level, TextCFRun* run, int32_t textType, uint32_t* rgba);
    // A font index past the collection is found, with no name.
    bool HasFontName(uint32_t level, TextCFRun* run, int32_t textType, ObjectRef* name);

    bool HasMasterBold(MainMasterContainer* master, uint32_t level, TextCFRun* run, int32_t textType, bool* bold);
    bool HasMasterItalic(MainMasterContainer* master, uint32_t level, TextCFRun* run, int32_t textType, bool* italic);
    bool HasMasterUnderline(MainMasterContainer* master, uint32_t level, TextCFRun* run, int32_t textType,
                            bool* underline);
    bool HasMasterFontSize(MainMasterContainer* master, uint32_t level, TextCFRun* run, int32_t textType,
                           int16_t* points);
    bool HasMasterColor(MainMasterContainer* master, uint32_t level, TextCFRun* run, int32_t textType, uint32_t* rgba);
    bool HasMasterFontName(MainMasterContainer* master, uint32_t level, TextCFRun* run, int32_t textType,
                           ObjectRef* name);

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
