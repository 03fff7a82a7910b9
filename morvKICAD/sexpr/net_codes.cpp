#include "sexpr/net_codes.h"

#include <algorithm>
#include <stdlib.h>

#include "core/records.h"
#include "sexpr/look_ahead.h"

namespace morv {
namespace sexpr {
namespace {

constexpr char kUnnamedPrefix[] = "N-00000";

// Byte by byte, stopping at the first that differs (a name's terminator
// among them): most names part from the prefix by their second byte, where
// a call to strncmp for every net cost more than the comparison (4 % of
// the writer's work at 100,000 parts, as profiled).
bool startsUnnamed(const char* name) {
    for (size_t i = 0; i + 1 < sizeof kUnnamedPrefix; ++i)
        if (name[i] != kUnnamedPrefix[i]) return false;
    return true;
}

// The k of a name "N-00000" + k, k written without leading zeros; 0 for
// any other name. Codes never pass 2^32, so longer numbers cannot clash.
uint64_t codeNamedBy(const char* name) {
    if (name == nullptr || !startsUnnamed(name)) return 0;
    const char* digits = name + sizeof kUnnamedPrefix - 1;
    if (*digits < '1' || *digits > '9') return 0;
    uint64_t code = 0;
    for (size_t i = 0; digits[i] != '\0'; ++i) {
        if (i == 10 || digits[i] < '0' || digits[i] > '9') return 0;
        code = code * 10 + static_cast<uint64_t>(digits[i] - '0');
    }
    return code;
}

} // namespace

bool initNetCodes(NetCodes* codes, const NetList& netList) {
    *codes = NetCodes{nullptr, 0, 0, 1};
    size_t count = 0;
    const Records<Net> nets = netsOf(netList);
    for (const Net& net : nets) {
        if (const Net* ahead = recordAhead(nets, net)) prefetch(ahead->name);
        count += codeNamedBy(net.name) != 0;
    }
    // With nothing to skip, taken stays null and no memory is needed.
    if (count == 0) return true;
    codes->taken = static_cast<uint64_t*>(malloc(count * sizeof(uint64_t)));
    if (codes->taken == nullptr) return false;
    for (const Net& net : nets) {
        const uint64_t code = codeNamedBy(net.name);
        if (code != 0) codes->taken[codes->takenCount++] = code;
    }
    std::sort(codes->taken, codes->taken + codes->takenCount);
    return true;
}

uint64_t nextNetCode(NetCodes* codes) {
    // Duplicates in taken are harmless, as the inner loop passes every entry below next. With
    // taken 2, 2, 3 the first call returns 1 and the second steps over 2 and 3 to return 4.
    for (;; ++codes->next) {
        while (codes->nextTaken < codes->takenCount && codes->taken[codes->nextTaken] < codes->next) ++codes->nextTaken;
        if (codes->nextTaken == codes->takenCount || codes->taken[codes->nextTaken] != codes->next) break;
    }
    return codes->next++;
}

void freeNetCodes(NetCodes* codes) {
    free(codes->taken);
    *codes = NetCodes{};
}

} // namespace sexpr
} // namespace morv
