/* The chief header compiles as C, so that a host written in C can use it. */
#include "morvKICAD.h"

static int32_t MORV_CALL callBoth(const char16_t* path, const NetList* netList) {
    char16_t name[6];
    typeName(name, 6);
    return fnWriteNetList(path, netList) + MORV_WRITTEN;
}

int32_t (*const morvHeaderAsC)(const char16_t*, const NetList*) = callBoth;
