#pragma once
// The style sheet: its header (STSHI) and one style definition (DOC_STD) with its fixed base.
// Paragraph folding follows a style's base chain and applies its paragraph exception; the
// rich-text model's named styles take the name, the exceptions and the base. The style-sheet
// reader and writer (DocHelper_Styles.h) fill and write them.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/formats/doc/PX.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

// The style index that stands for no style.
constexpr uint16_t kNoStyleIstd = 0x0FFF;

// The thirteen style flags; flag n is bit n of the file's grfstd word.
class GRFSTD : public Object {
public:
    uint16_t GetWord() const;
    // Bits past the thirteen flags are dropped.
    void SetWord(uint16_t word);
    bool Match(const GRFSTD* other) const { return GetWord() == other->GetWord(); }

    bool fAutoRedef = false;
    bool fHidden = false;
    bool f97LidsSet = false;
    bool fCopyLang = false;
    bool fPersonalCompose = false;
    bool fPersonalReply = false;
    bool fPersonal = false;
    bool fNoHtmlExport = false;
    bool fSemiHidden = false;
    bool fLocked = false;
    bool fInternalUse = false;
    bool fUnhideWhenUsed = false;
    bool fQFormat = false;
};

class StdfBase : public Object {
public:
    bool Match(const StdfBase* other) const;

    // 12 bits used; 0x0FFE is a style of the user's own.
    uint16_t sti = 0;
    bool fInvalHeight = false;
    // 4 bits used: 1 paragraph, 2 character, 3 table, 4 numbering.
    uint16_t stk = 0;
    // 0 until the style sheet is read; kNoStyleIstd when the style has no base.
    uint16_t istdBase = 0;
    // 4 bits used: as read, and after a write the number of exceptions that write laid down.
    uint16_t cupx = 0;
    uint16_t istdNext = 0;
    // As read, and after a write the style's cbStd.
    uint16_t bchUpe = 0;
    Ref<GRFSTD> grfstd = make<GRFSTD>();
};

// The fields a base of 18 bytes adds to one of 10.
class StdfPost2000 : public Object {
public:
    bool Match(const StdfPost2000* other) const;

    uint16_t istdLink = 0;  // 12 bits used
    bool fHasOriginalStyle = false;
    uint32_t rsid = 0;
    uint16_t iPriority = 0;  // 12 bits used
};

class StdfPost2000OrNone : public Object {
public:
    // None for a style read with a 10-byte base.
    Ref<StdfPost2000> stdfPost2000;
};

class Stdf : public Object {
public:
    Ref<StdfBase> stdfBase = make<StdfBase>();
    Ref<StdfPost2000OrNone> stdfPost2000OrNone = make<StdfPost2000OrNone>();
};

class DOC_STD : public Object {
public:
    // Two absent exceptions match, one absent one does not, two present ones by UPX::Match.
    static bool MatchUPX(const UPX* first, const UPX* second);
    // The base, the later fields only when both styles have them, the name and the exceptions.
    bool Match(const DOC_STD* other) const;

    Ref<Stdf> stdf = make<Stdf>();
    Ref<String> m_psName;
    // Each none when the style has no such part.
    Ref<UPX> m_pTableUPX;
    Ref<UPX> m_pParagraphUPX;
    Ref<UPX> m_pCharacterUPX;
};

// The style sheet's header.
class STSHI : public Object {
public:
    // The nine numbers from cstd to ftcOther, and the lock words when both headers have them;
    // the standard property groups are not compared.
    bool Match(const STSHI* other) const;

    uint16_t cstd = 0;
    uint16_t cbSTDBaseInFile = 0;
    bool fStdStylenamesWritten = false;
    uint16_t stiMaxWhenSaved = 0;
    uint16_t istdMaxFixedWhenSaved = 0;
    uint16_t nVerBuiltInNamesWhenSaved = 0;
    uint16_t ftcAsci = 0;
    uint16_t ftcFE = 0;
    uint16_t ftcOther = 0;
    // One lock word per built-in identifier, kept raw; absent when the header stopped short.
    std::optional<std::vector<uint32_t>> m_pGrflsdOrLocked;
    // The counts as read (signed); the bytes only when a count was positive.
    int32_t cbGrpPrl_grpprlChpStandard = 0;
    std::optional<std::vector<uint8_t>> grpprl_grpprlChpStandard;
    int32_t cbGrpPrl_grpprlPapStandard = 0;
    std::optional<std::vector<uint8_t>> grpprl_grpprlPapStandard;
};

}  // namespace tsr
