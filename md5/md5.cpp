// MD5Init, MD5Update, MD5Final and DigestsEqual, as in RFC 1321's reference
// code: whole blocks are hashed straight from the caller's input, only a
// partial block waits in the context's buffer.
#include "md5.h"
#include "md5_transform.h"

namespace {

const unsigned char PADDING[64] = {0x80};

void CopyBytes(unsigned char *output, const unsigned char *input, uint32_t len)
{
    __builtin_memcpy(output, input, len);
}

} // namespace

void MD5Init(MD5_CTX *context)
{
    ClearBytes(context, sizeof *context);
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
}

void MD5Update(MD5_CTX *context, const unsigned char *input, uint32_t inputLen)
{
    uint32_t index = (context->count[0] >> 3) & 0x3F;

    // count grows by 8 * inputLen, modulo 2^64.
    if ((context->count[0] += inputLen << 3) < (inputLen << 3))
        context->count[1]++;
    context->count[1] += inputLen >> 29;

    const uint32_t partLen = 64 - index;
    uint32_t i;
    if (inputLen >= partLen) {
        CopyBytes(&context->buffer[index], input, partLen);
        MD5Transform(context->state, context->buffer);
        // Every whole block that follows, straight from the input.
        const uint32_t wholeBlocks = (inputLen - partLen) / 64;
        MD5TransformBlocks(context->state, &input[partLen], wholeBlocks);
        i = partLen + 64 * wholeBlocks;
        index = 0;
    } else {
        i = 0;
    }
    CopyBytes(&context->buffer[index], &input[i], inputLen - i);
}

void MD5Final(MD5Digest *digest, MD5_CTX *context)
{
    unsigned char bits[8];
    Encode(bits, context->count, 8);

    const uint32_t index = (context->count[0] >> 3) & 0x3f;
    const uint32_t padLen = (index < 56) ? (56 - index) : (120 - index);
    MD5Update(context, PADDING, padLen);
    MD5Update(context, bits, 8);

    Encode(digest->bytes, context->state, 16);
    ClearBytes(context, sizeof *context);
}

bool DigestsEqual(const MD5Digest &first, const MD5Digest &second)
{
    uint32_t firstWords[4], secondWords[4];
    Decode(firstWords, first.bytes, 16);
    Decode(secondWords, second.bytes, 16);
    for (int i = 0; i < 4; i++) {
        if (firstWords[i] != secondWords[i])
            return false;
    }
    return true;
}
