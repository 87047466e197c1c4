// The document's extensions: the reading, writing and measuring of their data records.
#include "engine/formats/ppt/records/PPTDocTagExtensions.h"

#include "engine/formats/ppt/records/PPTDiffRecords.h"
#include "engine/formats/ppt/records/PPTDocumentExt10Records.h"
#include "engine/formats/ppt/records/PPTDocumentExt9Records.h"
#include "engine/formats/ppt/records/PPTExObjRecords.h"
#include "engine/formats/ppt/records/PPTMailRecords.h"
#include "engine/formats/ppt/records/PPTRoundTripRecords.h"
#include "engine/formats/ppt/records/PPTStringAtoms.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"
#include "engine/formats/ppt/records/PPTViewRecords.h"

namespace tsr {

namespace {

// Takes the data's next record into a new record of Record held once, replacing the one before.
template <class Record>
void takePPTDocExtensionChild(PPTBodyReader& data, Ref<Record>& field) {
    // The field takes ownership before the read, so it holds the new record even when Take fails;
    // a set field alone does not prove a good read.
    data.Take((field = make<Record>()).get());
}

// The list counterpart: a repeated record is added after the earlier ones instead of replacing
// them. It is in the list before it is read, so a failed read leaves it there as the last element.
template <class Record>
void takePPTDocExtensionListed(PPTBodyReader& data, std::vector<Ref<Record>>& list) {
    data.Take(list.emplace_back(make<Record>()).get());
}

// A child the receiver holds matches the other's; one it lacks is not compared.
bool matchPPTDocExtensionChild(const PPTRecordBase* mine, const PPTRecordBase* theirs) {
    return !mine || PPTMatchRecord(mine, theirs);
}

// The list form of the same one-sided rule: an empty list on the receiver's side accepts whatever
// the other holds, and a list with elements is compared in full.
template <class Record>
bool matchPPTDocExtensionList(const std::vector<Ref<Record>>& mine, const std::vector<Ref<Record>>& theirs) {
    return mine.empty() || PPTMatchRecords(mine, theirs);
}

}  // namespace

PP9DocBinaryTagExtension::PP9DocBinaryTagExtension() = default;

PP9DocBinaryTagExtension::~PP9DocBinaryTagExtension() = default;

// Accepts the records in whatever order they come, each turn of the loop choosing by the type of
// the next one. When a type held once occurs twice the later record stays, while the listed types
// keep all of theirs in the order read.
bool PP9DocBinaryTagExtension::ReadSecondBody(PPTBodyReader& data) {
    rgTextMasterStyle9.clear();
    rgExternalHyperlink9.clear();
    rgBroadcastDocInfo9.clear();
    m_rgOtherDataRecords.clear();
    while (data.HasChild()) {
        // Types are tested without an instance, and no type appears twice in the chain, so the
        // order of these tests does not affect the result.
        if (data.Peek(0x0FAD)) takePPTDocExtensionListed(data, rgTextMasterStyle9);
        else if (data.Peek(0x07F8)) takePPTDocExtensionChild(data, blipCollectionContainer);
        else if (data.Peek(0x0FB0)) takePPTDocExtensionChild(data, textDefaultsAtom);
        else if (data.Peek(0x0FC8)) takePPTDocExtensionChild(data, kinsokuContainer);
        else if (data.Peek(0x0FE4)) takePPTDocExtensionListed(data, rgExternalHyperlink9);
        else if (data.Peek(0x177A)) takePPTDocExtensionChild(data, presAdvisorFlagsAtom);
        else if (data.Peek(0x1785)) takePPTDocExtensionChild(data, envelopeDataAtom);
        else if (data.Peek(0x1784)) takePPTDocExtensionChild(data, envelopeFlagsAtom);
        else if (data.Peek(0x177B)) takePPTDocExtensionChild(data, htmlDocInfoAtom);
        else if (data.Peek(0x177D)) takePPTDocExtensionChild(data, htmlPublishInfoAtom);
        else if (data.Peek(0x177E)) takePPTDocExtensionListed(data, rgBroadcastDocInfo9);
        else if (data.Peek(0x0FAE)) takePPTDocExtensionChild(data, outlineTextPropsContainer);
        // A record of another type is passed whole, so that the next turn starts at a header.
        else data.Take(m_rgOtherDataRecords.emplace_back(make<PPTBlobRecordBase>(0, 0, 0)).get());
    }
    // The reader belongs to the caller and is not finished here; the result says only whether the
    // records taken so far were read without error.
    return data.IsOk();
}

// Writes in a fixed order, not the order read: data that held 0x0FAE before 0x0FAD comes out with
// 0x0FAD first, and records of other types go last. The chain stops at the first failure, with the
// records before it already in the stream.
bool PP9DocBinaryTagExtension::WriteSecondBody(BaseBinaryOutputStream* stream, Object* context) {
    return PPTWriteRecords(rgTextMasterStyle9, stream, context) &&
           PPTWriteRecord(blipCollectionContainer.get(), stream, context) &&
           PPTWriteRecord(textDefaultsAtom.get(), stream, context) &&
           PPTWriteRecord(kinsokuContainer.get(), stream, context) &&
           PPTWriteRecords(rgExternalHyperlink9, stream, context) &&
           PPTWriteRecord(presAdvisorFlagsAtom.get(), stream, context) &&
           PPTWriteRecord(envelopeDataAtom.get(), stream, context) &&
           PPTWriteRecord(envelopeFlagsAtom.get(), stream, context) &&
           PPTWriteRecord(htmlDocInfoAtom.get(), stream, context) &&
           PPTWriteRecord(htmlPublishInfoAtom.get(), stream, context) &&
           PPTWriteRecords(rgBroadcastDocInfo9, stream, context) &&
           PPTWriteRecord(outlineTextPropsContainer.get(), stream, context) &&
           PPTWriteRecords(m_rgOtherDataRecords, stream, context);
}

// Has to add up the same members that WriteSecondBody writes. A member added to one and not the
// other would make the measured length differ from the bytes written.
uint32_t PP9DocBinaryTagExtension::GetLength() {
    return BinaryTagExtensionBase::GetLength() + PPTRecordsLength(rgTextMasterStyle9) +
           PPTRecordLength(blipCollectionContainer.get()) + PPTRecordLength(textDefaultsAtom.get()) +
           PPTRecordLength(kinsokuContainer.get()) + PPTRecordsLength(rgExternalHyperlink9) +
           PPTRecordLength(presAdvisorFlagsAtom.get()) + PPTRecordLength(envelopeDataAtom.get()) +
           PPTRecordLength(envelopeFlagsAtom.get()) + PPTRecordLength(htmlDocInfoAtom.get()) +
           PPTRecordLength(htmlPublishInfoAtom.get()) + PPTRecordsLength(rgBroadcastDocInfo9) +
           PPTRecordLength(outlineTextPropsContainer.get()) + PPTRecordsLength(m_rgOtherDataRecords);
}

PP10DocBinaryTagExtension::PP10DocBinaryTagExtension() = default;

PP10DocBinaryTagExtension::~PP10DocBinaryTagExtension() = default;

// Unlike the PP9 reader, this makes a single pass in a fixed order: each test looks only at the
// next record and is not tried again. If 0x0FB4 comes before 0x0FB2, the first is taken as
// textDefaultsAtom, no later test accepts the second, and it and what follows it stay untaken. A
// new record type therefore has to be tested at its exact place in the sequence.
bool PP10DocBinaryTagExtension::ReadSecondBody(PPTBodyReader& data) {
    rgTextMasterStyle10.clear();
    rgCommentIndex10.clear();
    rgDiffTree10Container.clear();
    if (data.Peek(0x07D6)) takePPTDocExtensionChild(data, fontCollectionContainer);
    while (data.Peek(0x0FB2)) takePPTDocExtensionListed(data, rgTextMasterStyle10);
    if (data.Peek(0x0FB4)) takePPTDocExtensionChild(data, textDefaultsAtom);
    if (data.Peek(0x040D)) takePPTDocExtensionChild(data, gridSpacingAtom);
    while (data.Peek(0x2EE4)) takePPTDocExtensionListed(data, rgCommentIndex10);
    if (data.Peek(0x32C8)) takePPTDocExtensionChild(data, fontEmbedFlagsAtom);
    if (data.Peek(0x0FBA, 1)) takePPTDocExtensionChild(data, copyrightAtom);
    if (data.Peek(0x0FBA, 2)) takePPTDocExtensionChild(data, keywordsAtom);
    if (data.Peek(0x36B0)) takePPTDocExtensionChild(data, filterPrivacyFlagsAtom);
    if (data.Peek(0x0FB3)) takePPTDocExtensionChild(data, outlineTextPropsContainer);
    if (data.Peek(0x36B1)) takePPTDocExtensionChild(data, docToolbarStatesAtom);
    if (data.Peek(0x2EF1)) takePPTDocExtensionChild(data, slideListTableContainer);
    while (data.Peek(0x2EEC)) takePPTDocExtensionListed(data, rgDiffTree10Container);
    if (data.Peek(0x0FBA)) takePPTDocExtensionChild(data, modifyPasswordAtom);
    if (data.Peek(0x36B2)) takePPTDocExtensionChild(data, photoAlbumInfoAtom);
    // Reports read errors only. A record that none of the tests accepted does not by itself make
    // the result false.
    return data.IsOk();
}

// The order must stay that of ReadSecondBody, which meets each type at one place only. Were
// gridSpacingAtom written before textDefaultsAtom, reading the data back would take 0x040D, then
// find 0x0FB4 after its test had passed, and stop there.
bool PP10DocBinaryTagExtension::WriteSecondBody(BaseBinaryOutputStream* stream, Object* context) {
    return PPTWriteRecord(fontCollectionContainer.get(), stream, context) &&
           PPTWriteRecords(rgTextMasterStyle10, stream, context) &&
           PPTWriteRecord(textDefaultsAtom.get(), stream, context) &&
           PPTWriteRecord(gridSpacingAtom.get(), stream, context) &&
           PPTWriteRecords(rgCommentIndex10, stream, context) &&
           PPTWriteRecord(fontEmbedFlagsAtom.get(), stream, context) &&
           PPTWriteRecord(copyrightAtom.get(), stream, context) &&
           PPTWriteRecord(keywordsAtom.get(), stream, context) &&
           PPTWriteRecord(filterPrivacyFlagsAtom.get(), stream, context) &&
           PPTWriteRecord(outlineTextPropsContainer.get(), stream, context) &&
           PPTWriteRecord(docToolbarStatesAtom.get(), stream, context) &&
           PPTWriteRecord(slideListTableContainer.get(), stream, context) &&
           PPTWriteRecords(rgDiffTree10Container, stream, context) &&
           PPTWriteRecord(modifyPasswordAtom.get(), stream, context) &&
           PPTWriteRecord(photoAlbumInfoAtom.get(), stream, context);
}

// Covers the fifteen members WriteSecondBody writes, on top of the base class's own length; a
// member added there has to be added here too.
uint32_t PP10DocBinaryTagExtension::GetLength() {
    return BinaryTagExtensionBase::GetLength() + PPTRecordLength(fontCollectionContainer.get()) +
           PPTRecordsLength(rgTextMasterStyle10) + PPTRecordLength(textDefaultsAtom.get()) +
           PPTRecordLength(gridSpacingAtom.get()) + PPTRecordsLength(rgCommentIndex10) +
           PPTRecordLength(fontEmbedFlagsAtom.get()) + PPTRecordLength(copyrightAtom.get()) +
           PPTRecordLength(keywordsAtom.get()) + PPTRecordLength(filterPrivacyFlagsAtom.get()) +
           PPTRecordLength(outlineTextPropsContainer.get()) + PPTRecordLength(docToolbarStatesAtom.get()) +
           PPTRecordLength(slideListTableContainer.get()) + PPTRecordsLength(rgDiffTree10Container) +
           PPTRecordLength(modifyPasswordAtom.get()) + PPTRecordLength(photoAlbumInfoAtom.get());
}

bool PP10DocBinaryTagExtension::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const PP10DocBinaryTagExtension*>(other);
    return that && BinaryTagExtensionBase::Match(other) &&
           matchPPTDocExtensionChild(fontCollectionContainer.get(), that->fontCollectionContainer.get()) &&
           matchPPTDocExtensionList(rgTextMasterStyle10, that->rgTextMasterStyle10) &&
           matchPPTDocExtensionChild(textDefaultsAtom.get(), that->textDefaultsAtom.get()) &&
           matchPPTDocExtensionChild(gridSpacingAtom.get(), that->gridSpacingAtom.get()) &&
           matchPPTDocExtensionList(rgCommentIndex10, that->rgCommentIndex10) &&
           matchPPTDocExtensionChild(fontEmbedFlagsAtom.get(), that->fontEmbedFlagsAtom.get()) &&
           matchPPTDocExtensionChild(copyrightAtom.get(), that->copyrightAtom.get()) &&
           matchPPTDocExtensionChild(keywordsAtom.get(), that->keywordsAtom.get()) &&
           matchPPTDocExtensionChild(filterPrivacyFlagsAtom.get(), that->filterPrivacyFlagsAtom.get()) &&
           matchPPTDocExtensionChild(outlineTextPropsContainer.get(), that->outlineTextPropsContainer.get()) &&
           matchPPTDocExtensionChild(docToolbarStatesAtom.get(), that->docToolbarStatesAtom.get()) &&
           matchPPTDocExtensionChild(slideListTableContainer.get(), that->slideListTableContainer.get()) &&
           matchPPTDocExtensionList(rgDiffTree10Container, that->rgDiffTree10Container) &&
           matchPPTDocExtensionChild(modifyPasswordAtom.get(), that->modifyPasswordAtom.get()) &&
           matchPPTDocExtensionChild(photoAlbumInfoAtom.get(), that->photoAlbumInfoAtom.get());
}

PP11DocBinaryTagExtension::PP11DocBinaryTagExtension() = default;

PP11DocBinaryTagExtension::~PP11DocBinaryTagExtension() = default;

// Takes at most one record of each type, in this order. With 0x0FB5 first, outlineTextProps is
// read and a 0x36B3 after it is left untaken.
bool PP11DocBinaryTagExtension::ReadSecondBody(PPTBodyReader& data) {
    if (data.Peek(0x36B3)) takePPTDocExtensionChild(data, smartTagStore11);
    if (data.Peek(0x0FB5)) takePPTDocExtensionChild(data, outlineTextProps);
    return data.IsOk();
}

// Keeps the order of the two tests in ReadSecondBody, so that both records are found again when
// the data is read back.
bool PP11DocBinaryTagExtension::WriteSecondBody(BaseBinaryOutputStream* stream, Object* context) {
    return PPTWriteRecord(smartTagStore11.get(), stream, context) &&
           PPTWriteRecord(outlineTextProps.get(), stream, context);
}

uint32_t PP11DocBinaryTagExtension::GetLength() {
    return BinaryTagExtensionBase::GetLength() + PPTRecordLength(smartTagStore11.get()) +
           PPTRecordLength(outlineTextProps.get());
}

PP12DocBinaryTagExtension::PP12DocBinaryTagExtension() = default;

PP12DocBinaryTagExtension::~PP12DocBinaryTagExtension() = default;

// Tests only that there is a record, not its type: whatever comes first is given to
// rtDocFlagsAtom, and further records are not looked at. With empty data no atom is made and the
// member stays as it was.
bool PP12DocBinaryTagExtension::ReadSecondBody(PPTBodyReader& data) {
    if (data.HasChild()) takePPTDocExtensionChild(data, rtDocFlagsAtom);
    return data.IsOk();
}

bool PP12DocBinaryTagExtension::WriteSecondBody(BaseBinaryOutputStream* stream, Object* context) {
    return PPTWriteRecord(rtDocFlagsAtom.get(), stream, context);
}

// Measures the single record WriteSecondBody writes, added to the base class's length.
uint32_t PP12DocBinaryTagExtension::GetLength() {
    return BinaryTagExtensionBase::GetLength() + PPTRecordLength(rtDocFlagsAtom.get());
}

// Stricter than the PP10 match: the atom goes to PPTMatchRecord even when this side has none, so a
// missing atom here is not simply skipped.
bool PP12DocBinaryTagExtension::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const PP12DocBinaryTagExtension*>(other);
    return that && BinaryTagExtensionBase::Match(other) &&
           PPTMatchRecord(rtDocFlagsAtom.get(), that->rtDocFlagsAtom.get());
}

}  // namespace tsr
