<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_CN">
<context>
    <name>AirQuality</name>
    <message>
        <source>优</source>
        <translation>優</translation>
    </message>
    <message>
        <source>良</source>
        <translation>良</translation>
    </message>
    <message>
        <source>轻度污染</source>
        <translation>輕度汙染</translation>
    </message>
    <message>
        <source>中度污染</source>
        <translation>中度汙染</translation>
    </message>
    <message>
        <source>重度污染</source>
        <translation>重度汙染</translation>
    </message>
    <message>
        <source>严重污染</source>
        <translation>嚴重汙染</translation>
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
        <translation type="unfinished">星期一</translation>
    </message>
    <message>
        <source>星期二</source>
        <translation type="unfinished">星期二</translation>
    </message>
    <message>
        <source>星期三</source>
        <translation type="unfinished">星期三</translation>
    </message>
    <message>
        <source>星期四</source>
        <translation type="unfinished">星期四</translation>
    </message>
    <message>
        <source>星期五</source>
        <translation type="unfinished">星期五</translation>
    </message>
    <message>
        <source>星期六</source>
        <translation type="unfinished">星期六</translation>
    </message>
    <message>
        <source>星期日</source>
        <translation type="unfinished">星期日</translation>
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
        <translation type="unfinished">農曆%1%2</translation>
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
        <translation>自動定位</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <extracomment>A city whose name the table holds more than once, with its province.</extracomment>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>输入城市名</source>
        <translation>輸入城市名</translation>
    </message>
</context>
<context>
    <name>CityDialog</name>
    <message>
        <source>选择天气城市</source>
        <translation>選擇天氣城市</translation>
    </message>
    <message>
        <source>天气城市（自动定位或输入城市名）：</source>
        <translation>天氣城市（自動定位或輸入城市名）：</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>请从列表中选择城市</source>
        <translation>請從清單中選擇城市</translation>
    </message>
</context>
<context>
    <name>CityName</name>
    <message>
        <source>CITY_NAME_COLUMN</source>
        <comment>Which column of the city table names the cities in this language: zh_CN, zh_TW or en</comment>
        <translation>zh_TW</translation>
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
        <translation type="unfinished">取消</translation>
    </message>
    <message>
        <source>未知</source>
        <translation type="unfinished">未知</translation>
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
        <translation>官方下載</translation>
    </message>
    <message>
        <source>已安装</source>
        <translation>已安裝</translation>
    </message>
    <message>
        <source>安装</source>
        <translation>安裝</translation>
    </message>
    <message>
        <source>此版本未配置推荐服务</source>
        <translation>此版本未設定推薦服務</translation>
    </message>
    <message>
        <source>读取系统的软件目录超时，暂时无法推荐软件</source>
        <translation>讀取系統的軟體目錄逾時，暫時無法推薦軟體</translation>
    </message>
    <message>
        <source>系统的软件目录中没有找到推荐的软件</source>
        <translation>系統的軟體目錄中沒有找到推薦的軟體</translation>
    </message>
    <message>
        <source>未找到系统的软件目录，暂时无法推荐软件</source>
        <translation>未找到系統的軟體目錄，暫時無法推薦軟體</translation>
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
        <translation type="unfinished">刪除</translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished">取消</translation>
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
        <translation>編輯程式</translation>
    </message>
    <message>
        <source>点击&quot;文件路径&quot;浏览文件</source>
        <translation>點選「檔案路徑」瀏覽檔案</translation>
    </message>
    <message>
        <source>文件名称:</source>
        <translation>檔案名稱:</translation>
    </message>
    <message>
        <source>文件路径:</source>
        <translation>檔案路徑:</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>请指定一个有效的文件路径！</source>
        <translation>請指定一個有效的檔案路徑！</translation>
    </message>
    <message>
        <source>选择文件/程序</source>
        <translation>選擇檔案/程式</translation>
    </message>
</context>
<context>
    <name>ProgramEntry</name>
    <message>
        <source>文件不存在：%1</source>
        <translation>檔案不存在：%1</translation>
    </message>
</context>
<context>
    <name>ProgramTableWidget</name>
    <message>
        <source>删除程序</source>
        <translation>刪除程式</translation>
    </message>
    <message>
        <source>确定从列表中删除“%1”吗？</source>
        <translation>確定從清單中刪除「%1」嗎？</translation>
    </message>
    <message>
        <source>右键或拖入文件添加程序</source>
        <translation>右鍵或拖入檔案新增程式</translation>
    </message>
    <message>
        <source>%1
文件不存在</source>
        <translation>%1
檔案不存在</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>系统消息</source>
        <translation>系統訊息</translation>
    </message>
    <message>
        <source>文件不存在：%1</source>
        <translation>檔案不存在：%1</translation>
    </message>
</context>
<context>
    <name>Province</name>
    <message>
        <source>北京</source>
        <translation>北京</translation>
    </message>
    <message>
        <source>上海</source>
        <translation>上海</translation>
    </message>
    <message>
        <source>天津</source>
        <translation>天津</translation>
    </message>
    <message>
        <source>重庆</source>
        <translation>重慶</translation>
    </message>
    <message>
        <source>黑龙江</source>
        <translation>黑龍江</translation>
    </message>
    <message>
        <source>吉林</source>
        <translation>吉林</translation>
    </message>
    <message>
        <source>辽宁</source>
        <translation>遼寧</translation>
    </message>
    <message>
        <source>内蒙古</source>
        <translation>內蒙古</translation>
    </message>
    <message>
        <source>河北</source>
        <translation>河北</translation>
    </message>
    <message>
        <source>山西</source>
        <translation>山西</translation>
    </message>
    <message>
        <source>陕西</source>
        <translation>陝西</translation>
    </message>
    <message>
        <source>山东</source>
        <translation>山東</translation>
    </message>
    <message>
        <source>新疆</source>
        <translation>新疆</translation>
    </message>
    <message>
        <source>西藏</source>
        <translation>西藏</translation>
    </message>
    <message>
        <source>青海</source>
        <translation>青海</translation>
    </message>
    <message>
        <source>甘肃</source>
        <translation>甘肅</translation>
    </message>
    <message>
        <source>宁夏</source>
        <translation>寧夏</translation>
    </message>
    <message>
        <source>河南</source>
        <translation>河南</translation>
    </message>
    <message>
        <source>江苏</source>
        <translation>江蘇</translation>
    </message>
    <message>
        <source>湖北</source>
        <translation>湖北</translation>
    </message>
    <message>
        <source>浙江</source>
        <translation>浙江</translation>
    </message>
    <message>
        <source>安徽</source>
        <translation>安徽</translation>
    </message>
    <message>
        <source>福建</source>
        <translation>福建</translation>
    </message>
    <message>
        <source>江西</source>
        <translation>江西</translation>
    </message>
    <message>
        <source>湖南</source>
        <translation>湖南</translation>
    </message>
    <message>
        <source>贵州</source>
        <translation>貴州</translation>
    </message>
    <message>
        <source>四川</source>
        <translation>四川</translation>
    </message>
    <message>
        <source>广东</source>
        <translation>廣東</translation>
    </message>
    <message>
        <source>云南</source>
        <translation>雲南</translation>
    </message>
    <message>
        <source>广西</source>
        <translation>廣西</translation>
    </message>
    <message>
        <source>海南</source>
        <translation>海南</translation>
    </message>
    <message>
        <source>香港</source>
        <translation>香港</translation>
    </message>
    <message>
        <source>澳门</source>
        <translation>澳門</translation>
    </message>
    <message>
        <source>台湾</source>
        <translation>臺灣</translation>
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
        <translation>語言:</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>跟隨系統</translation>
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
        <translation>下載</translation>
    </message>
    <message>
        <source>大小：%1</source>
        <translation>大小：%1</translation>
    </message>
    <message>
        <source>版本：%1</source>
        <translation>版本：%1</translation>
    </message>
    <message>
        <source>官方下载页面：%1</source>
        <translation>官方下載頁面：%1</translation>
    </message>
</context>
<context>
    <name>SoftwareWidget</name>
    <message>
        <source>正在读取系统的软件目录…</source>
        <translation>正在讀取系統的軟體目錄…</translation>
    </message>
    <message>
        <source>正在获取推荐内容…</source>
        <translation>正在取得推薦內容…</translation>
    </message>
    <message>
        <source>暂时无法获取推荐内容</source>
        <translation>暫時無法取得推薦內容</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>重試</translation>
    </message>
</context>
<context>
    <name>SystemTools</name>
    <message>
        <source>计算器</source>
        <translation>小算盤</translation>
    </message>
    <message>
        <source>记事本</source>
        <translation>記事本</translation>
    </message>
    <message>
        <source>画图</source>
        <translation>小畫家</translation>
    </message>
    <message>
        <source>控制面板</source>
        <translation>控制台</translation>
    </message>
    <message>
        <source>UAC控制</source>
        <translation>使用者帳戶控制</translation>
    </message>
    <message>
        <source>系统信息</source>
        <translation>系統資訊</translation>
    </message>
    <message>
        <source>资源监视器</source>
        <translation>資源監視器</translation>
    </message>
    <message>
        <source>桌面便签</source>
        <translation>便利貼</translation>
    </message>
    <message>
        <source>磁盘清理</source>
        <translation>磁碟清理</translation>
    </message>
    <message>
        <source>显示设置</source>
        <translation>顯示設定</translation>
    </message>
    <message>
        <source>放大镜</source>
        <translation>放大鏡</translation>
    </message>
    <message>
        <source>远程桌面连接</source>
        <translation>遠端桌面連線</translation>
    </message>
    <message>
        <source>屏幕键盘</source>
        <translation>螢幕小鍵盤</translation>
    </message>
    <message>
        <source>任务管理器</source>
        <translation>工作管理員</translation>
    </message>
    <message>
        <source>注册表</source>
        <translation>登錄編輯程式</translation>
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
        <translation>炎熱</translation>
    </message>
    <message>
        <source>天气炎热，建议着短衫、短裙、短裤、薄型T恤衫等清凉夏季服装。</source>
        <translation>天氣炎熱，建議著短衫、短裙、短褲、薄型T恤衫等清涼夏季服裝。</translation>
    </message>
    <message>
        <source>热</source>
        <translation>熱</translation>
    </message>
    <message>
        <source>天气热，建议着短裙、短裤、短薄外套、T恤等夏季服装。</source>
        <translation>天氣熱，建議著短裙、短褲、短薄外套、T恤等夏季服裝。</translation>
    </message>
    <message>
        <source>舒适</source>
        <translation>舒適</translation>
    </message>
    <message>
        <source>建议着长袖T恤、衬衫加单裤等服装，年老体弱者宜着针织长袖衬衫、马甲和长裤。</source>
        <translation>建議著長袖T恤、襯衫加單褲等服裝，年老體弱者宜著針織長袖襯衫、馬甲和長褲。</translation>
    </message>
    <message>
        <source>较舒适</source>
        <translation>較舒適</translation>
    </message>
    <message>
        <source>建议着薄外套、开衫牛仔衫裤等服装，年老体弱者宜着夹克衫、薄毛衣。</source>
        <translation>建議著薄外套、開衫牛仔衫褲等服裝，年老體弱者宜著夾克衫、薄毛衣。</translation>
    </message>
    <message>
        <source>较冷</source>
        <translation>較冷</translation>
    </message>
    <message>
        <source>建议着厚外套加毛衣等服装，年老体弱者宜着大衣、呢外套加羊毛衫。</source>
        <translation>建議著厚外套加毛衣等服裝，年老體弱者宜著大衣、呢外套加羊毛衫。</translation>
    </message>
    <message>
        <source>冷</source>
        <translation>冷</translation>
    </message>
    <message>
        <source>天气冷，建议着棉服、羽绒服、皮夹克加羊毛衫等冬季服装。</source>
        <translation>天氣冷，建議著棉服、羽絨服、皮夾克加羊毛衫等冬季服裝。</translation>
    </message>
    <message>
        <source>寒冷</source>
        <translation>寒冷</translation>
    </message>
    <message>
        <source>天气寒冷，建议着厚羽绒服、毛皮大衣加厚毛衣等隆冬服装。</source>
        <translation>天氣寒冷，建議著厚羽絨服、毛皮大衣加厚毛衣等隆冬服裝。</translation>
    </message>
    <message>
        <source>易发</source>
        <translation>易發</translation>
    </message>
    <message>
        <source>天气酷热，请避免午后在户外活动，多补充水分，注意防暑降温。</source>
        <translation>天氣酷熱，請避免午後在戶外活動，多補充水分，注意防暑降溫。</translation>
    </message>
    <message>
        <source>较易发</source>
        <translation>較易發</translation>
    </message>
    <message>
        <source>天气炎热，外出请做好防晒，避免长时间在烈日下活动。</source>
        <translation>天氣炎熱，外出請做好防曬，避免長時間在烈日下活動。</translation>
    </message>
    <message>
        <source>少发</source>
        <translation>少發</translation>
    </message>
    <message>
        <source>天气较热，易中暑人群请适当减少户外活动，注意补充水分。</source>
        <translation>天氣較熱，易中暑族群請適度減少戶外活動，注意補充水分。</translation>
    </message>
    <message>
        <source>无中暑风险</source>
        <translation>無中暑風險</translation>
    </message>
    <message>
        <source>天气舒适，对易中暑人群来说非常友善。</source>
        <translation>天氣舒適，對易中暑族群來說非常友善。</translation>
    </message>
    <message>
        <source>必须带伞</source>
        <translation>必須帶傘</translation>
    </message>
    <message>
        <source>降水的可能性很大，出门请务必带上雨伞。</source>
        <translation>降水的可能性很大，出門請務必帶上雨傘。</translation>
    </message>
    <message>
        <source>带伞</source>
        <translation>帶傘</translation>
    </message>
    <message>
        <source>有较大可能出现降水，出门请带上雨伞。</source>
        <translation>有較大可能出現降水，出門請帶上雨傘。</translation>
    </message>
    <message>
        <source>可带伞</source>
        <translation>可帶傘</translation>
    </message>
    <message>
        <source>有降水的可能，外出可以带上雨伞。</source>
        <translation>有降水的可能，外出可以帶上雨傘。</translation>
    </message>
    <message>
        <source>不带伞</source>
        <translation>不帶傘</translation>
    </message>
    <message>
        <source>天气较好，不会降水，因此您可放心出门，无须带雨伞。</source>
        <translation>天氣較好，不會降水，因此您可放心出門，無須帶雨傘。</translation>
    </message>
    <message>
        <source>穿衣指数</source>
        <translation>穿衣指數</translation>
    </message>
    <message>
        <source>中暑指数</source>
        <translation>中暑指數</translation>
    </message>
    <message>
        <source>雨伞指数</source>
        <translation>雨傘指數</translation>
    </message>
</context>
<context>
    <name>WeatherWidget</name>
    <message>
        <source>没有可拷贝的天气信息</source>
        <translation>沒有可複製的天氣資訊</translation>
    </message>
    <message>
        <source>未知城市“%1”，请点击城市名选择城市</source>
        <translation>未知城市「%1」，請點選城市名稱選擇城市</translation>
    </message>
    <message>
        <source>更新天气</source>
        <translation>更新天氣</translation>
    </message>
    <message>
        <source>拷贝天气信息到剪切板</source>
        <translation>複製天氣資訊到剪貼簿</translation>
    </message>
    <message>
        <source>正在更新天气…</source>
        <translation>正在更新天氣…</translation>
    </message>
    <message>
        <source>点击选择城市</source>
        <translation>點選以選擇城市</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>重試</translation>
    </message>
    <message>
        <source>72小时预报</source>
        <translation>72小時預報</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>星期一</source>
        <translation>星期一</translation>
    </message>
    <message>
        <source>星期二</source>
        <translation>星期二</translation>
    </message>
    <message>
        <source>星期三</source>
        <translation>星期三</translation>
    </message>
    <message>
        <source>星期四</source>
        <translation>星期四</translation>
    </message>
    <message>
        <source>星期五</source>
        <translation>星期五</translation>
    </message>
    <message>
        <source>星期六</source>
        <translation>星期六</translation>
    </message>
    <message>
        <source>星期日</source>
        <translation>星期日</translation>
    </message>
    <message>
        <source>M月d日 %1</source>
        <extracomment>The date above the weather: a QDate format, %1 the weekday.</extracomment>
        <translation>M月d日 %1</translation>
    </message>
    <message>
        <source>农历%1%2</source>
        <extracomment>The lunar date: %1 the month&apos;s name, %2 the day&apos;s (their own translations).</extracomment>
        <translation>農曆%1%2</translation>
    </message>
    <message>
        <source>M月d日 HH:mm</source>
        <extracomment>When the shown weather was saved: a QDateTime format.</extracomment>
        <translation>M月d日 HH:mm</translation>
    </message>
    <message>
        <source>%1保存</source>
        <translation>%1儲存</translation>
    </message>
    <message>
        <source>Quorvik软件</source>
        <translation>Quorvik軟體</translation>
    </message>
    <message>
        <source>天气图片已拷贝到剪切板!</source>
        <translation>天氣圖片已複製到剪貼簿！</translation>
    </message>
    <message>
        <source>今天</source>
        <translation>今天</translation>
    </message>
    <message>
        <source>明天</source>
        <translation>明天</translation>
    </message>
    <message>
        <source>后天</source>
        <translation>後天</translation>
    </message>
    <message>
        <source>M月d日</source>
        <extracomment>A forecast day&apos;s date: a QDate format.</extracomment>
        <translation>M月d日</translation>
    </message>
    <message>
        <source>%1发布</source>
        <translation>%1發布</translation>
    </message>
    <message>
        <source>转</source>
        <extracomment>Between the day&apos;s and the night&apos;s weather or wind.</extracomment>
        <translation>轉</translation>
    </message>
    <message>
        <source>找不到“%1”的位置，请重新选择城市</source>
        <translation>找不到「%1」的位置，請重新選擇城市</translation>
    </message>
    <message>
        <source>暂时无法获取%1的天气，请检查网络</source>
        <translation>暫時無法取得%1的天氣，請檢查網路</translation>
    </message>
    <message>
        <source>暂时无法获取天气，请检查网络</source>
        <translation>暫時無法取得天氣，請檢查網路</translation>
    </message>
    <message>
        <source>空气质量 %1 %2</source>
        <translation>空氣品質 %1 %2</translation>
    </message>
    <message>
        <source>  首要污染物 %1</source>
        <translation>  主要汙染物 %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>、</translation>
    </message>
    <message>
        <source>%1(%2级)</source>
        <extracomment>Wind direction and Beaufort force.</extracomment>
        <translation>%1(%2級)</translation>
    </message>
    <message>
        <source>相对湿度:%1%</source>
        <translation>相對濕度:%1%</translation>
    </message>
    <message>
        <source>(%1实况)</source>
        <translation>(%1實況)</translation>
    </message>
</context>
<context>
    <name>WeatherWords</name>
    <message>
        <source>%1级</source>
        <translation>%1級</translation>
    </message>
    <message>
        <source>晴</source>
        <translation>晴</translation>
    </message>
    <message>
        <source>多云</source>
        <translation>多雲</translation>
    </message>
    <message>
        <source>阴</source>
        <translation>陰</translation>
    </message>
    <message>
        <source>阵雨</source>
        <translation>陣雨</translation>
    </message>
    <message>
        <source>雷阵雨</source>
        <translation>雷陣雨</translation>
    </message>
    <message>
        <source>雷阵雨伴有冰雹</source>
        <translation>雷陣雨伴有冰雹</translation>
    </message>
    <message>
        <source>雨夹雪</source>
        <translation>雨夾雪</translation>
    </message>
    <message>
        <source>小雨</source>
        <translation>小雨</translation>
    </message>
    <message>
        <source>中雨</source>
        <translation>中雨</translation>
    </message>
    <message>
        <source>大雨</source>
        <translation>大雨</translation>
    </message>
    <message>
        <source>暴雨</source>
        <translation>暴雨</translation>
    </message>
    <message>
        <source>大暴雨</source>
        <translation>大暴雨</translation>
    </message>
    <message>
        <source>特大暴雨</source>
        <translation>特大暴雨</translation>
    </message>
    <message>
        <source>阵雪</source>
        <translation>陣雪</translation>
    </message>
    <message>
        <source>小雪</source>
        <translation>小雪</translation>
    </message>
    <message>
        <source>中雪</source>
        <translation>中雪</translation>
    </message>
    <message>
        <source>大雪</source>
        <translation>大雪</translation>
    </message>
    <message>
        <source>暴雪</source>
        <translation>暴雪</translation>
    </message>
    <message>
        <source>雾</source>
        <translation>霧</translation>
    </message>
    <message>
        <source>冻雨</source>
        <translation>凍雨</translation>
    </message>
    <message>
        <source>沙尘暴</source>
        <translation>沙塵暴</translation>
    </message>
    <message>
        <source>小到中雨</source>
        <translation>小到中雨</translation>
    </message>
    <message>
        <source>中到大雨</source>
        <translation>中到大雨</translation>
    </message>
    <message>
        <source>大到暴雨</source>
        <translation>大到暴雨</translation>
    </message>
    <message>
        <source>暴雨到大暴雨</source>
        <translation>暴雨到大暴雨</translation>
    </message>
    <message>
        <source>暴雨到特大暴雨</source>
        <translation>暴雨到特大暴雨</translation>
    </message>
    <message>
        <source>小到中雪</source>
        <translation>小到中雪</translation>
    </message>
    <message>
        <source>中到大雪</source>
        <translation>中到大雪</translation>
    </message>
    <message>
        <source>大到暴雪</source>
        <translation>大到暴雪</translation>
    </message>
    <message>
        <source>浮尘</source>
        <translation>浮塵</translation>
    </message>
    <message>
        <source>扬沙</source>
        <translation>揚沙</translation>
    </message>
    <message>
        <source>强沙尘暴</source>
        <translation>強沙塵暴</translation>
    </message>
    <message>
        <source>霾</source>
        <translation>霾</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>微风</source>
        <translation>微風</translation>
    </message>
    <message>
        <source>无持续风向</source>
        <translation>無持續風向</translation>
    </message>
    <message>
        <source>东北风</source>
        <translation>東北風</translation>
    </message>
    <message>
        <source>东风</source>
        <translation>東風</translation>
    </message>
    <message>
        <source>东南风</source>
        <translation>東南風</translation>
    </message>
    <message>
        <source>南风</source>
        <translation>南風</translation>
    </message>
    <message>
        <source>西南风</source>
        <translation>西南風</translation>
    </message>
    <message>
        <source>西风</source>
        <translation>西風</translation>
    </message>
    <message>
        <source>西北风</source>
        <translation>西北風</translation>
    </message>
    <message>
        <source>北风</source>
        <translation>北風</translation>
    </message>
    <message>
        <source>旋转风</source>
        <translation>旋轉風</translation>
    </message>
</context>
<context>
    <name>WebsiteCategory</name>
    <message>
        <source>个人</source>
        <translation>個人</translation>
    </message>
    <message>
        <source>新闻资讯</source>
        <translation>新聞資訊</translation>
    </message>
    <message>
        <source>视频影音</source>
        <translation>影音視訊</translation>
    </message>
    <message>
        <source>音乐电台</source>
        <translation>音樂電台</translation>
    </message>
    <message>
        <source>网上购物</source>
        <translation>網路購物</translation>
    </message>
    <message>
        <source>社交社区</source>
        <translation>社交社群</translation>
    </message>
    <message>
        <source>电子邮箱</source>
        <translation>電子郵件</translation>
    </message>
    <message>
        <source>财经理财</source>
        <translation>財經理財</translation>
    </message>
    <message>
        <source>旅游出行</source>
        <translation>旅遊出行</translation>
    </message>
    <message>
        <source>读书阅读</source>
        <translation>讀書閱讀</translation>
    </message>
    <message>
        <source>实用工具</source>
        <translation>實用工具</translation>
    </message>
    <message>
        <source>右键添加</source>
        <translation>按右鍵新增</translation>
    </message>
</context>
<context>
    <name>WebsiteEditorDialog</name>
    <message>
        <source>编辑网站</source>
        <translation>編輯網站</translation>
    </message>
    <message>
        <source>如：Quorvik软件</source>
        <translation>如：Quorvik軟體</translation>
    </message>
    <message>
        <source>如：%1</source>
        <translation>如：%1</translation>
    </message>
    <message>
        <source>网站名称:</source>
        <translation>網站名稱:</translation>
    </message>
    <message>
        <source>网站地址:</source>
        <translation>網址:</translation>
    </message>
</context>
<context>
    <name>WebsiteWidget</name>
    <message>
        <source>删除网址</source>
        <translation>刪除網址</translation>
    </message>
    <message>
        <source>确定删除网址“%1”吗？</source>
        <translation>確定刪除網址「%1」嗎？</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>复制链接地址</source>
        <translation>複製連結網址</translation>
    </message>
    <message>
        <source>加入IE收藏夹</source>
        <translation>加入IE我的最愛</translation>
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
