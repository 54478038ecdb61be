#pragma once

struct CliOptions;
struct SettingLocation;

// kestra-cli params FILE [--json] [--set NAME=VALUE ...]: a parameter file
// without a curtain, shown as the system, analog and discrete pages show it
// and changed with the checks those pages make before a write.
class ParamsCommand {
public:
    static int run(const CliOptions &options, const SettingLocation &setting);
};
