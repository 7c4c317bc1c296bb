// SHA-1 and SHA-256 on both paths: the CPU's SHA instructions and the
// portable code, against known answers and OpenSSL's libcrypto.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

#include "hash/QelHashCpu.h"
#include "hash/QelHashDispatch.h"

namespace {

enum class Path { Hardware, Portable };

// Sets the path for one test and restores the default afterwards.
class ShaPaths : public ::testing::TestWithParam<Path> {
protected:
  void SetUp() override {
    if (GetParam() == Path::Hardware && !HashCpuHasShaExtensions()) GTEST_SKIP() << "this CPU has no SHA instructions";
    HashSetCpuExtensionsAllowed(GetParam() == Path::Hardware);
  }
  void TearDown() override { HashSetCpuExtensionsAllowed(true); }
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
} kAlgorithms[] = {{7001, EVP_sha1}, {7002, EVP_sha224}, {7003, EVP_sha256}};

}  // namespace

TEST_P(ShaPaths, ReportsThePathInUse) {
  EXPECT_EQ(HashUsesShaExtensions(), GetParam() == Path::Hardware);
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
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetStringHash(*c.text, c.id, 16), c.digest) << c.id << " on " << c.text->size() << " bytes";
}

// Every length around the block and run boundaries, whole and in random
// pieces, so single blocks, runs of blocks and the buffered tail all count.
TEST_P(ShaPaths, OpenSslAgreesWholeAndInPieces) {
  std::mt19937 rng(7);
  std::vector<size_t> lengths;
  for (size_t len = 0; len <= 300; ++len) lengths.push_back(len);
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
        const size_t n = std::min<size_t>(rng() % 300, len - pos);
        h->TransformBytes(data, static_cast<int32_t>(pos), static_cast<int32_t>(n));
        pos += n;
      }
      ASSERT_EQ(h->TransformFinal()->ToString(), expected) << a.id << " length " << len << " in pieces";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Both, ShaPaths, ::testing::Values(Path::Hardware, Path::Portable),
                         [](const ::testing::TestParamInfo<Path>& i) {
                           return std::string(i.param == Path::Hardware ? "Hardware" : "Portable");
                         });
