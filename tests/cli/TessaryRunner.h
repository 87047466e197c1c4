#pragma once
// Runs the built tessary program as a child process, the way a shell would, and collects what it
// printed and its exit status.
#include <string>
#include <utility>
#include <vector>

namespace tsr::test {

struct TessaryRun {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

std::string TessaryPath();
// Standard input is /dev/null, so the program never finds a terminal to prompt on;
// TESSARY_PASSWORD is set only when environment names it.
TessaryRun RunTessary(const std::vector<std::string>& arguments, const Environment& environment = {});
// Runs the program on a pseudo-terminal, answering the first prompt that contains promptText
// with answer; everything the terminal showed ends up in out.
TessaryRun RunTessaryOnTerminal(const std::vector<std::string>& arguments, const std::string& promptText,
                                const std::string& answer);

// A fresh folder under the system's temporary folder, removed with its content by the destructor.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string Path(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Root() const { return m_path; }

private:
    std::string m_path;
};

std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);
std::string Fixture(const std::string& name);
// Every entry name of a folder, sorted.
std::vector<std::string> FolderEntries(const std::string& path);

}  // namespace tsr::test
