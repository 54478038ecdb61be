#pragma once

#include "files/FileWriteResult.h"
#include "pages/config/ConfigPage.h"
#include "paramfile/ParameterIni.h"

#include <QString>

#include <optional>

struct SharedState;

// A parameter file opened without a curtain: its Block3000 values and beam
// count, changed field by field with the checks a page makes before a write
// and saved back as the program writes the file. Values that were not
// changed keep their bytes in the file, and so does every other line.
class OfflineParameters {
public:
    using Values = pages::ConfigPage::Values;

    explicit OfflineParameters(const QString &path);

    // Reads the file; false with the reason (as an import says it) when it
    // is unreadable, holds no parameters or holds entries an import refuses.
    bool open(QString *error);

    const QString &path() const { return m_path; }
    int beamCount() const { return m_beams; }
    const Values &values() const { return m_values; }

    // The file's values in the images the pages show: both images of
    // Block3000, the beam count in Block4000 and ChannelCount. Nothing else
    // is touched, so no other block claims anything of a curtain.
    void fill(SharedState &images) const;

    // Field `mask` of register `reg` := `code`, when the field's list offers
    // the code or its range holds it (with the file's beam count); the
    // reason otherwise, and nothing changed.
    std::optional<QString> set(int reg, unsigned mask, unsigned code);
    // Every value of `values` within its register's range and passing the
    // system, analog and discrete pages' checks; the first refusal
    // otherwise.
    std::optional<QString> check(const Values &values) const;
    // `values` after check() into the file; values equal to the file's own
    // are not written again.
    FileWriteResult save(const Values &values);
    FileWriteResult save() { return save(m_values); }

private:
    QString m_path;
    ParameterIni m_file;
    Values m_values{};
    Values m_saved{};
    int m_beams = 0;
};
