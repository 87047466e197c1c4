#include "engine/richtext/model/ItemGraphicRecord.h"

#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/ooxml/OpenXMLReaderWriter_ShapeTypes.h"

namespace tsr {
namespace ItemGraphicRecord {

uint32_t GetLength(TessaryObjectBase* graphic) { return 6 + (graphic ? graphic->GetLength() : 0); }

void Write(TessaryObjectBase* graphic, uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    context->WriteUInt16(buffer, offset, static_cast<uint16_t>(TessaryObjectBase::GetShapeTypeFromObject_(graphic)));
    MemoryOutputStream stream;
    if (graphic && !graphic->Write(&stream, nullptr)) DocSerializeHelper::Fail();
    uint32_t length = 0;
    const uint8_t* bytes = stream.GetBytes(&length);
    context->WriteUInt32(buffer, offset, length);
    for (uint32_t i = 0; i < length; ++i) context->WriteUInt8(buffer, offset, bytes[i]);
}

Ref<TessaryObjectBase> MakeGraphic(Object* parent, const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context,
                                   const uint8_t** bytes, uint32_t* length) {
    const uint16_t code = context->ReadUInt16(buffer, offset);
    Ref<String> presetName = OpenXMLReaderWriter::PrstFromShapeType(code);
    Ref<TessaryObjectBase> graphic = TessaryObjectBase::CreateObjectFromType_(code, presetName.get(), parent);
    *length = context->ReadUInt32(buffer, offset);
    // Checked against the buffer's end by the context: a short stream fails the read.
    *bytes = context->ReadBytes(buffer, offset, *length);
    return graphic;
}

void ReadGraphicStream(TessaryObjectBase* graphic, const uint8_t* bytes, uint32_t length) {
    MemoryInputStream stream(bytes, length);
    if (!graphic->Read(&stream, nullptr)) DocSerializeHelper::Fail();
}

}  // namespace ItemGraphicRecord
}  // namespace tsr
