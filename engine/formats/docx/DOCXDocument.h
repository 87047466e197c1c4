#pragma once
// One word-processing package in memory: the package base's archive, content types, package
// relationships, document properties, styles and theme, and the word-processing parts (main
// document with its relationships, numbering, footnotes, endnotes, settings, web settings,
// comments, and the font table of a package built here), each an object over its part's tree.
// Saving serialises the trees of the parts known here and copies every other entry of the
// package read, unchanged; headers and footers are read on demand and saved unchanged.
//
// The rich-text model's low-level edits reach the package through the virtual operations below:
// every edit of the model is written here again, addressed by the part objects its nodes are
// linked to and glyph offsets counted inside them. Text and paragraph formatting, sections and
// breaks, deletion and moves, table edits, the pictures (inline and floating, their size and
// position), the shapes drawn, the appearance of floating items, tracked changes, comments, notes
// and tab stops write into the trees; the rest still answers the neutral value (nothing changed,
// no new object), so the model's edits can call them unconditionally. The operations that
// DOCXModifier offers as class operations are here too, under the same names: the modifier
// forwards to them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/ooxml/OpenXMLDocument.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class BaseBinaryInputStream;
class CommentX;
class Document1;
class DOCXContentTypes;
class DOCXDocumentObject;
class DOCXFontTable;
class DOCXFootEndnotes;
class DOCXDocumentObjectContainer;
class DOCXHeaderFooter;
class DOCXMainDocument;
class DOCXNumbering;
class DOCXParagraph;
class DOCXParagraphObject;
class DOCXRelationships;
class DOCXRevision;
class DOCXRun;
class DOCXStyles;
class DOCXTable;
class DOCXTableCell;
class DOCXTableRow;
class ImageAttributes1;
class ObjectRef;
class Tsr_TrackChangeInfo;
class XMLTag;
struct WrapDistances;
class ZippedFile;

class DOCXDocument : public OpenXMLDocument {
public:
    // No parts; whitespace between elements is not kept when parts are parsed.
    DOCXDocument();
    ~DOCXDocument() override;

    // --- reading ----------------------------------------------------------------------------
    // The base's reading, then styles, main document (whose absence fails the read), its
    // relationships, numbering, footnotes and endnotes. The main document's part must exist
    // and parse; every other part may be missing.
    bool DoReadFromFile(const String* path);
    bool DoReadFromStream(BaseBinaryInputStream* stream) override;
    Ref<ContentTypes> CreateContentTypes() override;
    // The base's entries, then those of the word-processing parts (DOCXContentTypes).
    bool PossiblyRetainContentTypePart(ContentTypePart* part, ContentTypes* contentTypes) override;
    // Every relationships part of the package is a DOCXRelationships.
    Ref<Relationships> CreateRelationships() override;

    DOCXContentTypes* GetDOCXContentTypes() const;
    // The target of the package's officeDocument relationship, else the content types' main
    // document entry, else "/word/document.xml".
    Ref<String> DetermineMainDocumentPartName() const;
    // The prefix of the main document, "w" without one.
    Ref<String> GetNamespace() const;
    // The main document over the tree: its body is the root's first child named prefix:"body";
    // without one it holds no objects.
    Ref<DOCXMainDocument> DOCXMainDocumentFromXML(Ref<XMLDocument> document);
    // The document defaults and every style of the part, in order.
    Ref<DOCXStyles> StylesFromXML(Ref<XMLDocument> document);
    Ref<DOCXNumbering> NumberingFromXML(Ref<XMLDocument> document);
    Ref<DOCXFootEndnotes> FootnotesFromXML(Ref<XMLDocument> document);
    Ref<DOCXFootEndnotes> EndnotesFromXML(Ref<XMLDocument> document);
    Ref<DOCXFootEndnotes> DoFootEndnotesFromXML(Ref<XMLDocument> document, const String* entryName);

    // --- the main document's objects ----------------------------------------------------------
    uint32_t GetDocumentObjectCount() const;
    DOCXDocumentObject* GetDocumentObject(uint32_t index) const;
    Ref<DOCXParagraph> NewParagraph(uint32_t index);

    // --- parts made on request -----------------------------------------------------------------
    // Each answers the part, made from fixed markup when the package has none, in which case its
    // content types entry and main document relationship are added under the part's fixed name.
    DOCXNumbering* GetNumbering();
    DOCXFootEndnotes* GetFootnotes();
    DOCXFootEndnotes* GetEndnotes();
    XMLDocument* GetSettingsXMLDocument();
    XMLDocument* GetWebSettingsXMLDocument();
    XMLDocument* GetCommentsXMLDocument();
    // A new empty header or footer part ("w:hdr" or "w:ftr") under the next free name, with its
    // content types entry and the main document's relationship, whose id *relationshipId gets;
    // saved with the package.
    Ref<DOCXHeaderFooter> CreateHeaderFooter(bool header, Ref<String>* relationshipId);
    // The styles; an empty styles object without a tree (so nothing is written for it) when the
    // package has no styles part.
    DOCXStyles* GetStyles();
    static Ref<XMLDocument> SetupSettingsXMLDocument();
    static Ref<XMLDocument> SetupWebSettingsXMLDocument();
    static Ref<XMLDocument> SetupCommentsXMLDocument();

    // --- headers and footers, read on demand -------------------------------------------------
    // "/word/header1.xml" gives "/word/_rels/header1.xml.rels".
    static Ref<String> GetHeaderFooterRelsPartName(const String* partName);
    // None when the package has no such relationships part.
    Ref<DOCXRelationships> GetHeaderFooterRelationships(const String* partName);
    // A header when the root is "w:hdr", else a footer; none for no tree.
    Ref<DOCXHeaderFooter> HeaderFooterFromXML(Ref<XMLDocument> document);
    // The header or footer part a target of the main document's relationships names (relative to
    // "/word"), read from its entry and kept with it for saving; none when no entry parses.
    Ref<DOCXHeaderFooter> ReadHeaderFooter(const String* target);

    // Deletes the main document's relationship of that id, then the part it named when that part
    // lies in "word/media/" and no relationship that is saved with the package names it still:
    // several pictures may share one part, and a relationship may name any part.
    void deleteMainDocumentMedia(const String* relationshipId);
    // Whether a relationship saved with the package names the entry: the main document's and the
    // package's, and those of every other part, which are saved as the archive holds them.
    bool isEntryNamedByRelationships(const ZippedFile* entry);

    // Records a use of the list at the level: false on a list's first use, afterwards whether
    // the previous use was at this level or deeper. Ids are compared without regard to case.
    bool ListUsed(const String* listId, uint32_t level);
    // "_x0000_t_<n>" with the package's next drawing number.
    Ref<String> GetNextShapeTypeAsString();

    // --- saving -------------------------------------------------------------------------------
    // Content types, package relationships, document properties, styles, theme, main document,
    // its relationships, font table, numbering, footnotes, endnotes, settings, web settings,
    // comments, the headers and footers edited or created, then every other entry of the package
    // read. No two entries name one part.
    Ref<MutableArray> GetSaveZipFiles() override;
    bool AddMainDocumentZipFile(MutableArray* list);
    bool AddMainDocumentXMLRelsZipFile(MutableArray* list);
    bool AddFontTableZipFile(MutableArray* list);
    bool AddNumberingZipFile(MutableArray* list);
    bool AddFootnotesZipFile(MutableArray* list);
    bool AddEndnotesZipFile(MutableArray* list);
    bool AddSettingsZipFile(MutableArray* list);
    bool AddWebSettingsZipFile(MutableArray* list);
    bool AddCommentsZipFile(MutableArray* list);
    bool AddCreatedHeaderFooterZipFiles(MutableArray* list);
    // Each header and footer read whose tree an edit changed, under its entry's name; the others
    // are copied as read.
    bool AddEditedHeaderFooterZipFiles(MutableArray* list);
    // The part's relationships under the name beside its entry, when a picture added to them.
    bool addHeaderFooterRelationshipsZipFile(DOCXHeaderFooter* part, const String* entryName, MutableArray* list);

    // The root element of the data a content control's binding names by its store item id: the
    // custom XML part whose item properties carry that id, or the core or extended document
    // properties for their fixed ids; read once each, null where the package has none or it does
    // not parse (which is no problem of the package's).
    XMLTag* GetDataStoreRoot(const String* itemID);
    // The text a DOCPROPERTY field of these instructions shows where the package's document
    // properties hold its value and the value is one a reader takes from them rather than the
    // result the file stores: the last saver, the revision, the title, subject, comments and
    // keywords, the editing time and the last printing and saving times. Null where the stored
    // result stands (any other property, a value the package lacks, switches other than the
    // result's formatting, a date in a language whose short form is not known here).
    Ref<String> DocumentPropertyText(std::u16string_view instructions);

    Ref<DOCXMainDocument> m_pDOCXMainDocument;
    Ref<DOCXRelationships> m_pMainDocumentRelationships;
    // Only for a package built here; a package read keeps its font table part as it was.
    Ref<DOCXFontTable> m_pFontTable_;
    Ref<DOCXNumbering> m_pNumbering;
    Ref<DOCXFootEndnotes> m_pFootnotes;
    Ref<DOCXFootEndnotes> m_pEndnotes;
    Ref<XMLDocument> m_pSettingsXMLDocument;
    // GetDataStoreRoot's parts by their ids (upper case, braces kept); built at the first call.
    std::map<std::u16string, Ref<XMLDocument>> m_dataStoreItems;
    bool m_bDataStoreItemsRead = false;
    Ref<XMLDocument> m_pWebSettingsXMLDocument;
    Ref<XMLDocument> m_pCommentsXMLDocument;
    // The headers and footers CreateHeaderFooter made, each with the entry name it is saved under.
    struct CreatedHeaderFooter {
        Ref<String> entryName;
        Ref<DOCXHeaderFooter> part;
    };
    std::vector<CreatedHeaderFooter> m_createdHeadersFooters;
    // The headers and footers ReadHeaderFooter read, each with the entry it came from.
    struct ReadHeaderFooterPart {
        Ref<ZippedFile> entry;
        Ref<DOCXHeaderFooter> part;
    };
    std::vector<ReadHeaderFooterPart> m_readHeadersFooters;
    uint32_t m_uiNextCommentID = 0;
    // NumberedListUsage records.
    Ref<MutableArray> m_pUsedLists;
    Ref<MutableArray> m_pObjectCallback;

    // Text and content; offsets count glyphs inside the object given. Deleting removes whole
    // tables and content controls inside the range, text, and paragraph marks by merging; it ends
    // when nothing more can go.
    virtual void DeleteContent(DOCXDocumentObject* first, uint32_t firstOffset, DOCXDocumentObject* second,
                               uint32_t secondOffset, uint32_t count);
    virtual void MoveContent(DOCXParagraph* source, uint32_t sourceOffset, DOCXParagraph* target, uint32_t targetOffset,
                             uint32_t length);
    virtual void AddPageBreak(DOCXParagraph* paragraph, uint32_t offset);
    virtual void AddColumnBreak(DOCXParagraph* paragraph, uint32_t offset);
    // The reference goes right before the deleted run given at the offset (DOCXHelper::NewDrawingRun).
    virtual void AddFootnote(DOCXParagraph* paragraph, uint32_t offset, const String* text,
                             DOCXParagraphObject* before = nullptr);
    virtual void AddEndnote(DOCXParagraph* paragraph, uint32_t offset, const String* text,
                            DOCXParagraphObject* before = nullptr);
    // What a note reference run and its note are, for PutBackNoteReference to give back; none
    // for another object or a note its part does not list.
    Ref<Object> KeepNoteReference(DOCXParagraphObject* object);
    // The kept reference's markup in a new run at the offset (before the deleted run, as for
    // NewDrawingRun), its note listed again in its part; none, nothing changed, when the part
    // lists a note of that id (a copy's note put back once already).
    DOCXRun* PutBackNoteReference(DOCXParagraph* paragraph, uint32_t offset, Object* kept, DOCXParagraphObject* before);
    // The note with that id leaves the notes part; an unknown id changes nothing.
    virtual void DeleteFootnote(const String* id);
    virtual void DeleteEndnote(const String* id);

    // Sections; breakType is the package's break type name. A paragraph cut for a section break
    // or a table keeps its deleted text up to kept in its first half (see DOCXParagraph::Split).
    virtual DOCXParagraph* AddSectionBreak(DOCXDocumentObject* object, uint32_t offset, const String* breakType,
                                           DOCXParagraphObject* kept = nullptr);
    virtual void DeleteSectionBreak(DOCXParagraph* paragraph);
    virtual void SetSectionColumns(DOCXParagraph* start, DOCXParagraph* end, bool includeEnd, uint32_t count);
    virtual void SetSectionRTL(DOCXDocumentObject* paragraph, int32_t rtl);

    // Tables; widths in twips unless said otherwise.
    virtual DOCXTable* InsertTable(DOCXDocumentObject* object, uint32_t offset, uint32_t cellCount, uint32_t rowCount,
                                   DOCXParagraphObject* kept = nullptr);
    virtual void DeleteTable(DOCXTable* table);
    virtual DOCXTableRow* InsertTableRow(DOCXTable* table, uint32_t rowIndex, uint32_t cellCount);
    virtual DOCXTableCell* InsertTableCell(DOCXTable* table, uint32_t rowIndex, uint32_t cellIndex);
    virtual void SetCellWidth(DOCXTable* table, uint32_t rowIndex, uint32_t cellIndex, bool specified, bool percentage,
                              double value);
    virtual void SetColSpan(DOCXTable* table, uint32_t rowIndex, uint32_t cellIndex, uint32_t span);
    virtual void SetCellBackgroundColor(DOCXTable* table, uint32_t rowIndex, uint32_t cellIndex, uint32_t rgba);
    virtual void SetGridCol(DOCXTable* table, uint32_t index, int32_t twips);
    virtual void InsertGridCol(DOCXTable* table, uint32_t index, int32_t twips);
    virtual void DeleteGridCol(DOCXTable* table, uint32_t index);
    // height in inches.
    virtual void SetRowHeight(DOCXTable* table, uint32_t rowIndex, bool specified, double height, bool exact);
    virtual void SetTableRTL(DOCXTable* table, int32_t rtl);

    // Paragraph properties over the top-level objects from first to last (last included only
    // with includeLast; to the end when last is none); margins and spacing in twips.
    virtual void SetParagraphLeftMargin(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                        int16_t twips);
    virtual void SetParagraphRightMargin(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                         int16_t twips);
    virtual void SetParagraphSpaceAbove(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                        int16_t twips);
    virtual void SetParagraphSpaceBelow(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                        int16_t twips);
    virtual void SetParagraphFirstLeftIndent(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                             int16_t twips);
    virtual void SetParagraphNoSpaceWhenAdjacentSameStyle(DOCXDocumentObject* first, DOCXDocumentObject* last,
                                                          bool includeLast, bool noSpace);
    virtual void SetParagraphLineSpacing(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                         double value, bool multiple);
    // The paragraph names the package's style of that id ("w:pStyle"), wherever it stands: the
    // body, a cell, a content control, a header or footer.
    void SetParagraphStyleId(DOCXDocumentObject* object, const String* styleId);
    virtual void SetParagraphNoList(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast);
    virtual void SetParagraphNumbered(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                      uint32_t level);
    virtual void SetParagraphBulleted(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                      uint32_t level);
    virtual void SetParagraphRTL(DOCXDocumentObject* paragraph, int32_t rtl);
    virtual void SetParagraphTextRTL(DOCXDocumentObject* paragraph, uint32_t start, uint32_t end, bool rtl);

    // Character properties from the offset in the first paragraph to the offset in the last;
    // colours RGBA, sizes in points.
    virtual void SetTextBold(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                             uint32_t length, bool bold);
    virtual void SetTextItalic(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                               uint32_t length, bool italic);
    virtual void SetTextUnderline(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                                  uint32_t length, bool underline);
    virtual void SetTextStrikethrough(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last,
                                      uint32_t lastOffset, uint32_t length, bool strikethrough);
    void SetTextHidden(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                       uint32_t length, bool hidden);
    virtual void SetTextColor(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                              uint32_t length, uint32_t rgba);
    virtual void SetTextHighlightColor(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last,
                                       uint32_t lastOffset, uint32_t length, uint32_t rgba);
    virtual void SetTextFontSize(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                                 uint32_t length, double points);
    virtual void SetTextFontName(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                                 uint32_t length, const String* name);
    // The runs name the package's character style of that id ("w:rStyle"), none with none.
    void SetTextStyleId(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                        uint32_t length, const String* styleId);

    // Tracked changes.
    virtual void EnableTrackChanges(bool track);
    // The deleted element goes, and with it the deleted text right after it up to length characters
    // in all (the model's run may stand for several package runs); length 0 takes the element alone.
    virtual void AcceptTrackDeleteContentChange(DOCXDocumentObject* paragraph, DOCXParagraphObject* element,
                                                uint32_t length);
    virtual void RejectTrackDeleteContentChange(DOCXDocumentObject* paragraph, DOCXParagraphObject* element,
                                                uint32_t offset, uint32_t length);
    // The revisions of a kind (isDelete: "w:del", else "w:ins") over [offset, offset + length) of
    // the paragraph, the given one first: unwrapped (their content stays, deleted text turns back
    // into text), or their content removed. The walk ends where no revision of the kind follows.
    void DoRevertRevision(bool isDelete, DOCXDocumentObject* paragraph, DOCXRevision* revision, uint32_t offset,
                          uint32_t length);
    void DoDeleteRevision(bool isDelete, DOCXDocumentObject* paragraph, DOCXRevision* revision, uint32_t offset,
                          uint32_t length);
    // The revision's children and their elements take its place in its parent; a nested deletion
    // stays a deletion.
    void DoDoRevertRevision(DOCXRevision* revision);
    // The part of the revision (starting at revisionOffset) inside the range, split off.
    DOCXRevision* EnsureRevisionInsideRange(DOCXRevision* revision, uint32_t revisionOffset, uint32_t offset,
                                            uint32_t length);
    // The part of the revision that holds the run alone, split off.
    DOCXRevision* EnsureRevisionContainsSingleRun(DOCXRevision* revision, DOCXRun* run);

    // Notes: a new note in its part (made when missing) answering its id, and the three styles
    // notes use, each added when the styles part lacks it.
    Ref<String> CreateFootnote(const String* text);
    Ref<String> CreateEndnote(const String* text);
    void EnsureFootnoteStylesExist();
    void EnsureEndnoteStylesExist();
    void DoEnsureFootEndnoteStylesExist(const String* textStyleId, const String* textStyleName,
                                        const String* characterStyleId, const String* characterStyleName,
                                        const String* referenceStyleId, const String* referenceStyleName);

    // Pictures and shapes at the glyph offset of a paragraph; positions and sizes in inches.
    virtual void InsertImage(DOCXParagraph* paragraph, uint32_t offset, ImageAttributes1* image);
    // The anchor states the distances text keeps from the picture.
    virtual void AddFloatingImage(DOCXParagraph* paragraph, uint32_t offset, double x, double y,
                                  ImageAttributes1* image, const WrapDistances& distances);
    virtual void DoAddLine(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y, double width,
                           double height);
    virtual void DoAddElbowConnector(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y,
                                     double width, double height);
    virtual void DoAddCurvedConnector(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y,
                                      double width, double height);
    virtual void DoAddEllipse(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y,
                              double width, double height);
    virtual void DoAddTriangle(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y,
                               double width, double height);
    virtual void DoAddRectangle(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y,
                                double width, double height);
    virtual void DoAddDiamond(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y,
                              double width, double height);
    virtual void DoAddPentagon(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y,
                               double width, double height);
    virtual void DoAddHexagon(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y,
                              double width, double height);
    virtual void DoAddOctagon(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y,
                              double width, double height);
    virtual void SetImagePosition(DOCXDocumentObject* paragraph, uint32_t offset, double x, double y);
    virtual void SetImageWidth(DOCXDocumentObject* paragraph, uint32_t offset, double width);
    virtual void SetImageHeight(DOCXDocumentObject* paragraph, uint32_t offset, double height);
    // A picture's part "word/" + media with the picture's bytes, and an image relationship to it
    // from the part whose story the picture goes into: a header's or footer's own relationships
    // for a story that is one (story given), else the main document's; answers its id.
    Ref<String> AddPictureMedia(const String* media, const ImageAttributes1* image,
                                DOCXDocumentObjectContainer* story = nullptr);
    // Sets one property of the "style" of the run's VML shape; nothing without "w:pict" or shape.
    void SetPictDrawingStyleValue(DOCXRun* run, const String* name, const String* value);
    // The style text (properties "name:value" separated by ";" outside double quotes) with every
    // property of that name (case counts) given the value, else the property appended. Empty
    // properties are dropped; the style comes and goes as the attribute's file text.
    static Ref<String> SetStyle(const String* style, const String* name, const String* value);
    // The drawing elements of the run at the offset; each step takes the first child of its name
    // and nothing is created. The anchor is preferred to the inline element.
    XMLTag* GetXMLInlineOrAnchorTag(DOCXDocumentObject* paragraph, uint32_t offset);
    XMLTag* GetXMLExtent(DOCXDocumentObject* paragraph, uint32_t offset);
    XMLTag* GetpXMLGraphicData(DOCXDocumentObject* paragraph, uint32_t offset);
    XMLTag* GetXMLXFrm(DOCXDocumentObject* paragraph, uint32_t offset);
    XMLTag* GetXMLPict(DOCXDocumentObject* paragraph, uint32_t offset);
    XMLTag* GetXMLShape(DOCXDocumentObject* paragraph, uint32_t offset);
    virtual void SetFloatingItemBelowText(DOCXDocumentObject* paragraph, uint32_t offset, bool belowText);
    virtual void DeleteFloatingItem(DOCXDocumentObject* paragraph, uint32_t offset);
    virtual void SetFloatingItemRotation(DOCXDocumentObject* paragraph, uint32_t offset, double radians);
    virtual void SetFloatingItemFlipX(DOCXDocumentObject* paragraph, uint32_t offset, bool flip);
    virtual void SetFloatingItemFlipY(DOCXDocumentObject* paragraph, uint32_t offset, bool flip);
    // width in points, opacity a fraction.
    virtual void SetFloatingItemBorder(DOCXDocumentObject* paragraph, uint32_t offset, uint32_t rgba, double width,
                                       int32_t dashStyle, double opacity);
    virtual void RemoveFloatingItemBorder(DOCXDocumentObject* paragraph, uint32_t offset);
    virtual void SetFloatingItemOpacity(DOCXDocumentObject* paragraph, uint32_t offset, double opacity);
    virtual void SetFloatingItemFillColor(DOCXDocumentObject* paragraph, uint32_t offset, uint32_t rgba);
    // Arrowhead lengths and widths are ratios (0.15 short or narrow, 0.5 medium, 0.75 long or wide).
    virtual void SetFloatingItemArrows(DOCXDocumentObject* paragraph, uint32_t offset, int32_t startStyle,
                                       double startLength, double startWidth, int32_t endStyle, double endLength,
                                       double endWidth);
    // One line end of a VML "v:stroke": the prefix ("start", "end") followed by "arrow",
    // "arrowlength" and "arrowwidth"; style 0 removes all three.
    static void SetArrowAttributes(XMLTag* stroke, int32_t style, double length, double width, const String* prefix);
    virtual void SetFloatingLineConnectionPoint(DOCXDocumentObject* paragraph, uint32_t offset, double fraction);
    virtual void SetFloatingTriangleApexRatio(DOCXDocumentObject* paragraph, uint32_t offset, double fraction);
    virtual void SetFloatingRectangleRoundedCorners(DOCXDocumentObject* paragraph, uint32_t offset, bool rounded,
                                                    double ratio);
    virtual void SetFloatingShapeTextAlignment(DOCXDocumentObject* paragraph, uint32_t offset, int32_t alignment);

    // Keeps the holder (once) for the package's life: a merge that ends the life of the
    // paragraph it holds moves it on to the survivor.
    virtual void RegisterObject(ObjectRef* holder);
    virtual void UnregisterObject(ObjectRef* holder);
    // Told when a merge ends the old object's life in favour of the new one: every registered
    // holder of the old one takes the new one.
    virtual void ObjectReplaced(DOCXDocumentObject* oldObject, DOCXDocumentObject* newObject);

    // What DOCXModifier forwards to.
    virtual void AddComment(CommentX* comment);
    virtual void DeleteComment(CommentX* comment);
    virtual void SetCommentText(CommentX* comment, const String* text);
    // A preset shape (drawing shape types 15 to 27) at the offset: the named presets 16 to 27 with
    // their shapetype definitions, 15 with none.
    virtual void DoAddComplexShape(DOCXParagraph* paragraph, uint32_t shapeType, uint32_t offset, bool isInline,
                                   double x, double y, double width, double height);
    // An inline shape of that drawing shape type at the offset (DoAddShape at 0, 0).
    virtual void InsertShape(DOCXParagraph* paragraph, uint32_t offset, uint32_t shapeType, double width,
                             double height);
    // The shape of that drawing shape type: the ten basic ones (3 to 8, 11 to 14) and the presets
    // (15 to 27); any other type adds nothing.
    void DoAddShape(DOCXParagraph* paragraph, uint32_t offset, uint32_t shapeType, bool isInline, double x, double y,
                    double width, double height);
    // Wrap type 0 none, 1 square, 2 top and bottom, as the markup of the item's run names it.
    virtual void SetFloatingItemWrapType(DOCXDocumentObject* paragraph, uint32_t offset, int32_t wrapType);
    // The DrawingML wrap element ("wp:wrapSquare", ...) in place of the anchor's one, with its
    // "wrapText" side when given; or the VML "w10:wrap" type, none removing it.
    void SetFloatingItemWrapType(DOCXDocumentObject* paragraph, uint32_t offset, const String* wrap,
                                 const String* side);
    // Connector type 0 straight, 1 curved, 2 elbow.
    virtual void SetFloatingLineConnectorType(DOCXDocumentObject* paragraph, uint32_t offset, int32_t connectorType);
    // The VML shape's "o:connectortype"; none removes it.
    void SetFloatingLineConnectorType(DOCXDocumentObject* paragraph, uint32_t offset, const String* kind);
    virtual void SetFloatingShapeText(DOCXDocumentObject* paragraph, uint32_t offset, Document1* text);
    virtual void SetParagraphAlignment(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                       int32_t alignment);
    // tabStops: the paragraph's TabStop1 objects.
    virtual void SetParagraphTabStops(DOCXParagraph* paragraph, const Array* tabStops);
    virtual void TrackInsertTextChange(const Tsr_TrackChangeInfo* stamp, DOCXParagraph* paragraph, uint32_t offset,
                                       uint32_t length, const String* author);
    // Appends every run it turned into deleted text to results.
    virtual void TrackDeleteContentChange(const Tsr_TrackChangeInfo* stamp, DOCXParagraph* paragraph, uint32_t offset,
                                          uint32_t length, const String* author, MutableArray* results);
    virtual void AcceptTrackInsertTextChange(const Tsr_TrackChangeInfo* stamp, DOCXDocumentObject* paragraph,
                                             uint32_t offset, uint32_t length);
    virtual void RejectTrackInsertTextChange(const Tsr_TrackChangeInfo* stamp, DOCXDocumentObject* paragraph,
                                             uint32_t offset, uint32_t length);
};

}  // namespace tsr
