# shellcheck shell=bash
# The libFuzzer targets and how each one runs; sourced by scripts/test and tools/fuzz.

fuzzTargets=(fuzz_landscape fuzz_quakes fuzz_cities fuzz_line_reader fuzz_number_conversion
    fuzz_import_csv fuzz_import_geojson fuzz_import_topojson fuzz_import_fdsn fuzz_import_quakeml
    fuzz_import_table fuzz_import_plates)

# The clang that can link a libFuzzer target here, as its version suffix ("" for plain
# clang, "-19" for clang-19): plain clang first, else the newest clang-N. Each release
# has its own default (Debian 12 clang 14, Debian 13 clang 19), and a clang is of no use
# without its own version's sanitizer and fuzzer runtime, so each is tried on a one-line
# target rather than trusted by name.
fuzzClangSuffix() {
    local probe suffix
    probe=$(mktemp -d)
    echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
        >"$probe/probe.cpp"
    for suffix in "" $(compgen -c clang++- | sed -n 's/^clang++\(-[0-9][0-9]*\)$/\1/p' | sort -t- -k2 -nr -u); do
        if command -v "clang$suffix" >/dev/null && command -v "clang++$suffix" >/dev/null &&
            "clang++$suffix" -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
            rm -rf "$probe"
            echo "$suffix"
            return 0
        fi
    done
    rm -rf "$probe"
    echo "No clang here links a libFuzzer target (clang with libclang-rt-dev)" >&2
    return 1
}

# Configures and builds the fuzz targets with clang in folder $1, with $2 build jobs.
buildFuzzTargets() {
    local suffix
    suffix=$(fuzzClangSuffix)
    echo "Fuzz targets built with $(command -v "clang++$suffix") ($("clang++$suffix" -dumpversion))"
    CC=clang$suffix CXX=clang++$suffix cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTREMVIS_WERROR=ON \
        -DTREMVIS_FUZZ=ON -DTREMVIS_TESTS=OFF
    cmake --build "$1" -j "$2" --target fuzz_targets
}

# Runs target $2 of build folder $1 with the libFuzzer options after the third
# argument, over the writable corpus folder $3, then the target's seed corpus and
# its past findings. Any crash, leak, hang or sanitizer report makes it fail.
runFuzzTarget() {
    local build=$1 target=$2 work=$3
    shift 3
    local inputs=("$work") dir
    for dir in "fuzz/corpus/$target" "fuzz/regressions/$target"; do
        [[ -d $dir ]] && inputs+=("$dir")
    done
    local dictionary=()
    case $target in
        fuzz_number_conversion) dictionary=(-dict=fuzz/dict/number_conversion.dict) ;;
        fuzz_landscape | fuzz_quakes | fuzz_cities) dictionary=(-dict=fuzz/dict/scene.dict) ;;
        fuzz_import_quakeml) dictionary=(-dict=fuzz/dict/quakeml.dict) ;;
    esac
    ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:allocator_may_return_null=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$build/fuzz/$target" -timeout=10 -rss_limit_mb=4096 "${dictionary[@]}" "$@" "${inputs[@]}"
}
