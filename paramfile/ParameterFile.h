#pragma once

#include "engine/OperationOutcome.h"
#include "model/RegisterBlock.h"
#include "paramfile/ParameterIni.h"

#include <QList>
#include <QString>

class PageHost;

// Menu "保存参数" and "导入参数": Block3000 and the beam count to and from
// Setting/Parameter.ini. Both work on the images only; a download of
// imported values is left to the engine.
class ParameterFile {
public:
    // How an import ended, for a caller that acts on it (kestra-cli).
    enum class Import {
        NotConnected,
        Unreadable,   // no file, too large, unreadable, or no parameters in it
        Invalid,      // entries missing, not numbers or out of range
        BeamMismatch, // saved from a curtain with another beam count
        Imported,     // into the program only
        Downloading,  // the download has been asked for
        LineBusy,     // the download was chosen but another operation held the line
    };

    // How a save ended.
    enum class Save { NotConnected, Saved, NotWritten };

    explicit ParameterFile(PageHost &host);
    ParameterFile(const ParameterFile &) = delete;
    ParameterFile &operator=(const ParameterFile &) = delete;

    // Menu 32773: the DeviceImage of Block3000 (what the curtain last
    // reported, never a page's unsaved edits) and the beam count.
    Save onSave();
    // Menu 32774: after the beam-count check, the file's values into both
    // images, the current page shown again, then the choice of LoadParameter.
    Import onImport();

    // Setting/Parameter.ini unless another file was named (kestra-cli's
    // save FILE and load FILE); the folder must exist either way.
    QString path() const;
    void setPath(const QString &path) { m_path = path; }

    // An operation of the session has ended: a download that was refused,
    // read back different or never sent leaves the current page showing the
    // curtain's values again, before the result's box.
    void operationEnded(const engine::OperationOutcome &outcome);

    const QList<ParameterIni::Problem> &problems() const { return m_problems; }

private:
    bool refuseUnconnected();
    bool refuseUnreadable(const ParameterIni &file);
    bool refuseInvalid(const ParameterIni &file);
    void importValues(const ParameterIni &file);
    Import offerDownload(const std::array<std::int32_t, Block3000Type::count> &curtainValues);

    PageHost &m_host;
    QString m_path;
    QList<ParameterIni::Problem> m_problems;
};
