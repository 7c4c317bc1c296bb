// The SHA-1, SHA-2 and SHA-3 families and Whirlpool on every path this
// processor can take: the portable code, the SHA instructions, and the AVX2
// and AVX-512 kernels, against known answers, OpenSSL's libcrypto and the
// portable code.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

#include "hash/QelHashCpu.h"
#include "hash/QelHashDispatch.h"

namespace {

// Hardware: the SHA instructions (with the widest vector kernels); Avx2 and
// Avx512: the vector kernels limited to that level.
enum class Path { Hardware, Portable, Avx2, Avx512 };

// Sets the path for one test and restores the default afterwards.
class ShaPaths : public ::testing::TestWithParam<Path> {
protected:
  void SetUp() override {
    const Path p = GetParam();
    if (p == Path::Hardware && !HashCpuHasShaExtensions()) GTEST_SKIP() << "this CPU has no SHA instructions";
    if (p == Path::Avx2 && HashCpuVectorLevel() < THashVectorLevel::Avx2) GTEST_SKIP() << "this CPU has no AVX2";
    if (p == Path::Avx512 && HashCpuVectorLevel() < THashVectorLevel::Avx512)
      GTEST_SKIP() << "this CPU has no AVX-512VL";
    HashSetCpuExtensionsAllowed(p != Path::Portable);
    HashSetVectorLevelLimit(p == Path::Avx2 ? THashVectorLevel::Avx2 : THashVectorLevel::Avx512);
  }
  void TearDown() override {
    HashSetCpuExtensionsAllowed(true);
    HashSetVectorLevelLimit(THashVectorLevel::Avx512);
  }
};

std::string Hex(const unsigned char* p, size_t n) {
  static const char d[] = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}

std::string OpenSsl(const EVP_MD* md, const TBytes& data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(data.data(), data.size(), out, &n, md, nullptr);
  return Hex(out, n);
}

const struct {
  int32_t id;
  const EVP_MD* (*md)();
} kAlgorithms[] = {{7001, EVP_sha1},     {7002, EVP_sha224},   {7003, EVP_sha256},   {7004, EVP_sha384},
                   {7005, EVP_sha512},   {7006, EVP_sha3_224}, {7007, EVP_sha3_256}, {7008, EVP_sha3_384},
                   {7009, EVP_sha3_512}};

}  // namespace

TEST_P(ShaPaths, ReportsThePathInUse) {
  const struct {
    Path path;
    bool sha;
    THashVectorLevel level;
  } cases[] = {
      {Path::Hardware, true, HashCpuVectorLevel()},
      {Path::Portable, false, THashVectorLevel::None},
      {Path::Avx2, HashCpuHasShaExtensions(), THashVectorLevel::Avx2},
      {Path::Avx512, HashCpuHasShaExtensions(), THashVectorLevel::Avx512},
  };
  for (const auto& c : cases) {
    if (c.path != GetParam()) continue;
    EXPECT_EQ(HashUsesShaExtensions(), c.sha);
    EXPECT_EQ(HashVectorLevel(), c.level);
  }
}

TEST_P(ShaPaths, KnownAnswers) {
  const std::string million(1000000, 'a');
  const std::string twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  const struct {
    int32_t id;
    const std::string* text;
    const char* digest;
  } cases[] = {
      {7001, &twoBlocks, "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
      {7001, &million, "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
      {7003, &twoBlocks, "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
      {7003, &million, "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0"},
      {7002, &million, "20794655980C91D8BBB4C1EA97618A4BF03F42581948B2EE4EE7AD67"},
      {7004, &million,
       "9D0E1809716474CB086E834E310A4A1CED149E9C00F248527972CEC5704C2A5B07B8B3DC38ECC4EBAE97DDD87F3D8985"},
      {7005, &million,
       "E718483D0CE769644E2E42C7BC15B4638E1F98B13B2044285632A803AFA973EBDE0FF244877EA60A4CB0432CE577C31B"
       "EB009C5C2C49AA2E4EADB217AD8CC09B"},
      {7007, &twoBlocks, "41C0DBA2A9D6240849100376A8235E2C82E1B9998A999E21DB32DD97496D3376"},
      {7009, &million,
       "3C3A876DA14034AB60627C077BB98F7E120A2A5370212DFFB3385A18D4F38859ED311D0A9D5141CE9CC5C66EE689B266"
       "A8AA18ACE8282A0E0DB596C90B0A7B87"},
      {1001, &twoBlocks,
       "526B2394D85683E24B29ACD0FD37F7D5027F61366A1407262DC2A6A345D9E240C017C1833DB1E6DB6A46BD444B0C6952"
       "0C856E7C6E9C366D150A7DA3AEB160D1"},
      {1001, &million,
       "0C99005BEB57EFF50A7CF005560DDF5D29057FD86B20BFD62DECA0F1CCEA4AF51FC15490EDDC47AF32BB2B66C34FF9AD"
       "8C6008AD677F77126953B226E4ED8B01"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetStringHash(*c.text, c.id, 16), c.digest) << c.id << " on " << c.text->size() << " bytes";
}

// Every length up to a few blocks of each size and some around longer runs,
// whole and in random pieces, so single blocks, odd and even runs of blocks
// and the buffered tail all count.
TEST_P(ShaPaths, OpenSslAgreesWholeAndInPieces) {
  std::mt19937 rng(7);
  std::vector<size_t> lengths;
  for (size_t len = 0; len <= 1000; ++len) lengths.push_back(len);
  for (size_t len : {1023, 1024, 1025, 4096 + 55, 4096 + 56, 70000}) lengths.push_back(len);
  for (const auto& a : kAlgorithms) {
    auto h = CreateHashForAlgorithmId(a.id);
    for (size_t len : lengths) {
      TBytes data(len);
      for (auto& b : data) b = static_cast<uint8_t>(rng());
      const std::string expected = OpenSsl(a.md(), data);
      ASSERT_EQ(h->HashBytes(data)->ToString(), expected) << a.id << " length " << len;
      h->Initialize();
      for (size_t pos = 0; pos < len;) {
        const size_t n = std::min<size_t>(rng() % 700, len - pos);
        h->TransformBytes(data, static_cast<int32_t>(pos), static_cast<int32_t>(n));
        pos += n;
      }
      ASSERT_EQ(h->TransformFinal()->ToString(), expected) << a.id << " length " << len << " in pieces";
    }
  }
}

// Whirlpool (its vector kernel rides on the Avx512 level) against the
// portable code, every length over a few blocks, whole and in pieces.
TEST_P(ShaPaths, WhirlpoolAgreesWithThePortableCode) {
  std::mt19937 rng(11);
  auto h = CreateHashForAlgorithmId(1001);
  for (size_t len = 0; len <= 700; ++len) {
    TBytes data(len);
    for (auto& b : data) b = static_cast<uint8_t>(rng());
    const std::string got = h->HashBytes(data)->ToString();
    h->Initialize();
    for (size_t pos = 0; pos < len;) {
      const size_t n = std::min<size_t>(rng() % 200, len - pos);
      h->TransformBytes(data, static_cast<int32_t>(pos), static_cast<int32_t>(n));
      pos += n;
    }
    const std::string inPieces = h->TransformFinal()->ToString();
    HashSetCpuExtensionsAllowed(false);
    const std::string portable = h->HashBytes(data)->ToString();
    HashSetCpuExtensionsAllowed(GetParam() != Path::Portable);
    ASSERT_EQ(got, portable) << "length " << len;
    ASSERT_EQ(inPieces, portable) << "length " << len << " in pieces";
  }
}

std::string PathName(const ::testing::TestParamInfo<Path>& AInfo) {
  switch (AInfo.param) {
    case Path::Hardware: return "Hardware";
    case Path::Portable: return "Portable";
    case Path::Avx2: return "Avx2";
    case Path::Avx512: return "Avx512";
  }
  return "";
}

INSTANTIATE_TEST_SUITE_P(All, ShaPaths, ::testing::Values(Path::Hardware, Path::Portable, Path::Avx2, Path::Avx512),
                         PathName);
