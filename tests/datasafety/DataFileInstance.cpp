// Test helper: one instance of the program's data-file users (program page, website page,
// settings, search box) on the data folder of its environment, driven line by line on stdin so
// that a test can interleave two real processes. Each command answers one line on stdout.
#include "DataFolders.h"
#include "GlobalSettings.h"
#include "ProgramTableWidget.h"
#include "QuickSearchSources.h"
#include "WebsiteStore.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;

// Each stdin line is a command word followed by up to two arguments. Each command prints exactly
// one line, "ok" or "failed", and an unknown command counts as failed. The data folder comes from
// the environment the test gives this process.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    GlobalSettings *settings = GlobalSettings::instance();
    const QString programs = DataFolders::dataFilePath(u"lup.dat"_s);
    const QString sites = DataFolders::dataFilePath(u"luw.dat"_s);
    ProgramTableWidget grid;
    QVector<WebsiteEntry> personal;
    QuickSearchSources search;
    // No application folders are given, so a search refresh has none of them to scan.
    search.setApplicationDirs({});

    QTextStream in(stdin);
    QString line;
    while (in.readLineInto(&line)) {
        // Empty words are skipped, so an argument cannot contain a space.
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        const QString command = words.value(0);
        const QString argument = words.value(1);
        bool ok = true;
        if (command == u"search")
            search.refresh();
        else if (command == u"programs-load")
            ok = grid.loadPrograms(programs);
        else if (command == u"programs-add")
            ok = grid.addProgram(argument, words.value(2));
        else if (command == u"programs-remove") {
            // User programs come after the system ones in the grid's numbering, so the index is
            // shifted by systemProgramCount. Only the first program with the name is deleted, and
            // no match answers "failed".
            ok = false;
            for (int i = 0; i < grid.userPrograms().size() && !ok; ++i) {
                if (grid.userPrograms().at(i).name == argument)
                    ok = grid.deleteProgram(grid.systemProgramCount() + i);
            }
        } else if (command == u"programs-save")
            ok = grid.savePrograms(programs);
        else if (command == u"sites-load")
            personal = WebsiteStore::loadPersonal(sites).entries;
        else if (command == u"sites-add")
            personal.append({argument, words.value(2), 0xFF000000});
        else if (command == u"sites-remove")
            ok = personal.removeIf([&](const WebsiteEntry &entry) { return entry.text == argument; }) > 0;
        else if (command == u"sites-save")
            ok = WebsiteStore::savePersonal(sites, personal);
        else if (command == u"settings-load")
            settings->load(DataFolders::settingsFilePath());
        else if (command == u"settings-hotkey")
            settings->setValue(GlobalSettings::HotKey, argument.toInt());
        else if (command == u"settings-floating")
            settings->setValue(GlobalSettings::ShowFloatingWindow, argument == u"1");
        else if (command == u"settings-save")
            ok = settings->save(DataFolders::settingsFilePath());
        else
            ok = false;
        // stdout is a pipe and so buffered; the flush lets the test read this answer before it
        // sends the next command.
        std::printf("%s\n", ok ? "ok" : "failed");
        std::fflush(stdout);
    }
    // The loop, and so the process, ends when the test closes this process's stdin.
    return 0;
}
