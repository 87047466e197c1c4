#pragma once
// The document's extensions: the records of its binary tags named "___PPT9" to "___PPT12", which
// carry what later versions of the format added to the document as a whole. Each is a binary tag
// extension (PPTRecordBases.h): its name atom's header and name, then the data record, whose
// records it reads here and writes in its own order. Nothing in them feeds the presentation; they
// are kept for writing back.
//
// The data ends where its header says. Version 9 takes its records in any order and keeps those of
// other types, passed by their lengths, to write them after its own; versions 10 to 12 take theirs
// in a fixed order and stop at the first record out of it, and what they leave stays in the data,
// kept by the base and written after their children.
#include <cstdint>
#include <vector>

#include "engine/formats/ppt/records/PPTRecordBases.h"

namespace tsr {

class BlipCollection9Container;
class BroadcastDocInfo9Container;
class CommentIndex10Container;
class CopyrightAtom;
class DiffTree10Container;
class DocToolbarStates10Atom;
class EnvelopeData9Atom;
class EnvelopeFlags9Atom;
class ExHyperlink9Container;
class FilterPrivacyFlags10Atom;
class FontCollection10Container;
class FontEmbedFlags10Atom;
class GridSpacing10Atom;
class HTMLDocInfo9Atom;
class HTMLPublishInfo9Container;
class KeywordsAtom;
class Kinsoku9Container;
class ModifyPasswordAtom;
class OutlineTextProps10Container;
class OutlineTextProps11Container;
class OutlineTextProps9Container;
class PhotoAlbumInfo10Atom;
class PresAdvisorFlags9Atom;
class RoundTripDocFlags12Atom;
class SlideListTable10Container;
class SmartTagStore11Container;
class TextDefaults10Atom;
class TextDefaults9Atom;
class TextMasterStyle10Atom;
class TextMasterStyle9Atom;

// "___PPT9". A second record of a kind held once takes the place of the first.
class PP9DocBinaryTagExtension : public BinaryTagExtensionBase {
public:
    PP9DocBinaryTagExtension();
    ~PP9DocBinaryTagExtension() override;
    bool ReadSecondBody(PPTBodyReader& data) override;
    bool WriteSecondBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    std::vector<Ref<TextMasterStyle9Atom>> rgTextMasterStyle9;
    Ref<BlipCollection9Container> blipCollectionContainer;
    Ref<TextDefaults9Atom> textDefaultsAtom;
    Ref<Kinsoku9Container> kinsokuContainer;
    std::vector<Ref<ExHyperlink9Container>> rgExternalHyperlink9;
    Ref<PresAdvisorFlags9Atom> presAdvisorFlagsAtom;
    Ref<EnvelopeData9Atom> envelopeDataAtom;
    Ref<EnvelopeFlags9Atom> envelopeFlagsAtom;
    Ref<HTMLDocInfo9Atom> htmlDocInfoAtom;
    Ref<HTMLPublishInfo9Container> htmlPublishInfoAtom;
    std::vector<Ref<BroadcastDocInfo9Container>> rgBroadcastDocInfo9;
    Ref<OutlineTextProps9Container> outlineTextPropsContainer;
    // The data's records of other types, in file order, written after the ones above.
    std::vector<Ref<PPTBlobRecordBase>> m_rgOtherDataRecords;
};

// "___PPT10". A string atom of any instance that reaches the modify password's place is taken as it.
class PP10DocBinaryTagExtension : public BinaryTagExtensionBase {
public:
    PP10DocBinaryTagExtension();
    ~PP10DocBinaryTagExtension() override;
    bool ReadSecondBody(PPTBodyReader& data) override;
    bool WriteSecondBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    // The base's comparison, then each child this extension holds.
    bool Match(const PPTRecordBase* other) const override;

    Ref<FontCollection10Container> fontCollectionContainer;
    std::vector<Ref<TextMasterStyle10Atom>> rgTextMasterStyle10;
    Ref<TextDefaults10Atom> textDefaultsAtom;
    Ref<GridSpacing10Atom> gridSpacingAtom;
    std::vector<Ref<CommentIndex10Container>> rgCommentIndex10;
    Ref<FontEmbedFlags10Atom> fontEmbedFlagsAtom;
    Ref<CopyrightAtom> copyrightAtom;
    Ref<KeywordsAtom> keywordsAtom;
    Ref<FilterPrivacyFlags10Atom> filterPrivacyFlagsAtom;
    Ref<OutlineTextProps10Container> outlineTextPropsContainer;
    Ref<DocToolbarStates10Atom> docToolbarStatesAtom;
    Ref<SlideListTable10Container> slideListTableContainer;
    std::vector<Ref<DiffTree10Container>> rgDiffTree10Container;  // empty without diff trees
    Ref<ModifyPasswordAtom> modifyPasswordAtom;
    Ref<PhotoAlbumInfo10Atom> photoAlbumInfoAtom;
};

// "___PPT11".
class PP11DocBinaryTagExtension : public BinaryTagExtensionBase {
public:
    PP11DocBinaryTagExtension();
    ~PP11DocBinaryTagExtension() override;
    bool ReadSecondBody(PPTBodyReader& data) override;
    bool WriteSecondBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    Ref<SmartTagStore11Container> smartTagStore11;
    Ref<OutlineTextProps11Container> outlineTextProps;
};

// "___PPT12": the data's first record, whatever its type, is read as the document flags.
class PP12DocBinaryTagExtension : public BinaryTagExtensionBase {
public:
    PP12DocBinaryTagExtension();
    ~PP12DocBinaryTagExtension() override;
    bool ReadSecondBody(PPTBodyReader& data) override;
    bool WriteSecondBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    // The base's comparison, then the flags.
    bool Match(const PPTRecordBase* other) const override;

    Ref<RoundTripDocFlags12Atom> rtDocFlagsAtom;
};

}  // namespace tsr
