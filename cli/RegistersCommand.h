#pragma once

struct CliOptions;
struct SettingLocation;

// kestra-cli registers [--csv|--json]: the register map, one row a
// register, from the program's own register table; no curtain is asked.
// The table in the language shown, or the integrator's CSV or JSON.
class RegistersCommand {
public:
    static int run(const CliOptions &options, const SettingLocation &setting);
};
