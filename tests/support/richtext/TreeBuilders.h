#pragma once
// Leaves appended to a paragraph, for tests that build rich-text trees by hand.
#include <string_view>

#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr::testing::richtext {

inline TextRun* appendTextRun(Paragraph1* paragraph, std::u16string_view text) {
    TextRun* run = paragraph->NewTextRun(0xFFFFFFFFu);
    run->SetText(String::create(text).get());
    return run;
}

// Hidden runs have no factory of their own on the paragraph.
inline HiddenTextRun* appendHiddenTextRun(Paragraph1* paragraph, std::u16string_view text) {
    auto hidden = make<HiddenTextRun>();
    hidden->SetText(String::create(text).get());
    paragraph->AddObject_(hidden.get(), 0xFFFFFFFFu);
    return hidden.get();
}

}  // namespace tsr::testing::richtext
