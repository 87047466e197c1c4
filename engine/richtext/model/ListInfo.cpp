#include "engine/richtext/model/ListInfo.h"

#include <algorithm>
#include <string>

#include "engine/richtext/model/DocumentHelper.h"

namespace tsr {

ListInfo::ListInfo(Object* owner) : InfoBase(owner) {}

ListInfo::~ListInfo() = default;

bool ListInfo::GetList(bool* place) const {
    return resolveInfoValue<ListInfo>(this, kListBit, m_bList, place, {cast<ListInfo>(m_pParentInfo.get())},
                                      [place](const ListInfo* i) { return i->GetList(place); });
}

bool ListInfo::GetNumbered(bool* place) const {
    return resolveInfoValue<ListInfo>(this, kNumberedBit, m_bNumbered, place, {cast<ListInfo>(m_pParentInfo.get())},
                                      [place](const ListInfo* i) { return i->GetNumbered(place); });
}

bool ListInfo::GetIndentLevel(uint32_t* place) const {
    return resolveInfoValue<ListInfo>(this, kIndentLevelBit, m_uiIndentLevel_, place,
                                      {cast<ListInfo>(m_pParentInfo.get())},
                                      [place](const ListInfo* i) { return i->GetIndentLevel(place); });
}

bool ListInfo::GetNumber(uint32_t* place) const {
    return resolveInfoValue<ListInfo>(this, kNumberBit, m_uiNumber, place, {cast<ListInfo>(m_pParentInfo.get())},
                                      [place](const ListInfo* i) { return i->GetNumber(place); });
}

bool ListInfo::GetBulletText(Ref<String>* place) const {
    return resolveInfoValue<ListInfo>(this, kBulletTextBit, m_psBulletText, place,
                                      {cast<ListInfo>(m_pParentInfo.get())},
                                      [place](const ListInfo* i) { return i->GetBulletText(place); });
}

bool ListInfo::GetBulletFontName(Ref<String>* place) const {
    return resolveInfoValue<ListInfo>(this, kBulletFontNameBit, m_psBulletFontName, place,
                                      {cast<ListInfo>(m_pParentInfo.get())},
                                      [place](const ListInfo* i) { return i->GetBulletFontName(place); });
}

bool ListInfo::GetBulletSize(double* place) const {
    return resolveInfoValue<ListInfo>(this, kBulletSizeBit, m_dBulletSize, place, {cast<ListInfo>(m_pParentInfo.get())},
                                      [place](const ListInfo* i) { return i->GetBulletSize(place); });
}

bool ListInfo::GetNumberScheme(int32_t* place) const {
    return resolveInfoValue<ListInfo>(this, kNumberSchemeBit, m_iNumberScheme, place,
                                      {cast<ListInfo>(m_pParentInfo.get())},
                                      [place](const ListInfo* i) { return i->GetNumberScheme(place); });
}

bool ListInfo::GetNumberText(Ref<String>* place) const {
    return resolveInfoValue<ListInfo>(this, kNumberTextBit, m_psNumberText, place,
                                      {cast<ListInfo>(m_pParentInfo.get())},
                                      [place](const ListInfo* i) { return i->GetNumberText(place); });
}

bool ListInfo::GetListKey(uint32_t* place) const {
    return resolveInfoValue<ListInfo>(this, kListKeyBit, m_uiListKey, place, {cast<ListInfo>(m_pParentInfo.get())},
                                      [place](const ListInfo* i) { return i->GetListKey(place); });
}

bool ListInfo::GetNumberFromZero(bool* place) const {
    return resolveInfoValue<ListInfo>(this, kNumberFromZeroBit, m_bNumberFromZero, place,
                                      {cast<ListInfo>(m_pParentInfo.get())},
                                      [place](const ListInfo* i) { return i->GetNumberFromZero(place); });
}

bool ListInfo::GetLabelFollow(uint32_t* place) const {
    return resolveInfoValue<ListInfo>(this, kLabelFollowBit, m_uiLabelFollow, place,
                                      {cast<ListInfo>(m_pParentInfo.get())},
                                      [place](const ListInfo* i) { return i->GetLabelFollow(place); });
}

namespace {

std::u16string listLetters(uint32_t number, char16_t a) {
    std::u16string letters;
    for (uint64_t n = number; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), char16_t(a + (n - 1) % 26));
    return letters;
}

std::u16string listRoman(uint32_t number, bool upper) {
    static constexpr struct {
        uint32_t value;
        const char16_t* lower;
        const char16_t* upper;
    } kNumerals[] = {{1000, u"m", u"M"}, {900, u"cm", u"CM"}, {500, u"d", u"D"}, {400, u"cd", u"CD"},
                     {100, u"c", u"C"},  {90, u"xc", u"XC"},  {50, u"l", u"L"},  {40, u"xl", u"XL"},
                     {10, u"x", u"X"},   {9, u"ix", u"IX"},   {5, u"v", u"V"},   {4, u"iv", u"IV"},
                     {1, u"i", u"I"}};
    std::u16string roman;
    for (const auto& numeral : kNumerals)
        for (; number >= numeral.value; number -= numeral.value) roman += upper ? numeral.upper : numeral.lower;
    return roman;
}

}  // namespace

std::u16string ListInfo::NumberLabel(int32_t scheme, uint32_t number) {
    std::u16string digits;
    for (char c : std::to_string(number)) digits += char16_t(c);
    const bool romanFits = number >= 1 && number <= 3999, lettersFit = number >= 1;
    std::u16string body = digits;
    switch (scheme) {
        case kAlphaLcPeriod:
        case kAlphaLcParenBoth:
        case kAlphaLcParenR:
            if (lettersFit) body = listLetters(number, u'a');
            break;
        case kAlphaUcPeriod:
        case kAlphaUcParenBoth:
        case kAlphaUcParenR:
            if (lettersFit) body = listLetters(number, u'A');
            break;
        case kRomanLcParenBoth:
        case kRomanLcParenR:
        case kRomanLcPeriod:
            if (romanFits) body = listRoman(number, false);
            break;
        case kRomanUcPeriod:
        case kRomanUcParenBoth:
        case kRomanUcParenR:
            if (romanFits) body = listRoman(number, true);
            break;
        default: break;
    }
    switch (scheme) {
        case kRomanLcParenBoth:
        case kAlphaLcParenBoth:
        case kAlphaUcParenBoth:
        case kArabicParenBoth:
        case kRomanUcParenBoth: return u"(" + body + u")";
        case kArabicParenR:
        case kRomanLcParenR:
        case kAlphaLcParenR:
        case kAlphaUcParenR:
        case kRomanUcParenR: return body + u")";
        case kArabicPlain: return body;
        default: return body + u".";
    }
}

bool ListInfo::GetNumberedList() const {
    bool list = false;
    bool numbered = false;
    GetList(&list);
    GetNumbered(&numbered);
    return list && numbered;
}

bool ListInfo::GetBulletedList() const {
    bool list = false;
    bool numbered = false;
    GetList(&list);
    GetNumbered(&numbered);
    return list && !numbered;
}

void ListInfo::SetList_(bool list) {
    m_bList = list;
    m_wMask_ |= kListBit;
}

void ListInfo::SetNumbered_(bool numbered) {
    m_bNumbered = numbered;
    m_wMask_ |= kNumberedBit;
}

void ListInfo::SetNumber_(uint32_t number) {
    m_uiNumber = number;
    m_wMask_ |= kNumberBit;
}

void ListInfo::SetIndentLevel_(uint32_t level) {
    m_uiIndentLevel_ = std::min(level, kMaxIndentLevel);
    m_wMask_ |= kIndentLevelBit;
}

void ListInfo::SetBulletText_(String* text) {
    m_psBulletText = text;
    m_wMask_ |= kBulletTextBit;
}

void ListInfo::SetBulletFontName_(String* name) {
    m_psBulletFontName = name;
    m_wMask_ |= kBulletFontNameBit;
}

void ListInfo::SetBulletSize_(double size) {
    m_dBulletSize = size;
    m_wMask_ |= kBulletSizeBit;
}

void ListInfo::SetNumberScheme_(int32_t scheme) {
    m_iNumberScheme = scheme >= 0 && scheme < kNumberSchemeCount ? scheme : kArabicPeriod;
    m_wMask_ |= kNumberSchemeBit;
}

void ListInfo::SetNumberText_(String* text) {
    m_psNumberText = text;
    m_wMask_ |= kNumberTextBit;
}

void ListInfo::SetListKey_(uint32_t key) {
    m_uiListKey = key;
    m_wMask_ |= kListKeyBit;
}

void ListInfo::SetNumberFromZero_(bool fromZero) {
    // The record holds only the bit, so that false is no bit at all.
    m_bNumberFromZero = fromZero;
    m_wMask_ = fromZero ? uint16_t(m_wMask_ | kNumberFromZeroBit) : uint16_t(m_wMask_ & ~kNumberFromZeroBit);
}

void ListInfo::SetLabelFollow_(uint32_t follow) {
    m_uiLabelFollow = follow <= kFollowNothing ? follow : kFollowTab;
    m_wMask_ |= kLabelFollowBit;
}

Ref<InfoBase> ListInfo::copy() const {
    auto info = make<ListInfo>(m_pOwner_.get());
    setContent(info);
    return info;
}

void ListInfo::setContent(InfoBase* target) const {
    InfoBase::setContent(target);
    ListInfo* info = cast<ListInfo>(target);
    if (!info || info == this) return;
    if (m_wMask_ & kListBit) info->m_bList = m_bList;
    if (m_wMask_ & kNumberedBit) info->m_bNumbered = m_bNumbered;
    if (m_wMask_ & kNumberBit) info->m_uiNumber = m_uiNumber;
    if (m_wMask_ & kIndentLevelBit) info->m_uiIndentLevel_ = m_uiIndentLevel_;
    if (m_wMask_ & kBulletTextBit) info->m_psBulletText = m_psBulletText;
    if (m_wMask_ & kBulletFontNameBit) info->m_psBulletFontName = m_psBulletFontName;
    if (m_wMask_ & kBulletSizeBit) info->m_dBulletSize = m_dBulletSize;
    if (m_wMask_ & kNumberSchemeBit) info->m_iNumberScheme = m_iNumberScheme;
    if (m_wMask_ & kNumberTextBit) info->m_psNumberText = m_psNumberText;
    if (m_wMask_ & kListKeyBit) info->m_uiListKey = m_uiListKey;
    if (m_wMask_ & kNumberFromZeroBit) info->m_bNumberFromZero = m_bNumberFromZero;
    if (m_wMask_ & kLabelFollowBit) info->m_uiLabelFollow = m_uiLabelFollow;
}

ListNumberKeeper::Stored ListNumberKeeper::Store(uint32_t key, uint32_t level, uint32_t fileCount) {
    level = std::min(level, ListInfo::kMaxIndentLevel);
    Levels& list = m_lists[key];
    // What the model counts for the paragraph if it is told nothing.
    const uint32_t counted = list.seen[level] ? list.count[level] + 1 : 1;
    Stored stored;
    // The first item of a level keeps its start, as the readers have always stored it.
    if (!list.seen[level] || fileCount != counted) {
        stored.number = fileCount;
        stored.fromZero = fileCount == 0;
    }
    list.count[level] = fileCount;
    list.seen[level] = true;
    for (uint32_t deeper = level + 1; deeper < list.seen.size(); ++deeper) list.seen[deeper] = false;
    return stored;
}

uint32_t ListNumberKeeper::EnclosingCount(uint32_t key, uint32_t level) const {
    level = std::min(level, ListInfo::kMaxIndentLevel);
    const auto found = m_lists.find(key);
    return found != m_lists.end() && found->second.seen[level] ? found->second.count[level] : 1;
}

void ListNumberKeeper::StoreOn(ListInfo* info, uint32_t key, uint32_t level, uint32_t fileCount) {
    const Stored stored = Store(key, level, fileCount);
    info->SetListKey_(key);
    info->SetNumber_(stored.number);
    if (stored.fromZero) info->SetNumberFromZero_(true);
}

std::u16string ListNumberInFormat(int32_t format, uint32_t number) {
    Ref<String> text = DocumentHelper::GetNumberStringForListStyle(format, number);
    return text ? text->u16() : std::u16string();
}

}  // namespace tsr
