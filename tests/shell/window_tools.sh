# Sourced by the real-window tests: require_tools TOOL... ends the test as
# skipped (77) when one is missing, or failed on CI, where scripts/setup
# has installed them all.
require_tools() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null && continue
        echo "$tool missing: scripts/setup installs it"
        [ -n "${CI:-}" ] && exit 1
        exit 77
    done
}
