# shellcheck shell=bash
# Installs the Debian packages named, when any is missing; sourced by the scripts.
# Uses sudo when not root, and runs apt-get update once per call first.
# Every name below exists in both Debian 12 and Debian 13: where a package carries a
# version in its name (clang's runtime), the release's default one is named instead.

# Whether Debian package $1 is installed.
packageInstalled() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

ensurePackages() {
    local missing=()
    local package
    for package in "$@"; do
        packageInstalled "$package" || missing+=("$package")
    done
    if [[ ${#missing[@]} -eq 0 ]]; then
        return 0
    fi
    local asRoot=()
    if [[ $(id -u) -ne 0 ]]; then
        asRoot=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${asRoot[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${asRoot[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building and running tremvis needs.
buildPackages=(build-essential cmake pkg-config freeglut3-dev libglu1-mesa-dev libgl1-mesa-dri
    nlohmann-json3-dev libcsv-dev libfast-float-dev libcli11-dev
    libxml2-dev zlib1g-dev libcurl4-openssl-dev
    libegl-dev libegl-mesa0 libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libpng-dev
    libfreetype-dev fonts-dejavu-core)
# What the tests need besides: GoogleTest, sanitizer and fuzzer runtimes, X under Xvfb,
# Python and OpenSSL for the local FDSN service the fetch tests start, and GMT, whose
# great-circle projection checks the sections' distances.
testPackages=(googletest libgtest-dev clang libclang-rt-dev xvfb xdotool x11-apps x11-utils xauth python3 openssl
    gmt)
# What building and checking the Debian package needs besides (scripts/lib/package.sh).
packagePackages=(dpkg-dev file lintian groff-base mandoc)
# What scripts/demo needs besides when there is no display: Xvfb, xdotool, xwd and ImageMagick.
demoPackages=(xvfb xdotool x11-apps imagemagick)
# What the benchmarks need besides (bench/): Google Benchmark, hyperfine and GNU time for the
# whole-program timings and peak memory, xmllint for the import floor, Python 3 and the X
# tools for bench/redraw-bench.
benchPackages=(libbenchmark-dev hyperfine time libxml2-utils python3 xvfb xdotool x11-apps)
# What bench/gmt-movie needs: GMT with its coast data, and what its movie calls on.
gmtPackages=(gmt gmt-gshhg-low ghostscript ffmpeg)
