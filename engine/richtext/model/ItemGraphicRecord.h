#pragma once
// The tail that inline and floating items share in the engine's byte format: the drawing object's
// shape-type code, then the length of its own stream and the stream.
#include <cstdint>

#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/richtext/model/DocSerializeHelper.h"

namespace tsr {
namespace ItemGraphicRecord {

// 6 bytes and the object's stream.
uint32_t GetLength(TessaryObjectBase* graphic);
void Write(TessaryObjectBase* graphic, uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context);
// The object of the record's code, made with the item as its parent (none for a code that makes
// none); the stream's bytes are taken whatever the code, so the read ends where the record says.
Ref<TessaryObjectBase> MakeGraphic(Object* parent, const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context,
                                   const uint8_t** bytes, uint32_t* length);
void ReadGraphicStream(TessaryObjectBase* graphic, const uint8_t* bytes, uint32_t length);

// The item is given its object before the object reads its stream (it may need its parent's
// document); a stream the object refuses fails the whole read.
template <class Item>
void Read(Item* item, const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    Ref<TessaryObjectBase> graphic = MakeGraphic(item, buffer, offset, context, &bytes, &length);
    item->SetGraphic(graphic.get());
    if (graphic) ReadGraphicStream(graphic.get(), bytes, length);
}

}  // namespace ItemGraphicRecord
}  // namespace tsr
