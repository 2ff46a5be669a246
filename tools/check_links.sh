#!/usr/bin/env bash
# Fails on a Markdown link or image in the repository's pages (README.md, docs/, android/) that
# points to a file the repository does not hold, or to an #anchor no heading of its page makes.
# Only files in the tree count (not ones a build generates), since a reader of the repository
# sees only those; web addresses are not fetched.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A known=()
while IFS= read -r f; do
  known[$f]=1
  d=$f
  while [[ $d == */* ]]; do
    d=${d%/*}
    known[$d/]=1
  done
done < <(git ls-files -co --exclude-standard | grep -v '^build')

# The anchors a page's headings make, as the repository host writes them: lower case, ASCII
# punctuation dropped (hyphens and underscores kept), spaces as hyphens, "-1", "-2"... on repeats.
anchors() {
  awk '
    /^[[:space:]]*(```|~~~)/ { fence = !fence; next }
    fence || !/^#+[[:space:]]/ { next }
    {
      s = tolower($0)
      sub(/^#+[[:space:]]+/, "", s)
      sub(/[[:space:]]+#*[[:space:]]*$/, "", s)
      out = ""
      for (i = 1; i <= length(s); i++) {
        c = substr(s, i, 1)
        if (index("!\"#$%&'\''()*+,./:;<=>?@[\\]^`{|}~", c)) continue
        out = out (c == " " ? "-" : c)
      }
      print (seen[out]++ ? out "-" (seen[out] - 1) : out)
    }' "$1"
}

# Every link target of a page as "LINE<TAB>TARGET", outside code blocks and code spans. Link
# texts may wrap over lines, so a target is found by its "](" alone.
targets() {
  awk '
    /^[[:space:]]*(```|~~~)/ { fence = !fence; next }
    fence { next }
    {
      line = $0
      gsub(/`[^`]*`/, "", line)
      while (match(line, /\]\([^)[:space:]]*/)) {
        print FNR "\t" substr(line, RSTART + 2, RLENGTH - 2)
        line = substr(line, RSTART + RLENGTH)
      }
    }' "$1"
}

bad=0
count=0
mapfile -t pages < <(git ls-files -co --exclude-standard '*.md' | grep -v '^build')
if [ ${#pages[@]} -eq 0 ] || [ ${#known[@]} -eq 0 ]; then
  echo "links: git lists no Markdown pages here, so nothing could be checked" >&2
  exit 1
fi
for page in "${pages[@]}"; do
  [ -f "$page" ] || continue
  dir=$(dirname "$page")
  while IFS=$'\t' read -r line target; do
    count=$((count + 1))
    case "$target" in
      http://* | https://* | mailto:*) continue ;;
      "")
        echo "links: $page:$line: an empty link target" >&2
        bad=1
        continue
        ;;
    esac
    path=${target%%#*}
    anchor=""
    [[ $target == *#* ]] && anchor=${target#*#}
    if [ -z "$path" ]; then
      dest=$page
    else
      dest=$(realpath -m --relative-to=. "$dir/$path")
      if [ -z "${known[$dest]+x}" ] && [ -z "${known[$dest/]+x}" ]; then
        echo "links: $page:$line: $target: the repository holds no $dest" >&2
        bad=1
        continue
      fi
    fi
    if [ -n "$anchor" ]; then
      if [[ $dest != *.md ]] || [ ! -f "$dest" ]; then
        echo "links: $page:$line: $target: an anchor into $dest, which is no Markdown page" >&2
        bad=1
      elif ! anchors "$dest" | grep -qxF -- "$anchor"; then
        echo "links: $page:$line: $target: no heading of $dest makes the anchor #$anchor" >&2
        bad=1
      fi
    fi
  done < <(targets "$page")
done
[ $bad -eq 0 ] && echo "links: ${count} links and images in ${#pages[@]} pages point to what is there"
exit $bad
