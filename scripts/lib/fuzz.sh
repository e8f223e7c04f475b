# shellcheck shell=bash
# The libFuzzer targets and how each one runs; sourced by scripts/test and tools/fuzz.

fuzzTargets=(fuzz_landscape fuzz_quakes fuzz_cities fuzz_line_reader fuzz_number_conversion
    fuzz_import_csv fuzz_import_geojson fuzz_import_topojson fuzz_import_fdsn fuzz_import_quakeml
    fuzz_import_table)

# Configures and builds the fuzz targets with clang in folder $1, with $2 build jobs.
buildFuzzTargets() {
    CC=clang CXX=clang++ cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTREMVIS_WERROR=ON \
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
