# Windows programs under wine, for the shell tests (sourced, not run).
#   wine_run                 cmake/wine-run.sh, which runs a program under wine
#   wine_prefix PROGRAM      the wine prefix in which wine_run runs PROGRAM
#   windows_path PATH        a Linux path as wine shows it: / is drive Z:

wine_run=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../cmake" && pwd)/wine-run.sh
wine_prefix() { "$wine_run" --prefix "$1"; }
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
