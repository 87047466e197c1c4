#pragma once
// The node of the light word-processor tree, the application's own rich text for plain-text
// documents and text boxes: a parent link, the ordered children it owns, four margins, a width and
// a laid-out position. Lengths are pixels (one view unit at zoom 1.0, 18 twips); laid-out values
// are pixels times the registered view's zoom.
#include <atomic>
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"

namespace tsr {

namespace text {
class TextFont;
}
class DocumentIterator;
class LightByteReader;
class StyleObject;

// The index the light model answers for something it did not find.
inline constexpr int32_t kLightNotFound = 0x7FFFFFFF;

// Twips and pixels by the single-precision factor 1/18, truncated toward zero: 18 twips give 1
// pixel, 17 give 0. Results beyond the int32 range stop at its ends.
int32_t TwipsToPixels(int32_t twips);
int32_t PixelsToTwips(int32_t pixels);
// A value known in floats made an int32 the same way: truncated, held at the range's ends.
int32_t TruncateToInt32(double value);

class BaseChildObject : public Object {
public:
    BaseChildObject();
    ~BaseChildObject() override;

    // The scalar fields are read and written whole from any thread; the links and the children
    // belong to the one thread that edits the tree.
    BaseChildObject* parent() const { return _parent.get(); }
    // Only stores: the child is not added to the parent's list.
    void setParent(BaseChildObject* parent) { _parent = parent; }
    MutableArray* objects() const { return _objects.get(); }
    void setObjects(Ref<MutableArray> objects) { _objects = std::move(objects); }
    int32_t topMargin() const { return _topMargin.load(std::memory_order_relaxed); }
    void setTopMargin(int32_t margin) { _topMargin.store(margin, std::memory_order_relaxed); }
    int32_t leftMargin() const { return _leftMargin.load(std::memory_order_relaxed); }
    void setLeftMargin(int32_t margin) { _leftMargin.store(margin, std::memory_order_relaxed); }
    int32_t rightMargin() const { return _rightMargin.load(std::memory_order_relaxed); }
    void setRightMargin(int32_t margin) { _rightMargin.store(margin, std::memory_order_relaxed); }
    int32_t bottomMargin() const { return _bottomMargin.load(std::memory_order_relaxed); }
    void setBottomMargin(int32_t margin) { _bottomMargin.store(margin, std::memory_order_relaxed); }
    virtual int32_t width() const { return _width.load(std::memory_order_relaxed); }
    virtual void setWidth(int32_t width) { _width.store(width, std::memory_order_relaxed); }
    // The position as last placed; a container places its children lazily after an edit, so
    // readers that need it current ask YOffsetFromTopLevel.
    float layoutY() const { return _layoutY.load(std::memory_order_relaxed); }
    void setLayoutY(float y) { _layoutY.store(y, std::memory_order_relaxed); }
    // Where the parent's list last held this node; only a hint, checked against the list.
    uint32_t indexHint() const { return _indexHint.load(std::memory_order_relaxed); }
    void setIndexHint(uint32_t index) const { _indexHint.store(index, std::memory_order_relaxed); }
    float layoutX() const { return _layoutX.load(std::memory_order_relaxed); }
    void setLayoutX(float x) { _layoutX.store(x, std::memory_order_relaxed); }
    bool scaleLeftAndRightMargins() const { return _scaleLeftAndRightMargins.load(std::memory_order_relaxed); }
    void setScaleLeftAndRightMargins(bool scale) { _scaleLeftAndRightMargins.store(scale, std::memory_order_relaxed); }

    // The target takes this node's width, left margin and margin scaling.
    virtual void copyAttributes(BaseChildObject* target) const;
    // Width and left margin 0.
    virtual void resetAttributes();
    // How many tables hold this node.
    virtual int32_t GetTableLevel() const;

    // The child's parent becomes this node and the list keeps it at the index (at the end for an
    // index past it). Nothing happens without a list or a child.
    void InsertObject(Ref<BaseChildObject> child, uint32_t index);
    virtual void AddObject(Ref<BaseChildObject> child);
    // None for an index outside the list.
    BaseChildObject* GetObjectAtIndex(int32_t index) const;
    // By identity; kLightNotFound when the child is not in the list.
    int32_t indexOfObject(const BaseChildObject* child) const;
    MutableArray* GetObjects() const { return objects(); }

    // The walk of this node and everything below it: HandleObjectStart, then each child's walk
    // (at depth + 1, with its index among the children and their count), then HandleObjectEnd; a
    // block reports itself as a leaf. Children a handler adds to the node it is handed are walked
    // too. False when the walk stopped because the children of a node being walked changed.
    virtual bool DoIterate(int32_t depth, int32_t index, int32_t count, DocumentIterator* iterator);

    // The node at the top of the tree (this node when it has no parent).
    BaseChildObject* topLevelDocument() const;
    // The zoom and fonts of the view the top-level document registered: 0.0 and none when there
    // is none, or when the top of the tree is no document.
    virtual float GetViewScaleFactor() const;
    virtual Ref<text::TextFont> FontFromStyle(const StyleObject* style) const;
    // Where the node lies from the top-level node, in scaled units.
    virtual float XOffsetFromTopLevel() const;
    virtual float YOffsetFromTopLevel() const;

    void setLeftMarginTwips(int32_t twips) { setLeftMargin(TwipsToPixels(twips)); }
    void setRightMarginTwips(int32_t twips) { setRightMargin(TwipsToPixels(twips)); }
    void setTopMarginTwips(int32_t twips) { setTopMargin(TwipsToPixels(twips)); }
    void setBottomMarginTwips(int32_t twips) { setBottomMargin(TwipsToPixels(twips)); }
    int32_t leftMarginTwips() const { return PixelsToTwips(leftMargin()); }
    int32_t rightMarginTwips() const { return PixelsToTwips(rightMargin()); }
    int32_t topMarginTwips() const { return PixelsToTwips(topMargin()); }
    int32_t bottomMarginTwips() const { return PixelsToTwips(bottomMargin()); }
    // The margin, times the view's zoom (truncated) when margins scale.
    int32_t leftMarginScaled() const;
    int32_t rightMarginScaled() const;

    // Top and bottom margin.
    virtual float height() const;

    // A deep copy of the node, of its own class; none for a class that makes none.
    virtual Ref<BaseChildObject> copyObject() const;
    // Deep copy into the target: its parent becomes this node's parent (it is not added to the
    // parent's list), copies of the children are appended, and it takes the width and the four
    // margins. Layout values, the cookie and margin scaling stay the target's.
    virtual void Copy(BaseChildObject* target) const;

    // --- the light byte format ---
    // The exact number of bytes serializeTo writes (summed in 64 bits: a caller refuses a form
    // that would not fit the format's 32-bit lengths).
    virtual uint64_t serializedLength() const;
    // Writes the record at the cursor, which must have serializedLength bytes, and moves past it.
    virtual void serializeTo(uint8_t*& cursor) const;
    // Reads the record at the cursor into this node; false when the bytes end before it does.
    virtual bool deserialize(LightByteReader& cursor, uint32_t version);

    // An object a client attaches to the node; released with it. Nothing in the model reads it.
    Ref<Object> m_pCookie;

protected:
    // The children from the index on moved or changed (InsertObject and AddObject tell).
    virtual void childListChangedFrom(uint32_t) {}

private:
    int32_t scaledMargin(int32_t margin) const;

    WeakRef<BaseChildObject> _parent;
    Ref<MutableArray> _objects;
    std::atomic<int32_t> _topMargin{0};
    std::atomic<int32_t> _leftMargin{0};
    std::atomic<int32_t> _rightMargin{0};
    std::atomic<int32_t> _bottomMargin{0};
    std::atomic<int32_t> _width{0};
    std::atomic<float> _layoutY{0};
    std::atomic<float> _layoutX{0};
    mutable std::atomic<uint32_t> _indexHint{UINT32_MAX};
    std::atomic<bool> _scaleLeftAndRightMargins{false};
};

// What copyObject does in each concrete class: a new node of that class, filled by Copy.
template <class T>
Ref<BaseChildObject> CopyObjectOfClass(const T* source) {
    Ref<T> copy = make<T>();
    source->Copy(copy.get());
    return copy;
}

}  // namespace tsr
