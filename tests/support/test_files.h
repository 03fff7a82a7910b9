// Files and folders for tests, named in UTF-8 and opened by the platform's
// own means, so that what a test reads back is what is on disk.
#ifndef MORV_TEST_FILES_H
#define MORV_TEST_FILES_H

#include <string>
#include <vector>

// A new empty folder under the system's temporary folder, removed with all
// it holds when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const;

private:
    std::string path_;
};

std::u16string toUtf16(const std::string& utf8);

bool fileExists(const std::string& path);
// The whole file; false when it cannot be opened.
bool readBytes(const std::string& path, std::string* bytes);
std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);
// A new folder in an existing one.
void makeFolder(const std::string& path);

// This process's environment variable, set or taken away.
void setEnvironment(const std::string& name, const std::string& value);
void clearEnvironment(const std::string& name);

// The names in a folder, in UTF-8, as the platform reports them.
std::vector<std::string> listFolder(const std::string& path);

// Platform pieces.
std::string makeTempFolder();
void removeTree(const std::string& path);
char pathSeparator();
// The device that takes every byte and keeps none: /dev/null, NUL.
std::string nullDevice();

#endif
