#pragma once

class CliSession;

// kestra-cli find: the auto-address search of the connection panel, with
// its probe timing and baud order, until the curtain answers or one round
// of all three baud rates has gone by.
class FindCommand {
public:
    static int run(CliSession &session);
};
