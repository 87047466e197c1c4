#pragma once
// A slide's extensions: the records of its binary tags named "___PPT9", "___PPT10" and "___PPT12",
// which carry what later versions of the format added to a slide or master. Each is a binary tag
// extension (PPTRecordBases.h): its name atom's header and name, then the data record, whose
// records it reads here in the format's order. What a reading leaves in the data stays there,
// kept by the base, and is written after the extension's own records.
#include <cstdint>
#include <vector>

#include "engine/formats/ppt/records/PPTRecordBases.h"

namespace tsr {

class BuildListContainer;
class Comment10Container;
class ExtTimeNodeContainer;
class HashCode10Atom;
class LinkedShape10Atom;
class LinkedSlide10Atom;
class RoundTripHeaderFooterDefaults12Atom;
class SlideFlags10Atom;
class SlideTime10Atom;
class TextMasterStyle10Atom;
class TextMasterStyle9Atom;

// "___PPT9": every record of the data is read as a text master style.
class PP9SlideBinaryTagExtension : public BinaryTagExtensionBase {
public:
    PP9SlideBinaryTagExtension();
    ~PP9SlideBinaryTagExtension() override;
    bool ReadSecondBody(PPTBodyReader& data) override;
    bool WriteSecondBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    std::vector<Ref<TextMasterStyle9Atom>> rgTextMasterStyleAtom;
};

// "___PPT10": the records in a fixed order; one out of it ends the reading, and it and what
// follows it stay in the data.
class PP10SlideBinaryTagExtension : public BinaryTagExtensionBase {
public:
    PP10SlideBinaryTagExtension();
    ~PP10SlideBinaryTagExtension() override;
    bool ReadSecondBody(PPTBodyReader& data) override;
    // The linked slide's count of shapes is written as the number of linked shapes held, which
    // are written only after a linked slide.
    bool WriteSecondBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    // The base's comparison, then every list and child: present in both and matching, or in neither.
    bool Match(const PPTRecordBase* other) const override;
    // The animation time nodes alone: the reader builds the slide's animations from them.
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;

    std::vector<Ref<TextMasterStyle10Atom>> rgTextMasterStyleAtom;
    std::vector<Ref<Comment10Container>> rgComment10Container;
    Ref<LinkedSlide10Atom> linkedSlideAtom;
    std::vector<Ref<LinkedShape10Atom>> rgLinkedShape10Atom;  // empty without linked shapes
    Ref<SlideFlags10Atom> slideFlagsAtom;
    Ref<SlideTime10Atom> slideTimeAtom;
    Ref<HashCode10Atom> hashCodeAtom;
    Ref<ExtTimeNodeContainer> extTimeNodeContainer;
    Ref<BuildListContainer> buildListContainer;
};

// "___PPT12": the data's first record, whatever its type, is read as the header and footer defaults.
class PP12SlideBinaryTagExtension : public BinaryTagExtensionBase {
public:
    PP12SlideBinaryTagExtension();
    ~PP12SlideBinaryTagExtension() override;
    bool ReadSecondBody(PPTBodyReader& data) override;
    bool WriteSecondBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    Ref<RoundTripHeaderFooterDefaults12Atom> roundTripHeaderFooterDefaultsAtom;
};

}  // namespace tsr
