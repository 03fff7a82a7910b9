#include "sexpr/part_identity.h"

#include <string.h>

namespace morv {
namespace sexpr {
namespace {

// Two hexadecimal digits for each byte value.
struct HexPairs {
    // Filled at compile time; 0xA7, for example, holds 'a' and '7'. The pairs carry no terminator.
    char pairs[256][2];
    constexpr HexPairs() : pairs() {
        for (int byte = 0; byte < 256; ++byte) {
            pairs[byte][0] = "0123456789abcdef"[byte >> 4];
            pairs[byte][1] = "0123456789abcdef"[byte & 0xF];
        }
    }
};
constexpr HexPairs kHexPairs;

// Where each of the 16 bytes' digits go in the 8-4-4-4-12 form.
constexpr unsigned char kDigitsAt[16] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};

void writeIdentity(unsigned char digest[kSha256DigestSize], char text[kPartIdentityLength]) {
    // Sets the UUID version to 8 and the variant bits to binary 10, overwriting six digest bits:
    // 0x5C in byte 6 becomes 0x8C, and 0xFF in byte 8 becomes 0xBF. The text gets no NUL.
    digest[6] = static_cast<unsigned char>((digest[6] & 0x0F) | 0x80);
    digest[8] = static_cast<unsigned char>((digest[8] & 0x3F) | 0x80);
    for (int i = 0; i < 16; ++i) memcpy(text + kDigitsAt[i], kHexPairs.pairs[digest[i]], 2);
    text[8] = text[13] = text[18] = text[23] = '-';
}

// The hash of the namespace, the reference's pieces, the NUL that no
// reference holds, and the occurrence. Most references are short enough
// for all of it to be laid out in one block.
void identityOfPieces(const char* const pieces[2], const size_t lengths[2], uint32_t occurrence,
                      char text[kPartIdentityLength]) {
    char digits[kDecimalRoom];
    const char* decimal = decimalBefore(digits + sizeof digits, occurrence);
    const size_t decimalLength = static_cast<size_t>(digits + sizeof digits - decimal);
    unsigned char digest[kSha256DigestSize];
    // Both branches must feed the same bytes in the same order, or a part's identity would depend
    // on which one its length selects.
    if (sizeof kPartNamespace + lengths[0] + lengths[1] + 1 + decimalLength <= kSha256OneBlock) {
        unsigned char block[kSha256BlockSize];
        unsigned char* at = block;
        memcpy(at, kPartNamespace, sizeof kPartNamespace);
        at += sizeof kPartNamespace;
        for (int i = 0; i < 2; ++i) {
            memcpy(at, pieces[i], lengths[i]);
            at += lengths[i];
        }
        *at++ = '\0';
        memcpy(at, decimal, decimalLength);
        sha256OfOneBlock(block, static_cast<size_t>(at + decimalLength - block), digest);
    } else {
        Sha256 hash;
        beginSha256(&hash);
        addSha256(&hash, kPartNamespace, sizeof kPartNamespace);
        for (int i = 0; i < 2; ++i) addSha256(&hash, pieces[i], lengths[i]);
        // Adds the literal's own NUL. Without a separator, "R1" with occurrence 12 and "R11" with
        // occurrence 2 would both hash as "R112".
        addSha256(&hash, "", 1);
        addSha256(&hash, decimal, decimalLength);
        finishSha256(&hash, digest);
    }
    writeIdentity(digest, text);
}

// The message of a reference given as a head laid out in a zeroed block,
// with copies of fixed sizes; its length.
size_t layHead(uint64_t head, size_t length, uint32_t occurrence, unsigned char block[kSha256BlockSize]) {
    memset(block, 0, kSha256BlockSize);
    memcpy(block, kPartNamespace, sizeof kPartNamespace);
    unsigned char* const reference = block + sizeof kPartNamespace;
    for (size_t i = 0; i < kPartHeadBytes; ++i) reference[i] = static_cast<unsigned char>(head >> (8 * i));
    // The head's zeros past the reference give the NUL; the occurrence's
    // digits are written in the block after it.
    const size_t digits = decimalLength(occurrence);
    decimalBefore(reinterpret_cast<char*>(reference + length + 1 + digits), occurrence);
    static_assert(sizeof kPartNamespace + kPartHeadBytes + 1 + 10 <= kSha256OneBlock, "one block for any occurrence");
    return sizeof kPartNamespace + length + 1 + digits;
}

} // namespace

void partIdentityOfHead(uint64_t head, size_t length, uint32_t occurrence, char text[kPartIdentityLength]) {
    unsigned char block[kSha256BlockSize], digest[kSha256DigestSize];
    sha256OfZeroPaddedBlock(block, layHead(head, length, occurrence, block), digest);
    writeIdentity(digest, text);
}

void partIdentitiesOfHeads(const uint64_t* heads, const size_t* lengths, const uint32_t* occurrences, size_t count,
                           char (*texts)[kPartIdentityLength]) {
    unsigned char blocks[kPartBatch][kSha256BlockSize], digests[kPartBatch][kSha256DigestSize];
    size_t messageLengths[kPartBatch] = {};
    for (size_t i = 0; i < count; ++i) messageLengths[i] = layHead(heads[i], lengths[i], occurrences[i], blocks[i]);
    sha256OfZeroPaddedBlocks(blocks, messageLengths, count, digests);
    for (size_t i = 0; i < count; ++i) writeIdentity(digests[i], texts[i]);
}

void partIdentity(const ReferenceText& reference, uint32_t occurrence, char text[kPartIdentityLength]) {
    const char* const pieces[2] = {reference.prefix, reference.number};
    const size_t lengths[2] = {reference.prefixLength, reference.numberLength};
    identityOfPieces(pieces, lengths, occurrence, text);
}

void partIdentityOfBytes(const char* reference, size_t length, uint32_t occurrence,
                         char text[kPartIdentityLength]) {
    // The pieces are hashed back to back, so "R12" here gives the same identity as prefix "R" with
    // number "12".
    const char* const pieces[2] = {reference, ""};
    const size_t lengths[2] = {length, 0};
    identityOfPieces(pieces, lengths, occurrence, text);
}

} // namespace sexpr
} // namespace morv
