// The last block or two of the Merkle-Damgard digests, built in the buffer
// in 16-byte pieces: every fill of the buffer, with the bytes past it zero
// (first block of an object) or left over from the block before, and both
// length-field orders and sizes, against OpenSSL.
#include "factory/HlpHashFactory.h"
#include "TestUtil.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

using namespace HashLib;
using namespace testutil;

namespace {

struct TAlgorithm {
    const char* Name;
    IHashPtr (*Create)();
    const EVP_MD* (*Md)();
    size_t BlockSize;
};

// 64-byte blocks with an 8-byte length little-endian (MD5) and big-endian
// (SHA-1, SHA-256); 128-byte blocks with a 16-byte one (SHA-512).
const TAlgorithm kAlgorithms[] = {
    {"MD5", &THashFactory::CreateMD5, &EVP_md5, 64},
    {"SHA-1", &THashFactory::CreateSHA1, &EVP_sha1, 64},
    {"SHA-256", &THashFactory::CreateSHA2_256, &EVP_sha256, 64},
    {"SHA-512", &THashFactory::CreateSHA2_512, &EVP_sha512, 128},
};

std::string OpenSslHex(const TAlgorithm& AAlgorithm, const TBytes& AData)
{
    uint8_t md[EVP_MAX_MD_SIZE];
    unsigned int mdLength = 0;
    if (EVP_Digest(AData.data(), AData.size(), md, &mdLength, AAlgorithm.Md(), nullptr) != 1)
        throw std::runtime_error("EVP_Digest failed");
    return Hex(TBytes(md, md + mdLength));
}

} // namespace

TEST(LastBlock, EveryFillOfTheBufferMatchesOpenSsl)
{
    for (const TAlgorithm& a : kAlgorithms) {
        auto hash = a.Create();
        for (size_t tail = 0; tail < a.BlockSize; ++tail) {
            for (size_t blocks : {0, 1, 2}) {
                // Bytes that differ from the message's own, so that a left-over
                // byte in the last block shows.
                TBytes message(blocks * a.BlockSize + tail);
                for (size_t i = 0; i < message.size(); ++i) message[i] = static_cast<uint8_t>(0xA5 ^ (i * 7));
                const std::string expected = OpenSslHex(a, message);
                EXPECT_EQ(Hex(hash->ComputeBytes(message)->GetBytes()), expected)
                    << a.Name << ", " << message.size() << " bytes in one call";
                // One byte first: the blocks go through the buffer, and the
                // tail lands on what the block before left there.
                hash->Initialize();
                const int32_t length = static_cast<int32_t>(message.size());
                hash->TransformBytes(message, 0, std::min(length, 1));
                hash->TransformBytes(message, std::min(length, 1));
                EXPECT_EQ(Hex(hash->TransformFinal()->GetBytes()), expected)
                    << a.Name << ", " << message.size() << " bytes after one";
            }
        }
    }
}
