<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>使用统计：此版本不向任何服务器发送使用统计。</source>
        <translation>Usage statistics: this version sends none to any server.</translation>
    </message>
    <message>
        <source>匿名使用统计：开启时只向官方网站发送所用功能的名称（如打开的页面、列表中网站的名称），不含您自己添加的网址及任何个人或设备信息，可在“设置”中关闭。</source>
        <translation>Anonymous usage statistics: when on, only the names of the features used (such as the pages opened and the names of listed websites) go to the official website, never the addresses you added or any personal or device information. Turn them off in Settings.</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>让你的电脑更快一些！</source>
        <translation>Make your PC a bit faster!</translation>
    </message>
    <message>
        <source>Quorvik桌面助手 %1</source>
        <translation>Quorvik Desktop Assistant %1</translation>
    </message>
    <message>
        <source>Copyright © 2026 Quorvik 软件工作室 版权所有</source>
        <translation>Copyright © 2026 Quorvik Software Studio</translation>
    </message>
    <message>
        <source>官方网站：%1</source>
        <translation>Website: %1</translation>
    </message>
    <message>
        <source>意见反馈：欢迎在官方网站的留言板告诉我们</source>
        <translation>Feedback: tell us on our website&apos;s message board</translation>
    </message>
    <message>
        <source>本软件基于优秀的开源软件&lt;a href=&quot;https://www.qt.io/&quot;&gt;Qt&lt;/a&gt;开发，由衷感谢!</source>
        <translation>Built with the excellent open-source &lt;a href=&quot;https://www.qt.io/&quot;&gt;Qt&lt;/a&gt;. Many thanks!</translation>
    </message>
</context>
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
    <name>CalendarAccountCommand</name>
    <message>
        <source>日历同步：需要 --user 用户名，密码从标准输入读取一行。</source>
        <translation>Calendar sync: --user NAME is needed; the password is read as one line from standard input.</translation>
    </message>
    <message>
        <source>日历同步没有设置：%1。</source>
        <translation>Calendar sync was not set up: %1.</translation>
    </message>
    <message>
        <source>（自签名证书须在设置对话框中确认其指纹）</source>
        <translation> (a self-signed certificate must have its fingerprint confirmed in the settings dialog)</translation>
    </message>
    <message>
        <source>日历同步没有设置：数据文件写不进去。</source>
        <translation>Calendar sync was not set up: the data file could not be written.</translation>
    </message>
    <message>
        <source>日历同步已设置：%1（%2）。</source>
        <translation>Calendar sync is set up: %1 (%2).</translation>
    </message>
    <message>
        <source>密码没有存入系统的密钥环（%1）：程序启动时会询问密码。</source>
        <translation>The password was not stored in the system keyring (%1): the program will ask for it when it starts.</translation>
    </message>
</context>
<context>
    <name>CalendarAccountDialog</name>
    <message>
        <source>日历同步</source>
        <translation>Calendar Sync</translation>
    </message>
    <message>
        <source>与 CalDAV 日历服务器（Nextcloud、Radicale、Fastmail、iCloud 等）双向同步日程。</source>
        <translation>Syncs your reminders both ways with a CalDAV calendar server (Nextcloud, Radicale, Fastmail, iCloud and others).</translation>
    </message>
    <message>
        <source>服务器地址：</source>
        <translation>Server address:</translation>
    </message>
    <message>
        <source>用户名：</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>密码：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>查找日历</source>
        <translation>Find Calendars</translation>
    </message>
    <message>
        <source>日历：</source>
        <translation>Calendar:</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>停止同步</source>
        <translation>Stop Syncing</translation>
    </message>
    <message>
        <source>正在同步：%1</source>
        <translation>Syncing with: %1</translation>
    </message>
    <message>
        <source>没能连上日历：%1。</source>
        <translation>Could not reach the calendar: %1.</translation>
    </message>
    <message>
        <source>请填写用户名和密码。</source>
        <translation>Please enter the user name and password.</translation>
    </message>
    <message>
        <source>正在连接服务器…</source>
        <translation>Connecting to the server…</translation>
    </message>
    <message>
        <source>服务器的证书不受系统信任（可能是自签名证书）。

SHA-256 指纹：
%1

只有确认这正是你的服务器的证书时才接受。接受并继续吗？</source>
        <translation>The server&apos;s certificate is not trusted by the system (it may be self-signed).

SHA-256 fingerprint:
%1

Accept it only if you have made sure this is your server&apos;s certificate. Accept and continue?</translation>
    </message>
    <message>
        <source>新建“%1”</source>
        <translation>New “%1”</translation>
    </message>
    <message>
        <source>服务器上还没有存放日程的日历，保存时会新建“%1”。</source>
        <translation>The server has no calendar for reminders yet; saving creates “%1”.</translation>
    </message>
    <message numerus="yes">
        <source>找到 %n 个日历，请选择一个。</source>
        <translation>
            <numerusform>Found %n calendar; please choose it.</numerusform>
            <numerusform>Found %n calendars; please choose one.</numerusform>
        </translation>
    </message>
    <message>
        <source>正在新建日历…</source>
        <translation>Creating the calendar…</translation>
    </message>
    <message>
        <source>没能新建日历：%1。</source>
        <translation>Could not create the calendar: %1.</translation>
    </message>
</context>
<context>
    <name>CalendarExchange</name>
    <message>
        <source>导出日程</source>
        <translation>Export Reminders</translation>
    </message>
    <message>
        <source>日程.ics</source>
        <translation>reminders.ics</translation>
    </message>
    <message>
        <source>日历文件 (*.ics)</source>
        <translation>Calendar files (*.ics)</translation>
    </message>
    <message>
        <source>导入日程</source>
        <translation>Import Reminders</translation>
    </message>
    <message>
        <source>没有导入任何日程。%1</source>
        <translation>No reminder was imported. %1</translation>
    </message>
    <message numerus="yes">
        <source>已将 %n 条日程导出到“%1”。</source>
        <translation>
            <numerusform>Exported %n reminder to “%1”.</numerusform>
            <numerusform>Exported %n reminders to “%1”.</numerusform>
        </translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message numerus="yes">
        <source>用时超过 %n 秒，已停止。</source>
        <translation>
            <numerusform>Stopped after taking over %n second.</numerusform>
            <numerusform>Stopped after taking over %n seconds.</numerusform>
        </translation>
    </message>
    <message>
        <source>正在导入或导出日历文件，请等它完成后再试。</source>
        <translation>A calendar file is being imported or exported. Please try again when it is done.</translation>
    </message>
    <message>
        <source>正在导出日程…</source>
        <translation>Exporting reminders…</translation>
    </message>
    <message>
        <source>正在读取日历文件…</source>
        <translation>Reading the calendar file…</translation>
    </message>
    <message>
        <source>导入已取消。</source>
        <translation>The import was cancelled.</translation>
    </message>
</context>
<context>
    <name>CalendarSync</name>
    <message>
        <source>服务器地址不对，或那里没有日历服务（地址须以 https:// 开头）</source>
        <translation>the server address is wrong or there is no calendar service there (the address must start with https://)</translation>
    </message>
    <message>
        <source>连不上服务器，请检查地址和网络</source>
        <translation>the server cannot be reached; check the address and the network</translation>
    </message>
    <message>
        <source>服务器没有应答</source>
        <translation>the server did not answer</translation>
    </message>
    <message>
        <source>服务器的证书不受信任</source>
        <translation>the server&apos;s certificate is not trusted</translation>
    </message>
    <message>
        <source>用户名或密码不对</source>
        <translation>the user name or password is wrong</translation>
    </message>
    <message>
        <source>服务器上没有可存放日程的日历</source>
        <translation>the server has no calendar that can hold reminders</translation>
    </message>
    <message>
        <source>服务器出错</source>
        <translation>the server reported an error</translation>
    </message>
    <message>
        <source>日历同步失败：%1。稍后会自动重试。</source>
        <translation>Calendar sync failed: %1. It will try again later by itself.</translation>
    </message>
    <message>
        <source>%1（%2@%3）</source>
        <translation>%1 (%2@%3)</translation>
    </message>
    <message>
        <source>系统的密钥环没有应答（%1），密码没能取回；这次运行期间会记住输入的密码，下次启动时再询问。</source>
        <translation>The system keyring did not answer (%1), so the password could not be read. The password you enter is kept while the program runs and asked for again at the next start.</translation>
    </message>
    <message>
        <source>日历同步</source>
        <translation>Calendar Sync</translation>
    </message>
    <message>
        <source>%1 在 %2 的密码：</source>
        <translation>Password of %1 on %2:</translation>
    </message>
    <message>
        <source>密码没有存入系统的密钥环（%1）：这次运行期间会记住，下次启动时再询问。</source>
        <translation>The password was not stored in the system keyring (%1): it is kept while the program runs and asked for again at the next start.</translation>
    </message>
    <message>
        <source>此版本不能把密码存入系统的密钥环：这次运行期间会记住输入的密码，下次启动时再询问。</source>
        <translation>This version cannot keep the password in the system keyring: the password you enter is kept while the program runs and asked for again at the next start.</translation>
    </message>
</context>
<context>
    <name>CalendarSyncRow</name>
    <message>
        <source>日历同步：</source>
        <translation>Calendar sync:</translation>
    </message>
    <message>
        <source>设置…</source>
        <translation>Set Up…</translation>
    </message>
    <message>
        <source>未设置</source>
        <translation>Not set up</translation>
    </message>
</context>
<context>
    <name>CalendarWidget</name>
    <message>
        <source>周一</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>周二</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>周三</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>周四</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>周五</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>周六</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>周日</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>一月</source>
        <translation>January</translation>
    </message>
    <message>
        <source>二月</source>
        <translation>February</translation>
    </message>
    <message>
        <source>三月</source>
        <translation>March</translation>
    </message>
    <message>
        <source>四月</source>
        <translation>April</translation>
    </message>
    <message>
        <source>五月</source>
        <translation>May</translation>
    </message>
    <message>
        <source>六月</source>
        <translation>June</translation>
    </message>
    <message>
        <source>七月</source>
        <translation>July</translation>
    </message>
    <message>
        <source>八月</source>
        <translation>August</translation>
    </message>
    <message>
        <source>九月</source>
        <translation>September</translation>
    </message>
    <message>
        <source>十月</source>
        <translation>October</translation>
    </message>
    <message>
        <source>十一月</source>
        <translation>November</translation>
    </message>
    <message>
        <source>十二月</source>
        <translation>December</translation>
    </message>
    <message>
        <source>新建日程</source>
        <translation>New Reminder…</translation>
    </message>
    <message>
        <source>浏览日程</source>
        <translation>All Reminders…</translation>
    </message>
    <message>
        <source>M月</source>
        <comment>QDate format of the month in the header</comment>
        <translation>MMM</translation>
    </message>
    <message>
        <source>%1年</source>
        <comment>the year in the header</comment>
        <translation>%1</translation>
    </message>
    <message>
        <source>系统消息</source>
        <translation>Message</translation>
    </message>
    <message numerus="yes">
        <source>日程已达 %n 条的上限，请先删除一些日程</source>
        <translation>
            <numerusform>You already have %n reminder, the most allowed. Delete some reminders first.</numerusform>
            <numerusform>You already have %n reminders, the most allowed. Delete some reminders first.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CaptureActions</name>
    <message>
        <source>此版本不含文字识别</source>
        <translation>This version has no text recognition</translation>
    </message>
    <message>
        <source>已复制到剪贴板</source>
        <translation>Copied to the clipboard</translation>
    </message>
</context>
<context>
    <name>CaptureSession</name>
    <message>
        <source>无法截取屏幕：桌面拒绝了截图请求</source>
        <translation>Cannot capture the screen: the desktop refused the request</translation>
    </message>
    <message>
        <source>系统消息</source>
        <translation>Message</translation>
    </message>
</context>
<context>
    <name>CaptureToolbar</name>
    <message>
        <source>文字识别：此版本不含此功能</source>
        <translation>Text recognition: not in this version</translation>
    </message>
    <message>
        <source>矩形 (%1)</source>
        <translation>Rectangle (%1)</translation>
    </message>
    <message>
        <source>椭圆 (%1)</source>
        <translation>Ellipse (%1)</translation>
    </message>
    <message>
        <source>箭头 (%1)</source>
        <translation>Arrow (%1)</translation>
    </message>
    <message>
        <source>画笔 (%1)</source>
        <translation>Pen (%1)</translation>
    </message>
    <message>
        <source>荧光笔 (%1)</source>
        <translation>Highlighter (%1)</translation>
    </message>
    <message>
        <source>文字 (%1)</source>
        <translation>Text (%1)</translation>
    </message>
    <message>
        <source>马赛克 (%1)</source>
        <translation>Mosaic (%1)</translation>
    </message>
    <message>
        <source>序号 (%1)</source>
        <translation>Step number (%1)</translation>
    </message>
    <message>
        <source>细</source>
        <translation>Thin</translation>
    </message>
    <message>
        <source>中</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>粗</source>
        <translation>Thick</translation>
    </message>
    <message>
        <source>红色</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>橙色</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>黄色</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>绿色</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>蓝色</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>黑色</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>白色</source>
        <translation>White</translation>
    </message>
    <message>
        <source>撤销 (%1)</source>
        <translation>Undo (%1)</translation>
    </message>
    <message>
        <source>重做 (%1)</source>
        <translation>Redo (%1)</translation>
    </message>
    <message>
        <source>文字识别 (%1)</source>
        <translation>Recognize text (%1)</translation>
    </message>
    <message>
        <source>贴到屏幕 (%1)</source>
        <translation>Pin to screen (%1)</translation>
    </message>
    <message>
        <source>复制到剪切板 (%1)</source>
        <translation>Copy to clipboard (%1)</translation>
    </message>
    <message>
        <source>保存文件 (%1)</source>
        <translation>Save to file (%1)</translation>
    </message>
    <message>
        <source>分享到微博</source>
        <translation>Share on Weibo</translation>
    </message>
    <message>
        <source>关闭截图 (%1)</source>
        <translation>Close capture (%1)</translation>
    </message>
</context>
<context>
    <name>ChineseCalendarWidget</name>
    <message>
        <source>按法定节日推算，调休安排尚未获取</source>
        <translation>Reckoned from the statutory holidays; the make-up workdays are not known yet</translation>
    </message>
    <message>
        <source>元旦</source>
        <translation variants="yes">
            <lengthvariant>New Year&apos;s Day</lengthvariant>
            <lengthvariant>New Year</lengthvariant>
        </translation>
    </message>
    <message>
        <source>湿地节</source>
        <translation variants="yes">
            <lengthvariant>World Wetlands Day</lengthvariant>
            <lengthvariant>Wetlands</lengthvariant>
        </translation>
    </message>
    <message>
        <source>情人节</source>
        <translation variants="yes">
            <lengthvariant>Valentine&apos;s Day</lengthvariant>
            <lengthvariant>Valentine</lengthvariant>
        </translation>
    </message>
    <message>
        <source>妇女节</source>
        <translation variants="yes">
            <lengthvariant>Women&apos;s Day</lengthvariant>
            <lengthvariant>Women</lengthvariant>
        </translation>
    </message>
    <message>
        <source>植树节</source>
        <translation variants="yes">
            <lengthvariant>Arbor Day</lengthvariant>
            <lengthvariant>Arbor</lengthvariant>
        </translation>
    </message>
    <message>
        <source>消费者权益日</source>
        <translation variants="yes">
            <lengthvariant>Consumer Rights Day</lengthvariant>
            <lengthvariant>Consumer</lengthvariant>
        </translation>
    </message>
    <message>
        <source>愚人节</source>
        <translation variants="yes">
            <lengthvariant>April Fools&apos; Day</lengthvariant>
            <lengthvariant>Fools</lengthvariant>
        </translation>
    </message>
    <message>
        <source>地球日</source>
        <translation variants="yes">
            <lengthvariant>Earth Day</lengthvariant>
            <lengthvariant>Earth</lengthvariant>
        </translation>
    </message>
    <message>
        <source>劳动节</source>
        <translation variants="yes">
            <lengthvariant>Labor Day</lengthvariant>
            <lengthvariant>Labor</lengthvariant>
        </translation>
    </message>
    <message>
        <source>青年节</source>
        <translation variants="yes">
            <lengthvariant>Youth Day</lengthvariant>
            <lengthvariant>Youth</lengthvariant>
        </translation>
    </message>
    <message>
        <source>护士节</source>
        <translation variants="yes">
            <lengthvariant>Nurses&apos; Day</lengthvariant>
            <lengthvariant>Nurses</lengthvariant>
        </translation>
    </message>
    <message>
        <source>博物馆日</source>
        <translation variants="yes">
            <lengthvariant>Museum Day</lengthvariant>
            <lengthvariant>Museum</lengthvariant>
        </translation>
    </message>
    <message>
        <source>儿童节</source>
        <translation variants="yes">
            <lengthvariant>Children&apos;s Day</lengthvariant>
            <lengthvariant>Children</lengthvariant>
        </translation>
    </message>
    <message>
        <source>环境日</source>
        <translation variants="yes">
            <lengthvariant>Environment Day</lengthvariant>
            <lengthvariant>Environ.</lengthvariant>
        </translation>
    </message>
    <message>
        <source>奥林匹克日</source>
        <translation variants="yes">
            <lengthvariant>Olympic Day</lengthvariant>
            <lengthvariant>Olympic</lengthvariant>
        </translation>
    </message>
    <message>
        <source>骨质疏松日</source>
        <translation variants="yes">
            <lengthvariant>Osteoporosis Day</lengthvariant>
            <lengthvariant>Bones</lengthvariant>
        </translation>
    </message>
    <message>
        <source>建党日</source>
        <translation variants="yes">
            <lengthvariant>Party Founding Day</lengthvariant>
            <lengthvariant>Party</lengthvariant>
        </translation>
    </message>
    <message>
        <source>建军日</source>
        <translation variants="yes">
            <lengthvariant>Army Day</lengthvariant>
            <lengthvariant>Army</lengthvariant>
        </translation>
    </message>
    <message>
        <source>教师节</source>
        <translation variants="yes">
            <lengthvariant>Teachers&apos; Day</lengthvariant>
            <lengthvariant>Teachers</lengthvariant>
        </translation>
    </message>
    <message>
        <source>国庆日</source>
        <translation variants="yes">
            <lengthvariant>National Day</lengthvariant>
            <lengthvariant>National</lengthvariant>
        </translation>
    </message>
    <message>
        <source>学生日</source>
        <translation variants="yes">
            <lengthvariant>Students&apos; Day</lengthvariant>
            <lengthvariant>Students</lengthvariant>
        </translation>
    </message>
    <message>
        <source>艾滋病日</source>
        <translation variants="yes">
            <lengthvariant>World AIDS Day</lengthvariant>
            <lengthvariant>AIDS Day</lengthvariant>
        </translation>
    </message>
    <message>
        <source>平安夜</source>
        <translation variants="yes">
            <lengthvariant>Christmas Eve</lengthvariant>
            <lengthvariant>Xmas Eve</lengthvariant>
        </translation>
    </message>
    <message>
        <source>圣诞节</source>
        <translation variants="yes">
            <lengthvariant>Christmas</lengthvariant>
            <lengthvariant>Xmas</lengthvariant>
        </translation>
    </message>
    <message>
        <source>春节</source>
        <translation variants="yes">
            <lengthvariant>Spring Festival</lengthvariant>
            <lengthvariant>Spring Fest.</lengthvariant>
        </translation>
    </message>
    <message>
        <source>元宵节</source>
        <translation variants="yes">
            <lengthvariant>Lantern Festival</lengthvariant>
            <lengthvariant>Lantern</lengthvariant>
        </translation>
    </message>
    <message>
        <source>龙头日</source>
        <translation variants="yes">
            <lengthvariant>Dragon Head Day</lengthvariant>
            <lengthvariant>Dragon</lengthvariant>
        </translation>
    </message>
    <message>
        <source>端午节</source>
        <translation variants="yes">
            <lengthvariant>Dragon Boat Festival</lengthvariant>
            <lengthvariant>Dragon Boat</lengthvariant>
        </translation>
    </message>
    <message>
        <source>乞巧节</source>
        <translation variants="yes">
            <lengthvariant>Qixi Festival</lengthvariant>
            <lengthvariant>Qixi</lengthvariant>
        </translation>
    </message>
    <message>
        <source>中元节</source>
        <translation variants="yes">
            <lengthvariant>Ghost Festival</lengthvariant>
            <lengthvariant>Ghost</lengthvariant>
        </translation>
    </message>
    <message>
        <source>中秋节</source>
        <translation variants="yes">
            <lengthvariant>Mid-Autumn Festival</lengthvariant>
            <lengthvariant>Mid-Autumn</lengthvariant>
        </translation>
    </message>
    <message>
        <source>重阳节</source>
        <translation variants="yes">
            <lengthvariant>Double Ninth Festival</lengthvariant>
            <lengthvariant>Double 9th</lengthvariant>
        </translation>
    </message>
    <message>
        <source>寒衣节</source>
        <translation variants="yes">
            <lengthvariant>Winter Clothes Day</lengthvariant>
            <lengthvariant>Clothes</lengthvariant>
        </translation>
    </message>
    <message>
        <source>下元节</source>
        <translation variants="yes">
            <lengthvariant>Xiayuan Festival</lengthvariant>
            <lengthvariant>Xiayuan</lengthvariant>
        </translation>
    </message>
    <message>
        <source>腊八节</source>
        <translation variants="yes">
            <lengthvariant>Laba Festival</lengthvariant>
            <lengthvariant>Laba</lengthvariant>
        </translation>
    </message>
    <message>
        <source>小年</source>
        <translation variants="yes">
            <lengthvariant>Little New Year</lengthvariant>
            <lengthvariant>Little NY</lengthvariant>
        </translation>
    </message>
    <message>
        <source>%1 休</source>
        <comment>a holiday&apos;s day off</comment>
        <translation>%1: day off</translation>
    </message>
    <message>
        <source>放假安排来自软件网站</source>
        <translation>Holiday schedule from the program&apos;s website</translation>
    </message>
    <message>
        <source>放假安排来自公开数据（chinese-days、holiday-calendar）</source>
        <translation>Holiday schedule from public data (chinese-days, holiday-calendar)</translation>
    </message>
    <message>
        <source>%1 调休上班</source>
        <comment>a weekend day worked for a holiday</comment>
        <translation>%1: make-up workday</translation>
    </message>
    <message>
        <source>%1年放假安排未收录</source>
        <translation>No holiday schedule for %1</translation>
    </message>
    <message>
        <source>尚未获取%1年放假安排</source>
        <translation>The %1 holiday schedule is not available yet</translation>
    </message>
    <message>
        <source>母亲节</source>
        <translation variants="yes">
            <lengthvariant>Mother&apos;s Day</lengthvariant>
            <lengthvariant>Mothers</lengthvariant>
        </translation>
    </message>
    <message>
        <source>父亲节</source>
        <translation variants="yes">
            <lengthvariant>Father&apos;s Day</lengthvariant>
            <lengthvariant>Fathers</lengthvariant>
        </translation>
    </message>
    <message>
        <source>感恩节</source>
        <translation variants="yes">
            <lengthvariant>Thanksgiving</lengthvariant>
            <lengthvariant>Thanks.</lengthvariant>
        </translation>
    </message>
    <message>
        <source>names</source>
        <comment>lunar date in a day cell</comment>
        <extracomment>How a day cell shows its lunar date: &quot;names&quot; keeps the names (初五, and on a month&apos;s first day the month: 八月). A language whose names do not fit a cell gives a numeric form instead, with %1 the month and %2 the day, such as &quot;%1/%2&quot;.</extracomment>
        <translation>%1/%2</translation>
    </message>
    <message>
        <source>闰%1</source>
        <comment>leap month in the numeric form</comment>
        <translation>L%1</translation>
    </message>
    <message>
        <source>闰%1</source>
        <comment>leap month</comment>
        <translation>Leap %1</translation>
    </message>
    <message>
        <source>除夕</source>
        <translation variants="yes">
            <lengthvariant>New Year&apos;s Eve</lengthvariant>
            <lengthvariant>NY Eve</lengthvariant>
        </translation>
    </message>
    <message>
        <source>休</source>
        <comment>badge of a day off</comment>
        <translation>Off</translation>
    </message>
    <message>
        <source>班</source>
        <comment>badge of a make-up working day</comment>
        <translation>Work</translation>
    </message>
    <message>
        <source>beside</source>
        <comment>festival in a day cell</comment>
        <extracomment>Where a day cell shows a festival: &quot;beside&quot; the day number, or &quot;below&quot; it in place of the lunar date, for names longer than the corner beside the number holds (a solar term keeps its line).</extracomment>
        <translation>below</translation>
    </message>
</context>
<context>
    <name>ChineseDay</name>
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
        <source>%1年【%2年】</source>
        <translation>Year of the %2 (%1)</translation>
    </message>
    <message>
        <source>%1月 %2日</source>
        <translation>%1 month, %2 day</translation>
    </message>
    <message>
        <source>今日%1
北京时间 %2</source>
        <translation>%1 today
at %2 Beijing time</translation>
    </message>
    <message>
        <source>今日%1</source>
        <translation>%1 today</translation>
    </message>
    <message>
        <source>M月d日</source>
        <comment>QDate format of a month and day</comment>
        <translation>MMMM d</translation>
    </message>
    <message>
        <source>甲</source>
        <comment>heavenly stem</comment>
        <translation>Jia</translation>
    </message>
    <message>
        <source>乙</source>
        <comment>heavenly stem</comment>
        <translation>Yi</translation>
    </message>
    <message>
        <source>丙</source>
        <comment>heavenly stem</comment>
        <translation>Bing</translation>
    </message>
    <message>
        <source>丁</source>
        <comment>heavenly stem</comment>
        <translation>Ding</translation>
    </message>
    <message>
        <source>戊</source>
        <comment>heavenly stem</comment>
        <translation>Wu</translation>
    </message>
    <message>
        <source>己</source>
        <comment>heavenly stem</comment>
        <translation>Ji</translation>
    </message>
    <message>
        <source>庚</source>
        <comment>heavenly stem</comment>
        <translation>Geng</translation>
    </message>
    <message>
        <source>辛</source>
        <comment>heavenly stem</comment>
        <translation>Xin</translation>
    </message>
    <message>
        <source>壬</source>
        <comment>heavenly stem</comment>
        <translation>Ren</translation>
    </message>
    <message>
        <source>癸</source>
        <comment>heavenly stem</comment>
        <translation>Gui</translation>
    </message>
    <message>
        <source>子</source>
        <comment>earthly branch</comment>
        <translation>zi</translation>
    </message>
    <message>
        <source>丑</source>
        <comment>earthly branch</comment>
        <translation>chou</translation>
    </message>
    <message>
        <source>寅</source>
        <comment>earthly branch</comment>
        <translation>yin</translation>
    </message>
    <message>
        <source>卯</source>
        <comment>earthly branch</comment>
        <translation>mao</translation>
    </message>
    <message>
        <source>辰</source>
        <comment>earthly branch</comment>
        <translation>chen</translation>
    </message>
    <message>
        <source>巳</source>
        <comment>earthly branch</comment>
        <translation>si</translation>
    </message>
    <message>
        <source>午</source>
        <comment>earthly branch</comment>
        <translation>wu</translation>
    </message>
    <message>
        <source>未</source>
        <comment>earthly branch</comment>
        <translation>wei</translation>
    </message>
    <message>
        <source>申</source>
        <comment>earthly branch</comment>
        <translation>shen</translation>
    </message>
    <message>
        <source>酉</source>
        <comment>earthly branch</comment>
        <translation>you</translation>
    </message>
    <message>
        <source>戌</source>
        <comment>earthly branch</comment>
        <translation>xu</translation>
    </message>
    <message>
        <source>亥</source>
        <comment>earthly branch</comment>
        <translation>hai</translation>
    </message>
    <message>
        <source>鼠</source>
        <comment>zodiac animal</comment>
        <translation>Rat</translation>
    </message>
    <message>
        <source>牛</source>
        <comment>zodiac animal</comment>
        <translation>Ox</translation>
    </message>
    <message>
        <source>虎</source>
        <comment>zodiac animal</comment>
        <translation>Tiger</translation>
    </message>
    <message>
        <source>兔</source>
        <comment>zodiac animal</comment>
        <translation>Rabbit</translation>
    </message>
    <message>
        <source>龙</source>
        <comment>zodiac animal</comment>
        <translation>Dragon</translation>
    </message>
    <message>
        <source>蛇</source>
        <comment>zodiac animal</comment>
        <translation>Snake</translation>
    </message>
    <message>
        <source>马</source>
        <comment>zodiac animal</comment>
        <translation>Horse</translation>
    </message>
    <message>
        <source>羊</source>
        <comment>zodiac animal</comment>
        <translation>Goat</translation>
    </message>
    <message>
        <source>猴</source>
        <comment>zodiac animal</comment>
        <translation>Monkey</translation>
    </message>
    <message>
        <source>鸡</source>
        <comment>zodiac animal</comment>
        <translation>Rooster</translation>
    </message>
    <message>
        <source>狗</source>
        <comment>zodiac animal</comment>
        <translation>Dog</translation>
    </message>
    <message>
        <source>猪</source>
        <comment>zodiac animal</comment>
        <translation>Pig</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>date and weekday</comment>
        <translation>%2, %1</translation>
    </message>
    <message>
        <source>yyyy年M月d日</source>
        <comment>QDate format of a date</comment>
        <translation>MMM d, yyyy</translation>
    </message>
    <message>
        <source>农历%1</source>
        <translation>Lunar %1</translation>
    </message>
    <message numerus="yes">
        <source>距%1还有%n天
%2</source>
        <translation>
            <numerusform>%1 in %n day
%2</numerusform>
            <numerusform>%1 in %n days
%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>距%1假期还有%n天
%2</source>
        <translation>
            <numerusform>%1 holiday in %n day
%2</numerusform>
            <numerusform>%1 holiday in %n days
%2</numerusform>
        </translation>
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
    <name>CommandLine</name>
    <message>
        <source>未知选项“%1”。</source>
        <translation>Unknown option &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>不接受参数“%1”。</source>
        <translation>Unexpected argument &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Quorvik电脑助手：网址导航、常用软件、农历日程提醒、天气预报和屏幕截图。
只运行一个：再次启动时把请求交给正在运行的那个。</source>
        <translation>Quorvik Desktop Assistant: website navigation, program launcher, lunar calendar with
reminders, weather and screen capture. One runs at a time: a later start hands its
request to the running one.</translation>
    </message>
    <message>
        <source>显示这份帮助后退出。</source>
        <translation>Show this help and exit.</translation>
    </message>
    <message>
        <source>显示版本号后退出。</source>
        <translation>Show the version and exit.</translation>
    </message>
    <message>
        <source>显示主窗口；已有一个在运行时，让它显示主窗口。</source>
        <translation>Show the main window; when the assistant already runs, that one shows it.</translation>
    </message>
    <message>
        <source>开始截图；已有一个在运行时，由它开始截图。</source>
        <translation>Start a screen capture; when the assistant already runs, that one starts it.</translation>
    </message>
    <message>
        <source>导入日历文件（iCalendar）中的日程；已有一个在运行时，由它导入。</source>
        <translation>Import the schedules of a calendar file (iCalendar); when the assistant already runs, that one imports them.</translation>
    </message>
    <message>
        <source>把全部日程导出为日历文件（iCalendar）后退出。</source>
        <translation>Write every schedule to a calendar file (iCalendar) and exit.</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>可用的选项见 QuorvikPcAssist --help。</source>
        <translation>See QuorvikPcAssist --help for the options.</translation>
    </message>
    <message>
        <source>设置与 CalDAV 日历服务器的同步后退出；密码从标准输入读取一行。</source>
        <translation>Sets up sync with a CalDAV calendar server and exits; the password is read as one line from standard input.</translation>
    </message>
    <message>
        <source>--calendar-account 使用的用户名。</source>
        <translation>The user name for --calendar-account.</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>用户名</source>
        <translation>NAME</translation>
    </message>
</context>
<context>
    <name>DataBackup</name>
    <message>
        <source>无法创建备份文件“%1”：%2</source>
        <translation>Cannot create the backup file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>无法写入备份文件“%1”：%2</source>
        <translation>Cannot write the backup file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>无法读取数据文件“%1”：%2</source>
        <translation>Cannot read the data file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>数据文件夹中的文件太大或太多，无法备份。</source>
        <translation>The files in the data folder are too large or too many to back up.</translation>
    </message>
    <message>
        <source>无法打开备份文件“%1”。</source>
        <translation>Cannot open the backup file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>“%1”不是有效的备份文件：文件已损坏，或不是 zip 文件。</source>
        <translation>&quot;%1&quot; is not a valid backup file: it is damaged or not a zip file.</translation>
    </message>
    <message>
        <source>“%1”不是本程序的备份文件。</source>
        <translation>&quot;%1&quot; is not a backup file of this program.</translation>
    </message>
    <message>
        <source>“%1”不是有效的备份文件：文件已损坏。</source>
        <translation>&quot;%1&quot; is not a valid backup file: it is damaged.</translation>
    </message>
    <message>
        <source>“%1”中含有链接或特殊文件（%2），为安全起见不予恢复。</source>
        <translation>&quot;%1&quot; contains a link or special file (%2); for safety it is not restored.</translation>
    </message>
    <message>
        <source>“%1”中含有指向数据文件夹以外的路径（%2），为安全起见不予恢复。</source>
        <translation>&quot;%1&quot; contains a path leading out of the data folder (%2); for safety it is not restored.</translation>
    </message>
    <message>
        <source>“%1”中的文件已加密，无法恢复。</source>
        <translation>The files in &quot;%1&quot; are encrypted and cannot be restored.</translation>
    </message>
    <message>
        <source>“%1”中的文件“%2”大小为 %3 字节，远超数据文件应有的大小，不予恢复。</source>
        <translation>The file &quot;%2&quot; in &quot;%1&quot; is %3 bytes, far larger than a data file can be; it is not restored.</translation>
    </message>
    <message>
        <source>“%1”由更新版本的程序写成，请先升级本程序。</source>
        <translation>&quot;%1&quot; was written by a newer version of the program; please update this program first.</translation>
    </message>
    <message>
        <source>“%1”不完整：清单与其中的文件不符。</source>
        <translation>&quot;%1&quot; is incomplete: its list does not match the files in it.</translation>
    </message>
    <message>
        <source>“%1”不完整或已损坏：无法读出“%2”。</source>
        <translation>&quot;%1&quot; is incomplete or damaged: &quot;%2&quot; cannot be read.</translation>
    </message>
    <message>
        <source>“%1”已损坏：“%2”的内容与校验值不符。</source>
        <translation>&quot;%1&quot; is damaged: the content of &quot;%2&quot; does not match its checksum.</translation>
    </message>
    <message>
        <source>无法在数据文件夹中创建“%1”文件夹，没有恢复。</source>
        <translation>Cannot create the folder &quot;%1&quot; in the data folder; nothing was restored.</translation>
    </message>
    <message>
        <source>恢复前的数据-%1.zip</source>
        <translation>data-before-restore-%1.zip</translation>
    </message>
    <message>
        <source>无法写入“%1”：%2</source>
        <translation>Cannot write &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>恢复失败，原来的数据已放回：%1</source>
        <translation>Restore failed; the previous data was put back: %1</translation>
    </message>
    <message>
        <source>此版本不支持备份与恢复数据。</source>
        <translation>This version cannot back up or restore data.</translation>
    </message>
    <message>
        <source>无法创建备份文件夹“%1”。</source>
        <translation>Cannot create the backup folder &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>备份</source>
        <comment>file name</comment>
        <extracomment>The word for backup in the backup archive&apos;s file name (&quot;QuorvikPcAssist-&lt;word&gt;-&lt;date&gt;.zip&quot;): one word, no dash.</extracomment>
        <translation>backup</translation>
    </message>
    <message>
        <source>无法载入 zip 程序库：%1</source>
        <translation>Cannot load the zip library: %1</translation>
    </message>
</context>
<context>
    <name>DataBackupDialogs</name>
    <message>
        <source>还有窗口正在编辑（如“添加日程”）。请先完成或关闭它，再恢复数据。</source>
        <translation>A window is still being edited (such as “New Reminder”). Finish or close it first, then restore the data.</translation>
    </message>
    <message>
        <source>备份数据</source>
        <translation>Back Up Data</translation>
    </message>
    <message>
        <source>备份文件 (*.zip)</source>
        <translation>Backup files (*.zip)</translation>
    </message>
    <message>
        <source>全部数据和设置已备份到“%1”。</source>
        <translation>All data and settings were backed up to &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>恢复数据</source>
        <translation>Restore Data</translation>
    </message>
    <message>
        <source>没有恢复，当前数据没有任何改动。
%1</source>
        <translation>Nothing was restored; your current data is unchanged.
%1</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>an unknown time</translation>
    </message>
    <message>
        <source>数据已恢复。原来的数据另存在“%1”。</source>
        <translation>Data restored. Your previous data was saved in &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>yyyy年M月d日 HH:mm</source>
        <extracomment>A QDateTime format: numbers only (no month or day names).</extracomment>
        <translation>yyyy-MM-dd HH:mm</translation>
    </message>
    <message numerus="yes">
        <source>备份于 %1，含 %n 个文件。
恢复后，当前的设置、网址、软件和日程都将换成备份中的内容；当前的数据会先另存一份。确定恢复吗？</source>
        <translation>
            <numerusform>Backed up at %1, %n file.
Restoring replaces your current settings, websites, programs and schedules with those of the backup; the current data is saved aside first. Restore now?</numerusform>
            <numerusform>Backed up at %1, %n files.
Restoring replaces your current settings, websites, programs and schedules with those of the backup; the current data is saved aside first. Restore now?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DataFile</name>
    <message>
        <source>无法替换链接 %1</source>
        <translation>Cannot replace the link %1</translation>
    </message>
    <message numerus="yes">
        <source>数据文件 %1 中有 %n 处无法识别的字节，已显示为“�”；原内容已另存为 %2</source>
        <translation>
            <numerusform>The data file %1 had %n unreadable byte, shown as &quot;�&quot;; the original content was saved as %2</numerusform>
            <numerusform>The data file %1 had %n unreadable bytes, shown as &quot;�&quot;; the original content was saved as %2</numerusform>
        </translation>
    </message>
    <message>
        <source>数据文件 %1 过大，未载入，已另存为 %2</source>
        <translation>The data file %1 is too large and was not loaded; it was saved as %2</translation>
    </message>
    <message>
        <source>数据文件 %1 无法读取，原内容已另存为 %2</source>
        <translation>The data file %1 cannot be read; the original content was saved as %2</translation>
    </message>
    <message>
        <source>保存失败：磁盘空间不足</source>
        <translation>Save failed: the disk is full</translation>
    </message>
    <message>
        <source>保存失败：%1</source>
        <translation>Save failed: %1</translation>
    </message>
    <message>
        <source>数据文件 %1 是指向 %2 的链接，已改为单独的文件保存；%2 未被改动</source>
        <translation>The data file %1 was a link to %2; it is now saved as a file of its own, and %2 was not changed</translation>
    </message>
    <message>
        <source>数据文件 %1 的编码无法确定，已按旧版的 GBK 编码读取；原内容已另存为 %2</source>
        <translation>The encoding of the data file %1 was uncertain; it was read as GBK, as older versions wrote it. The original was saved as %2</translation>
    </message>
</context>
<context>
    <name>DesktopKeysNote</name>
    <message>
        <source>更改热键</source>
        <translation>Change Keys</translation>
    </message>
</context>
<context>
    <name>DesktopNotification</name>
    <message>
        <source>Quorvik电脑助手</source>
        <translation>Quorvik Desktop Assistant</translation>
    </message>
</context>
<context>
    <name>DesktopOpen</name>
    <message>
        <source>无法打开：文件不存在</source>
        <translation>Cannot open: the file does not exist</translation>
    </message>
    <message>
        <source>无法打开：系统中没有可用的浏览器</source>
        <translation>Cannot open: no web browser is installed</translation>
    </message>
    <message>
        <source>无法打开：系统中没有能打开这种文件的程序</source>
        <translation>Cannot open: no program is installed for this type of file</translation>
    </message>
    <message>
        <source>无法打开：系统中没有能打开这个地址的程序</source>
        <translation>Cannot open: no program is installed for this address</translation>
    </message>
    <message>
        <source>无法打开：地址无效</source>
        <translation>Cannot open: the address is not valid</translation>
    </message>
    <message>
        <source>无法打开：桌面环境不支持打开它</source>
        <translation>Cannot open: the desktop cannot open it</translation>
    </message>
    <message>
        <source>无法打开：系统无法启动它</source>
        <translation>Cannot open: the system cannot start it</translation>
    </message>
    <message>
        <source>无法打开：程序无法启动</source>
        <translation>Cannot open: the program cannot start</translation>
    </message>
    <message>
        <source>无法打开：系统中没有可用的终端</source>
        <translation>Cannot open: no terminal is installed</translation>
    </message>
</context>
<context>
    <name>DesktopShortcuts</name>
    <message>
        <source>显示/隐藏主窗口</source>
        <translation>Show/hide the main window</translation>
    </message>
    <message>
        <source>屏幕截图</source>
        <translation>Screen capture</translation>
    </message>
    <message>
        <source>正在向桌面申请热键……</source>
        <translation>Asking the desktop for the hot keys…</translation>
    </message>
    <message>
        <source>未设置</source>
        <translation>not set</translation>
    </message>
    <message>
        <source>热键由桌面绑定：显示/隐藏主窗口 %1，截图 %2</source>
        <translation>Hot keys bound by the desktop: show/hide the main window %1, capture %2</translation>
    </message>
    <message>
        <source>本桌面不为程序绑定热键，请在桌面的键盘设置中添加快捷键：
显示主窗口 QuorvikPcAssist --show
截图 QuorvikPcAssist --capture</source>
        <translation>This desktop binds no hot keys for programs; add shortcuts in its keyboard settings:
Show the main window: QuorvikPcAssist --show
Capture: QuorvikPcAssist --capture</translation>
    </message>
</context>
<context>
    <name>EditorDialog</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>FramelessDialog</name>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>HelperProcessTextRecognition</name>
    <message>
        <source>文字识别程序出错</source>
        <translation>The text recognition program failed</translation>
    </message>
    <message>
        <source>识别用时过长，已停止</source>
        <translation>Recognition took too long and was stopped</translation>
    </message>
    <message>
        <source>图片过大，无法识别</source>
        <translation>The picture is too large to read</translation>
    </message>
</context>
<context>
    <name>HolidayTable</name>
    <message>
        <source>元旦节</source>
        <translation>New Year&apos;s Day</translation>
    </message>
    <message>
        <source>元旦</source>
        <translation>New Year&apos;s Day</translation>
    </message>
    <message>
        <source>春节</source>
        <translation>Spring Festival</translation>
    </message>
    <message>
        <source>清明节</source>
        <translation>Qingming Festival</translation>
    </message>
    <message>
        <source>劳动节</source>
        <translation>Labor Day</translation>
    </message>
    <message>
        <source>端午节</source>
        <translation>Dragon Boat Festival</translation>
    </message>
    <message>
        <source>中秋节</source>
        <translation>Mid-Autumn Festival</translation>
    </message>
    <message>
        <source>国庆节</source>
        <translation>National Day</translation>
    </message>
    <message>
        <source>国庆中秋</source>
        <translation>National Day and Mid-Autumn</translation>
    </message>
    <message>
        <source>抗战胜利日</source>
        <translation>Victory Day</translation>
    </message>
</context>
<context>
    <name>HotKeySettingEdit</name>
    <message>
        <source>该热键已用于截图</source>
        <translation>This key is already the capture key</translation>
    </message>
    <message>
        <source>该热键已用于显示/隐藏主窗口</source>
        <translation>This key already shows/hides the main window</translation>
    </message>
</context>
<context>
    <name>ICalendarFile</name>
    <message>
        <source>这不是日历文件（iCalendar）：文件没有以 BEGIN:VCALENDAR 开头。</source>
        <translation>This is not a calendar file (iCalendar): it does not begin with BEGIN:VCALENDAR.</translation>
    </message>
    <message>
        <source>这不是日历文件（iCalendar）：内容无法读取。</source>
        <translation>This is not a calendar file (iCalendar): its contents cannot be read.</translation>
    </message>
    <message>
        <source>此版本不支持日历文件（iCalendar）。</source>
        <translation>This version cannot read or write calendar files (iCalendar).</translation>
    </message>
    <message>
        <source>无法写入文件“%1”：%2</source>
        <translation>Cannot write the file “%1”: %2</translation>
    </message>
    <message>
        <source>无法打开文件“%1”：%2</source>
        <translation>Cannot open the file “%1”: %2</translation>
    </message>
    <message numerus="yes">
        <source>文件太大（超过 %n MB），不像是日历文件。</source>
        <translation>
            <numerusform>The file is too large (over %n MB) to be a calendar file.</numerusform>
            <numerusform>The file is too large (over %n MB) to be a calendar file.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 个事件按原有的重复方式导入。</source>
        <translation>
            <numerusform>%n event was imported with its own repeat.</numerusform>
            <numerusform>%n events were imported with their own repeats.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 个事件的重复方式本程序无法表示，已按接下来的日期导入为 %1 条单日日程。</source>
        <translation>
            <numerusform>%n event repeats in a way this program cannot follow: its coming dates were imported as %1 one-day reminders.</numerusform>
            <numerusform>%n events repeat in a way this program cannot follow: their coming dates were imported as %1 one-day reminders.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 个事件已经过去，没有导入。</source>
        <translation>
            <numerusform>%n event is in the past and was not imported.</numerusform>
            <numerusform>%n events are in the past and were not imported.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 个事件缺少有效的时间，没有导入。</source>
        <translation>
            <numerusform>%n event has no valid time and was not imported.</numerusform>
            <numerusform>%n events have no valid time and were not imported.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>日程已达上限，另有 %n 条没有导入。</source>
        <translation>
            <numerusform>The reminder list is full: %n more was not imported.</numerusform>
            <numerusform>The reminder list is full: %n more were not imported.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>日历文件的层次嵌套过深（超过 %n 层），无法读取。</source>
        <translation>
            <numerusform>The calendar file is nested too deeply (over %n level) to be read.</numerusform>
            <numerusform>The calendar file is nested too deeply (over %n levels) to be read.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>日历文件中的事件太多（超过 %n 个）。</source>
        <translation>
            <numerusform>The calendar file has too many events (over %n).</numerusform>
            <numerusform>The calendar file has too many events (over %n).</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1”不是普通文件，无法导入。</source>
        <translation>“%1” is not a regular file and cannot be imported.</translation>
    </message>
    <message>
        <source>%1 新增，%2 更新，%3 未变。</source>
        <translation>%1 added, %2 updated, %3 unchanged.</translation>
    </message>
    <message numerus="yes">
        <source>%n 个事件按日历文件中的重复规则导入。</source>
        <translation>
            <numerusform>%n event was imported with the repeat rule of the calendar file.</numerusform>
            <numerusform>%n events were imported with the repeat rules of the calendar file.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 个事件在文件中重复出现，只导入了一次。</source>
        <translation>
            <numerusform>%n event appears more than once in the file and was imported once.</numerusform>
            <numerusform>%n events appear more than once in the file and were imported once.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>日历文件中有一行太长（超过 %n KB），无法读取。</source>
        <translation>
            <numerusform>A line of the calendar file is too long (over %n KB) to be read.</numerusform>
            <numerusform>A line of the calendar file is too long (over %n KB) to be read.</numerusform>
        </translation>
    </message>
    <message>
        <source>导出已取消。</source>
        <translation>The export was cancelled.</translation>
    </message>
</context>
<context>
    <name>ICalendarRule</name>
    <message>
        <source>周日</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>周一</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>周二</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>周三</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>周四</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>周五</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>周六</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>最后一个%1</source>
        <translation>the last %1</translation>
    </message>
    <message>
        <source>倒数第%2个%1</source>
        <translation>%1 no. %2 from the end</translation>
    </message>
    <message>
        <source>第%2个%1</source>
        <translation>%1 no. %2</translation>
    </message>
    <message>
        <source>%1%2</source>
        <comment>a repeat and its days</comment>
        <translation>%1 on %2</translation>
    </message>
    <message>
        <source>最后一天</source>
        <translation>the last day</translation>
    </message>
    <message>
        <source>倒数第%1天</source>
        <translation>day %1 from the end</translation>
    </message>
    <message>
        <source>%1日</source>
        <translation>day %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>按日历文件的日期</source>
        <translation>On the calendar file's dates</translation>
    </message>
    <message>
        <source>每天</source>
        <translation>Every day</translation>
    </message>
    <message>
        <source>每%1天</source>
        <translation>Every %1 days</translation>
    </message>
    <message>
        <source>每周</source>
        <translation>Every week</translation>
    </message>
    <message>
        <source>每两周</source>
        <translation>Every two weeks</translation>
    </message>
    <message>
        <source>每%1周</source>
        <translation>Every %1 weeks</translation>
    </message>
    <message>
        <source>%1的%2</source>
        <comment>every n weeks on days</comment>
        <translation>%1 on %2</translation>
    </message>
    <message>
        <source>每月</source>
        <translation>Every month</translation>
    </message>
    <message>
        <source>每%1个月</source>
        <translation>Every %1 months</translation>
    </message>
    <message>
        <source>工作日（周一至周五）</source>
        <translation>weekday (Monday to Friday)</translation>
    </message>
    <message>
        <source>或</source>
        <translation> or </translation>
    </message>
    <message>
        <source>每年</source>
        <translation>Every year</translation>
    </message>
    <message>
        <source>每%1年</source>
        <translation>Every %1 years</translation>
    </message>
    <message>
        <source>%1月%2日</source>
        <translation>%1/%2</translation>
    </message>
    <message>
        <source>%1月的%2</source>
        <translation>%2 of month %1</translation>
    </message>
    <message>
        <source>按日历文件的规则</source>
        <translation>As the calendar file's rule says</translation>
    </message>
    <message numerus="yes">
        <source>，共%n次</source>
        <translation>
            <numerusform>, %n time</numerusform>
            <numerusform>, %n times</numerusform>
        </translation>
    </message>
    <message>
        <source>，到%1为止</source>
        <translation>, until %1</translation>
    </message>
</context>
<context>
    <name>ImageFile</name>
    <message>
        <source>图像文件 (%1)</source>
        <extracomment>%1 is a file name pattern such as *.png</extracomment>
        <translation>Image files (%1)</translation>
    </message>
    <message>
        <source>保存失败：没有选中的图像</source>
        <translation>Save failed: no picture is selected</translation>
    </message>
    <message>
        <source>保存失败：不支持的图像格式</source>
        <translation>Save failed: this picture format is not supported</translation>
    </message>
    <message>
        <source>保存失败：文件名无效</source>
        <translation>Save failed: the file name is not valid</translation>
    </message>
    <message>
        <source>保存失败：文件夹不存在</source>
        <translation>Save failed: the folder does not exist</translation>
    </message>
    <message>
        <source>保存失败：%1</source>
        <translation>Save failed: %1</translation>
    </message>
    <message>
        <source>保存图片</source>
        <translation>Save Picture</translation>
    </message>
    <message>
        <source>已保存到 %1</source>
        <translation>Saved to %1</translation>
    </message>
    <message>
        <source>替换</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1 是指向 %2 的链接，替换它将改写 %2。要替换 %2 吗？</source>
        <translation>%1 is a link to %2: replacing it overwrites %2. Replace %2?</translation>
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
    <name>LunarCalendar</name>
    <message>
        <source>正月</source>
        <translation>Month 1</translation>
    </message>
    <message>
        <source>二月</source>
        <translation>Month 2</translation>
    </message>
    <message>
        <source>三月</source>
        <translation>Month 3</translation>
    </message>
    <message>
        <source>四月</source>
        <translation>Month 4</translation>
    </message>
    <message>
        <source>五月</source>
        <translation>Month 5</translation>
    </message>
    <message>
        <source>六月</source>
        <translation>Month 6</translation>
    </message>
    <message>
        <source>七月</source>
        <translation>Month 7</translation>
    </message>
    <message>
        <source>八月</source>
        <translation>Month 8</translation>
    </message>
    <message>
        <source>九月</source>
        <translation>Month 9</translation>
    </message>
    <message>
        <source>十月</source>
        <translation>Month 10</translation>
    </message>
    <message>
        <source>十一月</source>
        <translation>Month 11</translation>
    </message>
    <message>
        <source>十二月</source>
        <translation>Month 12</translation>
    </message>
    <message>
        <source>初一</source>
        <translation>Day 1</translation>
    </message>
    <message>
        <source>初二</source>
        <translation>Day 2</translation>
    </message>
    <message>
        <source>初三</source>
        <translation>Day 3</translation>
    </message>
    <message>
        <source>初四</source>
        <translation>Day 4</translation>
    </message>
    <message>
        <source>初五</source>
        <translation>Day 5</translation>
    </message>
    <message>
        <source>初六</source>
        <translation>Day 6</translation>
    </message>
    <message>
        <source>初七</source>
        <translation>Day 7</translation>
    </message>
    <message>
        <source>初八</source>
        <translation>Day 8</translation>
    </message>
    <message>
        <source>初九</source>
        <translation>Day 9</translation>
    </message>
    <message>
        <source>初十</source>
        <translation>Day 10</translation>
    </message>
    <message>
        <source>十一</source>
        <translation>Day 11</translation>
    </message>
    <message>
        <source>十二</source>
        <translation>Day 12</translation>
    </message>
    <message>
        <source>十三</source>
        <translation>Day 13</translation>
    </message>
    <message>
        <source>十四</source>
        <translation>Day 14</translation>
    </message>
    <message>
        <source>十五</source>
        <translation>Day 15</translation>
    </message>
    <message>
        <source>十六</source>
        <translation>Day 16</translation>
    </message>
    <message>
        <source>十七</source>
        <translation>Day 17</translation>
    </message>
    <message>
        <source>十八</source>
        <translation>Day 18</translation>
    </message>
    <message>
        <source>十九</source>
        <translation>Day 19</translation>
    </message>
    <message>
        <source>二十</source>
        <translation>Day 20</translation>
    </message>
    <message>
        <source>廿一</source>
        <translation>Day 21</translation>
    </message>
    <message>
        <source>廿二</source>
        <translation>Day 22</translation>
    </message>
    <message>
        <source>廿三</source>
        <translation>Day 23</translation>
    </message>
    <message>
        <source>廿四</source>
        <translation>Day 24</translation>
    </message>
    <message>
        <source>廿五</source>
        <translation>Day 25</translation>
    </message>
    <message>
        <source>廿六</source>
        <translation>Day 26</translation>
    </message>
    <message>
        <source>廿七</source>
        <translation>Day 27</translation>
    </message>
    <message>
        <source>廿八</source>
        <translation>Day 28</translation>
    </message>
    <message>
        <source>廿九</source>
        <translation>Day 29</translation>
    </message>
    <message>
        <source>三十</source>
        <translation>Day 30</translation>
    </message>
    <message>
        <source>闰%1%2</source>
        <comment>leap lunar month, day</comment>
        <translation>leap %1, %2</translation>
    </message>
    <message>
        <source>%1%2</source>
        <comment>lunar month, day</comment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>小寒</source>
        <translation>Minor Cold</translation>
    </message>
    <message>
        <source>大寒</source>
        <translation>Major Cold</translation>
    </message>
    <message>
        <source>立春</source>
        <translation>Spring Begins</translation>
    </message>
    <message>
        <source>雨水</source>
        <translation>Rain Water</translation>
    </message>
    <message>
        <source>惊蛰</source>
        <translation>Insects Awaken</translation>
    </message>
    <message>
        <source>春分</source>
        <translation>Spring Equinox</translation>
    </message>
    <message>
        <source>清明</source>
        <translation>Qingming</translation>
    </message>
    <message>
        <source>谷雨</source>
        <translation>Grain Rain</translation>
    </message>
    <message>
        <source>立夏</source>
        <translation>Summer Begins</translation>
    </message>
    <message>
        <source>小满</source>
        <translation>Grain Buds</translation>
    </message>
    <message>
        <source>芒种</source>
        <translation>Grain in Ear</translation>
    </message>
    <message>
        <source>夏至</source>
        <translation>Summer Solstice</translation>
    </message>
    <message>
        <source>小暑</source>
        <translation>Minor Heat</translation>
    </message>
    <message>
        <source>大暑</source>
        <translation>Major Heat</translation>
    </message>
    <message>
        <source>立秋</source>
        <translation>Autumn Begins</translation>
    </message>
    <message>
        <source>处暑</source>
        <translation>End of Heat</translation>
    </message>
    <message>
        <source>白露</source>
        <translation>White Dew</translation>
    </message>
    <message>
        <source>秋分</source>
        <translation>Autumn Equinox</translation>
    </message>
    <message>
        <source>寒露</source>
        <translation>Cold Dew</translation>
    </message>
    <message>
        <source>霜降</source>
        <translation>Frost Descent</translation>
    </message>
    <message>
        <source>立冬</source>
        <translation>Winter Begins</translation>
    </message>
    <message>
        <source>小雪</source>
        <translation>Minor Snow</translation>
    </message>
    <message>
        <source>大雪</source>
        <translation>Major Snow</translation>
    </message>
    <message>
        <source>冬至</source>
        <translation>Winter Solstice</translation>
    </message>
</context>
<context>
    <name>Magnifier</name>
    <message>
        <source>%1  C 复制</source>
        <extracomment>%1 is the colour&apos;s hex value; C is the key that copies it</extracomment>
        <translation>%1  C: copy</translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>备份数据…</source>
        <translation>Back Up Data…</translation>
    </message>
    <message>
        <source>恢复数据…</source>
        <translation>Restore Data…</translation>
    </message>
    <message>
        <source>自动备份</source>
        <translation>Automatic Backup</translation>
    </message>
    <message>
        <source>今天的自动备份没有完成：%1</source>
        <translation>Today&apos;s automatic backup did not complete: %1</translation>
    </message>
    <message>
        <source>系统消息</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>网址导航</source>
        <translation>Websites</translation>
    </message>
    <message>
        <source>打开网址导航</source>
        <translation>Open Websites</translation>
    </message>
    <message>
        <source>常用软件</source>
        <translation>Programs</translation>
    </message>
    <message>
        <source>打开常用软件</source>
        <translation>Open Programs</translation>
    </message>
    <message>
        <source>日程日历</source>
        <translation>Calendar</translation>
    </message>
    <message>
        <source>打开日程日历</source>
        <translation>Open Calendar</translation>
    </message>
    <message>
        <source>天气预报</source>
        <translation>Weather</translation>
    </message>
    <message>
        <source>打开天气预报</source>
        <translation>Open Weather</translation>
    </message>
    <message>
        <source>好软推荐</source>
        <translation>Top Apps</translation>
    </message>
    <message>
        <source>打开好软推荐</source>
        <translation>Open Top Apps</translation>
    </message>
    <message>
        <source>Quorvik电脑助手</source>
        <translation>Quorvik Desktop Assistant</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>官方网站</source>
        <translation>Official Website</translation>
    </message>
    <message>
        <source>屏幕截图</source>
        <translation>Screen Capture</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Check for Updates</translation>
    </message>
    <message>
        <source>输入文字搜索</source>
        <translation>Type to search</translation>
    </message>
    <message>
        <source>百度一下</source>
        <translation>Search Baidu</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>隐藏浮窗</source>
        <translation>Hide Floating Window</translation>
    </message>
    <message>
        <source>显示浮窗</source>
        <translation>Show Floating Window</translation>
    </message>
    <message>
        <source>日历同步</source>
        <translation>Calendar Sync</translation>
    </message>
    <message>
        <source>同步</source>
        <translation>Sync</translation>
    </message>
</context>
<context>
    <name>MiniMainDialog</name>
    <message>
        <source>Quorvik桌面助手</source>
        <translation>Quorvik Desktop Assistant</translation>
    </message>
    <message>
        <source>Quorvik桌面助手
显示/隐藏主窗口：%1</source>
        <translation>Quorvik Desktop Assistant
Show/hide the main window: %1</translation>
    </message>
</context>
<context>
    <name>MyMessageBox</name>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>NewScheduleDialog</name>
    <message>
        <source>修改日程</source>
        <translation>Edit Reminder</translation>
    </message>
    <message>
        <source>添加日程</source>
        <translation>New Reminder</translation>
    </message>
    <message>
        <source>指定时间：</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>添加描述：</source>
        <translation>Description:</translation>
    </message>
    <message>
        <source>日程类型</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source>仅当天</source>
        <translation>Only this day</translation>
    </message>
    <message>
        <source>每天</source>
        <translation>Every day</translation>
    </message>
    <message>
        <source>每工作日</source>
        <translation>Every workday</translation>
    </message>
    <message>
        <source>yyyy年M月d日</source>
        <comment>QDate format of the schedule&apos;s date</comment>
        <translation>MMMM d, yyyy</translation>
    </message>
    <message>
        <source>日期：%1</source>
        <translation>Date: %1</translation>
    </message>
    <message>
        <source>日期：%1（农历%2）</source>
        <translation>Date: %1 (lunar %2)</translation>
    </message>
</context>
<context>
    <name>OpenFailure</name>
    <message>
        <source>系统消息</source>
        <translation>Message</translation>
    </message>
</context>
<context>
    <name>PinWindow</name>
    <message>
        <source>此版本不含文字识别</source>
        <translation>This version has no text recognition</translation>
    </message>
    <message>
        <source>文字识别</source>
        <translation>Recognize Text</translation>
    </message>
    <message>
        <source>贴图</source>
        <translation>Pinned picture</translation>
    </message>
    <message>
        <source>拖动移动，滚轮缩放，双击或 Esc 关闭，右键菜单</source>
        <translation>Drag to move, wheel to zoom, double-click or Esc to close, right-click for the menu</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>不透明度</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>原始大小</source>
        <translation>Original Size</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>已复制到剪贴板</source>
        <translation>Copied to the clipboard</translation>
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
    <name>QuickSearch</name>
    <message>
        <source>在百度中搜索 “%1”</source>
        <translation>Search Baidu for &quot;%1&quot;</translation>
    </message>
    <message>
        <source>系统工具</source>
        <translation>System tool</translation>
    </message>
    <message>
        <source>常用软件</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>我的网址</source>
        <translation>My website</translation>
    </message>
    <message>
        <source>网址 · %1</source>
        <translation>Website · %1</translation>
    </message>
    <message>
        <source>应用程序</source>
        <translation>Application</translation>
    </message>
</context>
<context>
    <name>ReleaseNotices</name>
    <message>
        <source>检测到新版本，但其下载地址不是官方网站的安全地址，已忽略</source>
        <translation>A new version was found, but its download address is not a secure address of the official website, so it was ignored.</translation>
    </message>
    <message>
        <source>此版本未配置更新服务</source>
        <translation>This version has no update service.</translation>
    </message>
    <message>
        <source>正在检查更新…</source>
        <translation>Checking for Updates…</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Check for Updates</translation>
    </message>
    <message>
        <source>暂时不用</source>
        <translation>Not Now</translation>
    </message>
    <message>
        <source>立即下载</source>
        <translation>Download Now</translation>
    </message>
    <message>
        <source>系统消息</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>检测到新版本，是否立即更新？
下载地址：%1</source>
        <translation>A new version is available. Update now?
Download address: %1</translation>
    </message>
    <message>
        <source>您正在使用最新版本</source>
        <translation>You are using the latest version.</translation>
    </message>
    <message>
        <source>无法连接到更新服务器，请检查网络后再试</source>
        <translation>Cannot reach the update server. Check your network and try again.</translation>
    </message>
</context>
<context>
    <name>ReminderNotifier</name>
    <message numerus="yes">
        <source>……共%n条</source>
        <translation>
            <numerusform>… %n reminder in all</numerusform>
            <numerusform>… %n reminders in all</numerusform>
        </translation>
    </message>
    <message>
        <source>日程提醒</source>
        <translation>Reminder</translation>
    </message>
</context>
<context>
    <name>Schedule</name>
    <message>
        <source>每周一</source>
        <translation>Every Monday</translation>
    </message>
    <message>
        <source>每周二</source>
        <translation>Every Tuesday</translation>
    </message>
    <message>
        <source>每周三</source>
        <translation>Every Wednesday</translation>
    </message>
    <message>
        <source>每周四</source>
        <translation>Every Thursday</translation>
    </message>
    <message>
        <source>每周五</source>
        <translation>Every Friday</translation>
    </message>
    <message>
        <source>每周六</source>
        <translation>Every Saturday</translation>
    </message>
    <message>
        <source>每周日</source>
        <translation>Every Sunday</translation>
    </message>
    <message>
        <source>每天</source>
        <translation>Every day</translation>
    </message>
    <message>
        <source>每工作日</source>
        <translation>Every workday</translation>
    </message>
    <message>
        <source>每月%1日</source>
        <translation>Every month on day %1</translation>
    </message>
    <message>
        <source>每年%1</source>
        <translation>Every year on %1</translation>
    </message>
    <message>
        <source>农历每年%1</source>
        <translation>Every year on lunar %1</translation>
    </message>
    <message>
        <source>%1%2</source>
        <comment>repeat and time of day in the list</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1的%2</source>
        <comment>repeat and time of day in the reminder</comment>
        <translation>%1 at %2</translation>
    </message>
</context>
<context>
    <name>ScheduleBrowserDialog</name>
    <message>
        <source>导入日程…</source>
        <translation>Import…</translation>
    </message>
    <message>
        <source>导出日程…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>修改日程</source>
        <translation>Edit Reminder</translation>
    </message>
    <message>
        <source>这个时间已经过去，日程没有修改。请选择以后的时间。</source>
        <translation>That time has passed; the reminder was not changed. Choose a later time.</translation>
    </message>
    <message>
        <source>浏览日程</source>
        <translation>Reminders</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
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
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定删除这条日程吗？</source>
        <translation>Delete this reminder?</translation>
    </message>
    <message numerus="yes">
        <source>确定删除选中的%n条日程吗？</source>
        <translation>
            <numerusform>Delete the %n selected reminder?</numerusform>
            <numerusform>Delete the %n selected reminders?</numerusform>
        </translation>
    </message>
    <message>
        <source>删除日程</source>
        <translation>Delete Reminders</translation>
    </message>
</context>
<context>
    <name>ScheduleDialogBase</name>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ScheduleNotifyDialog</name>
    <message>
        <source>稍后提醒</source>
        <translation>Snooze</translation>
    </message>
    <message>
        <source>日程提醒</source>
        <translation>Reminder</translation>
    </message>
    <message>
        <source>指定的时间：</source>
        <translation>Due at:</translation>
    </message>
    <message>
        <source>明天同一时间</source>
        <translation>Same time tomorrow</translation>
    </message>
    <message numerus="yes">
        <source>%n分钟后</source>
        <translation>
            <numerusform>In %n minute</numerusform>
            <numerusform>In %n minutes</numerusform>
        </translation>
    </message>
    <message>
        <source>全部关闭</source>
        <translation>Close All</translation>
    </message>
    <message numerus="yes">
        <source>您有%n条日程记录被激活：</source>
        <translation>
            <numerusform>%n reminder is due:</numerusform>
            <numerusform>%n reminders are due:</numerusform>
        </translation>
    </message>
    <message>
        <source>您有一条日程记录被激活：</source>
        <translation>A reminder is due:</translation>
    </message>
    <message numerus="yes">
        <source>日程已达 %n 条的上限，无法稍后提醒。提醒仍留在这里，请先删除一些日程。</source>
        <translation>
            <numerusform>You already have %n reminder, the most allowed, so it cannot be snoozed. It stays here; delete some reminders first.</numerusform>
            <numerusform>You already have %n reminders, the most allowed, so it cannot be snoozed. It stays here; delete some reminders first.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ScreenCaptureDialog</name>
    <message>
        <source>拖动选择区域，单击选择窗口，滚轮切换外层窗口，Esc 退出</source>
        <translation>Drag to select an area, click to select a window, wheel for the enclosing window, Esc to quit</translation>
    </message>
    <message>
        <source>拖动选择区域，Esc 退出</source>
        <translation>Drag to select an area, Esc to quit</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>双击截图时同时保存文件</source>
        <translation>Double-clicking a capture also saves a file</translation>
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
        <translation>Back Up Data…</translation>
    </message>
    <message>
        <source>恢复数据…</source>
        <translation>Restore Data…</translation>
    </message>
    <message>
        <source>每天自动备份（保留最近 7 份）到：</source>
        <translation>Back up daily (last 7 kept) to:</translation>
    </message>
    <message>
        <source>选择文件夹…</source>
        <translation>Choose Folder…</translation>
    </message>
    <message>
        <source>选择自动备份的文件夹</source>
        <translation>Choose the Folder for Daily Backups</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>该热键已被其他程序占用</source>
        <translation>Another program has taken this key</translation>
    </message>
    <message>
        <source>关闭主窗口时：</source>
        <translation>When the main window is closed:</translation>
    </message>
    <message>
        <source>退出程序</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>隐藏到任务栏</source>
        <translation>Hide to the tray</translation>
    </message>
    <message>
        <source>显示/隐藏主窗口的热键:</source>
        <translation>Show/hide hot key:</translation>
    </message>
    <message>
        <source>(直接按键盘进行设置)</source>
        <translation>(press the keys)</translation>
    </message>
    <message>
        <source>截图的热键:</source>
        <translation>Capture hot key:</translation>
    </message>
    <message>
        <source>未设置</source>
        <translation>Not set</translation>
    </message>
    <message>
        <source>(直接按键盘进行设置，Delete 键取消)</source>
        <translation>(press the keys; Delete clears)</translation>
    </message>
    <message>
        <source>开机时自动启动</source>
        <translation>Start at login</translation>
    </message>
    <message>
        <source>无法更改开机自动启动设置</source>
        <translation>Could not change the start at login</translation>
    </message>
    <message>
        <source>天气城市:</source>
        <translation>Weather city:</translation>
    </message>
    <message>
        <source>(自动定位或输入城市名)</source>
        <translation>(auto-locate, or type a city)</translation>
    </message>
    <message>
        <source>发送匿名使用统计</source>
        <translation>Send anonymous usage statistics</translation>
    </message>
    <message>
        <source>日程提醒时播放提示音</source>
        <translation>Play a sound with reminders</translation>
    </message>
</context>
<context>
    <name>ShellTray</name>
    <message>
        <source>Quorvik桌面助手</source>
        <translation>Quorvik Desktop Assistant</translation>
    </message>
    <message>
        <source>Hi,运行时我会出现在托盘上哦~</source>
        <translation>Hi! While I run, you find me in the tray.</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>无法启动：%1</source>
        <translation>Cannot start: %1</translation>
    </message>
    <message>
        <source>%1 不是本程序的锁文件，请移走后再试</source>
        <translation>%1 is not this program's lock file; move it away and try again</translation>
    </message>
    <message>
        <source>无法在 %1 加锁：%2</source>
        <translation>Cannot lock %1: %2</translation>
    </message>
    <message>
        <source>没有写入权限</source>
        <translation>no permission to write</translation>
    </message>
    <message>
        <source>未知错误</source>
        <translation>unknown error</translation>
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
        <translation>Text Recognition</translation>
    </message>
    <message>
        <source>正在识别…</source>
        <translation>Recognizing…</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>无法识别文字：%1</source>
        <translation>Cannot recognize text: %1</translation>
    </message>
    <message>
        <source>未识别到文字</source>
        <translation>No text found</translation>
    </message>
    <message>
        <source>识别结果（可修改）：</source>
        <translation>Recognized text (you can edit it):</translation>
    </message>
    <message>
        <source>没有可复制的文字</source>
        <translation>There is no text to copy</translation>
    </message>
    <message>
        <source>已复制到剪贴板</source>
        <translation>Copied to the clipboard</translation>
    </message>
    <message>
        <source>识别结果（可修改，带下划线的字可能有误）：</source>
        <translation>Recognized text (you can edit it; underlined words may be wrong):</translation>
    </message>
</context>
<context>
    <name>TextRecognizer</name>
    <message>
        <source>此版本不含文字识别</source>
        <translation>This version has no text recognition</translation>
    </message>
    <message>
        <source>找不到文字识别模块（qpa_ocr）</source>
        <translation>The text recognition module (qpa_ocr) is missing</translation>
    </message>
    <message>
        <source>找不到文字识别的语言数据（%1）</source>
        <translation>The text recognition language data is missing (%1)</translation>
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
        <translation>Very hot: shorts, thin T-shirts, summer clothes.</translation>
    </message>
    <message>
        <source>热</source>
        <translation>Hot</translation>
    </message>
    <message>
        <source>天气热，建议着短裙、短裤、短薄外套、T恤等夏季服装。</source>
        <translation>Hot: summer clothes, shorts, skirts, T-shirts.</translation>
    </message>
    <message>
        <source>舒适</source>
        <translation>Comfortable</translation>
    </message>
    <message>
        <source>建议着长袖T恤、衬衫加单裤等服装，年老体弱者宜着针织长袖衬衫、马甲和长裤。</source>
        <translation>Long sleeves, light trousers; elderly: add a vest.</translation>
    </message>
    <message>
        <source>较舒适</source>
        <translation>Fairly comfortable</translation>
    </message>
    <message>
        <source>建议着薄外套、开衫牛仔衫裤等服装，年老体弱者宜着夹克衫、薄毛衣。</source>
        <translation>Light jacket or cardigan; elderly: thin sweater.</translation>
    </message>
    <message>
        <source>较冷</source>
        <translation>Cool</translation>
    </message>
    <message>
        <source>建议着厚外套加毛衣等服装，年老体弱者宜着大衣、呢外套加羊毛衫。</source>
        <translation>Warm jacket over a sweater; elderly: wool coat.</translation>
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
        <translation>Scorching: stay in after noon, drink, keep cool.</translation>
    </message>
    <message>
        <source>较易发</source>
        <translation>Possible</translation>
    </message>
    <message>
        <source>天气炎热，外出请做好防晒，避免长时间在烈日下活动。</source>
        <translation>Very hot: keep out of the strong sun.</translation>
    </message>
    <message>
        <source>少发</source>
        <translation>Unlikely</translation>
    </message>
    <message>
        <source>天气较热，易中暑人群请适当减少户外活动，注意补充水分。</source>
        <translation>Rather hot: if prone to heatstroke, rest and drink.</translation>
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
        <translation>Rain is likely: take an umbrella when you go out.</translation>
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
    <message>
        <source>yyyy年M月d日 HH:mm</source>
        <extracomment>When the shown weather was saved, in another year: a QDateTime format.</extracomment>
        <translation>MMM d yyyy HH:mm</translation>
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
        <translation>Add site</translation>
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
        <source>系统消息</source>
        <translation>Message</translation>
    </message>
</context>
</TS>
