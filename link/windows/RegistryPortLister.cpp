/*
 * Lists the COM ports from the string values of one registry key and tells whether that list has
 * changed. What is read is trimmed, rid of empty and repeated names, and sorted by name and
 * number. list() keeps its result, which mayHaveChanged() compares with a new reading; watch()
 * leaves the noticing to a RegistryKeyWatch.
 */
#include "link/windows/RegistryPortLister.h"

#include "link/SystemPorts.h"
#include "link/windows/PortAdapters.h"
#include "link/windows/RegistryKeyWatch.h"

#include <algorithm>
#include <vector>

namespace serial {

namespace {

// A port name as the list sorts it: the name before its number, and the
// number ("COM", 10 for "COM10").
struct SortKey {
    QString stem;
    QString number; // the digits, without leading zeros

    // Splits off the digits at the end: "COM010" gives "COM" and "10", "COM000" keeps a single
    // "0", and a name that does not end in a digit gets an empty number.
    explicit SortKey(const QString &name)
    {
        qsizetype digits = name.size();
        while (digits > 0 && name[digits - 1].isDigit())
            --digits;
        stem = name.left(digits).toUpper();
        number = name.mid(digits);
        while (number.size() > 1 && number.startsWith(QLatin1Char('0')))
            number.remove(0, 1);
    }
    bool operator<(const SortKey &other) const
    {
        if (stem != other.stem)
            return stem < other.stem;
        // Without leading zeros the longer number is the larger one, so 2 comes before 10 and no
        // conversion can overflow.
        if (number.size() != other.number.size())
            return number.size() < other.number.size();
        return number < other.number;
    }
};

} // namespace

const wchar_t *const RegistryPortLister::kSerialCommKey = L"HARDWARE\\DEVICEMAP\\SERIALCOMM";

RegistryPortLister::RegistryPortLister(HKEY root, QString path)
    : m_root(root)
    , m_path(std::move(path))
{
}

// The new reading is not kept, so after a change this stays true until list() is called or the old
// ports are back.
bool RegistryPortLister::mayHaveChanged() { return !m_hasListed || readPorts(m_root, m_path) != m_listed; }

QStringList RegistryPortLister::list()
{
    m_listed = readPorts(m_root, m_path);
    m_hasListed = true;
    return m_listed;
}

QMap<QString, PortDescription> RegistryPortLister::descriptions() { return portAdapters(); }

std::unique_ptr<QObject> RegistryPortLister::watch(std::function<void()> onChange)
{
    const qsizetype slash = m_path.lastIndexOf(QLatin1Char('\\'));
    return std::make_unique<RegistryKeyWatch>(m_root, slash > 0 ? m_path.left(slash) : m_path, std::move(onChange));
}

QStringList RegistryPortLister::readPorts(HKEY root, const QString &path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, reinterpret_cast<const wchar_t *>(path.utf16()), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return {};
    DWORD count = 0;
    DWORD longestName = 0;
    DWORD longestData = 0;
    QStringList names;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &longestName, &longestData,
                         nullptr, nullptr) == ERROR_SUCCESS) {
        std::vector<wchar_t> name(longestName + 1);
        std::vector<wchar_t> data(longestData / sizeof(wchar_t) + 1);
        for (DWORD i = 0; i < count; ++i) {
            // Both sizes are set anew for each value, because the call overwrites them with the
            // lengths it returns.
            DWORD nameLength = DWORD(name.size());
            DWORD dataBytes = DWORD(data.size() * sizeof(wchar_t));
            DWORD type = 0;
            // A value added since the key was measured does not fit and is
            // skipped: the change it makes is noticed again.
            if (RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type, reinterpret_cast<BYTE *>(data.data()),
                              &dataBytes) != ERROR_SUCCESS ||
                type != REG_SZ)
                continue;
            // The data may include its terminator: "COM3" stored with one is 10 bytes, so 5
            // characters, cut to 4 at the first null.
            QString port = QString::fromWCharArray(data.data(), int(dataBytes / sizeof(wchar_t)));
            port.truncate(port.indexOf(QChar(0)) < 0 ? port.size() : port.indexOf(QChar(0)));
            names << port.trimmed();
        }
    }
    RegCloseKey(key);
    return ordered(names);
}

QStringList RegistryPortLister::ordered(QStringList names)
{
    names.removeAll(QString());
    names.removeDuplicates();
    // "COM3" and "com03" have equal keys but are not duplicates: both stay, in the order the
    // registry gave them.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return SortKey(a) < SortKey(b); });
    return names;
}

std::unique_ptr<PortLister> makeSystemPortLister() { return std::make_unique<RegistryPortLister>(); }

} // namespace serial
