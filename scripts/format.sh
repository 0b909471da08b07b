#!/usr/bin/env bash
# The C++ files of the tree against .clang-format, with Debian's clang-format.
#
#   scripts/format.sh          fail (and name the files) when one drifts
#   scripts/format.sh --fix    rewrite the drifting files in place
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
fmt="$(command -v clang-format-14 || command -v clang-format || true)"
if [ -z "$fmt" ]; then
    echo "format.sh: clang-format is not installed (scripts/deps.sh installs it)" >&2
    exit 1
fi

if [ -d .git ] || [ -f .git ]; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find src tests tools bench -name '*.cpp' -o -name '*.h' | sort)
fi

if [ "${1:-}" = "--fix" ]; then
    printf '%s\0' "${files[@]}" | xargs -0 -n 20 "$fmt" -i
    exit 0
fi

# One clang-format per batch of files: it names every line that would change.
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$fmt" --dry-run --Werror 2>/tmp/zorvik-format.$$; then
    echo "These files drift from .clang-format (scripts/format.sh --fix rewrites them):" >&2
    grep -o '^[^:]*:[0-9]*:[0-9]*: error' /tmp/zorvik-format.$$ | cut -d: -f1 | sort -u |
        sed 's/^/  /' >&2
    rm -f /tmp/zorvik-format.$$
    exit 1
fi
rm -f /tmp/zorvik-format.$$
