#pragma once

#include "engine/OperationOutcome.h"

// A part of the program built on the window that adds menu commands of its
// own (the commissioning records): the window hands it the commands it does
// not know, and tells it when an operation ends, since such a command may
// wait for one (a read of everything) before it acts.
class WindowExtension {
public:
    virtual ~WindowExtension() = default;

    // True when the command was the extension's.
    virtual bool onMenu(int command) = 0;
    virtual void operationEnded(const engine::OperationOutcome &outcome) = 0;
};
