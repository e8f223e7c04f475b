# shellcheck shell=bash
# Builds the Debian package in a build folder and checks it as a user would meet it;
# sourced by scripts/test. Needs dpkg-dev, lintian, groff, mandoc, Xvfb and xdotool.

# checkPackage BUILD_DIR: cpack, dpkg-deb --info/--contents, lintian (no error), then the
# package unpacked into BUILD_DIR/package-check: the installed importer's --version and a
# conversion of the installed data, the manual pages, and the installed viewer showing
# the installed data under a private Xvfb until Esc.
checkPackage() {
    local buildDir=$1
    local version
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$buildDir/CMakeCache.txt")
    rm -f "$buildDir"/tremvis_*.deb
    (cd "$buildDir" && cpack -G DEB >/dev/null)
    local deb="$buildDir/tremvis_${version}_$(dpkg --print-architecture).deb"
    [[ -f $deb ]] || { echo "package: $deb was not made" >&2; return 1; }

    dpkg-deb --info "$deb"
    local field
    for field in "Version: $version" "Section: science" "Depends: .*libglut" "Maintainer: .*<.*@.*>"; do
        dpkg-deb --field "$deb" | grep -q "^$field" || { echo "package: no \"$field\" in the control file" >&2; return 1; }
    done
    local contents
    contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
    local path
    for path in bin/tremvis bin/tremvis-import bin/tremvis-synth bin/tremvis-movie bin/tremvis-stats \
        share/man/man1/tremvis.1.gz share/man/man1/tremvis-import.1.gz share/man/man1/tremvis-synth.1.gz \
        share/man/man1/tremvis-movie.1.gz share/man/man1/tremvis-stats.1.gz \
        share/tremvis/data/README.md share/tremvis/data/landscape.txt share/tremvis/data/quakes.txt \
        share/tremvis/data/cities.txt share/tremvis/data/world/countries-10m.json.gz \
        share/tremvis/data/world/states-10m.json.gz share/tremvis/data/world/cities.csv.gz share/doc/tremvis/README.md share/doc/tremvis/LICENSE \
        share/doc/tremvis/copyright share/doc/tremvis/changelog.gz; do
        grep -qx "./usr/$path" <<<"$contents" || { echo "package: ./usr/$path missing" >&2; return 1; }
    done
    echo "$contents"

    echo "== lintian"
    lintian --fail-on error --display-info "$deb"

    local root="$buildDir/package-check"
    rm -rf "$root"
    dpkg -x "$deb" "$root"
    local data="$root/usr/share/tremvis/data"
    local shown
    shown=$("$root/usr/bin/tremvis-import" --version)
    [[ $shown == "tremvis-import $version" ]] || { echo "package: --version printed \"$shown\"" >&2; return 1; }
    # The importer reads the viewer's own city file as a city table; clipped to a box
    # that holds all of it, it must give the same bytes back.
    "$root/usr/bin/tremvis-import" cities "$data/cities.txt" --box -125,31,-112,43 -o "$root/cities.txt"
    cmp "$data/cities.txt" "$root/cities.txt"
    # The installed importer finds the installed world data beside it: the bundled box's
    # landscape and plates come back byte for byte, and its cities are the world list's as
    # cities chooses them for a region (the bundled cities.txt comes from another list).
    "$root/usr/bin/tremvis-import" region --box -125,31,-112,43 --out-dir "$root/region" >/dev/null
    cmp "$data/landscape.txt" "$root/region/landscape.txt"
    cmp "$data/plates.txt" "$root/region/plates.txt"
    "$root/usr/bin/tremvis-import" cities "$data/world/cities.csv.gz" --box -125,31,-112,43 --largest 14 \
        --spacing 180 --spread labels -o "$root/region-cities.txt" >/dev/null
    cmp "$root/region-cities.txt" "$root/region/cities.txt"
    # The installed movie maker draws the first days of the installed catalogue without a display.
    local firstDay
    firstDay=$(sed -n '2{s/^\([0-9]*\),\([0-9]*\),\([0-9]*\),.*/\1-\2-\3/p}' "$data/quakes.txt")
    "$root/usr/bin/tremvis-movie" "$data/landscape.txt" "$data/quakes.txt" "$data/cities.txt" --quiet \
        --to "$firstDay" -o "$root/first-days.gif" >/dev/null
    [[ $(head -c 6 "$root/first-days.gif") == GIF89a ]] || { echo "package: tremvis-movie wrote no GIF" >&2; return 1; }
    # The installed statistics count the installed catalogue.
    local counted
    counted=$("$root/usr/bin/tremvis-stats" "$data/quakes.txt" --json | grep -o '^{"count":[0-9]*' | cut -d: -f2)
    [[ $counted == $(($(wc -l <"$data/quakes.txt") - 1)) ]] ||
        { echo "package: tremvis-stats counted $counted quakes" >&2; return 1; }

    local page
    for page in "$root"/usr/share/man/man1/*.1.gz; do
        ! zcat "$page" | groff -ww -z -man 2>&1 | grep . || { echo "package: groff warns on $page" >&2; return 1; }
        zcat "$page" | grep -q "/usr/share/tremvis/data\|^\.SH" || { echo "package: $page is empty" >&2; return 1; }
    done
    zcat "$root/usr/share/man/man1/tremvis.1.gz" | grep -q "^tremvis /usr/share/tremvis/data/landscape.txt" ||
        { echo "package: tremvis(1) does not name the installed data" >&2; return 1; }

    tests/support/with-xvfb scripts/lib/show-installed-data "$root/usr/bin/tremvis" "$data" "$root/viewer.log" ||
        { cat "$root/viewer.log"; return 1; }
    echo "package: $deb checked"
}
