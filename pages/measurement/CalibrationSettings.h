#pragma once

#include "model/CalibrationCode.h"

#include <QString>

#include <optional>

// Where the calibration command code comes from: Setting/Calibration.ini
// beside ComSet.ini, so that a curtain expecting another code can be served
// without a new program. The file holds two hex words:
//
//   [Calibration]
//   Word0=55AA
//   Word1=AA55
//
// A missing file, a missing key or a value that is not a 16-bit hex number
// ("0x" allowed) gives the default code of CalibrationCode, for both words.
class CalibrationSettings {
public:
    static constexpr const char *kFileName = "Calibration.ini";
    static constexpr const char *kSection = "Calibration";

    // `settingDir` is ExeDir's Setting folder.
    static CalibrationCode load(const QString &settingDir);

    // One hex word: "55AA", "0x55aa"; nothing for anything else.
    static std::optional<std::uint16_t> parseWord(const QString &text);
};
