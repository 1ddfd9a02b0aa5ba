// A program the user types in: one text field, its text printed on every change (one line each),
// so a scenario can tell whether keys reached it.
#include <QApplication>
#include <QPlainTextEdit>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QPlainTextEdit editor;
    editor.setWindowTitle(QStringLiteral("qpa-text-window"));
    editor.resize(700, 420);
    QObject::connect(&editor, &QPlainTextEdit::textChanged, [&editor] {
        std::printf("text:%s\n",
                    editor.toPlainText().replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8().constData());
        std::fflush(stdout);
    });
    editor.setPlainText(QStringLiteral("会议纪要："));
    editor.show();
    return app.exec();
}
