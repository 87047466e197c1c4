#pragma once
// The folder the local-network server's fuzz targets serve: an empty temporary folder, made once
// per process and removed at its exit. Nothing is ever written to it.
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

inline const std::string& FuzzWebDAVRoot() {
    // Never destroyed, so that the exit handler can still name it.
    static const std::string* root = [] {
        auto* path = new std::string("/tmp/tsr-webdav-fuzz-XXXXXX");
        if (!::mkdtemp(path->data())) std::abort();
        std::atexit([] { ::rmdir(FuzzWebDAVRoot().c_str()); });
        return path;
    }();
    return *root;
}
