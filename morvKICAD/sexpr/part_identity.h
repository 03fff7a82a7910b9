// Each part's identity in the file, the stamp KiCad links a footprint on
// the board to its part by: a UUID derived from nothing but the part's
// reference text and its occurrence among the parts that share that text,
// so that every export of the same records gives every part the same
// identity, on any day and from any build.
//
// Contract:
//  - The identity of (reference, occurrence) is the name-based UUID of
//    RFC 9562, version 8: the first 16 bytes of the SHA-256 of the 16 bytes
//    of kPartNamespace, the reference's bytes as the host holds them, one
//    NUL byte and the occurrence in decimal ASCII ("0" for the first part
//    of a reference); then the version (byte 6's high half 8) and the
//    variant (byte 8's top bits 10) are set.
//  - It is written as KiCad writes a UUID: 36 characters, 8-4-4-4-12
//    lower-case hexadecimal digits with hyphens.
//  - Different (reference, occurrence) pairs give different identities,
//    as far as 122 bits of SHA-256 tell them apart.
//  - The derivation is part of the format: changing it would make KiCad
//    take every part of every board for a new one on its next update.
#ifndef MORVKICAD_SEXPR_PART_IDENTITY_H
#define MORVKICAD_SEXPR_PART_IDENTITY_H

#include <stddef.h>
#include <stdint.h>

#include "core/reference_text.h"
#include "sexpr/sha256.h"

namespace morv {
namespace sexpr {

constexpr size_t kPartIdentityLength = 36;

// 592ff256-d638-4649-b248-52c0c4cf3201, chosen at random once.
constexpr unsigned char kPartNamespace[16] = {0x59, 0x2f, 0xf2, 0x56, 0xd6, 0x38, 0x46, 0x49,
                                              0xb2, 0x48, 0x52, 0xc0, 0xc4, 0xcf, 0x32, 0x01};

void partIdentity(const ReferenceText& reference, uint32_t occurrence, char text[kPartIdentityLength]);
// The same for a reference of at most kPartHeadBytes bytes given as a
// number holding byte i in bits 8i to 8i + 7 and zero past its last byte,
// as the reference set's key heads do (reference_set.h): laid out with
// copies of fixed sizes, for the most common references.
constexpr size_t kPartHeadBytes = 8;
void partIdentityOfHead(uint64_t head, size_t length, uint32_t occurrence, char text[kPartIdentityLength]);
// The identities of `count` such references, at most kPartBatch, each as
// partIdentityOfHead gives it: their hashes side by side (sha256.h).
constexpr size_t kPartBatch = 32;
void partIdentitiesOfHeads(const uint64_t* heads, const size_t* lengths, const uint32_t* occurrences, size_t count,
                           char (*texts)[kPartIdentityLength]);
// The same for a reference given as `length` bytes.
void partIdentityOfBytes(const char* reference, size_t length, uint32_t occurrence, char text[kPartIdentityLength]);

} // namespace sexpr
} // namespace morv

#endif
