#!/usr/bin/env bash
# Times a pack and an unpack of an order whose ROM image is a dense 16 MiB
# S-record file (40 MB of text), beside a plain copy of the same file for
# scale. Prints the best of three runs of each.
#
# Usage: bench/pack_bench.sh [build folder]   (default: build/release)
set -euo pipefail

build=$(cd "${1:-build/release}" && pwd)
ravelist=$build/app/ravelist
devini=$build/tools/devini/devini
for exe in "$ravelist" "$devini"; do
  [[ -x "$exe" ]] || { echo "program not found: $exe (build first)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/pack-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir in out back
export XDG_CONFIG_HOME="$work/config"

# 524288 S2 records of 32 bytes from 0x000000: the whole 16 MiB ROM.
awk 'BEGIN {
  for (k = 0; k < 256; k++) {
    text = ""; sum = 0
    for (j = 0; j < 32; j++) { b = (k + 7 * j) % 256; text = text sprintf("%02X", b); sum += b }
    data[k] = text; data_sum[k] = sum
  }
  print "S00600004844521B"
  for (i = 0; i < 524288; i++) {
    a = i * 32; a2 = int(a / 65536); a1 = int(a / 256) % 256; a0 = a % 256; k = i % 256
    sum = 36 + a2 + a1 + a0 + data_sum[k]
    printf "S224%02X%02X%02X%s%02X\n", a2, a1, a0, data[k], 255 - sum % 256
  }
  print "S804000000FB"
}' > in/rom.s

cat > device.desc <<'DESC'
model_name=BENCH 16M
option_version=1.00
segment_version=1.00
input[0].path=rom.s
input[0].section[0].start_line=*\ROM
input[0].section[0].end_line=*\END
input[0].section[0].kind=1
input[0].section[0].comment=ROM image
input[0].section[0].rom_size=0x01000000
input[0].section[0].rom_start=0x00000000
input[0].section[0].first_segment=0
input[0].section[0].last_segment=0
input[0].section[0].last_area=0
input[0].section[0].allow_s=0
input[0].section[0].allow_c=0
input[0].section[0].allow_p=0
input[0].section[0].allow_n=0
input[0].section[0].allow_m=0
packed_file=bench.pa0
output[0].path=rom.s
output[0].section[0].start_line=*\ROM
output[0].section[0].end_line=*\END
output[0].section[0].kind=1
output[0].section[0].comment=ROM image
unpack_source=bench.pa0
non_sequential=0
DESC
"$devini" build device.desc device.ini

best_ms() {
  local best="" start end elapsed
  for _ in 1 2 3; do
    start=$(date +%s%N)
    "$@" > /dev/null || { echo "failed: $*" >&2; exit 1; }
    end=$(date +%s%N)
    elapsed=$(( (end - start) / 1000000 ))
    if [[ -z "$best" || $elapsed -lt $best ]]; then best=$elapsed; fi
  done
  echo "$best"
}

echo "input:  rom.s, $(stat -c %s in/rom.s) bytes (16 MiB of ROM data as S2/32)"
copy_ms=$(best_ms cp in/rom.s copy.s)
echo "copy:   ${copy_ms} ms (cp of the same file, for scale)"
pack_ms=$(best_ms "$ravelist" -p -d "$work/in" device.ini)
cp in/bench.pa0 out/
echo "pack:   ${pack_ms} ms, packed file $(stat -c %s in/bench.pa0) bytes"
unpack_ms=$(best_ms "$ravelist" -u -d "$work/out" device.ini)
echo "unpack: ${unpack_ms} ms, rom.s $(stat -c %s out/rom.s) bytes"
