#pragma once
// Check sums of texts, streams and files by numeric algorithm id, as text in a
// number base from 2 to 62 (16: upper-case hexadecimal, two digits per byte).
//
// Ids: 1000 Adler-32, 1001 Whirlpool, 2001 CRC-32/BZIP2 (bytes reversed),
// 2002 CRC-32 (PKZIP/zlib), 2003 the same reversed, 3001 GOST R 34.11-94,
// 5001-5003 MD2/MD4/MD5, 6000-6004 RIPEMD/-128/-160/-256/-320,
// 7001 SHA-1, 7002-7005 SHA-224/256/384/512, 7006-7009 SHA3-224/256/384/512.
// Every other id gives the empty text.

#include <atomic>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>

#include "hash/QelHash64Funcs.h"

// A new object of the id's class; null for an unrecognised id.
std::unique_ptr<THashBase> CreateHashForAlgorithmId(int32_t AAlgorithmId);

// The UTF-8 bytes of the text.
std::string GetStringHash(const std::string& AText, int32_t AAlgorithmId, int32_t ABase);
// From the stream's current position to its end; leaves the position at the end.
std::string GetStreamHash(std::istream* AStream, int32_t AAlgorithmId, int32_t ABase);
// The whole file. Empty text when no regular file of that name exists (a
// folder, FIFO or device is never opened for reading) and for a file of the
// kernel's pseudo file systems (/proc, /sys). A file that cannot be opened or
// read raises EHashReadError.
std::string GetFileHash(const std::string& AFileName, int32_t AAlgorithmId, int32_t ABase);
// The same, stopping between buffers once *ACancel is set (then the empty
// text); a null flag never stops.
std::string GetFileHash(const std::string& AFileName, int32_t AAlgorithmId, int32_t ABase,
                        const std::atomic<bool>* ACancel);

// The non-negative number that AText writes in ASourceBase, written in
// ATargetBase (bases 2 to 62; digits 0-9, A-Z, a-z). Up to base 36 letters are
// read without regard to case; characters that are no digit are skipped; a
// text without digits gives "0". An invalid base gives the empty text.
std::string HashConvertBase(const std::string& AText, int32_t ASourceBase, int32_t ATargetBase);
