#include "test_files.h"

#include <stdio.h>
#include <stdexcept>

#include "host_platform.h"
#include "utf.h"

TempFolder::TempFolder() : path_(makeTempFolder()) {}
TempFolder::~TempFolder() { removeTree(path_); }
std::string TempFolder::file(const std::string& name) const { return path_ + pathSeparator() + name; }

std::u16string toUtf16(const std::string& utf8) { return host::utf8ToUtf16(utf8); }

bool readBytes(const std::string& path, std::string* bytes) {
    std::string error;
    return host::readFile(path, host::FileLimit{size_t(1) << 30, "a test's file"}, bytes, &error);
}

std::string readBytes(const std::string& path) {
    std::string bytes;
    if (!readBytes(path, &bytes)) throw std::runtime_error("cannot read " + path);
    return bytes;
}
