/*
 * Turns the command line into an Options record, or answers it at once with help, the version or a
 * usage message. One table of options feeds both the parser and the help text, so an entry added
 * there reaches both, but it takes effect only once Apply has a case for its key. ParseOptions
 * walks the arguments once, finds each option by long name or letter and hands its key and value
 * to Apply; any result but Parsed::Run stops the walk. Combinations are judged after the walk,
 * when the order in which options were written no longer hides any of them.
 */
#include "options.h"

#include <stdlib.h>
#include <string.h>

#include "output.h"
#include "quoting.h"
#include <zelko/zelko.h>

namespace {

const char Version[] = ZELKO_VERSION_STRING;

// Options without a short form have keys above the characters.
enum Key {
    Binary = 'b', Check = 'c', Jobs = 'j', Text = 't', Warn = 'w', Zero = 'z',
    // 256 lies above every unsigned char value, so none of these keys, 256 to 265, can equal a
    // letter's key in Apply's switch.
    IgnoreMissing = 256, Quiet, Status, Strict, Tag, Progress, NoProgress, Library, Help, VersionKey,
};

// zelko-check's options, from which the parser and --help's list are
// made. md5sum's own options come first, in the order of its parser, so
// that the possibilities of an ambiguous abbreviation come in its order;
// those that only write digests are refused and not shown.
struct OptionEntry {
    const char *name;
    char letter;            // the short form, or 0
    // Not for --help alone: the parser demands a value when this is set and refuses "=value" when
    // it is null.
    const char *argument;   // its argument's name in --help, or null for none
    int key;
    const char *help;       // lines of --help's text, or null when not shown
};

const OptionEntry OptionTable[] = {
    {"check", 'c', nullptr, Check, "read digests and paths from the LISTs and check them"},
    {"ignore-missing", 0, nullptr, IgnoreMissing, "don't fail or report status for missing files"},
    {"quiet", 0, nullptr, Quiet, "don't print OK for each file that is verified"},
    {"status", 0, nullptr, Status, "print nothing; the exit status tells the result"},
    {"warn", 'w', nullptr, Warn, "warn about improperly formatted list lines"},
    {"strict", 0, nullptr, Strict, "exit non-zero for improperly formatted list lines"},
    {"tag", 0, nullptr, Tag, nullptr},
    {"zero", 'z', nullptr, Zero, nullptr},
    {"binary", 'b', nullptr, Binary, nullptr},
    {"text", 't', nullptr, Text, nullptr},
    {"jobs", 'j', "N", Jobs,
     "verify up to N files at the same time (default: one per\n"
     "processor it may run on, at most 8; -j 1 for a\n"
     "spinning disk)"},
    {"progress", 0, nullptr, Progress, "draw a progress bar on standard error"},
    {"no-progress", 0, nullptr, NoProgress, "don't (the default when standard error is no terminal)"},
    {"library", 0, "PATH", Library,
     "the ZELKO library to use (default: the one installed\n"
     "with this program)"},
    {"help", 0, nullptr, Help, "show this help and exit"},
    {"version", 0, nullptr, VersionKey, "show the version and exit"},
};
// An int, since FindLongOption answers with an index into the table or -1.
constexpr int OptionCount = static_cast<int>(sizeof OptionTable / sizeof OptionTable[0]);
// Apply reads at most two digits, so a limit above 99 would also need that length test changed.
constexpr unsigned MostJobs = 64;
// Where --help's descriptions start.
constexpr size_t HelpColumn = 23;

// --help's list of options, one entry of the table after another.
std::string OptionList()
{
    std::string list;
    for (const OptionEntry &option : OptionTable) {
        if (option.help == nullptr)
            continue;
        // Both forms are six characters wide ("  -c, " or six spaces), which lines up the long
        // names.
        std::string line = option.letter != 0 ? std::string("  -") + option.letter + ", " : std::string(6, ' ');
        line += std::string("--") + option.name;
        if (option.argument != nullptr)
            line += std::string(option.letter != 0 ? "=" : " ") + option.argument;
        for (const char *text = option.help; *text != '\0';) {
            const char *end = strchr(text, '\n');
            const size_t length = end != nullptr ? static_cast<size_t>(end - text) : strlen(text);
            // Pads to the help column, or adds one space when the name already reaches it. After
            // the first pass the line is empty, so continuation lines become 23 spaces and their
            // text.
            line.resize(line.size() < HelpColumn ? HelpColumn : line.size() + 1, ' ');
            list += line + std::string(text, length) + "\n";
            line.clear();
            // Steps over the newline too; after the last line it lands on the terminating zero,
            // which ends the loop.
            text += length + (end != nullptr ? 1 : 0);
        }
    }
    return list;
}

void PrintHelp()
{
    const std::string tool = ToolName;
    Print("Usage: " + tool + " [OPTION]... FILE DIGEST\n"
          "  or:  " + tool + " [OPTION]... -c [LIST]...\n"
           "Verify that files have the MD5 digests they should have, through the ZELKO\n"
           "library.\n"
           "\n"
           "With FILE and DIGEST, check one file against 32 hexadecimal digits.\n"
           "With -c, check every file of each LIST as md5sum -c does; LISTs are what\n"
           "md5sum and md5sum --tag write. Paths in a list are relative to the working\n"
           "directory. With no LIST, or when LIST is -, read standard input; a - in a\n"
           "LIST reads standard input on from where it stands.\n"
           "\n" +
          OptionList() +
          "The last of --quiet, --status and --warn counts.\n"
           "\n"
           "Unlike md5sum, devices and pipes (standard input among them) are reported as\n"
           "FAILED open or read: the library verifies files on disk only. A UTF-8\n"
           "byte-order mark at the start of a list is skipped.\n"
           "\n"
           "Exit status: 0 when every file is OK, 1 when any failed or could not be read\n"
           "and for usage errors. Ctrl-C ends the tool by SIGINT (130 on Windows) once\n"
           "the files in progress are reported as interrupted.\n");
}

// Finds a long option by its name or an abbreviation of it; -1 with the
// message when there is none or more than one.
int FindLongOption(const std::string &written, const std::string &name, std::string *message)
{
    std::vector<int> matches;
    for (int i = 0; i < OptionCount; i++) {
        const std::string candidate = OptionTable[i].name;
        // An exact name wins at once, even if an earlier entry already matched it as an
        // abbreviation.
        if (candidate == name)
            return i;
        // A prefix match: "--sta" finds status alone, while "--st" finds status and strict and is
        // ambiguous. An empty name, as in "--=x", matches every entry and so is ambiguous too.
        if (candidate.compare(0, name.size(), name) == 0)
            matches.push_back(i);
    }
    if (matches.size() == 1)
        return matches[0];
    if (matches.empty()) {
        *message = "unrecognized option '" + written + "'";
    } else {
        *message = "option '" + written + "' is ambiguous; possibilities:";
        for (int i : matches)
            *message += std::string(" '--") + OptionTable[i].name + "'";
    }
    return -1;
}

const OptionEntry *ShortOption(char letter)
{
    for (const OptionEntry &option : OptionTable) {
        // Entries without a short form hold 0 here, which must not count as a letter.
        if (option.letter != 0 && option.letter == letter)
            return &option;
    }
    return nullptr;
}

// Prints the message and md5sum's hint.
Parsed UsageError(const std::string &message)
{
    Report(message + "\nTry '" + ToolName + " --help' for more information.");
    return Parsed::Wrong;
}

// Applies one option; Run to go on.
Parsed Apply(int key, const std::string &argument, Options *options, int *binary, bool *tag, bool *zero)
{
    // The binary, tag and zero results stay outside Options because they serve only the refusals
    // at the end of ParseOptions.
    switch (key) {
    case Check: options->check = true; break;
    case IgnoreMissing: options->ignoreMissing = true; break;
    // The last of --quiet, --status and --warn wins.
    case Quiet: options->quiet = true; options->status = options->warn = false; break;
    case Status: options->status = true; options->quiet = options->warn = false; break;
    // Clearing the other two also affects the later checks: "--warn --quiet" without --check is
    // not refused for --warn, since warn is false again by then.
    case Warn: options->warn = true; options->quiet = options->status = false; break;
    case Strict: options->strict = true; break;
    case Binary: *binary = 1; break;
    case Text: *binary = 0; break;
    // Setting binary here makes order matter: "--text --tag" passes the --text refusal and meets
    // the general --tag one, while "--tag --text" ends with binary at 0 and gets the first.
    case Tag: *tag = true; *binary = 1; break;
    case Zero: *zero = true; break;
    case Progress: options->progress = 1; break;
    case NoProgress: options->progress = 0; break;
    case Library: options->library = argument; break;
    case Jobs: {
        // Two digits at most keep std::stoul from overflowing, and the digit test rules out the
        // signs and blanks it would accept: "07" gives 7, "+4" and "064" are refused.
        const bool digits = !argument.empty() && argument.size() <= 2 &&
                            argument.find_first_not_of("0123456789") == std::string::npos;
        // Anything malformed becomes 0 and fails the range test below. Zero can't be asked for,
        // because Run takes options.jobs of 0 to mean the default number.
        const unsigned jobs = digits ? static_cast<unsigned>(std::stoul(argument)) : 0;
        if (jobs == 0 || jobs > MostJobs)
            return UsageError("invalid number of jobs: '" + argument + "' (1 to " + std::to_string(MostJobs) + ")");
        options->jobs = jobs;
        break;
    }
    // Printed during the walk, so what follows is not looked at: "--help --bogus" shows the help,
    // "--bogus --help" is a usage error.
    case Help: PrintHelp(); return Parsed::Finished;
    case VersionKey: Print(std::string(ToolName) + " (ZELKO) " + Version + "\n"); return Parsed::Finished;
    }
    return Parsed::Run;
}

} // namespace

// Fills *options as it goes, so after a result other than Parsed::Run it may be partly set;
// RunTool uses it only after Run.
Parsed ParseOptions(const std::vector<std::string> &arguments, Options *options)
{
    int binary = -1; // -1 when neither --binary nor --text
    bool tag = false, zero = false;
    // As getopt_long: with POSIXLY_CORRECT set, the first operand ends the
    // options.
    const bool operandEndsOptions = getenv("POSIXLY_CORRECT") != nullptr;
    for (size_t i = 0; i < arguments.size(); i++) {
        const std::string &argument = arguments[i];
        if (argument == "--") {
            // Everything after "--" is an operand, even with a leading dash; when "--" comes last
            // the range is empty.
            options->operands.insert(options->operands.end(), arguments.begin() + i + 1, arguments.end());
            break;
        }
        // A lone "-" is an operand, standing for standard input, and so is an empty argument.
        if (argument.size() < 2 || argument[0] != '-') {
            if (operandEndsOptions) {
                options->operands.insert(options->operands.end(), arguments.begin() + i, arguments.end());
                break;
            }
            // Options may still follow an operand, so "LIST -c" means the same as "-c LIST".
            options->operands.push_back(argument);
            continue;
        }
        Parsed parsed = Parsed::Run;
        if (argument[1] == '-') {
            const size_t equals = argument.find('=');
            // For "--jobs=4" the sign is at index 6, so the name is the 4 characters from index 2.
            // Only the first "=" splits, leaving later ones in the value.
            const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            std::string message;
            const int found = FindLongOption(argument, name, &message);
            if (found < 0)
                return UsageError(message);
            const OptionEntry &option = OptionTable[found];
            std::string value;
            if (equals != std::string::npos) {
                if (option.argument == nullptr)
                    return UsageError(std::string("option '--") + option.name + "' doesn't allow an argument");
                // May be empty: "--library=" then selects the default library in Run, while
                // "--jobs=" is refused by Apply.
                value = argument.substr(equals + 1);
            } else if (option.argument != nullptr) {
                if (i + 1 == arguments.size())
                    return UsageError(std::string("option '--") + option.name + "' requires an argument");
                // The next argument is taken whatever it looks like, and moving i keeps the loop
                // from reading it again as an option or operand.
                value = arguments[++i];
            }
            parsed = Apply(option.key, value, options, &binary, &tag, &zero);
        } else {
            // Letters can share one dash: "-cj4" applies c, then j with the value "4". A result
            // other than Run ends the cluster early.
            for (size_t at = 1; at < argument.size() && parsed == Parsed::Run; at++) {
                const char letter = argument[at];
                const OptionEntry *known = ShortOption(letter);
                if (known == nullptr)
                    return UsageError(std::string("invalid option -- '") + letter + "'");
                std::string value;
                if (known->argument != nullptr) {
                    // The rest of the cluster, or the next argument.
                    if (at + 1 < argument.size())
                        value = argument.substr(at + 1);
                    else if (i + 1 < arguments.size())
                        value = arguments[++i];
                    else
                        return UsageError(std::string("option requires an argument -- '") + letter + "'");
                    // The value used up the rest of the cluster, so its characters must not be
                    // read as letters.
                    at = argument.size();
                }
                parsed = Apply(known->key, value, options, &binary, &tag, &zero);
            }
        }
        if (parsed != Parsed::Run)
            return parsed;
    }

    // md5sum's refusals in its order and words. The tool verifies in both of
    // its modes, so the options that only write digests are refused in both.
    if (tag && binary == 0)
        return UsageError("--tag does not support --text mode");
    if (zero)
        return UsageError("the --zero option is not supported when verifying checksums");
    if (tag)
        return UsageError("the --tag option is meaningless when verifying checksums");
    if (binary >= 0)
        return UsageError("the --binary and --text options are meaningless when verifying checksums");
    // With --check any number of operands will do, none meaning standard input.
    if (!options->check) {
        if (options->ignoreMissing)
            return UsageError("the --ignore-missing option is meaningful only when verifying checksums");
        if (options->warn)
            return UsageError("the --warn option is meaningful only when verifying checksums");
        if (options->strict)
            return UsageError("the --strict option is meaningful only when verifying checksums");
        // Run reads operands[0] and operands[1] without checking, and so does the digest test
        // below; both rely on exactly two being here.
        if (options->operands.size() != 2)
            return UsageError(options->operands.empty() ? "missing FILE and DIGEST, or -c LIST"
                                                        : "expected FILE and DIGEST, or -c LIST");
        if (!ZelkoIsDigestText(options->operands[1].c_str()))
            return UsageError(QuotedName(options->operands[1]) +
                              " is not an MD5 digest: expected 32 hexadecimal digits");
    }
    return Parsed::Run;
}
