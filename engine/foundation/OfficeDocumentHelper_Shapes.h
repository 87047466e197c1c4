#pragma once
// Object numbers, OfficeArt shape-property writers, picture-record conversion and the code maps
// between the engine's values and those of the binary formats.
#include <cstdint>

#include "platform/foundation/String.h"

namespace tsr {

class ImageAttributes1;
class OfficeArtBlip;
class OfficeArtSpContainer;
class OfficeBinaryInfo;

namespace OfficeDocumentHelper {

// Numbers start at 1; after 4294967295 the counter wraps to 1, never answering 0.
uint32_t GetNextObjectNumber();
uint32_t get_ulNextObjectNumber();
void set_ulNextObjectNumber(uint32_t value);

// fillType: 0 none, 1 solid, 2 picture; context is not used.
void SetShapeFillType(OfficeArtSpContainer* container, int32_t fillType, Object* context);
// connectorType: 0 straight, 1 curved, 2 bent.
// A new shape record takes its shape id from info.
void SetLineConnectorType(OfficeArtSpContainer* container, int32_t connectorType, OfficeBinaryInfo* info);
// Adjust value 1 becomes fraction x 21600, held to the 32-bit unsigned range.
void SetLineConnectionPoint(OfficeArtSpContainer* container, double fraction, Object* context);

uint8_t ImageTypeToMSOBlipType(int32_t imageType);
// The decompressed bytes of a zlib stream (RFC 1950) in a new buffer of exactly outputSize bytes
// (release with free), or null: the header must name deflate without a preset dictionary, the
// data must decode to exactly outputSize bytes and the Adler-32 trailer must match them.
uint8_t* RFC1950Inflate(uint32_t outputSize, const uint8_t* data, uint32_t length);
Ref<ImageAttributes1> ImageAttributesFromOABlip(const OfficeArtBlip* blip);

int32_t ConnectorTypeFromMSOCXSTYLE(int32_t style);
int32_t MSOCXSTYLEFromConnectorType(int32_t type);
uint8_t SectionBreakTypeToSBkc(int32_t type);
int32_t SBkcToSectionBreakType(uint8_t code);

// A null name gives 1, an empty name or "notPrimitive" 0; false (shapeType untouched) when the
// name is not a known preset. Names compare ignoring case.
bool MSOSPTFromPrst(const String* presetName, int32_t* shapeType);
// Null for 100.
Ref<String> PrstFromMSOSPT(int32_t shapeType);

bool IsLineShape(int32_t code);
bool IsRectangleShape(int32_t code);
bool IsTriangleShape(int32_t code);
bool IsPolygonShape(int32_t code);
bool IsComplexShape(int32_t code);
bool IsNonComplexShape(int32_t code);

// The Adler-32 checksum of zlib streams.
uint32_t Adler32(const uint8_t* bytes, size_t length);

}  // namespace OfficeDocumentHelper
}  // namespace tsr
