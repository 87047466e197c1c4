#pragma once
// The formatting exceptions of slide-show text: a mask that says which character, paragraph or
// special-information properties a run overrides, and only those values after it. They have no
// header: a run, a master style level or an atom reads and writes one inside its own body.
//
// An optional value is held when its mask bit was read (std::optional or a Ref that is null when
// absent). Writing sets most presence bits again from what is held, so code that attaches a value
// only has to attach it; GetLength counts the bits as they stand, which agrees with the values after
// a read, after a write and after the setters. Bits the format does not name are dropped on
// reading and written as 0.
//
// Reads use the stream's raising reads: a value that runs past the stream raises "Read Error". A
// count read from the file is checked against the bytes the stream still holds before anything is
// allocated for it; the atoms hand their exceptions a stream of their body alone, so that bound is
// the body's.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class ColorIndexStruct;
class OfficeBinaryTraverserBase;

// The character mask: seven style bits and the 4-bit fHasStyle announce the style word; the rest
// announce one value each.
class CFMasks : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;
    uint32_t GetLength() const { return 4; }
    bool Match(const CFMasks* other) const;
    uint32_t GetValue() const;
    void SetValue(uint32_t value);
    // Whether the mask announces the style word.
    bool HasStyleBits() const;

    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool shadow = false;
    bool fehint = false;
    bool kumi = false;
    bool emboss = false;
    uint8_t fHasStyle = 0;  // 4 bits
    bool typeface = false;
    bool size = false;
    bool color = false;
    bool position = false;
    bool pp10ext = false;
    bool oldEATypeface = false;
    bool ansiTypeface = false;
    bool symbolTypeface = false;
    bool newEATypeface = false;
    bool csTypeface = false;
    bool pp11ext = false;
};

class CFStyle : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;
    uint32_t GetLength() const { return 2; }
    bool Match(const CFStyle* other) const;

    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool shadow = false;
    bool fehint = false;
    bool kumi = false;
    bool emboss = false;
    uint32_t pp9rt = 0;  // 4 bits
};

class TextCFException : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    TextCFException();
    ~TextCFException() override;

    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    // Sets the value bits from what is held (the style bits stay as they are), then writes.
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context);
    uint32_t GetLength() const;
    bool Match(const TextCFException* other) const;
    void DoTraverse(OfficeBinaryTraverserBase*) {}

    void SetFontRef(uint16_t value);
    void SetOldEAFontRef(uint16_t value);
    void SetAnsiFontRef(uint16_t value);
    void SetSize(int16_t points);
    void SetColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t index);

    CFMasks masks;
    Ref<CFStyle> fontStyle;
    std::optional<uint16_t> fontRef;
    std::optional<uint16_t> oldEAFontRef;
    std::optional<uint16_t> ansiFontRef;
    std::optional<uint16_t> symbolFontRef;
    std::optional<int16_t> fontSize;
    Ref<ColorIndexStruct> color;
    std::optional<int16_t> position;
};

// The version-9 character extension: the mask and, when pp10ext is set, a run id in the low 4
// bits of a word.
class TextCFException9 : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    // The mask as held; nothing is recomputed.
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;
    uint32_t GetLength() const { return 4 + (masks.pp10ext ? 4 : 0); }
    bool Match(const TextCFException9*) const { return true; }

    CFMasks masks;
    uint32_t pp10runid = 0;
};

// The version-10 character extension: the East Asian and complex-script fonts, and a word that is
// not kept.
class TextCFException10 : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context = nullptr);
    uint32_t GetLength() const;
    bool Match(const TextCFException10* other) const;

    CFMasks masks;
    std::optional<uint16_t> wEAFontRef;
    std::optional<uint16_t> csFontRef;
};

class SpellingFlags : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;
    uint32_t GetLength() const { return 2; }
    bool Match(const SpellingFlags* other) const;

    bool error = false;
    bool clean = false;
    bool grammar = false;
};

class SmartTags : public Object {
public:
    // The count must fit in what the stream holds.
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    // The count written is the number of indexes held.
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context);
    uint32_t GetLength() const { return 4 + 4 * uint32_t(rgSmartTagIndex.size()); }
    bool Match(const SmartTags*) const { return true; }

    uint32_t count = 0;
    std::vector<uint32_t> rgSmartTagIndex;
};

class TextSIException : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    TextSIException();
    ~TextSIException() override;

    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    // Sets every flag from what is held, then writes.
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context);
    uint32_t GetLength() const;
    bool Match(const TextSIException* other) const;

    void SetSpell(bool error, bool clean, bool grammar);
    void SetLang(uint16_t lid);
    void SetAltLang(uint16_t lid);

    bool spell = false;
    bool lang = false;
    bool altLang = false;
    bool fBidi = false;
    bool fPp10ext = false;
    bool smartTag = false;
    Ref<SpellingFlags> spellInfo;
    std::optional<uint16_t> lid;
    std::optional<uint16_t> altLid;
    std::optional<int16_t> bidi;
    // Both or neither make the extension word: one alone is not written.
    std::optional<uint8_t> pp10runid;
    std::optional<bool> grammarError;
    Ref<SmartTags> smartTags;
};

class PFMasks : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;
    uint32_t GetLength() const { return 4; }
    bool Match(const PFMasks* other) const;
    uint32_t GetValue() const;
    void SetValue(uint32_t value);
    bool HasBulletFlagBits() const { return hasBullet || bulletHasFont || bulletHasColor || bulletHasSize; }
    bool HasWrapBits() const { return charWrap || wordWrap || overflow; }

    bool hasBullet = false;
    bool bulletHasFont = false;
    bool bulletHasColor = false;
    bool bulletHasSize = false;
    bool bulletFont = false;
    bool bulletColor = false;
    bool bulletSize = false;
    bool bulletChar = false;
    bool leftMargin = false;
    bool indent = false;
    bool align = false;
    bool lineSpacing = false;
    bool spaceBefore = false;
    bool spaceAfter = false;
    bool defaultTabSize = false;
    bool fontAlign = false;
    bool charWrap = false;
    bool wordWrap = false;
    bool overflow = false;
    bool tabStops = false;
    bool textDirection = false;
    bool bulletBlip = false;
    bool bulletScheme = false;
    bool bulletHasScheme = false;
};

class BulletFlags : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;
    uint32_t GetLength() const { return 2; }
    bool Match(const BulletFlags* other) const;

    bool fHasBullet = false;
    bool fBulletHasFont = false;
    bool fBulletHasColor = false;
    bool fBulletHasSize = false;
};

class PFWrapFlags : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;
    uint32_t GetLength() const { return 2; }
    bool Match(const PFWrapFlags* other) const;

    bool charWrap = false;
    bool wordWrap = false;
    bool overflow = false;
};

class TabStop : public Object {
public:
    // Made by the thousand as a deck is read (runs, tab stops, colours, anchors), and freed
    // together: from the small-object pool.
    TSR_SMALL_OBJECT_POOLED
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;
    uint32_t GetLength() const { return 4; }
    bool Match(const TabStop* other) const;

    int16_t position = 0;
    int32_t type = 0;  // 16 bits in the file
};

class TabStops : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    // The count must fit in what the stream holds.
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    // Sets count to the stops held, then writes.
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context);
    uint32_t GetLength() const { return 2 + 4 * uint32_t(rgTabStop.size()); }
    bool Match(const TabStops* other) const;

    uint16_t count = 0;
    std::vector<Ref<TabStop>> rgTabStop;
};

class TextPFException : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    TextPFException();
    ~TextPFException() override;

    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    // Sets the value bits from what is held (bullet-flag, wrap and extension bits stay), then
    // writes; false when a bullet-flag or wrap bit is set and its flags are not held.
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context);
    uint32_t GetLength() const;
    bool Match(const TextPFException* other) const;
    // Sets the alignment of the current shape's next paragraph when the exception holds one.
    void DoTraverse(OfficeBinaryTraverserBase* traverser);

    void SetBulletInfo(bool hasBullet, bool bulletHasFont, bool bulletHasColor, bool bulletHasSize, int16_t bulletChar,
                       uint16_t bulletFontRef, int16_t bulletSize, uint8_t red, uint8_t green, uint8_t blue,
                       uint8_t index);
    void SetLineSpacingInfo(int16_t lineSpacing, int16_t spaceBefore, int16_t spaceAfter);
    void SetMarginIndentInfo(int16_t leftMargin, int16_t indent);
    void SetAlign(int32_t alignment);
    void SetWrapFlags(bool charWrap, bool wordWrap, bool overflow);
    void SetTextDirection(int32_t direction);

    PFMasks masks;
    Ref<BulletFlags> bulletFlags;
    std::optional<int16_t> bulletChar;
    std::optional<uint16_t> bulletFontRef;
    std::optional<int16_t> bulletSize;
    Ref<ColorIndexStruct> bulletColor;
    std::optional<int32_t> textAlignment;
    std::optional<int16_t> lineSpacing_;
    std::optional<int16_t> spaceBefore_;
    std::optional<int16_t> spaceAfter_;
    std::optional<int16_t> leftMargin;
    std::optional<int16_t> indent;
    std::optional<int16_t> defaultTabSize;
    Ref<TabStops> tabStops;
    std::optional<int32_t> fontAlign;
    Ref<PFWrapFlags> wrapFlags;
    std::optional<int32_t> textDirection;
};

class TextAutoNumberScheme : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;
    uint32_t GetLength() const { return 4; }

    int32_t scheme = 0;  // 16 bits in the file
    int16_t startNum = 1;
};

class TextPFException9 : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context);
    uint32_t GetLength() const;
    bool Match(const TextPFException9*) const { return true; }

    PFMasks masks;
    std::optional<int16_t> bulletBlipRef;
    std::optional<int16_t> fBulletHasAutoNumber;
    Ref<TextAutoNumberScheme> bulletAutoNumberScheme;
};

// Indents, margins and tab stops per outline level.
class TextRuler : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    TextRuler();
    ~TextRuler() override;

    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context);
    uint32_t GetLength() const;
    bool Match(const TextRuler* other) const;
    // What the ruler gives the paragraphs of an outline level (0 the first) in master units: the
    // text's left margin and where the first line or the bullet starts. None where it gives none.
    std::optional<int16_t> LeftMarginOfLevel(uint32_t level) const;
    std::optional<int16_t> IndentOfLevel(uint32_t level) const;

    bool fDefaultTabSize = false;
    bool fCLevels = false;
    bool fTabStops = false;
    bool fLeftMargin1 = false;
    bool fLeftMargin2 = false;
    bool fLeftMargin3 = false;
    bool fLeftMargin4 = false;
    bool fLeftMargin5 = false;
    bool fIndent1 = false;
    bool fIndent2 = false;
    bool fIndent3 = false;
    bool fIndent4 = false;
    bool fIndent5 = false;
    std::optional<int16_t> cLevels;
    std::optional<int16_t> defaultTabSize;
    Ref<TabStops> tabs;
    std::optional<int16_t> leftMargin1;
    std::optional<int16_t> indent1;
    std::optional<int16_t> leftMargin2;
    std::optional<int16_t> indent2;
    std::optional<int16_t> leftMargin3;
    std::optional<int16_t> indent3;
    std::optional<int16_t> leftMargin4;
    std::optional<int16_t> indent4;
    std::optional<int16_t> leftMargin5;
    std::optional<int16_t> indent5;
};

// One outline level of a master text style. The level number is in the file only in an atom of
// text type 5 or more: the context's current master style atom says which (PPTReadWriteHelper).
class TextMasterStyleLevel : public Object {
public:
    TextMasterStyleLevel();
    ~TextMasterStyleLevel() override;

    // With the level number when the context's current master style atom is of text type 5 or more.
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context);
    // The same as the atom that holds the level reads and writes it, which knows whether its levels
    // carry their number; a level that holds none there writes index in its place.
    bool ReadLevel(BaseBinaryInputStream* stream, Object* context, bool numbered);
    bool WriteLevel(BaseBinaryOutputStream* stream, Object* context, bool numbered, uint16_t index);
    // The exceptions' bytes; the atom adds the number's two where its levels carry one.
    uint32_t GetLength() const;
    bool Match(const TextMasterStyleLevel* other) const;

    std::optional<uint16_t> level;
    Ref<TextPFException> pf;
    Ref<TextCFException> cf;
};

class TextMasterStyle9Level : public Object {
public:
    TextMasterStyle9Level();
    ~TextMasterStyle9Level() override;

    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context);
    uint32_t GetLength() const;

    Ref<TextPFException9> pf9;
    Ref<TextCFException9> cf9;
};

class TextMasterStyle10Level : public Object {
public:
    TextMasterStyle10Level();
    ~TextMasterStyle10Level() override;

    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context);
    uint32_t GetLength() const;

    Ref<TextCFException10> cf10;
};

}  // namespace tsr
