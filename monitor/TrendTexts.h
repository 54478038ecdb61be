#pragma once

// Every text the measurement trends (视图 → 测量趋势) show: the window, the
// values' names and unit, the controls and the recording. One place, so that
// the translation pass finds them together.

namespace TrendTexts {

inline constexpr const char *kTitle = "测量趋势";

// The three values charted from the start; the twenty follow by name.
inline constexpr const char *kDisplay1 = "公示测量1";
inline constexpr const char *kDisplay2 = "公示测量2";
inline constexpr const char *kBlocked = "遮光光束数";
// The curtain counts in beams (quarter beams outside the direct scan).
inline constexpr const char *kUnit = "光束";
// "公示测量1 (FBB)": a displayed value with the measurement it shows.
inline constexpr const char *kDisplayNamed = "%1 (%2)";
// A CSV column: "FBB [光束]".
inline constexpr const char *kColumnWithUnit = "%1 [%2]";
inline constexpr const char *kTimeColumn = "时间";

// Controls.
inline constexpr const char *kValues = "曲线";
inline constexpr const char *kSpan = "时间范围：";
inline constexpr const char *kSpans[] = {"1 分钟", "2 分钟", "5 分钟", "10 分钟", "30 分钟", "全部"};
inline constexpr const char *kPause = "暂停";
inline constexpr const char *kResume = "继续";
inline constexpr const char *kClear = "清除";
inline constexpr const char *kRecord = "记录CSV…";
inline constexpr const char *kStopRecord = "停止记录";

// Status.
inline constexpr const char *kNotSampling = "未在采样：请在“测量信息”页按“开始采样”";
inline constexpr const char *kPoints = "%1 个点";
inline constexpr const char *kRecording = "正在记录：%1  %2 行  %3";
inline constexpr const char *kRecorded = "已记录：%1  %2 行  %3";
inline constexpr const char *kPausedNote = "已暂停：曲线不再滚动，记录照常";
inline constexpr const char *kCursor = "%1  %2 = %3";
inline constexpr const char *kNoData = "无数据";

// Recording.
inline constexpr const char *kRecordTitle = "记录测量数据";
inline constexpr const char *kCsvFilter = "CSV 文件 (*.csv)";
inline constexpr const char *kRecordFailed = "无法写入文件：\r\n%1\r\n%2";
inline constexpr const char *kCloseWhileRecording = "正在记录测量数据。\r\n关闭窗口将停止记录，是否关闭？";

} // namespace TrendTexts
