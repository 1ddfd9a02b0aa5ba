// Measures text recognition on a real screen: selections of 600 x 100 logical pixels holding four
// lines of 15-pixel text (Chinese, English and digits; WenQuanYi Micro Hei and DejaVu Sans, the
// README's fonts) are shown in a window, taken back from the screen, and read through the 文字识别
// window as the capture tools open it. Prints per selection the characters read right (NFKC, white
// space ignored) and the milliseconds from the request to the window shown and to its text. Not a
// test: the figures depend on the machine. Run by tests/e2e/measure_ocr.py.
// ocr_measure --show PICTURE OUT reads a saved picture through the window instead and saves the
// window as it then looks, to be looked at.
#include "TextRecognitionWindow.h"

#include "TextScore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QStringList kSelections[] = {
    {u"截图工具 Version 2.0.0 已于2026年12月13日发布，共修复37个问题。"_s,
     u"请在设置中打开开机自动启动，热键 Ctrl+Shift+F4 显示主窗口。"_s,
     u"Email: support@example.com 价格 128.50 元，库存 3 件"_s,
     u"明天多云转晴，气温 -3 到 8 度，东北风 3 级，空气质量良。"_s},
    {u"The quick brown fox jumps over the lazy dog 1234567890"_s,
     u"下载速度 12.5 MB/s，剩余时间 00:03:27，已完成 68%"_s, u"订单号 20261213-0042 已发货，预计 12 月 16 日送达。"_s,
     u"会议改到下午 3:30，在 5 楼 502 会议室，请带上笔记本电脑。"_s},
    {u"错误代码 0x80070005：拒绝访问，请以管理员身份重新运行。"_s,
     u"Error: file not found (C:\\Users\\Public\\report_2026.xlsx)"_s,
     u"本月流量已用 18.6 GB，剩余 11.4 GB，套餐外按 3 元/GB 计费。"_s,
     u"验证码 583920，5 分钟内有效，请勿告诉他人。"_s},
};

using TextScore::distance;
using TextScore::plain;

class TextSheet : public QWidget
{
public:
    explicit TextSheet(const QStringList &lines)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
        , m_lines(lines)
    {
        setFixedSize(600, 100);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::black);
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            QFont font(u"WenQuanYi Micro Hei"_s);
            font.setPixelSize(15);
            painter.setFont(font);
            painter.drawText(QRectF(6, 2 + 24 * i, 594, 24), Qt::AlignLeft | Qt::AlignVCenter, m_lines.at(i));
        }
    }

private:
    QStringList m_lines;
};

// The resident memory of this process, in MiB (Linux).
double residentMiB()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

double cpuMs()
{
    return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QFontDatabase::addApplicationFont(u"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"_s);
    QFontDatabase::addApplicationFont(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"_s);
    if (argc == 4 && qstrcmp(argv[1], "--show") == 0) {
        const QImage picture(QString::fromLocal8Bit(argv[2]));
        auto *window = new TextRecognitionWindow(picture, QRect(QPoint(40, 40), picture.size()));
        QSignalSpy done(window, &TextRecognitionWindow::finished);
        window->show();
        if (picture.isNull() || !QTest::qWaitForWindowExposed(window) || (done.isEmpty() && !done.wait(30000)))
            return 1;
        QTest::qWait(300);
        std::printf("%s\n", qPrintable(window->text()));
        return window->grab().save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    }
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    std::printf("ratio %.2f\n", QGuiApplication::primaryScreen()->devicePixelRatio());
    std::printf("resident before %.1f MiB\n", residentMiB());
    for (int r = 0; r < rounds; ++r) {
        for (int selection = 0; selection < int(std::size(kSelections)); ++selection) {
            const QStringList &lines = kSelections[selection];
            TextSheet sheet(lines);
            sheet.move(40, 40);
            sheet.show();
            if (!QTest::qWaitForWindowExposed(&sheet))
                return 1;
            QTest::qWait(300);
            const QRect area(sheet.geometry());
            const QImage picture
                = sheet.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
            sheet.hide();

            const double residentBefore = residentMiB();
            QElapsedTimer timer;
            const double cpu0 = cpuMs();
            timer.start();
            auto *window = new TextRecognitionWindow(picture, area);
            QSignalSpy done(window, &TextRecognitionWindow::finished);
            window->show();
            if (!QTest::qWaitForWindowExposed(window))
                return 1;
            const qint64 shown = timer.elapsed();
            if (done.isEmpty() && !done.wait(30000))
                return 1;
            const qint64 text = timer.elapsed();
            const double cpu = cpuMs() - cpu0;
            const QString expected = plain(lines.join(u'\n'));
            const int wrong = distance(expected, plain(window->text()));
            std::printf(
                "round %d selection %d: %d of %d characters right, shown %lld ms, text %lld ms, cpu %.0f ms%s\n", r,
                selection, int(expected.size()) - std::min(wrong, int(expected.size())), int(expected.size()), shown,
                text, cpu, r == 0 && selection == 0 ? " (engine started)" : "");
            if (wrong)
                std::printf("  read: %s\n", qPrintable(window->text().replace(u'\n', u" | "_s)));
            std::fflush(stdout);
            // For a screenshot: the sheet back beside the window, both held a while.
            if (const int hold = qEnvironmentVariableIntValue("QPA_OCR_MEASURE_HOLD_MS")) {
                sheet.show();
                QTest::qWait(hold);
            }
            window->close();
            QTest::qWait(100);
            std::printf("  resident around the request %.1f -> %.1f MiB\n", residentBefore, residentMiB());
        }
    }
    std::printf("resident after %.1f MiB\n", residentMiB());
    TextRecognitionService::instance().release();
    std::printf("resident released %.1f MiB\n", residentMiB());
    return 0;
}
