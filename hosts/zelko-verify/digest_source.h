// Where the expected digest comes from when the user has not typed one: a
// check list in the file's own folder.
#ifndef ZELKO_VERIFY_DIGEST_SOURCE_H
#define ZELKO_VERIFY_DIGEST_SOURCE_H

#include <string>

// The digest that a check list beside the file gives for it: first
// "<file>.md5", which may also hold the digest alone or one entry of any
// name; then the other lists of the folder ("*.md5", "MD5SUMS",
// "md5sums.txt" and the like, md5sum's or the BSD tag form) whose entry
// names the file. listPath says which list it came from.
bool DigestFromListBeside(const std::wstring &filePath, std::string *digest, std::wstring *listPath);

#endif
