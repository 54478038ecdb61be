#include "resources/Dialogs.h"
#include "toolkit/DialogTemplate.h"
#include "toolkit/MenuTemplate.h"

namespace tk {

const DialogTemplate *findDialogTemplate(int id)
{
    switch (id) {
    case 100: return &res::dialog100About();
    case 102: return &res::dialog102MainWindow();
    case 130: return &res::dialog130Measurement();
    case 135: return &res::dialog135SystemConfig();
    case 136: return &res::dialog136AnalogConfig();
    case 137: return &res::dialog137DiscreteConfig();
    case 138: return &res::dialog138CommConfig();
    case 139: return &res::dialog139VersionInfo();
    case 140: return &res::dialog140SystemDiagno();
    case 158: return &res::dialog158LoadParameter();
    default: return nullptr;
    }
}

// The main window's menu: the file commands, the two windows that watch the
// line and the values (bus monitor, measurement trends), the settings of the
// program itself, the language shown, and the help commands.
const MenuTemplate *findMenuTemplate(int id)
{
    static const MenuTemplate menu142{
        .id = 142,
        .popups =
            {
                {"文件",
                 {{32771, "读取所有参数"},
                  {32773, "保存参数"},
                  {32774, "导入参数"},
                  {32797, "打开参数文件（离线）"},
                  {32782, "生成报告"},
                  {32783, "比较参数"},
                  {32775, "退出"}}},
                {"视图",
                 {{32780, "通讯监视"},
                  {32781, "测量趋势"},
                  {32784, "线路诊断"},
                  {32787, "光束历史"},
                  {32798, "寄存器"}}},
                {"设置", {{32779, "快速刷新", true}}},
                {"语言 / Language", {{32790, "中文", true}, {32791, "English", true}}},
                {"帮助", {{32776, "帮助文件"}, {32777, "联系我们"}, {32778, "更新记录"}}},
            },
    };
    return id == 142 ? &menu142 : nullptr;
}

const char *loadString(int id)
{
    switch (id) {
    case 101: return "关于 KESTRA(&A)...";
    default: return "";
    }
}

} // namespace tk
