<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>KESTRA</name>
    <message>
        <source>视图</source>
        <translation>View</translation>
    </message>
    <message>
        <source>通讯监视</source>
        <translation>Bus Monitor</translation>
    </message>
    <message>
        <source>测量趋势</source>
        <translation>Measurement Trends</translation>
    </message>
    <message>
        <source>串口 %1 已不存在：USB 转换器可能已拔出。请插好后从列表中重新选择串口。</source>
        <translation>Serial port %1 is gone: the USB adapter may have been unplugged. Plug it in and choose the port from the list again.</translation>
    </message>
    <message>
        <source>串口适配器已重新插入：%1</source>
        <translation>The serial adapter was plugged in again: %1</translation>
    </message>
    <message>
        <source>串口适配器已重新插入：%1
是否在 %2 上重新连接光栅？</source>
        <translation>The serial adapter was plugged in again: %1
Connect to the curtain again on %2?</translation>
    </message>
    <message>
        <source>串口 %1 已断开：USB 转换器可能已拔出。请插好后重新连接。</source>
        <translation>Serial port %1 was cut off: the USB adapter may have been unplugged. Plug it in and connect again.</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Dir.</translation>
    </message>
    <message>
        <source>功能码</source>
        <translation>Func.</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>寄存器数</source>
        <translation>Regs</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>往返(ms)</source>
        <translation>RTT (ms)</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>接收</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>未发出</source>
        <translation>Not sent</translation>
    </message>
    <message>
        <source>超时</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>正确</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Bad</translation>
    </message>
    <message>
        <source>读%1【%2】%3-%4</source>
        <translation>Read %1 [%2] %3-%4</translation>
    </message>
    <message>
        <source>读%1-%2</source>
        <translation>Read %1-%2</translation>
    </message>
    <message>
        <source>搜索地址探测 %1</source>
        <translation>Address search probe %1</translation>
    </message>
    <message>
        <source>写%1-%2【%3】</source>
        <translation>Write %1-%2 [%3]</translation>
    </message>
    <message>
        <source>写%1-%2</source>
        <translation>Write %1-%2</translation>
    </message>
    <message>
        <source>应答：%1</source>
        <translation>Reply: %1</translation>
    </message>
    <message>
        <source>写入确认：%1</source>
        <translation>Write acknowledged: %1</translation>
    </message>
    <message>
        <source>异常应答：%1</source>
        <translation>Exception reply: %1</translation>
    </message>
    <message>
        <source>CRC错误</source>
        <translation>CRC error</translation>
    </message>
    <message>
        <source>地址错误：来自地址%1</source>
        <translation>Wrong address: from address %1</translation>
    </message>
    <message>
        <source>与请求不符</source>
        <translation>Does not answer the request</translation>
    </message>
    <message>
        <source>长度错误</source>
        <translation>Wrong length</translation>
    </message>
    <message>
        <source>未知功能码</source>
        <translation>Unknown function code</translation>
    </message>
    <message>
        <source>无对应请求</source>
        <translation>No request awaited</translation>
    </message>
    <message>
        <source>超时无应答：%1</source>
        <translation>No reply in time: %1</translation>
    </message>
    <message>
        <source>未发出：%1（%2）</source>
        <translation>Not sent: %1 (%2)</translation>
    </message>
    <message>
        <source>设置寄存器</source>
        <translation>Settings registers</translation>
    </message>
    <message>
        <source>串口寄存器</source>
        <translation>Serial line registers</translation>
    </message>
    <message>
        <source>校准寄存器</source>
        <translation>Calibration registers</translation>
    </message>
    <message>
        <source>状态与光束</source>
        <translation>Status and beams</translation>
    </message>
    <message>
        <source>诊断信息</source>
        <translation>Diagnostics</translation>
    </message>
    <message>
        <source>屏蔽寄存器</source>
        <translation>Mask registers</translation>
    </message>
    <message>
        <source>全部设置寄存器</source>
        <translation>All settings registers</translation>
    </message>
    <message>
        <source>显示：</source>
        <translation>Show:</translation>
    </message>
    <message>
        <source>全部帧</source>
        <translation>All frames</translation>
    </message>
    <message>
        <source>读</source>
        <translation>Reads</translation>
    </message>
    <message>
        <source>写</source>
        <translation>Writes</translation>
    </message>
    <message>
        <source>仅故障</source>
        <translation>Faults only</translation>
    </message>
    <message>
        <source>异常应答</source>
        <translation>Exception replies</translation>
    </message>
    <message>
        <source>地址错误</source>
        <translation>Wrong address</translation>
    </message>
    <message>
        <source>不符</source>
        <translation>Mismatches</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>保存CSV…</source>
        <translation>Save CSV…</translation>
    </message>
    <message>
        <source>自动滚动</source>
        <translation>Auto-scroll</translation>
    </message>
    <message>
        <source>发送 %1  接收 %2  CRC错误 %3  地址错误 %4  不符 %5  超时 %6  异常 %7  未发出 %8  往返 平均 %9 ms  最长 %10 ms</source>
        <translation>Sent %1  Received %2  CRC errors %3  Wrong address %4  Mismatches %5  Timeouts %6  Exceptions %7  Not sent %8  Round trip mean %9 ms  longest %10 ms</translation>
    </message>
    <message>
        <source>列表 %1 帧（最多保留 %2 帧）</source>
        <translation>%1 frames listed (the last %2 are kept)</translation>
    </message>
    <message>
        <source>已暂停：列表不再更新，记录照常</source>
        <translation>Paused: the list stands still, recording goes on</translation>
    </message>
    <message>
        <source>保存通讯记录</source>
        <translation>Save the bus traffic</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>正在保存 %1 帧……</source>
        <translation>Saving %1 frames…</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>无法保存文件：
%1
%2</source>
        <translation>Cannot save the file:
%1
%2</translation>
    </message>
    <message>
        <source>遮光光束数</source>
        <translation>Blocked beams</translation>
    </message>
    <message>
        <source>光束</source>
        <translation>beams</translation>
    </message>
    <message>
        <source>曲线</source>
        <translation>Curves</translation>
    </message>
    <message>
        <source>时间范围：</source>
        <translation>Time span:</translation>
    </message>
    <message>
        <source>1 分钟</source>
        <translation>1 minute</translation>
    </message>
    <message>
        <source>2 分钟</source>
        <translation>2 minutes</translation>
    </message>
    <message>
        <source>5 分钟</source>
        <translation>5 minutes</translation>
    </message>
    <message>
        <source>10 分钟</source>
        <translation>10 minutes</translation>
    </message>
    <message>
        <source>30 分钟</source>
        <translation>30 minutes</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>记录CSV…</source>
        <translation>Record CSV…</translation>
    </message>
    <message>
        <source>停止记录</source>
        <translation>Stop recording</translation>
    </message>
    <message>
        <source>未在采样：请在“测量信息”页按“开始采样”</source>
        <translation>Not sampling: press “Start sampling” on the “Measurement” page</translation>
    </message>
    <message>
        <source>%1 个点</source>
        <translation>%1 points</translation>
    </message>
    <message>
        <source>正在记录：%1  %2 行  %3</source>
        <translation>Recording: %1  %2 lines  %3</translation>
    </message>
    <message>
        <source>已记录：%1  %2 行  %3</source>
        <translation>Recorded: %1  %2 lines  %3</translation>
    </message>
    <message>
        <source>已暂停：曲线不再滚动，记录照常</source>
        <translation>Paused: the chart stands still, recording goes on</translation>
    </message>
    <message>
        <source>无数据</source>
        <translation>No data</translation>
    </message>
    <message>
        <source>记录测量数据</source>
        <translation>Record measurements</translation>
    </message>
    <message>
        <source>无法写入文件：
%1
%2</source>
        <translation>Cannot write the file:
%1
%2</translation>
    </message>
    <message>
        <source>正在记录测量数据。
关闭窗口将停止记录，是否关闭？</source>
        <translation>Measurements are being recorded.
Closing the window stops the recording. Close it?</translation>
    </message>
    <message>
        <source>没有发现此串口或被占用</source>
        <translation>Port not found or in use</translation>
    </message>
    <message>
        <source>当前用户没有使用串口 %1 的权限。请把用户加入 %2 组（sudo adduser $USER %2），然后注销并重新登录。</source>
        <translation>The current user may not use serial port %1. Add the user to the %2 group (sudo adduser $USER %2), then log out and log in again.</translation>
    </message>
    <message>
        <source>当前用户没有使用串口 %1 的权限：设备只允许其属主 %2 读写，加入用户组也无济于事。请添加一条 udev 规则，让 dialout 组可以读写它（例如 SUBSYSTEM==&quot;tty&quot;, GROUP=&quot;dialout&quot;, MODE=&quot;0660&quot;），或用 sudo 运行。</source>
        <translation>The current user may not use serial port %1: only its owner %2 may read and write the device, so joining a group does not help. Add a udev rule that lets the dialout group read and write it (for example SUBSYSTEM==&quot;tty&quot;, GROUP=&quot;dialout&quot;, MODE=&quot;0660&quot;), or run with sudo.</translation>
    </message>
    <message>
        <source>串口 %1 正被其他程序占用。请关闭占用它的程序后再试。</source>
        <translation>Serial port %1 is in use by another program. Close that program and try again.</translation>
    </message>
    <message>
        <source>串口 %1 正被其他程序占用。请关闭占用它的程序（例如另一个串口终端程序）后再试。</source>
        <translation>Serial port %1 is in use by another program. Close that program (for example another serial terminal program) and try again.</translation>
    </message>
    <message>
        <source>串口 %1 已不存在：USB 转换器可能已拔出，或尚未安装驱动程序。请插好转换器（装好驱动后，设备管理器的“端口 (COM 和 LPT)”下会列出它），然后从列表中重新选择串口。</source>
        <translation>Serial port %1 is gone: the USB adapter may have been unplugged, or its driver is not installed. Plug the adapter in (once its driver is installed, Device Manager lists it under “Ports (COM &amp; LPT)”), then choose the port from the list again.</translation>
    </message>
    <message>
        <source>请先连接光栅</source>
        <translation>Please connect to the curtain first</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>没有可用的接口</source>
        <translation>No port available</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>没有选择串口</source>
        <translation>No serial port selected</translation>
    </message>
    <message>
        <source>操作错误</source>
        <translation>Operation error</translation>
    </message>
    <message>
        <source>%1（波特率、校验由串口服务器设定）</source>
        <translation>%1 (baud rate and parity set by the serial server)</translation>
    </message>
    <message>
        <source>自动采样中……
请先停止自动采样</source>
        <translation>Sampling…
Please stop sampling first</translation>
    </message>
    <message>
        <source>对齐校准中……
请先停止对齐校准</source>
        <translation>Calibrating…
Please stop the calibration first</translation>
    </message>
    <message>
        <source>连接中……</source>
        <translation>Connecting…</translation>
    </message>
    <message>
        <source>断开</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>请先断开连接</source>
        <translation>Please disconnect first</translation>
    </message>
    <message>
        <source>停止寻找</source>
        <translation>Stop search</translation>
    </message>
    <message>
        <source>自动寻找</source>
        <translation>Auto search</translation>
    </message>
    <message>
        <source>修改的参数还没有写入到光栅
你想放弃写入直接切换页面吗？</source>
        <translation>The changed parameters have not been written to the curtain.
Discard them and switch pages?</translation>
    </message>
    <message>
        <source>切换页面</source>
        <translation>Switch page</translation>
    </message>
    <message>
        <source>串口提示</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>磁盘已满</source>
        <translation>disk full</translation>
    </message>
    <message>
        <source>文件夹只读</source>
        <translation>folder is read-only</translation>
    </message>
    <message>
        <source>没有写入权限</source>
        <translation>no write permission</translation>
    </message>
    <message>
        <source>写入错误（%1）</source>
        <translation>write error (%1)</translation>
    </message>
    <message>
        <source>联系我们</source>
        <translation>Contact us</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>电话</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>网址</source>
        <translation>Web</translation>
    </message>
    <message>
        <source>%1

 电话：%2
 %3
 E-mail:%4</source>
        <translation>%1

 Phone: %2
 %3
 E-mail: %4</translation>
    </message>
    <message>
        <source>日志：%1</source>
        <translation>Log: %1</translation>
    </message>
    <message>
        <source>会调用你的pdf阅读器，可能会被系统拦截，请放心打开</source>
        <translation>This opens your PDF reader. The system may ask to confirm; it is safe to open.</translation>
    </message>
    <message>
        <source>打开帮助文件</source>
        <translation>Open help file</translation>
    </message>
    <message>
        <source>没有可以打开PDF文件的程序
帮助文件：%1</source>
        <translation>No program on this computer opens PDF files.
Help file: %1</translation>
    </message>
    <message>
        <source>文件不存在!</source>
        <translation>The file does not exist!</translation>
    </message>
    <message>
        <source>V1.2  正式版
V1.3  增加间距显示
V1.4  串口工具适配，兼容多工具能力
V1.5  增加奇偶校验选项</source>
        <translation>V1.2  First release
V1.3  Beam spacing shown
V1.4  Works with more serial adapters and tools
V1.5  Parity option added</translation>
    </message>
    <message>
        <source>更新记录</source>
        <translation>Update history</translation>
    </message>
    <message>
        <source>文件保存失败：%1
原因：%2
原文件未改动</source>
        <translation>The file could not be saved: %1
Cause: %2
The old file is unchanged</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed</translation>
    </message>
    <message>
        <source>通信参数</source>
        <translation>Communication settings</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>校验</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>测量信息</source>
        <translation>Measurement</translation>
    </message>
    <message>
        <source>系统配置</source>
        <translation>System</translation>
    </message>
    <message>
        <source>模拟配置</source>
        <translation>Analog</translation>
    </message>
    <message>
        <source>离散配置</source>
        <translation>Discrete</translation>
    </message>
    <message>
        <source>通讯配置</source>
        <translation>Comm</translation>
    </message>
    <message>
        <source>版本信息</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>系统诊断</source>
        <translation>Diagnostics</translation>
    </message>
    <message>
        <source>日志</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>Setting文件夹无法写入，日志改写到：%1</source>
        <translation>The Setting folder is not writable; the log goes to: %1</translation>
    </message>
    <message>
        <source>此前有%1条记录未能写入日志</source>
        <translation>%1 earlier entries could not be written to the log</translation>
    </message>
    <message>
        <source>已删除%1个旧日志文件</source>
        <translation>%1 old log files removed</translation>
    </message>
    <message>
        <source>日志无法写入：%1
原因：%2</source>
        <translation>The log cannot be written: %1
Cause: %2</translation>
    </message>
    <message>
        <source>通讯超时
请检查通讯参数设置</source>
        <translation>Communication timed out
Please check the communication settings</translation>
    </message>
    <message>
        <source>参数设置超时
请重新下载参数</source>
        <translation>Parameter setting timed out
Please download the parameters again</translation>
    </message>
    <message>
        <source>下载参数</source>
        <translation>Download parameters</translation>
    </message>
    <message>
        <source>连接光栅</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>连接超时</source>
        <translation>Connection timed out</translation>
    </message>
    <message>
        <source>读取所有参数</source>
        <translation>Read all parameters</translation>
    </message>
    <message>
        <source>读取所有参数超时</source>
        <translation>Reading all parameters timed out</translation>
    </message>
    <message>
        <source>自动采样</source>
        <translation>Sampling</translation>
    </message>
    <message>
        <source>写屏蔽</source>
        <translation>Writing the mask</translation>
    </message>
    <message>
        <source>写屏蔽超时</source>
        <translation>Writing the mask timed out</translation>
    </message>
    <message>
        <source>屏蔽设置超时
请重新设置屏蔽值</source>
        <translation>Mask setting timed out
Please set the mask again</translation>
    </message>
    <message>
        <source>屏蔽设置</source>
        <translation>Mask setting</translation>
    </message>
    <message>
        <source>对齐校准</source>
        <translation>Align</translation>
    </message>
    <message>
        <source>对齐校准超时</source>
        <translation>Alignment calibration timed out</translation>
    </message>
    <message>
        <source>读取【系统诊断】参数</source>
        <translation>Reading the [Diagnostics] parameters</translation>
    </message>
    <message>
        <source>【系统诊断】读参数超时</source>
        <translation>[Diagnostics] reading timed out</translation>
    </message>
    <message>
        <source>读取【版本信息】参数</source>
        <translation>Reading the [Version] parameters</translation>
    </message>
    <message>
        <source>【版本信息】读参数超时</source>
        <translation>[Version] reading timed out</translation>
    </message>
    <message>
        <source>读取【通讯配置】参数</source>
        <translation>Reading the [Comm] parameters</translation>
    </message>
    <message>
        <source>【通讯配置】读参数超时</source>
        <translation>[Comm] reading timed out</translation>
    </message>
    <message>
        <source>写入【通讯配置】参数</source>
        <translation>Writing the [Comm] parameters</translation>
    </message>
    <message>
        <source>【通讯配置】写参数超时</source>
        <translation>[Comm] writing timed out</translation>
    </message>
    <message>
        <source>读取【系统配置】参数</source>
        <translation>Reading the [System] parameters</translation>
    </message>
    <message>
        <source>【系统配置】读参数超时</source>
        <translation>[System] reading timed out</translation>
    </message>
    <message>
        <source>写入【系统配置】参数</source>
        <translation>Writing the [System] parameters</translation>
    </message>
    <message>
        <source>【系统配置】写参数超时</source>
        <translation>[System] writing timed out</translation>
    </message>
    <message>
        <source>读取【模拟配置】参数</source>
        <translation>Reading the [Analog] parameters</translation>
    </message>
    <message>
        <source>【模拟配置】读参数超时</source>
        <translation>[Analog] reading timed out</translation>
    </message>
    <message>
        <source>写入【模拟配置】参数</source>
        <translation>Writing the [Analog] parameters</translation>
    </message>
    <message>
        <source>【模拟配置】写参数超时</source>
        <translation>[Analog] writing timed out</translation>
    </message>
    <message>
        <source>读取【离散配置】参数</source>
        <translation>Reading the [Discrete] parameters</translation>
    </message>
    <message>
        <source>【离散配置】读参数超时</source>
        <translation>[Discrete] reading timed out</translation>
    </message>
    <message>
        <source>写入【离散配置】参数</source>
        <translation>Writing the [Discrete] parameters</translation>
    </message>
    <message>
        <source>【离散配置】写参数超时</source>
        <translation>[Discrete] writing timed out</translation>
    </message>
    <message>
        <source>写入所有参数</source>
        <translation>Write all parameters</translation>
    </message>
    <message>
        <source>写入所有参数超时</source>
        <translation>Writing all parameters timed out</translation>
    </message>
    <message>
        <source>写入失败
请重新导入参数并写入</source>
        <translation>Writing failed
Please import the parameters again and write them</translation>
    </message>
    <message>
        <source>自动寻址</source>
        <translation>Auto address</translation>
    </message>
    <message>
        <source>正在%1……
请等待其结束后再试</source>
        <translation>Busy: %1…
Please wait until it ends and try again</translation>
    </message>
    <message>
        <source>通讯忙</source>
        <translation>Line busy</translation>
    </message>
    <message>
        <source>串口打开失败</source>
        <translation>Port not opened</translation>
    </message>
    <message>
        <source>光栅拒绝写入
%1</source>
        <translation>The curtain refused the write
%1</translation>
    </message>
    <message>
        <source>01-不支持的功能码</source>
        <translation>01-function not supported</translation>
    </message>
    <message>
        <source>02-寄存器地址+寄存器数量错误</source>
        <translation>02-bad register address + count</translation>
    </message>
    <message>
        <source>03-寄存器数量错误</source>
        <translation>03-bad register count</translation>
    </message>
    <message>
        <source>04-写寄存器错误</source>
        <translation>04-failed to write the registers</translation>
    </message>
    <message>
        <source>04-读寄存器错误</source>
        <translation>04-failed to read the registers</translation>
    </message>
    <message>
        <source>异常码%1</source>
        <translation>Exception code %1</translation>
    </message>
    <message>
        <source>00-操作正确</source>
        <translation>00-OK</translation>
    </message>
    <message>
        <source>读30XX地址寄存器</source>
        <translation>Read registers 30XX</translation>
    </message>
    <message>
        <source>读31XX地址寄存器</source>
        <translation>Read registers 31XX</translation>
    </message>
    <message>
        <source>读32XX地址寄存器</source>
        <translation>Read registers 32XX</translation>
    </message>
    <message>
        <source>读40XX地址寄存器</source>
        <translation>Read registers 40XX</translation>
    </message>
    <message>
        <source>读41XX地址寄存器</source>
        <translation>Read registers 41XX</translation>
    </message>
    <message>
        <source>读42XX地址寄存器</source>
        <translation>Read registers 42XX</translation>
    </message>
    <message>
        <source>读43XX地址寄存器</source>
        <translation>Read registers 43XX</translation>
    </message>
    <message>
        <source>写3000【设置寄存器】地址寄存器</source>
        <translation>Write registers 3000 [settings]</translation>
    </message>
    <message>
        <source>写成功，再读回设置信息</source>
        <translation>Written; reading the settings back</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>System settings</translation>
    </message>
    <message>
        <source>设置成功</source>
        <translation>Set successfully</translation>
    </message>
    <message>
        <source>设置失败
请重新设置</source>
        <translation>Setting failed
Please set it again</translation>
    </message>
    <message>
        <source>设置失败</source>
        <translation>Setting failed</translation>
    </message>
    <message>
        <source>写40026【模拟量设置寄存器】地址寄存器</source>
        <translation>Write registers 40026 [analog settings]</translation>
    </message>
    <message>
        <source>写入成功，再读回设置值</source>
        <translation>Written; reading the values back</translation>
    </message>
    <message>
        <source>模拟量设置</source>
        <translation>Analog settings</translation>
    </message>
    <message>
        <source>写300E【离散量设置寄存器】地址寄存器</source>
        <translation>Write registers 300E [discrete settings]</translation>
    </message>
    <message>
        <source>离散量设置</source>
        <translation>Discrete settings</translation>
    </message>
    <message>
        <source>开始写屏蔽信息</source>
        <translation>Writing the mask</translation>
    </message>
    <message>
        <source>写301A-3037【屏蔽寄存器】地址寄存器</source>
        <translation>Write registers 301A-3037 [mask]</translation>
    </message>
    <message>
        <source>再读回屏蔽值进行比较</source>
        <translation>Reading the mask back to compare</translation>
    </message>
    <message>
        <source>屏蔽设置成功</source>
        <translation>Mask set successfully</translation>
    </message>
    <message>
        <source>屏蔽设置失败</source>
        <translation>Mask setting failed</translation>
    </message>
    <message>
        <source>写入成功，再读回所有参数</source>
        <translation>Written; reading all parameters back</translation>
    </message>
    <message>
        <source>写入参数成功</source>
        <translation>Parameters written successfully</translation>
    </message>
    <message>
        <source>写入参数失败
请重新导入参数并写入</source>
        <translation>Writing the parameters failed
Please import the parameters again and write them</translation>
    </message>
    <message>
        <source>写入参数失败</source>
        <translation>Writing the parameters failed</translation>
    </message>
    <message>
        <source>禁止</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>公示测量1-%1</source>
        <translation>Display 1-%1</translation>
    </message>
    <message>
        <source>公示测量2-%1</source>
        <translation>Display 2-%1</translation>
    </message>
    <message>
        <source>使能</source>
        <translation>On</translation>
    </message>
    <message>
        <source>负斜率</source>
        <translation>Negative</translation>
    </message>
    <message>
        <source>正斜率</source>
        <translation>Positive</translation>
    </message>
    <message>
        <source>保持</source>
        <translation>Hold</translation>
    </message>
    <message>
        <source>最小</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>最大</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>快速</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>中速</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>慢速</source>
        <translation>Slow</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>外部通讯</source>
        <translation>External comm</translation>
    </message>
    <message>
        <source>模拟量输出1跨度设置错误
请重新设置</source>
        <translation>Analog output 1 span is wrong
Please set it again</translation>
    </message>
    <message>
        <source>模拟量输出2跨度设置错误
请重新设置</source>
        <translation>Analog output 2 span is wrong
Please set it again</translation>
    </message>
    <message>
        <source>设置错误</source>
        <translation>Setting error</translation>
    </message>
    <message>
        <source>常闭（NC）</source>
        <translation>NC</translation>
    </message>
    <message>
        <source>常开（NO）</source>
        <translation>NO</translation>
    </message>
    <message>
        <source>测量</source>
        <translation>Measurement</translation>
    </message>
    <message>
        <source>警告/健康状态</source>
        <translation>Alarm/health</translation>
    </message>
    <message>
        <source>健康（Health）</source>
        <translation>Health</translation>
    </message>
    <message>
        <source>报警（Alarm）</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>离散量输出1数据设置错误
请重新设置</source>
        <translation>Discrete output 1 values are wrong
Please set them again</translation>
    </message>
    <message>
        <source>离散量输出2数据设置错误
请重新设置</source>
        <translation>Discrete output 2 values are wrong
Please set them again</translation>
    </message>
    <message>
        <source>写参数</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>修改的参数还没有写入到光栅
你想放弃写入直接读出数据吗？</source>
        <translation>The changed parameters have not been written to the curtain.
Discard them and read the data?</translation>
    </message>
    <message>
        <source>读参数确认</source>
        <translation>Confirm reading</translation>
    </message>
    <message>
        <source>下载中……</source>
        <translation>Writing…</translation>
    </message>
    <message>
        <source>%1级</source>
        <translation>Level %1</translation>
    </message>
    <message>
        <source>光栅工作正常</source>
        <translation>Curtain OK</translation>
    </message>
    <message>
        <source>错误代码：%1（E%2）</source>
        <translation>Error code: %1 (E%2)</translation>
    </message>
    <message>
        <source>扫描方法 / 远程设置线</source>
        <translation>Scan method / remote line</translation>
    </message>
    <message>
        <source>扫描方法（低字节）与远程设置线的功能（高字节）</source>
        <translation>Scan method (low byte) and the remote line's function (high byte)</translation>
    </message>
    <message>
        <source>发光功率 / 增益</source>
        <translation>Power level / gain</translation>
    </message>
    <message>
        <source>发射器发光功率等级（低字节，0 = 禁止）与增益（高字节）</source>
        <translation>Emitter power level (low byte, 0 = off) and gain (high byte)</translation>
    </message>
    <message>
        <source>低增益 / 显示方向 / Ir</source>
        <translation>Low gain / display direction / IR</translation>
    </message>
    <message>
        <source>低增益细分（低字节）、数码管显示方向（位8）、Ir通信接口（位9）</source>
        <translation>Low gain fraction (low byte), display direction (bit 8), IR interface (bit 9)</translation>
    </message>
    <message>
        <source>公示测量选择</source>
        <translation>Displayed measurements</translation>
    </message>
    <message>
        <source>数码管显示的测量：公示测量1（低字节）与公示测量2（高字节）</source>
        <translation>The measurements the display shows: display 1 (low byte) and display 2 (high byte)</translation>
    </message>
    <message>
        <source>保留</source>
        <translation>Reserved</translation>
    </message>
    <message>
        <source>没有页面显示；随参数文件保存和下载</source>
        <translation>No page shows it; saved and downloaded with the parameter file</translation>
    </message>
    <message>
        <source>光束屏蔽 %1–%2</source>
        <translation>Beam mask %1–%2</translation>
    </message>
    <message>
        <source>位 n 为 1：该组第 n+1 束光被屏蔽</source>
        <translation>Bit n set: beam n+1 of this group is masked</translation>
    </message>
    <message>
        <source>屏蔽位</source>
        <translation>Mask bits</translation>
    </message>
    <message>
        <source>本机地址 / 校验</source>
        <translation>Address / parity</translation>
    </message>
    <message>
        <source>光栅的 Modbus 地址（低字节）与校验（高字节）</source>
        <translation>The curtain's Modbus address (low byte) and parity (high byte)</translation>
    </message>
    <message>
        <source>光栅的波特率代码（低字节）</source>
        <translation>The curtain's baud rate code (low byte)</translation>
    </message>
    <message>
        <source>没有页面显示</source>
        <translation>No page shows it</translation>
    </message>
    <message>
        <source>校准状态</source>
        <translation>Calibration state</translation>
    </message>
    <message>
        <source>校准块的其余寄存器；没有页面显示</source>
        <translation>The calibration block's other registers; no page shows them</translation>
    </message>
    <message>
        <source>校准命令</source>
        <translation>Calibration command</translation>
    </message>
    <message>
        <source>写 1 进入校准，写 3 停止；读回 2 表示光栅处于校准状态</source>
        <translation>Write 1 to enter calibration, 3 to stop; 2 read back means the curtain is calibrating</translation>
    </message>
    <message>
        <source>进入校准</source>
        <translation>Enter calibration</translation>
    </message>
    <message>
        <source>校准中</source>
        <translation>Calibrating</translation>
    </message>
    <message>
        <source>停止校准</source>
        <translation>Stop calibration</translation>
    </message>
    <message>
        <source>发射器的光束数</source>
        <translation>The emitter's beam count</translation>
    </message>
    <message>
        <source>0 = 没有坏通道</source>
        <translation>0 = no bad channel</translation>
    </message>
    <message>
        <source>光栅的光束数（参数文件中的光束数）</source>
        <translation>The curtain's beam count (the parameter file's beam count)</translation>
    </message>
    <message>
        <source>高字节为错误代码，0 = 工作正常</source>
        <translation>High byte: the error code, 0 = working normally</translation>
    </message>
    <message>
        <source>输出状态 / 校准结果</source>
        <translation>Outputs / calibration result</translation>
    </message>
    <message>
        <source>低字节为 1：校准成功；位8、位9：离散量1、2的输出状态</source>
        <translation>Low byte 1: calibration succeeded; bits 8, 9: discrete outputs 1, 2</translation>
    </message>
    <message>
        <source>校准结果</source>
        <translation>Calibration result</translation>
    </message>
    <message>
        <source>光束间距（低字节，毫米）</source>
        <translation>Beam spacing (low byte, millimetres)</translation>
    </message>
    <message>
        <source>工作时长（低字）</source>
        <translation>Operating hours (low word)</translation>
    </message>
    <message>
        <source>工作时长的低 16 位</source>
        <translation>The low 16 bits of the operating hours</translation>
    </message>
    <message>
        <source>工作时长（高字）</source>
        <translation>Operating hours (high word)</translation>
    </message>
    <message>
        <source>工作时长的高 16 位</source>
        <translation>The high 16 bits of the operating hours</translation>
    </message>
    <message>
        <source>公示测量1的值，以 1/4 为单位</source>
        <translation>Display 1's value, in quarter units</translation>
    </message>
    <message>
        <source>公示测量2的值，以 1/4 为单位</source>
        <translation>Display 2's value, in quarter units</translation>
    </message>
    <message>
        <source>遮光状态 %1–%2</source>
        <translation>Blocked beams %1–%2</translation>
    </message>
    <message>
        <source>位 n 为 1：该组第 n+1 束光被遮挡</source>
        <translation>Bit n set: beam n+1 of this group is blocked</translation>
    </message>
    <message>
        <source>遮光位</source>
        <translation>Blocked bits</translation>
    </message>
    <message>
        <source>测量值，以 1/4 为单位</source>
        <translation>Measurement value, in quarter units</translation>
    </message>
    <message>
        <source>%1 第%2字</source>
        <translation>%1 word %2</translation>
    </message>
    <message>
        <source>PN码的 4 位十六进制数</source>
        <translation>Four hex digits of the part number</translation>
    </message>
    <message>
        <source>软件版本 / 硬件版本</source>
        <translation>Software / hardware version</translation>
    </message>
    <message>
        <source>软件版本</source>
        <translation>Software version</translation>
    </message>
    <message>
        <source>版本：高字节软件，低字节硬件（显示为 Vxx）</source>
        <translation>Versions: software in the high byte, hardware in the low byte (shown as Vxx)</translation>
    </message>
    <message>
        <source>%1 不在参数文件中</source>
        <translation>%1 is not in the parameter file</translation>
    </message>
    <message>
        <source>离线：%1</source>
        <translation>Offline: %1</translation>
    </message>
    <message>
        <source>模拟量1控制字</source>
        <translation>Analog output 1 control word</translation>
    </message>
    <message>
        <source>模拟量2控制字</source>
        <translation>Analog output 2 control word</translation>
    </message>
    <message>
        <source>模拟量输出的斜率、绑定、零值、峰值捕获、状态</source>
        <translation>The analog output's slope, binding, zero value, peak capture and state</translation>
    </message>
    <message>
        <source>模拟量输出的滤波速度</source>
        <translation>The analog output's filter speed</translation>
    </message>
    <message>
        <source>模拟量输出跨度的低端</source>
        <translation>The low end of the analog output's span</translation>
    </message>
    <message>
        <source>模拟量输出跨度的高端</source>
        <translation>The high end of the analog output's span</translation>
    </message>
    <message>
        <source>离散量1控制字</source>
        <translation>Discrete output 1 control word</translation>
    </message>
    <message>
        <source>离散量2控制字</source>
        <translation>Discrete output 2 control word</translation>
    </message>
    <message>
        <source>离散量输出的状态、类型、极性、模式、绑定</source>
        <translation>The discrete output's state, type, polarity, mode and binding</translation>
    </message>
    <message>
        <source>离散量输出的解调次数</source>
        <translation>The discrete output's demodulation count</translation>
    </message>
    <message>
        <source>离散量输出的开关电平，以光束计</source>
        <translation>A switching level of the discrete output, in beams</translation>
    </message>
    <message>
        <source>模拟量1输出的 DA 值</source>
        <translation>Analog output 1's DA value</translation>
    </message>
    <message>
        <source>模拟量2输出的 DA 值</source>
        <translation>Analog output 2's DA value</translation>
    </message>
    <message>
        <source>模拟量1的峰值，以 1/4 为单位</source>
        <translation>Analog output 1's peak, in quarter units</translation>
    </message>
    <message>
        <source>模拟量2的峰值，以 1/4 为单位</source>
        <translation>Analog output 2's peak, in quarter units</translation>
    </message>
    <message>
        <source>页面显示的是离线打开的参数文件，没有连接光栅：
不能读写光栅，没有发送任何数据。
请用“保存参数”保存到文件；连接光栅后可用“导入参数”下载。</source>
        <translation>The pages show a parameter file opened offline; no curtain is connected:
nothing is read from or written to a curtain, nothing was sent.
Use "Save parameters" to save it to the file; once a curtain is connected, "Import parameters" downloads it.</translation>
    </message>
    <message>
        <source>离线</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>无法打开参数文件：%1
原因：%2</source>
        <translation>Cannot open the parameter file: %1
Reason: %2</translation>
    </message>
    <message>
        <source>无法保存参数文件：%1
原因：%2</source>
        <translation>Cannot save the parameter file: %1
Reason: %2</translation>
    </message>
    <message>
        <source>离线参数文件</source>
        <translation>Offline parameter file</translation>
    </message>
    <message>
        <source>已连接光栅或正在通讯：请先断开连接，再离线打开参数文件</source>
        <translation>A curtain is connected or the line is busy: disconnect first, then open the parameter file offline</translation>
    </message>
    <message>
        <source>块</source>
        <translation>Block</translation>
    </message>
    <message>
        <source>十六进制</source>
        <translation>Hex</translation>
    </message>
    <message>
        <source>十进制</source>
        <translation>Decimal</translation>
    </message>
    <message>
        <source>含义</source>
        <translation>Meaning</translation>
    </message>
    <message>
        <source>导出 CSV…</source>
        <translation>Export CSV…</translation>
    </message>
    <message>
        <source>导出 JSON…</source>
        <translation>Export JSON…</translation>
    </message>
    <message>
        <source>寄存器的值为最后一次读到的值</source>
        <translation>The values as last read from the curtain</translation>
    </message>
    <message>
        <source>%1（3000 块为文件中的值，不是光栅的）</source>
        <translation>%1 (block 3000 holds the file's values, not a curtain's)</translation>
    </message>
    <message>
        <source>打开参数文件（离线）</source>
        <translation>Open parameter file (offline)</translation>
    </message>
    <message>
        <source>离线时只显示参数文件中的系统配置、模拟配置和离散配置</source>
        <translation>Offline, only the parameter file's system, analog and discrete settings are shown</translation>
    </message>
    <message>
        <source>校准命令码（第1字）</source>
        <translation>Calibration command code (word 1)</translation>
    </message>
    <message>
        <source>校准命令码（第2字）</source>
        <translation>Calibration command code (word 2)</translation>
    </message>
    <message>
        <source>每条校准命令都随附的命令码，须与光栅一致（Calibration.ini）</source>
        <translation>The code every calibration command carries; it must match the curtain's (Calibration.ini)</translation>
    </message>
    <message>
        <source>校准命令标志</source>
        <translation>Calibration command flag</translation>
    </message>
    <message>
        <source>每条校准命令都写 1</source>
        <translation>Every calibration command writes 1</translation>
    </message>
    <message>
        <source>修改的参数还没有保存到参数文件
你想放弃修改直接切换页面吗？</source>
        <translation>The changed parameters are not saved to the parameter file yet
Discard the changes and switch pages?</translation>
    </message>
    <message>
        <source>直扫</source>
        <translation>Straight</translation>
    </message>
    <message>
        <source>单边扫</source>
        <translation>One-sided</translation>
    </message>
    <message>
        <source>双边扫-步进1</source>
        <translation>Two-sided, step 1</translation>
    </message>
    <message>
        <source>双边扫-步进2</source>
        <translation>Two-sided, step 2</translation>
    </message>
    <message>
        <source>双边扫-步进4</source>
        <translation>Two-sided, step 4</translation>
    </message>
    <message>
        <source>双边扫-步进8</source>
        <translation>Two-sided, step 8</translation>
    </message>
    <message>
        <source>双边扫-步进16</source>
        <translation>Two-sided, step 16</translation>
    </message>
    <message>
        <source>双边扫-步进32</source>
        <translation>Two-sided, step 32</translation>
    </message>
    <message>
        <source>远程控制功能</source>
        <translation>Remote control</translation>
    </message>
    <message>
        <source>高电平扫描</source>
        <translation>Scan on high level</translation>
    </message>
    <message>
        <source>低电平扫描</source>
        <translation>Scan on low level</translation>
    </message>
    <message>
        <source>上升沿扫描一次</source>
        <translation>Scan once on rising edge</translation>
    </message>
    <message>
        <source>下降沿扫描一次</source>
        <translation>Scan once on falling edge</translation>
    </message>
    <message>
        <source>高增益</source>
        <translation>High gain</translation>
    </message>
    <message>
        <source>低增益</source>
        <translation>Low gain</translation>
    </message>
    <message>
        <source>默认</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>取反</source>
        <translation>Reversed</translation>
    </message>
    <message>
        <source>扫描方法和公示测量选择冲突，请重新选择</source>
        <translation>The scan method conflicts with the displayed measurements. Please choose again</translation>
    </message>
    <message>
        <source>串口参数设置</source>
        <translation>Serial settings</translation>
    </message>
    <message>
        <source>无校验</source>
        <translation>None</translation>
    </message>
    <message>
        <source>奇校验</source>
        <translation>Odd</translation>
    </message>
    <message>
        <source>偶检验</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>系统工作异常</source>
        <translation>System fault</translation>
    </message>
    <message>
        <source>系统工作正常</source>
        <translation>System OK</translation>
    </message>
    <message>
        <source>校准模式需要一定的时间，并且需要重新对齐光栅！
你想继续吗？</source>
        <translation>Calibration takes a while, and the bars must be aligned again!
Do you want to continue?</translation>
    </message>
    <message>
        <source>进入校准模式</source>
        <translation>Enter calibration</translation>
    </message>
    <message>
        <source>【开始采样】</source>
        <translation>[Start]</translation>
    </message>
    <message>
        <source>【停止采样】</source>
        <translation>[Stop]</translation>
    </message>
    <message>
        <source>开始采样</source>
        <translation>Start sampling</translation>
    </message>
    <message>
        <source>退出校准</source>
        <translation>End calibration</translation>
    </message>
    <message>
        <source>光栅有故障，请先排除故障</source>
        <translation>The curtain has a fault. Please clear it first</translation>
    </message>
    <message>
        <source>未进入校准状态，请重新校准</source>
        <translation>Calibration did not start. Please calibrate again</translation>
    </message>
    <message>
        <source>校准成功</source>
        <translation>Calibrated successfully</translation>
    </message>
    <message>
        <source>校准失败
请重新校准</source>
        <translation>Calibration failed
Please calibrate again</translation>
    </message>
    <message>
        <source>停止采样</source>
        <translation>Stop sampling</translation>
    </message>
    <message>
        <source>双边扫，步进1</source>
        <translation>Two-sided, step 1</translation>
    </message>
    <message>
        <source>双边扫，步进2</source>
        <translation>Two-sided, step 2</translation>
    </message>
    <message>
        <source>双边扫，步进4</source>
        <translation>Two-sided, step 4</translation>
    </message>
    <message>
        <source>双边扫，步进8</source>
        <translation>Two-sided, step 8</translation>
    </message>
    <message>
        <source>双边扫，步进16</source>
        <translation>Two-sided, step 16</translation>
    </message>
    <message>
        <source>双边扫，步进32</source>
        <translation>Two-sided, step 32</translation>
    </message>
    <message>
        <source>校准</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>应用屏蔽</source>
        <translation>Apply mask</translation>
    </message>
    <message>
        <source>请注意保存的是当前光栅的运行参数</source>
        <translation>Note: what is saved are the curtain's running parameters</translation>
    </message>
    <message>
        <source>保存所有参数</source>
        <translation>Save all parameters</translation>
    </message>
    <message>
        <source>保存的设置参数通道数和当前光栅通道数不匹配
当前参数无法导入使用</source>
        <translation>The saved parameters are for another beam count than this curtain's
They cannot be imported</translation>
    </message>
    <message>
        <source>参数不匹配</source>
        <translation>Parameters do not match</translation>
    </message>
    <message>
        <source>导入成功
已更新GUI</source>
        <translation>Imported
The pages show the file's values</translation>
    </message>
    <message>
        <source>导入所有参数</source>
        <translation>Import all parameters</translation>
    </message>
    <message>
        <source>读参数</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>本机地址（1-247）</source>
        <translation>Address (1-247)</translation>
    </message>
    <message>
        <source>只导入到GUI，不下载到光栅</source>
        <translation>Import to the pages only</translation>
    </message>
    <message>
        <source>导入到GUI，并且下载到光栅</source>
        <translation>Import and write to the curtain</translation>
    </message>
    <message>
        <source>系统状态</source>
        <translation>System state</translation>
    </message>
    <message>
        <source>工作状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>光束间距</source>
        <translation>Spacing</translation>
    </message>
    <message>
        <source>扫描方式</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>遮光</source>
        <translation>Blocked</translation>
    </message>
    <message>
        <source>通光</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>屏蔽</source>
        <translation>Masked</translation>
    </message>
    <message>
        <source>总计</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>通道状态</source>
        <translation>Beams</translation>
    </message>
    <message>
        <source>光标位置</source>
        <translation>Cursor</translation>
    </message>
    <message>
        <source>公示测量数据</source>
        <translation>Displayed values</translation>
    </message>
    <message>
        <source>公示测量1</source>
        <translation>Display 1</translation>
    </message>
    <message>
        <source>公示测量2</source>
        <translation>Display 2</translation>
    </message>
    <message>
        <source>测量数据</source>
        <translation>Measurements</translation>
    </message>
    <message>
        <source>自动屏蔽</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>清除屏蔽</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>撤回屏蔽</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>工作方式配置</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>增益配置</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>显示面板配置</source>
        <translation>Display panel</translation>
    </message>
    <message>
        <source>扫描方法</source>
        <translation>Scan method</translation>
    </message>
    <message>
        <source>远程设置线（白色）</source>
        <translation>Remote line (white)</translation>
    </message>
    <message>
        <source>公示测量1选择</source>
        <translation>Display 1 value</translation>
    </message>
    <message>
        <source>公示测量2选择</source>
        <translation>Display 2 value</translation>
    </message>
    <message>
        <source>增益选择</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>低增益选择（细分）</source>
        <translation>Low gain (fine)</translation>
    </message>
    <message>
        <source>数码管显示方向</source>
        <translation>Display direction</translation>
    </message>
    <message>
        <source>Ir通信接口</source>
        <translation>IR interface</translation>
    </message>
    <message>
        <source>接收器信息</source>
        <translation>Receiver</translation>
    </message>
    <message>
        <source>发射器信息</source>
        <translation>Emitter</translation>
    </message>
    <message>
        <source>通讯信息</source>
        <translation>Comm module</translation>
    </message>
    <message>
        <source>接收器PN码</source>
        <translation>Receiver PN</translation>
    </message>
    <message>
        <source>接收器软件版本</source>
        <translation>Receiver software</translation>
    </message>
    <message>
        <source>接收器硬件版本</source>
        <translation>Receiver hardware</translation>
    </message>
    <message>
        <source>发射器PN码</source>
        <translation>Emitter PN</translation>
    </message>
    <message>
        <source>发射器软件版本</source>
        <translation>Emitter software</translation>
    </message>
    <message>
        <source>发射器硬件版本</source>
        <translation>Emitter hardware</translation>
    </message>
    <message>
        <source>通讯PN码</source>
        <translation>Comm PN</translation>
    </message>
    <message>
        <source>通讯软件版本</source>
        <translation>Comm software</translation>
    </message>
    <message>
        <source>离散量1输出配置</source>
        <translation>Discrete output 1</translation>
    </message>
    <message>
        <source>离散量2输出配置</source>
        <translation>Discrete output 2</translation>
    </message>
    <message>
        <source>离散量1状态</source>
        <translation>Output 1 state</translation>
    </message>
    <message>
        <source>离散量1极性</source>
        <translation>Output 1 polarity</translation>
    </message>
    <message>
        <source>离散量1模式</source>
        <translation>Output 1 mode</translation>
    </message>
    <message>
        <source>离散量1绑定</source>
        <translation>Output 1 binding</translation>
    </message>
    <message>
        <source>离散量2状态</source>
        <translation>Output 2 state</translation>
    </message>
    <message>
        <source>离散量2极性</source>
        <translation>Output 2 polarity</translation>
    </message>
    <message>
        <source>离散量2模式</source>
        <translation>Output 2 mode</translation>
    </message>
    <message>
        <source>离散量2绑定</source>
        <translation>Output 2 binding</translation>
    </message>
    <message>
        <source>离散量2类型</source>
        <translation>Output 2 type</translation>
    </message>
    <message>
        <source>离散量1解调次数</source>
        <translation>Output 1 demodulation</translation>
    </message>
    <message>
        <source>离散量1低迟滞</source>
        <translation>Output 1 low hysteresis</translation>
    </message>
    <message>
        <source>离散量1低阈值</source>
        <translation>Output 1 low threshold</translation>
    </message>
    <message>
        <source>离散量1高阈值</source>
        <translation>Output 1 high threshold</translation>
    </message>
    <message>
        <source>离散量1高迟滞</source>
        <translation>Output 1 high hysteresis</translation>
    </message>
    <message>
        <source>离散量2解调次数</source>
        <translation>Output 2 demodulation</translation>
    </message>
    <message>
        <source>离散量2低迟滞</source>
        <translation>Output 2 low hysteresis</translation>
    </message>
    <message>
        <source>离散量2低阈值</source>
        <translation>Output 2 low threshold</translation>
    </message>
    <message>
        <source>离散量2高阈值</source>
        <translation>Output 2 high threshold</translation>
    </message>
    <message>
        <source>离散量2高迟滞</source>
        <translation>Output 2 high hysteresis</translation>
    </message>
    <message>
        <source>KESTRA测量光栅控制软件v</source>
        <translation>KESTRA Light Curtain Tool v</translation>
    </message>
    <message>
        <source>请先连接光栅！</source>
        <translation>Please connect first!</translation>
    </message>
    <message>
        <source>串口号:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>波特率:</source>
        <translation>Baud:</translation>
    </message>
    <message>
        <source>校验:</source>
        <translation>Parity:</translation>
    </message>
    <message>
        <source>偶校验</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>地址:</source>
        <translation>Addr:</translation>
    </message>
    <message>
        <source>IrDA通信</source>
        <translation>IrDA</translation>
    </message>
    <message>
        <source>请求Modbus功能错误类型：</source>
        <translation>Modbus exception:</translation>
    </message>
    <message>
        <source>计数：</source>
        <translation>Count:</translation>
    </message>
    <message>
        <source>输出状态</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <source>接收器通道数</source>
        <translation>Receiver beams</translation>
    </message>
    <message>
        <source>发射器通道数</source>
        <translation>Emitter beams</translation>
    </message>
    <message>
        <source>接收器第一个坏通道的位置</source>
        <translation>Receiver's first bad beam</translation>
    </message>
    <message>
        <source>发射器第一个坏通道的位置</source>
        <translation>Emitter's first bad beam</translation>
    </message>
    <message>
        <source>发射器发光功率等级</source>
        <translation>Emitter power level</translation>
    </message>
    <message>
        <source>错误代码</source>
        <translation>Error code</translation>
    </message>
    <message>
        <source>工作时长（小时）</source>
        <translation>Operating hours</translation>
    </message>
    <message>
        <source>离散量1输出状态</source>
        <translation>Discrete output 1</translation>
    </message>
    <message>
        <source>离散量2输出状态</source>
        <translation>Discrete output 2</translation>
    </message>
    <message>
        <source>模拟量1输出DA值</source>
        <translation>Analog output 1 DA</translation>
    </message>
    <message>
        <source>模拟量2输出DA值</source>
        <translation>Analog output 2 DA</translation>
    </message>
    <message>
        <source>关于 KESTRA</source>
        <translation>About KESTRA</translation>
    </message>
    <message>
        <source>KESTRA，1.0 版</source>
        <translation>KESTRA, version 1.0</translation>
    </message>
    <message>
        <source>NORVALE 光栅配置与监控工具</source>
        <translation>NORVALE light curtain tool</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>模拟量1输出配置</source>
        <translation>Analog output 1</translation>
    </message>
    <message>
        <source>模拟量2输出配置</source>
        <translation>Analog output 2</translation>
    </message>
    <message>
        <source>模拟量1状态</source>
        <translation>Output 1 state</translation>
    </message>
    <message>
        <source>模拟量1斜率</source>
        <translation>Output 1 slope</translation>
    </message>
    <message>
        <source>模拟量1绑定</source>
        <translation>Output 1 binding</translation>
    </message>
    <message>
        <source>模拟量1零值</source>
        <translation>Output 1 zero</translation>
    </message>
    <message>
        <source>模拟量1滤波速度</source>
        <translation>Output 1 filter</translation>
    </message>
    <message>
        <source>模拟量1峰值捕获</source>
        <translation>Output 1 peak capture</translation>
    </message>
    <message>
        <source>模拟量1峰值捕获复位</source>
        <translation>Output 1 peak reset</translation>
    </message>
    <message>
        <source>模拟量1输出跨度低值</source>
        <translation>Output 1 span low</translation>
    </message>
    <message>
        <source>模拟量1输出跨度高值</source>
        <translation>Output 1 span high</translation>
    </message>
    <message>
        <source>模拟量2状态</source>
        <translation>Output 2 state</translation>
    </message>
    <message>
        <source>模拟量2斜率</source>
        <translation>Output 2 slope</translation>
    </message>
    <message>
        <source>模拟量2绑定</source>
        <translation>Output 2 binding</translation>
    </message>
    <message>
        <source>模拟量2零值</source>
        <translation>Output 2 zero</translation>
    </message>
    <message>
        <source>模拟量2滤波速度</source>
        <translation>Output 2 filter</translation>
    </message>
    <message>
        <source>模拟量2峰值捕获</source>
        <translation>Output 2 peak capture</translation>
    </message>
    <message>
        <source>模拟量2峰值捕获复位</source>
        <translation>Output 2 peak reset</translation>
    </message>
    <message>
        <source>模拟量2输出跨度低值</source>
        <translation>Output 2 span low</translation>
    </message>
    <message>
        <source>模拟量2输出跨度高值</source>
        <translation>Output 2 span high</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>保存参数</source>
        <translation>Save parameters</translation>
    </message>
    <message>
        <source>导入参数</source>
        <translation>Import parameters</translation>
    </message>
    <message>
        <source>生成报告</source>
        <translation>Write report</translation>
    </message>
    <message>
        <source>比较参数</source>
        <translation>Compare parameters</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>快速刷新</source>
        <translation>Fast refresh</translation>
    </message>
    <message>
        <source>正在连接</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>正在读取所有参数</source>
        <translation>Reading all parameters</translation>
    </message>
    <message>
        <source>正在下载参数</source>
        <translation>Downloading the parameters</translation>
    </message>
    <message>
        <source>正在搜索地址</source>
        <translation>Searching for the address</translation>
    </message>
    <message>
        <source>未选择串口</source>
        <translation>No port chosen</translation>
    </message>
    <message>
        <source>标准刷新</source>
        <translation>Standard refresh</translation>
    </message>
    <message>
        <source>已连接 %1  地址 %2  %3 波特  %4  %5</source>
        <translation>Connected %1  address %2  %3 baud  %4  %5</translation>
    </message>
    <message>
        <source>未连接 %1  地址 %2  %3 波特  %4  %5</source>
        <translation>Not connected %1  address %2  %3 baud  %4  %5</translation>
    </message>
    <message>
        <source>正在搜索地址：地址 %1 上有光栅应答</source>
        <translation>Searching for the address: a curtain answered at address %1</translation>
    </message>
    <message>
        <source>正在搜索地址：地址 %1 / %2，%3 波特</source>
        <translation>Searching for the address: address %1 of %2 at %3 baud</translation>
    </message>
    <message>
        <source>正在搜索地址：地址 %1 / %2，%3 波特，此波特率约剩 %4 秒</source>
        <translation>Searching for the address: address %1 of %2 at %3 baud, about %4 s left at this rate</translation>
    </message>
    <message>
        <source>%1：第 %2 块，共 %3 块</source>
        <translation>%1: block %2 of %3</translation>
    </message>
    <message>
        <source>%1：超时无应答</source>
        <translation>%1: no answer in time</translation>
    </message>
    <message>
        <source>%1：未能进行</source>
        <translation>%1: could not run</translation>
    </message>
    <message>
        <source>%1：已写入并读回核对</source>
        <translation>%1: written and read back alike</translation>
    </message>
    <message>
        <source>%1：读回的值与写入的不同</source>
        <translation>%1: the values read back differ from those written</translation>
    </message>
    <message>
        <source>%1：光栅拒绝写入</source>
        <translation>%1: the curtain refused the write</translation>
    </message>
    <message>
        <source>%1：串口未打开，未写入</source>
        <translation>%1: the port did not open, nothing written</translation>
    </message>
    <message>
        <source>%1：完成</source>
        <translation>%1: done</translation>
    </message>
    <message>
        <source>%1进行中：结束后才能切换页面</source>
        <translation>%1 is running: the page can be changed once it has ended</translation>
    </message>
    <message>
        <source>KESTRA，%1 版</source>
        <translation>KESTRA, version %1</translation>
    </message>
    <message>
        <source>串口、地址、波特率、校验与刷新方式</source>
        <translation>Port, address, baud rate, parity and refresh</translation>
    </message>
    <message>
        <source>FBB：第一遮光光束，被遮挡的光束中编号最小的一束</source>
        <translation>FBB: first beam blocked, the lowest-numbered blocked beam</translation>
    </message>
    <message>
        <source>LBB：最后遮光光束，被遮挡的光束中编号最大的一束</source>
        <translation>LBB: last beam blocked, the highest-numbered blocked beam</translation>
    </message>
    <message>
        <source>TBB：遮光光束总数</source>
        <translation>TBB: total beams blocked</translation>
    </message>
    <message>
        <source>TRN：跳变数，沿光栅从通光到遮光或从遮光到通光的变化次数</source>
        <translation>TRN: transitions, how often the beams change from clear to blocked or back along the curtain</translation>
    </message>
    <message>
        <source>CBB：遮光中心光束，第一与最后遮光光束的中间</source>
        <translation>CBB: centre beam blocked, midway between the first and the last blocked beam</translation>
    </message>
    <message>
        <source>FBM：第一通光光束，未被遮挡的光束中编号最小的一束</source>
        <translation>FBM: first beam made, the lowest-numbered clear beam</translation>
    </message>
    <message>
        <source>LBM：最后通光光束，未被遮挡的光束中编号最大的一束</source>
        <translation>LBM: last beam made, the highest-numbered clear beam</translation>
    </message>
    <message>
        <source>TBM：通光光束总数</source>
        <translation>TBM: total beams made (clear)</translation>
    </message>
    <message>
        <source>CBM：通光中心光束，第一与最后通光光束的中间</source>
        <translation>CBM: centre beam made, midway between the first and the last clear beam</translation>
    </message>
    <message>
        <source>MBB：最长连续遮光光束数</source>
        <translation>MBB: maximum beams blocked in one contiguous run</translation>
    </message>
    <message>
        <source>OD：外尺寸，从第一到最后遮光光束的光束数</source>
        <translation>OD: outside dimension, the beams from the first to the last blocked beam</translation>
    </message>
    <message>
        <source>ID：内尺寸，第一与最后遮光光束之间通光的光束数</source>
        <translation>ID: inside dimension, the clear beams between the first and the last blocked beam</translation>
    </message>
    <message>
        <source>CFBB：连续遮光段的第一光束</source>
        <translation>CFBB: contiguous first beam blocked, the first beam of a contiguous blocked run</translation>
    </message>
    <message>
        <source>CLBB：连续遮光段的最后光束</source>
        <translation>CLBB: contiguous last beam blocked, the last beam of a contiguous blocked run</translation>
    </message>
    <message>
        <source>O1FBB：第 1 个物体的第一遮光光束</source>
        <translation>O1FBB: object 1's first blocked beam</translation>
    </message>
    <message>
        <source>O1LBB：第 1 个物体的最后遮光光束</source>
        <translation>O1LBB: object 1's last blocked beam</translation>
    </message>
    <message>
        <source>O2FBB：第 2 个物体的第一遮光光束</source>
        <translation>O2FBB: object 2's first blocked beam</translation>
    </message>
    <message>
        <source>O2LBB：第 2 个物体的最后遮光光束</source>
        <translation>O2LBB: object 2's last blocked beam</translation>
    </message>
    <message>
        <source>O3FBB：第 3 个物体的第一遮光光束</source>
        <translation>O3FBB: object 3's first blocked beam</translation>
    </message>
    <message>
        <source>O3LBB：第 3 个物体的最后遮光光束</source>
        <translation>O3LBB: object 3's last blocked beam</translation>
    </message>
    <message>
        <source>AO1Peak：模拟量1输出的峰值</source>
        <translation>AO1Peak: the peak of analog output 1</translation>
    </message>
    <message>
        <source>AO2Peak：模拟量2输出的峰值</source>
        <translation>AO2Peak: the peak of analog output 2</translation>
    </message>
    <message>
        <source>连接光栅的串口（也可以是网络串口服务器或录像）</source>
        <translation>The port the curtain is on (or a network serial server, or a recording)</translation>
    </message>
    <message>
        <source>光栅的波特率</source>
        <translation>The curtain's baud rate</translation>
    </message>
    <message>
        <source>光栅的校验方式</source>
        <translation>The curtain's parity</translation>
    </message>
    <message>
        <source>光栅的 Modbus 地址（1–247）</source>
        <translation>The curtain's Modbus address (1–247)</translation>
    </message>
    <message>
        <source>串口指示：绿色表示串口此刻打开、正在通讯；红色表示串口此刻关闭。连接后空闲时串口也关闭，显示红色，但连接并未断开。</source>
        <translation>Port light: green while the port is open and a request is under way; red while the port is closed. Connected and idle, the port is closed too and the light is red: the connection is not lost.</translation>
    </message>
    <message>
        <source>使用红外（IrDA）转换器：只能以 9600 波特通讯</source>
        <translation>An infrared (IrDA) adapter: it talks at 9600 baud only</translation>
    </message>
    <message>
        <source>在各波特率下逐个地址寻找光栅；再按一次停止</source>
        <translation>Looks for the curtain at every address and baud rate; press again to stop</translation>
    </message>
    <message>
        <source>连接光栅并读取所有参数，或断开连接</source>
        <translation>Connects to the curtain and reads all parameters, or disconnects</translation>
    </message>
    <message>
        <source>最后一次通讯的应答情况</source>
        <translation>How the curtain answered the last request</translation>
    </message>
    <message>
        <source>通讯异常次数</source>
        <translation>The number of exception answers</translation>
    </message>
    <message>
        <source>光栅参数的七个页面；连接后才能切换</source>
        <translation>The seven pages of the curtain's parameters; they can be changed once connected</translation>
    </message>
    <message>
        <source>工作状态：光栅是否报告错误</source>
        <translation>Work state: whether the curtain reports an error</translation>
    </message>
    <message>
        <source>被遮挡的光束数</source>
        <translation>Beams blocked</translation>
    </message>
    <message>
        <source>通光的光束数</source>
        <translation>Beams clear</translation>
    </message>
    <message>
        <source>被屏蔽的光束数</source>
        <translation>Beams masked</translation>
    </message>
    <message>
        <source>光栅的光束总数</source>
        <translation>The curtain's number of beams</translation>
    </message>
    <message>
        <source>鼠标所指的光束编号</source>
        <translation>The beam under the mouse pointer</translation>
    </message>
    <message>
        <source>开始或停止连续读取测量数据</source>
        <translation>Starts or stops reading the measurements continuously</translation>
    </message>
    <message>
        <source>发射器与接收器的对齐校准</source>
        <translation>Aligns and calibrates the emitter and the receiver</translation>
    </message>
    <message>
        <source>把此刻被遮挡的光束设为屏蔽</source>
        <translation>Masks the beams blocked now</translation>
    </message>
    <message>
        <source>清除所有屏蔽</source>
        <translation>Clears every mask</translation>
    </message>
    <message>
        <source>撤回未应用的屏蔽更改</source>
        <translation>Takes back the mask changes not yet applied</translation>
    </message>
    <message>
        <source>把屏蔽写入光栅</source>
        <translation>Writes the mask to the curtain</translation>
    </message>
    <message>
        <source>正在生成报告</source>
        <translation>Making the report</translation>
    </message>
    <message>
        <source>报告未能保存</source>
        <translation>The report was not saved</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>帮助文件</source>
        <translation>Help file</translation>
    </message>
    <message>
        <source>关于 KESTRA(&amp;A)...</source>
        <translation>&amp;About KESTRA...</translation>
    </message>
    <message>
        <source>请输入一个无符号整数。</source>
        <translation>Please enter an unsigned integer.</translation>
    </message>
    <message>
        <source>光栅配置报告</source>
        <translation>Light curtain configuration report</translation>
    </message>
    <message>
        <source>生成时间</source>
        <translation>Made at</translation>
    </message>
    <message>
        <source>程序版本</source>
        <translation>Program version</translation>
    </message>
    <message>
        <source>模块版本</source>
        <translation>Module versions</translation>
    </message>
    <message>
        <source>光束屏蔽</source>
        <translation>Beam mask</translation>
    </message>
    <message>
        <source>屏蔽光束：%1 / %2</source>
        <translation>Masked: %1 of %2 beams</translation>
    </message>
    <message>
        <source>屏蔽的光束</source>
        <translation>Masked beam numbers</translation>
    </message>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
    <message>
        <source>未屏蔽</source>
        <translation>Not masked</translation>
    </message>
    <message>
        <source>无此光束</source>
        <translation>No such beam</translation>
    </message>
    <message>
        <source>签字</source>
        <translation>Signatures</translation>
    </message>
    <message>
        <source>调试人员</source>
        <translation>Commissioned by</translation>
    </message>
    <message>
        <source>验收人员</source>
        <translation>Accepted by</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>第 %1 页，共 %2 页</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>%1（续）</source>
        <translation>%1 (continued)</translation>
    </message>
    <message>
        <source>光束数：光栅 %1，文件 %2</source>
        <translation>Beam count: curtain %1, file %2</translation>
    </message>
    <message>
        <source>没有差别：光栅的参数与文件相同</source>
        <translation>No differences: the curtain's parameters equal the file's</translation>
    </message>
    <message>
        <source>有 %1 处差别</source>
        <translation>%1 differences</translation>
    </message>
    <message>
        <source>寄存器</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>页面</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>项目</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>光栅</source>
        <translation>Curtain</translation>
    </message>
    <message>
        <source>模拟量%1</source>
        <translation>Analog output %1</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>斜率</source>
        <translation>Slope</translation>
    </message>
    <message>
        <source>绑定</source>
        <translation>Binding</translation>
    </message>
    <message>
        <source>零值</source>
        <translation>Zero</translation>
    </message>
    <message>
        <source>滤波速度</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>峰值捕获</source>
        <translation>Peak capture</translation>
    </message>
    <message>
        <source>峰值捕获复位</source>
        <translation>Peak reset</translation>
    </message>
    <message>
        <source>输出跨度低值</source>
        <translation>Span low</translation>
    </message>
    <message>
        <source>输出跨度高值</source>
        <translation>Span high</translation>
    </message>
    <message>
        <source>离散量%1</source>
        <translation>Discrete output %1</translation>
    </message>
    <message>
        <source>极性</source>
        <translation>Polarity</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>解调次数</source>
        <translation>Demodulation</translation>
    </message>
    <message>
        <source>低迟滞</source>
        <translation>Low hysteresis</translation>
    </message>
    <message>
        <source>低阈值</source>
        <translation>Low threshold</translation>
    </message>
    <message>
        <source>高阈值</source>
        <translation>High threshold</translation>
    </message>
    <message>
        <source>高迟滞</source>
        <translation>High hysteresis</translation>
    </message>
    <message>
        <source>光束 %1</source>
        <translation>Beam %1</translation>
    </message>
    <message>
        <source>页面不显示的位</source>
        <translation>Bits no page shows</translation>
    </message>
    <message>
        <source>（无此选项：%1）</source>
        <translation>(no such option: %1)</translation>
    </message>
    <message>
        <source>点击【文件—生成报告】</source>
        <translation>Clicked [File - Write report]</translation>
    </message>
    <message>
        <source>点击【文件—比较参数】</source>
        <translation>Clicked [File - Compare parameters]</translation>
    </message>
    <message>
        <source>PDF 文件 (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>参数文件 (*.ini);;所有文件 (*)</source>
        <translation>Parameter files (*.ini);;All files (*)</translation>
    </message>
    <message>
        <source>报告已生成：%1</source>
        <translation>Report written: %1</translation>
    </message>
    <message>
        <source>读取所有参数未完成，未生成报告</source>
        <translation>Reading all parameters did not finish; no report was written</translation>
    </message>
    <message>
        <source>读取所有参数未完成，未比较参数</source>
        <translation>Reading all parameters did not finish; nothing was compared</translation>
    </message>
    <message>
        <source>比较文件：%1</source>
        <translation>Compared with: %1</translation>
    </message>
    <message>
        <source>比较参数：%1，%2</source>
        <translation>Compare parameters: %1, %2</translation>
    </message>
    <message>
        <source>正在%1，请等待其结束后再试</source>
        <translation>Busy: %1; please wait until it ends and try again</translation>
    </message>
    <message>
        <source>KESTRA测量光栅控制软件v%1</source>
        <translation>KESTRA Light Curtain Tool v%1</translation>
    </message>
    <message>
        <source>语言 / Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>请检查网络串口服务器的地址和端口（%1）是否正确，服务器是否已开启，网络是否畅通。</source>
        <translation>Check that the network serial server's address and port (%1) are right, that the server is on, and that the network is up.</translation>
    </message>
    <message>
        <source>没有使用此串口的权限</source>
        <translation>No permission to use this serial port</translation>
    </message>
    <message>
        <source>文件无法读取</source>
        <translation>The file cannot be read</translation>
    </message>
    <message>
        <source>文件过大（超过 %1 KiB），不是设置文件</source>
        <translation>The file is too large (over %1 KiB) to be a settings file</translation>
    </message>
    <message>
        <source>光栅已接受新的通讯参数，但在新参数下没有应答
光栅现在可能已在新参数下：地址 %1，波特率 %2，%3
请以这些参数重新连接；仍无应答时，请用【自动寻址】寻找光栅</source>
        <translation>The curtain took the new communication settings but does not answer at them
The curtain may now be at the new settings: address %1, %2 baud, %3
Connect again with these settings; if it still does not answer, find it with [Auto address]</translation>
    </message>
    <message>
        <source>写入未成功，界面已恢复为光栅中的参数</source>
        <translation>The write did not take; the page shows the curtain's values again</translation>
    </message>
    <message>
        <source>缺少</source>
        <translation>missing</translation>
    </message>
    <message>
        <source>不是数字（“%1”）</source>
        <translation>not a number ("%1")</translation>
    </message>
    <message>
        <source>超出范围 0–%1（值 %2）</source>
        <translation>out of range 0–%1 (value %2)</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>文件中没有参数，不是参数文件</source>
        <translation>the file holds no parameters; it is not a parameter file</translation>
    </message>
    <message>
        <source>无法读取参数文件：%1
原因：%2
没有导入任何参数</source>
        <translation>Cannot read the parameter file: %1
Reason: %2
No parameters were imported</translation>
    </message>
    <message>
        <source>……另有 %1 项</source>
        <translation>… and %1 more</translation>
    </message>
    <message>
        <source>%1 项参数缺少或无效</source>
        <translation>%1 parameters missing or invalid</translation>
    </message>
    <message>
        <source>参数文件有误，没有导入任何参数：%1
%2</source>
        <translation>The parameter file has errors; no parameters were imported: %1
%2</translation>
    </message>
    <message>
        <source>请检查 Modbus TCP 网关的地址和端口（%1）是否正确，网关是否已开启，网络是否畅通。</source>
        <translation>Check that the Modbus TCP gateway's address and port (%1) are right, that the gateway is on and that the network is up.</translation>
    </message>
    <message>
        <source>%1（波特率、校验由网关设定）</source>
        <translation>%1 (baud rate and parity are set on the gateway)</translation>
    </message>
    <message>
        <source>通讯超时
网关报告：%1
%2</source>
        <translation>Communication timed out
The gateway reports: %1
%2</translation>
    </message>
    <message>
        <source>0A-网关路径不可用</source>
        <translation>0A-Gateway path unavailable</translation>
    </message>
    <message>
        <source>0B-网关目标设备无响应</source>
        <translation>0B-Gateway target device failed to respond</translation>
    </message>
    <message>
        <source>网关无法把请求转发到光栅所在的串口</source>
        <translation>The gateway cannot pass the request on to the curtain's serial line</translation>
    </message>
    <message>
        <source>网关没有收到光栅的应答，请检查光栅地址（单元号）和网关的串口设置</source>
        <translation>The gateway got no answer from the curtain: check the curtain's address (the unit id) and the gateway's serial settings</translation>
    </message>
    <message>
        <source>无（MBAP）</source>
        <translation>None (MBAP)</translation>
    </message>
    <message>
        <source>MBAP报文头错误</source>
        <translation>Bad MBAP header</translation>
    </message>
    <message>
        <source>事务号不符：%1（等待%2）</source>
        <translation>Wrong transaction id: %1 (awaiting %2)</translation>
    </message>
    <message>
        <source>网关异常：%1</source>
        <translation>Gateway exception: %1</translation>
    </message>
    <message>
        <source>事务%1 %2</source>
        <translation>Transaction %1 %2</translation>
    </message>
    <message>
        <source>无法创建录像文件：%1
原因：%2</source>
        <translation>Cannot create the recording file: %1
Reason: %2</translation>
    </message>
    <message>
        <source>录像已停止：无法写入 %1
原因：%2
此前录下的部分（最后一秒除外）保留在文件中</source>
        <translation>Recording stopped: cannot write %1
Reason: %2
What was recorded before (all but the last second) stays in the file</translation>
    </message>
    <message>
        <source>录像已达到大小上限 %1，录制结束：%2</source>
        <translation>The recording reached its size limit of %1 and has ended: %2</translation>
    </message>
    <message>
        <source>录像已达到时长上限 %1，录制结束：%2</source>
        <translation>The recording reached its time limit of %1 and has ended: %2</translation>
    </message>
    <message>
        <source>无法打开录像文件：%1
原因：%2</source>
        <translation>Cannot open the recording file: %1
Reason: %2</translation>
    </message>
    <message>
        <source>不是KESTRA录像文件：%1</source>
        <translation>Not a KESTRA recording: %1</translation>
    </message>
    <message>
        <source>录像文件格式版本 %1 较新，本程序无法读取：%2</source>
        <translation>The recording is in a newer format (version %1) than this program reads: %2</translation>
    </message>
    <message>
        <source>录像文件的文件头已损坏，无法回放：%1</source>
        <translation>The recording's header is damaged; it cannot be replayed: %1</translation>
    </message>
    <message>
        <source>录像文件不完整，在第 %1 字节处中断：%2
可回放到 %3（%4 条记录）</source>
        <translation>The recording is incomplete: it breaks off at byte %1: %2
It replays up to %3 (%4 records)</translation>
    </message>
    <message>
        <source>录像文件在第 %1 字节处损坏：%2
可回放到 %3（%4 条记录）</source>
        <translation>The recording is damaged at byte %1: %2
It replays up to %3 (%4 records)</translation>
    </message>
    <message>
        <source>回放中不向光栅写入</source>
        <translation>Nothing is written to a curtain during a replay</translation>
    </message>
    <message>
        <source>没有载入此录像</source>
        <translation>This recording is not loaded</translation>
    </message>
    <message>
        <source>回放中，不向光栅写入</source>
        <translation>Replaying: nothing is written to the curtain</translation>
    </message>
    <message>
        <source>正在回放录像，不能向光栅写入参数
没有发送任何数据</source>
        <translation>A recording is being replayed: parameters cannot be written to a curtain
Nothing was sent</translation>
    </message>
    <message>
        <source>回放</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>回放：%1</source>
        <translation>Replay: %1</translation>
    </message>
    <message>
        <source>开始录像…</source>
        <translation>Start Recording…</translation>
    </message>
    <message>
        <source>停止录像</source>
        <translation>Stop Recording</translation>
    </message>
    <message>
        <source>打开录像…</source>
        <translation>Open Recording…</translation>
    </message>
    <message>
        <source>关闭录像</source>
        <translation>Close Recording</translation>
    </message>
    <message>
        <source>录像</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>回放中不能录像</source>
        <translation>A replay cannot be recorded</translation>
    </message>
    <message>
        <source>请先连接光栅，再开始录像</source>
        <translation>Connect to the curtain before recording</translation>
    </message>
    <message>
        <source>开始录像：%1</source>
        <translation>Recording started: %1</translation>
    </message>
    <message>
        <source>停止录像：%1</source>
        <translation>Recording stopped: %1</translation>
    </message>
    <message>
        <source>● 录像 %1  %2</source>
        <translation>● Recording %1  %2</translation>
    </message>
    <message>
        <source>打开录像</source>
        <translation>Open Recording</translation>
    </message>
    <message>
        <source>KESTRA录像 (*.krec);;所有文件 (*)</source>
        <translation>KESTRA recordings (*.krec);;All files (*)</translation>
    </message>
    <message>
        <source>KESTRA录像 (*.krec)</source>
        <translation>KESTRA recordings (*.krec)</translation>
    </message>
    <message>
        <source>正在录像，请先停止录像</source>
        <translation>A recording is running: stop it first</translation>
    </message>
    <message>
        <source>请先关闭正在回放的录像</source>
        <translation>Close the recording being replayed first</translation>
    </message>
    <message>
        <source>请先断开与光栅的连接，再打开录像</source>
        <translation>Disconnect from the curtain before opening a recording</translation>
    </message>
    <message>
        <source>打开录像：%1</source>
        <translation>Recording opened: %1</translation>
    </message>
    <message>
        <source>开始录像</source>
        <translation>Start Recording</translation>
    </message>
    <message>
        <source>浏览…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>不限</source>
        <translation>no limit</translation>
    </message>
    <message>
        <source> 分钟</source>
        <translation> min</translation>
    </message>
    <message>
        <source>大小上限</source>
        <translation>Size limit</translation>
    </message>
    <message>
        <source>时长上限</source>
        <translation>Time limit</translation>
    </message>
    <message>
        <source>最快</source>
        <translation>Fastest</translation>
    </message>
    <message>
        <source>回放速度</source>
        <translation>Replay speed</translation>
    </message>
    <message>
        <source>回放位置</source>
        <translation>Position in the recording</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>回放结束</source>
        <translation>End of the recording</translation>
    </message>
    <message>
        <source>录像中没有光栅的测量数据，无法回放：%1</source>
        <translation>The recording holds no measurements of a curtain; it cannot be replayed: %1</translation>
    </message>
    <message>
        <source>%1
光栅以地址 %2 应答，请检查地址设置</source>
        <translation>%1
The curtain answered as address %2: check the address setting</translation>
    </message>
    <message>
        <source>%1
光栅仍保持写入前的参数</source>
        <translation>%1
The curtain still holds the values it had before the write</translation>
    </message>
    <message>
        <source>没有收到写入应答，读回光栅的参数以确认是否已写入</source>
        <translation>No acknowledgement of the write came; reading the curtain's parameters back to see whether it took them</translation>
    </message>
    <message>
        <source>录像中的测量数据无法回放（应答不完整或已损坏），没有可显示的采样：%1</source>
        <translation>The measurements in the recording cannot be replayed (its replies are incomplete or damaged); there is no sample to show: %1</translation>
    </message>
    <message>
        <source>录像文件在回放中被改动或移走，回放到此为止：%1</source>
        <translation>The recording was changed or moved while it was replayed; the replay ends here: %1</translation>
    </message>
    <message>
        <source>正在读取录像…… %1%</source>
        <translation>Reading the recording… %1%</translation>
    </message>
    <message>
        <source>线路诊断</source>
        <translation>Line Check</translation>
    </message>
    <message>
        <source>开始诊断</source>
        <translation>Start Check</translation>
    </message>
    <message>
        <source>应用建议</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>线路诊断读取光栅约10秒（只读不写），测量回复时间、转换器延迟、回波和误码。</source>
        <translation>The line check reads the curtain for about ten seconds (reading only, writing nothing) and measures the reply times, the adapter's latency, echo and errors.</translation>
    </message>
    <message>
        <source>正在诊断…</source>
        <translation>Checking the line…</translation>
    </message>
    <message>
        <source>诊断完成：%1 次通讯</source>
        <translation>Check done: %1 exchanges</translation>
    </message>
    <message>
        <source>建议</source>
        <translation>Advice</translation>
    </message>
    <message>
        <source>回复时间分布 (ms)</source>
        <translation>Reply times (ms)</translation>
    </message>
    <message>
        <source>已为转换器 %1 保存：%2，搜索等待 %3 ms</source>
        <translation>Kept for the adapter %1: %2, the search waits %3 ms</translation>
    </message>
    <message>
        <source>快速节奏</source>
        <translation>fast pace</translation>
    </message>
    <message>
        <source>标准节奏</source>
        <translation>standard pace</translation>
    </message>
    <message>
        <source>回复时间</source>
        <translation>Reply time</translation>
    </message>
    <message>
        <source>往返时间</source>
        <translation>Round trip</translation>
    </message>
    <message>
        <source>最小 %1，中值 %2，P99 %3</source>
        <translation>min %1, median %2, p99 %3</translation>
    </message>
    <message>
        <source>转换器延迟</source>
        <translation>Adapter latency</translation>
    </message>
    <message>
        <source>无（字节随线路到达）</source>
        <translation>none (bytes come as the line carries them)</translation>
    </message>
    <message>
        <source>本地回波</source>
        <translation>Local echo</translation>
    </message>
    <message>
        <source>有</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>字符时间</source>
        <translation>Character time</translation>
    </message>
    <message>
        <source>%1 us（%2 波特率应为 %3 us）</source>
        <translation>%1 us (%2 baud gives %3 us)</translation>
    </message>
    <message>
        <source>CRC %1，地址 %2，长度 %3，不匹配 %4，超时 %5，异常 %6（占通讯的 %7%）</source>
        <translation>crc %1, address %2, length %3, mismatch %4, timeout %5, exception %6 (%7 % of the exchanges)</translation>
    </message>
    <message>
        <source>通讯次数</source>
        <translation>Exchanges</translation>
    </message>
    <message>
        <source>%1 次，%2 次有回复</source>
        <translation>%1, %2 answered</translation>
    </message>
    <message>
        <source>推荐</source>
        <translation>Recommended</translation>
    </message>
    <message>
        <source>%1，搜索等待 %2 ms</source>
        <translation>%1, the search waits %2 ms</translation>
    </message>
    <message>
        <source>USB 转换器每 %1 ms 才成块交出收到的字节（其延迟计时器）：每个回复都要多等这么久。</source>
        <translation>The USB adapter hands received bytes over in chunks every %1 ms (its latency timer): every reply waits that long. </translation>
    </message>
    <message>
        <source>请设为 1-4 ms：设备管理器 -&gt; 端口 -&gt; %1 -&gt; 属性 -&gt; 端口设置 -&gt; 高级 -&gt; 延迟计时器（毫秒），然后重新插入转换器。</source>
        <translation>Set it to 1-4 ms: Device Manager -&gt; Ports -&gt; %1 -&gt; Properties -&gt; Port Settings -&gt; Advanced -&gt; Latency Timer (msec), then plug the adapter in again.</translation>
    </message>
    <message>
        <source>请以 root 身份设为 1-4 ms：echo 1 &gt; /sys/bus/usb-serial/devices/%1/latency_timer（用 udev 规则可在重新插入后保持）。</source>
        <translation>Set it to 1-4 ms as root: echo 1 &gt; /sys/bus/usb-serial/devices/%1/latency_timer (a udev rule keeps it after a re-plug).</translation>
    </message>
    <message>
        <source>%1 的回复已损坏（CRC 或长度错误）：请检查接线（A、B 未接反，屏蔽和接地）、仅在总线两端各接一个 120 欧终端电阻，以及校验位与光栅一致。</source>
        <translation>%1 of the replies came back damaged (CRC or length): check the wiring (A and B not swapped, the shield and the ground), the 120 ohm termination at both ends of the bus and no more, and that the parity is the curtain's.</translation>
    </message>
    <message>
        <source>%1 个回复来自其他地址：总线上有第二个设备在回答（两台光栅地址相同？），或字节在传输中损坏。</source>
        <translation>%1 replies came from another address: a second device answers on the bus (two curtains with one address?) or a byte is damaged on the way.</translation>
    </message>
    <message>
        <source>%1 个回复答的是另一条请求：可能有第二个主站在轮询总线，或回复来得太晚，下一条请求已经发出。</source>
        <translation>%1 replies answered another request: a second master may be polling the bus, or replies come so late that the next request has already gone.</translation>
    </message>
    <message>
        <source>%1 的请求没有回复：请求已损坏（接线、终端电阻、校验位），有第二个主站同时发送，或光栅正忙。</source>
        <translation>%1 of the requests went unanswered: a damaged request (the wiring, the termination, the parity), a second master talking over it, or the curtain busy.</translation>
    </message>
    <message>
        <source>光栅以异常码拒绝了 %1 次读取：它可能正在启动，或处于不回答这些读取的模式。</source>
        <translation>The curtain refused %1 reads with an exception: it may be starting up or in a mode that does not answer them.</translation>
    </message>
    <message>
        <source>诊断期间没有任何回复：请检查光栅是否上电、其地址和波特率，以及接线。</source>
        <translation>Nothing was answered during the check: see that the curtain is powered, its address and baud rate, and the wiring.</translation>
    </message>
    <message>
        <source>转换器收到了自己发出的请求（RS-485 本地回波）。KESTRA 会丢弃它们并照常工作，但其他主站未必能：请关闭转换器的回波（两线制转换器：关闭发送时接收）。</source>
        <translation>The adapter hears its own requests (RS-485 local echo). KESTRA drops them and works on, but another master may not: switch the adapter's echo off (on a 2-wire adapter: receive while sending off).</translation>
    </message>
    <message>
        <source>回复每个字符 %1 us，而波特率应为 %2 us：时钟有偏差，或中间的转换器以其他速率运行。</source>
        <translation>The replies come at %1 us a character where the baud rate gives %2 us: a clock that is off, or a converter between that runs at another rate.</translation>
    </message>
    <message>
        <source>使用快速节奏：线路在此节奏下无误码。</source>
        <translation>Use the fast pace: the line was clean at it.</translation>
    </message>
    <message>
        <source>保持标准节奏：线路误码较多，不宜使用快速节奏。</source>
        <translation>Keep the standard pace: the line is not clean enough for the fast one.</translation>
    </message>
    <message>
        <source>此转换器上搜索等待回复 %1 ms（当前 %2 ms）。</source>
        <translation>Let the search wait %1 ms for an answer on this adapter (now %2 ms).</translation>
    </message>
    <message>
        <source>回复超时（%1 ms）相对于最慢的回复（%2 ms）余量充足。</source>
        <translation>The reply time-out (%1 ms) has ample margin over the slow replies (%2 ms).</translation>
    </message>
    <message>
        <source>回复超时（%1 ms）相对于最慢的回复（%2 ms）余量不足：请使用标准节奏，并查明光栅为何回复这么慢。</source>
        <translation>The reply time-out (%1 ms) leaves little margin over the slow replies (%2 ms): use the standard pace, and see why the curtain answers so late.</translation>
    </message>
    <message>
        <source>错误统计</source>
        <translation>Errors</translation>
    </message>
    <message>
        <source>光束历史</source>
        <translation>Beam History</translation>
    </message>
    <message>
        <source>复位缩放</source>
        <translation>Reset Zoom</translation>
    </message>
    <message>
        <source>导出PNG…</source>
        <translation>Export PNG…</translation>
    </message>
    <message>
        <source>导出物体CSV…</source>
        <translation>Export Objects CSV…</translation>
    </message>
    <message>
        <source>最少遮光光束：</source>
        <translation>Min. blocked beams:</translation>
    </message>
    <message>
        <source>物体间最小间隔：</source>
        <translation>Min. gap between objects:</translation>
    </message>
    <message>
        <source>个采样</source>
        <translation>samples</translation>
    </message>
    <message>
        <source>毫秒</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <source>采样中：每个采样一行，最新在下。</source>
        <translation>Sampling: one row a sample, the newest at the bottom.</translation>
    </message>
    <message>
        <source>尚无采样：开始采样或打开录像。</source>
        <translation>No samples yet: start sampling or open a recording.</translation>
    </message>
    <message>
        <source>正在读取录像 %1：%2%</source>
        <translation>Reading the recording %1: %2%</translation>
    </message>
    <message>
        <source>录像 %1：%2 个采样，%3 至 %4</source>
        <translation>Recording %1: %2 samples, %3 to %4</translation>
    </message>
    <message>
        <source>%1  光束 %2  %3</source>
        <translation>%1  beam %2  %3</translation>
    </message>
    <message>
        <source>物体：%1</source>
        <translation>Objects: %1</translation>
    </message>
    <message>
        <source>物体大小（最大光束数）</source>
        <translation>Object sizes (largest extent in beams)</translation>
    </message>
    <message>
        <source>无法写入 %1</source>
        <translation>Cannot write %1</translation>
    </message>
    <message>
        <source>返回实时</source>
        <translation>Back to Live</translation>
    </message>
    <message>
        <source>打开CSV…</source>
        <translation>Open CSV…</translation>
    </message>
    <message>
        <source>显示文件：%1  %2 个点</source>
        <translation>Showing the file %1  %2 points</translation>
    </message>
    <message>
        <source>单击图表设置标记 A 和 B</source>
        <translation>Click the chart to set markers A and B</translation>
    </message>
    <message>
        <source>A %1 — B %2（%3 秒）</source>
        <translation>A %1 — B %2 (%3 s)</translation>
    </message>
    <message>
        <source>%1
  最小 %2  最大 %3  平均 %4</source>
        <translation>%1
  min %2  max %3  mean %4</translation>
    </message>
    <message>
        <source>打开测量趋势</source>
        <translation>Open Measurement Trend</translation>
    </message>
    <message>
        <source>无法打开文件：%1</source>
        <translation>Cannot open the file: %1</translation>
    </message>
    <message>
        <source>%1 不是 KESTRA 记录的测量趋势文件（第 1 行不是其表头）。</source>
        <translation>%1 is not a measurement trend file recorded by KESTRA (line 1 is not its header).</translation>
    </message>
    <message>
        <source>%1 第 %2 行已损坏：%3。文件未打开，图表不变。</source>
        <translation>%1 is damaged at line %2: %3. The file was not opened; the chart is unchanged.</translation>
    </message>
    <message>
        <source>应有 %1 个字段，实有 %2 个</source>
        <translation>%1 fields expected, %2 found</translation>
    </message>
    <message>
        <source>时间“%1”无法识别</source>
        <translation>the time “%1” is not understood</translation>
    </message>
    <message>
        <source>%1 没有数据行。</source>
        <translation>%1 holds no data lines.</translation>
    </message>
</context>
</TS>
