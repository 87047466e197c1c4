#pragma once
// A holder of one object: the in-out argument through which callees hand results back.
// Whoever stores an object hands its reference to the holder; whoever takes it out receives it.
#include "platform/foundation/Array.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

// Several accessors share their names with the classes they answer (Object, Date, Array, ...),
// so every type inside this class is written with its namespace.
class ObjectRef : public tsr::Object {
public:
    ObjectRef() = default;
    explicit ObjectRef(tsr::Ref<tsr::Object> object) : m_pObject(std::move(object)) {}  // initWithObject

    // Hands the held object to the caller and leaves the holder empty; the holder is not used again.
    tsr::Ref<tsr::Object> Dereference() { return std::move(m_pObject); }
    void ReleaseRef() { m_pObject.reset(); }
    void SetRef(tsr::Ref<tsr::Object> object) { m_pObject = std::move(object); }
    // Nothing happens when object is already the held one.
    void ReplaceRef(tsr::Ref<tsr::Object> object) {
        if (object.get() != m_pObject.get()) m_pObject = std::move(object);
    }
    // The null reference and the null marker both count as null.
    bool RefIsNull() const;
    bool RefNotNull() const { return !RefIsNull(); }

    // The held object, borrowed. The typed forms answer null when the held object is not of
    // that type rather than handing out a pointer of the wrong kind.
    tsr::Object* Object() const { return m_pObject.get(); }
    tsr::String* Str() const { return tsr::cast<tsr::String>(m_pObject.get()); }
    tsr::MutableString* MutableStr() const { return tsr::cast<tsr::MutableString>(m_pObject.get()); }
    tsr::Date* Date() const { return tsr::cast<tsr::Date>(m_pObject.get()); }
    tsr::Array* Array() const { return tsr::cast<tsr::Array>(m_pObject.get()); }
    tsr::MutableArray* MutableArray() const { return tsr::cast<tsr::MutableArray>(m_pObject.get()); }

    // Hand the held object out (typed as above) and leave the holder empty.
    tsr::Ref<tsr::Object> TakeObject() { return std::move(m_pObject); }
    tsr::Ref<tsr::String> TakeStr() { return take<tsr::String>(); }
    tsr::Ref<tsr::MutableString> TakeMutableStr() { return take<tsr::MutableString>(); }
    tsr::Ref<tsr::Date> TakeDate() { return take<tsr::Date>(); }
    tsr::Ref<tsr::Array> TakeArray() { return take<tsr::Array>(); }
    tsr::Ref<tsr::MutableArray> TakeMutableArray() { return take<tsr::MutableArray>(); }

private:
    template <class T>
    tsr::Ref<T> take() {
        tsr::Ref<tsr::Object> held = std::move(m_pObject);
        return tsr::cast<T>(held);
    }

    tsr::Ref<tsr::Object> m_pObject;
};

}  // namespace tsr
