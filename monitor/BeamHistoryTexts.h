#pragma once

// Every text the beam history (视图 → 光束历史) shows: the window, its
// controls, the cursor's reading and the objects. One place, so that the
// translation pass finds them together.

namespace BeamHistoryTexts {

inline constexpr const char *kTitle = "光束历史";
inline constexpr const char *kMenuItem = "光束历史";

// Controls.
inline constexpr const char *kResetZoom = "复位缩放";
inline constexpr const char *kExportPicture = "导出PNG…";
inline constexpr const char *kExportObjects = "导出物体CSV…";
inline constexpr const char *kClear = "清除";
inline constexpr const char *kMinBeams = "最少遮光光束：";
inline constexpr const char *kMinGap = "物体间最小间隔：";
inline constexpr const char *kGapSamples = "个采样";
inline constexpr const char *kGapMs = "毫秒";
inline constexpr const char *kPictureFilter = "PNG 图片 (*.png)";
inline constexpr const char *kCsvFilter = "CSV 文件 (*.csv)";

// What the window shows.
inline constexpr const char *kLive = "采样中：每个采样一行，最新在下。";
inline constexpr const char *kNoSamples = "尚无采样：开始采样或打开录像。";
inline constexpr const char *kReading = "正在读取录像 %1：%2%";
inline constexpr const char *kRecording = "录像 %1：%2 个采样，%3 至 %4";
// The cursor: "10:04:05.120  光束 37  遮光" and the twenty values.
inline constexpr const char *kCursor = "%1  光束 %2  %3";
inline constexpr const char *kBeamBlocked = "遮光";
inline constexpr const char *kBeamClear = "通光";
inline constexpr const char *kBeamMasked = "屏蔽";
inline constexpr const char *kBeamAbsent = "无此光束";
inline constexpr const char *kObjectCount = "物体：%1";
inline constexpr const char *kHistogramCaption = "物体大小（最大光束数）";
inline constexpr const char *kCannotWrite = "无法写入 %1";

} // namespace BeamHistoryTexts
