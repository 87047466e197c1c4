/*
 * Reads, writes, measures and compares the records that carry text style: default exceptions and
 * rulers, master styles by level, line-breaking rules, fonts, and the extended text collections. A
 * record's ReadBody wraps the stream in a PPTBodyReader for its own body and fills its fields and
 * child records, and WriteBody puts them out in the same order. GetLength has to add up exactly
 * what WriteBody writes, so the two change together. The context is handed down through the calls,
 * and a master style atom names itself there while its levels are handled. Records with a common
 * layout share the helpers in the unnamed namespaces.
 */
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/formats/ppt/records/PPTShapeTextRecords.h"
#include "engine/formats/ppt/records/PPTStorageRecords.h"
#include "engine/formats/ppt/records/PPTTextExceptions.h"
#include "engine/formats/ppt/records/PPTTextRuns.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {


// --- exception and ruler atoms --------------------------------------------------------------

namespace {

// Reads value from the rest of the record's body, as a stream that ends there.
template <class Value>
bool readTextStyleValueInBody(PPTRecordBase* record, Value* value, BaseBinaryInputStream* stream, Object* context) {
    // The window is declared after the reader and so is destroyed before it, which matters because
    // it is built on that reader. The value's own result is returned.
    PPTBodyReader body(record, stream, context);
    PPTBodyWindow window(body);
    return value->ReadFromStream(window.GetStream(), context);
}

}  // namespace

// The three numbers are the header's version, instance and record type. In this file the records
// that hold child records use version 0xF and the plain atoms 0. DocumentTextInfoContainer looks
// for this atom by the same type, 0x0FA4, so the two places must agree.
TextCFExceptionAtom::TextCFExceptionAtom() : PPTRecordBase(0, 0, 0x0FA4), cf(make<TextCFException>()) {}

TextCFExceptionAtom::~TextCFExceptionAtom() = default;

bool TextCFExceptionAtom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return readTextStyleValueInBody(this, cf.get(), stream, context);
}

// Writes the value alone: the body has no count or padding around it, which is why GetLength adds
// nothing but the value's length to the base.
bool TextCFExceptionAtom::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return cf->WriteToStream(stream, context);
}

uint32_t TextCFExceptionAtom::GetLength() { return PPTRecordBase::GetLength() + cf->GetLength(); }

// The cast gives null both for a null other and for a record of another class, so either one
// simply does not match, and the base comparison runs only for the right class.
bool TextCFExceptionAtom::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const TextCFExceptionAtom*>(other);
    return that && PPTRecordBase::Match(other) && cf->Match(that->cf.get());
}

TextSIExceptionAtom::TextSIExceptionAtom() : PPTRecordBase(0, 0, 0x0FA9), textSIException(make<TextSIException>()) {}

TextSIExceptionAtom::~TextSIExceptionAtom() = default;

bool TextSIExceptionAtom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return readTextStyleValueInBody(this, textSIException.get(), stream, context);
}

bool TextSIExceptionAtom::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return textSIException->WriteToStream(stream, context);
}

uint32_t TextSIExceptionAtom::GetLength() { return PPTRecordBase::GetLength() + textSIException->GetLength(); }

bool TextSIExceptionAtom::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const TextSIExceptionAtom*>(other);
    return that && PPTRecordBase::Match(other) && textSIException->Match(that->textSIException.get());
}

TextPFExceptionAtom::TextPFExceptionAtom() : PPTRecordBase(0, 0, 0x0FA5), pf(make<TextPFException>()) {}

TextPFExceptionAtom::~TextPFExceptionAtom() = default;

bool TextPFExceptionAtom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    // The skip comes before the window is opened, so that the window covers just the exception and
    // the exception's first field is not read from these two bytes.
    body.Skip(2);  // reserved
    PPTBodyWindow window(body);
    return pf->ReadFromStream(window.GetStream(), context);
}

bool TextPFExceptionAtom::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    // The two leading bytes are written as zero whatever was read, because the read does not keep
    // them.
    return RirizoReruzu::WriteWord(stream, 0) && pf->WriteToStream(stream, context);
}

// The 2 stands for the leading word that WriteBody puts before the exception. With an exception of
// 10 bytes, this atom adds 12 to the base length.
uint32_t TextPFExceptionAtom::GetLength() { return PPTRecordBase::GetLength() + 2 + pf->GetLength(); }

bool TextPFExceptionAtom::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const TextPFExceptionAtom*>(other);
    return that && PPTRecordBase::Match(other) && pf->Match(that->pf.get());
}

void TextPFExceptionAtom::SetAlign(int32_t alignment) { pf->SetAlign(alignment); }

void TextPFExceptionAtom::SetWrapFlags(bool charWrap, bool wordWrap, bool overflow) {
    pf->SetWrapFlags(charWrap, wordWrap, overflow);
}

void TextPFExceptionAtom::SetTextDirection(int32_t direction) { pf->SetTextDirection(direction); }

// This atom and DefaultRulerAtom hold the same kind of value and differ in record type, 0x0FA6
// here and 0x0FAB there. The type is what lets DocumentTextInfoContainer pick out the default one.
TextRulerAtom::TextRulerAtom() : PPTRecordBase(0, 0, 0x0FA6), textRuler(make<TextRuler>()) {}

TextRulerAtom::~TextRulerAtom() = default;

bool TextRulerAtom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return readTextStyleValueInBody(this, textRuler.get(), stream, context);
}

bool TextRulerAtom::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return textRuler->WriteToStream(stream, context);
}

uint32_t TextRulerAtom::GetLength() { return PPTRecordBase::GetLength() + textRuler->GetLength(); }

bool TextRulerAtom::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const TextRulerAtom*>(other);
    return that && PPTRecordBase::Match(other) && textRuler->Match(that->textRuler.get());
}

DefaultRulerAtom::DefaultRulerAtom() : PPTRecordBase(0, 0, 0x0FAB), defaultTextRuler(make<TextRuler>()) {}

DefaultRulerAtom::~DefaultRulerAtom() = default;

bool DefaultRulerAtom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return readTextStyleValueInBody(this, defaultTextRuler.get(), stream, context);
}

bool DefaultRulerAtom::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return defaultTextRuler->WriteToStream(stream, context);
}

uint32_t DefaultRulerAtom::GetLength() { return PPTRecordBase::GetLength() + defaultTextRuler->GetLength(); }

// --- master text styles ---------------------------------------------------------------------

namespace {

// The number of level fields an atom has, lstLvl1 to lstLvl5. The slot table below is filled by
// hand with five entries, so a change here needs new fields and a new initialiser as well.
constexpr uint16_t kTextMasterStyleMaxLevels = 5;

// The master style atom the context names while a block of levels is read or written, put back
// as it was afterwards so that the context never names an atom that may be gone.
class CurrentTextMasterStyleScope {
public:
    // A context that is null or of another class gives a null helper, and the scope then does
    // nothing. Otherwise the previous atom is remembered before it is replaced, so scopes can be
    // nested and unwind in order.
    CurrentTextMasterStyleScope(Object* context, TextMasterStyleAtom* atom)
        : m_pHelper(dynamic_cast<PPTReadWriteHelper*>(context)) {
        if (!m_pHelper) return;
        m_pPrevious = m_pHelper->m_pCurrentTextMasterStyleAtom;
        m_pHelper->m_pCurrentTextMasterStyleAtom = atom;
    }
    // Runs on each way out of the block, including an early return after a level that failed.
    ~CurrentTextMasterStyleScope() {
        if (m_pHelper) m_pHelper->m_pCurrentTextMasterStyleAtom = m_pPrevious;
    }
    // A copy would put the previous atom back a second time, perhaps after another scope had set
    // its own.
    CurrentTextMasterStyleScope(const CurrentTextMasterStyleScope&) = delete;
    CurrentTextMasterStyleScope& operator=(const CurrentTextMasterStyleScope&) = delete;

private:
    // Neither pointer owns anything: the helper has to outlive the scope.
    PPTReadWriteHelper* m_pHelper;
    TextMasterStyleAtom* m_pPrevious = nullptr;
};

// Takes the level class from the type of lstLvl1 without evaluating anything, so the templates
// below work for the plain, 9 and 10 atoms alike. It relies on the five fields having one type.
template <class Atom>
using TextMasterStyleLevelOf = std::remove_pointer_t<decltype(std::declval<Atom&>().lstLvl1.get())>;

// Holds pointers to the atom's own references, not copies of them, so assigning through a slot
// changes the atom itself.
template <class Level>
struct TextMasterStyleSlots {
    Ref<Level>* levels[kTextMasterStyleMaxLevels];
};

template <class Atom>
TextMasterStyleSlots<TextMasterStyleLevelOf<Atom>> textMasterStyleSlots(Atom* atom) {
    // The order here is the order of the levels in the body: slot 0 is lstLvl1 and slot 4 is
    // lstLvl5. The pointers are good only as long as the atom lives.
    return {{&atom->lstLvl1, &atom->lstLvl2, &atom->lstLvl3, &atom->lstLvl4, &atom->lstLvl5}};
}

// cLevels, then up to five levels read by readLevel; the levels after the fifth of a body that
// announces more are kept as bytes. A level is created and attached before it is read.
template <class Atom, class ReadLevel>
bool readTextMasterStyleLevels(Atom* atom, BaseBinaryInputStream* stream, Object* context, ReadLevel readLevel) {
    PPTBodyReader body(atom, stream, context);
    // The announced number is kept even when it exceeds five, because the writers use it to tell
    // whether there are further levels to put back.
    atom->cLevels = body.ReadWord();
    auto slots = textMasterStyleSlots(atom);
    // All five slots are emptied, not just those about to be filled, so that an atom read a second
    // time with fewer levels keeps none of the old ones.
    for (auto* slot : slots.levels) *slot = nullptr;
    atom->m_furtherLevels.clear();
    // With 7 announced, count is 5: five levels are parsed, cLevels stays 7, and the bytes of the
    // last two go to m_furtherLevels. With 3 announced, the last two slots stay null.
    const uint16_t count = std::min(atom->cLevels, kTextMasterStyleMaxLevels);
    bool ok = true;
    {
        // The window is shared by the levels, each one starting where the previous one stopped.
        // Its block ends before the reader is used directly again, since the reader takes the
        // bytes left over after the levels.
        PPTBodyWindow window(body);
        for (uint16_t n = 0; n < count && ok; ++n) {
            *slots.levels[n] = make<TextMasterStyleLevelOf<Atom>>();
            // A level that fails ends the loop but stays in its slot, so after a failed read the
            // atom may hold a level that is only partly filled.
            ok = readLevel(slots.levels[n]->get(), window.GetStream());
        }
    }
    // Only after five good levels is the rest of the body known to start at the sixth. The bytes
    // are kept unparsed so that they can be written back as they were.
    if (ok && atom->cLevels > kTextMasterStyleMaxLevels) body.ReadBytes(atom->m_furtherLevels, body.GetRemaining());
    return ok;
}

// The levels held before the first absent one.
template <class Atom>
uint16_t heldTextMasterStyleLevels(Atom* atom) {
    // Counts from the front and stops at the first gap: with levels 1, 2 and 4 set the answer is
    // 2, and level 4 is not counted. A full set gives 5.
    auto slots = textMasterStyleSlots(atom);
    uint16_t held = 0;
    while (held < kTextMasterStyleMaxLevels && *slots.levels[held]) ++held;
    return held;
}

// The count a 9 or 10 atom writes: as held, but never more levels than it writes.
template <class Atom>
uint16_t writtenTextMasterStyleExtensionLevels(const Atom* atom) {
    // With cLevels 7 and bytes kept, the answer is 7. With cLevels 7 and no bytes it is 5, as
    // announcing levels that do not follow would mislead a reader. With cLevels 3 it is 3.
    if (atom->cLevels > kTextMasterStyleMaxLevels && !atom->m_furtherLevels.empty()) return atom->cLevels;
    return std::min(atom->cLevels, kTextMasterStyleMaxLevels);
}

template <class Atom>
bool writeTextMasterStyleExtension(Atom* atom, BaseBinaryOutputStream* stream, Object* context) {
    // The count is taken from cLevels and not from the slots, unlike in TextMasterStyleAtom. Code
    // that adds or removes a level of a 9 or 10 atom must therefore set cLevels too.
    const uint16_t written = writtenTextMasterStyleExtensionLevels(atom);
    if (!RirizoReruzu::WriteWord(stream, written)) return false;
    auto slots = textMasterStyleSlots(atom);
    // An empty slot inside the announced count fails the write, because skipping it would move the
    // later levels up by one. The null test comes first so that the slot is not dereferenced.
    for (uint16_t n = 0; n < std::min(written, kTextMasterStyleMaxLevels); ++n)
        if (!*slots.levels[n] || !(*slots.levels[n])->WriteToStream(stream, context)) return false;
    // More than five is returned only when there are kept bytes, so these go out right after the
    // fifth level and nothing is added otherwise.
    return written <= kTextMasterStyleMaxLevels || PPTWriteBytes(stream, atom->m_furtherLevels);
}

template <class Atom>
uint32_t textMasterStyleExtensionLength(Atom* atom) {
    // Uses the same count as the writer, so both agree on how many levels and whether the kept
    // bytes belong. For three levels of 10, 12 and 14 bytes the result is 2 + 36 = 38, the 2 being
    // the count word.
    const uint16_t written = writtenTextMasterStyleExtensionLevels(atom);
    auto slots = textMasterStyleSlots(atom);
    uint32_t length = 2;
    for (uint16_t n = 0; n < std::min(written, kTextMasterStyleMaxLevels); ++n)
        length += *slots.levels[n] ? (*slots.levels[n])->GetLength() : 0;
    if (written > kTextMasterStyleMaxLevels) length += uint32_t(atom->m_furtherLevels.size());
    return length;
}

template <class Level>
Ref<Level> textMasterStyleLevelAt(const TextMasterStyleSlots<Level>& slots, uint16_t cLevels, int32_t index) {
    // The index starts at 0 and is checked against both limits. With cLevels 7, index 5 still
    // gives null, since that level exists only as bytes; with cLevels 2, index 2 gives null even
    // if the slot is filled. The negative test comes first, ahead of the array access.
    if (index < 0 || index >= kTextMasterStyleMaxLevels || index >= cLevels) return nullptr;
    return *slots.levels[index];
}

}  // namespace

TextMasterStyleAtom::TextMasterStyleAtom() : PPTRecordBase(0, 0, 0x0FA3) {}

TextMasterStyleAtom::~TextMasterStyleAtom() = default;

bool TextMasterStyleAtom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    // Set before the first level is read, so that code reached through the context can find the
    // atom the level belongs to.
    CurrentTextMasterStyleScope current(context, this);
    // The instance comes from the record header, which must already be in rh_ when the body is
    // read. Above 4, each level carries an extra word, and the write and the length use the same
    // test.
    const bool numbered = rh_.recInstance > 4;
    return readTextMasterStyleLevels(this, stream, context,
                                     [&](TextMasterStyleLevel* level, BaseBinaryInputStream* in) {
                                         return level->ReadLevel(in, context, numbered);
                                     });
}

bool TextMasterStyleAtom::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    // The count to write comes from the slots that are really filled, so levels attached or
    // removed since the read are taken into account without the caller keeping cLevels up to date.
    const uint16_t held = heldTextMasterStyleLevels(this);
    // Levels kept after the fifth follow a full set of five; with fewer they would be misplaced.
    const bool further = held == kTextMasterStyleMaxLevels && cLevels > held && !m_furtherLevels.empty();
    // Writing changes the atom: cLevels becomes the number put in the body. With three levels held
    // and cLevels 7, it becomes 3 and the kept bytes are not written; with five held, 7 announced
    // and bytes kept, it stays 7.
    cLevels = further ? cLevels : held;
    if (!RirizoReruzu::WriteWord(stream, cLevels)) return false;
    // The scope opens after the count is written, as only the levels need the atom named in the
    // context.
    CurrentTextMasterStyleScope current(context, this);
    auto slots = textMasterStyleSlots(this);
    // The index n is passed along because a level does not know its own position. It stays below
    // held, so no slot here is empty.
    for (uint16_t n = 0; n < held; ++n)
        if (!(*slots.levels[n])->WriteLevel(stream, context, rh_.recInstance > 4, n)) return false;
    return !further || PPTWriteBytes(stream, m_furtherLevels);
}

uint32_t TextMasterStyleAtom::GetLength() {
    // Gives the right size before WriteBody has adjusted cLevels as well as after, because it too
    // starts from the filled slots.
    const uint16_t held = heldTextMasterStyleLevels(this);
    auto slots = textMasterStyleSlots(this);
    uint32_t length = PPTRecordBase::GetLength() + 2;
    // The 2 is the extra word of a level in an atom of instance 5 or more. Two levels of 20 and 30
    // bytes add 50 for instance 1 and 54 for instance 5.
    for (uint16_t n = 0; n < held; ++n) length += (*slots.levels[n])->GetLength() + (rh_.recInstance > 4 ? 2 : 0);
    // Does not test for empty kept bytes as WriteBody does, since adding a size of zero comes to
    // the same.
    if (held == kTextMasterStyleMaxLevels && cLevels > held) length += uint32_t(m_furtherLevels.size());
    return length;
}

bool TextMasterStyleAtom::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const TextMasterStyleAtom*>(other);
    if (!that || !PPTRecordBase::Match(other) || cLevels != that->cLevels) return false;
    // The slot helper wants a changeable atom because readers assign through it. Here the slots
    // are only looked at, so removing const changes nothing in either atom.
    auto mine = textMasterStyleSlots(const_cast<TextMasterStyleAtom*>(this));
    auto theirs = textMasterStyleSlots(const_cast<TextMasterStyleAtom*>(that));
    for (uint16_t n = 0; n < kTextMasterStyleMaxLevels && *mine.levels[n]; ++n)
        if (!(*mine.levels[n])->Match(theirs.levels[n]->get())) return false;
    return true;
}

Ref<TextMasterStyleLevel> TextMasterStyleAtom::GetTextMasterStyleLevel(int32_t index) const {
    return textMasterStyleLevelAt(textMasterStyleSlots(const_cast<TextMasterStyleAtom*>(this)), cLevels, index);
}

TextMasterStyle9Atom::TextMasterStyle9Atom() : PPTRecordBase(0, 0, 0x0FAD) {}

TextMasterStyle9Atom::~TextMasterStyle9Atom() = default;

// The shared reader does the counting and the lambda supplies the one difference: a 9 level is
// read without the instance's extra word and without naming the atom in the context.
bool TextMasterStyle9Atom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return readTextMasterStyleLevels(
        this, stream, context,
        [&](TextMasterStyle9Level* level, BaseBinaryInputStream* in) { return level->ReadFromStream(in, context); });
}

bool TextMasterStyle9Atom::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return writeTextMasterStyleExtension(this, stream, context);
}

// The helper's length includes the count word, so only the base is added here.
uint32_t TextMasterStyle9Atom::GetLength() { return PPTRecordBase::GetLength() + textMasterStyleExtensionLength(this); }

Ref<TextMasterStyle9Level> TextMasterStyle9Atom::GetLevel(int32_t index) const {
    return textMasterStyleLevelAt(textMasterStyleSlots(const_cast<TextMasterStyle9Atom*>(this)), cLevels, index);
}

TextMasterStyle10Atom::TextMasterStyle10Atom() : PPTRecordBase(0, 0, 0x0FB2) {}

TextMasterStyle10Atom::~TextMasterStyle10Atom() = default;

// Laid out like the 9 atom with another level class. A rule changed in the shared helpers applies
// to both, and the reading part to TextMasterStyleAtom too.
bool TextMasterStyle10Atom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return readTextMasterStyleLevels(
        this, stream, context,
        [&](TextMasterStyle10Level* level, BaseBinaryInputStream* in) { return level->ReadFromStream(in, context); });
}

bool TextMasterStyle10Atom::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return writeTextMasterStyleExtension(this, stream, context);
}

uint32_t TextMasterStyle10Atom::GetLength() {
    return PPTRecordBase::GetLength() + textMasterStyleExtensionLength(this);
}

Ref<TextMasterStyle10Level> TextMasterStyle10Atom::GetLevel(int32_t index) const {
    return textMasterStyleLevelAt(textMasterStyleSlots(const_cast<TextMasterStyle10Atom*>(this)), cLevels, index);
}

// --- line breaking --------------------------------------------------------------------------

KinsokuAtom::KinsokuAtom() : PPTRecordBase(0, 3, 0x0FD2) {}

bool KinsokuAtom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    level = body.ReadLong();
    return true;
}

bool KinsokuAtom::WriteBody(BaseBinaryOutputStream* stream, Object*) { return RirizoReruzu::WriteLong(stream, level); }

// The 4 is the single long that holds the level.
uint32_t KinsokuAtom::GetLength() { return PPTRecordBase::GetLength() + 4; }

bool KinsokuAtom::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const KinsokuAtom*>(other);
    return that && PPTRecordBase::Match(other) && level == that->level;
}

// Leading and following characters share the record type 0x0FBA and are told apart by the
// instance, 0 or 1. The containers below depend on these two numbers when they read.
KinsokuCharactersAtomBase::KinsokuCharactersAtomBase(uint16_t recInstance) : PPTRecordBase(0, recInstance, 0x0FBA) {}

bool KinsokuCharactersAtomBase::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    // The length in bytes is halved to get characters of two bytes. A body of 7 bytes gives 3
    // characters, and the odd byte left is skipped so that the body is used up.
    m_dwChars = rh_.recLen / 2;
    body.ReadCharacters(m_characters, m_dwChars);
    if (rh_.recLen % 2) body.Skip(1);
    return true;
}

bool KinsokuCharactersAtomBase::WriteBody(BaseBinaryOutputStream* stream, Object*) {
    // The count is renewed from the text, so text changed since the read is written in full. An
    // odd byte that was skipped is not written back, and GetLength, which also goes by the text,
    // leaves it out.
    m_dwChars = uint32_t(m_characters.size());
    return PPTWriteCharacters(stream, m_characters);
}

uint32_t KinsokuCharactersAtomBase::GetLength() {
    return PPTRecordBase::GetLength() + 2 * uint32_t(m_characters.size());
}

KinsokuLeadingAtom::KinsokuLeadingAtom() : KinsokuCharactersAtomBase(0) {}

KinsokuFollowingAtom::KinsokuFollowingAtom() : KinsokuCharactersAtomBase(1) {}

// Has the same version, instance and type as Kinsoku9Container, and their level atoms also share
// one header. Nothing in the header separates the two forms, so the code that creates the
// container has to know which one belongs in its place.
KinsokuContainer::KinsokuContainer() : PPTRecordBase(0xF, 2, 0x0FC8), kinsokuAtom(make<KinsokuAtom>()) {}

KinsokuContainer::~KinsokuContainer() = default;

bool KinsokuContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    // The optional children are dropped first so that a second read does not leave old ones
    // behind. The level atom is required and is filled in place.
    kinsokuLeadingAtom = nullptr;
    kinsokuFollowingAtom = nullptr;
    body.Take(kinsokuAtom.get());
    // The optional atoms are told apart by instance alone.
    const RecordHeader* next = body.PeekHeader();
    // An instance of 0 is the leading atom. Taking it moves the reader on, so the header must be
    // looked at again before the next decision. If the child after the level atom has instance 1,
    // the leading atom stays null and the child goes to the following one.
    if (next && next->recInstance == 0) {
        // The new atom is stored in the field before it is read, so the container already owns it
        // during the read.
        body.Take((kinsokuLeadingAtom = make<KinsokuLeadingAtom>()).get());
        next = body.PeekHeader();
    }
    if (next) body.Take((kinsokuFollowingAtom = make<KinsokuFollowingAtom>()).get());
    return body.Finish();
}

// The order matters for reading back: the level first, then leading before following. The optional
// atoms may be null here and are handed to the helper as they are.
bool KinsokuContainer::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return PPTWriteRecord(kinsokuAtom.get(), stream, context) &&
           PPTWriteRecord(kinsokuLeadingAtom.get(), stream, context) &&
           PPTWriteRecord(kinsokuFollowingAtom.get(), stream, context);
}

uint32_t KinsokuContainer::GetLength() {
    return PPTRecordBase::GetLength() + PPTRecordLength(kinsokuAtom.get()) + PPTRecordLength(kinsokuLeadingAtom.get()) +
           PPTRecordLength(kinsokuFollowingAtom.get());
}

bool KinsokuContainer::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const KinsokuContainer*>(other);
    return that && PPTRecordBase::Match(other) && PPTMatchRecord(kinsokuAtom.get(), that->kinsokuAtom.get()) &&
           PPTMatchRecord(kinsokuLeadingAtom.get(), that->kinsokuLeadingAtom.get()) &&
           PPTMatchRecord(kinsokuFollowingAtom.get(), that->kinsokuFollowingAtom.get());
}

Kinsoku9Atom::Kinsoku9Atom() : PPTRecordBase(0, 3, 0x0FD2) {}

bool Kinsoku9Atom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    const uint32_t word = body.ReadULong();
    // Four levels of two bits each, from the lowest bits up. The word 0xE4 gives korLevel 0,
    // scLevel 1, tcLevel 2 and jpnLevel 3. The bits above the lowest eight are not kept.
    korLevel = word & 3;
    scLevel = (word >> 2) & 3;
    tcLevel = (word >> 4) & 3;
    jpnLevel = (word >> 6) & 3;
    return true;
}

bool Kinsoku9Atom::WriteBody(BaseBinaryOutputStream* stream, Object*) {
    // Each level is masked to its two bits before shifting, so a value above 3 cannot spill into
    // its neighbour: 5 is written as 1. The upper 24 bits of the word are written as zero.
    return RirizoReruzu::WriteULong(stream, uint32_t(korLevel & 3) | uint32_t(scLevel & 3) << 2 |
                                                uint32_t(tcLevel & 3) << 4 | uint32_t(jpnLevel & 3) << 6);
}

uint32_t Kinsoku9Atom::GetLength() { return PPTRecordBase::GetLength() + 4; }

Kinsoku9Container::Kinsoku9Container() : PPTRecordBase(0xF, 2, 0x0FC8), kinsoku9Atom(make<Kinsoku9Atom>()) {}

Kinsoku9Container::~Kinsoku9Container() = default;

bool Kinsoku9Container::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    kinsokuLeadingAtom = nullptr;
    kinsokuFollowingAtom = nullptr;
    body.Take(kinsoku9Atom.get());
    // Here type and instance are both checked, unlike in KinsokuContainer, so a child that is
    // neither is not taken by these two lines. The leading test must come first, because only the
    // next header is looked at.
    if (body.Peek(0x0FBA, 0)) body.Take((kinsokuLeadingAtom = make<KinsokuLeadingAtom>()).get());
    if (body.Peek(0x0FBA, 1)) body.Take((kinsokuFollowingAtom = make<KinsokuFollowingAtom>()).get());
    return body.Finish();
}

bool Kinsoku9Container::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return PPTWriteRecord(kinsoku9Atom.get(), stream, context) &&
           PPTWriteRecord(kinsokuLeadingAtom.get(), stream, context) &&
           PPTWriteRecord(kinsokuFollowingAtom.get(), stream, context);
}

uint32_t Kinsoku9Container::GetLength() {
    return PPTRecordBase::GetLength() + PPTRecordLength(kinsoku9Atom.get()) +
           PPTRecordLength(kinsokuLeadingAtom.get()) + PPTRecordLength(kinsokuFollowingAtom.get());
}

// --- fonts ----------------------------------------------------------------------------------

FontEntityAtom::FontEntityAtom() : PPTRecordBase(0, 0, 0x0FB7) {}

bool FontEntityAtom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    // The name field has a fixed width of 32 characters, and the whole of it is kept, including
    // what follows a terminator. GetFaceName gives the usable part.
    body.ReadCharacters(lfFaceName, 32);
    lfCharSet = body.ReadByte();
    fEmbedSubsetted = body.ReadByte() & 1;
    // One byte carries four flags in its low bits: 0x06 sets deviceFontType and truetypeFontType
    // and clears the other two. The upper four bits are dropped and written as zero.
    const uint8_t types = body.ReadByte();
    rasterFontType = types & 1;
    deviceFontType = types & 2;
    truetypeFontType = types & 4;
    fNoFontSubstitution = types & 8;
    lfPitchAndFamily = body.ReadByte();
    return true;
}

bool FontEntityAtom::WriteBody(BaseBinaryOutputStream* stream, Object*) {
    std::u16string name = lfFaceName;
    // Works on a copy so that the stored name is left alone. A shorter name is filled up with
    // zeros and a longer one cut to 32 characters, which keeps the body at its fixed size; a name
    // of exactly 32 has no terminator.
    name.resize(32, u'\0');
    const uint8_t types = uint8_t((rasterFontType ? 1 : 0) | (deviceFontType ? 2 : 0) | (truetypeFontType ? 4 : 0) |
                                  (fNoFontSubstitution ? 8 : 0));
    return PPTWriteCharacters(stream, name) && RirizoReruzu::WriteByte(stream, lfCharSet) &&
           RirizoReruzu::WriteByte(stream, fEmbedSubsetted ? 1 : 0) && RirizoReruzu::WriteByte(stream, types) &&
           RirizoReruzu::WriteByte(stream, lfPitchAndFamily);
}

// The fixed body: 32 characters of two bytes make 64, and the character set, the embedding flag,
// the font types and the pitch and family add one byte each.
uint32_t FontEntityAtom::GetLength() { return PPTRecordBase::GetLength() + 68; }

bool FontEntityAtom::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const FontEntityAtom*>(other);
    return that && PPTRecordBase::Match(other) && lfCharSet == that->lfCharSet &&
           fEmbedSubsetted == that->fEmbedSubsetted && rasterFontType == that->rasterFontType &&
           deviceFontType == that->deviceFontType && truetypeFontType == that->truetypeFontType &&
           fNoFontSubstitution == that->fNoFontSubstitution && lfPitchAndFamily == that->lfPitchAndFamily;
}

// Cuts at the first zero character. If there is none, find gives npos and substr returns the whole
// name, so a name that fills the field is handled too; an empty one gives an empty string.
std::u16string FontEntityAtom::GetFaceName() const { return lfFaceName.substr(0, lfFaceName.find(u'\0')); }

FontCollectionEntry::FontCollectionEntry() : fontEntityAtom(make<FontEntityAtom>()) {}

FontCollectionEntry::~FontCollectionEntry() = default;

bool FontCollectionEntry::ReadFromBody(PPTBodyReader& body) {
    body.Take(fontEntityAtom.get());
    // The table lets the loop index double as the instance number of the embedded data:
    // fontEmbedData1 has instance 0 and fontEmbedData4 has instance 3.
    Ref<FontEmbedDataBlob>* data[] = {&fontEmbedData1, &fontEmbedData2, &fontEmbedData3, &fontEmbedData4};
    for (uint16_t instance = 0; instance < 4; ++instance) {
        *data[instance] = nullptr;
        // The four are looked for in rising order and any may be absent. With instances 0 and 2 in
        // the body, the first and third fields are filled and the others stay null. Another font's
        // entity atom matches none of them, which is how an entry ends without a length of its
        // own.
        if (body.Peek(0x0FB8, instance)) body.Take((*data[instance] = make<FontEmbedDataBlob>()).get());
    }
    // Reports the state of the shared reader, because failures of the Take calls above are not
    // checked one by one.
    return body.IsOk();
}

bool FontCollectionEntry::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    return PPTWriteRecord(fontEntityAtom.get(), stream, context) &&
           PPTWriteRecord(fontEmbedData1.get(), stream, context) &&
           PPTWriteRecord(fontEmbedData2.get(), stream, context) &&
           PPTWriteRecord(fontEmbedData3.get(), stream, context) &&
           PPTWriteRecord(fontEmbedData4.get(), stream, context);
}

// Has to cover the same five records as WriteToStream. The embedded data fields may be null and
// are passed on unchecked.
uint32_t FontCollectionEntry::GetLength() {
    return PPTRecordLength(fontEntityAtom.get()) + PPTRecordLength(fontEmbedData1.get()) +
           PPTRecordLength(fontEmbedData2.get()) + PPTRecordLength(fontEmbedData3.get()) +
           PPTRecordLength(fontEmbedData4.get());
}

bool FontCollectionEntry::Match(const FontCollectionEntry* other) const {
    return other && PPTMatchRecord(fontEntityAtom.get(), other->fontEntityAtom.get()) &&
           PPTMatchRecord(fontEmbedData1.get(), other->fontEmbedData1.get()) &&
           PPTMatchRecord(fontEmbedData2.get(), other->fontEmbedData2.get()) &&
           PPTMatchRecord(fontEmbedData3.get(), other->fontEmbedData3.get()) &&
           PPTMatchRecord(fontEmbedData4.get(), other->fontEmbedData4.get());
}

namespace {

// Entries while the collection's body holds another header; an entry never reads past the body.
bool readFontCollectionEntries(PPTRecordBase* record, std::vector<Ref<FontCollectionEntry>>& entries,
                               BaseBinaryInputStream* stream, Object* context) {
    // One reader serves the whole collection, and the entries take their records from it in turn.
    // An entry has no header, so the next one starts at whatever record the previous entry left
    // untaken.
    PPTBodyReader body(record, stream, context);
    entries.clear();
    while (body.HasChild()) {
        entries.push_back(make<FontCollectionEntry>());
        // Stops at the first entry that fails, since the place of the next is then unknown. The
        // failed entry remains in the list, and the result comes from Finish.
        if (!entries.back()->ReadFromBody(body)) break;
    }
    return body.Finish();
}

bool writeFontCollectionEntries(const std::vector<Ref<FontCollectionEntry>>& entries, BaseBinaryOutputStream* stream,
                                Object* context) {
    // An entry that cannot be written ends the loop at once, and what was written before it stays
    // in the stream. An empty list writes nothing and succeeds.
    for (const Ref<FontCollectionEntry>& entry : entries)
        if (!entry->WriteToStream(stream, context)) return false;
    return true;
}

uint32_t fontCollectionEntriesLength(const std::vector<Ref<FontCollectionEntry>>& entries) {
    uint32_t length = 0;
    for (const Ref<FontCollectionEntry>& entry : entries) length += entry->GetLength();
    return length;
}

}  // namespace

FontCollectionContainer::FontCollectionContainer() : PPTRecordBase(0xF, 0, 0x07D5) {}

FontCollectionContainer::~FontCollectionContainer() = default;

bool FontCollectionContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return readFontCollectionEntries(this, rgFontCollectionEntry, stream, context);
}

bool FontCollectionContainer::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return writeFontCollectionEntries(rgFontCollectionEntry, stream, context);
}

uint32_t FontCollectionContainer::GetLength() {
    return PPTRecordBase::GetLength() + fontCollectionEntriesLength(rgFontCollectionEntry);
}

bool FontCollectionContainer::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const FontCollectionContainer*>(other);
    return that && PPTRecordBase::Match(other) && PPTMatchValues(rgFontCollectionEntry, that->rgFontCollectionEntry);
}

// Holds the same entries as FontCollectionContainer under another record type, 0x07D6 in place of
// 0x07D5, so both share the three helpers above.
FontCollection10Container::FontCollection10Container() : PPTRecordBase(0xF, 0, 0x07D6) {}

FontCollection10Container::~FontCollection10Container() = default;

bool FontCollection10Container::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return readFontCollectionEntries(this, rgFontCollectionEntry, stream, context);
}

bool FontCollection10Container::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return writeFontCollectionEntries(rgFontCollectionEntry, stream, context);
}

uint32_t FontCollection10Container::GetLength() {
    return PPTRecordBase::GetLength() + fontCollectionEntriesLength(rgFontCollectionEntry);
}

FontEmbedFlags10Atom::FontEmbedFlags10Atom() : PPTRecordBase(0, 0, 0x32C8) {}

bool FontEmbedFlags10Atom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    const uint32_t word = body.ReadULong();
    // Bit 0 is fSubset and bit 1 is fSubsetOptionConfirmed, so the word 3 sets both. WriteBody
    // builds the word from these two alone, and other bits that were read come back as zero.
    fSubset = word & 1;
    fSubsetOptionConfirmed = word & 2;
    return true;
}

bool FontEmbedFlags10Atom::WriteBody(BaseBinaryOutputStream* stream, Object*) {
    return RirizoReruzu::WriteULong(stream, (fSubset ? 1u : 0) | (fSubsetOptionConfirmed ? 2u : 0));
}

uint32_t FontEmbedFlags10Atom::GetLength() { return PPTRecordBase::GetLength() + 4; }

// --- the document's text information --------------------------------------------------------

DocumentTextInfoContainer::DocumentTextInfoContainer()
    : PPTRecordBase(0xF, 0, 0x03F2),
      textSIDefaultsAtom(make<TextSIExceptionAtom>()),
      textMasterStyleAtom(make<TextMasterStyleAtom>()) {}

// Stands here and not in the class because destroying the child references needs their complete
// classes, which are included in this file.
DocumentTextInfoContainer::~DocumentTextInfoContainer() = default;

namespace {

template <class Record>
void takeDocumentTextInfoChild(PPTBodyReader& body, uint16_t recType, Ref<Record>& field) {
    // Emptied first, so that a child missing from this body does not survive from an earlier read.
    // The record is created only if the next header has the wanted type.
    field = nullptr;
    if (body.Peek(recType)) body.Take((field = make<Record>()).get());
}

}  // namespace

bool DocumentTextInfoContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    // The order of these calls is the order of the children in the body. Only the next header is
    // looked at, so a child that comes earlier or later than its place here is not picked up by
    // its call. A body that starts with 0x0FA4 leaves kinsoku and fontCollection null and goes on
    // with the third call.
    takeDocumentTextInfoChild(body, 0x0FC8, kinsoku);
    takeDocumentTextInfoChild(body, 0x07D5, fontCollection);
    takeDocumentTextInfoChild(body, 0x0FA4, textCFDefaultsAtom);
    takeDocumentTextInfoChild(body, 0x0FA5, textPFDefaultsAtom);
    takeDocumentTextInfoChild(body, 0x0FAB, defaultRulerAtom);
    // These last two are required: they are made in the constructor and taken without a look at
    // the header first.
    body.Take(textSIDefaultsAtom.get());
    body.Take(textMasterStyleAtom.get());
    return body.Finish();
}

// Must keep the order of ReadBody, as a child written out of turn would not be found when the
// record is read again. The five optional children may be null here.
bool DocumentTextInfoContainer::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return PPTWriteRecord(kinsoku.get(), stream, context) && PPTWriteRecord(fontCollection.get(), stream, context) &&
           PPTWriteRecord(textCFDefaultsAtom.get(), stream, context) &&
           PPTWriteRecord(textPFDefaultsAtom.get(), stream, context) &&
           PPTWriteRecord(defaultRulerAtom.get(), stream, context) &&
           PPTWriteRecord(textSIDefaultsAtom.get(), stream, context) &&
           PPTWriteRecord(textMasterStyleAtom.get(), stream, context);
}

uint32_t DocumentTextInfoContainer::GetLength() {
    return PPTRecordBase::GetLength() + PPTRecordLength(kinsoku.get()) + PPTRecordLength(fontCollection.get()) +
           PPTRecordLength(textCFDefaultsAtom.get()) + PPTRecordLength(textPFDefaultsAtom.get()) +
           PPTRecordLength(defaultRulerAtom.get()) + PPTRecordLength(textSIDefaultsAtom.get()) +
           PPTRecordLength(textMasterStyleAtom.get());
}

bool DocumentTextInfoContainer::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const DocumentTextInfoContainer*>(other);
    return that && PPTRecordBase::Match(other) && PPTMatchRecord(kinsoku.get(), that->kinsoku.get()) &&
           PPTMatchRecord(fontCollection.get(), that->fontCollection.get()) &&
           PPTMatchRecord(textCFDefaultsAtom.get(), that->textCFDefaultsAtom.get()) &&
           PPTMatchRecord(textPFDefaultsAtom.get(), that->textPFDefaultsAtom.get()) &&
           PPTMatchRecord(defaultRulerAtom.get(), that->defaultRulerAtom.get()) &&
           PPTMatchRecord(textSIDefaultsAtom.get(), that->textSIDefaultsAtom.get()) &&
           PPTMatchRecord(textMasterStyleAtom.get(), that->textMasterStyleAtom.get());
}

// Visits the children in the order they have in the body, so a traverser meets the fonts before
// the default styles. Null children are passed on without a check here.
void DocumentTextInfoContainer::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    PPTTraverseRecord(kinsoku.get(), traverser);
    PPTTraverseRecord(fontCollection.get(), traverser);
    PPTTraverseRecord(textCFDefaultsAtom.get(), traverser);
    PPTTraverseRecord(textPFDefaultsAtom.get(), traverser);
    PPTTraverseRecord(defaultRulerAtom.get(), traverser);
    PPTTraverseRecord(textSIDefaultsAtom.get(), traverser);
    PPTTraverseRecord(textMasterStyleAtom.get(), traverser);
}

// --- the version-9 to version-11 extended text records -------------------------------------

BlipCollection9Container::BlipCollection9Container() : PPTRecordBase(0xF, 0, 0x07F8) {}

BlipCollection9Container::~BlipCollection9Container() = default;

bool BlipCollection9Container::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    rgBlipEntityAtom.clear();
    // Goes on until the body is used up or a child has failed. An empty body gives an empty
    // collection, which is no failure.
    while (body.IsOk() && body.GetRemaining()) {
        // Bytes too few for a header are no entry, and a read of them would take the next
        // record's: the collection fails instead.
        if (!body.HasChild()) {
            body.Fail();
            break;
        }
        // The atom is put into the list before it is read, so the list owns it during the read,
        // and an atom that fails is still in the list afterwards.
        body.Take(rgBlipEntityAtom.emplace_back(make<BlipEntityAtom>()).get());
    }
    return body.Finish();
}

bool BlipCollection9Container::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return PPTWriteRecords(rgBlipEntityAtom, stream, context);
}

uint32_t BlipCollection9Container::GetLength() {
    return PPTRecordBase::GetLength() + PPTRecordsLength(rgBlipEntityAtom);
}

TextDefaults9Atom::TextDefaults9Atom()
    : PPTRecordBase(0, 0, 0x0FB0), cf9(make<TextCFException9>()), pf9(make<TextPFException9>()) {}

TextDefaults9Atom::~TextDefaults9Atom() = default;

bool TextDefaults9Atom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    PPTBodyWindow window(body);
    // Both parts are read through the same window, so the second starts where the first ended. The
    // character part comes first here, the reverse of the order in StyleTextProp9, and the write
    // must follow it.
    return cf9->ReadFromStream(window.GetStream(), context) && pf9->ReadFromStream(window.GetStream(), context);
}

bool TextDefaults9Atom::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return cf9->WriteToStream(stream, context) && pf9->WriteToStream(stream, context);
}

uint32_t TextDefaults9Atom::GetLength() { return PPTRecordBase::GetLength() + cf9->GetLength() + pf9->GetLength(); }

bool TextDefaults9Atom::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const TextDefaults9Atom*>(other);
    return that && PPTRecordBase::Match(other) && cf9->Match(that->cf9.get()) && pf9->Match(that->pf9.get());
}

TextDefaults10Atom::TextDefaults10Atom() : PPTRecordBase(0, 0, 0x0FB4), cf10(make<TextCFException10>()) {}

TextDefaults10Atom::~TextDefaults10Atom() = default;

// This version holds a character part and no paragraph part, so the single-value helper is enough.
bool TextDefaults10Atom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return readTextStyleValueInBody(this, cf10.get(), stream, context);
}

bool TextDefaults10Atom::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return cf10->WriteToStream(stream, context);
}

uint32_t TextDefaults10Atom::GetLength() { return PPTRecordBase::GetLength() + cf10->GetLength(); }

OutlineTextProps9Container::OutlineTextProps9Container() : PPTRecordBase(0xF, 0, 0x0FAE) {}

OutlineTextProps9Container::~OutlineTextProps9Container() = default;

bool OutlineTextProps9Container::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    // The entries follow each other with no count before them, so the end of the body is what ends
    // the list. Each is a header atom and a style atom, and the 10 and 11 containers are read the
    // same way.
    return PPTReadValuesToBodyEnd(this, rgOutlineTextProps9Entry, stream, context);
}

bool OutlineTextProps9Container::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return PPTWriteValues(rgOutlineTextProps9Entry, stream, context);
}

// The base length plus the sum of the entries, which in turn measure their two records. An empty
// list adds nothing.
uint32_t OutlineTextProps9Container::GetLength() {
    return PPTRecordBase::GetLength() + PPTValuesLength(rgOutlineTextProps9Entry);
}

OutlineTextProps10Container::OutlineTextProps10Container() : PPTRecordBase(0xF, 0, 0x0FB3) {}

OutlineTextProps10Container::~OutlineTextProps10Container() = default;

// Differs from the 9 container in the entry class and the record type, 0x0FB3 against 0x0FAE; the
// record type alone tells the three versions apart in the header.
bool OutlineTextProps10Container::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return PPTReadValuesToBodyEnd(this, rgOutlineTextProps10Entry, stream, context);
}

bool OutlineTextProps10Container::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return PPTWriteValues(rgOutlineTextProps10Entry, stream, context);
}

uint32_t OutlineTextProps10Container::GetLength() {
    return PPTRecordBase::GetLength() + PPTValuesLength(rgOutlineTextProps10Entry);
}

OutlineTextProps11Container::OutlineTextProps11Container() : PPTRecordBase(0xF, 0, 0x0FB5) {}

OutlineTextProps11Container::~OutlineTextProps11Container() = default;

bool OutlineTextProps11Container::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return PPTReadValuesToBodyEnd(this, rgOutlineTextProps11Entry, stream, context);
}

// The entries go out in list order, which is the order they were read in, and nothing is written
// before or between them.
bool OutlineTextProps11Container::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return PPTWriteValues(rgOutlineTextProps11Entry, stream, context);
}

uint32_t OutlineTextProps11Container::GetLength() {
    return PPTRecordBase::GetLength() + PPTValuesLength(rgOutlineTextProps11Entry);
}

}  // namespace tsr
