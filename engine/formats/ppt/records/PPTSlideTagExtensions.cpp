// A slide's extensions: the reading, writing, measuring and comparing of their data records.
#include "engine/formats/ppt/records/PPTSlideTagExtensions.h"

#include "engine/formats/ppt/records/PPTBuildRecords.h"
#include "engine/formats/ppt/records/PPTRoundTripRecords.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"
#include "engine/formats/ppt/records/PPTTimeNodeRecords.h"

namespace tsr {

namespace {

// Bytes that one linked shape takes up in the data, used only to check a count from the file
// before any shape is made.
constexpr uint32_t kPPTLinkedShapeLength = 16;

// Takes the data's next record into a new record of Record when it has the type.
template <class Record>
void takePPTSlideExtensionChild(PPTBodyReader& data, uint16_t recType, Ref<Record>& field) {
    // A record of another type is neither taken nor stepped over, so the next call sees the same
    // record. That is how a child missing from the fixed order is passed by without failing the
    // read.
    if (data.Peek(recType)) data.Take((field = make<Record>()).get());
}

// Takes the whole run of neighbouring records of one type, which may be empty. The first record of
// another type ends the run and is left for the next call.
template <class Record>
void takePPTSlideExtensionList(PPTBodyReader& data, uint16_t recType, std::vector<Ref<Record>>& list) {
    // A second reading replaces the list instead of adding to it.
    list.clear();
    while (data.Peek(recType)) data.Take(list.emplace_back(make<Record>()).get());
}

}  // namespace

PP9SlideBinaryTagExtension::PP9SlideBinaryTagExtension() = default;

PP9SlideBinaryTagExtension::~PP9SlideBinaryTagExtension() = default;

// Types are not looked at here: the loop makes a text master style for each child until none is
// left, so an empty record gives an empty list and still succeeds.
bool PP9SlideBinaryTagExtension::ReadSecondBody(PPTBodyReader& data) {
    rgTextMasterStyleAtom.clear();
    while (data.HasChild()) data.Take(rgTextMasterStyleAtom.emplace_back(make<TextMasterStyle9Atom>()).get());
    return data.IsOk();
}

bool PP9SlideBinaryTagExtension::WriteSecondBody(BaseBinaryOutputStream* stream, Object* context) {
    return PPTWriteRecords(rgTextMasterStyleAtom, stream, context);
}

uint32_t PP9SlideBinaryTagExtension::GetLength() {
    return BinaryTagExtensionBase::GetLength() + PPTRecordsLength(rgTextMasterStyleAtom);
}

PP10SlideBinaryTagExtension::PP10SlideBinaryTagExtension() = default;

PP10SlideBinaryTagExtension::~PP10SlideBinaryTagExtension() = default;

// The order of these calls is the order of the file. With the types 0x2EE0, 0x2EEB in the data,
// the style list stays empty, one comment is taken, the linked slide and the flags find no match,
// and the time atom is taken. With 0x2EEB before 0x2EEA, the flags have had their turn already, so
// 0x2EEA is not taken.
bool PP10SlideBinaryTagExtension::ReadSecondBody(PPTBodyReader& data) {
    takePPTSlideExtensionList(data, 0x0FB2, rgTextMasterStyleAtom);
    takePPTSlideExtensionList(data, 0x2EE0, rgComment10Container);
    // Emptied by hand, because this list is filled by a count and not through the list helper.
    rgLinkedShape10Atom.clear();
    takePPTSlideExtensionChild(data, 0x2EE7, linkedSlideAtom);
    // A zero or negative count reads no shapes. The test also keeps a negative count out of the
    // unsigned cast below, where it would become a huge length.
    if (data.IsOk() && linkedSlideAtom && linkedSlideAtom->cLinkedShapes > 0) {
        // The count comes from the file: the data must hold that many atoms before any is made.
        data.Require(uint64_t(linkedSlideAtom->cLinkedShapes) * kPPTLinkedShapeLength);
        // The shapes are taken by number, with no look at the type first. A count of 3 asks for 48
        // bytes above and then takes three atoms, stopping early if one fails.
        for (int32_t i = 0; i < linkedSlideAtom->cLinkedShapes && data.IsOk(); ++i)
            data.Take(rgLinkedShape10Atom.emplace_back(make<LinkedShape10Atom>()).get());
    }
    takePPTSlideExtensionChild(data, 0x2EEA, slideFlagsAtom);
    takePPTSlideExtensionChild(data, 0x2EEB, slideTimeAtom);
    takePPTSlideExtensionChild(data, 0x2B00, hashCodeAtom);
    takePPTSlideExtensionChild(data, 0xF144, extTimeNodeContainer);
    takePPTSlideExtensionChild(data, 0x2B02, buildListContainer);
    return data.IsOk();
}

// Must write in the order the reading takes, since a record out of turn would not be taken again.
bool PP10SlideBinaryTagExtension::WriteSecondBody(BaseBinaryOutputStream* stream, Object* context) {
    if (!PPTWriteRecords(rgTextMasterStyleAtom, stream, context) ||
        !PPTWriteRecords(rgComment10Container, stream, context))
        return false;
    if (linkedSlideAtom) {
        // Writing changes the held atom: its count is brought into line with the list first, so
        // that code adding or removing shapes need not keep it up to date.
        linkedSlideAtom->cLinkedShapes = int32_t(rgLinkedShape10Atom.size());
        if (!linkedSlideAtom->WriteToStream(stream, context) || !PPTWriteRecords(rgLinkedShape10Atom, stream, context))
            return false;
    }
    return PPTWriteRecord(slideFlagsAtom.get(), stream, context) &&
           PPTWriteRecord(slideTimeAtom.get(), stream, context) &&
           PPTWriteRecord(hashCodeAtom.get(), stream, context) &&
           PPTWriteRecord(extTimeNodeContainer.get(), stream, context) &&
           PPTWriteRecord(buildListContainer.get(), stream, context);
}

// Must count exactly what the writing puts out, so the linked shapes add to the length only when
// there is a linked slide, under the same condition as above. A child added to one method has to
// be added to the other.
uint32_t PP10SlideBinaryTagExtension::GetLength() {
    return BinaryTagExtensionBase::GetLength() + PPTRecordsLength(rgTextMasterStyleAtom) +
           PPTRecordsLength(rgComment10Container) + PPTRecordLength(linkedSlideAtom.get()) +
           (linkedSlideAtom ? PPTRecordsLength(rgLinkedShape10Atom) : 0) + PPTRecordLength(slideFlagsAtom.get()) +
           PPTRecordLength(slideTimeAtom.get()) + PPTRecordLength(hashCodeAtom.get()) +
           PPTRecordLength(extTimeNodeContainer.get()) + PPTRecordLength(buildListContainer.get());
}

bool PP10SlideBinaryTagExtension::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const PP10SlideBinaryTagExtension*>(other);
    // The linked shapes are compared even when neither side has a linked slide, although they
    // would not be written then.
    return that && BinaryTagExtensionBase::Match(other) &&
           PPTMatchRecords(rgTextMasterStyleAtom, that->rgTextMasterStyleAtom) &&
           PPTMatchRecords(rgComment10Container, that->rgComment10Container) &&
           PPTMatchRecord(linkedSlideAtom.get(), that->linkedSlideAtom.get()) &&
           PPTMatchRecords(rgLinkedShape10Atom, that->rgLinkedShape10Atom) &&
           PPTMatchRecord(slideFlagsAtom.get(), that->slideFlagsAtom.get()) &&
           PPTMatchRecord(slideTimeAtom.get(), that->slideTimeAtom.get()) &&
           PPTMatchRecord(hashCodeAtom.get(), that->hashCodeAtom.get()) &&
           PPTMatchRecord(extTimeNodeContainer.get(), that->extTimeNodeContainer.get()) &&
           PPTMatchRecord(buildListContainer.get(), that->buildListContainer.get());
}

void PP10SlideBinaryTagExtension::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    PPTTraverseRecord(extTimeNodeContainer.get(), traverser);
}

PP12SlideBinaryTagExtension::PP12SlideBinaryTagExtension() = default;

PP12SlideBinaryTagExtension::~PP12SlideBinaryTagExtension() = default;

bool PP12SlideBinaryTagExtension::ReadSecondBody(PPTBodyReader& data) {
    // Data without a child is accepted and makes no atom. A second child, if there is one, is not
    // taken here.
    if (data.HasChild())
        data.Take((roundTripHeaderFooterDefaultsAtom = make<RoundTripHeaderFooterDefaults12Atom>()).get());
    return data.IsOk();
}

bool PP12SlideBinaryTagExtension::WriteSecondBody(BaseBinaryOutputStream* stream, Object* context) {
    return PPTWriteRecord(roundTripHeaderFooterDefaultsAtom.get(), stream, context);
}

uint32_t PP12SlideBinaryTagExtension::GetLength() {
    return BinaryTagExtensionBase::GetLength() + PPTRecordLength(roundTripHeaderFooterDefaultsAtom.get());
}

}  // namespace tsr
