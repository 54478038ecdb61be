// The register table against what the program uses: every register of the
// seven blocks once, every field a page shows or edits, every range a write
// sends, the lists the pages offer; and the integrator's map made from it.

#include "model/RegisterMap.h"
#include "engine/Operations.h"
#include "model/RegisterMapExport.h"
#include "model/SharedState.h"
#include "pages/PageView.h"
#include "report/PageFields.h"
#include "toolkit/Translation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

const regmap::Field *fieldAt(int reg, unsigned mask)
{
    if (const regmap::Register *r = regmap::at(reg))
        for (const regmap::Field &f : r->fields)
            if (f.mask() == mask)
                return &f;
    return nullptr;
}

QString englishOf(const QString &text)
{
    const QString english = tk::english(text);
    return english.isNull() ? text : english;
}

const regmap::Languages kLanguages{englishOf, englishOf};

} // namespace

TEST(RegisterMap, HoldsEveryRegisterOfTheSevenBlocksOnceInOrder)
{
    std::size_t expected = 0;
    for (const RegisterBlockRow &block : kRegisterBlocks) {
        expected += std::size_t(block.count);
        for (int address = block.start; address < block.start + block.count; ++address) {
            const regmap::Register *r = regmap::at(address);
            ASSERT_NE(r, nullptr) << std::hex << address;
            EXPECT_EQ(r->block, block.id) << std::hex << address;
            EXPECT_EQ(r->readFunction(), block.readFunction) << std::hex << address;
            EXPECT_FALSE(r->fields.empty()) << std::hex << address;
        }
    }
    ASSERT_EQ(regmap::all().size(), expected);
    for (std::size_t i = 1; i < regmap::all().size(); ++i)
        EXPECT_LT(regmap::all()[i - 1].address, regmap::all()[i].address);
}

// A write's range is registers that the map calls writable with 0x10; what
// only a read reaches is read-only.
TEST(RegisterMap, EveryRegisterAWriteSendsIsWritable)
{
    for (const engine::OperationRow &op : engine::Operations::all())
        for (int slot = op.firstSlot; op.firstSlot >= 0 && slot <= op.lastSlot; ++slot) {
            const regmap::Register *r = regmap::at(Block3000Type::start + slot);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->writeFunction(), 0x10) << std::hex << r->address;
        }
    EXPECT_EQ(regmap::at(0x3101)->access(), regmap::Access::ReadWrite);
    EXPECT_EQ(regmap::at(0x3203)->access(), regmap::Access::ReadWrite);
    EXPECT_EQ(regmap::at(0x3200)->access(), regmap::Access::ReadWrite); // the calibration command's code
    EXPECT_EQ(regmap::at(0x3102)->access(), regmap::Access::ReadWrite);
    EXPECT_EQ(regmap::at(0x4002)->access(), regmap::Access::Read);
}

// Each field a page shows from Block3000 is a field of the table, and every
// item its list offers is one of that field's values, in the same words.
TEST(RegisterMap, ThePagesFieldsAndListsAreTheTables)
{
    SharedState images;
    images.Block3000.dev(0x3003) = 0x0201; // both binding items offered
    for (const PageSection &section : PageFields::sections()) {
        const PageView view(section.page, images);
        for (const PageField &field : section.fields) {
            if (field.reg == 0)
                continue;
            SCOPED_TRACE(field.key.toStdString());
            const regmap::Field *f = fieldAt(field.reg, unsigned(field.bits));
            ASSERT_NE(f, nullptr);
            const tk::Control &control = view.ctl(field.control);
            if (control.kind() != tk::Kind::DropList || field.key.endsWith(QLatin1String("binding")))
                continue;
            ASSERT_FALSE(f->values.empty());
            for (const QString &item : control.items()) {
                bool found = false;
                for (const regmap::ValueText &v : f->values)
                    found = found || v.text == item;
                EXPECT_TRUE(found) << item.toStdString();
            }
        }
    }
}

TEST(RegisterMap, AValueIsDescribedFieldByField)
{
    const auto same = [](const QString &text) { return text; };
    EXPECT_EQ(regmap::describe(*regmap::at(0x3000), 0x0201, same),
              QStringLiteral("扫描方法: 直扫; 远程设置线（白色）: 对齐校准"));
    EXPECT_EQ(regmap::describe(*regmap::at(0x3101), 0x0002, same), QStringLiteral("波特率: 38400"));
    // A code no list offers is told as its number.
    EXPECT_EQ(regmap::describe(*regmap::at(0x3007), 7, same), QStringLiteral("模拟量1滤波速度: 7"));
    EXPECT_EQ(regmap::describe(*regmap::at(0x4002), 480, englishOf), QStringLiteral("Receiver beams: 480"));
}

// The integrator's JSON: every register with its name and meaning in both
// languages, the English free of Chinese; the CSV has a row for each.
TEST(RegisterMap, TheExportsListEveryRegisterInBothLanguages)
{
    const QJsonArray registers =
        QJsonDocument::fromJson(regmap::json(kLanguages)).object().value("registers").toArray();
    ASSERT_EQ(std::size_t(registers.size()), regmap::all().size());
    for (const QJsonValue &value : registers) {
        const QJsonObject r = value.toObject();
        SCOPED_TRACE(r.value("addressHex").toString().toStdString());
        for (const char *key : {"name", "meaning"}) {
            const QJsonObject text = r.value(key).toObject();
            EXPECT_FALSE(text.value("zh").toString().isEmpty());
            EXPECT_FALSE(text.value("en").toString().isEmpty());
            EXPECT_FALSE(tk::containsChinese(text.value("en").toString())) << text.value("en").toString().toStdString();
        }
        EXPECT_TRUE(r.value("address").isDouble());
        EXPECT_TRUE(r.value("readFunction").isDouble());
    }
    const QJsonObject scan = registers.at(0).toObject().value("fields").toArray().at(0).toObject();
    EXPECT_EQ(scan.value("values").toArray().at(1).toObject(), (QJsonObject{{"code", 1}, {"text", "Straight"}}));

    const QStringList lines = regmap::csvText(kLanguages).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(std::size_t(lines.size()), regmap::all().size() + 1);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("0x3000,3000,0x03 / 0x10,R/W,Scan method / remote line,")));
}
