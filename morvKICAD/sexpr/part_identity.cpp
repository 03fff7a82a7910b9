#include "part_identity.h"

namespace morv {
namespace sexpr {
namespace {

void beginIdentity(Sha256* hash, Sha256Compress compress) {
    beginSha256(hash, compress);
    addSha256(hash, kPartNamespace, sizeof kPartNamespace);
}

void finishIdentity(Sha256* hash, uint32_t occurrence, char text[kPartIdentityLength]) {
    char decimal[11];
    size_t length = 0;
    do {
        decimal[sizeof decimal - 1 - length++] = static_cast<char>('0' + occurrence % 10);
        occurrence /= 10;
    } while (occurrence != 0);
    addSha256(hash, "", 1); // the NUL that no reference holds
    addSha256(hash, decimal + sizeof decimal - length, length);
    unsigned char digest[kSha256DigestSize];
    finishSha256(hash, digest);
    digest[6] = static_cast<unsigned char>((digest[6] & 0x0F) | 0x80);
    digest[8] = static_cast<unsigned char>((digest[8] & 0x3F) | 0x80);
    static constexpr char kDigits[] = "0123456789abcdef";
    char* out = text;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) *out++ = '-';
        *out++ = kDigits[digest[i] >> 4];
        *out++ = kDigits[digest[i] & 0xF];
    }
}

} // namespace

void partIdentity(Sha256Compress compress, const ReferenceText& reference, uint32_t occurrence,
                  char text[kPartIdentityLength]) {
    Sha256 hash;
    beginIdentity(&hash, compress);
    addSha256(&hash, reference.prefix, reference.prefixLength);
    addSha256(&hash, reference.number, reference.numberLength);
    finishIdentity(&hash, occurrence, text);
}

void partIdentityOfBytes(Sha256Compress compress, const char* reference, size_t length, uint32_t occurrence,
                         char text[kPartIdentityLength]) {
    Sha256 hash;
    beginIdentity(&hash, compress);
    addSha256(&hash, reference, length);
    finishIdentity(&hash, occurrence, text);
}

} // namespace sexpr
} // namespace morv
