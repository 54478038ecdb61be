#include "toolkit/Translation.h"

namespace tk {

// The composed texts the program shows: a fixed sentence with numbers,
// names or paths put in where "%1" … "%9" stand. The English form of each
// is in the translation file under the same pattern.
const std::vector<const char *> &composedTextPatterns()
{
    static const std::vector<const char *> patterns{
        "串口 %1 已不存在：USB 转换器可能已拔出。请插好后从列表中重新选择串口。",
        "串口 %1 已断开：USB 转换器可能已拔出。请插好后重新连接。",
        "读%1【%2】%3-%4",
        "读%1-%2",
        "搜索地址探测 %1",
        "写%1-%2【%3】",
        "写%1-%2",
        "应答：%1",
        "写入确认：%1",
        "异常应答：%1",
        "地址错误：来自地址%1",
        "超时无应答：%1",
        "未发出：%1（%2）",
        "发送 %1  接收 %2  CRC错误 %3  地址错误 %4  不符 %5  超时 %6  异常 %7  未发出 %8  往返 平均 %9 ms  最长 %10 ms",
        "列表 %1 帧（最多保留 %2 帧）",
        "无法保存文件：\n%1\n%2",
        "%1 个点",
        "正在记录：%1  %2 行  %3",
        "已记录：%1  %2 行  %3",
        "无法写入文件：\n%1\n%2",
        "当前用户没有使用串口 %1 的权限。请把用户加入 dialout 组（sudo usermod -aG dialout "
        "$USER），然后注销并重新登录。",
        "串口 %1 正被其他程序占用。请关闭占用它的程序后再试。",
        "%1（波特率、校验由串口服务器设定）",
        "写入错误（%1）",
        "%1\n\n 电话：%2\n %3\n E-mail:%4",
        "日志：%1",
        "文件保存失败：%1\n原因：%2\n原文件未改动",
        "Setting文件夹无法写入，日志改写到：%1",
        "此前有%1条记录未能写入日志",
        "已删除%1个旧日志文件",
        "日志无法写入：%1\n原因：%2",
        "正在%1……\n请等待其结束后再试",
        "光栅拒绝写入\n%1",
        "异常码%1",
        "公示测量1-%1",
        "公示测量2-%1",
        "%1级",
        "错误代码：%1（E%2）",
        "屏蔽光束：%1 / %2",
        "第 %1 页，共 %2 页",
        "光束数：光栅 %1，文件 %2",
        "有 %1 处差别",
        "模拟量%1",
        "离散量%1",
        "光束 %1",
        "（无此选项：%1）",
        "报告已生成：%1",
        "比较文件：%1",
        "比较参数：%1，%2",
        "正在%1，请等待其结束后再试",
        "KESTRA测量光栅控制软件v%1",
    };
    return patterns;
}

} // namespace tk
