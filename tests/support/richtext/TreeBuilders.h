#pragma once
// Leaves appended to a paragraph, for tests that build rich-text trees by hand, and a short
// listing of a paragraph's runs to check what an edit made of them.
#include <string>
#include <string_view>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/richtext/model/CharacterStyle.h"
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

// A PNG picture 1 inch by half an inch at full scale, of three bytes.
inline Ref<ImageAttributes1> smallPicture() {
    auto picture = make<ImageAttributes1>();
    picture->m_uiOriginalWidth = 1440;
    picture->m_uiOriginalHeight = 720;
    picture->m_type = ImageAttributes1::PNG;
    const uint8_t bytes[] = {1, 2, 3};
    picture->m_pData_ = Data::create(bytes, sizeof bytes);
    return picture;
}

// The paragraph's text runs, each followed by a star when it shows bold.
inline std::string boldRunsOf(Paragraph1* paragraph) {
    std::string out;
    for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i) {
        auto* run = cast<TextRun>(paragraph->GetObject(i));
        if (!run) continue;
        bool bold = false;
        run->GetCharacterStyle()->GetBold(&bold);
        out += run->GetText()->toUTF8() + (bold ? "* " : " ");
    }
    return out;
}

}  // namespace tsr::testing::richtext
