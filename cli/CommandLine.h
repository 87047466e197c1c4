#pragma once
// The program's arguments: a command, its operands and options, checked before any file is touched.
#include <optional>
#include <string>
#include <vector>

namespace tsr {

struct CommandLine {
    enum class Command { None, Help, Version, Convert, Info, Cat, Render, Serve, Store, WebDAV, App, Open };

    Command command = Command::None;
    std::vector<std::string> operands;
    // "--sheet": a name, or a 1-based position when it is all digits.
    std::optional<std::string> sheet;
    std::optional<std::string> passwordFile;
    // "--password": visible to other users of the machine; for scripts that accept that.
    std::optional<std::string> password;
    bool quiet = false;
    // "--records" (info): the records of a binary workbook, counted per substream.
    bool records = false;
    // "--width", "--height", "--dpi" (convert of a metafile to a picture): the output's size.
    std::optional<std::string> width;
    std::optional<std::string> height;
    std::optional<std::string> dpi;
    // "--slide N" (convert of a presentation to .png): the slide, counting from 1, hidden ones too.
    std::optional<std::string> slide;
    // "--paper a4|letter" (convert of plain text to .pdf): the pages' size, A4 unless told.
    std::optional<std::string> paper;
    // "--page N|all" (convert of a word-processing document to .png): the page, counting from 1,
    // or every page into OUT-N.png.
    std::optional<std::string> page;
    // "--chart N" (render): the workbook's chart, counting from 1 in sheet order.
    std::optional<std::string> chart;
    // "--times" (render): the records drawn and the time each stage took, on standard error.
    bool times = false;
    // "--port N", "--bind ADDR", "--user NAME" (serve): where the folder is shared, and the user
    // name a client signs in with (the password comes from --password-file). "--user NAME"
    // (webdav): the name the account signs in with.
    std::optional<std::string> port;
    std::optional<std::string> bind;
    std::optional<std::string> user;
    // "--sort size|time", "--home DIR" (store): the list's order, and the application's home whose
    // Documents folder is the document folder.
    std::optional<std::string> sort;
    std::optional<std::string> home;
    // "--phone", "--tablet" (app): the layout whatever the tab's width.
    bool phone = false;
    bool tablet = false;
    // "--snapshot FILE" (app): the window as the headless host draws it at --width by --height
    // points (1024 by 768), written as a PNG instead of serving.
    std::optional<std::string> snapshot;
    // "--taps X,Y;X,Y…" (app --snapshot): points tapped on the window first, a second apart on the
    // headless host's clock, so that the picture shows the state those taps reach.
    std::optional<std::string> taps;

    // False with a one-line reason in error for anything the program cannot run.
    static bool Parse(int argc, const char* const* argv, CommandLine& out, std::string& error);
};

// The text of --help.
extern const char* const kTessaryUsage;

}  // namespace tsr
