#pragma once
// SHA-3 (FIPS 202) on the Keccak-f[1600] permutation. Included by QelHash64Funcs.h.

#include "hash/QelHash64Funcs.h"

// The sponge's rate is the block size: 200 - 2 * digest bytes.
class THashSHA3 : public TBlockHash {
public:
  void Initialize() override;

protected:
  explicit THashSHA3(uint8_t AHashSize);
  void Finish() override;
  void TransformBlock(const uint8_t* AData, int32_t ABlockLength, int32_t AIndex) override;
  void TransformBlocks(const uint8_t* AData, size_t ACount) override;
  TBytes GetResult() override;

  THashLibUInt64Array State;
  int32_t DigestSize;
  int32_t Rate;
  uint8_t PaddingByte = 0;
};

class THashSHA3_224 : public THashSHA3 {
public:
  THashSHA3_224();
};

class THashSHA3_256 : public THashSHA3 {
public:
  THashSHA3_256();
};

class THashSHA3_384 : public THashSHA3 {
public:
  THashSHA3_384();
};

class THashSHA3_512 : public THashSHA3 {
public:
  THashSHA3_512();
};
