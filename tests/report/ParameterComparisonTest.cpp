// The curtain's Block3000 against a parameter file: every register that
// differs, named as the pages name it.

#include "ReportFixture.h"

#include "report/ComparisonFormat.h"
#include "report/ParameterComparison.h"

namespace {

using Difference = ParameterComparison::Difference;

class ParameterComparisonTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        ASSERT_TRUE(connect());
    }

    ParameterComparison compareWith(const QString &path)
    {
        return ParameterComparison::compare(st(), ParameterIni(path));
    }
};

// What the rows say, without the register: the page, the field and the
// two values.
QList<QStringList> named(const ParameterComparison &comparison)
{
    QList<QStringList> out;
    for (const Difference &d : comparison.differences)
        out.append({d.page, d.field, d.curtain, d.file});
    return out;
}

} // namespace

TEST_F(ParameterComparisonTest, ThreeChangesAreNamedAsThePagesNameThem)
{
    const QString path = fileOf([](Registers &r) {
        reg(r, 0x3003) = (reg(r, 0x3003) & 0xFF00) | 3; // displayed measurement 1: TBB
        reg(r, 0x300C) = 100;                           // analog output 2, span low
        reg(r, 0x301C) |= 1 << 4;                       // beam 37 masked
    });
    const ParameterComparison comparison = compareWith(path);
    EXPECT_FALSE(comparison.equal());
    EXPECT_EQ(named(comparison), (QList<QStringList>{
                                     {"系统配置", "公示测量1选择", "FBB", "TBB"},
                                     {"模拟配置", "模拟量2输出跨度低值", "0", "100"},
                                     {"测量信息", "光束 37", "未屏蔽", "屏蔽"},
                                 }));
    EXPECT_EQ(comparison.differences[0].reg, 0x3003);
    EXPECT_EQ(comparison.differences[2].reg, 0x301C);
}

TEST_F(ParameterComparisonTest, TheCurtainsOwnValuesGiveNoDifference)
{
    const ParameterComparison comparison = compareWith(fileOf([](Registers &) {}));
    EXPECT_TRUE(comparison.equal());
    EXPECT_EQ(ComparisonFormat::summary(comparison), QStringLiteral("没有差别：光栅的参数与文件相同"));
}

// Bits that a page shows through another field, bits no page shows, the
// health type of output 2, the power level on the diagnostics page, and
// neighbouring beams unmasked at once.
TEST_F(ParameterComparisonTest, EachKindOfRegisterIsToldItsOwnWay)
{
    const struct {
        const char *what;
        std::function<void(Registers &)> edit;
        QList<QStringList> expected;
    } cases[] = {
        {"a carried bit of analog output 1",
         [](Registers &r) { reg(r, 0x3006) ^= 1 << 8; },
         {{"", "页面不显示的位", "0x0047", "0x0147"}}},
        {"an unassigned register",
         [](Registers &r) { reg(r, 0x3005) = 7; },
         {{"", "页面不显示的位", "0x0000", "0x0007"}}},
        {"the type of discrete output 2",
         [](Registers &r) { reg(r, 0x3014) |= 1 << 1; },
         {{"离散配置", "离散量2类型", "测量", "警告/健康状态"}}},
        {"the power level",
         [](Registers &r) { reg(r, 0x3001) = (reg(r, 0x3001) & 0xFF00) | 5; },
         {{"系统诊断", "发射器发光功率等级", "3级", "5级"}}},
        {"a scan method no list offers",
         [](Registers &r) { reg(r, 0x3000) = (reg(r, 0x3000) & 0xFF00) | 12; },
         {{"系统配置", "扫描方法", "直扫", "（无此选项：12）"}}},
        {"a run of beams",
         [](Registers &r) { reg(r, 0x301A) |= 0x0E00; },
         {{"测量信息", "光束 10–12", "未屏蔽", "屏蔽"}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(named(compareWith(fileOf(c.edit))), c.expected) << c.what;
}

TEST_F(ParameterComparisonTest, AFileFromAnotherBeamCountIsNotCompared)
{
    const ParameterComparison comparison = compareWith(fileOf([](Registers &r) { reg(r, 0x3003) = 0; }, 96));
    EXPECT_FALSE(comparison.beamCountsMatch());
    EXPECT_TRUE(comparison.differences.isEmpty());
    EXPECT_EQ(ComparisonFormat::beamCountLine(comparison), QStringLiteral("光束数：光栅 480，文件 96"));
}
