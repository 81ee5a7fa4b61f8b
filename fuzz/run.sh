#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer, UndefinedBehavior-
# Sanitizer and libFuzzer, and runs each for SECONDS (default 60) from a seed
# corpus made of the test fixtures, as many at a time as there are cores
# (RAVELIST_JOBS caps the build's jobs and the runs at a time).
# A crash, a sanitizer report or a leak ends the script with status 1; the
# input that caused it is left in build/fuzz/artifacts/ (make it a
# regression fixture). Prints the executions of every target.
#
# Usage: fuzz/run.sh [SECONDS]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="$top/build/fuzz"
jobs="${RAVELIST_JOBS:-$(nproc)}"
targets=(fuzz_rom_checkers fuzz_document_checkers fuzz_device_ini fuzz_unpack fuzz_srecconv fuzz_romprep_readers)

# Optimized: at -O0 the standard library's templates, with a coverage hook at
# every comparison, take most of the time of a run.
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRAVELIST_FUZZ=ON -DRAVELIST_SANITIZE=ON -DRAVELIST_BUILD_TESTS=OFF -DRAVELIST_GUI=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target "${targets[@]}" devini >/dev/null

# Seeds: every fixture, with the mode byte its target reads first where it
# has one.
seeds="$build/seeds"
rm -rf "$seeds"
for t in "${targets[@]}"; do mkdir -p "$seeds/$t"; done
seed() { # target name mode-byte-or-empty file
  { [ -z "$3" ] || printf "\\x$3"; cat "$4"; } > "$seeds/$1/$2"
}
for f in "$top"/tests/check/rom/*.in; do
  n="$(basename "$f" .in)"
  case "$n" in
    s_*) seed fuzz_rom_checkers "$n" 01 "$f"; seed fuzz_rom_checkers "$n-flag" 09 "$f"
         seed fuzz_srecconv "$n" "" "$f" ;;
    *) seed fuzz_rom_checkers "$n" 00 "$f" ;;
  esac
done
for f in "$top"/tests/check/documents/*/*.in; do
  n="$(basename "$(dirname "$f")")-$(basename "$f" .in)"
  case "$n" in
    segment-*|header-segment_*) seed fuzz_document_checkers "$n" 01 "$f"; seed fuzz_document_checkers "$n-u" 03 "$f" ;;
    *) seed fuzz_document_checkers "$n" 00 "$f"; seed fuzz_document_checkers "$n-u" 02 "$f" ;;
  esac
done
for desc in "$top"/tests/e2e/fixtures/golden/device.desc "$top"/examples/order/device.desc "$top"/tests/model/fixtures/*.desc; do
  n="$(basename "$(dirname "$desc")")-$(basename "$desc" .desc)"
  "$build/tools/devini/devini" build "$desc" "$seeds/ini.tmp" >/dev/null 2>&1 || continue
  "$build/tools/devini/devini" decode "$seeds/ini.tmp" "$seeds/fuzz_device_ini/$n" >/dev/null
done
rm -f "$seeds/ini.tmp"
cp "$top"/tests/e2e/fixtures/golden/expected.pa0 "$seeds/fuzz_unpack/"
[ -d "$top/fuzz/corpus/fuzz_srecconv" ] && cp "$top"/fuzz/corpus/fuzz_srecconv/* "$seeds/fuzz_srecconv/"

# romprep's readers: the S-record and Intel HEX fixtures, read by their
# reader and through the detection of the format; the committed seeds; and,
# when the host has as, ld and objcopy, a small program linked as ELF of
# both classes and byte orders, with S-records, Intel HEX and raw binary
# made from it. The first byte picks the reader (fuzz_romprep_readers.cpp).
for f in "$top"/tests/check/rom/[sh]_*.in; do
  n="$(basename "$f" .in)"
  case "$n" in
    s_*) seed fuzz_romprep_readers "$n" 00 "$f" ;;
    *) seed fuzz_romprep_readers "$n" 01 "$f" ;;
  esac
  seed fuzz_romprep_readers "$n-detect" 04 "$f"
done
[ -d "$top/fuzz/corpus/fuzz_romprep_readers" ] && cp "$top"/fuzz/corpus/fuzz_romprep_readers/* "$seeds/fuzz_romprep_readers/"
elf_seeds() {
  command -v as >/dev/null && command -v ld >/dev/null && command -v objcopy >/dev/null || return 0
  local work="$seeds/elf.tmp" bits emulation elf
  mkdir -p "$work"
  printf '%s\n' '.section .text,"ax"' '.globl _start' '_start: .byte 0x90, 0x90, 0xC3' \
    '.section .data,"aw"' '.long 0x11223344, 0x55667788' '.section .bss,"aw",@nobits' '.zero 32' > "$work/seed.s"
  printf '%s\n' 'ENTRY(_start)' 'SECTIONS {' '.text 0x8000 : AT(0x100) { *(.text) }' \
    '.data 0x9000 : AT(0x300) { *(.data) }' '.bss : { *(.bss) }' '/DISCARD/ : { *(.note*) *(.comment) } }' > "$work/seed.ld"
  for bits in 32 64; do
    if [ "$bits" = 32 ]; then emulation=elf_i386; else emulation=elf_x86_64; fi
    as --"$bits" -o "$work/seed.o" "$work/seed.s" || return 0
    for order in little big; do
      elf="$work/elf$bits-$order"
      ld -m "$emulation" -T "$work/seed.ld" -z max-page-size=16 -z noexecstack --build-id=none -s \
        $([ "$order" = big ] && echo --oformat "elf$bits-big") -o "$elf" "$work/seed.o" || continue
      seed fuzz_romprep_readers "elf$bits-$order" 02 "$elf"
      seed fuzz_romprep_readers "elf$bits-$order-detect" 04 "$elf"
    done
    elf="$work/elf$bits-little"
    [ -f "$elf" ] || continue
    objcopy -O srec "$elf" "$work/seed.srec" && seed fuzz_romprep_readers "objcopy$bits-srec" 00 "$work/seed.srec"
    objcopy -O ihex "$elf" "$work/seed.hex" && seed fuzz_romprep_readers "objcopy$bits-ihex" 01 "$work/seed.hex"
    objcopy -O binary "$elf" "$work/seed.bin" \
      && { printf '\x03\x00\x00\x00\x00\x00\x00\x01\x00'; cat "$work/seed.bin"; } > "$seeds/fuzz_romprep_readers/objcopy$bits-binary"
  done
  rm -rf "$work"
}
elf_seeds

mkdir -p "$build/artifacts" "$build/logs"
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run() {
  local t="$1" corpus="$build/corpus/$1"
  mkdir -p "$corpus"
  "$build/fuzz/$t" -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 -close_fd_mask=2 \
    -artifact_prefix="$build/artifacts/$t-" "$corpus" "$seeds/$t" >"$build/logs/$t.log" 2>&1
}
pids=()
failed=0
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || failed=1; done
  run "$t" &
  pids+=("$!")
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done

printf '%-24s %12s %10s\n' target executions exec/s
for t in "${targets[@]}"; do
  log="$build/logs/$t.log"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)"
  printf '%-24s %12s %10s\n' "$t" "${runs:-?}" "${rate:-?}"
  if grep -qE 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY:' "$log"; then
    failed=1
    echo "== $t found a fault:"
    grep -E 'ERROR|runtime error|SUMMARY|artifact|Test unit written' "$log" | head -n 20
  fi
done
exit "$failed"
