#pragma once

#include <QString>

#include <span>

struct CliOptions;
struct SettingLocation;

// One command of kestra-cli: what its help says, what its command line
// takes and the function that runs it. The one table of them is behind
// the help, the parsing and the dispatch alike.
struct CliCommand {
    // Runs the command of a parsed command line; an exit code.
    using Runner = int (*)(const CliOptions &options, const SettingLocation &setting);

    const char *name;
    const char *synopsis;
    const char *brief; // its line in the overview
    const char *summary;
    const char *options; // besides the common ones, separated by spaces; each one described in CliOptionTable
    int minArgs;
    int maxArgs;
    bool paints = false; // draws with Qt Gui (the report's PDF)
    Runner run;

    // Whether `option` (without its dashes) is one of the command's own.
    bool takes(const QString &option) const;
};

namespace CliCommands {
// In the order the overview lists them.
std::span<const CliCommand> all();
// Nothing for a name that is no command.
const CliCommand *find(const QString &name);
} // namespace CliCommands
