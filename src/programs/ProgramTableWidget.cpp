/*
 * Lays program shortcuts out as a grid of button cells, eight to a row, where cell index i sits in
 * row i / kColumns, column i % kColumns. Built-in tools are placed first and fix
 * m_systemProgramCount. User programs fill the cells after them in the same order as
 * m_userPrograms, which programAt, deleteProgram and modifyProgram rely on to turn a cell index
 * into a list index. loadPrograms reads lup.dat and remembers its path; each later change from the
 * menu or a drop is written back there by saveChanges. A click on a cell opens the path held in
 * its button's object name.
 */
#include "ProgramTableWidget.h"

#include "ButtonStyle.h"
#include "DataFile.h"
#include "DataFolders.h"
#include "MyMessageBox.h"
#include "OpenFailure.h"
#include "ProgramEditorDialog.h"
#include "ProgramFont.h"
#include "RegularFile.h"
#include "ScreenPosition.h"
#include "ShellOpen.h"
#include "SystemTools.h"
#include "VisibleText.h"
#include "XmlWriter.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSpacerItem>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Icon used when a file yields none; a stored entry whose file is missing always gets this one.
const QString kFallback = u":/icon/logo32"_s;
constexpr int kColumnWidth = 110;
// Matches the 91-pixel cell height that createCell fixes, so each cell fills its row.
constexpr int kRowHeight = 91;

const QString kScrollBarStyle
    = u"QScrollBar:vertical{width:15px;background-image:url(:/icon/"
      u"bg_vscrollbar);margin:0px,0px,0px,0px;padding-top:18px;padding-bottom:18px;}"
      u"QScrollBar::handle:vertical{width:8px;background:rgba(0,0,0,25%); border-radius:4px;min-height:20;}"
      u"QScrollBar::handle:vertical:hover{width:8px;background:rgba(0,0,0,50%); border-radius:4px;min-height:20;}"
      u"QScrollBar::add-line:vertical{height:15px;width:8px;background:rgba(0,0,0,25%); "
      u"border-radius:4px;subcontrol-position:bottom;}"
      u"QScrollBar::sub-line:vertical{height:15px;width:8px;background:rgba(0,0,0,25%); "
      u"border-radius:4px;subcontrol-position:top;}"
      u"QScrollBar::add-line:vertical:hover{height:15px;width:8px;background:rgba(0,0,0,50%); "
      u"border-radius:4px;subcontrol-position:bottom;}"
      u"QScrollBar::sub-line:vertical:hover{height:15px;width:8px;background:rgba(0,0,0,50%); "
      u"border-radius:4px;subcontrol-position:top;}"
      u"QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:rgba(0,0,0,10%);border-radius:4px;}"_s;

// The table background has alpha 0, so the page behind the grid shows through; the second part
// styles the cell buttons.
const QString kGridStyle = u"QTableView{background-color: rgba(209, 226, 242, 0);}"_s
    + ButtonStyle::highlighted(u"QToolButton"_s, u"209, 226, 242"_s, u"120,174,229"_s);

} // namespace

ProgramTableWidget::ProgramTableWidget(QWidget *parent)
    : MyTableWidget(parent)
{
    verticalScrollBar()->setStyleSheet(kScrollBarStyle);
    setStyleSheet(kGridStyle);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setFrameShape(QFrame::NoFrame);
    // The grid starts no drags of its own; what a drop adds is decided by acceptsDrag and
    // dropFiles.
    setDragDropMode(QAbstractItemView::DropOnly);
    setDefaultDropAction(Qt::CopyAction);
    setAlternatingRowColors(false);
    // Cells are buttons, not selectable items; the context menu still sets the current cell so the
    // actions know which cell was clicked.
    setSelectionMode(QAbstractItemView::NoSelection);
    setShowGrid(false);
    horizontalHeader()->setVisible(false);
    horizontalHeader()->setMinimumSectionSize(kColumnWidth);
    horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    setColumnCount(kColumns);
    setFocusPolicy(Qt::NoFocus);
    // Eight columns fill the page exactly; once the vertical bar shows they would overflow by
    // its width and drag a useless horizontal bar in.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Each tool whose path does not exist is dropped (makeProgramEntry gives it an empty name), so
// only tools present on this machine take cells. m_systemPrograms keeps the untranslated names,
// which retranslateCells looks up again on each language change. Always returns true.
bool ProgramTableWidget::loadSystemPrograms(int start)
{
    QList<ProgramEntry> entries;
    const QList<SystemTool> tools = SystemTools::builtInTools(SystemTools::defaultSearchPaths());
    for (const SystemTool &tool : tools) {
        const ProgramEntry entry = makeProgramEntry(tool.name, tool.path, tool.fallbackIcon);
        if (!entry.name.isEmpty())
            entries.append(entry);
    }
    m_systemPrograms = entries;
    addPrograms(start, entries);
    // Read after the tools are placed, so user programs start right after the last tool.
    m_systemProgramCount = m_cellCount;
    retranslateCells();
    return true;
}

bool ProgramTableWidget::loadPrograms(const QString &path)
{
    // UniqueConnection keeps a second load from connecting the slot twice, which would run the
    // handler twice per right click.
    connect(this, &QWidget::customContextMenuRequested, this, &ProgramTableWidget::onCustomContextMenuRequested,
            Qt::UniqueConnection);
    m_storePath = path;

    XmlNode root;
    const DataFile::LoadResult result = DataFile::load(path, DataFile::limits(kMaxUserPrograms), &root);
    if (result == DataFile::Missing || result == DataFile::TooLarge)
        return true;
    if (result == DataFile::Broken) {
        // A file we may not read is no malformed list; either way nothing is placed.
        QFile file;
        // Whether the file opens decides the result: one that cannot be opened gives true, like a
        // missing file; one that opens but did not parse gives false.
        return !RegularFile::open(&file, path);
    }

    const XmlNode *program = root.child(u"program");
    if (!program)
        return true;
    // Set when a stored path comes back changed, that is a relative one made absolute:
    // "tools/a.exe" becomes the executable's folder joined with tools/a.exe.
    bool resolved = false;
    for (const XmlNode &p : program->children) {
        const ProgramEntry entry = storedProgramEntry(p.attribute(u"name"), p.attribute(u"path"), kFallback);
        if (entry.name.isEmpty())
            continue;
        m_userPrograms.append(entry);
        resolved = resolved || entry.path != p.attribute(u"path");
    }
    // The whole list is placed in one call after reading, so ensureRows grows the rows in a single
    // step.
    addPrograms(m_systemProgramCount, m_userPrograms);
    // Relative paths are resolved once: written back absolute at once.
    if (resolved)
        savePrograms(path);
    return true;
}

// Writes root, then program, then one p element per user program with name and path attributes,
// the shape loadPrograms reads; file order is grid order, so cells come back in place.
bool ProgramTableWidget::savePrograms(const QString &path)
{
    XmlWriter xml;
    xml.startElement(u"root"_s);
    xml.startElement(u"program"_s);
    // Entries whose file is missing stay: a drive not mounted now is no program removed.
    for (const ProgramEntry &entry : std::as_const(m_userPrograms)) {
        xml.startElement(u"p"_s);
        xml.attribute(u"name"_s, entry.name);
        xml.attribute(u"path"_s, entry.path);
        xml.endElement();
    }
    return DataFile::save(path, xml.finish());
}

QString ProgramTableWidget::storePath() const
{
    // Before loadPrograms has run, saves go to lup.dat in the default data folder.
    return m_storePath.isEmpty() ? DataFolders::dataFilePath(u"lup.dat"_s) : m_storePath;
}

// Rows are rounded up: with 13 cells filled, n = 4 and two rows (16 cells), 17 does not fit and
// the count becomes (8 + 13 + 4 - 1) / 8 = 3. It only grows; deleteProgram trims rows itself.
void ProgramTableWidget::ensureRows(int n)
{
    if (m_cellCount + n > rowCount() * columnCount())
        setRowCount((columnCount() + m_cellCount + n - 1) / columnCount());
}

void ProgramTableWidget::addPrograms(int start, const QList<ProgramEntry> &entries)
{
    ensureRows(int(entries.size()));
    for (const ProgramEntry &entry : entries)
        placeAt(start++, entry);
}

void ProgramTableWidget::placeAt(int index, const ProgramEntry &entry)
{
    // Rows are grown by the callers; a stray index past them must not crash.
    if (index / kColumns >= rowCount())
        setRowCount(index / kColumns + 1);
    // Example: index 17 lands in row 2, column 1. A new widget in an occupied cell replaces the
    // old one, which is how modifyProgram redraws a cell in place.
    setCellWidget(index / kColumns, index % kColumns, createCell(entry));
}

void ProgramTableWidget::paintEvent(QPaintEvent *event)
{
    MyTableWidget::paintEvent(event);
    // The hint is painted only while no cell is filled.
    if (cellCount() > 0)
        return;
    // An empty grid would look broken; say how it fills.
    QPainter painter(viewport());
    painter.setPen(QColor(150, 150, 150));
    painter.setFont(ProgramFont::sans(12));
    painter.drawText(viewport()->rect(), Qt::AlignCenter, tr("右键或拖入文件添加程序"));
}

// Builds a 112 x 91 cell: the 100 x 60 button near the top, a stretching spacer, and a 2-pixel
// separator along the bottom edge. The button's object name carries the path, which
// onSystemProgram reads back on a click.
QWidget *ProgramTableWidget::createCell(const ProgramEntry &entry)
{
    auto *cell = new QWidget(this);
    cell->setFixedSize(112, 91);
    auto *layout = new QVBoxLayout(cell);
    // Centres the 60-pixel button in the 91-pixel row.
    layout->setContentsMargins(0, 15, 0, 0);

    auto *button = new QToolButton(cell);
    button->setFixedSize(100, 60);
    if (!entry.icon.isNull()) {
        button->setIcon(QIcon(entry.icon));
        button->setIconSize(QSize(32, 32));
    }
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    setCellTexts(button, entry, false);
    button->setObjectName(entry.path);
    if (entry.missing) {
        // Still a button: a click tries again (the drive may be back), the menu still removes it.
        button->setIcon(QIcon(QIcon(entry.icon).pixmap(32, QIcon::Disabled)));
        button->setStyleSheet(u"QToolButton{color:rgb(150,150,150);}"_s);
        button->setProperty("missing", true);
    }
    // Every cell, built-in or user, uses the same slot; the sender tells which path to open.
    connect(button, &QToolButton::clicked, this, &ProgramTableWidget::onSystemProgram);
    layout->addWidget(button, 0, Qt::AlignHCenter);

    layout->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *separator = new QWidget(cell);
    separator->setFixedSize(112, 2);
    separator->setStyleSheet(u"background-color:rgb(234,223,223);"_s);
    layout->addWidget(separator);
    return cell;
}

void ProgramTableWidget::setCellTexts(QToolButton *button, const ProgramEntry &entry, bool builtIn)
{
    // A name's direction overrides and zero-width characters shown, not obeyed ("txt.exe").
    const QString name = builtIn ? QCoreApplication::translate("SystemTools", entry.name.toUtf8().constData())
                                 : VisibleText::controlsShown(entry.name);
    button->setText(name);
    button->setToolTip(entry.missing ? tr("%1\n文件不存在").arg(name) : name);
}

void ProgramTableWidget::retranslateCells()
{
    // The built-in tools end at m_systemProgramCount, wherever they were placed from.
    const int firstTool = m_systemProgramCount - int(m_systemPrograms.size());
    // Example: 10 tools placed from 0 give firstTool 0; with start 3 it would be 3, and cells 0 to
    // 2 get an empty entry from programAt and are skipped.
    for (int index = 0; index < m_cellCount; ++index) {
        const bool builtIn = index >= firstTool && index < m_systemProgramCount;
        const ProgramEntry entry = builtIn ? m_systemPrograms.at(index - firstTool) : programAt(index);
        QWidget *cell = cellWidget(index / kColumns, index % kColumns);
        auto *button = cell ? cell->findChild<QToolButton *>() : nullptr;
        if (button && !entry.name.isEmpty())
            setCellTexts(button, entry, builtIn);
    }
}

void ProgramTableWidget::retranslateMenu()
{
    // The menu is built on the first right click, and its builder calls this itself.
    if (!m_menu)
        return;
    m_addAction->setText(tr("添加"));
    m_deleteAction->setText(tr("删除"));
    m_modifyAction->setText(tr("修改"));
}

void ProgramTableWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateCells();
        retranslateMenu();
    }
    MyTableWidget::changeEvent(event);
}

bool ProgramTableWidget::addProgram(const QString &name, const QString &path)
{
    // Only user programs count toward the cap; the caller saves.
    if (m_userPrograms.size() >= kMaxUserPrograms)
        return false;
    const ProgramEntry entry = makeProgramEntry(name, path, kFallback);
    if (entry.name.isEmpty())
        return false;
    m_userPrograms.append(entry);
    ensureRows(1);
    placeAt(m_cellCount, entry);
    return true;
}

ProgramEntry ProgramTableWidget::programAt(int index) const
{
    // Negative indexes, which currentIndex gives when no cell is current, also fall below
    // m_systemProgramCount and return empty.
    if (index < m_systemProgramCount || index >= m_cellCount)
        return ProgramEntry();
    return m_userPrograms.value(index - m_systemProgramCount);
}

bool ProgramTableWidget::deleteProgram(int index)
{
    if (index >= m_cellCount || index < m_systemProgramCount)
        return false;
    m_userPrograms.removeAt(index - m_systemProgramCount);
    // Rather than moving widgets, every user cell is cleared and the list placed again from
    // m_systemProgramCount, which closes the gap. Example: with 10 tools and 5 programs, deleting
    // index 12 removes list item 2; rows are trimmed to (8 + 10 - 1) / 8 = 2, which holds the
    // remaining four programs in cells 10 to 13.
    for (int i = m_systemProgramCount; i < m_cellCount; ++i)
        removeCellWidget(i / kColumns, i % kColumns);
    m_cellCount = m_systemProgramCount;
    const int rowsNeeded = (kColumns + m_cellCount - 1) / kColumns;
    while (rowCount() > 0 && rowCount() - 1 >= rowsNeeded)
        removeRow(rowCount() - 1);
    addPrograms(m_systemProgramCount, m_userPrograms);
    return true;
}

bool ProgramTableWidget::modifyProgram(int index, const QString &name, const QString &path)
{
    if (index >= m_cellCount || index < m_systemProgramCount)
        return false;
    // A path that no longer exists is refused here, and the old entry and cell stay unchanged.
    const ProgramEntry entry = makeProgramEntry(name, path, kFallback);
    if (entry.name.isEmpty())
        return false;
    m_userPrograms[index - m_systemProgramCount] = entry;
    placeAt(index, entry);
    return true;
}

void ProgramTableWidget::acceptAsCopy(QDropEvent *event)
{
    // The list keeps a path to the file; a source offering a move would delete the file it
    // believes moved, so a drop is always a copy whatever the source proposed.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

bool ProgramTableWidget::acceptsDrag(QDragMoveEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    // The first URL naming an existing regular file settles it; folders and non-local URLs do not
    // count.
    for (const QUrl &url : urls) {
        // The path is tested as it is: case matters on most file systems.
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) {
            acceptAsCopy(event);
            return true;
        }
    }
    return false;
}

bool ProgramTableWidget::dropFiles(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data || !data->hasUrls())
        return false;
    QList<ProgramEntry> entries;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        // Non-local URLs are skipped. Once the list plus the entries taken so far reach
        // kMaxUserPrograms, the rest are skipped too, so a large drop fills up to the cap and
        // stops without a message.
        if (!url.isLocalFile() || m_userPrograms.size() + entries.size() >= kMaxUserPrograms)
            continue;
        const ProgramEntry entry = makeProgramEntry(QString(), url.toLocalFile(), kFallback);
        if (!entry.name.isEmpty())
            entries.append(entry);
    }
    // Placed before appending, because the start index is the end of the list as it was.
    addPrograms(m_systemProgramCount + int(m_userPrograms.size()), entries);
    m_userPrograms.append(entries);
    acceptAsCopy(event);
    saveChanges();
    // True whenever the drop had URLs, even if none became a program; the list is saved either
    // way.
    return true;
}

void ProgramTableWidget::onSystemProgram()
{
    const QObject *button = sender();
    // The second click of a double click does not start a second copy of the program.
    if (!button || m_repeatedClick.isRepeat(button->objectName()))
        return;
    // Checked here so the message shows in this widget's own box; openProgram checks again, then
    // counts the opening.
    if (!QDir::isAbsolutePath(button->objectName()) || !QFileInfo::exists(button->objectName())) {
        MyMessageBox box(this);
        box.showMessage(QMessageBox::Warning, tr("系统消息"),
                        tr("文件不存在：%1").arg(QDir::toNativeSeparators(button->objectName())), QMessageBox::Ok);
        return;
    }
    openProgram(button->objectName(), OpenFailure::teller(this));
}

void ProgramTableWidget::onCustomContextMenuRequested(const QPoint &pos)
{
    bool hit = false;
    bool stopped = false;
    int hitRow = 0;
    int hitColumn = 0;
    // Scans in row-major order and stops at the first cell that is empty or holds pos. Because
    // cells are filled one after another, an empty cell marks the end: a click past the last
    // program makes that empty cell current and leaves hit false.
    for (int row = 0; row < rowCount() && !stopped; ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            const QWidget *cell = cellWidget(row, column);
            if (!cell || cell->geometry().contains(pos)) {
                hit = cell != nullptr;
                stopped = true;
                hitRow = row;
                hitColumn = column;
                break;
            }
        }
    }
    if (stopped)
        setCurrentCell(hitRow, hitColumn);

    // Built once and reused; the actions are connected only here, so each trigger runs its slot
    // once.
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->setObjectName(u"programMenu"_s);
        m_addAction = m_menu->addAction(QString());
        m_deleteAction = m_menu->addAction(QString());
        m_modifyAction = m_menu->addAction(QString());
        retranslateMenu();
        connect(m_addAction, &QAction::triggered, this, &ProgramTableWidget::onAddProgram);
        connect(m_deleteAction, &QAction::triggered, this, &ProgramTableWidget::onDeleteProgram);
        connect(m_modifyAction, &QAction::triggered, this, &ProgramTableWidget::onModifyProgram);
    }
    // Delete and modify need a filled cell at or past the first user index; add is always offered.
    const bool userCell = hit && hitRow * columnCount() + hitColumn >= m_systemProgramCount;
    m_deleteAction->setEnabled(userCell);
    m_modifyAction->setEnabled(userCell);
    m_addAction->setEnabled(true);
    m_menu->popup(ScreenPosition::toScreen(viewport(), pos));
}

int ProgramTableWidget::currentIndex() const
{
    // With no current cell Qt gives -1 for both, so the index is negative and programAt returns
    // empty.
    return currentRow() * columnCount() + currentColumn();
}

void ProgramTableWidget::onAddProgram()
{
    ProgramEditorDialog dialog(this);
    dialog.activateWindow();
    if (dialog.exec() == QDialog::Accepted)
        addProgram(dialog.name(), dialog.path());
    // Saved whether or not the dialog was accepted or addProgram took the entry.
    saveChanges();
}

void ProgramTableWidget::onDeleteProgram()
{
    // The index is the cell the context menu made current.
    const int index = currentIndex();
    const ProgramEntry entry = programAt(index);
    if (entry.name.isEmpty())
        return;
    if (!MyMessageBox::confirmDeletion(this, tr("删除程序"), tr("确定从列表中删除“%1”吗？").arg(entry.name)))
        return;
    // The grid may have changed while the question was open.
    if (programAt(index).path != entry.path || !deleteProgram(index))
        return;
    saveChanges();
}

void ProgramTableWidget::onModifyProgram()
{
    const int index = currentIndex();
    const ProgramEntry entry = programAt(index);
    // The menu only offers this on user cells; a stale current cell must not open an empty editor.
    if (entry.name.isEmpty())
        return;
    ProgramEditorDialog dialog(this);
    dialog.setName(entry.name);
    dialog.setPath(entry.path);
    dialog.activateWindow();
    if (dialog.exec() == QDialog::Accepted)
        modifyProgram(index, dialog.name(), dialog.path());
    // Saved even when the dialog was cancelled or the change refused.
    saveChanges();
}

void ProgramTableWidget::saveChanges()
{
    // The result of savePrograms is ignored; the grid stays as it is either way.
    savePrograms(storePath());
}
