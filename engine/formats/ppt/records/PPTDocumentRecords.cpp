// The members of the document records a table row cannot say: the drawing group, whose body is an
// OfficeArt record, and the document container, which keeps what stands before its end atom.
#include "engine/formats/ppt/records/PPTDocumentRecords.h"

#include <algorithm>
#include <iterator>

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

// Both reading loops of the document container stop at this type, so the end atom is never kept as
// an unknown record.
constexpr uint16_t kEndDocumentAtomType = 0x03EA;

// A child the receiver holds matches the other's; one it lacks is not compared.
bool matchPPTDocumentChild(const PPTRecordBase* mine, const PPTRecordBase* theirs) {
    // This makes the comparison one-sided: a document without named shows can match one that has
    // them, while the reverse call goes on to compare the two records.
    return !mine || PPTMatchRecord(mine, theirs);
}

}  // namespace

bool DrawingGroupContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    // Declared outside the block so that the result outlives the window, which is closed before
    // the body reader is used again.
    bool read = false;
    {
        // The OfficeArt reader bounds itself by its stream: give it this body alone.
        PPTBodyWindow window(body);
        read = OfficeArtDgg->Read(window.GetStream());
    }
    // The OfficeArt reader reports failure only through its return value, so it is passed on to
    // the body reader, whose Finish gives this method's result.
    if (!read) body.Fail();
    return body.Finish();
}

bool DrawingGroupContainer::WriteBody(BaseBinaryOutputStream* stream, Object*) { return OfficeArtDgg->Write(stream); }

// Counts what WriteBody emits, the OfficeArt record, on top of the base's share; the two must
// change together.
uint32_t DrawingGroupContainer::GetLength() { return PPTRecordBase::GetLength() + OfficeArtDgg->GetFullLength(); }

// The cast comes first: a null or a record of another class gives false before the base's
// comparison and before that->OfficeArtDgg is touched.
bool DrawingGroupContainer::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const DrawingGroupContainer*>(other);
    return that && PPTRecordBase::Match(other) && OfficeArtDgg->Match(that->OfficeArtDgg.get());
}

namespace {

// The optional children after the master list, in the order the format gives them; an instance
// of -1 takes any.
struct PPTDocumentChildPlace {
    uint16_t recType;
    // Signed and wider than a header's instance, so that -1 can stand for any instance without
    // equalling a real one.
    int32_t recInstance;
};
// The index in this table is the child's place, and makePPTDocumentChild and pptDocumentChildAt
// repeat the same order by hand: a row added or moved here must be added or moved in both. Two
// types stand here twice and are told apart by instance: 0x0FD9 is the slide (3) or notes (4)
// headers and footers, 0x0FF0 the slide (0) or notes (2) list.
constexpr PPTDocumentChildPlace kPPTDocumentChildPlaces[] = {
    {0x07D0, -1}, {0x0FD9, 3},  {0x0FD9, 4},  {0x0FF0, 0},  {0x0FF0, 2},  {0x0401, -1},
    {0x0410, -1}, {0x0402, -1}, {0x0406, -1}, {0x1770, -1}, {0x0428, -1},
};
// Eleven places, 0 to 10. The count itself, 11, serves as one more place: the stretch just before
// the end atom.
constexpr uint32_t kPPTDocumentChildPlaceCount = std::size(kPPTDocumentChildPlaces);

// A header of type 0x0FD9 and instance 4 fits place 2 but not place 1, while one of type 0x0402
// fits place 7 with any instance. The place must be below the count, as nothing checks it here.
bool fitsPPTDocumentChildPlace(const RecordHeader& header, uint32_t place) {
    const PPTDocumentChildPlace& at = kPPTDocumentChildPlaces[place];
    return header.recType == at.recType && (at.recInstance < 0 || header.recInstance == at.recInstance);
}

// Puts a new, still unread record into the document's member for this place and returns a plain
// pointer for the body reader to fill. The member's reference owns the record, and whatever it
// held before is replaced.
PPTRecordBase* makePPTDocumentChild(DocumentContainer& document, uint32_t place) {
    switch (place) {
        case 0: return (document.docInfoList = make<DocInfoListContainer>()).get();
        case 1: return (document.slideHF = make<SlideHeadersFootersContainer>()).get();
        case 2: return (document.notesHF = make<NotesHeadersFootersContainer>()).get();
        case 3: return (document.slideList = make<SlideListWithTextContainer>()).get();
        case 4: return (document.notesList = make<NotesListWithTextContainer>()).get();
        case 5: return (document.slideShowDocInfoAtom = make<SlideShowDocInfoAtom>()).get();
        case 6: return (document.namedShows = make<NamedShowsContainer>()).get();
        case 7: return (document.summary = make<SummaryContainer>()).get();
        case 8: return (document.docRoutingSlipAtom = make<DocRoutingSlipAtom>()).get();
        case 9: return (document.printOptionsAtom = make<PrintOptionsAtom>()).get();
        // Place 10, the last. A place added to the table without a case of its own would land here
        // too and replace the table styles.
        default: return (document.rtCustomTableStylesAtom1 = make<RoundTripCustomTableStyles12Atom>()).get();
    }
}

// The reverse of makePPTDocumentChild, used for writing: the child the document holds for a place,
// or null where it has none.
PPTRecordBase* pptDocumentChildAt(const DocumentContainer& document, uint32_t place) {
    const std::initializer_list<PPTRecordBase*> children = {document.docInfoList.get(),
                                                            document.slideHF.get(),
                                                            document.notesHF.get(),
                                                            document.slideList.get(),
                                                            document.notesList.get(),
                                                            document.slideShowDocInfoAtom.get(),
                                                            document.namedShows.get(),
                                                            document.summary.get(),
                                                            document.docRoutingSlipAtom.get(),
                                                            document.printOptionsAtom.get(),
                                                            document.rtCustomTableStylesAtom1.get()};
    // Unchecked indexing: place must be 0 to 10. The place before the end atom has no child and
    // must not be asked for.
    return children.begin()[place];
}

// Adds to both lists in step, since a kept record and its place are paired by index alone.
void takeUnknownPPTDocumentRecord(DocumentContainer& document, PPTBodyReader& body, uint32_t place) {
    body.Take(document.m_pUnknownDocumentRecords.emplace_back(make<PPTBlobRecordBase>(0, 0, 0)).get());
    document.m_UnknownDocumentRecordPlaces.push_back(place);
}

// The kept records that stood before the child of place (the end atom for the last place); one
// without a place of its own (added by hand), or with one past the last, stands before the end atom.
bool writeUnknownPPTDocumentRecordsAt(const DocumentContainer& document, uint32_t place, BaseBinaryOutputStream* stream,
                                      Object* context) {
    // The whole list is scanned for each place, so the places need not be sorted, and records that
    // share one are written in the order they were read.
    for (size_t i = 0; i < document.m_pUnknownDocumentRecords.size(); ++i) {
        // With three kept records and the places 4 and 15, the first is written at 4, the second
        // is brought down to 11, and the third, having none, gets 11 as well.
        const uint32_t at = i < document.m_UnknownDocumentRecordPlaces.size()
                                ? std::min(document.m_UnknownDocumentRecordPlaces[i], kPPTDocumentChildPlaceCount)
                                : kPPTDocumentChildPlaceCount;
        if (at == place && !PPTWriteRecord(document.m_pUnknownDocumentRecords[i].get(), stream, context)) return false;
    }
    return true;
}

}  // namespace

// Reads in three stretches: the leading children in fixed order, the optional ones by place, then
// the leftovers, the end atom and what may follow it. Children taken without a peek are required;
// the others are made only when the next header announces them.
bool DocumentContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    // The two lists are paired by index, so they are emptied together; records left from an
    // earlier read would be written again.
    m_pUnknownDocumentRecords.clear();
    m_UnknownDocumentRecordPlaces.clear();
    body.Take(documentAtom.get());
    if (body.Peek(0x0409)) body.Take((exObjList = make<ExObjListContainer>()).get());
    body.Take(documentTextInfo.get());
    if (body.Peek(0x07E4)) body.Take((soundCollection = make<SoundCollectionContainer>()).get());
    body.Take(drawingGroup.get());
    body.Take(masterList.get());
    // A record out of its place (a child after one that follows it, or a type of no child) is kept
    // where it stood, and the children after it are still taken at theirs: one record out of
    // order must not make the slide list and everything after it unknown.
    for (uint32_t place = 0; place < kPPTDocumentChildPlaceCount; ++place) {
        while (const RecordHeader* next = body.PeekHeader()) {
            if (next->recType == kEndDocumentAtomType) break;
            // Looks ahead without consuming anything. Say the slide list (place 3) was taken and a
            // 0x07D0 record follows: at place 4 it fits none of 4 to 10, so it is kept with place
            // 4 and later written before the notes list. A second slide list there would be kept
            // the same way.
            bool fitsHereOrLater = false;
            for (uint32_t later = place; later < kPPTDocumentChildPlaceCount && !fitsHereOrLater; ++later)
                fitsHereOrLater = fitsPPTDocumentChildPlace(*next, later);
            if (fitsHereOrLater) break;
            takeUnknownPPTDocumentRecord(*this, body, place);
        }
        // A record that fits only a later place is left unread until the loop gets there: a
        // summary right after the master list passes places 0 to 6 and is taken at 7.
        if (const RecordHeader* next = body.PeekHeader(); next && fitsPPTDocumentChildPlace(*next, place))
            body.Take(makePPTDocumentChild(*this, place));
    }
    // Every place has been passed, so whatever still precedes the end atom gets the place 11.
    ReadUnknownDocumentRecords(body);
    body.Take(endDocumentAtom.get());
    // The same type as place 10; only its position after the end atom makes it the second table
    // styles atom rather than the first.
    if (body.Peek(0x0428)) body.Take((rtCustomTableStylesAtom2 = make<RoundTripCustomTableStyles12Atom>()).get());
    return body.Finish();
}

bool DocumentContainer::ReadUnknownDocumentRecords(PPTBodyReader& body) {
    // Whatever stands before the end atom, out of place or unknown, is written back where it stood.
    // The run ends with the body: a body without an end atom fails there, and the records that
    // follow the container are never taken for its own.
    while (body.HasChild() && !body.Peek(kEndDocumentAtomType))
        takeUnknownPPTDocumentRecord(*this, body, kPPTDocumentChildPlaceCount);
    return body.IsOk();
}

// Mirrors ReadBody's order, which reading back depends on. The first record that fails to write
// ends the method.
bool DocumentContainer::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    for (PPTRecordBase* child :
         std::initializer_list<PPTRecordBase*>{documentAtom.get(), exObjList.get(), documentTextInfo.get(),
                                               soundCollection.get(), drawingGroup.get(), masterList.get()})
        if (!PPTWriteRecord(child, stream, context)) return false;
    // Kept records go before the child of their place, where the reading loop found them, even
    // when that child is absent.
    for (uint32_t place = 0; place < kPPTDocumentChildPlaceCount; ++place)
        if (!writeUnknownPPTDocumentRecordsAt(*this, place, stream, context) ||
            !PPTWriteRecord(pptDocumentChildAt(*this, place), stream, context))
            return false;
    return WriteUnknownDocumentRecords(stream, context) && PPTWriteRecord(endDocumentAtom.get(), stream, context) &&
           PPTWriteRecord(rtCustomTableStylesAtom2.get(), stream, context);
}

// WriteBody's loop covers places 0 to 10 and this covers 11; as larger places are brought down to
// 11, each kept record is written exactly once.
bool DocumentContainer::WriteUnknownDocumentRecords(BaseBinaryOutputStream* stream, Object* context) {
    return writeUnknownPPTDocumentRecordsAt(*this, kPPTDocumentChildPlaceCount, stream, context);
}

// Must count the same records as WriteBody, so a child added there belongs here too. The kept
// records are summed together, as their places do not affect the length.
uint32_t DocumentContainer::GetLength() {
    return PPTRecordBase::GetLength() + PPTRecordLength(documentAtom.get()) + PPTRecordLength(exObjList.get()) +
           PPTRecordLength(documentTextInfo.get()) + PPTRecordLength(soundCollection.get()) +
           PPTRecordLength(drawingGroup.get()) + PPTRecordLength(masterList.get()) +
           PPTRecordLength(docInfoList.get()) + PPTRecordLength(slideHF.get()) + PPTRecordLength(notesHF.get()) +
           PPTRecordLength(slideList.get()) + PPTRecordLength(notesList.get()) +
           PPTRecordLength(slideShowDocInfoAtom.get()) + PPTRecordLength(namedShows.get()) +
           PPTRecordLength(summary.get()) + PPTRecordLength(docRoutingSlipAtom.get()) +
           PPTRecordLength(printOptionsAtom.get()) + PPTRecordLength(rtCustomTableStylesAtom1.get()) +
           PPTRecordsLength(m_pUnknownDocumentRecords) + PPTRecordLength(endDocumentAtom.get()) +
           PPTRecordLength(rtCustomTableStylesAtom2.get());
}

// The five required children are always compared; the optional ones only where this document holds
// them, so swapping the two documents can change the answer. The kept unknown records are not
// among the children compared here.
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

// Visits the children in the order they are written, without the kept unknown records. Children
// the document lacks are passed on as null.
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
