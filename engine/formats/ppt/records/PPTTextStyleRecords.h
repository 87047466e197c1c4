#pragma once
// The text defaults and styles a document holds: the document's text information with its
// line-breaking settings, font collection, default exceptions, default ruler and default master
// style; the master text styles of each text type and their version-9 and version-10 extensions;
// the rulers; and the version-9 to version-11 records the document's extensions hold, of which the
// pictures, defaults and outline text properties read to their body's end and no further.
//
// The exceptions inside these records read through a stream of the record's body alone
// (PPTBodyWindow), so no count or value of theirs can reach past the body.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/formats/ppt/PPTRecordBase.h"

namespace tsr {

class BlipEntityAtom;
class FontEmbedDataBlob;
class OutlineTextProps10Entry;
class OutlineTextProps11Entry;
class OutlineTextProps9Entry;
class TextCFException10;
class TextCFException9;
class TextPFException9;
class TextCFException;
class TextMasterStyle10Level;
class TextMasterStyle9Level;
class TextMasterStyleLevel;
class TextPFException;
class TextRuler;
class TextSIException;

class FontCollectionEntry;
class Kinsoku9Atom;
class KinsokuContainer;
class KinsokuFollowingAtom;
class KinsokuLeadingAtom;
class FontCollectionContainer;
class TextCFExceptionAtom;
class TextPFExceptionAtom;
class DefaultRulerAtom;
class TextSIExceptionAtom;
class TextMasterStyleAtom;

class DocumentTextInfoContainer : public PPTRecordBase {
public:
    DocumentTextInfoContainer();
    ~DocumentTextInfoContainer() override;
    // The optional children in their order, each taken only at its place; the special-information
    // atom from the next header whatever its type; then the master style atom. What follows stays
    // inside as kept records, written back after the master style atom.
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    bool Match(const PPTRecordBase* other) const override;
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;

    Ref<KinsokuContainer> kinsoku;
    Ref<FontCollectionContainer> fontCollection;
    Ref<TextCFExceptionAtom> textCFDefaultsAtom;
    Ref<TextPFExceptionAtom> textPFDefaultsAtom;
    Ref<DefaultRulerAtom> defaultRulerAtom;
    Ref<TextSIExceptionAtom> textSIDefaultsAtom;
    Ref<TextMasterStyleAtom> textMasterStyleAtom;
};

// The pictures of picture bullets: entity atoms to the end of the body. A child whose header or
// body would run past the body fails the read.
class BlipCollection9Container : public PPTRecordBase {
public:
    BlipCollection9Container();
    ~BlipCollection9Container() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    std::vector<Ref<BlipEntityAtom>> rgBlipEntityAtom;
};

// The levels of the 9 and 10 atoms carry no level number; their count is written as held.
class TextMasterStyle9Atom : public PPTRecordBase {
public:
    TextMasterStyle9Atom();
    ~TextMasterStyle9Atom() override;
    // At most five levels; a body that announces more keeps what follows the fifth as bytes.
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    Ref<TextMasterStyle9Level> GetLevel(int32_t index) const;

    uint16_t cLevels = 0;
    Ref<TextMasterStyle9Level> lstLvl1;
    Ref<TextMasterStyle9Level> lstLvl2;
    Ref<TextMasterStyle9Level> lstLvl3;
    Ref<TextMasterStyle9Level> lstLvl4;
    Ref<TextMasterStyle9Level> lstLvl5;
    // The levels after the fifth, kept as read so that the count written stays true.
    std::vector<uint8_t> m_furtherLevels;
};

class TextDefaults9Atom : public PPTRecordBase {
public:
    TextDefaults9Atom();
    ~TextDefaults9Atom() override;
    // The character extension, then the paragraph extension, each inside the body.
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    bool Match(const PPTRecordBase* other) const override;

    Ref<TextCFException9> cf9;
    Ref<TextPFException9> pf9;
};

// Line-breaking settings of the version-9 extension: the optional atoms are taken by type and
// instance.
class Kinsoku9Container : public PPTRecordBase {
public:
    Kinsoku9Container();
    ~Kinsoku9Container() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    Ref<Kinsoku9Atom> kinsoku9Atom;
    Ref<KinsokuLeadingAtom> kinsokuLeadingAtom;
    Ref<KinsokuFollowingAtom> kinsokuFollowingAtom;
};

// The outline containers: entries of a header atom and a style atom to the end of the body; an
// entry that would run past the body is a read error.
class OutlineTextProps9Container : public PPTRecordBase {
public:
    OutlineTextProps9Container();
    ~OutlineTextProps9Container() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    std::vector<Ref<OutlineTextProps9Entry>> rgOutlineTextProps9Entry;
};

// The version-10 font collection: entries while its body holds more.
class FontCollection10Container : public PPTRecordBase {
public:
    FontCollection10Container();
    ~FontCollection10Container() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    std::vector<Ref<FontCollectionEntry>> rgFontCollectionEntry;
};

class TextMasterStyle10Atom : public PPTRecordBase {
public:
    TextMasterStyle10Atom();
    ~TextMasterStyle10Atom() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    Ref<TextMasterStyle10Level> GetLevel(int32_t index) const;

    uint16_t cLevels = 0;
    Ref<TextMasterStyle10Level> lstLvl1;
    Ref<TextMasterStyle10Level> lstLvl2;
    Ref<TextMasterStyle10Level> lstLvl3;
    Ref<TextMasterStyle10Level> lstLvl4;
    Ref<TextMasterStyle10Level> lstLvl5;
    std::vector<uint8_t> m_furtherLevels;
};

class TextDefaults10Atom : public PPTRecordBase {
public:
    TextDefaults10Atom();
    ~TextDefaults10Atom() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    Ref<TextCFException10> cf10;
};

class FontEmbedFlags10Atom : public PPTRecordBase {
public:
    FontEmbedFlags10Atom();
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    bool fSubset = false;
    bool fSubsetOptionConfirmed = false;
};

class OutlineTextProps10Container : public PPTRecordBase {
public:
    OutlineTextProps10Container();
    ~OutlineTextProps10Container() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    std::vector<Ref<OutlineTextProps10Entry>> rgOutlineTextProps10Entry;
};

class OutlineTextProps11Container : public PPTRecordBase {
public:
    OutlineTextProps11Container();
    ~OutlineTextProps11Container() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    std::vector<Ref<OutlineTextProps11Entry>> rgOutlineTextProps11Entry;
};

// --- the document's default exceptions and rulers -------------------------------------------

class TextCFExceptionAtom : public PPTRecordBase {
public:
    TextCFExceptionAtom();
    ~TextCFExceptionAtom() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    bool Match(const PPTRecordBase* other) const override;

    Ref<TextCFException> cf;
};

class TextSIExceptionAtom : public PPTRecordBase {
public:
    TextSIExceptionAtom();
    ~TextSIExceptionAtom() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    bool Match(const PPTRecordBase* other) const override;

    Ref<TextSIException> textSIException;
};

// A reserved word, dropped and written as 0, before the exception.
class TextPFExceptionAtom : public PPTRecordBase {
public:
    TextPFExceptionAtom();
    ~TextPFExceptionAtom() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    bool Match(const PPTRecordBase* other) const override;
    void SetAlign(int32_t alignment);
    void SetWrapFlags(bool charWrap, bool wordWrap, bool overflow);
    void SetTextDirection(int32_t direction);

    Ref<TextPFException> pf;
};

// The five outline levels of one text type (the record's instance). Reading and writing make the
// atom the context's current master style atom, which tells its levels whether they carry their
// level number (text types 5 and above).
class TextMasterStyleAtom : public PPTRecordBase {
public:
    TextMasterStyleAtom();
    ~TextMasterStyleAtom() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    // The count written is the levels held before the first absent one.
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    bool Match(const PPTRecordBase* other) const override;
    // The level at index (0 to 4) when it is below cLevels; none otherwise.
    Ref<TextMasterStyleLevel> GetTextMasterStyleLevel(int32_t index) const;

    uint16_t cLevels = 0;
    Ref<TextMasterStyleLevel> lstLvl1;
    Ref<TextMasterStyleLevel> lstLvl2;
    Ref<TextMasterStyleLevel> lstLvl3;
    Ref<TextMasterStyleLevel> lstLvl4;
    Ref<TextMasterStyleLevel> lstLvl5;
    // The levels after the fifth of a body that announces more, kept as read: written after the
    // fifth level with the count read, so that the count stays true.
    std::vector<uint8_t> m_furtherLevels;
};

class TextRulerAtom : public PPTRecordBase {
public:
    TextRulerAtom();
    ~TextRulerAtom() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    bool Match(const PPTRecordBase* other) const override;

    Ref<TextRuler> textRuler;
};

class DefaultRulerAtom : public PPTRecordBase {
public:
    DefaultRulerAtom();
    ~DefaultRulerAtom() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    Ref<TextRuler> defaultTextRuler;
};

// --- line breaking --------------------------------------------------------------------------

class KinsokuAtom : public PPTRecordBase {
public:
    KinsokuAtom();
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    bool Match(const PPTRecordBase* other) const override;

    int32_t level = 0;
};

// The characters that may not begin (leading) or end (following) a line: recLen / 2 UTF-16 code
// units. An odd last byte is skipped, so the record is written back one byte shorter.
class KinsokuCharactersAtomBase : public PPTRecordBase {
public:
    KinsokuCharactersAtomBase(uint16_t recInstance);
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    std::u16string m_characters;
    uint32_t m_dwChars = 0;
};

class KinsokuLeadingAtom : public KinsokuCharactersAtomBase {
public:
    KinsokuLeadingAtom();
};

class KinsokuFollowingAtom : public KinsokuCharactersAtomBase {
public:
    KinsokuFollowingAtom();
};

// The atom, then a header of instance 0 (whatever its type) is the leading atom and a header that
// remains the following atom.
class KinsokuContainer : public PPTRecordBase {
public:
    KinsokuContainer();
    ~KinsokuContainer() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    bool Match(const PPTRecordBase* other) const override;

    Ref<KinsokuAtom> kinsokuAtom;
    Ref<KinsokuLeadingAtom> kinsokuLeadingAtom;
    Ref<KinsokuFollowingAtom> kinsokuFollowingAtom;
};

class Kinsoku9Atom : public PPTRecordBase {
public:
    Kinsoku9Atom();
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    uint8_t korLevel = 0;
    uint8_t scLevel = 0;
    uint8_t tcLevel = 0;
    uint8_t jpnLevel = 0;
};

// --- fonts ----------------------------------------------------------------------------------

class FontEntityAtom : public PPTRecordBase {
public:
    FontEntityAtom();
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    // Every member but the face name.
    bool Match(const PPTRecordBase* other) const override;
    // The code units before the first zero.
    std::u16string GetFaceName() const;

    std::u16string lfFaceName = std::u16string(32, u'\0');  // always 32 code units
    uint8_t lfCharSet = 0;
    bool fEmbedSubsetted = false;
    bool rasterFontType = false;
    bool deviceFontType = false;
    bool truetypeFontType = false;
    bool fNoFontSubstitution = false;
    uint8_t lfPitchAndFamily = 0;
};

// An entity atom and up to four embedded font data records, of instances 0 to 3 in that order.
class FontCollectionEntry : public Object {
public:
    FontCollectionEntry();
    ~FontCollectionEntry() override;
    // Reads inside body: the entity atom and the data records that follow it.
    bool ReadFromBody(PPTBodyReader& body);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context);
    uint32_t GetLength();
    bool Match(const FontCollectionEntry* other) const;

    Ref<FontEntityAtom> fontEntityAtom;
    Ref<FontEmbedDataBlob> fontEmbedData1;
    Ref<FontEmbedDataBlob> fontEmbedData2;
    Ref<FontEmbedDataBlob> fontEmbedData3;
    Ref<FontEmbedDataBlob> fontEmbedData4;
};

// The fonts every font index of the text exceptions names, by position. An entry is read only
// inside the container's body.
class FontCollectionContainer : public PPTRecordBase {
public:
    FontCollectionContainer();
    ~FontCollectionContainer() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    bool Match(const PPTRecordBase* other) const override;

    std::vector<Ref<FontCollectionEntry>> rgFontCollectionEntry;
};

}  // namespace tsr
