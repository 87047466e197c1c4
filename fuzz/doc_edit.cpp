// A DOC file edited through the kept file's operations, then saved and read again. The input is
// one byte n, n bytes of edit script, then the DOC file (a compound file, read without a
// password). The script is a list of edits: a byte choosing the family and the edit within it
// (below 192: modulo and divided by the first six families' count), then the edit's own bytes;
// positions are taken modulo the main story's length, so most land where the editor would put
// them. A script that runs out reads zeros. Each family is one function below: a family added
// later goes at the end of docEditFamilies and is chosen by the bytes from 192 on (see
// kDocEditLaterChoices), so that the seeds keep their meaning.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCDocument_EditPages.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/OfficeArtContent.h"
#include "engine/formats/doc/Spa.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TabStop1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_TrackChangeInfo.h"
#include "engine/richtext/model/WrapDistances.h"
#include "fuzz/FuzzDocSaveCheck.h"
#include "fuzz/FuzzEditScript.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/String.h"

namespace {

using DocEditScript = tsr::fuzzing::EditScript;

uint32_t docEditStoryLength(const tsr::DOCDocument* document) { return document->GetMainDocumentSize(); }

// A CP of the main story, its end included.
uint32_t docEditPosition(const tsr::DOCDocument* document, DocEditScript& script) {
    return script.Word() % (docEditStoryLength(document) + 1);
}

// A length from cp that may reach a little past the main story's end: the range setters must
// stop there themselves.
uint32_t docEditLength(DocEditScript& script) { return script.Byte() % 48; }

// The start of the paragraph holding cp (its first CP after the previous paragraph mark).
uint32_t docEditParagraphStart(const tsr::DOCDocument* document, uint32_t cp) {
    while (cp > 0) {
        const uint16_t previous = document->GetTextChar(cp - 1);
        if (previous == 13 || previous == 7) break;
        --cp;
    }
    return cp;
}

tsr::Ref<tsr::String> docEditText(DocEditScript& script) { return tsr::String::create(script.Text(false)); }

void docEditTextFamily(tsr::DOCDocument* document, uint8_t edit, DocEditScript& script) {
    const uint32_t cp = docEditPosition(document, script);
    switch (edit % 3) {
        case 0: document->InsertText(docEditText(script).get(), cp); break;
        case 1:
            // -1 leaves the table modifiers as they are, 0 takes them off, 1 and 2 set that level.
            document->InsertParagraphBreak(cp, int32_t(script.Byte() % 4) - 1);
            break;
        default: {
            // The editor never deletes the main story's last paragraph mark.
            const uint32_t story = docEditStoryLength(document);
            if (story == 0 || cp >= story - 1) break;
            const uint32_t length = docEditLength(script);
            document->DeleteContent(cp, std::min(length, story - 1 - cp));
            break;
        }
    }
}

const char16_t* const kDocEditFontNames[] = {u"Times New Roman",
                                             u"Arial",
                                             u"Courier New",
                                             u"Georgia",
                                             u"Trebuchet MS",
                                             u"Verdana",
                                             u"Helvetica",
                                             u"Hiragino Mincho ProN",
                                             u"arial",
                                             u"Fuzz Sans",
                                             u"A font name longer than thirty-one characters"};

void docEditCharacterFamily(tsr::DOCDocument* document, uint8_t edit, DocEditScript& script) {
    const uint32_t cp = docEditPosition(document, script);
    const uint32_t length = docEditLength(script);
    const uint8_t value = script.Byte();
    switch (edit % 9) {
        case 0: document->SetTextBold(cp, length, value & 1); break;
        case 1: document->SetTextItalic(cp, length, value & 1); break;
        case 2: document->SetTextUnderline(cp, length, value & 1); break;
        case 3: document->SetTextStrikethrough(cp, length, value & 1); break;
        case 4: document->SetTextColor(cp, length, script.DWord()); break;
        case 5: document->SetTextHighlightColor(cp, length, script.DWord()); break;
        case 6: {
            // Whole and half points, and the values a caller should not send (NaN, huge, negative).
            static constexpr double kOddSizes[] = {std::numeric_limits<double>::quiet_NaN(), 1e9, -4.0, 0.0};
            const double points = value < 252 ? value / 2.0 : kOddSizes[value - 252];
            document->SetTextFontSize(cp, length, points);
            break;
        }
        case 7: {
            const size_t count = sizeof(kDocEditFontNames) / sizeof(kDocEditFontNames[0]);
            document->SetTextFontName(cp, length, tsr::String::literal(kDocEditFontNames[value % count]).get());
            break;
        }
        default:
            // The modifiers an inserted run is cleared of, taken off a range.
            document->DeleteCharacterProperty(cp, length, (value & 1) ? 0x0835 : 0x6870);
            break;
    }
}

void docEditParagraphFamily(tsr::DOCDocument* document, uint8_t edit, DocEditScript& script) {
    const uint32_t cp = docEditPosition(document, script);
    const uint32_t length = docEditLength(script);
    const uint16_t value = script.Word();
    switch (edit % 11) {
        case 0: document->SetParagraphAlignment(cp, length, int32_t(value % 8) - 1); break;
        case 1: document->SetParagraphLeftMargin(cp, length, value); break;
        case 2: document->SetParagraphRightMargin(cp, length, value); break;
        case 3: document->SetParagraphSpaceAbove(cp, length, value); break;
        case 4: document->SetParagraphSpaceBelow(cp, length, value); break;
        case 5: document->SetParagraphFirstLeftIndent(cp, length, value); break;
        case 6: document->SetParagraphNoSpaceWhenAdjacentSameStyle(cp, length, value & 1); break;
        case 7: {
            static constexpr double kOddSpacings[] = {std::numeric_limits<double>::quiet_NaN(), 1e12, -3.0, 0.0};
            const double spacing = (value & 0xFF) < 252 ? (value & 0xFF) / 8.0 : kOddSpacings[(value & 0xFF) - 252];
            document->SetParagraphLineSpacing(cp, length, spacing, value & 0x100);
            break;
        }
        case 8: document->SetParagraphRTL(cp, length, value & 1); break;
        case 9: document->SetParagraphSTI(cp, length, value % 0x110); break;
        default: document->SetParagraphISTD(cp, length, value % 16); break;
    }
}

void docEditListFamily(tsr::DOCDocument* document, uint8_t edit, DocEditScript& script) {
    const uint32_t cp = docEditPosition(document, script);
    const uint32_t length = docEditLength(script);
    switch (edit % 4) {
        case 0: document->SetParagraphNoList(cp, length); break;
        case 1: document->SetParagraphNumbered(cp, length, script.Byte() % 10); break;
        case 2: document->SetParagraphBulleted(cp, length, script.Byte() % 10); break;
        default: {
            // Up to 70 stops: more than one operand holds, which the operand must cut.
            tsr::Ref<tsr::MutableArray> stops = tsr::MutableArray::create();
            const uint8_t count = script.Byte() % 71;
            for (uint8_t i = 0; i < count; ++i) {
                tsr::Ref<tsr::TabStop1> stop = tsr::make<tsr::TabStop1>(false);
                const uint8_t b = script.Byte();
                stop->SetPosition_(i * 0.25 + (b & 3) * 0.01 - ((b & 0x80) ? 40.0 : 0.0));
                stop->SetType_(b % 5);
                stop->SetLeaderType_((b >> 3) % 4);
                stops->addObject(stop.get());
            }
            tsr::Ref<tsr::Data> operand = tsr::DocHelper1::CreateTabsPapxOperand(stops.get());
            document->SetParagraphTabStops(cp, operand.get());
            break;
        }
    }
}

void docEditTableFamily(tsr::DOCDocument* document, uint8_t edit, DocEditScript& script) {
    // A table starts at a paragraph's start; the row and cell edits find nothing elsewhere.
    const uint32_t table = docEditParagraphStart(document, docEditPosition(document, script));
    const uint32_t level = 1 + script.Byte() % 2;
    const uint8_t a = script.Byte(), b = script.Byte();
    switch (edit % 10) {
        case 0: document->InsertTable(table, level, 1 + a % 6, 1 + b % 4); break;
        case 1: document->InsertTableRow(table, level, a % 5, 1 + b % 6); break;
        case 2: document->InsertTableCell(table, level, a % 5, b % 7); break;
        case 3: document->DeleteTable(table, level, 1 + a % 5); break;
        case 4: document->DeleteTableRow(table, level, a % 5); break;
        case 5: document->DeleteTableCell(table, level, a % 5, b % 7); break;
        case 6: document->SetRowHeight(table, level, a % 5, int16_t(script.Word())); break;
        case 7: {
            // Read one by one: a call's arguments are evaluated in no set order, and each compiler
            // would take these bytes differently, so a finding would not replay under the other.
            const uint8_t widthType = script.Byte() % 4;
            const int16_t width = int16_t(script.Word());
            document->SetCellWidth(table, level, a % 5, b % 7, widthType, width);
            break;
        }
        case 8: document->SetCellBackgroundColor(table, level, a % 5, b % 7, script.DWord()); break;
        default: document->SetTableRTL(table, level, 1 + a % 5, b & 1); break;
    }
}

void docEditMoveFamily(tsr::DOCDocument* document, uint8_t /*edit*/, DocEditScript& script) {
    const uint32_t from = docEditPosition(document, script);
    const uint32_t to = docEditPosition(document, script);
    document->MoveContent(from, to, 1 + docEditLength(script));
}

// Pictures and shapes: inline pictures inserted and resized, floating pictures and shapes added,
// and a floating item deleted by its anchor (the script picks the anchor and, at times, a
// blip-store entry that may belong to another shape).
void docEditDrawingFamily(tsr::DOCDocument* document, uint8_t edit, DocEditScript& script) {
    static constexpr uint8_t kPicture[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0};
    const uint32_t cp = docEditPosition(document, script);
    const int16_t x = int16_t(script.Word()), y = int16_t(script.Word());
    const int16_t width = int16_t(script.Word()), height = int16_t(script.Word());
    const uint32_t type = script.Byte() % 9;
    switch (edit % 12) {
        case 0: {
            // Read one by one, as in the table edits: arguments are evaluated in no set order.
            const uint16_t xRatio = script.Word();
            const uint16_t yRatio = script.Word();
            document->InsertImage(cp, type, width, height, xRatio, yRatio, kPicture, sizeof kPicture);
            break;
        }
        case 1: document->SetImageWidth(cp, width); break;
        case 2: document->SetImageHeight(cp, height); break;
        case 3: {
            tsr::Ref<tsr::ObjectRef> holder = tsr::make<tsr::ObjectRef>();
            const size_t pictureLength = script.Byte() % sizeof kPicture;
            const bool named = script.Byte() & 1;
            // Whole points up to 255 a side, as the writer stores them.
            tsr::WrapDistances distances;
            for (int32_t* side : {&distances.left, &distances.top, &distances.right, &distances.bottom})
                *side = int32_t(script.Byte()) * 12700;
            document->InsertFloatingImage(cp, x, y, width, height, type, kPicture, pictureLength,
                                          named ? tsr::String::literal(u"a.png").get() : nullptr, holder.get(),
                                          distances);
            break;
        }
        case 4: document->InsertFloatingRectangle(cp, x, y, width, height); break;
        case 5: document->InsertFloatingLine(cp, x, y, width, height); break;
        case 6: document->InsertFloatingCurvedConnector(cp, x, y, width, height); break;
        case 7: document->InsertFloatingEllipse(cp, x, y, width, height); break;
        case 8: document->InsertFloatingPentagon(cp, x, y, width, height); break;
        case 9: document->InsertFloatingComplexShape(cp, script.Byte(), x, y, width, height); break;
        case 10: document->InsertInlineShape(cp, script.Byte(), width, height); break;
        default: {
            tsr::PlcfSpa* anchors = document->m_pPlcspaMom.get();
            if (!anchors->m_pCPs || anchors->m_uiElements == 0) break;
            const uint32_t index = script.Byte() % anchors->m_uiElements;
            tsr::Object* element =
                index < anchors->m_pElements->count() ? anchors->m_pElements->objectAtIndex(index) : nullptr;
            auto* spa = dynamic_cast<tsr::Spa*>(element);
            tsr::Object* entry = nullptr;
            const tsr::OfficeArtBStoreContainer* store =
                document->m_pOAContent ? document->m_pOAContent->DrawingGroupData->blipStore.get() : nullptr;
            if (store && !store->rgfb.empty() && (script.Byte() & 1))
                entry = store->rgfb[script.Byte() % store->rgfb.size()]->m_pContainedObject_.get();
            document->DeleteFloatingItem(anchors->m_pCPs[index], spa ? spa->lid : script.DWord(), entry);
            break;
        }
    }
}

// Sections, notes, text-box texts and tracked changes. Comments need a model document beside the
// file to name their places, so they are not among these edits.
void docEditReviewFamily(tsr::DOCDocument* document, uint8_t edit, DocEditScript& script) {
    const uint32_t cp = docEditPosition(document, script);
    const uint32_t length = docEditLength(script);
    const uint8_t value = script.Byte();
    // The two authors and the dates a change may carry: none, one in range, one before 1900.
    const tsr::Ref<tsr::String> author = tsr::String::literal((value & 1) ? u"Ann Able" : u"ann able");
    tsr::Ref<tsr::Tsr_TrackChangeInfo> stamp = tsr::make<tsr::Tsr_TrackChangeInfo>();
    static constexpr double kDocEditDates[] = {1709647620.0, -2209075200.0};
    if (value & 2) stamp->m_pdtTimestamp_ = tsr::Date::withTimeIntervalSince1970(kDocEditDates[(value >> 2) & 1]);
    switch (edit % 12) {
        case 0: document->SetSectionColumns(cp, cp + length, int32_t(value % 6) - 1); break;
        case 1: document->AddSectionBreak(cp, value % 5); break;
        case 2: {
            // The mark before a section's start, as the editor removes a break.
            const uint32_t count = document->m_pSections->count();
            if (count < 2) break;
            auto* section = tsr::cast<tsr::SEPX>(document->m_pSections->objectAtIndex(1 + value % (count - 1)));
            if (section && section->m_cpMin_ > 0) document->DeleteSectionBreak(section->m_cpMin_ - 1);
            break;
        }
        case 3: document->AddFootnote(cp, (value & 4) ? docEditText(script).get() : nullptr); break;
        case 4: document->AddEndnote(cp, (value & 4) ? docEditText(script).get() : nullptr); break;
        case 5: document->EnableTrackChanges(value & 1); break;
        case 6: document->TrackInsertTextChange(stamp.get(), cp, length, author.get()); break;
        case 7: document->TrackDeleteContentChange(stamp.get(), cp, length, author.get()); break;
        case 8: document->AcceptTrackInsertTextChange(stamp.get(), cp, length); break;
        case 9: document->RejectTrackInsertTextChange(stamp.get(), cp, length); break;
        case 10: document->AcceptTrackDeleteContentChange(stamp.get(), cp, length); break;
        default: document->RejectTrackDeleteContentChange(stamp.get(), cp, length); break;
    }
}

// Text set on, or taken from, the n-th shape of the main drawing (nested groups included).
void docEditShapeTextFamily(tsr::DOCDocument* document, uint8_t /*edit*/, DocEditScript& script) {
    const uint8_t which = script.Byte();
    const uint8_t value = script.Byte();
    if (!document->m_pOAContent || !document->m_pOAContent->GetDrawing(0) ||
        !document->m_pOAContent->GetDrawing(0)->container)
        return;
    std::vector<tsr::OfficeArtSpContainer*> shapes;
    tsr::DocEditForEachShape(document->m_pOAContent->GetDrawing(0)->container->groupShape.get(),
                             [&](tsr::OfficeArtSpContainer* shape) { shapes.push_back(shape); });
    if (shapes.empty()) return;
    tsr::Ref<tsr::Document1> text;
    if (value & 1) {
        text = tsr::make<tsr::Document1>();
        tsr::Section1* section = text->GetDocumentContent()->NewSection(0);
        const uint8_t paragraphs = 1 + (value >> 1) % 3;
        for (uint8_t i = 0; i < paragraphs; ++i)
            section->NewParagraph(0xFFFFFFFFu)->NewTextRun(0)->SetText(docEditText(script).get());
        text->GetDocumentContent()->ClearCache();
    }
    document->SetShapeText(shapes[which % shapes.size()], text.get());
}

using DocEditFamily = void (*)(tsr::DOCDocument*, uint8_t, DocEditScript&);
constexpr std::array<DocEditFamily, 9> docEditFamilies = {
    docEditTextFamily, docEditCharacterFamily, docEditParagraphFamily, docEditListFamily,   docEditTableFamily,
    docEditMoveFamily, docEditReviewFamily,    docEditShapeTextFamily, docEditDrawingFamily};

// The first six families take the choice bytes below 192, as the seeds were written for them;
// the families added later take the bytes from 192 on, so that the seeds keep their meaning.
constexpr size_t kDocEditFirstFamilies = 6;
constexpr uint8_t kDocEditLaterChoices = 192;

// A fuzzed script may be long; a few dozen edits reach every state a longer one does.
constexpr int kDocEditMostEdits = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tsr::fuzzing::CompoundFileEditInput input;
    if (!tsr::fuzzing::SplitCompoundFileEditInput(data, size, &input)) return 0;

    tsr::ErrorOb error;
    tsr::Ref<tsr::Data> bytes = tsr::Data::create(input.file, input.fileSize);
    tsr::Ref<tsr::DOCDocument> document =
        tsr::DocHelper::ReadDOCDocumentFromDOCData(bytes.get(), &error, nullptr, nullptr);
    if (!document) return 0;

    DocEditScript script(input.script, input.scriptSize);
    for (int i = 0; i < kDocEditMostEdits && !script.AtEnd(); ++i) {
        const uint8_t choice = script.Byte();
        if (choice < kDocEditLaterChoices) {
            docEditFamilies[choice % kDocEditFirstFamilies](document.get(), uint8_t(choice / kDocEditFirstFamilies),
                                                            script);
        } else {
            const uint8_t later = uint8_t(choice - kDocEditLaterChoices);
            const size_t count = docEditFamilies.size() - kDocEditFirstFamilies;
            docEditFamilies[kDocEditFirstFamilies + later % count](document.get(), uint8_t(later / count), script);
        }
    }
    tsr::fuzzing::docFuzzSaveAndReadAgain(document.get());
    return 0;
}
