#pragma once
// Processor support for the hashes: SHA-1 and SHA-256 run on the CPU's SHA
// instructions when it has them, SHA-384 and SHA-512 on AVX2 or AVX-512VL
// kernels, Keccak on BMI1 and BMI2, Whirlpool on AVX-512 with VBMI. The
// choice is made once from cpuid; the portable code can be forced and the
// vector level limited (tests compare every path).

#include <cstddef>
#include <cstdint>

// The round constants of SHA-224/256 and of SHA-384/512, 16-byte aligned.
extern const uint32_t Sha256K[64];
extern const uint64_t Sha512K[80];

// True when this processor has the SHA instructions (and the SSE levels
// the kernels use), whatever HashSetCpuExtensionsAllowed says.
bool HashCpuHasShaExtensions();
// Allowed by default; false forces the portable code for every hash object.
void HashSetCpuExtensionsAllowed(bool AAllowed);
// True when SHA-1 and SHA-256 currently run on the SHA instructions.
bool HashUsesShaExtensions();

// Vector kernels, from narrow to wide: AVX2 with BMI1 and BMI2, then also
// AVX-512F and AVX-512VL.
enum class THashVectorLevel { None, Avx2, Avx512 };
// What this processor (and its system) supports.
THashVectorLevel HashCpuVectorLevel();
// The widest level the hashes may use (default: all); tests lower it to
// reach every kernel.
void HashSetVectorLevelLimit(THashVectorLevel ALimit);
// The level in use: the processor's, within the limit; None when
// HashSetCpuExtensionsAllowed(false).
THashVectorLevel HashVectorLevel();

// Kernels over ABlocks whole 64-byte blocks; only call them when
// HashUsesShaExtensions() is true.
void Sha1CompressShaExt(uint32_t* AState, const uint8_t* AData, size_t ABlocks);
void Sha256CompressShaExt(uint32_t* AState, const uint8_t* AData, size_t ABlocks);
// True when the processor also has AVX-512BW and VBMI (byte shuffles over a
// whole register), which the Whirlpool kernel needs beside Avx512.
bool HashCpuHasByteShuffles();
// Over ABlocks whole 64-byte blocks with the 256-byte S-box ASBox; only at
// HashVectorLevel() Avx512 with HashCpuHasByteShuffles().
void WhirlpoolCompressAvx512(uint64_t* AState, const uint8_t* AData, size_t ABlocks, const uint8_t* ASBox);
// Over ABlocks whole 128-byte blocks; only at HashVectorLevel() Avx2 or
// higher, Avx512 for the second.
void Sha512CompressAvx2(uint64_t* AState, const uint8_t* AData, size_t ABlocks);
void Sha512CompressAvx512(uint64_t* AState, const uint8_t* AData, size_t ABlocks);
