/*
 * Turns the argument vector into a CommandLine and holds the help text. Parse makes two passes: a
 * loop sorts the arguments into plain words and options, then the first word picks the command and
 * the rest become its operands. After that, the operand count is checked, followed by which
 * options fit which command, and the first rule broken sets the error and ends the parse. Option
 * values stay text: nothing here converts numbers, opens files or fills in defaults, so an option
 * that was not given stays unset for the code that runs the command.
 */
#include "cli/CommandLine.h"

#include <string_view>

namespace tsr {

// One string joined from adjacent literals, so each printed line has to carry its own \n and its
// own padding for the columns. It holds a percent sign ("100%"), so it has to be printed as data
// and not passed as a printf format. The ellipsis in the --taps line is not ASCII, which makes its
// bytes depend on the compiler's character sets. Commands and options are listed here by hand and
// again in Parse, so a change to either needs the other changed with it.
const char* const kTessaryUsage =
    "usage: tessary convert IN OUT [password options]\n"
    "       tessary convert PICTURE.wmf|.emf OUT.png|.svg|.pdf [--width PX] [--height PX | --dpi D]\n"
    "       tessary convert BOOK.xlsx|.xls|.csv OUT.pdf | OUT.png [--sheet NAME|N] [--dpi D]\n"
    "       tessary convert DECK.pptx|.ppt OUT.pdf | OUT.png [--slide N] [--width PX | --dpi D]\n"
    "       tessary convert NOTES.txt OUT.pdf [--paper a4|letter]\n"
    "       tessary convert DOC.docx|.doc OUT.pdf | OUT.png [--page N|all] [--dpi D]\n"
    "       tessary info FILE [password options]\n"
    "       tessary info --records FILE.xls\n"
    "       tessary cat FILE [--sheet NAME|N] [password options]\n"
    "       tessary render BOOK.xlsx --chart N OUT.png|.svg|.pdf [--width PX | --dpi D]\n"
    "       tessary serve DIR [--port N] [--bind ADDR] [--user NAME --password-file F]\n"
    "       tessary app [DIR] [--port N] [--bind ADDR] [--user NAME --password-file F]\n"
    "              [--phone | --tablet] [--snapshot OUT.png [--width W] [--height H]\n"
    "              [--taps X,Y;X,Y…]]\n"
    "       tessary open URL\n"
    "       tessary store list [--sort size|time] [--home DIR]\n"
    "       tessary store info NAME [--home DIR] [password options]\n"
    "       tessary store save|versions NAME, revert NAME N, recover [--home DIR]\n"
    "       tessary webdav ls|rm URL | get URL FILE | put FILE URL/ | mkdir URL/ NAME\n"
    "              [--user NAME [--password-file F]]\n"
    "       tessary --help | --version\n"
    "\n"
    "Tessary opens, converts and inspects workbooks: SpreadsheetML packages (.xlsx),\n"
    "binary workbooks (.xls) and comma-separated text (.csv); word-processing\n"
    "documents (.doc, the 1997 format and later; older versions are refused),\n"
    "word-processing packages (.docx), presentations (.pptx, .ppt) for their text\n"
    "and their slides' pictures (.pdf, .png), and\n"
    "plain text (.txt); it\n"
    "lists the records of Windows and enhanced metafiles (.wmf, .emf) and draws\n"
    "them into pictures (.png, .svg, .pdf).\n"
    "\n"
    "Formats: what each command does with each kind of file (\"-\": not yet). A file's\n"
    "kind comes from its content; a text file named .txt is plain text, any other\n"
    "text file is read as .csv.\n"
    "  file   cat  info  convert to .xlsx  .xls  .csv  .doc  .docx .txt  .png  .svg  .pdf  .pptx .ppt\n"
    "  .xlsx  yes  yes              yes   yes   yes   -     -     -     yes   -     yes   -     -\n"
    "  .xls   yes  yes              yes   yes   yes   -     -     -     yes   -     yes   -     -\n"
    "  .csv   yes  yes              yes   yes   yes   -     -     -     yes   -     yes   -     -\n"
    "  .doc   yes  yes              -     -     -     yes   yes   yes   yes   -     yes   -     -\n"
    "  .docx  yes  yes              -     -     -     yes   yes   yes   yes   -     yes   -     -\n"
    "  .pptx  yes  yes              -     -     -     -     -     yes   yes   -     yes   yes   -\n"
    "  .ppt   yes  yes              -     -     -     -     -     yes   yes   -     yes   yes   yes\n"
    "  .txt   yes  yes              -     -     -     yes   yes   yes   -     -     yes   -     -\n"
    "  .wmf   -    yes              -     -     -     -     -     -     yes   yes   yes   -     -\n"
    "  .emf   -    yes              -     -     -     -     -     -     yes   yes   yes   -     -\n"
    "\n"
    "Commands:\n"
    "  convert IN OUT   open IN and save it as OUT in the format of OUT's extension\n"
    "                   (.xlsx, .xls or .csv; comma-separated text holds the first\n"
    "                   sheet). IN's format comes from its content where its\n"
    "                   extension disagrees: a zip package with a workbook part is\n"
    "                   read as .xlsx whatever its name. Formulas are recalculated\n"
    "                   on opening. OUT is written to a temporary file that\n"
    "                   replaces it only when complete, so a failure leaves any\n"
    "                   earlier OUT as it was. A password-protected .xlsx IN saved\n"
    "                   as .xlsx stays protected with the same password (under\n"
    "                   new keys); any other OUT is written without password\n"
    "                   protection, and when IN was protected, readable by its\n"
    "                   owner only. A package saved as .xlsx keeps the parts the\n"
    "                   workbook does not model (charts, drawings, pictures,\n"
    "                   comments, tables, pivot caches) as they were; a .xls or\n"
    "                   .csv OUT names them on one line of standard error,\n"
    "                   \"tessary: OUT: not carried over: 10 charts, 3 comments\";\n"
    "                   so does every copy of a .xls IN (its charts, comments\n"
    "                   and pictures). A .xls OUT keeps the pictures, shapes and\n"
    "                   groups (and a .xls IN's charts) and names only the rest.\n"
    "                   A workbook (.xlsx, .xls or .csv) IN prints to .pdf:\n"
    "                   every worksheet on a Letter page of its own, scaled down\n"
    "                   to fit the page (never up); a sheet is never split\n"
    "                   across pages. Pages show the cells' fills, borders and\n"
    "                   texts and the frozen-pane lines, without titles or grid\n"
    "                   lines. To .png it draws one sheet's page, the first or\n"
    "                   the one --sheet NAME|N names, at 96 dpi or --dpi D.\n"
    "                   A word-processing document (.doc) IN converts to .doc\n"
    "                   (saved again; a protected one stays protected with the\n"
    "                   password it was opened with) or .txt (its main text as\n"
    "                   UTF-8, one line per paragraph, table cells included in\n"
    "                   reading order, list paragraphs with their labels and\n"
    "                   note references with their numbers), or .docx.\n"
    "                   A document does not convert to a workbook format, nor a\n"
    "                   workbook to .doc, .docx or .txt.\n"
    "                   A word-processing package (.docx) IN converts to .docx\n"
    "                   (the package saved again, parts it does not model\n"
    "                   copied as they were; a protected one stays protected\n"
    "                   with the password it was opened with) or .txt (its body\n"
    "                   text as UTF-8, one line per paragraph, table cells\n"
    "                   included, fields as their results, list paragraphs with\n"
    "                   their labels and note references with their numbers;\n"
    "                   deleted text left out), or .doc.\n"
    "                   Between .doc and .docx (convert letter.doc letter.docx,\n"
    "                   convert report.docx report.doc) the new file is built\n"
    "                   from the document's body: its text, paragraphs, tables,\n"
    "                   pictures, field results, notes, headers and footers. A\n"
    "                   protected IN opens with its password as any other; OUT\n"
    "                   has no password. What OUT cannot hold is named on one\n"
    "                   line of standard error,\n"
    "                   \"tessary: OUT: not carried over: 1 comment\", and the\n"
    "                   conversion succeeds: in a .doc the headers' floating\n"
    "                   pictures, field codes and nested tables, comments,\n"
    "                   text-box texts, shapes, charts and diagrams; in a .docx\n"
    "                   the headers' pictures, the codes of fields and tracked\n"
    "                   changes (inserted text is kept, deleted text left\n"
    "                   out). A .doc keeps\n"
    "                   tracked text marked, without its authors and times.\n"
    "                   A presentation (.pptx, plain or protected; also .pptm,\n"
    "                   .ppsx, .potx) IN converts to .txt (the text cat\n"
    "                   prints, as UTF-8) or .pptx (the package saved again,\n"
    "                   as a presentation whatever its kind was; a protected\n"
    "                   one stays protected with the password it was opened\n"
    "                   with, under new keys).\n"
    "                   A slide show (.ppt: a compound file with a \"PowerPoint\n"
    "                   Document\" stream, whatever its name, or its 1997 copy\n"
    "                   in a \"PP97_DUALSTORAGE\" storage; one without a\n"
    "                   \"Current User\" stream is refused as older or damaged)\n"
    "                   converts to .txt, to .ppt (saved again from the records\n"
    "                   it was read into, a protected one with the password it\n"
    "                   was opened with) and to .pptx: its slides' shapes,\n"
    "                   lines and pictures with their frames, fills, lines and\n"
    "                   text, backgrounds, hidden flags and notes, in a new\n"
    "                   package without password; what that cannot hold\n"
    "                   (tables, charts, diagrams, transitions, animations,\n"
    "                   groupings, master shapes) is named on one line of\n"
    "                   standard error. Nothing else converts to .ppt (a .pptx\n"
    "                   holds no slide-show records).\n"
    "                   A presentation or slide show also converts to .pdf, one\n"
    "                   page a slide that is not hidden, each of the slide's\n"
    "                   size (vectors, text as text), and to .png, the slide\n"
    "                   --slide N (the first by default) at 96 dpi, --dpi D or\n"
    "                   --width PX, at most 16384 pixels a side: backgrounds,\n"
    "                   master objects and the slide's objects as the editor\n"
    "                   draws them; notes are not drawn. A slide size of 0 or\n"
    "                   past 200 inches is refused. What the pages leave out or\n"
    "                   draw only as a stand-in (embedded objects without a\n"
    "                   preview, sound and video, SmartArt without a drawing,\n"
    "                   ink and graphics of unknown kinds) is named on one line\n"
    "                   of standard error, \"tessary: OUT: not carried over:\n"
    "                   1 SmartArt diagram without a drawing\", and the\n"
    "                   conversion succeeds.\n"
    "                   A .docx or .doc converts to .pdf, every page at its\n"
    "                   paper size (text as text, fonts embedded; a page past\n"
    "                   200 inches a side is drawn on one of 200), and to .png:\n"
    "                   its pages laid out up to --page N (the first by\n"
    "                   default) and that page drawn as it prints, at 96 dpi\n"
    "                   or --dpi D, on white, at most\n"
    "                   16384 pixels a side: text, paragraph shading and\n"
    "                   borders, highlight and underline, table shading, list\n"
    "                   bullets and numbers, inline and floating pictures and\n"
    "                   shapes, headers, footers and notes; comments and\n"
    "                   tracked-change markup are not drawn. --page all writes\n"
    "                   OUT-N.png for every page. What the pages leave out is\n"
    "                   named on one line of standard error, \"tessary: OUT: not\n"
    "                   carried over: 1 OLE object preview, 3 group members\",\n"
    "                   and the conversion succeeds.\n"
    "                   A plain-text (.txt) IN, read as UTF-8 (with or without\n"
    "                   its mark), UTF-16 after a byte-order mark, or else\n"
    "                   guessed from its bytes (UTF-16 or 8-bit ISO 8859-1),\n"
    "                   one paragraph a line, converts to .txt (8-bit ISO\n"
    "                   8859-1 when every character fits, else UTF-16LE after\n"
    "                   FF FE; lines joined by CR LF, none after the last) or\n"
    "                   to .doc (its paragraphs as a word-processing document)\n"
    "                   or .docx (its paragraphs as a word-processing package),\n"
    "                   and prints to .pdf: A4 pages (--paper letter for\n"
    "                   Letter) with margins of 50 points left and right and 40\n"
    "                   top and bottom, in 10-point type, the text as text.\n"
    "                   A Windows metafile (.wmf) IN converts to a picture: .png\n"
    "                   (a bitmap with transparency), .svg or .pdf (drawn as\n"
    "                   vector graphics). A placeable metafile is drawn at its\n"
    "                   physical size at 96 dpi (or --dpi D); any other at its\n"
    "                   window extent, one unit a pixel. --width and --height\n"
    "                   give the size in pixels instead (one alone keeps the\n"
    "                   aspect ratio). A picture is at most 16,384 pixels a side\n"
    "                   and 64 M pixels in all: a larger one is scaled down.\n"
    "                   Its window, viewport and clip are followed, and text is\n"
    "                   drawn in the face its font names, in the font's\n"
    "                   character set; bitmaps other than 8- and 24-bit DIBs\n"
    "                   are not drawn. Raster operations are drawn for copies,\n"
    "                   and, or, exclusive or, black, white, the inverted\n"
    "                   destination and the pattern copy.\n"
    "                   An enhanced metafile (.emf) IN converts to the same\n"
    "                   pictures, one pixel per device unit of its bounds (the\n"
    "                   height from its frame's proportions), at its physical\n"
    "                   frame size with --dpi D, or at --width and --height;\n"
    "                   the same bounds apply. Its EMF records are drawn (EMF+\n"
    "                   comments are not) with their mapping modes, window,\n"
    "                   viewport, world transform and clip, and text in the\n"
    "                   face its font names (or a metric-compatible one);\n"
    "                   EMR_MASKBLT, EMR_PLGBLT and regions are not drawn.\n"
    "                   A metafile picture with nothing visible on it is still\n"
    "                   written and says so on standard error, naming the\n"
    "                   records of kinds not drawn; the status is then 1\n"
    "                   unless there are none (the file draws nothing).\n"
    "  info FILE        the format, whether the file is password-protected and\n"
    "                   with which scheme (for .xlsx: Standard or Agile encryption\n"
    "                   with its hash and cipher), and each sheet with its used\n"
    "                   range; for a plain .xlsx also its charts, numbered in\n"
    "                   sheet order, with their kind, counts and frame size;\n"
    "                   for a .doc, its story lengths, styles, and the sections,\n"
    "                   paragraphs, tables, pictures, notes, comments, words and\n"
    "                   characters of its main text;\n"
    "                   for a .docx, the same counts of its body, its headers\n"
    "                   and footers and whether changes are tracked; a\n"
    "                   protected package is a \"password-protected office\n"
    "                   package\" until its password opens it, then its\n"
    "                   content is named;\n"
    "                   for a .pptx, its slides (hidden ones apart), masters and\n"
    "                   layouts of the package, notes pages, pictures, shapes,\n"
    "                   transitions and animations;\n"
    "                   for a .ppt, its protection (none, or RC4 CryptoAPI with\n"
    "                   its key size), slides (hidden ones apart), main and\n"
    "                   title masters, notes pages, pictures, shapes,\n"
    "                   transitions and animations;\n"
    "                   for a .txt, its paragraphs, its characters and whether\n"
    "                   a save as .txt is 8-bit text or UTF-16;\n"
    "                   for a Windows metafile (.wmf), its header, bounding box\n"
    "                   and the function of each record; for an enhanced\n"
    "                   metafile (.emf), its header, bounds and frame and the\n"
    "                   type and size of each record (a record's size frames\n"
    "                   it; a type it does not know is listed as unknown),\n"
    "                   with a warning for each header field out of its usual\n"
    "                   range.\n"
    "  info --records FILE\n"
    "                   for a binary workbook (.xls), its records as they are\n"
    "                   kept to be written back: for the globals, then for each\n"
    "                   sheet with its kind and name, the count of each record\n"
    "                   number (hexadecimal), a Continue record counted with the\n"
    "                   record it continues.\n"
    "  cat FILE         one sheet as comma-separated text on standard output;\n"
    "                   for a .docx, its body text (a table row on one line,\n"
    "                   its cells separated by tabs; no list labels or notes);\n"
    "                   for a .txt, its paragraphs as UTF-8 lines;\n"
    "                   for a .doc, its main text (the cells of a table row\n"
    "                   separated by tabs; no list labels or note numbers).\n"
    "                   The text of a .doc, printed or converted to .txt, is the\n"
    "                   document as it reads with its tracked changes applied:\n"
    "                   deleted text is left out, inserted text kept.\n"
    "                   For a .pptx, each slide in order: a line \"Slide N\", the\n"
    "                   paragraphs of the slide's own shapes one a line (empty\n"
    "                   ones and the layout's and master's shapes left out),\n"
    "                   then \"Notes\" and the notes when there are any (not the\n"
    "                   notes page's header, footer, date and number); a blank\n"
    "                   line between slides. A .ppt prints the same, from its\n"
    "                   slides' own objects; a .ppt of which part does not read\n"
    "                   prints what did, then fails (\"damaged: part of the\n"
    "                   file could not be read\").\n"
    "  render BOOK OUT  draw chart N (--chart N, numbered as info lists them) of a\n"
    "                   SpreadsheetML package into a picture (.png, .svg or\n"
    "                   .pdf), as a slide shows it: its frame's size (6 x 4\n"
    "                   inches without one) at 96 dpi, or --dpi D, or scaled\n"
    "                   to --width PX, on a white page. Bar, column, line and\n"
    "                   area charts (flat and 3-D, clustered, stacked and\n"
    "                   100%), scatter, stock, bubble and radar charts, pies\n"
    "                   (flat, exploded, doughnut, tilted and 3-D exploded)\n"
    "                   and surfaces (3-D, wireframe and flat) are drawn with\n"
    "                   their legend and title. --times prints the records\n"
    "                   drawn and each stage's time on standard error.\n"
    "  serve DIR        share folder DIR over HTTP and WebDAV until SIGINT or\n"
    "                   SIGTERM: browsers get a page of each folder, download\n"
    "                   files (one byte range at most) and upload through its\n"
    "                   form; WebDAV clients list (PROPFIND), upload (PUT),\n"
    "                   delete, make folders, move, lock and unlock; COPY\n"
    "                   answers 405. An upload replaces its file only once\n"
    "                   whole. Listens on\n"
    "                   127.0.0.1 port 8080 unless told (--bind 0.0.0.0 shares\n"
    "                   on the network; --port 0 takes a free port). The first\n"
    "                   line on standard output is the address served; each\n"
    "                   change a client makes is one line on standard error as\n"
    "                   it happens (\"added /notes.txt\", \"deleted /Old/\").\n"
    "                   With --user, clients sign in by HTTP Digest with that\n"
    "                   name and the password of --password-file.\n"
    "  app [DIR]        the application in a browser tab: serves it on 127.0.0.1\n"
    "                   port 8081 unless told, with DIR (by default the document\n"
    "                   folder of store) as its document folder, and prints the\n"
    "                   address to open on the first line of standard output. The\n"
    "                   tab shows the window and takes touches, clicks, the wheel,\n"
    "                   keys, input-method text, pastes and dropped files; a tab\n"
    "                   narrower than 768 points shows the phone layout unless\n"
    "                   --phone or --tablet says. One tab holds the window; a new\n"
    "                   one takes it over. With --user, the page and its socket\n"
    "                   need the Digest sign-in, as serve's do. SIGINT or SIGTERM\n"
    "                   saves what the application saves on quitting and exits 0.\n"
    "                   --snapshot OUT.png writes the window as the tab would first\n"
    "                   show it, --width by --height points (1024 by 768), and\n"
    "                   serves nothing; --taps first taps the window at those\n"
    "                   points, a second apart.\n"
    "  store list       the document folder as the file list shows it: one line\n"
    "                   a entry, its fields separated by tabs: file name (as\n"
    "                   store info takes it), kind (folder,\n"
    "                   word-processing, spreadsheet, presentation, notebook or\n"
    "                   unknown), extension, MIME type (\"-\" for none), size in\n"
    "                   bytes, modification time (UTC). Folders come first in\n"
    "                   name order; documents follow, the newest first (--sort\n"
    "                   time, the default) or the smallest first (--sort size).\n"
    "                   Names beginning with a dot (version and auto-save files\n"
    "                   among them) are left out. In names a tab, line break or\n"
    "                   carriage return is written \\t, \\n or \\r, a backslash \\\\.\n"
    "                   A document's kind comes from\n"
    "                   its extension, ignoring case; an extension of any text\n"
    "                   type not listed (.txt, .html, ...) is a text document.\n"
    "                   The document folder is Documents in the application's\n"
    "                   home: --home DIR, else $TESSARY_HOME, else\n"
    "                   $XDG_DATA_HOME/tessary or ~/.local/share/tessary.\n"
    "  store info NAME  document NAME of the document folder loaded as an editor\n"
    "                   loads it, by the type its extension gives: its file type,\n"
    "                   document type and MIME type, then what loaded (the\n"
    "                   sheets of a workbook, the paragraphs of a document, the\n"
    "                   slides of a presentation) or why nothing did. A name\n"
    "                   that leads outside the document folder (\"..\", an\n"
    "                   absolute path, a link pointing out) is refused. .xml,\n"
    "                   .one and .pdf files and unknown kinds are listed but\n"
    "                   never load.\n"
    "  store save NAME  loads document NAME and saves it as an editor does: the\n"
    "                   previous file becomes version 1 (up to nine are listed),\n"
    "                   and the file is replaced only once the new one is whole.\n"
    "  store versions NAME\n"
    "                   the earlier versions of NAME, newest first, one line\n"
    "                   each: number, date, size in bytes, separated by tabs.\n"
    "  store revert NAME N\n"
    "                   puts version N (as versions numbers it) back in place;\n"
    "                   the current content becomes version 1.\n"
    "  store recover    turns each left-over auto-save file (the hidden\n"
    "                   \".autosaved.NAME\" a program that ended with a document\n"
    "                   open leaves) into a \"NAME (Recovered)\" copy, one line\n"
    "                   each: \"recovered: Notes (Recovered).docx\".\n"
    "  webdav ls URL, get URL FILE, put FILE URL/, mkdir URL/ NAME, rm URL\n"
    "                   a WebDAV server as an account: list a folder (name,\n"
    "                   size, date; folders end in \"/\"), download a file,\n"
    "                   upload one (replacing a file of that name), make a\n"
    "                   folder, delete a file or a folder with all in it.\n"
    "                   --user NAME signs in with the password of\n"
    "                   --password-file F, else one asked for on the terminal.\n"
    "                   A failure prints the server's or the client's message.\n"
    "\n"
    "Options:\n"
    "  --sheet NAME|N   (cat) the sheet by name, or by position counting from 1;\n"
    "                   the first sheet by default.\n"
    "  --records        (info) the records of a binary workbook; see info.\n"
    "  --width PX, --height PX\n"
    "                   (convert to a picture) the picture's size in pixels;\n"
    "                   (render) --width alone.\n"
    "  --chart N        (render) the chart, counting from 1.\n"
    "  --slide N        (convert of a presentation to .png) the slide, counting\n"
    "                   from 1 with hidden slides; the first by default.\n"
    "  --paper a4|letter\n"
    "                   (convert of a .txt to .pdf) the pages' size; A4 unless\n"
    "                   told.\n"
    "  --page N|all     (convert of a .docx or .doc to .png) the page, counting\n"
    "                   from 1; the first by default; all writes OUT-N.png for\n"
    "                   every page.\n"
    "  --times          (render) the records drawn and the stage times.\n"
    "  --port N, --bind ADDR, --user NAME\n"
    "                   (serve) the port (8080), the address (127.0.0.1) and the\n"
    "                   user name clients sign in with; (app) the same, port\n"
    "                   8081; (webdav) the user name.\n"
    "  --phone, --tablet\n"
    "                   (app) the phone's or the tablet's layout in any tab.\n"
    "  --sort size|time (store list) the order of the documents.\n"
    "  --home DIR       (store) the application's home; see store list.\n"
    "  --dpi D          (convert to a picture) the resolution a placeable\n"
    "                   Windows metafile is drawn at (96 by default), or an\n"
    "                   enhanced metafile's frame.\n"
    "  --password-file F\n"
    "                   read the password of a protected input from the first\n"
    "                   line of file F.\n"
    "  --password P     give the password on the command line. UNSAFE: other users\n"
    "                   of the machine can see it in the process list and it stays\n"
    "                   in the shell's history; prefer --password-file or\n"
    "                   TESSARY_PASSWORD.\n"
    "  -q, --quiet      no progress on standard error.\n"
    "  -h, --help       show this text.\n"
    "  --version        show the program's version.\n"
    "\n"
    "Passwords: a protected .xlsx is a compound file holding an encrypted package\n"
    "(Standard or Agile encryption); a protected .xls uses RC4; a protected .doc\n"
    "RC4 or RC4 CryptoAPI (saved again with RC4); a protected .pptx is encrypted\n"
    "as a protected .xlsx is; a protected .ppt uses RC4 CryptoAPI (read only). For a\n"
    "protected\n"
    "input the password is taken from --password-file,\n"
    "then --password, then the TESSARY_PASSWORD environment variable; failing\n"
    "those, it is asked for without echo when standard input is a terminal.\n"
    "\n"
    "Progress is shown on standard error when it is a terminal.\n"
    "Every failure prints one line on standard error naming the file and the cause\n"
    "(not found, not an office document, not a workbook, damaged, password needed,\n"
    "wrong password, unsupported) and exits with status 1; a wrong command line\n"
    "exits with 2.\n";

namespace {

// The value of an option given as "--name value" or "--name=value".
bool TakeValue(std::string_view arg, std::string_view name, int argc, const char* const* argv, int& index,
               std::optional<std::string>& out, std::string& error, bool& matched) {
    // Two results come back: matched says whether arg was this option at all, and the return value
    // is false just when the option was there but its value was missing. Clearing matched first
    // lets the caller try one name after another with the same variable.
    matched = false;
    // The separate form has to equal the whole name; abbreviations such as "--pass" are not
    // accepted.
    if (arg == name) {
        matched = true;
        // The value would be the argument after this one, so an option standing last on the line
        // has none. With argc 3 and index 2, index + 1 is 3 and the test fails the parse before
        // argv is read past its arguments.
        if (index + 1 >= argc) {
            error = std::string(name) + " needs a value";
            return false;
        }
        // index refers to the caller's loop counter, so advancing it here consumes the value and
        // keeps it from being read again as a word. The value is taken whatever it looks like, a
        // leading dash included: "--sheet -1" gives the sheet "-1". An option given twice keeps
        // its last value.
        out = argv[++index];
        return true;
    }
    // The size test comes first so that arg[name.size()] exists. Requiring '=' right after the
    // name keeps one option from matching as the prefix of another: for "--password-file=pw.txt"
    // and the name "--password", the character at position 10 is '-', not '=', so this is no
    // match. The order in which names are tried therefore does not matter.
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
        matched = true;
        // Everything past the first '=' is the value, so "--sheet=a=b" gives "a=b". "--sheet="
        // gives an empty string, which still counts as given and differs from an option that is
        // absent.
        out = std::string(arg.substr(name.size() + 1));
        return true;
    }
    // Another option's argument is no failure: the return is true with matched still false, and
    // the caller goes on to the next name.
    return true;
}

}  // namespace

bool CommandLine::Parse(int argc, const char* const* argv, CommandLine& out, std::string& error) {
    // Starts from a fresh object so that nothing from an earlier parse into the same variable
    // survives. A failed parse does not undo what it has stored, so out is meaningful just when
    // the return is true.
    out = CommandLine();
    // Set by a bare "--" and not cleared again; from then on each argument is a word, even one
    // with a leading dash.
    bool optionsEnded = false;
    // Words are collected apart from the options, which lets the two mix in any order: "-q cat
    // a.csv" and "cat a.csv -q" parse alike. The command can be told only after the loop, since
    // options may stand before it.
    std::vector<std::string> words;
    // Begins at 1 because argv[0] is the program's name. The counter also moves inside the body,
    // when TakeValue consumes the argument after an option.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The empty test has to precede arg[0], which needs at least one character. An empty
        // argument and a lone "-" count as words. Anything else with a leading dash is an option,
        // so a file named "-draft.txt" is reached by "cat -- -draft.txt": "--" sets optionsEnded
        // and the name then lands in words.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            words.emplace_back(arg);
            continue;
        }
        // The first "--" is dropped and does not become an operand. A second one is caught by the
        // branch above and kept as a word.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Help ends the parse at once, so a line that is otherwise incomplete still succeeds:
        // "convert a.xlsx --help" is not refused for its missing OUT. Arguments before it have
        // been judged already, so "--bogus --help" fails on "--bogus", and in "--sheet --help" the
        // second argument is the sheet's value.
        if (arg == "--help" || arg == "-h") {
            out.command = Command::Help;
            return true;
        }
        // Ends the parse in the same way, so whichever of --help and --version comes first decides
        // the command.
        if (arg == "--version") {
            out.command = Command::Version;
            return true;
        }
        // Switches are compared as whole arguments and take no value; "--quiet=1" matches nothing
        // here or in the table below and ends as an unknown option. Short options cannot be joined
        // either, so "-qh" is unknown too.
        if (arg == "--quiet" || arg == "-q") {
            out.quiet = true;
            continue;
        }
        // Stored without regard to the command, which may not have been seen yet. Whether the
        // switch fits is decided after the loop.
        if (arg == "--records") {
            out.records = true;
            continue;
        }
        if (arg == "--times") {
            out.times = true;
            continue;
        }
        // The conditional expression names one of the two fields and the assignment sets that one.
        // Giving both is not noticed here; the check for it follows once the app command is
        // established.
        if (arg == "--phone" || arg == "--tablet") {
            (arg == "--phone" ? out.phone : out.tablet) = true;
            continue;
        }
        // Declared outside the loop over the table because the test for an unknown option reads it
        // after that loop has ended.
        bool matched = false;
        // Each entry ties an option's name to the field that receives its text, so a new option
        // with a value needs an entry here and, if it belongs to certain commands, a check further
        // down. The first entry spells out the pair type because the list's element type is
        // deduced from it; the braced entries after it cannot supply one. --password and
        // --password-file have no such check below, nor has --quiet, so each command accepts them.
        for (auto [name, slot] : {std::pair<std::string_view, std::optional<std::string>*>{"--sheet", &out.sheet},
                                  {"--password-file", &out.passwordFile},
                                  {"--password", &out.password},
                                  {"--width", &out.width},
                                  {"--height", &out.height},
                                  {"--dpi", &out.dpi},
                                  {"--chart", &out.chart},
                                  {"--slide", &out.slide},
                                  {"--paper", &out.paper},
                                  {"--page", &out.page},
                                  {"--port", &out.port},
                                  {"--bind", &out.bind},
                                  {"--user", &out.user},
                                  {"--sort", &out.sort},
                                  {"--home", &out.home},
                                  {"--snapshot", &out.snapshot},
                                  {"--taps", &out.taps}}) {
            // A false return means a missing value, with the error already worded. Passing i
            // itself matters: in "cat a.csv --sheet 2" the option is argv[3], TakeValue moves i to
            // 4 to read "2", and the loop's own step then goes to 5, past the value.
            if (!TakeValue(arg, name, argc, argv, i, *slot, error, matched)) return false;
            // Stopping here keeps the result. The next call would set matched back to false, and a
            // good option would be reported as unknown.
            if (matched) break;
        }
        // Reached with matched false when no table entry took the argument. The parse stops
        // instead of passing it on as a word, so a mistyped option is not mistaken for a file
        // name.
        if (!matched) {
            error = "unknown option '" + std::string(arg) + "'";
            return false;
        }
    }
    // Covers an empty command line and one with nothing but options, such as "-q". Past this point
    // words has a first element, which front() and begin() + 1 below rely on.
    if (words.empty()) {
        error = "no command given";
        return false;
    }
    // A reference into words, valid to the end because the vector is not changed after the loop.
    // The error messages below reuse it.
    const std::string& name = words.front();
    // The number of words that must follow the command. Each branch sets it, and one comparison
    // after the chain enforces it.
    size_t wanted = 0;
    // Command names match exactly and by case. Both paths are plain operands: for "convert in.xlsx
    // out.pdf" words holds three entries and two remain as operands, as wanted.
    if (name == "convert") {
        out.command = Command::Convert;
        wanted = 2;
    } else if (name == "info") {
        out.command = Command::Info;
        wanted = 1;
    } else if (name == "cat") {
        out.command = Command::Cat;
        wanted = 1;
    } else if (name == "render") {
        out.command = Command::Render;
        // Counts BOOK and OUT. The chart's number comes through --chart and is demanded separately
        // below.
        wanted = 2;
    } else if (name == "serve") {
        out.command = Command::Serve;
        wanted = 1;
    } else if (name == "app") {
        out.command = Command::App;
        // The folder is optional, so the wanted count follows what was given: 0 for "app" alone
        // and 1 as soon as a word follows. With two or more words it stays 1 and the comparison
        // below refuses the line.
        wanted = words.size() > 1 ? 1 : 0;
    } else if (name == "open") {
        out.command = Command::Open;
        wanted = 1;
    } else if (name == "store") {
        out.command = Command::Store;
        // The guard is needed because "store" may stand alone, and words[1] would then not exist.
        // The empty action matches no name below.
        const std::string action = words.size() > 1 ? words[1] : "";
        // The count includes the action word itself: "store revert notes.txt 2" has the operands
        // revert, notes.txt and 2, hence 3. Actions with one NAME want 2. Everything else, list
        // and recover among them, wants 1, so a bare "store" with 0 operands fails the comparison.
        // The spelling of a one-word action is not checked in this function.
        wanted = action == "revert" ? 3 : action == "info" || action == "save" || action == "versions" ? 2 : 1;
    } else if (name == "webdav") {
        out.command = Command::WebDAV;
        const std::string action = words.size() > 1 ? words[1] : "";
        // Counts the action word as store does: "ls URL" is 2 and "get URL FILE" is 3. Here 0 is a
        // marker for a missing or unknown action, not a count that could be met.
        wanted = action == "ls" || action == "rm" ? 2 : action == "get" || action == "put" || action == "mkdir" ? 3 : 0;
    } else if (name == "help") {
        // The plain word works like the option but is acted on after the loop, so all options have
        // been read by then: "help --bogus" fails where "--help --bogus" succeeds. Words after it
        // are ignored.
        out.command = Command::Help;
        return true;
    } else if (name == "version") {
        out.command = Command::Version;
        return true;
    } else {
        // Ends the parse before any operand is counted, since wanted has no meaning without a
        // known command.
        error = "unknown command '" + name + "'";
        return false;
    }
    // Drops the command word and keeps the rest in order. For store and webdav the first operand
    // is therefore the action, and files, names or URLs come after it.
    out.operands.assign(words.begin() + 1, words.end());
    // The test for 0 cannot be left to the size comparison: "webdav" alone has 0 operands and
    // wanted 0, which would count as a match. Handling webdav here also gives it one message
    // listing its forms, whichever way the line was wrong.
    if (out.command == Command::WebDAV && (wanted == 0 || out.operands.size() != wanted)) {
        error = "webdav needs ls URL, get URL FILE, put FILE URL/, mkdir URL/ NAME or rm URL";
        return false;
    }
    // The count must be exact, so surplus words are refused as well as missing ones. The checks
    // below may then take the wanted operands as present.
    if (out.operands.size() != wanted) {
        // The wording follows the command and the count. For store, wanted above 1 means that an
        // action was recognised, so words[1] exists and can be quoted: "store info" alone gives
        // "store info needs one NAME". With wanted 1, as for "store list extra", the message lists
        // the actions instead.
        error = name + (out.command == Command::Store
                            ? (wanted > 1 ? " " + words[1] + (wanted == 3 ? " needs NAME and N" : " needs one NAME")
                                          : std::string(" needs list, info, save, versions, revert or recover"))
                        : wanted == 2                   ? " needs two files, IN and OUT"
                        : out.command == Command::Serve ? " needs one folder"
                        : out.command == Command::Open  ? " needs one URL"
                                                        : " needs one file");
        return false;
    }
    // From here on, options are checked against the command, which had to wait until both were
    // known. The order of the checks decides which message a line with several mistakes gets, and
    // some later checks rely on earlier ones having passed.
    if ((out.sort || out.home) && out.command != Command::Store) {
        error = "--sort and --home belong to the store command";
        return false;
    }
    // After the check above, --sort implies store, and store has at least one operand once the
    // count has matched, so front() has an element to read. "store versions a.docx --sort size" is
    // refused here, while --home goes with any store action.
    if (out.sort && !(out.command == Command::Store && out.operands.front() == "list")) {
        error = "--sort belongs to store list";
        return false;
    }
    // serve and app take all three options. The inner condition makes one exception, webdav with
    // --user and neither of the others: "webdav ls URL --user ann" passes, and adding "--port 80"
    // makes it fail.
    if ((out.port || out.bind || out.user) && out.command != Command::Serve && out.command != Command::App &&
        !(out.user && !out.port && !out.bind && out.command == Command::WebDAV)) {
        error = "--port, --bind and --user belong to the serve and app commands";
        return false;
    }
    // Passing this check ties --snapshot to app, which the --taps check below builds on.
    if ((out.phone || out.tablet || out.snapshot) && out.command != Command::App) {
        error = "--phone, --tablet and --snapshot belong to the app command";
        return false;
    }
    // Each switch sets its own field, so both can be true at once. The pair is refused here
    // instead of letting the later one win, as happens with a repeated option that takes a value.
    if (out.phone && out.tablet) {
        error = "give --phone or --tablet, not both";
        return false;
    }
    // The command is all that is tested. Whether the input is a workbook and what kind of file OUT
    // is are not looked at here.
    if (out.sheet && out.command != Command::Cat && out.command != Command::Convert) {
        error = "--sheet belongs to the cat command and to convert of a workbook to .png";
        return false;
    }
    // The command alone decides here too; the kind of file named is not examined.
    if (out.records && out.command != Command::Info) {
        error = "--records belongs to the info command";
        return false;
    }
    // There is no need to test the command: --snapshot has already been tied to app, so --taps
    // with --snapshot implies app. "cat a.csv --taps 1,2" has no snapshot and is refused here.
    if (out.taps && !out.snapshot) {
        error = "--taps belongs to app's --snapshot";
        return false;
    }
    // Has to be a check of its own because the next one lets app through with a width or height.
    // Without it, "app --width 800" would be accepted though there is no snapshot to size.
    if ((out.width || out.height) && out.command == Command::App && !out.snapshot) {
        error = "--width and --height size app's --snapshot";
        return false;
    }
    // convert and render may use all three, with narrower limits further down. The last condition
    // exempts app as long as --dpi is absent: "app --snapshot a.png --width 800" passes, and "app
    // --snapshot a.png --dpi 96" fails here.
    if ((out.width || out.height || out.dpi) && out.command != Command::Convert && out.command != Command::Render &&
        !(out.command == Command::App && !out.dpi)) {
        error = "--width, --height and --dpi belong to the convert and render commands";
        return false;
    }
    // Tests the command and not the value: the paper's name is passed on as typed, and so are the
    // values of --slide and --page in the next two checks.
    if (out.paper && out.command != Command::Convert) {
        error = "--paper belongs to the convert command";
        return false;
    }
    // The slide belongs to convert alone; render picks what it draws by --chart.
    if (out.slide && out.command != Command::Convert) {
        error = "--slide belongs to the convert command";
        return false;
    }
    // The value may be a word as well as a number ("all"), one reason for keeping it as text.
    if (out.page && out.command != Command::Convert) {
        error = "--page belongs to the convert command";
        return false;
    }
    // The chart has no default. It is an option and not an operand, so the operand count cannot
    // notice that it is missing and this check has to.
    if (out.command == Command::Render && !out.chart) {
        error = "render needs --chart N, the chart's number as info lists it";
        return false;
    }
    // The reverse of the check above: render must have --chart, and no other command may have it.
    // --times is optional for render and refused elsewhere.
    if ((out.chart || out.times) && out.command != Command::Render) {
        error = "--chart and --times belong to the render command";
        return false;
    }
    // The general size check let --height through for render along with convert, so it is taken
    // back here. A chart has one free measure, since its frame fixes the proportions.
    if (out.command == Command::Render && out.height) {
        error = "render sizes a chart by --width or --dpi: the height follows its frame";
        return false;
    }
    // A resolution and a size in pixels would each fix the picture's scale, so one line may not
    // hold both: "convert a.wmf b.png --dpi 192 --width 300" is refused. Width and height together
    // are allowed for convert. With render, this concerns --width, because --height has already
    // been refused.
    if (out.dpi && (out.width || out.height)) {
        error = "--dpi sizes a picture by its own size; give it or --width/--height, not both";
        return false;
    }
    // Tells an empty value from an absent one: "--sheet=" and --sheet with an empty argument both
    // leave the field set but empty. Absent means the default sheet, so the empty form is refused
    // instead of being passed on as a name.
    if (out.sheet && out.sheet->empty()) {
        error = "--sheet needs a name or a number";
        return false;
    }
    // On success error is left as the caller passed it, since it is assigned on the failing paths
    // alone. The return value is what tells the two outcomes apart.
    return true;
}

}  // namespace tsr
