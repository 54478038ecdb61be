/*
 * Checks that a serial adapter is recognised by its identity, not by the port name it happens to
 * have. A table of replug situations runs through findAdapterAgain, which takes the port in use
 * and the ports listed now and gives the port to move to, or nothing. The remaining tests check
 * where that identity comes from, and that a listed port keeps its name, device and identity
 * apart.
 */
#include "link/AdapterIdentity.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using serial::ListedPort;

// The "serial:" prefix belongs to the identity, not to the number: the tests below pass a bare
// A10K3XYZ and expect this text. These strings must stay above kCases, which copies them when the
// file's globals are initialised in order.
const QString kSerial = QStringLiteral("serial:A10K3XYZ");
const QString kOther = QStringLiteral("serial:B20Q7ABC");
const QString kLink = QStringLiteral("/tmp/kestra-tty");

// An empty `found` means no port to move to, whether the adapter is still in place, away or
// ambiguous.
struct ReplugCase {
    const char *name;
    ListedPort inUse;
    QList<ListedPort> now;
    std::optional<ListedPort> found;
};

const ReplugCase kCases[] = {
    {"same_serial_on_another_name",
     {"/dev/ttyUSB0", "/dev/ttyUSB0", kSerial},
     {{"/dev/ttyS0", "/dev/ttyS0", ""}, {"/dev/ttyUSB1", "/dev/ttyUSB1", kSerial}},
     ListedPort{"/dev/ttyUSB1", "/dev/ttyUSB1", kSerial}},
    {"another_com_number", {"COM3", "COM3", kSerial}, {{"COM7", "COM7", kSerial}}, ListedPort{"COM7", "COM7", kSerial}},
    {"still_on_its_device",
     {"/dev/ttyUSB0", "/dev/ttyUSB0", kSerial},
     {{"/dev/ttyUSB0", "/dev/ttyUSB0", kSerial}},
     std::nullopt},
    {"still_away", {"/dev/ttyUSB0", "/dev/ttyUSB0", kSerial}, {{"/dev/ttyS0", "/dev/ttyS0", ""}}, std::nullopt},
    {"a_different_adapter_appears",
     {"/dev/ttyUSB0", "/dev/ttyUSB0", kSerial},
     {{"/dev/ttyUSB1", "/dev/ttyUSB1", kOther}},
     std::nullopt},
    {"two_with_one_serial",
     {"/dev/ttyUSB0", "/dev/ttyUSB0", kSerial},
     {{"/dev/ttyUSB1", "/dev/ttyUSB1", kSerial}, {"/dev/ttyUSB2", "/dev/ttyUSB2", kSerial}},
     std::nullopt},
    {"no_identity_is_never_found_again",
     {"/dev/ttyS0", "/dev/ttyS0", ""},
     {{"/dev/ttyS1", "/dev/ttyS1", ""}},
     std::nullopt},
    {"a_link_that_points_elsewhere",
     {kLink, "/dev/pts/3", kLink},
     {{kLink, "/dev/pts/4", kLink}},
     ListedPort{kLink, "/dev/pts/4", kLink}},
};

class FindAdapterAgain : public testing::TestWithParam<ReplugCase> {};

TEST_P(FindAdapterAgain, ByItsIdentityOnAnotherDevice)
{
    EXPECT_EQ(serial::findAdapterAgain(GetParam().inUse, GetParam().now), GetParam().found);
}

// GoogleTest builds test names from these, so each must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, FindAdapterAgain, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ReplugCase> &info) { return info.param.name; });

// The serial number tells an adapter best; the stable name does where it
// has none.
TEST(AdapterIdentity, IsTheSerialNumberElseTheStableName)
{
    const QString byId = QStringLiteral("/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0");
    EXPECT_EQ(serial::adapterIdentity({byId, "USB Serial", "A10K3XYZ"}), kSerial);
    EXPECT_EQ(serial::adapterIdentity({byId, "USB Serial", ""}), byId);
    EXPECT_EQ(serial::adapterIdentity({}), QString());
}

// A port named by a link is the adapter the link stands for: the link is
// its identity, its target the device; a plain name is its own device.
// (Windows names its ports COMn: no link to follow there.)
#ifndef Q_OS_WIN
TEST(AdapterIdentity, APortNamedByALinkIsItsTarget)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("pts3"));
    const QString link = dir.filePath(QStringLiteral("tty-link"));
    // The target has to exist, since canonicalFilePath() gives an empty string for a missing file.
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(target, link));

    EXPECT_EQ(serial::listedPort(link, {}), (ListedPort{link, QFileInfo(target).canonicalFilePath(), link}));
    EXPECT_EQ(serial::listedPort(target, {"", "", "A10K3XYZ"}), (ListedPort{target, target, kSerial}));
}
#endif

} // namespace
