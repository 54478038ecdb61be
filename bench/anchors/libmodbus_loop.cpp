// The anchor the live figures are held against: libmodbus reading what
// live sampling reads (Block4000 and Block4100, input registers, in turn),
// back to back for a while, over a serial device or a Modbus TCP gateway.
//
//   anchor_libmodbus_loop modbus-tcp://HOST:PORT [--address N] [--seconds S]
//   anchor_libmodbus_loop DEVICE [--baud B] [--address N] [--seconds S]
//
// Prints "requests N seconds S per_second R"; exits 1 when a read fails.

#include <modbus.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Options {
    std::string port;
    int baud = 19200;
    int address = 65;
    double seconds = 5;
};

Options parse(int argc, char *argv[])
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char *value = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--baud")
            o.baud = std::atoi(value), ++i;
        else if (arg == "--address")
            o.address = std::atoi(value), ++i;
        else if (arg == "--seconds")
            o.seconds = std::atof(value), ++i;
        else
            o.port = arg;
    }
    return o;
}

modbus_t *open(const Options &o)
{
    const std::string tcp = "modbus-tcp://";
    if (o.port.rfind(tcp, 0) == 0) {
        const std::string hostPort = o.port.substr(tcp.size());
        const std::size_t colon = hostPort.rfind(':');
        const std::string host = hostPort.substr(0, colon);
        const int port = colon == std::string::npos ? 502 : std::atoi(hostPort.c_str() + colon + 1);
        return modbus_new_tcp(host.c_str(), port);
    }
    return modbus_new_rtu(o.port.c_str(), o.baud, 'N', 8, 1);
}

} // namespace

int main(int argc, char *argv[])
{
    const Options o = parse(argc, argv);
    if (o.port.empty()) {
        std::fprintf(stderr, "usage: %s PORT [--baud B] [--address N] [--seconds S]\n", argv[0]);
        return 2;
    }
    modbus_t *bus = open(o);
    if (!bus || modbus_set_slave(bus, o.address) != 0 || modbus_connect(bus) != 0) {
        std::fprintf(stderr, "cannot open %s: %s\n", o.port.c_str(), modbus_strerror(errno));
        return 1;
    }
    modbus_set_response_timeout(bus, 1, 0);
    std::uint16_t registers[64];
    long requests = 0;
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    while (elapsed < o.seconds) {
        const bool pictures = requests % 2 == 0;
        const int want = pictures ? 44 : 22;
        if (modbus_read_input_registers(bus, pictures ? 0x4000 : 0x4100, want, registers) != want) {
            std::fprintf(stderr, "read failed: %s\n", modbus_strerror(errno));
            return 1;
        }
        ++requests;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::printf("requests %ld seconds %.3f per_second %.0f\n", requests, elapsed, requests / elapsed);
    modbus_close(bus);
    modbus_free(bus);
    return 0;
}
