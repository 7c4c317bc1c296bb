#pragma once
// MD2, MD4 and MD5, and the base shared by MD4, MD5 and the RIPEMD family.
// Included by QelHash64Funcs.h.

#include "hash/QelHash64Funcs.h"

// 64-byte blocks, little-endian message and state words, and the padding that
// ends with a 64-bit little-endian bit count.
class THashMDBase : public TBlockHash {
public:
  void Initialize() override;

protected:
  THashMDBase(int32_t AStateWords, int32_t AHashSize);
  void Finish() override;
  TBytes GetResult() override;

  THashLibUInt32Array State;
};

class THashMD4 : public THashMDBase {
public:
  THashMD4();

protected:
  void TransformBlock(const uint8_t* AData, int32_t ABlockLength, int32_t AIndex) override;
  void TransformBlocks(const uint8_t* AData, size_t ACount) override;
};

class THashMD5 : public THashMDBase {
public:
  THashMD5();

protected:
  void TransformBlock(const uint8_t* AData, int32_t ABlockLength, int32_t AIndex) override;
  void TransformBlocks(const uint8_t* AData, size_t ACount) override;
};

class THashMD2 : public TBlockHash {
public:
  THashMD2();
  void Initialize() override;

protected:
  void Finish() override;
  void TransformBlock(const uint8_t* AData, int32_t ABlockLength, int32_t AIndex) override;
  void TransformBlocks(const uint8_t* AData, size_t ACount) override;
  TBytes GetResult() override;

  TBytes State;
  TBytes Checksum;
};
