#pragma once
// The word processor's find bar: a toolbar holding a search field and a previous/next pair. It
// does not search; it tells whoever listens through four notifications of the default centre and
// keeps two opaque values for that listener. A search is asked for 0.7 seconds after the last
// change to the field's text, however fast a person types.
#include <cstdint>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIValueControls.h"

namespace tsr {

// clang-format off
inline constexpr const char16_t* kSearchBarViewBeginSearch = u"kSearchBarViewBeginSearch";
inline constexpr const char16_t* kSearchBarViewSearchNext = u"kSearchBarViewSearchNext";
inline constexpr const char16_t* kSearchBarViewSearchPrevious = u"kSearchBarViewSearchPrevious";
inline constexpr const char16_t* kSearchBarViewFinishedSearching = u"kSearchBarViewFinishedSearching";
// clang-format on

class SearchBarView : public UIToolbar, public UITextFieldDelegate {
public:
    static constexpr double kSearchDelay = 0.7;

    explicit SearchBarView(const Rect& frame);
    ~SearchBarView() override;

    void layoutSubviews() override;
    void drawRect(const Rect& rect, graphics::Context* context) override;

    // The field's text as it stands; empty without one.
    Ref<String> GetSearchString() const;
    void SetFocus();
    // Resigns the field (which, while editing, ends the search and removes the bar) and says the
    // search is finished once more.
    void LoseFocus();

    // The listener's two values; the bar neither holds nor reads them.
    Object* GetCookie() const { return cookie; }
    void SetCookie(Object* value) { cookie = value; }
    Object* GetCookie2() const { return cookie2; }
    void SetCookie2(Object* value) { cookie2 = value; }

    void prevOrNextPressed(UISegmentedControl* control);
    bool textFieldShouldChangeCharactersInRange(UITextField* field, uint32_t location, uint32_t length,
                                                const std::u16string& replacement) override;
    void textFieldDidEndEditing(UITextField* field) override;

    void StartSearchTimer();
    void RestartSearchTimer();
    void searchTimerFired();
    // A pending search dropped: the editor closing leaves none to fire into its document.
    void InvalidateSearchTimer();
    bool searchTimerPending() const { return searchTimer != 0; }

    UITextField* textField() const { return searchTextField.get(); }
    UISegmentedControl* arrowControl() const { return m_arrowControl.get(); }

private:
    uint64_t searchTimer = 0;
    Ref<UITextField> searchTextField;
    Ref<UISegmentedControl> m_arrowControl;
    Object* cookie = nullptr;  // the listener's, not held
    Object* cookie2 = nullptr;  // the listener's, not held
};

}  // namespace tsr
