#pragma once

#include <QByteArray>

namespace record {

// Told of every block the program writes to the line and every chunk it
// takes off it, as they pass.
class LineTap {
public:
    virtual void sent(const QByteArray &block) = 0;
    virtual void received(const QByteArray &chunk) = 0;

protected:
    ~LineTap() = default;
};

} // namespace record
