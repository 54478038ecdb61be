#pragma once

class CliSession;

// kestra-cli find: the auto-address search of the connection panel, with
// its probe timing and baud order, until the curtain answers or the search
// has made the walks it makes before giving up (all three baud rates; at
// the fast pace three rounds of them).
class FindCommand {
public:
    static int run(CliSession &session);
};
