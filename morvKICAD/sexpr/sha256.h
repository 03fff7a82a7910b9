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
//  - sha256OfZeroPaddedBlocks gives the digests of `count` such messages,
//    each in a zero-padded block of its own, as sha256OfZeroPaddedBlock
//    gives each: kSha256Lanes at a time through sha256CompressLanes.
//  - They compress with sha256Compress and sha256CompressLanes, which run
//    the compression functions that fastestSha256 gave when the library
//    was loaded: the processor's own SHA instructions where it has them,
//    otherwise sha256CompressPortable and sha256CompressLanesPortable,
//    which run anywhere. Every one of them gives the same state for the same blocks;
//    a lanes function leaves each of its states as a Sha256Compress of
//    that state and its one block would.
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

// Runs it on one block for each of kSha256Lanes states at once.
constexpr size_t kSha256Lanes = 4;
using Sha256CompressLanes = void (*)(uint32_t (*states)[8], const unsigned char* const (&blocks)[kSha256Lanes]);

void sha256Compress(uint32_t state[8], const unsigned char* blocks, size_t count);
void sha256CompressPortable(uint32_t state[8], const unsigned char* blocks, size_t count);
void sha256CompressLanes(uint32_t (*states)[8], const unsigned char* const (&blocks)[kSha256Lanes]);
void sha256CompressLanesPortable(uint32_t (*states)[8], const unsigned char* const (&blocks)[kSha256Lanes]);
struct Sha256Functions {
    Sha256Compress compress;
    Sha256CompressLanes lanes;
};
// Each asks the processor each time it is called; the library asks once,
// through fastestSha256, as it is loaded.
Sha256Functions fastestSha256();
inline Sha256Compress fastestSha256Compress() { return fastestSha256().compress; }
inline Sha256CompressLanes fastestSha256CompressLanes() { return fastestSha256().lanes; }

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
void sha256OfZeroPaddedBlocks(unsigned char (*blocks)[kSha256BlockSize], const size_t* lengths, size_t count,
                              unsigned char (*digests)[kSha256DigestSize]);

} // namespace morv

#endif
