#include "quoting.h"

#include <string.h>

#include "host_platform.h"

namespace {

// The letter of the C escape for a control character, or 0.
char EscapeLetter(char c)
{
    switch (c) {
    case '\a': return 'a';
    case '\b': return 'b';
    case '\f': return 'f';
    case '\n': return 'n';
    case '\r': return 'r';
    case '\t': return 't';
    case '\v': return 'v';
    default: return 0;
    }
}

// The byte's three octal digits, as an escape writes them.
std::string OctalDigits(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    return {static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + ((byte >> 3) & 7)),
            static_cast<char>('0' + (byte & 7))};
}

// A shell's own characters, besides the blank, the apostrophe and the
// controls (never a NUL, which strchr would find).
bool IsShellSpecial(char c)
{
    return c != '\0' && strchr("!\"$&()*;<=>?[\\^`|", c) != nullptr;
}

// Characters a shell would read as its own; ':' is quoted too, because
// diagnostics use it to separate the name from the message.
bool NeedsQuotes(const std::string &name)
{
    if (name.empty())
        return true;
    for (size_t i = 0; i < name.size();) {
        const char c = name[i];
        if (c == ':' || c == ' ' || c == '\'' || EscapeLetter(c) != 0 || IsShellSpecial(c))
            return true;
        if ((c == '#' || c == '~') && i == 0)
            return true;
        if ((c == '{' || c == '}') && name.size() == 1)
            return true;
        bool printable = true;
        const size_t length = CharacterLength(name, i, &printable);
        if (!printable)
            return true;
        i += length;
    }
    return false;
}

} // namespace

std::string ResultName(const std::string &name)
{
    if (name.find('\n') == std::string::npos)
        return name;
    std::string escaped = "\\";
    for (char c : name) {
        if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else if (c == '\\')
            escaped += "\\\\";
        else
            escaped += c;
    }
    return escaped;
}

std::string TerminalName(const std::string &name)
{
    std::string shown;
    bool escaped = false;
    for (size_t i = 0; i < name.size();) {
        bool printable = true;
        const size_t length = CharacterLength(name, i, &printable);
        if (printable && EscapeLetter(name[i]) == 0) {
            shown += name[i] == '\\' ? "\\\\" : name.substr(i, length);
        } else if (EscapeLetter(name[i]) != 0) {
            shown += std::string("\\") + EscapeLetter(name[i]);
            escaped = true;
        } else {
            for (size_t j = i; j < i + length; j++)
                shown += "\\" + OctalDigits(name[j]);
            escaped = true;
        }
        i += length;
    }
    return escaped ? shown : name;
}

namespace {

// The name inside single quotes, what cannot stand there in $'...' parts.
// `inEscapes` is whether the text starts inside such a part; at the end it
// tells whether the text ended in one.
std::string ShellQuoted(const std::string &name, bool *inEscapes, bool *sawApostrophe, bool *doubleQuotesWillDo)
{
    std::string quoted = "'";
    auto escape = [&](const std::string &text) {
        if (!*inEscapes)
            quoted += "'$'";
        *inEscapes = true;
        quoted += "\\" + text;
    };
    auto plain = [&](const std::string &text) {
        if (*inEscapes)
            quoted += "''";
        *inEscapes = false;
        quoted += text;
    };
    for (size_t i = 0; i < name.size();) {
        const char c = name[i];
        bool printable = true;
        const size_t length = EscapeLetter(c) != 0 ? 1 : CharacterLength(name, i, &printable);
        if (EscapeLetter(c) != 0) {
            escape(std::string(1, EscapeLetter(c)));
            *doubleQuotesWillDo = false;
        } else if (!printable) {
            for (size_t j = i; j < i + length; j++)
                escape(OctalDigits(name[j]));
            *doubleQuotesWillDo = false;
        } else if (c == '\'') {
            // Closes the quotes, an escaped apostrophe, opens them again.
            quoted += "'\\''";
            *inEscapes = false;
            *sawApostrophe = true;
        } else {
            plain(name.substr(i, length));
            // Double quotes would let these through to the shell.
            const bool special = IsShellSpecial(c) || ((c == '#' || c == '~') && i != 0) ||
                                 ((c == '{' || c == '}') && name.size() != 1);
            if (length == 1 && special)
                *doubleQuotesWillDo = false;
        }
        i += length;
    }
    return quoted + "'";
}

} // namespace

std::string QuotedName(const std::string &name)
{
    if (!NeedsQuotes(name))
        return name;
    bool inEscapes = false, sawApostrophe = false, doubleQuotesWillDo = true;
    const std::string quoted = ShellQuoted(name, &inEscapes, &sawApostrophe, &doubleQuotesWillDo);
    if (!sawApostrophe)
        return quoted;
    if (doubleQuotesWillDo)
        return "\"" + name + "\"";
    // md5sum writes such a name a second time, starting in the state the
    // first writing ended in: after a final $'...' part, a '' before the
    // first plain character, or no $' before a first escape.
    return ShellQuoted(name, &inEscapes, &sawApostrophe, &doubleQuotesWillDo);
}
