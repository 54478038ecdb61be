#!/usr/bin/python3
"""pymodbus's own Modbus TCP server holding a light curtain's registers.

An independent peer for the program's modbus-tcp:// ports: the framing, the
transaction ids and the gateway exception are pymodbus's, not the program's
or its simulator's.

    pymodbus_curtain.py REGISTERS.json [--port N] [--unit N]
                        [--wrong-transaction-id] [--gateway-exception CODE]

REGISTERS.json: {"holding": {"12288": [v, ...], ...}, "input": {...}}, each
key the first register of a block (decimal), each list the block's values.
Prints modbus-tcp://127.0.0.1:PORT once it listens (port 0: any free port).
A request for another unit id than --unit is taken and never answered (the
connection stays open: a half-open gateway). --wrong-transaction-id answers
under another transaction id; --gateway-exception answers every request with
that exception code (10: path unavailable, 11: target failed to respond).
"""

import argparse
import asyncio
import json
import logging
import sys

from pymodbus.datastore import ModbusServerContext, ModbusSlaveContext, ModbusSparseDataBlock
from pymodbus.pdu import ExceptionResponse
from pymodbus.server.async_io import ModbusTcpServer
from pymodbus.transaction import ModbusSocketFramer


def block(blocks):
    values = {}
    for start, registers in blocks.items():
        for offset, value in enumerate(registers):
            values[int(start) + offset] = value
    return ModbusSparseDataBlock(values)


def wrong_transaction_id(response):
    response.transaction_id = (response.transaction_id + 1) & 0xFFFF
    return response, False


def gateway_exception(code):
    def answer(response):
        refusal = ExceptionResponse(response.function_code & 0x7F, code)
        refusal.transaction_id = response.transaction_id
        refusal.unit_id = response.unit_id
        return refusal, False

    return answer


def manipulator(args):
    if args.wrong_transaction_id:
        return wrong_transaction_id
    if args.gateway_exception is not None:
        return gateway_exception(args.gateway_exception)
    return None


async def serve(args):
    with open(args.registers, encoding="utf-8") as file:
        registers = json.load(file)
    unit = ModbusSlaveContext(hr=block(registers["holding"]), ir=block(registers["input"]), zero_mode=True)
    context = ModbusServerContext(slaves={args.unit: unit}, single=False)
    server = ModbusTcpServer(
        context,
        ModbusSocketFramer,
        address=("127.0.0.1", args.port),
        allow_reuse_address=True,
        response_manipulator=manipulator(args),
    )
    task = asyncio.create_task(server.serve_forever())
    await server.serving
    port = server.server.sockets[0].getsockname()[1]
    print(f"modbus-tcp://127.0.0.1:{port}", flush=True)
    await task


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("registers")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--unit", type=int, default=65)
    parser.add_argument("--wrong-transaction-id", action="store_true")
    parser.add_argument("--gateway-exception", type=int)
    args = parser.parse_args()
    logging.disable(logging.CRITICAL)  # pymodbus logs every request for another unit id
    try:
        asyncio.run(serve(args))
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
