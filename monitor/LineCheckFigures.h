#pragma once

#include "link/LineAdvice.h"

#include <QList>
#include <QPair>
#include <QString>

// The figures of a line check as the window shows them, in the language
// shown: a name and its value a row. A network line shows its round trip
// and none of the serial figures.
QList<QPair<QString, QString>> lineCheckFigures(const modbus::LineReport &report,
                                                const modbus::LineRecommendation &recommended, int baudRate);

// The advice in the language shown.
QStringList lineCheckAdvice(const modbus::LineReport &report, const modbus::LineRecommendation &recommended,
                            const modbus::AdviceContext &context);
