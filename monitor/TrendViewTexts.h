#pragma once

// The texts of the trend window's zoom, markers, picture export and opened
// files (视图 → 测量趋势), kept beside TrendTexts.

namespace TrendViewTexts {

inline constexpr const char *kResetZoom = "复位缩放";
inline constexpr const char *kExportPicture = "导出PNG…";
inline constexpr const char *kPictureFilter = "PNG 图片 (*.png)";
inline constexpr const char *kOpenFile = "打开CSV…";
inline constexpr const char *kBackToLive = "返回实时";
inline constexpr const char *kShowingFile = "显示文件：%1  %2 个点";
inline constexpr const char *kCannotWrite = "无法写入 %1";

// Markers: A and B, and the values between them.
inline constexpr const char *kMarkersHint = "单击图表设置标记 A 和 B";
inline constexpr const char *kBetweenMarkers = "A %1 — B %2（%3 秒）";
inline constexpr const char *kMarkerStats = "%1\r\n  最小 %2  最大 %3  平均 %4";

// Opening a trend CSV.
inline constexpr const char *kOpenTitle = "打开测量趋势";
inline constexpr const char *kCannotOpen = "无法打开文件：%1";
inline constexpr const char *kNotTrendFile = "%1 不是 KESTRA 记录的测量趋势文件（第 1 行不是其表头）。";
inline constexpr const char *kBadLine = "%1 第 %2 行已损坏：%3。文件未打开，图表不变。";
inline constexpr const char *kBadFieldCount = "应有 %1 个字段，实有 %2 个";
inline constexpr const char *kBadTime = "时间“%1”无法识别";
inline constexpr const char *kNoLines = "%1 没有数据行。";

} // namespace TrendViewTexts
