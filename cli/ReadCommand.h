#pragma once

class CliSession;

// kestra-cli read [SECTION]: connects, reading the register blocks the
// section shows (BlocksShown), and prints the pages' values, as text lines in the language shown or as one
// JSON object with the values as the core shows them, whatever the language.
class ReadCommand {
public:
    static int run(CliSession &session);
};
