#pragma once
// SHA-0, SHA-1 and SHA-2 (FIPS 180-4). Included by QelHash64Funcs.h.

#include "hash/QelHash64Funcs.h"

// SHA-0 of the first FIPS 180; the base of SHA-1, which differs only in the
// message schedule.
class THashSHA0 : public TBlockHash {
public:
  THashSHA0();
  void Initialize() override;

protected:
  void Finish() override;
  void TransformBlock(const uint8_t* AData, int32_t ABlockLength, int32_t AIndex) override;
  TBytes GetResult() override;

  THashLibUInt32Array State;
};

class THashSHA1 : public THashSHA0 {
public:
  THashSHA1() = default;

protected:
  void TransformBlock(const uint8_t* AData, int32_t ABlockLength, int32_t AIndex) override;
  // On the CPU's SHA instructions when it has them.
  void TransformBlocks(const uint8_t* AData, size_t ACount) override;
};

class THashSHA2_256Base : public TBlockHash {
protected:
  explicit THashSHA2_256Base(int32_t AHashSize);
  void Finish() override;
  void TransformBlock(const uint8_t* AData, int32_t ABlockLength, int32_t AIndex) override;
  // On the CPU's SHA instructions when it has them.
  void TransformBlocks(const uint8_t* AData, size_t ACount) override;

  THashLibUInt32Array State;
};

class THashSHA2_224 : public THashSHA2_256Base {
public:
  THashSHA2_224();
  void Initialize() override;

protected:
  TBytes GetResult() override;
};

class THashSHA2_256 : public THashSHA2_256Base {
public:
  THashSHA2_256();
  void Initialize() override;

protected:
  TBytes GetResult() override;
};

class THashSHA2_512Base : public TBlockHash {
protected:
  explicit THashSHA2_512Base(int32_t AHashSize);
  void Finish() override;
  void TransformBlock(const uint8_t* AData, int32_t ABlockLength, int32_t AIndex) override;
  void TransformBlocks(const uint8_t* AData, size_t ACount) override;

  THashLibUInt64Array State;
};

class THashSHA2_384 : public THashSHA2_512Base {
public:
  THashSHA2_384();
  void Initialize() override;

protected:
  TBytes GetResult() override;
};

class THashSHA2_512 : public THashSHA2_512Base {
public:
  THashSHA2_512();
  void Initialize() override;

protected:
  TBytes GetResult() override;
};
