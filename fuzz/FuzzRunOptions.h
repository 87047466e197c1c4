#pragma once
// libFuzzer's default (entropic) schedule keeps, for every input of the corpus, the frequency of
// each rare feature it reaches, in a sorted vector it inserts into feature by feature. A target
// that runs the whole engine (a package read, edited, laid out, saved and read again) reaches
// tens of thousands of features an input, and that bookkeeping then took 20-73 % of the process
// and held those targets under a hundred runs a second; with the schedule off the same targets
// ran 1.35-11 times as many inputs in the same time and reached about as much coverage. Including this
// header turns it off for a target unless the command line asks for it (`-entropic=1`).
#include <cstring>
#include <vector>

extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-entropic=", 10) == 0) return 0;
    // Put first after the program's name, so that any flag given later still wins.
    static std::vector<char*> withFlag;
    static char flag[] = "-entropic=0";
    withFlag.assign(*argv, *argv + *argc);
    withFlag.insert(withFlag.begin() + 1, flag);
    withFlag.push_back(nullptr);
    *argv = withFlag.data();
    *argc += 1;
    return 0;
}
