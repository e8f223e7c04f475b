# shellcheck shell=bash
# The pieces of scripts/check-fresh: which Debian mirror this machine uses, a bootstrapped
# system's sources, mounts and processes, and what it has installed.

# The codename of Debian release $1 (bookworm, trixie, 12 or 13); fails on any other.
releaseCodename() {
    case $1 in
        12 | bookworm) echo bookworm ;;
        13 | trixie) echo trixie ;;
        *) return 1 ;;
    esac
}

# Every enabled "deb" source of apt's configuration under folder $1 (default /etc/apt) as
# lines "URI SUITE", in apt's order: sources.list, then sources.list.d/*.list and *.sources
# by name. Both the one-line and the deb822 form are read.
aptSources() {
    local etc=${1:-/etc/apt} file
    local files=()
    [[ -f $etc/sources.list ]] && files+=("$etc/sources.list")
    for file in "$etc"/sources.list.d/*; do
        [[ -f $file && ( $file == *.list || $file == *.sources ) ]] && files+=("$file")
    done
    for file in "${files[@]}"; do
        if [[ $file == *.sources ]]; then
            # Stanzas are separated by blank lines; a line that starts with a space
            # continues the field before it (an inline Signed-By key, say).
            awk '
                function flush(   u, s, nu, ns, uris, suites) {
                    if (types ~ /(^|[ \t])deb([ \t]|$)/ && tolower(enabled) != "no") {
                        nu = split(uri, uris, /[ \t]+/); ns = split(suite, suites, /[ \t]+/)
                        for (u = 1; u <= nu; u++) for (s = 1; s <= ns; s++)
                            if (uris[u] != "" && suites[s] != "") print uris[u], suites[s]
                    }
                    types = ""; uri = ""; suite = ""; enabled = ""; field = ""
                }
                /^[ \t]*#/ { next }
                /^[ \t]*$/ { flush(); next }
                /^[ \t]/ { next }
                {
                    field = tolower($0); sub(/:.*/, "", field)
                    value = $0; sub(/^[^:]*:[ \t]*/, "", value); sub(/[ \t]+$/, "", value)
                    if (field == "types") types = value
                    else if (field == "uris") uri = value
                    else if (field == "suites") suite = value
                    else if (field == "enabled") enabled = value
                }
                END { flush() }' "$file"
        else
            # deb [options] URI SUITE COMPONENT...
            awk '
                { sub(/#.*/, "") }
                $1 == "deb" {
                    line = $0; sub(/^[ \t]*deb[ \t]+/, "", line)
                    if (line ~ /^\[/) sub(/^\[[^]]*\][ \t]*/, "", line)
                    split(line, words, /[ \t]+/)
                    if (words[1] != "" && words[2] != "") print words[1], words[2]
                }' "$file"
        fi
    done
}

# This Debian system's codename, from os-release file $1 (default /etc/os-release).
hostCodename() {
    (
        # shellcheck disable=SC1090
        source "${1:-/etc/os-release}"
        [[ ${ID:-} == debian && -n ${VERSION_CODENAME:-} ]] || exit 1
        echo "$VERSION_CODENAME"
    )
}

# The first source of apt's configuration under $1 that serves this Debian release's own
# suite (the mirror), or its security suite with $3 = -security; $2 is the os-release file.
hostMirrorFor() {
    local codename uri suite
    codename=$(hostCodename "${2:-}") || return 1
    while read -r uri suite; do
        if [[ $suite == "$codename${3:-}" && $uri =~ ^https?:// ]]; then
            echo "${uri%/}"
            return 0
        fi
    done < <(aptSources "${1:-}")
    return 1
}
hostMirror() { hostMirrorFor "${1:-}" "${2:-}" ""; }
hostSecurityMirror() { hostMirrorFor "${1:-}" "${2:-}" -security; }

# Gives the system at $1 (Debian $2) the sources of an installed Debian: the release and its
# updates from mirror $3, its security suite from $4 when one is named.
writeSources() {
    local root=$1 release=$2 mirror=$3 security=${4:-}
    rm -f "$root/etc/apt/sources.list"
    {
        printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: main\n' "$mirror" "$release" "$release"
        printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
        if [[ -n $security ]]; then
            printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: main\n' "$security" "$release"
            printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
        fi
    } >"$root/etc/apt/sources.list.d/debian.sources"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # As in any chroot, packages' scripts start no services.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod +x "$root/usr/sbin/policy-rc.d"
}

# Mounts what programs expect into the system at $1: new instances of /proc, /sys, the
# terminals and /dev/shm; the device nodes are debootstrap's own, not the host's.
mountSystem() {
    local root=$1
    mount -t proc proc "$root/proc"
    mount -t sysfs -o ro sysfs "$root/sys"
    mkdir -p "$root/dev/pts" "$root/dev/shm"
    mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
    ln -sf pts/ptmx "$root/dev/ptmx"
    mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
}

# The mount points at or below $1, deepest first.
mountsBelow() {
    local root
    root=$(realpath "$1")
    awk -v root="$root" '{ gsub(/\\040/, " ", $5) } $5 == root || index($5, root "/") == 1 { print $5 }' \
        /proc/self/mountinfo | sort -r
}

# Unmounts everything at or below $1, lazily where a mount is still busy.
unmountBelow() {
    local point
    while read -r point; do
        [[ -n $point ]] || continue
        umount "$point" 2>/dev/null || umount -l "$point" 2>/dev/null || true
    done < <(mountsBelow "$1")
}

# Ends process group $1 (a step started with setsid), by its id: asks it to stop, then
# kills what remains of it after five seconds.
stopProcessGroup() {
    kill -s TERM -- "-$1" 2>/dev/null || return 0
    for _ in $(seq 1 50); do
        groupRuns "$1" || break
        sleep 0.1
    done
    kill -s KILL -- "-$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# Whether a process of group $1 still runs (ended ones that wait to be reaped do not count).
groupRuns() {
    local stat fields
    for stat in /proc/[0-9]*/stat; do
        read -r stat 2>/dev/null <"$stat" || continue
        # The fields after the program's name: state, parent, group.
        read -r -a fields <<<"${stat##*) }"
        [[ ${fields[2]} == "$1" && ${fields[0]} != Z ]] && return 0
    done
    return 1
}

# Ends the processes whose root is $1 (what a command left running in the system), by PID:
# asks them to stop, then kills what remains after five seconds.
stopProcessesIn() {
    local signal
    for signal in TERM KILL; do
        signalProcessesIn "$1" "$signal" || return 0
        [[ $signal == KILL ]] || for _ in $(seq 1 50); do
            signalProcessesIn "$1" 0 || return 0
            sleep 0.1
        done
    done
}

# Sends signal $2 to every process whose root is $1; fails when there is none.
signalProcessesIn() {
    local process found=1
    for process in /proc/[0-9]*; do
        # /proc/PID/root leads to the process's root folder.
        if [[ $process/root -ef $1 ]]; then
            kill -s "$2" "${process#/proc/}" 2>/dev/null && found=0
        fi
    done
    return "$found"
}

# The KiB of the packages installed in the system at $1 (dpkg's Installed-Size).
installedKiB() {
    chroot "$1" dpkg-query -W -f='${db:Status-Abbrev} ${Installed-Size}\n' |
        awk '$1 == "ii" { sum += $2 } END { print sum + 0 }'
}

# How many packages the system at $1 has installed.
packageCount() {
    chroot "$1" dpkg-query -W -f='${db:Status-Abbrev}\n' | grep -c '^ii' || true
}

# The KiB that the system at $1 takes on its disk (its mounts not counted).
diskKiB() {
    du -sxk "$1" | awk '{ print $1 }'
}

# KiB on standard input as a short text: "512 KiB", "37.2 MiB", "1.41 GiB".
kibText() {
    awk '{ k = $1; s = k < 0 ? "-" : ""; if (k < 0) k = -k
           if (k < 1024) printf "%s%d KiB\n", s, k
           else if (k < 1048576) printf "%s%.1f MiB\n", s, k / 1024
           else printf "%s%.2f GiB\n", s, k / 1048576 }'
}

# Seconds since the time $1 (date +%s.%N), to a tenth.
elapsedSince() {
    awk -v from="$1" -v to="$(date +%s.%N)" 'BEGIN { printf "%.1f\n", to - from }'
}

# Compares each PNG of folder $3 with the same-named one in folder $2, inside the system at
# $1 (with its ImageMagick): prints one line of differing pixels per picture and fails when
# any differs or is missing.
compareScreenshots() {
    local root=$1 saved=$2 expected=$3 path name pixels lines=() status=0
    if ! chroot "$root" sh -c 'command -v compare' >/dev/null; then
        echo "screenshots: not compared (no ImageMagick in the system)"
        return 1
    fi
    for path in "$root$expected"/*.png; do
        name=$(basename "$path")
        if [[ ! -f $root$saved/$name ]]; then
            lines+=("$name missing")
            status=1
            continue
        fi
        # AE is the count of differing pixels (ImageMagick 7 adds a share in brackets).
        pixels=$(chroot "$root" compare -metric AE "$saved/$name" "$expected/$name" null: 2>&1 >/dev/null || true)
        [[ ${pixels%% *} =~ ^[0-9]+$ ]] && pixels=${pixels%% *}
        [[ $pixels == 0 ]] || status=1
        lines+=("$name $pixels")
    done
    if [[ $status == 0 ]]; then
        echo "screenshots: all ${#lines[@]} equal docs/screenshots pixel for pixel"
    else
        echo "screenshots: differing pixels against docs/screenshots: $(IFS=,; echo "${lines[*]}" | sed 's/,/, /g')"
    fi
    return "$status"
}
