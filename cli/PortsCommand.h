#pragma once

// kestra-cli ports: the serial ports the system has, with the stable
// /dev/serial/by-id name and the USB adapter's description where there is
// one.
class PortsCommand {
public:
    static int run(bool json);
};
