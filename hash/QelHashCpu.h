#pragma once
// Processor support for the hashes: SHA-1 and SHA-256 run on the CPU's SHA
// instructions when it has them. The choice is made once from cpuid; the
// portable code can be forced (tests compare both paths).

#include <cstddef>
#include <cstdint>

// True when this processor has the SHA instructions (and the SSE levels
// the kernels use), whatever HashSetCpuExtensionsAllowed says.
bool HashCpuHasShaExtensions();
// Allowed by default; false forces the portable code for every hash object.
void HashSetCpuExtensionsAllowed(bool AAllowed);
// True when SHA-1 and SHA-256 currently run on the SHA instructions.
bool HashUsesShaExtensions();

// Kernels over ABlocks whole 64-byte blocks; only call them when
// HashUsesShaExtensions() is true.
void Sha1CompressShaExt(uint32_t* AState, const uint8_t* AData, size_t ABlocks);
void Sha256CompressShaExt(uint32_t* AState, const uint8_t* AData, size_t ABlocks);
