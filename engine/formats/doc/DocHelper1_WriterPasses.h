#pragma once
// The walks over the body content that build a new DOC file's main text, its character and
// paragraph runs (with the table-row marks and their shading) and its field plex. Every pass
// counts the same characters for the same node, so the CPs and FCs they hand out agree.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/formats/doc/SPRM.h"
#include "engine/richtext/model/DocumentIterator1.h"

namespace tsr {

class BaseChildObject1;
class CharacterStyle;
class CHPX;
class DOCDocument;
class Document1;
class MutableArray;
class PAPX;
class PX;
class STTB_FontTable;
class TableRow1;
class TextRunBase;
class Tsr_Field;

// Characters a leaf takes in the written text: a text run its text, a field its begin mark,
// instruction, separator, result and end mark (the containers counted as the text pass writes
// them), any other leaf its DOC length.
uint32_t DocWriterLeafLength(BaseChildObject1* leaf);
// The characters written for a field's instruction and result containers; 0 for a missing one.
uint32_t DocWriterFieldInstructionLength(Tsr_Field* field);
uint32_t DocWriterFieldResultLength(Tsr_Field* field);
// The mark character written where the node ends (0x0D or 0x07), or 0 where its end writes none.
char16_t DocWriterEndMark(DocumentIterator1* iterator, BaseChildObject1* node, int32_t level, int32_t index,
                          int32_t count);

class TextLengthDocumentIterator1 : public DocumentIterator1 {
public:
    static Ref<TextLengthDocumentIterator1> init();

    // A text run adds its characters, any other leaf what DocWriterLeafLength says.
    void HandleLeaf(BaseChildObject1* node, int32_t level) override;
    void HandleObjectEnd(BaseChildObject1* node, int32_t level, int32_t index, int32_t count) override;

    // Set by any text-run character that 8-bit text cannot hold as it stands: 256 or above, or
    // U+0080 to U+009F, which an 8-bit DOC text reads through the code page as other characters.
    bool m_bUnicode = false;
    uint32_t m_ulTextLength = 0;
    bool m_bTextualOutput = false;
};

class TextCopyDocumentIterator1 : public DocumentIterator1 {
public:
    // The buffer is borrowed and holds byteCount bytes; characters past it are counted in the
    // offset but not stored, so a short buffer is never overrun.
    static Ref<TextCopyDocumentIterator1> init(bool unicode, uint8_t* buffer, uint32_t byteCount);

    void AddCharacter(char16_t character);
    void AddString(const String* text);

    void HandleLeaf(BaseChildObject1* node, int32_t level) override;
    void HandleObjectEnd(BaseChildObject1* node, int32_t level, int32_t index, int32_t count) override;

    bool m_bUnicode = false;
    uint8_t* m_szTextBuffer = nullptr;
    uint32_t m_ulOffset = 0;
    bool m_bTextualOutput = false;
    uint32_t m_ulBufferLength = 0;
    // Fields being walked: inside their containers no picture or anchor character is written.
    uint32_t m_uiFieldNesting = 0;
};

// The model's paragraph and character styles after the fixed styles of a converted file, each
// under its name with its base, next style and formatting (what it and its bases set); a style
// named as one of the fixed ones is that one. Their indexes go to m_convertedStyleIstds.
void AppendConvertedNamedStyles(DOCDocument* document, Document1* model);

// The one-, two- and four-byte modifiers a pass writes, one object for each opcode and operand,
// handed to every run that takes them (SPRM::m_bShared): a plain text of 149,000 lines gave each
// paragraph and run its own dozen or so, 100 MB of a 460 MB save. Each of a few hundred slots
// keeps the last modifier made for the operands that fall in it; one pushed out by another is
// made again when next asked for.
class WriterModifiers {
public:
    Ref<SPRM> Byte(uint16_t opCode, uint8_t value);
    Ref<SPRM> Word(uint16_t opCode, uint16_t value);
    Ref<SPRM> DWord(uint16_t opCode, uint32_t value);

private:
    template <class Make>
    Ref<SPRM> find(uint64_t key, Make make);

    static constexpr uint32_t kSlotBits = 9;
    struct Slot {
        uint64_t key = 0;
        Ref<SPRM> sprm;
    };
    std::array<Slot, size_t(1) << kSlotBits> m_slots;
};

class CHPXDocumentIterator1 : public DocumentIterator1 {
public:
    // Everything borrowed; CP 0 at the first FC.
    static Ref<CHPXDocumentIterator1> init(DOCDocument* document, MutableArray* runs, int32_t fc, bool unicode,
                                           STTB_FontTable* fontTable);

    // A new run of n characters from the current FC, appended to the array (which keeps it).
    CHPX* CreateCHPX(uint32_t characterCount);

    void HandleLeaf(BaseChildObject1* node, int32_t level) override;
    void HandleObjectEnd(BaseChildObject1* node, int32_t level, int32_t index, int32_t count) override;

    DOCDocument* m_pDOCDocument = nullptr;
    MutableArray* m_pCHPXs = nullptr;
    int32_t m_fc = 0;
    bool m_bUnicode = false;
    STTB_FontTable* m_pFontTable = nullptr;
    uint32_t m_cp = 0;
    uint32_t m_uiFieldNesting = 0;

private:
    WriterModifiers m_modifiers;
    // One character under sprmCFSpec; a picture's also with its Data-stream position.
    void addSpecialCharacterRun(uint32_t pictureLocation, bool picture);
    // The run's character style written as its own (sprmCIstd), and what its styles turn on that
    // the run has off.
    void writeNamedStyleOfRun(CHPX* chpx, TextRunBase* run, const CharacterStyle* style);
};

class PAPXDocumentIterator1 : public DocumentIterator1 {
public:
    static Ref<PAPXDocumentIterator1> init(MutableArray* runs, int32_t fc, bool unicode);

    void HandleObjectStart(BaseChildObject1* node, int32_t level, int32_t index, int32_t count) override;
    void HandleLeaf(BaseChildObject1* node, int32_t level) override;
    void HandleObjectEnd(BaseChildObject1* node, int32_t level, int32_t index, int32_t count) override;

    MutableArray* m_pPAPXs = nullptr;
    // The file's style indexes of the model's named styles; none leaves every paragraph Normal.
    DOCDocument* m_pDOCDocument = nullptr;
    int32_t m_fc = 0;
    bool m_bUnicode = false;

private:
    WriterModifiers m_modifiers;
    PAPX* appendRun(uint32_t fcMax);
    PAPX* m_pLastPAPX = nullptr;  // held by the array
    // The last run belongs to a paragraph that ended its container: the container's mark is its.
    bool m_bRunAwaitsMark = false;
};

class FieldCountDocumentIterator1 : public DocumentIterator1 {
public:
    static Ref<FieldCountDocumentIterator1> init();

    // Every field of the text, those nested in a field's containers too.
    void HandleLeaf(BaseChildObject1* node, int32_t level) override;

    uint32_t m_uiFieldCount = 0;
};

class FieldSetupDocumentIterator1 : public DocumentIterator1 {
public:
    // The document is borrowed; the walk collects the plex entries, SetupFieldInfo stores them.
    static Ref<FieldSetupDocumentIterator1> init(DOCDocument* document);

    void HandleLeaf(BaseChildObject1* node, int32_t level) override;
    void HandleObjectEnd(BaseChildObject1* node, int32_t level, int32_t index, int32_t count) override;

    DOCDocument* m_pDocument = nullptr;
    uint32_t m_cp = 0;
    uint32_t m_uiFieldIndex = 0;

    // The plex entries in text order: begin, separator and end mark of each field, nested fields
    // between their outer field's marks.
    struct Entry {
        uint32_t cp;
        uint8_t fldch;
        uint8_t grffld;
    };
    std::vector<Entry> m_entries;
};

namespace DocHelper1 {

// ---- writer passes: fields and table rows
// The main-text field plex of a converted document: three CPs and entries a field (nested fields
// included, in text order), and the text length last.
void SetupFieldInfo(DOCDocument* document, Document1* model);
// The field code of a model field type (unknown types are 1).
uint8_t FieldTypeCode(int32_t type);
// The field-table flags a new file gives a field's mark (0x13 begin, 0x14 separator, 0x15 end):
// the begin mark its field's code, the separator 0xFF, the end mark 0x8C.
uint8_t FieldMarkFlags(char16_t mark, int32_t type);
// The row's table properties, then its cell shading.
void SetupRowEndParagraphProperties(PAPX* run, TableRow1* row);
void SetupTableShadingProperties(PAPX* run, TableRow1* row);
void DoSetupTableShading80Properties(PAPX* run, TableRow1* row);
// One cell-shading modifier of opcode for the cells firstCell to endCell - 1.
void DoSetupTableShadingProperties(PAPX* run, TableRow1* row, uint16_t opCode, uint32_t firstCell, uint32_t endCell);
// ---- end of writer passes

}  // namespace DocHelper1

}  // namespace tsr
