// Where the expected digest comes from when the user has not typed one: a
// check list in the file's own folder.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_DIGEST_SOURCE_H
#define ZELKO_HOSTS_ZELKO_VERIFY_DIGEST_SOURCE_H

#include <string>
#include <vector>

struct ListedDigest {
    std::string digest;    // lower case
    std::wstring listPath; // the list that gives it
};

// Every digest that the check lists beside the file give for it, in this
// order: "<file>.md5", which may also hold the digest alone or one entry
// of any name; then the other lists of the folder ("*.md5", "MD5SUMS",
// "md5sums.txt" and the like, md5sum's or the BSD tag form) whose entry
// names the file. Lists may disagree: the caller shows them all.
std::vector<ListedDigest> DigestsFromListsBeside(const std::wstring &filePath);

#endif
