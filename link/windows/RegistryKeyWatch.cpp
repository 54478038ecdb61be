/*
 * Turns the registry's change notices into calls of a callback. The constructor opens the key,
 * ties one event to both the notifier and the registry's request, and arms it. A notice arms it
 * again before the callback runs, so that a change made during the callback is noticed too.
 */
#include "link/windows/RegistryKeyWatch.h"

namespace serial {

RegistryKeyWatch::RegistryKeyWatch(HKEY root, const QString &path, std::function<void()> onChange)
    : m_onChange(std::move(onChange))
    , m_event(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    if (RegOpenKeyExW(root, reinterpret_cast<const wchar_t *>(path.utf16()), 0, KEY_NOTIFY, &m_key) != ERROR_SUCCESS)
        m_key = nullptr;
    m_notifier.setHandle(m_event);
    connect(&m_notifier, &QWinEventNotifier::activated, this, [this] { onNotice(); });
    arm();
}

// The notifier is off before the key is closed: closing a key whose notice
// is pending signals the event.
RegistryKeyWatch::~RegistryKeyWatch()
{
    m_notifier.setHandle(nullptr);
    if (m_key)
        RegCloseKey(m_key);
    CloseHandle(m_event);
}

void RegistryKeyWatch::arm()
{
    // The event is manual-reset and stays signalled until this; the reset comes before the
    // request, which may signal it anew.
    ResetEvent(m_event);
    const bool asked =
        m_key && RegNotifyChangeKeyValue(m_key, TRUE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET, m_event,
                                         TRUE) == ERROR_SUCCESS;
    m_notifier.setEnabled(asked);
}

void RegistryKeyWatch::onNotice()
{
    arm();
    if (m_onChange)
        m_onChange();
}

} // namespace serial
