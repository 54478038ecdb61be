#pragma once

class CliSession;

// kestra-cli save FILE and load FILE [--download]: the window's 保存参数 and
// 导入参数 on a file named on the command line, with the download (verified
// by read-back) when asked for.
class ParameterCommand {
public:
    static int save(CliSession &session);
    static int load(CliSession &session);
};
