// The headerless values of the animation records: value-list entries, the colour behaviour's
// flags and its colour operands with the choice of their class.
#include "engine/formats/ppt/records/PPTAnimationValues.h"

#include <typeinfo>

#include "engine/formats/ppt/records/PPTAnimationRecords.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

namespace {

// The three values after the model, as their bits: operands compare by what they write.
struct PPTColorOperandValues {
    uint32_t model = 0;
    uint32_t values[3] = {};
    bool known = false;
};

// Flattens an operand to its model and three words, so that one comparison serves all the operand
// classes. Signed steps are cast to their bits: a red of -1 becomes 0xFFFFFFFF.
PPTColorOperandValues pptColorOperandValues(const ColorBase* color) {
    PPTColorOperandValues out;
    if (!color) return out;
    out.model = color->model;
    out.known = true;
    if (const auto* by = dynamic_cast<const RGBColorBy*>(color)) {
        out.values[0] = uint32_t(by->red), out.values[1] = uint32_t(by->green), out.values[2] = uint32_t(by->blue);
    } else if (const auto* hsl = dynamic_cast<const HSLColorBy*>(color)) {
        out.values[0] = uint32_t(hsl->hue), out.values[1] = uint32_t(hsl->saturation);
        out.values[2] = uint32_t(hsl->luminance);
    } else if (const auto* rgb = dynamic_cast<const RGBColor*>(color)) {
        out.values[0] = rgb->red, out.values[1] = rgb->green, out.values[2] = rgb->blue;
    } else if (const auto* scheme = dynamic_cast<const IndexSchemeColor*>(color)) {
        // The other two words stay 0, as the operand writes them, so the 8 bytes dropped in
        // reading play no part in a match.
        out.values[0] = scheme->index;
    }
    return out;
}

// Two absent operands match; an absent one does not match a present one.
bool matchPPTColorOperands(const ColorBase* mine, const ColorBase* theirs) {
    if (!mine || !theirs) return !mine && !theirs;
    // Equal words are not enough: RGBColorBy and RGBColor can both have model 0 and the same three
    // values, yet one is a step and the other a colour.
    if (typeid(*mine) != typeid(*theirs)) return false;
    const PPTColorOperandValues a = pptColorOperandValues(mine), b = pptColorOperandValues(theirs);
    return a.model == b.model && a.values[0] == b.values[0] && a.values[1] == b.values[1] && a.values[2] == b.values[2];
}

// The model at the stream's offset, read ahead: the stream goes back to where it was.
bool peekPPTColorModel(BaseBinaryInputStream* stream, uint32_t* model) {
    const uint32_t at = stream->GetOffset();
    *model = RirizoReruzu::ReadULongX(stream);
    // The operand's own ReadFromStream reads the model again as the first of its 16 bytes, so a
    // failure to go back has to fail the choice too.
    return stream->SetOffset(at);
}

}  // namespace

// The atom exists from the start, since Read fills it and GetLength and WriteToStream use it
// untested; the two variants stay null until Read meets them. Defined here, where the value types
// are complete.
TimeAnimationValueListEntry::TimeAnimationValueListEntry() : timeAnimationValueAtom(make<TimeAnimationValueAtom>()) {}

TimeAnimationValueListEntry::~TimeAnimationValueListEntry() = default;

// Each variant is tested once, in this order. After the atom, an instance 1 followed by an
// instance 0 gives a formula and no value, and the instance 0 is left unread. The fields are not
// cleared first: the value list makes a new entry for each Read.
bool TimeAnimationValueListEntry::Read(PPTBodyReader& body) {
    body.Take(timeAnimationValueAtom.get());
    if (body.Peek(0xF142, 0)) body.Take((varValue = make<TimeVariant>()).get());
    if (body.Peek(0xF142, 1)) body.Take((varFormula = make<TimeVariantString>()).get());
    // False ends the list's reading loop.
    return body.IsOk();
}

// The order is the one Read expects: a formula written before the value would leave the value
// untaken on the next reading. The variants may be null here.
bool TimeAnimationValueListEntry::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    return timeAnimationValueAtom->WriteToStream(stream, context) && PPTWriteRecord(varValue.get(), stream, context) &&
           PPTWriteRecord(varFormula.get(), stream, context);
}

uint32_t TimeAnimationValueListEntry::GetLength() {
    return timeAnimationValueAtom->GetLength() + PPTRecordLength(varValue.get()) + PPTRecordLength(varFormula.get());
}

bool TimeAnimationValueListEntry::Match(const TimeAnimationValueListEntry* other) const {
    return other && PPTMatchRecord(timeAnimationValueAtom.get(), other->timeAnimationValueAtom.get()) &&
           PPTMatchRecord(varValue.get(), other->varValue.get()) &&
           PPTMatchRecord(varFormula.get(), other->varFormula.get());
}

// Reads 4 bytes and reports success without a check of its own: TimeColorBehaviorAtom::ReadBody
// first requires all 52 bytes, this word and three operands of 16. A word of 0x33 sets by, from
// and direction, and is written back as 0x13.
bool TimeColorBehaviorPropertyUsedFlag::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    const uint32_t flags = RirizoReruzu::ReadULongX(stream);
    fByPropertyUsed = (flags & 0x1) != 0;
    fFromPropertyUsed = (flags & 0x2) != 0;
    fToPropertyUsed = (flags & 0x4) != 0;
    fColorSpacePropertyUsed = (flags & 0x8) != 0;
    fDirectionPropertyUsed = (flags & 0x10) != 0;
    return true;
}

// The shifts must mirror the masks in ReadFromStream, bit for bit.
bool TimeColorBehaviorPropertyUsedFlag::WriteToStream(BaseBinaryOutputStream* stream, Object*) {
    const uint32_t flags = uint32_t(fByPropertyUsed) | uint32_t(fFromPropertyUsed) << 1 |
                           uint32_t(fToPropertyUsed) << 2 | uint32_t(fColorSpacePropertyUsed) << 3 |
                           uint32_t(fDirectionPropertyUsed) << 4;
    return RirizoReruzu::WriteULong(stream, flags);
}

bool TimeColorBehaviorPropertyUsedFlag::Match(const TimeColorBehaviorPropertyUsedFlag* other) const {
    return other && fByPropertyUsed == other->fByPropertyUsed && fFromPropertyUsed == other->fFromPropertyUsed &&
           fToPropertyUsed == other->fToPropertyUsed && fColorSpacePropertyUsed == other->fColorSpacePropertyUsed &&
           fDirectionPropertyUsed == other->fDirectionPropertyUsed;
}

// The base part comes first, then the three amounts. They are read as signed, so that a step that
// darkens a channel keeps its sign.
bool RGBColorBy::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    if (!ColorBase::ReadFromStream(stream, context)) return false;
    red = RirizoReruzu::ReadLongX(stream);
    green = RirizoReruzu::ReadLongX(stream);
    blue = RirizoReruzu::ReadLongX(stream);
    return true;
}

bool RGBColorBy::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    return ColorBase::WriteToStream(stream, context) && RirizoReruzu::WriteLong(stream, red) &&
           RirizoReruzu::WriteLong(stream, green) && RirizoReruzu::WriteLong(stream, blue);
}

// Same 16-byte layout as RGBColorBy, with other meanings for the three words; the model alone
// tells them apart in the stream.
bool HSLColorBy::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    if (!ColorBase::ReadFromStream(stream, context)) return false;
    hue = RirizoReruzu::ReadLongX(stream);
    saturation = RirizoReruzu::ReadLongX(stream);
    luminance = RirizoReruzu::ReadLongX(stream);
    return true;
}

bool HSLColorBy::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    return ColorBase::WriteToStream(stream, context) && RirizoReruzu::WriteLong(stream, hue) &&
           RirizoReruzu::WriteLong(stream, saturation) && RirizoReruzu::WriteLong(stream, luminance);
}

// Unlike RGBColorBy, the channels are unsigned: the same bits are a colour here, not a change of
// one.
bool RGBColor::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    if (!ColorBase::ReadFromStream(stream, context)) return false;
    red = RirizoReruzu::ReadULongX(stream);
    green = RirizoReruzu::ReadULongX(stream);
    blue = RirizoReruzu::ReadULongX(stream);
    return true;
}

bool RGBColor::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    return ColorBase::WriteToStream(stream, context) && RirizoReruzu::WriteULong(stream, red) &&
           RirizoReruzu::WriteULong(stream, green) && RirizoReruzu::WriteULong(stream, blue);
}

bool IndexSchemeColor::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    if (!ColorBase::ReadFromStream(stream, context)) return false;
    index = RirizoReruzu::ReadULongX(stream);
    // These two reads only move the stream on. Without them the next operand of the colour atom
    // would start 8 bytes too early.
    RirizoReruzu::ReadULongX(stream);
    RirizoReruzu::ReadULongX(stream);
    return true;
}

// The two zeros fill the operand up to the 16 bytes GetLength reports, so that what follows keeps
// its place.
bool IndexSchemeColor::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    return ColorBase::WriteToStream(stream, context) && RirizoReruzu::WriteULong(stream, index) &&
           RirizoReruzu::WriteULong(stream, 0) && RirizoReruzu::WriteULong(stream, 0);
}

// Picks the class only; the stream still stands at the model when this returns. Model 0 is a
// signed step here, whereas TimeAnimateColor makes an RGBColor of it. Any other model fails and
// leaves the contained colour as it was.
bool TimeAnimateColorBy::SetupContainedColor(BaseBinaryInputStream* stream, Object*) {
    uint32_t model = 0;
    if (!peekPPTColorModel(stream, &model)) return false;
    switch (model) {
        case 0: m_pContainedColor = make<RGBColorBy>(); return true;
        case 1: m_pContainedColor = make<HSLColorBy>(); return true;
        case 2: m_pContainedColor = make<IndexSchemeColor>(); return true;
        default: return false;
    }
}

// Compares the contained operands, not the wrappers; two wrappers that both hold none are equal.
bool TimeAnimateColorBy::Match(const TimeAnimateColorBy* other) const {
    return other && matchPPTColorOperands(m_pContainedColor.get(), other->m_pContainedColor.get());
}

// Also leaves the stream at the model. A new model needs its case here as well as in
// TimeAnimateColorBy, and its class a branch in pptColorOperandValues, or its values would compare
// as zeros.
bool TimeAnimateColor::SetupContainedColor(BaseBinaryInputStream* stream, Object*) {
    uint32_t model = 0;
    if (!peekPPTColorModel(stream, &model)) return false;
    switch (model) {
        case 0: m_pContainedColor = make<RGBColor>(); return true;
        // LibreOffice writes the target colour of an HSL colour change in this model: refusing it
        // would leave the slide unread.
        case 1: m_pContainedColor = make<HSLColorBy>(); return true;
        case 2: m_pContainedColor = make<IndexSchemeColor>(); return true;
        default: return false;
    }
}

bool TimeAnimateColor::Match(const TimeAnimateColor* other) const {
    return other && matchPPTColorOperands(m_pContainedColor.get(), other->m_pContainedColor.get());
}

}  // namespace tsr
