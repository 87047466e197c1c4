// The client records of a slide's shapes: reading, writing, measuring, walking and comparing.
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"

#include <array>
#include <cmath>

#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/PPTTraverser.h"
#include "engine/formats/ppt/records/PPTBuildRecords.h"
#include "engine/formats/ppt/records/PPTInteractiveRecords.h"
#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/formats/ppt/records/PPTShapeTextRecords.h"
#include "engine/formats/ppt/records/PPTStructures.h"
#include "engine/formats/ppt/records/PPTTextRuns.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"

namespace tsr {

namespace {

using PPTClientDataChildren = std::array<PPTRecordBase*, 8>;

// The single children in the order they are written.
PPTClientDataChildren pptClientDataChildren(const PPTOfficeArtClientData* data) {
    // Measuring, writing, walking, matching and listing the children all go through this array, so
    // a new single child must be added here as well as to ReadBody, or it would be read and then
    // lost on writing. An absent child gives a null entry.
    return {data->shapeFlagsAtom.get(),
            data->shapeFlags10Atom.get(),
            data->exObjRefAtom.get(),
            data->animationInfo.get(),
            data->mouseClickInteractiveInfo.get(),
            data->mouseOverInteractiveInfo.get(),
            data->placeholderAtom.get(),
            data->recolorInfoAtom.get()};
}

// A new record of Record in field, replacing whatever it held: of a single child met twice the
// later is kept.
template <class Record>
PPTRecordBase* replacePPTClientDataChild(Ref<Record>& field) {
    field = make<Record>();
    return field.get();
}

}  // namespace

OfficeArtClientAnchorData::OfficeArtClientAnchorData() = default;

OfficeArtClientAnchorData::~OfficeArtClientAnchorData() = default;

bool OfficeArtClientAnchorData::ReadFromStream(BaseBinaryInputStream* stream, uint32_t length) {
    // Both holders are emptied first, so at most one is filled after a read. GetLength,
    // WriteToStream and Match look at the rectangle before the bytes and depend on that.
    m_pContainedItem_ = nullptr;
    m_otherBody.clear();
    // Tested before anything is allocated: the length comes from the record's header, and the
    // resize below could otherwise be asked for up to 4 GB.
    if (length > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    if (length == RectStruct::kLength) {
        auto rect = make<RectStruct>();
        m_pContainedItem_ = rect;
        return rect->ReadFromStream(stream, nullptr);
    }
    if (length == SmallRectStruct::kLength) {
        auto rect = make<SmallRectStruct>();
        m_pContainedItem_ = rect;
        return rect->ReadFromStream(stream, nullptr);
    }
    m_otherBody.resize(length);
    if (length) RirizoReruzu::ReadData(stream, m_otherBody.data(), 0, length, true);
    return true;
}

// Has to agree with WriteToStream byte for byte, because the header's recLen is fixed from it: a
// body read as 5 bytes measures 5 and is written as the same 5.
uint32_t OfficeArtClientAnchorData::GetLength() const {
    if (cast<RectStruct>(m_pContainedItem_.get())) return RectStruct::kLength;
    if (cast<SmallRectStruct>(m_pContainedItem_.get())) return SmallRectStruct::kLength;
    return uint32_t(m_otherBody.size());
}

bool OfficeArtClientAnchorData::WriteToStream(BaseBinaryOutputStream* stream) const {
    if (auto* rect = cast<RectStruct>(m_pContainedItem_.get())) return rect->WriteToStream(stream, nullptr);
    if (auto* rect = cast<SmallRectStruct>(m_pContainedItem_.get())) return rect->WriteToStream(stream, nullptr);
    return m_otherBody.empty() || RirizoReruzu::WriteData(stream, m_otherBody.data(), 0, uint32_t(m_otherBody.size()));
}

bool OfficeArtClientAnchorData::Match(const OfficeArtClientAnchorData* other) const {
    if (!other) return false;
    if (auto* rect = cast<RectStruct>(m_pContainedItem_.get()))
        return rect->Match(cast<RectStruct>(other->m_pContainedItem_.get()));
    if (auto* rect = cast<SmallRectStruct>(m_pContainedItem_.get()))
        return rect->Match(cast<SmallRectStruct>(other->m_pContainedItem_.get()));
    return !other->m_pContainedItem_ && m_otherBody == other->m_otherBody;
}

// Without a rectangle the four outputs are left untouched, so a caller's starting values stand.
// None of the pointers may be null.
bool OfficeArtClientAnchorData::GetRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const {
    if (auto* rect = cast<RectStruct>(m_pContainedItem_.get())) {
        *left = rect->left, *top = rect->top, *right = rect->right, *bottom = rect->bottom;
        return true;
    }
    if (auto* rect = cast<SmallRectStruct>(m_pContainedItem_.get())) {
        *left = rect->left, *top = rect->top, *right = rect->right, *bottom = rect->bottom;
        return true;
    }
    return false;
}

// The data object is made along with the anchor, and the methods below use it without a null test,
// so the field must not be emptied.
PPTOfficeArtClientAnchor::PPTOfficeArtClientAnchor() : clientAnchorData(make<OfficeArtClientAnchorData>()) {}

PPTOfficeArtClientAnchor::~PPTOfficeArtClientAnchor() = default;

bool PPTOfficeArtClientAnchor::ReadBody(BaseBinaryInputStream* stream) {
    return OfficeArtBase::ReadBody(stream) && clientAnchorData->ReadFromStream(stream, rh.recLen);
}

uint32_t PPTOfficeArtClientAnchor::GetBodyLength() const { return clientAnchorData->GetLength(); }

bool PPTOfficeArtClientAnchor::WriteBody(BaseBinaryOutputStream* stream) {
    return clientAnchorData->WriteToStream(stream);
}

bool PPTOfficeArtClientAnchor::Match(const OfficeArtBase* other) const {
    auto* that = dynamic_cast<const PPTOfficeArtClientAnchor*>(other);
    return that && OfficeArtBase::Match(other) && clientAnchorData->Match(that->clientAnchorData.get());
}

PPTOfficeArtClientData::PPTOfficeArtClientData() = default;

PPTOfficeArtClientData::~PPTOfficeArtClientData() = default;

// Reads children until recLen bytes are used up. On failure the children read so far stay in
// place, so a false result leaves a partly filled object.
bool PPTOfficeArtClientData::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtBase::ReadBody(stream)) return false;
    const uint64_t start = stream->GetOffset();
    const uint64_t end = m_ulReadBodyEnd;
    // Cleared so that a second read into the same object does not keep children of the first,
    // which WriteBody would write out again.
    shapeFlagsAtom = nullptr, shapeFlags10Atom = nullptr, exObjRefAtom = nullptr, animationInfo = nullptr;
    mouseClickInteractiveInfo = nullptr, mouseOverInteractiveInfo = nullptr;
    placeholderAtom = nullptr, recolorInfoAtom = nullptr;
    m_pUnknownOARecords.clear();
    rgShapeClientRoundtripData.clear();
    bool ok = true;
    while (ok && stream->GetOffset() - start < rh.recLen) {
        // A child must lie wholly inside the body: one that ran past it would take the shape's
        // next records for its own.
        if (stream->GetOffset() + 8 > end) return false;
        RecordHeader header;
        header.Read(stream);
        const uint64_t childEnd = stream->GetOffset() + header.recLen;
        if (childEnd > end) return false;
        PPTRecordBase* child = nullptr;
        switch (header.recType) {
            case 0x0BDB: child = replacePPTClientDataChild(shapeFlagsAtom); break;
            case 0x0BDC: child = replacePPTClientDataChild(shapeFlags10Atom); break;
            case 0x0BC1: child = replacePPTClientDataChild(exObjRefAtom); break;
            case 0x1014: child = replacePPTClientDataChild(animationInfo); break;
            // One type serves both kinds of interaction and recInstance tells them apart: 0 is the
            // click, 1 the mouse-over. With another instance child stays null and the record is
            // kept among the unknown ones.
            case 0x0FF2:
                if (header.recInstance == 0) child = replacePPTClientDataChild(mouseClickInteractiveInfo);
                else if (header.recInstance == 1) child = replacePPTClientDataChild(mouseOverInteractiveInfo);
                break;
            case 0x0BC3: child = replacePPTClientDataChild(placeholderAtom); break;
            case 0x0FE7: child = replacePPTClientDataChild(recolorInfoAtom); break;
            // Each occurrence of these five types gets an entry of its own, in the order read,
            // where a repeated single child replaces the earlier one.
            case 0x041F:
            case 0x0420:
            case 0x0426:
            case 0x0BDD:
            case 0x1388:
                child =
                    rgShapeClientRoundtripData.emplace_back(make<ShapeClientRoundtripDataSubContainerOrAtom>()).get();
                break;
            default: break;
        }
        if (child) {
            // The header is already taken from the stream, so the child is given it and reads only
            // its body. The loop does not seek afterwards: the next header is read from wherever
            // this call leaves the stream.
            child->SetupHeader(&header);
            ok = child->ReadBodyInside(stream, nullptr, childEnd);
        } else {
            // An unrecognised record is kept so that WriteUnknownRecords can put it back after the
            // known ones. It joins the list even if its body failed to read, but ok then ends the
            // loop.
            auto unknown = make<OfficeArtUnknownRecord>();
            unknown->SetupHeader(header);
            ok = unknown->ReadBody(stream);
            m_pUnknownOARecords.push_back(unknown);
        }
    }
    return ok;
}

uint32_t PPTOfficeArtClientData::GetBodyLength() const {
    uint32_t length = 0;
    for (PPTRecordBase* child : pptClientDataChildren(this)) length += PPTRecordLength(child);
    return length + PPTRecordsLength(rgShapeClientRoundtripData) + GetUnknownRecordsLength();
}

bool PPTOfficeArtClientData::WriteBody(BaseBinaryOutputStream* stream) {
    for (PPTRecordBase* child : pptClientDataChildren(this))
        if (!PPTWriteRecord(child, stream, nullptr)) return false;
    return PPTWriteRecords(rgShapeClientRoundtripData, stream, nullptr) && WriteUnknownRecords(stream);
}

void PPTOfficeArtClientData::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    for (PPTRecordBase* child : pptClientDataChildren(this)) PPTTraverseRecord(child, traverser);
    PPTTraverseRecords(rgShapeClientRoundtripData, traverser);
}

bool PPTOfficeArtClientData::Match(const OfficeArtBase* other) const {
    auto* that = dynamic_cast<const PPTOfficeArtClientData*>(other);
    if (!that || !OfficeArtBase::Match(other)) return false;
    // The test runs one way: a child present only in the other record is not noticed here. If this
    // record has just a placeholderAtom and the other has an equal one plus an animationInfo, this
    // one can match the other, but not the other way round.
    const PPTClientDataChildren mine = pptClientDataChildren(this), theirs = pptClientDataChildren(that);
    for (size_t i = 0; i < mine.size(); ++i)
        if (mine[i] && (!theirs[i] || !mine[i]->Match(theirs[i]))) return false;
    return PPTMatchRecords(rgShapeClientRoundtripData, that->rgShapeClientRoundtripData);
}

std::vector<PPTRecordBase*> PPTOfficeArtClientData::GetChildRecords() const {
    std::vector<PPTRecordBase*> children;
    for (PPTRecordBase* child : pptClientDataChildren(this))
        if (child) children.push_back(child);
    for (const Ref<ShapeClientRoundtripDataSubContainerOrAtom>& entry : rgShapeClientRoundtripData)
        children.push_back(entry.get());
    return children;
}

PPTOfficeArtClientTextbox::PPTOfficeArtClientTextbox() = default;

PPTOfficeArtClientTextbox::~PPTOfficeArtClientTextbox() = default;

bool PPTOfficeArtClientTextbox::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtBase::ReadBody(stream)) return false;
    const uint64_t start = stream->GetOffset();
    const uint64_t end = m_ulReadBodyEnd;
    rgChildRec_.clear();
    auto state = make<PPTReadWriteHelper>();
    while (stream->GetOffset() - start < rh.recLen) {
        // A child must lie wholly inside the box: one that ran past it would take the next
        // shape's records for its own.
        if (stream->GetOffset() + 8 > end) return false;
        // Joined to the list before it is read, so a child that fails is still the last entry of
        // the box.
        const Ref<TextClientDataSubContainerOrAtom>& child =
            rgChildRec_.emplace_back(make<TextClientDataSubContainerOrAtom>());
        if (!child->ReadHeader(stream, state.get())) return false;
        // The widening to 64 bits keeps a huge recLen from wrapping the sum round to a small
        // offset that would pass the test.
        if (stream->GetOffset() + uint64_t(child->rh_.recLen) > end) return false;
        if (!child->ReadBodyInside(stream, state.get(), end)) return false;
    }
    return true;
}

uint32_t PPTOfficeArtClientTextbox::GetBodyLength() const { return PPTRecordsLength(rgChildRec_); }

bool PPTOfficeArtClientTextbox::WriteBody(BaseBinaryOutputStream* stream) {
    return PPTWriteRecords(rgChildRec_, stream, nullptr);
}

bool PPTOfficeArtClientTextbox::Match(const OfficeArtBase* other) const {
    auto* that = dynamic_cast<const PPTOfficeArtClientTextbox*>(other);
    return that && OfficeArtBase::Match(other) && PPTMatchRecords(rgChildRec_, that->rgChildRec_);
}

// A value is set only if the traverser finds one; otherwise the new style keeps what it started
// with. The exceptions are the alignment, which falls back to left, and the indent level, which is
// 0 without a run.
Paragraph1* PPTOfficeArtClientTextbox::CreateParagraph(int32_t textType, Document1* document, const TextRuler* ruler,
                                                       TextPFRun* paragraphRun, PPTTraverser* traverser,
                                                       bool applySpaceBefore) {
    // A line of text taken as 20 points until the paragraph's first run gives its size
    // (SetupParagraphSpacing): percentages of a line become inches with it.
    constexpr double kLineInches = 0.2777777777777778;
    // As a double it makes the divisions below fractional: 288 / 576 gives half an inch, where
    // whole numbers would give 0.
    constexpr double kMasterUnitsPerInch = 576;
    // Asking for the first section makes it in a document that has none.
    Paragraph1* paragraph = document->GetSection(0)->NewParagraph(static_cast<uint32_t>(-1));
    ParagraphStyle1* style = paragraph->GetOrCreateParagraphStyle();
    MarginInfo* margins = style->GetOrCreateMarginInfo();
    LineSpacing* lineSpacing = style->GetOrCreateLineSpacing();

    int32_t alignment = 0;
    style->SetAlignment_(traverser->HasAlignment(paragraphRun, textType, &alignment)
                             ? PPTHelper::TextAlignmentFromTextAlignmentEnum(alignment)
                             : ParagraphStyle1::kAlignLeft);

    bool hasBullet = false;
    // A found false is set as well, which turns the list off; when nothing is found the style's
    // own list setting stays.
    if (traverser->HasBullet(paragraphRun, textType, &hasBullet)) {
        style->SetList_(hasBullet);
        if (hasBullet) style->SetNumbered_(false);
    }
    if (hasBullet) {
        // The code 0xF0B7 arrives as -3913, and the cast through uint16_t gives 0xF0B7 back. A
        // character of 0 sets no bullet text.
        int16_t character = 0;
        // A symbol font's private-use code is stored as a negative number.
        if (traverser->HasBulletChar(paragraphRun, textType, &character) && character != 0)
            style->GetListInfo()->SetBulletText_(
                String::create(std::u16string(1, char16_t(uint16_t(character)))).get());
        uint16_t fontRef = 0;
        if (traverser->HasBulletFont(paragraphRun, textType, &fontRef))
            if (Ref<String> font = PPTHelper::FontNameFromFontIndexRef(traverser->GetDocumentContainer(), fontRef);
                font && !font->empty())
                style->GetListInfo()->SetBulletFontName_(font.get());
        // From 25 to 400 the size is a percentage and becomes a ratio, so 150 gives 1.5. From
        // -4000 to -1 it is handed on with its sign, so -24 gives -24.0. Sizes outside both
        // ranges, such as 0 or 500, are ignored.
        int16_t size = 0;
        if (traverser->HasBulletSize(paragraphRun, textType, &size) &&
            ((size >= 25 && size <= 400) || (size < 0 && size >= -4000)))
            style->GetListInfo()->SetBulletSize_(size > 0 ? size / 100.0 : double(size));
    }
    const uint16_t level = paragraphRun ? paragraphRun->indentLevel : 0;
    style->SetIndentLevel_(level);
    // Level 2 adds one inch to the margin the style starts with. A left margin found below
    // replaces this sum rather than adding to it.
    if (level) margins->SetLeftMargin_(margins->GetLeftMargin_() + 0.5 * level);

    int16_t value = 0;
    // From 1 up the value is a percentage of a line: 90 becomes a multiplier of 0.9. From 0 down
    // it is a distance in master units: -96 is 96 / 576 of an inch, or 12 points.
    if (traverser->HasLineSpacing(paragraphRun, textType, &value)) {
        if (value >= 1) lineSpacing->SetLineSpacingMultiplier_(value / 100.0, 0);
        else lineSpacing->SetLineSpacingPointSize_(-double(value) / kMasterUnitsPerInch * 72);
    }
    if (applySpaceBefore && traverser->HasSpaceBefore(paragraphRun, textType, &value))
        margins->SetTopMargin_(PPTHelper::ParaSpacingToLogicalUnit(value, kLineInches));
    if (traverser->HasSpaceAfter(paragraphRun, textType, &value))
        margins->SetBottomMargin_(PPTHelper::ParaSpacingToLogicalUnit(value, kLineInches));
    if (traverser->HasLeftMargin(paragraphRun, textType, &value, ruler)) {
        // With a margin of 288 and an indent of 144 the text stands at 0.5 inch and a list's first
        // line starts (144 - 288) / 576 = -0.25 inch from it. An indent not below the margin sets
        // no offset.
        margins->SetLeftMargin_(value / kMasterUnitsPerInch);
        // A list's mark hangs where the paragraph's indent puts it, left of its text.
        if (int16_t indent = 0;
            hasBullet && traverser->HasIndent(paragraphRun, textType, &indent, ruler) && indent < value)
            style->SetFirstLineOffset_((indent - value) / kMasterUnitsPerInch);
    }
    return paragraph;
}

// Has to follow CreateParagraph, whose provisional spacings it replaces, with the same run and
// text type. A size that is zero, negative, infinite or not a number leaves those spacings as they
// are.
void PPTOfficeArtClientTextbox::SetupParagraphSpacing(Paragraph1* paragraph, int32_t textType, TextPFRun* paragraphRun,
                                                      PPTTraverser* traverser, double fontSize, bool applySpaceBefore) {
    // A spacing in hundredths of a line is a share of the line LibreOffice shows for the
    // paragraph's first run: five quarters of its size (32-point body text 20 % apart is 8 points
    // apart, 12-point notes 30 % apart 4.5 points).
    if (!paragraph || !traverser || !(fontSize > 0) || !std::isfinite(fontSize)) return;
    // A size of 32 points gives a line of 1.25 * 32 / 72 = 0.556 inch, or 40 points, and 20 % of
    // that is the 8 points named above.
    const double lineInches = 1.25 * fontSize / 72;
    MarginInfo* margins = paragraph->GetOrCreateParagraphStyle()->GetOrCreateMarginInfo();
    // Only values from 1 up are shares of a line. The others do not depend on the font size, so
    // what CreateParagraph made of them stands.
    int16_t value = 0;
    if (applySpaceBefore && traverser->HasSpaceBefore(paragraphRun, textType, &value) && value >= 1)
        margins->SetTopMargin_(PPTHelper::ParaSpacingToLogicalUnit(value, lineInches));
    if (traverser->HasSpaceAfter(paragraphRun, textType, &value) && value >= 1)
        margins->SetBottomMargin_(PPTHelper::ParaSpacingToLogicalUnit(value, lineInches));
}

void PPTOfficeArtClientTextbox::ResetParagraph(ObjectRef* paragraphRef, ObjectRef* runRef, bool clearSpaceAfter) {
    auto* paragraph = paragraphRef ? cast<Paragraph1>(paragraphRef->Object()) : nullptr;
    // Has to come before the references are released, since paragraph is a plain pointer taken
    // from paragraphRef. A paragraph without a style or margins is left as it is.
    if (clearSpaceAfter && paragraph) {
        ParagraphStyle1* style = paragraph->GetParagraphStyle();
        if (MarginInfo* margins = style ? style->GetMarginInfo_() : nullptr) margins->SetBottomMargin_(0);
    }
    if (paragraphRef) paragraphRef->ReleaseRef();
    if (runRef) runRef->ReleaseRef();
}

}  // namespace tsr
