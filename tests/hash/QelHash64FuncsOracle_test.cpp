// Differential checks against independent implementations: OpenSSL's
// libcrypto and zlib (test-only dependencies).
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <zlib.h>

#include <random>
#include <sstream>

#include "hash/QelHashDispatch.h"

namespace {

TBytes RandomBytes(std::mt19937& rng, size_t n) {
  TBytes b(n);
  for (auto& x : b) x = static_cast<uint8_t>(rng());
  return b;
}

std::string Hex(const unsigned char* p, size_t n) {
  static const char d[] = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}

std::string Hex32(uint32_t v) {
  const unsigned char b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  return Hex(b, 4);
}

// Loads OpenSSL's default and legacy providers once (MD4 and Whirlpool live
// in the legacy one) and unloads them at exit, before OpenSSL's own cleanup,
// which leaves a provider loaded by name to whoever loaded it; a digest the
// build lacks comes back null.
EVP_MD* FetchDigest(const char* name) {
  static const struct TProviders {
    OSSL_PROVIDER* Default = OSSL_PROVIDER_load(nullptr, "default");
    OSSL_PROVIDER* Legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    ~TProviders() {
      if (Legacy) OSSL_PROVIDER_unload(Legacy);
      if (Default) OSSL_PROVIDER_unload(Default);
    }
  } providers;
  (void)providers;
  return EVP_MD_fetch(nullptr, name, nullptr);
}

std::string OpenSslDigest(EVP_MD* md, const TBytes& data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(data.data(), data.size(), out, &n, md, nullptr);
  return Hex(out, n);
}

// Feeds the data in random-size pieces, so every block boundary is crossed
// from every side.
std::string OursInRandomPieces(THashBase& h, const TBytes& data, std::mt19937& rng) {
  h.Initialize();
  int32_t pos = 0;
  const int32_t size = static_cast<int32_t>(data.size());
  while (pos < size) {
    const int32_t n = std::min<int32_t>(static_cast<int32_t>(rng() % 150), size - pos);
    h.TransformBytes(data, pos, n);
    pos += n;
  }
  return h.TransformFinal()->ToString();
}

struct OracleCase {
  int32_t id;
  const char* openSslName;
};

const OracleCase kOpenSslCases[] = {
    {5002, "MD4"},      {5003, "MD5"},      {7001, "SHA1"},     {7002, "SHA224"},     {7003, "SHA256"},
    {7004, "SHA384"},   {7005, "SHA512"},   {7006, "SHA3-224"}, {7007, "SHA3-256"},   {7008, "SHA3-384"},
    {7009, "SHA3-512"}, {6002, "RIPEMD160"}, {1001, "WHIRLPOOL"},
};

}  // namespace

TEST(HashOracle, OpenSslAgreesOnEveryLengthUpTo300InRandomPieces) {
  std::mt19937 rng(20240501);
  std::vector<std::string> unavailable;
  for (const auto& c : kOpenSslCases) {
    EVP_MD* md = FetchDigest(c.openSslName);
    if (!md) {
      unavailable.push_back(c.openSslName);
      continue;
    }
    auto h = CreateHashForAlgorithmId(c.id);
    for (size_t len = 0; len <= 300; ++len) {
      const TBytes data = RandomBytes(rng, len);
      const std::string expected = OpenSslDigest(md, data);
      ASSERT_EQ(h->HashBytes(data)->ToString(), expected) << c.openSslName << " length " << len;
      ASSERT_EQ(OursInRandomPieces(*h, data, rng), expected) << c.openSslName << " length " << len;
    }
    EVP_MD_free(md);
  }
  for (const auto& name : unavailable) std::cout << "[ NOTE ] OpenSSL offers no " << name << "; not compared\n";
  // MD5, SHA-1, SHA-2, SHA-3 and RIPEMD-160 are in every OpenSSL 3 build.
  EXPECT_LE(unavailable.size(), 2u);
}

TEST(HashOracle, OpenSslAgreesOnLongStreams) {
  std::mt19937 rng(99);
  const TBytes data = RandomBytes(rng, 300000);  // crosses 64 KiB stream chunks
  const std::string text(data.begin(), data.end());
  for (const auto& c : kOpenSslCases) {
    EVP_MD* md = FetchDigest(c.openSslName);
    if (!md) continue;
    std::istringstream s(text);
    EXPECT_EQ(GetStreamHash(&s, c.id, 16), OpenSslDigest(md, data)) << c.openSslName;
    EVP_MD_free(md);
  }
}

TEST(HashOracle, ZlibAgreesOnCrc32AndAdler32) {
  std::mt19937 rng(4242);
  THashCRC32_PKZIP crc;
  THashCRC32_PKZIP_REVERSED crcReversed;
  THashAdler32 adler;
  std::vector<size_t> lengths;
  for (size_t len = 0; len <= 300; ++len) lengths.push_back(len);
  for (size_t len : {3799, 3800, 3801, 7600, 100000}) lengths.push_back(len);
  for (size_t len : lengths) {
    const TBytes data = RandomBytes(rng, len);
    const uint32_t zcrc = static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
    const uint32_t zadler = static_cast<uint32_t>(adler32(1, data.data(), static_cast<uInt>(data.size())));
    ASSERT_EQ(OursInRandomPieces(crc, data, rng), Hex32(zcrc)) << len;
    ASSERT_EQ(OursInRandomPieces(crcReversed, data, rng), Hex32(__builtin_bswap32(zcrc))) << len;
    ASSERT_EQ(OursInRandomPieces(adler, data, rng), Hex32(zadler)) << len;
  }
}
