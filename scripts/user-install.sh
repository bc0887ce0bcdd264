#!/usr/bin/env bash
# Installs the built program into a folder the user owns, and makes the desktop find it there;
# or, with "uninstall", takes all of that away again while keeping the records.
#
#   scripts/user-install.sh install|uninstall
#
# Read from the environment:
#   BUILD      the build folder (build)
#   PREFIX     where the program goes ($HOME/.local/opt/vorlund); its records live beside it
#   DATA_HOME  where the desktop looks for menu entries and icons ($XDG_DATA_HOME or
#              $HOME/.local/share)
#   DESTDIR    a staging root put in front of both; the files then name the unstaged paths, and
#              the desktop's caches are left alone since this is not the machine's own tree
set -euo pipefail

action=${1:-install}
id=org.vorlund.Vorlund
build=${BUILD:-build}
prefix=${PREFIX:-$HOME/.local/opt/vorlund}
data_home=${DATA_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}}
destdir=${DESTDIR:-}

# The menu entry names the program by its absolute path, so a relative prefix is made whole here.
prefix=$(realpath -m -- "$prefix")
data_home=$(realpath -m -- "$data_home")

staged_prefix="$destdir$prefix"
staged_data="$destdir$data_home"
sizes=(16x16 32x32 48x48 64x64 128x128 256x256)

# Every file we put in the user's data folder, relative to it.
desktop_files=("applications/$id.desktop")
for s in "${sizes[@]}"; do desktop_files+=("icons/hicolor/$s/apps/$id.png"); done
desktop_files+=("icons/hicolor/scalable/apps/$id.svg")

refresh_caches() {
    [ -z "$destdir" ] || return 0
    if command -v update-desktop-database >/dev/null; then
        update-desktop-database -q "$data_home/applications" || true
    fi
    # The user's hicolor folder has no index.theme of its own, hence --ignore-theme-index.
    if command -v gtk-update-icon-cache >/dev/null; then
        gtk-update-icon-cache -q -f -t "$data_home/icons/hicolor" || true
    fi
}

# Removes a folder and then its parents while they are empty, but nothing above the prefix.
prune() {
    local d=$1
    while [ "$d" != "$(dirname -- "$staged_prefix")" ] && [ "$d" != / ]; do
        if [ -d "$d" ]; then rmdir -- "$d" 2>/dev/null || break; fi
        d=$(dirname -- "$d")
    done
}

case "$action" in
install)
    DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix"
    for f in "${desktop_files[@]}"; do
        install -D -m 644 -- "$staged_prefix/share/$f" "$staged_data/$f"
    done
    refresh_caches
    echo "Installed $prefix/bin/vorlund; its menu entry is $data_home/applications/$id.desktop"
    ;;
uninstall)
    # The program folder also holds the user's records (Members.dat, ClanWars.dat): only our own
    # files go, and a folder goes only once it is empty. The lock a running copy holds on that
    # folder is ours too; one left by a copy that was killed would otherwise keep it forever, but
    # one a copy still running holds stays.
    for f in "${desktop_files[@]}"; do
        rm -f -- "$staged_data/$f" "$staged_prefix/share/$f"
    done
    rm -f -- "$staged_prefix/bin/vorlund" "$staged_prefix/share/metainfo/$id.metainfo.xml"
    # A copy still running keeps its lock, so that a second copy still knows of it.
    lock="$staged_prefix/bin/Vorlund.lock"
    if [ -f "$lock" ] && pid=$(head -n 1 -- "$lock") && [[ $pid =~ ^[0-9]+$ ]] && kill -0 "$pid" 2>/dev/null; then
        echo "Vorlund is still running (process $pid); its lock $lock stays until it ends"
    elif [ -f "$lock" ] || [ -L "$lock" ]; then
        rm -f -- "$lock"
    fi
    for d in "${sizes[@]}" scalable; do prune "$staged_prefix/share/icons/hicolor/$d/apps"; done
    prune "$staged_prefix/share/applications"
    prune "$staged_prefix/share/metainfo"
    prune "$staged_prefix/bin"
    refresh_caches
    if [ -d "$staged_prefix" ]; then
        echo "Removed Vorlund; $staged_prefix is kept, it holds your records"
    else
        echo "Removed Vorlund"
    fi
    ;;
*)
    echo "usage: $0 install|uninstall" >&2
    exit 2
    ;;
esac
