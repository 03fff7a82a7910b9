// The built plug-in, loaded by path at run time as a host loads it: both
// exports are found by their plain names and work, and nothing inside the
// library is reachable by name.
#include <gtest/gtest.h>

#include <string>

#include "expected_file.h"
#include "format_under_test.h"
#include "host_platform.h"
#include "test_files.h"

namespace {

class LoadedPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(host::loadPlugin(MORV_PLUGIN, &plugin, &error)) << error;
    }
    void TearDown() override { host::unloadPlugin(&plugin); }
    host::Plugin plugin;
};

TEST_F(LoadedPlugin, ExportsTypeNameByItsPlainName) {
    char16_t name[32] = {};
    EXPECT_EQ(plugin.typeName(name, 32), 0);
    EXPECT_EQ(std::u16string(name), format::kTypeName);
}

TEST_F(LoadedPlugin, ExportsFnWriteNetListByItsPlainName) {
    TempFolder folder;
    const auto netList = netListFromJson(readBytes(MORV_EXAMPLES "/worked-example.json"));
    EXPECT_TRUE(writesNetlist(netList->records, folder.file("out.net"),
                              format::fixture("worked-example.net"), plugin.writeNetList));
}

TEST_F(LoadedPlugin, HidesEverythingElse) {
    for (const char* name : {"collectPins", "comparePins", "_ZN4morv11collectPinsERKNS_13ReferenceTextERK7NetListPNS_8PinEntryE",
                             "_ZN4morv14openOutputFileEPKDsPNS_10OutputFileE", "_typeName", "typeName@8",
                             "_fnWriteNetList", "fnWriteNetList@8", "readClock",
                             "_ZN4morv12writeNetListEPKDsPK7NetListRKNS_13NetListFormatE",
                             "_ZN4morv12copyTypeNameEPKDsPDsi", "_ZN4morv9readClockEv"})
        EXPECT_EQ(host::findExport(plugin.library, name), nullptr) << name;
}

} // namespace
