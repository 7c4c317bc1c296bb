/*
 * Declares five block digests that differ in their compression and start state, while padding and
 * result output come from THashMDBase, whose Finish and GetResult none of them replaces. Each
 * class works on the State it inherits and supplies both a single-block and a multi-block form of
 * its compression.
 */
#pragma once
// The RIPEMD family: RIPEMD (1992), RIPEMD-128, -160, -256 and -320.
// Included by QelHash64Funcs.h.

#include "hash/QelHash64Funcs.h"

class THashRIPEMD : public THashMDBase {
public:
  THashRIPEMD();

protected:
  void TransformBlock(const uint8_t* AData, int32_t ABlockLength, int32_t AIndex) override;
  void TransformBlocks(const uint8_t* AData, size_t ACount) override;
};

class THashRIPEMD128 : public THashMDBase {
public:
  THashRIPEMD128();

protected:
  void TransformBlock(const uint8_t* AData, int32_t ABlockLength, int32_t AIndex) override;
  void TransformBlocks(const uint8_t* AData, size_t ACount) override;
};

class THashRIPEMD160 : public THashMDBase {
public:
  THashRIPEMD160();
  // Replaces the base's start values, which THashRIPEMD and THashRIPEMD128 inherit. A virtual call
  // made inside THashMDBase's constructor would not reach this version.
  void Initialize() override;

protected:
  void TransformBlock(const uint8_t* AData, int32_t ABlockLength, int32_t AIndex) override;
  void TransformBlocks(const uint8_t* AData, size_t ACount) override;
};

class THashRIPEMD256 : public THashMDBase {
public:
  THashRIPEMD256();
  void Initialize() override;

protected:
  void TransformBlock(const uint8_t* AData, int32_t ABlockLength, int32_t AIndex) override;
  void TransformBlocks(const uint8_t* AData, size_t ACount) override;
};

class THashRIPEMD320 : public THashMDBase {
public:
  THashRIPEMD320();
  void Initialize() override;

protected:
  void TransformBlock(const uint8_t* AData, int32_t ABlockLength, int32_t AIndex) override;
  void TransformBlocks(const uint8_t* AData, size_t ACount) override;
};
