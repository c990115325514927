/*
 * Checks the MD5 engine at two levels. Whole messages go through MD5Init, MD5Update and MD5Final
 * and are compared with known digests, first in one update and then cut into many. The other tests
 * look inside MD5_CTX, at its state words, two-word bit count and 64-byte buffer, or call
 * MD5Transform, Encode, Decode and DigestsEqual directly. A context has to be initialised before
 * its first update, and its fields have to be read before MD5Final, which zeroes them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "digest_text.h"
#include "memcheck.h"
#include "md5/md5.h"
#include "md5/md5_transform.h"

namespace {

// The pointer leads into the string's own storage, so the string must outlive its use and stay
// unchanged meanwhile.
const unsigned char *Bytes(const std::string &text)
{
    return reinterpret_cast<const unsigned char *>(text.data());
}

MD5Digest DigestInOneCall(const std::string &message)
{
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, Bytes(message), static_cast<uint32_t>(message.size()));
    MD5Digest digest;
    MD5Final(&digest, &context);
    return digest;
}

// GoogleTest appends this to the test's name, so names must be unique within a suite and hold only
// letters, digits and underscores.
std::string VectorName(const testing::TestParamInfo<DigestVector> &info)
{
    return info.param.name;
}

class KnownDigest : public testing::TestWithParam<DigestVector> {};

TEST_P(KnownDigest, OneUpdateGivesThePublishedDigest)
{
    EXPECT_EQ(ToHex(DigestInOneCall(MessageOf(GetParam()))), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(Rfc1321, KnownDigest, testing::ValuesIn(Rfc1321Vectors), VectorName);
INSTANTIATE_TEST_SUITE_P(PaddingBoundaries, KnownDigest, testing::ValuesIn(PaddingBoundaryVectors), VectorName);

TEST(MD5Engine, InitThenFinalIsTheDigestOfNothing)
{
    // No MD5Update is made here, not even one of zero bytes, so padding has to work on a context
    // fresh from MD5Init.
    MD5_CTX context;
    MD5Init(&context);
    MD5Digest digest;
    MD5Final(&digest, &context);
    EXPECT_EQ(ToHex(digest), "d41d8cd98f00b204e9800998ecf8427e");
}

// A split is the list of update lengths; the rest of the message goes in a
// last update.
struct Split {
    const char *name;
    std::vector<uint32_t> lengths;
};

// GoogleTest finds this overload by argument type and prints the split's name instead of the raw
// bytes of the struct.
void PrintTo(const Split &value, std::ostream *out)
{
    *out << value.name;
}


class SplitMessage : public testing::TestWithParam<Split> {};

TEST_P(SplitMessage, GivesTheDigestOfOneUpdate)
{
    // 1000 bytes of "a" (md5sum's digest in the vectors) and the 80 digits.
    for (const DigestVector &vector : {PaddingBoundaryVectors[6], Rfc1321Vectors[6]}) {
        const std::string message = MessageOf(vector);
        MD5_CTX context;
        MD5Init(&context);
        uint32_t offset = 0;
        for (uint32_t length : GetParam().lengths) {
            // Capping lets one split serve both messages. With 80 bytes, {64, 128, 64} becomes 64,
            // 16 and 0, and the last update gets 0 bytes as well.
            length = std::min<uint32_t>(length, static_cast<uint32_t>(message.size()) - offset);
            MD5Update(&context, Bytes(message) + offset, length);
            offset += length;
        }
        MD5Update(&context, Bytes(message) + offset, static_cast<uint32_t>(message.size()) - offset);
        MD5Digest digest;
        MD5Final(&digest, &context);
        EXPECT_EQ(ToHex(digest), vector.digest) << vector.name;
    }
}

std::vector<uint32_t> Repeated(uint32_t length, int times)
{
    return std::vector<uint32_t>(static_cast<size_t>(times), length);
}

// What matters is how each length meets the 64-byte buffer. After 3 bytes, an update of 200 fills
// the buffer with 61, hashes two whole blocks from the remaining 139 and leaves 11 waiting. 63 and
// 1 fill it exactly, so the 65 that follow start on an empty buffer.
INSTANTIATE_TEST_SUITE_P(
    Splits, SplitMessage,
    testing::Values(Split{"zero_length_calls", {0, 0, 10, 0, 0, 54, 0}},
                    Split{"single_bytes", Repeated(1, 1000)},
                    Split{"ends_on_block_boundaries", {64, 128, 64}},
                    Split{"long_calls_on_partly_filled_buffer", {3, 200, 61, 130}},
                    Split{"fills_buffer_exactly_then_long", {63, 1, 65}},
                    Split{"odd_lengths", {7, 13, 29, 57, 71, 127}}),
    [](const testing::TestParamInfo<Split> &info) { return std::string(info.param.name); });

TEST(MD5Engine, UpdateOfZeroBytesChangesNothing)
{
    MD5_CTX context;
    MD5Init(&context);
    const std::string start = "partial block";
    MD5Update(&context, Bytes(start), static_cast<uint32_t>(start.size()));
    // The 13 bytes already buffered make this a context with something to lose; the comparison
    // covers count, state and buffer together.
    const MD5_CTX before = context;
    const unsigned char byte = 0x5a;
    MD5Update(&context, &byte, 0);
    EXPECT_EQ(std::memcmp(&before, &context, sizeof context), 0);
}

TEST(MD5Engine, InitResetsWhateverTheStorageHeld)
{
    MD5_CTX context;
    // A field that MD5Init left alone would still show 0xAB, where fresh stack memory might happen
    // to be zero.
    std::memset(&context, 0xAB, sizeof context);
    MD5Init(&context);
    EXPECT_EQ(context.state[0], 0x67452301u);
    EXPECT_EQ(context.state[1], 0xefcdab89u);
    EXPECT_EQ(context.state[2], 0x98badcfeu);
    EXPECT_EQ(context.state[3], 0x10325476u);
    EXPECT_EQ(context.count[0], 0u);
    EXPECT_EQ(context.count[1], 0u);
    for (unsigned char byte : context.buffer)
        EXPECT_EQ(byte, 0);
}

TEST(MD5Engine, FinalClearsTheContextAndWritesExactlySixteenBytes)
{
    MD5_CTX context;
    MD5Init(&context);
    const std::string message = "abc";
    MD5Update(&context, Bytes(message), 3);

    // The digest goes into the middle element, so a write before or after its 16 bytes would spoil
    // a 0xCC in a neighbour.
    MD5Digest guarded[3];
    std::memset(guarded, 0xCC, sizeof guarded);
    MD5Final(&guarded[1], &context);

    EXPECT_EQ(ToHex(guarded[1]), "900150983cd24fb0d6963f7d28e17f72");
    for (const MD5Digest *guard : {&guarded[0], &guarded[2]})
        for (unsigned char byte : guard->bytes)
            EXPECT_EQ(byte, 0xCC);
    const unsigned char *raw = reinterpret_cast<const unsigned char *>(&context);
    EXPECT_TRUE(std::all_of(raw, raw + sizeof context, [](unsigned char b) { return b == 0; }));
}

TEST(MD5Engine, LowCountWordCarriesIntoTheHighWord)
{
    MD5_CTX context;
    MD5Init(&context);
    // The count is in bits: 0xFFFFFFF8 / 8 is 0x1FFFFFFF bytes, which leaves 63 modulo 64. One
    // more byte adds 8 bits, so the low word becomes 0 and the high word goes from 5 to 6.
    context.count[0] = 0xFFFFFFF8; // 63 bytes waiting in the buffer
    context.count[1] = 5;
    std::iota(std::begin(context.buffer), std::end(context.buffer), static_cast<unsigned char>(1));

    // The expected state is worked out on copies before the update, because MD5Transform changes
    // the state it is given. Byte 63 is 0x77 where iota put 64, so the states agree only if the
    // new byte completes the block.
    uint32_t expectedState[4];
    std::memcpy(expectedState, context.state, sizeof expectedState);
    unsigned char block[64];
    std::memcpy(block, context.buffer, 63);
    block[63] = 0x77;
    MD5Transform(expectedState, block);

    MD5Update(&context, &block[63], 1);
    EXPECT_EQ(context.count[0], 0u);
    EXPECT_EQ(context.count[1], 6u);
    EXPECT_EQ(std::memcmp(context.state, expectedState, sizeof expectedState), 0) << "the completed block is hashed";
}

// 2^29 bytes are 2^32 bits: the low word of the count wraps to 0, whether
// they arrive in one update or in many.
TEST(MD5Engine, BitCountWrapsAtTwoToThe29Bytes)
{
    SKIP_UNDER_MEMCHECK("hashes 512 MiB");
    constexpr uint32_t Total = 1u << 29;
    // Total is 128 runs of 4 MiB. Each run adds 2^25 bits, so the carry comes from the last
    // addition; in the single call, the length in bits alone already exceeds 32 bits.
    constexpr uint32_t Run = 0x400000;
    std::vector<unsigned char> zeros(Total, 0);

    MD5_CTX inRuns, inOneCall;
    MD5Init(&inRuns);
    for (uint32_t done = 0; done < Total; done += Run)
        MD5Update(&inRuns, zeros.data() + done, Run);
    MD5Init(&inOneCall);
    MD5Update(&inOneCall, zeros.data(), Total);

    for (MD5_CTX *context : {&inRuns, &inOneCall}) {
        EXPECT_EQ(context->count[0], 0u);
        EXPECT_EQ(context->count[1], 1u);
        MD5Digest digest;
        MD5Final(&digest, context);
        EXPECT_EQ(ToHex(digest), ZeroBytes2Pow29Digest);
    }
}

TEST(MD5Engine, EncodeAndDecodeAreLittleEndian)
{
    const uint32_t words[2] = {0x04030201, 0xddccbbaa};
    unsigned char bytes[8];
    // The length counts bytes, not words: 8 covers both words. The lowest byte goes first, so
    // 0x04030201 is stored as 01 02 03 04.
    Encode(bytes, words, 8);
    const unsigned char expected[8] = {0x01, 0x02, 0x03, 0x04, 0xaa, 0xbb, 0xcc, 0xdd};
    EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);
    uint32_t decoded[2];
    Decode(decoded, bytes, 8);
    EXPECT_EQ(decoded[0], words[0]);
    EXPECT_EQ(decoded[1], words[1]);
}

TEST(DigestsEqual, EqualDigestsAndEverySingleByteDifference)
{
    MD5Digest digest = DigestInOneCall("abc");
    const MD5Digest copy = digest;
    EXPECT_TRUE(DigestsEqual(digest, digest));
    EXPECT_TRUE(DigestsEqual(digest, copy));
    for (int position = 0; position < 16; position++) {
        // The flips change the lowest bit, the highest bit and all eight. XOR with a nonzero value
        // always alters the byte, so each of the 48 variants truly differs, and both argument
        // orders are tried.
        for (unsigned char flip : {0x01, 0x80, 0xFF}) {
            MD5Digest other = copy;
            other.bytes[position] ^= flip;
            EXPECT_FALSE(DigestsEqual(copy, other)) << "byte " << position << " flip " << int(flip);
            EXPECT_FALSE(DigestsEqual(other, copy)) << "byte " << position << " flip " << int(flip);
        }
    }
}

} // namespace
