// SHA-256 (FIPS 180-4), for texts that must give the same digest on every
// build and every day: the "KiCAD S-expr" plug-in derives each part's
// identity from one.
//
// Contract:
//  - A Sha256 begun with beginSha256, fed any bytes in any number of
//    pieces with addSha256 and closed with finishSha256 gives the SHA-256
//    of all the bytes in order, whatever the pieces.
//  - sha256OfOneBlock gives the same digest for a message of at most
//    kSha256OneBlock bytes, laid at the start of a block it may overwrite,
//    in one compression and no copy. sha256OfZeroPaddedBlock gives it for
//    such a message in a block whose other bytes are all zero, writing no
//    byte of the block but the padding's 0x80 and the length.
//  - Both compress with sha256Compress, which runs the compression function
//    that fastestSha256Compress gave when the library was loaded: the
//    processor's own SHA instructions where it has them, otherwise
//    sha256CompressPortable, which runs anywhere. Every one of them gives
//    the same state for the same blocks.
//  - Nothing is allocated and nothing is kept outside the Sha256.
#ifndef MORVKICAD_SHA256_H
#define MORVKICAD_SHA256_H

#include <stddef.h>
#include <stdint.h>

namespace morv {

constexpr size_t kSha256BlockSize = 64;
constexpr size_t kSha256DigestSize = 32;
// The longest message whose padding fits in its one block.
constexpr size_t kSha256OneBlock = kSha256BlockSize - 9;

// Runs the compression function on each of `count` 64-byte blocks.
using Sha256Compress = void (*)(uint32_t state[8], const unsigned char* blocks, size_t count);

void sha256Compress(uint32_t state[8], const unsigned char* blocks, size_t count);
void sha256CompressPortable(uint32_t state[8], const unsigned char* blocks, size_t count);
// Asks the processor each time it is called.
Sha256Compress fastestSha256Compress();

// The 64 round constants, for every compression function.
extern const uint32_t kSha256RoundConstants[64];

struct Sha256 {
    uint32_t state[8];
    unsigned char block[kSha256BlockSize];
    size_t used;    // bytes waiting in `block`
    uint64_t total; // bytes added in all
};

void beginSha256(Sha256* hash);
void addSha256(Sha256* hash, const void* bytes, size_t length);
void finishSha256(Sha256* hash, unsigned char digest[kSha256DigestSize]);

void sha256OfOneBlock(unsigned char block[kSha256BlockSize], size_t length, unsigned char digest[kSha256DigestSize]);
void sha256OfZeroPaddedBlock(unsigned char block[kSha256BlockSize], size_t length,
                             unsigned char digest[kSha256DigestSize]);

} // namespace morv

#endif
