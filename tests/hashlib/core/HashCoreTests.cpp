// The shared feeding roads of THash: chunking, streams, files, errors.
#include "checksum/HlpAdler32.h"
#include "core/HlpHash.h"
#include "factory/HlpHashFactory.h"
#include "core/HlpHashLibException.h"
#include "TestUtil.h"
#include "../Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <sys/stat.h>

using namespace HashLib;

using namespace testutil;

namespace {

// Records the length of every transform call; its digest is the byte count.
class TRecordingHash final : public THash {
public:
    TRecordingHash() : THash(8, 1) {}
    void Initialize() override { Absorbed.clear(); }
    void TransformPtr(const uint8_t* AData, size_t ALength) override
    {
        Calls.push_back(static_cast<int32_t>(ALength));
        Starts.push_back(AData);
        Absorbed.insert(Absorbed.end(), AData, AData + ALength);
    }
    IHashResultPtr TransformFinal() override
    {
        auto r = std::make_shared<THashResult>(static_cast<uint64_t>(Absorbed.size()));
        Initialize();
        return r;
    }
    std::vector<int32_t> Calls;
    std::vector<const uint8_t*> Starts;
    TBytes Absorbed;
};

// A stream that announces more bytes than it delivers, like a file
// shortened while it is read.
class TShrinkingStream final : public TStream {
public:
    int64_t GetPosition() const override { return Pos; }
    int64_t GetSize() const override { return 1000; }
    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Seek(int64_t AOffset) override { return Pos = AOffset; }
    int64_t Pos = 0;
};

// A stream over a buffer whose reads bring at most Piece bytes, as a socket
// or a decompressor does; it may announce more than it holds.
class TShortReadStream final : public TStream {
public:
    TShortReadStream(TBytes AData, int64_t APiece) : Data(std::move(AData)), Piece(APiece) {}
    int64_t GetPosition() const override { return Pos; }
    int64_t GetSize() const override { return Announced >= 0 ? Announced : static_cast<int64_t>(Data.size()); }
    int64_t Read(void* ABuffer, int64_t ACount) override
    {
        const int64_t n = std::min({ACount, Piece, static_cast<int64_t>(Data.size()) - Pos});
        std::memcpy(ABuffer, Data.data() + Pos, static_cast<size_t>(n));
        Pos += n;
        return n;
    }
    int64_t Seek(int64_t AOffset) override { return Pos = AOffset; }
    TBytes Data;
    int64_t Piece;
    int64_t Pos = 0;
    int64_t Announced = -1;
};

// A stream whose Read returns a count it did not read, none in its range.
class TMiscountingStream final : public TStream {
public:
    explicit TMiscountingStream(int64_t ACount) : Count(ACount) {}
    int64_t GetPosition() const override { return 0; }
    int64_t GetSize() const override { return 1000; }
    int64_t Read(void*, int64_t) override { return Count; }
    int64_t Seek(int64_t) override { return 0; }
    int64_t Count;
};

} // namespace

TEST(HashCore, EmptyBytesMakeOneZeroLengthCall)
{
    TRecordingHash h;
    h.ComputeBytes({});
    EXPECT_EQ(h.Calls, std::vector<int32_t>{0});
}

TEST(HashCore, UntypedNullOrEmptyMakesNoCall)
{
    TRecordingHash h;
    uint8_t byte = 1;
    h.TransformUntyped(nullptr, 10);
    h.TransformUntyped(&byte, 0);
    EXPECT_TRUE(h.Calls.empty());
}

// A memory range goes to the algorithm as it lies, whatever BufferSize is:
// one call from the caller's own first byte, no copy.
TEST(HashCore, UntypedIsHashedInPlace)
{
    for (int32_t bufferSize : {65536, 1000, 100}) {
        TRecordingHash h;
        h.SetBufferSize(bufferSize);
        TBytes data = Mod251(150000);
        h.TransformUntyped(data.data(), static_cast<int64_t>(data.size()));
        EXPECT_EQ(h.Calls, std::vector<int32_t>{150000}) << bufferSize;
        EXPECT_EQ(h.Starts, std::vector<const uint8_t*>{data.data()});
        EXPECT_EQ(h.Absorbed, data);
    }
}

TEST(HashCore, StreamChunking)
{
    struct TCase {
        int64_t Size, Position, Length;
        std::vector<int32_t> Calls;
        int64_t EndPosition;
    };
    const TCase cases[] = {
        {131072, 0, -1, {65536, 65536, 0}, 131072}, // a multiple of the chunk ends with 0 bytes
        {100, 100, -1, {}, 100},                   // already at the end
        {100, 100, 0, {}, 100},
        {100, 0, 0, {0}, 100},                     // one chunk read, nothing absorbed
        {100000, 10, 70000, {65536, 4464}, 100000},
        {100, 40, 60, {60}, 100},
    };
    for (const auto& c : cases) {
        TMemoryStream s;
        TBytes data = Mod251(static_cast<size_t>(c.Size));
        s.Write(data.data(), c.Size);
        s.Seek(c.Position);
        TRecordingHash h;
        h.TransformStream(&s, c.Length);
        EXPECT_EQ(h.Calls, c.Calls) << c.Size << " " << c.Position << " " << c.Length;
        EXPECT_EQ(s.GetPosition(), c.EndPosition);
        const int64_t expected = c.Length < 0 ? c.Size - c.Position : c.Length;
        EXPECT_EQ(h.Absorbed, TBytes(data.begin() + c.Position, data.begin() + c.Position + expected));
    }
}

TEST(HashCore, StreamErrors)
{
    TRecordingHash h;
    try {
        h.TransformStream(static_cast<TStream*>(nullptr));
        FAIL();
    } catch (const EArgumentNilHashLibException& e) {
        EXPECT_STREQ(e.what(), "AStream cannot be nil");
    }
    TMemoryStream s;
    TBytes data(100);
    s.Write(data.data(), 100);
    s.Seek(50);
    try {
        h.TransformStream(&s, 51);
        FAIL();
    } catch (const EIndexOutOfRangeHashLibException& e) {
        EXPECT_STREQ(e.what(), "Cannot read beyond stream end");
    }
    EXPECT_EQ(s.GetPosition(), 50);
    EXPECT_TRUE(h.Calls.empty());
}

// A stream that ends before its announced size: to the end, read as far as
// reads go, the digest is of the bytes it gave; a range it does not hold is
// an error, never a digest of less (nor a loop for ever).
TEST(HashCore, StreamEndingBeforeItsSize)
{
    auto md5 = THashFactory::CreateMD5();
    const TBytes held = Mod251(700);
    for (int64_t piece : {int64_t{100}, int64_t{7}}) {
        TShortReadStream cut(held, piece);
        cut.Announced = 1000;
        EXPECT_EQ(md5->ComputeStream(&cut)->ToString(), md5->ComputeBytes(held)->ToString()) << piece;
        TShortReadStream range(held, piece);
        range.Announced = 1000;
        EXPECT_THROW(md5->ComputeStream(&range, 800), EIndexOutOfRangeHashLibException) << piece;
    }

    TRecordingHash h;
    TShrinkingStream empty; // announces 1000, returns 0 at once
    EXPECT_EQ(h.ComputeStream(&empty)->ToString(), THashResult(uint64_t{0}).ToString());
    EXPECT_EQ(h.Calls, std::vector<int32_t>{0});
    EXPECT_EQ(md5->ComputeStream(&empty)->ToString(), md5->ComputeBytes({})->ToString());
    try {
        h.TransformStream(&empty, 500);
        ADD_FAILURE() << "a range the stream does not hold was taken";
    } catch (const EIndexOutOfRangeHashLibException& e) {
        EXPECT_STREQ(e.what(), "Cannot read beyond stream end");
    }
}

// Reads that bring less than asked for go on to the announced size, on both
// roads, whatever the piece and the buffer size.
TEST(HashCore, ShortReadsAreReadToTheEnd)
{
    const TBytes data = Mod251(200000);
    auto md5 = THashFactory::CreateMD5();
    for (int64_t piece : {int64_t{1}, int64_t{100}, int64_t{65535}, int64_t{65537}})
        for (int32_t bufferSize : {65536, 1000}) {
            md5->SetBufferSize(bufferSize);
            TShortReadStream whole(data, piece);
            EXPECT_EQ(md5->ComputeStream(&whole)->ToString(), md5->ComputeBytes(data)->ToString())
                << piece << " " << bufferSize;
            TShortReadStream part(data, piece);
            part.Seek(1000);
            EXPECT_EQ(md5->ComputeStream(&part, 150000)->ToString(),
                      md5->ComputeBytes(TBytes(data.begin() + 1000, data.begin() + 151000))->ToString())
                << piece << " " << bufferSize;
        }
}

// A count below 0 or above the chunk asked for would have bytes outside the
// buffer hashed: it is refused before any of them is absorbed.
TEST(HashCore, StreamCountOutsideTheRequestIsRefused)
{
    for (int64_t count : {int64_t{-1}, int64_t{-65536}, int64_t{65537}, INT64_MAX, INT64_MIN})
        for (int64_t length : {int64_t{-1}, int64_t{0}, int64_t{10}, int64_t{1000}}) {
            TRecordingHash h;
            TMiscountingStream s(count);
            try {
                h.TransformStream(&s, length);
                ADD_FAILURE() << "count " << count << " length " << length << " taken";
            } catch (const EIndexOutOfRangeHashLibException& e) {
                EXPECT_EQ(e.what(), "Stream read returned " + std::to_string(count) + " bytes where 0 to 65536 were asked for");
            }
            EXPECT_TRUE(h.Calls.empty()) << count << " " << length;
        }
}

TEST(HashCore, StdStreamIsHashedDirectly)
{
    const TBytes data = Mod251(70000);
    std::istringstream in(std::string(data.begin(), data.end()));
    auto adler = THashFactory::CreateAdler32();
    EXPECT_EQ(adler->ComputeStream(in)->ToString(), adler->ComputeBytes(data)->ToString());
}

TEST(HashCore, FileRoads)
{
    TTempDir dir;
    const TBytes data = Mod251(200000);
    const std::string path = dir.File("data.bin", data);
    auto adler = THashFactory::CreateAdler32();
    const std::string empty = adler->ComputeBytes({})->ToString();

    EXPECT_EQ(adler->ComputeFile(path, 0, -1)->ToString(), adler->ComputeBytes(data)->ToString());
    EXPECT_EQ(adler->ComputeFile(path, 1000, 5000)->ToString(),
              adler->ComputeBytes(TBytes(data.begin() + 1000, data.begin() + 6000))->ToString());
    // A start past the end: the empty message, or an error for a length.
    EXPECT_EQ(adler->ComputeFile(path, 300000, -1)->ToString(), empty);
    EXPECT_THROW(adler->ComputeFile(path, 300000, 1), EIndexOutOfRangeHashLibException);
}

TEST(HashCore, FileErrors)
{
    TTempDir dir;
    auto adler = THashFactory::CreateAdler32();
    try {
        adler->ComputeFile("x.bin");
        FAIL();
    } catch (const EArgumentHashLibException& e) {
        EXPECT_STREQ(e.what(), "File \"x.bin\" not found");
    }
    try { // a folder is no file
        adler->ComputeFile(dir.Path);
        FAIL();
    } catch (const EArgumentHashLibException& e) {
        EXPECT_EQ(std::string(e.what()), "File \"" + dir.Path + "\" not found");
    }
    const std::string link = dir.Path + "/link";
    const std::string target = dir.File("target", Bytes("abc"));
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    EXPECT_EQ(adler->ComputeFile(link)->ToString(), "024D0127");

    chmod(dir.Path.c_str(), 0755);
    const std::string locked = dir.File("locked", Bytes("abc"));
    chmod(locked.c_str(), 0);
    EXPECT_TRUE(WithoutPrivileges([&] {
        try {
            THashFactory::CreateAdler32()->ComputeFile(locked);
        } catch (const EFOpenError&) {
            return true;
        }
        return false;
    }));
    // Still usable after the errors.
    EXPECT_EQ(adler->ComputeBytes(Bytes("abc"))->ToString(), "024D0127");
}

TEST(HashCore, BufferSize)
{
    auto adler = THashFactory::CreateAdler32();
    EXPECT_EQ(adler->GetBufferSize(), 65536);
    for (int32_t bad : {0, -5}) {
        try {
            adler->SetBufferSize(bad);
            FAIL();
        } catch (const EArgumentHashLibException& e) {
            EXPECT_STREQ(e.what(), "BufferSize must be greater than zero");
        }
        EXPECT_EQ(adler->GetBufferSize(), 65536);
    }
    const TBytes data = Mod251(100000);
    const std::string expected = adler->ComputeUntyped(data.data(), 100000)->ToString();
    for (int32_t size : {1, 1000, 1000000}) {
        adler->SetBufferSize(size);
        EXPECT_EQ(adler->ComputeUntyped(data.data(), 100000)->ToString(), expected);
        EXPECT_EQ(adler->Clone()->GetBufferSize(), size);
    }
}

TEST(HashCore, StringEncodings)
{
    TRecordingHash h;
    const std::string text = "a\xC3\xA9"; // "aé"
    h.TransformString(text, TEncoding::UTF8());
    EXPECT_EQ(h.Absorbed, (TBytes{0x61, 0xC3, 0xA9}));
    h.Absorbed.clear();
    h.TransformString(text, TEncoding::UTF16LE());
    EXPECT_EQ(h.Absorbed, (TBytes{0x61, 0x00, 0xE9, 0x00}));
    h.Absorbed.clear();
    h.TransformString(text, TEncoding::UTF16BE());
    EXPECT_EQ(h.Absorbed, (TBytes{0x00, 0x61, 0x00, 0xE9}));
    h.Absorbed.clear();
    try {
        h.TransformString(text, nullptr);
        FAIL();
    } catch (const EArgumentNilHashLibException& e) {
        EXPECT_STREQ(e.what(), "AEncoding cannot be nil");
    }
    EXPECT_TRUE(h.Absorbed.empty());
    EXPECT_THROW(h.ComputeString(text, nullptr), EArgumentNilHashLibException);
    EXPECT_EQ(TEncoding("ISO-8859-1").GetBytes(text), (TBytes{0x61, 0xE9}));
    EXPECT_EQ(TEncoding::UTF16LE()->GetString({0x61, 0x00, 0xE9, 0x00}), text);
}

TEST(HashCore, CloneOfClassWithoutItsOwn)
{
    TRecordingHash h;
    try {
        h.Clone();
        FAIL();
    } catch (const ENotImplementedHashLibException& e) {
        EXPECT_STREQ(e.what(), "Clone function not implemented for \"TRecordingHash\" hash");
    }
}
