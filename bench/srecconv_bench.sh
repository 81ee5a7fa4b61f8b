#!/usr/bin/env bash
# Times srecconv on a dense 16 MiB image: an S2 file of 32-byte records from
# 0x000000 to 0xFFFFFF is converted to S1 records of 16 bytes and to S3
# records of 32 bytes. Prints the best of three runs of each.
#
# Usage: bench/srecconv_bench.sh [path/to/srecconv]
#        (default: build/srecconv/srecconv; use a Release build for figures)
set -euo pipefail

exe=${1:-build/srecconv/srecconv}
if [[ ! -x "$exe" ]]; then
  echo "srecconv program not found: $exe" >&2
  exit 1
fi
exe=$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")

work=$(mktemp -d "${TMPDIR:-/tmp}/srecconv-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# 524288 records of 32 bytes. The data of a record depends on its number
# modulo 256, so the hex text and byte sum of the 256 variants are made once.
awk 'BEGIN {
  for (k = 0; k < 256; k++) {
    text = ""; sum = 0
    for (j = 0; j < 32; j++) {
      b = (k + 7 * j) % 256
      text = text sprintf("%02X", b); sum += b
    }
    data[k] = text; data_sum[k] = sum
  }
  print "S008000062656E6368F7"
  for (i = 0; i < 524288; i++) {
    a = i * 32
    a2 = int(a / 65536); a1 = int(a / 256) % 256; a0 = a % 256
    k = i % 256
    sum = 36 + a2 + a1 + a0 + data_sum[k]
    printf "S224%02X%02X%02X%s%02X\n", a2, a1, a0, data[k], 255 - sum % 256
  }
  print "S804000000FB"
}' > dense.s28

best_time() {
  local best="" start end elapsed
  for _ in 1 2 3; do
    start=$(date +%s%N)
    "$exe" "$@" > /dev/null || { echo "srecconv failed: $*" >&2; exit 1; }
    end=$(date +%s%N)
    elapsed=$(( (end - start) / 1000000 ))
    if [[ -z "$best" || $elapsed -lt $best ]]; then best=$elapsed; fi
  done
  echo "$best"
}

echo "input:  dense.s28, $(stat -c %s dense.s28) bytes, 16 MiB of data as S2/32"
s1_ms=$(best_time -s 1 -l 16 -o out.s19 dense.s28)
echo "S1/16:  ${s1_ms} ms, output $(stat -c %s out.s19) bytes"
s3_ms=$(best_time -s 3 -l 32 -o out.s37 dense.s28)
echo "S3/32:  ${s3_ms} ms, output $(stat -c %s out.s37) bytes"
