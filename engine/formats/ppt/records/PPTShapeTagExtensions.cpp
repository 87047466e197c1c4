// A shape's extensions: the reading, writing and measuring of their text property atoms.
#include "engine/formats/ppt/records/PPTShapeTagExtensions.h"

#include "engine/formats/ppt/records/PPTShapeRecords.h"

namespace tsr {

// The atom is made with the extension, so a new extension can be written and measured before any
// read, and ReadSecondBody fills this same object.
PP9ShapeBinaryTagExtension::PP9ShapeBinaryTagExtension() : styleTextPropAtom(make<StyleTextProp9Atom>()) {}

// Defined here because the header only forward-declares the atom's class.
PP9ShapeBinaryTagExtension::~PP9ShapeBinaryTagExtension() = default;

bool PP9ShapeBinaryTagExtension::ReadSecondBody(PPTBodyReader& data) {
    data.Take(styleTextPropAtom.get());
    return data.IsOk();
}

bool PP9ShapeBinaryTagExtension::WriteSecondBody(BaseBinaryOutputStream* stream, Object* context) {
    return PPTWriteRecord(styleTextPropAtom.get(), stream, context);
}

uint32_t PP9ShapeBinaryTagExtension::GetLength() {
    // Measures the same atom WriteSecondBody writes; a record added to one must be added to the
    // other.
    return BinaryTagExtensionBase::GetLength() + PPTRecordLength(styleTextPropAtom.get());
}

PP10ShapeBinaryTagExtension::PP10ShapeBinaryTagExtension() : styleTextPropAtom(make<StyleTextProp10Atom>()) {}

PP10ShapeBinaryTagExtension::~PP10ShapeBinaryTagExtension() = default;

bool PP10ShapeBinaryTagExtension::ReadSecondBody(PPTBodyReader& data) {
    data.Take(styleTextPropAtom.get());
    return data.IsOk();
}

bool PP10ShapeBinaryTagExtension::WriteSecondBody(BaseBinaryOutputStream* stream, Object* context) {
    return PPTWriteRecord(styleTextPropAtom.get(), stream, context);
}

uint32_t PP10ShapeBinaryTagExtension::GetLength() {
    return BinaryTagExtensionBase::GetLength() + PPTRecordLength(styleTextPropAtom.get());
}

// Unlike its two siblings it makes no atom: the field stays null until a read finds one.
PP11ShapeBinaryTagExtension::PP11ShapeBinaryTagExtension() = default;

PP11ShapeBinaryTagExtension::~PP11ShapeBinaryTagExtension() = default;

bool PP11ShapeBinaryTagExtension::ReadSecondBody(PPTBodyReader& data) {
    // Dropped first, so that a second read of data without the atom does not leave the earlier one
    // in place.
    styleTextPropAtom = nullptr;
    // The field owns the new atom before Take receives the bare pointer.
    if (data.Peek(0x0FB6)) data.Take((styleTextPropAtom = make<StyleTextProp11Atom>()).get());
    return data.IsOk();
}

bool PP11ShapeBinaryTagExtension::WriteSecondBody(BaseBinaryOutputStream* stream, Object* context) {
    // The pointer may be null here and is passed on untested, as in GetLength.
    return PPTWriteRecord(styleTextPropAtom.get(), stream, context);
}

uint32_t PP11ShapeBinaryTagExtension::GetLength() {
    return BinaryTagExtensionBase::GetLength() + PPTRecordLength(styleTextPropAtom.get());
}

}  // namespace tsr
