// The parts of the chart element classes no descriptor row can say: the root's parse and document,
// the points (whose value is their first child), the shape and text properties (which keep only
// their source tag), the string reference's text, and the writers of the composite elements.
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLParseRegion.h"
#include "engine/foundation/RirizoReruzu_XMLText.h"
#include "engine/ooxml/ElementParse.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/charts/ChartElementParse.h"
#include "engine/ooxml/charts/DML_ChartPlot.h"
#include "engine/ooxml/charts/DML_Charts.h"

namespace tsr {

namespace {

// A point's "idx", as the class's own attribute chain reads it; false for any other attribute. Every
// cached point has one: it is tested for first.
bool readChartPointIndex(const XMLAttribute* attribute, uint32_t* index) {
    if (!ElementParse::NameIs(attribute, u"idx")) return false;
    *index = ElementParse::UnsignedValue(attribute);
    return true;
}

// The category texts of a chart space's series. A chart's series nearly always plot against the
// same categories, and each series caches them again: the same texts, point for point. While a
// chart space is built, a string cache's point whose text is the one at the same place in the
// cache of most points built before it (the previous series' categories) holds that cache's
// string instead of a copy. Only texts too long to be held inside their string object are shared:
// each copy of one takes a block of the C allocator for its characters, a malloc and a free per
// point of every series. The strings are immutable, so holding one twice is not seen.
class ChartCategoryTexts {
public:
    ChartCategoryTexts() : m_pOuter(t_pCurrent) { t_pCurrent = this; }
    ~ChartCategoryTexts() { t_pCurrent = m_pOuter; }
    ChartCategoryTexts(const ChartCategoryTexts&) = delete;
    ChartCategoryTexts& operator=(const ChartCategoryTexts&) = delete;

    // Marks the cache whose points are being read while it lives; a finished cache becomes the
    // model of later ones when it has at least as many points.
    class Filling {
    public:
        explicit Filling(DML_21_2_strCache* cache) : m_pTexts(t_pCurrent) {
            // A cache read among another's points (no part nests them) shares nothing.
            if (m_pTexts && m_pTexts->m_pFilling) m_pTexts = nullptr;
            if (!m_pTexts) return;
            m_pTexts->m_pFilling = cache;
            m_pTexts->m_filling.clear();
            if (cache->m_pXMLTag) m_pTexts->m_filling.reserve(cache->m_pXMLTag->GetSubTagCount());
        }
        ~Filling() {
            if (!m_pTexts) return;
            DML_21_2_strCache* cache = std::exchange(m_pTexts->m_pFilling, nullptr);
            // Its texts were noted point for point (unless a read failed half way).
            const size_t count = cache->m_pPts_.size();
            if (m_pTexts->m_filling.size() == count && (!m_pTexts->m_pModel || count >= m_pTexts->m_model.size())) {
                m_pTexts->m_pModel = cache;
                std::swap(m_pTexts->m_model, m_pTexts->m_filling);
            }
            m_pTexts->m_filling.clear();
        }
        Filling(const Filling&) = delete;
        Filling& operator=(const Filling&) = delete;

    private:
        ChartCategoryTexts* m_pTexts;
    };

    // The model's string for the text of a point's value tag, when the point is read into a cache
    // and the model holds the same text at the same place; null otherwise.
    static Ref<String> SharedText(const XMLTag* valueTag) {
        const ChartCategoryTexts* texts = t_pCurrent;
        if (!texts || !texts->m_pFilling) return nullptr;
        const std::vector<ModelText>& model = texts->m_model;
        const size_t place = texts->m_filling.size();
        if (place >= model.size()) return nullptr;
        // The model's strings were made a series ago, their characters apart from them: both are
        // asked for a few points ahead.
        constexpr size_t kAhead = 8;
        if (place + kAhead < model.size()) {
            __builtin_prefetch(model[place + kAhead].string);
            __builtin_prefetch(model[place + kAhead].units);
        }
        const ModelText& same = model[place];
        if (!same.string) return nullptr;
        const std::u16string_view text = valueTag->CTextView();
        if (text.size() != same.length || std::memcmp(same.units, text.data(), text.size() * sizeof(char16_t)) != 0)
            return nullptr;
        // Only a text read as it lies is the same string: one with a reference is decoded.
        if (valueTag->CTextIsCData() || text.find(u'&') != std::u16string_view::npos) return nullptr;
        // The string was made by this build (the model is one of its caches), which no other
        // thread can see before the chart space is returned: its count is taken without an
        // atomic step, as for its first reference.
        same.string->retainUnpublished();
        return Ref<String>::adopt(same.string);
    }

    // Notes the text of the point just read into the cache being filled, at its place: a string
    // of the build's own too long to be held inside it, or nothing to share.
    static void Note(String* text) {
        ChartCategoryTexts* texts = t_pCurrent;
        if (!texts || !texts->m_pFilling) return;
        ModelText noted;
        if (text && &typeid(*text) == &typeid(OpenXMLText) && text->length() > kInlineUnits)
            noted = {text, text->data(), text->length()};
        texts->m_filling.push_back(noted);
    }

private:
    // A model's string at one place, with where its characters lie and how many, so that a text
    // is compared with it without reading the point and value objects that hold it. The model
    // holds the string.
    struct ModelText {
        String* string = nullptr;
        const char16_t* units = nullptr;
        uint32_t length = 0;
    };
    static inline const size_t kInlineUnits = std::u16string().capacity();
    static inline thread_local ChartCategoryTexts* t_pCurrent = nullptr;
    ChartCategoryTexts* m_pOuter;
    DML_21_2_strCache* m_pFilling = nullptr;
    Ref<DML_21_2_strCache> m_pModel;
    std::vector<ModelText> m_model;
    std::vector<ModelText> m_filling;
};

// A point's "idx" (and a numeric point's "formatCode"), then its first child as its value: made
// over no tag when the point has none.
template <class Point, class Value>
Ref<Point> parseChartPoint(XMLTag* tag, Object* context, Ref<Value> Point::*value,
                           Ref<Value> (*parseValue)(XMLTag*, Object*)) {
    Ref<Point> point = MakeOpenXMLElement<Point>(tag);
    if (tag) {
        for (uint32_t i = 0; i < tag->GetAttributeCount(); ++i) {
            XMLAttribute* attribute = tag->m_pAttributes[i];
            if (!readChartPointIndex(attribute, &point->m_uiIdx)) point->ReadOwnAttribute(attribute, context);
        }
    }
    XMLTag* first = tag ? tag->GetSubTag(0) : nullptr;
    if constexpr (std::is_same_v<Value, DML_21_2_v_Text>) {
        // The value as its factory makes it (an object over the tag holding its text), the text
        // being the earlier series' string.
        Ref<String> shared = first ? ChartCategoryTexts::SharedText(first) : nullptr;
        if (shared) {
            Ref<Value> made = MakeOpenXMLElement<Value>(first);
            made->m_psV = std::move(shared);
            (*point).*value = std::move(made);
        } else {
            (*point).*value = first ? parseValue(first, context) : MakeOpenXMLElement<Value>(nullptr);
        }
        ChartCategoryTexts::Note(((*point).*value)->m_psV.get());
        return point;
    }
    (*point).*value = first ? parseValue(first, context) : MakeOpenXMLElement<Value>(nullptr);
    return point;
}

#ifndef TSR_MEMORY_CHECKED
// An element of exactly this class (its type's record compared by address: a class's one record
// in the program, and a mismatch only means the general release) that a build's region holds,
// that its owner alone holds and that keeps nothing through its base: its destructor would give
// up nothing but the fields its class names.
template <class Element>
bool chartElementEndsAlone(const DML_21_2_Base* element) {
    return &typeid(*element) == &typeid(Element) && element->isSolelyOwned() && element->m_bMadeByNew &&
           XMLNodePool::KeptFor(element) && !element->m_psVal_ && !element->m_psCText_ &&
           !element->m_pUnrecognisedAttributes.Exists() && !element->m_pUnrecognisedSubTags.Exists() &&
           !element->m_pTreeHold;
}

// A value's string: one of the build's own (its block in the region) is destroyed where it is and
// its block handed back with the others; any other string is released.
void endChartValueText(Ref<String>& field, XMLNodePool::RegionRelease& blocks) {
    String* text = field.detach();
    if (!text) return;
    if (&typeid(*text) == &typeid(OpenXMLText) && text->isSolelyOwned() && XMLNodePool::KeptFor(text)) {
        static_cast<OpenXMLText*>(text)->OpenXMLText::~OpenXMLText();
        blocks.Give(text);
        return;
    }
    text->releaseOwned();
}

// A point and its value, when both are the build's own and hold nothing but the value's string,
// end here: every field their destructors would release is given up first, so the destructors
// would do nothing but hand back the blocks, which the caller's release does for all the points
// at once. A cache of many thousands of points otherwise runs three chains of virtual
// destructors and three frees for each of them. False, with nothing done, for any other point.
// The path below gives up by hand exactly the fields these classes hold today: a field added to
// a point or a value must be given up there too, and these stop the build until it is.
static_assert(sizeof(DML_21_2_pt_Numeric) == sizeof(DML_21_2_Base) + 3 * sizeof(void*));
static_assert(sizeof(DML_21_2_pt_String) == sizeof(DML_21_2_Base) + 2 * sizeof(void*));
static_assert(sizeof(DML_21_2_v_Numeric) == sizeof(DML_21_2_Base) + sizeof(void*));
static_assert(sizeof(DML_21_2_v_Text) == sizeof(DML_21_2_Base) + sizeof(void*));

template <class Point, class Value>
bool endChartPoint(DML_21_2_Base* base, Ref<Value> Point::*valueField, XMLNodePool::RegionRelease& blocks) {
    if (!chartElementEndsAlone<Point>(base)) return false;
    auto* point = static_cast<Point*>(base);
    if constexpr (requires { point->m_psFormatCode; }) {
        if (point->m_psFormatCode) return false;
    }
    Value* value = ((*point).*valueField).get();
    if (value && !chartElementEndsAlone<Value>(value)) return false;
    if (value) {
        endChartValueText(value->m_psV, blocks);
        ((*point).*valueField).detach();
        blocks.Give(value);
    }
    blocks.Give(point);
    return true;
}
#endif

template <class Element>
void releaseChartPoints(std::vector<Ref<Element>>& points) {
    const OpenXMLOwnedRelease release;
#ifndef TSR_MEMORY_CHECKED
    XMLNodePool::RegionRelease blocks;
    for (Ref<Element>& item : points) {
        DML_21_2_Base* point = item.get();
        if (!point) continue;
        if (endChartPoint(point, &DML_21_2_pt_Numeric::m_pV_Numeric, blocks) ||
            endChartPoint(point, &DML_21_2_pt_String::m_pV_Text, blocks)) {
            item.detach();
            continue;
        }
        release(item);
    }
#else
    release(points);
#endif
}

}  // namespace

void ChartElementParse::ReleasePoints(std::vector<Ref<DML_21_2_Base>>& points) { releaseChartPoints(points); }
void ChartElementParse::ReleasePoints(std::vector<Ref<DML_21_2_pt_Numeric>>& points) { releaseChartPoints(points); }
void ChartElementParse::ReleasePoints(std::vector<Ref<DML_21_2_pt_String>>& points) { releaseChartPoints(points); }

// --- the chart space ----------------------------------------------------------------------

Ref<DML_21_2_chartSpace> DML_21_2_chartSpace::ParseChartSpace(XMLTag* tag, Object* context) {
    Ref<DML_21_2_chartSpace> element = make<DML_21_2_chartSpace>(tag);
    // The tree's elements point at tags below this one: holding it keeps them once the parsed
    // document is released.
    element->m_pParsedRootTag_ = Ref<XMLTag>(tag);
    const OpenXMLTreeParse treeParse(tag);
    const ChartCategoryTexts categoryTexts;
    ChartElementParse::Walk(*element, tag, context);
    return element;
}

Ref<XMLDocument> DML_21_2_chartSpace::CreateXMLDocument() {
    auto document = make<XMLDocument>();
    OpenXMLHelper::SetupXMLHeaderTag(document->GetHeaderTag());
    XMLTag* root = document->GetRootTag();
    root->SetName(String::literal(u"c:chartSpace"));
    root->AddAttribute(String::literal(u"xmlns:c").get(),
                       String::literal(u"http://schemas.openxmlformats.org/drawingml/2006/chart").get());
    root->AddAttribute(String::literal(u"xmlns:a").get(),
                       String::literal(u"http://schemas.openxmlformats.org/drawingml/2006/main").get());
    root->AddAttribute(String::literal(u"xmlns:r").get(),
                       String::literal(u"http://schemas.openxmlformats.org/officeDocument/2006/relationships").get());
    m_pXMLTag = root;
    for (OpenXMLBase* child :
         {static_cast<OpenXMLBase*>(m_pDate1904.get()), static_cast<OpenXMLBase*>(m_pLang.get()),
          static_cast<OpenXMLBase*>(m_pStyle.get()), static_cast<OpenXMLBase*>(m_pChart_.get()),
          static_cast<OpenXMLBase*>(m_pExternalData.get()), static_cast<OpenXMLBase*>(m_pClrMapOvr.get()),
          static_cast<OpenXMLBase*>(m_pExtLst.get()), static_cast<OpenXMLBase*>(m_pPivotSource.get()),
          static_cast<OpenXMLBase*>(m_pPrintSettings.get()), static_cast<OpenXMLBase*>(m_pProtection.get()),
          static_cast<OpenXMLBase*>(m_pRoundedCorners.get()), static_cast<OpenXMLBase*>(m_pSpPr.get()),
          static_cast<OpenXMLBase*>(m_pTxPr.get()), static_cast<OpenXMLBase*>(m_pUserShapes_Ref.get())}) {
        ChartElementParse::WriteChild(child, root);
    }
    return document;
}

void DML_21_2_chart_::CreateXMLTag(XMLTag* parent) {
    m_pXMLTag = ChartElementParse::CreateTag(u"c:chart", parent);
    if (!m_pXMLTag) return;
    for (OpenXMLBase* child :
         {static_cast<OpenXMLBase*>(m_pPlotArea.get()), static_cast<OpenXMLBase*>(m_pLegend.get()),
          static_cast<OpenXMLBase*>(m_pPlotVisOnly.get()), static_cast<OpenXMLBase*>(m_pDispBlanksAs.get()),
          static_cast<OpenXMLBase*>(m_pAutoTitleDeleted.get()), static_cast<OpenXMLBase*>(m_pBackWall.get()),
          static_cast<OpenXMLBase*>(m_pExtLst.get()), static_cast<OpenXMLBase*>(m_pFloor.get()),
          static_cast<OpenXMLBase*>(m_pPivotFmts.get()), static_cast<OpenXMLBase*>(m_pShowDLblsOverMax.get()),
          static_cast<OpenXMLBase*>(m_pSideWall.get()), static_cast<OpenXMLBase*>(m_pTitle.get()),
          static_cast<OpenXMLBase*>(m_pView3D.get())}) {
        ChartElementParse::WriteChild(child, m_pXMLTag);
    }
}

void DML_21_2_externalData::CreateXMLTag(XMLTag* parent) {
    m_pXMLTag = ChartElementParse::CreateTag(u"c:externalData", parent);
    if (!m_pXMLTag) return;
    // The tree writes attribute values as stored: the id is encoded so that any text stays XML.
    const Ref<String> id = m_psId ? RirizoReruzu::XMLEncodeWithAutoRelease(m_psId.get(), true) : nullptr;
    m_pXMLTag->AddAttribute(String::literal(u"r:id").get(), id.get());
    ChartElementParse::WriteChild(m_pAutoUpdate.get(), m_pXMLTag);
}

// --- data references and caches -------------------------------------------------------------

Ref<String> DML_21_2_strRef::GetString() const {
    if (!m_pStrCache) return nullptr;
    if (m_pStrCache->m_pPts_.empty()) {
        // Parsed for the chart model, the points stayed in the tree.
        const XMLTag* cache = m_pStrCache->m_pXMLTag;
        uint32_t index = 0;
        XMLTag* value = nullptr;
        for (uint32_t i = 0; cache && i < cache->GetSubTagCount(); ++i)
            if (ChartElementParse::PointOfTag(cache->GetSubTag(i), &index, &value)) return OpenXMLTagText(value);
        return nullptr;
    }
    const auto* point = static_cast<const DML_21_2_pt_String*>(m_pStrCache->m_pPts_.front().get());
    if (!point || !point->m_pV_Text || !point->m_pV_Text->m_psV) return nullptr;
    return point->m_pV_Text->m_psV;
}

void DML_21_2_strRef::CreateXMLTag(XMLTag* parent) {
    m_pXMLTag = ChartElementParse::CreateTag(u"c:strRef", parent);
    if (!m_pXMLTag) return;
    ChartElementParse::WriteChild(m_pExtLst.get(), m_pXMLTag);
    ChartElementParse::WriteChild(m_pF.get(), m_pXMLTag);
    ChartElementParse::WriteChild(m_pStrCache.get(), m_pXMLTag);
}

void DML_21_2_cache_Base::SetupXMLTag() {
    ChartElementParse::WriteChild(m_pExtLst_.get(), m_pXMLTag);
    ChartElementParse::WriteChild(m_pPtCount_.get(), m_pXMLTag);
    for (const Ref<DML_21_2_Base>& point : m_pPts_) ChartElementParse::WriteChild(point.get(), m_pXMLTag);
}

Ref<DML_21_2_strCache> DML_21_2_strCache::ParseStrCache(XMLTag* tag, Object* context) {
    Ref<DML_21_2_strCache> element = MakeOpenXMLElement<DML_21_2_strCache>(tag);
    // Points left in the tree make no strings to share.
    if (ChartElementParse::PointsLeftInTreeScope::Active()) {
        ChartElementParse::Walk(*element, tag, context);
        return element;
    }
    {
        const ChartCategoryTexts::Filling filling(element.get());
        ChartElementParse::Walk(*element, tag, context);
    }
    return element;
}

void DML_21_2_strCache::CreateXMLTag(XMLTag* parent) {
    m_pXMLTag = ChartElementParse::CreateTag(u"c:strCache", parent);
    if (m_pXMLTag) SetupXMLTag();
}

Ref<DML_21_2_pt_Numeric> DML_21_2_pt_Numeric::ParsePt_Numeric(XMLTag* tag, Object* context) {
    return parseChartPoint(tag, context, &DML_21_2_pt_Numeric::m_pV_Numeric, &DML_21_2_v_Numeric::ParseV_Numeric);
}

Ref<DML_21_2_pt_String> DML_21_2_pt_String::ParsePt_String(XMLTag* tag, Object* context) {
    return parseChartPoint(tag, context, &DML_21_2_pt_String::m_pV_Text, &DML_21_2_v_Text::ParseV_Text);
}

void DML_21_2_pt_String::CreateXMLTag(XMLTag* parent) {
    m_pXMLTag = ChartElementParse::CreateTag(u"c:pt", parent);
    if (!m_pXMLTag) return;
    m_pXMLTag->AddAttribute(String::literal(u"idx").get(),
                            OpenXMLHelper::StringFromNumber(static_cast<int32_t>(m_uiIdx)).get());
    ChartElementParse::WriteChild(m_pV_Text.get(), m_pXMLTag);
}

// --- titles, legend and layout ------------------------------------------------------------

// Their children stay in the source tag, which the readers search while the document lives.
Ref<DML_21_2_spPr> DML_21_2_spPr::ParseSpPr(XMLTag* tag, Object*) { return make<DML_21_2_spPr>(tag); }
Ref<DML_21_2_txPr> DML_21_2_txPr::ParseTxPr(XMLTag* tag, Object*) { return make<DML_21_2_txPr>(tag); }

void DML_21_2_layout::CreateXMLTag(XMLTag* parent) {
    m_pXMLTag = ChartElementParse::CreateTag(u"c:layout", parent);
    if (!m_pXMLTag) return;
    ChartElementParse::WriteChild(m_pExtLst.get(), m_pXMLTag);
    ChartElementParse::WriteChild(m_pManualLayout.get(), m_pXMLTag);
}

void DML_21_2_legend::CreateXMLTag(XMLTag* parent) {
    m_pXMLTag = ChartElementParse::CreateTag(u"c:legend", parent);
    if (!m_pXMLTag) return;
    for (OpenXMLBase* child :
         {static_cast<OpenXMLBase*>(m_pLegendPos.get()), static_cast<OpenXMLBase*>(m_pExtLst.get()),
          static_cast<OpenXMLBase*>(m_pLayout.get()), static_cast<OpenXMLBase*>(m_pLegendEntry.get()),
          static_cast<OpenXMLBase*>(m_pOverlay.get()), static_cast<OpenXMLBase*>(m_pSpPr.get()),
          static_cast<OpenXMLBase*>(m_pTxPr.get())}) {
        ChartElementParse::WriteChild(child, m_pXMLTag);
    }
}

}  // namespace tsr
