/*
 * Finds elements of a spreadsheet's styles tree by group and position, and makes new style entries
 * together with the elements behind them. Lookups go through an index that tagIndex() first points
 * at the current tree; it then visits only the children it has not met, and starts a group over
 * when children it knew have moved. Entry lists form a second layer: each is built once from a
 * group's children and afterwards extended by the create functions, which add element, entry and
 * count together. The index keeps bare child pointers, so it holds references to the document, the
 * root and the groups it has scanned.
 */
#include "engine/formats/xlsx/XLSXStyles.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/containers/XMLTag.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr {

namespace {

// An element's name within its parent's namespace: the local name when it carries the parent's
// prefix (a styles part may be written under any), else the whole name, which then matches none
// of ours.
std::u16string_view xlsxStyleNameInParent(const XMLTag* parent, const XMLTag* child) {
    const std::u16string_view parentName = parent->NameView();
    const size_t colon = parentName.find(u':');
    const std::u16string_view name = child->NameView();
    if (colon == std::u16string_view::npos) return name;
    // The colon belongs to the prefix, so that under x:fonts the child x:font gives font, while
    // y:font comes back whole.
    const std::u16string_view prefix = parentName.substr(0, colon + 1);
    return name.substr(0, prefix.size()) == prefix ? name.substr(prefix.size()) : name;
}

// The groups of styleSheet in the order the schema gives them, so that a group made later
// lands where readers expect it.
constexpr std::u16string_view kXLSXStyleSheetGroupOrder[] = {
    u"numFmts",    u"fonts", u"fills",       u"borders", u"cellStyleXfs", u"cellXfs",
    u"cellStyles", u"dxfs",  u"tableStyles", u"colors",  u"extLst",
};

int32_t xlsxStyleGroupRank(std::u16string_view name) {
    // The rank is the position in the table, so numFmts has 0 and cellXfs has 5; the -1 of an
    // unknown name lies below every real rank.
    for (size_t i = 0; i < std::size(kXLSXStyleSheetGroupOrder); ++i)
        if (kXLSXStyleSheetGroupOrder[i] == name) return int32_t(i);
    return -1;
}

// Visits the children appended to `parent` since the last visit. False, visiting nothing, when
// the children met before are no longer its first ones: the caller then starts over.
template <class Visit>
bool visitNewXLSXStyleChildren(XMLTag* parent, uint32_t& scanned, XMLTag*& last, Visit&& visit) {
    const uint32_t count = parent->GetSubTagCount();
    // The check costs the same however many children there are: fewer children than were scanned,
    // or another element at the last scanned place, shows that something was removed or put in
    // front. With five scanned and one inserted at position 2, position 4 holds what used to be at
    // 3. A scan still at 0 has no last child to compare.
    if (count < scanned || (scanned && parent->m_pSubTags[scanned - 1] != last)) return false;
    // The counter belongs to the caller's scan, so the next visit goes on from where this one
    // stops.
    for (; scanned < count; ++scanned) visit(parent->m_pSubTags[scanned]);
    if (scanned) last = parent->m_pSubTags[scanned - 1];
    return true;
}

}  // namespace

// What has been learnt about one element's children so far.
struct XLSXStyleChildScan {
    Ref<XMLTag> parent;  // held, so that its address names no other element while indexed
    uint32_t scanned = 0;
    // Compared as an address only and never read through.
    XMLTag* last = nullptr;

    // Points the scan at `element`; true when it was looking elsewhere and starts afresh.
    bool Aim(XMLTag* element) {
        // After a true result the caller must also clear what it gathered, because the count is
        // back at 0 and all children will be visited again.
        if (parent.get() == element) return false;
        Reset(element);
        return true;
    }
    void Reset(XMLTag* element) {
        parent = Ref<XMLTag>(element);
        scanned = 0;
        last = nullptr;
    }
};

// Together with std::equal_to<> as the map's comparison, is_transparent lets find take a string
// view without building a std::u16string for each lookup.
struct XLSXStyleNameHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view name) const { return std::hash<std::u16string_view>{}(name); }
};

// The children named `item` of one group, in order.
struct XLSXStyleItemList {
    std::u16string group;
    std::u16string item;
    XLSXStyleChildScan scan;
    // Bare pointers: the group owns these elements, and the scan's reference keeps the group
    // alive.
    std::vector<XMLTag*> items;
};

// The reader asks for the n-th element of a group once per cell, so each group's children are
// indexed once, and on later calls only the children appended since are looked at.
struct XLSXStyleTagIndex {
    Ref<XMLDocument> document;
    XLSXStyleChildScan root;
    std::unordered_map<std::u16string, XMLTag*, XLSXStyleNameHash, std::equal_to<>> firstGroups;
    std::vector<XLSXStyleItemList> lists;
    XLSXStyleChildScan numFmtScan;
    std::unordered_map<int32_t, XMLTag*> numFmtsById;
    // Made once with the index, instead of once for each numFmt that is read.
    Ref<String> numFmtIdName = String::literal(u"numFmtId");

    // Forgets everything learnt from another tree.
    void Follow(XMLDocument* current) {
        XMLTag* rootTag = current ? current->GetRootTag() : nullptr;
        // Both are compared because a document may get a new root while staying the same object.
        // The references held here keep the old addresses from being used again, so an equal
        // address does mean the same element.
        if (document.get() == current && root.parent.get() == rootTag) return;
        document = Ref<XMLDocument>(current);
        root.Reset(rootTag);
        firstGroups.clear();
        lists.clear();
        numFmtScan.Reset(nullptr);
        numFmtsById.clear();
    }

    XMLTag* FirstGroup(std::u16string_view name) {
        XMLTag* rootTag = root.parent.get();
        if (!rootTag) return nullptr;
        auto note = [this, rootTag](XMLTag* child) {
            // emplace leaves an existing key alone, so of two groups with one name the first in
            // the tree is kept.
            firstGroups.emplace(std::u16string(xlsxStyleNameInParent(rootTag, child)), child);
        };
        // A refused visit has visited nothing. The map is emptied and filled again from the first
        // child; with the scan back at 0 the second visit cannot be refused.
        if (!visitNewXLSXStyleChildren(rootTag, root.scanned, root.last, note)) {
            root.Reset(rootTag);
            firstGroups.clear();
            visitNewXLSXStyleChildren(rootTag, root.scanned, root.last, note);
        }
        const auto found = firstGroups.find(name);
        return found == firstGroups.end() ? nullptr : found->second;
    }

    XMLTag* Item(std::u16string_view groupName, std::u16string_view itemName, uint32_t index) {
        // Looked up on every call, even when the list is already known, so that a removed or
        // replaced group is noticed before any old item pointer is handed out.
        XMLTag* group = FirstGroup(groupName);
        XLSXStyleItemList* list = nullptr;
        for (XLSXStyleItemList& candidate : lists)
            if (candidate.group == groupName && candidate.item == itemName) list = &candidate;
        if (!list) {
            if (!group) return nullptr;
            // The pointer into the vector is good only until the next emplace_back, which may move
            // the lists, so it must not be kept beyond this call.
            list = &lists.emplace_back(XLSXStyleItemList{std::u16string(groupName), std::u16string(itemName), {}, {}});
        }
        // The list is known but its group has gone: the item pointers go together with the
        // reference that kept the old group alive.
        if (!group) {
            list->scan.Reset(nullptr);
            list->items.clear();
            return nullptr;
        }
        // Another element now stands for the group, so the items gathered from the former one must
        // not be mixed with its children.
        if (list->scan.Aim(group)) list->items.clear();
        auto note = [list, itemName, group](XMLTag* child) {
            if (xlsxStyleNameInParent(group, child) == itemName) list->items.push_back(child);
        };
        if (!visitNewXLSXStyleChildren(group, list->scan.scanned, list->scan.last, note)) {
            list->scan.Reset(group);
            list->items.clear();
            visitNewXLSXStyleChildren(group, list->scan.scanned, list->scan.last, note);
        }
        return index < list->items.size() ? list->items[index] : nullptr;
    }

    // Works like Item, but keys the elements by their id instead of their position, because ids
    // need not follow one another: elements with the ids 164 and 170 are found under those
    // numbers, not under 0 and 1.
    XMLTag* NumFmt(int32_t formatId) {
        XMLTag* group = FirstGroup(u"numFmts");
        if (!group) {
            numFmtScan.Reset(nullptr);
            numFmtsById.clear();
            return nullptr;
        }
        if (numFmtScan.Aim(group)) numFmtsById.clear();
        auto note = [this, group](XMLTag* child) {
            if (xlsxStyleNameInParent(group, child) == u"numFmt")
                numFmtsById.emplace(OpenXMLHelper::GetAttributeNumber(child, numFmtIdName.get()), child);
        };
        if (!visitNewXLSXStyleChildren(group, numFmtScan.scanned, numFmtScan.last, note)) {
            numFmtScan.Reset(group);
            numFmtsById.clear();
            visitNewXLSXStyleChildren(group, numFmtScan.scanned, numFmtScan.last, note);
        }
        const auto found = numFmtsById.find(formatId);
        return found == numFmtsById.end() ? nullptr : found->second;
    }
};

XLSXStyles::XLSXStyles(OpenXMLDocument* document) : Styles_(document) {}

// Defined here because the header only declares XLSXStyleTagIndex, and the unique_ptr needs the
// complete type to delete it.
XLSXStyles::~XLSXStyles() = default;

// All lookups pass through here. Follow runs before anything is read, so pointers learnt from a
// replaced tree are dropped first.
XLSXStyleTagIndex& XLSXStyles::tagIndex() {
    if (!m_pTagIndex) m_pTagIndex = std::make_unique<XLSXStyleTagIndex>();
    m_pTagIndex->Follow(m_pXMLDocument.get());
    return *m_pTagIndex;
}

XMLTag* XLSXStyles::GetStyleXMLTag(const String* group, const String* item, uint32_t index) {
    if (!group || !item) return nullptr;
    return tagIndex().Item(group->view(), item->view(), index);
}

XMLTag* XLSXStyles::GetCellXF(uint32_t index) { return tagIndex().Item(u"cellXfs", u"xf", index); }
XMLTag* XLSXStyles::GetCellStyleXF(uint32_t index) { return tagIndex().Item(u"cellStyleXfs", u"xf", index); }
XMLTag* XLSXStyles::GetFont(uint32_t index) { return tagIndex().Item(u"fonts", u"font", index); }
XMLTag* XLSXStyles::GetFill(uint32_t index) { return tagIndex().Item(u"fills", u"fill", index); }
XMLTag* XLSXStyles::GetBorder(uint32_t index) { return tagIndex().Item(u"borders", u"border", index); }

XMLTag* XLSXStyles::GetNumFmt(int32_t formatId) { return tagIndex().NumFmt(formatId); }

XMLTag* XLSXStyles::findStyleGroup(const String* group) { return tagIndex().FirstGroup(group->view()); }

XMLTag* XLSXStyles::findOrCreateStyleGroup(const String* group) {
    if (XMLTag* found = findStyleGroup(group)) return found;
    XMLTag* root = m_pXMLDocument ? m_pXMLDocument->GetRootTag() : nullptr;
    if (!root) return nullptr;
    // In front of the first group the schema puts after it; a group of no known rank goes last.
    const int32_t rank = xlsxStyleGroupRank(group->view());
    uint32_t position = root->GetSubTagCount();
    if (rank >= 0) {
        for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
            // Strictly greater, so children of unknown rank are passed over. A new borders group
            // (rank 3) among numFmts, fonts, fills and cellXfs stops at cellXfs and gets position
            // 3.
            if (xlsxStyleGroupRank(root->m_pSubTags[i]->NameView()) > rank) {
                position = i;
                break;
            }
        }
    }
    // An element put in front of children already scanned shifts the last of them, which makes the
    // index start over at its next lookup; one put at the end is simply met as new.
    return root->CreateSubTagEx(group, false, position);
}

// --- entry lists --------------------------------------------------------------------------

namespace {

template <class Entry>
MutableArray* xlsxStyleEntryList(XLSXStyles* styles, Ref<MutableArray>& list, XMLTag* group) {
    // The list is stored before the group is checked, so a missing group leaves an empty list that
    // is kept and can still grow through the create functions.
    if (list) return list.get();
    list = MutableArray::create();
    if (!group) return list.get();
    for (XMLTag* child : group->m_pSubTags) {
        Ref<Entry> entry = make<Entry>(styles);
        entry->m_pXMLStyleTag = child;
        list->addObject(entry);
    }
    return list.get();
}

template <class Entry>
Entry* xlsxStyleEntryAt(MutableArray* list, uint32_t index) {
    // The cast relies on each list holding one entry type only, which xlsxStyleEntryList and
    // createXLSXStyleEntry keep to.
    return index < list->count() ? static_cast<Entry*>(list->objectAtIndex(index)) : nullptr;
}

// A new entry over a new `item` element appended to the group, kept by the list; the group's
// count follows the list.
template <class Entry, class Fill>
Entry* createXLSXStyleEntry(XLSXStyles* styles, MutableArray* list, XMLTag* group, const char16_t* item, Fill&& fill) {
    if (!group) return nullptr;
    Ref<Entry> entry = make<Entry>(styles);
    entry->m_pXMLStyleTag = group->CreateSubTag(String::literal(item).get(), false);
    fill(entry->m_pXMLStyleTag);
    list->addObject(entry);
    OpenXMLHelper::SetAttributeNumber(group, String::literal(u"count").get(), int32_t(list->count()));
    // The bare pointer stays good after the local reference ends because the list holds its own.
    return entry.get();
}

void addXLSXStyleZeroAttributes(XMLTag* tag, std::initializer_list<const char16_t*> names) {
    const Ref<String> zero = String::literal(u"0");
    for (const char16_t* name : names) tag->AddAttribute(String::literal(name).get(), zero.get());
}

XMLTag* addXLSXStyleValueChild(XMLTag* parent, const char16_t* name, const char16_t* attribute, const char16_t* value) {
    XMLTag* child = parent->CreateSubTag(String::literal(name).get(), false);
    child->AddAttribute(String::literal(attribute).get(), String::literal(value).get());
    return child;
}

}  // namespace

MutableArray* XLSXStyles::GetXLSXfStyles() {
    // Returning here spares later calls the group lookup, which would otherwise run as an argument
    // of the call below.
    if (m_pXLSXXfStyles) return m_pXLSXXfStyles.get();
    return xlsxStyleEntryList<XLSXXfStyle>(
        this, m_pXLSXXfStyles, m_pXMLDocument ? findStyleGroup(String::literal(u"cellXfs").get()) : nullptr);
}

MutableArray* XLSXStyles::GetXLSFontStyles() {
    if (m_pXLSXFontStyles) return m_pXLSXFontStyles.get();
    return xlsxStyleEntryList<XLSXFontStyle>(
        this, m_pXLSXFontStyles, m_pXMLDocument ? findStyleGroup(String::literal(u"fonts").get()) : nullptr);
}

MutableArray* XLSXStyles::GetXLSBorderStyles() {
    if (m_pXLSXBorderStyles) return m_pXLSXBorderStyles.get();
    return xlsxStyleEntryList<XLSXBorderStyle>(
        this, m_pXLSXBorderStyles, m_pXMLDocument ? findStyleGroup(String::literal(u"borders").get()) : nullptr);
}

XLSXXfStyle* XLSXStyles::GetXLSXXfStyle(uint32_t index) {
    return xlsxStyleEntryAt<XLSXXfStyle>(GetXLSXfStyles(), index);
}

XLSXFontStyle* XLSXStyles::GetXLSXFontStyle(uint32_t index) {
    return xlsxStyleEntryAt<XLSXFontStyle>(GetXLSFontStyles(), index);
}

XLSXBorderStyle* XLSXStyles::GetXLSXBorderStyle(uint32_t index) {
    return xlsxStyleEntryAt<XLSXBorderStyle>(GetXLSBorderStyles(), index);
}

XLSXXfStyle* XLSXStyles::CreateXLSXXfStyle() {
    // The list is fetched before the new element exists. Built afterwards it would already contain
    // an entry for that element, and adding the new one would make two.
    MutableArray* list = GetXLSXfStyles();
    return createXLSXStyleEntry<XLSXXfStyle>(
        this, list, findOrCreateStyleGroup(String::literal(u"cellXfs").get()), u"xf", [](XMLTag* xf) {
            // Index 0 is the first entry of the font, fill, border and cell style groups, and
            // number format 0 is General.
            addXLSXStyleZeroAttributes(xf, {u"numFmtId", u"fontId", u"fillId", u"borderId", u"xfId"});
        });
}

XLSXFontStyle* XLSXStyles::CreateXLSXFontStyle() {
    MutableArray* list = GetXLSFontStyles();
    return createXLSXStyleEntry<XLSXFontStyle>(this, list, findOrCreateStyleGroup(String::literal(u"fonts").get()),
                                               u"font", [](XMLTag* font) {
                                                   // The size and name agree with the default font that
                                                   // Match assumes for a null entry.
                                                   addXLSXStyleValueChild(font, u"sz", u"val", u"11");
                                                   addXLSXStyleValueChild(font, u"color", u"theme", u"1");
                                                   addXLSXStyleValueChild(font, u"name", u"val", u"Calibri");
                                                   addXLSXStyleValueChild(font, u"family", u"val", u"2");
                                                   addXLSXStyleValueChild(font, u"scheme", u"val", u"minor");
                                               });
}

XLSXBorderStyle* XLSXStyles::CreateXLSXBorderStyle() {
    MutableArray* list = GetXLSBorderStyles();
    return createXLSXStyleEntry<XLSXBorderStyle>(
        this, list, findOrCreateStyleGroup(String::literal(u"borders").get()), u"border", [](XMLTag* border) {
            // All five sides are made, though empty, so that the entry has settings to edit for
            // each; a side without its element would give null in CopyXLSXBorderStyle.
            for (const char16_t* side : {u"left", u"right", u"top", u"bottom", u"diagonal"})
                border->CreateSubTag(String::literal(side).get(), false);
        });
}

XLSXXfStyle* XLSXStyles::CopyXLSXXfStyle(XLSXXfStyle* source) {
    XLSXXfStyle* copy = CreateXLSXXfStyle();
    // The entry is created before the source is looked at, so a null source still adds an element
    // and raises the count.
    if (!copy || !source) return copy;
    copy->SetNumberFormatId(source->GetNumberFormatId());
    copy->SetFontId(source->GetFontId());
    copy->SetFillId(source->GetFillId());
    copy->SetBorderId(source->GetBorderId());
    copy->SetXfId(source->GetXfId());
    return copy;
}

XLSXFontStyle* XLSXStyles::CopyXLSXFontStyle(XLSXFontStyle* source) {
    XLSXFontStyle* copy = CreateXLSXFontStyle();
    if (!copy || !source) return copy;
    copy->SetBold(source->GetBold());
    copy->SetItalic(source->GetItalic());
    copy->SetFontName(source->GetFontName());
    copy->SetFontSize(source->GetFontSize());
    copy->SetTextColor(source->GetTextColor());
    return copy;
}

XLSXBorderStyle* XLSXStyles::CopyXLSXBorderStyle(XLSXBorderStyle* source) {
    XLSXBorderStyle* copy = CreateXLSXBorderStyle();
    if (!copy || !source) return copy;
    for (uint32_t side : {XLSXBorderStyle::kSideLeft, XLSXBorderStyle::kSideRight, XLSXBorderStyle::kSideTop,
                          XLSXBorderStyle::kSideBottom, XLSXBorderStyle::kSideDiagonal}) {
        XLSXBorderSettings* to = copy->GetBorderSettings(side);
        // A side that the source lacks arrives as null, which Copy takes as no change, so the new
        // side stays without a style.
        if (to) to->Copy(source->GetBorderSettings(side));
    }
    return copy;
}

}  // namespace tsr
