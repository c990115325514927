#!/usr/bin/env bash
# A randomized run beside md5sum -c: a seeded generator writes thousands of
# check lists that mix both line forms, "*", escapes, blank and "#" lines,
# CR line ends, bad digests, odd names, missing, damaged and folder entries;
# md5sum and zelko-check check them in batches under the same options, and
# any difference fails the test with the seed, the options and the list.
# Usage: tests/tool/random_lists.sh TOOL [TOOL-ARGUMENT...]
#   ZELKO_SEED=N repeats a run; ZELKO_LISTS=N sets how many lists.
set -euo pipefail
source "$(dirname "$0")/harness.sh"
export LC_ALL=C.UTF-8

seed=${ZELKO_SEED:-$(date +%s%N | cut -c1-18)}
seed=$((seed % 2147483647))
# Each start of wine costs more than a native one; one batch holds many lists.
if [ "$windows" = 1 ]; then lists=${ZELKO_LISTS:-1000}; else lists=${ZELKO_LISTS:-4000}; fi
batch=500
echo "seed $seed, $lists lists"

# The names that files may have: Windows holds fewer of them.
names=(plain.txt 'with space' ' leading blank' 'trailing#hash' café.txt файл.txt 日本.txt
       'it'"'"'s' '#hash first' sub/nested.txt 'a(b)c' 'x)y' 'MD5 (tricky)' -dash)
if [ "$windows" = 0 ]; then
  names+=('back\slash' $'new\nline' $'carriage\rreturn' $'tab\there' '*star' 'trailing blank '
          'ends in backslash\' $'bad byte \xff')
fi
mkdir sub folder
: > entries
for i in "${!names[@]}"; do
  name=${names[$i]}
  case $((i % 5)) in
    3) ;;                                              # missing
    *) printf 'content %d\n' "$i" > "$name" ;;
  esac
  # The listed digest: the file's own, another content's (damaged), or
  # that of a file that was never written.
  good=$(printf 'content %d\n' "$i" | md5sum | cut -c1-32)
  bad=$(printf 'other %d\n' "$i" | md5sum | cut -c1-32)
  printf '%s\001%s\001%s\0' "$good" "$bad" "$name" >> entries
done
printf 'd41d8cd98f00b204e9800998ecf8427e\00100000000000000000000000000000000\001folder\0' >> entries

# One awk run writes every list from the entries: the good digest, a bad
# one and the name, NUL-separated.
awk -v seed="$seed" -v lists="$lists" -v RS='\0' -F '\001' '
  { good[n] = $1; bad[n] = $2; name[n] = $3; n++ }
  function pick(k) { return int(rand() * k) }
  function escaped(s) { gsub(/\\/, "\\\\", s); gsub(/\n/, "\\n", s); gsub(/\r/, "\\r", s); return s }
  function digest(i,   r, x) {
    r = pick(10)
    x = good[i]
    if (r < 6) return x
    if (r == 6) return toupper(x)
    if (r == 7) return bad[i]
    if (r == 8) return substr(x, 2)
    return substr(x, 1, 31) "g"
  }
  function entry(   i, nm, dg, esc, f, lead) {
    i = pick(n); nm = name[i]; dg = digest(i)
    esc = ""
    if (nm ~ /[\\\n\r]/ ? pick(5) > 0 : pick(8) == 0) { esc = "\\"; nm = escaped(nm) }
    if (pick(12) == 0) nm = nm "\\q"
    lead = substr("  \t ", 1, pick(12) == 0 ? 1 + pick(3) : 0)
    f = pick(8)
    if (f < 3) return lead esc dg "  " nm
    if (f == 3) return lead esc dg " *" nm
    if (f == 4) return lead esc dg " " nm
    if (f == 5) return lead esc "MD5 (" nm ") = " dg
    if (f == 6) return lead esc "MD5(" nm ")= " dg
    return lead esc "MD5 (" nm ")=" dg
  }
  function line(   r) {
    r = pick(20)
    if (r == 0) return ""
    if (r == 1) return "# " name[pick(n)]
    if (r == 2) return "not a checksum line"
    if (r == 3) return entry() "\r"
    return entry()
  }
  END {
    srand(seed)
    for (l = 0; l < lists; l++) {
      file = "l" l; text = ""
      lines = pick(7)
      for (k = 0; k < lines; k++) text = text line() "\n"
      if (lines > 0 && pick(6) == 0) text = substr(text, 1, length(text) - 1)
      printf "%s", text > file
      close(file)
    }
  }' entries

option_sets=('' --quiet --status --strict --warn --ignore-missing '--quiet --strict' '-w --ignore-missing')
# The tool's output must not depend on how many files it verifies at once.
job_counts=(1 3 8)
compare() { # options, lists...: 0 when md5sum and the tool agree
  local options=$1; shift
  local expected=0 actual=0
  # shellcheck disable=SC2086 # the options are words
  md5sum -c $options "$@" < /dev/null > expected.out 2> expected.err || expected=$?
  # shellcheck disable=SC2086
  "${tool[@]}" -c $options -j "$jobs" "$@" < /dev/null > actual.raw 2> actual.rawerr || actual=$?
  sed 's/^md5sum:/zelko-check:/' expected.err > expected.tool.err
  sed 's/\r$//' actual.raw > actual.out
  sed 's/\r$//' actual.rawerr > actual.err
  [ "$expected" -eq "$actual" ] && cmp -s expected.out actual.out && cmp -s expected.tool.err actual.err
}

for ((first = 0; first < lists; first += batch)); do
  options=${option_sets[$(( (first / batch + seed) % ${#option_sets[@]} ))]}
  jobs=${job_counts[$(( (first / batch) % ${#job_counts[@]} ))]}
  batch_lists=()
  for ((l = first; l < first + batch && l < lists; l++)); do batch_lists+=("l$l"); done
  if compare "$options" "${batch_lists[@]}"; then
    pass "lists $first to $((l - 1)) with options '$options', $jobs jobs"
    continue
  fi
  fail "seed $seed, options '$options', $jobs jobs, lists $first to $((l - 1))"
  diff expected.out actual.out | head -20 || true
  diff expected.tool.err actual.err | head -20 || true
  # Show the first list that differs on its own, if one does.
  for list in "${batch_lists[@]}"; do
    if ! compare "$options" "$list"; then
      echo "list $list:"
      cat -A "$list"
      diff expected.out actual.out || true
      diff expected.tool.err actual.err || true
      break
    fi
  done
done

finish
