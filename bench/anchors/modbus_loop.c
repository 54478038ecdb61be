/* The anchor of the CPU per picture: a plain libmodbus master that polls
 * the live blocks (0x4000, 44 input registers, and 0x4100, 22) back to
 * back, as fast as the line carries them, and prints a line a picture.
 *
 *   kestra_modbus_loop DEVICE BAUD SECONDS [ADDRESS]
 */
#include <modbus.h>

#include <errno.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double seconds_now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: %s DEVICE BAUD SECONDS [ADDRESS]\n", argv[0]);
        return 2;
    }
    const int baud = atoi(argv[2]);
    const double seconds = atof(argv[3]);
    const int address = argc > 4 ? atoi(argv[4]) : 65;
    modbus_t *line = modbus_new_rtu(argv[1], baud, 'N', 8, 1);
    if (!line || modbus_set_slave(line, address) != 0 || modbus_connect(line) != 0) {
        fprintf(stderr, "%s: cannot open %s: %s\n", argv[0], argv[1], modbus_strerror(errno));
        return 1;
    }
    modbus_set_response_timeout(line, 1, 0);
    uint16_t measurement[44];
    uint16_t beams[22];
    long pictures = 0;
    long failures = 0;
    const double end = seconds_now() + seconds;
    while (seconds_now() < end) {
        if (modbus_read_input_registers(line, 0x4000, 44, measurement) != 44 ||
            modbus_read_input_registers(line, 0x4100, 22, beams) != 22) {
            /* What is left of a damaged or late reply would spoil the next. */
            ++failures;
            modbus_flush(line);
            continue;
        }
        ++pictures;
        printf("%ld,%u,%u\n", pictures, measurement[0], beams[0]);
        fflush(stdout);
    }
    fprintf(stderr, "pictures %ld, failures %ld\n", pictures, failures);
    modbus_close(line);
    modbus_free(line);
    return 0;
}
