/*
 * Moves schedules between the schedule manager and calendar files on the user's behalf. Export
 * asks for a save path, takes a copy of the schedules and the manager's clock, and writes them in
 * a worker thread. Import asks for a file or is handed a path, reads it in a worker against a copy
 * of the existing schedules, then applies the result on the caller's thread. Both paths run the
 * worker through runInWorker, which keeps the event loop going behind a delayed progress dialog.
 * Both also set g_busy around the worker, so a second request in the meantime is told to wait.
 */
#include "CalendarExchange.h"

#include "FileDialogs.h"
#include "ICalendarFile.h"
#include "MyMessageBox.h"
#include "ScheduleMgr.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;

namespace CalendarExchange {

namespace {

// One import or export at a time: a second request while one runs is told to wait.
bool g_busy = false;

// Shows one message with only an OK button; each result reported to the user in this file passes
// through here.
void tell(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    MyMessageBox box(parent);
    box.showMessage(icon, title, text, QMessageBox::Ok);
}

// TimedOut is kept apart from Cancelled because the time limit also sets stop, and the callers
// word the two differently.
enum class Outcome { Finished, Cancelled, TimedOut };

// Runs work in a thread while the event loop goes on; past kProgressDelayMs a progress dialog
// shows with 取消, which (like the time limit) makes the Progress it hands to work say stop.
// total 0: a busy bar without a count.
Outcome runInWorker(QWidget *parent, const QString &title, const QString &label, int total,
                    const std::function<void(const ICalendarFile::Progress &)> &work)
{
    // These are shared between the worker, which calls progress, and the GUI thread, which reads
    // done and sets stop, so they are atomics. The lambdas capture them by reference, which holds
    // because the function waits for the thread before returning.
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> timedOut{false};
    QElapsedTimer clock;
    clock.start();
    // Each call records the count for the bar, and once the elapsed time passes kTimeLimitMs it
    // marks both timedOut and stop. Its return is false as soon as stop is set, by the limit or by
    // 取消, and that false tells work to end.
    const ICalendarFile::Progress progress = [&](int count) {
        done.store(count);
        if (clock.elapsed() > kTimeLimitMs) {
            timedOut.store(true);
            stop.store(true);
        }
        return !stop.load();
    };
    // The unique_ptr deletes the thread object only after wait() below has seen the thread end.
    std::unique_ptr<QThread> thread(QThread::create([&] { work(progress); }));
    QEventLoop loop;
    // The thread's finished signal is what ends the local loop; until then exec() keeps windows
    // repainting and the dialog clickable.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QProgressDialog dialog(label, QCoreApplication::translate("CalendarExchange", "取消"), 0, total, parent);
    dialog.setWindowTitle(title);
    dialog.setWindowModality(Qt::WindowModal);
    // Its own show timer restarts only from a value at the minimum, which a busy bar never has.
    dialog.setMinimumDuration(kProgressDelayMs);
    // The context object is the dialog, so a worker that ends within the delay never shows it: the
    // dialog is gone before the timer fires.
    QTimer::singleShot(kProgressDelayMs, &dialog, &QProgressDialog::show);
    // With the value able to reach total, the dialog would otherwise hide or reset itself while
    // the worker may still be running.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    // 取消 only raises the flag; the loop still waits for work to notice it on its next progress
    // call and return.
    QObject::connect(&dialog, &QProgressDialog::canceled, &loop, [&] { stop.store(true); });
    QTimer tick;
    // Every 100 ms the worker's count is copied to the bar, clamped so that, for example, 1,200 of
    // 1,000 shows as 1,000. A busy bar (total 0) is left alone.
    QObject::connect(&tick, &QTimer::timeout, &dialog, [&] {
        if (total > 0)
            dialog.setValue(std::min(done.load(), total));
    });
    tick.start(100);
    thread->start();
    loop.exec();
    // Joins the thread before done, stop and the captured work go out of scope.
    thread->wait();
    // Checked first: a timed-out run has stop set too and would otherwise read as Cancelled.
    if (timedOut.load())
        return Outcome::TimedOut;
    return stop.load() ? Outcome::Cancelled : Outcome::Finished;
}

// With kTimeLimitMs at 120,000 this passes 120 as %n, so the translation can pick its plural form.
QString timeLimitText()
{
    // Named apart: lupdate 6.4 loops on a parenthesised division among translate()'s arguments.
    const int seconds = int(kTimeLimitMs / 1000);
    return QCoreApplication::translate("CalendarExchange", "用时超过 %n 秒，已停止。", nullptr, seconds);
}

} // namespace

// The checks run in this order: no calendar support, a run already busy, then the file dialog,
// where an empty path means the user backed out. The schedules and the current time are copied
// before the worker starts, so the thread reads only those copies and never the manager.
void exportSchedules(QWidget *parent, const ScheduleMgr &scheduleMgr)
{
    const QString title = QCoreApplication::translate("CalendarExchange", "导出日程");
    if (!ICalendarFile::available()) {
        tell(parent, QMessageBox::Information, title, ICalendarFile::unavailableText());
        return;
    }
    if (g_busy) {
        tell(parent, QMessageBox::Information, title,
             QCoreApplication::translate("CalendarExchange", "正在导入或导出日历文件，请等它完成后再试。"));
        return;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested = QDir(folder).filePath(QCoreApplication::translate("CalendarExchange", "日程.ics"));
    const QString path = FileDialogs::saveFileName(
        parent, title, suggested, QCoreApplication::translate("CalendarExchange", "日历文件 (*.ics)"), nullptr);
    if (path.isEmpty())
        return;
    // Set only for the worker's run, and cleared before any message, so a new request made while a
    // result is still showing is accepted.
    g_busy = true;
    const QList<Schedule> schedules = scheduleMgr.schedules();
    const QDateTime now = scheduleMgr.currentDateTime();
    QString error;
    bool written = false;
    // The total is the schedule count, so the bar counts the written schedules; for example, 250
    // schedules give a bar from 0 to 250.
    const Outcome outcome = runInWorker(parent, title, QCoreApplication::translate("CalendarExchange", "正在导出日程…"),
                                        int(schedules.size()), [&](const ICalendarFile::Progress &progress) {
                                            written = ICalendarFile::writeFile(path, schedules, now, &error, progress);
                                        });
    g_busy = false;
    // A cancel the user asked for needs no message.
    if (outcome == Outcome::Cancelled)
        return;
    if (outcome == Outcome::TimedOut) {
        tell(parent, QMessageBox::Warning, title, timeLimitText());
        return;
    }
    if (!written) {
        tell(parent, QMessageBox::Warning, title, error);
        return;
    }
    // The count in the message is the size of the copied list, not something reported back by the
    // writer.
    tell(parent, QMessageBox::Information, title,
         QCoreApplication::translate("CalendarExchange", "已将 %n 条日程导出到“%1”。", nullptr, int(schedules.size()))
             .arg(QDir::toNativeSeparators(path)));
}

// Opens in the downloads folder; a cancelled dialog returns an empty path, and nothing happens.
void importSchedules(QWidget *parent, ScheduleMgr *scheduleMgr)
{
    const QString title = QCoreApplication::translate("CalendarExchange", "导入日程");
    if (!ICalendarFile::available()) {
        tell(parent, QMessageBox::Information, title, ICalendarFile::unavailableText());
        return;
    }
    const QString path = FileDialogs::openFileName(parent, title,
                                                   QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    if (!path.isEmpty())
        importFile(parent, scheduleMgr, path);
}

// Reads against a copy of the existing schedules and the manager's clock, so the worker never
// touches the manager. Total 0 gives a busy bar, since the number of entries is unknown before
// reading.
ICalendarFile::ImportResult readInWorker(QWidget *parent, ScheduleMgr *scheduleMgr, const QString &path)
{
    const QList<Schedule> existing = scheduleMgr->schedules();
    const QDateTime now = scheduleMgr->currentDateTime();
    ICalendarFile::ImportResult result;
    const Outcome outcome = runInWorker(parent, QCoreApplication::translate("CalendarExchange", "导入日程"),
                                        QCoreApplication::translate("CalendarExchange", "正在读取日历文件…"), 0,
                                        [&](const ICalendarFile::Progress &progress) {
                                            result = ICalendarFile::readFile(path, existing, now, progress);
                                        });
    // Whatever a stopped read left in result is dropped. Only the cause is kept: whether the user
    // cancelled, and the text to show.
    if (outcome != Outcome::Finished) {
        result = {};
        result.cancelled = outcome == Outcome::Cancelled;
        result.error = result.cancelled ? QCoreApplication::translate("CalendarExchange", "导入已取消。")
                                        : timeLimitText();
    }
    return result;
}

// Nothing is applied unless the read reports ok. Changed schedules are replaced by id before the
// new ones are added in one call, and the count returned is what addSchedules reports.
int apply(ScheduleMgr *scheduleMgr, const ICalendarFile::ImportResult &result)
{
    if (!result.ok)
        return 0;
    for (const auto &[id, schedule] : result.updates)
        scheduleMgr->replaceSchedule(id, schedule);
    return scheduleMgr->addSchedules(result.schedules);
}

QString importFile(QWidget *parent, ScheduleMgr *scheduleMgr, const QString &path)
{
    const QString title = QCoreApplication::translate("CalendarExchange", "导入日程");
    // The refusal is returned as well as shown, so a caller holding only the returned text also
    // learns why nothing was added.
    if (g_busy) {
        const QString text = QCoreApplication::translate("CalendarExchange",
                                                         "正在导入或导出日历文件，请等它完成后再试。");
        tell(parent, QMessageBox::Information, title, text);
        return text;
    }
    // The busy flag covers both the read and the apply, so no other import or export changes the
    // list in between.
    g_busy = true;
    const ICalendarFile::ImportResult result = readInWorker(parent, scheduleMgr, path);
    const int added = apply(scheduleMgr, result);
    g_busy = false;
    const QString summary = ICalendarFile::summaryText(result, added);
    // On failure the summary follows a line saying nothing was imported; on success it is shown as
    // it stands.
    tell(parent, result.ok ? QMessageBox::Information : QMessageBox::Warning, title,
         result.ok ? summary : QCoreApplication::translate("CalendarExchange", "没有导入任何日程。%1").arg(summary));
    return summary;
}

} // namespace CalendarExchange
