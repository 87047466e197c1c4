/*
 * Adds up what a slide holds that its drawing leaves out: diagrams without shapes, embedded
 * objects without a preview picture, media clips, and other content of kinds not drawn. The
 * counter is built once from a deck, gathering the ids of external objects from the binary
 * document's records into two sets, and is then asked slide by slide. Each slide gets two walks
 * that add to the same totals: one over the model's objects, matched against those ids, and one
 * over the slide's XML shape tree. The XML walk relies on a set of elements the model already has
 * pictures for, so that set has to be filled first.
 */
#include "engine/formats/SlideLeftOut.h"

#include <optional>
#include <string_view>
#include <unordered_set>

#include "engine/containers/XMLTag.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTExObjRecords.h"
#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"

namespace tsr {
namespace {

using OpenXMLHelper::findChildByLocalName;
using OpenXMLHelper::tagLocalNameView;

// An element anywhere below the tag, within a few levels (a picture's media element sits in its
// properties' extension list).
bool holdsNamed(const XMLTag* tag, std::u16string_view local, int depth) {
    // The depth counts levels below the tag and drops by one per call. With 3, a media element at
    // nvPr > extLst > ext > media is still found, being the third level down; one level deeper
    // would be missed. A null tag or a depth of 0 gives false.
    for (uint32_t i = 0; tag && depth > 0 && i < tag->GetSubTagCount(); ++i) {
        const XMLTag* child = tag->GetSubTag(i);
        if (tagLocalNameView(child) == local || holdsNamed(child, local, depth - 1)) return true;
    }
    return false;
}

// Bounds the recursion of the model walks and the XML walk alike, so deeply nested groups in a
// file cannot exhaust the stack. What lies below this depth is not counted.
constexpr int kMostTreeDepth = 64;

// A graphic frame's content the reader draws: a table, a chart, a diagram (counted from the
// model, which knows whether its drawing was read), or an embedded object whose fallback holds a
// picture. An embedded object without one is named as such; anything else as a kind not drawn.
void countGraphicFrame(const XMLTag* frame, SlideLeftOut& leftOut, const std::unordered_set<const XMLTag*>& drawn) {
    // A frame the reader made a picture of (an embedded object's preview its page's legacy drawing
    // names) is drawn.
    if (drawn.count(frame)) return;
    const XMLTag* data = findChildByLocalName(findChildByLocalName(frame, u"graphic"), u"graphicData");
    if (findChildByLocalName(data, u"tbl") || findChildByLocalName(data, u"chart") ||
        findChildByLocalName(data, u"relIds"))
        return;
    // The newer form of an embedded object holds its preview as a picture of its own.
    if (findChildByLocalName(findChildByLocalName(data, u"oleObj"), u"pic")) return;
    if (const XMLTag* alternate = findChildByLocalName(data, u"AlternateContent")) {
        if (findChildByLocalName(findChildByLocalName(findChildByLocalName(alternate, u"Fallback"), u"oleObj"), u"pic"))
            return;
        // A depth of 2 reaches an oleObj inside either branch, as in AlternateContent > Choice >
        // oleObj. The increment applies to whichever counter the condition selects, so a frame
        // adds one to exactly one of them.
        ++(holdsNamed(alternate, u"oleObj", 2) ? leftOut.olePreviews : leftOut.other);
        return;
    }
    ++(findChildByLocalName(data, u"oleObj") ? leftOut.olePreviews : leftOut.other);
}

// Groups are entered with one level less. Ordinary shapes match no branch and add nothing, since
// only frames, pictures and content parts can be left out here.
void countShapeTree(const XMLTag* tree, SlideLeftOut& leftOut, const std::unordered_set<const XMLTag*>& drawn,
                    int depth) {
    if (depth <= 0) return;
    for (uint32_t i = 0; tree && i < tree->GetSubTagCount(); ++i) {
        const XMLTag* item = tree->GetSubTag(i);
        const std::u16string_view name = tagLocalNameView(item);
        if (name == u"grpSp") countShapeTree(item, leftOut, drawn, depth - 1);
        else if (name == u"graphicFrame") countGraphicFrame(item, leftOut, drawn);
        else if (name == u"pic") {
            const XMLTag* properties = findChildByLocalName(findChildByLocalName(item, u"nvPicPr"), u"nvPr");
            // A picture may carry both a videoFile and a media extension for the same clip; the
            // break after the first match keeps it at one. The picture counts as media even when
            // its still image is drawn.
            for (const char16_t* clip :
                 {u"videoFile", u"audioFile", u"wavAudioFile", u"quickTimeFile", u"audioCd", u"media"}) {
                if (!holdsNamed(properties, clip, 3)) continue;
                ++leftOut.media;
                break;
            }
        } else if (name == u"contentPart") ++leftOut.other;
    }
}


}  // namespace

// Without a binary document or its external object list both sets stay empty, and the model walk
// can then add only diagrams.
SlideLeftOutCounter::SlideLeftOutCounter(PresentationDocument* deck) {
    const DocumentContainer* document = deck && deck->m_pPPTInfo ? deck->m_pPPTInfo->GetDocumentContainer() : nullptr;
    if (!document || !document->exObjList) return;
    for (const Ref<ExObjListSubContainer>& child : document->exObjList->rgChildRec) {
        Object* item = child ? child->m_pContainedItem_.get() : nullptr;
        const ExMediaAtom* media = nullptr;
        const ExOleObjAtom* embedded = nullptr;
        // Embedded, linked and control objects all go by their exOleObjAtom and are treated alike
        // later. An item sets at most one of the two pointers, so its id enters at most one set.
        if (auto* c = cast<ExOleEmbedContainer>(item)) embedded = c->exOleObjAtom.get();
        else if (auto* c = cast<ExOleLinkContainer>(item)) embedded = c->exOleObjAtom.get();
        else if (auto* c = cast<ExControlContainer>(item)) embedded = c->exOleObjAtom.get();
        else if (auto* c = cast<ExAviMovieContainer>(item))
            media = c->exVideo ? c->exVideo->exMediaAtom.get() : nullptr;
        else if (auto* c = cast<ExMCIMovieContainer>(item))
            media = c->exVideo ? c->exVideo->exMediaAtom.get() : nullptr;
        else if (auto* c = cast<ExMIDIAudioContainer>(item)) media = c->exMediaAtom.get();
        else if (auto* c = cast<ExCDAudioContainer>(item)) media = c->exMediaAtom.get();
        else if (auto* c = cast<ExWAVAudioEmbeddedContainer>(item)) media = c->exMedia.get();
        else if (auto* c = cast<ExWAVAudioLinkContainer>(item)) media = c->exMedia.get();
        if (embedded) m_embedded.insert(embedded->exObjId);
        if (media) m_clips.insert(media->exObjId);
    }
}

namespace {

// The external object a slide show's shape shows, by the reference its client data holds.
std::optional<uint32_t> externalObjectOf(const TessaryGraphicObjectBase* shape) {
    // A null shape, a shape without client data of this type, or one without a reference gives no
    // id, so callers may pass the result of a failed dynamic_cast.
    const OfficeArtSpContainer* container = shape ? shape->m_pShapeContainer : nullptr;
    auto* data = container ? cast<PPTOfficeArtClientData>(container->clientData.get()) : nullptr;
    if (!data || !data->exObjRefAtom) return std::nullopt;
    return data->exObjRefAtom->exObjIdRef;
}

// The elements the pictures of a page's objects were read from.
void drawnPictureElements(TessaryObjectBase* object, std::unordered_set<const XMLTag*>& drawn, int depth) {
    if (!object || depth <= 0) return;
    if (auto* group = dynamic_cast<TessaryObjectGroup*>(object)) {
        for (const Ref<TessaryObjectBase>& member : group->GetSubObjects())
            drawnPictureElements(member.get(), drawn, depth - 1);
        return;
    }
    // Only a picture that really has an image marks its element as drawn; one without leaves its
    // frame to be counted. Elements are matched by address, so the tag has to belong to the same
    // XML tree that the shape walk goes through.
    if (auto* picture = dynamic_cast<TessaryImage*>(object); picture && picture->GetImage() && picture->m_pXMLShapeTag)
        drawn.insert(picture->m_pXMLShapeTag);
}

// A diagram is settled first and its shapes are not visited: it counts once if it has none,
// otherwise not at all. Groups pass the walk on to their members, and anything else counts only
// through its external object id.
void countObjects(const TessaryObjectBase* object, const std::unordered_set<uint32_t>& embedded,
                  const std::unordered_set<uint32_t>& clips, SlideLeftOut& leftOut, int depth) {
    if (!object || depth <= 0) return;
    if (auto* diagram = dynamic_cast<const TessaryDiagram*>(object)) {
        if (!diagram->m_pShapes || diagram->m_pShapes->GetSubObjects().empty()) ++leftOut.diagrams;
        return;
    }
    if (auto* group = dynamic_cast<const TessaryObjectGroup*>(object)) {
        for (const Ref<TessaryObjectBase>& member : const_cast<TessaryObjectGroup*>(group)->GetSubObjects())
            countObjects(member.get(), embedded, clips, leftOut, depth - 1);
        return;
    }
    const std::optional<uint32_t> id = externalObjectOf(dynamic_cast<const TessaryGraphicObjectBase*>(object));
    if (!id) return;
    // A clip counts whether or not a picture stands for it, while an embedded object counts only
    // when it has no image to show.
    if (clips.count(*id)) ++leftOut.media;
    else if (embedded.count(*id)) {
        auto* picture = dynamic_cast<const TessaryImage*>(object);
        if (!picture || !picture->GetImage()) ++leftOut.olePreviews;
    }
}

}  // namespace

// Adds to the totals it is given without resetting them, so one SlideLeftOut can gather several
// slides.
void SlideLeftOutCounter::count(Slide* slide, SlideLeftOut& leftOut) const {
    if (!slide) return;
    countObjects(slide->m_pTopLevelObjects.get(), m_embedded, m_clips, leftOut, kMostTreeDepth);
    PPTXSlideBase* part = slide->m_pPPTXSlideBase;
    const XMLTag* root = part ? part->GetRootTag() : nullptr;
    std::unordered_set<const XMLTag*> drawn;
    if (slide->m_pTopLevelObjects) drawnPictureElements(slide->m_pTopLevelObjects.get(), drawn, kMostTreeDepth);
    countShapeTree(findChildByLocalName(findChildByLocalName(root, u"cSld"), u"spTree"), leftOut, drawn,
                   kMostTreeDepth);
}

}  // namespace tsr
