// A fixture for tests that make the file-output layer's calls fail: a
// fresh folder with one output path, and no fault left behind afterwards.
#ifndef MORV_FAULT_TEST_H
#define MORV_FAULT_TEST_H

#include <gtest/gtest.h>

#include <string>

#include "fault_injection.h"
#include "morvKICAD.h"
#include "test_files.h"

class FaultTest : public ::testing::Test {
protected:
    void TearDown() override { resetFaults(); }
    int32_t write(const NetList* netList) { return fnWriteNetList(toUtf16(path).c_str(), netList); }

    TempFolder folder;
    std::string path = folder.file("out.net");
};

#endif
