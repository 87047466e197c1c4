/*
 * Keeps one language tag for the whole process behind a mutex, starting at "en". Reads hand out a
 * new String made under the lock, so a later change cannot alter what a caller already holds.
 */
#include "Classes/UI/foundation/InputLanguage.h"

#include <mutex>
#include <string>

namespace tsr {
namespace {

std::mutex& inputLanguageLock() {
    static std::mutex lock;
    return lock;
}

std::u16string& inputLanguageTag() {
    static std::u16string tag = u"en";
    return tag;
}

}  // namespace

Ref<String> CurrentInputModeLanguage() {
    std::lock_guard<std::mutex> hold(inputLanguageLock());
    return String::create(inputLanguageTag());
}

void SetCurrentInputModeLanguage(const String* language) {
    std::lock_guard<std::mutex> hold(inputLanguageLock());
    inputLanguageTag() = language && language->length() > 0 ? std::u16string(language->view()) : u"en";
}

bool IsRightToLeftInputLanguage() {
    // Held until the test is done, because the view below refers to its characters.
    Ref<String> language = CurrentInputModeLanguage();
    const std::u16string_view tag = language->view();
    return tag == u"he-IL" || tag == u"he" || tag == u"ar" || tag.find(u"ar-") != std::u16string_view::npos;
}

}  // namespace tsr
