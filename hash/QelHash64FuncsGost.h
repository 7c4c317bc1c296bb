#pragma once
// GOST R 34.11-94 (test parameter set) and Whirlpool (ISO/IEC 10118-3).
// Included by QelHash64Funcs.h.

#include "hash/QelHash64Funcs.h"

class THashGost : public TBlockHash {
public:
  THashGost();
  void Initialize() override;

protected:
  void Finish() override;
  void TransformBlock(const uint8_t* AData, int32_t ABlockLength, int32_t AIndex) override;
  void TransformBlocks(const uint8_t* AData, size_t ACount) override;
  TBytes GetResult() override;

  // The step function of the standard: H := f(H, M).
  static void Compress(uint32_t* AHash, const uint32_t* AMessage);

  THashLibUInt32Array ControlSum;  // 256-bit sum of all blocks, word 0 least significant
  THashLibUInt32Array HashValue;
};

class THashWhirlPool : public TBlockHash {
public:
  THashWhirlPool();
  void Initialize() override;

protected:
  void Finish() override;
  void TransformBlock(const uint8_t* AData, int32_t ABlockLength, int32_t AIndex) override;
  void TransformBlocks(const uint8_t* AData, size_t ACount) override;
  TBytes GetResult() override;

  THashLibUInt64Array HashValue;
};

// Four tables (one per byte of a word) that do the S-box substitution and the
// 11-bit rotation of the GOST 28147-89 round function, from eight 4-bit S-box
// rows K1..K8.
std::vector<THashLibUInt32Array> BuildGostTables(const THashLibMatrixUInt32Array& ASBoxRows);
const std::vector<THashLibUInt32Array>& GostSBoxTables();
// Tables C0..C7 and the round constants (entry 0 unused) of Whirlpool.
const std::vector<THashLibUInt64Array>& WhirlpoolTables();
const THashLibUInt64Array& WhirlpoolRoundConstants();
