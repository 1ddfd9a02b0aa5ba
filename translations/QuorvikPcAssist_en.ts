<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CalendarExchange</name>
    <message>
        <source>导出日程</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日程.ics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日历文件 (*.ics)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已将 %1 条日程导出到“%2”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导入日程</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有导入任何日程。%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CaptureToolbar</name>
    <message>
        <source>文字识别 (Ctrl+T)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字识别：此版本不含此功能</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>贴到屏幕 (Ctrl+P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制到剪切板 (Ctrl+C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存文件 (Ctrl+S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭截图 (Esc)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChineseCalendarWidget</name>
    <message>
        <source>按法定节日推算，调休安排尚未获取</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChineseDay</name>
    <message>
        <source>%1月%2日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期一</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期二</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期三</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期四</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期五</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期六</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1年%2月%3日 %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>农历闰%1%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>农历%1%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1年【%2年】</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1月 %2日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>今日%1
北京时间 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>今日%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>距%1还有%2天
%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>距%1假期还有%2天
%3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DataBackup</name>
    <message>
        <source>无法创建备份文件“%1”：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法写入备份文件“%1”：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法读取数据文件“%1”：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据文件夹中的文件太大或太多，无法备份。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法打开备份文件“%1”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”不是有效的备份文件：文件已损坏，或不是 zip 文件。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”不是本程序的备份文件。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”不是有效的备份文件：文件已损坏。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”中含有链接或特殊文件（%2），为安全起见不予恢复。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”中含有指向数据文件夹以外的路径（%2），为安全起见不予恢复。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”中的文件已加密，无法恢复。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”中的文件“%2”大小为 %3 字节，远超数据文件应有的大小，不予恢复。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”由更新版本的程序写成，请先升级本程序。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”不完整：清单与其中的文件不符。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”不完整或已损坏：无法读出“%2”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”已损坏：“%2”的内容与校验值不符。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法在数据文件夹中创建“%1”文件夹，没有恢复。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>恢复前的数据-%1.zip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法写入“%1”：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>恢复失败，原来的数据已放回：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>此版本不支持备份与恢复数据。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QuorvikPcAssist-备份-%1.zip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法创建备份文件夹“%1”。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DataBackupDialogs</name>
    <message>
        <source>备份数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>备份文件 (*.zip)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部数据和设置已备份到“%1”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>恢复数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有恢复，当前数据没有任何改动。
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>恢复</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未知</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>备份于 %1，含 %2 个文件。
恢复后，当前的设置、网址、软件和日程都将换成备份中的内容；当前的数据会先另存一份。确定恢复吗？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据已恢复。原来的数据另存在“%1”。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DataFile</name>
    <message>
        <source>数据文件 %1 中有 %2 处无法识别的字节，已显示为“�”；原内容已另存为 %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopOpen</name>
    <message>
        <source>无法打开：文件不存在</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HotKeySettingEdit</name>
    <message>
        <source>该热键已用于截图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>该热键已用于显示/隐藏主窗口</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ICalendarFile</name>
    <message>
        <source>日程提醒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这不是日历文件（iCalendar）：文件没有以 BEGIN:VCALENDAR 开头。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日历文件的层次嵌套过深（超过 %1 层），无法读取。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日历文件中的事件太多（超过 %1 个）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件太大（超过 %1 MB），不像是日历文件。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这不是日历文件（iCalendar）：内容无法读取。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>此版本不支持日历文件（iCalendar）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法写入文件“%1”：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法打开文件“%1”：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新增 %1 条日程。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 个事件按原有的重复方式导入。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 个事件的重复方式本程序无法表示，已按接下来的日期导入为 %2 条单日日程。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 个事件以前已经导入，没有重复添加。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 个事件已经过去，没有导入。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 个事件缺少有效的时间，没有导入。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日程已达上限，另有 %1 条没有导入。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>备份数据…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>恢复数据…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自动备份</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>今天的自动备份没有完成：%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MyMessageBox</name>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PinWindow</name>
    <message>
        <source>此版本不含文字识别</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字识别</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProgramEntry</name>
    <message>
        <source>文件不存在：%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProgramTableWidget</name>
    <message>
        <source>删除程序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定从列表中删除“%1”吗？</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScheduleBrowserDialog</name>
    <message>
        <source>导入日程…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出日程…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修改日程</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这个时间已经过去，日程没有修改。请选择以后的时间。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScheduleNotifyDialog</name>
    <message>
        <source>稍后提醒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日程已达 %1 条的上限，无法稍后提醒。提醒仍留在这里，请先删除一些日程。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScreenCaptureDialog</name>
    <message>
        <source>拖动选择区域，单击选择窗口，滚轮切换外层窗口，Esc 退出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>此版本不含文字识别</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>双击截图时同时保存文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>语言:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>Follow system</translation>
    </message>
    <message>
        <source>备份数据…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>恢复数据…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>每天自动备份（保留最近 7 份）到：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择文件夹…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择自动备份的文件夹</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>无法启动：%1 不是本程序的锁文件，请移走后再试</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TextRecognitionWindow</name>
    <message>
        <source>文字识别</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在识别…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法识别文字：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未识别到文字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>识别结果（可修改）：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有可复制的文字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已复制到剪贴板</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TextRecognizer</name>
    <message>
        <source>此版本不含文字识别</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找不到文字识别模块（qpa_ocr）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找不到文字识别的语言数据（%1）</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WeatherWidget</name>
    <message>
        <source>没有可拷贝的天气信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未知城市“%1”，请点击城市名选择城市</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WebsiteWidget</name>
    <message>
        <source>删除网址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定删除网址“%1”吗？</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>程序已在运行，但在 %1 秒内没有回应，请稍后再试</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
