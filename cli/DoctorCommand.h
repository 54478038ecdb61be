#pragma once

class CliSession;

// kestra-cli doctor [--json] [--apply]: connects, checks the line for about
// ten seconds (reading the diagnostics, writing nothing) and prints what it
// measured and what to do about it; with --apply keeps the recommended pace
// and probe window for the adapter in KESTRA.ini.
class DoctorCommand {
public:
    static int run(CliSession &session);
};
