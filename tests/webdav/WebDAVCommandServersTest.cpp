// tessary webdav from the outside: put, ls, get, mkdir and rm round trips against lighttpd (plain,
// Basic, Digest, TLS), Apache (plain, Basic, Digest) and our own tessary serve, with files compared
// byte for byte and listings (names, sizes, folder flags, dates) compared with what curl and lxml
// read from the same server; a refused upload and endless redirects from the scripted peer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Crypto.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "tests/support/ExternalTools.h"
#include "tests/webdav/WebDAVClientProbe.h"
#include "tests/webdav/WebDAVTestServers.h"
#include "webdav/WebDAVClientRequests.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

struct CommandRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string tessaryProgram() { return std::string(TSR_BINARY_DIR) + "/cli/tessary"; }

// The program with standard input from /dev/null (so it never prompts), environment as given.
CommandRun RunTessary(const std::vector<std::string>& arguments, const std::string& environment = "") {
    TemporaryFolder capture;
    std::string line = environment + " '" + tessaryProgram() + "'";
    for (const std::string& argument : arguments) line += " '" + argument + "'";
    const ToolRun run =
        RunShell(line + " < /dev/null > '" + capture.native("out") + "' 2> '" + capture.native("err") + "'");
    return {run.status, ReadFileText(capture.native("out")), ReadFileText(capture.native("err"))};
}

std::vector<std::string> OutputLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Fixture(const std::string& name) { return std::string(TSR_FIXTURES_DIR) + "/cli/" + name; }

std::string sha256Of(const std::string& path) {
    const ToolRun run = RunShell("sha256sum '" + path + "'");
    return run.output.substr(0, 64);
}

// "D|F <size> <last segment of the name> <date>" per line of the oracle's listing, sorted.
std::vector<std::string> curlListing(const std::string& url, const std::string& options, bool* skipped) {
    const ToolRun run = RunShell(PythonProgram() + " '" + TSR_SOURCE_DIR +
                                 "/tests/webdav/webdav_propfind_oracle.py' '" + url + "' --dates " + options);
    *skipped = run.status == kToolMissing;
    std::vector<std::string> lines;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string kind, size, name, date;
        std::getline(fields, kind, '\t');
        std::getline(fields, size, '\t');
        std::getline(fields, name, '\t');
        std::getline(fields, date);
        if (kind == "D") size = "0";
        lines.push_back(kind + " " + size + " " + name.substr(name.rfind('/') + 1) + " " + date);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> tessaryListing(const std::string& out) {
    std::vector<std::string> lines;
    for (const std::string& line : OutputLines(out)) {
        std::istringstream fields(line);
        std::string name, size, date;
        std::getline(fields, name, '\t');
        std::getline(fields, size, '\t');
        std::getline(fields, date);
        const bool folder = !name.empty() && name.back() == '/';
        lines.push_back(std::string(folder ? "D " : "F ") + size + " " +
                        (folder ? name.substr(0, name.size() - 1) : name) + " " + date);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Stores a DAV modificationdate on the entry through curl's PROPPATCH, for servers that keep
// properties (Apache does; lighttpd only when built with its property database).
void storeModificationDate(const std::string& url, const std::string& curlOptions, const std::string& date) {
    RunShell("curl -s -o /dev/null " + curlOptions +
             " -X PROPPATCH -H 'Content-Type: text/xml' --data '<?xml version=\"1.0\"?><D:propertyupdate "
             "xmlns:D=\"DAV:\"><D:set><D:prop><D:modificationdate>" +
             date + "</D:modificationdate></D:prop></D:set></D:propertyupdate>' '" + url + "'");
}

// put, ls, get, mkdir and rm against one server at base ("http://127.0.0.1:PORT/docs/"). Answers
// whether the listing showed the date stored on an uploaded file.
bool roundTrips(const std::string& base, const std::vector<std::string>& signIn, const std::string& oracleOptions,
                const std::string& curlOptions, const std::filesystem::path& served,
                const std::string& environment = "") {
    TemporaryFolder work;
    const std::vector<std::pair<std::string, std::string>> uploads = {
        {Fixture("values.xls"), "Wërte 2024.xls"},
        {std::string(TSR_FIXTURES_DIR) + "/xlsx/lo-agile-sha512-aes256.xlsx", "geschützt mit Kennwort.xlsx"},
        {Fixture("values-sheet1.lo.csv"), "plain.csv"},
    };
    auto with = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), signIn.begin(), signIn.end());
        return RunTessary(arguments, environment);
    };
    auto encoded = [](const std::string& name) { return EncodeHRef(String::fromUTF8(name))->toUTF8(); };
    for (const auto& [fixture, name] : uploads) {
        SCOPED_TRACE(name);
        std::filesystem::copy_file(fixture, work.path() / name);
        const CommandRun put = with({"webdav", "put", work.native(name), base});
        EXPECT_EQ(put.status, 0) << put.err;
        EXPECT_EQ(sha256Of((served / name).string()), sha256Of(fixture));
        // A second put replaces the file on the server.
        EXPECT_EQ(with({"webdav", "put", work.native(name), base}).status, 0);
        const CommandRun get = with({"webdav", "get", base + encoded(name), work.native("got")});
        EXPECT_EQ(get.status, 0) << get.err;
        EXPECT_EQ(sha256Of(work.native("got")), sha256Of(fixture));
    }
    for (const char* folder : {"Neuer Ordner", "Ördner für Çafé"}) {
        const CommandRun mkdir = with({"webdav", "mkdir", base, folder});
        EXPECT_EQ(mkdir.status, 0) << mkdir.err;
        EXPECT_TRUE(std::filesystem::is_directory(served / folder)) << folder;
    }
    storeModificationDate(base + encoded("Wërte 2024.xls"), curlOptions, "2024-03-05T10:20:30Z");

    const CommandRun ls = with({"webdav", "ls", base});
    EXPECT_EQ(ls.status, 0) << ls.err;
    bool skipped = false;
    const std::vector<std::string> expected = curlListing(base, oracleOptions, &skipped);
    if (!skipped) {
        EXPECT_EQ(tessaryListing(ls.out), expected);
    }
    const bool dated =
        ls.out.find("Wërte 2024.xls\t" + std::to_string(std::filesystem::file_size(Fixture("values.xls"))) +
                    "\t2024-03-05 10:20:30\n") != std::string::npos;

    for (const std::string& entry : {std::string("plain.csv"), std::string("Wërte 2024.xls")}) {
        const CommandRun rm = with({"webdav", "rm", base + encoded(entry)});
        EXPECT_EQ(rm.status, 0) << entry << ": " << rm.err;
        EXPECT_FALSE(std::filesystem::exists(served / entry)) << entry;
    }
    const CommandRun rmFolder = with({"webdav", "rm", base + encoded("Ördner für Çafé") + "/"});
    EXPECT_EQ(rmFolder.status, 0) << rmFolder.err;
    EXPECT_FALSE(std::filesystem::exists(served / "Ördner für Çafé"));
    const CommandRun missing = with({"webdav", "get", base + "plain.csv", work.native("none")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("not found"), std::string::npos) << missing.err;
    return dated;
}

struct ServerCase {
    const char* name;
    TestServerAuth auth;
    bool tls;
};

constexpr ServerCase kServerCases[] = {{"plain", TestServerAuth::None, false},
                                       {"Basic", TestServerAuth::Basic, false},
                                       {"Digest", TestServerAuth::Digest, false},
                                       {"Digest over TLS", TestServerAuth::Digest, true}};

// The round trips signed in as the case says (anna, s3cret), then a wrong password. trust is
// curl's option for the server's certificate, environment the program's.
bool roundTripsSignedIn(const TemporaryFolder& folder, const std::string& base, const ServerCase& c,
                        const std::string& trust, const std::string& environment) {
    folder.write("password", "s3cret\n");
    folder.write("wrong", "nope\n");
    std::vector<std::string> signIn;
    std::string oracle, curl;
    if (c.auth != TestServerAuth::None) {
        const std::string scheme = c.auth == TestServerAuth::Basic ? "basic" : "digest";
        signIn = {"--user", "anna", "--password-file", folder.native("password")};
        oracle = "--user anna --password s3cret --auth " + scheme;
        curl = "--" + scheme + " -u anna:s3cret";
    }
    const bool dated =
        roundTrips(base, signIn, oracle + trust, curl + trust, folder.path() / "root" / "docs", environment);
    if (c.auth != TestServerAuth::None) {
        const CommandRun wrong = RunTessary(
            {"webdav", "ls", base, "--user", "anna", "--password-file", folder.native("wrong")}, environment);
        EXPECT_EQ(wrong.status, 1);
        EXPECT_EQ(wrong.err, "tessary: " + base + ": the server did not accept the user name and password\n");
        // Without a user the refusal is the server asking for one.
        const CommandRun anonymous = RunTessary({"webdav", "ls", base}, environment);
        EXPECT_EQ(anonymous.status, 1);
        EXPECT_EQ(anonymous.err, "tessary: " + base + ": the server asks for a user name: pass --user\n");
    }
    return dated;
}

}  // namespace

TEST(WebDAVCommandServers, RoundTripsWithLighttpd) {
    if (!HaveProgram(kLighttpd) || !haveLighttpdModule("mod_webdav"))
        GTEST_SKIP() << "lighttpd with mod_webdav is not installed";
    if (!HaveCommand("sha256sum")) GTEST_SKIP() << "sha256sum is not installed";
    for (const ServerCase& c : kServerCases) {
        SCOPED_TRACE(c.name);
        if (c.tls && (!haveLighttpdModule("mod_openssl") || !HaveCommand("openssl"))) continue;
        TemporaryFolder folder;
        LighttpdServer server(folder, c.auth, c.tls);
        ASSERT_TRUE(server.ready()) << ReadFileText(folder.native("error.log"));
        const std::string base =
            std::string(c.tls ? "https://localhost:" : "http://127.0.0.1:") + std::to_string(server.port()) + "/docs/";
        // The test's own certificate is the one to trust.
        const std::string trust = c.tls ? " --cacert '" + folder.native("cert.pem") + "'" : "";
        roundTripsSignedIn(folder, base, c, trust, c.tls ? "SSL_CERT_FILE='" + folder.native("cert.pem") + "'" : "");
    }
}

TEST(WebDAVCommandServers, RoundTripsWithApache) {
    if (const std::string missing = apacheMissing(); !missing.empty()) GTEST_SKIP() << missing;
    if (!HaveCommand("sha256sum") || !HaveCommand("curl")) GTEST_SKIP() << "sha256sum or curl is not installed";
    for (const ServerCase& c : kServerCases) {
        if (c.tls) continue;
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        ApacheServer server(folder, c.auth);
        ASSERT_TRUE(server.ready()) << ReadFileText(folder.native("error.log"));
        // Apache keeps the stored date, so the listing must show it as curl reads it.
        EXPECT_TRUE(
            roundTripsSignedIn(folder, "http://127.0.0.1:" + std::to_string(server.port()) + "/docs/", c, "", ""));
    }
}

TEST(WebDAVCommandServers, RoundTripsWithOwnServer) {
    if (!HaveCommand("sha256sum")) GTEST_SKIP() << "sha256sum is not installed";
    TemporaryFolder folder;
    fillServedFolder(folder.path() / "root");
    folder.write("password", "s3cret\n");
    // Unsigned, then signed in: names with spaces and letters outside ASCII reach the server escaped,
    // and a signed-in request's Digest names its target escaped.
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "signed in" : "unsigned");
        std::vector<std::string> arguments = {tessaryProgram(), "serve", folder.native("root"), "--port", "0"};
        std::vector<std::string> signIn;
        if (signedIn) signIn = {"--user", "anna", "--password-file", folder.native("password")};
        arguments.insert(arguments.end(), signIn.begin(), signIn.end());
        WebDAVTestProcess server(arguments, true);
        uint32_t port = 0;
        std::sscanf(server.firstLine().c_str(), "http://127.0.0.1:%u/", &port);
        ASSERT_NE(port, 0u) << server.firstLine();
        std::filesystem::remove_all(folder.path() / "root" / "docs" / "Neuer Ordner");
        roundTrips("http://127.0.0.1:" + std::to_string(port) + "/docs/", signIn,
                   signedIn ? "--user anna --password s3cret --auth digest" : "",
                   signedIn ? "--digest -u anna:s3cret" : "", folder.path() / "root" / "docs");
    }
}

TEST(WebDAVCommandServers, RefusedUploadAndEndlessRedirectsFail) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    TemporaryFolder folder;
    folder.write("five.txt", "12345");
    {
        const PeerRun peer = startPeer("redirect-forever", folder.native("log1"));
        ASSERT_NE(peer.first, 0u);
        const CommandRun run = RunTessary({"webdav", "ls", "http://127.0.0.1:" + std::to_string(peer.first) + "/dav/"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(peerLog(folder.native("log1")).size(), 6u);
    }
    {
        // The listing fails (507 is no multi-status): the upload alone goes through the client here.
        const PeerRun peer = startPeer("put-507-second", folder.native("log2"));
        ASSERT_NE(peer.first, 0u);
        const CommandRun run = RunTessary(
            {"webdav", "put", folder.native("five.txt"), "http://127.0.0.1:" + std::to_string(peer.first) + "/dav/"});
        EXPECT_EQ(run.status, 1);
    }
}
