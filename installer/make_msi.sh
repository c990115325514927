#!/usr/bin/env bash
# Builds ZELKO's MSI package for one processor from installer/zelko.wxs with
# msitools, reproducibly: the same inputs give the same bytes.
#   ARCH     x86 or x64
#   VERSION  the product's version (the tests build a lower one)
#   BIN      a folder with zelko-verify.exe, zelko-check.exe and ZELKO.dll
#   OUTPUT   the .msi to write
# wixl (0.101) cannot express everything the package needs; the rest is
# added to its output in SQL with msibuild (below, each with its reason).
# Every time in the package is SOURCE_DATE_EPOCH, or when it is unset the
# time of the last commit (outside a git tree, zelko.wxs's own).
# Usage: installer/make_msi.sh ARCH VERSION BIN OUTPUT
set -euo pipefail
[ "$#" -eq 4 ] || { echo "usage: $0 ARCH VERSION BIN OUTPUT" >&2; exit 2; }
arch=$1 version=$2 bin=$3 output=$(realpath -m "$4")
case $arch in x86|x64) ;; *) echo "$0: ARCH is x86 or x64, not $arch" >&2; exit 2 ;; esac
here=$(cd "$(dirname "$0")" && pwd)
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$here" log -1 --format=%ct 2> /dev/null || stat -c %Y "$here/zelko.wxs")}

work=$(mktemp -d "$output.XXXXXX")
trap 'rm -rf "$work"' EXIT
stage=$work/stage
mkdir "$stage"
cp "$bin/zelko-verify.exe" "$bin/zelko-check.exe" "$bin/ZELKO.dll" "$here/README.txt" \
   "$here/../hosts/zelko-verify/icon/zelko-verify.ico" "$stage/"
# CRLF, for Notepad on older Windows.
sed 's/$/\r/' "$here/../LICENSE" > "$stage/LICENSE.txt"
sed -i 's/$/\r/' "$stage/README.txt"
# The cabinet keeps each file's time.
touch -d "@$epoch" "$stage"/*

# uuid_v5 NAME: a name-based UUID (RFC 4122, SHA-1) in ZELKO's namespace,
# so that the codes below follow from what they name.
namespace=5b0c93e2-71d4-4a6f-8e35-0c2f9d8a4b17
uuid_v5() {
  local hash
  hash=$({ printf "$(echo "${namespace//-/}" | sed 's/../\\x&/g')"; printf '%s' "$1"; } | sha1sum | cut -c1-32)
  hash=${hash:0:12}5${hash:13:3}$(printf '%x' $((0x${hash:16:1} & 0x3 | 0x8)))${hash:17:15}
  echo "${hash:0:8}-${hash:8:4}-${hash:12:4}-${hash:16:4}-${hash:20:12}" | tr a-f A-F
}
# A new ProductCode for every version and processor; a new PackageCode
# whenever anything inside changes.
product_code=$(uuid_v5 "ZELKO $version $arch")
package_code=$(uuid_v5 "ZELKO package $version $arch $(cd "$stage" && cat "$here/zelko.wxs" "$here/make_msi.sh" "$here/add_pages.sh" * | sha256sum)")

msi=$work/package.msi
# wixl takes the files' paths relative to where it runs, never absolute.
# It reports what it does not support on standard error and goes on: any
# word there fails the build.
(cd "$work" && wixl --arch "$arch" -D "Arch=$arch" -D "Version=$version" -D "ProductCode=$product_code" \
   -D Stage=stage -o "$msi" "$here/zelko.wxs") 2> "$work/wixl.log" || true
if [ -s "$work/wixl.log" ] || [ ! -f "$msi" ]; then
  cat "$work/wixl.log" >&2
  echo "$0: wixl could not build $output" >&2
  exit 1
fi

sql() { msibuild "$msi" -q "$1"; }
# wixl leaves the database's code page neutral, which allows ASCII text only,
# and stores "…" as UTF-8: 1252, which holds it, makes msibuild store it in
# that code page.
printf '\r\n\r\n1252\t_ForceCodepage\r\n' > "$work/_ForceCodepage.idt"
msibuild "$msi" -i "$work/_ForceCodepage.idt"
# wixl writes HKMU as 4; Windows Installer's HKMU (HKCU or HKLM after
# ALLUSERS) is -1.
sql "UPDATE \`Registry\` SET \`Root\` = -1 WHERE \`Root\` = 4"
# A search for a key's default value has no name; wixl requires one.
sql "UPDATE \`RegLocator\` SET \`Name\` = '' WHERE \`Name\` = '(Default)'"
# wixl knows no component conditions: .md5 becomes ours only when no other
# program owns it (or an older ZELKO does), and PATH is changed only when
# asked, the user's for a per-user install and the machine's otherwise.
# (The choice is found again at uninstall, where the condition is weighed
# too: see ADDTOPATH's searches.)
condition() { sql "UPDATE \`Component\` SET \`Condition\` = '$2' WHERE \`Component\` = '$1'"; }
condition md5_type '(NOT MD5_OWNER OR MD5_OWNER="ZELKO.md5list") AND (NOT MD5_USER_OWNER OR MD5_USER_OWNER="ZELKO.md5list")'
condition user_path 'ADDTOPATH=1 AND NOT ALLUSERS'
condition machine_path 'ADDTOPATH=1 AND ALLUSERS=1'
# wixl knows no Environment table: INSTALLDIR appended to PATH on install
# and that part removed on uninstall ("=-"; "*" for the machine's).
sql "CREATE TABLE \`Environment\` (\`Environment\` CHAR(72) NOT NULL, \`Name\` CHAR(255) NOT NULL LOCALIZABLE,
     \`Value\` CHAR(255) LOCALIZABLE, \`Component_\` CHAR(72) NOT NULL PRIMARY KEY \`Environment\`)"
sql "INSERT INTO \`Environment\` (\`Environment\`, \`Name\`, \`Value\`, \`Component_\`)
     VALUES ('user_path', '=-PATH', '[~];[INSTALLDIR]', 'user_path')"
sql "INSERT INTO \`Environment\` (\`Environment\`, \`Name\`, \`Value\`, \`Component_\`)
     VALUES ('machine_path', '=-*PATH', '[~];[INSTALLDIR]', 'machine_path')"
sql "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('RemoveEnvironmentStrings', 3300)"
sql "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('WriteEnvironmentStrings', 5200)"
# wixl knows no dialogs: the pages of the full UI.
"$here/add_pages.sh" "$msi" "$here/../LICENSE"

# wixl draws the package code at random and stamps the summary with the
# time of the build: both made to follow from the inputs.
template=$(msiinfo suminfo "$msi" | sed -n 's/^Template: //p')
subject=$(msiinfo suminfo "$msi" | sed -n 's/^Subject: //p')
author=$(msiinfo suminfo "$msi" | sed -n 's/^Author: //p')
msibuild "$msi" -s "$subject" "$author" "$template" "{$package_code}"
"$here/set_summary_times.pl" "$msi" "$epoch"
mv "$msi" "$output"
