#pragma once
// The slide-like parts of a slide-show package: slides, slide layouts, slide masters, notes
// slides and notes masters. Each object finds its part through the relationship its owner holds
// for it, loads the part's tree and its relationships when first asked, and answers what reading
// and editing need of the inheritance chain: a slide inherits from its layout and the layout from
// its master; a notes slide inherits from its notes master.
//
// The presentation holds the slides, masters and notes masters of its lists. The parts reached
// through the chain (a slide's layout, a layout's master, a slide's notes slide, a notes slide's
// notes master) are made by the object that asks for them and live as long as it: two slides on
// one layout hold two layout objects. Layouts and masters reached so only read their parts, and
// share one tree per part (PPTXDocument::GetInheritedPartXMLDocument); a notes slide, which is
// saved from its object, has its own. Everything computed (path, tree, relationships, parent,
// theme) is computed once and then held.
#include <cstdint>

#include "engine/containers/XMLDocument.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class PPTXDocument;
class PPTXNotesMaster;
class PPTXNotesSlide;
class PPTXPresentation;
class PPTXRelationships;
class PPTXSlideLayout;
class PPTXSlideMaster;
class Relationships;

class PPTXSlideBase : public Object {
public:
    explicit PPTXSlideBase(PPTXPresentation* presentation = nullptr);
    ~PPTXSlideBase() override;

    // A part without a relationships part gets an empty list without a tree; always true.
    virtual bool ReadSlideRelationshipsFromZipFile();
    virtual Ref<PPTXRelationships> GetSlideRelationships();
    // From the part's entry in an id list of the presentation part: its "id" and "r:id".
    virtual void SetupFromIdTag(XMLTag* idTag);
    // Parses the part when its tree is not loaded yet (nothing when it has no path or no entry).
    virtual void SetupXMLSlideDocument();
    virtual String* GetSlideOwnerRelationshipID() const;
    // The package path ("/ppt/slides/slide1.xml"); null when the owner's relationship is missing
    // or names no part of the package.
    virtual Ref<String> GetPath();
    // The path's folder ("/ppt/slides"); null without a path.
    virtual Ref<String> GetLocation();
    virtual Ref<String> DoGetPath();
    // The presentation, or for a notes slide its slide.
    virtual Object* GetSlideOwner();
    virtual Ref<PPTXRelationships> GetSlideOwnerRelationships();
    // The part this one inherits from; null for masters.
    virtual Ref<PPTXSlideBase> GetPPTXSlideParent();
    // The folder the owner's targets are read against.
    virtual Ref<String> GetOwnerLocation();
    // The first "p:sp" directly in the shape tree whose placeholder's "type" is the text exactly.
    virtual XMLTag* FindPlaceholderShapeXMLTagByType(const String* type);
    // The first "p:sp" directly in the shape tree whose placeholder matches the one given (a
    // "p:ph" element of a part below this one); shapes inside groups are no candidates.
    virtual XMLTag* FindPlaceholderShapeXMLTag(const XMLTag* placeholder);
    // That shape's "a:lstStyle" of its "p:txBody".
    virtual XMLTag* FindPlaceholderShapeListStyleXMLTag(const XMLTag* placeholder);
    // The root's own "p:clrMap", else the parent's; a "p:clrMapOvr" is not read.
    virtual XMLTag* FindXMLClrMapTag();
    // The theme of the part's own theme relationship, else the parent's; held by this object.
    virtual XMLDocument* GetThemeXMLDocument();
    virtual Relationships* GetThemeRelationships();

    PPTXDocument* GetPPTXDocument() const;
    // The root of the part's tree, loaded first; null when the part has none.
    XMLTag* GetRootTag();
    // The first relationship target of the type in the part's relationships, read against the
    // part's folder into a package path; null when there is none or it names no part.
    Ref<String> GetRelatedPartPath(const char16_t* relationshipType);

    Ref<String> m_psPath;
    Ref<String> m_psOwnerId;
    Ref<String> m_psSlideId_;
    XMLTag* m_pXMLSlideTag = nullptr;  // the id-list entry, owned by the presentation part's tree
    Ref<PPTXRelationships> m_pSlideRelationships;
    PPTXPresentation* m_pPPTXPresentation = nullptr;  // the presentation part, not held
    Ref<XMLDocument> m_pXMLSlideDocument;
    Ref<XMLDocument> m_pThemeXMLDocument;
    Ref<Relationships> m_pThemeRelationships;
    // The id the next shape added to the part gets; 0 until the part's ids are first counted.
    uint32_t m_uiNextShapeId_ = 0;

private:
    Ref<String> m_psThemePath_;  // the part's own theme, when it has one
    bool m_bThemeLookedUp = false;
    bool m_bThemeRelationshipsLookedUp = false;
};

class PPTXSlide : public PPTXSlideBase {
public:
    explicit PPTXSlide(PPTXPresentation* presentation = nullptr) : PPTXSlideBase(presentation) {}
    ~PPTXSlide() override;

    Ref<PPTXSlideBase> GetPPTXSlideParent() override;
    // Made on first use, without a tree when the slide names no layout.
    Ref<PPTXSlideLayout> GetPPTXSlideLayout();
    // Null when the slide has no notes slide relationship.
    Ref<PPTXNotesSlide> GetPPTXNotesSlide();
    void SetPPTXNotesSlide(PPTXNotesSlide* notes);
    // A new relationship list for the slide holding one layout relationship, whose id the layout
    // takes as its owner's.
    void AddSlideLayoutRelationship(PPTXSlideLayout* layout);
    // The notes slide object, loaded or created, without making one.
    PPTXNotesSlide* GetLoadedPPTXNotesSlide() const { return m_pPPTXNotesSlide.get(); }

    Ref<PPTXSlideLayout> m_pPPTXSlideLayout;
    Ref<PPTXNotesSlide> m_pPPTXNotesSlide;
    // The number the slide shows in its slide-number fields (the deck's first number and the
    // slide's place after it); 0 while the deck is not being read in order.
    uint32_t m_uiSlideNumber_ = 0;
};

class PPTXSlideLayout : public PPTXSlideBase {
public:
    explicit PPTXSlideLayout(PPTXPresentation* presentation = nullptr) : PPTXSlideBase(presentation) {}
    ~PPTXSlideLayout() override;

    Ref<PPTXSlideBase> GetPPTXSlideParent() override;
    Ref<String> GetOwnerLocation() override;
    Ref<PPTXSlideMaster> GetPPTXSlideMaster();

    Ref<PPTXSlideMaster> m_pPPTXSlideMaster;
};

class PPTXSlideMasterBase : public PPTXSlideBase {
public:
    explicit PPTXSlideMasterBase(PPTXPresentation* presentation = nullptr) : PPTXSlideBase(presentation) {}
};

class PPTXSlideMaster : public PPTXSlideMasterBase {
public:
    explicit PPTXSlideMaster(PPTXPresentation* presentation = nullptr) : PPTXSlideMasterBase(presentation) {}
};

class PPTXNotesMaster : public PPTXSlideMasterBase {
public:
    explicit PPTXNotesMaster(PPTXPresentation* presentation = nullptr) : PPTXSlideMasterBase(presentation) {}
};

class PPTXNotesSlide : public PPTXSlideBase {
public:
    explicit PPTXNotesSlide(PPTXPresentation* presentation = nullptr) : PPTXSlideBase(presentation) {}
    ~PPTXNotesSlide() override;

    Ref<PPTXSlideBase> GetPPTXSlideParent() override;
    // The slide's folder ("/ppt/slides" in the packages writers make).
    Ref<String> GetOwnerLocation() override;
    Object* GetSlideOwner() override;
    Ref<PPTXRelationships> GetSlideOwnerRelationships() override;
    Ref<PPTXNotesMaster> GetPPTXNotesMaster();
    void SetPPTXNotesMaster(PPTXNotesMaster* master);
    PPTXSlide* GetPPTXSlide() const { return m_pPPTXSlide_; }
    void SetPPTXSlide(PPTXSlide* slide) { m_pPPTXSlide_ = slide; }

    Ref<PPTXNotesMaster> m_pPPTXNotesMaster;
    PPTXSlide* m_pPPTXSlide_ = nullptr;  // the slide, which holds this object
};

}  // namespace tsr
