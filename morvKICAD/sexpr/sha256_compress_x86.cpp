// On x86 processors with the SHA extensions (AMD since Zen, Intel since
// Goldmont and Ice Lake), the compression function in the processor's own
// instructions: three to four times faster than the portable one, which
// the others run. Only these functions are compiled for those instructions,
// and they are only called once the processor has said that it has them.
//
// SHA256RNDS2 takes the working variables as two halves, {A,B,E,F} and
// {C,D,G,H}, from the high lane down, and does two rounds; the message
// schedule takes four words a step through SHA256MSG1 and SHA256MSG2. Each
// pair of rounds waits for the one before, so a block alone leaves the
// processor idle between them; the blocks of kSha256Lanes states, their
// steps interleaved, fill those waits (bench/: a part's identity in a batch
// takes 41 ns, against 67 alone).
#include "sexpr/sha256.h"

#include <cpuid.h>
#include <immintrin.h>

namespace morv {
namespace {

#define MORV_SHA_INSTRUCTIONS __attribute__((target("sha,sse4.1,ssse3")))

// A state's working variables in the halves SHA256RNDS2 takes.
struct Halves {
    __m128i abef;
    __m128i cdgh;
};

MORV_SHA_INSTRUCTIONS inline Halves loadHalves(const uint32_t state[8]) {
    // state[0..3] is {a,b,c,d} from the low lane up, state[4..7] {e,f,g,h}.
    const __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    const __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    return Halves{_mm_alignr_epi8(cdab, efgh, 8), _mm_blend_epi16(efgh, cdab, 0xF0)};
}

MORV_SHA_INSTRUCTIONS inline void storeHalves(const Halves& halves, uint32_t state[8]) {
    const __m128i feba = _mm_shuffle_epi32(halves.abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(halves.cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

// One block into each of `Lanes` states, their steps interleaved; unrolled
// whole, so that the schedule words stay in registers where there are
// enough of them.
template <size_t Lanes>
MORV_SHA_INSTRUCTIONS inline void compressLanes(Halves (&halves)[Lanes], const unsigned char* const (&blocks)[Lanes]) {
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    Halves saved[Lanes];
    __m128i words[Lanes][4]; // the last four groups of four schedule words
    for (size_t lane = 0; lane < Lanes; ++lane) saved[lane] = halves[lane];
#pragma GCC unroll 16
    for (int g = 0; g < 16; ++g) {
        const __m128i constants = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSha256RoundConstants + 4 * g));
#pragma GCC unroll 4
        for (size_t lane = 0; lane < Lanes; ++lane) {
            __m128i* const w = words[lane];
            __m128i& group = w[g & 3];
            if (g < 4) {
                group = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks[lane] + 16 * g)),
                                         byteSwap);
            } else {
                // W[t] = W[t-16] + s0(W[t-15]) + W[t-7] + s1(W[t-2]), four at a time.
                const __m128i previous = w[(g + 3) & 3];
                const __m128i sevenBack = _mm_alignr_epi8(previous, w[(g + 2) & 3], 4);
                group = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(group, w[(g + 1) & 3]), sevenBack),
                                             previous);
            }
            Halves& h = halves[lane];
            __m128i roundInput = _mm_add_epi32(group, constants);
            h.cdgh = _mm_sha256rnds2_epu32(h.cdgh, h.abef, roundInput);
            roundInput = _mm_shuffle_epi32(roundInput, 0x0E);
            h.abef = _mm_sha256rnds2_epu32(h.abef, h.cdgh, roundInput);
        }
    }
    for (size_t lane = 0; lane < Lanes; ++lane) {
        halves[lane].abef = _mm_add_epi32(halves[lane].abef, saved[lane].abef);
        halves[lane].cdgh = _mm_add_epi32(halves[lane].cdgh, saved[lane].cdgh);
    }
}

MORV_SHA_INSTRUCTIONS void compressWithShaInstructions(uint32_t state[8], const unsigned char* blocks, size_t count) {
    Halves halves[1] = {loadHalves(state)};
    for (size_t b = 0; b < count; ++b, blocks += kSha256BlockSize) {
        const unsigned char* const block[1] = {blocks};
        compressLanes<1>(halves, block);
    }
    storeHalves(halves[0], state);
}

MORV_SHA_INSTRUCTIONS void compressLanesWithShaInstructions(uint32_t (*states)[8],
                                                            const unsigned char* const (&blocks)[kSha256Lanes]) {
    Halves halves[kSha256Lanes];
    for (size_t lane = 0; lane < kSha256Lanes; ++lane) halves[lane] = loadHalves(states[lane]);
    compressLanes<kSha256Lanes>(halves, blocks);
    for (size_t lane = 0; lane < kSha256Lanes; ++lane) storeHalves(halves[lane], states[lane]);
}

bool hasShaInstructions() {
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    const bool ssse3 = (ecx & bit_SSSE3) != 0, sse41 = (ecx & bit_SSE4_1) != 0;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
    return ssse3 && sse41 && (ebx & bit_SHA) != 0;
}

} // namespace

Sha256Functions fastestSha256() {
    if (hasShaInstructions()) return Sha256Functions{compressWithShaInstructions, compressLanesWithShaInstructions};
    return Sha256Functions{sha256CompressPortable, sha256CompressLanesPortable};
}

} // namespace morv
