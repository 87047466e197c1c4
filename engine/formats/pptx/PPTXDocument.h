#pragma once
// The slide-show package: the XML office package with what a presentation adds to it: the
// presentation part and its relationships, the presentation's theme, and the part objects reached
// from them. The presentation part is found by its content type; its relationships are always
// "/ppt/_rels/presentation.xml.rels". Slide-like parts are parsed when first asked for.
//
// Saving writes the package's own parts, the presentation part and its relationships, then every
// master, layout, notes master, slide and notes slide that has an object, each re-serialised
// from its tree; every other entry of the source archive is copied unchanged after them.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/containers/XMLDocument.h"
#include "engine/formats/pptx/PPTXNumberedNames.h"
#include "engine/ooxml/ContentTypes.h"
#include "engine/ooxml/OpenXMLDocument.h"
#include "engine/ooxml/Relationships.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class PPTXPresentation;

// The content types, with the Override records of the presentation's part kinds kept apart.
// Slide records, and every record added after reading, are in the general list m_pOverrides_.
class PPTXContentTypes : public ContentTypes {
public:
    explicit PPTXContentTypes(OpenXMLDocument* document);

    String* GetPresentationPartName() const;
    String* GetPresPropsPartName() const;
    String* GetViewPropsPartName() const;
    String* GetTableStylesPartName() const;

    // The base's records first, then the presentation's own kinds.
    ContentTypePart* FindPartByName(const String* partName) const override;
    bool RemovePart(ContentTypePart* part) override;
    // Notes slides are numbered from 1 against every notes-slide record, read or added; the other
    // content types as the base numbers them. A name that another part of the package already
    // holds (a record of any kind, or an entry of the archive) is never given out again: two
    // parts of one name would leave only one of them in the saved archive.
    Ref<String> GetNextUniquePartName(const String* format, const String* contentType) override;
    // Removes the part's Override, record and element, and any Override element of that name
    // that no record holds (the kinds no list keeps, such as relationships parts).
    void RemoveOverridesOfPart(const String* partName);

    Ref<ContentTypePart> m_pPresentation;
    Ref<MutableArray> m_pSlideMasters;
    Ref<MutableArray> m_pSlideLayouts;
    Ref<MutableArray> m_pNotesMasters_;
    Ref<MutableArray> m_pNotesSlides;
    Ref<ContentTypePart> m_pPresProps;
    Ref<ContentTypePart> m_pViewProps;
    Ref<ContentTypePart> m_pTableStyles;

private:
    // The numbers each numbered name has given out, by format and first number.
    std::unordered_map<std::u16string, PPTXNumberedNames> m_numberedNames;
};

// The relationships of the presentation part and of every slide-like part.
class PPTXRelationships : public Relationships {
public:
    PPTXRelationships() = default;

    // "/ppt/slides/slide<n>.xml" and "notesMasters/notesMaster<n>.xml" with the first n from 2
    // that no relationship of the kind in this list (the presentation's) names, its target read
    // against "/ppt" so that "slides/slide2.xml" and "/ppt/slides/slide2.xml" are one name; with a
    // package, also none that one of its parts holds.
    Ref<String> GetNextUniqueSlideFilename(const OpenXMLDocument* package = nullptr) const;
    Ref<String> GetNextUniqueNotesMasterFilename(const OpenXMLDocument* package = nullptr) const;
    // "slideLayouts/slideLayout<n>.xml", n from 2, against the targets as they are written.
    Ref<String> GetNextUniqueSlideLayoutFilename() const;

private:
    Ref<String> nextUniquePresentationPartName(const char16_t* format, const char16_t* type,
                                               const OpenXMLDocument* package) const;

    // The numbers each numbered name has given out, by relationship type, format and first number.
    mutable std::unordered_map<std::u16string, PPTXNumberedNames> m_numberedNames;
};

class PPTXDocument : public OpenXMLDocument {
public:
    PPTXDocument();
    ~PPTXDocument() override;

    // --- reading ------------------------------------------------------------------------
    // False when the file cannot be read or holds no zip archive; the presentation's own steps
    // never fail: a missing part gives an empty presentation, relationship list or theme.
    bool DoReadFromFile(const String* path);
    bool DoReadFromStream(BaseBinaryInputStream* stream) override;
    Ref<ContentTypes> CreateContentTypes() override;
    bool PossiblyRetainContentTypePart(ContentTypePart* part, ContentTypes* contentTypes) override;
    Ref<Relationships> CreateRelationships() override;

    bool ReadPresentationFromZipFile();
    bool ReadPresentationRelationshipsFromZipFile();
    // False, and no theme, when the presentation has no theme relationship.
    bool ReadThemeFromZipFile();
    // Once the presentation's relationships are read: an entry of an id list naming a part an
    // earlier entry names goes, from the list and from the tree.
    void DropPartsListedTwice();
    // The part object of the presentation part's tree (taken over); empty lists for no tree.
    Ref<PPTXPresentation> PPTXPresentationFromXML(Ref<XMLDocument> xml);

    String* DeterminePresentationPartName() const;
    String* DeterminePresPropsPartName() const;
    String* DetermineViewPropsPartName() const;
    String* DetermineTableStylesPartName() const;
    PPTXContentTypes* GetPPTXContentTypes() const;
    PPTXPresentation* GetPPTXPresentation() const { return m_pPPTXPresentation.get(); }
    // "/ppt/notesSlides/notesSlide<n>.xml" that no notes slide of the package has yet.
    Ref<String> GetNextUniqueNotesSlideFilename();

    // The tree of the part at a package path, parsed with white space kept; null when the part
    // is missing or not well-formed.
    Ref<XMLDocument> ReadPartXMLDocument(const String* path);
    // The tree of a part reached through the inheritance chain (a slide's layout, a layout's master,
    // a notes slide's notes master), parsed once per part and shared by every object that inherits
    // from it. Those objects only read it; the parts a save writes have trees of their own.
    Ref<XMLDocument> GetInheritedPartXMLDocument(const String* path);
    // The relationships of such a part, read once per part and shared in the same way: every slide
    // makes a layout object of its own, and each read the layout's relationships part again (about
    // 5 KB a slide with its parse).
    Ref<PPTXRelationships> GetInheritedPartRelationships(const String* path);
    // Removes a part, and the entry of its relationships, from the kept archive.
    void DeletePartFromZipFile(const String* path);

    // --- saving -------------------------------------------------------------------------
    // What filling new slide parts from a model left out, one count per kind in the order first
    // met ("2 tables, 1 transition"); empty when nothing was.
    void NoteNotCarriedOver(const char* what);
    std::string GetNotCarriedOver() const;

    // The main part's content type made the one of a package named with this extension (".pptx",
    // ".pptm", ... case ignored), so that the package written is of the kind its name says; an
    // extension of no presentation kind leaves it as it is.
    void SetPresentationContentTypeForExtension(std::u16string_view extension);
    // The entries in the save order, or null (the list emptied) when a step failed.
    Ref<MutableArray> GetSaveZipFiles() override;
    bool AddPresentationThemeZipFile(MutableArray* list);
    bool AddPresentationZipFile(MutableArray* list);
    bool AddPresentationXMLRelsZipFile(MutableArray* list);
    bool AddSlideMastersZipFile(MutableArray* list);
    bool AddSlideLayoutsZipFile(MutableArray* list);
    bool AddNotesMastersZipFile(MutableArray* list);
    bool AddPresPropsZipFile(MutableArray* list);
    bool AddViewPropsZipFile(MutableArray* list);
    bool AddTableStylesZipFile(MutableArray* list);
    bool AddSlidesZipFiles(MutableArray* list);
    bool AddNotesSlidesZipFile(MutableArray* list);
    // Each part's tree (loaded first), then its relationships when it has them in memory. A part
    // whose entry is already in the list (two list entries naming one part) is written once.
    bool DoAddSlidesZipFiles(const Array* parts, MutableArray* list);

    Ref<PPTXPresentation> m_pPPTXPresentation;
    Ref<PPTXRelationships> m_pPresentationRelationships;
    // Set only for a package built new; a read package copies these parts unchanged.
    Ref<XMLDocument> m_pPresPropsXMLDocument;
    Ref<XMLDocument> m_pViewPropsXMLDocument;
    Ref<XMLDocument> m_pTableStylesXMLDocument;
    // The part the presentation's theme (the base's theme tree) was read from. A package holds a
    // theme per master, so the last theme of the content types is not necessarily this one.
    Ref<String> m_psThemePartName;

private:
    bool addXMLPartZipFile(const String* partName, XMLDocument* document, MutableArray* list);
    // Whether the list being saved already names the entry; the names are taken into a set as the
    // list grows, so that a deck of a thousand parts is not walked once per part.
    bool saveListHolds(const String* name, const MutableArray* list);
    // The kept archive's entry of a package path, the first of that name as the archive's own
    // look-up finds it, through an index of the entries made on first use.
    ZippedFile* findPartEntry(const String* path);

    std::unordered_map<std::u16string, Ref<ZippedFile>> m_partIndex;
    std::unordered_map<std::u16string, Ref<XMLDocument>> m_inheritedPartTrees;
    std::unordered_map<std::u16string, Ref<PPTXRelationships>> m_inheritedPartRelationships;
    bool m_bPartIndexBuilt = false;
    std::unordered_set<std::u16string> m_saveListNames;
    std::vector<std::pair<std::string, uint32_t>> m_notCarriedOver;
    uint32_t m_uiSaveListNamed = 0;
};

}  // namespace tsr
