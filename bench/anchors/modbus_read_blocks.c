/* The anchor of kestra-cli's one-shot reads: a plain libmodbus master that
 * opens the port, reads each named block once and exits.
 *
 *   anchor_modbus_read_blocks DEVICE BAUD ADDRESS FUNCTION:START:COUNT...
 *
 * FUNCTION is 3 (holding registers) or 4 (input registers); START and COUNT
 * take C's number forms (0x3000). Exit 0 when every block was read, 2 when
 * one was not (its error on standard error), 1 for a usage error. */

#include <modbus.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int readBlock(modbus_t *ctx, const char *blockArg)
{
    uint16_t registers[125];
    char *end = NULL;
    const long function = strtol(blockArg, &end, 0);
    if (*end != ':')
        return -1;
    const long start = strtol(end + 1, &end, 0);
    if (*end != ':')
        return -1;
    const long count = strtol(end + 1, &end, 0);
    if (*end != '\0' || count < 1 || count > 125 || (function != 3 && function != 4))
        return -1;
    const int got = function == 3 ? modbus_read_registers(ctx, (int)start, (int)count, registers)
                                  : modbus_read_input_registers(ctx, (int)start, (int)count, registers);
    if (got != count) {
        fprintf(stderr, "anchor: %s: %s\n", blockArg, modbus_strerror(errno));
        return 0;
    }
    return 1;
}

int main(int argc, char **argv)
{
    if (argc < 5) {
        fprintf(stderr, "usage: %s DEVICE BAUD ADDRESS FUNCTION:START:COUNT...\n", argv[0]);
        return 1;
    }
    modbus_t *ctx = modbus_new_rtu(argv[1], atoi(argv[2]), 'N', 8, 1);
    if (!ctx || modbus_set_slave(ctx, atoi(argv[3])) != 0 || modbus_connect(ctx) != 0) {
        fprintf(stderr, "anchor: %s: %s\n", argv[1], modbus_strerror(errno));
        return 2;
    }
    int code = 0;
    for (int i = 4; i < argc && code == 0; ++i) {
        const int read = readBlock(ctx, argv[i]);
        if (read < 0) {
            fprintf(stderr, "anchor: %s: not FUNCTION:START:COUNT\n", argv[i]);
            code = 1;
        } else if (read == 0) {
            code = 2;
        }
    }
    modbus_close(ctx);
    modbus_free(ctx);
    return code;
}
