// MD5Update over a split of the message that the input chooses, against
// OpenSSL's MD5 of the whole message. The first input byte tells how many
// split lengths follow (each two bytes, little-endian); the rest is the
// message, fed in runs of those lengths, round and round (when they are all
// zero, the message follows them in one run).
#include <openssl/evp.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "md5/md5.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t splitCount = data[0] % 16;
    if (size < 1 + 2 * splitCount)
        return 0;
    std::vector<uint32_t> lengths;
    for (size_t i = 0; i < splitCount; i++)
        lengths.push_back(static_cast<uint32_t>(data[1 + 2 * i] | data[2 + 2 * i] << 8) % 300);
    const uint8_t *message = data + 1 + 2 * splitCount;
    const size_t messageSize = size - 1 - 2 * splitCount;

    uint32_t splitTotal = 0;
    for (uint32_t length : lengths)
        splitTotal += length;

    MD5_CTX context;
    MD5Init(&context);
    size_t offset = 0;
    if (splitTotal == 0) {
        for (uint32_t length : lengths)
            MD5Update(&context, message, length); // zero-length runs
    } else {
        for (size_t run = 0; offset < messageSize; run++) {
            size_t length = lengths[run % lengths.size()];
            if (length > messageSize - offset)
                length = messageSize - offset;
            MD5Update(&context, message + offset, static_cast<uint32_t>(length));
            offset += length;
        }
    }
    MD5Update(&context, message + offset, static_cast<uint32_t>(messageSize - offset));
    MD5Digest ours;
    MD5Final(&ours, &context);

    unsigned char theirs[EVP_MAX_MD_SIZE];
    unsigned int theirLength = 0;
    EVP_Digest(message, messageSize, theirs, &theirLength, EVP_md5(), nullptr);
    if (theirLength != 16 || memcmp(ours.bytes, theirs, 16) != 0)
        abort();
    return 0;
}
