#pragma once
// The table style chooser: the 24 preset styles as miniature tables, four to a page on a
// horizontally paging strip, with a page indicator under it. A tap on a miniature hands its
// preset's own properties to the listener.
#include <cstdint>

#include "Classes/UI/Choosers/PageableChooserView.h"
#include "Classes/UI/Choosers/TablePresets.h"

namespace tsr {

class ExampleTable;
class TableChooserView;

constexpr int32_t kTableChooserViewTag = 10002;

class ExampleTableDelegate {
public:
    virtual ~ExampleTableDelegate() = default;
    virtual void exampleTableWasSelected(ExampleTable* example) = 0;
};

class ExampleTable : public UIView {
public:
    // Clear, with default properties but for the grey grid line 0xC0C0C0A0.
    ExampleTable();
    Ref<ExampleTable> copy() const;
    // Nothing with fewer than one row or column; counts past the presets' are held to 64.
    void drawRect(const Rect& rect, graphics::Context* context) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    TableProperties* tableProperties() const { return m_tableProperties.get(); }
    void setTableProperties(Ref<TableProperties> properties) { m_tableProperties = std::move(properties); }
    ExampleTableDelegate* delegate() const { return m_delegate; }
    void setDelegate(ExampleTableDelegate* delegate) { m_delegate = delegate; }

private:
    Ref<TableProperties> m_tableProperties;
    ExampleTableDelegate* m_delegate = nullptr;  // the chooser, which owns this view
};

class TableChooserViewDelegate {
public:
    virtual ~TableChooserViewDelegate() = default;
    virtual void tableChooserViewContentSizeDidChange(Size size) = 0;
    virtual void tableWasSelected(TableProperties* properties) = 0;
};

class TableChooserView : public BaseChooserView, public ExampleTableDelegate {
public:
    TableChooserView();  // init
    ~TableChooserView() override;
    Size GetContentSize() const;
    void layoutSubviews() override;
    void exampleTableWasSelected(ExampleTable* example) override;
    // The miniature's frame at that place in the subview order, for the strip's width.
    static Rect FrameOfExample(int32_t index, double width);
    TableChooserViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(TableChooserViewDelegate* delegate) { m_viewDelegate = delegate; }

    bool m_bNeedsLayout = true;

private:
    TableChooserViewDelegate* m_viewDelegate = nullptr;
};

class PageableTableChooserViewDelegate {
public:
    virtual ~PageableTableChooserViewDelegate() = default;
    virtual void tableWasSelected(TableProperties* properties) = 0;
};

class PageableTableChooserView : public PageableChooserView, public TableChooserViewDelegate {
public:
    PageableTableChooserView();  // init
    void layoutSubviews() override;
    void pageChanged(tsr::UIPageControl* indicator) override;
    void tableChooserViewContentSizeDidChange(Size size) override;
    void tableWasSelected(TableProperties* properties) override;
    TableChooserView* chooserView() const;
    PageableTableChooserViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(PageableTableChooserViewDelegate* delegate) { m_delegate = delegate; }

private:
    PageableTableChooserViewDelegate* m_delegate = nullptr;
};

// The same strip without a page indicator; nothing in the application makes one.
class TableStyleChooserView : public UIView, public TableChooserViewDelegate {
public:
    TableStyleChooserView();
    void layoutSubviews() override;
    void tableChooserViewContentSizeDidChange(Size) override {}
    void tableWasSelected(TableProperties* properties) override;
    TableChooserView* chooserView() const;
    PageableTableChooserViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(PageableTableChooserViewDelegate* delegate) { m_viewDelegate = delegate; }

private:
    PageableTableChooserViewDelegate* m_viewDelegate = nullptr;
};

}  // namespace tsr
