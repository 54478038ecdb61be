#pragma once

class CliSession;

// kestra-cli set-comm: the communication page's write. The curtain moves to
// the new address, baud rate and parity; the program follows it, reads the
// settings back and remembers them in ComSet.ini.
class SetCommCommand {
public:
    static int run(CliSession &session);
};
