#include "setting/ComSetFile.h"

#include "setting/PrivateProfile.h"

namespace {

const QString kSection = QStringLiteral("通信参数");
const QString kBaudKey = QStringLiteral("波特率");
const QString kAddressKey = QStringLiteral("地址");
const QString kParityKey = QStringLiteral("校验");

// The form every value is written in: the number and one blank.
QString valueText(int value) { return QString::number(value) + QLatin1Char(' '); }

} // namespace

ComSetFile::ComSetFile(QString path)
    : m_path(std::move(path))
{
}

ComSetFile::Selection ComSetFile::load() const
{
    Selection selection;
    const PrivateProfile file(m_path);
    if (!file.exists())
        return selection;

    const int baud = file.readInt(kSection, kBaudKey, 0);
    for (int i = 0; i < 3; ++i) {
        if (baud == kBaudRates[i])
            selection.baudIndex = i;
    }
    const int address = file.readInt(kSection, kAddressKey, 0);
    if (address >= 1 && address <= 247)
        selection.addressIndex = address - 1;
    const int parity = file.readInt(kSection, kParityKey, 0);
    if (parity >= 0 && parity <= 2)
        selection.parityIndex = parity;
    return selection;
}

FileWriteResult ComSetFile::save(int baudRate, int address, int parityIndex) const
{
    PrivateProfile file(m_path);
    file.writeString(kSection, kBaudKey, valueText(baudRate));
    file.writeString(kSection, kAddressKey, valueText(address));
    file.writeString(kSection, kParityKey, valueText(parityIndex));
    // Every connect remembers the line; one that is already remembered
    // leaves the file (and the disk) alone.
    return file.unchanged() ? FileWriteResult::success(m_path) : file.save();
}
