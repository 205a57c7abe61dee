#!/bin/sh
# One wine server for a whole run of the Windows tests, in the build's own prefix (WINEPREFIX,
# set by the test): `start` before the first test, `stop` after the last (CTest fixtures).
# Without it every test would start a server of its own and wait for it, seconds each.
set -eu
: "${WINEPREFIX:?the build's wine prefix}"
export WINEDEBUG=-all
case ${1:-} in
start)
    # A server that is still there (the one that listed the tests, say) is waited for:
    # started beside it, the persistent one would leave at once.
    wineserver --wait
    # It returns once it holds the prefix, and goes on in the background.
    wineserver --persistent </dev/null >/dev/null 2>&1
    # Wine's background services are started now, under the persistent server and with their
    # output going nowhere: started by the first test instead, they would hold that test's
    # output open for as long as the server lives, and the test would never end.
    wineboot </dev/null >/dev/null 2>&1
    echo "wine server started for $WINEPREFIX"
    ;;
stop)
    wineserver --kill 2>/dev/null || true
    echo "wine server stopped"
    ;;
*)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
