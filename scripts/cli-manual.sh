#!/usr/bin/env bash
# Writes the parts of kestra-cli's manual page that its --help overview does
# not hold, as a help2man include file on standard output: each command's
# description (taken from `kestra-cli COMMAND --help`, so that the page and
# the help never differ), the examples, the exit status, the files and the
# related pages.
#
#   scripts/cli-manual.sh PATH/TO/kestra-cli > kestra-cli.h2m
set -euo pipefail
cli="$1"

# roff: a leading dot or quote would be a request; backslashes are escapes.
roff() { sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"; }

echo '[>DESCRIPTION]'
echo '.SH COMMANDS'
commands="$("$cli" --help | sed -n '/^Commands:/,/^$/p' | sed -n 's/^  \([a-z-]*\).*/\1/p')"
for command in $commands; do
    help="$("$cli" "$command" --help)"
    synopsis="$(printf '%s\n' "$help" | sed -n '1s/^Usage: //p')"
    echo '.TP'
    printf '.B %s\n' "$(printf '%s' "$synopsis" | roff)"
    # The summary: from after the usage line to the common options.
    printf '%s\n' "$help" | sed -n '3,/^Common options:/p' | sed '/^Common options:/d' | roff
done

cat <<'ROFF'
[EXIT STATUS]
.TP
.B 0
done (diff: the parameters are equal)
.TP
.B 1
a usage error (said in two lines, with where the help is) or an input file that cannot be read
.TP
.B 2
no answer from the curtain, a port that does not open, or a file not written
.TP
.B 3
the read-back differs from what was written
.TP
.B 4
refused: a parameter file for another beam count, wrong entries in a file, the line busy
.TP
.B 5
diff: the curtain's parameters differ from the file's

[FILES]
.TP
.I ~/.local/share/kestra/Setting/ComSet.ini
the line the window and kestra-cli last reached the curtain at (port, address, baud rate, parity); beside the program for a copy that is not installed, under
.I DIR/Setting
with
.B \-\-home DIR
.TP
.I ~/.local/share/kestra/Setting/KESTRA.ini
the window's choices: its language, the pace kept for an adapter by
.B doctor \-\-apply
.TP
.I ~/.local/share/kestra/Setting/Log/KESTRA-YYYYMMDD-Log.txt
the daily log, shared with the window (GBK text)
.TP
.I /usr/share/kestra/
the defaults a user's Setting folder starts from
.TP
.I /usr/share/doc/kestra/kestra-cli.schema.json
the JSON Schema of
.B read \-\-json
and
.B find \-\-json

[EXAMPLES]
.TP
.B kestra-cli ports
list the serial ports and their adapters
.TP
.B kestra-cli find \-\-port /dev/ttyUSB0
search the curtain's address and baud rate
.TP
.B kestra-cli read measurement \-\-port /dev/ttyUSB0 \-\-address 65
print the measurement page
.TP
.B kestra-cli read comm \-\-json \-\-port tcp://192.168.1.20:4001
the communication settings as JSON, through a network serial server
.TP
.B kestra-cli save curtain.ini \-\-port /dev/ttyUSB0
save the curtain's parameters
.TP
.B kestra-cli load curtain.ini \-\-download \-\-port /dev/ttyUSB0
write them to another curtain and verify them
.TP
.B kestra-cli watch \-\-fields FBB,LBB \-\-duration 60 \-\-record run.krec \-\-port /dev/ttyUSB0
a minute of samples as CSV, recorded
.TP
.B kestra-cli doctor \-\-apply \-\-port /dev/ttyUSB0
check the line and keep the pace it needs

[SEE ALSO]
.BR kestra (1),
.BR kestra-sim (1)
.PP
The guide to kestra-cli:
.I /usr/share/doc/kestra/cli.md
ROFF
