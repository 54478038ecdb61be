#pragma once

#include <QFont>
#include <QString>

namespace tk {

// Point-size fonts by the face names the program asks for ("宋体",
// "华文楷体", "MS Shell Dlg"), resolved through explicit fallback lists so
// that Chinese text always gets a Simplified-Chinese face: with Noto CJK the
// default match picks Japanese glyph forms under a C locale. The face is
// the one shownFace() gives.
QFont resolveFont(const QString &face, int points);

// The face a text is drawn in, in the language shown: the face asked for,
// except that the English window draws the Kai, Song and Times faces' texts
// in a plain Latin face ("Arial", or the machine's metric twin of it).
QString shownFace(const QString &face);

// The family the face resolves to on this machine.
QString resolveFamily(const QString &face);

} // namespace tk
