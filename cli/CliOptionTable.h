#pragma once

#include "cli/CliOptions.h"

#include <QString>

#include <span>

// One option of kestra-cli, described once: its name, whether it takes a
// value and how the value is read, and what the help says of it. The
// parser, the help and each command's options all read this one table.
// The common options are taken by every command; any other is named in the
// options of the commands that take it (CliCommands), whose summaries
// explain it.
struct CliOption {
    // Reads a value into `options`; false when the value is not
    // acceptable. The parser then says what it should be (`expected`),
    // unless the reader left a message of its own in `refusal`.
    using Reader = bool (*)(const QString &value, CliOptions *options, QString *refusal);

    const char *name;                 // without its dashes
    const char *valueName;            // how the help writes the value; nullptr for a switch
    Reader read = nullptr;            // an option with a value
    const char *expected = "";        // what a bad value is told it should be
    bool CliOptions::*sets = nullptr; // a switch: what it turns on
    bool common = false;
    const char *help = ""; // a common option's help: its lines, continued in one column
    bool hidden = false;   // for the tests only: neither the help nor the manual names it

    bool takesValue() const { return read != nullptr; }
};

namespace CliOptionTable {
// The common ones in the order the help lists them.
std::span<const CliOption> all();
// Nothing for a name that is no option.
const CliOption *find(const QString &name);
} // namespace CliOptionTable
