// The drawing objects of a slide-show drawing, made as its records are walked: one per shape
// container, in the group being built or on the page, and the text of each shape's text box.
#include "engine/formats/ppt/PPTOfficeArtTraverserImpl.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/ShapeHelper.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"
#include "engine/formats/ppt/PPTTraverser.h"
#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/formats/ppt/records/PPTShapeTagExtensions.h"
#include "engine/formats/ppt/records/PPTShapeTextRecords.h"
#include "engine/formats/ppt/records/PPTTextExceptions.h"
#include "engine/formats/ppt/records/PPTTextRecords.h"
#include "engine/formats/ppt/records/PPTTextRuns.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"
#include "engine/foundation/MapDoubleToObject.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/ooxml/OpenXMLReaderWriter_Shapes.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/undo/DocUndoAction.h"

namespace tsr {

namespace {

constexpr double kPPTMasterUnitsPerInch = 576.0;
constexpr uint32_t kPPTMaxGroupNesting = OpenXMLReaderWriter::kMaxShapeTreeGroupNesting;
constexpr uint32_t kPPTShapeTypeNil = 0x0FFF;

struct PPTShapeBounds {
    double left = 0, top = 0, right = 0, bottom = 0;
    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
};

bool pptClientAnchorBounds(const OfficeArtBase* record, PPTShapeBounds* bounds) {
    auto* anchor = dynamic_cast<const PPTOfficeArtClientAnchor*>(record);
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    if (!anchor || !anchor->clientAnchorData || !anchor->clientAnchorData->GetRect(&left, &top, &right, &bottom))
        return false;
    *bounds = {left / kPPTMasterUnitsPerInch, top / kPPTMasterUnitsPerInch, right / kPPTMasterUnitsPerInch,
               bottom / kPPTMasterUnitsPerInch};
    return true;
}

// A shape in a group is placed by its child anchor, in the group's own space.
PPTShapeBounds pptChildAnchorBounds(const OfficeArtChildAnchor* anchor, TessaryObjectGroup* group) {
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    PPTOfficeArtSpContainer::GetClientMasterUnitsFromChildAnchor(anchor, group, &left, &right, &top, &bottom);
    return {left / kPPTMasterUnitsPerInch, top / kPPTMasterUnitsPerInch, right / kPPTMasterUnitsPerInch,
            bottom / kPPTMasterUnitsPerInch};
}

// The open group containers around the record being visited: the nesting of the group a shape
// container's shapes belong to.
uint32_t pptOpenGroupContainers(const std::vector<Object*>& stack) {
    uint32_t count = 0;
    for (Object* record : stack)
        if (dynamic_cast<OfficeArtSpgrContainer*>(record)) ++count;
    return count;
}

// The drawing's own shape, after its group, is the page's background slot. One not flagged as the
// background is read as a drawn object too, and as it is drawn behind the group's shapes it is the
// page's first object: read after them, the shapes the model adds would stand in front of it while
// the records add them inside the group, behind it, and a save would read back in another order.
bool pptIsUnflaggedDrawingShape(const std::vector<Object*>& stack, const OfficeArtSpContainer* container) {
    auto* drawing = stack.empty() ? nullptr : dynamic_cast<OfficeArtDgContainer*>(stack.back());
    return drawing && drawing->shape.get() == container && !(container->shapeProp && container->shapeProp->fBackground);
}

void pptMoveToBack(TessaryObjectGroup* owner, TessaryObjectBase* object) {
    auto& members = owner->m_pSubObjects;
    auto it = std::find_if(members.begin(), members.end(), [&](const auto& member) { return member.get() == object; });
    if (it != members.end()) std::rotate(members.begin(), it, it + 1);
}

// The drawing object of an OfficeArt shape type, made by the owner group's factory; none for a
// value that is no shape type.
// A slide show's shape whose fill booleans do not say otherwise is filled (the drawing group's
// defaults, which say it is not, are those of shapes the author adds): lines, arcs, connectors and
// brackets, which have no inside, freeforms, whose paths may be open, and picture frames, whose
// pictures show what lies under their clear parts, are not.
bool pptFilledUnlessSaid(uint32_t shapeType) {
    switch (shapeType) {
        case 0:
        case 19:
        case 20:
        case 32:
        case 33:
        case 34:
        case 35:
        case 36:
        case 37:
        case 38:
        case 39:
        case 40:
        case 75:
        case 85:
        case 86:
        case 87:
        case 88:
        case 185:
        case 186:
        case kPPTShapeTypeNil: return false;
        default: return true;
    }
}

TessaryGraphicObjectBase* pptNewDrawingObject(TessaryObjectGroup* owner, uint32_t shapeType, const PPTShapeBounds& b) {
    switch (shapeType) {
        case 1:
        case 2:
        case 202:
        // A shape of no type (msosptNil) has no outline of its own; what it shows is its text, as
        // a text box's (some writers keep a slide's title so).
        case kPPTShapeTypeNil: {
            QuilletRectangle* rectangle = owner->NewRectangle(b.left, b.top, b.right, b.bottom);
            rectangle->SetTextBox_(shapeType == 202 || shapeType == kPPTShapeTypeNil);
            // A rounded rectangle without an adjust value of its own rounds its corners by the
            // shape's default, a sixth of its shorter side (3600 of 21600); its value, read with
            // its properties, replaces it.
            if (shapeType == 2) rectangle->SetCornerRadiusRatio_(true, 3600.0 / 21600.0);
            return rectangle;
        }
        case 3: return owner->NewEllipse(b.left, b.top, b.right, b.bottom);
        case 4: return owner->NewPolygon(b.left, b.top, b.right, b.bottom, 4);
        case 56: return owner->NewPolygon(b.left, b.top, b.right, b.bottom, 5);
        case 9: return owner->NewPolygon(b.left, b.top, b.right, b.bottom, 6);
        case 10: return owner->NewPolygon(b.left, b.top, b.right, b.bottom, 8);
        case 5: return owner->NewIsoscelesTriangle(b.left, b.top, b.right, b.bottom);
        case 6: return owner->NewRightAngledTriangle(b.left, b.top, b.right, b.bottom, true);
        case 20:
        case 32: return owner->NewLine(b.left, b.top, b.right, b.bottom);
        case 33:
        case 34:
        case 35:
        case 36: {
            TessaryLine* line = owner->NewLine(b.left, b.top, b.right, b.bottom);
            line->SetConnectorType_(2);
            if (shapeType == 34) line->SetConnectionPoint_(0.5);
            return line;
        }
        case 37:
        case 38:
        case 39:
        case 40: {
            TessaryLine* line = owner->NewLine(b.left, b.top, b.right, b.bottom);
            line->SetConnectorType_(1);
            return line;
        }
        case 75: return owner->NewImage(b.left, b.top, b.Width(), b.Height());
        default: break;
    }
    if (shapeType > 202) return nullptr;
    Ref<String> preset = OfficeDocumentHelper::PrstFromMSOSPT(int32_t(shapeType));
    return owner->NewComplexShape_(b.left, b.top, b.Width(), b.Height(), preset.get());
}

// The master placeholder type a slide's placeholder of this type takes after: titles the master's
// title (a centred title the title master's own where it has one), every text body the master's
// body (a subtitle the title master's subtitle first); 0 for none.
std::pair<int32_t, int32_t> pptMasterPlaceholderTypes(int32_t slideType) {
    switch (slideType) {
        case 0x0D:
        case 0x11: return {0x01, 0};
        case 0x0F: return {0x03, 0x01};
        case 0x10: return {0x04, 0x02};
        case 0x0E:
        case 0x12:
        case 0x13: return {0x02, 0};
        default: return {0, 0};
    }
}

// The first shape in the group or its groups (the page's shapes sit in its drawing's own group)
// whose placeholder is of the type.
TessaryGraphicObjectBase* pptFindPlaceholder(TessaryObjectGroup* group, int32_t type, uint32_t depth) {
    if (!group || depth > kPPTMaxGroupNesting) return nullptr;
    for (const Ref<TessaryObjectBase>& member : group->GetSubObjects()) {
        if (auto* inner = cast<TessaryObjectGroup>(member.get())) {
            if (TessaryGraphicObjectBase* found = pptFindPlaceholder(inner, type, depth + 1)) return found;
            continue;
        }
        auto* candidate = cast<TessaryGraphicObjectBase>(member.get());
        auto* theirs = candidate ? cast<PlaceholderAtom>(candidate->m_pCookie) : nullptr;
        if (theirs && theirs->placementId == type) return candidate;
    }
    return nullptr;
}

// A slide's placeholder whose own properties leave out its text's anchoring, margins or wrapping
// takes them from the master's placeholder of its kind, as the slide show draws it: a title the master
// anchors in the middle otherwise stood at the top of its box.
void pptInheritMasterTextPlacement(TessaryGraphicObjectBase* shape, SlideBase* slide) {
    auto* atom = cast<PlaceholderAtom>(shape->m_pCookie);
    SlideBase* master = slide && !cast<MasterSlideBase>(slide) ? slide->GetMasterSlide() : nullptr;
    if (!atom || !master || !master->m_pTopLevelObjects) return;
    const auto [first, second] = pptMasterPlaceholderTypes(atom->placementId);
    if (!first) return;
    TessaryGraphicObjectBase* model = nullptr;
    for (int32_t wanted : {first, second})
        if (wanted && !model) model = pptFindPlaceholder(master->m_pTopLevelObjects.get(), wanted, 0);
    Ref<TessaryDocumentObject> from = model ? model->GetEmbeddedText(false) : nullptr;
    if (!from) return;
    OfficeArtSpContainer* container = shape->m_pShapeContainer;
    const OfficeArtFOPT* own = container ? container->shapePrimaryOptions.get() : nullptr;
    const auto ownHas = [&](uint16_t id) { return own && own->GetProperty(id); };
    TessaryDocumentObject* text = shape->GetEmbeddedText(true).get();
    if (!ownHas(0x087)) text->SetTextAlignment_(from->GetTextAlignment());
    if (!ownHas(0x081)) text->SetLeftInset_(from->GetLeftInset());
    if (!ownHas(0x082)) text->SetTopInset_(from->GetTopInset());
    if (!ownHas(0x083)) text->SetRightInset_(from->GetRightInset());
    if (!ownHas(0x084)) text->SetBottomInset_(from->GetBottomInset());
    if (!ownHas(0x085)) text->SetWrapText_(from->GetWrapText());
}

// The text atoms of a text box: the last of each kind, or the slide list's where the box refers
// to text kept there. The ruler is always the box's own.
struct PPTTextAtoms {
    TextHeaderAtom* header = nullptr;
    TextCharsAtom* chars = nullptr;
    TextBytesAtom* bytes = nullptr;
    StyleTextPropAtom* style = nullptr;
    const TextRuler* ruler = nullptr;
};

PPTTextAtoms pptCollectTextAtoms(PPTOfficeArtClientTextbox* textbox, PPTTraverser* traverser) {
    PPTTextAtoms atoms;
    for (const Ref<TextClientDataSubContainerOrAtom>& child : textbox->rgChildRec_) {
        MSOfficeRecordBase* item = child ? child->m_pContainedItem_.get() : nullptr;
        if (auto* header = cast<TextHeaderAtom>(item)) atoms.header = header;
        else if (auto* chars = cast<TextCharsAtom>(item)) atoms.chars = chars;
        else if (auto* bytes = cast<TextBytesAtom>(item)) atoms.bytes = bytes;
        else if (auto* style = cast<StyleTextPropAtom>(item)) atoms.style = style;
        else if (auto* ruler = cast<TextRulerAtom>(item)) atoms.ruler = ruler->textRuler.get();
        else if (auto* reference = cast<OutlineTextRefAtom>(item)) {
            ObjectRef chars, bytes, style;
            if (TextHeaderAtom* header = PPTHelper::GetTextAtomsByRef(traverser, reference, &chars, &bytes, &style)) {
                atoms.header = header;
                atoms.chars = cast<TextCharsAtom>(chars.Object());
                atoms.bytes = cast<TextBytesAtom>(bytes.Object());
                atoms.style = cast<StyleTextPropAtom>(style.Object());
            }
        }
    }
    return atoms;
}

bool pptParagraphEndsEmpty(Paragraph1* paragraph) {
    const uint32_t count = paragraph->GetObjectCount();
    if (count == 0) return true;
    auto* run = dynamic_cast<TextRun*>(paragraph->GetObject(count - 1));
    return run && run->GetTextLength() == 0;
}

// A paragraph whose first character run points at ninth-version properties that number it takes
// their scheme and first number.
void pptApplyNumbering(Paragraph1* paragraph, const TextCFRun* characterRun, StyleTextProp9Atom* numbering) {
    // A run that writes no style points at the first properties.
    const CFStyle* fontStyle = characterRun && characterRun->cf ? characterRun->cf->fontStyle.get() : nullptr;
    const uint32_t index = fontStyle ? fontStyle->pp9rt : 0;
    if (!numbering || index >= numbering->rgStyleTextProp9.size()) return;
    const StyleTextProp9* properties = numbering->rgStyleTextProp9[index].get();
    const TextPFException9* pf9 = properties ? properties->pf9.get() : nullptr;
    if (!pf9 || !pf9->fBulletHasAutoNumber || !*pf9->fBulletHasAutoNumber || !pf9->bulletAutoNumberScheme) return;
    ParagraphStyle1* style = paragraph->GetOrCreateParagraphStyle();
    bool list = false;
    if (!style->GetList(&list) || !list) return;
    style->SetNumbered_(true);
    style->GetListInfo()->SetNumberScheme_(pf9->bulletAutoNumberScheme->scheme);
    style->SetNumber_(uint32_t(std::max<int16_t>(pf9->bulletAutoNumberScheme->startNum, 1)));
}

// Where the text box's slide-number fields and its date-and-time fields (of the slide's format,
// of one of their own, of a pattern) stand in its text, in no order.
struct PPTFieldPositions {
    std::vector<uint64_t> slideNumbers, dates;
};

PPTFieldPositions pptFieldPositions(PPTOfficeArtClientTextbox* textbox) {
    PPTFieldPositions positions;
    for (const Ref<TextClientDataSubContainerOrAtom>& child : textbox->rgChildRec_) {
        Object* item = child ? child->m_pContainedItem_.get() : nullptr;
        if (auto* field = cast<SlideNumberMCAtom>(item); field && field->position >= 0)
            positions.slideNumbers.push_back(uint64_t(field->position));
        int32_t date = -1;
        if (auto* generic = cast<GenericDateMCAtom>(item)) date = generic->position;
        else if (auto* own = cast<DateTimeMCAtom>(item)) date = own->position;
        else if (auto* pattern = cast<RTFDateTimeMCAtom>(item)) date = pattern->position;
        if (date >= 0) positions.dates.push_back(uint64_t(date));
    }
    return positions;
}

// The paragraphs and runs of a text from its style atom's runs. The character runs are walked
// as far as the text and the one character the runs cover beyond it: a count from the file may
// claim far more. The character of a slide-number field becomes a run of its own, marked as the
// field; so does that of a date-and-time field.
void pptBuildStyledText(int32_t textType, Document1* document, std::u16string_view text, StyleTextPropAtom* style,
                        const TextRuler* ruler, PPTTraverser* lookUps, const PPTFieldPositions& fields,
                        StyleTextProp9Atom* numbering) {
    const std::vector<uint64_t>& slideNumberFields = fields.slideNumbers;
    const uint64_t walkEnd = uint64_t(text.size()) + 1;
    size_t nextParagraphRun = 0;
    TextPFRun* paragraphRun = nullptr;
    ObjectRef paragraphRef, runRef;
    bool noBullet = false;
    uint64_t index = 0;
    for (const Ref<TextCFRun>& characterRun : style->rgTextCFRun) {
        if (index >= walkEnd) break;
        const uint64_t runEnd = std::min(index + (characterRun ? characterRun->count : 0), walkEnd);
        runRef.ReleaseRef();
        for (; index < runEnd; ++index) {
            const uint64_t paragraphEnd = paragraphRun ? uint64_t(paragraphRun->m_ulStart) + paragraphRun->count : 0;
            if (index == paragraphEnd) {
                paragraphRun = nextParagraphRun < style->rgTextPFRun.size()
                                   ? style->rgTextPFRun[nextParagraphRun++].get()
                                   : nullptr;
                PPTOfficeArtClientTextbox::ResetParagraph(&paragraphRef, &runRef, false);
                noBullet = false;
            }
            if (paragraphRef.RefIsNull()) {
                Paragraph1* paragraph =
                    PPTOfficeArtClientTextbox::CreateParagraph(textType, document, ruler, paragraphRun, lookUps, true);
                if (noBullet) paragraph->GetOrCreateParagraphStyle()->SetList_(false);
                else pptApplyNumbering(paragraph, characterRun.get(), numbering);
                paragraphRef.SetRef(Ref<Object>(paragraph));
                TextRun* first = PPTHelper::CreateTextRun(textType, paragraph, characterRun.get(), lookUps);
                runRef.SetRef(Ref<Object>(first));
                double size = 0;
                if (CharacterStyle* characters = first ? first->GetCharacterStyle() : nullptr;
                    characters && characters->GetFontSize(&size))
                    PPTOfficeArtClientTextbox::SetupParagraphSpacing(paragraph, textType, paragraphRun, lookUps, size,
                                                                     true);
                noBullet = false;
            }
            const char16_t unit = index < text.size() ? text[size_t(index)] : 0;
            if (unit == 0x0D || unit == 0x0A) {
                // A paragraph keeps its space after, as LibreOffice shows it between paragraphs.
                PPTOfficeArtClientTextbox::ResetParagraph(&paragraphRef, &runRef, false);
            } else if (unit == 0x0B) {
                // A line break inside a bulleted paragraph: what follows carries no bullet.
                PPTOfficeArtClientTextbox::ResetParagraph(&paragraphRef, &runRef, true);
                noBullet = true;
            } else {
                const bool number = unit != 0 && std::find(slideNumberFields.begin(), slideNumberFields.end(), index) !=
                                                     slideNumberFields.end();
                const bool date =
                    unit != 0 && std::find(fields.dates.begin(), fields.dates.end(), index) != fields.dates.end();
                const bool field = number || date;
                auto* current = cast<TextRun>(runRef.Object());
                if (runRef.RefIsNull() || (field && current && current->GetTextLength() > 0)) {
                    auto* paragraph = cast<Paragraph1>(paragraphRef.Object());
                    runRef.SetRef(
                        Ref<Object>(PPTHelper::CreateTextRun(textType, paragraph, characterRun.get(), lookUps)));
                }
                auto* run = cast<TextRun>(runRef.Object());
                if (unit != 0 && run) run->AppendChar(unit);
                if (field && run) {
                    run->m_bSlideNumberField_ = number;
                    run->m_bDateTimeField_ = date && !number;
                    runRef.ReleaseRef();
                }
            }
        }
    }
    auto* last = cast<Paragraph1>(paragraphRef.Object());
    if (last && pptParagraphEndsEmpty(last)) {
        ParagraphStyle1* paragraphStyle = last->GetOrCreateParagraphStyle();
        paragraphStyle->SetList_(false);
        paragraphStyle->SetIndentLevel_(0);
    }
}

// A shape in a group keeps its box turned by a quarter where its rotation says so, as a shape on
// the page does (and as the edits write it): the box is turned back once the rotation, which the
// records give before the anchor, is known. A shape that also has a client anchor is placed by
// that one.
void pptPlaceFromChildAnchor(PPTTraverser* parent, const OfficeArtChildAnchor* anchor) {
    TessaryGraphicObjectBase* shape = parent ? parent->GetCurrentShape() : nullptr;
    if (!shape || !shape->m_pShapeContainer || shape->m_pShapeContainer->childAnchor.get() != anchor ||
        shape->m_pShapeContainer->clientAnchor)
        return;
    PPTShapeBounds bounds = pptChildAnchorBounds(anchor, parent->GetCurrentGroup());
    double left = bounds.left, top = bounds.top, width = bounds.Width(), height = bounds.Height();
    double angle = shape->m_dRotation;
    if (!ShapeHelper::LocationNeedsAdjusting(angle)) return;
    ShapeHelper::RotatedToActualLocation(shape->m_dRotation, &left, &top, width, height);
    shape->SetPosition_(left, top);
    shape->SetEnd_(left + width, top + height);
}

}  // namespace

PPTTraverser* PPTOfficeArtTraverserImpl::reader() const { return dynamic_cast<PPTTraverser*>(m_pParentTraverser); }

void PPTOfficeArtTraverserImpl::RecordStart(Object* record) {
    if (auto* container = dynamic_cast<PPTOfficeArtSpContainer*>(record)) HandlePPTOfficeArtSpContainerStart(container);
    else if (auto* anchor = dynamic_cast<PPTOfficeArtClientAnchor*>(record))
        HandlePPTOfficeArtClientAnchorStart(anchor);
    else if (auto* child = dynamic_cast<OfficeArtChildAnchor*>(record)) pptPlaceFromChildAnchor(reader(), child);
    PPTOfficeArtTraverser::RecordStart(record);
}

void PPTOfficeArtTraverserImpl::RecordEnd(Object* record) {
    PPTTraverser* parent = reader();
    if (auto* group = dynamic_cast<PPTOfficeArtSpgrContainer*>(record)) {
        // Only the group this container opened is closed: one too deep, or a container whose
        // first shape made no group, opened none.
        OfficeArtBase* first =
            !group->rgfb.empty() && group->rgfb.front() ? group->rgfb.front()->m_pContainedObject_.get() : nullptr;
        if (parent && !parent->m_pGroupStack.empty() && first &&
            parent->m_pGroupStack.back()->m_pShapeContainer == first)
            parent->PopGroupFromStack();
    } else if (auto* clientData = dynamic_cast<PPTOfficeArtClientData*>(record)) {
        if (TessaryGraphicObjectBase* shape = parent ? parent->GetCurrentShape() : nullptr) {
            shape->m_pCookie = clientData->placeholderAtom.get();
            pptInheritMasterTextPlacement(shape, parent->GetCurrentSlide());
        }
    } else if (auto* textbox = dynamic_cast<PPTOfficeArtClientTextbox*>(record)) {
        HandlePPTOfficeArtClientTextboxEnd(textbox);
    }
    PPTOfficeArtTraverser::RecordEnd(record);
}

void PPTOfficeArtTraverserImpl::HandlePPTOfficeArtSpContainerStart(PPTOfficeArtSpContainer* container) {
    PPTTraverser* parent = reader();
    if (!parent) return;
    OfficeArtFSP* shapeRecord = container->shapeProp.get();
    uint32_t shapeType = 1;
    bool isGroup = false;
    if (shapeRecord) {
        shapeType = shapeRecord->rh.recInstance;
        isGroup = shapeType == 0 && shapeRecord->fGroup;
        container->SetupShapeMaster(parent);
    }
    // Until this container makes an object, what follows it belongs to no shape.
    parent->m_pCurrentShape = nullptr;

    TessaryObjectGroup* group = parent->GetCurrentGroup();
    SlideBase* slide = parent->GetCurrentSlide();
    // On the page the reader adds to the top-level group itself: the page's own factories would
    // also add a record for the shape to the drawing being read.
    TessaryObjectGroup* owner = group ? group : slide ? slide->m_pTopLevelObjects.get() : nullptr;
    if (!owner) return;

    // Groups nested deeper than the readers go are read as empty groups, their shapes skipped.
    const uint32_t nesting = pptOpenGroupContainers(m_pStack);
    if (nesting > kPPTMaxGroupNesting + 1 || (nesting > kPPTMaxGroupNesting && !isGroup)) return;
    if (isGroup) {
        TessaryObjectGroup* made = owner->NewGroup();
        made->m_bControlGroup = shapeRecord->fPatriarch;
        made->m_pShapeContainer = container;
        if (nesting <= kPPTMaxGroupNesting) parent->PushGroupOntoStack(made);
        return;
    }

    PPTShapeBounds bounds;
    if (container->childAnchor) {
        bounds = pptChildAnchorBounds(container->childAnchor.get(), group);
    } else if (container->clientAnchor) {
        pptClientAnchorBounds(container->clientAnchor.get(), &bounds);
    }
    TessaryGraphicObjectBase* object = pptNewDrawingObject(owner, shapeType, bounds);
    if (!object) return;
    if (!group && pptIsUnflaggedDrawingShape(m_pStack, container)) pptMoveToBack(owner, object);
    parent->m_pCurrentShape = object;
    if (shapeRecord && parent->m_pIdShapeMap)
        parent->m_pIdShapeMap->AddMapEntry(double(shapeRecord->spid), Ref<Object>(object));
    object->m_pShapeContainer = container;
    parent->m_uiParagraphIndex = 0;
    object->SetFlipX_(shapeRecord && shapeRecord->fFlipH);
    object->SetFlipY_(shapeRecord && shapeRecord->fFlipV);
    // A shape that follows a master shape (a placeholder) takes what it does not say from that
    // shape, which fills it only where it says so.
    const bool filledUnlessSaid = !(shapeRecord && shapeRecord->fHaveMaster) && pptFilledUnlessSaid(shapeType);
    parent->SetupShapeFillColor(container->shapePrimaryOptions.get(), filledUnlessSaid);
    parent->SetupShapeShadedFill(container->shapePrimaryOptions.get(), filledUnlessSaid);
    container->SetupShapeLine(parent);
    // Whatever fill and line its properties name, a shape without an outline draws neither.
    if (shapeType == kPPTShapeTypeNil) {
        if (TessaryFillStyle* fill = object->GetFillStyle()) fill->SetFillType_(kTessaryFillNone);
        if (TessaryLineStyle* line = object->GetLineStyle()) line->SetHasLine_(false);
    }
}

void PPTOfficeArtTraverserImpl::HandlePPTOfficeArtClientAnchorStart(PPTOfficeArtClientAnchor* anchor) {
    PPTTraverser* parent = reader();
    TessaryGraphicObjectBase* shape = parent ? parent->GetCurrentShape() : nullptr;
    if (!shape) return;
    PPTShapeBounds bounds;
    pptClientAnchorBounds(anchor, &bounds);
    double left = bounds.left, top = bounds.top, width = bounds.Width(), height = bounds.Height();
    ShapeHelper::RotatedToActualLocation(shape->m_dRotation, &left, &top, width, height);
    shape->SetPosition_(left, top);
    shape->SetEnd_(left + width, top + height);
}

void PPTOfficeArtTraverserImpl::HandlePPTOfficeArtClientTextboxEnd(PPTOfficeArtClientTextbox* textbox) {
    PPTTraverser* parent = reader();
    if (!parent) return;
    // The style look-ups of the text's runs: it sees the slide, the shape and its master through
    // its parents.
    Ref<PPTTraverserImpl> lookUps = make<PPTTraverserImpl>(nullptr);
    lookUps->m_pParentTraverser = this;
    lookUps->m_pStack = m_pStack;

    const PPTTextAtoms atoms = pptCollectTextAtoms(textbox, lookUps.get());
    const int32_t textType = PPTHelper::GetShapeTextType(atoms.header, parent);
    TessaryGraphicObjectBase* shape = parent->GetCurrentShape();
    if ((!atoms.chars && !atoms.bytes) || !shape) return;
    Ref<String> text = atoms.chars ? atoms.chars->GetDataAsUnicodeString() : atoms.bytes->GetDataAsString();
    if (!text) return;

    Ref<TessaryDocumentObject> textObject = shape->GetEmbeddedText(true);
    // The document is rebuilt from the atoms: none of what a new text object holds stays.
    Ref<Document1> document = make<Document1>();
    textObject->SetDocument_(document.get());
    textObject->SetSlideShowTextLayout_(true);
    InternalCallsScope internalCalls(document.get());
    // A text without a style atom is one run that sets nothing: its paragraphs and characters take
    // everything from the master's style for its type, as LibreOffice draws them (a bulleted body
    // whose outline text has no style atom keeps its master's bullets, indents and spacing).
    Ref<StyleTextPropAtom> unstyled;
    if (!atoms.style) {
        unstyled = make<StyleTextPropAtom>();
        auto run = make<TextCFRun>();
        run->count = uint32_t(std::min<size_t>(text->view().size() + 1, UINT32_MAX));
        unstyled->rgTextCFRun.push_back(run);
    }
    pptBuildStyledText(textType, document.get(), text->view(), atoms.style ? atoms.style : unstyled.get(),
                       atoms.ruler, lookUps.get(),
                       pptFieldPositions(textbox),
                       PPTHelper::ShapeNinthTextProperties(shape ? shape->m_pShapeContainer : nullptr));
}

}  // namespace tsr
