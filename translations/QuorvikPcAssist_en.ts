<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AirQuality</name>
    <message>
        <source>优</source>
        <translation>Good</translation>
    </message>
    <message>
        <source>良</source>
        <translation>Moderate</translation>
    </message>
    <message>
        <source>轻度污染</source>
        <translation>Light pollution</translation>
    </message>
    <message>
        <source>中度污染</source>
        <translation>Moderate pollution</translation>
    </message>
    <message>
        <source>重度污染</source>
        <translation>Heavy pollution</translation>
    </message>
    <message>
        <source>严重污染</source>
        <translation>Severe pollution</translation>
    </message>
</context>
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
        <translation type="unfinished">Monday</translation>
    </message>
    <message>
        <source>星期二</source>
        <translation type="unfinished">Tuesday</translation>
    </message>
    <message>
        <source>星期三</source>
        <translation type="unfinished">Wednesday</translation>
    </message>
    <message>
        <source>星期四</source>
        <translation type="unfinished">Thursday</translation>
    </message>
    <message>
        <source>星期五</source>
        <translation type="unfinished">Friday</translation>
    </message>
    <message>
        <source>星期六</source>
        <translation type="unfinished">Saturday</translation>
    </message>
    <message>
        <source>星期日</source>
        <translation type="unfinished">Sunday</translation>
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
        <translation type="unfinished">Lunar %1, %2</translation>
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
    <name>CityChooser</name>
    <message>
        <source>自动定位</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <extracomment>A city whose name the table holds more than once, with its province.</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>输入城市名</source>
        <translation>Type a city name</translation>
    </message>
</context>
<context>
    <name>CityDialog</name>
    <message>
        <source>选择天气城市</source>
        <translation>Weather City</translation>
    </message>
    <message>
        <source>天气城市（自动定位或输入城市名）：</source>
        <translation>Weather city (automatic, or type a city name):</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>请从列表中选择城市</source>
        <translation>Choose a city from the list</translation>
    </message>
</context>
<context>
    <name>CityName</name>
    <message>
        <source>CITY_NAME_COLUMN</source>
        <comment>Which column of the city table names the cities in this language: zh_CN, zh_TW or en</comment>
        <translation>en</translation>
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
        <translation type="unfinished">Cancel</translation>
    </message>
    <message>
        <source>未知</source>
        <translation type="unfinished">Unknown</translation>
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
    <name>LocalRecommendations</name>
    <message>
        <source>官方下载</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>已安装</source>
        <translation>Installed</translation>
    </message>
    <message>
        <source>安装</source>
        <translation>Install</translation>
    </message>
    <message>
        <source>此版本未配置推荐服务</source>
        <translation>This version has no recommendation service</translation>
    </message>
    <message>
        <source>读取系统的软件目录超时，暂时无法推荐软件</source>
        <translation>Reading the system&apos;s software catalog took too long; no recommendations for now</translation>
    </message>
    <message>
        <source>系统的软件目录中没有找到推荐的软件</source>
        <translation>None of the recommended programs is in the system&apos;s software catalog</translation>
    </message>
    <message>
        <source>未找到系统的软件目录，暂时无法推荐软件</source>
        <translation>No software catalog found on this system; no recommendations for now</translation>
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
        <translation type="unfinished">Delete</translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished">Cancel</translation>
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
    <name>ProgramEditorDialog</name>
    <message>
        <source>编辑程序</source>
        <translation>Edit Program</translation>
    </message>
    <message>
        <source>点击&quot;文件路径&quot;浏览文件</source>
        <translation>Click &quot;File path&quot; to browse</translation>
    </message>
    <message>
        <source>文件名称:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>文件路径:</source>
        <translation>File path:</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>请指定一个有效的文件路径！</source>
        <translation>Please give a valid file path.</translation>
    </message>
    <message>
        <source>选择文件/程序</source>
        <translation>Choose a File or Program</translation>
    </message>
</context>
<context>
    <name>ProgramEntry</name>
    <message>
        <source>文件不存在：%1</source>
        <translation>File not found: %1</translation>
    </message>
</context>
<context>
    <name>ProgramTableWidget</name>
    <message>
        <source>删除程序</source>
        <translation>Delete Program</translation>
    </message>
    <message>
        <source>确定从列表中删除“%1”吗？</source>
        <translation>Remove &quot;%1&quot; from the list?</translation>
    </message>
    <message>
        <source>右键或拖入文件添加程序</source>
        <translation>Right-click or drop files here to add programs</translation>
    </message>
    <message>
        <source>%1
文件不存在</source>
        <translation>%1
File not found</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>系统消息</source>
        <translation>System Message</translation>
    </message>
    <message>
        <source>文件不存在：%1</source>
        <translation>File not found: %1</translation>
    </message>
</context>
<context>
    <name>Province</name>
    <message>
        <source>北京</source>
        <translation>Beijing</translation>
    </message>
    <message>
        <source>上海</source>
        <translation>Shanghai</translation>
    </message>
    <message>
        <source>天津</source>
        <translation>Tianjin</translation>
    </message>
    <message>
        <source>重庆</source>
        <translation>Chongqing</translation>
    </message>
    <message>
        <source>黑龙江</source>
        <translation>Heilongjiang</translation>
    </message>
    <message>
        <source>吉林</source>
        <translation>Jilin</translation>
    </message>
    <message>
        <source>辽宁</source>
        <translation>Liaoning</translation>
    </message>
    <message>
        <source>内蒙古</source>
        <translation>Inner Mongolia</translation>
    </message>
    <message>
        <source>河北</source>
        <translation>Hebei</translation>
    </message>
    <message>
        <source>山西</source>
        <translation>Shanxi</translation>
    </message>
    <message>
        <source>陕西</source>
        <translation>Shaanxi</translation>
    </message>
    <message>
        <source>山东</source>
        <translation>Shandong</translation>
    </message>
    <message>
        <source>新疆</source>
        <translation>Xinjiang</translation>
    </message>
    <message>
        <source>西藏</source>
        <translation>Tibet</translation>
    </message>
    <message>
        <source>青海</source>
        <translation>Qinghai</translation>
    </message>
    <message>
        <source>甘肃</source>
        <translation>Gansu</translation>
    </message>
    <message>
        <source>宁夏</source>
        <translation>Ningxia</translation>
    </message>
    <message>
        <source>河南</source>
        <translation>Henan</translation>
    </message>
    <message>
        <source>江苏</source>
        <translation>Jiangsu</translation>
    </message>
    <message>
        <source>湖北</source>
        <translation>Hubei</translation>
    </message>
    <message>
        <source>浙江</source>
        <translation>Zhejiang</translation>
    </message>
    <message>
        <source>安徽</source>
        <translation>Anhui</translation>
    </message>
    <message>
        <source>福建</source>
        <translation>Fujian</translation>
    </message>
    <message>
        <source>江西</source>
        <translation>Jiangxi</translation>
    </message>
    <message>
        <source>湖南</source>
        <translation>Hunan</translation>
    </message>
    <message>
        <source>贵州</source>
        <translation>Guizhou</translation>
    </message>
    <message>
        <source>四川</source>
        <translation>Sichuan</translation>
    </message>
    <message>
        <source>广东</source>
        <translation>Guangdong</translation>
    </message>
    <message>
        <source>云南</source>
        <translation>Yunnan</translation>
    </message>
    <message>
        <source>广西</source>
        <translation>Guangxi</translation>
    </message>
    <message>
        <source>海南</source>
        <translation>Hainan</translation>
    </message>
    <message>
        <source>香港</source>
        <translation>Hong Kong</translation>
    </message>
    <message>
        <source>澳门</source>
        <translation>Macao</translation>
    </message>
    <message>
        <source>台湾</source>
        <translation>Taiwan</translation>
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
    <name>SingleSoftwareWidget</name>
    <message>
        <source>下载</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>大小：%1</source>
        <translation>Size: %1</translation>
    </message>
    <message>
        <source>版本：%1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>官方下载页面：%1</source>
        <translation>Official download page: %1</translation>
    </message>
</context>
<context>
    <name>SoftwareWidget</name>
    <message>
        <source>正在读取系统的软件目录…</source>
        <translation>Reading the system&apos;s software catalog…</translation>
    </message>
    <message>
        <source>正在获取推荐内容…</source>
        <translation>Loading recommendations…</translation>
    </message>
    <message>
        <source>暂时无法获取推荐内容</source>
        <translation>Recommendations are unavailable for now</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>Retry</translation>
    </message>
</context>
<context>
    <name>SystemTools</name>
    <message>
        <source>计算器</source>
        <translation>Calculator</translation>
    </message>
    <message>
        <source>记事本</source>
        <translation>Notepad</translation>
    </message>
    <message>
        <source>画图</source>
        <translation>Paint</translation>
    </message>
    <message>
        <source>控制面板</source>
        <translation>Control Panel</translation>
    </message>
    <message>
        <source>UAC控制</source>
        <translation>UAC Settings</translation>
    </message>
    <message>
        <source>系统信息</source>
        <translation>System Info</translation>
    </message>
    <message>
        <source>资源监视器</source>
        <translation>Resources</translation>
    </message>
    <message>
        <source>桌面便签</source>
        <translation>Sticky Notes</translation>
    </message>
    <message>
        <source>磁盘清理</source>
        <translation>Disk Cleanup</translation>
    </message>
    <message>
        <source>显示设置</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>放大镜</source>
        <translation>Magnifier</translation>
    </message>
    <message>
        <source>远程桌面连接</source>
        <translation>Remote PC</translation>
    </message>
    <message>
        <source>屏幕键盘</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>任务管理器</source>
        <translation>Task Manager</translation>
    </message>
    <message>
        <source>注册表</source>
        <translation>Registry Editor</translation>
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
    <name>WeatherIndex</name>
    <message>
        <source>炎热</source>
        <translation>Very hot</translation>
    </message>
    <message>
        <source>天气炎热，建议着短衫、短裙、短裤、薄型T恤衫等清凉夏季服装。</source>
        <translation>Very hot: light summer clothes, shorts and thin T-shirts.</translation>
    </message>
    <message>
        <source>热</source>
        <translation>Hot</translation>
    </message>
    <message>
        <source>天气热，建议着短裙、短裤、短薄外套、T恤等夏季服装。</source>
        <translation>Hot: summer clothes such as shorts, skirts and T-shirts.</translation>
    </message>
    <message>
        <source>舒适</source>
        <translation>Comfortable</translation>
    </message>
    <message>
        <source>建议着长袖T恤、衬衫加单裤等服装，年老体弱者宜着针织长袖衬衫、马甲和长裤。</source>
        <translation>Long sleeves and light trousers; the elderly may add a vest.</translation>
    </message>
    <message>
        <source>较舒适</source>
        <translation>Fairly comfortable</translation>
    </message>
    <message>
        <source>建议着薄外套、开衫牛仔衫裤等服装，年老体弱者宜着夹克衫、薄毛衣。</source>
        <translation>A light jacket or cardigan; the elderly may want a thin sweater.</translation>
    </message>
    <message>
        <source>较冷</source>
        <translation>Cool</translation>
    </message>
    <message>
        <source>建议着厚外套加毛衣等服装，年老体弱者宜着大衣、呢外套加羊毛衫。</source>
        <translation>A warm jacket over a sweater; the elderly may want a wool coat.</translation>
    </message>
    <message>
        <source>冷</source>
        <translation>Cold</translation>
    </message>
    <message>
        <source>天气冷，建议着棉服、羽绒服、皮夹克加羊毛衫等冬季服装。</source>
        <translation>Cold: a padded or down jacket over a wool sweater.</translation>
    </message>
    <message>
        <source>寒冷</source>
        <translation>Very cold</translation>
    </message>
    <message>
        <source>天气寒冷，建议着厚羽绒服、毛皮大衣加厚毛衣等隆冬服装。</source>
        <translation>Very cold: a thick down coat over a heavy sweater.</translation>
    </message>
    <message>
        <source>易发</source>
        <translation>Likely</translation>
    </message>
    <message>
        <source>天气酷热，请避免午后在户外活动，多补充水分，注意防暑降温。</source>
        <translation>Scorching: stay in in the afternoon, drink plenty, keep cool.</translation>
    </message>
    <message>
        <source>较易发</source>
        <translation>Possible</translation>
    </message>
    <message>
        <source>天气炎热，外出请做好防晒，避免长时间在烈日下活动。</source>
        <translation>Very hot: protect yourself from the sun and keep out of it.</translation>
    </message>
    <message>
        <source>少发</source>
        <translation>Unlikely</translation>
    </message>
    <message>
        <source>天气较热，易中暑人群请适当减少户外活动，注意补充水分。</source>
        <translation>Rather hot: if prone to heatstroke, stay in more and drink.</translation>
    </message>
    <message>
        <source>无中暑风险</source>
        <translation>No risk</translation>
    </message>
    <message>
        <source>天气舒适，对易中暑人群来说非常友善。</source>
        <translation>Pleasant, even for people prone to heatstroke.</translation>
    </message>
    <message>
        <source>必须带伞</source>
        <translation>Take an umbrella</translation>
    </message>
    <message>
        <source>降水的可能性很大，出门请务必带上雨伞。</source>
        <translation>Rain is very likely: be sure to take an umbrella.</translation>
    </message>
    <message>
        <source>带伞</source>
        <translation>Umbrella advised</translation>
    </message>
    <message>
        <source>有较大可能出现降水，出门请带上雨伞。</source>
        <translation>Rain is fairly likely: take an umbrella when you go out.</translation>
    </message>
    <message>
        <source>可带伞</source>
        <translation>Umbrella optional</translation>
    </message>
    <message>
        <source>有降水的可能，外出可以带上雨伞。</source>
        <translation>Rain is possible: you may want an umbrella.</translation>
    </message>
    <message>
        <source>不带伞</source>
        <translation>No umbrella</translation>
    </message>
    <message>
        <source>天气较好，不会降水，因此您可放心出门，无须带雨伞。</source>
        <translation>Fine and dry: no umbrella needed.</translation>
    </message>
    <message>
        <source>穿衣指数</source>
        <translation>Clothing</translation>
    </message>
    <message>
        <source>中暑指数</source>
        <translation>Heatstroke</translation>
    </message>
    <message>
        <source>雨伞指数</source>
        <translation>Umbrella</translation>
    </message>
</context>
<context>
    <name>WeatherWidget</name>
    <message>
        <source>没有可拷贝的天气信息</source>
        <translation>There is no weather to copy</translation>
    </message>
    <message>
        <source>未知城市“%1”，请点击城市名选择城市</source>
        <translation>Unknown city &quot;%1&quot;; click the city name to choose one</translation>
    </message>
    <message>
        <source>更新天气</source>
        <translation>Update weather</translation>
    </message>
    <message>
        <source>拷贝天气信息到剪切板</source>
        <translation>Copy the weather to the clipboard</translation>
    </message>
    <message>
        <source>正在更新天气…</source>
        <translation>Updating weather…</translation>
    </message>
    <message>
        <source>点击选择城市</source>
        <translation>Click to choose a city</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>72小时预报</source>
        <translation>72-hour forecast</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>星期一</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>星期二</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>星期三</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>星期四</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>星期五</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>星期六</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>星期日</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>M月d日 %1</source>
        <extracomment>The date above the weather: a QDate format, %1 the weekday.</extracomment>
        <translation>%1, MMM d</translation>
    </message>
    <message>
        <source>农历%1%2</source>
        <extracomment>The lunar date: %1 the month&apos;s name, %2 the day&apos;s (their own translations).</extracomment>
        <translation>Lunar %1, %2</translation>
    </message>
    <message>
        <source>M月d日 HH:mm</source>
        <extracomment>When the shown weather was saved: a QDateTime format.</extracomment>
        <translation>MMM d HH:mm</translation>
    </message>
    <message>
        <source>%1保存</source>
        <translation>Saved %1</translation>
    </message>
    <message>
        <source>Quorvik软件</source>
        <translation>Quorvik</translation>
    </message>
    <message>
        <source>天气图片已拷贝到剪切板!</source>
        <translation>The weather picture is on the clipboard.</translation>
    </message>
    <message>
        <source>今天</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>明天</source>
        <translation>Tomorrow</translation>
    </message>
    <message>
        <source>后天</source>
        <translation>Day after tomorrow</translation>
    </message>
    <message>
        <source>M月d日</source>
        <extracomment>A forecast day&apos;s date: a QDate format.</extracomment>
        <translation>MMM d</translation>
    </message>
    <message>
        <source>%1发布</source>
        <translation>Issued %1</translation>
    </message>
    <message>
        <source>转</source>
        <extracomment>Between the day&apos;s and the night&apos;s weather or wind.</extracomment>
        <translation> to </translation>
    </message>
    <message>
        <source>找不到“%1”的位置，请重新选择城市</source>
        <translation>Cannot find where &quot;%1&quot; is; please choose the city again</translation>
    </message>
    <message>
        <source>暂时无法获取%1的天气，请检查网络</source>
        <translation>Cannot get the weather for %1 now; check the network</translation>
    </message>
    <message>
        <source>暂时无法获取天气，请检查网络</source>
        <translation>Cannot get the weather now; check the network</translation>
    </message>
    <message>
        <source>空气质量 %1 %2</source>
        <translation>AQI %2 %1</translation>
    </message>
    <message>
        <source>  首要污染物 %1</source>
        <translation>  Main: %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1(%2级)</source>
        <extracomment>Wind direction and Beaufort force.</extracomment>
        <translation>%1, force %2</translation>
    </message>
    <message>
        <source>相对湿度:%1%</source>
        <translation>Humidity: %1%</translation>
    </message>
    <message>
        <source>(%1实况)</source>
        <translation>(observed %1)</translation>
    </message>
</context>
<context>
    <name>WeatherWords</name>
    <message>
        <source>%1级</source>
        <translation>Force %1</translation>
    </message>
    <message>
        <source>晴</source>
        <translation>Sunny</translation>
    </message>
    <message>
        <source>多云</source>
        <translation>Cloudy</translation>
    </message>
    <message>
        <source>阴</source>
        <translation>Overcast</translation>
    </message>
    <message>
        <source>阵雨</source>
        <translation>Showers</translation>
    </message>
    <message>
        <source>雷阵雨</source>
        <translation>Thunderstorm</translation>
    </message>
    <message>
        <source>雷阵雨伴有冰雹</source>
        <translation>Thunderstorm with hail</translation>
    </message>
    <message>
        <source>雨夹雪</source>
        <translation>Sleet</translation>
    </message>
    <message>
        <source>小雨</source>
        <translation>Light rain</translation>
    </message>
    <message>
        <source>中雨</source>
        <translation>Rain</translation>
    </message>
    <message>
        <source>大雨</source>
        <translation>Heavy rain</translation>
    </message>
    <message>
        <source>暴雨</source>
        <translation>Rainstorm</translation>
    </message>
    <message>
        <source>大暴雨</source>
        <translation>Heavy rainstorm</translation>
    </message>
    <message>
        <source>特大暴雨</source>
        <translation>Extreme rainstorm</translation>
    </message>
    <message>
        <source>阵雪</source>
        <translation>Snow showers</translation>
    </message>
    <message>
        <source>小雪</source>
        <translation>Light snow</translation>
    </message>
    <message>
        <source>中雪</source>
        <translation>Snow</translation>
    </message>
    <message>
        <source>大雪</source>
        <translation>Heavy snow</translation>
    </message>
    <message>
        <source>暴雪</source>
        <translation>Snowstorm</translation>
    </message>
    <message>
        <source>雾</source>
        <translation>Fog</translation>
    </message>
    <message>
        <source>冻雨</source>
        <translation>Freezing rain</translation>
    </message>
    <message>
        <source>沙尘暴</source>
        <translation>Sandstorm</translation>
    </message>
    <message>
        <source>小到中雨</source>
        <translation>Light to moderate rain</translation>
    </message>
    <message>
        <source>中到大雨</source>
        <translation>Moderate to heavy rain</translation>
    </message>
    <message>
        <source>大到暴雨</source>
        <translation>Heavy rain to rainstorm</translation>
    </message>
    <message>
        <source>暴雨到大暴雨</source>
        <translation>Rainstorm to heavy rainstorm</translation>
    </message>
    <message>
        <source>暴雨到特大暴雨</source>
        <translation>Rainstorm to extreme rainstorm</translation>
    </message>
    <message>
        <source>小到中雪</source>
        <translation>Light to moderate snow</translation>
    </message>
    <message>
        <source>中到大雪</source>
        <translation>Moderate to heavy snow</translation>
    </message>
    <message>
        <source>大到暴雪</source>
        <translation>Heavy snow to snowstorm</translation>
    </message>
    <message>
        <source>浮尘</source>
        <translation>Dust</translation>
    </message>
    <message>
        <source>扬沙</source>
        <translation>Blowing sand</translation>
    </message>
    <message>
        <source>强沙尘暴</source>
        <translation>Severe sandstorm</translation>
    </message>
    <message>
        <source>霾</source>
        <translation>Haze</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>微风</source>
        <translation>Light breeze</translation>
    </message>
    <message>
        <source>无持续风向</source>
        <translation>Variable wind</translation>
    </message>
    <message>
        <source>东北风</source>
        <translation>NE wind</translation>
    </message>
    <message>
        <source>东风</source>
        <translation>E wind</translation>
    </message>
    <message>
        <source>东南风</source>
        <translation>SE wind</translation>
    </message>
    <message>
        <source>南风</source>
        <translation>S wind</translation>
    </message>
    <message>
        <source>西南风</source>
        <translation>SW wind</translation>
    </message>
    <message>
        <source>西风</source>
        <translation>W wind</translation>
    </message>
    <message>
        <source>西北风</source>
        <translation>NW wind</translation>
    </message>
    <message>
        <source>北风</source>
        <translation>N wind</translation>
    </message>
    <message>
        <source>旋转风</source>
        <translation>Whirling wind</translation>
    </message>
</context>
<context>
    <name>WebsiteCategory</name>
    <message>
        <source>个人</source>
        <translation>Personal</translation>
    </message>
    <message>
        <source>新闻资讯</source>
        <translation>News</translation>
    </message>
    <message>
        <source>视频影音</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>音乐电台</source>
        <translation>Music</translation>
    </message>
    <message>
        <source>网上购物</source>
        <translation>Shopping</translation>
    </message>
    <message>
        <source>社交社区</source>
        <translation>Social</translation>
    </message>
    <message>
        <source>电子邮箱</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>财经理财</source>
        <translation>Finance</translation>
    </message>
    <message>
        <source>旅游出行</source>
        <translation>Travel</translation>
    </message>
    <message>
        <source>读书阅读</source>
        <translation>Reading</translation>
    </message>
    <message>
        <source>实用工具</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>右键添加</source>
        <translation>Right-click: add</translation>
    </message>
</context>
<context>
    <name>WebsiteEditorDialog</name>
    <message>
        <source>编辑网站</source>
        <translation>Edit Website</translation>
    </message>
    <message>
        <source>如：Quorvik软件</source>
        <translation>e.g. Quorvik</translation>
    </message>
    <message>
        <source>如：%1</source>
        <translation>e.g. %1</translation>
    </message>
    <message>
        <source>网站名称:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>网站地址:</source>
        <translation>Address:</translation>
    </message>
</context>
<context>
    <name>WebsiteWidget</name>
    <message>
        <source>删除网址</source>
        <translation>Delete Website</translation>
    </message>
    <message>
        <source>确定删除网址“%1”吗？</source>
        <translation>Delete the website &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>复制链接地址</source>
        <translation>Copy Link Address</translation>
    </message>
    <message>
        <source>加入IE收藏夹</source>
        <translation>Add to IE Favorites</translation>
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
