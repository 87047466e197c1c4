#include "engine/richtext/model/ListInfo.h"

#include <algorithm>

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
}

}  // namespace tsr
