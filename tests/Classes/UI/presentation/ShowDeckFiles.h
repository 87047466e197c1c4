#pragma once
// The show's LibreOffice decks (tests/fixtures/presentation/show) edited in the presentation editor
// as files: copies in a folder of their own, each opened from its file so that a save writes over
// it, and the listing check_dressed_decks.py prints of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/Classes/UI/presentation/ShowEditorOnHost.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {

// The editor of a deck file in a folder of its own, opened as the document item opens it, so that
// a save writes over the file.
struct ShowEditorOfFile : ShowEditorParts {
    explicit ShowEditorOfFile(const std::string& path) {
        item->setFilename(String::fromUTF8(path));
        item->setName(String::fromUTF8(std::filesystem::path(path).filename().string()));
        bool asynchronous = false, password = false;
        EXPECT_TRUE(item->load(true, &asynchronous, &password)) << path;
        OpenPresentationEditorOnHost(host, navigation.get(), editor.get(), item, &opener);
    }
    PresentationDocument* deck() const { return editor->presentationDocument(); }
    void tapThumbnail(int32_t i) {
        host.tap(StripThumbnailCentre(editor->scrollingSlideList(), i));
        host.advance(0.4);
        host.runUntilIdle();
    }
};

// Copies of the show's two LibreOffice decks (tests/fixtures/presentation/show) in the folder, each
// handed to `edit` by its path; the arguments that have check_dressed_decks.py list every source
// copy as "source-KIND" and every edited one as "KIND", KIND the file's extension. Stops at the
// first deck whose edit failed fatally.
inline std::string EditShowDeckCopies(const TemporaryFolder& folder,
                                      const std::function<void(const std::string& path, size_t k)>& edit) {
    const std::string show = std::string(TSR_FIXTURES_DIR) + "/presentation/show/";
    std::string arguments;
    size_t k = 0;
    for (const char* name : {"show.pptx", "show.ppt"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.native(name);
        // LibreOffice reads copies only: it leaves lock files beside what it opens.
        const std::string source = folder.native(std::string("source-") + name);
        std::filesystem::copy_file(show + name, path);
        std::filesystem::copy_file(show + name, source);
        edit(path, k++);
        if (::testing::Test::HasFatalFailure()) break;
        const std::string kind = std::filesystem::path(name).extension().string().substr(1);
        arguments += " 'source-" + kind + "=" + source + "' '" + kind + "=" + path + "'";
    }
    return arguments;
}

// The lines of check_dressed_decks.py's listing that carry the label, the label taken off.
inline std::vector<std::string> ShowDeckListing(const std::string& output, const std::string& label) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(label + " ", 0) == 0) lines.push_back(line.substr(label.size() + 1));
    return lines;
}

}  // namespace tsr::testing
