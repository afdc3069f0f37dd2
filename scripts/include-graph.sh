#!/usr/bin/env bash
# Computes the include graph between the source folders (the layers) from the #include lines,
# prints one line per arrow with its include count, and exits 1 when an arrow runs up: a folder
# including one it may not. docs/architecture.md explains the order.
#
#   scripts/include-graph.sh              # print the graph, check it
#   scripts/include-graph.sh --svg FILE   # also draw it (docs/layers.svg)
#   scripts/include-graph.sh --root DIR   # check another tree (the script's own test)
set -euo pipefail
root="$(dirname "$0")/.."
svg=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --svg) svg="$(realpath -m "${2:?--svg needs a file}")"; shift 2 ;;
    --root) root="${2:?--root needs a folder}"; shift 2 ;;
    *) echo "include-graph: unknown option $1" >&2; exit 2 ;;
  esac
done
cd "$root"

# What each folder may include besides itself. Tests and benchmarks may include anything.
declare -A allowed=(
  [content]=""
  [runtime]=""
  [platform]="runtime"
  [tools]="content runtime"
  [services]="content runtime"
  [effects]="content runtime services"
  [core]="content runtime services effects"
  [host]="content runtime services"
  [ui]="content runtime services effects core host"
  [scene]="content runtime services effects core host ui"
  [bot]="content runtime"
  [app]="content runtime platform services effects core host ui scene bot"
)
# Drawing rows, bottom first; folders on one row do not include each other.
rows=("content runtime" "platform services tools" "effects host" "core" "ui" "scene bot" "app")

# "from to count" for every include of one folder's header from another folder's source.
edges="$(
  for from in "${!allowed[@]}"; do
    [[ -d "$from" ]] || continue
    grep -rhoE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[A-Za-z0-9_]+/' "$from" |
      sed -E 's/.*"([A-Za-z0-9_]+)\/$/\1/' | grep -vx "$from" | sort | uniq -c |
      awk -v from="$from" '{ print from, $2, $1 }'
  done | sort
)"

bad=0
while read -r from to count; do
  [[ -n "$from" ]] || continue
  mark=""
  if [[ " ${allowed[$from]} " != *" $to "* ]]; then
    mark="   <-- runs up"
    bad=1
  fi
  printf '%-9s -> %-9s %4d%s\n' "$from" "$to" "$count" "$mark"
done <<<"$edges"

if [[ -n "$svg" ]]; then
  # Boxes on their rows (bottom row at the bottom), one line per arrow, head at the included end.
  awk -v rows="$(printf '%s\n' "${rows[@]}")" -v edges="$edges" '
    BEGIN {
      n = split(rows, row, "\n"); w = 110; h = 34; gapx = 40; gapy = 56; width = 640
      height = n * (h + gapy) + gapy
      for (r = 1; r <= n; ++r) {
        k = split(row[r], names, " ")
        total = k * w + (k - 1) * gapx; x0 = (width - total) / 2
        for (i = 1; i <= k; ++i) {
          cx[names[i]] = x0 + (i - 1) * (w + gapx) + w / 2
          cy[names[i]] = height - gapy - (r - 1) * (h + gapy) - h / 2
        }
      }
      printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" font-family=\"sans-serif\" font-size=\"14\">\n", width, height
      print "<defs><marker id=\"a\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"7\" markerHeight=\"7\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" fill=\"#555\"/></marker></defs>"
      printf "<rect width=\"%d\" height=\"%d\" fill=\"white\"/>\n", width, height
      m = split(edges, line, "\n")
      for (e = 1; e <= m; ++e) {
        split(line[e], f, " ")
        if (!(f[1] in cx) || !(f[2] in cx)) continue
        x1 = cx[f[1]]; y1 = cy[f[1]]; x2 = cx[f[2]]; y2 = cy[f[2]]
        # Leave and enter through the box edges: the top or bottom side, or the left or right one
        # on a shared row.
        if (y1 == y2) { s = (x2 > x1) ? 1 : -1; x1 += s * w / 2; x2 -= s * w / 2 }
        else { s = (y2 > y1) ? 1 : -1; y1 += s * h / 2; y2 -= s * h / 2 }
        # An arrow that runs up is red and dashed; arrows into runtime, which every layer has, are
        # light so the others stand out.
        colour = (y2 < y1) ? "#c00\" stroke-dasharray=\"4 3" : (f[2] == "runtime" ? "#bbb" : "#345")
        printf "<!-- %s -> %s -->\n<line x1=\"%.0f\" y1=\"%.0f\" x2=\"%.0f\" y2=\"%.0f\" stroke=\"%s\" stroke-width=\"1.3\" marker-end=\"url(#a)\"/>\n", f[1], f[2], x1, y1, x2, y2, colour
      }
      for (name in cx)
        printf "<rect x=\"%.0f\" y=\"%.0f\" width=\"%d\" height=\"%d\" rx=\"6\" fill=\"#eef3fb\" stroke=\"#345\"/><text x=\"%.0f\" y=\"%.0f\" text-anchor=\"middle\">%s</text>\n", cx[name] - w / 2, cy[name] - h / 2, w, h, cx[name], cy[name] + 5, name
      print "</svg>"
    }' >"$svg"
  echo "drew $svg"
fi

if [[ $bad -ne 0 ]]; then
  echo "include-graph: an arrow runs up (see the marked lines; the order is in docs/architecture.md)" >&2
  exit 1
fi
echo "include-graph: every arrow points down"
