#pragma once

// Every text the bus monitor (视图 → 通讯监视) shows: its window, its columns,
// its filter, its counters and how it names a frame in the system's terms.
// One place, so that the translation pass finds them together.

namespace BusMonitorTexts {

inline constexpr const char *kTitle = "通讯监视";

// Columns, in order.
inline constexpr const char *kColumns[] = {"时间",     "方向", "地址", "功能码",  "内容",
                                           "寄存器数", "数据", "CRC",  "往返(ms)"};

// Direction.
inline constexpr const char *kSent = "发送";
inline constexpr const char *kReceived = "接收";
inline constexpr const char *kNotSent = "未发出";
inline constexpr const char *kMissing = "超时";

// CRC column.
inline constexpr const char *kCrcGood = "正确";
inline constexpr const char *kCrcBad = "错误";
inline constexpr const char *kCrcNone = "无（MBAP）"; // a gateway's frames carry none

// What a frame is. %1, %2 ... are filled in by the decoder.
inline constexpr const char *kReadBlock = "读%1【%2】%3-%4"; // 读40XX【状态与光束】4000-402B
inline constexpr const char *kReadOther = "读%1-%2";         // registers outside the blocks
inline constexpr const char *kProbe = "搜索地址探测 %1";
inline constexpr const char *kWrite = "写%1-%2【%3】"; // 写301A-3037【屏蔽寄存器】
inline constexpr const char *kWriteOther = "写%1-%2";
inline constexpr const char *kReadReply = "应答：%1";
inline constexpr const char *kWriteAck = "写入确认：%1";
inline constexpr const char *kException = "异常应答：%1";
inline constexpr const char *kCrcError = "CRC错误";
inline constexpr const char *kWrongAddress = "地址错误：来自地址%1";
inline constexpr const char *kMismatch = "与请求不符";
inline constexpr const char *kLengthError = "长度错误";
inline constexpr const char *kUnknownFunction = "未知功能码";
inline constexpr const char *kNoRequest = "无对应请求";
inline constexpr const char *kHeaderError = "MBAP报文头错误";
inline constexpr const char *kWrongTransaction = "事务号不符：%1（等待%2）";
inline constexpr const char *kGatewayFailure = "网关异常：%1";
inline constexpr const char *kTransaction = "事务%1 %2"; // an MBAP frame: its transaction id, then what it is
inline constexpr const char *kTimeout = "超时无应答：%1";
inline constexpr const char *kNotSentWhy = "未发出：%1（%2）";

// The blocks by their start register, as the engine's log names them.
inline constexpr const char *kBlock3000 = "设置寄存器";
inline constexpr const char *kBlock3100 = "串口寄存器";
inline constexpr const char *kBlock3200 = "校准寄存器";
inline constexpr const char *kBlock4000 = "状态与光束";
inline constexpr const char *kBlock4100 = "测量数据";
inline constexpr const char *kBlock4200 = "版本信息";
inline constexpr const char *kBlock4300 = "诊断信息";

// The register ranges the program writes.
inline constexpr const char *kWriteSystem = "设置寄存器";
inline constexpr const char *kWriteAnalog = "模拟量设置寄存器";
inline constexpr const char *kWriteDiscrete = "离散量设置寄存器";
inline constexpr const char *kWriteMask = "屏蔽寄存器";
inline constexpr const char *kWriteAll = "全部设置寄存器";
inline constexpr const char *kWriteComm = "串口寄存器";
inline constexpr const char *kWriteCalibration = "校准寄存器";

// The filter.
inline constexpr const char *kFilterLabel = "显示：";
inline constexpr const char *kFilters[] = {"全部帧",  "读",       "写",   "仅故障", "异常应答",
                                           "CRC错误", "地址错误", "不符", "超时"};

// Buttons.
inline constexpr const char *kPause = "暂停";
inline constexpr const char *kResume = "继续";
inline constexpr const char *kClear = "清除";
inline constexpr const char *kCopy = "复制";
inline constexpr const char *kSaveCsv = "保存CSV…";
inline constexpr const char *kAutoScroll = "自动滚动";

// The counters line.
inline constexpr const char *kCounters =
    "发送 %1  接收 %2  CRC错误 %3  地址错误 %4  不符 %5  超时 %6  异常 %7  未发出 %8  往返 平均 %9 ms  最长 %10 ms";
inline constexpr const char *kShown = "列表 %1 帧（最多保留 %2 帧）";
inline constexpr const char *kPaused = "已暂停：列表不再更新，记录照常";

// Saving.
inline constexpr const char *kSaveTitle = "保存通讯记录";
inline constexpr const char *kCsvFilter = "CSV 文件 (*.csv)";
inline constexpr const char *kSaveFailed = "无法保存文件：\r\n%1\r\n%2";
inline constexpr const char *kSaving = "正在保存 %1 帧……";
inline constexpr const char *kCancel = "取消";

} // namespace BusMonitorTexts
