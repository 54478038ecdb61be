#pragma once

// Files that fail the way the system makes them fail, for as long as the
// object lives:
//
//   FaultyFiles disk(FaultyFiles::DiskFull, 10); // 10 more bytes fit
//
// - DiskFull: writes take the bytes that still fit, then fail with ENOSPC
//   (a short write when some fitted).
// - ReadOnly, NoAccess: files do not open, with EROFS or EACCES, as on a
//   read-only mount or in a folder the user may not write to.
//
// Faults apply to every file the program writes (settings files and the
// log); `healed()` lets writing work again.

#include "files/FileOpener.h"

#include <cerrno>

class FaultyFiles : public FileOpener {
public:
    enum Fault { Healthy, DiskFull, ReadOnly, NoAccess };

    explicit FaultyFiles(Fault fault, qint64 room = 0)
        : m_fault(fault)
        , m_room(room)
    {
        FileOpener::install(this);
    }
    ~FaultyFiles() override { FileOpener::install(nullptr); }

    void healed() { m_fault = Healthy; }
    void setRoom(qint64 room) { m_room = room; }

    std::unique_ptr<QSaveFile> saveFile(const QString &path) override
    {
        return std::make_unique<Faulty<QSaveFile>>(path, *this);
    }
    std::unique_ptr<QFile> appendFile(const QString &path) override
    {
        return std::make_unique<Faulty<QFile>>(path, *this);
    }

private:
    template <class Base>
    class Faulty : public Base {
    public:
        Faulty(const QString &path, FaultyFiles &owner)
            : Base(path)
            , m_owner(owner)
        {
        }

        bool open(QIODevice::OpenMode mode) override
        {
            if (m_owner.m_fault == ReadOnly || m_owner.m_fault == NoAccess) {
                errno = m_owner.m_fault == ReadOnly ? EROFS : EACCES;
                return false;
            }
            return Base::open(mode);
        }

    protected:
        qint64 writeData(const char *data, qint64 len) override
        {
            if (m_owner.m_fault != DiskFull)
                return Base::writeData(data, len);
            const qint64 fits = qMin(len, m_owner.m_room);
            m_owner.m_room -= fits;
            if (fits > 0)
                Base::writeData(data, fits);
            if (fits < len)
                errno = ENOSPC;
            return fits > 0 ? fits : -1;
        }

    private:
        FaultyFiles &m_owner;
    };

    Fault m_fault;
    qint64 m_room;
};
