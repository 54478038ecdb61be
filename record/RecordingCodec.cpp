/*
 * Turns a recording's header and records into little-endian bytes, and a header body back into its
 * struct. The encoders append field after field through the put helpers and close each part with a
 * CRC over all that precedes it. The decoder pulls the same fields in the same order through a
 * bounds-checked cursor, so encodeHeader and decodeHeaderBody have to change together.
 */
#include "record/RecordingCodec.h"

#include <array>

namespace record::codec {

namespace {

void putU8(QByteArray &out, std::uint8_t v) { out.append(char(v)); }

void putU16(QByteArray &out, std::uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void putU32(QByteArray &out, std::uint32_t v)
{
    putU16(out, std::uint16_t(v & 0xFFFF));
    putU16(out, std::uint16_t(v >> 16));
}

void putI64(QByteArray &out, std::int64_t v)
{
    const auto u = std::uint64_t(v);
    putU32(out, std::uint32_t(u & 0xFFFFFFFFu));
    putU32(out, std::uint32_t(u >> 32));
}

void putText(QByteArray &out, const QString &text)
{
    // The length counts UTF-8 bytes, not characters; the cut keeps it within its 16 bits.
    const QByteArray utf8 = text.toUtf8().left(0xFFFF);
    putU16(out, std::uint16_t(utf8.size()));
    out.append(utf8);
}

// Covers everything `out` holds so far, so it has to be the last call on a buffer that holds just
// this one part.
void putCrc(QByteArray &out) { putU16(out, crc16(out.constData(), out.size())); }

// CRC-16/MODBUS eight bytes at a time (slicing by eight): a recording is
// checked whole when it is opened, and this is several times faster than a
// byte at a time. Table k gives the CRC of a byte followed by k zero bytes.
using CrcTables = std::array<std::array<std::uint16_t, 256>, 8>;
constexpr CrcTables kCrcTables = [] {
    CrcTables tables{};
    for (int byte = 0; byte < 256; ++byte) {
        std::uint16_t crc = std::uint16_t(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? std::uint16_t((crc >> 1) ^ 0xA001) : std::uint16_t(crc >> 1);
        tables[0][std::size_t(byte)] = crc;
    }
    for (std::size_t k = 1; k < tables.size(); ++k)
        for (std::size_t byte = 0; byte < 256; ++byte) {
            const std::uint16_t previous = tables[k - 1][byte];
            // Pushes one more zero byte through the CRC. For byte 1, tables[0] holds 0xC0C1, so
            // tables[1] gets 0xC0 ^ tables[0][0xC1] = 0xC0 ^ 0x90C1 = 0x9001.
            tables[k][byte] = std::uint16_t((previous >> 8) ^ tables[0][previous & 0xFF]);
        }
    return tables;
}();

// Reads a header body front to back; any read past its end fails it.
class BodyReader {
public:
    explicit BodyReader(const QByteArray &body)
        : m_body(body)
    {
    }

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos == m_body.size(); }

    const char *take(qsizetype n)
    {
        // Once failed, it stays failed: later reads give zero or empty text, so the decoder can
        // read a run of fields and ask ok() once after them.
        if (!m_ok || n > m_body.size() - m_pos) {
            m_ok = false;
            return nullptr;
        }
        const char *p = m_body.constData() + m_pos;
        m_pos += n;
        return p;
    }
    std::uint8_t u8()
    {
        const char *p = take(1);
        return p ? std::uint8_t(*p) : 0;
    }
    std::uint16_t u16()
    {
        const char *p = take(2);
        return p ? readU16(p) : 0;
    }
    std::uint32_t u32()
    {
        const char *p = take(4);
        return p ? readU32(p) : 0;
    }
    std::int64_t i64()
    {
        // Two statements, because the order of two calls within one expression is not fixed, and
        // the low half lies first.
        const std::uint64_t low = u32();
        const std::uint64_t high = u32();
        return std::int64_t(low | (high << 32));
    }
    QString text()
    {
        const std::uint16_t n = u16();
        const char *p = take(n);
        return p ? QString::fromUtf8(p, n) : QString();
    }

private:
    // Held by reference: the body has to outlive the reader.
    const QByteArray &m_body;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

} // namespace

std::uint16_t crc16(const char *bytes, qsizetype length)
{
    const auto *p = reinterpret_cast<const std::uint8_t *>(bytes);
    const auto &t = kCrcTables;
    std::uint16_t crc = 0xFFFF;
    // The running CRC enters through the first two bytes alone. Byte i is looked up in table 7 -
    // i, since that many bytes of the group follow it. A length of 20 takes two rounds here and
    // leaves 4 bytes to the loop below.
    for (; length >= 8; length -= 8, p += 8) {
        const std::uint8_t low = std::uint8_t(p[0] ^ (crc & 0xFF));
        const std::uint8_t high = std::uint8_t(p[1] ^ (crc >> 8));
        crc = std::uint16_t(t[7][low] ^ t[6][high] ^ t[5][p[2]] ^ t[4][p[3]] ^ t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^
                            t[0][p[7]]);
    }
    for (; length > 0; --length, ++p)
        crc = std::uint16_t((crc >> 8) ^ t[0][(crc ^ *p) & 0xFF]);
    return crc;
}

// Reads two bytes beyond `length`, so the caller has to have checked that they are there.
bool crcFollows(const char *bytes, qsizetype length) { return crc16(bytes, length) == readU16(bytes + length); }

QByteArray encodeHeader(const RecordingHeader &header)
{
    QByteArray body;
    putText(body, header.programVersion);
    putI64(body, header.startedMs);
    putText(body, header.portName);
    putU32(body, header.baudRate);
    putU8(body, std::uint8_t(header.parity));
    putU8(body, header.address);
    putU8(body, std::uint8_t(header.blocks.size()));
    for (const HeaderBlock &block : header.blocks) {
        putU16(body, block.start);
        putU16(body, std::uint16_t(block.values.size()));
        for (std::uint16_t value : block.values)
            putU16(body, value);
    }

    QByteArray out(kMagic, sizeof kMagic);
    putU16(out, kFormatVersion);
    // Counts the body alone, while the CRC also covers the magic, the version and this length.
    putU32(out, std::uint32_t(body.size()));
    out.append(body);
    putCrc(out);
    return out;
}

// A chunk of 3 bytes becomes 12: time 4, direction 1, length 2, the chunk, CRC 2.
QByteArray encodeRecord(const Record &record)
{
    QByteArray out;
    out.reserve(kRecordOverhead + record.bytes.size());
    putU32(out, record.offsetMs);
    putU8(out, std::uint8_t(record.direction));
    putU16(out, std::uint16_t(record.bytes.size()));
    out.append(record.bytes);
    putCrc(out);
    return out;
}

std::optional<RecordingHeader> decodeHeaderBody(const QByteArray &body)
{
    BodyReader in(body);
    RecordingHeader header;
    header.programVersion = in.text();
    header.startedMs = in.i64();
    header.portName = in.text();
    header.baudRate = in.u32();
    header.parity = char(in.u8());
    header.address = in.u8();
    const int blocks = in.u8();
    // The ok() in both loops stops a count that promises more than the body holds; without it a
    // short body could still fill a block with up to 65535 zeroes.
    for (int i = 0; i < blocks && in.ok(); ++i) {
        HeaderBlock block;
        block.start = in.u16();
        const int count = in.u16();
        for (int k = 0; k < count && in.ok(); ++k)
            block.values.push_back(in.u16());
        header.blocks.push_back(std::move(block));
    }
    // Bytes left over fail the header as well: the fields have to use up the body exactly.
    if (!in.ok() || !in.atEnd())
        return std::nullopt;
    return header;
}

} // namespace record::codec
