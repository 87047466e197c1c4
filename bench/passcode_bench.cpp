// The passcode check and the management configuration against Python in the same run, processor
// time of the work alone on both sides (Python measures its rounds with time.process_time, so its
// start-up is left out):
//   passcode check   the key file read and PBKDF2-HMAC-SHA-256 at the stored cost
//                    (RozadeDirudAzaRazuzedi::checkPasscode) against hashlib.pbkdf2_hmac at the
//                    same cost on the same passcode and salt; goal at most 1.1x
//   configuration    a management.plist of 1,000 keys read and applied (the library's file read,
//                    MobileIronHelper::applyConfiguration) against plistlib.load of the same
//                    file; goal at most 3x
// Run from the Release tree: build/release/bench/bench_passcode_bench [ROUNDS]
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/Management/MobileIronHelper.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "bench/ProcessCpuTime.h"
#include "platform/services/Management.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

namespace {

using namespace tsr;

std::string passcodeBenchPython(const std::string& program) {
    std::string output;
    FILE* pipe = ::popen(("python3 -c '" + program + "'").c_str(), "r");
    if (!pipe) return output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    ::pclose(pipe);
    return output;
}

void writeManyKeys(const std::string& path, int count) {
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        << "\t<key>CS_DROPBOX</key>\n\t<string>on</string>\n\t<key>FILE_SHARING</key>\n\t<string>yes</string>\n"
        << "\t<key>FILE_EMAIL</key>\n\t<string>Y</string>\n";
    static const char* const words[] = {"yes", "No", "TRUE", "off", "Enabled", "disabled", "y", "N", "1", "0", "maybe"};
    for (int i = 0; i < count - 3; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "POLICY_%05d", i);
        out << "\t<key>" << key << "</key>\n\t<string>" << words[i % 11] << "</string>\n";
    }
    out << "</dict>\n</plist>\n";
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    std::string home = (std::filesystem::temp_directory_path() / "tsr-passcode-bench-XXXXXX").string();
    if (!::mkdtemp(home.data())) return 1;
    ::setenv("TESSARY_HOME", home.c_str(), 1);
    std::filesystem::create_directories(home + "/Library/Preferences");

    Ref<RozadeDirudAzaRazuzedi> application = RozadeDirudAzaRazuzedi::create();
    const Ref<String> passcode = String::literal(u"1234");
    application->setPasscode(passcode.get());
    const std::string record = application->getPasscode()->toUTF8();
    const size_t first = record.find('$'), second = record.find('$', first + 1), third = record.find('$', second + 1);
    const std::string iterations = record.substr(first + 1, second - first - 1);
    const std::string salt = record.substr(second + 1, third - second - 1);

    double before = bench::cpuSeconds(RUSAGE_SELF);
    bool allRight = true;
    for (int i = 0; i < rounds; ++i) allRight = application->checkPasscode(passcode.get()) && allRight;
    const double ours = (bench::cpuSeconds(RUSAGE_SELF) - before) / rounds;
    const std::string theirsText = passcodeBenchPython(
        "import hashlib, time\nsalt = bytes.fromhex(\"" + salt + "\")\nt = time.process_time()\nfor _ in range(" +
        std::to_string(rounds) + "): hashlib.pbkdf2_hmac(\"sha256\", b\"1234\", salt, " + iterations +
        ", 32)\nprint((time.process_time() - t) / " + std::to_string(rounds) + ")");
    const double theirs = std::atof(theirsText.c_str());
    std::printf("passcode check (%s iterations): ours %.3f ms, hashlib %.3f ms, ratio %.3g (goal <= 1.1)%s\n",
                iterations.c_str(), ours * 1e3, theirs * 1e3, theirs > 0 ? ours / theirs : 0.0,
                allRight ? "" : " [a check failed]");

    const std::string plist = home + "/Library/Preferences/management.plist";
    writeManyKeys(plist, 1000);
    MobileIronHelper* helper = MobileIronHelper::defaultInstance();
    const int configurationRounds = rounds * 10;
    before = bench::cpuSeconds(RUSAGE_SELF);
    for (int i = 0; i < configurationRounds; ++i) {
        const Ref<Dictionary> configuration = management::ReadPreferencesFile("management.plist");
        helper->applyConfiguration(configuration.get());
    }
    const double oursConfiguration = (bench::cpuSeconds(RUSAGE_SELF) - before) / configurationRounds;
    const std::string plistText = passcodeBenchPython(
        "import plistlib, time\nt = time.process_time()\nfor _ in range(" + std::to_string(configurationRounds) +
        "):\n  with open(\"" + plist + "\", \"rb\") as f: plistlib.load(f)\nprint((time.process_time() - t) / " +
        std::to_string(configurationRounds) + ")");
    const double theirsConfiguration = std::atof(plistText.c_str());
    std::printf("configuration of 1,000 keys: ours %.3f ms, plistlib %.3f ms, ratio %.3g (goal <= 3)%s\n",
                oursConfiguration * 1e3, theirsConfiguration * 1e3,
                theirsConfiguration > 0 ? oursConfiguration / theirsConfiguration : 0.0,
                helper->fileSharingPolicyEnabled() && helper->emailPolicyEnabled() ? "" : " [not applied]");
    application->setPasscode(nullptr);
    application = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return allRight ? 0 : 1;
}
