// The members of the document records a table row cannot say: the drawing group, whose body is an
// OfficeArt record, and the document container, which keeps what stands before its end atom.
#include "engine/formats/ppt/records/PPTDocumentRecords.h"

#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/formats/ppt/records/PPTDocInfoRecords.h"
#include "engine/formats/ppt/records/PPTExObjRecords.h"
#include "engine/formats/ppt/records/PPTHeadersFootersRecords.h"
#include "engine/formats/ppt/records/PPTListRecords.h"
#include "engine/formats/ppt/records/PPTMailRecords.h"
#include "engine/formats/ppt/records/PPTRoundTripRecords.h"
#include "engine/formats/ppt/records/PPTSlideShowRecords.h"
#include "engine/formats/ppt/records/PPTSoundRecords.h"
#include "engine/formats/ppt/records/PPTSummaryRecords.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"

namespace tsr {

namespace {

constexpr uint16_t kEndDocumentAtomType = 0x03EA;

// A child the receiver holds matches the other's; one it lacks is not compared.
bool matchPPTDocumentChild(const PPTRecordBase* mine, const PPTRecordBase* theirs) {
    return !mine || PPTMatchRecord(mine, theirs);
}

}  // namespace

bool DrawingGroupContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    bool read = false;
    {
        // The OfficeArt reader bounds itself by its stream: give it this body alone.
        PPTBodyWindow window(body);
        read = OfficeArtDgg->Read(window.GetStream());
    }
    if (!read) body.Fail();
    return body.Finish();
}

bool DrawingGroupContainer::WriteBody(BaseBinaryOutputStream* stream, Object*) { return OfficeArtDgg->Write(stream); }

uint32_t DrawingGroupContainer::GetLength() { return PPTRecordBase::GetLength() + OfficeArtDgg->GetFullLength(); }

bool DrawingGroupContainer::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const DrawingGroupContainer*>(other);
    return that && PPTRecordBase::Match(other) && OfficeArtDgg->Match(that->OfficeArtDgg.get());
}

bool DocumentContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    body.Take(documentAtom.get());
    if (body.Peek(0x0409)) body.Take((exObjList = make<ExObjListContainer>()).get());
    body.Take(documentTextInfo.get());
    if (body.Peek(0x07E4)) body.Take((soundCollection = make<SoundCollectionContainer>()).get());
    body.Take(drawingGroup.get());
    body.Take(masterList.get());
    if (body.Peek(0x07D0)) body.Take((docInfoList = make<DocInfoListContainer>()).get());
    if (body.Peek(0x0FD9, 3)) body.Take((slideHF = make<SlideHeadersFootersContainer>()).get());
    if (body.Peek(0x0FD9, 4)) body.Take((notesHF = make<NotesHeadersFootersContainer>()).get());
    if (body.Peek(0x0FF0, 0)) body.Take((slideList = make<SlideListWithTextContainer>()).get());
    if (body.Peek(0x0FF0, 2)) body.Take((notesList = make<NotesListWithTextContainer>()).get());
    if (body.Peek(0x0401)) body.Take((slideShowDocInfoAtom = make<SlideShowDocInfoAtom>()).get());
    if (body.Peek(0x0410)) body.Take((namedShows = make<NamedShowsContainer>()).get());
    if (body.Peek(0x0402)) body.Take((summary = make<SummaryContainer>()).get());
    if (body.Peek(0x0406)) body.Take((docRoutingSlipAtom = make<DocRoutingSlipAtom>()).get());
    if (body.Peek(0x1770)) body.Take((printOptionsAtom = make<PrintOptionsAtom>()).get());
    if (body.Peek(0x0428)) body.Take((rtCustomTableStylesAtom1 = make<RoundTripCustomTableStyles12Atom>()).get());
    ReadUnknownDocumentRecords(body);
    body.Take(endDocumentAtom.get());
    if (body.Peek(0x0428)) body.Take((rtCustomTableStylesAtom2 = make<RoundTripCustomTableStyles12Atom>()).get());
    return body.Finish();
}

bool DocumentContainer::ReadUnknownDocumentRecords(PPTBodyReader& body) {
    // Whatever stands before the end atom, out of place or unknown, is written back where it stood.
    // The run ends with the body: a body without an end atom fails there, and the records that
    // follow the container are never taken for its own.
    m_pUnknownDocumentRecords.clear();
    while (body.HasChild() && !body.Peek(kEndDocumentAtomType))
        body.Take(m_pUnknownDocumentRecords.emplace_back(make<PPTBlobRecordBase>(0, 0, 0)).get());
    return body.IsOk();
}

bool DocumentContainer::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    for (PPTRecordBase* child : std::initializer_list<PPTRecordBase*>{
             documentAtom.get(), exObjList.get(), documentTextInfo.get(), soundCollection.get(), drawingGroup.get(),
             masterList.get(), docInfoList.get(), slideHF.get(), notesHF.get(), slideList.get(), notesList.get(),
             slideShowDocInfoAtom.get(), namedShows.get(), summary.get(), docRoutingSlipAtom.get(),
             printOptionsAtom.get(), rtCustomTableStylesAtom1.get()})
        if (!PPTWriteRecord(child, stream, context)) return false;
    return WriteUnknownDocumentRecords(stream, context) && PPTWriteRecord(endDocumentAtom.get(), stream, context) &&
           PPTWriteRecord(rtCustomTableStylesAtom2.get(), stream, context);
}

bool DocumentContainer::WriteUnknownDocumentRecords(BaseBinaryOutputStream* stream, Object* context) {
    return PPTWriteRecords(m_pUnknownDocumentRecords, stream, context);
}

bool DocumentContainer::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const DocumentContainer*>(other);
    return that && PPTRecordBase::Match(other) && PPTMatchRecord(documentAtom.get(), that->documentAtom.get()) &&
           PPTMatchRecord(documentTextInfo.get(), that->documentTextInfo.get()) &&
           PPTMatchRecord(drawingGroup.get(), that->drawingGroup.get()) &&
           PPTMatchRecord(masterList.get(), that->masterList.get()) &&
           PPTMatchRecord(endDocumentAtom.get(), that->endDocumentAtom.get()) &&
           matchPPTDocumentChild(exObjList.get(), that->exObjList.get()) &&
           matchPPTDocumentChild(soundCollection.get(), that->soundCollection.get()) &&
           matchPPTDocumentChild(docInfoList.get(), that->docInfoList.get()) &&
           matchPPTDocumentChild(slideHF.get(), that->slideHF.get()) &&
           matchPPTDocumentChild(notesHF.get(), that->notesHF.get()) &&
           matchPPTDocumentChild(slideList.get(), that->slideList.get()) &&
           matchPPTDocumentChild(notesList.get(), that->notesList.get()) &&
           matchPPTDocumentChild(slideShowDocInfoAtom.get(), that->slideShowDocInfoAtom.get()) &&
           matchPPTDocumentChild(namedShows.get(), that->namedShows.get()) &&
           matchPPTDocumentChild(summary.get(), that->summary.get()) &&
           matchPPTDocumentChild(docRoutingSlipAtom.get(), that->docRoutingSlipAtom.get()) &&
           matchPPTDocumentChild(printOptionsAtom.get(), that->printOptionsAtom.get()) &&
           matchPPTDocumentChild(rtCustomTableStylesAtom1.get(), that->rtCustomTableStylesAtom1.get()) &&
           matchPPTDocumentChild(rtCustomTableStylesAtom2.get(), that->rtCustomTableStylesAtom2.get());
}

void DocumentContainer::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    for (PPTRecordBase* child : std::initializer_list<PPTRecordBase*>{
             documentAtom.get(), exObjList.get(), documentTextInfo.get(), soundCollection.get(), drawingGroup.get(),
             masterList.get(), docInfoList.get(), slideHF.get(), notesHF.get(), slideList.get(), notesList.get(),
             slideShowDocInfoAtom.get(), namedShows.get(), summary.get(), docRoutingSlipAtom.get(),
             printOptionsAtom.get(), rtCustomTableStylesAtom1.get(), endDocumentAtom.get(),
             rtCustomTableStylesAtom2.get()})
        PPTTraverseRecord(child, traverser);
}

}  // namespace tsr
