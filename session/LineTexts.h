#pragma once

#include <QString>

// The words the connect and the search share: the connect button's log
// line (the same from kestra-cli's connect), and those for a line they
// cannot use.
namespace LineTexts {

inline const QString kConnectClicked = QStringLiteral("点击【连接/断开】—按钮");
inline const QString kNoPortSelected = QStringLiteral("没有选择串口");
inline const QString kSerialCaption = QStringLiteral("串口");
inline const QString kRefusalCaption = QStringLiteral("操作错误");

} // namespace LineTexts
