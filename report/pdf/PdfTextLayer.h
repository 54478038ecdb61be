#pragma once

#include <QByteArray>
#include <QStringList>

// Qt's PDF writer names each glyph by the first code point the font maps to
// it. The CJK fonts draw a Kangxi radical (U+2F00...) and the ideograph it
// stands for with one glyph, so the text layer of a Chinese PDF would read
// "⽣成" for "生成": a search for the word finds nothing, a copy pastes the
// radical. This turns every radical of the PDF's ToUnicode maps back into
// the ideograph the same glyph draws in the first of `families` the machine
// has. The maps' hex codes keep their length, so the file's offsets stay.
QByteArray withIdeographsForRadicals(QByteArray pdf, const QStringList &families);
