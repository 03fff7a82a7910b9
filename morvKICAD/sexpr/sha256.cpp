// The hash's framing (blocks, padding, length) and its compression
// function in plain C++; sha256_compress_*.cpp pick a faster one where the
// processor has one.
#include "sexpr/sha256.h"

#include <string.h>

namespace morv {

const uint32_t kSha256RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

namespace {

constexpr uint32_t kInitialState[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

inline uint32_t rotateRight(uint32_t x, unsigned n) { return x >> n | x << (32 - n); }

inline uint32_t bigEndian32(const unsigned char* at) {
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 |
           static_cast<uint32_t>(at[2]) << 8 | at[3];
}

void compressBlock(uint32_t state[8], const unsigned char* block) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i) w[i] = bigEndian32(block + 4 * i);
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = rotateRight(w[i - 15], 7) ^ rotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = rotateRight(w[i - 2], 17) ^ rotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t t1 = h + (rotateRight(e, 6) ^ rotateRight(e, 11) ^ rotateRight(e, 25)) + ((e & f) ^ (~e & g)) +
                            kSha256RoundConstants[i] + w[i];
        const uint32_t t2 = (rotateRight(a, 2) ^ rotateRight(a, 13) ^ rotateRight(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

// One swapped store where bytes are little-endian; the byte-by-byte form
// would have the compiler shuffle vectors for a whole digest.
inline void storeBigEndian32(uint32_t value, unsigned char* at) {
    if (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) value = __builtin_bswap32(value);
    memcpy(at, &value, sizeof value);
}

// The message's length in bits, in the block's last eight bytes.
void storeLength(unsigned char* block, uint64_t totalBytes) {
    const uint64_t bits = totalBytes * 8;
    storeBigEndian32(static_cast<uint32_t>(bits >> 32), block + kSha256BlockSize - 8);
    storeBigEndian32(static_cast<uint32_t>(bits), block + kSha256BlockSize - 4);
}

// After the message and its 0x80 (`used` bytes): zeros up to 56 bytes into
// the block, then the message's length in bits.
void padLastBlock(unsigned char* block, size_t used, uint64_t totalBytes) {
    memset(block + used, 0, kSha256BlockSize - 8 - used);
    storeLength(block, totalBytes);
}

void digestOf(const uint32_t state[8], unsigned char digest[kSha256DigestSize]) {
    for (int i = 0; i < 8; ++i) storeBigEndian32(state[i], digest + 4 * i);
}

// Chosen as the library is loaded, before any call can need it: the
// processor does not change under a running program.
const Sha256Functions kChosen = fastestSha256();

} // namespace

void sha256CompressPortable(uint32_t state[8], const unsigned char* blocks, size_t count) {
    for (size_t i = 0; i < count; ++i) compressBlock(state, blocks + i * kSha256BlockSize);
}

void sha256Compress(uint32_t state[8], const unsigned char* blocks, size_t count) {
    kChosen.compress(state, blocks, count);
}

void sha256CompressLanesPortable(uint32_t (*states)[8], const unsigned char* const (&blocks)[kSha256Lanes]) {
    for (size_t lane = 0; lane < kSha256Lanes; ++lane) compressBlock(states[lane], blocks[lane]);
}

void sha256CompressLanes(uint32_t (*states)[8], const unsigned char* const (&blocks)[kSha256Lanes]) {
    kChosen.lanes(states, blocks);
}

void beginSha256(Sha256* hash) {
    memcpy(hash->state, kInitialState, sizeof kInitialState);
    hash->used = 0;
    hash->total = 0;
}

void addSha256(Sha256* hash, const void* bytes, size_t length) {
    if (length == 0) return;
    const auto* at = static_cast<const unsigned char*>(bytes);
    hash->total += length;
    if (hash->used > 0) {
        const size_t room = kSha256BlockSize - hash->used;
        const size_t piece = length < room ? length : room;
        memcpy(hash->block + hash->used, at, piece);
        hash->used += piece;
        at += piece;
        length -= piece;
        if (hash->used < kSha256BlockSize) return;
        sha256Compress(hash->state, hash->block, 1);
        hash->used = 0;
    }
    const size_t whole = length / kSha256BlockSize;
    if (whole > 0) sha256Compress(hash->state, at, whole);
    hash->used = length - whole * kSha256BlockSize;
    memcpy(hash->block, at + whole * kSha256BlockSize, hash->used);
}

void finishSha256(Sha256* hash, unsigned char digest[kSha256DigestSize]) {
    hash->block[hash->used++] = 0x80;
    if (hash->used > kSha256BlockSize - 8) {
        memset(hash->block + hash->used, 0, kSha256BlockSize - hash->used);
        sha256Compress(hash->state, hash->block, 1);
        hash->used = 0;
    }
    padLastBlock(hash->block, hash->used, hash->total);
    sha256Compress(hash->state, hash->block, 1);
    digestOf(hash->state, digest);
}

void sha256OfZeroPaddedBlock(unsigned char block[kSha256BlockSize], size_t length,
                             unsigned char digest[kSha256DigestSize]) {
    block[length] = 0x80;
    storeLength(block, length);
    uint32_t state[8];
    memcpy(state, kInitialState, sizeof kInitialState);
    sha256Compress(state, block, 1);
    digestOf(state, digest);
}

void sha256OfZeroPaddedBlocks(unsigned char (*blocks)[kSha256BlockSize], const size_t* lengths, size_t count,
                              unsigned char (*digests)[kSha256DigestSize]) {
    size_t first = 0;
    for (; first + kSha256Lanes <= count; first += kSha256Lanes) {
        uint32_t states[kSha256Lanes][8];
        const unsigned char* lanes[kSha256Lanes];
        for (size_t lane = 0; lane < kSha256Lanes; ++lane) {
            unsigned char* const block = blocks[first + lane];
            block[lengths[first + lane]] = 0x80;
            storeLength(block, lengths[first + lane]);
            memcpy(states[lane], kInitialState, sizeof kInitialState);
            lanes[lane] = block;
        }
        sha256CompressLanes(states, lanes);
        for (size_t lane = 0; lane < kSha256Lanes; ++lane) digestOf(states[lane], digests[first + lane]);
    }
    for (; first < count; ++first) sha256OfZeroPaddedBlock(blocks[first], lengths[first], digests[first]);
}

void sha256OfOneBlock(unsigned char block[kSha256BlockSize], size_t length, unsigned char digest[kSha256DigestSize]) {
    memset(block + length, 0, kSha256BlockSize - length);
    sha256OfZeroPaddedBlock(block, length, digest);
}

} // namespace morv
