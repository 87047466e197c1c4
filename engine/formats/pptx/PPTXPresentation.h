#pragma once
// The presentation part of a kept slide-show package: its tree and the part objects of its id
// lists (slides, slide masters, notes masters), and the list edits the presentation model mirrors
// into the package. Each edit keeps five things together: the id-list entry in the presentation
// part, the relationship that names the part, the part's tree, its own relationships and its
// Override in the content types. A part made here lives in memory until the package is saved; a
// part deleted here leaves the kept archive at once.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/containers/XMLDocument.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class PPTXDocument;
class PPTXNotesMaster;
class PPTXNotesSlide;
class PPTXRelationships;
class PPTXSlide;
class PPTXSlideBase;
class PPTXSlideLayout;

class PPTXPresentation : public Object {
public:
    PPTXPresentation();
    ~PPTXPresentation() override;

    uint32_t GetSlideCount() const { return m_pSlides->count(); }
    // Null out of range; the slide's tree is loaded first.
    PPTXSlide* GetSlide(uint32_t index) const;
    int32_t FindSlideIndex(const PPTXSlideBase* slide) const;
    // A new slide part with an empty shape tree at the position of the list (appended past the
    // end), which holds it. Null, with nothing changed, when the package has no presentation part
    // to list it in.
    PPTXSlide* NewSlide(uint32_t index);
    // The position is one in the slide list as it stands before the move, the number of slides
    // meaning the end; false, nothing changed, when the part is not in the list.
    bool MoveSlide(PPTXSlideBase* slide, uint32_t position);
    // Removes the slide's entry, relationship, Override and parts, its notes slide's with them;
    // false when the part is not in the list.
    bool DeleteSlide(PPTXSlideBase* slide);

    uint32_t GetNotesMasterCount() const { return m_pNotesMasters->count(); }
    PPTXNotesMaster* GetNotesMaster(uint32_t index) const;
    // Null, with nothing changed, when the package has no presentation part.
    PPTXNotesMaster* NewNotesMaster(uint32_t index);
    // A notes slide part for the slide, related to the notes master and to the slide; the slide
    // holds it.
    PPTXNotesSlide* NewNotesSlide(PPTXSlide* slide, PPTXNotesMaster* notesMaster);
    // Removes the slide's first notes slide: its parts, Override and relationship. Always true.
    bool DeleteNotesSlide(PPTXSlide* slide, PPTXNotesSlide* notes);

    // --- the steps of the edits ---------------------------------------------------------
    Ref<String> GetUniqueSlideID() const;
    void AddSlideRelationship(PPTXSlide* slide);
    XMLTag* CreateSlideTag(PPTXSlide* slide, uint32_t index);
    Ref<XMLDocument> CreateSlideDocument(PPTXSlide* slide);
    void CreateSlideRelationshipsDocument(PPTXSlide* slide);
    void AddContentTypeSlide(PPTXSlide* slide);
    Ref<String> GetUniqueNotesMasterID() const;
    void AddNotesMasterRelationship(PPTXNotesMaster* master);
    XMLTag* CreateNotesMasterTag(PPTXNotesMaster* master, uint32_t index);
    Ref<XMLDocument> CreateNotesMasterDocument(PPTXNotesMaster* master);
    void CreateNotesMasterRelationshipsDocument(PPTXNotesMaster* master);
    void AddContentTypeNotesMaster(PPTXNotesMaster* master);
    void AddNotesSlideRelationship(PPTXNotesSlide* notes, PPTXSlide* slide);
    Ref<XMLDocument> CreateNotesSlideDocument(PPTXNotesSlide* notes);
    void CreateNotesSlideRelationshipsDocument(PPTXNotesSlide* notes);
    void AddContentTypeNotesSlide(PPTXNotesSlide* notes);
    void AddContentTypeSlideLayout(PPTXSlideLayout* layout);

    // The presentation part's relationships, made (empty, with a tree) when the package has none.
    PPTXRelationships* GetOrCreatePresentationRelationships();

    Ref<MutableArray> m_pSlides;
    Ref<MutableArray> m_pSlideMasters;
    Ref<MutableArray> m_pSlideLayouts;
    Ref<MutableArray> m_pNotesMasters;
    PPTXDocument* m_pPPTXDocument = nullptr;  // the package, which holds this object
    Ref<XMLDocument> m_pPresentationXML_;

private:
    // The parts of an id list and their ids as the next free id was last counted from them: a deck
    // given many new slides reads each id once, not every id again for every new slide. Any other
    // change to the list (a part taken out, put elsewhere, given another id) counts it afresh.
    // The ids are held, so that an id string at the address of one counted cannot be another.
    struct CountedIds {
        std::vector<std::pair<const Object*, Ref<String>>> parts;
        int64_t next = 256;
    };
    static Ref<String> nextListId(const MutableArray* parts, CountedIds& counted);

    // The first direct child of the root with this name; made in its place among the root's
    // children when missing and asked to.
    XMLTag* presentationIdList(const char16_t* name, bool create);
    // A new part of the list with its id, given its relationship, entry, tree, relationships and
    // Override by the steps, then put at the index.
    template <typename Part, typename Steps>
    Part* newListedPart(MutableArray* parts, uint32_t index, Ref<String> id, Steps steps);
    void addContentTypeOverride(PPTXSlideBase* part, const char16_t* contentType);
    void removePartAndOverride(const String* path);

    mutable CountedIds m_countedSlideIds;
    mutable CountedIds m_countedNotesMasterIds;
};

}  // namespace tsr
