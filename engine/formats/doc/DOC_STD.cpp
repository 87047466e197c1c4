/*
 * Turns the style flags into the file's word and back, and compares styles and style sheet headers
 * by content. A style match runs downward: the style asks its base, the base asks its flag word,
 * then the name and the exceptions are compared. Later fields and lock words count only when both
 * sides carry them, so matching is not transitive: two differing styles can both match a third
 * that lacks those fields.
 */
#include "engine/formats/doc/DOC_STD.h"

#include <array>

namespace tsr {

namespace {

using GrfstdFlag = bool GRFSTD::*;

// In bit order of the file's word.
constexpr std::array<GrfstdFlag, 13> kGrfstdFlagsInBitOrder = {
    &GRFSTD::fAutoRedef,       &GRFSTD::fHidden,        &GRFSTD::f97LidsSet,   &GRFSTD::fCopyLang,
    &GRFSTD::fPersonalCompose, &GRFSTD::fPersonalReply, &GRFSTD::fPersonal,    &GRFSTD::fNoHtmlExport,
    &GRFSTD::fSemiHidden,      &GRFSTD::fLocked,        &GRFSTD::fInternalUse, &GRFSTD::fUnhideWhenUsed,
    &GRFSTD::fQFormat};

// A missing name and an empty one count as the same, so null matches "" but neither matches
// "Body".
bool sameStyleName(const String* first, const String* second) {
    const bool firstEmpty = !first || first->length() == 0;
    const bool secondEmpty = !second || second->length() == 0;
    if (firstEmpty || secondEmpty) return firstEmpty == secondEmpty;
    return first->isEqualToString(second);
}

}  // namespace

// Entry n of the table gives bit n, so fHidden with fQFormat gives 0x0002 | 0x1000 = 0x1002.
// Reordering the table would change the file's meaning.
uint16_t GRFSTD::GetWord() const {
    uint16_t word = 0;
    for (size_t bit = 0; bit < kGrfstdFlagsInBitOrder.size(); ++bit) {
        if (this->*kGrfstdFlagsInBitOrder[bit]) word = uint16_t(word | (1u << bit));
    }
    return word;
}

// Every flag is assigned, so a clear bit also resets a flag set earlier.
void GRFSTD::SetWord(uint16_t word) {
    for (size_t bit = 0; bit < kGrfstdFlagsInBitOrder.size(); ++bit)
        this->*kGrfstdFlagsInBitOrder[bit] = (word >> bit) & 1u;
}

// The comparison includes cupx and bchUpe, which a write renews, so a style may stop matching an
// equal one that was not written. other must not be null.
bool StdfBase::Match(const StdfBase* other) const {
    return sti == other->sti && fInvalHeight == other->fInvalHeight && stk == other->stk &&
           istdBase == other->istdBase && cupx == other->cupx && istdNext == other->istdNext &&
           bchUpe == other->bchUpe && grfstd->Match(other->grfstd.get());
}

bool StdfPost2000::Match(const StdfPost2000* other) const {
    return istdLink == other->istdLink && fHasOriginalStyle == other->fHasOriginalStyle && rsid == other->rsid &&
           iPriority == other->iPriority;
}

bool DOC_STD::MatchUPX(const UPX* first, const UPX* second) {
    if (!first || !second) return first == second;
    return first->Match(second);
}

bool DOC_STD::Match(const DOC_STD* other) const {
    if (!other || !stdf->stdfBase->Match(other->stdf->stdfBase.get())) return false;
    const StdfPost2000* later = stdf->stdfPost2000OrNone->stdfPost2000.get();
    const StdfPost2000* otherLater = other->stdf->stdfPost2000OrNone->stdfPost2000.get();
    if (later && otherLater && !later->Match(otherLater)) return false;
    return sameStyleName(m_psName.get(), other->m_psName.get()) &&
           MatchUPX(m_pTableUPX.get(), other->m_pTableUPX.get()) &&
           MatchUPX(m_pParagraphUPX.get(), other->m_pParagraphUPX.get()) &&
           MatchUPX(m_pCharacterUPX.get(), other->m_pCharacterUPX.get());
}

bool STSHI::Match(const STSHI* other) const {
    if (cstd != other->cstd || cbSTDBaseInFile != other->cbSTDBaseInFile ||
        fStdStylenamesWritten != other->fStdStylenamesWritten || stiMaxWhenSaved != other->stiMaxWhenSaved ||
        istdMaxFixedWhenSaved != other->istdMaxFixedWhenSaved ||
        nVerBuiltInNamesWhenSaved != other->nVerBuiltInNamesWhenSaved || ftcAsci != other->ftcAsci ||
        ftcFE != other->ftcFE || ftcOther != other->ftcOther)
        return false;
    // Headers that agree on the numbers match when either one lacks lock words; when both have
    // them, the count of words must agree too.
    if (!m_pGrflsdOrLocked || !other->m_pGrflsdOrLocked) return true;
    return *m_pGrflsdOrLocked == *other->m_pGrflsdOrLocked;
}

}  // namespace tsr
