#!/usr/bin/env bash
# Holds the C and C++ lines that changed since the layout was written down
# to it: `git diff -U0 BASE HEAD` through clang-format-diff, with the
# .clang-format of each file's folder (docs/style.md). Lines that no change
# touched are never looked at, so older code keeps its layout until it is
# changed.
#
# BASE is the commit that brought the first .clang-format, found in the
# history; a shallow clone is deepened first (git fetch --unshallow), since
# that commit must be in it. RAVELIST_STYLE_BASE=REV holds the lines
# changed since REV instead.
#
# Usage: scripts/style_check.sh
# Exits 1, with the changes clang-format would make, where a changed line
# does not match; 0 where every one does, and 0 with a notice where the
# tree has no history to tell the changed lines by (a shallow clone that
# cannot be deepened, an unpacked archive).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
fail() { echo "style_check: $*" >&2; exit 1; }

command -v clang-format-diff > /dev/null ||
  fail "clang-format-diff is not installed (bash scripts/setup.sh style installs it)"

if ! git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  echo "style_check: not checked: $top is no git work tree, so no line can be told as changed" >&2
  exit 0
fi
if [ -n "${RAVELIST_STYLE_BASE:-}" ]; then
  base="$(git rev-parse --verify --quiet "${RAVELIST_STYLE_BASE}^{commit}")" ||
    fail "RAVELIST_STYLE_BASE=$RAVELIST_STYLE_BASE names no commit of this clone"
else
  if [ "$(git rev-parse --is-shallow-repository)" = true ]; then
    git fetch --quiet --unshallow 2> /dev/null || true
    # A clone that cannot reach the commit cannot tell which lines are
    # new: say so and pass, rather than fail a build on a clone's depth.
    if [ "$(git rev-parse --is-shallow-repository)" = true ]; then
      echo "style_check: not checked: this clone is shallow (it holds $(git rev-list --count HEAD) of the commits)" \
        "and fetching the rest failed, so the lines changed since .clang-format came cannot be told. Clone" \
        "without --depth, run git fetch --unshallow, or name the base in RAVELIST_STYLE_BASE." >&2
      exit 0
    fi
  fi
  base="$(git log --diff-filter=A --format=%H -- .clang-format | tail -n 1)"
  [ -n "$base" ] || fail "no commit in this history brings .clang-format; name the base in RAVELIST_STYLE_BASE"
fi

# A moved file counts only for the lines that changed in it. A move the
# history records (a commit that renames the file) is held against the
# file's own text at BASE however much else changed in it: the tree of
# BASE goes into a scratch index, each rename since BASE is applied there
# in the order of the commits, and the diff starts from that tree. Moves
# the history does not record as such are found by git's renames, at any
# count of files.
index="$(mktemp "${TMPDIR:-/tmp}/style_check.XXXXXX")"
trap 'rm -f "$index"' EXIT
GIT_INDEX_FILE="$index" git read-tree "$base"
while IFS=$'\t' read -r _ old new; do
  entry="$(GIT_INDEX_FILE="$index" git ls-files --stage -- "$old")"
  [ -n "$entry" ] || continue
  GIT_INDEX_FILE="$index" git update-index --force-remove -- "$old"
  printf '%s\t%s\n' "${entry%%$'\t'*}" "$new" | GIT_INDEX_FILE="$index" git update-index --index-info
done < <(git log --reverse --format= --name-status -M --diff-filter=R "$base..HEAD" -- '*.c' '*.cpp' '*.h')
moved_base="$(GIT_INDEX_FILE="$index" git write-tree)"
changes="$(git diff -U0 --no-color --find-renames -l0 "$moved_base" HEAD -- '*.c' '*.cpp' '*.h' |
  clang-format-diff -p1 -regex '.*\.(c|cpp|h)')" || fail "clang-format-diff failed"
if [ -n "$changes" ]; then
  printf '%s\n' "$changes"
  echo "style_check: the lines above, changed since ${base:0:10}, do not follow .clang-format (docs/style.md)." >&2
  echo "style_check: git diff -U0 -M ${moved_base:0:10} HEAD | clang-format-diff -p1 -regex '.*\.(c|cpp|h)' -i  reformats them," \
    "and only them (${moved_base:0:10} is the tree of ${base:0:10} with the later moves applied)." >&2
  exit 1
fi
echo "style_check: every C and C++ line changed since ${base:0:10} follows .clang-format"
