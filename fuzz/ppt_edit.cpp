// A slide show edited through the presentation model, which writes each edit into the kept
// records, then saved and read again. The input is one byte n, n bytes of edit script, then the
// .ppt file (a compound file, read without a password). The script is a list of edits: a byte
// choosing the family (below 192: modulo the first families' count, the quotient choosing the
// edit), then the edit's own bytes; pages and objects are taken modulo their counts. A script that
// runs out reads zeros. The first families are new objects of every kind with pictures, deletions,
// the drawing order, backgrounds, slide flags and notes; the bytes from 192 on choose the families
// added later (text, drawing-object properties), so that the seeds keep their meaning.
//
// A save that is made must read again with the slides, their flags and backgrounds of the edited
// model (a master's hidden background graphics are written, but the reader takes the flag from
// slides alone), and on every slide and notes page the objects the records hold: their kinds,
// boxes (within a master unit) and pictures, in the model's order, or as the same set once the
// script changed the drawing order (the model counts a page's objects by the list holding them,
// the records by the drawing's own group); and each object whose text the script set must read
// back with that text.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletArrowhead.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/ShapeHelper.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtGroupSpace.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "fuzz/FuzzEditScript.h"
#include "fuzz/FuzzRunOptions.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace {

using PPTEditScript = tsr::fuzzing::EditScript;

// What the edits made that the records cannot place as the model does: objects at a position or
// size the records hold to their fields' range or do not take, and whether the drawing order was
// changed.
struct PPTEditState {
    explicit PPTEditState(tsr::PresentationDocument* edited) : document(edited) {}
    tsr::PresentationDocument* document;
    std::vector<tsr::Ref<tsr::TessaryObjectBase>> oddlyPlaced;  // held, so their addresses stay theirs
    // The objects whose text the script set: their texts are compared after the save.
    std::vector<tsr::Ref<tsr::TessaryObjectBase>> textEdited;
    bool reordered = false;
    bool IsOddlyPlaced(const tsr::TessaryObjectBase* object) const { return Holds(oddlyPlaced, object); }
    bool IsTextEdited(const tsr::TessaryObjectBase* object) const { return Holds(textEdited, object); }
    static bool Holds(const std::vector<tsr::Ref<tsr::TessaryObjectBase>>& list, const tsr::TessaryObjectBase* object) {
        for (const auto& held : list)
            if (held.get() == object) return true;
        return false;
    }
};

// The slides and, after them, their notes pages.
std::vector<tsr::SlideBase*> pptEditPages(tsr::PresentationDocument* document) {
    std::vector<tsr::SlideBase*> pages;
    for (const auto& slide : document->GetSlides()) pages.push_back(slide.get());
    for (const auto& slide : document->GetSlides())
        if (slide->m_pSlideNotes && slide->m_pSlideNotes->GetNotesSlide())
            pages.push_back(slide->m_pSlideNotes->GetNotesSlide());
    return pages;
}

tsr::SlideBase* pptEditPage(PPTEditState& state, PPTEditScript& script) {
    const std::vector<tsr::SlideBase*> pages = pptEditPages(state.document);
    const uint8_t which = script.Byte();
    return pages.empty() ? nullptr : pages[which % pages.size()];
}

// Inches from a 16-bit word: a sixty-fourth each, past the small anchors' range at the ends, and
// the two extremes a caller should not send (no number, far past every field).
double pptEditInches(PPTEditScript& script, bool* odd) {
    const int16_t value = int16_t(script.Word());
    if (value == std::numeric_limits<int16_t>::min()) {
        *odd = true;
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (value == std::numeric_limits<int16_t>::max()) {
        *odd = true;
        return 1e12;
    }
    const double inches = value / 64.0;
    // A small anchor holds about 56.9 inches each way.
    if (std::fabs(inches) > 56) *odd = true;
    return inches;
}

// Pictures of each kind the model tells apart by their first bytes.
const std::vector<uint8_t> kPPTEditPNG = {0x89, 'P', 'N', 'G',  0x0D, 0x0A, 0x1A, 0x0A,
                                          0,    0,   0,   0x0D, 'I',  'H',  'D',  'R'};
const std::vector<uint8_t> kPPTEditJPEG = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 0xFF, 0xD9};
const std::vector<uint8_t> kPPTEditGIF = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'};

tsr::Ref<tsr::Data> pptEditPicture(uint8_t which) {
    const std::vector<uint8_t>* pictures[] = {&kPPTEditPNG, &kPPTEditJPEG, &kPPTEditGIF};
    const std::vector<uint8_t>& bytes = *pictures[which % 3];
    // A picture of no bytes at all too: the records take what they are given.
    return tsr::Data::create(bytes.data(), which % 5 == 4 ? 0 : bytes.size());
}

const char16_t* const kPPTEditPresets[] = {u"star5", u"heart", u"rightArrow", u"can", u"smileyFace", u"no such shape"};

void pptEditObjectFamily(PPTEditState& state, uint8_t edit, PPTEditScript& script) {
    tsr::SlideBase* page = pptEditPage(state, script);
    bool odd = false;
    const double x1 = pptEditInches(script, &odd), y1 = pptEditInches(script, &odd);
    const double x2 = pptEditInches(script, &odd), y2 = pptEditInches(script, &odd);
    const uint8_t value = script.Byte();
    if (!page) return;
    auto* slide = tsr::cast<tsr::Slide>(page);
    auto* notes = tsr::cast<tsr::NotesSlide>(page);
    tsr::TessaryObjectBase* made = nullptr;
    switch (edit % 10) {
        case 0: made = page->NewLine(x1, y1, x2, y2); break;
        case 1: made = page->NewRectangle(x1, y1, x2, y2); break;
        case 2: made = page->NewEllipse(x1, y1, x2, y2); break;
        case 3: made = page->NewIsoscelesTriangle(x1, y1, x2, y2); break;
        case 4: made = page->NewRightAngledTriangle(x1, y1, x2, y2, value & 1); break;
        // Polygons of 0 to 9 sides: the records have shapes for 4, 5, 6 and 8.
        case 5: made = page->NewPolygon(x1, y1, x2, y2, value % 10); break;
        case 6: {
            const size_t count = sizeof(kPPTEditPresets) / sizeof(kPPTEditPresets[0]);
            made = page->NewComplexShape_(x1, y1, x2 - x1, y2 - y1,
                                          tsr::String::literal(kPPTEditPresets[value % count]).get());
            break;
        }
        case 7:
        case 8: {
            tsr::Ref<tsr::Data> picture = pptEditPicture(value);
            const int32_t type = edit % 10 == 7 ? tsr::ImageAttributes1::PNG : tsr::ImageAttributes1::JPEG;
            if (slide) made = slide->NewImageWithDataEx(x1, y1, x2 - x1, y2 - y1, picture.get(), type);
            else if (notes) made = notes->NewImageWithDataEx(x1, y1, x2 - x1, y2 - y1, picture.get(), type);
            break;
        }
        default:
            // A picture shape whose bytes never come.
            made = page->NewImage(x1, y1, x2 - x1, y2 - y1);
            break;
    }
    if (made && odd) state.oddlyPlaced.push_back(tsr::Ref<tsr::TessaryObjectBase>(made));
}

// The objects of the page the records can delete and move: those of its top level and of the
// control group standing for the drawing's own group.
std::vector<tsr::TessaryObjectBase*> pptEditMovableObjects(tsr::SlideBase* page) {
    std::vector<tsr::TessaryObjectBase*> objects;
    for (const auto& object : page->m_pTopLevelObjects->m_pSubObjects) {
        auto* group = tsr::cast<tsr::TessaryObjectGroup>(object.get());
        if (group && group->m_bControlGroup) {
            for (const auto& member : group->m_pSubObjects)
                if (!tsr::cast<tsr::TessaryObjectGroup>(member.get())) objects.push_back(member.get());
        } else if (!group) {
            objects.push_back(object.get());
        }
    }
    return objects;
}

void pptEditDeleteFamily(PPTEditState& state, uint8_t /*edit*/, PPTEditScript& script) {
    tsr::SlideBase* page = pptEditPage(state, script);
    const uint8_t which = script.Byte();
    if (!page) return;
    const std::vector<tsr::TessaryObjectBase*> objects = pptEditMovableObjects(page);
    if (!objects.empty()) page->DeleteObject(objects[which % objects.size()]);
}

void pptEditOrderFamily(PPTEditState& state, uint8_t /*edit*/, PPTEditScript& script) {
    tsr::SlideBase* page = pptEditPage(state, script);
    const uint8_t which = script.Byte();
    const uint16_t index = script.Word();
    if (!page) return;
    const std::vector<tsr::TessaryObjectBase*> objects = pptEditMovableObjects(page);
    if (objects.empty()) return;
    // Mostly within the page, at times far past its end.
    page->SetObjectZOrder(objects[which % objects.size()], index & 0x8000 ? index : index % (objects.size() + 1));
    state.reordered = true;
}

void pptEditBackgroundFamily(PPTEditState& state, uint8_t edit, PPTEditScript& script) {
    tsr::SlideBase* page = pptEditPage(state, script);
    const uint32_t colour = script.DWord();
    if (!page) return;
    switch (edit % 4) {
        case 0: page->SetBackgroundColor(colour); break;
        case 1: {
            tsr::Ref<tsr::ImageAttributes1> picture = tsr::make<tsr::ImageAttributes1>();
            picture->m_pData_ = pptEditPicture(uint8_t(colour));
            picture->m_type = colour & 0x100 ? tsr::ImageAttributes1::JPEG : tsr::ImageAttributes1::PNG;
            page->GetBackground()->SetImage(picture.get());
            break;
        }
        case 2: page->GetBackground()->SetImage(nullptr); break;
        default: page->SetNoBackground(); break;
    }
}

void pptEditFlagFamily(PPTEditState& state, uint8_t edit, PPTEditScript& script) {
    const uint8_t which = script.Byte();
    const bool on = script.Byte() & 1;
    tsr::PresentationDocument* document = state.document;
    switch (edit % 3) {
        case 0:
            if (document->GetSlideCount()) document->FindSlideByIndex(which % document->GetSlideCount())->SetHidden(on);
            break;
        case 1:
            if (document->GetSlideCount())
                document->FindSlideByIndex(which % document->GetSlideCount())->SetHideBackgroundGraphics(on);
            break;
        default:
            if (document->GetMasterSlideCount())
                document->FindMasterSlideByIndex(which % document->GetMasterSlideCount())
                    ->SetHideBackgroundGraphics(on);
            break;
    }
}

// Notes given to a slide (its notes page and, where there is none, the notes master made), or
// taken from it.
void pptEditNotesFamily(PPTEditState& state, uint8_t edit, PPTEditScript& script) {
    const uint8_t which = script.Byte();
    tsr::PresentationDocument* document = state.document;
    if (!document->GetSlideCount()) return;
    tsr::Slide* slide = document->FindSlideByIndex(which % document->GetSlideCount());
    tsr::Ref<tsr::Document1> text = edit % 4 == 3 ? nullptr : tsr::make<tsr::Document1>();
    slide->GetSlideNotes()->SetNotesDocument(text.get());
}

// --- text and property edits ---------------------------------------------------------------------

// Every drawn object of the page, in groups too: the ones text and properties are set on. The
// drawing's background shape is the page's background, which the background edits set.
void pptEditCollectDrawn(tsr::TessaryObjectBase* object, std::vector<tsr::TessaryGraphicObjectBase*>& out) {
    if (auto* group = tsr::cast<tsr::TessaryObjectGroup>(object)) {
        for (const auto& member : group->m_pSubObjects) pptEditCollectDrawn(member.get(), out);
        return;
    }
    auto* shape = tsr::cast<tsr::TessaryGraphicObjectBase>(object);
    if (!shape) return;
    if (shape->m_pShapeContainer && shape->m_pShapeContainer->shapeProp &&
        shape->m_pShapeContainer->shapeProp->fBackground)
        return;
    out.push_back(shape);
}

tsr::TessaryGraphicObjectBase* pptEditDrawnObject(PPTEditState& state, PPTEditScript& script) {
    tsr::SlideBase* page = pptEditPage(state, script);
    const uint8_t which = script.Byte();
    if (!page) return nullptr;
    std::vector<tsr::TessaryGraphicObjectBase*> objects;
    pptEditCollectDrawn(page->m_pTopLevelObjects.get(), objects);
    return objects.empty() ? nullptr : objects[which % objects.size()];
}

// Characters of a run: none to seven, each of one script the first byte chooses: plain and accented
// Latin (which an 8-bit text atom holds), Greek, Cyrillic, Japanese, Arabic, Hebrew, and characters
// outside the basic plane, a lone surrogate, a tab and the euro sign.
std::u16string pptEditRunText(PPTEditScript& script) {
    const uint8_t head = script.Byte();
    const uint8_t count = head % 8;
    std::u16string text;
    for (uint8_t i = 0; i < count; ++i) {
        const uint8_t b = script.Byte();
        switch (head / 8 % 8) {
            case 0: text.push_back(b % 7 == 0 ? u' ' : char16_t(u'a' + b % 26)); break;
            case 1: text.push_back(u"\u00E9\u00E0\u00FC\u00DF\u00F1\u00E7\u00C5\u00FF"[b % 8]); break;
            case 2: text.push_back(char16_t(0x03B1 + b % 25)); break;
            case 3: text.push_back(char16_t(0x0410 + b % 64)); break;
            case 4: text.push_back(u"\u3042\u3044\u3046\u65E5\u672C\u8A9E\u30AB\u30FC"[b % 8]); break;
            case 5: text.push_back(char16_t(0x0627 + b % 20)); break;
            case 6: text.push_back(char16_t(0x05D0 + b % 27)); break;
            default:
                if (b % 4 == 0) text.append(u"\U0001F600");
                else if (b % 4 == 1) text.push_back(char16_t(0xD83D));
                else text.push_back(b % 4 == 2 ? u'\t' : u'\u20AC');
                break;
        }
    }
    return text;
}

// Fonts the decks hold, one of them in another case, fonts they do not, and names the font
// collection's 32 characters cannot hold whole, or no name at all.
const char16_t* const kPPTEditFonts[] = {u"Arial",
                                         u"arial",
                                         u"Times New Roman",
                                         u"DejaVu Sans",
                                         u"Fuzz Serif One",
                                         u"Fuzz Mono Two",
                                         u"\u6E38\u30B4\u30B7\u30C3\u30AF",
                                         u"A font name far longer than the thirty-two characters of a font entity",
                                         u""};

// A size in points: ordinary ones, and those beyond the 16-bit field, below nothing and of no
// number.
double pptEditFontSize(uint8_t value) {
    switch (value % 16) {
        case 12: return 40000;
        case 13: return -3;
        case 14: return std::numeric_limits<double>::quiet_NaN();
        case 15: return std::numeric_limits<double>::infinity();
        default: return 4 + value / 2.0;
    }
}

// A paragraph: its alignment (five kinds and two beyond them), bullet and level (past the five the
// format has), spacing (as lines, as points, before and after), then its runs, each with the
// character formats its flags byte sets.
void pptEditAddParagraph(tsr::Section1* section, PPTEditScript& script) {
    tsr::Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
    const uint8_t flags = script.Byte();
    tsr::ParagraphStyle1* style = paragraph->GetOrCreateParagraphStyle();
    if (flags % 8 < 7) style->SetAlignment_(int32_t(flags % 8));
    if (flags & 0x08) {
        style->SetList_(true);
        style->SetIndentLevel_((flags >> 4) % 8);
    }
    if (flags & 0x80) {
        const uint8_t spacing = script.Byte();
        if (spacing % 3 == 0) style->GetOrCreateLineSpacing()->SetLineSpacingMultiplier_(spacing / 16.0, 0);
        else if (spacing % 3 == 1) style->GetOrCreateLineSpacing()->SetLineSpacingPointSize_(spacing * 4.0);
        else {
            tsr::MarginInfo* margins = style->GetOrCreateMarginInfo();
            margins->SetTopMargin_(spacing / 32.0);
            margins->SetBottomMargin_(spacing / 64.0);
        }
    }
    const uint8_t runs = uint8_t(1 + script.Byte() % 3);
    for (uint8_t i = 0; i < runs; ++i) {
        tsr::TextRun* run = paragraph->NewTextRun(0xFFFFFFFFu);
        run->SetText(tsr::String::create(pptEditRunText(script)).get());
        const uint8_t character = script.Byte();
        tsr::CharacterStyle* format = run->GetOrCreateCharacterStyle();
        if (character & 0x01) format->SetBold_(true);
        if (character & 0x02) format->SetItalic_(true);
        if (character & 0x04) format->SetUnderline_(true);
        if (character & 0x08) format->SetTextColor_(script.DWord());
        if (character & 0x10) format->SetFontSize_(pptEditFontSize(script.Byte()), 1.0);
        if (character & 0x20) {
            const size_t count = sizeof(kPPTEditFonts) / sizeof(kPPTEditFonts[0]);
            format->SetFontName_(tsr::String::literal(kPPTEditFonts[script.Byte() % count]).get());
        }
    }
}

// None to three paragraphs; a fourth of the time no document at all.
tsr::Ref<tsr::Document1> pptEditDocument(PPTEditScript& script) {
    const uint8_t paragraphs = script.Byte();
    if (paragraphs % 8 == 7) return nullptr;
    tsr::Ref<tsr::Document1> text = tsr::make<tsr::Document1>();
    tsr::Section1* section = text->GetSection(0);
    for (uint8_t i = 0; section && i < paragraphs % 4; ++i) pptEditAddParagraph(section, script);
    return text;
}

// A shape's text replaced, its anchoring set, or a slide's notes given text (its notes page and
// master made where missing).
void pptEditTextFamily(PPTEditState& state, uint8_t edit, PPTEditScript& script) {
    switch (edit % 4) {
        case 0:
        case 1: {
            tsr::TessaryGraphicObjectBase* shape = pptEditDrawnObject(state, script);
            tsr::Ref<tsr::Document1> text = pptEditDocument(script);
            if (!shape) return;
            shape->GetEmbeddedText(true)->SetDocument(text.get());
            state.textEdited.push_back(tsr::Ref<tsr::TessaryObjectBase>(shape));
            break;
        }
        case 2: {
            tsr::TessaryGraphicObjectBase* shape = pptEditDrawnObject(state, script);
            const uint8_t anchor = script.Byte();
            // The anchors the model has and one beyond them.
            if (shape) shape->GetEmbeddedText(true)->SetTextAlignment(int32_t(anchor % 4));
            break;
        }
        default: {
            const uint8_t which = script.Byte();
            tsr::Ref<tsr::Document1> text = pptEditDocument(script);
            tsr::PresentationDocument* document = state.document;
            if (!document->GetSlideCount() || !text) return;
            tsr::Slide* slide = document->FindSlideByIndex(which % document->GetSlideCount());
            slide->GetSlideNotes()->SetNotesDocument(text.get());
            tsr::SlideBase* notes = slide->GetSlideNotes()->GetNotesSlide();
            if (!notes) return;
            // The body placeholder that took the text.
            std::vector<tsr::TessaryGraphicObjectBase*> objects;
            pptEditCollectDrawn(notes->m_pTopLevelObjects.get(), objects);
            for (tsr::TessaryGraphicObjectBase* shape : objects) {
                tsr::Ref<tsr::TessaryDocumentObject> body = shape->GetEmbeddedText(false);
                if (body && body->GetDocument() == text.get())
                    state.textEdited.push_back(tsr::Ref<tsr::TessaryObjectBase>(shape));
            }
            break;
        }
    }
}

// A fraction mostly within 0 ... 1, now and then outside it or of no number.
double pptEditRatio(uint8_t value) {
    switch (value) {
        case 251: return -0.5;
        case 252: return 1.5;
        case 253: return std::numeric_limits<double>::quiet_NaN();
        case 254: return std::numeric_limits<double>::infinity();
        case 255: return -1e300;
        default: return value / 250.0;
    }
}

// An angle in radians: a 16-bit word of about a thousandth of a turn each way, whole turns beyond,
// and no number.
double pptEditRadians(uint16_t value) {
    if (value == 0x8000) return std::numeric_limits<double>::quiet_NaN();
    return int16_t(value) * (2 * M_PI / 1024);
}

// Whether the child space of the group a shape is placed in can hold the shape's box as the records
// keep it (turned by a quarter where its rotation says so). A group may show a child space far
// wider than its box, or all of it on one line, and a side its 32-bit child anchor cannot reach
// is held at the field's end or left where it was: such a shape reads back elsewhere.
bool pptEditGroupHoldsBox(tsr::TessaryGraphicObjectBase* shape) {
    auto* group = tsr::cast<tsr::TessaryObjectGroup>(shape->m_pParent);
    tsr::OfficeArtSpContainer* container = shape->m_pShapeContainer;
    if (!group || !container || container->clientAnchor || !container->childAnchor) return true;
    tsr::OfficeArtGroupSpace space;
    if (!tsr::PPTOfficeArtSpContainer::GetGroupSpace(group, &space)) return true;
    double left = 0, top = 0, right = 0, bottom = 0;
    shape->GetExtent(&left, &top, &right, &bottom);
    double width = right - left, height = bottom - top;
    tsr::ShapeHelper::ActualToRotatedLocation(shape->GetRotation(), &left, &top, width, height);
    auto holds = [](const tsr::OfficeArtGroupSide& side, double inches) {
        const double units = std::round(inches * 576.0);
        if (!std::isfinite(units) || std::fabs(units) > 4e9) return false;
        int32_t coordinate = 0;
        if (!side.Nearest(int64_t(units), &coordinate)) return std::fabs(side.Shown(0) - units) <= 1;
        return std::fabs(side.Shown(coordinate) - units) <= 1;
    };
    return holds(space.across, left) && holds(space.across, left + width) && holds(space.down, top) &&
           holds(space.down, top + height);
}

void pptEditPropertyFamily(PPTEditState& state, uint8_t edit, PPTEditScript& script) {
    tsr::TessaryGraphicObjectBase* shape = pptEditDrawnObject(state, script);
    const uint32_t value = script.DWord();
    if (!shape) return;
    const uint8_t low = uint8_t(value);
    auto* line = tsr::cast<tsr::TessaryLine>(shape);
    switch (edit % 21) {
        case 0: shape->SetFillColor(value); break;
        case 1: shape->GetFillStyle()->SetColor(value); break;
        // The five kinds and one beyond them.
        case 2: shape->GetFillStyle()->SetFillType(int32_t(low % 6)); break;
        case 3: shape->SetFillOpacity(pptEditRatio(low)); break;
        case 4: shape->SetHasLine(low & 1); break;
        case 5: shape->SetLineColor(value); break;
        case 6: shape->SetLineThickness(low == 255 ? std::numeric_limits<double>::quiet_NaN() : low / 4.0 - 1); break;
        case 7: shape->SetLineStyle(int32_t(low % 12)); break;
        case 8: shape->SetLineOpacity(pptEditRatio(low)); break;
        case 9:
            if (!line) break;
            if (low & 1) line->SetEndArrowheadStyle(int32_t(low / 2 % 8));
            else line->SetStartArrowheadStyle(int32_t(low / 2 % 8));
            break;
        case 10:
            if (!line) break;
            if (low & 1) line->GetEndArrowhead()->SetWidth(pptEditRatio(uint8_t(value >> 8)) * 4);
            else line->GetStartArrowhead()->SetSideLength(pptEditRatio(uint8_t(value >> 8)) * 4);
            break;
        case 11:
            if (line) line->SetConnectorType(int32_t(low % 4));
            break;
        case 12:
            if (line) line->SetConnectionPoint(pptEditRatio(low));
            break;
        case 13:
            shape->SetRotation(pptEditRadians(uint16_t(value)));
            if (!pptEditGroupHoldsBox(shape)) state.oddlyPlaced.push_back(tsr::Ref<tsr::TessaryObjectBase>(shape));
            break;
        case 14: shape->SetFlipX(low & 1); break;
        case 15: shape->SetFlipY(low & 1); break;
        case 16:
        case 17: {
            PPTEditScript place(reinterpret_cast<const uint8_t*>(&value), sizeof value);
            bool odd = false;
            const double x = pptEditInches(place, &odd), y = pptEditInches(place, &odd);
            if (edit % 21 == 16) shape->SetPosition(x, y);
            else shape->SetSize(x, y);
            // A size below nothing turns the box round in the records.
            if (edit % 21 == 17 && (x < 0 || y < 0)) odd = true;
            if (!pptEditGroupHoldsBox(shape)) odd = true;
            if (odd) state.oddlyPlaced.push_back(tsr::Ref<tsr::TessaryObjectBase>(shape));
            break;
        }
        case 18:
            if (auto* triangle = tsr::cast<tsr::QuilletTriangle>(shape)) triangle->SetApexRatio(pptEditRatio(low));
            break;
        case 19:
            if (auto* rectangle = tsr::cast<tsr::QuilletRectangle>(shape))
                rectangle->SetCornerRadiusRatio(low & 1, pptEditRatio(uint8_t(value >> 8)));
            break;
        default:
            if (auto* rectangle = tsr::cast<tsr::QuilletRectangle>(shape)) rectangle->SetTextBox(low & 1);
            break;
    }
}

using PPTEditFamily = void (*)(PPTEditState&, uint8_t, PPTEditScript&);
constexpr std::array<PPTEditFamily, 8> pptEditFamilies = {
    pptEditObjectFamily, pptEditDeleteFamily, pptEditOrderFamily, pptEditBackgroundFamily,
    pptEditFlagFamily,   pptEditNotesFamily,  pptEditTextFamily,  pptEditPropertyFamily};
// The families above take the choice bytes below 192; the families added later go at the end of
// the list and take the bytes from 192 on, so that the seeds keep their meaning.
constexpr size_t kPPTEditFirstFamilies = 6;
constexpr uint8_t kPPTEditLaterChoices = 192;

void pptEditRun(PPTEditState& state, uint8_t choice, PPTEditScript& script) {
    if (choice < kPPTEditLaterChoices) {
        pptEditFamilies[choice % kPPTEditFirstFamilies](state, uint8_t(choice / kPPTEditFirstFamilies), script);
        return;
    }
    if constexpr (pptEditFamilies.size() > kPPTEditFirstFamilies) {
        constexpr size_t later = pptEditFamilies.size() - kPPTEditFirstFamilies;
        const uint8_t offset = uint8_t(choice - kPPTEditLaterChoices);
        pptEditFamilies[kPPTEditFirstFamilies + offset % later](state, uint8_t(offset / later), script);
    }
}

// A fuzzed script may be long; a few dozen edits reach every state a longer one does.
constexpr int kPPTEditMostEdits = 64;

// --- the check after the save ------------------------------------------------------------------

constexpr double kPPTEditMasterUnitsPerInch = 576.0;

std::string pptEditBytes(const tsr::Data* data) {
    return data ? std::string(reinterpret_cast<const char*>(data->bytes()), data->length()) : std::string("-");
}

// A drawn object the records hold, as its kind and its picture's bytes.
std::string pptEditObjectLine(const tsr::TessaryGraphicObjectBase* shape) {
    std::string line = tsr::cast<const tsr::TessaryLine>(shape)        ? "line"
                       : tsr::cast<const tsr::QuilletRectangle>(shape) ? "rectangle"
                       : tsr::cast<const tsr::QuilletEllipse>(shape)   ? "ellipse"
                       : tsr::cast<const tsr::QuilletTriangle>(shape)  ? "triangle"
                       : tsr::cast<const tsr::QuilletPolygon>(shape)   ? "polygon"
                       : tsr::cast<const tsr::TessaryImage>(shape)     ? "picture"
                                                                       : "shape";
    if (auto* image = tsr::cast<const tsr::TessaryImage>(shape))
        line += " " + pptEditBytes(image->GetImage() ? image->GetImage()->m_pData_.get() : nullptr);
    return line;
}

struct PPTEditObject {
    std::string line;
    bool hasBox = false;
    double left = 0, top = 0, right = 0, bottom = 0;  // master units
    std::u16string text;
    bool textEdited = false;
};

// A shape's text as the records keep it: its paragraphs' characters, each paragraph ended by a
// paragraph mark. The mark after the last paragraph is not the text's: the records end every text
// with one, and an empty text and one empty paragraph are the same there.
std::u16string pptEditShapeText(tsr::TessaryGraphicObjectBase* shape) {
    std::u16string text;
    tsr::Ref<tsr::TessaryDocumentObject> body = shape->GetEmbeddedText(false);
    tsr::Document1* document = body ? body->GetDocument() : nullptr;
    for (uint32_t s = 0; document && s < document->GetSectionCount(); ++s) {
        tsr::Section1* section = document->GetSection(s);
        for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i) {
            auto* paragraph = tsr::cast<tsr::Paragraph1>(section->GetObject(i));
            if (!paragraph) continue;
            for (uint32_t j = 0; j < paragraph->GetObjectCount(); ++j) {
                auto* run = tsr::cast<tsr::TextRun>(paragraph->GetObject(j));
                const tsr::MutableString* characters = run ? run->GetText() : nullptr;
                if (characters) text.append(characters->u16());
            }
            text.push_back(u'\r');
        }
    }
    while (!text.empty() && text.back() == u'\r') text.pop_back();
    return text;
}

void pptEditCollect(const PPTEditState* state, tsr::TessaryObjectBase* object, std::vector<PPTEditObject>& out) {
    if (auto* group = tsr::cast<tsr::TessaryObjectGroup>(object)) {
        for (const auto& member : group->m_pSubObjects) pptEditCollect(state, member.get(), out);
        return;
    }
    auto* shape = tsr::cast<tsr::TessaryGraphicObjectBase>(object);
    // What the records never held, and the drawing's background shape, are not objects of the file.
    if (!shape || !shape->m_pShapeContainer) return;
    if (shape->m_pShapeContainer->shapeProp && shape->m_pShapeContainer->shapeProp->fBackground) return;
    PPTEditObject item;
    item.line = pptEditObjectLine(shape);
    item.hasBox = !state || !state->IsOddlyPlaced(shape);
    item.text = pptEditShapeText(shape);
    item.textEdited = state && state->IsTextEdited(shape);
    shape->GetExtent(&item.left, &item.top, &item.right, &item.bottom);
    item.left *= kPPTEditMasterUnitsPerInch, item.top *= kPPTEditMasterUnitsPerInch;
    item.right *= kPPTEditMasterUnitsPerInch, item.bottom *= kPPTEditMasterUnitsPerInch;
    out.push_back(item);
}

std::vector<PPTEditObject> pptEditPageObjects(const PPTEditState* state, tsr::SlideBase* page) {
    std::vector<PPTEditObject> objects;
    if (page) pptEditCollect(state, page->m_pTopLevelObjects.get(), objects);
    return objects;
}

// The edited page's objects against those read back. The far corner is the near one and the
// rounded extent, which may stand one unit from the rounded corner.
bool pptEditSameObjects(std::vector<PPTEditObject> edited, std::vector<PPTEditObject> read, bool anyOrder) {
    if (edited.size() != read.size()) return false;
    auto byLine = [](const PPTEditObject& a, const PPTEditObject& b) { return a.line < b.line; };
    if (anyOrder) {
        std::stable_sort(edited.begin(), edited.end(), byLine);
        std::stable_sort(read.begin(), read.end(), byLine);
    }
    for (size_t i = 0; i < edited.size(); ++i) {
        if (edited[i].line != read[i].line) return false;
        // With the order changed, two objects of one kind may stand in either order: their boxes
        // are not matched.
        if (anyOrder || !edited[i].hasBox) continue;
        const double near = 0.51, far = 1.51;
        if (std::fabs(edited[i].left - read[i].left) > near || std::fabs(edited[i].top - read[i].top) > near ||
            std::fabs(edited[i].right - read[i].right) > far || std::fabs(edited[i].bottom - read[i].bottom) > far)
            return false;
    }
    return true;
}

// The texts the script set against those read back: in the model's order, or (once the order was
// changed) each edited object's kind and text found among the objects read, each read one used once.
bool pptEditSameTexts(const std::vector<PPTEditObject>& edited, const std::vector<PPTEditObject>& read, bool anyOrder) {
    if (!anyOrder) {
        for (size_t i = 0; i < edited.size() && i < read.size(); ++i)
            if (edited[i].textEdited && edited[i].text != read[i].text) return false;
        return true;
    }
    std::vector<bool> used(read.size(), false);
    for (const PPTEditObject& mine : edited) {
        if (!mine.textEdited) continue;
        bool found = false;
        for (size_t j = 0; j < read.size() && !found; ++j)
            if (!used[j] && read[j].line == mine.line && read[j].text == mine.text) found = used[j] = true;
        if (!found) return false;
    }
    return true;
}

// A slide's own background as the file keeps it: none (the master's), a colour or a picture.
std::string pptEditBackground(tsr::SlideBase* page) {
    tsr::TessaryFillStyle* fill = page->m_pBackground.get();
    if (!fill || fill->GetFillType() == tsr::kTessaryFillNone) return "master";
    if (fill->GetFillType() == tsr::kTessaryFillSolid) return "colour " + std::to_string(fill->GetColor_());
    if (fill->GetFillType() == tsr::kTessaryFillPicture)
        return "picture " + pptEditBytes(fill->GetImage() ? fill->GetImage()->m_pData_.get() : nullptr);
    return "fill " + std::to_string(fill->GetFillType());
}

// A finding names what disagreed before it stops, as a replay shows it.
[[noreturn]] void pptEditFails(const char* what, uint32_t slide) {
    std::fprintf(stderr, "ppt_edit: %s of slide %u\n", what, slide);
    __builtin_trap();
}

// The listing of a page's objects, for the report of a finding.
void pptEditPrintObjects(const char* label, const std::vector<PPTEditObject>& objects) {
    for (const PPTEditObject& object : objects)
        std::fprintf(stderr, "  %s %.40s %d %.1f %.1f %.1f %.1f %s'%.60s'\n", label, object.line.c_str(), object.hasBox,
                     object.left, object.top, object.right, object.bottom, object.textEdited ? "edited " : "",
                     tsr::String::create(object.text)->toUTF8().c_str());
}

void pptEditExpectSameObjects(const PPTEditState& state, tsr::SlideBase* edited, tsr::SlideBase* read, const char* what,
                              const char* textsWhat, uint32_t slide) {
    const std::vector<PPTEditObject> mine = pptEditPageObjects(&state, edited),
                                     theirs = pptEditPageObjects(nullptr, read);
    const bool sameObjects = pptEditSameObjects(mine, theirs, state.reordered);
    if (sameObjects && pptEditSameTexts(mine, theirs, state.reordered)) return;
    pptEditPrintObjects("edited", mine);
    pptEditPrintObjects("read", theirs);
    pptEditFails(sameObjects ? textsWhat : what, slide);
}

void pptEditSaveAndReadAgain(PPTEditState& state) {
    tsr::PresentationDocument* document = state.document;
    auto* records = tsr::cast<tsr::PPTReadWriteHelper>(document->m_pPPTInfo->m_pReadWriteHelper_.get());
    if (!records || records->m_bIncompletelyRead) return;
    tsr::ErrorOb error;
    tsr::Ref<tsr::Data> saved = tsr::PPTReaderWriter::PresentationToPPTData(document, &error, nullptr);
    if (!saved) return;
    tsr::ErrorOb againError;
    tsr::Ref<tsr::PresentationDocument> again =
        tsr::PPTReaderWriter::PresentationFromPPTData(saved.get(), &againError, nullptr);
    if (!again || again->GetSlideCount() != document->GetSlideCount()) pptEditFails("the count", 0);
    for (uint32_t i = 0; i < document->GetSlideCount(); ++i) {
        tsr::Slide* slide = document->FindSlideByIndex(i);
        tsr::Slide* read = again->FindSlideByIndex(i);
        if (slide->GetHidden() != read->GetHidden()) pptEditFails("the hidden flag", i);
        if (slide->GetHideBackgroundGraphics() != read->GetHideBackgroundGraphics())
            pptEditFails("the hidden background graphics", i);
        if (pptEditBackground(slide) != pptEditBackground(read)) {
            std::fprintf(stderr, "  edited %.60s\n  read %.60s\n", pptEditBackground(slide).c_str(),
                         pptEditBackground(read).c_str());
            pptEditFails("the background", i);
        }
        pptEditExpectSameObjects(state, slide, read, "the objects", "the texts", i);
        // A notes page the model let go of stays in the records; one the model holds must be read.
        tsr::SlideBase* notes = slide->m_pSlideNotes ? slide->m_pSlideNotes->GetNotesSlide() : nullptr;
        if (!notes || !notes->m_pNotesContainer) continue;
        tsr::SlideBase* readNotes = read->m_pSlideNotes ? read->m_pSlideNotes->GetNotesSlide() : nullptr;
        if (!readNotes) pptEditFails("the notes page", i);
        pptEditExpectSameObjects(state, notes, readNotes, "the notes page's objects", "the notes page's texts", i);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tsr::fuzzing::CompoundFileEditInput input;
    if (!tsr::fuzzing::SplitCompoundFileEditInput(data, size, &input)) return 0;

    tsr::ErrorOb error;
    tsr::Ref<tsr::Data> bytes = tsr::Data::create(input.file, input.fileSize);
    tsr::Ref<tsr::PresentationDocument> document =
        tsr::PPTReaderWriter::PresentationFromPPTData(bytes.get(), &error, nullptr);
    if (!document || !document->m_pPPTInfo) return 0;

    PPTEditState state(document.get());
    PPTEditScript script(input.script, input.scriptSize);
    for (int i = 0; i < kPPTEditMostEdits && !script.AtEnd(); ++i) pptEditRun(state, script.Byte(), script);
    pptEditSaveAndReadAgain(state);
    return 0;
}
