#pragma once

class CliSession;

// kestra-cli read [SECTION]: connects (which reads every register block) and
// prints the pages' values, as text lines or as one JSON object.
class ReadCommand {
public:
    static int run(CliSession &session);
};
