#!/bin/sh
# Stands in for sendmail: writes its arguments, one a line, to
# $KVO_SENDMAIL_LOG.args and its standard input to $KVO_SENDMAIL_LOG.mail,
# prints $KVO_SENDMAIL_SAY and exits with $KVO_SENDMAIL_EXIT (0 by default).
# KVO_SENDMAIL_HANG=1 makes it wait for ever.
for a in "$@"; do printf '%s\n' "$a"; done > "$KVO_SENDMAIL_LOG.args"
cat > "$KVO_SENDMAIL_LOG.mail"
[ -n "${KVO_SENDMAIL_SAY:-}" ] && printf '%s\n' "$KVO_SENDMAIL_SAY" >&2
[ "${KVO_SENDMAIL_HANG:-0}" = 1 ] && exec sleep 600
exit "${KVO_SENDMAIL_EXIT:-0}"
