#include "engine/formats/pptx/PPTXHelper_OwnObjects.h"

#include <unordered_set>

#include "engine/containers/XMLTag.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryTable.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"

namespace tsr::PPTXHelper {

namespace {

// Every element of the part's shape tree: an object read from one of them is the slide's own, any
// other was copied from the layout or master.
std::unordered_set<const XMLTag*> shapeTreeElements(PPTXSlideBase* part) {
    std::unordered_set<const XMLTag*> elements;
    XMLTag* root = part ? part->GetRootTag() : nullptr;
    XMLTag* cSld = root ? root->FindSubTag(String::literal(u"p:cSld").get(), 0) : nullptr;
    XMLTag* tree = cSld ? cSld->FindSubTag(String::literal(u"p:spTree").get(), 0) : nullptr;
    std::vector<const XMLTag*> pending;
    if (tree) pending.push_back(tree);
    while (!pending.empty()) {
        const XMLTag* tag = pending.back();
        pending.pop_back();
        elements.insert(tag);
        for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) pending.push_back(tag->GetSubTag(i));
    }
    return elements;
}

const XMLTag* elementOfObject(TessaryObjectBase* object) {
    if (auto* table = cast<TessaryTable>(object)) return table->m_pXMLGraphicFrameTag;
    if (auto* group = cast<TessaryObjectGroup>(object)) return group->m_pXMLGroupTag;
    if (auto* graphic = cast<TessaryGraphicObjectBase>(object)) return graphic->m_pXMLShapeTag;
    return nullptr;
}

// A notes page's header, footer, date, number and slide picture are the page's furniture, which
// writers fill in on every page: they are not what the speaker noted.
bool isNotesPageFurniture(TessaryObjectBase* object) {
    auto* graphic = cast<TessaryGraphicObjectBase>(object);
    const XMLTag* placeholder = graphic ? OpenXMLHelper::GetShapePlaceholderTag(graphic->m_pXMLShapeTag) : nullptr;
    Ref<String> type = placeholder ? placeholder->GetUnquotedAttributeValue(String::literal(u"type").get()) : nullptr;
    if (!type) return false;
    for (const char16_t* furniture : {u"hdr", u"ftr", u"dt", u"sldNum", u"sldImg"})
        if (type->view() == furniture) return true;
    return false;
}

}  // namespace

std::vector<TessaryObjectBase*> OwnObjectsOfPage(SlideBase* page) {
    std::vector<TessaryObjectBase*> own;
    if (!page || !page->m_pTopLevelObjects) return own;
    // A slide read from a package holds copies of its layout's and master's objects; one read from
    // slide-show records holds its own alone.
    const bool isSlide = cast<Slide>(page) != nullptr && page->m_pPPTXSlideBase;
    const std::unordered_set<const XMLTag*> elements =
        isSlide ? shapeTreeElements(page->m_pPPTXSlideBase) : std::unordered_set<const XMLTag*>();
    const bool isNotesPage = cast<NotesSlide>(page) != nullptr && page->m_pPPTXSlideBase;
    for (const Ref<TessaryObjectBase>& object : page->m_pTopLevelObjects->GetSubObjects()) {
        if (isSlide && !elements.count(elementOfObject(object.get()))) continue;
        if (isNotesPage && isNotesPageFurniture(object.get())) continue;
        own.push_back(object.get());
    }
    return own;
}

}  // namespace tsr::PPTXHelper
