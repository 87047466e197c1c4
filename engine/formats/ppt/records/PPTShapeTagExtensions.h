#pragma once
// A shape's extensions: the records of its binary tags named "___PPT9", "___PPT10" and "___PPT11",
// each the text property atom of its version for the shape's text. Each is a binary tag extension
// (PPTRecordBases.h): its name atom's header and name, then the data record. What the data holds
// after the atom stays in the extension, kept by the base, and is written back after the atom.
#include <cstdint>

#include "engine/formats/ppt/records/PPTRecordBases.h"

namespace tsr {

class StyleTextProp9Atom;
class StyleTextProp10Atom;
class StyleTextProp11Atom;

// "___PPT9": the data's first record, whatever its type, is the atom; a data without one fails.
class PP9ShapeBinaryTagExtension : public BinaryTagExtensionBase {
public:
    PP9ShapeBinaryTagExtension();
    ~PP9ShapeBinaryTagExtension() override;
    bool ReadSecondBody(PPTBodyReader& data) override;
    bool WriteSecondBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    Ref<StyleTextProp9Atom> styleTextPropAtom;
};

// "___PPT10": as "___PPT9", with the tenth version's atom.
class PP10ShapeBinaryTagExtension : public BinaryTagExtensionBase {
public:
    PP10ShapeBinaryTagExtension();
    ~PP10ShapeBinaryTagExtension() override;
    bool ReadSecondBody(PPTBodyReader& data) override;
    bool WriteSecondBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    Ref<StyleTextProp10Atom> styleTextPropAtom;
};

// "___PPT11": the atom when the data starts with one (0x0FB6); every other record is kept.
class PP11ShapeBinaryTagExtension : public BinaryTagExtensionBase {
public:
    PP11ShapeBinaryTagExtension();
    ~PP11ShapeBinaryTagExtension() override;
    bool ReadSecondBody(PPTBodyReader& data) override;
    bool WriteSecondBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;

    Ref<StyleTextProp11Atom> styleTextPropAtom;  // absent when the data does not start with it
};

}  // namespace tsr
