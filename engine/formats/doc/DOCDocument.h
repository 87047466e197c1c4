#pragma once
// The kept binary word-processing file of a document read from one, as the rich-text model's
// low-level edits see it: every edit of the model is written here again, addressed by character
// position (CP) in the file's text streams, so that saving rewrites the file with the edits in
// place.
//
// The text, formatting, list, table, moving, section, note, text-box, tracked-change, comment,
// picture and floating-shape edits all work on the file read (pictures in DOCDocument_Pictures.cpp,
// floating pictures and shapes in DOCDocument_FloatingShapes.cpp).
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/containers/CompoundFile.h"
#include "engine/formats/doc/DOCTextEncoding.h"
#include "engine/formats/doc/DOC_STD.h"
#include "engine/formats/doc/DOP.h"
#include "engine/formats/doc/DocFieldRecords.h"
#include "engine/formats/doc/FIB.h"
#include "engine/formats/doc/FontTable.h"
#include "engine/formats/doc/GenericPLC.h"
#include "engine/formats/doc/GenericUnknown.h"
#include "engine/formats/doc/KeptRecords.h"
#include "engine/formats/doc/ListTables.h"
#include "engine/formats/doc/OfficeArtContent.h"
#include "engine/formats/doc/PieceTable.h"
#include "engine/formats/doc/ProofingPlexes.h"
#include "engine/formats/doc/PropertyRunPages.h"
#include "engine/formats/doc/Sections.h"
#include "engine/formats/doc/Spa.h"
#include "engine/formats/doc/StringTables.h"
#include "engine/formats/doc/TextBoxPlexes.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class CommentX;
struct CharacterFormatValues;
struct ParagraphFormatValues;
class Data;
class Date;
class Document1;
class NamedStyle;
class ObjectRef;
class OfficeArtBase;
class OfficeArtSpContainer;
class OfficeArtFBSE;
class OfficeArtSpgrContainer;
class OfficeArtSpgrContainerFileBlock;
class OfficeArtWordDrawing;
class PICFAndOfficeArtData;
class Spa;
class UID_CLASS;
class Tsr_TrackChangeInfo;
struct WrapDistances;

class DOCDocument : public Object {
public:
    DOCDocument() = default;
    ~DOCDocument() override;

    // Main text. Every CP and length counts characters of the file's text streams.
    virtual void InsertText(const String* text, uint32_t cp);
    // With splitParagraphProperties the paragraph mark that ends the text ends a paragraph of
    // its own, with the same paragraph properties.
    virtual void InsertMainDocumentText(const String* text, uint32_t cp, bool splitParagraphProperties);
    // tableLevel -1 leaves the table properties of the new paragraph alone.
    virtual void InsertParagraphBreak(uint32_t cp, int32_t tableLevel);
    virtual void DeleteContent(uint32_t cp, uint32_t count);
    // The same edits of the header story, cp relative to its start: what is typed into a header
    // or footer, and the paragraph marks made there. Deletions there are DeleteHeaderFooterText.
    void InsertHeaderFooterText(const String* text, uint32_t cp);
    void InsertHeaderFooterParagraphBreak(uint32_t cp, int32_t tableLevel);
    virtual void MoveContent(uint32_t sourceCp, uint32_t targetCp, uint32_t length);
    virtual uint32_t GetHeaderDocumentOffset();

    // Story layout: the stories follow each other in this order in the one CP space; the macro
    // story takes no place in the chain.
    uint32_t GetMainDocumentOffset() const { return 0; }
    uint32_t GetMainDocumentSize() const { return m_pFIB->ccpText; }
    uint32_t GetFootnoteDocumentOffset() const { return GetMainDocumentOffset() + GetMainDocumentSize(); }
    uint32_t GetFootnoteDocumentSize() const { return m_pFIB->ccpFtn; }
    uint32_t GetHeaderDocumentSize() const { return m_pFIB->ccpHdd; }
    uint32_t GetAnnotationDocumentOffset();
    uint32_t GetAnnotationDocumentSize() const { return m_pFIB->ccpAtn; }
    uint32_t GetEndnoteDocumentOffset() { return GetAnnotationDocumentOffset() + GetAnnotationDocumentSize(); }
    uint32_t GetEndnoteDocumentSize() const { return m_pFIB->ccpEdn; }
    uint32_t GetTextboxDocumentOffset() { return GetEndnoteDocumentOffset() + GetEndnoteDocumentSize(); }
    uint32_t GetTextboxDocumentSize() const { return m_pFIB->ccpTxbx; }
    uint32_t GetHeaderTextboxDocumentOffset() { return GetTextboxDocumentOffset() + GetTextboxDocumentSize(); }
    uint32_t GetHeaderTextboxDocumentSize() const { return m_pFIB->ccpHdrTxbx; }
    // The characters the stories need: every count, plus the closing paragraph mark when any
    // story besides the main one has text. Done in 64 bits so hostile counts cannot wrap.
    uint64_t GetStoriesTextLength() const;

    // Text access by CP. In an 8-bit buffer a byte reads as the character it stands for in the
    // file's 8-bit text (DOCTextEncoding), so a read answers the same before and after widening.
    uint16_t GetTextChar(uint32_t cp) const;
    // False, changing nothing, for a CP at or past the end of the text. In an 8-bit buffer a
    // character that has no byte of its own is refused the same way.
    bool SetTextChar(uint32_t cp, uint16_t ch);
    // The FC of a CP through the piece table; 0x800 without pieces.
    uint32_t GetTextPosition(uint32_t cp);
    // The same through the piece at that index of the piece table, once it is found.
    uint32_t GetTextPositionInPiece(uint32_t index, uint32_t cp);
    // The FC of CP 0, computed once and kept.
    uint32_t GetTextStart();
    // Widens an 8-bit buffer to 16 bits, mapping the bytes as GetTextChar reads them, and moves
    // the runs and pieces to the wider layout.
    void ConvertToUnicode();
    // doubleCPs: the plex's own positions are FCs (the bin tables) and double with the text.
    void ConvertPLCToUnicode(PLC* plex, bool doubleCPs);

    // Lookups; what they answer stays the document's.
    PCD* GetPCDAtOffset(uint32_t cp, uint32_t* outIndex);
    SEPX* GetSEPXAtOffset(uint32_t cp, uint32_t* outIndex);
    // fc is a file position, not a CP.
    PAPX* FindPAPX(uint32_t fc);
    Ref<MutableArray> GetOrderedPAPXs();
    Ref<MutableArray> GetOrderedCHPXs();
    Spa* DoFindSpa(PlcfSpa* plex, uint32_t cp);

    // ---- Editing the kept file: property runs, insertion and deletion ----
    // CPs are absolute unless an operation names a story; FC = GetTextStart + CP x (2 or 1).

    // Range setters: the runs overlapping [cp, cp + length) are split at the range's edges
    // (paragraph runs at the paragraph boundaries around them) and the modifier is set on, or
    // removed from, the runs inside. A range starting at or past the end of the text changes
    // nothing; one running past it is cut.
    void SetCharacterPropertyByte(uint32_t cp, uint32_t length, uint16_t opCode, uint8_t value);
    void SetCharacterPropertyWORD(uint32_t cp, uint32_t length, uint16_t opCode, uint16_t value);
    void SetCharacterPropertyDWORD(uint32_t cp, uint32_t length, uint16_t opCode, uint32_t value);
    void SetCharacterPropertyData(uint32_t cp, uint32_t length, uint16_t opCode, const uint8_t* data, uint16_t size);
    void DeleteCharacterProperty(uint32_t cp, uint32_t length, uint16_t opCode);
    void SetParagraphPropertyByte(uint32_t cp, uint32_t length, uint16_t opCode, uint8_t value);
    void SetParagraphPropertyWORD(uint32_t cp, uint32_t length, uint16_t opCode, uint16_t value);
    void SetParagraphPropertyDWORD(uint32_t cp, uint32_t length, uint16_t opCode, uint32_t value);
    void DeleteParagraphProperty(uint32_t cp, uint32_t length, uint16_t opCode);
    // Sets the logical indent on one side and its older physical form on the side the paragraph's
    // direction puts it.
    void SetParagraphSideIndent(uint32_t cp, uint32_t length, bool logicalLeft, uint16_t twips);
    // The run of the page at pageIndex that begins at fc, splitting the run at runIndex (which
    // holds or ends at fc) when fc lies inside it; none when fc ends the last run. The new run
    // copies the old one's modifiers and extra value and gets a zero extra-bytes slot.
    PX* SplitFKPAndPX(PLC* fkps, uint32_t pageIndex, uint32_t runIndex, uint32_t fc);
    PX* SplitPAPXFKPAndPXAtPrevBoundary(uint32_t pageIndex, uint32_t runIndex, uint32_t fc);
    PX* SplitPAPXFKPAndPXAtNextBoundary(uint32_t pageIndex, uint32_t runIndex, uint32_t fc);
    // A paragraph run starts at cp afterwards (when a run covers it).
    void SplitParagraphFKPAndPXAtOffset(uint32_t cp);
    // The run covering cp (borrowed) with its page and run index; none when no run covers it.
    PX* GetPXAtOffset(PLC* fkps, uint32_t cp, uint32_t* outPageIndex, uint32_t* outRunIndex);
    PAPX* GetPAPXAtOffset(uint32_t cp, uint32_t* outPageIndex, uint32_t* outRunIndex);
    CHPX* GetCHPXAtOffset(uint32_t cp, uint32_t* outPageIndex, uint32_t* outRunIndex);
    // Steps the indexes to the following run, across pages; none after the last.
    PX* GetNextPX(PLC* fkps, uint32_t* pageIndex, uint32_t* runIndex);
    PAPX* GetNextPAPX(uint32_t* pageIndex, uint32_t* runIndex);
    bool IsParagraphBoundary(uint32_t cp);
    bool IsStartOfParagraph(uint32_t cp);
    bool IsInSectionTable(uint32_t cp);

    // Inserting. The kind says which character run new text joins: 10 the run before it, 11 the
    // run at or after it, 12 a new run without properties. cp must lie within the story (or at
    // its end): anything else is the caller's error, asserted in debug builds and changing nothing.
    void InsertFootnoteText(const String* text, uint32_t cp, bool splitParagraphProperties);
    void InsertEndnoteText(const String* text, uint32_t cp, bool splitParagraphProperties);
    void InsertHeaderText(const String* text, uint32_t cp, bool splitParagraphProperties);
    void InsertTextboxText(const String* text, uint32_t cp, bool splitParagraphProperties);
    void InsertCommentText(const String* text, uint32_t cp, bool splitParagraphProperties);
    void InsertedMainDocumentContent(uint32_t cp, uint32_t length, uint32_t kind);
    void InsertedFootnoteContent(uint32_t cp, uint32_t length);
    void InsertedHeaderContent(uint32_t cp, uint32_t length, uint32_t kind);
    void InsertedMacroContent(uint32_t cp, uint32_t length);
    void InsertedCommentContent(uint32_t cp, uint32_t length, bool newComment);
    void InsertedEndnoteContent(uint32_t cp, uint32_t length);
    void InsertedTextboxContent(uint32_t cp, uint32_t length);
    void InsertedHeaderTextboxContent(uint32_t cp, uint32_t length);
    void DoInsertedDocumentContent(uint32_t cp, uint32_t length, uint32_t kind);
    // widen: an 8-bit buffer becomes 16-bit first; otherwise it keeps each character's low byte.
    void InsertTextIntoTextBuffer(const char16_t* characters, uint32_t count, bool widen, uint32_t cp);
    // Overwrites in place; the caller keeps cp + count within the text.
    void SetTextBufferText(const String* text, uint32_t cp);
    void SetTextBufferText(const char16_t* characters, uint32_t count, bool widen, uint32_t cp);
    void ExpandPXCPs(PLC* fkps, uint32_t cp, uint32_t length, uint32_t kind);
    void MovePXs(MutableArray* runs, uint32_t firstIndex, uint32_t delta);
    // CPs above cp move by length; one equal to cp moves only when cp is not below threshold.
    void ExpandPLC(PLC* plex, uint32_t cp, uint32_t length, uint32_t threshold);
    void ExpandSections(uint32_t cp, uint32_t length);
    // Each present subsidiary story ends with a paragraph mark of its own, and the text of all
    // stories with one more: these add or remove those marks after an edit.
    void AddOrDeleteDocumentTerminatorAsNecessary();
    void AddOrDeleteFootnoteDocumentTerminatorAsNecessary();
    void AddOrDeleteEndnoteDocumentTerminatorAsNecessary();
    void AddOrDeleteCommentDocumentTerminatorAsNecessary();
    void AddOrDeleteTextboxDocumentTerminatorAsNecessary();
    void EnsurePlcTxBxTxtTerminated();
    void EnsurePlcTxBxBkdTerminated();

    // Deleting. Ranges starting past their story change nothing; ranges running past it are cut.
    // count: the story's character count, in and out.
    void DeleteFootEndnoteText(uint32_t storyOffset, PLC* refPlex, PLC* textPlex, uint32_t* count, uint32_t cp,
                               uint32_t length);
    void DoDeleteCommentText(uint32_t cp, uint32_t length);
    // The main story's last paragraph mark is never deleted.
    void DeleteMainDocumentText(uint32_t cp, uint32_t length);
    void DeleteFootnoteText(uint32_t cp, uint32_t length);
    void DeleteEndnoteText(uint32_t cp, uint32_t length);
    void DeleteCommentText(uint32_t cp, uint32_t length);
    void DeleteTextboxText(uint32_t cp, uint32_t length);
    void DeleteHeaderFooterText(uint32_t cp, uint32_t length);
    void DoDeleteDocumentText(uint32_t cp, uint32_t length);
    void DeleteFromTextBuffer(uint32_t cp, uint32_t length);
    void ContractPXCPs(PLC* fkps, uint32_t cp, uint32_t length);
    // CPs inside the range collapse onto cp and elements left empty go.
    void ContractPLC(PLC* plex, uint32_t cp, uint32_t length);
    // Elements whose CP lies inside the range go.
    void RemoveAndContractPLC(PLC* plex, uint32_t cp, uint32_t length);
    void DeleteSections(uint32_t cp, uint32_t length);
    void RemoveSectionHeadersAndFooters(uint32_t sectionIndex);
    void MergeParagraphs(uint32_t cp, uint32_t length);
    bool TableLevelsMatch(const PAPX* first, const PAPX* second);
    void PossiblyRemoveCommentBookmark();
    void DoRemoveCommentBookmark(uint32_t index);
    void ContractSections(uint32_t cp, uint32_t length);
    // ---- end of editing the kept file ----

    // ---- Editing the kept file: styles, special characters, lists, tab stops and tables ----
    void SetParagraphPropertyData(uint32_t cp, uint32_t length, uint16_t opCode, const uint8_t* data, uint16_t size);
    void SetParagraphISTD(uint32_t cp, uint32_t length, uint16_t istd);
    // Every section overlapping [cp, cp + length), unclamped and unsplit.
    void SetSectionPropertyByte(uint32_t cp, uint32_t length, uint16_t opCode, uint8_t value);
    // Gives the character at cp a run of its own holding only this modifier; none (changing
    // nothing) where no character run covers cp.
    CHPX* SetCharacterByteProperty(uint32_t cp, uint16_t opCode, uint8_t value);
    CHPX* SetupSpecialCharacterProperty(uint32_t cp);
    void SetupPictureCharacterProperties(uint32_t cp, uint32_t location);
    void SetupFootEndnoteCharacterProperties(uint32_t cp);
    void SetupCommentCharacterProperties(uint32_t cp);
    // 0xFFFF when neither the fixed slots nor the style sheet hold the built-in style.
    uint16_t GetISTDFromSTI(uint16_t sti);

    // Lists: an index is 1-based into the overrides, 0 for none.
    uint16_t GetListISTD(bool numbered);
    uint32_t GetParagraphListIndex(uint32_t cp, bool numbered);
    uint32_t GetPriorListIndex(int32_t pageIndex, int32_t runIndex);
    uint32_t GetNextParagraphListIndex(uint32_t pageIndex, uint32_t runIndex);
    bool GetListIsNumbered(uint32_t listIndex);
    uint32_t CreateList(bool numbered);

    // Tables: table is the CP where it starts, depth its nesting level, rows and columns
    // 0-based. Scans stop at the end of the main story; a position that does not exist there
    // answers kNoTableOffset and the edits addressed by it change nothing.
    static constexpr uint32_t kNoTableOffset = 0xFFFFFFFF;
    void DoInsertTable(uint32_t cp, uint32_t depth, uint32_t columns, uint32_t rows, bool leadingParagraphMark);
    void CopyRowCellBoundaries(uint32_t table, uint32_t depth, uint32_t sourceRow, uint32_t destinationRow);
    void DoSetCellWidth(uint32_t table, uint32_t depth, uint32_t row, uint32_t column, uint32_t widthUnit,
                        int16_t width, bool displayedOnly);
    uint32_t FindRowStartOffset(uint32_t table, uint32_t depth, uint32_t row);
    uint32_t GetTableRowColumnCount(uint32_t rowStart, uint32_t depth);
    uint32_t FindColStartOffset(uint32_t rowStart, uint32_t column);
    uint32_t GetInsertTableCharCount(uint32_t depth, uint32_t columns, uint32_t rows, bool leadingParagraphMark);
    std::u16string CreateTableText(uint32_t depth, uint32_t columns, uint32_t rows, bool leadingParagraphMark);
    void SetupInsertedTableParagraphProperties(uint32_t cp, uint32_t count, uint32_t depth, uint32_t columns,
                                               uint32_t rows, bool leadingParagraphMark, bool cellsOnly);
    // ---- end of styles, special characters, lists, tab stops and tables ----

    // ---- Font table entries and moving content ----
    // A font-table entry with the name (its first 31 units), weight 400 and every other field 0;
    // answers its index.
    uint32_t AddFontTableEntry(const String* name);
    // The entry of the name, added (from the fixed entries where one is known) when the table has
    // none, so that a run's font is never written as no font.
    uint32_t FontTableIndexForName(const String* name);
    uint32_t lookUpFontTableIndex(const String* name);
    // ---- fixed font-table entries ----
    // Each appends the font's full entry (family, pitch, character set, PANOSE, signature) without
    // looking for one of the same name, and answers its index. A new file's table holds them in
    // this order, so Symbol is 1, Courier New 4 and Wingdings 7 there.
    uint32_t AddFontTableEntry_TimesNewRoman();
    uint32_t AddFontTableEntry_Symbol();
    uint32_t AddFontTableEntry_Arial();
    uint32_t AddFontTableEntry_Cambria();
    uint32_t AddFontTableEntry_CourierNew();
    uint32_t AddFontTableEntry_MonotypeCorsiva();
    uint32_t AddFontTableEntry_Tahoma();
    uint32_t AddFontTableEntry_Wingdings();
    uint32_t AddFontTableEntry_Georgia();
    uint32_t AddFontTableEntry_TrebuchetMS();
    uint32_t AddFontTableEntry_Verdana();
    uint32_t AddFontTableEntry_Calibri();
    uint32_t AddFontTableEntry_Helvetica();
    uint32_t AddFontTableEntry_HiraginoMinchoProN();
    // The name a font entry keeps of name: its first 31 units (none for none), so that a lookup
    // finds an entry added under a longer name.
    static Ref<String> FontTableEntryName(const String* name);
    // ---- end of fixed font-table entries ----

    // Moving a block [from, from + len) of the main story before the CP to (counted before the
    // move; never inside the block). Afterwards the block starts at to, or at to - len when to
    // lies after it. The text buffer keeps its length; the character runs travel with the block,
    // paragraph runs only change length.
    void MoveTextBufferText(uint32_t from, uint32_t to, uint32_t len);
    void MovePXContents(PLC* binTable, uint32_t from, uint32_t to, uint32_t len);
    void MovePXs(PLC* binTable, uint32_t from, uint32_t to, uint32_t len);
    // i1, i2, i3: the run indexes of the block's start, its end and the destination.
    // extraSize: the extra bytes each run carries in extraData (0: none).
    void DoMovePXs(MutableArray* runs, uint8_t* extraData, uint32_t extraSize, uint32_t i1, uint32_t i2, uint32_t i3);
    void MovePXFCs(MutableArray* runs, uint32_t i1, uint32_t i2, uint32_t i3);
    void MovePLCs(PLC* plex, uint32_t from, uint32_t to, uint32_t len);
    // For plexes whose elements never span the block (the section table).
    void MovePLCsNoSpan(PLC* plex, uint32_t from, uint32_t to, uint32_t len);
    void MovePieceFCs();
    // The first CP indexes at or after from, from + len and to; each output may be null. False
    // for an empty plex or when no CP lies at or after from; end and to default to the count.
    bool GetCPIndexes(PLC* plex, uint32_t from, uint32_t to, uint32_t len, uint32_t* outFirst, uint32_t* outEnd,
                      uint32_t* outTo);
    void MoveImages(uint32_t from, uint32_t to, uint32_t len);
    void MoveSpgrOrSpContainerImages(OfficeArtBase* record, uint32_t i1, uint32_t i2, uint32_t i3);
    void MoveSpgrContainerImages(OfficeArtSpgrContainer* group, uint32_t i1, uint32_t i2, uint32_t i3);
    void MoveSpContainerImages(OfficeArtSpContainer* shape, uint32_t i1, uint32_t i2, uint32_t i3);
    void MoveSections(uint32_t from, uint32_t to, uint32_t len);
    // ---- end of font table entries and moving content ----

    // ---- Sections, notes, text boxes, tracked changes and comments ----
    // A shape's text box story: index is its entry in the text-box plex.
    void DoDeleteShapeText(OfficeArtSpContainer* shape, uint32_t index);
    void DoAddShapeText(OfficeArtSpContainer* shape, Document1* text);
    // Every shape (nested groups included) and text-box break after the removed entry moves down.
    void FixupShapesAfterDeletingFTXBXS(uint32_t index);
    void FixupTbkdsAfterDeletingFTXBXS(uint32_t index);
    // cp: where the text starts in the text-box story.
    void SetupShapeTextStyle(Document1* text, uint32_t cp);

    // The packed date of a change or comment (UTC, weekday 0); 0 (no date) without a date or for
    // one outside the years 1900 to 2411.
    static uint32_t GetDTTMFromDate(const Date* date);
    void DoTrackChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length, uint16_t flagOpCode,
                       uint16_t authorOpCode, uint16_t dateOpCode, const String* author);
    uint16_t GetOrCreateAuthorIndex(const String* author);
    // Text the same author inserted and then deleted, both while tracking, leaves the text.
    void RemoveDeletedInsertedText(uint32_t cp, uint32_t length);
    void RemoveRevisionProperties(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length, uint16_t flagOpCode,
                                  uint16_t authorOpCode, uint16_t dateOpCode);
    void DeleteRevisionCharacters(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length);
    // The comment's index in the reference plex; outIndex may be null and is untouched when false.
    bool GetCommentIndex(CommentX* comment, uint32_t* outIndex);
    // One more than the largest bookmark tag in use, 0 when none is.
    int32_t GetUniqueTagBookmark();
    // The comment bookmark start carrying the tag, 0xFFFFFFFF when none does.
    uint32_t FindBkfIndexByTagBkmk(int32_t tag);
    // Comment authors match ignoring case; revision authors do not.
    uint16_t GetOrCreateCommentAuthor(const String* author);
    // ---- end of sections, notes, text boxes, tracked changes and comments ----

    // Sections; sbkc is the break code of the new section.
    virtual void AddSectionBreak(uint32_t cp, uint8_t sbkc);
    virtual void DeleteSectionBreak(uint32_t cp);
    virtual void SetSectionColumns(uint32_t startCp, uint32_t endCp, int32_t count);
    virtual void SetSectionRTL(uint32_t cp, uint32_t length, bool rtl);

    // Notes and comments.
    virtual void AddFootnote(uint32_t cp, const String* text);
    virtual void AddEndnote(uint32_t cp, const String* text);
    // A note whose reference takes the place of the main-text character at cp (a stand-in a file
    // built from a document holds for it): as AddFootnote or AddEndnote, the main text keeping its
    // length, so that notes placed one after the other move nothing of the main text.
    void PlaceNote(uint32_t cp, bool endnote, const String* text);
    // Fills an empty header document with the stories given, six a section in the file's order
    // (even, odd and first page headers and footers as the plex numbers them), after six empty
    // note separators; a null story is empty (the section before's shows). Each story is whole
    // paragraphs, each ended by its mark; the guard mark after each and the document's last mark
    // are added here.
    void PlaceHeaderStories(const std::vector<Ref<String>>& stories);
    virtual void AddComment(CommentX* comment);
    // The comment's entry, text and range markers, and with withMark its reference mark in the
    // main text. A model deleting the mark as content leaves the mark to that deletion: taken
    // here as well, the second deletion would take the character after it.
    virtual void DeleteComment(CommentX* comment, bool withMark = true);
    virtual void SetCommentText(CommentX* comment, const String* text);

    // Tables: cp is the table's start, level its nesting level (1 for a table in the body).
    virtual void InsertTable(uint32_t cp, uint32_t level, uint32_t cellCount, uint32_t rowCount);
    virtual void InsertTableRow(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellCount);
    virtual void InsertTableCell(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellIndex);
    virtual void DeleteTable(uint32_t cp, uint32_t level, uint32_t rowCount);
    virtual void DeleteTableRow(uint32_t cp, uint32_t level, uint32_t rowIndex);
    virtual void DeleteTableCell(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellIndex);
    virtual void SetCellWidth(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellIndex, uint8_t widthType,
                              int16_t width);
    virtual void SetCellDisplayedWidth(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellIndex,
                                       int16_t twips);
    virtual void SetCellBackgroundColor(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellIndex,
                                        uint32_t rgba);
    // 0 automatic, positive a minimum, negative an exact height.
    virtual void SetRowHeight(uint32_t cp, uint32_t level, uint32_t rowIndex, int16_t twips);
    virtual void SetTableRTL(uint32_t cp, uint32_t level, uint32_t rowCount, bool rtl);

    // Paragraph properties over the paragraphs of a CP range; margins and spacing in twips.
    virtual void SetParagraphAlignment(uint32_t cp, uint32_t length, int32_t alignment);
    // The properties the bits name (ParagraphFormatValues' bits), each through its setter above;
    // a list change leaves the paragraphs' old list first when the values say so.
    void SetParagraphFormat(uint32_t cp, uint32_t length, const ParagraphFormatValues& values, uint16_t bits);
    virtual void SetParagraphLeftMargin(uint32_t cp, uint32_t length, uint16_t twips);
    virtual void SetParagraphRightMargin(uint32_t cp, uint32_t length, uint16_t twips);
    virtual void SetParagraphSpaceAbove(uint32_t cp, uint32_t length, uint16_t twips);
    virtual void SetParagraphSpaceBelow(uint32_t cp, uint32_t length, uint16_t twips);
    virtual void SetParagraphFirstLeftIndent(uint32_t cp, uint32_t length, uint16_t twips);
    virtual void SetParagraphNoSpaceWhenAdjacentSameStyle(uint32_t cp, uint32_t length, bool noSpace);
    virtual void SetParagraphLineSpacing(uint32_t cp, uint32_t length, double value, bool multiple);
    virtual void SetParagraphNoList(uint32_t cp, uint32_t length);
    virtual void SetParagraphNumbered(uint32_t cp, uint32_t length, uint32_t level);
    virtual void SetParagraphBulleted(uint32_t cp, uint32_t length, uint32_t level);
    virtual void SetParagraphRTL(uint32_t cp, uint32_t length, bool rtl);
    virtual void SetParagraphSTI(uint32_t cp, uint32_t length, uint16_t sti);
    // operand: the tab-change operand built from the paragraph's tab stops.
    virtual void SetParagraphTabStops(uint32_t cp, const Data* operand);

    // Character properties over a CP range; colours RGBA, sizes in points.
    virtual void SetTextBold(uint32_t cp, uint32_t length, bool bold);
    // The properties the bits name (CharacterStyle's bits), each through its setter.
    void SetTextFormat(uint32_t cp, uint32_t length, const CharacterFormatValues& values, uint16_t bits);
    virtual void SetTextItalic(uint32_t cp, uint32_t length, bool italic);
    virtual void SetTextUnderline(uint32_t cp, uint32_t length, bool underline);
    virtual void SetTextStrikethrough(uint32_t cp, uint32_t length, bool strikethrough);
    virtual void SetTextColor(uint32_t cp, uint32_t length, uint32_t rgba);
    virtual void SetTextHighlightColor(uint32_t cp, uint32_t length, uint32_t rgba);
    virtual void SetTextFontSize(uint32_t cp, uint32_t length, double points);
    virtual void SetTextFontName(uint32_t cp, uint32_t length, const String* name);
    // The character style of the file's style sheet the text is in (sprmCIstd), the default
    // character style with none; nothing for a style the sheet does not hold.
    void SetTextCharacterStyle(uint32_t cp, uint32_t length, const DOC_STD* style);

    // Tracked changes.
    virtual void EnableTrackChanges(bool track);
    virtual void TrackInsertTextChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length,
                                       const String* author);
    virtual void TrackDeleteContentChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length,
                                          const String* author);
    virtual void AcceptTrackInsertTextChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length);
    virtual void RejectTrackInsertTextChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length);
    virtual void AcceptTrackDeleteContentChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length);
    virtual void RejectTrackDeleteContentChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length);

    // Pictures and shapes; sizes and positions in twips. The shape container answered is the
    // file's own record (borrowed), none while nothing is written.
    virtual void InsertImage(uint32_t cp, uint32_t pictureFormat, int16_t width, int16_t height, uint16_t xRatio,
                             uint16_t yRatio, const uint8_t* bytes, uint32_t byteCount);
    virtual void SetImageWidth(uint32_t cp, int16_t twips);
    virtual void SetImageHeight(uint32_t cp, int16_t twips);
    virtual OfficeArtSpContainer* InsertInlineShape(uint32_t cp, uint32_t shapeType, int16_t width, int16_t height);
    // blipHolder receives the picture's blip store entry; the shape states the distances text
    // keeps from it.
    virtual OfficeArtSpContainer* InsertFloatingImage(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                      int16_t height, uint32_t pictureFormat, const uint8_t* bytes,
                                                      uint32_t byteCount, const String* description,
                                                      ObjectRef* blipHolder, const WrapDistances& distances);
    virtual OfficeArtSpContainer* InsertFloatingComplexShape(uint32_t cp, uint32_t shapeType, int16_t left, int16_t top,
                                                             int16_t width, int16_t height);
    virtual OfficeArtSpContainer* InsertFloatingLine(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                     int16_t height);
    virtual OfficeArtSpContainer* InsertFloatingElbowConnector(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                               int16_t height);
    virtual OfficeArtSpContainer* InsertFloatingCurvedConnector(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                                int16_t height);
    virtual OfficeArtSpContainer* InsertFloatingEllipse(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                        int16_t height);
    virtual OfficeArtSpContainer* InsertFloatingTriangle(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                         int16_t height);
    virtual OfficeArtSpContainer* InsertFloatingRectangle(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                          int16_t height);
    virtual OfficeArtSpContainer* InsertFloatingDiamond(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                        int16_t height);
    virtual OfficeArtSpContainer* InsertFloatingPentagon(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                         int16_t height);
    virtual OfficeArtSpContainer* InsertFloatingHexagon(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                        int16_t height);
    virtual OfficeArtSpContainer* InsertFloatingOctagon(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                        int16_t height);
    // The shape anchor of the main text at the CP (borrowed), none when there is none.
    virtual Spa* FindMainDocumentSpa(uint32_t cp);

    virtual void DeleteFloatingItem(uint32_t cp, uint32_t shapeId, Object* blipStoreEntry);
    virtual void SetShapeText(OfficeArtSpContainer* shape, Document1* text);
    virtual void SetZOrder(OfficeArtSpContainer* shape, uint32_t index);
    // The anchor's below-text bit and the behind-document bit of its shape's group booleans
    // (0x3BF), which readers take before the anchor's: set apart, the two disagreed.
    virtual void SetFloatingItemBelowText(uint32_t cp, bool belowText);

    // ---- Pictures and floating shapes: numbering, drawing layer, anchors and blip store ----
    // Called for each inline picture read from the file: the ids and indexes handed out to new
    // inline pictures stay above the ones the file uses.
    void UpdatePIBIndex(PICFAndOfficeArtData* picture);
    // The next blip index for an inline picture; with outShapeId, the next inline shape id too.
    uint32_t GetNextIDAndIndex(uint32_t* outShapeId);
    OfficeArtSpContainer* InsertFloatingImageSpa(uint32_t cp, int16_t left, int16_t top, int16_t width, int16_t height,
                                                 uint32_t pictureFormat, const uint8_t* bytes, uint32_t byteCount,
                                                 const String* fileName, ObjectRef* blipHolder,
                                                 const WrapDistances& distances);
    OfficeArtSpContainer* InsertFloatingPolygon(uint32_t cp, uint32_t shapeType, int16_t left, int16_t top,
                                                int16_t width, int16_t height);
    OfficeArtSpContainer* DoInsertShape(uint32_t cp, uint32_t shapeType, int16_t left, int16_t top, int16_t width,
                                        int16_t height, bool anchorLock);
    // A floating shape hung from the anchor character already at cp (a file written from a model,
    // whose text holds its anchors before the drawing is built); none when the type makes none.
    OfficeArtSpContainer* AttachFloatingShape(uint32_t cp, uint32_t shapeType, int16_t left, int16_t top, int16_t width,
                                              int16_t height);
    // The index of the new anchor in the main story's anchor plex, after any anchor already at cp.
    uint32_t SetupSpa(uint32_t cp, uint32_t shapeId, int16_t left, int16_t top, int16_t width, int16_t height,
                      uint8_t wrap, bool anchorLock);
    OfficeArtFBSE* SetupStoreContainerFileBlock(uint32_t pictureFormat, const UID_CLASS* uid, uint32_t* outIndex);
    // The blip record's full length; 0, adding nothing, for a blip type without a record class.
    uint32_t AddImageData(OfficeArtFBSE* entry, const UID_CLASS* uid, const uint8_t* bytes, uint32_t byteCount);
    OfficeArtWordDrawing* GetOrCreateDrawing();
    OfficeArtWordDrawing* SetupForDrawing();
    // entryIndex kNoBlipEntry when no blip-store entry was added.
    static constexpr uint32_t kNoBlipEntry = 0xFFFFFFFF;
    void AdjustExistingImagesForInsertedSpa(uint32_t anchorIndex, uint32_t entryIndex, OfficeArtSpContainer* newShape);
    void DoAdjustExistingImagesForInsertedSpa(uint32_t anchorIndex, uint32_t entryIndex,
                                              OfficeArtSpgrContainerFileBlock* block, OfficeArtSpContainer* newShape);

    // The highest shape id and blip index seen in or handed out for inline pictures.
    uint32_t m_highestSPID = 0;
    uint32_t m_uiHighestPIBIndex = 0;
    // ---- end of pictures and floating shapes ----

    // ---- pictures, data characters and drawn objects read into the model ----
    // The records of the data characters read (NilPICFAndBinData), held for the document's life.
    Ref<MutableArray> m_pBinaryData = MutableArray::create();
    // The text-box stories being converted into shapes' texts as absolute CP ranges, outermost
    // first: a text box whose story overlaps one of them, or that would nest deeper than
    // DocHelper1::kMostNestedTextBoxes, gets no text.
    std::vector<std::pair<uint32_t, uint32_t>> m_textBoxStoriesInConversion_;
    // ---- end of pictures, data characters and drawn objects read ----

    // The text of all stories in CP order: 2 bytes a character (little-endian) when
    // m_bUnicodeText, else 1; m_cpFullTextLength characters and a zero character after them.
    bool m_bUnicodeText = false;
    std::vector<uint8_t> m_szTextBuffer;
    uint32_t m_cpFullTextLength = 0;
    uint32_t m_fcTextStart_ = 0;  // 0 until GetTextStart computes it

    // The file information block: filled by the reader, or set up for a new file.
    Ref<FIB> m_pFIB = make<FIB>();

    // The fonts that character properties name by index: as read, or as a new file sets them up.
    Ref<STTB_FontTable> m_pFontTable = make<STTB_FontTable>();
    // The last name FontTableIndexForName answered, with what the table held where it answered:
    // a converted document names its runs' fonts one run at a time, most runs the same font, and
    // each look-up compared the name with every entry in the locale's way.
    struct FontNameAnswer {
        std::u16string name;
        std::u16string entryName;
        uint32_t entryCount = 0;
        uint32_t index = 0;
    };
    std::optional<FontNameAnswer> m_lastFontNameAnswer;

    // The style sheet: its header, and its styles (DOC_STD) indexed by style index; an index
    // without a style holds the null marker.
    Ref<STSHI> m_pSTSHI = make<STSHI>();
    Ref<MutableArray> m_pSTDs = MutableArray::create();
    // A file written from a model: the style index each of the model's named styles was written
    // at, for its paragraphs and runs to name. Empty for a file read.
    std::unordered_map<const NamedStyle*, uint16_t> m_convertedStyleIstds;
    // A file written from a model: each text box's shape with the text it gets once the other
    // stories are written (the text-box story comes after them), both borrowed. Emptied then.
    std::vector<std::pair<OfficeArtSpContainer*, Document1*>> m_convertedShapeTexts;

    // The list tables and the two tables beside them, read in place: empty until read.
    Ref<PlfLst> m_pPlfLst = make<PlfLst>();
    Ref<PlfLfo> m_pListInfo = make<PlfLfo>();
    Ref<STTBListNames> m_pListNames = make<STTBListNames>();
    Ref<SttbRgtplc> m_pSttbRgtplc = make<SttbRgtplc>();
    Ref<DofrhList> m_pRgdofr = make<DofrhList>();
    // The sections of the main text: the table of their CP boundaries and descriptors, and one
    // property exception (SEPX) per descriptor at the same index.
    Ref<PLC_SED> m_pSectionTable = make<PLC_SED>();
    Ref<MutableArray> m_pSections = MutableArray::create();

    // The bin tables with their pages, and the piece table.
    Ref<PlcBtePapx> m_pPAPXFKPs_ = make<PlcBtePapx>();
    Ref<PlcBteChpx> m_pCHPXFKPs_ = make<PlcBteChpx>();
    Ref<CLX> m_pCLX = make<CLX>();
    Ref<DOP> m_pDOP = make<DOP>();
    Ref<Plcffactoid> m_pPlcffactoid = make<Plcffactoid>();

    // The Data stream's bytes; none without one.
    Ref<Data> m_dataStream;
    // The caller's drawing-property object, none when none was given.
    Ref<Object> m_pDocumentInfo_;
    // The drawings and their pictures; none when the file has none.
    Ref<OfficeArtContent> m_pOAContent;
    // Why the drawings were read only in part; none when they were read whole. Such a document
    // opens, but saving it would drop the shapes that were not read, so it is not saved.
    Ref<String> m_psDrawingsReadInPart_;
    // The compound file read by path; the writer saves back into it. None for the other entries.
    Ref<CompoundFile> m_pCompoundFile_;
    // What a damaged file was read without: its list tables (every paragraph then reads as a
    // plain one), and the styles whose formatting ran past their own records (each keeps its name
    // and what was read before the damage). Both only format the text, so the text is read on;
    // the program names them.
    bool m_bListTablesLeftOut_ = false;
    // The style sheet, when it could not be read at all: a plain one stands in its place.
    bool m_bStyleSheetLeftOut_ = false;
    uint32_t m_uStylesReadInPart_ = 0;
    // ---- reading for the text alone
    // Set by DocHelper::ReadDOCDocumentTextFromCompoundFile: the character runs were not read, so
    // the document is not saved (a save would drop every character property).
    bool m_bReadForTextOnly_ = false;
    // ---- end of reading for the text alone
    // ---- reading for printing
    // Set by DocHelper::ReadDOCDocumentForPrintFromCompoundFile when every piece has one width:
    // the pieces' bytes where they lie in the kept compound file (m_pCompoundFile_), in CP order,
    // the text buffer left empty and m_cpFullTextLength 0, so that every reader of the buffer sees
    // no text; DocPlainText::PrintMainStoryUTF8 reads these instead. Copying a long text into a
    // buffer of its own touched as many fresh pages as the text is long, the slowest part of
    // printing it.
    struct DocTextInFilePiece {
        const uint8_t* bytes = nullptr;
        uint32_t cpCount = 0;
    };
    std::vector<DocTextInFilePiece> m_TextInFile_;
    // ---- end of reading for printing
    // The text deleted under tracked changes as the file was read, as CP ranges [first, second),
    // sorted and apart: the plain-text writers print the document with its changes applied, so
    // they leave these out. Not kept up to date by edits: a document read with its character runs
    // takes them from the runs instead (DocHelper::GetDeletedText).
    std::vector<std::pair<uint32_t, uint32_t>> m_DeletedText_;
    // The hidden text's CP ranges, noted as m_DeletedText_ is.
    std::vector<std::pair<uint32_t, uint32_t>> m_HiddenText_;
    // The symbols of the text as the file was read (a "(" whose run's sprmCSymbol gives the code
    // shown), as (CP, code), sorted by CP; kept as m_DeletedText_ is, for the plain-text writers.
    std::vector<std::pair<uint32_t, uint16_t>> m_SymbolCharacters_;

    // Tables with a reader of their own; the ones made here are read in place, the others stay
    // none until their table is present.
    Ref<STTB> m_pSttbfRMark = make<STTB>();
    Ref<Tcg> m_pCmds = make<Tcg>();
    Ref<PLC_SPL> m_pPlcfspl = make<PLC_SPL>();
    Ref<PLC_SPL> m_pPlcflad = make<PLC_SPL>();
    Ref<PLC_GRM> m_pPlcfgram = make<PLC_GRM>();
    Ref<PLRSID> m_pPlrsid = make<PLRSID>();
    Ref<PLC_FLD> m_pPlcffldMom = make<PLC_FLD>();
    Ref<STTB> m_pAssociatedStrings;
    Ref<RmdThreading> m_pRmdThreading;
    Ref<Selsf> m_pSelsf;

    // The tables of the table stream's directory. Holders created here are read in place; the
    // others stay none until their table is present, and none writes nothing.
    Ref<PlcfandRef> m_pPlcfandRef = make<PlcfandRef>();
    Ref<SttbfBkmk> m_pSttbfbkmk = make<SttbfBkmk>();
    Ref<SttbfAtnBkmk> m_pSttbfAtnbkmk = make<SttbfAtnBkmk>();
    Ref<PlcfSpa> m_pPlcspaMom = make<PlcfSpa>();
    Ref<PlcfSpa> m_pPlcspaHdr = make<PlcfSpa>();
    Ref<Plcfbkf> m_pPlcfAtnbkf = make<Plcfbkf>();
    Ref<Plcfbkl> m_pPlcfAtnbkl = make<Plcfbkl>();
    Ref<PlcftxbxTxt> m_pPlcftxbxTxt = make<PlcftxbxTxt>();
    Ref<PlcfHdrtxbxTxt> m_pPlcfhdrtxbxTxt = make<PlcfHdrtxbxTxt>();
    Ref<PlcfTxbxBkd> m_pPlcftxbxBkd = make<PlcfTxbxBkd>();
    Ref<PlcfTxbxHdrBkd> m_pPlcftxbxHdrBkd = make<PlcfTxbxHdrBkd>();
    Ref<MutableArray> m_pGrpXstAtnOwners;  // of Xst
    Ref<AtrdExtra> m_pAtrdExtra;

    Ref<GenericPLC> m_pPlcfhdd, m_pPlcffndRef, m_pPlcffndTxt, m_pPlcfandTxt, m_pPlcfendRef, m_pPlcfendTxt;
    Ref<PLC_FLD> m_pPlcffldHdr, m_pPlcffldFtn, m_pPlcffldAtn, m_pPlcffldEdn, m_pPlcffldTxbx, m_pPlcffldHdrTxbx;
    Ref<GenericPLC> m_pPlcfbkf, m_pPlcfbkl, m_pPlcfglsy, m_pPlcfwkb, m_pPlcfAsumy, m_pPlcfcookieOld, m_pPlcfuim,
        m_pPlcfcookie, m_pPlcfBkfFactoid, m_pPlcfBklFactoid, m_pPlcfBkfFcc, m_pPlcfBklFcc, m_pPlcfbkfBPRepairs,
        m_pPlcfbklBPRepairs, m_pPlcfBkfSdt, m_pPlcfBklSdt, m_pPlcfBkfProt, m_pPlcfBklProt, m_pPlcfTch;
    Ref<GenericSTTB> m_pSttbfglsy, m_pSttbCaption, m_pSttbAutoCaption, m_pSttbttmbd, m_pSttbFnm, m_pSttbGlsyStyle,
        m_pSttbfBkmkFactoid, m_pSttbfBkmkFcc, m_pSttbfbkmkBPRepairs, m_pSttbfBkmkProt, m_pSttbProtUser;
    Ref<GenericUnknown> m_pFactoidData, m_pPmsNew, m_pODSO, m_pSttbfBkmkSdt, m_pCustomXForm, m_pHplxsdr, m_pPrDrvr,
        m_pPrEnvPort, m_pPrEnvLand, m_pPms, m_pStwUser, m_pCookieData, m_pRouteSlip, m_pPlgosl, m_pPlcocx,
        m_pMsoEnvelope, m_pPlcosl, m_pPlcfpgp, m_pPlfguidUim;
};

}  // namespace tsr
