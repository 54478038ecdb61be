/*
 * Keeps the window's texts as Chinese literals, which the code showing them hands to tk::tr().
 * Numbered markers are filled by QString::arg(), so a changed or translated text must keep the
 * markers and their meaning.
 */
#pragma once

// Every text the line check window (视图 → 线路诊断) shows, in one place.

namespace LineCheckTexts {

inline constexpr const char *kTitle = "线路诊断";
inline constexpr const char *kStart = "开始诊断";
inline constexpr const char *kApply = "应用建议";
inline constexpr const char *kIntro = "线路诊断读取光栅约10秒（只读不写），测量回复时间、转换器延迟、回波和误码。";
inline constexpr const char *kRunning = "正在诊断…";
inline constexpr const char *kDone = "诊断完成：%1 次通讯";
inline constexpr const char *kAdvice = "建议";
inline constexpr const char *kHistogram = "回复时间分布 (ms)";
inline constexpr const char *kApplied = "已为转换器 %1 保存：%2，搜索等待 %3 ms";
inline constexpr const char *kFastPace = "快速节奏";
inline constexpr const char *kStandardPace = "标准节奏";

// The figures: a name and its value.
inline constexpr const char *kReplyTime = "回复时间";
inline constexpr const char *kRoundTrip = "往返时间";
inline constexpr const char *kMinMedianP99 = "最小 %1，中值 %2，P99 %3";
inline constexpr const char *kLatency = "转换器延迟";
// Takes the place of the milliseconds when the report holds no adapter latency.
inline constexpr const char *kNoLatency = "无（字节随线路到达）";
inline constexpr const char *kEcho = "本地回波";
inline constexpr const char *kYes = "有";
inline constexpr const char *kNo = "无";
inline constexpr const char *kCharTime = "字符时间";
// %1 is the measured time or a dash, %2 the baud rate, %3 the time expected at that rate.
inline constexpr const char *kCharTimeValue = "%1 us（%2 波特率应为 %3 us）";
inline constexpr const char *kErrors = "错误统计";
// In "%7%" only %7 is a marker; the last sign stays as the percent sign.
inline constexpr const char *kErrorsValue = "CRC %1，地址 %2，长度 %3，不匹配 %4，超时 %5，异常 %6（占通讯的 %7%）";
inline constexpr const char *kExchanges = "通讯次数";
inline constexpr const char *kExchangesValue = "%1 次，%2 次有回复";
inline constexpr const char *kRecommended = "推荐";
// %1 takes one of the two pace names above, already translated.
inline constexpr const char *kRecommendedValue = "%1，搜索等待 %2 ms";

} // namespace LineCheckTexts
