# Sourced by the install checks that must run as an ordinary user, with work (their WORK_DIR) and
# scratch_name set. Run by root, the cases run as the ordinary user rimblaze-check (made with useradd
# when missing, and removed again at the end), since root may write any file; anyone else runs them
# as themselves. The cases play in a fresh folder under /tmp, which the ordinary user can reach wherever
# the build folder is (a checkout in a folder only root may enter, say); WORK_DIR gets a copy of what
# they left at the end. Sets user, runner, as_user, keep (WORK_DIR) and work (the fresh folder).
# shellcheck shell=bash disable=SC2034,SC2154
# shellcheck source=tests/support/missing_tool.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/missing_tool.sh"
runner=()
if [ "$(id -u)" = 0 ]; then
  command -v runuser >/dev/null || missing_tool runuser
  user=rimblaze-check
  if ! id -u "$user" >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user" 2>/dev/null || id -u "$user" >/dev/null 2>&1 ||
      { echo "cannot make the ordinary user $user (useradd failed)"; exit 77; }
    made_user=$user  # the user made here goes again at the end
  fi
  runner=(runuser -u "$user" --)
fi
as_user() { "${runner[@]}" "$@"; }

rm -rf "$work" && mkdir -p "$work" || exit 1
keep=$work
work=$(mktemp -d "${TMPDIR:-/tmp}/$scratch_name.XXXXXX") || exit 1
chmod 755 "$work"
finish() {
  cp -a "$work/." "$keep/" 2>/dev/null
  rm -rf "$work"
  [ -n "${made_user:-}" ] && userdel "$made_user" 2>/dev/null
}
trap finish EXIT
