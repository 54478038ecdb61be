#pragma once

class CliSession;

// kestra-cli report FILE.pdf and diff FILE: the window's 生成报告 and 比较参数.
// Connecting reads everything from the curtain; the report is then written
// from the images, the comparison made against the file.
class RecordsCommand {
public:
    static int report(CliSession &session);
    static int diff(CliSession &session);
};
