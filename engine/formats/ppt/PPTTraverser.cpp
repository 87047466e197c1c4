// The paragraph and character values of a text's runs: the run's own exception first, then the
// main master's text style, the document's default styles and the text type's built-in value.
#include "engine/formats/ppt/PPTTraverser.h"

#include <algorithm>
#include <optional>

#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTHelper_Setup.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"
#include "engine/formats/ppt/PPTOfficeArtTraverserImpl.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/ppt/records/PPTColorSchemeRecords.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/formats/ppt/records/PPTSlideShowRecords.h"
#include "engine/formats/ppt/records/PPTTextExceptions.h"
#include "engine/formats/ppt/records/PPTTextRuns.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/undo/DocUndoAction.h"

namespace tsr {

namespace {

constexpr int32_t kPPTOtherTextType = 4;

// The exception's value when its mask announces it (a mask bit read without its value holds
// none: the file did not give it). The place may be none: the answer alone is asked for.
template <class T, class Held>
bool takeTextExceptionValue(bool announced, const std::optional<Held>& held, T* place) {
    if (!announced || !held) return false;
    if (place) *place = T(*held);
    return true;
}

bool pfAlignmentValue(const TextPFException* pf, int32_t* place) {
    return pf && takeTextExceptionValue(pf->masks.align, pf->textAlignment, place);
}
bool pfBulletValue(const TextPFException* pf, bool* place) {
    if (!pf || !pf->masks.hasBullet || !pf->bulletFlags) return false;
    if (place) *place = pf->bulletFlags->fHasBullet;
    return true;
}
bool pfBulletCharValue(const TextPFException* pf, int16_t* place) {
    return pf && takeTextExceptionValue(pf->masks.bulletChar, pf->bulletChar, place);
}
bool pfBulletFontValue(const TextPFException* pf, uint16_t* place) {
    return pf && takeTextExceptionValue(pf->masks.bulletFont, pf->bulletFontRef, place);
}
bool pfBulletSizeValue(const TextPFException* pf, int16_t* place) {
    return pf && takeTextExceptionValue(pf->masks.bulletSize, pf->bulletSize, place);
}
bool pfLineSpacingValue(const TextPFException* pf, int16_t* place) {
    return pf && takeTextExceptionValue(pf->masks.lineSpacing, pf->lineSpacing_, place);
}
bool pfSpaceBeforeValue(const TextPFException* pf, int16_t* place) {
    return pf && takeTextExceptionValue(pf->masks.spaceBefore, pf->spaceBefore_, place);
}
bool pfSpaceAfterValue(const TextPFException* pf, int16_t* place) {
    return pf && takeTextExceptionValue(pf->masks.spaceAfter, pf->spaceAfter_, place);
}
bool pfLeftMarginValue(const TextPFException* pf, int16_t* place) {
    return pf && takeTextExceptionValue(pf->masks.leftMargin, pf->leftMargin, place);
}
bool pfIndentValue(const TextPFException* pf, int16_t* place) {
    return pf && takeTextExceptionValue(pf->masks.indent, pf->indent, place);
}

// The style bits of the character exception: each announced by its own mask bit.
bool cfStyleValue(const TextCFException* cf, bool announced, bool CFStyle::*flag, bool* place) {
    if (!cf || !announced || !cf->fontStyle) return false;
    if (place) *place = cf->fontStyle.get()->*flag;
    return true;
}
bool cfBoldValue(const TextCFException* cf, bool* place) {
    return cf && cfStyleValue(cf, cf->masks.bold, &CFStyle::bold, place);
}
bool cfItalicValue(const TextCFException* cf, bool* place) {
    return cf && cfStyleValue(cf, cf->masks.italic, &CFStyle::italic, place);
}
bool cfUnderlineValue(const TextCFException* cf, bool* place) {
    return cf && cfStyleValue(cf, cf->masks.underline, &CFStyle::underline, place);
}
bool cfFontSizeValue(const TextCFException* cf, int16_t* place) {
    return cf && takeTextExceptionValue(cf->masks.size, cf->fontSize, place);
}

// The colour converted with the slide's scheme, the font index into the document's face name.
auto cfColorValue(SlideSchemeColorSchemeAtom* scheme) {
    return [scheme](const TextCFException* cf, uint32_t* place) {
        if (!cf || !cf->masks.color || !cf->color) return false;
        if (place) *place = PPTHelper::ColorFromColorIndexStruct(cf->color.get(), scheme);
        return true;
    };
}
auto cfFontNameValue(DocumentContainer* document) {
    return [document](const TextCFException* cf, ObjectRef* place) {
        if (!cf || !cf->masks.typeface || !cf->fontRef) return false;
        if (place) place->SetRef(PPTHelper::FontNameFromFontIndexRef(document, *cf->fontRef));
        return true;
    };
}

// The master's style level for the text type, walking on as the style inheritance falls back:
// the centre, half and quarter bodies to the body, the centre title to the title, any other type
// to the level above. take answers whether the level gives the value.
template <class Take>
bool masterTextStyleValue(MainMasterContainer* master, int32_t textType, uint32_t level, Take take) {
    if (!master) return false;
    // No style holds a level past the fifth: the walk may start there, whatever the file asked.
    level = std::min<uint32_t>(level, 5);
    for (;;) {
        TextMasterStyleAtom* atom =
            textType >= 0 && textType <= 0xFFFF ? master->GetTextMasterStyleAtom(uint16_t(textType)) : nullptr;
        Ref<TextMasterStyleLevel> found = atom ? atom->GetTextMasterStyleLevel(int32_t(level)) : nullptr;
        if (found && take(found.get())) return true;
        if (textType == 5 || textType == 7 || textType == 8) textType = 1;
        else if (textType == 6) textType = 0;
        else if (level >= 1) --level;
        else return false;
    }
}

// The document's default style: a master's text takes the document's master style at the level,
// any other text the document's default exception.
template <class TakeLevel, class TakeDefaults>
bool documentTextStyleValue(const PPTTraverser* reader, uint32_t level, TakeLevel takeLevel,
                            TakeDefaults takeDefaults) {
    DocumentContainer* document = reader->GetDocumentContainer();
    DocumentTextInfoContainer* info = document ? document->documentTextInfo.get() : nullptr;
    if (!info) return false;
    if (reader->CurrentSlideIsMaster()) {
        TextMasterStyleAtom* atom = info->textMasterStyleAtom.get();
        if (!atom || level >= atom->cLevels) return false;
        Ref<TextMasterStyleLevel> found = atom->GetTextMasterStyleLevel(int32_t(level));
        return found && takeLevel(found.get());
    }
    return takeDefaults(info);
}

// The document's style for text of the other type (text boxes, shapes' own text), at the level or
// the nearest level above it that the style holds.
template <class Take>
bool documentOtherTextStyleValue(const PPTTraverser* reader, uint32_t level, Take take) {
    DocumentContainer* document = reader->GetDocumentContainer();
    DocumentTextInfoContainer* info = document ? document->documentTextInfo.get() : nullptr;
    TextMasterStyleAtom* atom = info ? info->textMasterStyleAtom.get() : nullptr;
    if (!atom || atom->cLevels == 0) return false;
    for (uint32_t at = std::min<uint32_t>(level, atom->cLevels - 1);; --at) {
        Ref<TextMasterStyleLevel> found = atom->GetTextMasterStyleLevel(int32_t(at));
        if (found && take(found.get())) return true;
        if (at == 0) return false;
    }
}

template <class T>
using PFValue = bool (*)(const TextPFException*, T*);

template <class T>
bool masterParagraphValue(MainMasterContainer* master, int32_t textType, uint32_t level, T* place, PFValue<T> take) {
    return masterTextStyleValue(master, textType, level,
                                [&](const TextMasterStyleLevel* found) { return take(found->pf.get(), place); });
}

// The paragraph look-up's last steps: text of the other type on a slide takes the document's style
// for it first, then the document's styles as for any text, then the built-in value.
template <class T>
bool documentParagraphValue(const PPTTraverser* reader, uint32_t level, int32_t textType, T* place, PFValue<T> take,
                            bool (*builtIn)(int32_t, T*)) {
    if (textType == kPPTOtherTextType && !reader->CurrentSlideIsMaster() &&
        documentOtherTextStyleValue(reader, level,
                                    [&](const TextMasterStyleLevel* found) { return take(found->pf.get(), place); }))
        return true;
    const bool fromDocument = documentTextStyleValue(
        reader, level, [&](const TextMasterStyleLevel* found) { return take(found->pf.get(), place); },
        [&](const DocumentTextInfoContainer* info) {
            return info->textPFDefaultsAtom && take(info->textPFDefaultsAtom->pf.get(), place);
        });
    return fromDocument || builtIn(textType, place);
}

// The paragraph look-up: the run, the master's style for the text type whatever the shape, the
// document, then the built-in value. (A text box of the body's type on a slide takes the master
// body's alignment, bullet, spacing and margins: byte edits of 53446.ppt's master drawn by
// LibreOffice move such boxes with each, and never with the document's default exception.)
template <class T, class MasterStep>
bool paragraphTextValue(PPTTraverser* reader, TextPFRun* run, int32_t textType, T* place, PFValue<T> take,
                        MasterStep masterStep, bool (*builtIn)(int32_t, T*)) {
    if (run && take(run->pf.get(), place)) return true;
    const uint32_t level = run ? run->indentLevel : 0;
    if (MainMasterContainer* master = reader->GetMainMasterContainer())
        if (masterStep(master, level)) return true;
    return documentParagraphValue(reader, level, textType, place, take, builtIn);
}

// The character look-up: the run, for text of the other type on a slide the document's style for
// it, the master (whatever the shape), the document, then the built-in value. take reads an
// exception (none for an absent one). (A byte edit of 53446.ppt's style for the other type, its
// font made Arial Narrow, sets its slides' text boxes in the narrow face in LibreOffice's PDF,
// where the document's default exception names Arial; in bug47261.ppt, whose main master's style
// for the type names the deck's second font and the document's its first, LibreOffice sets such
// text in the first, and in the second once the document's style is edited to name it.)
template <class T, class Take, class MasterStep>
bool characterTextValue(PPTTraverser* reader, uint32_t level, TextCFRun* run, int32_t textType, T* place, Take take,
                        MasterStep masterStep) {
    if (run && take(run->cf.get(), place)) return true;
    if (textType == kPPTOtherTextType && !reader->CurrentSlideIsMaster() &&
        documentOtherTextStyleValue(reader, level,
                                    [&](const TextMasterStyleLevel* found) { return take(found->cf.get(), place); }))
        return true;
    if (MainMasterContainer* master = reader->GetMainMasterContainer())
        if (masterStep(master)) return true;
    return documentTextStyleValue(
        reader, level, [&](const TextMasterStyleLevel* found) { return take(found->cf.get(), place); },
        [&](const DocumentTextInfoContainer* info) {
            return info->textCFDefaultsAtom && take(info->textCFDefaultsAtom->cf.get(), place);
        });
}

template <class T, class Take>
bool masterCharacterValue(MainMasterContainer* master, int32_t textType, uint32_t level, T* place, Take take) {
    return masterTextStyleValue(master, textType, level,
                                [&](const TextMasterStyleLevel* found) { return take(found->cf.get(), place); });
}

template <class T>
bool giveBuiltInTextValue(T value, T* place) {
    if (place) *place = value;
    return true;
}

// A page whose flags say it follows its master's background has none of its own: a picture put
// there would show in the model while the file shows the master's, and no edit of the records
// could take it away, since having no background of its own is that flag.
bool pageFollowsMasterBackground(const SlideBase* page) {
    if (const SlideContainerBase* container = page->m_pContainer)
        return container->slideAtom && container->slideAtom->slideFlags.fMasterBackground;
    if (const NotesContainer* notes = page->m_pNotesContainer)
        return notes->notesAtom && notes->notesAtom->slideFlags.fMasterBackground;
    return false;
}

}  // namespace

SlideBase* PPTTraverser::GetCurrentSlide() const {
    if (m_pCurrentSlide) return m_pCurrentSlide;
    OfficeBinaryTraverserBase* parent = m_pParentTraverser;
    auto* grandparent = parent ? dynamic_cast<PPTTraverser*>(parent->m_pParentTraverser) : nullptr;
    return grandparent ? grandparent->GetCurrentSlide() : nullptr;
}

void PPTTraverser::SetCurrentSlide_(SlideBase* slide) {
    if (slide == m_pCurrentSlide_.get() && slide == m_pCurrentSlide) return;
    m_pCurrentSlide_ = slide;
    m_pCurrentSlide = slide;
}

DocumentContainer* PPTTraverser::GetDocumentContainer() const {
    for (const OfficeBinaryTraverserBase* level = this; level; level = level->m_pParentTraverser) {
        auto* reader = dynamic_cast<const PPTTraverser*>(level);
        if (reader && reader->m_pDocumentContainer) return reader->m_pDocumentContainer;
    }
    return nullptr;
}

MainMasterContainer* PPTTraverser::DoGetMainMasterContainer(SlideBase* slide) {
    // A master met twice ends the climb: the links come from the file.
    for (int32_t depth = 0; slide && depth < 64; ++depth) {
        if (auto* master = dynamic_cast<MainMasterContainer*>(slide->m_pContainer)) return master;
        slide = slide->m_pMasterSlide.get();
    }
    return nullptr;
}

MainMasterContainer* PPTTraverser::GetMainMasterContainer() const {
    return DoGetMainMasterContainer(GetCurrentSlide());
}

SlideSchemeColorSchemeAtom* PPTTraverser::DoGetSlideSchemeColorSchemeAtom(SlideBase* slide) {
    for (int32_t depth = 0; slide && depth < 64; ++depth) {
        SlideBase* master = slide->m_pMasterSlide.get();
        if (SlideContainerBase* container = slide->m_pContainer) {
            if (container->slideAtom && container->slideAtom->slideFlags.fMasterScheme && master) {
                slide = master;
                continue;
            }
            return container->slideSchemeColorSchemeAtom.get();
        }
        if (NotesContainer* notes = slide->m_pNotesContainer) {
            if (notes->notesAtom && notes->notesAtom->slideFlags.fMasterScheme && master) {
                slide = master;
                continue;
            }
            return notes->slideSchemeColorSchemeAtom.get();
        }
        return nullptr;
    }
    return nullptr;
}

SlideSchemeColorSchemeAtom* PPTTraverser::GetSlideSchemeColorSchemeAtom() const {
    return DoGetSlideSchemeColorSchemeAtom(GetCurrentSlide());
}

bool PPTTraverser::CurrentSlideIsMaster() const { return dynamic_cast<MasterSlideBase*>(GetCurrentSlide()); }

uint32_t PPTTraverser::GetColorFromOfficeArtCOLORREF(const OfficeArtCOLORREF* color) {
    SlideSchemeColorSchemeAtom* scheme = GetSlideSchemeColorSchemeAtom();
    return PPTHelper::GetColorFromOfficeArtCOLORREF(color, scheme ? &scheme->rgSchemeColor : nullptr);
}

bool PPTTraverser::CurrentShapeHasMasterShape() const {
    TessaryGraphicObjectBase* shape = GetCurrentShape();
    auto* container = shape ? dynamic_cast<PPTOfficeArtSpContainer*>(shape->m_pShapeContainer) : nullptr;
    return container && container->m_pMasterShape;
}

bool PPTTraverser::HandleProperty(OfficeArtFOPTE* entry, const uint8_t* complexData, uint32_t* offset) {
    // A picture number: a property marked as one, or the picture, fill and line-fill pictures
    // (whose mark a damaged file may have lost).
    if (entry && !entry->opid.fComplex &&
        (entry->opid.fBid || entry->opid.opid == 0x0104 || entry->opid.opid == 0x0186 || entry->opid.opid == 0x01C5))
        if (auto* info = dynamic_cast<PPTInfo*>(m_pInfo)) {
            // A number past the store that the padding of new entries cannot reach would come to
            // name the picture added at it; it names none in the file, as no number does.
            const uint64_t read = info->m_pImages.size();
            if (entry->op > std::max<uint64_t>(read, PPTInfo::kMostPaddedBlipStoreEntries)) entry->op = 0;
            info->m_uiHighestReadBlipReference = std::max(info->m_uiHighestReadBlipReference, entry->op);
        }
    if (OfficeTraverser::HandleProperty(entry, complexData, offset)) return true;
    return DoHandleProperty(entry, complexData, offset, m_pInfo ? &m_pInfo->m_pImages : nullptr);
}

bool PPTTraverser::SetCurrentItemImage(TessaryObjectBase* object, OfficeArtBlip* picture) {
    if (OfficeTraverser::SetCurrentItemImage(object, picture)) return true;
    SlideBase* slide = GetCurrentSlide();
    // No picture places nothing: the background keeps the one it has.
    if (!slide || !picture || pageFollowsMasterBackground(slide)) return false;
    Ref<ImageAttributes1> image = OfficeDocumentHelper::ImageAttributesFromOABlip(picture);
    slide->GetBackground()->SetImage_(image.get());
    return true;
}

void PPTTraverser::AddText(TessaryDocumentObject* textObject, const String* text) {
    Document1* document = textObject ? textObject->GetDocument() : nullptr;
    if (!document) return;
    // The text is the file's, not an edit: nothing is written back into the records.
    InternalCallsScope internalCalls(document);
    AddTextToDocument(kPPTOtherTextType, nullptr, document, text);
}

void PPTTraverser::AddTextToDocument(int32_t textType, Object*, Document1* document, const String* text) {
    Section1* section = document ? document->GetSection(0) : nullptr;
    if (!section || !text) return;
    const int32_t alignment = TextAlignmentForShape(textType);
    auto newParagraph = [&] {
        Paragraph1* paragraph = section->NewParagraph(static_cast<uint32_t>(-1));
        paragraph->GetOrCreateParagraphStyle()->SetAlignment_(alignment);
        return PPTHelper::CreateTextRun(textType, paragraph, nullptr, this);
    };
    TextRun* run = newParagraph();
    bool afterBreak = false;
    for (char16_t unit : text->view()) {
        if (unit == u'\n' || unit == u'\r') {
            if (!afterBreak) run = newParagraph();
            afterBreak = true;
        } else {
            run->AppendChar(unit);
            afterBreak = false;
        }
    }
}

int32_t PPTTraverser::TextAlignmentForShape(int32_t textType) {
    int32_t alignment = 1;
    bool found = false;
    TessaryGraphicObjectBase* shape = GetCurrentShape();
    auto* placeholder = shape ? dynamic_cast<PlaceholderAtom*>(shape->m_pCookie) : nullptr;
    if (placeholder && placeholder->position != -1)
        if (MainMasterContainer* master = GetMainMasterContainer())
            found = HasMasterAlignment(master, textType, 0, &alignment);
    if (!found) PPTHelper::GetDefaultAlignmentForType(textType, &alignment);
    return PPTHelper::TextAlignmentFromTextAlignmentEnum(alignment);
}

void PPTTraverser::SetupTextBlockStyleFromTextCFRun(int32_t textType, TextRun* textRun, uint32_t level,
                                                    TextCFRun* run) {
    if (!textRun) return;
    Ref<CharacterStyle> style = make<CharacterStyle>();
    bool flag = false;
    if (HasBold(level, run, textType, &flag)) style->SetBold_(flag);
    if (HasItalic(level, run, textType, &flag)) style->SetItalic_(flag);
    if (HasUnderline(level, run, textType, &flag)) style->SetUnderline_(flag);
    uint32_t color = 0xFFFFFF00;
    if (HasColor(level, run, textType, &color)) style->SetTextColor_(color);
    int16_t points = 0;
    if (HasFontSize(level, run, textType, &points)) style->SetFontSize_(double(points), 1.0);
    ObjectRef name;
    if (HasFontName(level, run, textType, &name)) style->SetFontName_(cast<String>(name.Object()));
    textRun->ModifyStyle(style.get(), false);
}

uint32_t PPTTraverser::GetNextEmbeddedParagraphIndex() {
    const uint32_t index = m_uiParagraphIndex++;
    if (m_pCurrentShape || !m_pParentTraverser) return index;
    // Only a reader keeps a paragraph count; a traverser of another kind two levels up leaves the
    // count with this one.
    auto* grandparent = dynamic_cast<PPTTraverser*>(m_pParentTraverser->m_pParentTraverser);
    if (!grandparent) return index;
    --m_uiParagraphIndex;
    return grandparent->GetNextEmbeddedParagraphIndex();
}

Ref<OfficeBinaryTraverserBase> PPTTraverserImpl::CreateOfficeArtTraverser() {
    return make<PPTOfficeArtTraverserImpl>(this);
}

void PPTTraverserImpl::RecordStart(Object* record) {
    if (auto* container = dynamic_cast<SlideContainerBase*>(record)) m_pCurrentContainer = container;
    else if (auto* notes = dynamic_cast<NotesContainer*>(record)) m_pCurrentNotesContainer = notes;
    PPTTraverser::RecordStart(record);
}

void PPTTraverserImpl::RecordEnd(Object* record) {
    if (auto* container = dynamic_cast<SlideContainer*>(record)) HandleSlideContainerEnd(container);
    else if (auto* atom = dynamic_cast<SlideShowSlideInfoAtom*>(record)) HandleSlideShowSlideInfoAtomEnd(atom);
    PPTTraverser::RecordEnd(record);
}

void PPTTraverserImpl::HandleSlideContainerEnd(SlideContainer* container) {
    auto* slide = dynamic_cast<Slide*>(GetCurrentSlide());
    if (!slide) return;
    if (container->slideAtom) slide->SetHideBackgroundGraphics_(!container->slideAtom->slideFlags.fMasterObjects);
    if (container->slideShowSlideInfoAtom) slide->SetHidden_(container->slideShowSlideInfoAtom->fHidden);
}

void PPTTraverserImpl::HandleSlideShowSlideInfoAtomEnd(SlideShowSlideInfoAtom* atom) {
    if (auto* slide = dynamic_cast<Slide*>(GetCurrentSlide())) PPTReaderWriter::ReadTransition_(atom, slide);
}

bool PPTTraverser::HasAlignment(TextPFRun* run, int32_t textType, int32_t* alignment) {
    return paragraphTextValue(
        this, run, textType, alignment, pfAlignmentValue,
        [&](MainMasterContainer* master, uint32_t level) {
            return HasMasterAlignment(master, textType, level, alignment);
        },
        PPTHelper::GetDefaultAlignmentForType);
}

bool PPTTraverser::HasBullet(TextPFRun* run, int32_t textType, bool* hasBullet) {
    return paragraphTextValue(
        this, run, textType, hasBullet, pfBulletValue,
        [&](MainMasterContainer* master, uint32_t level) {
            return HasMasterBullet(master, run, textType, level, hasBullet);
        },
        +[](int32_t type, bool* place) {
            return giveBuiltInTextValue(PPTHelper::GetDefaultHasBulletForType(type), place);
        });
}

// A bullet's character and font have no built-in value: without one the drawn mark stands.
bool PPTTraverser::HasBulletChar(TextPFRun* run, int32_t textType, int16_t* character) {
    return paragraphTextValue(
        this, run, textType, character, pfBulletCharValue,
        [&](MainMasterContainer* master, uint32_t level) {
            return masterParagraphValue(master, textType, level, character, pfBulletCharValue);
        },
        +[](int32_t, int16_t*) { return false; });
}

bool PPTTraverser::HasBulletFont(TextPFRun* run, int32_t textType, uint16_t* fontRef) {
    return paragraphTextValue(
        this, run, textType, fontRef, pfBulletFontValue,
        [&](MainMasterContainer* master, uint32_t level) {
            return masterParagraphValue(master, textType, level, fontRef, pfBulletFontValue);
        },
        +[](int32_t, uint16_t*) { return false; });
}

bool PPTTraverser::HasBulletSize(TextPFRun* run, int32_t textType, int16_t* size) {
    return paragraphTextValue(
        this, run, textType, size, pfBulletSizeValue,
        [&](MainMasterContainer* master, uint32_t level) {
            return masterParagraphValue(master, textType, level, size, pfBulletSizeValue);
        },
        +[](int32_t, int16_t*) { return false; });
}

bool PPTTraverser::HasLineSpacing(TextPFRun* run, int32_t textType, int16_t* lineSpacing) {
    return paragraphTextValue(
        this, run, textType, lineSpacing, pfLineSpacingValue,
        [&](MainMasterContainer* master, uint32_t level) {
            return HasMasterLineSpacing(master, run, textType, level, lineSpacing);
        },
        PPTHelper::GetDefaultLineSpacingForType);
}

bool PPTTraverser::HasSpaceBefore(TextPFRun* run, int32_t textType, int16_t* spaceBefore) {
    return paragraphTextValue(
        this, run, textType, spaceBefore, pfSpaceBeforeValue,
        [&](MainMasterContainer* master, uint32_t level) {
            return HasMasterSpaceBefore(master, run, textType, level, spaceBefore);
        },
        PPTHelper::GetDefaultSpaceBeforeForType);
}

bool PPTTraverser::HasSpaceAfter(TextPFRun* run, int32_t textType, int16_t* spaceAfter) {
    return paragraphTextValue(
        this, run, textType, spaceAfter, pfSpaceAfterValue,
        [&](MainMasterContainer* master, uint32_t level) {
            return HasMasterSpaceAfter(master, run, textType, level, spaceAfter);
        },
        PPTHelper::GetDefaultSpaceAfterForType);
}

namespace {

// A ruler's value for the run's level: what the shape's text keeps beside its runs for paragraphs
// that give none of their own, before the styles are asked.
bool rulerLevelValue(const TextRuler* ruler, const TextPFRun* run,
                     std::optional<int16_t> (TextRuler::*ofLevel)(uint32_t) const, int16_t* place) {
    const std::optional<int16_t> value = ruler ? (ruler->*ofLevel)(run ? run->indentLevel : 0) : std::nullopt;
    if (!value) return false;
    if (place) *place = *value;
    return true;
}

}  // namespace

bool PPTTraverser::HasLeftMargin(TextPFRun* run, int32_t textType, int16_t* leftMargin, const TextRuler* ruler) {
    if (run && pfLeftMarginValue(run->pf.get(), leftMargin)) return true;
    if (rulerLevelValue(ruler, run, &TextRuler::LeftMarginOfLevel, leftMargin)) return true;
    return paragraphTextValue(
        this, run, textType, leftMargin, pfLeftMarginValue,
        [&](MainMasterContainer* master, uint32_t level) {
            return HasMasterLeftMargin(master, run, textType, level, leftMargin);
        },
        PPTHelper::GetDefaultLeftMarginForType);
}

bool PPTTraverser::HasIndent(TextPFRun* run, int32_t textType, int16_t* indent, const TextRuler* ruler) {
    if (run && pfIndentValue(run->pf.get(), indent)) return true;
    if (rulerLevelValue(ruler, run, &TextRuler::IndentOfLevel, indent)) return true;
    return paragraphTextValue(
        this, run, textType, indent, pfIndentValue,
        [&](MainMasterContainer* master, uint32_t level) {
            return masterParagraphValue(master, textType, level, indent, pfIndentValue);
        },
        +[](int32_t, int16_t*) { return false; });
}

bool PPTTraverser::HasMasterAlignment(MainMasterContainer* master, int32_t textType, uint32_t level,
                                      int32_t* alignment) {
    return masterParagraphValue(master, textType, level, alignment, pfAlignmentValue);
}

bool PPTTraverser::HasMasterBullet(MainMasterContainer* master, TextPFRun*, int32_t textType, uint32_t level,
                                   bool* hasBullet) {
    return masterParagraphValue(master, textType, level, hasBullet, pfBulletValue);
}

bool PPTTraverser::HasMasterLineSpacing(MainMasterContainer* master, TextPFRun*, int32_t textType, uint32_t level,
                                        int16_t* lineSpacing) {
    return masterParagraphValue(master, textType, level, lineSpacing, pfLineSpacingValue);
}

bool PPTTraverser::HasMasterSpaceBefore(MainMasterContainer* master, TextPFRun*, int32_t textType, uint32_t level,
                                        int16_t* spaceBefore) {
    return masterParagraphValue(master, textType, level, spaceBefore, pfSpaceBeforeValue);
}

bool PPTTraverser::HasMasterSpaceAfter(MainMasterContainer* master, TextPFRun*, int32_t textType, uint32_t level,
                                       int16_t* spaceAfter) {
    return masterParagraphValue(master, textType, level, spaceAfter, pfSpaceAfterValue);
}

bool PPTTraverser::HasMasterLeftMargin(MainMasterContainer* master, TextPFRun*, int32_t textType, uint32_t level,
                                       int16_t* leftMargin) {
    return masterParagraphValue(master, textType, level, leftMargin, pfLeftMarginValue);
}

bool PPTTraverser::HasBold(uint32_t level, TextCFRun* run, int32_t textType, bool* bold) {
    characterTextValue(
        this, level, run, textType, bold, cfBoldValue,
        [&](MainMasterContainer* master) { return HasMasterBold(master, level, run, textType, bold); }) ||
        giveBuiltInTextValue(false, bold);
    return true;
}

bool PPTTraverser::HasItalic(uint32_t level, TextCFRun* run, int32_t textType, bool* italic) {
    characterTextValue(
        this, level, run, textType, italic, cfItalicValue,
        [&](MainMasterContainer* master) { return HasMasterItalic(master, level, run, textType, italic); }) ||
        giveBuiltInTextValue(false, italic);
    return true;
}

bool PPTTraverser::HasUnderline(uint32_t level, TextCFRun* run, int32_t textType, bool* underline) {
    characterTextValue(
        this, level, run, textType, underline, cfUnderlineValue,
        [&](MainMasterContainer* master) { return HasMasterUnderline(master, level, run, textType, underline); }) ||
        giveBuiltInTextValue(false, underline);
    return true;
}

bool PPTTraverser::HasFontSize(uint32_t level, TextCFRun* run, int32_t textType, int16_t* points) {
    return characterTextValue(
               this, level, run, textType, points, cfFontSizeValue,
               [&](MainMasterContainer* master) { return HasMasterFontSize(master, level, run, textType, points); }) ||
           PPTHelper::GetDefaultFontSizeForType(textType, points);
}

bool PPTTraverser::HasColor(uint32_t level, TextCFRun* run, int32_t textType, uint32_t* rgba) {
    characterTextValue(
        this, level, run, textType, rgba, cfColorValue(GetSlideSchemeColorSchemeAtom()),
        [&](MainMasterContainer* master) { return HasMasterColor(master, level, run, textType, rgba); }) ||
        giveBuiltInTextValue(0x000000FFu, rgba);
    return true;
}

bool PPTTraverser::HasFontName(uint32_t level, TextCFRun* run, int32_t textType, ObjectRef* name) {
    if (characterTextValue(
            this, level, run, textType, name, cfFontNameValue(GetDocumentContainer()),
            [&](MainMasterContainer* master) { return HasMasterFontName(master, level, run, textType, name); }))
        return true;
    // Text that neither it, its master nor the deck gives a face is in the deck's first font, as
    // the format and LibreOffice take it (renaming that font renames the face LibreOffice draws such
    // text in); only a deck without fonts falls back to Calibri.
    Ref<String> first = PPTHelper::FontNameFromFontIndexRef(GetDocumentContainer(), 0);
    if (name) name->SetRef(first && !first->empty() ? first : String::create(std::u16string_view(u"Calibri")));
    return true;
}

bool PPTTraverser::HasMasterBold(MainMasterContainer* master, uint32_t level, TextCFRun*, int32_t textType,
                                 bool* bold) {
    return masterCharacterValue(master, textType, level, bold, cfBoldValue);
}

bool PPTTraverser::HasMasterItalic(MainMasterContainer* master, uint32_t level, TextCFRun*, int32_t textType,
                                   bool* italic) {
    return masterCharacterValue(master, textType, level, italic, cfItalicValue);
}

bool PPTTraverser::HasMasterUnderline(MainMasterContainer* master, uint32_t level, TextCFRun*, int32_t textType,
                                      bool* underline) {
    return masterCharacterValue(master, textType, level, underline, cfUnderlineValue);
}

bool PPTTraverser::HasMasterFontSize(MainMasterContainer* master, uint32_t level, TextCFRun*, int32_t textType,
                                     int16_t* points) {
    return masterCharacterValue(master, textType, level, points, cfFontSizeValue);
}

bool PPTTraverser::HasMasterColor(MainMasterContainer* master, uint32_t level, TextCFRun*, int32_t textType,
                                  uint32_t* rgba) {
    return masterCharacterValue(master, textType, level, rgba, cfColorValue(GetSlideSchemeColorSchemeAtom()));
}

bool PPTTraverser::HasMasterFontName(MainMasterContainer* master, uint32_t level, TextCFRun*, int32_t textType,
                                     ObjectRef* name) {
    return masterCharacterValue(master, textType, level, name, cfFontNameValue(GetDocumentContainer()));
}

}  // namespace tsr
