// The expected digest in whatever form a person pasted it: the 32 hex
// digits alone or anywhere in a line ("MD5 (setup.exe) = ...", "MD5: ...",
// "0x...", a Get-FileHash row, an md5sum line), in groups joined by spaces
// or colons ("c18b9513 7cbd08fe ...", "c1 8b 95 ...", "c1:8b:..."), in
// either case.
#ifndef ZELKO_VERIFY_PASTED_DIGEST_H
#define ZELKO_VERIFY_PASTED_DIGEST_H

#include <string>

// The digest in lower case, or false and why none was taken, in words for
// the person who pasted it: no digest at all, a digest of another kind (by
// its name: SHA-1, SHA-256, ...), too few or too many digits, more than one
// MD5 digest.
bool DigestFromPaste(const std::wstring &text, std::string *digest, std::wstring *why);

#endif
