#pragma once

struct CliOptions;
struct SettingLocation;

// kestra-cli replay FILE: the recording played through the same engine as
// fast as it can, sampled as watch samples, so that it prints what watch
// printed while the recording was made.
class ReplayCommand {
public:
    static int run(const CliOptions &options, const SettingLocation &setting);
};
