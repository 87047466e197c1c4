#pragma once
// The root of every drawing object: its owner, its frame's top-left corner, its rotation about the
// frame's centre and its flips, the copies used by the clipboard and undo, and the factory that
// turns a shape-type code of the object stream back into an object.
#include <cstdint>

#include "engine/drawing/objects/InlineMember.h"
#include "engine/drawing/objects/QuilletPosition.h"
#include "platform/foundation/SmallObjectPool.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class OfficeProtocolInfo;
class QuilletDocumentTraverseHelper;
class String;

class TessaryObjectBase : public Object {
public:
    // A drawing read from a file makes one per shape, and as many again for their texts.
    TSR_SMALL_OBJECT_POOLED
    explicit TessaryObjectBase(Object* parent) : m_pParent(parent) {}
    ~TessaryObjectBase() override;

    // When the owner is the given one, forgets it, so an object that outlives its removal from a
    // container no longer reaches the container. The container holds its reference in a Ref and
    // drops it by removing the entry.
    virtual void ReleaseFromParent(Object* owner);
    // The outermost owner that is not a drawing object, none without an owner.
    virtual Object* GetRootParent() const;
    // The write-back interface of the document at the root: a slide's presentation answers its
    // slide show's; a drawing-object owner is asked in turn, so a container may answer its own.
    // None means edits are not written back.
    virtual OfficeProtocolInfo* GetProtocolInfo() const;

    virtual Ref<TessaryObjectBase> GetObjectCopy() const = 0;
    Ref<TessaryObjectBase> copy() const;
    Ref<TessaryObjectBase> copyInternal() const;
    // Copy this object's content into the target, through its writing or its storing setters.
    virtual void setContent(TessaryObjectBase* target) const;
    virtual void setContent_(TessaryObjectBase* target) const;

    // Made as (0, 0) when missing.
    QuilletPosition* GetPosition();
    virtual void SetPosition(double x, double y);
    virtual void SetPosition_(double x, double y);
    virtual void SetEnd_(double x, double y);
    // Right and bottom are left + width and top + height; each out-parameter may be absent.
    void GetExtent(double* left, double* top, double* right, double* bottom) const;
    double GetWidth() const;
    double GetHeight() const;
    void SetExtent(double x1, double y1, double x2, double y2);
    // Stores the smaller corner as the position and the larger as the end; a reversed pair turns
    // the flip of that axis on through the writing flip setter (never off).
    void SetExtent_(double x1, double y1, double x2, double y2);
    // The base has no size: the results are left as they are.
    virtual void GetSize(double* width, double* height) const;
    virtual void SetSize(double width, double height);
    // Marks the owning document changed: a drawing-object owner passes it on, a slide of the
    // slide list is marked; masters, layouts and other owners are not.
    virtual void SetParentDirty();

    double GetRotation() const { return m_dRotation; }
    virtual void SetRotation(double radians);
    // Stored in [-pi, pi); a non-finite angle is stored as 0.
    void SetRotation_(double radians);
    bool GetFlipX() const { return m_bFlipX; }
    bool GetFlipY() const { return m_bFlipY; }
    virtual void SetFlipX(bool flag);
    virtual void SetFlipY(bool flag);
    virtual void SetFlipX_(bool flag) { m_bFlipX = flag; }
    virtual void SetFlipY_(bool flag) { m_bFlipY = flag; }
    // Maps a point of the unflipped frame into the flipped one; either place may be absent.
    void FlipTransform(double* x, double* y) const;
    // Only a placeholder record with a position index, on a master or layout.
    bool IsPlaceholder() const;

    void Traverse(QuilletDocumentTraverseHelper* visitor);
    virtual void DoTraverse(QuilletDocumentTraverseHelper* visitor);

    virtual uint32_t GetLength() const;
    virtual bool Read(BaseBinaryInputStream* stream, Object* context);
    virtual bool Write(BaseBinaryOutputStream* stream, Object* context) const;
    virtual void Output() {}

    // The shape-type codes of the object stream: a new empty object for a code (none for an
    // unknown one), and the code of an object (0 for one that cannot stand in a stream).
    static Ref<TessaryObjectBase> CreateObjectFromType_(int32_t code, const String* presetName, Object* parent);
    static int32_t GetShapeTypeFromObject_(const TessaryObjectBase* object);

    Object* m_pParent = nullptr;  // the owner, not held
    InlineMember<QuilletPosition> m_pPosition;
    double m_dRotation = 0;
    bool m_bFlipX = false;
    bool m_bFlipY = false;
    Object* m_pCookie = nullptr;  // the source record, not held
};

}  // namespace tsr
