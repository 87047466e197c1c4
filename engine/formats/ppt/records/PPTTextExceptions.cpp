/*
 * Reads, writes, measures and compares optional text formatting: character, paragraph and language
 * exceptions, rulers and the levels of master styles. Each begins with a flag word whose bits
 * announce which values follow, in a fixed order that is not the order of the bits. Reading takes
 * the flags first, then fills or clears each value. Writing goes the other way: it sets most flags
 * from the values held, then writes flags and values in the reading order. Lengths and comparisons
 * go mostly by the flags, so the setters set flag and value together, and a value assigned
 * directly is counted after the next write.
 */
#include "engine/formats/ppt/records/PPTTextExceptions.h"

#include <string>
#include <type_traits>

#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/records/PPTStructures.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "platform/foundation/Exception.h"

namespace tsr {

namespace {

// A 16-bit word widens to 32 bits on the way in, so one helper serves both widths. For 0x12, bit 4
// gives 0x12 >> 4 = 1, true; bit 0 gives false.
bool textBitOf(uint32_t word, int bit) { return (word >> bit) & 1; }

// The result is a single bit or 0, so results can be joined with |. textBitIf(true, 9) is 0x200.
uint32_t textBitIf(bool set, int bit) { return set ? 1u << bit : 0; }

// A value announced by its bit: read when set, absent otherwise.
template <class T>
void readTextValueIf(bool present, BaseBinaryInputStream* stream, std::optional<T>& value) {
    // Clearing matters when an object is read a second time: a value left from the first read
    // would turn its flag on again at the next write, because the writers set flags from
    // has_value().
    if (!present) {
        value.reset();
        return;
    }
    // The type of the optional picks the reader: uint16_t is read unsigned, and another type goes
    // through the signed 16-bit reader. Changing a field's type therefore changes how 0xFFFF comes
    // back, as 65535 or as -1.
    if constexpr (std::is_same_v<T, uint16_t>) value = RirizoReruzu::ReadWordX(stream);
    else value = RirizoReruzu::ReadShortX(stream);
}

// A 16-bit value held in 32 bits, sign-extended.
void readTextWideValueIf(bool present, BaseBinaryInputStream* stream, std::optional<int32_t>& value) {
    // 0xFFFF in the stream becomes -1 here, not 65535. The value still takes 2 bytes in the
    // stream.
    if (present) value = int32_t(RirizoReruzu::ReadShortX(stream));
    else value.reset();
}

// Writes the value if there is one. The caller must already have written a flag word that agrees
// with has_value(), or the reader will lose its place.
template <class T>
bool writeTextValueIf(BaseBinaryOutputStream* stream, const std::optional<T>& value) {
    // An absent value writes nothing and counts as success, so the && chains of the callers go on
    // to the next value.
    if (!value) return true;
    // Values held in 32 bits are cut to their low 16 here, so those from -32768 to 32767 come back
    // unchanged through readTextWideValueIf.
    if constexpr (std::is_same_v<T, uint16_t>) return RirizoReruzu::WriteWord(stream, *value);
    else return RirizoReruzu::WriteShort(stream, int16_t(*value));
}

// A value whose bit is set in the first holds the same in the second.
template <class T>
bool matchTextValueIf(bool present, const std::optional<T>& mine, const std::optional<T>& theirs) {
    // With the bit set and neither side holding a value, the two empty optionals compare equal.
    // With the bit clear the values are not looked at.
    return !present || mine == theirs;
}

// Compares what the objects hold, not their addresses. When the bit is set, two nulls are equal
// and one null against an object is not.
template <class T>
bool matchTextObjectIf(bool present, const Ref<T>& mine, const Ref<T>& theirs) {
    if (!present) return true;
    if (!mine || !theirs) return !mine && !theirs;
    return mine->Match(theirs.get());
}

// Allocates nothing for a count the stream cannot hold.
void requireTextCount(BaseBinaryInputStream* stream, uint64_t bytes, const char* what) {
    // The byte count is 64 bits wide so that callers can multiply without wrapping: 0x40000000
    // entries of 4 bytes would come to 0 in 32 bits and pass. A count that uses up exactly what
    // remains is accepted. Failure is thrown, not returned as false.
    if (bytes > stream->GetBytesRemaining())
        throw Exception("Read Error", std::string(what) + ": the count runs past the end of the data");
}

// Makes an object, reads it and folds the outcome into ok, which the caller must have set
// beforehand. The object is returned even when its read fails, so a caller sees the failure
// through ok and not through a null.
template <class T>
Ref<T> readTextObject(BaseBinaryInputStream* stream, Object* context, bool& ok) {
    // The read stands left of && so that it runs even if ok is already false; an earlier failure
    // stays recorded.
    Ref<T> value = make<T>();
    ok = value->ReadFromStream(stream, context) && ok;
    return value;
}

}  // namespace

// --- character mask and style ---------------------------------------------------------------

uint32_t CFMasks::GetValue() const {
    // Bits 3, 6, 8, 14, 15 and 27 to 31 have no field, so they are written as 0 even if they were
    // set when read. fHasStyle is cut to four bits to keep it inside bits 10 to 13. Bold and size
    // alone give 0x20001.
    return textBitIf(bold, 0) | textBitIf(italic, 1) | textBitIf(underline, 2) | textBitIf(shadow, 4) |
           textBitIf(fehint, 5) | textBitIf(kumi, 7) | textBitIf(emboss, 9) | uint32_t(fHasStyle & 0xF) << 10 |
           textBitIf(typeface, 16) | textBitIf(size, 17) | textBitIf(color, 18) | textBitIf(position, 19) |
           textBitIf(pp10ext, 20) | textBitIf(oldEATypeface, 21) | textBitIf(ansiTypeface, 22) |
           textBitIf(symbolTypeface, 23) | textBitIf(newEATypeface, 24) | textBitIf(csTypeface, 25) |
           textBitIf(pp11ext, 26);
}

// The inverse of GetValue: the bit numbers in the two must be changed together.
void CFMasks::SetValue(uint32_t value) {
    bold = textBitOf(value, 0);
    italic = textBitOf(value, 1);
    underline = textBitOf(value, 2);
    shadow = textBitOf(value, 4);
    fehint = textBitOf(value, 5);
    kumi = textBitOf(value, 7);
    emboss = textBitOf(value, 9);
    // Four bits kept as one number: 0x1400 >> 10 is 5.
    fHasStyle = uint8_t((value >> 10) & 0xF);
    typeface = textBitOf(value, 16);
    size = textBitOf(value, 17);
    color = textBitOf(value, 18);
    position = textBitOf(value, 19);
    pp10ext = textBitOf(value, 20);
    oldEATypeface = textBitOf(value, 21);
    ansiTypeface = textBitOf(value, 22);
    symbolTypeface = textBitOf(value, 23);
    newEATypeface = textBitOf(value, 24);
    csTypeface = textBitOf(value, 25);
    pp11ext = textBitOf(value, 26);
}

// Tells whether a CFStyle word follows the mask. These bits say which style settings are given;
// CFStyle holds whether each is on or off. The bits from 16 up announce values of their own and do
// not count here.
bool CFMasks::HasStyleBits() const {
    return bold || italic || underline || shadow || fehint || kumi || emboss || fHasStyle != 0;
}

// Two 16-bit halves, low one first, which matches the single 32-bit little-endian write below.
// Halves 0x0001 and 0x0002 give 0x00020001, that is bold and size.
bool CFMasks::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    const uint32_t low = RirizoReruzu::ReadWordX(stream);
    const uint32_t high = RirizoReruzu::ReadWordX(stream);
    SetValue(low | high << 16);
    return true;
}

bool CFMasks::WriteToStream(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteULong(stream, GetValue());
}

// Comparing the packed values covers each field that is stored, so a field added to GetValue is
// compared too.
bool CFMasks::Match(const CFMasks* other) const { return other && GetValue() == other->GetValue(); }

// The flags sit at the same bit positions as in the low half of CFMasks, with pp9rt where the mask
// has fHasStyle.
bool CFStyle::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    const uint16_t word = RirizoReruzu::ReadWordX(stream);
    bold = textBitOf(word, 0);
    italic = textBitOf(word, 1);
    underline = textBitOf(word, 2);
    shadow = textBitOf(word, 4);
    fehint = textBitOf(word, 5);
    kumi = textBitOf(word, 7);
    emboss = textBitOf(word, 9);
    pp9rt = (word >> 10) & 0xF;
    return true;
}

bool CFStyle::WriteToStream(BaseBinaryOutputStream* stream, Object*) const {
    // pp9rt is cut to four bits so that a larger number cannot spill into bit 14. Bold with pp9rt
    // 3 gives 0x0C01.
    const uint32_t word = textBitIf(bold, 0) | textBitIf(italic, 1) | textBitIf(underline, 2) | textBitIf(shadow, 4) |
                          textBitIf(fehint, 5) | textBitIf(kumi, 7) | textBitIf(emboss, 9) | (pp9rt & 0xF) << 10;
    return RirizoReruzu::WriteWord(stream, uint16_t(word));
}

bool CFStyle::Match(const CFStyle* other) const {
    return other && bold == other->bold && italic == other->italic && underline == other->underline &&
           shadow == other->shadow && fehint == other->fehint && kumi == other->kumi && emboss == other->emboss &&
           pp9rt == other->pp9rt;
}

// --- character exception --------------------------------------------------------------------

TextCFException::TextCFException() = default;

TextCFException::~TextCFException() = default;

// The stream order is style word, four font references, size, colour, position, although the size
// bit (17) is lower than the bits of three of the font references (21 to 23). The mask 0x00060001
// (bold, size, colour) is followed by 2 + 2 + 4 bytes, 12 in all with the mask. The mask's other
// bits, such as newEATypeface and pp10ext, read nothing here.
bool TextCFException::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    bool ok = masks.ReadFromStream(stream, context);
    // One style word serves all the style bits, so it is read once if at least one of them is set.
    fontStyle = masks.HasStyleBits() ? readTextObject<CFStyle>(stream, context, ok) : nullptr;
    readTextValueIf(masks.typeface, stream, fontRef);
    readTextValueIf(masks.oldEATypeface, stream, oldEAFontRef);
    readTextValueIf(masks.ansiTypeface, stream, ansiFontRef);
    readTextValueIf(masks.symbolTypeface, stream, symbolFontRef);
    readTextValueIf(masks.size, stream, fontSize);
    color = masks.color ? readTextObject<ColorIndexStruct>(stream, context, ok) : nullptr;
    readTextValueIf(masks.position, stream, position);
    return ok;
}

// Not const, because it first brings the mask into line with the values held. The style bits are
// left as they are: a CFStyle cannot tell which of its settings are meant to be given.
bool TextCFException::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    masks.typeface = fontRef.has_value();
    masks.oldEATypeface = oldEAFontRef.has_value();
    masks.ansiTypeface = ansiFontRef.has_value();
    masks.symbolTypeface = symbolFontRef.has_value();
    masks.size = fontSize.has_value();
    masks.color = color != nullptr;
    masks.position = position.has_value();
    // The mask goes first because the reader decides from it what to read. The style word is
    // written if fontStyle is set, while the reader looks at the style bits, so whoever changes
    // one keeps the other in step. The && chain stops at the first failed write.
    return masks.WriteToStream(stream, context) && (!fontStyle || fontStyle->WriteToStream(stream, context)) &&
           writeTextValueIf(stream, fontRef) && writeTextValueIf(stream, oldEAFontRef) &&
           writeTextValueIf(stream, ansiFontRef) && writeTextValueIf(stream, symbolFontRef) &&
           writeTextValueIf(stream, fontSize) && (!color || color->WriteToStream(stream, context)) &&
           writeTextValueIf(stream, position);
}

// Goes by the mask as the last read, setter or write left it, except for the style word, which is
// counted by its pointer. Bold, size and colour give 4 + 2 + 2 + 4 = 12.
uint32_t TextCFException::GetLength() const {
    uint32_t length = 4 + (fontStyle ? 2 : 0);
    for (bool bit : {masks.typeface, masks.oldEATypeface, masks.ansiTypeface, masks.symbolTypeface, masks.size})
        length += bit ? 2 : 0;
    return length + (masks.color ? 4 : 0) + (masks.position ? 2 : 0);
}

bool TextCFException::Match(const TextCFException* other) const {
    if (!other || !masks.Match(&other->masks)) return false;
    if (fontStyle && !fontStyle->Match(other->fontStyle.get())) return false;
    // The masks are equal by now, so this object's bits stand for both sides.
    return matchTextValueIf(masks.typeface, fontRef, other->fontRef) &&
           matchTextValueIf(masks.oldEATypeface, oldEAFontRef, other->oldEAFontRef) &&
           matchTextValueIf(masks.ansiTypeface, ansiFontRef, other->ansiFontRef) &&
           matchTextValueIf(masks.symbolTypeface, symbolFontRef, other->symbolFontRef) &&
           matchTextValueIf(masks.size, fontSize, other->fontSize) &&
           matchTextObjectIf(masks.color, color, other->color) &&
           matchTextValueIf(masks.position, position, other->position);
}

// Setting the bit along with the value keeps GetLength and Match right before the first write. The
// other setters do the same.
void TextCFException::SetFontRef(uint16_t value) {
    masks.typeface = true;
    fontRef = value;
}

void TextCFException::SetOldEAFontRef(uint16_t value) {
    masks.oldEATypeface = true;
    oldEAFontRef = value;
}

void TextCFException::SetAnsiFontRef(uint16_t value) {
    masks.ansiTypeface = true;
    ansiFontRef = value;
}

void TextCFException::SetSize(int16_t points) {
    masks.size = true;
    fontSize = points;
}

// Puts a new colour object in place of the old one instead of changing the old one's components.
void TextCFException::SetColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t index) {
    masks.color = true;
    color = make<ColorIndexStruct>();
    color->red = red;
    color->green = green;
    color->blue = blue;
    color->index = index;
}

bool TextCFException9::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    const bool ok = masks.ReadFromStream(stream, context);
    // The run number sits in the low four bits of a 32-bit word: 0x00000025 gives 5, and the rest
    // is dropped. Without the bit it is set to 0, so a second read keeps nothing of the first.
    pp10runid = masks.pp10ext ? RirizoReruzu::ReadULongX(stream) & 0xF : 0;
    return ok;
}

// pp10runid is a plain number in which 0 is a real value, so the flag cannot be worked out from
// it. Whoever sets the number must also set masks.pp10ext to have it written.
bool TextCFException9::WriteToStream(BaseBinaryOutputStream* stream, Object* context) const {
    return masks.WriteToStream(stream, context) &&
           (!masks.pp10ext || RirizoReruzu::WriteULong(stream, pp10runid & 0xF));
}

// Reads the two font references that TextCFException passes over. Of the mask's bits,
// newEATypeface, csTypeface and pp11ext are followed by data here.
bool TextCFException10::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    const bool ok = masks.ReadFromStream(stream, context);
    readTextValueIf(masks.newEATypeface, stream, wEAFontRef);
    readTextValueIf(masks.csTypeface, stream, csFontRef);
    // The word must still be read, or whatever follows this exception would start 4 bytes too
    // early.
    if (masks.pp11ext) RirizoReruzu::ReadULongX(stream);  // not kept
    return ok;
}

bool TextCFException10::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    masks.newEATypeface = wEAFontRef.has_value();
    masks.csTypeface = csFontRef.has_value();
    // pp11ext stays as read or set, since no value is held for it. When it is on, a word of 0
    // fills the 4 bytes that the reader will skip.
    return masks.WriteToStream(stream, context) && writeTextValueIf(stream, wEAFontRef) &&
           writeTextValueIf(stream, csFontRef) && (!masks.pp11ext || RirizoReruzu::WriteULong(stream, 0));
}

// With newEATypeface and pp11ext set this is 4 + 2 + 4 = 10.
uint32_t TextCFException10::GetLength() const {
    return 4 + (masks.newEATypeface ? 2 : 0) + (masks.csTypeface ? 2 : 0) + (masks.pp11ext ? 4 : 0);
}

// The skipped pp11ext word takes no part, since it is not held; its flag does, through the masks.
bool TextCFException10::Match(const TextCFException10* other) const {
    return other && masks.Match(&other->masks) &&
           matchTextValueIf(masks.newEATypeface, wEAFontRef, other->wEAFontRef) &&
           matchTextValueIf(masks.csTypeface, csFontRef, other->csFontRef);
}

// --- special information --------------------------------------------------------------------

bool SpellingFlags::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    // Bits 3 to 15 are not kept, and they are written as 0.
    const uint16_t word = RirizoReruzu::ReadWordX(stream);
    error = textBitOf(word, 0);
    clean = textBitOf(word, 1);
    grammar = textBitOf(word, 2);
    return true;
}

bool SpellingFlags::WriteToStream(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteWord(stream, uint16_t(textBitIf(error, 0) | textBitIf(clean, 1) | textBitIf(grammar, 2)));
}

bool SpellingFlags::Match(const SpellingFlags* other) const {
    return other && error == other->error && clean == other->clean && grammar == other->grammar;
}

// A 32-bit count, then that many 32-bit indices.
bool SmartTags::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    count = RirizoReruzu::ReadULongX(stream);
    // Must come before resize, so that a huge count in damaged data throws instead of allocating
    // gigabytes.
    requireTextCount(stream, 4 * uint64_t(count), "smart tags");
    rgSmartTagIndex.resize(count);
    for (uint32_t& index : rgSmartTagIndex) index = RirizoReruzu::ReadULongX(stream);
    return true;
}

// The count is taken from the list before it is written, so code that edits the list need not
// touch count. This is why the method is not const.
bool SmartTags::WriteToStream(BaseBinaryOutputStream* stream, Object*) {
    count = uint32_t(rgSmartTagIndex.size());
    if (!RirizoReruzu::WriteULong(stream, count)) return false;
    for (uint32_t index : rgSmartTagIndex)
        if (!RirizoReruzu::WriteULong(stream, index)) return false;
    return true;
}

TextSIException::TextSIException() = default;

TextSIException::~TextSIException() = default;

// Its flags live directly in this class, not in a mask object. Flag bits other than 0, 1, 2, 5, 6
// and 9 are dropped.
bool TextSIException::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    const uint32_t flags = RirizoReruzu::ReadULongX(stream);
    spell = textBitOf(flags, 0);
    lang = textBitOf(flags, 1);
    altLang = textBitOf(flags, 2);
    fPp10ext = textBitOf(flags, 5);
    fBidi = textBitOf(flags, 6);
    smartTag = textBitOf(flags, 9);
    bool ok = true;
    spellInfo = spell ? readTextObject<SpellingFlags>(stream, context, ok) : nullptr;
    readTextValueIf(lang, stream, lid);
    readTextValueIf(altLang, stream, altLid);
    // bidi comes before the pp10 word although its flag bit (6) is higher than that one's (5).
    readTextValueIf(fBidi, stream, bidi);
    // These two share one word and so do not go through readTextValueIf; they are cleared by hand
    // to drop the values of an earlier read.
    pp10runid.reset();
    grammarError.reset();
    if (fPp10ext) {
        // The low four bits are the run number and the top bit is the grammar flag: 0x80000003
        // gives 3 and true.
        const uint32_t word = RirizoReruzu::ReadULongX(stream);
        pp10runid = uint8_t(word & 0xF);
        grammarError = textBitOf(word, 31);
    }
    smartTags = smartTag ? readTextObject<SmartTags>(stream, context, ok) : nullptr;
    return ok;
}

// Sets all six flags from the values held, then writes flags and values in the order in which
// ReadFromStream takes them.
bool TextSIException::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    spell = spellInfo != nullptr;
    lang = lid.has_value();
    altLang = altLid.has_value();
    fBidi = bidi.has_value();
    // Both halves of the shared word must be held. With just one of them the flag is cleared and
    // neither is written.
    fPp10ext = pp10runid.has_value() && grammarError.has_value();
    smartTag = smartTags != nullptr;
    const uint32_t flags = textBitIf(spell, 0) | textBitIf(lang, 1) | textBitIf(altLang, 2) | textBitIf(fPp10ext, 5) |
                           textBitIf(fBidi, 6) | textBitIf(smartTag, 9);
    if (!RirizoReruzu::WriteULong(stream, flags)) return false;
    if (spellInfo && !spellInfo->WriteToStream(stream, context)) return false;
    if (!writeTextValueIf(stream, lid) || !writeTextValueIf(stream, altLid) || !writeTextValueIf(stream, bidi))
        return false;
    // Run number 3 with a grammar error gives 0x80000003. Both optionals can be dereferenced here
    // because fPp10ext was set from them above.
    if (fPp10ext && !RirizoReruzu::WriteULong(stream, (*pp10runid & 0xFu) | (*grammarError ? 0x80000000u : 0)))
        return false;
    return !smartTags || smartTags->WriteToStream(stream, context);
}

// Goes by the flags, so a value assigned without a setter is counted after the next write. Spell
// and lang alone give 4 + 2 + 2 = 8. The smart tags vary in length and are asked for theirs, if
// there are any.
uint32_t TextSIException::GetLength() const {
    return 4 + (spell ? 2 : 0) + (lang ? 2 : 0) + (altLang ? 2 : 0) + (fBidi ? 2 : 0) + (fPp10ext ? 4 : 0) +
           (smartTag && smartTags ? smartTags->GetLength() : 0);
}

// All flags are compared first; after that this object's flags stand for both sides.
bool TextSIException::Match(const TextSIException* other) const {
    if (!other || spell != other->spell || lang != other->lang || altLang != other->altLang || fBidi != other->fBidi ||
        fPp10ext != other->fPp10ext || smartTag != other->smartTag)
        return false;
    return matchTextObjectIf(spell, spellInfo, other->spellInfo) && matchTextValueIf(lang, lid, other->lid) &&
           matchTextValueIf(altLang, altLid, other->altLid) && matchTextValueIf(fBidi, bidi, other->bidi) &&
           matchTextValueIf(fPp10ext, pp10runid, other->pp10runid) &&
           matchTextValueIf(fPp10ext, grammarError, other->grammarError) &&
           matchTextObjectIf(smartTag, smartTags, other->smartTags);
}

// Makes a new flags object. Three false arguments still leave spellInfo present, so a word of 0 is
// written, which differs from no spelling information at all.
void TextSIException::SetSpell(bool error, bool clean, bool grammar) {
    spell = true;
    spellInfo = make<SpellingFlags>();
    spellInfo->error = error;
    spellInfo->clean = clean;
    spellInfo->grammar = grammar;
}

// 0 is a value like any other here: it is written as a language word. To leave the language out,
// lid must be empty at the time of writing.
void TextSIException::SetLang(uint16_t value) {
    lang = true;
    lid = value;
}

void TextSIException::SetAltLang(uint16_t value) {
    altLang = true;
    altLid = value;
}

// --- paragraph mask, flags and tab stops ----------------------------------------------------

uint32_t PFMasks::GetValue() const {
    // Bits 9, 22 and 26 to 31 have no field and are written as 0. Note the gap between leftMargin
    // (8) and indent (10). Alignment and line spacing alone give 0x0800 | 0x1000 = 0x1800.
    return textBitIf(hasBullet, 0) | textBitIf(bulletHasFont, 1) | textBitIf(bulletHasColor, 2) |
           textBitIf(bulletHasSize, 3) | textBitIf(bulletFont, 4) | textBitIf(bulletColor, 5) |
           textBitIf(bulletSize, 6) | textBitIf(bulletChar, 7) | textBitIf(leftMargin, 8) | textBitIf(indent, 10) |
           textBitIf(align, 11) | textBitIf(lineSpacing, 12) | textBitIf(spaceBefore, 13) | textBitIf(spaceAfter, 14) |
           textBitIf(defaultTabSize, 15) | textBitIf(fontAlign, 16) | textBitIf(charWrap, 17) |
           textBitIf(wordWrap, 18) | textBitIf(overflow, 19) | textBitIf(tabStops, 20) | textBitIf(textDirection, 21) |
           textBitIf(bulletBlip, 23) | textBitIf(bulletScheme, 24) | textBitIf(bulletHasScheme, 25);
}

// The inverse of GetValue: a bit number changed in one must be changed in the other.
void PFMasks::SetValue(uint32_t value) {
    hasBullet = textBitOf(value, 0);
    bulletHasFont = textBitOf(value, 1);
    bulletHasColor = textBitOf(value, 2);
    bulletHasSize = textBitOf(value, 3);
    bulletFont = textBitOf(value, 4);
    bulletColor = textBitOf(value, 5);
    bulletSize = textBitOf(value, 6);
    bulletChar = textBitOf(value, 7);
    leftMargin = textBitOf(value, 8);
    indent = textBitOf(value, 10);
    align = textBitOf(value, 11);
    lineSpacing = textBitOf(value, 12);
    spaceBefore = textBitOf(value, 13);
    spaceAfter = textBitOf(value, 14);
    defaultTabSize = textBitOf(value, 15);
    fontAlign = textBitOf(value, 16);
    charWrap = textBitOf(value, 17);
    wordWrap = textBitOf(value, 18);
    overflow = textBitOf(value, 19);
    tabStops = textBitOf(value, 20);
    textDirection = textBitOf(value, 21);
    bulletBlip = textBitOf(value, 23);
    bulletScheme = textBitOf(value, 24);
    bulletHasScheme = textBitOf(value, 25);
}

bool PFMasks::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    SetValue(RirizoReruzu::ReadULongX(stream));
    return true;
}

bool PFMasks::WriteToStream(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteULong(stream, GetValue());
}

bool PFMasks::Match(const PFMasks* other) const { return other && GetValue() == other->GetValue(); }

// The flags have the same bit positions as the lowest four bits of PFMasks. There a bit says that
// the setting is given, here it says whether the setting is on.
bool BulletFlags::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    const uint16_t word = RirizoReruzu::ReadWordX(stream);
    fHasBullet = textBitOf(word, 0);
    fBulletHasFont = textBitOf(word, 1);
    fBulletHasColor = textBitOf(word, 2);
    fBulletHasSize = textBitOf(word, 3);
    return true;
}

bool BulletFlags::WriteToStream(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteWord(stream, uint16_t(textBitIf(fHasBullet, 0) | textBitIf(fBulletHasFont, 1) |
                                                    textBitIf(fBulletHasColor, 2) | textBitIf(fBulletHasSize, 3)));
}

bool BulletFlags::Match(const BulletFlags* other) const {
    return other && fHasBullet == other->fHasBullet && fBulletHasFont == other->fBulletHasFont &&
           fBulletHasColor == other->fBulletHasColor && fBulletHasSize == other->fBulletHasSize;
}

// The same three names sit at bits 17 to 19 in PFMasks but at 0 to 2 here, so the two words cannot
// be copied into each other.
bool PFWrapFlags::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    const uint16_t word = RirizoReruzu::ReadWordX(stream);
    charWrap = textBitOf(word, 0);
    wordWrap = textBitOf(word, 1);
    overflow = textBitOf(word, 2);
    return true;
}

bool PFWrapFlags::WriteToStream(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteWord(stream,
                                   uint16_t(textBitIf(charWrap, 0) | textBitIf(wordWrap, 1) | textBitIf(overflow, 2)));
}

bool PFWrapFlags::Match(const PFWrapFlags* other) const {
    return other && charWrap == other->charWrap && wordWrap == other->wordWrap && overflow == other->overflow;
}

// 4 bytes: a signed position, then an unsigned 16-bit type. TabStops relies on this size when it
// checks its count.
bool TabStop::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    position = RirizoReruzu::ReadShortX(stream);
    type = RirizoReruzu::ReadWordX(stream);
    return true;
}

bool TabStop::WriteToStream(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteShort(stream, position) && RirizoReruzu::WriteWord(stream, uint16_t(type));
}

bool TabStop::Match(const TabStop* other) const { return other && position == other->position && type == other->type; }

bool TabStops::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    count = RirizoReruzu::ReadWordX(stream);
    // Each stop takes 4 bytes, so 3 stops need 12 bytes after the count. The check comes before
    // the list is cleared, so a count that is too large throws and leaves the old stops in place,
    // with count already changed.
    requireTextCount(stream, 4 * uint64_t(count), "tab stops");
    rgTabStop.clear();
    rgTabStop.reserve(count);
    bool ok = true;
    // The loop goes on after a failed stop. The failure is kept in ok, and the list ends up with
    // count entries either way.
    for (uint32_t i = 0; i < count; ++i) rgTabStop.push_back(readTextObject<TabStop>(stream, context, ok));
    return ok;
}

// Takes the count from the list, as SmartTags does. The entries must not be null, since each is
// dereferenced.
bool TabStops::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    count = uint16_t(rgTabStop.size());
    if (!RirizoReruzu::WriteWord(stream, count)) return false;
    for (const Ref<TabStop>& stop : rgTabStop)
        if (!stop->WriteToStream(stream, context)) return false;
    return true;
}

bool TabStops::Match(const TabStops* other) const {
    // Both count and list size are compared because count can lag behind an edited list until the
    // next write. Equal sizes also keep the loop below inside both lists.
    if (!other || count != other->count || rgTabStop.size() != other->rgTabStop.size()) return false;
    for (size_t i = 0; i < rgTabStop.size(); ++i)
        if (!rgTabStop[i]->Match(other->rgTabStop[i].get())) return false;
    return true;
}

// --- paragraph exception --------------------------------------------------------------------

TextPFException::TextPFException() = default;

TextPFException::~TextPFException() = default;

// The order in the stream differs from the bit order: the bullet character (bit 7) comes before
// its font (4), size (6) and colour (5), and alignment (11) before the margins (8 and 10). The
// mask 0x1800 is followed by two 16-bit values, 8 bytes in all. The bits bulletBlip, bulletScheme
// and bulletHasScheme read nothing here; TextPFException9 uses them.
bool TextPFException::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    bool ok = masks.ReadFromStream(stream, context);
    // One word carries the bullet switches, so it is read once however many of the bits are set.
    bulletFlags = masks.HasBulletFlagBits() ? readTextObject<BulletFlags>(stream, context, ok) : nullptr;
    readTextValueIf(masks.bulletChar, stream, bulletChar);
    readTextValueIf(masks.bulletFont, stream, bulletFontRef);
    readTextValueIf(masks.bulletSize, stream, bulletSize);
    bulletColor = masks.bulletColor ? readTextObject<ColorIndexStruct>(stream, context, ok) : nullptr;
    // Alignment, font alignment and text direction take 2 bytes in the stream but are held in 32
    // bits.
    readTextWideValueIf(masks.align, stream, textAlignment);
    readTextValueIf(masks.lineSpacing, stream, lineSpacing_);
    readTextValueIf(masks.spaceBefore, stream, spaceBefore_);
    readTextValueIf(masks.spaceAfter, stream, spaceAfter_);
    readTextValueIf(masks.leftMargin, stream, leftMargin);
    readTextValueIf(masks.indent, stream, indent);
    readTextValueIf(masks.defaultTabSize, stream, defaultTabSize);
    // The one part whose length is not fixed: a wrong tab count would shift the values read after
    // it.
    tabStops = masks.tabStops ? readTextObject<TabStops>(stream, context, ok) : nullptr;
    readTextWideValueIf(masks.fontAlign, stream, fontAlign);
    wrapFlags = masks.HasWrapBits() ? readTextObject<PFWrapFlags>(stream, context, ok) : nullptr;
    readTextWideValueIf(masks.textDirection, stream, textDirection);
    return ok;
}

// Each single value decides its own mask bit. The bits for the bullet switches and the wrap
// switches are left as they are, since the flag objects cannot tell which of their settings are
// given.
bool TextPFException::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    masks.bulletChar = bulletChar.has_value();
    masks.bulletFont = bulletFontRef.has_value();
    masks.bulletSize = bulletSize.has_value();
    masks.bulletColor = bulletColor != nullptr;
    masks.align = textAlignment.has_value();
    masks.lineSpacing = lineSpacing_.has_value();
    masks.spaceBefore = spaceBefore_.has_value();
    masks.spaceAfter = spaceAfter_.has_value();
    masks.leftMargin = leftMargin.has_value();
    masks.indent = indent.has_value();
    masks.defaultTabSize = defaultTabSize.has_value();
    masks.tabStops = tabStops != nullptr;
    masks.fontAlign = fontAlign.has_value();
    masks.textDirection = textDirection.has_value();
    // A mask that announces a flags word without one to write would make the reader take the next
    // value for it. Checking here, before the first write, means that a refusal leaves the stream
    // untouched.
    if ((masks.HasBulletFlagBits() && !bulletFlags) || (masks.HasWrapBits() && !wrapFlags)) return false;
    // The two flags words are written by the mask bits, not by the pointers: a bulletFlags object
    // without mask bits is left out. The check above makes the dereferences valid.
    return masks.WriteToStream(stream, context) &&
           (!masks.HasBulletFlagBits() || bulletFlags->WriteToStream(stream, context)) &&
           writeTextValueIf(stream, bulletChar) && writeTextValueIf(stream, bulletFontRef) &&
           writeTextValueIf(stream, bulletSize) && (!bulletColor || bulletColor->WriteToStream(stream, context)) &&
           writeTextValueIf(stream, textAlignment) && writeTextValueIf(stream, lineSpacing_) &&
           writeTextValueIf(stream, spaceBefore_) && writeTextValueIf(stream, spaceAfter_) &&
           writeTextValueIf(stream, leftMargin) && writeTextValueIf(stream, indent) &&
           writeTextValueIf(stream, defaultTabSize) && (!tabStops || tabStops->WriteToStream(stream, context)) &&
           writeTextValueIf(stream, fontAlign) && (!masks.HasWrapBits() || wrapFlags->WriteToStream(stream, context)) &&
           writeTextValueIf(stream, textDirection);
}

// Measures by the mask, so after direct changes to the values it is right again once WriteToStream
// has run. Alignment and line spacing alone give 4 + 2 + 2 = 8.
uint32_t TextPFException::GetLength() const {
    uint32_t length = 4 + (masks.HasBulletFlagBits() ? 2 : 0);
    for (bool bit :
         {masks.bulletChar, masks.bulletFont, masks.bulletSize, masks.align, masks.lineSpacing, masks.spaceBefore,
          masks.spaceAfter, masks.leftMargin, masks.indent, masks.defaultTabSize, masks.fontAlign, masks.textDirection})
        length += bit ? 2 : 0;
    length += masks.bulletColor ? 4 : 0;
    // With the bit set but no object, 2 bytes stand for the count word of an empty list.
    if (masks.tabStops) length += tabStops ? tabStops->GetLength() : 2;
    return length + (masks.HasWrapBits() ? 2 : 0);
}

// Equal masks come first, so the bits tested below hold for both objects. Values whose bit is
// clear are ignored, even if one side still holds something.
bool TextPFException::Match(const TextPFException* other) const {
    if (!other || !masks.Match(&other->masks)) return false;
    return matchTextObjectIf(masks.HasBulletFlagBits(), bulletFlags, other->bulletFlags) &&
           matchTextValueIf(masks.bulletChar, bulletChar, other->bulletChar) &&
           matchTextValueIf(masks.bulletFont, bulletFontRef, other->bulletFontRef) &&
           matchTextValueIf(masks.bulletSize, bulletSize, other->bulletSize) &&
           matchTextObjectIf(masks.bulletColor, bulletColor, other->bulletColor) &&
           matchTextValueIf(masks.align, textAlignment, other->textAlignment) &&
           matchTextValueIf(masks.lineSpacing, lineSpacing_, other->lineSpacing_) &&
           matchTextValueIf(masks.spaceBefore, spaceBefore_, other->spaceBefore_) &&
           matchTextValueIf(masks.spaceAfter, spaceAfter_, other->spaceAfter_) &&
           matchTextValueIf(masks.leftMargin, leftMargin, other->leftMargin) &&
           matchTextValueIf(masks.indent, indent, other->indent) &&
           matchTextValueIf(masks.defaultTabSize, defaultTabSize, other->defaultTabSize) &&
           matchTextObjectIf(masks.tabStops, tabStops, other->tabStops) &&
           matchTextValueIf(masks.fontAlign, fontAlign, other->fontAlign) &&
           matchTextObjectIf(masks.HasWrapBits(), wrapFlags, other->wrapFlags) &&
           matchTextValueIf(masks.textDirection, textDirection, other->textDirection);
}

void TextPFException::SetBulletInfo(bool hasBullet, bool bulletHasFont, bool bulletHasColor, bool bulletHasSize,
                                    int16_t character, uint16_t fontRef, int16_t size, uint8_t red, uint8_t green,
                                    uint8_t blue, uint8_t index) {
    // The mask announces every bullet value whatever the booleans say: the flags word carries them.
    masks.hasBullet = masks.bulletHasFont = masks.bulletHasColor = masks.bulletHasSize = true;
    masks.bulletFont = masks.bulletColor = masks.bulletSize = masks.bulletChar = true;
    // A switch that is off is thus stored as off, which differs from not being given.
    bulletFlags = make<BulletFlags>();
    bulletFlags->fHasBullet = hasBullet;
    bulletFlags->fBulletHasFont = bulletHasFont;
    bulletFlags->fBulletHasColor = bulletHasColor;
    bulletFlags->fBulletHasSize = bulletHasSize;
    // The values are stored even when their switch is false. With nothing else set the exception
    // measures 4 (mask) + 2 (switches) + 2 + 2 + 2 (character, font, size) + 4 (colour) = 16
    // bytes.
    bulletChar = character;
    bulletFontRef = fontRef;
    bulletSize = size;
    bulletColor = make<ColorIndexStruct>();
    bulletColor->red = red;
    bulletColor->green = green;
    bulletColor->blue = blue;
    bulletColor->index = index;
}

// The three go together: a 0 passed for one of them is written as an explicit 0 and does not leave
// that value out.
void TextPFException::SetLineSpacingInfo(int16_t lineSpacing, int16_t spaceBefore, int16_t spaceAfter) {
    masks.lineSpacing = masks.spaceBefore = masks.spaceAfter = true;
    lineSpacing_ = lineSpacing;
    spaceBefore_ = spaceBefore;
    spaceAfter_ = spaceAfter;
}

// Sets both values at once; to give just one of them, assign the field itself and let
// WriteToStream set the bit.
void TextPFException::SetMarginIndentInfo(int16_t margin, int16_t indentValue) {
    masks.leftMargin = masks.indent = true;
    leftMargin = margin;
    indent = indentValue;
}

// Held in 32 bits, but the low 16 are what WriteToStream stores.
void TextPFException::SetAlign(int32_t alignment) {
    masks.align = true;
    textAlignment = alignment;
}

void TextPFException::SetWrapFlags(bool charWrap, bool wordWrap, bool overflow) {
    // All three bits are set even for false arguments, so false is written as an explicit off.
    masks.charWrap = masks.wordWrap = masks.overflow = true;
    wrapFlags = make<PFWrapFlags>();
    wrapFlags->charWrap = charWrap;
    wrapFlags->wordWrap = wordWrap;
    wrapFlags->overflow = overflow;
}

void TextPFException::SetTextDirection(int32_t direction) {
    masks.textDirection = true;
    textDirection = direction;
}

// 4 bytes, the size that TextPFException9::GetLength counts for it: an unsigned scheme, then a
// signed start number.
bool TextAutoNumberScheme::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    scheme = RirizoReruzu::ReadWordX(stream);
    startNum = RirizoReruzu::ReadShortX(stream);
    return true;
}

bool TextAutoNumberScheme::WriteToStream(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteWord(stream, uint16_t(scheme)) && RirizoReruzu::WriteShort(stream, startNum);
}

// The on/off value for automatic numbering (bit 25) comes before the scheme itself (bit 24). Mask
// bits other than these two and bulletBlip read nothing here.
bool TextPFException9::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    bool ok = masks.ReadFromStream(stream, context);
    readTextValueIf(masks.bulletBlip, stream, bulletBlipRef);
    readTextValueIf(masks.bulletHasScheme, stream, fBulletHasAutoNumber);
    bulletAutoNumberScheme = masks.bulletScheme ? readTextObject<TextAutoNumberScheme>(stream, context, ok) : nullptr;
    return ok;
}

// Sets its three bits from the values held. The mask's other bits are written back as they stand,
// with no data behind them.
bool TextPFException9::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    masks.bulletBlip = bulletBlipRef.has_value();
    masks.bulletHasScheme = fBulletHasAutoNumber.has_value();
    masks.bulletScheme = bulletAutoNumberScheme != nullptr;
    return masks.WriteToStream(stream, context) && writeTextValueIf(stream, bulletBlipRef) &&
           writeTextValueIf(stream, fBulletHasAutoNumber) &&
           (!bulletAutoNumberScheme || bulletAutoNumberScheme->WriteToStream(stream, context));
}

// With all three values present this is 4 + 2 + 2 + 4 = 12.
uint32_t TextPFException9::GetLength() const {
    return 4 + (masks.bulletBlip ? 2 : 0) + (masks.bulletHasScheme ? 2 : 0) + (masks.bulletScheme ? 4 : 0);
}

// --- ruler ----------------------------------------------------------------------------------

namespace {

// The ruler's values after the tab stops, in file order, with their flags.
struct TextRulerSlot {
    // Pointers to members let one table drive reading, writing, measuring and comparing, so the
    // four cannot drift apart in order.
    bool TextRuler::*flag;
    std::optional<int16_t> TextRuler::*value;
    // The flag word groups the margins (bits 3 to 7) and then the indents (8 to 12), while the
    // values alternate margin and indent. The bit is therefore stored, not worked out from the
    // place in the table.
    int bit;
};

// clang-format off
constexpr TextRulerSlot kTextRulerMargins[] = {
    {&TextRuler::fLeftMargin1, &TextRuler::leftMargin1, 3}, {&TextRuler::fIndent1, &TextRuler::indent1, 8},
    {&TextRuler::fLeftMargin2, &TextRuler::leftMargin2, 4}, {&TextRuler::fIndent2, &TextRuler::indent2, 9},
    {&TextRuler::fLeftMargin3, &TextRuler::leftMargin3, 5}, {&TextRuler::fIndent3, &TextRuler::indent3, 10},
    {&TextRuler::fLeftMargin4, &TextRuler::leftMargin4, 6}, {&TextRuler::fIndent4, &TextRuler::indent4, 11},
    {&TextRuler::fLeftMargin5, &TextRuler::leftMargin5, 7}, {&TextRuler::fIndent5, &TextRuler::indent5, 12},
};
// clang-format on

}  // namespace

TextRuler::TextRuler() = default;

TextRuler::~TextRuler() = default;

// The flags 0x0109 announce the default tab size (bit 0), the first left margin (3) and the first
// indent (8): 4 + 2 + 2 + 2 = 10 bytes.
bool TextRuler::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    const uint32_t flags = RirizoReruzu::ReadULongX(stream);
    fDefaultTabSize = textBitOf(flags, 0);
    fCLevels = textBitOf(flags, 1);
    fTabStops = textBitOf(flags, 2);
    for (const TextRulerSlot& slot : kTextRulerMargins) this->*slot.flag = textBitOf(flags, slot.bit);
    // The level count comes before the default tab size, although its flag is the higher bit.
    readTextValueIf(fCLevels, stream, cLevels);
    readTextValueIf(fDefaultTabSize, stream, defaultTabSize);
    bool ok = true;
    tabs = fTabStops ? readTextObject<TabStops>(stream, context, ok) : nullptr;
    // A second pass over the table, because the level count, the tab size and the tab stops lie
    // between the flags and these values.
    for (const TextRulerSlot& slot : kTextRulerMargins) readTextValueIf(this->*slot.flag, stream, this->*slot.value);
    return ok;
}

bool TextRuler::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    fCLevels = cLevels.has_value();
    fDefaultTabSize = defaultTabSize.has_value();
    fTabStops = tabs != nullptr;
    uint32_t flags = textBitIf(fDefaultTabSize, 0) | textBitIf(fCLevels, 1) | textBitIf(fTabStops, 2);
    // The flag word must be complete before it is written, since it comes ahead of the values;
    // hence one loop for the flags and another below for the values.
    for (const TextRulerSlot& slot : kTextRulerMargins) {
        this->*slot.flag = (this->*slot.value).has_value();
        flags |= textBitIf(this->*slot.flag, slot.bit);
    }
    if (!RirizoReruzu::WriteULong(stream, flags) || !writeTextValueIf(stream, cLevels) ||
        !writeTextValueIf(stream, defaultTabSize) || (tabs && !tabs->WriteToStream(stream, context)))
        return false;
    for (const TextRulerSlot& slot : kTextRulerMargins)
        if (!writeTextValueIf(stream, this->*slot.value)) return false;
    return true;
}

// Goes by the flags as the last read or write left them, so a value assigned since then is not yet
// counted.
uint32_t TextRuler::GetLength() const {
    uint32_t length = 4 + (fCLevels ? 2 : 0) + (fDefaultTabSize ? 2 : 0);
    // As in TextPFException, a flag without an object counts as an empty list's 2-byte count.
    if (fTabStops) length += tabs ? tabs->GetLength() : 2;
    for (const TextRulerSlot& slot : kTextRulerMargins) length += this->*slot.flag ? 2 : 0;
    return length;
}

bool TextRuler::Match(const TextRuler* other) const {
    if (!other || fDefaultTabSize != other->fDefaultTabSize || fCLevels != other->fCLevels ||
        fTabStops != other->fTabStops)
        return false;
    // Flag and value are compared slot by slot. A value whose flag is clear on both sides is
    // ignored.
    for (const TextRulerSlot& slot : kTextRulerMargins)
        if (this->*slot.flag != other->*slot.flag ||
            !matchTextValueIf(this->*slot.flag, this->*slot.value, other->*slot.value))
            return false;
    return matchTextValueIf(fCLevels, cLevels, other->cLevels) &&
           matchTextValueIf(fDefaultTabSize, defaultTabSize, other->defaultTabSize) &&
           matchTextObjectIf(fTabStops, tabs, other->tabs);
}

// The table holds each level's left margin, then its indent.
std::optional<int16_t> TextRuler::LeftMarginOfLevel(uint32_t level) const {
    // Levels count from 0: level 2 takes slot 4, leftMargin3. A level of 5 or more gives an empty
    // result, the same as a level whose margin is not set.
    return level < 5 ? this->*kTextRulerMargins[2 * level].value : std::nullopt;
}

// The indent is the slot after the level's margin: level 2 takes slot 5, indent3.
std::optional<int16_t> TextRuler::IndentOfLevel(uint32_t level) const {
    return level < 5 ? this->*kTextRulerMargins[2 * level + 1].value : std::nullopt;
}

// --- master style levels --------------------------------------------------------------------

namespace {

// Whether the level being read or written carries its level number: the levels of an atom of text
// type 5 or more do.
bool textMasterLevelHasNumber(Object* context) {
    // A null context, or one of another type, gives a null helper, and the level then counts as
    // having no number.
    const auto* helper = dynamic_cast<PPTReadWriteHelper*>(context);
    // The atom must be set in the helper before its levels are read or written; otherwise the
    // number word of a numbered level would be read as the start of the paragraph mask.
    return helper && helper->m_pCurrentTextMasterStyleAtom &&
           helper->m_pCurrentTextMasterStyleAtom->rh_.recInstance > 4;
}

}  // namespace

// Both parts exist from the start because the methods below dereference them without a check;
// neither may be set to null.
TextMasterStyleLevel::TextMasterStyleLevel() : pf(make<TextPFException>()), cf(make<TextCFException>()) {}

TextMasterStyleLevel::~TextMasterStyleLevel() = default;

bool TextMasterStyleLevel::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    return ReadLevel(stream, context, textMasterLevelHasNumber(context));
}

// Takes the choice as an argument, so a caller that knows whether the level is numbered need not
// go through the context.
bool TextMasterStyleLevel::ReadLevel(BaseBinaryInputStream* stream, Object* context, bool numbered) {
    // The number comes ahead of both masks. Without one, level is emptied so that Match does not
    // compare a number from an earlier read.
    if (numbered) level = RirizoReruzu::ReadWordX(stream);
    else level.reset();
    // The character part starts where the paragraph part ends, so it is not read when the
    // paragraph part fails.
    const bool pfRead = pf->ReadFromStream(stream, context);
    return pfRead && cf->ReadFromStream(stream, context);
}

// The 2-byte level number is not included: whether it is there depends on the atom, which this
// method does not see.
uint32_t TextMasterStyleLevel::GetLength() const { return pf->GetLength() + cf->GetLength(); }

// The last argument is the number to use if the level is to be numbered but holds none.
bool TextMasterStyleLevel::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    return WriteLevel(stream, context, textMasterLevelHasNumber(context), 0);
}

bool TextMasterStyleLevel::WriteLevel(BaseBinaryOutputStream* stream, Object* context, bool numbered, uint16_t index) {
    // A number that is held wins over index: level 3 passed with index 1 is written as 3, and an
    // empty level with index 1 as 1.
    if (numbered && !RirizoReruzu::WriteWord(stream, level.value_or(index))) return false;
    return pf->WriteToStream(stream, context) && cf->WriteToStream(stream, context);
}

// A level with a number does not match one without, even if their formatting is the same.
bool TextMasterStyleLevel::Match(const TextMasterStyleLevel* other) const {
    return other && level == other->level && pf->Match(other->pf.get()) && cf->Match(other->cf.get());
}

// As in TextMasterStyleLevel, the parts are made at once and must stay non-null.
TextMasterStyle9Level::TextMasterStyle9Level() : pf9(make<TextPFException9>()), cf9(make<TextCFException9>()) {}

TextMasterStyle9Level::~TextMasterStyle9Level() = default;

// No level number here, whatever the context: the paragraph part comes first, and the character
// part follows if that succeeds.
bool TextMasterStyle9Level::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    const bool pfRead = pf9->ReadFromStream(stream, context);
    return pfRead && cf9->ReadFromStream(stream, context);
}

// Not const, because writing the paragraph part updates its mask.
bool TextMasterStyle9Level::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    return pf9->WriteToStream(stream, context) && cf9->WriteToStream(stream, context);
}

// The sum is the whole level, as there is no number word to add.
uint32_t TextMasterStyle9Level::GetLength() const { return pf9->GetLength() + cf9->GetLength(); }

// This level has a character part and no paragraph part; reading, writing and length are handed
// straight to it.
TextMasterStyle10Level::TextMasterStyle10Level() : cf10(make<TextCFException10>()) {}

TextMasterStyle10Level::~TextMasterStyle10Level() = default;

bool TextMasterStyle10Level::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    return cf10->ReadFromStream(stream, context);
}

bool TextMasterStyle10Level::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    return cf10->WriteToStream(stream, context);
}

// Follows the mask of cf10, so after a direct change to a font reference it is right once the
// level has been written.
uint32_t TextMasterStyle10Level::GetLength() const { return cf10->GetLength(); }

}  // namespace tsr
