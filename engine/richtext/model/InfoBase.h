#pragma once
// The property objects ("infos") of the rich-text model: each records in a mask which of its
// properties were set on it, and a property that was not is looked up in its parent info and then
// in its named style. InfoBase holds the mask, the parent and the owner; FormatStyleBase adds the
// link to a named style.
#include <cstdint>
#include <initializer_list>

#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"

namespace tsr {

class DocSerializeHelper;

class Document1;
class NamedStyle;

class InfoBase : public Object {
public:
    // A long document makes these by the hundred thousand, and frees them all at once when it
    // closes: from the pool, freeing them leaves nothing for the allocator to sort out at the
    // next large allocation.
    TSR_SMALL_OBJECT_POOLED
    // owner: a node of the tree, another info, a named style or none; not retained.
    explicit InfoBase(Object* owner = nullptr);
    ~InfoBase() override;

    // The document of the owner: an info's owner asks its own owner, a node of the tree and a
    // named style answer their document; none without an owner.
    Document1* GetDocument() const;
    // The owning document's internal-calls flag; true without a document.
    bool InternalCallsAllowed() const;
    // Sets the owning document's flag and answers its previous value; without a document sets
    // nothing and answers true.
    bool SetInternalCallsAllowed(bool allowed) const;
    // The first owner along the chain of owning infos that is not an info; none when the chain
    // ends without one.
    Object* GetOwningObject() const;
    Object* GetOwner_() const { return m_pOwner_.get(); }
    // A run that takes a style becomes its owner.
    void SetOwner_(Object* owner) { m_pOwner_ = owner; }

    InfoBase* GetParentInfo() const { return m_pParentInfo.get(); }
    void SetParentInfo(InfoBase* parent);

    uint16_t GetMask_() const { return m_wMask_; }
    void SetMask_(uint16_t mask) { m_wMask_ = mask; }

    // A copy owned by the caller; the base has none to give, every kind of info makes its own.
    virtual Ref<InfoBase> copy() const;
    // Copies this info into the target: mask, parent info and owner.
    virtual void setContent(InfoBase* target) const;
    // The engine byte format: the record's length, and reading and writing it at a moving offset.
    virtual uint32_t GetLength(DocSerializeHelper* context);
    virtual void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context);
    virtual void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context);

protected:
    uint16_t m_wMask_ = 0;
    Ref<InfoBase> m_pParentInfo;
    // Copies kept by undo records outlive the nodes and infos that own them.
    WeakRef<Object> m_pOwner_;
};

class FormatStyleBase : public InfoBase {
public:
    explicit FormatStyleBase(Object* owner = nullptr);
    ~FormatStyleBase() override;

    NamedStyle* GetNamedStyle() const;
    // Links the style to the named style without keeping it alive.
    void SetNamedStyle_(NamedStyle* namedStyle);

    // The InfoBase part, then the target takes this style's named-style link.
    void setContent(InfoBase* target) const override;

protected:
    WeakRef<NamedStyle> m_pNamedStyle_;
};

// The lookup of the resolving getters of every kind of info: the stored value when the info's
// mask has the property's bit; else each fallback in turn (the parent info, then the like info of
// the named style), asked through again, which resolves the same way. The place is written only
// when the value is found.
template <class Info, class T, class Again>
bool resolveInfoValue(const Info* info, uint16_t bit, const T& stored, T* place,
                      std::initializer_list<const Info*> fallbacks, Again again) {
    if (info->GetMask_() & bit) {
        if (place) *place = stored;
        return true;
    }
    for (const Info* fallback : fallbacks) {
        if (fallback && again(fallback)) return true;
    }
    return false;
}

// A copy of the info, none for none, owned by the given owner rather than the source's: a copied
// node's infos must not name the node they were copied from, which may go first.
template <class Info>
Ref<Info> copyInfoOwnedBy(const Info* source, Object* owner) {
    if (!source) return nullptr;
    Ref<Info> copy = cast<Info>(source->copy());
    if (copy) copy->SetOwner_(owner);
    return copy;
}

}  // namespace tsr
