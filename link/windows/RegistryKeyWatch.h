#pragma once

#include <QObject>
#include <QString>
#include <QWinEventNotifier>

#include <qt_windows.h>

#include <functional>

namespace serial {

// The registry's own notice that a key or anything below it has changed: a
// value set, added or deleted, a subkey made or deleted
// (RegNotifyChangeKeyValue). The notice arrives on this thread through a
// QWinEventNotifier, so nothing is polled; it is asked for again after each
// one, before `onChange` runs.
class RegistryKeyWatch : public QObject {
public:
    RegistryKeyWatch(HKEY root, const QString &path, std::function<void()> onChange);
    ~RegistryKeyWatch() override;

    // False when the key could not be opened: no notice will come.
    bool isWatching() const { return m_key != nullptr; }

private:
    void arm();
    void onNotice();

    std::function<void()> m_onChange;
    HKEY m_key = nullptr;
    HANDLE m_event;
    QWinEventNotifier m_notifier;
};

} // namespace serial
