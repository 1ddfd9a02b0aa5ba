// The small borderless editor for a user program's name and file path.
#pragma once

#include "EditorDialog.h"

class ProgramEditorDialog : public EditorDialog
{
    Q_OBJECT

public:
    explicit ProgramEditorDialog(QWidget *parent = nullptr);

    QString path() const;
    // Prefill the fields (the confirm button follows).
    void setPath(const QString &path);
    // What the editor takes: an absolute path to a file or folder that exists.
    static bool isUsablePath(const QString &path);

public slots:
    void onConfirm();
    void onBrowse();
    void onTextEdited(const QString &text);

private:
    QToolButton *browseProgram_ = nullptr;
};
