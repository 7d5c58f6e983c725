#!/bin/sh
# Installs Quorvel into a temporary prefix as scripts/install does, checks
# the installed tree (the files, the launcher entry and the AppStream
# metadata by their validators, the icon sizes, the installed program),
# then uninstalls it and checks that nothing is left. Run by scripts/test.
set -eu
cd "$(dirname "$0")/../.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "check_install: $*" >&2; exit 1; }

scripts/install "$prefix" >/dev/null

expected="bin/quorvel
bin/quorvel-import
share/applications/org.quorvel.quorvel.desktop
share/doc/quorvel/changelog.gz
share/doc/quorvel/copyright
share/icons/hicolor/128x128/apps/quorvel.png
share/icons/hicolor/16x16/apps/quorvel.png
share/icons/hicolor/22x22/apps/quorvel.png
share/icons/hicolor/24x24/apps/quorvel.png
share/icons/hicolor/256x256/apps/quorvel.png
share/icons/hicolor/32x32/apps/quorvel.png
share/icons/hicolor/48x48/apps/quorvel.png
share/icons/hicolor/64x64/apps/quorvel.png
share/icons/hicolor/scalable/apps/quorvel.svg
share/metainfo/org.quorvel.quorvel.metainfo.xml
share/quorvel/install-manifest.txt"
# Every program has its manual page.
programs="$(cd "$prefix/bin" && ls)"
expected="$({
  printf '%s\n' "$expected"
  for program in $programs; do echo "share/man/man1/$program.1.gz"; done
} | LC_ALL=C sort)"
actual="$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
[ "$actual" = "$expected" ] || fail "installed files differ:
$actual"

desktop="$prefix/share/applications/org.quorvel.quorvel.desktop"
desktop-file-validate "$desktop" || fail "the launcher entry is not valid"
appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/org.quorvel.quorvel.metainfo.xml" \
  >/dev/null || fail "the AppStream metadata is not valid (appstreamcli validate --pedantic)"
grep -q '<id>org.quorvel.quorvel</id>' "$prefix/share/metainfo/org.quorvel.quorvel.metainfo.xml" ||
  fail "the AppStream id is not the launcher's"
grep -q '<project_license>GPL-3.0-or-later</project_license>' \
  "$prefix/share/metainfo/org.quorvel.quorvel.metainfo.xml" || fail "the metainfo's licence"
grep -q '^License: GPL-3.0+$' "$prefix/share/doc/quorvel/copyright" || fail "the copyright file's licence"
gzip -t "$prefix/share/doc/quorvel/changelog.gz" || fail "changelog.gz is no gzip file"
for size in 16 22 24 32 48 64 128 256; do
  got="$(identify -format '%m %wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/quorvel.png")"
  [ "$got" = "PNG ${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done
grep -q '^StartupWMClass=org.quorvel.quorvel$' "$desktop" ||
  fail "the launcher does not name the window class"
# Each manual page names every option its program's --help names.
for program in $programs; do
  man="$(gzip -dc "$prefix/share/man/man1/$program.1.gz")"
  for option in $("$prefix/bin/$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    printf '%s' "$man" | grep -qF -- "$(printf '%s' "$option" | sed 's/-/\\-/g')" ||
      fail "the manual page of $program does not name $option"
  done
done
[ "$("$prefix/bin/quorvel" --version)" = "Quorvel 1.0" ] || fail "the installed program's --version"
[ "$("$prefix/bin/quorvel-import" --version)" = "quorvel-import 1.0" ] || fail "the installed importer's --version"

# The launcher's command, run as a desktop runs it (after the desktop's
# unquoting): the program starts in the per-user data directory, made on
# the first start, and writes its settings there when asked to end.
exec_line="$(sed -n 's/^Exec=//p' "$desktop")"
[ "$exec_line" = 'sh -c "exec quorvel --workdir \\"\\${XDG_DATA_HOME:-\\$HOME/.local/share}/quorvel\\""' ] ||
  fail "unexpected Exec line: $exec_line"
PATH="$prefix/bin:$PATH" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen \
  sh -c 'exec quorvel --workdir "${XDG_DATA_HOME:-$HOME/.local/share}/quorvel"' >/dev/null 2>&1 &
pid=$!
tries=0
until [ -d "$work/data/quorvel" ] || [ $tries -ge 300 ]; do sleep 0.1; tries=$((tries + 1)); done
sleep 2
kill -TERM "$pid"
wait "$pid" || fail "the program did not end with exit code 0 on SIGTERM"
[ -f "$work/data/quorvel/qv.dat" ] || fail "no qv.dat in the per-user data directory"

scripts/uninstall "$prefix" >/dev/null
left="$(cd "$prefix" && find . -mindepth 1)"
[ -z "$left" ] || fail "left behind after uninstalling:
$left"
echo "check_install: the install tree is complete and valid, and uninstalling leaves nothing"
