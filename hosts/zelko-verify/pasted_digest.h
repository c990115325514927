// The expected digest in whatever form a person pasted it: the 32 hex
// digits alone or anywhere in the text ("MD5 (setup.exe) = ...", "MD5: ...",
// "0x...", a Get-FileHash row, an md5sum line), in groups joined by spaces
// or colons ("c18b9513 7cbd08fe ...", "c1 8b 95 ...", "c1:8b:..."), in
// either case.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_PASTED_DIGEST_H
#define ZELKO_HOSTS_ZELKO_VERIFY_PASTED_DIGEST_H

#include <string>

// The digest in lower case, or false and why none was taken, in words for
// the person who pasted it: no digest at all, a digest of another kind (by
// its name: SHA-1, SHA-256, ...), too few or too many digits, more than one
// MD5 digest (the first two shown). The text may be a whole paste of many
// lines: a PowerShell Get-FileHash block, a web page's snippet, a list in
// md5sum's or the tag form, of which the line naming fileName (the last
// part of the file's path; empty when none is chosen) gives the digest.
bool DigestFromPaste(const std::wstring &text, const std::wstring &fileName, std::string *digest, std::wstring *why);

#endif
