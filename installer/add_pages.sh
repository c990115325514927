#!/usr/bin/env bash
# Adds to an MSI package built by make_msi.sh the pages that a person sees
# when opening it (full UI): wixl (0.101) writes no Dialog table, and a
# package without one installs with no window at all. /qn and /qb show
# none of these pages.
#   welcome      what ZELKO is, where it goes, the license; Install, Cancel
#                (also when opened again once installed: ZELKO is removed
#                in Apps & features or with msiexec /x, which sets
#                REMOVE=ALL and skips this page)
#   progress     installing or removing: the action under way and a bar
#                (it stays up while the installation runs: modeless)
#   finish       installed, with "Launch ZELKO Verify" ticked; or removed
#   cancelled    cancelled by the person, nothing changed
#   failed       ended by an error, nothing changed
# The tables follow Windows Installer's schemas (Dialog, Control,
# ControlEvent, ControlCondition, EventMapping, TextStyle, CheckBox); sizes
# are in installer units, a twelfth of the dialog font's height.
# Usage: installer/add_pages.sh PACKAGE.msi LICENSE
set -euo pipefail
[ "$#" -eq 2 ] || { echo "usage: $0 PACKAGE.msi LICENSE" >&2; exit 2; }
msi=$1 license=$2

sql() { msibuild "$msi" -q "$1"; }
# insert TABLE COLUMN=VALUE...: one row; columns left out or empty are
# null. A value of digits is a number, but in the columns of text that may
# hold digits alone. Values hold no "'" (msitools' SQL has no way to write
# one: ’ serves).
insert() {
  local table=$1 columns= values= pair column value
  shift
  for pair in "$@"; do
    column=${pair%%=*} value=${pair#*=}
    [ -n "$value" ] || continue
    columns="$columns, \`$column\`"
    case $column:$value in
      Condition:* | Value:* | Argument:* | Text:* | *:*[!0-9-]*) values="$values, '$value'" ;;
      *) values="$values, $value" ;;
    esac
  done
  sql "INSERT INTO \`$table\` (${columns#, }) VALUES (${values#, })"
}

sql "CREATE TABLE \`TextStyle\` (\`TextStyle\` CHAR(72) NOT NULL, \`FaceName\` CHAR(32) NOT NULL,
     \`Size\` SHORT NOT NULL, \`Color\` LONG, \`StyleBits\` SHORT PRIMARY KEY \`TextStyle\`)"
sql "CREATE TABLE \`Dialog\` (\`Dialog\` CHAR(72) NOT NULL, \`HCentering\` SHORT NOT NULL,
     \`VCentering\` SHORT NOT NULL, \`Width\` SHORT NOT NULL, \`Height\` SHORT NOT NULL, \`Attributes\` LONG,
     \`Title\` CHAR(128) LOCALIZABLE, \`Control_First\` CHAR(50) NOT NULL, \`Control_Default\` CHAR(50),
     \`Control_Cancel\` CHAR(50) PRIMARY KEY \`Dialog\`)"
sql "CREATE TABLE \`Control\` (\`Dialog_\` CHAR(72) NOT NULL, \`Control\` CHAR(50) NOT NULL,
     \`Type\` CHAR(20) NOT NULL, \`X\` SHORT NOT NULL, \`Y\` SHORT NOT NULL, \`Width\` SHORT NOT NULL,
     \`Height\` SHORT NOT NULL, \`Attributes\` LONG, \`Property\` CHAR(72), \`Text\` LONGCHAR LOCALIZABLE,
     \`Control_Next\` CHAR(50), \`Help\` CHAR(50) LOCALIZABLE PRIMARY KEY \`Dialog_\`, \`Control\`)"
sql "CREATE TABLE \`ControlEvent\` (\`Dialog_\` CHAR(72) NOT NULL, \`Control_\` CHAR(50) NOT NULL,
     \`Event\` CHAR(50) NOT NULL, \`Argument\` CHAR(255) NOT NULL, \`Condition\` CHAR(255), \`Ordering\` SHORT
     PRIMARY KEY \`Dialog_\`, \`Control_\`, \`Event\`, \`Argument\`, \`Condition\`)"
sql "CREATE TABLE \`ControlCondition\` (\`Dialog_\` CHAR(72) NOT NULL, \`Control_\` CHAR(50) NOT NULL,
     \`Action\` CHAR(50) NOT NULL, \`Condition\` CHAR(255) NOT NULL
     PRIMARY KEY \`Dialog_\`, \`Control_\`, \`Action\`, \`Condition\`)"
sql "CREATE TABLE \`EventMapping\` (\`Dialog_\` CHAR(72) NOT NULL, \`Control_\` CHAR(50) NOT NULL,
     \`Event\` CHAR(50) NOT NULL, \`Attribute\` CHAR(50) NOT NULL
     PRIMARY KEY \`Dialog_\`, \`Control_\`, \`Event\`)"
sql "CREATE TABLE \`CheckBox\` (\`Property\` CHAR(72) NOT NULL, \`Value\` CHAR(64) PRIMARY KEY \`Property\`)"

# The dialog font (8-point Tahoma, as Windows Installer's own dialogs) and
# the pages' headings.
insert TextStyle TextStyle=body FaceName=Tahoma Size=8 StyleBits=0
insert TextStyle TextStyle=heading FaceName=Tahoma Size=12 StyleBits=1
insert Property Property=DefaultUIFont Value=body
# Ticked until the person unticks it.
insert Property Property=LAUNCH_VERIFY Value=1

# Control attributes: visible 1, enabled 2, sunken 4; a bar of blocks
# 65536; text with no mnemonics (a "&" shown as it is) 131072. A text not
# enabled is greyed.
visible=1 enabled=3 sunken=7 blocks=65537 plain_text=131075 hidden_text=131074
width=370 height=270
# page NAME ATTRIBUTES FIRST [DEFAULT CANCEL]: a page of the standard size
# under the product's name; ATTRIBUTES 1 (shown) or 3 (shown and modal);
# the controls that have the focus first, that Enter and that Esc press.
page() {
  insert Dialog Dialog="$1" HCentering=50 VCentering=50 Width=$width Height=$height Attributes="$2" \
    Title='[ProductName] Setup' Control_First="$3" Control_Default="${4:-}" Control_Cancel="${5:-}"
}
# control PAGE NAME TYPE X Y WIDTH HEIGHT ATTRIBUTES [COLUMN=VALUE...]
control() {
  insert Control Dialog_="$1" Control="$2" Type="$3" X="$4" Y="$5" Width="$6" Height="$7" Attributes="$8" "${@:9}"
}
# heading PAGE NAME TEXT [ATTRIBUTES]: the page's heading.
heading() { control "$1" "$2" Text 20 15 330 20 "${4:-$plain_text}" Text="{\\heading}$3"; }
# body PAGE NAME Y HEIGHT TEXT [ATTRIBUTES]: a paragraph.
body() { control "$1" "$2" Text 20 "$3" 330 "$4" "${6:-$plain_text}" Text="$5"; }
# buttons PAGE NAME TEXT [NAME TEXT]...: the row of buttons at the foot of
# the page, under a line, from left to right and the last at the right edge.
buttons() {
  local page=$1 x
  shift
  x=$((width - 70 - 64 * ($# / 2 - 1)))
  control "$page" rule Line 0 $((height - 36)) $width 0 $visible
  while [ "$#" -ge 2 ]; do
    control "$page" "$1" PushButton $x $((height - 27)) 56 17 $enabled Text="$2"
    x=$((x + 64))
    shift 2
  done
}
# tab_order PAGE CONTROL...: Tab goes through the controls in this order,
# and from the last back to the first.
tab_order() {
  local page=$1 first=$2
  shift
  while [ "$#" -ge 1 ]; do
    sql "UPDATE \`Control\` SET \`Control_Next\` = '${2:-$first}' WHERE \`Dialog_\` = '$page' AND \`Control\` = '$1'"
    shift
  done
}
# on PAGE CONTROL EVENT ARGUMENT [CONDITION]: what pressing CONTROL does,
# in the order given.
declare -A ordering
on() {
  local key="$1/$2"
  ordering[$key]=$((${ordering[$key]:-0} + 1))
  insert ControlEvent Dialog_="$1" Control_="$2" Event="$3" Argument="$4" Condition="${5:-1}" Ordering="${ordering[$key]}"
}
# when_removing PAGE CONTROL... [-- CONTROL...]: while Setup removes
# ZELKO, the controls before "--" (shown at first) are hidden, and those
# after it (made hidden) are shown.
when_removing() {
  local page=$1 action=Hide name
  shift
  for name in "$@"; do
    if [ "$name" = -- ]; then action=Show; continue; fi
    insert ControlCondition Dialog_="$page" Control_="$name" Action=$action Condition='REMOVE="ALL"'
  done
}

# rtf FILE: FILE's text as one line of RTF in the dialog font, each
# paragraph (lines up to a blank one) reflowed, as a ScrollableText shows
# it.
rtf() {
  printf '{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}}\\f0\\fs16 '
  sed 's/[\\{}]/\\&/g' "$1" | awk 'NF { printf "%s%s", (line++ ? " " : ""), $0; next } { printf "\\par\\par "; line = 0 }'
  printf '\\par}'
}

page welcome 3 install install cancel
heading welcome heading 'Welcome to ZELKO [ProductVersion]'
body welcome about 42 40 'ZELKO verifies that files have the MD5 digests they should have: ZELKO Verify in Explorer’s menus and the Start menu, zelko-check in a console, and ZELKO.dll for other programs. Setup installs them in [INSTALLDIR].'
body welcome license_label 88 12 'ZELKO is free software, under this license:'
control welcome license ScrollableText 20 102 330 124 $sunken Text="$(rtf "$license")"
buttons welcome install '&Install' cancel Cancel
tab_order welcome install cancel license
on welcome install EndDialog Return
on welcome cancel EndDialog Exit

page progress 1 bar
heading progress installing 'Installing ZELKO [ProductVersion]'
heading progress removing 'Removing ZELKO [ProductVersion]' $hidden_text
when_removing progress installing -- removing
control progress action Text 20 60 330 12 $plain_text
control progress bar ProgressBar 20 76 330 12 $blocks
insert EventMapping Dialog_=progress Control_=action Event=ActionText Attribute=Text
insert EventMapping Dialog_=progress Control_=bar Event=SetProgress Attribute=Progress

page finish 3 finish finish finish
heading finish installed 'ZELKO [ProductVersion] is installed'
heading finish removed 'ZELKO is removed' $hidden_text
body finish about 42 36 'ZELKO Verify is in the Start menu. In Explorer, right-click a file and choose “Verify MD5 with ZELKO…”, or open a .md5 list.'
body finish gone 42 36 'Its files, its Start-menu shortcut and its entries in Explorer’s menus are gone.' $hidden_text
control finish launch CheckBox 20 90 330 14 $enabled Property=LAUNCH_VERIFY Text='&Launch ZELKO Verify'
when_removing finish installed about launch -- removed gone
insert CheckBox Property=LAUNCH_VERIFY Value=1
buttons finish finish '&Finish'
tab_order finish finish launch
on finish finish DoAction launch_verify 'LAUNCH_VERIFY AND REMOVE<>"ALL"'
on finish finish EndDialog Return
# zelko-verify.exe, installed, started without waiting for it (18: a file
# of the package; 64 + 128: asynchronous, its status not looked at).
insert CustomAction Action=launch_verify Type=210 Source=zelko_verify.exe

# ending NAME HEADING: the page after Setup ended before it finished.
ending() {
  page "$1" 3 finish finish finish
  heading "$1" heading "$2"
  body "$1" about 42 24 'Nothing was changed on this computer.'
  buttons "$1" finish '&Finish'
  on "$1" finish EndDialog Return
}
ending cancelled 'Setup was cancelled'
ending failed 'Setup could not finish'

# The pages in the order that they come, between the costing of the
# installation (1000) and its execution (1300); the negative numbers are
# the ends: success, cancelled, failed. A per-machine installation's folder
# is set here too, as the pages show it.
insert InstallUISequence Action=machine_folder Condition=ALLUSERS=1 Sequence=990
insert InstallUISequence Action=welcome Condition='REMOVE<>"ALL"' Sequence=1230
insert InstallUISequence Action=progress Sequence=1280
insert InstallUISequence Action=finish Sequence=-1
insert InstallUISequence Action=cancelled Sequence=-2
insert InstallUISequence Action=failed Sequence=-3
