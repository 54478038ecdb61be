/*
 * Keeps the report's fixed wording in a compile-time table and finds a text by scanning it for its
 * id. Placeholders such as %1 come back unfilled, for the caller to replace.
 */
#include "report/ReportTexts.h"

#include <array>

namespace ReportTexts {

namespace {

struct Row {
    Id id;
    const char *chinese;
};

// A column per language: an English one goes beside the Chinese one.
constexpr std::array<Row, IdCount> kTable{{
    {Title, "光栅配置报告"},
    {MadeAt, "生成时间"},
    {Program, "程序版本"},
    {Connection, "连接"},
    {Port, "串口"},
    {BaudRate, "波特率"},
    {Parity, "校验"},
    {Address, "地址"},
    {Modules, "模块版本"},
    {Mask, "光束屏蔽"},
    {MaskedCount, "屏蔽光束：%1 / %2"},
    {MaskedBeams, "屏蔽的光束"},
    {NoMaskedBeams, "无"},
    {LegendMasked, "屏蔽"},
    {LegendUnmasked, "未屏蔽"},
    {LegendAbsent, "无此光束"},
    {Signature, "签字"},
    {Commissioner, "调试人员"},
    {Acceptor, "验收人员"},
    {SignedOn, "日期"},
    {PageOf, "第 %1 页，共 %2 页"},
    {Continued, "%1（续）"},
}};

} // namespace

QString text(Id id)
{
    // Rows are matched by id, not by position, so their order need not follow the enum's.
    for (const Row &row : kTable)
        if (row.id == id)
            return QString::fromUtf8(row.chinese);
    // Reached for IdCount, which has no row.
    return QString();
}

} // namespace ReportTexts
