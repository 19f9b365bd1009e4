#!/usr/bin/env bash
# Builds the libFuzzer binary over the MS-NRBF reader when clang's fuzzer runtime is there, and
# optionally runs it on the corpus:  fuzz/build.sh [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/../../../.." && pwd)"
out="${FUZZ_OUT:-$root/build-fuzz}"
corpus="$root/tests/engine/fixtures/nrbf/corpus"
mkdir -p "$out"
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer - -o "$out/probe" 2>/dev/null; then
    echo "clang's libFuzzer runtime is not installed; nothing built" >&2
    exit 0
fi
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -DSKILLET_LIBFUZZER \
    -I"$root" -I"$root/tests/engine/nrbf" \
    "$root/tests/engine/nrbf/NrbfFuzzTarget.cpp" "$root"/engine/nrbf/*.cpp "$root/engine/time/DateTime.cpp" \
    -o "$out/nrbf_reader_fuzz"
echo "built $out/nrbf_reader_fuzz"
if [ $# -gt 0 ]; then
    # New interesting inputs go to a scratch folder; copy the worthwhile ones into the corpus.
    mkdir -p "$out/corpus"
    "$out/nrbf_reader_fuzz" -max_total_time="$1" -max_len=8192 "$out/corpus" "$corpus"
fi
