// On x86 processors with the SHA extensions (AMD since Zen, Intel since
// Goldmont and Ice Lake), the compression function in the processor's own
// instructions: three to four times faster than the portable one, which
// the others run. Only this function is compiled for those instructions, and
// it is only called once the processor has said that it has them.
//
// SHA256RNDS2 takes the working variables as two halves, {A,B,E,F} and
// {C,D,G,H}, from the high lane down, and does two rounds; the message
// schedule takes four words a step through SHA256MSG1 and SHA256MSG2.
#include "sexpr/sha256.h"

#include <cpuid.h>
#include <immintrin.h>

namespace morv {
namespace {

__attribute__((target("sha,sse4.1,ssse3"))) void compressWithShaInstructions(uint32_t state[8],
                                                                            const unsigned char* blocks,
                                                                            size_t count) {
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    // state[0..3] is {a,b,c,d} from the low lane up, state[4..7] {e,f,g,h}.
    const __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    const __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (size_t b = 0; b < count; ++b, blocks += kSha256BlockSize) {
        const __m128i savedAbef = abef, savedCdgh = cdgh;
        __m128i words[4]; // the last four groups of four schedule words
        for (int g = 0; g < 16; ++g) {
            __m128i& group = words[g & 3];
            if (g < 4) {
                group = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * g)), byteSwap);
            } else {
                // W[t] = W[t-16] + s0(W[t-15]) + W[t-7] + s1(W[t-2]), four at a time.
                const __m128i previous = words[(g + 3) & 3];
                const __m128i sevenBack = _mm_alignr_epi8(previous, words[(g + 2) & 3], 4);
                group = _mm_sha256msg2_epu32(
                    _mm_add_epi32(_mm_sha256msg1_epu32(group, words[(g + 1) & 3]), sevenBack), previous);
            }
            __m128i roundInput =
                _mm_add_epi32(group, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSha256RoundConstants + 4 * g)));
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, roundInput);
            roundInput = _mm_shuffle_epi32(roundInput, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, roundInput);
        }
        abef = _mm_add_epi32(abef, savedAbef);
        cdgh = _mm_add_epi32(cdgh, savedCdgh);
    }
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

bool hasShaInstructions() {
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    const bool ssse3 = (ecx & bit_SSSE3) != 0, sse41 = (ecx & bit_SSE4_1) != 0;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
    return ssse3 && sse41 && (ebx & bit_SHA) != 0;
}

} // namespace

Sha256Compress fastestSha256Compress() {
    return hasShaInstructions() ? compressWithShaInstructions : sha256CompressPortable;
}

} // namespace morv
