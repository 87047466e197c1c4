// Reading, writing, measuring and comparing the runs of the text atoms and the entries of the
// extended text property records.
#include "engine/formats/ppt/records/PPTTextRuns.h"

#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/formats/ppt/records/PPTShapeTextRecords.h"
#include "engine/formats/ppt/records/PPTTextExceptions.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

// The exception is made together with the run, so the methods below can use pf without a null
// check. The start comes from the caller, which sums the counts of the runs before it: after runs
// of 5 and 7 characters the next one is made with 12.
TextPFRun::TextPFRun(uint32_t start) : pf(make<TextPFException>()), m_ulStart(start) {}

TextPFRun::~TextPFRun() = default;

// The count and the indent level stand before the exception with no padding between them, and
// WriteToStream keeps the same order.
bool TextPFRun::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    count = RirizoReruzu::ReadDWordX(stream);
    indentLevel = RirizoReruzu::ReadWordX(stream);
    // The run's result is the exception's result: the two numbers before it are stored as they
    // come and add no check of their own.
    return pf->ReadFromStream(stream, context);
}

bool TextPFRun::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    return RirizoReruzu::WriteULong(stream, count) && RirizoReruzu::WriteWord(stream, indentLevel) &&
           pf->WriteToStream(stream, context);
}

// The 6 is the four-byte count and the two-byte indent level, so a run whose exception takes 10
// bytes measures 16. It must change together with WriteToStream.
uint32_t TextPFRun::GetLength() const { return 6 + pf->GetLength(); }

// The start is left out of the comparison, since it follows from the earlier runs and is not
// stored. A null other never matches.
bool TextPFRun::Match(const TextPFRun* other) const {
    return other && count == other->count && indentLevel == other->indentLevel && pf->Match(other->pf.get());
}

void TextPFRun::DoTraverse(OfficeBinaryTraverserBase* traverser) { pf->DoTraverse(traverser); }

TextCFRun::TextCFRun(uint32_t start) : cf(make<TextCFException>()), m_ulStart(start) {}

TextCFRun::~TextCFRun() = default;

// Unlike a paragraph run, a character run has no indent level: the exception follows the count
// directly, which is why GetLength adds 4 here and not 6.
bool TextCFRun::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    count = RirizoReruzu::ReadDWordX(stream);
    return cf->ReadFromStream(stream, context);
}

bool TextCFRun::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    return RirizoReruzu::WriteULong(stream, count) && cf->WriteToStream(stream, context);
}

uint32_t TextCFRun::GetLength() const { return 4 + cf->GetLength(); }

bool TextCFRun::Match(const TextCFRun* other) const {
    return other && count == other->count && cf->Match(other->cf.get());
}

void TextCFRun::DoTraverse(OfficeBinaryTraverserBase* traverser) { cf->DoTraverse(traverser); }

// Both fields have a fixed size, so the context is not needed and the length is the constant
// kLength: 4 bytes for the count and 2 for the level.
bool MasterTextPropRun::ReadFromStream(BaseBinaryInputStream* stream, Object*) {
    count = RirizoReruzu::ReadDWordX(stream);
    indentLevel = RirizoReruzu::ReadWordX(stream);
    return true;
}

bool MasterTextPropRun::WriteToStream(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteULong(stream, count) && RirizoReruzu::WriteWord(stream, indentLevel);
}

bool MasterTextPropRun::Match(const MasterTextPropRun* other) const {
    return other && count == other->count && indentLevel == other->indentLevel;
}

TextSIRun::TextSIRun() : si(make<TextSIException>()) {}

TextSIRun::~TextSIRun() = default;

// The same shape as a character run, but this run keeps no start position, so a caller that needs
// one has to add up the counts itself.
bool TextSIRun::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    count = RirizoReruzu::ReadDWordX(stream);
    return si->ReadFromStream(stream, context);
}

bool TextSIRun::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    return RirizoReruzu::WriteULong(stream, count) && si->WriteToStream(stream, context);
}

uint32_t TextSIRun::GetLength() const { return 4 + si->GetLength(); }

bool TextSIRun::Match(const TextSIRun* other) const {
    return other && count == other->count && si->Match(other->si.get());
}

// The three parts are made up front and reading fills them in place, so a part is present even in
// an entry that was never read.
StyleTextProp9::StyleTextProp9()
    : pf9(make<TextPFException9>()), cf9(make<TextCFException9>()), si(make<TextSIException>()) {}

StyleTextProp9::~StyleTextProp9() = default;

bool StyleTextProp9::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    // No length stands between the parts: each begins where the one before it ended. The order is
    // therefore fixed, and a part that fails stops the read, as the place of the next one would be
    // unknown.
    return pf9->ReadFromStream(stream, context) && cf9->ReadFromStream(stream, context) &&
           si->ReadFromStream(stream, context);
}

bool StyleTextProp9::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    return pf9->WriteToStream(stream, context) && cf9->WriteToStream(stream, context) &&
           si->WriteToStream(stream, context);
}

// The sum of the three parts alone, because the entry adds no count or header of its own.
uint32_t StyleTextProp9::GetLength() const { return pf9->GetLength() + cf9->GetLength() + si->GetLength(); }

StyleTextProp11::StyleTextProp11() : info(make<TextSIException>()) {}

StyleTextProp11::~StyleTextProp11() = default;

// This entry holds a single exception and nothing else, so reading, writing and measuring pass
// straight through to it.
bool StyleTextProp11::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    return info->ReadFromStream(stream, context);
}

bool StyleTextProp11::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    return info->WriteToStream(stream, context);
}

uint32_t StyleTextProp11::GetLength() const { return info->GetLength(); }

namespace {

// An outline entry's two records, each whole: the second is read only when the first was.
bool readOutlineTextPropsEntry(MSOfficeRecordBase* header, MSOfficeRecordBase* style, BaseBinaryInputStream* stream,
                               Object* context) {
    return header->ReadFromStream(stream, context) && style->ReadFromStream(stream, context);
}

// The counterpart of the read above: the header goes out first and the style follows only if that
// worked. One pair of helpers serves the 9, 10 and 11 entries, which differ just in the class of
// their style atom.
bool writeOutlineTextPropsEntry(MSOfficeRecordBase* header, MSOfficeRecordBase* style, BaseBinaryOutputStream* stream,
                                Object* context) {
    return header->WriteToStream(stream, context) && style->WriteToStream(stream, context);
}

}  // namespace

// Both records exist from the start because the read helper fills existing objects and creates
// none.
OutlineTextProps9Entry::OutlineTextProps9Entry()
    : outlineTextHeaderAtom(make<OutlineTextPropsHeaderExAtom>()), styleTextProp9Atom(make<StyleTextProp9Atom>()) {}

OutlineTextProps9Entry::~OutlineTextProps9Entry() = default;

bool OutlineTextProps9Entry::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    return readOutlineTextPropsEntry(outlineTextHeaderAtom.get(), styleTextProp9Atom.get(), stream, context);
}

bool OutlineTextProps9Entry::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    return writeOutlineTextPropsEntry(outlineTextHeaderAtom.get(), styleTextProp9Atom.get(), stream, context);
}

// The length covers two complete records, with whatever their own GetLength counts, since the
// entry itself adds no bytes around them.
uint32_t OutlineTextProps9Entry::GetLength() const {
    return outlineTextHeaderAtom->GetLength() + styleTextProp9Atom->GetLength();
}

OutlineTextProps10Entry::OutlineTextProps10Entry()
    : outlineTextHeaderAtom(make<OutlineTextPropsHeaderExAtom>()), styleTextProp10Atom(make<StyleTextProp10Atom>()) {}

OutlineTextProps10Entry::~OutlineTextProps10Entry() = default;

bool OutlineTextProps10Entry::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    return readOutlineTextPropsEntry(outlineTextHeaderAtom.get(), styleTextProp10Atom.get(), stream, context);
}

bool OutlineTextProps10Entry::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    return writeOutlineTextPropsEntry(outlineTextHeaderAtom.get(), styleTextProp10Atom.get(), stream, context);
}

// Has to name the same two records as WriteToStream; a record added to one and not to the other
// would make the measured size differ from the bytes written.
uint32_t OutlineTextProps10Entry::GetLength() const {
    return outlineTextHeaderAtom->GetLength() + styleTextProp10Atom->GetLength();
}

OutlineTextProps11Entry::OutlineTextProps11Entry()
    : outlineTextHeaderAtom(make<OutlineTextPropsHeaderExAtom>()), styleTextProp11Atom(make<StyleTextProp11Atom>()) {}

OutlineTextProps11Entry::~OutlineTextProps11Entry() = default;

bool OutlineTextProps11Entry::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    return readOutlineTextPropsEntry(outlineTextHeaderAtom.get(), styleTextProp11Atom.get(), stream, context);
}

bool OutlineTextProps11Entry::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    return writeOutlineTextPropsEntry(outlineTextHeaderAtom.get(), styleTextProp11Atom.get(), stream, context);
}

// As with the 9 and 10 entries, only the style atom's class differs here, so a change to the
// pair's layout belongs in all three.
uint32_t OutlineTextProps11Entry::GetLength() const {
    return outlineTextHeaderAtom->GetLength() + styleTextProp11Atom->GetLength();
}

}  // namespace tsr
